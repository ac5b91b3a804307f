#include "eng_spell_check.h"

#include <cstring>

#include "common/file_helpers.h"
#include "ostel.h"
#include "word_split.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/module.h"

namespace {

// What the outside library offers.
typedef int (*SpellWordProc)(const char* word, int, int, int, void* info);
typedef int (*StResetUserDictProc)(const char* spellFolder, const char* userDictionary, char* scratch);
typedef int (*StClearHistProc)();
typedef int (*ToUserDictProc)(const char* word);
typedef int (*ToSpellHistProc)(const char* word, int kind, const char* replacement);

const char* const kLibrary = "EngSpell.dll";
const char* const kDictionaries[] = {"Dict.d", "Dict.i", "Dict.s"};
const int kReplaceCode = 0xFFFC;

// The information block SpellWord fills, read at these offsets only.
constexpr int kInfoSize = 348;
constexpr int kInfoStatus = 0;
constexpr int kInfoReplacement = 4;
constexpr int kInfoCount = 30;
constexpr int kInfoSuggestions = 34;
constexpr int kInfoField = 26;
constexpr int kMaxSuggestions = 12;
static_assert(kInfoSuggestions + kMaxSuggestions * kInfoField <= kInfoSize);
static_assert(sizeof(SpellCheckResult::text) >= kMaxSuggestions * kInfoField + 1);

// A library named as the system names it ("X.dll") is the built "X.so" here, as
// LoadLibraryA finds it.
int LibraryExists(const CSmartString& path) {
  if (FileExists(path)) return 1;
  int dot = 0;
  if (!path.ReverseFind('.', dot) || CSmartString(path.Mid(dot)).CompareNoCase(".dll") != 0) return 0;
  CSmartString object = path.Left(dot);
  object += ".so";
  return FileExists(object);
}

using ostel::NextWord;

// A lower-cased copy of at most CEngSpellCheck::kMaxEntryWord characters.
void EntryWord(const char* word, char (&out)[CEngSpellCheck::kMaxEntryWord + 1]) {
  size_t n = strnlen(word, CEngSpellCheck::kMaxEntryWord);
  for (size_t i = 0; i < n; ++i) {
    char c = word[i];
    out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  out[n] = '\0';
}

int ReadInt(const unsigned char* info, int offset) {
  int v = 0;
  std::memcpy(&v, info + offset, sizeof v);
  return v;
}

// The text of a field of the information block, cut to the field's room.
size_t FieldText(const unsigned char* info, int offset, const char*& text) {
  text = reinterpret_cast<const char*>(info + offset);
  return strnlen(text, kInfoField - 1);
}

}  // namespace

CEngSpellCheck::~CEngSpellCheck() {
  if (module_) FreeLibrary(module_);
}

int CEngSpellCheck::SetUserDictionary(const char* folder, const char* fileName) {
  userDictionary_ = folder ? folder : "";
  userDictionary_ += fileName ? fileName : "";
  if (userDictionary_.IsEmpty() || GetFileAttributesA(userDictionary_) != INVALID_FILE_ATTRIBUTES) return 1;
  // The dictionary's folder and the one above it, outermost first; either may exist.
  CSmartString parent, grandParent;
  if (GetFolderFromPath(userDictionary_, parent)) {
    CSmartString bare = parent.Left(parent.GetLength() - 1);
    if (GetFolderFromPath(bare, grandParent)) CreateDirectoryA(grandParent, nullptr);
    CreateDirectoryA(parent, nullptr);
  }
  HANDLE file = CreateFileA(userDictionary_, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 1;
}

int CEngSpellCheck::ResetUserDictionary() {
  auto reset = platform::GetProc<StResetUserDictProc>(module_, "StResetUserDict");
  if (!reset) return 0;
  char scratch[128] = {};
  return reset(OstelSpellFolder(), userDictionary_, scratch) != 0;
}

// The library stays loaded even when its reset fails, so a later Load answers 1.
int CEngSpellCheck::Load() {
  if (module_) return 1;
  CSmartString folder = OstelSpellFolder();
  CSmartString library(folder);
  library += kLibrary;
  if (!LibraryExists(library)) return 0;
  for (const char* name : kDictionaries) {
    CSmartString path(folder);
    path += name;
    if (!FileExists(path)) return 0;
  }
  module_ = LoadLibraryA(library);
  if (!module_) return 0;
  int reset = ResetUserDictionary();
  auto clear = platform::GetProc<StClearHistProc>(module_, "StClearHist");
  int cleared = clear && clear() != 0;
  return reset && cleared;
}

int CEngSpellCheck::Close() {
  if (module_) {
    ResetUserDictionary();
    FreeLibrary(module_);
    module_ = nullptr;
  }
  return 1;
}

int CEngSpellCheck::AddWord(const SpellWordEntry* entry) {
  if (!module_ || !entry || !entry->word) return 0;
  auto add = platform::GetProc<ToUserDictProc>(module_, "ToUserDict");
  if (!add) return 0;
  char word[kMaxEntryWord + 1];
  EntryWord(entry->word, word);
  return add(word) != 0;
}

int CEngSpellCheck::ReplaceWord(const SpellWordEntry* entry) {
  if (!entry) return 0;
  if (entry->code == kReplaceCode) return 1;
  if (!module_ || !entry->word || !entry->replacement) return 0;
  auto history = platform::GetProc<ToSpellHistProc>(module_, "ToSpellHist");
  if (!history) return 0;
  char word[kMaxEntryWord + 1], replacement[kMaxEntryWord + 1];
  EntryWord(entry->word, word);
  EntryWord(entry->replacement, replacement);
  return history(word, 'R', replacement) != 0;
}

int CEngSpellCheck::IgnoreWord(const SpellIgnoreEntry* entry) {
  if (!module_ || !entry || !entry->word) return 0;
  auto history = platform::GetProc<ToSpellHistProc>(module_, "ToSpellHist");
  if (!history) return 0;
  char word[kMaxEntryWord + 1];
  EntryWord(entry->word, word);
  return history(word, 'I', nullptr) != 0;
}

// Reports the first word the library does not take. The range ends at the text's
// terminating zero at the latest. A word longer than kMaxWord is no word the
// dictionaries could know (a code, a run of letters): it is passed over as right
// without asking the library. A word flagged with status 1, 32 or 64 (or an
// unknown answer) after a right word is passed over too, so that no word is asked
// about again and again.
int CEngSpellCheck::CheckWords(const char* text, int start, int end, SpellCheckResult* result) {
  if (!text || !result) return 0;
  int r = Load();
  if (r != 1) return r;
  auto spell = platform::GetProc<SpellWordProc>(module_, "SpellWord");
  if (!spell) return 0;
  if (start < 0) start = 0;
  if (end >= start) {
    size_t length = strnlen(text, static_cast<size_t>(end) + 1);
    if (static_cast<size_t>(end) >= length) end = static_cast<int>(length) - 1;
  }
  int pos = start;
  bool accepted = false;
  int at = 0, n = 0;
  while (NextWord(text, pos, end, at, n)) {
    pos = at + n;
    if (n > kMaxWord) {
      accepted = true;
      continue;
    }
    char word[kMaxWord + 1];
    std::memcpy(word, text + at, static_cast<size_t>(n));
    word[n] = '\0';
    unsigned char info[kInfoSize] = {};
    int answer = spell(word, 0, 1, 0, info);
    int status = ReadInt(info, kInfoStatus);
    if (answer == 1 || (answer == 0 && status == 8)) {
      accepted = true;
      continue;
    }
    if (answer == 0 && (status == 2 || status == 128)) {
      const char* replacement = nullptr;
      size_t length = FieldText(info, kInfoReplacement, replacement);
      result->position = at;
      result->length = n;
      result->status = 2;
      result->count = 1;
      std::memcpy(result->text, replacement, length);
      result->text[length] = '\0';
      return 1;
    }
    if (answer == 0 && status == 16) return 0;
    if (answer != 0 || status == 1 || status == 32 || status == 64) {
      if (!accepted) return 1;
      continue;
    }
    int count = ReadInt(info, kInfoCount);
    if (count < 0) count = 0;
    if (count > kMaxSuggestions) count = kMaxSuggestions;
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
      const char* suggestion = nullptr;
      size_t length = FieldText(info, kInfoSuggestions + i * kInfoField, suggestion);
      std::memcpy(result->text + used, suggestion, length);
      used += length;
      result->text[used++] = '\0';
    }
    result->text[used] = '\0';
    result->position = at;
    result->length = n;
    result->status = 1;
    result->count = count;
    result->textLength = count > 0 ? static_cast<int>(used) - 1 : 0;
    return 1;
  }
  return 1;
}
