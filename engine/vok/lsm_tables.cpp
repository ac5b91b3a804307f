/*
 * Translates between ids, names and codes of languages and scripts by indexing fixed arrays, so an
 * entry's position is its id and must not move. Ids outside a table give null, unknown names give
 * -1, and scripts without a language of their own fall back to English.
 */
#include "lsm_tables.h"

#include "engine/ids.h"

namespace {

const char* const kLanguageNames[kLanguageCount] = {
    "English", "Hindi",     "Marathi",  "Bengali", "Tamil",   "Telugu",   "Assamese",
    "Oriya",   "Kannada",   "Malayalam", "Gujarati", "Punjabi", "Sanskrit", "Arabic",
};

const char* const kLanguageCodes[kLanguageCount] = {
    "ENG", "HIN", "MAR", "BNG", "TML", "TLG", "ASM", "ORI", "KND", "MLM", "GJR", "PNJ", "SKT", "ARA",
};

// Ids 3 to 12 agree with the language ids, but Marathi is language 2 and script 13.
const char* const kScriptNames[kScriptCount] = {
    "English", "Roman",   "Devanagari", "Bengali",  "Tamil",    "Telugu",   "Assamese", "Oriya",
    "Kannada", "Malayalam", "Gujarati", "Punjabi", "Sanskrit", "Marathi", "Arabic",
};

// Only ASCII letters fold, whatever the process locale.
bool EqualNoCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  // True only if both strings ended together, so "Hind" does not match "Hindi".
  return *a == *b;
}

}  // namespace

// Scripts 1 and 14 and language 13 are in neither order, so start-up does not create them.
const int kScriptCreationOrder[13] = {6, 3, 10, 2, 13, 8, 9, 7, 11, 12, 4, 5, 0};
const int kLanguageCreationOrder[13] = {6, 3, 10, 1, 2, 8, 9, 7, 11, 12, 4, 5, 0};

const char* LanguageNameOf(int language) {
  return language >= 0 && language < kLanguageCount ? kLanguageNames[language] : nullptr;
}

const char* LanguageCodeOf(int language) {
  return language >= 0 && language < kLanguageCount ? kLanguageCodes[language] : nullptr;
}

const char* ScriptNameOf(int script) {
  return script >= 0 && script < kScriptCount ? kScriptNames[script] : nullptr;
}

int LanguageIdOf(const char* name) {
  if (!name) return -1;
  for (int id = 0; id < kLanguageCount; ++id)
    if (EqualNoCase(name, kLanguageNames[id])) return id;
  return -1;
}

int ScriptLanguageOf(int script) {
  switch (script) {
    case kScriptRoman:
    case kScriptDevanagari:
      return kLangHindi;
    case kScriptMarathi:
      return kLangMarathi;
    default:
      // Script 5 gives language 5; script 14 gives English.
      return script >= kScriptBengali && script <= kScriptSanskrit ? script : kLangEnglish;
  }
}
