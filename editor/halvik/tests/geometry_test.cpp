// The world geometry's tolerant comparisons, rectangle algebra and units.
#include <gtest/gtest.h>

#include "editor/geometry.h"

namespace {

// Pins down the numeric edge cases of the world geometry: what counts as equal, empty or touching,
// and how world units become logical units or pixels. The comparison and rectangle tests work on
// local values only. The unit tests change process-wide scale through CGInit, and the last one
// also the screen resolution, so each puts the scale back to 1440 and 1440 before it ends.
TEST(Geometry, PlainOperatorsAreExactTolerantOnesAreNot) {
  EXPECT_FALSE(CWPPoint(1.0f, 2.0f) == CWPPoint(1.0f, 2.0005f));
  EXPECT_TRUE(CWPPoint(1.0f, 2.0f) != CWPPoint(1.0f, 2.0005f));
  EXPECT_TRUE(CWPRect(0, 0, 10, 10).EqualRect(CWPRect(0, 0, 10.0005f, 10)));
  // Unlike the point's ==, the rectangle's is tolerant: edges 0.0005 apart are equal, edges 0.002
  // apart are not.
  EXPECT_TRUE(CWPRect(0, 0, 10, 10) == CWPRect(0, 0, 10.0005f, 10));
  EXPECT_TRUE(CWPRect(0, 0, 10, 10) != CWPRect(0, 0, 10.002f, 10));
  EXPECT_TRUE(IsWPEqual(5.0, 5.0009));
  EXPECT_FALSE(IsWPGreater(5.0009, 5.0));
  EXPECT_TRUE(IsWPGreater(5.002, 5.0));
  EXPECT_TRUE(IsWPLess(4.998, 5.0));
  EXPECT_TRUE(IsWPAtMost(5.0009, 5.0));
  EXPECT_TRUE(IsWPAtLeast(4.9995, 5.0));
}

TEST(Geometry, EmptyNullAndPointInRect) {
  EXPECT_TRUE(CWPRect(0, 0, 0.0009f, 10).IsRectEmpty());
  // Empty means a side close to zero, not an inverted one, so a width of -5 does not count.
  EXPECT_FALSE(CWPRect(0, 0, -5, 10).IsRectEmpty());
  EXPECT_TRUE(CWPRect(0, 0, 10, 0).IsRectEmpty());
  EXPECT_TRUE(CWPRect(0.0005f, 0, -0.0005f, 0).IsRectNull());
  EXPECT_FALSE(CWPRect(0, 0, 1, 0).IsRectNull());
  const CWPRect r(0, 0, 10, 10);
  // All four edges belong to the rectangle and the tolerance widens them: x = 10.0005 is still
  // inside a right edge of 10, 10.002 is not.
  struct {
    CWPPoint p;
    int in;
  } cases[] = {{{10.0005f, 5}, 1}, {{10.002f, 5}, 0}, {{0, 0}, 1}, {{10, 10}, 1}, {{5, -0.002f}, 0}, {{5, 5}, 1}};
  for (const auto& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.in) << c.p.x << "," << c.p.y;
}

TEST(Geometry, UnionLetsTheSourceEdgeWinWithinTolerance) {
  CWPRect dst(0, 0, 10, 10);
  // The left edges 0 and 0.0005 tie within tolerance, so the source's 0.0005 is taken although 0
  // is smaller. The right edge has a clear winner, 20 over 10.
  const CWPRect src(0.0005f, 5, 20, 8);
  CWPRect(99, 99, 99, 99).UnionRect(&dst, &src);  // the object called on takes no part
  EXPECT_FLOAT_EQ(dst.left, 0.0005f);
  EXPECT_FLOAT_EQ(dst.top, 0);
  EXPECT_FLOAT_EQ(dst.right, 20);
  EXPECT_FLOAT_EQ(dst.bottom, 10);
  CWPRect a(0, 0, 10, 10);
  a |= CWPRect(-5, 2, 4, 30);
  EXPECT_TRUE(a.EqualRect(CWPRect(-5, 0, 10, 30)));
  EXPECT_TRUE((CWPRect(0, 0, 1, 1) | CWPRect(2, 2, 3, 3)).EqualRect(CWPRect(0, 0, 3, 3)));
}

TEST(Geometry, IntersectionIsAPredicate) {
  struct {
    CWPRect a, b;
    int meets;
  } cases[] = {
      {{0, 0, 100, 20}, {0, 20, 100, 40}, 0},   // stacked lines on one left edge only touch
      {{0, 20, 100, 40}, {0, 0, 100, 20}, 0},
      {{0, 0, 100, 20}, {1, 20, 50, 40}, 1},    // a corner lies on the shared edge
      {{0, 0, 100, 20}, {200, 0, 300, 20}, 0},
      {{0, 10, 100, 20}, {40, 0, 60, 100}, 1},  // a cross: no corner inside either
      {{40, 0, 60, 100}, {0, 10, 100, 20}, 1},
      {{0, 0, 100, 100}, {10, 10, 20, 20}, 1},  // one inside the other
  };
  for (const auto& c : cases) {
    // The copy shows that the call only answers yes or no and leaves its rectangle unchanged,
    // despite the name.
    const CWPRect before = c.a;
    EXPECT_EQ(c.a.IntersectRect(c.b), c.meets) << c.a.left << "," << c.a.top << " / " << c.b.left << "," << c.b.top;
    EXPECT_TRUE(c.a.EqualRect(before));
  }
}

TEST(Geometry, RectangleAlgebra) {
  CWPRect r(1, 2, 5, 7);
  r.SetRectEmpty();
  // Emptying collapses the rectangle onto its bottom right corner, (5, 7), not onto the origin.
  EXPECT_TRUE(r == CWPRect(5, 7, 5, 7));
  CWPRect s(CWPPoint(1, 2), CWPSize(3, 4));
  EXPECT_TRUE(s == CWPRect(1, 2, 4, 6));
  EXPECT_TRUE(s.CenterPoint() == CWPPoint(2.5f, 4));
  EXPECT_TRUE(s.Size() == CWPSize(3, 4));
  // Each side moves out by the full amount, so the width grows by 2 and the height by 4.
  s.InflateRect(CWPSize(1, 2));
  EXPECT_TRUE(s == CWPRect(0, 0, 5, 8));
  s += CWPPoint(10, 20);
  EXPECT_TRUE(s == CWPRect(10, 20, 15, 28));
  EXPECT_TRUE(s - CWPPoint(10, 20) == CWPRect(0, 0, 5, 8));
  // TopLeft gives access to the corner itself: assigning moves that corner alone and the rectangle
  // grows instead of shifting.
  s.TopLeft() = CWPPoint(0, 0);
  EXPECT_TRUE(s == CWPRect(0, 0, 15, 28));
  CWPPoint p(1, 2);
  p += CWPSize(1, 1);
  EXPECT_TRUE(p == CWPPoint(2, 3));
  EXPECT_TRUE(-p == CWPPoint(-2, -3));
  EXPECT_TRUE(CWPRect(CWPPoint(1, 2), CWPPoint(3, 4)) == CWPRect(1, 2, 3, 4));
}

TEST(Geometry, UnitsStartAt1440AndTruncateTowardZero) {
  // This holds only while no CGInit with other values is in force, so a test that changes the
  // scale has to restore it.
  EXPECT_FLOAT_EQ(GetWPPerUnit(), 1440.0f);  // usable before CGInit
  EXPECT_EQ(GetLPPerUnit(), 1440);
  EXPECT_EQ(WP2LP(1439.9f), 1439);
  EXPECT_EQ(WP2LP(-0.5f), 0);
  // 720 world units now equal 96 logical ones, so 1440 becomes 1440 * 96 / 720 = 192.
  CGInit(720.0f, 96);
  EXPECT_EQ(WP2LP(1440.0f), 192);
  const int in[] = {96, -48};
  // The 7 is a marker beyond the count of 2, there to show that the conversion writes no further.
  float out[3] = {0, 0, 7};
  LP2WP(in, out, 2);
  EXPECT_FLOAT_EQ(out[0], 720);
  EXPECT_FLOAT_EQ(out[1], -360);
  EXPECT_FLOAT_EQ(out[2], 7);
  LP2WP(in, out, 0);
  EXPECT_EQ(out[0], 720);  // nothing for a count of 0
  // The height comes to -191.87 and is cut to -191, toward zero, not down to -192.
  const SIZE lp = WP2LP(CWPSize(720.0f, -1439.0f));
  EXPECT_EQ(lp.cx, 96);
  EXPECT_EQ(lp.cy, -191);
  EXPECT_TRUE(LP2WP(SIZE{96, 48}) == CWPSize(720, 360));
  CWPRect r;
  LP2WP(RECT{0, 96, 192, -96}, r);
  EXPECT_TRUE(r == CWPRect(0, 720, 1440, -720));
  CGInit(1440.0f, 1440);
}

TEST(Geometry, WorldSizesInDisplayPixels) {
  const int old = platform::ScreenDpi();
  platform::SetScreenDpi(120);
  // With this scale 1440 would give 192 logical units; the 120 expected below comes from the
  // screen resolution instead, 1440 * 120 / 1440.
  CGInit(720.0f, 96);  // the unit state takes no part
  CWPSize inch(1440, 720);
  SIZE pixels{0, 0};
  WP2Pixels(inch, pixels);
  EXPECT_EQ(pixels.cx, 120);
  EXPECT_EQ(pixels.cy, 60);
  // 11.9 units are 0.99 of a pixel at 120 dpi, so both signs drop to 0.
  CWPSize small(11.9f, -11.9f);
  WP2Pixels(small, pixels);
  EXPECT_EQ(pixels.cx, 0);  // truncated
  EXPECT_EQ(pixels.cy, 0);
  CGInit(1440.0f, 1440);
  platform::SetScreenDpi(old);
}

}  // namespace
