// CAppLSM_BASE: the part of the manager that needs nothing but its script and
// language elements. It finds elements by id, remembering the one found last,
// and forwards each operation to the vendor object inside.
#pragma once

#include <vector>

#include "common/log_message.h"
#include "elements.h"
#include "engine/app_lsm.h"

template <class TLanguageEle, class TScriptEle>
class CAppLSM_BASE : public CAppLSM {
 public:
  CAppLSM_BASE() = default;
  CAppLSM_BASE(const CAppLSM_BASE&) = delete;
  CAppLSM_BASE& operator=(const CAppLSM_BASE&) = delete;

  // An id that is not loaded answers with the element found last, and the
  // miss is logged; null only while there are no elements at all.
  TScriptEle* FindScriptElement(int scriptId);
  TLanguageEle* FindLanguageElement(int languageId);
  // The object that owns the font, else the element's first object.
  CScript* FindScriptObject(TScriptEle* element, const char* fontName);

  int Init(int language) override;
  void FC2SC(int script, const char* src, int length, char* dst, int dstSize, const char* font) override;
  void SC2FC(int script, const char* src, int length, char* dst, const char* font) override;
  int GetScriptLanguage(int script) override;
  int GetLanguageScript(int language) override;
  int IsILScript(int script, const char* font) override;
  int IsILLanguage(int language, const char* font) override;
  void SC2FCSyllable(int script, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                     const char* font, int wordStart) override;
  void SC2FCSyllableOfLanguage(int language, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                               int wordStart, const char* font) override;
  void SC2FCSyllableDefault(int language, const char* src, char* dst, int* consumed, int* dstLength,
                            int wordStart) override;
  int IsBlankCharOfLanguage(int language, char ch, const char* font) override;
  int IsBlankChar(int script, char ch, const char* font) override;
  int GetLanguageOption(int language) override;
  int GetLanguageOptionFor(int language, char value) override;
  int IsLanguageLoaded(int language) override;
  int IsScriptLoaded(int script) override;
  int HasILLanguages() override;
  const char* GetScriptName(int script) override;
  const char* GetLanguageCode(int language) override;
  char GetSampleChar(const char* font) override;
  const char* GetLanguageName(int language) override;
  int GetLanguageID(const char* name) override;
  const char* GetDefaultUIFont(int script) override;
  const char* GetDefaultFont(int script) override;
  double GetDefaultFontSize(int script) override;
  double GetDefaultUIFontSize(int script) override;
  int GetScriptFontFlag(int script, const char* font) override;
  int GetScriptOfFont(const char* font) override;
  char GetScriptMarkChar(int script, const char* font) override;
  const char* GetLanguageData(int language) override;
  char GetScriptSpaceChar(int script, const char* font) override;
  int EnumLanguages(EnumLanguagesProc callback, void* context) override;
  int EnumScripts(EnumScriptsProc callback, void* context) override;
  int AreILLanguages(int language1, int language2) override;
  int IsFontOfScript(int script, const char* font) override;
  int IsLanguageOfScript(int language, int script) override;
  int IsSameChar(int language1, char ch1, int language2, char ch2, int flag) override;
  int KeyboardStep(int language, int keyboard, int key, unsigned count, int shifted, char* dst,
                   int* dstLength) override;
  void KC2LC(int language, int keyboard, int key, unsigned repeat, int scanCode, int shift, char* dst,
             int* dstLength) override;
  int LC2SC(int language, int keyboard, const char* src, char* dst) override;
  int NeedsLC2SC(int language, int keyboard) override;
  int SC2LCRange(int language, int keyboard, const char* text, int first, int last, char* dst) override;
  int SC2LC(int language, int keyboard, const char* src, char* dst) override;
  const char* GetDefaultKeyboardName(int language) override;
  int GetKeyboardType(int language, int keyboard) override;
  char* CopyKeyboardName(int language, int keyboard, char* dst) override;
  const char* GetKeyboardName(int language, int keyboard) override;
  int GetKeyboardID(int language, const char* name) override;
  int IsPhoneticKeyboard(int language, int keyboard) override;
  int IsInscriptKeyboard(int language, int keyboard) override;
  int IsKeyboardValid(int language, int keyboard) override;
  int EnumKeyboards(int language, EnumKeyboardsProc callback, void* context) override;
  int IsILLanguageID(int language) override;
  int GetFirstLanguage() override;
  double GetFontSizeRatio(int script, const char* font) override;
  void MapFontName(int script, const char* font, char* dst) override;
  int NotifyScripts(int language) override;
  void SetLogger(ILogMessage* logger) override;
  int StripAttributes(const char* src, char* dst) override;

 protected:
  // S(script, font), S0(script) and L(language): the vendor object that answers.
  CScript* ScriptObject(int script, const char* font) { return FindScriptObject(FindScriptElement(script), font); }
  CScript* FirstScriptObject(int script) { return FindScriptObject(FindScriptElement(script), nullptr); }
  CLanguage* LanguageObject(int language);
  // The run export of the vendor that made the object, or null.
  virtual SC2FCTextProc TextConverterOf(CScript*) { return nullptr; }
  void ConvertSyllable(CScript* object, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                       int wordStart, const char* font);

  ILogMessage* logger_ = nullptr;
  int cachedScript_ = 0;
  int cachedLanguage_ = 0;
  CEleArray<TLanguageEle> languages_;
  CEleArray<TScriptEle> scripts_;
  int initialised_ = 0;
  // SC2FC's zero-terminated copy of the text it converts, kept from call to call.
  std::vector<char> text_;
};
