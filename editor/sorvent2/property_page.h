// CSorventPropPage: the editor control's property page (dialog 107): the
// language, font and keyboard of the text, a preview editor of its own, the
// two font sizes, the maximum length and the flags. It reads the first
// object's properties into the dialog and applies them to every object.
#pragma once

#include <atomic>
#include <vector>

#include "editor/il_prop_page.h"

class CSorventPropPage final : public CILPropPage {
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

  void LoadObjectValues() override;
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) override;
  HRESULT OnApply() override;

  // Selects a keyboard name in the combo when it is valid for the preview's
  // language.
  void SelectKeyboard(const char* name);
  const std::vector<CSmartString>& Keyboards() const { return keyboards_; }
  bool Loaded() const { return loaded_; }
  // The preview's OnChar.
  void OnPreviewChar();

 protected:
  int OnKeyboardEnumerated(const char* name, int keyboard) override;

 private:
  void MarkDirty(bool dirty);
  // The language the combo shows, -1 when none.
  int SelectedLanguage();
  void Advise();
  void Unadvise();

  std::vector<CSmartString> keyboards_;
  bool loaded_ = false;
  IDispatch* sink_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};
