/*
 * Runs the life of a language control: a window of its own, a standard window inside it, and the
 * script manager and font that make ISCII text readable there. CreateControlWindow builds the two
 * windows, puts its own procedures in front of both, binds the manager and then applies the stored
 * properties. Messages reach the object through the control window's user data and a property on
 * the contained window. WM_DESTROY undoes these links, and ReleaseManager frees the manager and
 * font. Setters keep their values without a window, so properties may be set before it exists.
 */
#include "il_control_base.h"

#include <vector>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "platform/module.h"

namespace {

const char kControlClass[] = "PelbrandControl";
const char kOwnerProp[] = "PelbrandOwner";

// The address of a static variable lies in the module this code is linked into, so the lookup does
// not depend on which program loaded it.
HINSTANCE OwnModule() {
  static const int anchor = 0;
  return platform::ModuleFromAddress(&anchor);
}

bool RegisterControlClass() {
  // The static runs the registration once for all controls. A failure is remembered too, and later
  // windows then fail at once.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    // Only a placeholder: CreateControlWindow replaces it on each window once the object can be
    // found from the window.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcA(h, m, w, l); };
    wc.hInstance = OwnModule();
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kControlClass;
    return RegisterClassA(&wc) != 0;
  }();
  return registered;
}

}  // namespace

BSTR ToBstr(const CSmartString& text, bool nullWhenEmpty) {
  if (nullWhenEmpty && text.IsEmpty()) return nullptr;
  BSTR out = nullptr;
  to_wide(text, &out);
  return out;
}

CSmartString FromBstr(BSTR text) {
  CSmartString out;
  to_narrow(text, out);
  return out;
}

CILControlBase::CILControlBase(const SharedDispids& dispids) : dispids_(dispids), fontName_("HinTarv0") {}

CILControlBase::~CILControlBase() {
  // DestroyWindow sends WM_DESTROY before it returns, so OnMessage still runs here. The derived
  // part is already gone, and OnWindowDestroying is therefore the empty one of this class.
  // contained_ is null afterwards, so ReleaseManager sends it nothing.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  ReleaseManager();
}

HWND CILControlBase::CreateControlWindow(HWND parent, const RECT& position) {
  if (!RegisterControlClass()) return nullptr;
  // Without WS_CLIPCHILDREN: a container's repaint then reaches the
  // contained window too.
  HWND window = CreateWindowExA(0, kControlClass, "", WS_CHILD | WS_VISIBLE, position.left,
                                position.top, position.right - position.left, position.bottom - position.top, parent,
                                nullptr, OwnModule(), nullptr);
  if (!window) return nullptr;
  // The control's own procedure from now on; the creation steps run here
  // rather than in WM_CREATE, so that a derived control is complete.
  window_ = window;
  // The object goes in before the procedure, since ControlProc hands everything to the default
  // procedure while the user data is null.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
  RECT client{};
  GetClientRect(window, &client);
  contained_ = CreateContained(window, client.right, client.bottom);
  if (!contained_) {
    DestroyWindow(window);
    window_ = nullptr;
    return nullptr;
  }
  // ContainedProc finds its object through this property. Without it, messages would go to
  // DefWindowProcA and miss the button's or list box's own handling.
  SetPropA(contained_, kOwnerProp, this);
  containedProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(contained_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ContainedProc)));
  BindManager();
  ApplyWindowState();
  return window;
}

void CILControlBase::SetObjectRects(const RECT& position) {
  if (!window_) return;
  const int width = position.right - position.left, height = position.bottom - position.top;
  SetWindowPos(window_, nullptr, position.left, position.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The control's window has no border, so its full size is also the size of its client area.
  if (contained_) SetWindowPos(contained_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CILControlBase::Draw(HDC dc, const RECT& bounds) {
  if (notices_ && !notices_->UserMode()) Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// ---- Manager, fonts, conversion ----

void CILControlBase::BindManager() {
  ReleaseManager();
  manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(language_);
  if (!manager_) return;
  try {
    if (manager_->Init(0)) {
      // Set before ApplyReady, because ConvertToFontCode returns an empty text while ready_ is
      // false. If ApplyReady throws, ReleaseManager takes the flag back. If Init returns 0, the
      // manager is kept but the control stays not ready.
      ready_ = true;
      ApplyReady();
    }
  } catch (...) {
    ReleaseManager();
  }
}

void CILControlBase::ReleaseManager() {
  ready_ = false;
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  if (font_) {
    // The contained window goes back to the system font first, so that it does not draw with a
    // deleted one.
    if (contained_ && IsWindow(contained_)) SendMessageA(contained_, WM_SETFONT, 0, FALSE);
    DeleteObject(font_);
    font_ = nullptr;
  }
}

bool CILControlBase::InitManagerForLanguage() {
  if (!manager_) return false;
  try {
    return manager_->Init(language_) != 0;
  } catch (...) {
    return false;
  }
}

void CILControlBase::ApplyLanguageFont() {
  if (!InitManagerForLanguage()) return;
  try {
    const char* face = manager_->GetDefaultUIFont(manager_->GetLanguageScript(language_));
    // A face found for the language replaces any name set through put_FontName. With none, or
    // after an exception, the old name is used for the new font.
    if (face) fontName_ = face;
  } catch (...) {
  }
  CreateDisplayFont(fontName_, fontSize_);
}

void CILControlBase::CreateDisplayFont(const char* name, SHORT size) {
  if (!contained_) return;
  HDC dc = GetDC(contained_);
  int points = size, height = size;
  try {
    // Size 0 stands for the script's default size. A 12 point font on a 96 dpi device gets
    // MulDiv(12, 96, 72) = 16 pixels. A positive height asks CreateFontA for the cell height, not
    // the character height.
    if (points == 0 && manager_)
      points = static_cast<int>(manager_->GetDefaultUIFontSize(manager_->GetLanguageScript(language_)));
    // The cell height of the font at the device's resolution.
    height = MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  } catch (...) {
    height = size;
  }
  ReleaseDC(contained_, dc);
  HFONT font = CreateFontA(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_ROMAN, name);
  if (!font) return;
  SendMessageA(contained_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The old font goes only after the window has taken the new one. When CreateFontA fails, the old
  // font stays in use.
  if (font_) DeleteObject(font_);
  font_ = font;
}

CSmartString CILControlBase::ConvertToFontCode(const CSmartString& text) {
  CSmartString out;
  if (!ready_ || !manager_) return out;
  // The conversion appends and terminates: five bytes a source byte and one
  // for the terminator, so an empty text still has room.
  std::vector<char> buffer(static_cast<size_t>(text.GetLength()) * 5 + 1, '\0');
  try {
    manager_->SC2FC(manager_->GetLanguageScript(language_), text, text.GetLength(), buffer.data(), fontName_);
    // Ends the text inside the buffer whatever the conversion wrote to its last byte.
    buffer.back() = '\0';
    out = buffer.data();
  } catch (...) {
    out.Empty();
  }
  return out;
}

// ---- Notices ----

void CILControlBase::CustomChanged(LONG dispid) {
  // Marked before the test for notices, so that a change made without a container is still saved.
  requiresSave_ = true;
  if (!notices_) return;
  notices_->PropertyChanged(dispid);
  notices_->DataChanged();
}

// With no container to ask, every edit is allowed.
bool CILControlBase::StockRequest(LONG dispid) { return !notices_ || notices_->RequestEdit(dispid); }

void CILControlBase::StockChanged(LONG dispid) {
  requiresSave_ = true;
  if (!notices_) return;
  notices_->PropertyChanged(dispid);
  notices_->ViewChanged();
  notices_->DataChanged();
}

void CILControlBase::Raise(LONG dispid, const std::vector<LONG>& args) {
  if (notices_) notices_->RaiseEvent(dispid, args);
}

void CILControlBase::Error(const std::string& source, const std::string& description) {
  if (notices_) notices_->ErrorInfo(source, description);
}

bool CILControlBase::SetContainedStyle(DWORD bits, bool on) {
  if (!contained_) return false;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(contained_, GWL_STYLE));
  const DWORD next = on ? (style | bits) : (style & ~bits);
  // Equal bits mean no write and false, which lets callers redraw only after a real change.
  if (next == style) return false;
  SetWindowLongA(contained_, GWL_STYLE, static_cast<LONG>(next));
  return true;
}

// ---- Shared properties ----

HRESULT CILControlBase::get_LanguageID(SHORT* out) {
  if (!out) return E_POINTER;
  *out = language_;
  return S_OK;
}

HRESULT CILControlBase::put_LanguageID(SHORT value) {
  // Ids 0 (English) to 13; others keep the language but still refresh.
  if (value >= 0 && value <= 13) {
    language_ = value;
    // The order matters: the font is chosen from the new language_, and OnLanguageChanged then
    // converts the text for that font.
    if (ready_) ApplyLanguageFont();
  }
  OnLanguageChanged();
  CustomChanged(dispids_.languageId);
  return S_OK;
}

HRESULT CILControlBase::get_FontName(BSTR* out) {
  if (!out) return E_POINTER;
  *out = ToBstr(fontName_);
  return S_OK;
}

HRESULT CILControlBase::put_FontName(BSTR value) {
  const CSmartString name = FromBstr(value);
  // An empty name keeps the current font, yet the change is still announced.
  if (!name.IsEmpty()) {
    fontName_ = name;
    if (ready_) CreateDisplayFont(fontName_, fontSize_);
  }
  CustomChanged(dispids_.fontName);
  return S_OK;
}

HRESULT CILControlBase::get_Fontsize(SHORT* out) {
  if (!out) return E_POINTER;
  *out = fontSize_;
  return S_OK;
}

HRESULT CILControlBase::put_Fontsize(SHORT value) {
  if (value != fontSize_) {
    fontSize_ = value;
    if (ready_) CreateDisplayFont(fontName_, fontSize_);
  }
  CustomChanged(dispids_.fontSize);
  return S_OK;
}

HRESULT CILControlBase::get_Enabled(BOOL* out) {
  if (!out) return E_POINTER;
  *out = enabled_;
  return S_OK;
}

HRESULT CILControlBase::put_Enabled(BOOL value) {
  if (!StockRequest(stockid::kEnabled)) return S_FALSE;
  enabled_ = value;
  if (contained_) EnableWindow(contained_, value ? TRUE : FALSE);
  StockChanged(stockid::kEnabled);
  return S_OK;
}

// ---- Windows ----

LRESULT CILControlBase::ControlProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // Null before CreateControlWindow stores the object and again after WM_DESTROY, so the last
  // messages of a dying window no longer touch it.
  auto* self = reinterpret_cast<CILControlBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, w, l);
  return self->OnMessage(message, w, l);
}

LRESULT CILControlBase::OnMessage(UINT message, WPARAM w, LPARAM l) {
  HWND window = window_;
  switch (message) {
    case WM_SETFOCUS:
      if (notices_) notices_->FocusReceived();
      if (contained_ && IsWindow(contained_)) {
        // Read after FocusReceived, since the container may by then have moved the focus into the
        // contained window.
        HWND focus = GetFocus();
        if (focus != contained_ && !IsChild(contained_, focus)) SetFocus(contained_);
      }
      return 0;
    case WM_SIZE:
      if (contained_) SetWindowPos(contained_, nullptr, 0, 0, LOWORD(l), HIWORD(l), SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case WM_COMMAND:
      // The high word holds the notice code and the low word the control id. Notices from other
      // windows are dropped.
      if (reinterpret_cast<HWND>(l) == contained_) OnCommand(HIWORD(w), LOWORD(w));
      return 0;
    case WM_DESTROY:
      // The hook runs while contained_ is still valid. Child windows are destroyed after their
      // parent's WM_DESTROY, so the contained window gets its own procedure back here and ends
      // without calling into the object.
      OnWindowDestroying();
      if (contained_ && IsWindow(contained_)) {
        SetWindowLongPtrA(contained_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(containedProc_));
        RemovePropA(contained_, kOwnerProp);
      }
      contained_ = nullptr;
      window_ = nullptr;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      return DefWindowProcA(window, message, w, l);
    default:
      return DefWindowProcA(window, message, w, l);
  }
}

LRESULT CILControlBase::ContainedProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = static_cast<CILControlBase*>(GetPropA(window, kOwnerProp));
  if (!self) return DefWindowProcA(window, message, w, l);
  // Copied before the hook, because an event handler may destroy the control; the last call then
  // needs nothing from self.
  WNDPROC original = self->containedProc_;
  self->OnContainedMessage(message, w, l);
  return CallWindowProcA(original, window, message, w, l);
}
