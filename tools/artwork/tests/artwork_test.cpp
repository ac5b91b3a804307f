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
#include <utility>

#include "picture_files.h"
#include "temp_root.h"

namespace {

#define ARTWORK_FOLDER PROGRAM_FOLDER "/Gra/Pi"

using artwork::Image;

struct Decoded {
  std::string format;
  Image image;
};

// Decodes by content, as the tutor's painter does, whatever the file is called.
Decoded Decode(const std::string& bytes) {
  Decoded out;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pb) {
    if (GdkPixbufFormat* f = gdk_pixbuf_loader_get_format(loader)) {
      gchar* name = gdk_pixbuf_format_get_name(f);
      out.format = name;
      g_free(name);
    }
    Image& im = out.image;
    im.width = gdk_pixbuf_get_width(pb);
    im.height = gdk_pixbuf_get_height(pb);
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const bool alpha = gdk_pixbuf_get_has_alpha(pb);
    const guchar* data = gdk_pixbuf_read_pixels(pb);
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        const guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
        uint32_t a = alpha ? q[3] : 255;
        im.pixels.push_back(a << 24 | q[0] << 16 | q[1] << 8 | q[2]);
      }
  }
  g_object_unref(loader);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Image Make(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  Image im{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) im.pixels.push_back(pixel(x, y));
  return im;
}

// Transparent pixels compare by alpha alone: their colour is not kept.
void ExpectSamePixels(const Image& want, const Image& got, bool with_alpha) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  int wrong = 0;
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    uint32_t w = want.pixels[i], g = got.pixels[i];
    if (!with_alpha) w |= 0xFF000000, g |= 0xFF000000;
    if ((w >> 24) == 0 ? (g >> 24) != 0 : w != g) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// ---- The writers ------------------------------------------------------------------

TEST(GifWriter, ImagesOfAtMost256ColoursComeBackExactly) {
  std::mt19937 random(7);
  std::vector<uint32_t> colours;
  for (int i = 0; i < 256; ++i) colours.push_back(0xFF000000 | (random() & 0xFFFFFF));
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
    ASSERT_EQ(gif.substr(0, 6), "GIF89a");
    Decoded d = Decode(gif);
    EXPECT_EQ(d.format, "gif");
    ExpectSamePixels(c.image, d.image, true);
  }
}

TEST(GifWriter, ManyColoursBecomeAFaithful256ColourPalette) {
  Image smooth = Make(320, 240, [](int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 255 / 319) << 16 | static_cast<uint32_t>(y * 255 / 239) << 8 | 0x80;
  });
  Decoded d = Decode(artwork::EncodeGif(smooth));
  ASSERT_EQ(d.image.width, 320);
  ASSERT_EQ(d.image.height, 240);
  std::set<uint32_t> distinct(d.image.pixels.begin(), d.image.pixels.end());
  EXPECT_LE(distinct.size(), 256u);
  int worst = 0;
  for (size_t i = 0; i < smooth.pixels.size(); ++i)
    for (int s = 0; s < 24; s += 8)
      worst = std::max(worst, std::abs(static_cast<int>((smooth.pixels[i] >> s) & 0xFF) -
                                       static_cast<int>((d.image.pixels[i] >> s) & 0xFF)));
  EXPECT_LE(worst, 16);
}

TEST(BmpWriter, WritesA24BitBitmapOfTheImage) {
  Image im = Make(5, 3, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 50) << 16 | y * 90u << 8 | 7u; });
  std::string bmp = artwork::EncodeBmp(im);
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << "bits per pixel";
  Decoded d = Decode(bmp);
  EXPECT_EQ(d.format, "bmp");
  ExpectSamePixels(im, d.image, false);
}

TEST(CurWriter, WritesACursorWithItsHotSpot) {
  Image im = Make(32, 32, [](int x, int y) { return x > y ? 0xFF102030u : 0u; });
  std::string cur = artwork::EncodeCur(im, 5, 9);
  ASSERT_GE(cur.size(), 22u);
  EXPECT_EQ(cur[2], 2) << "a cursor, not an icon";
  EXPECT_EQ(cur[10] | cur[11] << 8, 5);
  EXPECT_EQ(cur[12] | cur[13] << 8, 9);
  Decoded d = Decode(cur);
  EXPECT_EQ(d.format, "ico");
  ExpectSamePixels(im, d.image, true);
}

TEST(PictureWriters, RefuseWhatTheyCannotWrite) {
  Image none;
  Image short_pixels{4, 4, std::vector<uint32_t>(3)};
  Image one = Make(2, 2, [](int, int) { return 0xFFFFFFFFu; });
  EXPECT_EQ(artwork::EncodeGif(none), "");
  EXPECT_EQ(artwork::EncodeGif(short_pixels), "");
  EXPECT_EQ(artwork::EncodeBmp(short_pixels), "");
  EXPECT_EQ(artwork::EncodeCur(one, 2, 0), "") << "hot spot outside";
  EXPECT_EQ(artwork::EncodeCur(Make(300, 2, [](int, int) { return 0u; }), 0, 0), "") << "too wide";
  std::string error;
  EXPECT_FALSE(artwork::WriteFile("/nonexistent-folder/x.gif", "GIF", &error));
  EXPECT_NE(error, "");
}

// ---- The staged pictures -----------------------------------------------------------

struct Staged {
  const char* name;
  const char* format;
  int width, height;
};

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

Image LoadStaged(const std::string& name) { return Decode(ReadFile(std::string(ARTWORK_FOLDER) + "/" + name)).image; }

TEST(StagedPictures, EachIsTheFormatItsNameSaysAtItsSize) {
  std::set<std::string> expected;
  for (const auto& s : kStaged) {
    SCOPED_TRACE(s.name);
    std::string lower = s.name;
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
    EXPECT_TRUE(found.insert(lower).second) << lower << " twice";
  }
  for (const std::string& name : expected) EXPECT_EQ(found.count(name), 1u) << name;
}

// Where the program draws buttons or black text, the pictures stay plain.
TEST(StagedPictures, LeaveThePlacesTheProgramDrawsOnPlain) {
  struct Region {
    const char* name;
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
    const uint32_t first = im.At(r.x0, r.y0);
    int spread = 0, darkest = 255;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        for (int s = 0; s < 24; s += 8) {
          int v = static_cast<int>((im.At(x, y) >> s) & 0xFF);
          spread = std::max(spread, std::abs(v - static_cast<int>((first >> s) & 0xFF)));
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
    for (int s = 0; s < 24; s += 8)
      EXPECT_NEAR(static_cast<int>((exit0.At(0, 0) >> s) & 0xFF), static_cast<int>((main.At(610, 10) >> s) & 0xFF),
                  4);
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
    EXPECT_EQ(icon.At(0, 0) >> 24, 0u) << "corner transparent";
    EXPECT_EQ(icon.At(16, 16) >> 24, 255u) << "centre drawn, unlike the corner";
    long r = 0, g = 0, b = 0;
    for (uint32_t p : icon.pixels)
      if (p >> 24) r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
    const bool right = hue == Red ? r > 2 * b : hue == Blue ? b > r + r / 2 : std::min(r, g) > 2 * b;
    EXPECT_TRUE(right) << "RGB sums " << r << " " << g << " " << b;
  }
}

TEST(StagedPictures, TheHandPointsWithItsHotSpot) {
  std::string cur = ReadFile(std::string(ARTWORK_FOLDER) + "/Hand.cur");
  ASSERT_GE(cur.size(), 22u);
  ASSERT_EQ(cur[2], 2);
  const int hx = cur[10] | cur[11] << 8, hy = cur[12] | cur[13] << 8;
  Image hand = Decode(cur).image;
  ASSERT_EQ(hand.width, 32);
  // The hot spot touches the hand, and nothing of the hand lies above it.
  bool touches = false;
  for (int y = std::max(0, hy - 1); y <= hy + 1; ++y)
    for (int x = std::max(0, hx - 1); x <= hx + 1; ++x) touches = touches || (hand.At(x, y) >> 24) > 128;
  EXPECT_TRUE(touches);
  for (int y = 0; y + 1 < hy; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_LT(hand.At(x, y) >> 24, 128u) << x << "," << y;
}

// Each button's two states differ, and the lit one is the brighter.
TEST(StagedPictures, HighlightedButtonsAreBrighter) {
  for (const char* name : {"next", "cancel", "ok", "Exit"}) {
    SCOPED_TRACE(name);
    const char* ext = std::string(name) == "Exit" ? ".bmp" : ".gif";
    Image normal = LoadStaged(std::string(name) + "0" + ext), lit = LoadStaged(std::string(name) + "1" + ext);
    ASSERT_EQ(normal.width, 28);
    ASSERT_EQ(lit.width, 28);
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

}  // namespace
