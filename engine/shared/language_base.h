// CLanguageBase: the keyboard list of a vendor language, its lookups and the
// forwarding of keyboard operations by id. The Indian languages and English
// share it.
#pragma once

#include "common/ptr_array.h"
#include "common/smart_string.h"
#include "engine/vendor.h"

// The English name of a language id 0 to 13, "" for any other.
const char* LanguageEnglishName(int languageId);

class CLanguageBase : public CLanguage {
 public:
  explicit CLanguageBase(int languageId);
  ~CLanguageBase() override;
  CLanguageBase(const CLanguageBase&) = delete;
  CLanguageBase& operator=(const CLanguageBase&) = delete;

  int KeyboardStep(int keyboardId, int keyIndex, unsigned repeat, int shift, char* output,
                   int* outputLength) override;
  void KC2LC(int keyboardId, int keyCode, unsigned repeat, int scanCode, int shift, char* output,
             int* outputLength) override;
  int IsSameChar(char a, char b, int flag) override { return a == b; }
  int SC2LCRange(int keyboardId, const char* text, int first, int last, char* output) override;
  int SC2LC(int keyboardId, const char* text, char* output) override;
  int GetKeyboardID(const char* name) override;
  const char* GetKeyboardName(int keyboardId) override;
  int NeedsLC2SC(int keyboardId) override;
  int LC2SC(int keyboardId, const char* text, char* output) override;
  int GetKeyboardType(int keyboardId) override;
  CKeyboard* GetKeyboardByType(int type) override;
  CKeyboard* GetKeyboard(int keyboardId) override;
  const char* GetLanguageName() override { return name_; }
  int GetLanguageScript() override { return scriptId_; }
  int GetLanguageID() override { return languageId_; }
  int IsKeyboardValid(int keyboardId) override;
  int EnumKeyboards(EnumKeyboardsProc callback, void* context) override;

  // Takes ownership; answers the keyboard's id.
  int AddKeyboard(CKeyboard* keyboard);
  int KeyboardCount() const { return keyboards_.GetSize(); }

 protected:
  CSmartString name_;
  CPtrArrayEx keyboards_;
  int cachedId_ = 0;
  int cachedPosition_ = 0;
  int scriptId_ = 0;
  int languageId_;
};
