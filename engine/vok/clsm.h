// CILSM: vok's per-client view over a manager and the font families of a
// device, with CFontMap, the sorted table of those families plus the faces
// that stand in for the scripts' missing default fonts.
#pragma once

#include <vector>

#include "common/smart_string.h"
#include "engine/clsm.h"

struct FontEntry {
  CSmartString name;
  // Empty for a family of the device; else the face to draw with instead, or
  // "-3" when there is none.
  CSmartString substitute;
  int fontType = 0;
};

class CFontMap {
 public:
  // Lookups and insertion keep the entries in ASCII case-insensitive order.
  int Find(const char* name) const;
  // Inserts at the sorted place unless an entry of that name exists; the index.
  int Insert(const FontEntry& entry);
  void RemoveAll() { entries_.clear(); }
  int GetSize() const { return static_cast<int>(entries_.size()); }
  FontEntry& operator[](int i) { return entries_[static_cast<size_t>(i)]; }

  CSmartString defaultFace;  // the answer for fonts the map does not know
  int noDevice = 0;          // no device: every font counts as present

 private:
  std::vector<FontEntry> entries_;
};

class CILSM final : public CLSM {
 public:
  CILSM() = default;
  ~CILSM() = default;
  CILSM(const CILSM&) = delete;
  CILSM& operator=(const CILSM&) = delete;

  int Init(CAppLSM* manager, HDC dc, int value) override;
  int LoadFontMap(HDC dc) override;
  CAppLSM* GetAppLSM() override { return manager_; }
  int GetValue() override { return value_; }
  const char* GetLanguageName(int language) override { return manager_->GetLanguageName(language); }
  const char* GetScriptName(int script) override;
  int GetLanguageID(const char* name) override { return manager_->GetLanguageID(name); }
  int GetLanguageScript(int language) override { return manager_->GetLanguageScript(language); }
  const char* GetDefaultUIFont(int script) override { return manager_->GetDefaultUIFont(script); }
  const char* GetDefaultFont(int script) override { return manager_->GetDefaultFont(script); }
  double GetDefaultFontSize(int script) override { return manager_->GetDefaultFontSize(script); }
  double GetDefaultUIFontSize(int script) override { return manager_->GetDefaultUIFontSize(script); }
  int GetScriptFontFlag(int script, const char* font) override { return manager_->GetScriptFontFlag(script, font); }
  int GetScriptOfFont(const char* font) override { return manager_->GetScriptOfFont(font); }
  int GetScriptLanguage(int script) override { return manager_->GetScriptLanguage(script); }
  const char* GetDefaultKeyboardName(int language) override { return manager_->GetDefaultKeyboardName(language); }
  int IsPhoneticKeyboard(int language, int keyboard) override {
    return manager_->IsPhoneticKeyboard(language, keyboard);
  }
  int IsInscriptKeyboard(int language, int keyboard) override {
    return manager_->IsInscriptKeyboard(language, keyboard);
  }
  void FC2SC(int script, const char* src, int length, char* dst, int dstSize, const char* font) override {
    manager_->FC2SC(script, src, length, dst, dstSize, font);
  }
  void SC2FC(int script, const char* src, int length, char* dst, const char* font) override {
    manager_->SC2FC(script, src, length, dst, font);
  }
  void SC2FCSyllable(int script, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                     const char* font, int wordStart) override {
    manager_->SC2FCSyllable(script, src, dst, consumed, dstLength, flag, font, wordStart);
  }
  int IsBlankChar(int script, char ch, const char* font) override { return manager_->IsBlankChar(script, ch, font); }
  char GetScriptMarkChar(int script, const char* font) override { return manager_->GetScriptMarkChar(script, font); }
  const char* GetLanguageData(int language) override { return manager_->GetLanguageData(language); }
  char GetScriptSpaceChar(int script, const char* font) override {
    return manager_->GetScriptSpaceChar(script, font);
  }
  int IsILScript(int script, const char* font) override { return manager_->IsILScript(script, font); }
  int AddFont(int script, const char* font) override;
  int EnumLanguages(EnumLanguagesProc callback, void* context) override {
    return manager_->EnumLanguages(callback, context);
  }
  int EnumFonts(int script, EnumFontsProc callback, void* context) override;
  int EnumKeyboards(int language, EnumKeyboardsProc callback, void* context) override {
    return manager_->EnumKeyboards(language, callback, context);
  }
  int AreILLanguages(int language1, int language2) override { return manager_->AreILLanguages(language1, language2); }
  int IsFontOfScript(int script, const char* font) override { return manager_->IsFontOfScript(script, font); }
  int IsLanguageOfScript(int language, int script) override {
    return manager_->IsLanguageOfScript(language, script);
  }
  int IsSameChar(int language1, char ch1, int language2, char ch2, int flag) override {
    return manager_->IsSameChar(language1, ch1, language2, ch2, flag);
  }
  int IsScriptLoaded(int script) override { return manager_->IsScriptLoaded(script); }
  int IsLanguageLoaded(int language) override { return manager_->IsLanguageLoaded(language); }
  char GetSampleChar(const char* font) override { return manager_->GetSampleChar(font); }
  const char* GetLanguageUIFont(int language) override { return GetDefaultUIFont(GetLanguageScript(language)); }
  int GetLanguageOption(int language) override { return manager_->GetLanguageOption(language); }
  int GetLanguageOptionFor(int language, char value) override {
    return manager_->GetLanguageOptionFor(language, value);
  }
  int MapFontName(int script, const char* font, char* dst) override;
  const char* GetKeyboardFile(int keyboard, int language) override;
  void FillLogFont(HDC dc, LOGFONTA* font) override;
  int IsFontInstalled(const char* font) override;
  const char* GetFontEntry(const char* font) override;

 private:
  // The face to draw a script with when its default font is not usable.
  CSmartString GetFontFace(int script);

  CFontMap map_;
  CAppLSM* manager_ = nullptr;  // borrowed
  int value_ = 0;
};
