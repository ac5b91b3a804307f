// Every window test starts from a fresh window manager and form toolkit, with
// a script as the input source (so waits pass on the virtual clock and a
// loop left waiting fails instead of hanging).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/gdi.h"
#include "platform/wnd.h"

namespace wndtest {

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
    platform::ClearMessageBoxes();
    platform::ResetClipboard();
    platform::SetScreenDpi(96);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::ResetClipboard();
    platform::SetScreenDpi(96);
  }
  platform::forms::Script script;
};

// A memory DC with a white bitmap of its own, for drawing tests.
class Canvas {
 public:
  Canvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  platform::Pixels Pixels() const { return platform::BitmapPixels(bitmap); }
  uint32_t At(int x, int y) const { return Pixels().At(x, y) & 0xFFFFFF; }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// The smallest rectangle around the pixels that differ from the background.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};
inline Ink InkOf(const platform::Pixels& p, uint32_t background, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  Ink k;
  if (x1 < 0) x1 = p.width;
  if (y1 < 0) y1 = p.height;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((p.At(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
        k.left = std::min(k.left, x);
        k.top = std::min(k.top, y);
        k.right = std::max(k.right, x + 1);
        k.bottom = std::max(k.bottom, y + 1);
      }
  return k;
}

}  // namespace wndtest
