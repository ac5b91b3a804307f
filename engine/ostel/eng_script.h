// CEngScript: the English script. English text is its own script code and its
// own font code, so the conversions copy; the fonts come from "lsm.ini".
#pragma once

#include "common/ptr_array.h"
#include "common/smart_string.h"
#include "engine/vendor.h"

// A new object holds no font names and an empty exclusion list, so OwnsFont would claim every
// face. Init has to answer 1 first, which it does only when "lsm.ini" opens and gives both default
// fonts.
class CEngScript : public CScript {
 public:
  CEngScript() = default;
  ~CEngScript() override = default;
  CEngScript(const CEngScript&) = delete;
  CEngScript& operator=(const CEngScript&) = delete;

  int Init(ILogMessage* log, const CSmartString& folder) override;
  int OwnsFont(const char* font, int* flag) override;
  int GetScriptFontFlag() override { return 1; }
  int IsBlankChar(char ch) override;
  // 0xB6 and 0xB7 lie above 127, so where char is signed these marks come back negative; compare
  // them as char, not with the plain integer.
  char GetScriptMarkChar() override { return static_cast<char>(0xB6); }
  char GetScriptSpaceChar() override { return static_cast<char>(0xB7); }
  int IsILScript() override { return 0; }
  void SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag, int mode,
                     const char* font) override;
  void FC2SC(const char* source, int length, char* output, int outputSize, const char* font) override;
  const char* GetDefaultFont() override { return defaultFont_; }
  const char* GetDefaultUIFont() override { return defaultUIFont_; }
  float GetDefaultFontSize() override { return 12.0f; }
  float GetDefaultUIFontSize() override { return 8.0f; }
  char GetSampleChar(const char* font) override { return 'A'; }
  int HasReverseConverter() override { return 1; }
  float GetFontSizeRatio() override { return 0.7f; }
  void MapFontName(const char* name, char* output) override;
  int GetVendor() override { return vendor_; }
  void SetVendor(int value) override { vendor_ = value; }
  void AddExtraFont(const char* font) override {}
  void Notify() override {}

 private:
  // Kept for the caller alone: no other method here reads it.
  int vendor_ = 0;
  CSmartString defaultFont_;
  CSmartString defaultUIFont_;
  // Filled by Init from excludefont1, excludefont2 and so on up to the first missing number, so a
  // gap hides the later entries.
  CSTLStringArray excludeFonts_;
};
