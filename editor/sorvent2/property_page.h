// CSorventPropPage: the editor control's property page (dialog 107): the
// language, font and keyboard of the text, a preview editor of its own, the
// two font sizes, the maximum length and the flags. It reads the first
// object's properties into the dialog and applies them to every object.
#pragma once

#include <memory>
#include <vector>

#include "common/smart_string.h"
#include "editor/il_prop_page.h"
#include "editor/sorvent_ctl2.h"
#include "platform/com/control.h"

// The page reaches its preview editor and its objects through ISorventCtl2.
class CSorventPropPage final : public platform::com::PropertyPageBase, public CILPropPage {
 public:
  // The dialog's controls.
  enum {
    kDialog = 107,
    kMultiline = 203,
    kNumeric = 204,
    kLanguage = 206,
    kILSize = 207,
    kEngSize = 208,
    kBorder = 209,
    kStatic = 210,
    kMaxLength = 211,
    kILSpin = 212,
    kEngSpin = 213,
    kMaxSpin = 214,
    kEditor = 215,
    kKeyboard = 217,
    kFont = 219,
    kSizeEdit = 220,
    kSizeSpin = 221,
    kEnabled = 222,
    kVertical = 223,
    kHorizontal = 224,
  };

  CSorventPropPage();
  ~CSorventPropPage() override;
  // Pages alive in the module (DllCanUnloadNow).
  static long Alive();

  using CILPropPage::Dialog;

  std::unique_ptr<PageEditor> BindEditor(HWND dialog, int itemId) override;
  void LoadObjectValues() override;
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) override;
  HRESULT OnApply() override;

  // Selects a keyboard name in the combo when it is valid for the preview's
  // language.
  void SelectKeyboard(const char* name);
  const std::vector<CSmartString>& Keyboards() const { return keyboards_; }
  bool Loaded() const { return loaded_; }

 protected:
  void OnCommand(int id, int code, HWND control) override;
  // The preview's OnChar.
  void OnEditorChar() override { MarkDirty(true); }
  int OnKeyboardEnumerated(const char* name, int keyboard) override;

 private:
  void MarkDirty(bool dirty);
  // The language the combo shows, -1 when none.
  int SelectedLanguage();
  // The preview editor's own interface; null without one.
  ISorventCtl2* Preview() const;

  std::vector<CSmartString> keyboards_;
  bool loaded_ = false;
};
