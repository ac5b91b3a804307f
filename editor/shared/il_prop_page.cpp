#include "editor/il_prop_page.h"

#include <algorithm>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "engine/clsm.h"
#include "platform/stdctl.h"

namespace {

// The names the language combo shows are at most 31 bytes.
constexpr int kLanguageNameSize = 32;

// The selected entry's text, cut to size - 1 bytes.
std::string ComboText(HWND combo, int size) {
  const int index = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  if (index < 0) return {};
  const LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
  if (n < 0) return {};
  std::string full(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(full.data()));
  full.resize(std::min(static_cast<size_t>(n), static_cast<size_t>(size - 1)));
  return full;
}

}  // namespace

CILPropPage::CILPropPage(HMODULE module, int dialogId, const std::string& title)
    : PropertyPageBase(module, dialogId, title) {}

CILPropPage::~CILPropPage() { ReleaseLanguageControls(); }

HRESULT CILPropPage::GetHostedEditor(HWND dialog, int id, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  HWND item = GetDlgItem(dialog, id);
  IUnknown* control = nullptr;
  if (!item || FAILED(AtlAxGetControl(item, &control)) || !control) return E_FAIL;
  const HRESULT hr = control->QueryInterface(iid, out);
  control->Release();
  return hr;
}

int CILPropPage::InitLanguageControls(HWND dialog, int editorId, int languageId, int fontId, int sizeId,
                                      int keyboardId) {
  try {
    if (!screen_) screen_ = GetDC(nullptr);
    if (editor_) editor_->Release();
    editor_ = nullptr;
    if (FAILED(GetHostedEditor(dialog, editorId, IID_ISorventCtl2, reinterpret_cast<void**>(&editor_)))) {
      editor_ = nullptr;
      return 0;
    }
    if (keyboardId) keyboardCombo_ = GetDlgItem(dialog, keyboardId);
    languageCombo_ = GetDlgItem(dialog, languageId);
    sizeEdit_ = GetDlgItem(dialog, sizeId);
    fontCombo_ = GetDlgItem(dialog, fontId);
    if (!languageCombo_ || !sizeEdit_ || !fontCombo_) return 0;
    if (SetUpLanguageManager()) SelectLanguageInCombo(1);
  } catch (...) {
  }
  return 1;
}

int CILPropPage::ReleaseLanguageControls() {
  if (screen_) ReleaseDC(nullptr, screen_);
  screen_ = nullptr;
  if (fontView_) HalvLSMStub::StubFreeCLSM(fontView_);
  fontView_ = nullptr;
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  if (editor_) editor_->Release();
  editor_ = nullptr;
  languages_.clear();
  fonts_.clear();
  FreeBSTR(&fontName_);
  languageCombo_ = fontCombo_ = sizeEdit_ = keyboardCombo_ = nullptr;
  return 1;
}

int CILPropPage::SetUpLanguageManager() {
  try {
    if (!manager_) {
      manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(0x7FFFFFFF);
      if (!manager_) return 0;
      manager_->EnumLanguages(
          [](int id, const char* name, void* page) {
            return static_cast<CILPropPage*>(page)->OnLanguageEnumerated(id, name);
          },
          this);
    }
    if (!fontView_) {
      fontView_ = HalvLSMStub::StubGetCLSM(manager_, screen_, 0);
      if (!fontView_) return 0;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// English never shows: the pages are for the Indian languages.
int CILPropPage::OnLanguageEnumerated(int id, const char* name) {
  if (id == 0 || !name) return 1;
  if (languageCombo_) SendMessageA(languageCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  languages_.push_back({name, id});
  return 1;
}

int CILPropPage::OnFontEnumerated(const char* name) {
  if (!name || !*name) return 1;
  if (fontCombo_) SendMessageA(fontCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  fonts_.emplace_back(name);
  return 1;
}

int CILPropPage::OnKeyboardEnumerated(const char* name, int keyboard) {
  if (!keyboardCombo_ || !name) return 1;
  const LRESULT index = SendMessageA(keyboardCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  if (index >= 0) SendMessageA(keyboardCombo_, CB_SETITEMDATA, index, keyboard);
  return 1;
}

int CILPropPage::FindLanguageByName(const char* name) const {
  if (!name || !*name) return 1;
  for (const Language& l : languages_)
    if (l.name.CompareNoCase(name) == 0) return l.id;
  return 1;
}

CSmartString CILPropPage::FindLanguageName(int id) const {
  CSmartString name;
  for (const Language& l : languages_)
    if (l.id == id) name = l.name;
  return name;
}

bool CILPropPage::SelectLanguageInCombo(int id) {
  try {
    const CSmartString name = FindLanguageName(id);
    if (name.IsEmpty() || !languageCombo_) return false;
    if (SendMessageA(languageCombo_, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(static_cast<const char*>(name))) < 0)
      return false;
    currentLanguage_ = id;
    if (editor_) {
      editor_->put_ILanguage(id);
      editor_->put_Language(id);
    }
    FillKeyboardCombo(id);
    return true;
  } catch (...) {
    return false;
  }
}

void CILPropPage::OnLanguageComboChanged() {
  try {
    const std::string name = ComboText(languageCombo_, kLanguageNameSize);
    if (name.empty()) return;
    currentLanguage_ = FindLanguageByName(name.c_str());
    if (editor_) {
      editor_->put_ILanguage(currentLanguage_);
      editor_->put_Language(currentLanguage_);
    }
    FillFontCombo(nullptr);
    FillKeyboardCombo(currentLanguage_);
  } catch (...) {
  }
}

int CILPropPage::FillFontCombo(const char* name) {
  try {
    if (fontCombo_) SendMessageA(fontCombo_, CB_RESETCONTENT, 0, 0);
    fonts_.clear();
    if (fontView_)
      fontView_->EnumFonts(
          fontView_->GetLanguageScript(currentLanguage_),
          [](const char* font, int, int, void* page) { return static_cast<CILPropPage*>(page)->OnFontEnumerated(font); },
          this);
    FreeBSTR(&fontName_);
    if (name) {
      if (fontCombo_)
        SendMessageA(fontCombo_, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
      to_wide(name, &fontName_);
    } else if (fontCombo_) {
      SendMessageA(fontCombo_, CB_SETCURSEL, 0, 0);
      to_wide(ComboText(fontCombo_, 260).c_str(), &fontName_);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

int CILPropPage::SetHostedControlValue(BSTR text) {
  if (text && editor_) editor_->put_Text(text);
  return 1;
}

void CILPropPage::FillKeyboardCombo(int id) {
  if (!keyboardCombo_ || !manager_) return;
  SendMessageA(keyboardCombo_, CB_RESETCONTENT, 0, 0);
  manager_->EnumKeyboards(
      id,
      [](const char* name, int keyboard, void* page) {
        return static_cast<CILPropPage*>(page)->OnKeyboardEnumerated(name, keyboard);
      },
      this);
  SendMessageA(keyboardCombo_, CB_SETCURSEL, 0, 0);
}
