// LanguagePage: what the language controls' property pages share. Each
// page lets the user pick a language, a display font of that language's
// script and a size, and edit Indian-language text in an editor control
// hosted in the page's dialog. The base owns the language, font and keyboard
// combos, the hosted editor, and one manager of the script engine for all
// languages with a per-client font view over the screen's fonts.
//
// The page logic knows nothing of COM: the hosted editor and the selected
// objects are reached through PageEditor and PageObject, which the COM page
// implements over IDispatch (and tests implement by recording).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/smart_string.h"
#include "platform/dialog.h"
#include "platform/stdctl.h"
#include "platform/wnd.h"

class CAppLSM;
class CLSM;

// The editor control hosted in a page (its automation properties by name).
class PageEditor {
 public:
  virtual ~PageEditor() = default;
  // The text as 8-bit ISCII without escapes; false when the editor answers
  // with a failure.
  virtual bool GetText(std::string* text) = 0;
  virtual bool PutText(const std::string& text) = 0;
  virtual bool ClearText() = 0;
  // ILanguage, then Language.
  virtual bool PutLanguage(LONG id) = 0;
  // Its character events (OnChar) call back; Unadvise stops them.
  virtual void Advise(std::function<void()> onChar) = 0;
  virtual void Unadvise() = 0;
};

// One object the page edits: properties by dispatch id, numbers and 8-bit
// text. A failing put answers false; its error description, when the
// object gave one, is what ErrorDescription returns.
class PageObject {
 public:
  virtual ~PageObject() = default;
  virtual bool GetNumber(LONG id, LONG* value) = 0;
  // A null string reads as no value (isNull set).
  virtual bool GetText(LONG id, std::string* value, bool* isNull) = 0;
  virtual bool PutNumber(LONG id, LONG value) = 0;
  virtual bool PutText(LONG id, const std::string& value) = 0;
  virtual bool Call(LONG id) = 0;
  virtual std::string ErrorDescription() = 0;
};

class LanguagePage {
 public:
  LanguagePage() = default;
  virtual ~LanguagePage();
  LanguagePage(const LanguagePage&) = delete;
  LanguagePage& operator=(const LanguagePage&) = delete;

  // ---- What the host of the page gives ----
  // The editor control hosted by a dialog item; null when there is none.
  virtual std::unique_ptr<PageEditor> BindEditor(HWND dialog, int itemId) = 0;
  virtual size_t ObjectCount() = 0;
  virtual PageObject* Object(size_t index) = 0;
  virtual void SetPageDirty(bool dirty) = 0;

  // ---- The dialog's procedure, Apply and EditProperty of the page ----
  // WM_INITDIALOG loads the first object's values, WM_COMMAND tracks
  // changes, WM_DESTROY lets the controls go.
  virtual INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l);
  // S_OK, or E_FAIL after the error has been shown (COM result codes).
  virtual LONG OnApply() = 0;
  // Moves the focus to the control that edits a property: S_OK, E_INVALIDARG
  // for a property without one, E_NOTIMPL where the page offers none.
  virtual LONG EditProperty(LONG dispid) = 0;

  // ---- The shared machinery ----
  // Binds the editor, takes the combos and the size edit (keyboard combo:
  // 0 for none) and the manager; 0 when a control is missing.
  int InitLanguageControls(HWND dialog, int editorId, int languageId, int fontId, int sizeId, int keyboardId);
  int ReleaseLanguageControls();
  // Each page reads its first object into the dialog, beginning with
  // InitLanguageControls.
  virtual void LoadObjectValues() = 0;
  bool SelectLanguageInCombo(LONG id);
  void OnLanguageComboChanged();
  // Refills the font combo for the current language and chooses the name
  // (null: the first font); 0 on a fault.
  int FillFontCombo(const char* name);
  // 1 (Hindi) for an empty name or one not in the list.
  LONG FindLanguageByName(const char* name) const;
  std::string FindLanguageName(LONG id) const;
  int SetHostedControlValue(const std::string* text);
  void FillKeyboardCombo(LONG id);
  int SetUpLanguageManager();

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
  // The dialog goes: the shared controls are let go, then the editor's
  // events.
  void OnDestroyDialog();
  // Advises the editor's events after loading.
  void AdviseEditor();

  // Small helpers over the dialog's controls.
  std::string ItemText(int id, size_t limit = 260) const;
  // The edit's number; nullopt when it holds none.
  std::optional<unsigned> ItemNumber(int id) const;
  bool Ticked(int id) const;
  void Tick(int id, bool on);
  // Fills a combo with entries and selects the one equal to a text; false
  // when the combo refuses an entry.
  bool FillCombo(int id, const std::vector<std::string>& entries, const std::string& select);
  void SetSpin(int id, int low, int high, int position);
  // Shows the error description of a failed put in a warning box (none
  // without a description).
  void ReportError(PageObject* object);
  LONG FocusItem(int id);

  HWND dialog_ = nullptr;
  int editorId_ = 0;
  HWND languageCombo_ = nullptr, fontCombo_ = nullptr, sizeEdit_ = nullptr, keyboardCombo_ = nullptr;
  LONG currentLanguage_ = -1;
  LONG appliedLanguage_ = -1;
  std::optional<std::string> fontName_;

 private:
  static int OnLanguageEnumerated(int id, const char* name, void* page);
  static int OnFontEnumerated(const char* name, int usable, int type, void* page);
  static int OnKeyboardEnumerated(const char* name, int id, void* page);

  std::unique_ptr<PageEditor> editor_;
  std::vector<std::pair<std::string, LONG>> languages_;
  std::vector<std::string> fonts_;
  CAppLSM* manager_ = nullptr;
  CLSM* view_ = nullptr;
  HDC screenDc_ = nullptr;
};
