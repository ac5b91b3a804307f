// EngSpell: the English spelling library that Ostel's spell checker drives. It is
// not part of the suite's own code: Ostel finds it as "EngSpell.dll" in its
// "Eng\" folder together with three dictionary files, and calls it through five
// plain exports. Here it checks words with Hunspell.
//
// The dictionary files, as this library lays them out:
//   "Dict.d"  Hunspell's word list (en_US .dic)
//   "Dict.i"  Hunspell's affix rules (en_US .aff)
//   "Dict.s"  our settings, an ini file: [Spell] Suggestions=<1..12>
// The user dictionary is a plain word list, one word a line, in the file the
// client names; every word added is written to it at once by replacing the file,
// so that a crash never leaves half a list. Replacements ('R') and ignored words
// ('I') live in memory until the history is cleared.
//
// What SpellWord answers (the information block is read by Ostel at fixed
// offsets): 1 for a right or ignored word (a word holding line breaks is right
// when each of its lines is); 0 with status 2 and the replacement
// for a word of the replacement history; 0 with status 4, the number of
// suggestions and the suggestions for a misspelt word; 0 with status 16 when no
// dictionary is loaded (the checker then stops).
#include <hunspell.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/api.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/utf8.h"

namespace {

constexpr int kStatusReplacement = 2;
constexpr int kStatusSuggestions = 4;
constexpr int kStatusNoDictionary = 16;

// The information block's layout.
constexpr int kInfoStatus = 0;
constexpr int kInfoReplacement = 4;
constexpr int kInfoCount = 30;
constexpr int kInfoSuggestions = 34;
constexpr int kInfoField = 26;  // a text of up to 25 bytes and its zero
constexpr int kMaxSuggestions = 12;

constexpr int kScratchSize = 128;

struct Speller {
  std::mutex lock;
  Hunhandle* hunspell = nullptr;
  int suggestions = kMaxSuggestions;
  std::string userDictionary;  // native path, empty: words added are kept in memory only
  std::vector<std::string> userWords;
  std::unordered_map<std::string, std::string> replacements;
  std::unordered_set<std::string> ignored;

  ~Speller() {
    if (hunspell) Hunspell_destroy(hunspell);
  }
};

Speller& State() {
  static Speller speller;
  return speller;
}

std::string Lower(const char* word) {
  std::string s(word);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Words arrive in the ANSI code page and Hunspell's dictionary is UTF-8. The
// dictionary's words are all ASCII; other bytes are taken as Latin-1 so that a
// word holding them is simply unknown rather than mangled.
std::string ToUtf8(const std::string& ansi) {
  std::string out;
  for (unsigned char c : ansi) platform::utf8::Append(out, c);
  return out;
}

// False when the text holds a character beyond Latin-1.
bool FromUtf8(const char* utf8, std::string& ansi) {
  ansi.clear();
  const std::string_view text(utf8);
  for (size_t i = 0; i < text.size();) {
    const platform::utf8::Step st = platform::utf8::Decode(text, i);
    if (!st.ok || st.cp > 0xFF) return false;
    ansi += static_cast<char>(st.cp);
    i += static_cast<size_t>(st.length);
  }
  return true;
}

// The pieces of a word between line breaks, empty ones left out.
std::vector<std::string> Lines(const char* word) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* p = word;; ++p) {
    if (*p && *p != '\r' && *p != '\n') {
      piece += *p;
      continue;
    }
    if (!piece.empty()) pieces.push_back(piece);
    piece.clear();
    if (!*p) return pieces;
  }
}

void PutInt(unsigned char* info, int offset, int value) { std::memcpy(info + offset, &value, sizeof value); }

// A field takes texts of up to 25 bytes.
bool FitsField(const std::string& text) { return text.size() < static_cast<size_t>(kInfoField); }

void PutField(unsigned char* info, int offset, const std::string& text) {
  std::memcpy(info + offset, text.c_str(), text.size() + 1);
}

void Scratch(char* scratch, const char* text) {
  if (!scratch) return;
  std::strncpy(scratch, text, kScratchSize - 1);
  scratch[kScratchSize - 1] = '\0';
}

std::string Join(const char* folder, const char* name) { return platform::ResolvePath((std::string(folder) + name).c_str()); }

// A dictionary file the speller may open: a regular file (a FIFO would hold
// it) within the dictionary cap; one there but unusable is told by name.
bool IsFile(const std::string& path) {
  std::string bytes;
  platform::DataFault fault = platform::ReadDataFile(path, platform::DataKind::Dictionary, &bytes);
  if (fault != platform::DataFault::None && fault != platform::DataFault::Missing)
    platform::TellDataFault(path, fault);
  return fault == platform::DataFault::None;
}

// The words of a plain word list; blank lines and CRs are passed over.
std::vector<std::string> ReadWords(const std::string& path) {
  std::vector<std::string> words;
  // The shared data-file rule: a regular file within the dictionary cap; a
  // list there but unusable is told by name and read as empty.
  std::string text;
  platform::DataFault fault = platform::ReadDataFile(path, platform::DataKind::Dictionary, &text);
  if (fault != platform::DataFault::None && fault != platform::DataFault::Empty &&
      fault != platform::DataFault::Missing)
    platform::TellDataFault(path, fault);
  if (fault != platform::DataFault::None) return words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (!word.empty()) words.push_back(word);
    start = end + 1;
  }
  return words;
}

// Writes the list beside the file and renames it into place, so that the old
// list stays whole until the new one is.
bool WriteWords(const std::string& path, const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += w + "\n";
  std::string temp = path + ".new";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
            written == text.size() && FlushFileBuffers(file);
  CloseHandle(file);
  ok = ok && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}

}  // namespace

// Loads (again) the dictionaries of the spell folder and the user dictionary.
extern "C" VORPEL_EXPORT int StResetUserDict(const char* spellFolder, const char* userDictionary, char* scratch) {
  Speller& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.hunspell) Hunspell_destroy(s.hunspell);
  s.hunspell = nullptr;
  s.userWords.clear();
  s.userDictionary.clear();
  if (!spellFolder) {
    Scratch(scratch, "no spell folder");
    return 0;
  }
  std::string words = Join(spellFolder, "Dict.d"), affixes = Join(spellFolder, "Dict.i"),
              settings = Join(spellFolder, "Dict.s");
  if (!IsFile(words) || !IsFile(affixes) || !IsFile(settings)) {
    Scratch(scratch, "dictionary files missing");
    return 0;
  }
  int n = static_cast<int>(GetPrivateProfileIntA("Spell", "Suggestions", kMaxSuggestions, settings.c_str()));
  s.suggestions = n < 1 || n > kMaxSuggestions ? kMaxSuggestions : n;
  s.hunspell = Hunspell_create(affixes.c_str(), words.c_str());
  if (!s.hunspell) {
    Scratch(scratch, "dictionary not readable");
    return 0;
  }
  if (userDictionary && *userDictionary) {
    s.userDictionary = platform::ResolvePath(userDictionary);
    s.userWords = ReadWords(s.userDictionary);
    for (const std::string& w : s.userWords) Hunspell_add(s.hunspell, ToUtf8(w).c_str());
  }
  Scratch(scratch, "");
  return 1;
}

extern "C" VORPEL_EXPORT int StClearHist() {
  Speller& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.replacements.clear();
  s.ignored.clear();
  return 1;
}

extern "C" VORPEL_EXPORT int ToUserDict(const char* word) {
  Speller& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.hunspell || !word || !*word) return 0;
  std::string w(word);
  for (const std::string& known : s.userWords)
    if (known == w) return 1;
  if (!s.userDictionary.empty()) {
    std::vector<std::string> words = s.userWords;
    words.push_back(w);
    if (!WriteWords(s.userDictionary, words)) return 0;
  }
  s.userWords.push_back(w);
  Hunspell_add(s.hunspell, ToUtf8(w).c_str());
  return 1;
}

extern "C" VORPEL_EXPORT int ToSpellHist(const char* word, int kind, const char* replacement) {
  Speller& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!word || !*word) return 0;
  std::string w = Lower(word);
  if (kind == 'I') {
    s.replacements.erase(w);
    s.ignored.insert(w);
    return 1;
  }
  if (kind == 'R' && replacement && *replacement && FitsField(replacement)) {
    s.ignored.erase(w);
    s.replacements[w] = replacement;
    return 1;
  }
  return 0;
}

extern "C" VORPEL_EXPORT int SpellWord(const char* word, int, int, int, unsigned char* info) {
  Speller& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!word || !info) return 0;
  if (!s.hunspell) {
    PutInt(info, kInfoStatus, kStatusNoDictionary);
    return 0;
  }
  std::string lower = Lower(word);
  if (s.ignored.count(lower)) return 1;
  if (auto r = s.replacements.find(lower); r != s.replacements.end()) {
    PutInt(info, kInfoStatus, kStatusReplacement);
    PutField(info, kInfoReplacement, r->second);
    return 0;
  }
  // Line breaks come inside words (the checker splits at spaces and punctuation
  // only): each line's piece is a word of its own, and the first wrong one gets
  // the suggestions.
  std::string utf8;
  for (const std::string& piece : Lines(word)) {
    std::string candidate = ToUtf8(piece);
    if (!Hunspell_spell(s.hunspell, candidate.c_str())) {
      utf8 = candidate;
      break;
    }
  }
  if (utf8.empty()) return 1;
  char** list = nullptr;
  int n = Hunspell_suggest(s.hunspell, &list, utf8.c_str());
  int count = 0;
  for (int i = 0; i < n && count < s.suggestions; ++i) {
    std::string suggestion;
    if (!FromUtf8(list[i], suggestion) || !FitsField(suggestion)) continue;
    PutField(info, kInfoSuggestions + count * kInfoField, suggestion);
    ++count;
  }
  if (list) Hunspell_free_list(s.hunspell, &list, n);
  PutInt(info, kInfoStatus, kStatusSuggestions);
  PutInt(info, kInfoCount, count);
  return 0;
}
