// CILPropPage: what every Indian-language property page shares (the editor
// control's page and the language controls' pages): an editor control hosted
// in the page's dialog (by the class id of Sorvent2), a language combo filled
// from the script engine, a font combo of the chosen language's fonts, a
// font-size edit and, when the page has one, a keyboard combo. It binds one
// manager for all languages and one per-client font view through the vok
// binding (editor/halv_lsm_stub.h) each time its dialog is made, and gives
// them back when the dialog goes.
//
// The page logic knows nothing of how its host reaches the hosted editor:
// BindEditor gives it as a PageEditor (the editor control's page works
// through ISorventCtl2, the language controls' pages through IDispatch).
// How a page reaches its objects is the page's own business.
//
// Faults inside calls to the manager, the font view or the editor end the
// operation with its failure result; nothing is shown to the user.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/automation.h"
#include "platform/dialog.h"
#include "platform/wnd.h"

class CAppLSM;
class CLSM;

// The editor control hosted in a page. Its character events (OnChar) come
// through the control's connection point, the same for every host.
class PageEditor {
 public:
  // Holds a reference to the control.
  explicit PageEditor(IUnknown* control);
  virtual ~PageEditor();
  PageEditor(const PageEditor&) = delete;
  PageEditor& operator=(const PageEditor&) = delete;

  // The text as the page hands it on; false when the editor answers with a
  // failure.
  virtual bool GetText(std::string* text) = 0;
  virtual bool PutText(const std::string& text) = 0;
  virtual bool ClearText() = 0;
  // ILanguage, then Language.
  virtual bool PutLanguage(LONG id) = 0;

  // OnChar calls back until Unadvise (or the end of this object).
  void Advise(std::function<void()> onChar);
  void Unadvise();

 private:
  class Events;
  IUnknown* control_;
  IConnectionPoint* point_ = nullptr;
  Events* sink_ = nullptr;
  DWORD cookie_ = 0;
};

class CILPropPage {
 public:
  CILPropPage() = default;
  virtual ~CILPropPage();
  CILPropPage(const CILPropPage&) = delete;
  CILPropPage& operator=(const CILPropPage&) = delete;

  // ---- What the host of the page gives ----
  // The editor control hosted by a dialog item; null when there is none.
  virtual std::unique_ptr<PageEditor> BindEditor(HWND dialog, int itemId) = 0;

  // ---- The dialog's procedure ----
  // WM_INITDIALOG loads the first object's values and advises the editor,
  // WM_COMMAND goes to OnCommand, WM_DESTROY lets the controls go.
  virtual INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l);

  // ---- The shared machinery ----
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
  bool SelectLanguageInCombo(LONG id);
  void OnLanguageComboChanged();
  // Refills the font combo for the current language and chooses name (null:
  // the first font); 0 on a fault.
  int FillFontCombo(const char* name);
  // 1 (Hindi) for an empty name or one not in the list.
  LONG FindLanguageByName(const char* name) const;
  std::string FindLanguageName(LONG id) const;
  // Puts a text into the editor; null does nothing.
  int SetHostedControlValue(const std::string* text);
  void FillKeyboardCombo(LONG id);
  int SetUpLanguageManager();
  // The control hosted in a dialog item, asked for an interface; E_FAIL for
  // a missing item or control.
  static HRESULT GetHostedEditor(HWND dialog, int id, REFIID iid, void** out);

  LONG CurrentLanguage() const { return currentLanguage_; }
  // The font chosen in the font combo; nullopt when none is held.
  const std::optional<std::string>& ChosenFont() const { return fontName_; }
  const std::vector<std::pair<std::string, LONG>>& Languages() const { return languages_; }
  PageEditor* Editor() const { return editor_.get(); }
  HWND Dialog() const { return dialog_; }

 protected:
  // A command of a control of the dialog.
  virtual void OnCommand(int id, int code, HWND control) {}
  // The editor raised OnChar.
  virtual void OnEditorChar() {}
  // Enumeration steps; each answers 1 so that the enumeration goes on.
  virtual int OnLanguageEnumerated(int id, const char* name);
  virtual int OnFontEnumerated(const char* name);
  virtual int OnKeyboardEnumerated(const char* name, int keyboard);
  // The dialog goes: the shared controls are let go, then the editor's
  // events.
  void OnDestroyDialog();
  // Advises the editor's events after loading.
  void AdviseEditor();

  // Small helpers over the dialog's controls.
  // An item's text, cut to limit bytes.
  std::string ItemText(int id, size_t limit = 260) const;
  // The edit's number; nullopt when it holds none.
  std::optional<unsigned> ItemNumber(int id) const;
  bool Ticked(int id) const;
  void Tick(int id, bool on);
  // Fills a combo with entries and selects the one equal to a text; false
  // when the combo refuses an entry.
  bool FillCombo(int id, const std::vector<std::string>& entries, const std::string& select);
  void SetSpin(int id, int low, int high, int position);

  HWND dialog_ = nullptr;
  HWND languageCombo_ = nullptr, fontCombo_ = nullptr, sizeEdit_ = nullptr, keyboardCombo_ = nullptr;
  LONG currentLanguage_ = -1;
  LONG appliedLanguage_ = -1;
  std::optional<std::string> fontName_;
  CAppLSM* manager_ = nullptr;

 private:
  std::unique_ptr<PageEditor> editor_;
  std::vector<std::pair<std::string, LONG>> languages_;
  std::vector<std::string> fonts_;
  CLSM* view_ = nullptr;
  HDC screenDc_ = nullptr;
};
