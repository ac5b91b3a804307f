#include "script_reader.h"

#include <algorithm>
#include <vector>

#include "common/reg_ini.h"
#include "dakrove_routines.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/keyboard.h"

namespace vorpel {

ScriptReader::ScriptReader() {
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
  std::vector<char> buffer(displayCodes.size() * 8 + 16, 0);
  manager_->FC2SC(kScriptDevanagari, displayCodes.c_str(), static_cast<int>(displayCodes.size()), buffer.data(),
                  static_cast<int>(buffer.size()), "HINtarv0");
  buffer.back() = 0;
  return WithNoLetters(buffer.data(), reach);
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

std::string ScriptReader::ShownLetters(const std::string& displayCodes) const {
  constexpr char kVirama = '\xE8';
  std::string letters = Iscii(displayCodes);
  auto letter = [&](size_t i) {
    const auto b = static_cast<unsigned char>(letters[i]);
    return (b >= 0xB3 && b <= 0xD8) || b == 0xE9;  // a consonant, or the nukta after one
  };
  std::vector<size_t> joining;  // the viramas between two letters
  for (size_t i = 1; i + 1 < letters.size(); ++i)
    if (letters[i] == kVirama && letter(i - 1) && letter(i + 1)) joining.push_back(i);
  if (joining.empty() || Display(letters) == displayCodes) return letters;
  for (size_t i : joining) {
    // The script's code for a virama that joins nothing is the virama twice.
    std::string apart = letters;
    apart.insert(i, 1, kVirama);
    if (Display(apart) == displayCodes) return apart;
  }
  return letters;
}

std::string ScriptReader::Display(const std::string& iscii) const {
  if (!manager_ || iscii.empty()) return "";
  std::vector<char> buffer(iscii.size() * kAppLSMFontCodePerByte + 1, 0);
  manager_->SC2FC(kScriptDevanagari, iscii.c_str(), static_cast<int>(iscii.size()), buffer.data(), "HINtarv0");
  buffer.back() = 0;
  return buffer.data();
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
  const std::string letters = reader.ShownLetters(displayCodes);
  if (letters.empty() || reader.Display(letters) != displayCodes) return {};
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
