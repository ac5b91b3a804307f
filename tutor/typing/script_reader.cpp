#include "script_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/reg_ini.h"
#include "dakrove_routines.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/keyboard.h"

namespace vorpel {

namespace {

// A zeroed buffer for the engine's codes, of which it writes only the
// front: taken zeroed from the system (calloc), so that a long text's
// buffer is not filled with zeros a page at a time it never uses.
struct FreeBuffer {
  void operator()(char* p) const { std::free(p); }
};
using ZeroedBuffer = std::unique_ptr<char[], FreeBuffer>;
ZeroedBuffer Zeroed(size_t size) { return ZeroedBuffer(static_cast<char*>(std::calloc(size, 1))); }

}  // namespace

ScriptReader::ScriptReader() {
  std::memset(blank_, -1, sizeof blank_);
  void* dakroveModule = dakrove::BoundModule();
  if (!dakroveModule) return;
  const CSmartString path = GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakroveModule));
  if (path.IsEmpty()) return;
  vok_ = LoadLibraryA(path);
  if (!vok_) return;
  auto get = platform::GetProc<GetAppLSMProc>(vok_, "GetAppLSM");
  free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
  if (get && free_) manager_ = get(kLangHindi);
}

ScriptReader::~ScriptReader() {
  if (manager_) free_(manager_);
  if (vok_) FreeLibrary(vok_);
}

std::string ScriptReader::Iscii(const std::string& displayCodes, size_t reach) const {
  if (!manager_ || displayCodes.empty()) return "";
  const size_t size = displayCodes.size() * 8 + 16;
  const ZeroedBuffer buffer = Zeroed(size);
  if (!buffer) return "";
  manager_->FC2SC(kScriptDevanagari, displayCodes.c_str(), static_cast<int>(displayCodes.size()), buffer.get(),
                  static_cast<int>(size), "HINtarv0");
  buffer.get()[size - 1] = 0;
  return WithNoLetters(buffer.get(), reach);
}

// The display code reads a sign the box draws on its placeholder (typed with
// no letter to carry it) as the sign alone, as ISCII from Unicode has it.
// Here it stands on the letter of no sound it was typed on (INV), which the
// readings of typed text count as a letter: wherever INV before a sign with
// no letter before it draws the same, the sign was drawn alone.
std::string ScriptReader::WithNoLetters(const std::string& letters, size_t reach) const {
  auto mark = [](unsigned char b) { return (b >= 0xDA && b <= 0xE9) || (b >= 0xA1 && b <= 0xA3); };
  auto carries = [](unsigned char b) { return (b >= 0xB3 && b <= 0xD9) || b == 0xE9; };
  // The letters read so far, INV put in where it belongs, and the rest of
  // them as they stand: the letters as they now are are read + the rest, and
  // a long text is read in one pass (never moved along for an INV put in).
  std::string read;
  read.reserve(letters.size());
  std::string drawn;
  for (size_t j = 0; j < letters.size(); ++j) {
    const auto b = static_cast<unsigned char>(letters[j]);
    const size_t i = read.size(), size = i + letters.size() - j;
    const auto before = i > 0 ? static_cast<unsigned char>(read.back()) : 0;
    // A nasal sign after a vowel sign is drawn with it, on whatever carries
    // the vowel sign.
    const bool nasal = b >= 0xA1 && b <= 0xA3;
    bool alone = false;
    if (mark(b) && !(i > 0 && (carries(before) || (nasal && mark(before))))) {
      if (size <= reach) {
        const std::string now = read + letters.substr(j);
        if (drawn.empty()) drawn = Display(now);
        std::string with = now;
        with.insert(i, 1, '\xD9');
        alone = Display(with) == drawn;
      } else {
        const size_t from = i > reach ? i - reach : 0, to = std::min(size, i + reach);
        const std::string around = read.substr(from) + letters.substr(j, to - i);
        std::string with = around;
        with.insert(i - from, 1, '\xD9');
        alone = Display(with) == Display(around);
      }
    }
    if (alone) read += '\xD9';
    read += letters[j];
  }
  return read;
}

std::string ScriptReader::ShownLetters(const std::string& displayCodes, bool* draws) const {
  constexpr char kVirama = '\xE8';
  std::string letters = Iscii(displayCodes);
  bool drawsThem = false;
  auto letter = [&](size_t i) {
    const auto b = static_cast<unsigned char>(letters[i]);
    return (b >= 0xB3 && b <= 0xD8) || b == 0xE9;  // a consonant, or the nukta after one
  };
  // A virama between two letters.
  auto joining = [&](size_t i) { return letters[i] == kVirama && letter(i - 1) && letter(i + 1); };
  bool anyJoining = false;
  for (size_t i = 1; i + 1 < letters.size() && !anyJoining; ++i) anyJoining = joining(i);
  if (!anyJoining) {
    if (draws) *draws = Display(letters) == displayCodes;
    return letters;
  }
  // A word of a few syllables is drawn whole (the engine keeps whole words'
  // drawings) and walked only where that differs; a longer one is walked at
  // once, the walk's codes being its drawing, so that it is drawn once.
  Walked walk;
  if (displayCodes.size() <= kWholeWord) {
    drawsThem = Display(letters) == displayCodes;
    if (!drawsThem) walk = Walk(letters);
  } else {
    walk = Walk(letters);
    drawsThem = walk.codes == displayCodes;
  }
  if (!drawsThem && !walk.at.empty()) {
    // Where the drawing first differs from the codes, and how many of its
    // last codes are theirs.
    const size_t shorter = std::min(walk.codes.size(), displayCodes.size());
    size_t first = 0;
    while (first < shorter && walk.codes[first] == displayCodes[first]) ++first;
    size_t same = 0;
    while (same < shorter && walk.codes[walk.codes.size() - 1 - same] == displayCodes[displayCodes.size() - 1 - same])
      ++same;
    // A virama doubled changes the units that read it, no others: the units
    // before the first that differs read none of its letters, so the virama
    // stands within a unit's reading of that unit's start (the reach bounds
    // both), and the units before stay as they are.
    const size_t unit =
        static_cast<size_t>(std::upper_bound(walk.at.begin(), walk.at.end(), first) - walk.at.begin()) - 1;
    const size_t near = walk.from[unit];
    const size_t last = std::min(near + kSignReach, letters.size() - 2);
    for (size_t i = near > 2 * kSignReach + 1 ? near - 2 * kSignReach : 1; i <= last; ++i) {
      // The letters with it doubled drawn unit by unit to the codes.
      if (joining(i) && DrawnApartAt(letters, walk, same, i, displayCodes)) {
        letters.insert(i, 1, kVirama);
        drawsThem = true;
        break;
      }
    }
  }
  if (draws) *draws = drawsThem;
  return letters;
}

bool ScriptReader::IsBlank(char c) const {
  signed char& b = blank_[static_cast<unsigned char>(c)];
  if (b < 0) b = manager_ && manager_->IsBlankChar(kScriptDevanagari, c, "HINtarv0") ? 1 : 0;
  return b != 0;
}

size_t ScriptReader::DrawUnit(const char* source, bool wordStart, std::string& codes) const {
  char out[kAppLSMSyllableOutputSize] = {};
  int consumed = 0, length = 0, flag = 0;
  manager_->SC2FCSyllable(kScriptDevanagari, source, out, &consumed, &length, &flag, "HINtarv0", wordStart ? 1 : 0);
  codes.append(out, strnlen(out, sizeof out - 1));
  return consumed > 0 ? static_cast<size_t>(consumed) : 1;
}

ScriptReader::Walked ScriptReader::Walk(const std::string& iscii) const {
  Walked w;
  if (!manager_) return w;
  // A unit takes a byte at least: room for every unit, taken as it is used.
  w.from.reserve(iscii.size());
  w.at.reserve(iscii.size());
  w.codes.reserve(iscii.size() + 16);
  for (size_t pos = 0; pos < iscii.size();) {
    w.from.push_back(static_cast<uint32_t>(pos));
    w.at.push_back(static_cast<uint32_t>(w.codes.size()));
    const bool wordStart = pos == 0 || IsBlank(iscii[pos - 1]) || iscii[pos - 1] == '\t' || iscii[pos] == '\t';
    pos += DrawUnit(iscii.c_str() + pos, wordStart, w.codes);
    // Places past four gigabytes do not fit: no walk (nothing is read as
    // drawn from it).
    if (pos > UINT32_MAX || w.codes.size() > UINT32_MAX) return Walked{};
  }
  return w;
}

bool ScriptReader::DrawnApartAt(const std::string& letters, const Walked& walk, size_t same, size_t virama,
                                const std::string& displayCodes) const {
  // The letters with the virama doubled, a byte at a time.
  const size_t n = letters.size() + 1;
  auto at = [&](size_t q) { return q < virama ? letters[q] : q == virama ? '\xE8' : letters[q - 1]; };
  // From the last unit that begins a reach or more before the virama: it and
  // the units before it read nothing of it, and drew the codes.
  size_t unit = static_cast<size_t>(std::upper_bound(walk.from.begin(), walk.from.end(),
                                                     virama > kSignReach ? virama - kSignReach : 0) -
                                    walk.from.begin());
  unit = unit > 0 ? unit - 1 : 0;
  size_t pos = walk.from[unit], drawn = walk.at[unit];  // drawn: the codes drawn so far
  char source[2 * kSignReach + 1];
  std::string codes;
  while (pos < n) {
    // Where a unit of the letters as they are begins past the virama, the
    // walk from there is theirs: it draws the rest as they drew it.
    if (pos > virama + 1) {
      while (unit < walk.from.size() && walk.from[unit] + 1 < pos) ++unit;
      if (unit < walk.from.size() && walk.from[unit] + 1 == pos) {
        const size_t rest = walk.codes.size() - walk.at[unit];
        return rest <= same && drawn + rest == displayCodes.size();
      }
    }
    size_t m = 0;
    for (; m + 1 < sizeof source && pos + m < n; ++m) source[m] = at(pos + m);
    source[m] = '\0';
    const bool wordStart = pos == 0 || IsBlank(at(pos - 1)) || at(pos - 1) == '\t' || at(pos) == '\t';
    codes.clear();
    pos += DrawUnit(source, wordStart, codes);
    if (displayCodes.compare(drawn, codes.size(), codes) != 0) return false;
    drawn += codes.size();
  }
  return drawn == displayCodes.size();
}

std::string ScriptReader::Display(const std::string& iscii) const {
  if (!manager_ || iscii.empty()) return "";
  const size_t size = iscii.size() * kAppLSMFontCodePerByte + 1;
  const ZeroedBuffer buffer = Zeroed(size);
  if (!buffer) return "";
  manager_->SC2FC(kScriptDevanagari, iscii.c_str(), static_cast<int>(iscii.size()), buffer.get(), "HINtarv0");
  buffer.get()[size - 1] = 0;
  return buffer.get();
}

std::vector<ScriptReader::Key> ScriptReader::ReadKeys(const char* keyboard, int* id, bool* rules) const {
  std::vector<Key> keys;
  *id = manager_ ? manager_->GetKeyboardID(kLangHindi, keyboard) : -1;
  *rules = *id >= 0 && manager_->NeedsLC2SC(kLangHindi, *id) != 0;
  if (*id < 0) return keys;
  for (int c = 0x21; c < 0x7F; ++c) {
    const SHORT scan = VkKeyScanA(static_cast<char>(c));
    if (scan == -1) continue;
    const int vk = scan & 0xFF;
    const int code = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    char out[64] = {};
    int length = 0;
    manager_->KC2LC(kLangHindi, *id, vk, 1, code, (scan & 0x100) ? 1 : 0, out, &length);
    if (length <= 0 || length >= static_cast<int>(sizeof out)) continue;
    Key key{std::string(out, static_cast<size_t>(length)), {}, static_cast<char>(c)};
    // A keyboard of rules gives the key's own character: its rules make the
    // script's code of it.
    key.letters = *rules ? Script(*id, key.typed) : key.typed;
    if (!key.letters.empty()) keys.push_back(std::move(key));
  }
  return keys;
}

std::string ScriptReader::Script(int id, const std::string& typed) const {
  std::vector<char> script(typed.size() * 4 + 1, '\0');
  manager_->LC2SC(kLangHindi, id, typed.c_str(), script.data());
  script.back() = '\0';
  return script.data();
}

std::vector<std::pair<std::string, char>> ScriptReader::Keys(const char* keyboard) const {
  int id = -1;
  bool rules = false;
  std::vector<std::pair<std::string, char>> keys;
  for (Key& key : ReadKeys(keyboard, &id, &rules)) keys.emplace_back(std::move(key.letters), key.key);
  return keys;
}

std::vector<std::pair<std::string, std::string>> ScriptReader::KeyRuns(const char* keyboard) const {
  // Read once a keyboard: every pair of keys is typed through the rules.
  auto [known, added] = keyRuns_.try_emplace(keyboard);
  std::vector<std::pair<std::string, std::string>>& runs = known->second;
  if (!added) return runs;
  int id = -1;
  bool rules = false;
  const std::vector<Key> keys = ReadKeys(keyboard, &id, &rules);
  if (!rules) return runs;
  // Whether the keys' letters, one after another, read otherwise as a run:
  // letters merged or changed, not only put in another order, nor only
  // without the invisible letter a sign typed alone stands on.
  auto differs = [](std::string run, std::string each) {
    std::erase(run, '\xD9');
    std::erase(each, '\xD9');
    return !run.empty() && !std::is_permutation(run.begin(), run.end(), each.begin(), each.end());
  };
  for (const Key& first : keys) {
    for (const Key& second : keys) {
      const std::string run = Script(id, first.typed + second.typed);
      if (!differs(run, first.letters + second.letters)) continue;
      runs.emplace_back(run, first.letters + second.letters);
      // A third key may change such a run again.
      for (const Key& third : keys) {
        const std::string longer = Script(id, first.typed + second.typed + third.typed);
        if (differs(longer, run + third.letters) && differs(longer, first.letters + second.letters + third.letters))
          runs.emplace_back(longer, first.letters + second.letters + third.letters);
      }
    }
  }
  return runs;
}

namespace {

bool Between(char c, unsigned char low, unsigned char high) {
  const auto b = static_cast<unsigned char>(c);
  return b >= low && b <= high;
}

constexpr char kVirama = '\xE8';

}  // namespace

bool BeginsSyllable(const std::string& letters, size_t i) {
  if (i == 0) return true;
  const char c = letters[i], before = letters[i - 1];
  if (Between(c, 0xA1, 0xA3)) return false;
  if (Between(c, 0xDA, 0xE9)) return !(Between(before, 0xB3, 0xD8) || before == '\xE9');
  if (Between(c, 0xB3, 0xD8) && before == kVirama && !(i > 1 && letters[i - 2] == kVirama)) return false;
  return true;
}

std::vector<size_t> SyllableEnds(const std::string& displayCodes, size_t upTo) {
  ScriptReader reader;
  bool drawn = false;
  const std::string letters = reader.ShownLetters(displayCodes, &drawn);
  if (letters.empty() || !drawn) return {};
  std::vector<size_t> ends;
  for (size_t i = 1; i < letters.size(); ++i) {
    if (!BeginsSyllable(letters, i)) continue;
    // Each end is the drawing of every letter before it: past upTo codes,
    // the ends after it are past it too, and drawing them all would cost the
    // text's length squared.
    const std::string before = reader.Display(letters.substr(0, i));
    if (before.size() > upTo) break;
    if (!before.empty() && displayCodes.compare(0, before.size(), before) == 0 &&
        (ends.empty() || before.size() > ends.back()))
      ends.push_back(before.size());
  }
  ends.push_back(displayCodes.size());
  return ends;
}

}  // namespace vorpel
