// The picture writers and the staged pictures, read back through gdk-pixbuf as
// the tutor reads them.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <cstdio>
#include <utility>

#include "help_documents.h"
#include "key_sets.h"
#include "picture_files.h"
#include "platform/paths.h"
#include "sounds.h"
#include "style.h"
#include "typewriter_drawing.h"
#include "suite_engine.h"
#include "temp_root.h"

namespace {

// The two literals are joined at compile time, so PROGRAM_FOLDER has to expand to a string
// literal, not to a variable or a function call.
#define ARTWORK_FOLDER PROGRAM_FOLDER "/Gra/Pi"

using artwork::Image;

// Holds what gdk-pixbuf made of some bytes. When decoding fails, format stays empty, so a
// comparison with "gif" or "jpeg" fails too.
struct Decoded {
  // gdk-pixbuf's own short name for the format, not a file extension: "jpeg" for a .jpg file, and
  // "ico" for cursors as well as icons.
  std::string format;
  Image image;
};

// Decodes by content, as the tutor's painter does, whatever the file is called.
Decoded Decode(const std::string& bytes) {
  Decoded out;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  // The loader has to be closed before its last reference goes, even after a failed write. The
  // call therefore stands to the left of &&, where a false ok cannot skip it.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The pixbuf belongs to the loader, so its pixels are copied out before the unref at the end.
  if (pb) {
    if (GdkPixbufFormat* f = gdk_pixbuf_loader_get_format(loader)) {
      // The name is a fresh allocation that the caller must free, so it is copied into out.format
      // first.
      gchar* name = gdk_pixbuf_format_get_name(f);
      out.format = name;
      g_free(name);
    }
    Image& im = out.image;
    im.width = gdk_pixbuf_get_width(pb);
    im.height = gdk_pixbuf_get_height(pb);
    // Rows may be padded, so the distance between two rows is the stride and not width times n.
    // Pixels are n bytes apart, 3 without alpha and 4 with it.
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const bool alpha = gdk_pixbuf_get_has_alpha(pb);
    const guchar* data = gdk_pixbuf_read_pixels(pb);
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        const guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
        uint32_t a = alpha ? q[3] : 255;
        // Packs the bytes as 0xAARRGGBB: an opaque pixel with the bytes 33, 66, CC becomes
        // 0xFF3366CC. The alpha is unsigned, so shifting 255 up by 24 bits does not overflow a
        // signed int.
        im.pixels.push_back(a << 24 | q[0] << 16 | q[1] << 8 | q[2]);
      }
  }
  g_object_unref(loader);
  return out;
}

// A file that cannot be opened comes back as an empty string, just like an empty file.
// EveryNamedFileIsThereInAnyLetterCase relies on this to report a name as missing. Binary mode
// keeps the bytes from being translated as text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Calls pixel once for each place, row by row from the top left. The order matters to callers
// whose function draws random numbers: with a fixed seed they get the same picture on every run.
Image Make(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  Image im{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) im.pixels.push_back(pixel(x, y));
  return im;
}

// Transparent pixels compare by alpha alone: their colour is not kept.
void ExpectSamePixels(const Image& want, const Image& got, bool with_alpha) {
  // The sizes come first because the loop below uses want's index on got's pixels. A failed ASSERT
  // leaves just this helper; the calling test goes on.
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  int wrong = 0;
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    uint32_t w = want.pixels[i], g = got.pixels[i];
    // For formats without transparency both sides are made opaque, so that only the colours are
    // compared.
    if (!with_alpha) w |= 0xFF000000, g |= 0xFF000000;
    // If the wanted pixel is clear, the other must be clear as well, whatever its colour:
    // 0x00000000 matches 0x00FFFFFF but not 0xFF000000. Pixels with some alpha have to be equal in
    // all four bytes. Counting the misses gives one failure for a picture instead of thousands.
    if ((w >> 24) == 0 ? (g >> 24) != 0 : w != g) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// ---- The writers ------------------------------------------------------------------

TEST(GifWriter, ImagesOfAtMost256ColoursComeBackExactly) {
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint32_t> colours;
  for (int i = 0; i < 256; ++i) colours.push_back(0xFF000000 | (random() & 0xFFFFFF));
  // The cases run from a single pixel up to the limit of a GIF palette, 256 entries. In the last
  // one the noise draws on 255 colours, which leaves one entry for the transparent pixels. The
  // lambdas may capture by reference because Make calls them before it returns.
  struct Case {
    const char* what;
    Image image;
  } const cases[] = {
      {"one pixel", Make(1, 1, [](int, int) { return 0xFF3366CCu; })},
      {"two colours", Make(9, 7, [](int x, int y) { return (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu; })},
      {"a smooth run of 200 greys", Make(200, 3, [](int x, int) { return 0xFF000000u | 0x010101u * x; })},
      // Noise in all 256 colours fills the code table many times over.
      {"256 colours of noise", Make(173, 131, [&](int, int) { return colours[random() % 256]; })},
      {"255 colours and transparency",
       Make(64, 64, [&](int x, int y) { return (x * y) % 11 == 0 ? 0x00000000u : colours[random() % 255]; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string gif = artwork::EncodeGif(c.image);
    // A refused image is an empty string, and substr(0, 6) of that is just empty, so this check
    // reports a refusal before anything is decoded.
    ASSERT_EQ(gif.substr(0, 6), "GIF89a");
    Decoded d = Decode(gif);
    EXPECT_EQ(d.format, "gif");
    ExpectSamePixels(c.image, d.image, true);
  }
}

TEST(GifWriter, ManyColoursBecomeAFaithful256ColourPalette) {
  // Red takes all 256 levels across the width and green 240 levels down the height, while blue
  // stays at 0x80. That makes 256 x 240 = 61440 colours, which the writer has to bring down to
  // 256.
  Image smooth = Make(320, 240, [](int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 255 / 319) << 16 | static_cast<uint32_t>(y * 255 / 239) << 8 | 0x80;
  });
  Decoded d = Decode(artwork::EncodeGif(smooth));
  ASSERT_EQ(d.image.width, 320);
  ASSERT_EQ(d.image.height, 240);
  std::set<uint32_t> distinct(d.image.pixels.begin(), d.image.pixels.end());
  EXPECT_LE(distinct.size(), 256u);
  // The largest error in a single channel of a single pixel. Spreading 256 palette entries evenly
  // over the red-green square would give 16 x 16 cells of 16 levels a side, about 8 levels from
  // centre to edge, so the limit of 16 leaves a palette builder room for uneven cells.
  int worst = 0;
  for (size_t i = 0; i < smooth.pixels.size(); ++i)
    for (int s = 0; s < 24; s += 8)
      worst = std::max(worst, std::abs(static_cast<int>((smooth.pixels[i] >> s) & 0xFF) -
                                       static_cast<int>((d.image.pixels[i] >> s) & 0xFF)));
  EXPECT_LE(worst, 16);
}

TEST(BmpWriter, WritesA24BitBitmapOfTheImage) {
  // Red grows with x, green with y and blue stays at 7, so swapped channels or rows in the wrong
  // order change the result. The width of 5 matters too: a row is 15 bytes and BMP pads rows to a
  // multiple of four, so padding errors show as well.
  Image im = Make(5, 3, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 50) << 16 | y * 90u << 8 | 7u; });
  std::string bmp = artwork::EncodeBmp(im);
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  // Offset 28 is the low byte of the bit count: 14 bytes of file header, then 14 bytes into the
  // info header.
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << "bits per pixel";
  Decoded d = Decode(bmp);
  EXPECT_EQ(d.format, "bmp");
  // A 24-bit bitmap carries no alpha, hence the comparison by colour alone.
  ExpectSamePixels(im, d.image, false);
}

TEST(CurWriter, WritesACursorWithItsHotSpot) {
  // Opaque above the diagonal and clear on and below it. The picture is not symmetrical, so a
  // flipped or turned mask would not match.
  Image im = Make(32, 32, [](int x, int y) { return x > y ? 0xFF102030u : 0u; });
  std::string cur = artwork::EncodeCur(im, 5, 9);
  // 22 bytes are the 6-byte header and one 16-byte directory entry. The reads below stay inside
  // them: the type at offset 2, and the hot spot as two little-endian 16-bit numbers at 10 and 12.
  ASSERT_GE(cur.size(), 22u);
  EXPECT_EQ(cur[2], 2) << "a cursor, not an icon";
  // The two coordinates differ, 5 and 9, so writing them in the wrong order would be noticed.
  EXPECT_EQ(cur[10] | cur[11] << 8, 5);
  EXPECT_EQ(cur[12] | cur[13] << 8, 9);
  Decoded d = Decode(cur);
  EXPECT_EQ(d.format, "ico");
  ExpectSamePixels(im, d.image, true);
}

TEST(PictureWriters, RefuseWhatTheyCannotWrite) {
  Image none;
  // Claims 4 x 4, which needs 16 pixels, but holds 3. A writer that trusted width and height would
  // read past the end of the vector.
  Image short_pixels{4, 4, std::vector<uint32_t>(3)};
  Image one = Make(2, 2, [](int, int) { return 0xFFFFFFFFu; });
  EXPECT_EQ(artwork::EncodeGif(none), "");
  EXPECT_EQ(artwork::EncodeGif(short_pixels), "");
  EXPECT_EQ(artwork::EncodeBmp(short_pixels), "");
  // Columns count from 0, so in a picture 2 wide the last valid hot spot is x = 1.
  EXPECT_EQ(artwork::EncodeCur(one, 2, 0), "") << "hot spot outside";
  // The directory entry keeps the width in one byte, where 0 means 256, so 300 cannot be written.
  EXPECT_EQ(artwork::EncodeCur(Make(300, 2, [](int, int) { return 0u; }), 0, 0), "") << "too wide";
  std::string error;
  // The folder does not exist, so the write has to return false and also say why in error.
  EXPECT_FALSE(artwork::WriteFile("/nonexistent-folder/x.gif", "GIF", &error));
  EXPECT_NE(error, "");
}

// ---- The staged pictures -----------------------------------------------------------

struct Staged {
  // Spelled as on disk. The pictures are opened by this exact name, without the path resolution
  // that ignores case.
  const char* name;
  // The name gdk-pixbuf gives the decoded format, compared with Decoded::format.
  const char* format;
  int width, height;
};

// The numbers in the Icon names are not sizes: those four pictures are all 32 x 32. A picture
// added here is checked for format and size, and for having no twin that differs in letter case.
const Staged kStaged[] = {
    {"Main.jpg", "jpeg", 640, 480},    {"Welcome.gif", "gif", 640, 480}, {"NewUser.jpg", "jpeg", 640, 480},
    {"Plain.jpg", "jpeg", 640, 480},   {"Plain.gif", "gif", 640, 480},   {"tamlyt.jpg", "jpeg", 640, 480},
    {"help.gif", "gif", 640, 480},     {"ChngLsn.gif", "gif", 640, 480}, {"ChngLyt.gif", "gif", 640, 480},
    {"EngLyt.gif", "gif", 480, 180},   {"TypLyt.gif", "gif", 480, 180},  {"next0.gif", "gif", 28, 28},
    {"next1.gif", "gif", 28, 28},      {"cancel0.gif", "gif", 28, 28},   {"cancel1.gif", "gif", 28, 28},
    {"ok0.gif", "gif", 28, 28},        {"ok1.gif", "gif", 28, 28},       {"Exit0.bmp", "bmp", 28, 28},
    {"Exit1.bmp", "bmp", 28, 28},      {"Hand.cur", "ico", 32, 32},      {"InfoEng.gif", "gif", 640, 480},
    {"Info.jpg", "jpeg", 640, 480},    {"Icon16.gif", "gif", 32, 32},    {"Icon32.gif", "gif", 32, 32},
    {"Icon48.gif", "gif", 32, 32},     {"Icon64.gif", "gif", 32, 32},
};

// Gives back the image without its format and does not report a failed decode. Callers therefore
// assert the width before they look at pixels.
Image LoadStaged(const std::string& name) { return Decode(ReadFile(std::string(ARTWORK_FOLDER) + "/" + name)).image; }

TEST(StagedPictures, EachIsTheFormatItsNameSaysAtItsSize) {
  std::set<std::string> expected;
  for (const auto& s : kStaged) {
    SCOPED_TRACE(s.name);
    std::string lower = s.name;
    // Going through unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    expected.insert(lower);
    Decoded d = Decode(ReadFile(std::string(ARTWORK_FOLDER) + "/" + s.name));
    EXPECT_EQ(d.format, s.format);
    EXPECT_EQ(d.image.width, s.width);
    EXPECT_EQ(d.image.height, s.height);
  }
  // One file a name: the tutor matches names without regard to case.
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(ARTWORK_FOLDER)) {
    std::string lower = entry.path().filename().string();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // insert says false when the lowered name is already in the set: Next0.gif and next0.gif side
    // by side would both become "next0.gif". Files that kStaged does not list are accepted, as
    // long as their names are unique.
    EXPECT_TRUE(found.insert(lower).second) << lower << " twice";
  }
  for (const std::string& name : expected) EXPECT_EQ(found.count(name), 1u) << name;
}

// Where the program draws buttons or black text, the pictures stay plain.
TEST(StagedPictures, LeaveThePlacesTheProgramDrawsOnPlain) {
  struct Region {
    const char* name;
    // Left and top are inside the region, right and bottom just outside, so 640 and 480 reach the
    // picture's edge.
    int x0, y0, x1, y1;
    int spread;        // how far a pixel may stray from the region's first pixel
    int lightest_min;  // every channel of every pixel at least this
  } const regions[] = {
      {"Main.jpg", 590, 0, 640, 50, 4, 200},  // the Close button's corner
      {"Main.jpg", 180, 90, 460, 430, 40, 200},  // the user panel and menu
      {"InfoEng.gif", 590, 0, 640, 50, 4, 200},
      {"InfoEng.gif", 200, 100, 440, 420, 40, 200},
      {"Info.jpg", 590, 0, 640, 50, 4, 200},
      {"Info.jpg", 200, 100, 440, 420, 40, 200},
      {"Welcome.gif", 530, 410, 640, 480, 24, 180},
      {"NewUser.jpg", 530, 410, 640, 480, 24, 180},
      {"help.gif", 540, 410, 640, 480, 24, 180},
      {"help.gif", 24, 88, 520, 400, 24, 180},  // the body text
      {"ChngLsn.gif", 560, 410, 640, 480, 24, 180},
      {"ChngLyt.gif", 560, 410, 640, 480, 24, 180},
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.x0) + "," + std::to_string(r.y0));
    Image im = LoadStaged(r.name);
    ASSERT_EQ(im.width, 640);
    // The top left pixel is the yardstick for the whole region. The spread is the distance from
    // it, so two other pixels may lie up to twice that far apart. With a first pixel of 0xE9F3F5
    // and a spread of 4, red may run from 229 to 237.
    const uint32_t first = im.At(r.x0, r.y0);
    int spread = 0, darkest = 255;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        for (int s = 0; s < 24; s += 8) {
          int v = static_cast<int>((im.At(x, y) >> s) & 0xFF);
          spread = std::max(spread, std::abs(v - static_cast<int>((first >> s) & 0xFF)));
          // Taken over single channels, so one low channel fails the region even where the pixel
          // as a whole looks light.
          darkest = std::min(darkest, v);
        }
    EXPECT_LE(spread, r.spread);
    EXPECT_GE(darkest, r.lightest_min);
  }
}

TEST(StagedPictures, TheExitButtonSitsOnTheMainScreensCornerColour) {
  Image exit0 = LoadStaged("Exit0.bmp");
  ASSERT_EQ(exit0.width, 28);
  for (const char* name : {"Main.jpg", "InfoEng.gif", "Info.jpg"}) {
    SCOPED_TRACE(name);
    Image main = LoadStaged(name);
    ASSERT_EQ(main.width, 640);
    // The button's corner is compared with one point of the screen, (610, 10). That is enough
    // because LeaveThePlacesTheProgramDrawsOnPlain holds the area round it, in the same three
    // pictures, to within 4 levels of its first pixel. The tolerance here leaves room for JPEG
    // loss and GIF palettes.
    for (int s = 0; s < 24; s += 8)
      EXPECT_NEAR(static_cast<int>((exit0.At(0, 0) >> s) & 0xFF), static_cast<int>((main.At(610, 10) >> s) & 0xFF),
                  4);
  }
}

// A bitmap has no clear corners: the backslash key's bitmaps show the
// keyboard's colour where its pictures are clear, never black.
TEST(StagedPictures, TheBackslashBitmapsCornersAreTheKeyboardsColour) {
  auto load = [](const std::string& name) { return Decode(ReadFile(std::string(PROGRAM_FOLDER) + "/" + name)).image; };
  // The bitmaps are numbered 0114 but show the backslash key, which is cell 0214 among the GIFs.
  // The width check below ties the two together: the bitmaps are 40 wide like an ordinary key,
  // while t0114a.gif is 46.
  const Image gif = load("Gra/Ta/t0214b.gif");
  ASSERT_TRUE(gif.Valid());
  for (char state : std::string("abcde")) {
    SCOPED_TRACE(state);
    const Image bmp = load(std::string("Gra/Ta/t0114") + state + ".bmp");
    ASSERT_TRUE(bmp.Valid());
    ASSERT_EQ(bmp.width, gif.width);
    // Visits the four corners. The alpha is masked off because a decoded bitmap is opaque, which
    // would make even a black pixel nonzero.
    for (int x : {0, bmp.width - 1})
      for (int y : {0, bmp.height - 1})
        EXPECT_NE(bmp.At(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  }
}

// Each message-box icon shows its mark over transparent corners, in its kind's colour.
TEST(StagedPictures, MessageBoxIconsShowTheirKind) {
  enum Hue { Red, Blue, Amber };
  const std::pair<const char*, Hue> icons[] = {
      {"Icon16.gif", Red}, {"Icon32.gif", Blue}, {"Icon48.gif", Amber}, {"Icon64.gif", Blue}};
  for (const auto& [name, hue] : icons) {
    SCOPED_TRACE(name);
    Image icon = LoadStaged(name);
    ASSERT_EQ(icon.width, 32);
    // Checking a corner and the centre together rules out both a picture that is clear all over
    // and one with a filled background.
    EXPECT_EQ(icon.At(0, 0) >> 24, 0u) << "corner transparent";
    EXPECT_EQ(icon.At(16, 16) >> 24, 255u) << "centre drawn, unlike the corner";
    long r = 0, g = 0, b = 0;
    for (uint32_t p : icon.pixels)
      if (p >> 24) r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
    // Works on the sums over the drawn pixels, so the proportions count and not the size of the
    // mark. An amber such as 0xE3963E has red 227, green 150 and blue 62; the smaller of the first
    // two, 150, is more than 2 x 62 = 124. A blue needs one and a half times as much blue as red.
    const bool right = hue == Red ? r > 2 * b : hue == Blue ? b > r + r / 2 : std::min(r, g) > 2 * b;
    EXPECT_TRUE(right) << "RGB sums " << r << " " << g << " " << b;
  }
}

TEST(StagedPictures, TheHandPointsWithItsHotSpot) {
  // The raw bytes are kept because the hot spot is read from the directory entry, while Decode
  // gives just the pixels.
  std::string cur = ReadFile(std::string(ARTWORK_FOLDER) + "/Hand.cur");
  ASSERT_GE(cur.size(), 22u);
  ASSERT_EQ(cur[2], 2);
  const int hx = cur[10] | cur[11] << 8, hy = cur[12] | cur[13] << 8;
  Image hand = Decode(cur).image;
  ASSERT_EQ(hand.width, 32);
  // The hot spot touches the hand, and nothing of the hand lies above it.
  bool touches = false;
  // Looks at the hot spot and its neighbours, clipped at the top and left edges. The pixel of
  // slack allows for a soft outline whose outermost pixels are less than half opaque.
  for (int y = std::max(0, hy - 1); y <= hy + 1; ++y)
    for (int x = std::max(0, hx - 1); x <= hx + 1; ++x) touches = touches || (hand.At(x, y) >> 24) > 128;
  EXPECT_TRUE(touches);
  // Leaves out the row directly above the hot spot, for the same slack: with hy = 9, rows 0 to 7
  // must be less than half opaque and row 8 is free.
  for (int y = 0; y + 1 < hy; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_LT(hand.At(x, y) >> 24, 128u) << x << "," << y;
}

// Each button's two states differ, and the lit one is the brighter.
TEST(StagedPictures, HighlightedButtonsAreBrighter) {
  for (const char* name : {"next", "cancel", "ok", "Exit"}) {
    SCOPED_TRACE(name);
    // The Exit pictures are bitmaps, the other three pairs GIFs.
    const char* ext = std::string(name) == "Exit" ? ".bmp" : ".gif";
    Image normal = LoadStaged(std::string(name) + "0" + ext), lit = LoadStaged(std::string(name) + "1" + ext);
    ASSERT_EQ(normal.width, 28);
    ASSERT_EQ(lit.width, 28);
    // Sums the channels of a patch 4 wide and 8 high on the left side of the button, level with
    // its centre at 14. Keeping clear of the symbol and the rim means that the disc's own colour
    // decides, not the halo round a lit button.
    auto brightness = [](const Image& im) {
      long sum = 0;
      for (int y = 10; y < 18; ++y)  // the disc round the symbol's middle
        for (int x = 4; x < 8; ++x)
          for (int s = 0; s < 24; s += 8) sum += (im.At(x, y) >> s) & 0xFF;
      return sum;
    };
    EXPECT_GT(brightness(lit), brightness(normal));
  }
}


// ---- Every file the tutor names ------------------------------------------------

// Each picture, sound and document the tutor's screens load, in the letter
// case their code writes it, below the program folder.
const char* const kNamedFiles[] = {
    "Gra/Pi/Back0.gif", "Gra/Pi/Back1.gif", "Gra/Pi/Border.jpg",
    "Gra/Pi/Cancel0.gif", "Gra/Pi/cancel0.gif", "Gra/Pi/Cancel1.gif", "Gra/Pi/cancel1.gif",
    "Gra/Pi/ChngLsn.gif", "Gra/Pi/ChngLyt.gif", "Correct.wav", "Gra/En/e0108e.gif",
    "Gra/En/e0114b.gif", "Gra/En/e01a.gif", "Gra/En/e01b.gif", "Gra/En/e0201b.gif",
    "Gra/En/e0211e.gif", "Gra/En/e0301b.gif", "Gra/En/e0302b.gif", "Gra/En/e0302d.gif",
    "Gra/En/e0302e.gif", "Gra/En/e0304e.gif", "Gra/En/e0307e.gif", "Gra/En/e03a.gif",
    "Gra/En/e03b.gif", "Gra/En/e0401b.gif", "Gra/En/e0401e.gif", "Gra/En/e0501b.gif",
    "Gra/En/e0502b.gif", "Gra/En/e0503b.gif", "Gra/En/e0503d.gif", "Gra/En/e0503e.gif",
    "Gra/Pi/EngLsn.gif", "Gra/Pi/EngLyt.gif", "Gra/Pi/EngTest.gif", "Error.wav",
    "Gra/Pi/Exit0.bmp", "Gra/Pi/Exit1.bmp", "Gra/Pi/Finish.ico", "Gra/Pi/GameEng.gif",
    "Gra/Pi/GameOpt.jpg", "Gra/Pi/Hand.cur", "Gra/Pi/help.gif", "Help_English.rtf",
    "Help_hindi.rtf", "Gra/Pi/High0.ico", "Gra/Pi/High1.ico", "Gra/Pi/high1.ico",
    "Gra/Pi/Info.jpg", "Gra/Pi/InfoEng.gif", "Gra/Pi/Invader.jpg", "Gra/Pi/InvdrEng.jpg",
    "Gra/Pi/InvdrTam.jpg", "Gra/Pi/InvEng.gif", "Gra/Pi/KeyEng.gif", "Gra/Pi/KeyREng.jpg",
    "Gra/Pi/KeyRob.jpg", "Gra/Pi/Keyrobic.jpg", "Gra/Pi/KyBrd0.jpg", "Gra/Pi/KyBrd1.gif",
    "Gra/Na/l01.gif", "Gra/Na/l01a.gif", "Gra/Na/l02.gif", "Gra/Na/l02a.gif",
    "Gra/Na/l03.gif", "Gra/Na/l03a.gif", "Gra/Na/l04.gif", "Gra/Na/l04a.gif",
    "Gra/Pi/Main.jpg", "Gra/Nu/n01a.gif", "Gra/Nu/n01b.gif", "Gra/Nu/n03a.gif",
    "Gra/Nu/n03b.gif", "Gra/Nu/n0403e.gif", "Gra/Pi/NewUser.jpg", "Gra/Pi/Next0.gif",
    "Gra/Pi/next0.gif", "Gra/Pi/Next0.ico", "Gra/Pi/Next1.gif", "Gra/Pi/next1.gif",
    "Gra/Pi/Next1.ico", "Gra/Pi/next1.ico", "Gra/Pi/Num.jpg", "Gra/Pi/Numbers.gif",
    "Gra/Pi/ok0.gif", "Gra/Pi/ok1.gif", "Gra/Pi/Plain.gif", "Gra/Pi/Plain.jpg",
    "Gra/Pi/prev0.ico", "Gra/Pi/prev1.ico", "Gra/Na/r01.gif", "Gra/Na/r01a.gif",
    "Gra/Na/r02.gif", "Gra/Na/r02a.gif", "Gra/Na/r03.gif", "Gra/Na/r03a.gif",
    "Gra/Na/r04.gif", "Gra/Na/r04a.gif", "Gra/Na/r05.gif", "Gra/Na/r05a.gif",
    "Gra/Pi/Report.jpg", "Gra/Pi/ReportEng.gif", "Return.wav", "Gra/Pi/SplEng.gif",
    "Gra/Pi/SplTam.gif", "Gra/Pi/SplTyp.gif", "Start.wav", "Gra/Ta/t0112a.gif",
    "Gra/Ta/t0112b.gif", "Gra/Ta/t0114a.bmp", "Gra/Ta/t0114a.gif", "Gra/Ta/t0114b.bmp",
    "Gra/Ta/t0114b.gif", "Gra/Ta/t0114c.bmp", "Gra/Ta/t0114c.gif", "Gra/Ta/t0114d.bmp",
    "Gra/Ta/t0114e.bmp", "Gra/Ta/t01a.gif", "Gra/Ta/t01b.gif", "Gra/Ta/t0205a.gif",
    "Gra/Ta/t0205b.gif", "Gra/Ta/t0214b.gif", "Gra/Ta/t0214d.gif", "Gra/Ta/t0214e.gif",
    "Gra/Ta/t0302b.gif", "Gra/Ta/t0302d.gif", "Gra/Ta/t0302e.gif", "Gra/Ta/t0305d.gif",
    "Gra/Ta/t0306b.gif", "Gra/Ta/t0308e.gif", "Gra/Ta/t03a.gif", "Gra/Ta/t03b.gif",
    "Gra/Ta/t0401b.gif", "Gra/Ta/t0401c.gif", "Gra/Ta/t0401e.gif", "Gra/Ta/t0503b.gif",
    "Gra/Ta/t0503d.gif", "Gra/Ta/t0503e.gif", "Tada.wav", "Gra/Pi/TamLsn.bmp",
    "Gra/Pi/tamlyt.jpg", "Gra/Pi/TamTest.jpg", "Gra/Pi/TypLsn.gif", "Gra/Pi/TypLyt.gif",
    "Gra/Pi/TypTest.gif", "Gra/Ty/w01a.gif", "Gra/Ty/w01b.gif", "Gra/Ty/w0205b.gif",
    "Gra/Ty/w0214b.gif", "Gra/Ty/w0302b.gif", "Gra/Ty/w0302d.gif", "Gra/Ty/w0302e.gif",
    "Gra/Ty/w03a.gif", "Gra/Ty/w03b.gif", "Gra/Ty/w0401b.gif", "Gra/Ty/w0401c.gif",
    "Gra/Ty/w0401e.gif", "Gra/Ty/w0406e.gif", "Gra/Ty/w0503b.gif", "Gra/Ty/w0503d.gif",
    "Gra/Ty/w0503e.gif", "Gra/Pi/Welcome.gif",
};

// The key pictures of every cell in every state, and the keypad's.
std::vector<std::string> KeyPictures() {
  // For each layout the four rows hold 14 + 14 + 13 + 11 = 52 cells and the bottom row 3 more, in
  // five states: 275 names. Three layouts give 825, the 17 keypad cells 85 and the backslash
  // bitmaps 5, so 915 in all.
  std::vector<std::string> names;
  const char* rows[] = {"01", "02", "03", "04"};
  for (const char* layout : {"Gra/Ta/t", "Gra/Ty/w", "Gra/En/e"}) {
    // A name is the layout's prefix, the row, the column in two digits and the state. In the
    // English layout, r = 2, c = 7 and state e give Gra/En/e0307e.gif.
    for (int r = 0; r < 4; ++r)
      for (int c = 1; c <= (r == 0 ? 14 : r == 1 ? 14 : r == 2 ? 13 : 11); ++c)
        for (char s : std::string("abcde"))
          names.push_back(std::string(layout) + rows[r] + (c < 10 ? "0" : "") + std::to_string(c) + s + ".gif");
    for (const char* cell : {"0501", "0502", "0503"})
      for (char s : std::string("abcde")) names.push_back(std::string(layout) + cell + s + ".gif");
  }
  const char* keypad[] = {"0101", "0102", "0103", "0104", "0201", "0202", "0203", "0204", "0301",
                          "0302", "0303", "0401", "0402", "0403", "0404", "0501", "0502"};
  for (const char* cell : keypad)
    for (char s : std::string("abcde")) names.push_back(std::string("Gra/Nu/n") + cell + s + ".gif");
  for (char s : std::string("abcde")) names.push_back(std::string("Gra/Ta/t0114") + s + ".bmp");
  return names;
}

// What a file's name says it is, read as the tutor reads it.
std::string KindOf(const std::string& bytes) {
  // A WAVE file starts with RIFF, then four bytes of length, then WAVE at offset 8. rfind with
  // position 0 tests just the start of the string. Sounds and documents are sorted out first
  // because Decode knows pictures alone and would give them an empty format.
  if (bytes.rfind("RIFF", 0) == 0 && bytes.size() > 12 && bytes.compare(8, 4, "WAVE") == 0) return "wav";
  if (bytes.rfind("{\\rtf1", 0) == 0) return "rtf";
  return Decode(bytes).format;
}

TEST(StagedFiles, EveryNamedFileIsThereInAnyLetterCase) {
  std::vector<std::string> names(std::begin(kNamedFiles), std::end(kNamedFiles));
  for (const std::string& n : KeyPictures()) names.push_back(n);
  // Maps a file's extension to the answer expected from KindOf. The lookup uses at, which throws
  // for an unknown extension, so a new kind of file in kNamedFiles needs an entry here.
  const std::map<std::string, std::string> kinds = {{"gif", "gif"}, {"jpg", "jpeg"}, {"bmp", "bmp"},
                                                    {"ico", "ico"}, {"cur", "ico"},  {"wav", "wav"},
                                                    {"rtf", "rtf"}};
  // Problems are gathered into one text and checked once at the end, so a single run lists every
  // bad file.
  std::string missing;
  for (const std::string& name : names) {
    // The program's own path resolution: a name matches in any letter case.
    const std::string path = platform::ResolvePath((std::string(PROGRAM_FOLDER) + "/" + name).c_str());
    const std::string bytes = ReadFile(path);
    const std::string extension = name.substr(name.rfind('.') + 1);
    if (bytes.empty())
      missing += name + " is missing\n";
    else if (KindOf(bytes) != kinds.at(extension))
      missing += name + " is not a " + extension + " file\n";
  }
  EXPECT_EQ(missing, "");
  // Guards the table against names lost or added by accident; a deliberate change to kNamedFiles
  // has to change this number too. Spellings such as Cancel0.gif and cancel0.gif count separately
  // though they lead to one file.
  EXPECT_EQ(std::size(kNamedFiles), 161u);
}

// The key pictures are as large as the images the screens show them in (600 x
// 510 twips, the named keys wider, the keypad's +, Enter and 0 larger), and
// the finger pictures as the hand's places.
TEST(StagedFiles, KeyAndFingerPicturesHaveTheirImagesSizes) {
  // Screen sizes in twips become pixels at 15 to the pixel, which is 1440 twips to the inch at 96
  // dots to the inch: 600 / 15 = 40 and 510 / 15 = 34, the size of an ordinary key.
  struct Size {
    const char* name;
    int width, height;
  } const sizes[] = {
      {"Gra/Ta/t0302b.gif", 40, 34}, {"Gra/Ta/t0114a.gif", 46, 34}, {"Gra/Ty/w0201b.gif", 46, 34},
      {"Gra/En/e0301a.gif", 64, 34}, {"Gra/Ta/t0313c.gif", 64, 34}, {"Gra/Ty/w0401e.gif", 85, 34},
      {"Gra/En/e0501b.gif", 48, 34}, {"Gra/Ta/t0502b.gif", 48, 34}, {"Gra/Ty/w0503d.gif", 392, 34},
      {"Gra/Ta/t0114e.bmp", 40, 34}, {"Gra/Nu/n0204b.gif", 40, 70}, {"Gra/Nu/n0404e.gif", 40, 70},
      {"Gra/Nu/n0501a.gif", 82, 34}, {"Gra/Nu/n0102c.gif", 40, 34}, {"Gra/Ta/t01b.gif", 40, 34},
      {"Gra/Ty/w03a.gif", 62, 34},   {"Gra/Na/l01.gif", 28, 62},    {"Gra/Na/r05a.gif", 36, 62},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.name);
    Image im = Decode(ReadFile(std::string(PROGRAM_FOLDER) + "/" + s.name)).image;
    EXPECT_EQ(im.width, s.width);
    EXPECT_EQ(im.height, s.height);
  }
}

// ---- Key states and legends ------------------------------------------------------

long Difference(const Image& a, const Image& b) {
  // Pictures of different sizes have no meaningful sum. The -1 cannot be mistaken for a distance,
  // but it would pass as a very small one, so the tests assert that near is at least 0 before they
  // compare it.
  if (a.width != b.width || a.height != b.height) return -1;
  long sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const uint32_t p = a.pixels[i], q = b.pixels[i];
    // Two clear pixels are equal whatever colour lies under them, as in ExpectSamePixels.
    if ((p >> 24) == 0 && (q >> 24) == 0) continue;
    if (((p >> 24) == 0) != ((q >> 24) == 0)) {
      // Clear against drawn counts as the greatest difference a pixel can have, 3 x 255 = 765, the
      // same as black against white.
      sum += 255 * 3;
      continue;
    }
    for (int s = 0; s < 24; s += 8) sum += std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF));
  }
  return sum;
}

// Averages one channel over the pixels that are not fully clear; shift is 16 for red, 8 for green
// and 0 for blue. A picture with nothing drawn gives 0 instead of a division by zero.
double MeanColour(const Image& im, int shift) {
  double sum = 0;
  int n = 0;
  for (uint32_t p : im.pixels)
    if (p >> 24) sum += (p >> shift) & 0xFF, ++n;
  return n ? sum / n : 0;
}

// Compares staged key pictures with keys drawn afresh. Staged reads the file, ShownLegend asks the
// engine what the key should say, Drawn paints that legend on the cell, and Difference measures
// how far the two are apart. The text painter and the engine are made once for the suite and
// shared by its tests, so a test must not leave them changed for the next one.
class KeyLegends : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new artwork::TextPainter;
    std::string error;
    ASSERT_TRUE(text_->Load(&error)) << error;
    ASSERT_TRUE(text_->LoadDisplayFont(DISPLAY_FONT, &error)) << error;
    engine_ = new suiteengine::Engine(SUITE_FOLDER);
  }
  static void TearDownTestSuite() {
    delete engine_;
    delete text_;
  }
  static Image Staged(const std::string& name) { return Decode(ReadFile(std::string(PROGRAM_FOLDER) + "/" + name)).image; }
  // The key drawn with a legend, as the staged picture would be.
  static Image Drawn(const artwork::KeyCell& key, const artwork::KeyLegend& legend, char state) {
    // Goes through ForGif with the keyboard's colour so that soft edges are flattened as in a
    // picture meant for that background. It stops short of encoding, so colours that a GIF palette
    // had to approximate may leave a small difference from the staged file.
    return artwork::ForGif(artwork::DrawKey(*text_, key, legend, state), artwork::kKeyboardBack);
  }
  // What a key of a Hindi keyboard shows: what the engine types for it, a
  // typewriter key as it reads standing alone (a half letter with its halant
  // mark, the reph as the mark it prints over the letter before it).
  static std::string ShownLegend(const std::string& keyboard, char key) {
    return keyboard == "Typewriter" ? typewriterdrawing::DrawingOf(*engine_, std::string(1, key)).alone
                                    : engine_->Type(keyboard, std::string(1, key));
  }
  static const artwork::KeyCell& Cell(const std::string& cell, bool keypad = false) {
    // Returns a reference into the table of cells, not a copy.
    for (const auto& k : keypad ? artwork::KeypadCells() : artwork::MainKeyCells())
      if (cell == k.cell) return k;
    // Records the failure without ending the test, so a cell still has to be returned; the first
    // main key serves for that.
    ADD_FAILURE() << cell;
    return artwork::MainKeyCells()[0];
  }
  static artwork::TextPainter* text_;
  static suiteengine::Engine* engine_;
};

artwork::TextPainter* KeyLegends::text_ = nullptr;
suiteengine::Engine* KeyLegends::engine_ = nullptr;

// For sample keys of each layout, the staged picture is the key drawn with
// what the shipped keyboard gives for it (the Hindi keyboards typed through the
// keystroke engine, English from the platform's US key table), and not the key
// drawn with its neighbour's legend.
TEST_F(KeyLegends, EachKeyShowsWhatTheShippedKeyboardGivesForIt) {
  struct Sample {
    const char* folder;
    const char* keyboard;  // "" for the US table
    const char* cell;
    char plain, shifted;
    // Another cell of the same layout, whose legend serves as the wrong answer. Without it, a
    // picture with no readable legend could pass by being roughly similar.
    const char* neighbour;
  } const samples[] = {
      {"Gra/Ta/t", "Inscript", "0302", 'a', 'A', "0303"},   {"Gra/Ta/t", "Inscript", "0309", 'k', 'K', "0310"},
      {"Gra/Ta/t", "Inscript", "0106", '5', '%', "0107"},   {"Gra/Ta/t", "Inscript", "0214", '\\', '|', "0213"},
      {"Gra/Ty/w", "Typewriter", "0304", 'd', 'D', "0305"}, {"Gra/Ty/w", "Typewriter", "0206", 't', 'T', "0207"},
      {"Gra/Ty/w", "Typewriter", "0411", '/', '?', "0410"}, {"Gra/En/e", "", "0304", 'd', 'D', "0305"},
      {"Gra/En/e", "", "0103", '2', '@', "0104"},           {"Gra/En/e", "", "0312", '\'', '"', "0311"},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(std::string(s.folder) + s.cell);
    artwork::KeyLegend want;
    if (*s.keyboard) {
      // Hindi legends are marked for the display font that SetUpTestSuite loads.
      want.display = true;
      want.plain = ShownLegend(s.keyboard, s.plain);
      want.shifted = ShownLegend(s.keyboard, s.shifted);
      ASSERT_FALSE(want.plain.empty());
    } else if (std::isalpha(static_cast<unsigned char>(s.plain))) {
      // English letter keys carry a single capital in the middle, the other English keys both
      // characters: d and D become a centred "D", while 2 and @ become plain "2" and shifted "@".
      want.centre = std::string(1, s.shifted);
    } else {
      want.plain = std::string(1, s.plain);
      want.shifted = std::string(1, s.shifted);
    }
    for (char state : std::string("abcde")) {
      const Image staged = Staged(std::string(s.folder) + s.cell + state + ".gif");
      const Image right = Drawn(Cell(s.cell), want, state);
      artwork::KeyLegend other = *s.keyboard ? artwork::EngineLegend(*engine_, s.keyboard, Cell(s.neighbour))
                                             : artwork::UsLegend(Cell(s.neighbour));
      const Image wrong = Drawn(Cell(s.cell), other, state);
      const long near = Difference(staged, right), far = Difference(staged, wrong);
      ASSERT_GE(near, 0) << state;
      // The picture must be at least twenty times nearer its own legend than the neighbour's: if
      // near is 100, far has to be 2000 or more. The + 1 lets a perfect match pass when near is 0.
      EXPECT_LT(near * 20, far + 1) << state << ": the picture is not nearer its own legend than its neighbour's";
    }
  }
}

// Every key of the two Hindi keyboards shows, over and under, what the
// shipped layout types for it with and without Shift: the keys as the US
// keyboard arranges them (row by row from the first cell of each row), each
// typed through the keystroke engine (a typewriter key drawn as the typewriter
// prints it). The picture is nearer that legend than
// the same key blank or with its two characters the other way round.
TEST_F(KeyLegends, EveryHindiKeyShowsWhatItsLayoutTypesWithAndWithoutShift) {
  struct Row {
    // The row number and the column of the row's first character key, as they appear in cell
    // names. Rows 2 to 4 begin at column 2, because column 1 is not a character key there.
    int row, first;
    // Both strings list the same keys in the same order and must be equally long, since the loop
    // runs to the end of plain and uses its index in shifted.
    const char *plain, *shifted;
  } const rows[] = {
      {1, 1, "`1234567890-=", "~!@#$%^&*()_+"},
      {2, 2, "qwertyuiop[]\\", "QWERTYUIOP{}|"},
      {3, 2, "asdfghjkl;'", "ASDFGHJKL:\""},
      {4, 2, "zxcvbnm,./", "ZXCVBNM<>?"},
  };
  int keys = 0;
  for (const auto& [folder, keyboard] : {std::pair{"Gra/Ty/w", "Typewriter"}, std::pair{"Gra/Ta/t", "Inscript"}})
    for (const Row& r : rows)
      for (size_t i = 0; r.plain[i]; ++i) {
        // Four digits and the closing zero. In row 2, which starts at column 2, the backslash has
        // index 12, which gives "0214".
        char cell[5];
        std::snprintf(cell, sizeof cell, "%02d%02d", r.row, r.first + static_cast<int>(i));
        SCOPED_TRACE(std::string(folder) + cell + " " + r.plain[i] + r.shifted[i]);
        artwork::KeyLegend want;
        want.display = true;
        want.plain = ShownLegend(keyboard, r.plain[i]);
        want.shifted = ShownLegend(keyboard, r.shifted[i]);
        artwork::KeyLegend blank, swapped = want;
        blank.display = true;
        std::swap(swapped.plain, swapped.shifted);
        const Image staged = Staged(std::string(folder) + cell + "b.gif");
        const long near = Difference(staged, Drawn(Cell(cell), want, 'b'));
        ASSERT_GE(near, 0);
        // A key that types nothing either way should be blank, so comparing it with a blank key
        // would prove nothing.
        if (!want.plain.empty() || !want.shifted.empty()) {
          EXPECT_LT(near * 20, Difference(staged, Drawn(Cell(cell), blank, 'b')) + 1) << "shows no legend";
        }
        // When both characters are the same, swapping them gives the same legend, and no picture
        // could be nearer to one than to the other.
        if (want.plain != want.shifted) {
          EXPECT_LT(near * 20, Difference(staged, Drawn(Cell(cell), swapped, 'b')) + 1) << "shows the legends swapped";
        }
        ++keys;
      }
  // The rows hold 13 + 13 + 11 + 10 = 47 keys, for two keyboards. The count shows that the loops
  // really went through all of them.
  EXPECT_EQ(keys, 2 * 47);
}

// The states look apart at a glance: dim is paler than normal, a typed key
// is red, a pressed one teal and sunk, the next key amber.
TEST_F(KeyLegends, TheFiveStatesLookApart) {
  for (const char* prefix : {"Gra/Ta/t", "Gra/Ty/w", "Gra/En/e", "Gra/Nu/n"}) {
    SCOPED_TRACE(prefix);
    std::map<char, Image> state;
    // Cell 0202 stands for the whole prefix: a letter key on the three layouts and a digit-sized
    // key on the keypad.
    for (char s : std::string("abcde")) state[s] = Staged(std::string(prefix) + "0202" + s + ".gif");
    auto r = [](const Image& im) { return MeanColour(im, 16); };
    auto g = [](const Image& im) { return MeanColour(im, 8); };
    auto b = [](const Image& im) { return MeanColour(im, 0); };
    EXPECT_GT(r(state['c']), b(state['c']) + 30) << "typed: red";
    EXPECT_GT(g(state['d']), r(state['d']) + 15) << "pressed: teal";
    EXPECT_GT(r(state['e']), b(state['e']) + 40) << "next: amber";
    // Green tells amber from red. The accent 0xE3963E, for example, has green 150 against blue 62,
    // while in a red the green sinks close to the blue.
    EXPECT_GT(g(state['e']), b(state['e']) + 20) << "next: amber, not red";
    for (char x : std::string("abcde"))
      for (char y : std::string("abcde"))
        if (x < y) {
          // Asks for an average of 20 levels a pixel, summed over the three channels, on a 40 x 34
          // key: 27200 in total. Taking x < y compares each of the ten pairs once.
          EXPECT_GT(Difference(state[x], state[y]), 20 * 40 * 34) << x << " and " << y;
        }
  }
}

// ---- Sounds and documents -------------------------------------------------------

struct Wave {
  // These stay 0 when ReadWave does not accept the bytes, so the test's check for one channel
  // fails at once.
  int channels = 0, rate = 0, bits = 0;
  std::vector<int> samples;
};

Wave ReadWave(const std::string& bytes) {
  Wave w;
  // Reads a little-endian 16-bit number. The casts to unsigned char keep a byte of 0x80 or more
  // from being sign-extended and spoiling the other half.
  auto u16 = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
  // Accepts just the plain layout: 12 bytes of RIFF header, a 24-byte fmt chunk and the 8-byte
  // head of the data chunk, 44 in all. The 1 at offset 20 means uncompressed PCM. The length is
  // tested first, so the later reads stay inside the string.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(12, 4, "fmt ") || u16(20) != 1) return w;
  w.channels = u16(22);
  w.rate = u16(24) | u16(26) << 16;
  w.bits = u16(34);
  // The cast to int16_t brings back the sign, so 65535 becomes -1. An odd last byte is left out.
  // The samples are meaningful for 16-bit sound, which the test asserts before it uses them.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(static_cast<int16_t>(u16(at)));
  return w;
}

// They play synchronously, so they are short; soft, well below full scale; and
// they end in silence, without a click.
TEST(StagedSounds, AreShortSoftAndEndQuietly) {
  struct Sound {
    const char* name;
    double longest;  // seconds
  } const sounds[] = {{"Start.wav", 0.06}, {"Return.wav", 0.4}, {"Correct.wav", 0.25},
                      {"Error.wav", 0.25}, {"Tada.wav", 1.0}};
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.name);
    const Wave w = ReadWave(ReadFile(std::string(PROGRAM_FOLDER) + "/" + s.name));
    ASSERT_EQ(w.channels, 1);
    ASSERT_EQ(w.bits, 16);
    ASSERT_GT(w.rate, 8000);
    ASSERT_FALSE(w.samples.empty());
    // With one channel the number of samples over the rate is the length in seconds: at 22050 Hz,
    // 0.06 s is 1323 samples.
    EXPECT_LE(static_cast<double>(w.samples.size()) / w.rate, s.longest);
    int peak = 0;
    // The samples are held as int, so the absolute value of -32768 still fits.
    for (int v : w.samples) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 32768 / 2) << "no louder than half of full scale";
    EXPECT_GT(peak, 32768 / 10) << "loud enough to hear";
    // 300 is about one per cent of full scale. A sound cut off at a higher level would jump to
    // zero, and that jump is heard as a click.
    EXPECT_LT(std::abs(w.samples.back()), 300) << "ends in silence";
  }
}

TEST(HelpDocuments, TitlesSectionsItemsAndDevanagariBecomeRichText) {
  std::string rtf, error;
  // The sample holds the characters that RTF gives a meaning of its own, braces and a backslash,
  // in headings, so the checks below show that they are escaped.
  ASSERT_TRUE(artwork::HelpDocument("# Help {1}\n\n## Keys \\ more\n- the key \xE0\xA4\x95 (KA)\nOne line\nand the next.\n", &rtf, &error))
      << error;
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\fs40\\b\\cf1 Help \\{1\\}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b\\cf2 Keys \\\\ more"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\bullet\\tab the key \\f1 \\u2325? \\f0 (KA)"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("One line and the next.\\par"), std::string::npos) << "lines of a paragraph join";
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    // Steps over the character after a backslash, so the escaped braces of "Help \{1\}" do not
    // count as groups.
    if (rtf[i] == '\\') ++i;
    else if (rtf[i] == '{') ++depth;
    else if (rtf[i] == '}') --depth;
    // Checked at each step, because a closing brace before its opening one could still add up to 0
    // at the end.
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_FALSE(artwork::HelpDocument("# \xE0\xA4\n", &rtf, &error)) << "a cut UTF-8 character";
  // The shipped Hindi document is Devanagari written as Unicode.
  const std::string hindi = ReadFile(std::string(PROGRAM_FOLDER) + "/Help_hindi.rtf");
  EXPECT_GT(std::count(hindi.begin(), hindi.end(), '?'), 2000);
  // 2335 is U+091F and 2330 is U+091A, expected side by side with no font change between them.
  EXPECT_NE(hindi.find("\\u2335?\\u2330?"), std::string::npos) << "TCA (touch) in the text";
}

}  // namespace
