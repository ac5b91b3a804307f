#include "keyboards.h"

#include <climits>
#include <fstream>

#include "platform/keyboard.h"
#include "table_source.h"
#include "typewriter_drawing.h"

namespace lessontexts {

namespace {

bool IsConsonant(unsigned char c) { return c >= 0xB3 && c <= 0xD8; }
constexpr unsigned char kHalant = 0xE8, kNukta = 0xE9, kISign = 0xDB, kRa = 0xCF, kRephMarker = 0xFF;
// The vowel signs ा to ौ, the I sign (typed in front of its cluster) aside.
bool IsVowelSign(unsigned char c) { return c >= 0xDA && c <= 0xE7 && c != kISign; }

bool ReadLines(const std::string& path, std::vector<std::vector<std::string>>* rows, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  for (std::string line; std::getline(in, line);) rows->push_back(tablesource::Fields(line));
  return true;
}

}  // namespace

bool ReadInscript(const std::string& kbd, std::vector<KeyRun>* runs, std::string* error) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadLines(kbd, &rows, error)) return false;
  // Scan code and Shift of every printable key of the US keyboard.
  std::map<std::pair<int, bool>, char> keyOf;
  for (int c = 0x21; c < 0x7F; ++c) {
    SHORT v = VkKeyScanA(static_cast<char>(c));
    if (v == -1) continue;
    int scan = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(v & 0xFF), MAPVK_VK_TO_VSC));
    keyOf[{scan, (v & 0x100) != 0}] = static_cast<char>(c);
  }
  for (const auto& f : rows) {
    if (f.size() != 3 || f[0] == "planes") continue;
    const int scan = static_cast<int>(std::strtol(f[0].c_str(), nullptr, 16));
    for (int shift = 0; shift < 2; ++shift) {
      std::string iscii;
      auto key = keyOf.find({scan, shift == 1});
      if (key != keyOf.end() && tablesource::ParseField(f[1 + shift], &iscii))
        runs->push_back({std::string(1, key->second), iscii});
    }
  }
  return true;
}

bool ReadTypewriter(const std::string& src, std::vector<KeyRun>* runs, std::string* error) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadLines(src, &rows, error)) return false;
  bool direct = false;
  for (const auto& f : rows) {
    if (f.size() == 1 && f[0].front() == '[') direct = f[0] == "[DIRECT]";
    if (!direct || f.size() != 2) continue;
    KeyRun run;
    if (tablesource::ParseField(f[0], &run.keys) && tablesource::ParseField(f[1], &run.iscii))
      runs->push_back(run);
  }
  return true;
}

std::string TypewriterOrder(const std::string& iscii) {
  std::string s = iscii;
  // The I sign goes in front of its cluster: consonants (each with its nukta)
  // joined by halants.
  auto u = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  for (size_t i = 1; i < s.size(); ++i) {
    if (u(i) != kISign) continue;
    size_t start = i;
    if (start > 0 && u(start - 1) == kNukta) --start;
    if (start == 0 || !IsConsonant(u(start - 1))) continue;
    --start;
    for (;;) {
      size_t j = start;
      if (j < 2 || u(j - 1) != kHalant) break;
      j -= 2;
      if (u(j) == kNukta && j > 0) --j;
      if (!IsConsonant(u(j))) break;
      start = j;
    }
    s.erase(i, 1);
    s.insert(start, 1, static_cast<char>(kISign));
  }
  // A reph (RA and halant before a consonant) is typed after the syllable it
  // heads: its consonant, nukta and vowel signs. Typed before a vowel sign,
  // the sign drawn after it would cover it (र्दी drawn as दी).
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) != kRa || static_cast<unsigned char>(s[i + 1]) != kHalant ||
        !IsConsonant(static_cast<unsigned char>(s[i + 2])) || (i > 0 && static_cast<unsigned char>(s[i - 1]) == kHalant))
      continue;
    s.erase(i, 2);
    size_t end = i + 1;
    if (end < s.size() && static_cast<unsigned char>(s[end]) == kNukta) ++end;
    while (end < s.size() && IsVowelSign(static_cast<unsigned char>(s[end]))) ++end;
    s.insert(end, 1, static_cast<char>(kRephMarker));
  }
  return s;
}

bool KeysFor(const std::string& iscii, const std::vector<KeyRun>& runs, const std::map<char, int>& rank,
             bool typewriter, std::string* keys) {
  // best[s][i]: the least "newest key" rank to type iscii[i..], and how; s 1
  // with a first run that types no RA first (one a half letter's run may go
  // before on the typewriter).
  const size_t n = iscii.size();
  std::vector<int> best[2], length[2];
  std::vector<const KeyRun*> choice[2];
  for (int s = 0; s < 2; ++s) {
    best[s].assign(n + 1, INT_MAX);
    length[s].assign(n + 1, INT_MAX);
    choice[s].assign(n + 1, nullptr);
    best[s][n] = -1;
    length[s][n] = 0;
  }
  for (size_t i = n; i-- > 0;) {
    for (const KeyRun& r : runs) {
      if (r.iscii.empty() || r.iscii.size() > n - i || iscii.compare(i, r.iscii.size(), r.iscii) != 0) continue;
      const size_t next = i + r.iscii.size();
      // A half letter before RA is no way to type it (the RA that follows is
      // one of the next run's letters).
      const int after = typewriter && typewriterdrawing::HalfLetterBeforeRa(r.iscii, std::string(1, '\xCF')) ? 1 : 0;
      if (best[after][next] == INT_MAX) continue;
      int newest = best[after][next];
      bool usable = true;
      for (char k : r.keys) {
        auto it = rank.find(k);
        if (it == rank.end()) usable = false;
        else newest = std::max(newest, it->second);
      }
      const int len = length[after][next] + static_cast<int>(r.keys.size());
      for (int s = 0; s < 2; ++s) {
        if (s == 1 && typewriter && typewriterdrawing::HalfLetterBeforeRa("\xE8", r.iscii)) continue;
        if (usable && (newest < best[s][i] || (newest == best[s][i] && len < length[s][i]))) {
          best[s][i] = newest;
          length[s][i] = len;
          choice[s][i] = &r;
        }
      }
    }
  }
  if (best[0][0] == INT_MAX) return false;
  keys->clear();
  int s = 0;
  for (size_t i = 0; i < n;) {
    const KeyRun* r = choice[s][i];
    *keys += r->keys;
    s = typewriter && typewriterdrawing::HalfLetterBeforeRa(r->iscii, std::string(1, '\xCF')) ? 1 : 0;
    i += r->iscii.size();
  }
  return true;
}

}  // namespace lessontexts
