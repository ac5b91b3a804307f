#include "unit_cut.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/keyboard.h"

namespace inscriptunits {

namespace {

// The modifiers as the keys are typed: Shift only with a key that needs it,
// Ctrl and Alt never, whatever the keyboard's state was when the cut was asked
// for (a menu opened with Ctrl+L runs inside that key, and the engine refuses
// a key typed with Ctrl). The state before is put back afterwards.
class Modifiers {
 public:
  Modifiers() {
    for (size_t i = 0; i < kKeys.size(); ++i) {
      before_[i] = (GetAsyncKeyState(kKeys[i]) & 0x8000) != 0;
      platform::SetAsyncKeyState(kKeys[i], false);
    }
  }
  ~Modifiers() {
    for (size_t i = 0; i < kKeys.size(); ++i) platform::SetAsyncKeyState(kKeys[i], before_[i]);
  }
  Modifiers(const Modifiers&) = delete;
  Modifiers& operator=(const Modifiers&) = delete;

 private:
  static constexpr std::array<int, 3> kKeys{VK_SHIFT, VK_CONTROL, VK_MENU};
  std::array<bool, 3> before_{};
};

}  // namespace

std::string TypeThrough(const KeystrokeRoutines& engine, const std::string& keys, bool keepWord) {
  const Modifiers typedAlone;
  engine.clear();
  std::string text;
  // One buffer for the whole word: the engine asks room for the whole glyph
  // word, though it hands out only what a key changed.
  std::vector<char> buffer;
  for (char key : keys) {
    if (key == ' ') {
      engine.convert(VK_SPACE, (static_cast<int>(MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC)) << 16) + 1);
      text += ' ';
      continue;
    }
    const SHORT scan = VkKeyScanA(key);
    if (scan == -1) {
      engine.clear();
      return "";
    }
    const int vk = scan & 0xFF;
    platform::SetAsyncKeyState(VK_SHIFT, (scan & 0x100) != 0);
    const int flags = (static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16) + 1;
    const int taken = engine.convert(vk, flags);
    platform::SetAsyncKeyState(VK_SHIFT, false);
    if (!taken) {
      engine.clear();
      return "";
    }
    const int n = engine.wordSize();
    const size_t room = static_cast<size_t>(n > 0 ? n : 0) + 1;
    if (buffer.size() < room) buffer.resize(std::max(room, 2 * buffer.size()));
    buffer[0] = '\0';
    buffer[room - 1] = '\0';
    int count = 0;
    engine.word(buffer.data(), &count);
    std::string glyphs(buffer.data());
    while (!glyphs.empty() && glyphs.back() == ' ') glyphs.pop_back();
    text.erase(text.size() - std::min(text.size(), static_cast<size_t>(count)));
    text += glyphs;
  }
  if (!keepWord) engine.clear();
  return text;
}

bool Letterless(unsigned char b) { return b == 0x88 || (b >= 0xF0 && b <= 0xFE); }

std::string Cutter::Type(const std::string& keys) {
  if (keys.size() > kMaxWeighedKeys) return type_(keys);
  auto it = typed_.find(keys);
  if (it != typed_.end()) return it->second;
  if (typed_.size() >= kRemembered) typed_.clear();
  return typed_.emplace(keys, type_(keys)).first->second;
}

std::string Cutter::LettersOf(const std::string& run) {
  auto it = letters_.find(run);
  if (it != letters_.end()) return it->second;
  std::string out;
  for (char c : Type(run))
    if (!Letterless(static_cast<unsigned char>(c))) out += c;
  if (letters_.size() >= kRemembered) letters_.clear();
  return letters_[run] = out;
}

size_t Cutter::MatchRun(const std::string& word, const std::string& keys, size_t i, size_t j, size_t b) {
  const std::string letters = LettersOf(keys.substr(i, j - i));
  if (letters.empty()) return std::string::npos;
  const size_t m = word.size();
  size_t c = b, got = 0;
  while (c < m && got < letters.size()) {
    const unsigned char ch = static_cast<unsigned char>(word[c]);
    if (!Letterless(ch)) {
      if (word[c] != letters[got]) break;
      ++got;
    }
    ++c;
  }
  if (got != letters.size()) return std::string::npos;
  while (c < m && Letterless(static_cast<unsigned char>(word[c]))) ++c;
  return c;
}

std::vector<Unit> Cutter::CutShortestFirst(const std::string& word, const std::string& keys) {
  std::vector<Unit> units;
  units.reserve(keys.size());  // a key a unit at most
  const size_t n = keys.size(), m = word.size();
  size_t i = 0, b = 0;
  while (b < m && Letterless(static_cast<unsigned char>(word[b]))) ++b;
  if (b != 0) return {};
  while (i < n) {
    size_t c = std::string::npos, j = i + 1;
    for (; j <= std::min(n, i + kMaxUnitKeys); ++j)
      if ((c = MatchRun(word, keys, i, j, b)) != std::string::npos) break;
    if (c == std::string::npos) return {};
    units.push_back({static_cast<uint16_t>(c - b), static_cast<uint16_t>(j - i)});
    i = j;
    b = c;
  }
  if (b != m) return {};
  return units;
}

std::vector<Unit> Cutter::Cut(const std::string& word, const std::string& keys) {
  std::vector<Unit> units;
  if (word.empty() || keys.empty()) return units;
  // A long word is typed whole (its cost is the engine drawing the word over
  // at each key) only once its runs are known to draw it.
  if (keys.size() > kMaxWeighedKeys) {
    units = CutShortestFirst(word, keys);
    if (!units.empty() && Type(keys) != word) units.clear();
    return units;
  }
  if (Type(keys) != word) return units;
  const size_t n = keys.size(), m = word.size();
  // best[i][b]: most units covering keys i.. and bytes b.., -1 for none.
  std::vector<std::vector<int>> best(n + 1, std::vector<int>(m + 1, -1));
  std::vector<std::vector<std::pair<size_t, size_t>>> step(n + 1, std::vector<std::pair<size_t, size_t>>(m + 1));
  best[n][m] = 0;
  for (size_t i = n; i-- > 0;)
    for (size_t b = m; b-- > 0;) {
      if (Letterless(static_cast<unsigned char>(word[b]))) continue;
      for (size_t j = i + 1; j <= std::min(n, i + kMaxUnitKeys); ++j) {
        const size_t c = MatchRun(word, keys, i, j, b);
        if (c == std::string::npos || best[j][c] < 0) continue;
        if (best[j][c] + 1 > best[i][b]) {
          best[i][b] = best[j][c] + 1;
          step[i][b] = {j, c};
        }
      }
    }
  if (best[0][0] < 0) return units;
  for (size_t i = 0, b = 0; i < n;) {
    auto [j, c] = step[i][b];
    units.push_back({static_cast<uint16_t>(c - b), static_cast<uint16_t>(j - i)});
    i = j;
    b = c;
  }
  return units;
}

}  // namespace inscriptunits
