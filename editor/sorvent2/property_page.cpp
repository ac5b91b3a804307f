#include "property_page.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "platform/module.h"
#include "platform/stdctl.h"
#include "resources.h"

using platform::com::Variant;

namespace {

std::atomic<long> g_pages{0};

HMODULE Module() {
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
  const DWORD spin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  const std::string preview =
      "Text=\nEngFontSize=16\nILanguage=1\nILFontSize=0\nMaxLength=0\nStatic=0\nSingleLine=0\nBorder=1\n"
      "Numeric=0\nEnabled=1\nScrollBars=0\nILFont=16777215\nILKeyboard=0\nBGColor=16777215\nTextColor=0\n"
      "DefLanguage=1\nPersistFilename=\nEngFont=\nLocked=0\n";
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

const bool g_registered = [] {
  platform::RegisterDialogTemplate(Module(), CSorventPropPage::kDialog, PageTemplate());
  return true;
}();

// Hears the preview editor's events: a character marks the page dirty.
class PreviewSink final : public IDispatch {
 public:
  explicit PreviewSink(CSorventPropPage* page) : page_(page) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__ISorventCtl2Events) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id == kEventOnChar && page_) page_->OnPreviewChar();
    return S_OK;
  }

 private:
  CSorventPropPage* page_;
  ULONG refs_ = 1;
};

std::string ItemText(HWND dialog, int id, int size) {
  std::string text(static_cast<size_t>(size), '\0');
  GetDlgItemTextA(dialog, id, text.data(), size);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The object's property through its interface; fallback when it fails.
long GetLong(ISorventCtl2* o, HRESULT (ISorventCtl2::*get)(long*), long fallback) {
  long v = fallback;
  return SUCCEEDED((o->*get)(&v)) ? v : fallback;
}

}  // namespace

CSorventPropPage::CSorventPropPage() : CILPropPage(Module(), kDialog, kProductName) { ++g_pages; }

CSorventPropPage::~CSorventPropPage() {
  Unadvise();
  --g_pages;
}

long CSorventPropPage::Alive() { return g_pages; }

int CSorventPropPage::OnKeyboardEnumerated(const char* name, int) {
  if (!name || !*name) return 1;
  if (keyboardCombo_) SendMessageA(keyboardCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  keyboards_.emplace_back(name);
  return 1;
}

void CSorventPropPage::SelectKeyboard(const char* name) {
  if (!name || !*name || !manager_ || !keyboardCombo_) return;
  const long language = editor_ ? GetLong(editor_, &ISorventCtl2::get_ILanguage, 1) : 1;
  const int keyboard = manager_->GetKeyboardID(static_cast<int>(language), name);
  if (manager_->IsKeyboardValid(static_cast<int>(language), keyboard))
    SendMessageA(keyboardCombo_, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
}

void CSorventPropPage::MarkDirty(bool dirty) { SetDirty(dirty); }

void CSorventPropPage::OnPreviewChar() { MarkDirty(true); }

int CSorventPropPage::SelectedLanguage() {
  const std::string name = ItemText(Dialog(), kLanguage, 15);
  return name.empty() ? -1 : FindLanguageByName(name.c_str());
}

void CSorventPropPage::LoadObjectValues() {
  if (Objects().empty()) return;
  ISorventCtl2* o = nullptr;
  if (FAILED(Objects()[0]->QueryInterface(IID_ISorventCtl2, reinterpret_cast<void**>(&o)))) return;
  try {
    HWND d = Dialog();
    const bool shown = d && InitLanguageControls(d, kEditor, kLanguage, kFont, kSizeEdit, kKeyboard);
    const long language = GetLong(o, &ISorventCtl2::get_ILanguage, 1);
    if (shown) SelectLanguageInCombo(static_cast<int>(language));
    BSTR text = nullptr;
    if (SUCCEEDED(o->get_ILKeyboard(&text)) && shown) {
      CSmartString name;
      to_narrow(text, name);
      SelectKeyboard(name);
    }
    FreeBSTR(&text);
    if (shown && fontCombo_ && SUCCEEDED(o->get_ILFont(&text))) {
      CSmartString name;
      to_narrow(text, name);
      FillFontCombo(name);
    }
    FreeBSTR(&text);
    if (SUCCEEDED(o->get_Text(&text))) SetHostedControlValue(text);
    FreeBSTR(&text);
    SetDlgItemInt(d, kEngSize, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_EngFontSize, 0)), TRUE);
    SetDlgItemInt(d, kILSize, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_ILFontSize, 0)), TRUE);
    SetDlgItemInt(d, kMaxLength, static_cast<UINT>(GetLong(o, &ISorventCtl2::get_MaxLength, 0)), TRUE);
    CheckDlgButton(d, kStatic, GetLong(o, &ISorventCtl2::get_Static, 0) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kEnabled, GetLong(o, &ISorventCtl2::get_Enabled, 0) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kMultiline, GetLong(o, &ISorventCtl2::get_SingleLine, 0) == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kBorder, GetLong(o, &ISorventCtl2::get_Border, 0) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kNumeric, GetLong(o, &ISorventCtl2::get_Numeric, 0) ? BST_CHECKED : BST_UNCHECKED);
    short bars = 0;
    o->get_ScrollBars(&bars);
    CheckDlgButton(d, kHorizontal, bars == 1 || bars == 3 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kVertical, bars == 2 || bars == 3 ? BST_CHECKED : BST_UNCHECKED);
    loaded_ = true;
  } catch (...) {
  }
  o->Release();
}

HRESULT CSorventPropPage::OnApply() {
  HWND d = Dialog();
  if (!d) return S_OK;
  BSTR text = nullptr, keyboard = nullptr;
  if (editor_) {
    editor_->get_Text(&text);
    editor_->get_ILKeyboard(&keyboard);
  }
  const int language = SelectedLanguage();
  BSTR font = nullptr;
  if (fontCombo_) to_wide(ItemText(d, kFont, 260).c_str(), &font);
  const long engSize = std::atol(ItemText(d, kEngSize, 32).c_str());
  const long ilSize = std::atol(ItemText(d, kILSize, 32).c_str());
  const long maxLength = std::atol(ItemText(d, kMaxLength, 32).c_str());
  auto ticked = [&](int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED ? 1L : 0L; };
  for (IUnknown* object : Objects()) {
    ISorventCtl2* o = nullptr;
    if (FAILED(object->QueryInterface(IID_ISorventCtl2, reinterpret_cast<void**>(&o)))) continue;
    if (text) o->put_Text(text);
    if (keyboard) o->put_ILKeyboard(keyboard);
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
    o->put_ScrollBars(static_cast<short>(ticked(kHorizontal) + 2 * ticked(kVertical)));
    o->Release();
  }
  FreeBSTR(&text);
  FreeBSTR(&keyboard);
  FreeBSTR(&font);
  return S_OK;
}

void CSorventPropPage::Advise() {
  Unadvise();
  if (!editor_) return;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(editor_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) return;
  if (SUCCEEDED(container->FindConnectionPoint(DIID__ISorventCtl2Events, &point_))) {
    sink_ = new PreviewSink(this);
    if (FAILED(point_->Advise(sink_, &cookie_))) cookie_ = 0;
  }
  container->Release();
}

void CSorventPropPage::Unadvise() {
  if (point_ && cookie_) point_->Unadvise(cookie_);
  if (point_) point_->Release();
  if (sink_) sink_->Release();
  point_ = nullptr;
  sink_ = nullptr;
  cookie_ = 0;
}

INT_PTR CSorventPropPage::OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      LoadObjectValues();
      Advise();
      return TRUE;
    case WM_DESTROY:
      Unadvise();
      ReleaseLanguageControls();
      keyboards_.clear();
      loaded_ = false;
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(w), code = HIWORD(w);
      const bool combo = id == kLanguage || id == kFont || id == kKeyboard;
      if (loaded_ && ((code == BN_CLICKED && !combo) || code == CBN_SELENDOK || code == EN_UPDATE)) MarkDirty(true);
      if (code == CBN_SELENDOK && id == kLanguage) {
        OnLanguageComboChanged();
        MarkDirty(true);
      } else if (code == CBN_SELENDOK && id == kKeyboard) {
        const std::string name = ItemText(dialog, kKeyboard, 260);
        SelectKeyboard(name.c_str());
        if (!name.empty() && editor_) {
          BSTR b = nullptr;
          to_wide(name.c_str(), &b);
          editor_->put_ILKeyboard(b);
          FreeBSTR(&b);
        }
        MarkDirty(true);
      } else if ((code == CBN_SELENDOK && id == kFont) || (code == EN_CHANGE && id == kSizeEdit)) {
        MarkDirty(true);
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
