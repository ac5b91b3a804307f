// What the stand-in Vellumix counts and how a test sets it up (fake_vellumix.cpp).
#pragma once

namespace halviktest {
struct FakeVellumixStats {
  int managers = 0;
  int destroyed = 0;
  int loadFilters = 0;
  int aciiPresent = 1;
  int htmlPresent = 1;
  int needsFC = 0;
  int throwAfterWrites = -1;
  int importsLive = 0, exportsLive = 0;
};
typedef void* (*FakeVellumixStatsProc)();
}  // namespace halviktest
