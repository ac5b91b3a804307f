// A language and script manager for filter tests: every operation answers
// nothing, except the few a test sets up through its fields.
#pragma once

#include <set>

#include "engine/app_lsm.h"

namespace filtertest {

// Four sets hold what a test can change. The two loaded checks and the two language options look
// their argument up in them on each call, so a test may edit the sets at any point. The other
// methods return fixed values and keep no state. The Unicode conversions set their output count to
// zero when given one, and the enumerations return 0 without running their callback.
class StubLSM : public CAppLSM {
 public:
  // Ids 0 to 12 count as loaded by default. RecordingSink::GetLanguageByName can also answer 13,
  // for which IsLanguageLoaded gives 0 unless the test inserts it here.
  std::set<int> loadedLanguages{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::set<int> loadedScripts{0, 1, 2};
  // Empty by default, so GetLanguageOption answers 0 for each language until a test inserts its
  // id.
  std::set<int> languagesWithDigits;
  // Language and character are matched as a pair: with {1, '.'} inserted, GetLanguageOptionFor(1,
  // '.') gives 1, while (2, '.') and (1, ',') give 0.
  std::set<std::pair<int, char>> punctuationOfLanguage;

  int Init(int) override { return 1; }
  // Leaves an empty, terminated string, so a caller can read dst after the call. The source is
  // ignored, unlike in RecordingSink::FC2SC, which copies the bytes through.
  void FC2SC(int, const char*, int, char* dst, int dstSize, const char*) override {
    if (dst && dstSize > 0) dst[0] = 0;
  }
  // Writes nothing to the output, so a caller that reads its buffer afterwards sees what it held
  // before the call.
  void SC2FC(int, const char*, int, char*, const char*) override {}
  int GetScriptLanguage(int) override { return 0; }
  int GetLanguageScript(int) override { return 0; }
  int IsILScript(int, const char*) override { return 0; }
  int IsILLanguage(int, const char*) override { return 0; }
  void SC2FCSyllable(int, const char*, char*, int*, int*, int*, const char*, int) override {}
  void SC2FCSyllableOfLanguage(int, const char*, char*, int*, int*, int*, int, const char*) override {}
  void SC2FCSyllableDefault(int, const char*, char*, int*, int*, int) override {}
  int IsBlankCharOfLanguage(int, char, const char*) override { return 0; }
  int IsBlankChar(int, char, const char*) override { return 0; }
  int GetLanguageOption(int language) override { return languagesWithDigits.count(language) ? 1 : 0; }
  int GetLanguageOptionFor(int language, char value) override {
    return punctuationOfLanguage.count({language, value}) ? 1 : 0;
  }
  int IsLanguageLoaded(int language) override { return loadedLanguages.count(language) ? 1 : 0; }
  int IsScriptLoaded(int script) override { return loadedScripts.count(script) ? 1 : 0; }
  int HasILLanguages() override { return 1; }
  const char* GetScriptName(int) override { return nullptr; }
  const char* GetLanguageCode(int) override { return nullptr; }
  char GetSampleChar(const char*) override { return 0; }
  const char* GetLanguageName(int) override { return nullptr; }
  // The answer is -1 rather than 0 because 0 is itself a language id, one that loadedLanguages
  // holds by default.
  int GetLanguageID(const char*) override { return -1; }
  const char* GetDefaultUIFont(int) override { return nullptr; }
  const char* GetDefaultFont(int) override { return nullptr; }
  double GetDefaultFontSize(int) override { return 0; }
  double GetDefaultUIFontSize(int) override { return 0; }
  int GetScriptFontFlag(int, const char*) override { return 0; }
  int GetScriptOfFont(const char*) override { return -1; }
  char GetScriptMarkChar(int, const char*) override { return 0; }
  const char* GetLanguageData(int) override { return nullptr; }
  char GetScriptSpaceChar(int, const char*) override { return 0; }
  int EnumLanguages(EnumLanguagesProc, void*) override { return 0; }
  int EnumScripts(EnumScriptsProc, void*) override { return 0; }
  int AreILLanguages(int, int) override { return 0; }
  int IsFontOfScript(int, const char*) override { return 0; }
  int IsLanguageOfScript(int, int) override { return 0; }
  int IsSameChar(int, char, int, char, int) override { return 0; }
  void SpellInit(int, const char*, const char*) override {}
  int KeyboardStep(int, int, int, unsigned, int, char*, int*) override { return 0; }
  void KC2LC(int, int, int, unsigned, int, int, char*, int*) override {}
  int LC2SC(int, int, const char*, char*) override { return 0; }
  int NeedsLC2SC(int, int) override { return 0; }
  int SC2LCRange(int, int, const char*, int, int, char*) override { return 0; }
  int SC2LC(int, int, const char*, char*) override { return 0; }
  const char* GetDefaultKeyboardName(int) override { return nullptr; }
  int GetKeyboardType(int, int) override { return 0; }
  // Hands back the caller's buffer without writing to it, so the buffer must already hold a
  // terminated string if the result is read as text.
  char* CopyKeyboardName(int, int, char* dst) override { return dst; }
  const char* GetKeyboardName(int, int) override { return nullptr; }
  int GetKeyboardID(int, const char*) override { return 0; }
  int IsPhoneticKeyboard(int, int) override { return 0; }
  int IsInscriptKeyboard(int, int) override { return 0; }
  int IsKeyboardValid(int, int) override { return 0; }
  int EnumKeyboards(int, EnumKeyboardsProc, void*) override { return 0; }
  // Tells ids apart by value alone: 0 gives 0 and any other id gives 1, whether or not
  // loadedLanguages holds it. IsILLanguage, by contrast, answers 0 for all.
  int IsILLanguageID(int language) override { return language != 0; }
  int GetFirstLanguage() override { return 0; }
  // A ratio of 1 leaves a font size unchanged when it is multiplied or divided by the result.
  double GetFontSizeRatio(int, const char*) override { return 1; }
  void MapFontName(int, const char*, char*) override {}
  int SpellCheckWord(const char*, int, int, int, SpellCheckResult*) override { return 0; }
  int SpellIgnoreWord(int, const SpellIgnoreEntry*) override { return 0; }
  int SpellReplaceWord(int, const SpellWordEntry*) override { return 0; }
  int SpellAddWord(int, const SpellWordEntry*) override { return 0; }
  void CloseSpellCheckers() override {}
  void SetPreferredVendor(int) override {}
  // The count is zeroed through the pointer as well as returned as 0, so a caller that relies on
  // either one sees no output. The output buffer itself is not written.
  int SC2UC(const char*, int, int, unsigned short*, int, int* n, int, int) override {
    if (n) *n = 0;
    return 0;
  }
  int UC2SC(const unsigned short*, int, int, char*, int, int* n, int, int, int) override {
    if (n) *n = 0;
    return 0;
  }
  // consumed is zeroed too, so a loop that advances only by that amount would make no progress
  // with this stub.
  int UTF82UC(const char*, int, int, unsigned short*, int, int* n, int* consumed) override {
    if (n) *n = 0;
    if (consumed) *consumed = 0;
    return 0;
  }
  int UC2UTF8(const unsigned short*, int, int, char*, int, int* n) override {
    if (n) *n = 0;
    return 0;
  }
  // As with CopyKeyboardName, dst comes back unwritten, and the source text is not copied into it.
  char* PCISCII2ISCII(const char*, char* dst) override { return dst; }
  char* ISCII2PCISCII(const char*, char* dst) override { return dst; }
  int SEVENBITISCII2ISCII(const char*, char*) override { return 0; }
  int ISCII2SEVENBITISCII(const char*, char*) override { return 0; }
  int NotifyScripts(int) override { return 0; }
  void SetLogger(ILogMessage*) override {}
  int SC2UCEx(const char*, int, int, unsigned short*, int, int* n, int*, int, int) override {
    if (n) *n = 0;
    return 0;
  }
  int StripAttributes(const char*, char*) override { return 0; }
  int LoadLanguages(int) override { return 0; }
  int DestroyScriptElement(CScriptEleEx&) override { return 0; }
  void DestroyLanguageElement(CLanguageEleEx&) override {}
};

}  // namespace filtertest
