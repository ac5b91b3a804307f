#include "text_keys.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/reg_ini.h"
#include "dakrove_routines.h"
#include "display_units.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/forms/form.h"
#include "platform/keyboard.h"
#include "platform/module.h"
#include "unit_cut.h"

namespace vorpel::inscript {

namespace {

bool Separates(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The suite's language manager, loaded beside the keystroke engine for the
// time a text is read.
class Reader {
 public:
  Reader() {
    void* dakroveModule = dakrove::BoundModule();
    if (!dakroveModule) return;
    const CSmartString path = GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakroveModule));
    if (path.IsEmpty()) return;
    vok_ = LoadLibraryA(path);
    if (!vok_) return;
    auto get = platform::GetProc<GetAppLSMProc>(vok_, "GetAppLSM");
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    if (get && free_) manager_ = get(kLangHindi);
    if (manager_) keyboard_ = manager_->GetKeyboardID(kLangHindi, "Inscript");
    if (keyboard_ < 0) return;
    // What each key types on the Inscript keyboard, in the script code.
    for (int c = 0x21; c < 0x7F; ++c) {
      const SHORT scan = VkKeyScanA(static_cast<char>(c));
      if (scan == -1) continue;
      const int vk = scan & 0xFF;
      const int code = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
      char out[64] = {};
      int length = 0;
      manager_->KC2LC(kLangHindi, keyboard_, vk, 1, code, (scan & 0x100) ? 1 : 0, out, &length);
      if (length > 0 && length < static_cast<int>(sizeof out)) keys_.emplace_back(std::string(out, static_cast<size_t>(length)), static_cast<char>(c));
    }
  }
  ~Reader() {
    if (manager_) free_(manager_);
    if (vok_) FreeLibrary(vok_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The keys that type a word of display code: the fewest, a key of several
  // codes (a conjunct's) only where taught; "" when some code has no key.
  std::string KeysOf(const std::string& word, const std::set<char>& taught) {
    if (!manager_ || keyboard_ < 0 || word.empty()) return "";
    std::vector<char> buffer(word.size() * 8 + 16, 0);
    manager_->FC2SC(kScriptDevanagari, word.c_str(), static_cast<int>(word.size()), buffer.data(),
                    static_cast<int>(buffer.size()), "HINtarv0");
    const std::string codes(buffer.data());
    if (codes.empty()) return "";
    const size_t n = codes.size();
    // fewest[i]: fewest keys typing codes i..; how[i]: the key and its length.
    std::vector<int> fewest(n + 1, -1);
    std::vector<std::pair<char, size_t>> how(n + 1);
    fewest[n] = 0;
    for (size_t i = n; i-- > 0;)
      for (const auto& [out, key] : keys_) {
        if (out.size() > 1 && !taught.count(key)) continue;
        if (codes.compare(i, out.size(), out) != 0 || fewest[i + out.size()] < 0) continue;
        const int count = fewest[i + out.size()] + 1;
        if (fewest[i] < 0 || count < fewest[i]) {
          fewest[i] = count;
          how[i] = {key, out.size()};
        }
      }
    if (fewest[0] < 0) return "";
    std::string keys;
    for (size_t i = 0; i < n; i += how[i].second) keys += how[i].first;
    return keys;
  }

 private:
  HMODULE vok_ = nullptr;
  CAppLSM* manager_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  int keyboard_ = -1;
  std::vector<std::pair<std::string, char>> keys_;  // codes typed, key
};

std::string TypeInscript(const std::string& keys) {
  std::string drawn;
  // The engine may not be there; the word is then read as display units.
  platform::forms::Trap([&] {
    if (!dakrove::SetLanguage("Hindi") || !dakrove::SetKeyboardType("Inscript")) return;
    drawn = inscriptunits::TypeThrough(
        {dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize, dakrove::GetGlyphWord, dakrove::ClearBuffers}, keys);
  });
  platform::forms::Err().Clear();
  return drawn;
}

}  // namespace

std::vector<TextUnit> CutText(const std::string& text, const std::set<char>& taught) {
  std::vector<TextUnit> units;
  std::unique_ptr<Reader> reader;
  inscriptunits::Cutter cutter(TypeInscript);
  for (size_t at = 0; at < text.size();) {
    if (Separates(text[at])) {
      units.push_back({static_cast<int>(at), 1, text[at] == ' ' ? " " : ""});
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !Separates(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    if (!reader) reader = std::make_unique<Reader>();
    std::vector<inscriptunits::Unit> cut;
    if (const std::string keys = reader->KeysOf(word, taught); !keys.empty()) {
      cut = cutter.Cut(word, keys);
      // Keys that draw the word and no runs of it: the word is one unit.
      if (cut.empty() && cutter.Type(keys) == word) cut.push_back({word.size(), keys});
    }
    if (!cut.empty()) {
      for (size_t offset = at; const inscriptunits::Unit& u : cut) {
        const bool sign = offset > at && cutter.Type(u.keys.substr(0, 1)).find('\x88') != std::string::npos;
        units.push_back({static_cast<int>(offset), static_cast<int16_t>(u.length), u.keys, sign});
        offset += u.length;
      }
    } else {
      // Read as display units, a character no unit rule knows as one.
      for (size_t offset = at; offset < end;) {
        int16_t n = GlyphUnitLength(text, static_cast<int>(offset) + 1);
        if (n <= 0) n = 1;
        n = static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(n), end - offset));
        units.push_back({static_cast<int>(offset), n, ""});
        offset += static_cast<size_t>(n);
      }
    }
    at = end;
  }
  return units;
}

}  // namespace vorpel::inscript
