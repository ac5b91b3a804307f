// Picture files as the screens load them: JPEG, BMP, icons and cursors made
// here with gdk-pixbuf's own writers decode to their size and colours; cut
// or garbage files are refused and paint nothing; pictures paint at their
// own size or stretched over an image control.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "allocations.h"
#include "picture_files.h"
#include "platform/data_file.h"
#include "platform/forms/forms.h"
#include "probe.h"
#include "temp_root.h"
#include "tiny_picture.h"

using namespace platform::forms;
using namespace painttest;

namespace {

constexpr uint32_t kLeft = 0xD02010, kRight = 0x1040C0, kBack = 0x30A030;
constexpr int kW = 32, kH = 16;

// A w x h picture (kW x kH unless given), left half kLeft and right half
// kRight, written by gdk-pixbuf in the given format.
bool Save(const std::string& path, const char* type, const std::vector<std::pair<const char*, const char*>>& options,
          int kW = ::kW, int kH = ::kH) {
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kW, kH);
  guchar* px = gdk_pixbuf_get_pixels(pb);
  int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t c = x < kW / 2 ? kLeft : kRight;
      guchar* q = px + y * stride + x * 4;
      q[0] = static_cast<guchar>(c >> 16), q[1] = static_cast<guchar>(c >> 8), q[2] = static_cast<guchar>(c);
      q[3] = 255;
    }
  std::vector<char*> keys, values;
  for (auto [k, v] : options) keys.push_back(const_cast<char*>(k)), values.push_back(const_cast<char*>(v));
  keys.push_back(nullptr), values.push_back(nullptr);
  GError* error = nullptr;
  bool ok = gdk_pixbuf_savev(pb, path.c_str(), type, keys.data(), values.data(), &error);
  if (error) ADD_FAILURE() << type << ": " << error->message, g_error_free(error);
  g_object_unref(pb);
  return ok;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
         std::abs(Blue(a) - Blue(b)) <= tolerance;
}

struct Format {
  const char* type;
  const char* file;
  std::vector<std::pair<const char*, const char*>> options;
  int tolerance;  // JPEG is lossy
};
const Format kFormats[] = {{"jpeg", "photo.jpg", {{"quality", "95"}}, 24},
                           {"bmp", "back.bmp", {}, 0},
                           {"ico", "app.ico", {}, 0},
                           {"ico", "hand.cur", {{"x_hot", "3"}, {"y_hot", "5"}}, 0}};

using PictureTest = painttest::ScreenFixture;

TEST_F(PictureTest, MadePicturesDecodeToTheirSizeAndColours) {
  for (const Format& f : kFormats) {
    ASSERT_TRUE(Save(dir / f.file, f.type, f.options)) << f.file;
    paint::Image im = paint::DecodePicture(LoadPicture(dir / f.file));
    ASSERT_EQ(im.width, kW) << f.file;
    ASSERT_EQ(im.height, kH) << f.file;
    EXPECT_EQ(im.At(4, 8) >> 24, 255u) << f.file;
    EXPECT_PRED3(Near, im.At(4, 8) & 0xFFFFFF, kLeft, f.tolerance) << f.file;
    EXPECT_PRED3(Near, im.At(27, 8) & 0xFFFFFF, kRight, f.tolerance) << f.file;
  }
}

TEST_F(PictureTest, CutAndGarbageFilesAreRefusedAndPaintNothing) {
  std::vector<std::string> bad = {"", "not a picture at all", std::string(64, '\xFF'), "GIF89a", "BM"};
  for (const Format& f : kFormats) {
    ASSERT_TRUE(Save(dir / f.file, f.type, f.options));
    std::string bytes = testsupport::ReadText(dir / f.file);
    bad.push_back(bytes.substr(0, bytes.size() / 2));
    bad.push_back(bytes.substr(0, 22));
  }
  class FrmBad : public Form {
   public:
    FrmBad() : Form("frmBad") {}
    PictureBox picShow{this, "picShow"};

   protected:
    void Design() override {
      WindowState(vbMaximized);
      picShow.Move(1500, 1500, 1500, 1500);
      picShow.BorderStyle(0);
      picShow.BackColor(Rgb(0x30, 0xA0, 0x30));
    }
  } form;
  form.Show();
  paint::Rect r = paint::ScreenRect(form.picShow);
  for (size_t i = 0; i < bad.size(); ++i) {
    testsupport::WriteText(dir / "bad.pic", bad[i]);
    Picture p = LoadPicture(dir / "bad.pic");
    EXPECT_EQ(paint::DecodePicture(p).width, 0) << "case " << i;
    form.picShow.BoxPicture(p);
    paint::Image im = paint::PaintScreen();
    EXPECT_EQ(Count(im, r, [](uint32_t c) { return c != kBack; }), 0) << "case " << i;
  }
}

class FrmPictures : public Form {
 public:
  FrmPictures() : Form("frmPictures") {}
  Image imgPlain{this, "imgPlain"};
  Image imgStretched{this, "imgStretched"};
  Image imgFlat{this, "imgFlat"};
  Label lblAfter{this, "lblAfter"};

 protected:
  void Design() override {
    WindowState(vbMaximized);
    BackColor(Rgb(0x30, 0xA0, 0x30));
    imgPlain.Move(1500, 1500, 1500, 750);      // 100 x 50 pixels
    imgStretched.Move(4500, 1500, 1500, 750);  // 100 x 50 pixels
    imgStretched.Stretch(true);
    imgFlat.Move(7500, 1500, 0, 750);  // no width at all
    imgFlat.Stretch(true);
    lblAfter.Move(1500, 4500, 1500, 300);
    lblAfter.BackColor(Rgb(255, 255, 255));
  }
};

TEST_F(PictureTest, PicturesPaintAtTheirSizeOrStretched) {
  ASSERT_TRUE(Save(dir / "back.bmp", "bmp", {}));
  FrmPictures f;
  for (Image* im : {&f.imgPlain, &f.imgStretched, &f.imgFlat}) im->ImagePicture(LoadPicture(dir / "back.bmp"));
  f.Show();
  paint::Image im = paint::PaintScreen();
  paint::Rect plain = paint::ScreenRect(f.imgPlain), wide = paint::ScreenRect(f.imgStretched);
  // At its own size from the top-left; the form around it.
  EXPECT_EQ(Rgb24(im, plain.x, plain.y), kLeft);
  EXPECT_EQ(Rgb24(im, plain.x + kW - 1, plain.y + kH - 1), kRight);
  EXPECT_EQ(Rgb24(im, plain.x + kW, plain.y + 2), kBack);
  EXPECT_EQ(Rgb24(im, plain.x + 2, plain.y + kH), kBack);
  // Stretched: each half of the picture over half of the control.
  auto notLeft = [](uint32_t c) { return c != kLeft; };
  auto notRight = [](uint32_t c) { return c != kRight; };
  EXPECT_EQ(Count(im, {wide.x, wide.y, wide.w / 2 - 2, wide.h}, notLeft), 0);
  EXPECT_EQ(Count(im, {wide.x + wide.w / 2 + 2, wide.y, wide.w / 2 - 2, wide.h}, notRight), 0);
  // A stretched picture with no room spoils nothing painted after it.
  paint::Rect after = paint::ScreenRect(f.lblAfter);
  EXPECT_EQ(Rgb24(im, after.x + 2, after.y + 2), 0xFFFFFFu);
}

// The screen painted larger than its design (a window that fills a bigger
// display) scales every picture with it, at each scale it is asked for.
TEST_F(PictureTest, PicturesScaleWithTheScreen) {
  ASSERT_TRUE(Save(dir / "back.bmp", "bmp", {}));
  FrmPictures f;
  for (Image* im : {&f.imgPlain, &f.imgStretched}) im->ImagePicture(LoadPicture(dir / "back.bmp"));
  f.Show();
  const paint::Rect plain = paint::ScreenRect(f.imgPlain), wide = paint::ScreenRect(f.imgStretched);
  for (double scale : {1.6, 2.0, 1.6}) {
    paint::Image im = paint::PaintScreen(scale);
    // A design rect on the scaled screen, one pixel in from each edge.
    auto at = [scale](int x, int y, int w, int h) {
      const int left = static_cast<int>(std::lround(x * scale)) + 1, top = static_cast<int>(std::lround(y * scale)) + 1;
      return paint::Rect{left, top, static_cast<int>(std::lround((x + w) * scale)) - 1 - left,
                         static_cast<int>(std::lround((y + h) * scale)) - 1 - top};
    };
    auto notLeft = [](uint32_t c) { return c != kLeft; };
    auto notRight = [](uint32_t c) { return c != kRight; };
    auto notBack = [](uint32_t c) { return c != kBack; };
    // At its own size, scaled: each half where the design puts it, the form
    // around it.
    EXPECT_EQ(Count(im, at(plain.x, plain.y, kW / 2 - 1, kH), notLeft), 0) << scale;
    EXPECT_EQ(Count(im, at(plain.x + kW / 2 + 1, plain.y, kW / 2 - 1, kH), notRight), 0) << scale;
    EXPECT_EQ(Count(im, at(plain.x + kW + 1, plain.y, 8, kH), notBack), 0) << scale;
    EXPECT_EQ(Count(im, at(plain.x, plain.y + kH + 1, kW, 8), notBack), 0) << scale;
    // Stretched over its control, scaled.
    EXPECT_EQ(Count(im, at(wide.x, wide.y, wide.w / 2 - 2, wide.h), notLeft), 0) << scale;
    EXPECT_EQ(Count(im, at(wide.x + wide.w / 2 + 2, wide.y, wide.w / 2 - 2, wide.h), notRight), 0) << scale;
    EXPECT_EQ(Count(im, at(wide.x + wide.w + 1, wide.y, 8, wide.h), notBack), 0) << scale;
  }
}

// Images written with SavePng read back with gdk-pixbuf's PNG reader to
// their size and to the colours they hold: an opaque one exactly, one with
// translucent pixels (held premultiplied, as the painter draws them) to the
// same alpha and, once multiplied by it again, the same colour within the
// rounding of a channel. Images of no size, and a file that cannot be made,
// are refused.
TEST_F(PictureTest, SavedPngsReadBackToTheirColours) {
  struct Case {
    const char* name;
    int width, height;
    bool translucent;
  };
  const Case cases[] = {{"opaque", 37, 11, false}, {"translucent", 9, 23, true}, {"one pixel", 1, 1, true}};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const Case& c : cases) {
    paint::Image im;
    im.width = c.width, im.height = c.height;
    for (int i = 0; i < c.width * c.height; ++i) {
      const uint32_t a = c.translucent ? (i % 3 == 0 ? 0u : next() & 0xFF) : 0xFFu;
      const uint32_t r = (next() & 0xFF) * a / 255, g = (next() & 0xFF) * a / 255, b = (next() & 0xFF) * a / 255;
      im.pixels.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    const std::string path = dir / "saved.png";
    ASSERT_TRUE(paint::SavePng(im, path)) << c.name;
    GError* error = nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), &error);
    ASSERT_NE(pb, nullptr) << c.name << ": " << (error ? error->message : "");
    ASSERT_EQ(gdk_pixbuf_get_width(pb), c.width) << c.name;
    ASSERT_EQ(gdk_pixbuf_get_height(pb), c.height) << c.name;
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const guchar* q = px + y * stride + x * n;
        const uint32_t want = im.At(x, y), a = want >> 24;
        const uint32_t got = n == 4 ? q[3] : 255u;
        if (got != a) {
          ++wrong;
          continue;
        }
        for (int k = 0; k < 3; ++k) {
          const int held = (want >> (16 - 8 * k)) & 0xFF;
          const int back = static_cast<int>(std::lround(q[k] * a / 255.0));
          if (c.translucent ? std::abs(back - held) > 1 : q[k] != held) ++wrong;
        }
      }
    EXPECT_EQ(wrong, 0) << c.name;
    g_object_unref(pb);
  }
  EXPECT_FALSE(paint::SavePng(paint::Image{}, dir / "empty.png"));
  paint::Image dot;
  dot.width = dot.height = 1;
  dot.pixels = {0xFF102030};
  EXPECT_FALSE(paint::SavePng(dot, dir / "no such folder/dot.png"));
}

// A bitmap of w x h of blocks of 16 x 16 pixels, each of its own colour.
uint32_t BlockColour(int x, int y) {
  const uint32_t bx = static_cast<uint32_t>(x / 16), by = static_cast<uint32_t>(y / 16);
  return ((bx * 37) & 0xFF) << 16 | ((by * 53) & 0xFF) << 8 | (((bx + by) * 29) & 0xFF);
}
std::string BlocksBmp(int w, int h) {
  const int row = (w * 3 + 3) & ~3;
  std::string s = "BM";
  painttest::Put32(s, static_cast<uint32_t>(54 + row * h)), painttest::Put32(s, 0), painttest::Put32(s, 54);
  painttest::Put32(s, 40), painttest::Put32(s, static_cast<uint32_t>(w)), painttest::Put32(s, static_cast<uint32_t>(h));
  painttest::Put16(s, 1), painttest::Put16(s, 24), painttest::Put32(s, 0), painttest::Put32(s, static_cast<uint32_t>(row * h));
  for (int i = 0; i < 4; ++i) painttest::Put32(s, 0);
  for (int y = h - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < w; ++x) {
      const uint32_t c = BlockColour(x, y);
      s += static_cast<char>(c & 0xFF), s += static_cast<char>((c >> 8) & 0xFF), s += static_cast<char>(c >> 16);
    }
    s.append(static_cast<size_t>(row - 3 * w), '\0');
  }
  return s;
}

// Pictures far larger than their places (bitmaps of 1600 x 800 in places of
// 100 x 50 pixels) are held only as large as each place shows them, at every
// scale the screen is painted at: stretched, decoded at the place's size; at
// its own size, from the corner or centred on a button, only the part the
// place shows. Each place shows what the whole picture shows there: the
// stretched one each of its halves over half the place; the others, a bitmap
// of blocks, inside each block (away from its edges, where a scaled screen
// blends neighbours) the colour of the picture's block at that point.
TEST_F(PictureTest, APictureLargerThanItsPlaceIsHeldAsLargeAsThePlaceShowsIt) {
  constexpr int kBigW = 1600, kBigH = 800;
  testsupport::WriteText(dir / "big.bmp", BlocksBmp(kBigW, kBigH));
  ASSERT_TRUE(Save(dir / "halves.bmp", "bmp", {}, kBigW, kBigH));
  class FrmLarge : public Form {
   public:
    FrmLarge() : Form("frmLarge") {}
    Image imgPlain{this, "imgPlain"};
    Image imgStretched{this, "imgStretched"};
    PictureBox picBox{this, "picBox"};
    PictureButton cmdButton{this, "cmdButton"};

   protected:
    void Design() override {
      WindowState(vbMaximized);
      BackColor(Rgb(0x30, 0xA0, 0x30));
      imgPlain.Move(1500, 1500, 1500, 750);  // 100 x 50 pixels each
      imgStretched.Move(4500, 1500, 1500, 750);
      imgStretched.Stretch(true);
      picBox.Move(1500, 4500, 1500, 750);
      picBox.BorderStyle(0);
      cmdButton.Move(4500, 4500, 1500, 750);
    }
  } f;
  const Picture big = LoadPicture(dir / "big.bmp");
  f.imgPlain.ImagePicture(big), f.imgStretched.ImagePicture(LoadPicture(dir / "halves.bmp")), f.picBox.BoxPicture(big);
  f.cmdButton.ButtonPicture(big);
  f.Show();
  // Where the picture's corner lies for each place at its own size, and the
  // part of the place that shows the picture.
  struct Shown {
    const Control* control;
    int x0, y0;  // in design pixels
    paint::Rect inside;
  };
  const paint::Rect plain = paint::ScreenRect(f.imgPlain), wide = paint::ScreenRect(f.imgStretched);
  const paint::Rect box = paint::ScreenRect(f.picBox), button = paint::ScreenRect(f.cmdButton);
  const paint::Rect face{button.x + 2, button.y + 2, button.w - 4, button.h - 4};  // inside the 3-D edge
  const std::vector<Shown> places = {
      {&f.imgPlain, plain.x, plain.y, plain},
      {&f.picBox, box.x, box.y, box},
      {&f.cmdButton, face.x + (face.w - kBigW) / 2, face.y + (face.h - kBigH) / 2, face},
  };
  for (double scale : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(scale);
    paint::SetPictureBytesBound(0);  // nothing held from before
    paint::SetPictureBytesBound(paint::kDefaultPictureBytesBound);
    paint::Image im;
    const testsupport::Allocations painting = testsupport::MeasureAllocations([&] { im = paint::PaintScreen(scale); });
    // Each of the four places, a device pixel of rounding on each side.
    const size_t place = static_cast<size_t>((100 * scale + 2) * (50 * scale + 2) * 4);
    EXPECT_LE(paint::PictureBytesHeld(), 4 * place);
    EXPECT_LT(4 * place, static_cast<size_t>(kBigW) * kBigH * 4 / 4);
    // At the most, beside the screen, one picture as its decoder gives it (four
    // bytes a pixel at the most) and no copy of it whole.
    if (testsupport::AllocationsMeasured()) {
      EXPECT_LE(painting.most, static_cast<long long>(im.pixels.size() * sizeof(uint32_t) + size_t{kBigW} * kBigH * 4 +
                                                      4 * place + (size_t{1} << 20)));
    }
    for (const Shown& s : places) {
      int looked = 0, wrong = 0;
      for (int dy = 1; dy < static_cast<int>(s.inside.h * scale) - 1; dy += 3)
        for (int dx = 1; dx < static_cast<int>(s.inside.w * scale) - 1; dx += 3) {
          const int x = static_cast<int>(s.inside.x * scale) + dx, y = static_cast<int>(s.inside.y * scale) + dy;
          // The picture's pixel under the centre of this device pixel.
          const double px = (x + 0.5) / scale - s.x0, py = (y + 0.5) / scale - s.y0;
          const double inX = px - 16 * std::floor(px / 16), inY = py - 16 * std::floor(py / 16);
          if (inX < 2.5 || inX > 13.5 || inY < 2.5 || inY > 13.5) continue;
          ++looked;
          wrong += Rgb24(im, x, y) != BlockColour(static_cast<int>(px), static_cast<int>(py));
        }
      EXPECT_GT(looked, 100) << s.control->Name();
      EXPECT_EQ(wrong, 0) << s.control->Name();
    }
    const auto at = [&](const paint::Rect& r, int dx, int dy) {
      return Rgb24(im, static_cast<int>(std::lround((r.x + dx) * scale)), static_cast<int>(std::lround((r.y + dy) * scale)));
    };
    EXPECT_EQ(at(wide, 10, 25), kLeft);
    EXPECT_EQ(at(wide, 90, 25), kRight);
  }
}

// Pictures that are each small but together past the bound of what the
// painter holds: it holds no more than the bound, letting the least recently
// drawn go, and every picture still shows in its place, painted again and
// at another scale.
TEST_F(PictureTest, PicturesTogetherPastTheBoundAreDrawnWithinIt) {
  class FrmMany : public Form {
   public:
    FrmMany() : Form("frmMany") {}
    ControlArray<Image> imgKey{this, "imgKey", 48};

   protected:
    void Design() override {
      WindowState(vbMaximized);
      BackColor(0);
      for (int i = 0; i < 48; ++i) imgKey(i).Move(60 + 1080 * (i % 8), 60 + 1080 * (i / 8), 960, 960);  // 64 x 64
    }
  } f;
  const auto colour = [](int i) { return static_cast<uint32_t>(0x102030 + 0x030507 * i); };
  for (int i = 0; i < 48; ++i) {
    testsupport::WriteText(dir / ("key" + std::to_string(i) + ".bmp"), painttest::Bmp(64, 64, colour(i)));
    f.imgKey(i).ImagePicture(LoadPicture(dir / ("key" + std::to_string(i) + ".bmp")));
  }
  f.Show();
  constexpr size_t kBound = 256 << 10;  // 16 of the 48 at their own size
  paint::SetPictureBytesBound(kBound);
  for (double scale : {1.0, 1.0, 1.5}) {
    SCOPED_TRACE(scale);
    const paint::Image im = paint::PaintScreen(scale);
    EXPECT_LE(paint::PictureBytesHeld(), kBound);
    int wrong = 0;
    for (int i = 0; i < 48; ++i) {
      const paint::Rect r = paint::ScreenRect(f.imgKey(i));
      for (auto [dx, dy] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}})
        wrong += Rgb24(im, static_cast<int>(std::lround((r.x + dx) * scale)),
                       static_cast<int>(std::lround((r.y + dy) * scale))) != colour(i);
    }
    EXPECT_EQ(wrong, 0);
  }
  paint::SetPictureBytesBound(paint::kDefaultPictureBytesBound);
}

// A picture that passes the check and that its decoder cannot read (a GIF
// of a version it does not know) is told once by name, as a failed check is:
// a notice cannot open in the middle of a painting, so it is told at the
// toolkit's next turn; painted again, it is not told again. Its place stays
// blank.
TEST_F(PictureTest, APictureItsDecoderCannotReadIsToldAfterThePainting) {
  std::vector<std::pair<std::string, std::string>> told;
  platform::ForgetToldDataFaults();
  platform::SetDataFaultTeller([&](const std::string& path, const std::string& what) { told.emplace_back(path, what); });
  std::string gif = testsupport::TinyPicture("version");
  gif[4] = '8';  // "GIF88a"
  testsupport::WriteText(dir / "version.gif", gif);
  FrmPictures f;
  f.imgPlain.ImagePicture(LoadPicture(dir / "version.gif"));
  EXPECT_TRUE(told.empty()) << told[0].second;  // it passes the check
  f.Show();
  const paint::Rect r = paint::ScreenRect(f.imgPlain);
  const paint::Image im = paint::PaintScreen();
  EXPECT_TRUE(told.empty());  // not in the middle of the painting
  EXPECT_TRUE(platform::DataFaultsWaiting());
  DoEvents();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, dir / "version.gif");
  EXPECT_NE(told[0].second.find("its decoder cannot read it"), std::string::npos) << told[0].second;
  EXPECT_EQ(Count(im, {r.x, r.y, 32, 16}, [](uint32_t c) { return c != kBack; }), 0);
  paint::PaintScreen();
  DoEvents();
  EXPECT_EQ(told.size(), 1u);
  platform::SetDataFaultTeller({});
  platform::ForgetToldDataFaults();
}

}  // namespace
