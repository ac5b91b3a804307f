// Device contexts drawing into images: mapping, fills and lines on whole
// pixels, XOR operations that undo themselves, blits, clipping, object
// lifetimes and text that draws as the forms' painter draws it.
#include <cstring>
#include <filesystem>
#include <optional>

#include "lsan_suppressions.h"
#include "platform/fonts.h"
#include "platform/forms/controls.h"
#include "platform/paint/paint.h"
#include "temp_root.h"
#include "wnd_fixture.h"

namespace {

using wndtest::Canvas;
using wndtest::InkOf;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(Gdi, MulDivRoundsHalfAwayFromZero) {
  const struct {
    int a, b, c, want;
  } kCases[] = {{7, 3, 2, 11},        {-7, 3, 2, -11},  {1, 1, 2, 1},    {-1, 1, 2, -1}, {5, -1, 2, -3},
                {12, 96, 72, 16},     {8, 96, 72, 11},  {10, 120, 72, 17}, {2, 3, 0, -1},
                {0x7FFFFFFF, 2, 1, -1}, {0x7FFFFFFF, 2, 2, 0x7FFFFFFF}, {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1}};
  for (const auto& c : kCases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gdi, MappingModesPlaceLogicalPoints) {
  // Device = (logical - window origin) * viewport extent / window extent +
  // viewport origin, per axis; the fixed modes count from the dpi (96) with
  // y growing upwards.
  const struct {
    const char* what;
    int mode;
    POINT wOrg, vOrg;
    SIZE wExt, vExt;
    POINT logical, device;
  } kCases[] = {
      {"text with origins", MM_TEXT, {10, 20}, {3, 4}, {1, 1}, {1, 1}, {15, 25}, {8, 9}},
      {"editor world: 1440 per inch, margins", MM_ANISOTROPIC, {0, 0}, {2, 2}, {1440, 1440}, {96, 96}, {1440, 720}, {98, 50}},
      {"anisotropic with a window origin", MM_ANISOTROPIC, {1440, 0}, {0, 0}, {1440, 1440}, {96, 96}, {2880, 15}, {96, 1}},
      {"twips", MM_TWIPS, {0, 0}, {0, 0}, {}, {}, {1440, -1440}, {96, 96}},
      {"low metric", MM_LOMETRIC, {0, 0}, {0, 0}, {}, {}, {254, -508}, {96, 192}},
      {"low English", MM_LOENGLISH, {0, 0}, {0, 0}, {}, {}, {50, -25}, {48, 24}},
      {"isotropic keeps units square", MM_ISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {200, 400}, {50, 50}, {100, 100}},
  };
  for (const auto& c : kCases) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, c.mode);
    if (c.wExt.cx) SetWindowExtEx(dc, c.wExt.cx, c.wExt.cy, nullptr);
    if (c.vExt.cx) SetViewportExtEx(dc, c.vExt.cx, c.vExt.cy, nullptr);
    SetWindowOrgEx(dc, c.wOrg.x, c.wOrg.y, nullptr);
    SetViewportOrgEx(dc, c.vOrg.x, c.vOrg.y, nullptr);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x) << c.what;
    EXPECT_EQ(p.y, c.device.y) << c.what;
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x) << c.what;
    EXPECT_EQ(p.y, c.logical.y) << c.what;
    DeleteDC(dc);
  }
  // The fixed modes ignore extents; zero extents are refused.
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_TWIPS);
  SetWindowExtEx(dc, 1, 1, nullptr);
  POINT p{1440, 0};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 96);
  SetMapMode(dc, MM_ANISOTROPIC);
  EXPECT_FALSE(SetViewportExtEx(dc, 0, 5, nullptr));
  DeleteDC(dc);
}

TEST(Gdi, FiguresCoverWholePixelsAndLinesLeaveOutTheirEnd) {
  Canvas c(20, 12);
  HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
  HGDIOBJ oldBrush = SelectObject(c.dc, gray);
  ASSERT_TRUE(Rectangle(c.dc, 2, 2, 8, 6));
  SelectObject(c.dc, oldBrush);
  DeleteObject(gray);
  // The outline runs on the inside: columns 2..7, rows 2..5.
  for (int x = 2; x < 8; ++x) {
    EXPECT_EQ(c.At(x, 2), kBlack) << x;
    EXPECT_EQ(c.At(x, 5), kBlack) << x;
  }
  EXPECT_EQ(c.At(2, 3), kBlack);
  EXPECT_EQ(c.At(7, 4), kBlack);
  EXPECT_EQ(c.At(4, 3), 0x808080u);
  EXPECT_EQ(c.At(8, 2), kWhite);
  EXPECT_EQ(c.At(4, 6), kWhite);

  MoveToEx(c.dc, 0, 9, nullptr);
  LineTo(c.dc, 5, 9);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, 9), kBlack) << x;
  EXPECT_EQ(c.At(5, 9), kWhite);  // the end point
  MoveToEx(c.dc, 10, 0, nullptr);
  LineTo(c.dc, 14, 4);  // a diagonal: one pixel a row
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.At(10 + i, i), kBlack) << i;
  EXPECT_EQ(c.At(14, 4), kWhite);

  RECT fill{15, 8, 18, 10};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(c.dc, &fill, red);
  DeleteObject(red);
  EXPECT_EQ(c.At(15, 8), 0xFF0000u);
  EXPECT_EQ(c.At(17, 9), 0xFF0000u);
  EXPECT_EQ(c.At(18, 9), kWhite);
  EXPECT_EQ(c.At(17, 10), kWhite);
  // A system colour index + 1 is a brush too.
  RECT face{0, 0, 1, 1};
  FillRect(c.dc, &face, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(c.At(0, 0), 0xC0C0C0u);
}

TEST(Gdi, InversionsUndoThemselves) {
  Canvas c(60, 30);
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, font);
  TextOutA(c.dc, 2, 2, "Invert", 6);
  platform::Pixels before = c.Pixels();
  RECT r{5, 5, 40, 20};
  ASSERT_TRUE(InvertRect(c.dc, &r));
  EXPECT_NE(c.Pixels().pixels, before.pixels);
  EXPECT_EQ(c.At(39, 19), (before.At(39, 19) & 0xFFFFFF) ^ 0xFFFFFF);
  EXPECT_EQ(c.At(40, 19), before.At(40, 19) & 0xFFFFFF);  // right edge not touched
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.Pixels().pixels, before.pixels);
  ASSERT_TRUE(DrawFocusRect(c.dc, &r));
  EXPECT_NE(c.Pixels().pixels, before.pixels);
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Pixels().pixels, before.pixels);
  PatBlt(c.dc, 0, 0, 60, 30, DSTINVERT);
  PatBlt(c.dc, 0, 0, 60, 30, DSTINVERT);
  EXPECT_EQ(c.Pixels().pixels, before.pixels);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Gdi, BlitsCopyAndCombine) {
  Canvas src(10, 10), dst(10, 10);
  SetPixel(src.dc, 1, 1, RGB(10, 20, 30));
  SetPixel(src.dc, 2, 1, RGB(255, 0, 0));
  ASSERT_TRUE(BitBlt(dst.dc, 5, 5, 3, 3, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 6, 6), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dst.dc, 7, 6), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 8, 6), RGB(255, 255, 255));  // outside the blit
  platform::Pixels before = dst.Pixels();
  BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, SRCINVERT);
  BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(dst.Pixels().pixels, before.pixels);
  // Within one bitmap the source is read before it is overwritten.
  for (int x = 0; x < 10; ++x) SetPixel(src.dc, x, 0, RGB(x, 0, 0));
  BitBlt(src.dc, 1, 0, 9, 1, src.dc, 0, 0, SRCCOPY);
  for (int x = 1; x < 10; ++x) EXPECT_EQ(GetPixel(src.dc, x, 0), RGB(x - 1, 0, 0)) << x;
  // A source rectangle that runs off its bitmap gives the pixels it has; the
  // destination keeps its own where the source has none.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) SetPixel(src.dc, x, y, RGB(x, y, 7));
  for (DWORD rop : {SRCCOPY, SRCINVERT}) {
    Canvas off(10, 10);
    ASSERT_TRUE(BitBlt(off.dc, 2, 2, 6, 6, src.dc, -3, 7, rop));
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y) {
        const int sx = x - 2 - 3, sy = y - 2 + 7;
        const bool given = x >= 2 && x < 8 && y >= 2 && y < 8 && sx >= 0 && sy < 10;
        const COLORREF want = !given ? RGB(255, 255, 255) : rop == SRCCOPY ? RGB(sx, sy, 7) : RGB(255 - sx, 255 - sy, 255 - 7);
        EXPECT_EQ(GetPixel(off.dc, x, y), want) << x << "," << y << " rop " << rop;
      }
  }
}

TEST(Gdi, ClipRegionsSaveAndRestore) {
  Canvas c(20, 20);
  HRGN clip = CreateRectRgn(5, 5, 10, 10);
  EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
  int level = SaveDC(c.dc);
  ExcludeClipRect(c.dc, 5, 5, 7, 7);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(4, 5), kWhite);
  EXPECT_EQ(c.At(5, 5), kWhite);  // excluded
  EXPECT_EQ(c.At(8, 8), kBlack);
  EXPECT_EQ(c.At(10, 9), kWhite);
  EXPECT_TRUE(RestoreDC(c.dc, level));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(5, 5), kBlack);  // the exclusion went with the restore
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
  DeleteObject(clip);
  EXPECT_FALSE(RestoreDC(c.dc, 3));
}

TEST(Gdi, SelectedObjectsOutliveTheirDeletion) {
  Canvas c(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, red);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(red));  // still selected: it goes when deselected
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 3, 0);
  EXPECT_EQ(c.At(1, 0), 0xFF0000u);
  EXPECT_EQ(SelectObject(c.dc, red), nullptr);  // no new selection of a deleted object
  SelectObject(c.dc, old);
  EXPECT_EQ(GetObjectType(red), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  // A bitmap goes into one memory DC at a time.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
  DeleteDC(other);
  HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(SelectObject(info, c.bitmap), nullptr);
  EXPECT_EQ(GetDeviceCaps(info, LOGPIXELSY), 96);
  const int dpi = platform::ScreenDpi();
  platform::SetScreenDpi(120);
  HDC later = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(later, LOGPIXELSX), 120);
  platform::SetScreenDpi(dpi);  // the tests after this one measure at the screen's own
  DeleteDC(info);
  DeleteDC(later);
}

TEST(Gdi, TextMetricsAgreeWithDrawing) {
  Canvas c(200, 60);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, font);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);  // the em of a negative height
  int widths[256];
  ASSERT_TRUE(GetCharWidthA(c.dc, 0, 255, widths));
  const char* text = "Wide text";
  SIZE extent;
  GetTextExtentPoint32A(c.dc, text, 9, &extent);
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += widths[static_cast<unsigned char>(text[i])];
  EXPECT_EQ(extent.cx, sum);
  EXPECT_EQ(extent.cy, tm.tmHeight);
  SetBkMode(c.dc, TRANSPARENT);
  TextOutA(c.dc, 10, 10, text, 9);
  wndtest::Ink ink = InkOf(c.Pixels(), kWhite);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + sum + 1);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + tm.tmHeight);

  // A positive height is the cell height.
  HFONT cell = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, cell);
  GetTextMetricsA(c.dc, &tm);
  EXPECT_NEAR(tm.tmHeight, 20, 1);

  // Under the editor's mapping (1440 logical units per inch) a font of 240
  // logical units is 16 pixels, and metrics come back in logical units.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 1440, 1440, nullptr);
  SetViewportExtEx(c.dc, 96, 96, nullptr);
  HFONT big = CreateFontA(-240, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, big);
  TEXTMETRICA scaled;
  GetTextMetricsA(c.dc, &scaled);
  SelectObject(c.dc, font);
  TEXTMETRICA pixels;
  SetMapMode(c.dc, MM_TEXT);
  GetTextMetricsA(c.dc, &pixels);
  EXPECT_EQ(scaled.tmHeight, pixels.tmHeight * 15);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  for (HFONT f : {font, cell, big}) DeleteObject(f);
}

TEST(Gdi, OpaqueTextAndDrawTextPlacement) {
  Canvas c(120, 40);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, font);
  SetBkColor(c.dc, RGB(0, 0, 255));
  RECT r{5, 5, 20, 15};
  ASSERT_TRUE(ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));  // a fill with no text
  EXPECT_EQ(c.At(5, 5), 0x0000FFu);
  EXPECT_EQ(c.At(19, 14), 0x0000FFu);
  EXPECT_EQ(c.At(20, 14), kWhite);

  RECT calc{0, 0, 0, 0};
  EXPECT_GT(DrawTextA(c.dc, "Ok", -1, &calc, DT_CALCRECT | DT_SINGLELINE), 0);
  SIZE sz;
  GetTextExtentPoint32A(c.dc, "Ok", 2, &sz);
  EXPECT_EQ(calc.right, sz.cx);
  EXPECT_EQ(calc.bottom, sz.cy);
  Canvas d(120, 40);
  SelectObject(d.dc, font);
  SetBkMode(d.dc, TRANSPARENT);
  RECT box{0, 0, 120, 40};
  DrawTextA(d.dc, "Ok", 2, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  wndtest::Ink ink = InkOf(d.Pixels(), kWhite);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 4);
  // '&' underlines the next letter; "&&" is one '&'.
  RECT one{0, 0, 0, 0}, two{0, 0, 0, 0};
  DrawTextA(d.dc, "&Save", -1, &one, DT_CALCRECT);
  DrawTextA(d.dc, "Save", -1, &two, DT_CALCRECT);
  EXPECT_EQ(one.right, two.right);
  DrawTextA(d.dc, "&Save", -1, &one, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(one.right, two.right);
  // Words wrap by the width drawn: a label whose text fits as drawn stays on
  // one line, its '&' taking no room; without the prefix it counts.
  GetTextExtentPoint32A(d.dc, "Font size:", 10, &sz);
  for (UINT noPrefix : {0u, static_cast<UINT>(DT_NOPREFIX)}) {
    RECT label{0, 0, sz.cx, 0};
    DrawTextA(d.dc, "F&ont size:", -1, &label, DT_CALCRECT | DT_WORDBREAK | noPrefix);
    EXPECT_EQ(label.bottom, noPrefix ? 2 * sz.cy : sz.cy) << (noPrefix ? "the '&' drawn" : "the '&' a prefix");
  }
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// A label painted by the forms' painter and the same text drawn through a
// device context with the same face and size have the same pixels.
class TextLikeThePainter : public platform::forms::Form {
 public:
  TextLikeThePainter() : Form("frmText") {}
  platform::forms::Label lbl{this, "lbl"};

 protected:
  void Design() override {
    BorderStyle(0);
    BackColor(platform::forms::Rgb(255, 255, 255));
    lbl.Move(1500, 1500, 4500, 600);
    lbl.FontName("Arial");
    lbl.FontSize(12);
    lbl.BackColor(platform::forms::Rgb(255, 255, 255));
    lbl.Caption("Kaveri 42 & Ganga");
  }
};

TEST(Gdi, TextDrawsAsThePainterDrawsIt) {
  platform::forms::App().Reset();
  TextLikeThePainter f;
  f.Show();
  platform::paint::Image screen = platform::paint::PaintScreen();
  platform::paint::Rect at = platform::paint::ScreenRect(f.lbl);
  platform::Pixels painted{screen.width, screen.height, screen.pixels};
  wndtest::Ink a = InkOf(painted, kWhite, at.x, at.y, at.x + at.w, at.y + at.h);
  f.Unload();
  platform::forms::App().Reset();

  Canvas c(400, 80);
  // 12 points at 96 dots per inch: a 16-pixel em, as the painter sizes it.
  HFONT font = CreateFontA(-MulDiv(12, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc, font);
  TextOutA(c.dc, 20, 20, "Kaveri 42 & Ganga", 17);
  platform::Pixels drawn = c.Pixels();
  wndtest::Ink b = InkOf(drawn, kWhite);
  ASSERT_FALSE(a.Empty());
  ASSERT_EQ(a.right - a.left, b.right - b.left);
  ASSERT_EQ(a.bottom - a.top, b.bottom - b.top);
  int differ = 0;
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x)
      if ((painted.At(a.left + x, a.top + y) & 0xFFFFFF) != (drawn.At(b.left + x, b.top + y) & 0xFFFFFF)) ++differ;
  EXPECT_EQ(differ, 0);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// A font installed in the machine's Fonts folder draws in its own glyphs
// without being added by the program, as a system's installed fonts do.
class InstalledFonts : public testsupport::TempRoot {};

TEST_F(InstalledFonts, DrawInTheirOwnGlyphs) {
  const std::string font = std::string(VORPEL_STAGE_DIR) + "/suite/qel/Hindi/HINtarv0.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "the HINtarv0 font was not built";
  std::filesystem::create_directories(Path("windows/Fonts"));
  std::filesystem::copy_file(font, Path("windows/Fonts/HINtarv0.ttf"));
  auto draw = [](const char* face) {
    Canvas c(200, 60);
    HFONT f = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 10, 10, "GkmL", 4);
    platform::Pixels p = c.Pixels();
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    return p;
  };
  const platform::Pixels unknown = draw("No Such Face"), installed = draw("HINtarv0");
  ASSERT_FALSE(InkOf(installed, kWhite).Empty());
  int differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) differ += (unknown.At(x, y) & 0xFFFFFF) != (installed.At(x, y) & 0xFFFFFF);
  EXPECT_GT(differ, 50) << "drawn in the face that stands in for unknown ones";
}

// The glyph of each byte is the one text draws it with: every byte marked as
// having none draws as the font's missing glyph (all such bytes alike), a
// byte that draws otherwise is never so marked, and without the flag the
// same bytes answer glyph 0. Over every byte of the installed HINtarv0 face.
TEST_F(InstalledFonts, GlyphIndicesAreTheGlyphsTextIsDrawnWith) {
  const std::string font = std::string(VORPEL_STAGE_DIR) + "/suite/qel/Hindi/HINtarv0.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "the HINtarv0 font was not built";
  std::filesystem::create_directories(Path("windows/Fonts"));
  std::filesystem::copy_file(font, Path("windows/Fonts/HINtarv0.ttf"));
  Canvas c(80, 60);
  HFONT f = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "HINtarv0");
  SelectObject(c.dc, f);
  SetBkMode(c.dc, TRANSPARENT);
  char codes[256];
  for (int b = 0; b < 256; ++b) codes[b] = static_cast<char>(b);
  WORD marked[256], plain[256];
  ASSERT_EQ(GetGlyphIndicesA(c.dc, codes, 256, marked, GGI_MARK_NONEXISTING_GLYPHS), 256u);
  ASSERT_EQ(GetGlyphIndicesA(c.dc, codes, 256, plain, 0), 256u);
  auto drawing = [&c](char b) {
    RECT all{0, 0, 80, 60};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutA(c.dc, 10, 10, &b, 1);
    return c.Pixels();
  };
  auto same = [](const platform::Pixels& a, const platform::Pixels& b) {
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x)
        if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
    return true;
  };
  std::optional<platform::Pixels> missing;
  int without = 0;
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(marked[b] == 0xFFFF, plain[b] == 0) << b;
    if (marked[b] != 0xFFFF) continue;
    ++without;
    const platform::Pixels p = drawing(static_cast<char>(b));
    if (!missing) missing = p;
    EXPECT_TRUE(same(p, *missing)) << "byte " << b << " is marked as having no glyph but draws as another";
  }
  ASSERT_TRUE(missing) << "no byte of the face lacks a glyph";
  for (int b = 1; b < 256; ++b) {
    if (marked[b] == 0xFFFF) continue;
    const platform::Pixels p = drawing(static_cast<char>(b));
    if (!InkOf(p, kWhite).Empty()) {
      EXPECT_FALSE(same(p, *missing)) << "byte " << b << " draws as the missing glyph";
    }
  }
  EXPECT_NE(marked[static_cast<unsigned char>('G')], 0xFFFF);
  RecordProperty("bytes_without_a_glyph", without);
  EXPECT_EQ(GetGlyphIndicesA(nullptr, codes, 1, marked, 0), GDI_ERROR);
  EXPECT_EQ(GetGlyphIndicesA(c.dc, nullptr, 1, marked, 0), GDI_ERROR);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

TEST(Gdi, DibsRoundTripBottomUp) {
  Canvas c(3, 2);
  SetPixel(c.dc, 0, 0, RGB(10, 20, 30));  // top-left
  SetPixel(c.dc, 2, 1, RGB(200, 100, 50));  // bottom-right
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  ASSERT_TRUE(GetDIBits(c.dc, c.bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS));
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  unsigned char bits[2 * 12] = {};  // rows of 9 bytes padded to 12
  ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  // Bottom-up: the first row is the bottom one; blue, green, red.
  EXPECT_EQ(bits[6], 50);
  EXPECT_EQ(bits[7], 100);
  EXPECT_EQ(bits[8], 200);
  EXPECT_EQ(bits[12], 30);
  EXPECT_EQ(bits[14], 10);
  Canvas d(3, 2);
  ASSERT_EQ(SetDIBits(d.dc, d.bitmap, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(d.Pixels().pixels, c.Pixels().pixels);
  Canvas e(6, 4);
  ASSERT_EQ(StretchDIBits(e.dc, 0, 0, 6, 4, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(e.dc, 1, 1), RGB(10, 20, 30));  // each pixel doubled
  EXPECT_EQ(GetPixel(e.dc, 5, 3), RGB(200, 100, 50));
}

}  // namespace
