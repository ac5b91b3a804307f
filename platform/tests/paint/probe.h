// Looking at a painted screen as a person would: colours of pixels, runs of
// rows that hold something, how far a solid bar reaches.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "temp_root.h"

namespace painttest {

namespace paint = platform::paint;

// 0xRRGGBB of a pixel.
inline uint32_t Rgb24(const paint::Image& im, int x, int y) { return im.At(x, y) & 0xFFFFFF; }
inline int Red(uint32_t c) { return (c >> 16) & 255; }
inline int Green(uint32_t c) { return (c >> 8) & 255; }
inline int Blue(uint32_t c) { return c & 255; }

// The pixels of a rectangle that satisfy a test.
inline int Count(const paint::Image& im, const paint::Rect& r, const std::function<bool(uint32_t)>& is) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += is(Rgb24(im, x, y));
  return n;
}

// A run of rows [first, last].
struct Span {
  int first = 0, last = -1;
  int Length() const { return last - first + 1; }
  int Middle() const { return (first + last) / 2; }
};

// The runs of rows of a rectangle that hold at least one matching pixel;
// runs closer than `gap` blank rows count as one (the pieces of one line of
// text).
inline std::vector<Span> Rows(const paint::Image& im, const paint::Rect& r, const std::function<bool(uint32_t)>& is,
                              int gap = 1) {
  std::vector<Span> out;
  for (int y = r.y; y < r.y + r.h; ++y) {
    bool hit = false;
    for (int x = r.x; x < r.x + r.w && !hit; ++x) hit = is(Rgb24(im, x, y));
    if (!hit) continue;
    if (!out.empty() && y - out.back().last <= gap)
      out.back().last = y;
    else
      out.push_back({y, y});
  }
  return out;
}

// Text ink: near black (a 3-D edge's dark grey is not).
inline bool Dark(uint32_t c) { return Red(c) < 50 && Green(c) < 50 && Blue(c) < 50; }

// A fresh toolkit over a temporary machine root, fed by a script, with a
// folder for the test's files.
class ScreenFixture : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
  }
  void TearDown() override {
    platform::forms::App().Reset();
    TempRoot::TearDown();
  }
  platform::forms::Script script;
  testsupport::TempDir dir;
};

}  // namespace painttest
