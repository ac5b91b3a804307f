// CILPropPage: what every Indian-language property page shares (the editor
// control's page and the language controls' pages): an editor control hosted
// in the page's dialog (by the class id of Sorvent2), a language combo filled
// from the script engine, a font combo of the chosen language's fonts, a
// font-size edit and, when the page has one, a keyboard combo. It binds one
// manager for all languages and one per-client font view through the vok
// binding (editor/halv_lsm_stub.h) each time its dialog is made, and gives
// them back when the dialog goes.
//
// Faults inside calls to the manager, the font view or the editor end the
// operation with its failure result; nothing is shown to the user.
#pragma once

#include <string>
#include <vector>

#include "common/smart_string.h"
#include "editor/sorvent_ctl2.h"
#include "platform/com/control.h"

class CAppLSM;
class CLSM;

class CILPropPage : public platform::com::PropertyPageBase {
 public:
  struct Language {
    CSmartString name;
    int id;
  };

  CILPropPage(HMODULE module, int dialogId, const std::string& title);
  ~CILPropPage() override;

  // Binds the dialog's editor and controls and fills the language combo;
  // nonzero when the dialog holds all required controls (a keyboard combo id
  // of 0: the page has none).
  virtual int InitLanguageControls(HWND dialog, int editorId, int languageId, int fontId, int sizeId, int keyboardId);
  virtual int ReleaseLanguageControls();
  // Reads the properties of the first object into the dialog; begins with
  // InitLanguageControls.
  virtual void LoadObjectValues() = 0;

  // Selects a language of the list in the combo, makes it current and tells
  // the editor; false (nothing changed) for a language the list lacks.
  bool SelectLanguageInCombo(int id);
  void OnLanguageComboChanged();
  // Refills the font combo for the current language and chooses name (or
  // the first font); 0 on a fault.
  int FillFontCombo(const char* name);
  // 1 (Hindi) for an empty name or one not in the list.
  int FindLanguageByName(const char* name) const;
  CSmartString FindLanguageName(int id) const;
  int SetHostedControlValue(BSTR text);
  void FillKeyboardCombo(int id);
  int SetUpLanguageManager();
  static HRESULT GetHostedEditor(HWND dialog, int id, REFIID iid, void** out);

  ISorventCtl2* Editor() const { return editor_; }
  int CurrentLanguage() const { return currentLanguage_; }
  BSTR ChosenFont() const { return fontName_; }
  const std::vector<Language>& Languages() const { return languages_; }
  const std::vector<CSmartString>& Fonts() const { return fonts_; }
  CAppLSM* Manager() const { return manager_; }

 protected:
  // Enumeration steps; each answers 1 so that the enumeration goes on.
  virtual int OnLanguageEnumerated(int id, const char* name);
  virtual int OnFontEnumerated(const char* name);
  virtual int OnKeyboardEnumerated(const char* name, int keyboard);

  ISorventCtl2* editor_ = nullptr;
  std::vector<Language> languages_;
  std::vector<CSmartString> fonts_;
  int currentLanguage_ = -1;
  int appliedLanguage_ = -1;
  BSTR fontName_ = nullptr;
  HWND languageCombo_ = nullptr, fontCombo_ = nullptr, sizeEdit_ = nullptr, keyboardCombo_ = nullptr;
  CAppLSM* manager_ = nullptr;
  CLSM* fontView_ = nullptr;
  HDC screen_ = nullptr;
};
