/*
 * Runs the shared part of a property page's dialog, from loading the first object's values to
 * letting the controls go. A derived page calls InitLanguageControls while loading, which binds
 * the editor, finds the combos and gets the engine's manager and font view; engine callbacks then
 * fill the combos and the lists kept beside them. A change of language passes to the editor, the
 * fonts and the keyboards, in that order. Fonts depend on the current language, so it must be set
 * before they are refilled. Engine objects are held as raw pointers and given back by
 * ReleaseLanguageControls, which may run more than once.
 */
#include "language_page.h"

#include <algorithm>
#include <cstdlib>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "engine/clsm.h"

namespace {

constexpr LONG kAllLanguages = 0x7FFFFFFF;
// Language names are read into a buffer of this size.
constexpr size_t kLanguageNameBytes = 31;

// CB_GETLBTEXT takes no buffer size, so the whole entry is read first and cut to the limit
// afterwards: with a limit of 31, a 40-byte entry comes back as its first 31 bytes. The extra byte
// holds the terminator. An error (negative length) and an empty entry both give an empty string.
std::string ComboText(HWND combo, LRESULT index, size_t limit) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::min(static_cast<size_t>(length), limit));
  return text;
}

// Selects the entry equal to the text; false when there is none.
bool SelectExact(HWND combo, const std::string& text) {
  // Starting at -1 searches the whole list from its first entry. The message compares full strings
  // but ignores case.
  const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.c_str()));
  if (at == CB_ERR) return false;
  // Selecting by message raises no CBN_SELCHANGE, so callers must update the page's own state
  // themselves.
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  return true;
}

}  // namespace

LanguagePage::~LanguagePage() { ReleaseLanguageControls(); }

INT_PTR LanguagePage::OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG:
      dialog_ = dialog;
      // Loading comes first because it binds the editor that AdviseEditor needs, and because text
      // put while loading then raises no OnEditorChar.
      LoadObjectValues();
      AdviseEditor();
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return FALSE;
    case WM_DESTROY:
      OnDestroyDialog();
      return FALSE;
    default:
      return FALSE;
  }
}

void LanguagePage::AdviseEditor() {
  // The callback holds a bare pointer to this page, which is why OnDestroyDialog unadvises the
  // editor.
  if (editor_) editor_->Advise([this] { OnEditorChar(); });
}

void LanguagePage::OnDestroyDialog() {
  // The editor is moved out first because ReleaseLanguageControls resets editor_. The local keeps
  // it alive until its events are stopped, and it is destroyed on return.
  std::unique_ptr<PageEditor> editor = std::move(editor_);
  ReleaseLanguageControls();
  if (editor) editor->Unadvise();
  dialog_ = nullptr;
}

// ---- Controls, manager and font view ----

int LanguagePage::InitLanguageControls(HWND dialog, int editorId, int languageId, int fontId, int sizeId,
                                      int keyboardId) {
  dialog_ = dialog;
  editorId_ = editorId;
  if (!screenDc_) screenDc_ = GetDC(nullptr);
  editor_ = BindEditor(dialog, editorId);
  if (!editor_) return 0;
  // A keyboard combo that isn't found does not fail the call; FillKeyboardCombo does nothing
  // without one.
  if (keyboardId) keyboardCombo_ = GetDlgItem(dialog, keyboardId);
  languageCombo_ = GetDlgItem(dialog, languageId);
  sizeEdit_ = GetDlgItem(dialog, sizeId);
  fontCombo_ = GetDlgItem(dialog, fontId);
  if (!languageCombo_ || !sizeEdit_ || !fontCombo_) return 0;
  // The combos must be set by now, since enumerating languages writes to languageCombo_. If the
  // engine can't be set up the result is still 1, with no language selected. The font combo is
  // left to the caller.
  if (SetUpLanguageManager()) SelectLanguageInCombo(1);
  return 1;
}

int LanguagePage::SetUpLanguageManager() {
  try {
    // Each object is got only when not yet held, so a second call after a failed view retries the
    // view without listing the languages twice.
    if (!manager_) {
      manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(kAllLanguages);
      if (!manager_) return 0;
      manager_->EnumLanguages(&OnLanguageEnumerated, this);
    }
    if (!view_) {
      // The view maps the fonts installed on the screen's device.
      view_ = HalvLSMStub::StubGetCLSM(manager_, screenDc_, 0);
      if (!view_) return 0;
    }
  } catch (...) {
    return 0;
  }
  return 1;
}

int LanguagePage::ReleaseLanguageControls() {
  if (screenDc_) ReleaseDC(nullptr, screenDc_);
  screenDc_ = nullptr;
  // The view was made from the manager, so it is freed before it. The window handles belong to the
  // dialog and are only forgotten. The current language and chosen font are kept and can still be
  // read.
  if (view_) HalvLSMStub::StubFreeCLSM(view_);
  view_ = nullptr;
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  editor_.reset();
  languages_.clear();
  fonts_.clear();
  languageCombo_ = fontCombo_ = sizeEdit_ = keyboardCombo_ = nullptr;
  return 1;
}

int LanguagePage::OnLanguageEnumerated(int id, const char* name, void* page) {
  auto* self = static_cast<LanguagePage*>(page);
  // English is the editor's second language, never the page's.
  if (id == 0 || !name) return 1;
  SendMessageA(self->languageCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The combo may sort its entries, so its indexes need not match this list's; lookups between
  // them go by name.
  self->languages_.emplace_back(name, id);
  return 1;
}

int LanguagePage::OnFontEnumerated(const char* name, int, int, void* page) {
  auto* self = static_cast<LanguagePage*>(page);
  if (!name || !*name) return 1;
  SendMessageA(self->fontCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  self->fonts_.emplace_back(name);
  return 1;
}

int LanguagePage::OnKeyboardEnumerated(const char* name, int id, void* page) {
  auto* self = static_cast<LanguagePage*>(page);
  if (!name) return 1;
  const LRESULT at = SendMessageA(self->keyboardCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The id travels with the entry as item data, at the index the combo reported, so it stays right
  // in a sorted combo. A negative index means the entry was refused.
  if (at >= 0) SendMessageA(self->keyboardCombo_, CB_SETITEMDATA, static_cast<WPARAM>(at), id);
  return 1;
}

bool LanguagePage::SelectLanguageInCombo(LONG id) {
  bool found = false;
  // An id that isn't listed changes nothing. After success the fonts still show the earlier
  // language until FillFontCombo is called.
  for (const auto& [name, entry] : languages_) found = found || entry == id;
  if (!found || !languageCombo_) return false;
  SelectExact(languageCombo_, FindLanguageName(id));
  currentLanguage_ = id;
  if (editor_) editor_->PutLanguage(id);
  FillKeyboardCombo(id);
  return true;
}

void LanguagePage::OnLanguageComboChanged() {
  if (!languageCombo_) return;
  const LRESULT at = SendMessageA(languageCombo_, CB_GETCURSEL, 0, 0);
  if (at == CB_ERR) return;
  const std::string name = ComboText(languageCombo_, at, kLanguageNameBytes);
  if (name.empty()) return;
  // Set before the refills below, because FillFontCombo reads it to find the script. Null then
  // takes the new script's first font, dropping the earlier choice.
  currentLanguage_ = FindLanguageByName(name.c_str());
  if (editor_) editor_->PutLanguage(currentLanguage_);
  FillFontCombo(nullptr);
  FillKeyboardCombo(currentLanguage_);
}

int LanguagePage::FillFontCombo(const char* name) {
  if (!fontCombo_) return 0;
  SendMessageA(fontCombo_, CB_RESETCONTENT, 0, 0);
  fonts_.clear();
  try {
    if (view_) view_->EnumFonts(view_->GetLanguageScript(currentLanguage_), &OnFontEnumerated, this);
  } catch (...) {
    return 0;
  }
  fontName_.reset();
  if (name) {
    // A name that is not installed stays the chosen font, shown unselected.
    SelectExact(fontCombo_, name);
    fontName_ = name;
  } else {
    SendMessageA(fontCombo_, CB_SETCURSEL, 0, 0);
    // With no fonts listed this holds an empty string, not nullopt.
    fontName_ = ComboText(fontCombo_, 0, 260);
  }
  return 1;
}

LONG LanguagePage::FindLanguageByName(const char* name) const {
  if (!name || !*name) return 1;
  // Case is ignored and the first match wins, so "HINDI" finds an entry "Hindi".
  for (const auto& [entry, id] : languages_)
    if (CSmartString(entry.c_str()).CompareNoCase(name) == 0) return id;
  return 1;
}

// Gives an empty string for an unknown id.
std::string LanguagePage::FindLanguageName(LONG id) const {
  std::string name;
  for (const auto& [entry, entryId] : languages_)
    if (entryId == id) name = entry;
  return name;
}

int LanguagePage::SetHostedControlValue(const std::string* text) {
  // Null leaves the editor's text alone, while an empty string is put like any other.
  if (text && editor_) editor_->PutText(*text);
  return 1;
}

void LanguagePage::FillKeyboardCombo(LONG id) {
  if (!keyboardCombo_) return;
  SendMessageA(keyboardCombo_, CB_RESETCONTENT, 0, 0);
  try {
    if (manager_) manager_->EnumKeyboards(id, &OnKeyboardEnumerated, this);
  } catch (...) {
  }
  // Also reached after an engine fault, with whatever entries were added before it.
  SendMessageA(keyboardCombo_, CB_SETCURSEL, 0, 0);
}

// ---- Dialog helpers ----

std::string LanguagePage::ItemText(int id, size_t limit) const {
  // The size passed counts the terminator, hence limit + 1: a limit of 260 gives a 261-byte
  // buffer. The returned count leaves the terminator out.
  std::string text(limit + 1, '\0');
  const UINT n = GetDlgItemTextA(dialog_, id, text.data(), static_cast<int>(text.size()));
  text.resize(n);
  return text;
}

std::optional<unsigned> LanguagePage::ItemNumber(int id) const {
  BOOL translated = FALSE;
  // Read as unsigned, so "-5" gives nullopt. The flag tells a real 0 from a failed read, which
  // also returns 0.
  const UINT value = GetDlgItemInt(dialog_, id, &translated, FALSE);
  if (!translated) return std::nullopt;
  return value;
}

// The third, indeterminate state counts as not ticked.
bool LanguagePage::Ticked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

void LanguagePage::Tick(int id, bool on) { CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED); }

bool LanguagePage::FillCombo(int id, const std::vector<std::string>& entries, const std::string& select) {
  HWND combo = GetDlgItem(dialog_, id);
  if (!combo) return false;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : entries)
    if (SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str())) < 0) return false;
  // A text that matches no entry leaves the combo unselected and is not a failure.
  SelectExact(combo, select);
  return true;
}

void LanguagePage::SetSpin(int id, int low, int high, int position) {
  // The range goes first because the control clamps a position to its current range: with 0 to 50
  // still set, a position of 72 would become 50.
  SendDlgItemMessageA(dialog_, id, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
  SendDlgItemMessageA(dialog_, id, UDM_SETPOS32, 0, position);
}

void LanguagePage::ReportError(PageObject* object) {
  const std::string description = object ? object->ErrorDescription() : std::string();
  if (!description.empty()) MessageBoxA(dialog_, description.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

LONG LanguagePage::FocusItem(int id) {
  HWND item = dialog_ ? GetDlgItem(dialog_, id) : nullptr;
  if (item) SetFocus(item);
  // The result is 0 (S_OK) even when the dialog or the item doesn't exist.
  return 0;
}
