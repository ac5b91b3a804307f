/*
 * Pins the size, capacity and contents of CPtrArrayEx after each kind of call: growing, shrinking,
 * inserting, removing, appending and copying. The slots hold small numbers cast to pointers, so
 * the checks compare pointer values and never follow one. The last test shows that copies of
 * CSTLStringArray share no strings with their source.
 */
#include "common/ptr_array.h"

#include <gtest/gtest.h>

namespace {

void* P(long v) { return reinterpret_cast<void*>(v); }

TEST(PtrArray, GrowthRule) {
  CPtrArrayEx a;
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.Add(P(1)), 0);
  EXPECT_EQ(a.GetCapacity(), 1);  // a first allocation takes exactly what is asked
  EXPECT_EQ(a.Add(P(2)), 1);
  EXPECT_EQ(a.GetCapacity(), 5);  // 1 + max(1 / 8, 4)
  EXPECT_EQ(a.GetUpperBound(), 1);

  // The step added to a full array is an eighth of its size, kept within 4 to 1024: 8000 / 8 =
  // 1000, 9000 / 8 = 1125 is cut to 1024, 100 / 8 = 12, and 20 / 8 = 2 is raised to 4.
  struct Case {
    int size, step;
  } cases[] = {{8000, 1000}, {9000, 1024}, {100, 12}, {20, 4}};
  for (auto c : cases) {
    CPtrArrayEx b;
    b.SetSize(c.size);
    EXPECT_EQ(b.GetCapacity(), c.size);
    b.Add(P(7));
    EXPECT_EQ(b.GetCapacity(), c.size + c.step) << c.size;
    EXPECT_EQ(b.GetSize(), c.size + 1);
  }

  CPtrArrayEx fixed;
  fixed.SetSize(2, 10);
  // No step is passed here, so the 10 from the call before still holds: 2 + 10 = 12.
  fixed.SetSize(3);
  EXPECT_EQ(fixed.GetCapacity(), 12);
  fixed.SetSize(40);
  EXPECT_EQ(fixed.GetCapacity(), 40);  // the request beats capacity + step
}

TEST(PtrArray, SizesZeroNewSlotsAndFreeing) {
  CPtrArrayEx a;
  a.SetSize(4);
  for (int i = 0; i < 4; ++i) a.SetAt(i, P(i + 1));
  a.SetSize(2);
  EXPECT_EQ(a.GetCapacity(), 4);  // shrinking keeps the buffer
  // Slots 2 and 3 still held P(3) and P(4) in the kept buffer, so growing again must clear them.
  a.SetSize(4);
  EXPECT_EQ(a.GetAt(2), nullptr);
  EXPECT_EQ(a[3], nullptr);

  a.FreeExtra();
  EXPECT_EQ(a.GetCapacity(), 4);  // already full
  a.SetSize(2);
  a.FreeExtra();
  EXPECT_EQ(a.GetCapacity(), 2);
  EXPECT_EQ(a[1], P(2));

  a.SetSize(0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.GetCapacity(), 0);
  a.Add(P(1));
  a.RemoveAll();
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(PtrArray, InsertRemoveAppendCopy) {
  CPtrArrayEx a;
  for (long v : {1, 2, 3}) a.Add(P(v));
  // Index 10 lies past the end of three elements, so slots 3 to 9 are filled with null and the
  // size becomes 10 + 2.
  a.InsertAt(10, P(9), 2);
  ASSERT_EQ(a.GetSize(), 12);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(a[i], nullptr) << i;
  EXPECT_EQ(a[10], P(9));
  EXPECT_EQ(a[11], P(9));

  CPtrArrayEx b;
  for (long v : {1, 2, 3}) b.Add(P(v));
  b.InsertAt(1, P(5), 2);
  ASSERT_EQ(b.GetSize(), 5);
  long want[] = {1, 5, 5, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[i], P(want[i]));
  b.RemoveAt(1, 2);
  ASSERT_EQ(b.GetSize(), 3);
  int capacity = b.GetCapacity();
  EXPECT_EQ(b[1], P(2));
  EXPECT_EQ(b.GetCapacity(), capacity);

  CPtrArrayEx c;
  c.Add(P(8));
  EXPECT_EQ(c.Append(b), 1);
  ASSERT_EQ(c.GetSize(), 4);
  EXPECT_EQ(c[3], P(3));
  c.InsertAt(0, c);  // inserting an array into itself
  ASSERT_EQ(c.GetSize(), 8);
  EXPECT_EQ(c[0], P(8));
  EXPECT_EQ(c[4], P(8));
  EXPECT_EQ(c[7], P(3));

  CPtrArrayEx empty;
  c.InsertAt(2, empty);
  EXPECT_EQ(c.GetSize(), 8);

  CPtrArrayEx d;
  d.Copy(b);
  ASSERT_EQ(d.GetSize(), 3);
  EXPECT_NE(d.GetData(), b.GetData());
  d.ElementAt(0) = P(42);
  EXPECT_EQ(b[0], P(1));
  d.SetAtGrow(5, P(6));
  EXPECT_EQ(d.GetSize(), 6);
  EXPECT_EQ(d[4], nullptr);
}

TEST(StringArray, CopiesAreDeep) {
  CSTLStringArray a;
  a.strings = {"one", "two"};
  CSTLStringArray b(a);
  b.strings[0] = "changed";
  EXPECT_EQ(a.strings[0], "one");
  CSTLStringArray c;
  c = a;
  c.strings.push_back("three");
  EXPECT_EQ(a.strings.size(), 2u);
}

}  // namespace
