/*
 * Runs the editor control's property page: it registers the dialog template, loads the first
 * selected object's properties into the dialog and, on Apply, writes the dialog's values to the
 * selected objects. Text and keyboard pass through a live preview editor hosted in the dialog,
 * which PreviewEditor wraps; the other values are read from the plain controls. Loading has to
 * finish before ordinary control notifications count as the user's changes, and loaded_ marks that
 * point.
 */
#include "property_page.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "platform/module.h"
#include "platform/stdctl.h"
#include "resources.h"

using platform::com::Variant;

namespace {

// Pages now in existence, counted by constructor and destructor and reported by Alive; atomic so
// that pages on different threads count correctly.
std::atomic<long> g_pages{0};

HMODULE Module() {
  // The address of a static object lies inside the module this code is linked into, so the lookup
  // finds that module even when it is a DLL in another program's process.
  static const int anchor = 0;
  return platform::ModuleFromAddress(&anchor);
}

// Dialog 107 in dialog units ("MS Sans Serif" 8), the controls in their
// order. The preview editor starts from the template's persisted properties.
DialogTemplate PageTemplate() {
  DialogTemplate t;
  t.style = DS_CONTROL | WS_CHILD;
  t.cx = 291;
  t.cy = 269;
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  // UDS_AUTOBUDDY ties a spin button to the control just before it in the window order, so each
  // spin item below must directly follow its edit box.
  const DWORD spin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  const std::string preview =
      "Text=\nEngFontSize=16\nILanguage=1\nILFontSize=0\nMaxLength=0\nStatic=0\nSingleLine=0\nBorder=1\n"
      "Numeric=0\nEnabled=1\nScrollBars=0\nILFont=16777215\nILKeyboard=0\nBGColor=16777215\nTextColor=0\n"
      "DefLanguage=1\nPersistFilename=\nEngFont=\nLocked=0\n";
  // The hidden "F&ont size" label, edit and spin are still created, since LoadObjectValues passes
  // kSizeEdit to InitLanguageControls. The combo boxes sort their entries, so code that selects
  // one goes by its text and not by the order of adding.
  t.items = {
      {"STATIC", "&Language:", -1, WS_VISIBLE, 0, 7, 9, 48, 8, ""},
      {"COMBOBOX", "", CSorventPropPage::kLanguage, tab | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0, 58, 7, 110, 120, ""},
      {"STATIC", "Font:", -1, WS_VISIBLE, 0, 7, 26, 48, 8, ""},
      {"COMBOBOX", "", CSorventPropPage::kFont, tab | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 0, 58, 24, 110, 120, ""},
      {"STATIC", "&Text", -1, WS_VISIBLE, 0, 7, 47, 48, 8, ""},
      {"{C630B9CF-484A-11D5-A46A-00105A9CC418}", "", CSorventPropPage::kEditor, tab, 0, 7, 57, 277, 90, preview},
      {"STATIC", "&Keyboard:", -1, WS_VISIBLE, 0, 7, 157, 48, 8, ""},
      {"COMBOBOX", "", CSorventPropPage::kKeyboard, tab | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0, 58, 155, 110,
       80, ""},
      {"STATIC", "F&ont size:", -1, 0, 0, 176, 157, 40, 8, ""},
      {"EDIT", "", CSorventPropPage::kSizeEdit, WS_BORDER | ES_NUMBER, 0, 218, 155, 30, 12, ""},
      {"msctls_updown32", "Spin4", CSorventPropPage::kSizeSpin, spin & ~WS_VISIBLE, 0, 248, 155, 10, 12, ""},
      {"BUTTON", "&Font Size", -1, WS_VISIBLE | BS_GROUPBOX, 0, 176, 0, 108, 46, ""},
      {"STATIC", "&India language", -1, WS_VISIBLE, 0, 182, 14, 56, 8, ""},
      {"EDIT", "", CSorventPropPage::kILSize, tab | WS_BORDER | ES_NUMBER, 0, 240, 12, 30, 12, ""},
      {"msctls_updown32", "", CSorventPropPage::kILSpin, spin, 0, 270, 12, 10, 12, ""},
      {"STATIC", "&English ", -1, WS_VISIBLE, 0, 182, 30, 56, 8, ""},
      {"EDIT", "", CSorventPropPage::kEngSize, tab | WS_BORDER | ES_NUMBER, 0, 240, 28, 30, 12, ""},
      {"msctls_updown32", "", CSorventPropPage::kEngSpin, spin, 0, 270, 28, 10, 12, ""},
      {"STATIC", "&Max Length :", -1, WS_VISIBLE, 0, 7, 176, 48, 8, ""},
      {"EDIT", "", CSorventPropPage::kMaxLength, tab | WS_BORDER, 0, 58, 174, 40, 12, ""},
      {"msctls_updown32", "", CSorventPropPage::kMaxSpin, spin, 0, 98, 174, 10, 12, ""},
      {"BUTTON", "&Static", CSorventPropPage::kStatic, tab | BS_AUTOCHECKBOX, 0, 7, 196, 80, 10, ""},
      {"BUTTON", "&Border", CSorventPropPage::kBorder, tab | BS_AUTOCHECKBOX, 0, 7, 210, 80, 10, ""},
      {"BUTTON", "&Numeric", CSorventPropPage::kNumeric, tab | BS_AUTOCHECKBOX, 0, 7, 224, 80, 10, ""},
      {"BUTTON", "&Multiline", CSorventPropPage::kMultiline, tab | BS_AUTOCHECKBOX, 0, 7, 238, 80, 10, ""},
      {"STATIC", "( Set to '0' for Unlimited length)", -1, WS_VISIBLE, 0, 112, 176, 140, 8, ""},
      {"BUTTON", "Enabled", CSorventPropPage::kEnabled, tab | BS_AUTOCHECKBOX, 0, 112, 196, 100, 10, ""},
      {"BUTTON", "&Vertical Scroll Bar", CSorventPropPage::kVertical, tab | BS_AUTOCHECKBOX, 0, 112, 210, 100, 10, ""},
      {"BUTTON", "&Horizontal Scroll Bar", CSorventPropPage::kHorizontal, tab | BS_AUTOCHECKBOX, 0, 112, 224, 100,
       10, ""},
  };
  return t;
}

// The constant exists for its initialiser, which registers the template while the module is being
// loaded, ahead of any page that asks for the dialog.
const bool g_registered = [] {
  platform::RegisterDialogTemplate(Module(), CSorventPropPage::kDialog, PageTemplate());
  return true;
}();

// The preview editor: its text goes to the objects as it stands, with its
// language switches, since they are editor controls too.
class PreviewEditor final : public PageEditor {
 public:
  // Takes over the caller's reference: there is no AddRef here, and the destructor's Release gives
  // that reference back.
  explicit PreviewEditor(ISorventCtl2* control) : PageEditor(control), control_(control) {}
  ~PreviewEditor() override { control_->Release(); }
  ISorventCtl2* Control() const { return control_; }

  bool GetText(std::string* text) override {
    BSTR b = nullptr;
    const bool ok = SUCCEEDED(control_->get_Text(&b));
    CSmartString narrow;
    to_narrow(b, narrow);
    FreeBSTR(&b);
    // The caller's string is touched only on success. The BSTR is ours to free either way, once it
    // has been narrowed.
    if (ok) *text = static_cast<const char*>(narrow);
    return ok;
  }
  bool PutText(const std::string& text) override {
    BSTR b = nullptr;
    to_wide(text.c_str(), &b);
    // An argument passed in stays the caller's under COM's rules, so it is freed here after the
    // call.
    const bool ok = SUCCEEDED(control_->put_Text(b));
    FreeBSTR(&b);
    return ok;
  }
  bool ClearText() override { return SUCCEEDED(control_->ClearText()); }
  bool PutLanguage(LONG id) override {
    // Both properties are set even if the first call fails; the result is true only when both
    // succeeded.
    const bool il = SUCCEEDED(control_->put_ILanguage(id));
    return SUCCEEDED(control_->put_Language(id)) && il;
  }

 private:
  ISorventCtl2* control_;
};

// The object's property through its interface; fallback when it fails.
long GetLong(ISorventCtl2* o, HRESULT (ISorventCtl2::*get)(long*), long fallback) {
  long v = fallback;
  return SUCCEEDED((o->*get)(&v)) ? v : fallback;
}

}  // namespace

CSorventPropPage::CSorventPropPage() : PropertyPageBase(Module(), kDialog, kProductName) { ++g_pages; }

CSorventPropPage::~CSorventPropPage() { --g_pages; }

long CSorventPropPage::Alive() { return g_pages; }

std::unique_ptr<PageEditor> CSorventPropPage::BindEditor(HWND dialog, int itemId) {
  ISorventCtl2* preview = nullptr;
  // Without a usable preview the page goes on with a null editor, which is why callers of Preview
  // test its result.
  if (FAILED(GetHostedEditor(dialog, itemId, IID_ISorventCtl2, reinterpret_cast<void**>(&preview))) || !preview)
    return nullptr;
  return std::make_unique<PreviewEditor>(preview);
}

// The cast holds because BindEditor makes no other kind of editor. The pointer is borrowed from
// the PreviewEditor, so callers must not release it.
ISorventCtl2* CSorventPropPage::Preview() const {
  auto* preview = static_cast<PreviewEditor*>(Editor());
  return preview ? preview->Control() : nullptr;
}

// Takes one name of the keyboard enumeration into the combo box and into the page's own list. Null
// and empty names are skipped, with the same answer of 1 as for the others.
int CSorventPropPage::OnKeyboardEnumerated(const char* name, int) {
  if (!name || !*name) return 1;
  if (keyboardCombo_) SendMessageA(keyboardCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  keyboards_.emplace_back(name);
  return 1;
}

void CSorventPropPage::SelectKeyboard(const char* name) {
  if (!name || !*name || !manager_ || !keyboardCombo_) return;
  ISorventCtl2* preview = Preview();
  // The keyboard is judged against the preview's Indian language, or language 1 when there is no
  // preview or it does not answer.
  const long language = preview ? GetLong(preview, &ISorventCtl2::get_ILanguage, 1) : 1;
  const int keyboard = manager_->GetKeyboardID(static_cast<int>(language), name);
  if (manager_->IsKeyboardValid(static_cast<int>(language), keyboard))
    SendMessageA(keyboardCombo_, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
}

void CSorventPropPage::MarkDirty(bool dirty) { SetDirty(dirty); }

int CSorventPropPage::SelectedLanguage() {
  const std::string name = ItemText(kLanguage, 14);
  // -1 means no language is chosen, which OnApply keeps apart from language 0.
  return name.empty() ? -1 : FindLanguageByName(name.c_str());
}

void CSorventPropPage::LoadObjectValues() {
  if (Objects().empty()) return;
  ISorventCtl2* o = nullptr;
  // Only the first object is read, so with several selected the page shows that one's values,
  // while OnApply writes to them all.
  if (FAILED(Objects()[0]->QueryInterface(IID_ISorventCtl2, reinterpret_cast<void**>(&o)))) return;
  try {
    HWND d = Dialog();
    // If the language controls cannot be set up, the language, keyboard and font steps are skipped
    // and the rest is still loaded.
    const bool shown = d && InitLanguageControls(d, kEditor, kLanguage, kFont, kSizeEdit, kKeyboard);
    const long language = GetLong(o, &ISorventCtl2::get_ILanguage, 1);
    if (shown) SelectLanguageInCombo(static_cast<int>(language));
    BSTR text = nullptr;
    if (SUCCEEDED(o->get_ILKeyboard(&text)) && shown) {
      CSmartString name;
      to_narrow(text, name);
      SelectKeyboard(name);
    }
    // The same variable receives the next property, so each string is freed before the next getter
    // overwrites it.
    FreeBSTR(&text);
    if (shown && fontCombo_ && SUCCEEDED(o->get_ILFont(&text))) {
      CSmartString name;
      to_narrow(text, name);
      FillFontCombo(name);
    }
    FreeBSTR(&text);
    if (SUCCEEDED(o->get_Text(&text)) && text) {
      CSmartString narrow;
      to_narrow(text, narrow);
      const std::string value = static_cast<const char*>(narrow);
      SetHostedControlValue(&value);
    }
    FreeBSTR(&text);
    SetDlgItemInt(d, kEngSize, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_EngFontSize, 0)), TRUE);
    SetDlgItemInt(d, kILSize, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_ILFontSize, 0)), TRUE);
    SetDlgItemInt(d, kMaxLength, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_MaxLength, 0)), TRUE);
    Tick(kStatic, GetLong(o, &ISorventCtl2::get_Static, 0) != 0);
    Tick(kEnabled, GetLong(o, &ISorventCtl2::get_Enabled, 0) != 0);
    // The box states the opposite of the property: SingleLine 0 ticks Multiline. OnApply turns it
    // round again.
    Tick(kMultiline, GetLong(o, &ISorventCtl2::get_SingleLine, 0) == 0);
    Tick(kBorder, GetLong(o, &ISorventCtl2::get_Border, 0) != 0);
    Tick(kNumeric, GetLong(o, &ISorventCtl2::get_Numeric, 0) != 0);
    short bars = 0;
    o->get_ScrollBars(&bars);
    // ScrollBars is 0 for none, 1 for horizontal, 2 for vertical and 3 for both.
    Tick(kHorizontal, bars == 1 || bars == 3);
    Tick(kVertical, bars == 2 || bars == 3);
    // Set last, because filling the edit boxes above raises EN_UPDATE, which OnCommand would
    // otherwise take for the user's typing. An exception on the way leaves it false, and the
    // interface is still released below.
    loaded_ = true;
  } catch (...) {
  }
  o->Release();
}

HRESULT CSorventPropPage::OnApply() {
  HWND d = Dialog();
  if (!d) return S_OK;
  BSTR text = nullptr, keyboard = nullptr;
  // Both strings stay null without a preview, and the loop then leaves those two properties as
  // they are.
  if (ISorventCtl2* preview = Preview()) {
    preview->get_Text(&text);
    preview->get_ILKeyboard(&keyboard);
  }
  const int language = SelectedLanguage();
  BSTR font = nullptr;
  if (fontCombo_) to_wide(ItemText(kFont, 259).c_str(), &font);
  // An empty box reads as 0, which for the maximum length means unlimited, as the dialog's own
  // note says.
  const long engSize = std::atol(ItemText(kEngSize, 31).c_str());
  const long ilSize = std::atol(ItemText(kILSize, 31).c_str());
  const long maxLength = std::atol(ItemText(kMaxLength, 31).c_str());
  auto ticked = [&](int id) { return Ticked(id) ? 1L : 0L; };
  for (IUnknown* object : Objects()) {
    ISorventCtl2* o = nullptr;
    // An object without this interface is passed over and the remaining ones are still updated.
    if (FAILED(object->QueryInterface(IID_ISorventCtl2, reinterpret_cast<void**>(&o)))) continue;
    if (text) o->put_Text(text);
    if (keyboard) o->put_ILKeyboard(keyboard);
    // A positive id sets the Indian language, 0 changes only the default language, and -1, nothing
    // chosen, changes neither.
    if (language > 0)
      o->put_ILanguage(language);
    else if (language == 0)
      o->put_DefLanguage(0);
    if (font) o->put_ILFont(font);
    o->put_EngFontSize(engSize);
    o->put_ILFontSize(ilSize);
    o->put_MaxLength(maxLength);
    o->put_Static(ticked(kStatic));
    o->put_Enabled(ticked(kEnabled));
    o->put_Border(ticked(kBorder));
    o->put_Numeric(ticked(kNumeric));
    o->put_SingleLine(ticked(kMultiline) ? 0 : 1);
    // The reverse of the loading step: horizontal adds 1 and vertical 2, so both ticked give 3.
    o->put_ScrollBars(static_cast<short>(ticked(kHorizontal) + 2 * ticked(kVertical)));
    o->Release();
  }
  FreeBSTR(&text);
  FreeBSTR(&keyboard);
  FreeBSTR(&font);
  return S_OK;
}

INT_PTR CSorventPropPage::OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  // Resets the page's own state before the base class handles the message, so a dialog created
  // later starts with no keyboard names and ignores ordinary edits until its values are loaded.
  if (message == WM_DESTROY) {
    keyboards_.clear();
    loaded_ = false;
  }
  return CILPropPage::OnMessage(dialog, message, w, l);
}

void CSorventPropPage::OnCommand(int id, int code, HWND) {
  // A notification code has a meaning only together with the kind of control that sent it, so a
  // click code from one of the three combo boxes is not counted as a button click.
  const bool combo = id == kLanguage || id == kFont || id == kKeyboard;
  if (loaded_ && ((code == BN_CLICKED && !combo) || code == CBN_SELENDOK || code == EN_UPDATE)) MarkDirty(true);
  if (code == CBN_SELENDOK && id == kLanguage) {
    OnLanguageComboChanged();
    MarkDirty(true);
  } else if (code == CBN_SELENDOK && id == kKeyboard) {
    const std::string name = ItemText(kKeyboard, 259);
    SelectKeyboard(name.c_str());
    // The choice has to reach the preview, because OnApply takes the keyboard from there and not
    // from the combo box.
    ISorventCtl2* preview = Preview();
    if (!name.empty() && preview) {
      BSTR b = nullptr;
      to_wide(name.c_str(), &b);
      preview->put_ILKeyboard(b);
      FreeBSTR(&b);
    }
    MarkDirty(true);
  } else if ((code == CBN_SELENDOK && id == kFont) || (code == EN_CHANGE && id == kSizeEdit)) {
    MarkDirty(true);
  }
}
