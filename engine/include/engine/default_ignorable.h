// The characters Unicode calls default ignorable (its Default_Ignorable_Code_Point
// property): where a text cannot show them, they show nothing, as a browser
// shows them. The table is ICU's property for Unicode 15.0, taken range by
// range; the engine's tests hold it to ICU's, code point by code point.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace textmarks {

struct CodeRange {
  char32_t first, last;
};

inline constexpr CodeRange kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F}, {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};
// The code points the table holds.
inline constexpr size_t kDefaultIgnorableCount = 4174;

inline constexpr size_t CodePointsOf(const CodeRange* ranges, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) count += ranges[i].last - ranges[i].first + 1;
  return count;
}
static_assert(CodePointsOf(kDefaultIgnorable, std::size(kDefaultIgnorable)) == kDefaultIgnorableCount);

inline bool DefaultIgnorable(char32_t c) {
  if (c < kDefaultIgnorable[0].first) return false;
  const auto* after = std::upper_bound(std::begin(kDefaultIgnorable), std::end(kDefaultIgnorable), c,
                                       [](char32_t v, const CodeRange& r) { return v < r.first; });
  return c <= after[-1].last;
}

// What a browser shows, in a page and in plain text alike, for the
// characters that are neither letters nor white space of the page and that
// the document has no character of (as Chromium draws them): the line and
// paragraph separators (U+2028, U+2029) as one blank each, which folds with
// no white space beside it and stays at a line's start; the next line
// control (U+0085) as nothing, as the default ignorable ones (after a halant
// the halant shows, as after them). None of them breaks the line. Every way
// text comes in takes them so.
inline bool ShownAsBlank(char32_t c) { return c == 0x2028 || c == 0x2029; }
inline bool ShowsNothing(char32_t c) { return c == 0x0085 || DefaultIgnorable(c); }

}  // namespace textmarks
