// Whether a mark of a word (the nasal's dot, the nukta, the candrabindu)
// reads as a mark of its own where the word is drawn: the word is drawn with
// the mark and without it (a mark takes no width, so nothing else moves), and
// the mark's ink is what only the first drawing inks. The mark stands apart
// when that ink shows (at least half the ink the mark draws standing alone)
// and every patch of ink that holds some of it (inked pixels joined by their
// eight neighbours) holds no ink of the word without the mark: a dot that
// runs into a sign's stroke, or sits inside its loop touching it, makes one
// patch with the sign and reads as the sign.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// How dark each pixel of a drawing is, from 0 (the ground) to 255 (the ink's
// own colour).
struct InkGrid {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  uint8_t At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

// A pixel counts as inked when it is at least half dark: more ink than
// ground. A lighter pixel between two strokes reads as the ground that
// parts them.
inline constexpr int kInked = 128;

// The ink a drawing has beyond another of the same size: what a mark adds.
inline long InkAdded(const InkGrid& with, const InkGrid& without) {
  long sum = 0;
  for (size_t p = 0; p < with.ink.size() && p < without.ink.size(); ++p)
    if (with.ink[p] > without.ink[p]) sum += with.ink[p] - without.ink[p];
  return sum;
}

// "" when the mark stands apart; else what is wrong. with and without are the
// word drawn with and without the mark (the same size); alone is the ink the
// mark draws by itself.
inline std::string MarkApart(const InkGrid& with, const InkGrid& without, long alone) {
  if (with.width != without.width || with.height != without.height || with.ink.empty()) return "not drawn alike";
  const size_t n = with.ink.size();
  const long own = InkAdded(with, without);
  if (own * 2 < alone) return "hidden (" + std::to_string(own * 100 / (alone ? alone : 1)) + "% of its ink shows)";
  // The patches of the drawing with the mark.
  std::vector<int> patch(n, -1);
  std::vector<size_t> stack;
  int patches = 0;
  for (size_t start = 0; start < n; ++start) {
    if (with.ink[start] < kInked || patch[start] >= 0) continue;
    patch[start] = patches;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t p = stack.back();
      stack.pop_back();
      const int x = static_cast<int>(p % with.width), y = static_cast<int>(p / with.width);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= with.width || ny >= with.height) continue;
          const size_t q = static_cast<size_t>(ny) * with.width + nx;
          if (with.ink[q] >= kInked && patch[q] < 0) {
            patch[q] = patches;
            stack.push_back(q);
          }
        }
    }
    ++patches;
  }
  std::vector<bool> holdsMark(patches, false), holdsWord(patches, false);
  bool inked = false;
  for (size_t p = 0; p < n; ++p) {
    if (patch[p] < 0) continue;
    if (without.ink[p] >= kInked) holdsWord[patch[p]] = true;
    else if (with.ink[p] > without.ink[p]) holdsMark[patch[p]] = inked = true;
  }
  if (!inked) return "hidden (no pixel of its own is inked)";
  for (int c = 0; c < patches; ++c)
    if (holdsMark[c] && holdsWord[c]) return "runs into the ink beside it";
  return "";
}

}  // namespace testsupport
