// CEngSpellCheck: Ostel's English spell checker. It checks no word itself: it
// drives the outside library "EngSpell.dll" with its dictionaries "Dict.d",
// "Dict.i" and "Dict.s" in Ostel's "Eng" folder, loaded on first use.
#pragma once

#include "common/smart_string.h"
#include "engine/vendor.h"
#include "platform/api.h"

class CEngSpellCheck : public CSpellCheck {
 public:
  // Words longer than this are passed over unchecked (see CheckWords).
  static constexpr int kMaxWord = 35;
  // Words handed to AddWord, ReplaceWord and IgnoreWord are cut to this length.
  static constexpr int kMaxEntryWord = 27;

  explicit CEngSpellCheck(int languageId) : languageId_(languageId) {}
  ~CEngSpellCheck() override;
  CEngSpellCheck(const CEngSpellCheck&) = delete;
  CEngSpellCheck& operator=(const CEngSpellCheck&) = delete;

  int SetUserDictionary(const char* folder, const char* fileName) override;
  int IsLoaded() override { return module_ != nullptr; }
  int Load() override;
  int Close() override;
  int AddWord(const SpellWordEntry* entry) override;
  int ReplaceWord(const SpellWordEntry* entry) override;
  int IgnoreWord(const SpellIgnoreEntry* entry) override;
  int CheckWords(const char* text, int start, int end, SpellCheckResult* result) override;

 private:
  int ResetUserDictionary();

  HMODULE module_ = nullptr;
  int languageId_;
  CSmartString userDictionary_;
};
