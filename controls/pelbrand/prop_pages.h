// The property pages of the language controls: CheckProp (the check box),
// ListProp (the list box) and ILButtonPropPage (the button), each a dialog of
// this module with the hosted editor and the shared language machinery of
// CILPropPage. The host of a page (the COM page) gives the editor, the
// objects and the dirty state.
#pragma once

#include <optional>
#include <string>

#include "editor/il_prop_page.h"
#include "platform/stdctl.h"

// The dialogs and strings of the pages, registered for a module once.
namespace pageres {
constexpr int kCheckDialog = 107, kListDialog = 122, kButtonDialog = 127;
constexpr UINT kCheckTitle = 103, kCheckHelp = 104, kCheckDoc = 105;
constexpr UINT kListTitle = 118, kListHelp = 119, kListDoc = 120;
constexpr UINT kButtonTitle = 123, kButtonHelp = 124, kButtonDoc = 125;
constexpr UINT kItemIndexErrorString = 128;
void Register(HMODULE module);
}  // namespace pageres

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

// What the three pages share beyond the base: what their host gives (the
// selected objects, the dirty state), Apply and EditProperty, their
// controls' ids and the properties of the language, font and text they
// edit.
class PelbrandPage : public CILPropPage {
 public:
  virtual size_t ObjectCount() = 0;
  virtual PageObject* Object(size_t index) = 0;
  virtual void SetPageDirty(bool dirty) = 0;
  // S_OK, or E_FAIL after the error has been shown (COM result codes).
  virtual LONG OnApply() = 0;
  // Moves the focus to the control that edits a property: S_OK, E_INVALIDARG
  // for a property without one, E_NOTIMPL where the page offers none.
  virtual LONG EditProperty(LONG dispid) = 0;

 protected:
  struct Ids {
    LONG language, fontName, fontSize, text;  // the object's dispids
    int editor, languageCombo, fontCombo, sizeEdit, sizeSpin;
  };
  explicit PelbrandPage(const Ids& ids) : ids_(ids) {}
  // The language controls and the first object's language, size, font and
  // text; false when the dialog lacks a control.
  bool LoadLanguageValues(PageObject* object);
  // The language (when the combo holds one), the size, the font and the
  // caption, in this order; false when Apply stops (the error shown).
  bool ApplyLanguageValues(PageObject* object);
  // Shows the error description of a failed put in a warning box (none
  // without a description).
  void ReportError(PageObject* object);
  LONG FocusItem(int id);

  Ids ids_;
};

class CheckProp : public PelbrandPage {
 public:
  CheckProp();
  enum : int { kEditor = 213, kLanguage = 208, kFont = 250, kSize = 261, kSpin = 262, kChecked = 232,
               kAppearance = 212, kTristate = 231, kEnabled = 207 };
  void LoadObjectValues() override;
  LONG OnApply() override;
  LONG EditProperty(LONG dispid) override;

 protected:
  void OnCommand(int id, int code, HWND control) override;
  void OnEditorChar() override { SetPageDirty(true); }
};

class ILButtonPropPage : public PelbrandPage {
 public:
  ILButtonPropPage();
  enum : int { kEditor = 245, kLanguage = 243, kFont = 241, kSize = 259, kSpin = 260, kEnabled = 247 };
  void LoadObjectValues() override;
  LONG OnApply() override;
  LONG EditProperty(LONG dispid) override;

 protected:
  void OnCommand(int id, int code, HWND control) override;
  void OnEditorChar() override { SetPageDirty(true); }

 private:
  bool loaded_ = false;
};

// The list box's page applies only the settings the user touched: each
// setting has its new value, the value this page last applied (none at
// first, so that any first change counts) and a change mark.
class ListProp : public PelbrandPage {
 public:
  ListProp();
  enum : int { kEditor = 249, kLanguage = 251, kFont = 254, kSize = 257, kSizeSpin = 258, kColumns = 252,
               kColumnsSpin = 253, kSort = 246, kBorder = 244, kEnabled = 248, kHScroll = 239, kVScroll = 238,
               kNoIntHeight = 242, kSelection = 255 };
  enum Setting { kSortSetting, kLanguageSetting, kFontSizeSetting, kFontNameSetting, kSelectionSetting, kTextSetting,
                 kEnabledSetting, kVScrollSetting, kHScrollSetting, kBorderSetting, kNoIntHeightSetting,
                 kColumnsSetting, kSettings };
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) override;
  void LoadObjectValues() override;
  LONG OnApply() override;
  LONG EditProperty(LONG dispid) override;
  bool Marked(Setting s) const { return marks_[s]; }

 protected:
  void OnCommand(int id, int code, HWND control) override;
  void OnEditorChar() override { Mark(kTextSetting, true); }

 private:
  // Marks a number setting when its new value differs from the applied one.
  void Track(Setting s, LONG value);
  void Mark(Setting s, bool on);
  // The marked settings put to one object, typed the editor's items; false
  // when one that stops Apply failed. reloadEditor: the editor shows this
  // object's items afterwards.
  bool ApplyTo(PageObject* object, const std::string& typed, bool reloadEditor);

  LONG values_[kSettings] = {};
  std::optional<LONG> applied_[kSettings];
  bool marks_[kSettings] = {};
};
