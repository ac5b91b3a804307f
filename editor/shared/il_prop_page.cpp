/*
 * Runs the language, font, size and keyboard controls of a property page together with an editor
 * control hosted in the same dialog. WM_INITDIALOG calls LoadObjectValues, from which a page calls
 * InitLanguageControls to bind the editor and get a manager and a view through HalvLSMStub. The
 * engine's enumerations call back into the page, which fills the combos and its own name lists.
 * The current language decides which fonts and keyboards are listed, so it is set before those
 * combos are filled. Destroying the dialog releases all of this except the chosen font name.
 */
#include "editor/il_prop_page.h"

#include <algorithm>

#include "common/smart_string.h"
#include "editor/halv_lsm_stub.h"
#include "editor/sorvent_ctl2.h"
#include "engine/app_lsm.h"
#include "engine/clsm.h"
#include "platform/com/control.h"
#include "platform/stdctl.h"

namespace {

constexpr LONG kAllLanguages = 0x7FFFFFFF;
// The names the language combo shows are at most 31 bytes.
constexpr size_t kLanguageNameBytes = 31;

// An entry's text, cut to limit bytes.
std::string ComboText(HWND combo, LRESULT index, size_t limit) {
  // The length leaves out the terminator CB_GETLBTEXT writes, hence the extra byte below. An
  // invalid index gives CB_ERR, which is negative, and so an empty string.
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::min(static_cast<size_t>(length), limit));
  return text;
}

// Selects the entry equal to the text (not one it merely begins); false
// when there is none.
bool SelectExact(HWND combo, const std::string& text) {
  // Starting at -1 searches the whole list from the top; the comparison ignores case.
  const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.c_str()));
  // A miss leaves the combo's selection as it was.
  if (at == CB_ERR) return false;
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  return true;
}

}  // namespace

// ---- The hosted editor's events ----

class PageEditor::Events final : public IDispatch {
 public:
  explicit Events(std::function<void()> onChar) : onChar_(std::move(onChar)) {}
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
  HRESULT GetTypeInfoCount(UINT* n) override { return n ? (*n = 0, S_OK) : E_POINTER; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    // Other events are accepted and ignored.
    if (id == kEventOnChar && onChar_) onChar_();
    return S_OK;
  }
  // The editor may still hold the sink after the page let it go.
  void Forget() { onChar_ = nullptr; }

 private:
  // Starts at one for the PageEditor that creates the sink. The connection point adds its own
  // reference, and the sink deletes itself when the last one goes.
  ULONG refs_ = 1;
  std::function<void()> onChar_;
};

PageEditor::PageEditor(IUnknown* control) : control_(control) { control_->AddRef(); }

PageEditor::~PageEditor() {
  Unadvise();
  control_->Release();
}

// Replaces any earlier connection. A control without connection points is no error: the page just
// gets no events.
void PageEditor::Advise(std::function<void()> onChar) {
  Unadvise();
  IConnectionPointContainer* container = nullptr;
  if (FAILED(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
      !container)
    return;
  if (FAILED(container->FindConnectionPoint(DIID__ISorventCtl2Events, &point_))) point_ = nullptr;
  container->Release();
  if (!point_) return;
  sink_ = new Events(std::move(onChar));
  // A cookie of zero marks a failed connection; Unadvise then skips the disconnecting but still
  // releases the sink and the point.
  if (FAILED(point_->Advise(static_cast<IDispatch*>(sink_), &cookie_))) cookie_ = 0;
}

// Can be called repeatedly, since the fields are cleared at the end. Forget has to come before
// Release, which may delete the sink; if the control still holds it, a late event then finds no
// callback into a page that may be gone.
void PageEditor::Unadvise() {
  if (point_ && cookie_) point_->Unadvise(cookie_);
  if (sink_) {
    sink_->Forget();
    sink_->Release();
  }
  if (point_) point_->Release();
  point_ = nullptr;
  sink_ = nullptr;
  cookie_ = 0;
}

// ---- The dialog ----

CILPropPage::~CILPropPage() { ReleaseLanguageControls(); }

INT_PTR CILPropPage::OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG:
      dialog_ = dialog;
      LoadObjectValues();
      // Connected after loading, because the editor is bound during the load and text put into it
      // then should not arrive as typing.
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

void CILPropPage::AdviseEditor() {
  if (editor_) editor_->Advise([this] { OnEditorChar(); });
}

void CILPropPage::OnDestroyDialog() {
  // Taking the editor out first keeps ReleaseLanguageControls from destroying it. It is
  // disconnected below and destroyed when this function returns.
  std::unique_ptr<PageEditor> editor = std::move(editor_);
  ReleaseLanguageControls();
  if (editor) editor->Unadvise();
  dialog_ = nullptr;
}

// ---- Controls, manager and font view ----

HRESULT CILPropPage::GetHostedEditor(HWND dialog, int id, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  HWND item = GetDlgItem(dialog, id);
  IUnknown* control = nullptr;
  if (!item || FAILED(AtlAxGetControl(item, &control)) || !control) return E_FAIL;
  const HRESULT hr = control->QueryInterface(iid, out);
  // AtlAxGetControl gave a reference of its own; the one the caller must release is in out.
  control->Release();
  if (FAILED(hr)) *out = nullptr;
  return hr;
}

// Returns 0 when the editor or the language, size or font control is missing. A keyboardId of 0
// means the page has no keyboard combo. A failure to get the manager or view still returns 1, so 1
// does not promise filled combos.
int CILPropPage::InitLanguageControls(HWND dialog, int editorId, int languageId, int fontId, int sizeId,
                                      int keyboardId) {
  try {
    dialog_ = dialog;
    if (!screenDc_) screenDc_ = GetDC(nullptr);
    editor_ = BindEditor(dialog, editorId);
    if (!editor_) return 0;
    if (keyboardId) keyboardCombo_ = GetDlgItem(dialog, keyboardId);
    languageCombo_ = GetDlgItem(dialog, languageId);
    sizeEdit_ = GetDlgItem(dialog, sizeId);
    fontCombo_ = GetDlgItem(dialog, fontId);
    if (!languageCombo_ || !sizeEdit_ || !fontCombo_) return 0;
    // The combo handles must be set by now, because the enumeration started here adds its names
    // straight to the language combo.
    if (SetUpLanguageManager()) SelectLanguageInCombo(1);
  } catch (...) {
  }
  return 1;
}

// Makes only what is missing: if the view failed the first time, a second call tries the view
// again without listing the languages twice.
int CILPropPage::SetUpLanguageManager() {
  try {
    if (!manager_) {
      manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(kAllLanguages);
      if (!manager_) return 0;
      manager_->EnumLanguages(
          [](int id, const char* name, void* page) {
            return static_cast<CILPropPage*>(page)->OnLanguageEnumerated(id, name);
          },
          this);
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

// The font name chosen stays held: a page applied after its dialog went
// still puts the font the user picked.
int CILPropPage::ReleaseLanguageControls() {
  if (screenDc_) ReleaseDC(nullptr, screenDc_);
  screenDc_ = nullptr;
  // The view goes before the manager: freeing the last manager clears the stub's module, after
  // which StubFreeCLSM returns 0 without freeing anything.
  if (view_) HalvLSMStub::StubFreeCLSM(view_);
  view_ = nullptr;
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  editor_.reset();
  languages_.clear();
  fonts_.clear();
  // With every handle null, a second release, as from the destructor after WM_DESTROY, does
  // nothing, and FillFontCombo and the like return early.
  languageCombo_ = fontCombo_ = sizeEdit_ = keyboardCombo_ = nullptr;
  return 1;
}

// English never shows: the pages are for the Indian languages.
int CILPropPage::OnLanguageEnumerated(int id, const char* name) {
  if (id == 0 || !name) return 1;
  if (languageCombo_) SendMessageA(languageCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The combo holds only names, so this list is what turns a chosen name back into its id.
  languages_.emplace_back(name, id);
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
  const LRESULT at = SendMessageA(keyboardCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The id goes to the index CB_ADDSTRING returned, since a sorted combo may insert the entry
  // anywhere. Error results are negative and skipped.
  if (at >= 0) SendMessageA(keyboardCombo_, CB_SETITEMDATA, static_cast<WPARAM>(at), keyboard);
  return 1;
}

// Changes nothing unless both the list and the combo know the language. CB_SETCURSEL sends no
// change notification, so the editor and the keyboards are updated here; the font combo is left to
// the caller.
bool CILPropPage::SelectLanguageInCombo(LONG id) {
  try {
    bool found = false;
    for (const auto& [name, entry] : languages_) found = found || entry == id;
    if (!found || !languageCombo_ || !SelectExact(languageCombo_, FindLanguageName(id))) return false;
    currentLanguage_ = id;
    if (editor_) editor_->PutLanguage(id);
    FillKeyboardCombo(id);
    return true;
  } catch (...) {
    return false;
  }
}

void CILPropPage::OnLanguageComboChanged() {
  try {
    if (!languageCombo_) return;
    const LRESULT at = SendMessageA(languageCombo_, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    const std::string name = ComboText(languageCombo_, at, kLanguageNameBytes);
    if (name.empty()) return;
    currentLanguage_ = FindLanguageByName(name.c_str());
    if (editor_) editor_->PutLanguage(currentLanguage_);
    // Reads currentLanguage_ for the script, so it has to follow the assignment above. A null name
    // picks the first font.
    FillFontCombo(nullptr);
    FillKeyboardCombo(currentLanguage_);
  } catch (...) {
  }
}

int CILPropPage::FillFontCombo(const char* name) {
  if (!fontCombo_) return 0;
  SendMessageA(fontCombo_, CB_RESETCONTENT, 0, 0);
  fonts_.clear();
  try {
    if (view_)
      view_->EnumFonts(
          view_->GetLanguageScript(currentLanguage_),
          [](const char* font, int, int, void* page) {
            return static_cast<CILPropPage*>(page)->OnFontEnumerated(font);
          },
          this);
  } catch (...) {
    // The combo may be partly filled here, but fontName_ still holds the earlier choice.
    return 0;
  }
  fontName_.reset();
  if (name) {
    // A name that is not installed stays the chosen font, shown unselected.
    SelectExact(fontCombo_, name);
    fontName_ = name;
  } else {
    SendMessageA(fontCombo_, CB_SETCURSEL, 0, 0);
    // With no fonts listed this is an empty string, not an unset value.
    fontName_ = ComboText(fontCombo_, 0, 260);
  }
  return 1;
}

// Ignores case, so "hINDI" finds Hindi. A null, empty or unknown name falls back to language 1,
// the one InitLanguageControls selects.
LONG CILPropPage::FindLanguageByName(const char* name) const {
  if (!name || !*name) return 1;
  for (const auto& [entry, id] : languages_)
    if (CSmartString(entry.c_str()).CompareNoCase(name) == 0) return id;
  return 1;
}

std::string CILPropPage::FindLanguageName(LONG id) const {
  std::string name;
  for (const auto& [entry, entryId] : languages_)
    if (entryId == id) name = entry;
  return name;
}

int CILPropPage::SetHostedControlValue(const std::string* text) {
  if (text && editor_) editor_->PutText(*text);
  return 1;
}

void CILPropPage::FillKeyboardCombo(LONG id) {
  if (!keyboardCombo_) return;
  SendMessageA(keyboardCombo_, CB_RESETCONTENT, 0, 0);
  try {
    if (manager_)
      manager_->EnumKeyboards(
          id,
          [](const char* name, int keyboard, void* page) {
            return static_cast<CILPropPage*>(page)->OnKeyboardEnumerated(name, keyboard);
          },
          this);
  } catch (...) {
  }
  // Selected only once the list is complete; with no keyboards the combo stays unselected.
  SendMessageA(keyboardCombo_, CB_SETCURSEL, 0, 0);
}

// ---- Dialog helpers ----

std::string CILPropPage::ItemText(int id, size_t limit) const {
  // The size passed counts the terminator, so at most limit bytes come back: a limit of 4 turns
  // "Hello" into "Hell".
  std::string text(limit + 1, '\0');
  const UINT n = GetDlgItemTextA(dialog_, id, text.data(), static_cast<int>(text.size()));
  text.resize(n);
  return text;
}

// Unset when the text is not an unsigned number, which keeps an empty field apart from a real 0.
std::optional<unsigned> CILPropPage::ItemNumber(int id) const {
  BOOL translated = FALSE;
  const UINT value = GetDlgItemInt(dialog_, id, &translated, FALSE);
  if (!translated) return std::nullopt;
  return value;
}

// The indeterminate state of a three-state box does not count as ticked.
bool CILPropPage::Ticked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

void CILPropPage::Tick(int id, bool on) { CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED); }

// False when the combo is missing or refuses an entry. A select that matches no entry still
// returns true, with nothing selected.
bool CILPropPage::FillCombo(int id, const std::vector<std::string>& entries, const std::string& select) {
  HWND combo = GetDlgItem(dialog_, id);
  if (!combo) return false;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : entries)
    if (SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str())) < 0) return false;
  SelectExact(combo, select);
  return true;
}

void CILPropPage::SetSpin(int id, int low, int high, int position) {
  // The range comes first because the control clamps a position to the range it has at that
  // moment.
  SendDlgItemMessageA(dialog_, id, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
  SendDlgItemMessageA(dialog_, id, UDM_SETPOS32, 0, position);
}
