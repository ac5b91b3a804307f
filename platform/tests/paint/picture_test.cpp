// Picture files as the screens load them: JPEG, BMP, icons and cursors made
// here with gdk-pixbuf's own writers decode to their size and colours; cut
// or garbage files are refused and paint nothing; pictures paint at their
// own size or stretched over an image control.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/forms/forms.h"
#include "probe.h"
#include "temp_root.h"

namespace {

using namespace platform::forms;
using namespace painttest;

constexpr uint32_t kLeft = 0xD02010, kRight = 0x1040C0, kBack = 0x30A030;
constexpr int kW = 32, kH = 16;

// A kW x kH picture, left half kLeft and right half kRight, written by
// gdk-pixbuf in the given format.
bool Save(const std::string& path, const char* type, const std::vector<std::pair<const char*, const char*>>& options) {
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

}  // namespace
