#include "string_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

AddedFontEntry Added(const char* name) {
  AddedFontEntry e;
  e.name = name;
  return e;
}

TEST(StringHash, HashIsTimes37PlusByte) {
  EXPECT_EQ(CStringHash<AddedFontEntry>::Hash(""), 0u);
  EXPECT_EQ(CStringHash<AddedFontEntry>::Hash("A"), 65u);
  EXPECT_EQ(CStringHash<AddedFontEntry>::Hash("AB"), 65u * 37 + 66);
  EXPECT_EQ(CStringHash<AddedFontEntry>::Hash("\xFF"), 255u);  // unsigned bytes
}

TEST(StringHash, FullTableRefusesAndStaysUnchanged) {
  CStringHash<AddedFontEntry> t;
  EXPECT_EQ(t.Find("x"), -1);  // never made
  t.Create(3);
  for (const char* k : {"one", "two", "six"}) EXPECT_EQ(t.Insert(Added(k), k), 1) << k;
  EXPECT_EQ(t.Insert(Added("four"), "four"), 0);
  EXPECT_EQ(t.Find("four"), -1);
  for (const char* k : {"one", "two", "six"}) {
    ASSERT_GE(t.Find(k), 0) << k;
    EXPECT_STREQ(t.GetAt(t.Find(k)).name, k);
  }
  // A known key still replaces its payload in a full table.
  EXPECT_EQ(t.Insert(Added("ONE"), "one"), 1);
  EXPECT_STREQ(t.GetAt(t.Find("one")).name, "ONE");
}

TEST(StringHash, KeysAreCaseSensitiveAndReplaced) {
  CStringHash<ExtraFontEntry> t;
  t.Create(10);
  ExtraFontEntry a;
  a.name = "HINtarv0";
  a.displayTable = "d1";
  EXPECT_EQ(t.Insert(a, "HINtarv0"), 1);
  t.GetAt(t.Find("HINtarv0")).sample = 'q';
  a.displayTable = "d2";
  a.twoStep = 0;
  EXPECT_EQ(t.Insert(a, "HINtarv0"), 1);
  int slot = t.Find("HINtarv0");
  EXPECT_STREQ(t.GetAt(slot).displayTable, "d2");
  EXPECT_EQ(t.GetAt(slot).twoStep, 0);
  EXPECT_EQ(t.GetAt(slot).sample, 'q');  // the computed sample survives
  EXPECT_EQ(t.Find("hintarv0"), -1);
  int used = 0;
  for (int i = 0; i < t.Size(); ++i) used += t.LinkAt(i) != -1;
  EXPECT_EQ(used, 1);
}

TEST(StringHash, CollisionsChainThroughFreeSlotsFromTheTop) {
  CStringHash<AddedFontEntry> t;
  t.Create(10);
  // Keys of one character c have home slot c % 10: "(" (40), "2" (50), "<" (60) all go home to 0.
  EXPECT_EQ(t.Insert(Added("("), "("), 1);
  EXPECT_EQ(t.Insert(Added("2"), "2"), 1);
  EXPECT_EQ(t.Insert(Added("<"), "<"), 1);
  EXPECT_EQ(t.Find("("), 0);
  EXPECT_EQ(t.Find("2"), 9);
  EXPECT_EQ(t.Find("<"), 8);
  EXPECT_EQ(t.LinkAt(0), 9);
  EXPECT_EQ(t.LinkAt(9), 8);
  EXPECT_EQ(t.LinkAt(8), -2);
  // A key whose home is a chained slot walks that slot's chain.
  EXPECT_EQ(t.Insert(Added("Y"), "Y"), 1);  // 89 -> home 9, taken by "2"
  EXPECT_EQ(t.Find("Y"), 7);
  EXPECT_EQ(t.Find("F"), -1);  // 70 -> home 0, walks the chain, absent
}

}  // namespace
