// The editor view: its window, its start, its messages and its painting.
#include "halv_ocx_view.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "common/reg_ini.h"
#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "platform/clipboard.h"
#include "platform/data_file.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/global_memory.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "resources.h"

namespace {

const char kSource[] = "common/halvocxview";

// RegisterWindowMessage gives every process in the session the same number for the same string, so
// another module can register the name and recognise an editor window by sending it.
const UINT g_identify = RegisterWindowMessageA("WM_ISILHALVIK");

// The editor's window class, registered once per module under a name of
// this module's own, and taken back when the module unloads.
struct EditorClass {
  std::string name;
  ATOM atom = 0;
  ~EditorClass() {
    if (atom) UnregisterClassA(name.c_str(), nullptr);
  }
};

// The text goes through "%s", so a percent sign in it is printed rather than read as a format.
void Log(ILogMessage* log, int line, const char* text) { LOG_TRACE(log, kSource, line, "%s", text); }

}  // namespace

// GlobalHandle finds the handle behind the locked pointer. The length is bounded by the block's
// size, so a block without a terminator is not read past its end. The text is copied before the
// unlock and free, and the caller must not touch the block afterwards.
std::string TakeTextBlock(void* block) {
  if (!block) return {};
  HGLOBAL handle = GlobalHandle(block);
  std::string text(static_cast<const char*>(block), strnlen(static_cast<const char*>(block), GlobalSize(handle)));
  GlobalUnlock(handle);
  GlobalFree(handle);
  return text;
}

UINT EditorIdentifyMessage() { return g_identify; }

CHalvOcxView::CHalvOcxView() {
  CGInit(1440.0f, 1440);
  props_.bgColor = GetSysColor(COLOR_WINDOW);
  // Fonts() dereferences this pointer without a check, so it is set before anything can ask for a
  // font.
  currentFonts_ = &screenFonts_;
}

CHalvOcxView::~CHalvOcxView() {
  if (log_) Log(log_.get(), __LINE__, "HALVOCXVIEW::In Destructor ");
  ReleaseEngines();
  ReleaseDrawing();
  if (log_) {
    Log(log_.get(), __LINE__, "HALVOCXVIEW::exiting destructor ");
    Log(log_.get(), __LINE__, "<><><><><><><><><><><><><><><><><><><><><><><><><><><><><><><><>");
  }
  // The pointer in the window is cleared before the window is destroyed. WindowProc then hands the
  // closing messages to DefWindowProc instead of calling into a view that is half taken down, so
  // OnDestroy does not run on this path.
  if (window_handle_ && IsWindow(window_handle_)) {
    SetWindowLongPtrA(window_handle_, 0, 0);
    DestroyWindow(window_handle_);
  }
}

// The order matters. The text object is freed by a function inside its own library, so that
// library is unloaded only afterwards, and the language state was built on the manager, so it goes
// before the manager. Each pointer is cleared, so a second call does nothing.
void CHalvOcxView::ReleaseEngines() {
  if (text_ && halvik_) {
    if (auto free = platform::GetProc<FreeHalvTextProc>(halvik_, "FreeHalvText")) free(text_);
  }
  text_ = nullptr;
  if (halvik_) FreeLibrary(halvik_);
  halvik_ = nullptr;
  state_.reset();
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  initialised_ = 0;
}

void CHalvOcxView::ActivateInPlace() {
  // The focus test keeps SetFocus from being repeated when OnSetFocus calls this for a window that
  // already has the focus.
  if (window_handle_ && GetFocus() != window_handle_) SetFocus(window_handle_);
}

// ---- The window ---------------------------------------------------------------

HWND CHalvOcxView::CreateEditorWindow(HWND parent, const RECT& rect, UINT id, DWORD style) {
  // The class record is static, so the registration happens with the first window and later
  // windows reuse it. A failed registration leaves atom at 0 and is tried again next time.
  static EditorClass cls;
  if (!cls.atom) {
    char name[64];
    // The address of WindowProc makes the name differ between modules loaded in one process that
    // each carry this code, so their registrations do not collide.
    std::snprintf(name, sizeof name, "SorventCtl2:%p", reinterpret_cast<void*>(&WindowProc));
    cls.name = name;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    // Room for one pointer in each window: WindowProc keeps the view there, at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = platform::ModuleFromAddress(&cls);
    wc.lpszClassName = cls.name.c_str();
    cls.atom = RegisterClassA(&wc);
    if (!cls.atom) return nullptr;
  }
  if (!style) style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CreateWindowExA(0, cls.name.c_str(), "", style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                         this);
}

// Binds window and view. WM_NCCREATE brings the view in its creation parameter, later messages
// read it back from the window's extra bytes, and WM_NCDESTROY breaks the link on both sides.
// Messages that come before WM_NCCREATE find no view and get the default handling.
LRESULT CHalvOcxView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CHalvOcxView* view;
  if (message == WM_NCCREATE) {
    view = static_cast<CHalvOcxView*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(view));
    if (view) view->window_handle_ = window;
  } else {
    view = reinterpret_cast<CHalvOcxView*>(GetWindowLongPtrA(window, 0));
  }
  if (!view) return DefWindowProcA(window, message, wParam, lParam);
  BOOL handled = FALSE;
  LRESULT result = view->ProcessWindowMessage(message, wParam, lParam, handled);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, 0, 0);
    view->window_handle_ = nullptr;
  }
  return handled ? result : DefWindowProcA(window, message, wParam, lParam);
}

// Works in two stages: first the messages that must be answered in any state, then a gate, then
// those that need a started editor. A case that returns leaves handled TRUE; one that breaks out
// of the second switch ends with handled FALSE and goes to DefWindowProc.
LRESULT CHalvOcxView::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = TRUE;
  if (message == g_identify) return g_identify;
  if (message == WM_CREATE) {
    const int result = Create(window_handle_);
    if (result == 0) {
      // Create also returns 0 when the start failed, so initialised_ decides whether there is an
      // editor to put the text in.
      if (initialised_) LoadInitialText();
      SetWindowLongA(window_handle_, GWL_USERDATA, kWindowUserData);
    }
    return result;
  }
  try {
    switch (message) {
      case WM_DESTROY:
        OnDestroy();
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_MOUSEACTIVATE:
        return OnMouseActivate();
      case WM_GETDLGCODE:
        // Dialog codes: a read-only editor asks for the arrow keys (0x01), a single-line one for
        // arrows and characters (0x81), and a multi-line one for all keys as well (0x85), so that
        // Enter reaches it instead of the dialog's default button.
        return props_.isStatic ? 0x01 : props_.singleLine ? 0x81 : 0x85;
      case WM_CHAR:
        OnCharMessage(wParam, lParam);
        return 0;
      default:
        break;
    }
    // The rest waits for the start, and for a print job to end: nothing
    // may change the document while it is printed.
    if (!initialised_ || printing_) {
      // Input and layout messages are swallowed here, while the rest, such as timers, get the
      // default handling. The mouse wheel lies inside the mouse range and is taken out by name.
      handled = message == WM_SIZE || message == WM_SETFOCUS || message == WM_KILLFOCUS ||
                message == WM_KEYDOWN || message == WM_COMMAND || message == WM_VSCROLL ||
                (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL);
      return 0;
    }
    switch (message) {
      case WM_SIZE:
        Layout();
        return 0;
      case WM_SETFOCUS:
        OnSetFocus();
        return 0;
      case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
      case WM_SETCURSOR: {
        // Over the frame or a scroll bar the default procedure picks the cursor.
        if (LOWORD(lParam) != HTCLIENT) break;
        if (linkCursor_) {
          SetCursor(linkCursor_);
          return TRUE;
        }
        POINT p{0, 0};
        GetCursorPos(&p);
        ScreenToClient(window_handle_, &p);
        const BOOL inside = VisibleWorldRect().PtInRect(PixelToWorld(p.x, p.y));
        SetCursor(LoadCursorA(nullptr, inside ? IDC_IBEAM : IDC_ARROW));
        return TRUE;
      }
      case WM_KEYDOWN:
        OnKeyDownMessage(wParam, lParam);
        return 0;
      case WM_TIMER:
        OnTimer(window_handle_, wParam);
        return 0;
      case WM_VSCROLL: {
        int thumb = HIWORD(wParam);
        // The message carries the thumb in 16 bits only, so for longer ranges it is taken as a
        // share of 32767. With vertMax_ 100000 a thumb of 16384 becomes 16384 * 100000 / 32767 =
        // 50001. The product needs 64 bits.
        if (vertMax_ > 32767) thumb = static_cast<int>(static_cast<int64_t>(thumb) * vertMax_ / 32767);
        text_->Scroll(this, sel_, LOWORD(wParam), thumb);
        return 0;
      }
      case WM_MOUSEMOVE:
        OnMouseMove(window_handle_, static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_LBUTTONDOWN: {
        // The language is read before the click moves the selection, so that
        // RaiseIfLanguageChanged can compare it with the one at the new place.
        const int before = SelectionLanguage();
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        OnLButtonDown(window_handle_, static_cast<UINT>(wParam), p);
        OnClickedAt(p.x, p.y);
        RaiseIfLanguageChanged(before);
        return 0;
      }
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK: {
        const int before = SelectionLanguage();
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (message == WM_LBUTTONUP)
          OnLButtonUp(window_handle_, static_cast<UINT>(wParam), p);
        else
          OnLButtonDblClk(window_handle_, static_cast<UINT>(wParam), p);
        RaiseIfLanguageChanged(before);
        return 0;
      }
      case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
      case WM_RENDERFORMAT:
        RenderFormat(static_cast<UINT>(wParam));
        return 0;
      case WM_CONTEXTMENU:
        ShowContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
      default:
        break;
    }
  } catch (...) {
    // No exception may leave a window procedure, so a failed action is reported here and the
    // message counts as handled.
    ReportError(kLowResources);
    return 1;
  }
  handled = FALSE;
  return 0;
}

int CHalvOcxView::Create(HWND window) {
  try {
    window_handle_ = window;
    // Zero is kept and any other value is replaced by the control's language, so Init gets either
    // 0 or that language.
    if (props_.defLanguage) props_.defLanguage = props_.language;
    Init(props_.defLanguage);
    // Returning 0 after a failed start keeps the window; only an exception gives -1, which makes
    // CreateWindowEx fail. The manager is safe to use here because initialised_ is set only once
    // it exists.
    if (!initialised_ || !manager_->IsLanguageLoaded(props_.language)) return 0;
    Layout();
    EnableWindow(window, props_.enabled);
    return 0;
  } catch (...) {
    ReportError(kCannotLoadResources);
    return -1;
  }
}

// Builds the parts in the order they depend on each other: log, world mapping, manager, language,
// state, fonts, text object. Any early return leaves initialised_ at 0. The log, the manager and
// the text object are created only when absent, so a later call can go on from a partial start.
void CHalvOcxView::Init(int typingLanguage) {
  if (initialised_) return;
  if (!log_) log_ = std::make_unique<CLogMessage>("Srvnt2", 1);
  ILogMessage* log = log_.get();
  Log(log, __LINE__, "<><><><><><><><><><><><><><><><><><><><><><><><><><><><><><><><>");
  Log(log, __LINE__, "Logging the Sorvent2 control");
  Log(log, __LINE__, "HALVOCXVIEW::Init:Function started");

  cfAcii_ = RegisterClipboardFormatA("ACII");
  cfHtml_ = RegisterClipboardFormatA("HTML Format");
  cfRtf_ = RegisterClipboardFormatA("Rich Text Format");
  cfIscii8_ = RegisterClipboardFormatA("ISCII8");

  Log(log, __LINE__, "HALVOCXVIEW::Init:calling smartworld initialize");
  // A single-line editor gets no scroll bars, whatever the property says. Otherwise 1 turns on the
  // first flag, 2 the second and 3 both.
  const BOOL bars = !props_.singleLine;
  Initialize(&window_handle_, &offscreen_, 100, CWPSize(7200, 36000), CWPPoint(0, 0), 2, 2, 2, 2,
             bars && (props_.scrollBars == 1 || props_.scrollBars == 3),
             bars && (props_.scrollBars == 2 || props_.scrollBars == 3), 1, 1);
  CNonMFCClientDC dc(&window_handle_);
  PrepareDC(&dc);

  Log(log, __LINE__, "HALVOCXVIEW::Init:calling CreateLSM");
  if (!manager_) manager_ = HalvLSMStub::CreateLSMExLog(log, props_.language);
  if (!manager_) return;
  int language = props_.language;
  if (!manager_->IsLanguageLoaded(language)) {
    // Another Indian language when this one is not installed.
    bool found = false;
    // The first identifier from 1 to 13 that loads wins: if 5 was asked for and is not installed,
    // and 1 is not either but 2 is, the control goes on with 2.
    for (int id = 1; id <= 13 && !found; ++id) {
      manager_->Init(id);
      if (manager_->IsLanguageLoaded(id)) {
        language = id;
        found = true;
      }
    }
    if (!found && !manager_->HasILLanguages()) return;
  }
  // The language found is written back, because the toggle command and RebuildScreenFonts read the
  // property later.
  props_.language = language;
  if (!manager_->IsLanguageLoaded(language)) {
    Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pHalvLSM->Init() FAILED ");
    Log(log, __LINE__, "HALVOCXVIEW::Init:Function ended");
    return;
  }
  // A nonzero typing language means "the control's language", the one that
  // was found to be installed.
  if (typingLanguage) typingLanguage = language;
  Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pHalvLSM->Init() succeeded ");
  Log(log, __LINE__, "HALVOCXVIEW::Init:creating the m_pVOKState pointer ");
  state_ = std::make_unique<CLSMState>(manager_);
  Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pVOKState->Init()");
  state_->Init();

  Log(log, __LINE__, "HALVOCXVIEW::Init:calling OnInitVOKState");
  const int script = manager_->GetLanguageScript(language);
  // A font named by the property is passed to the state. An empty name is filled in with the
  // manager's default for the script, so the property then holds a real name. The size is passed
  // on in both cases.
  auto applyFont = [&](int s, CSmartString& name, long size) {
    if (!name.IsEmpty()) {
      state_->SetScriptFont(s, name);
    } else if (const char* font = manager_->GetDefaultFont(s)) {
      name = font;
    }
    state_->SetScriptFontSize(s, static_cast<float>(size));
  };
  applyFont(0, props_.engFont, props_.engFontSize);
  applyFont(script, props_.ilFont, props_.ilFontSize);
  if (!props_.ilKeyboard.IsEmpty())
    state_->SetLanguageKeyboard(language, manager_->GetKeyboardID(language, props_.ilKeyboard));

  Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_oDisplayFontLSM.Init");
  // Needs the prepared DC and the fonts just set in the state, so it comes after both.
  screenFonts_.Init(dc, state_.get(), script, 0);
  currentFonts_ = &screenFonts_;

  Log(log, __LINE__, "HALVOCXVIEW::Init:creating the m_pHalvText pointer ");
  if (!text_) {
    // Only the address of this variable is used: it lies inside this module, and so tells which
    // module is asking for the component.
    static const int anchor = 0;
    const CSmartString path = GetComponentPath("SORVENTENGINE", "halvik.dll", platform::ModuleFromAddress(&anchor));
    halvik_ = path.IsEmpty() ? nullptr : LoadLibraryA(path);
    auto get = halvik_ ? platform::GetProc<GetHalvTextProc>(halvik_, "GetHalvText") : nullptr;
    text_ = get ? get() : nullptr;
    // Without a text object the library is unloaded again, so that halvik_ never stays set on its
    // own.
    if (!text_) {
      if (halvik_) FreeLibrary(halvik_);
      halvik_ = nullptr;
      return;
    }
    text_->SetLog(log);
  }
  Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pHalvText->Init");
  if (text_->Init(typingLanguage, props_.ilKeyboard, this, manager_, sel_)) {
    Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pHalvText->Init succeeded");
    text_->SetViewVersion(2);
    // Set only after every step has succeeded. The rest of the view takes this flag as proof that
    // text_, manager_ and state_ can be used.
    initialised_ = 1;
  } else {
    Log(log, __LINE__, "HALVOCXVIEW::Init:calling m_pHalvText->Init FAILED");
  }
  Log(log, __LINE__, "HALVOCXVIEW::Init:Function ended");
}

// GetTempPath returns 0 on failure and the size it needs when the buffer is too small, so only a
// value in between is a path. That path ends in a backslash, which lets callers append the file
// name directly.
std::string CHalvOcxView::PersistFolder() {
  char folder[MAX_PATH] = {};
  const DWORD n = GetTempPathA(sizeof folder, folder);
  return n > 0 && n < sizeof folder ? std::string(folder) : std::string();
}

// Refusing separators, colons and the two dot names keeps the joined path inside the persist
// folder.
BOOL CHalvOcxView::IsPlainFileName(const char* name) {
  if (!name || !*name) return 0;
  const std::string s = name;
  if (s.size() > 200 || s == "." || s == "..") return 0;
  // Taken as unsigned, letters above 127 pass. As signed chars they would be negative and fail the
  // control character test.
  for (unsigned char c : s)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return 0;
  return 1;
}

// The largest persisted text read: far above what an editor holds, far below
// what would weigh on the memory.
constexpr size_t kPersistedCap = size_t{64} << 20;

// The persisted text is read whole, every byte of it: the ACII reader drops a
// zero byte (a damaged file's), as it drops the format's other control bytes,
// and reads on. A file that is there but cannot be read whole (not a file,
// unreadable, too large) is told, and kept: the text is not saved over it.
void CHalvOcxView::LoadInitialText() {
  if (!initialised_) return;
  BOOL fromFile = 0;
  persistedUnread_ = 0;
  if (!props_.isStatic && IsPlainFileName(props_.persistFilename)) {
    const std::string path = PersistFolder() + static_cast<const char*>(props_.persistFilename);
    std::string bytes;
    const platform::DataFault fault = platform::ReadDataFileCapped(path, kPersistedCap, &bytes);
    // An empty file counts as read and replaces the cached text with nothing.
    if (fault == platform::DataFault::None || fault == platform::DataFault::Empty) {
      // The cap of 64 MB keeps the size well within an int.
      const int size = static_cast<int>(bytes.size());
      std::memcpy(props_.text.GetBuffer(size), bytes.data(), bytes.size());
      // The length is given explicitly, so a zero byte in the file does not cut the text short.
      props_.text.ReleaseBuffer(size);
      props_.htmlPage.clear();
      fromFile = 1;
    } else if (fault != platform::DataFault::Missing) {
      persistedUnread_ = 1;
      char text[512];
      std::snprintf(text, sizeof text, kPersistedUnread, static_cast<const char*>(props_.persistFilename),
                    platform::DataFaultText(fault));
      ReportError(text);
    }
  }
  if (props_.text.IsEmpty()) {
    if (!props_.hasUnicode) return;
    props_.text = UnicodeToAcii(props_.unicode.data(), props_.unicode.size()).c_str();
    props_.htmlPage.clear();
  }
  SetInitialText(fromFile);
}

// The persisted file holds ACII, whatever HTMLText says.
void CHalvOcxView::SetInitialText(BOOL fromFile) {
  const BOOL asHtml = fromFile ? 0 : props_.htmlText;
  if (asHtml && !props_.htmlPage.empty())
    SetText(props_.htmlPage.c_str(), static_cast<int>(props_.htmlPage.size()), 1);
  else
    SetText(props_.text, props_.text.GetLength(), asHtml);
}

// The old text is removed first, so null data simply empties the editor, and HTML that cannot be
// read does not bring the old text back. The length counts for ACII only; InsertHTML is given the
// pointer alone.
void CHalvOcxView::SetText(const char* data, int length, BOOL asHtml) {
  Clear();
  if (!initialised_ || !data) return;
  if (asHtml) {
    if (text_->InsertHTML(this, data) < 0) ReportError(kHtmlUnreadable);
  } else {
    int inserted = 0;
    text_->InsertACIIText(this, data, length, &inserted);
  }
}

void CHalvOcxView::Clear() {
  // A length of 1 or less is treated as already empty.
  if (!initialised_ || text_->IsEmpty() || text_->GetLength() <= 1) return;
  const BOOL locked = props_.isStatic;
  // The read-only flag is lowered just for the deletion and then restored to what it was.
  props_.isStatic = 0;
  text_->SelectAll(this);
  text_->OnDelete(this, 1);
  props_.isStatic = locked;
}

void CHalvOcxView::ReportError(const char* text) {
  OnErrorEvent();
  // The box is modal and takes the focus while it is up; the user then goes
  // back to where they were.
  HWND focus = GetFocus();
  MessageBoxA(window_handle_, text, "IL Edit", MB_OK);
  // The message box runs its own message loop, so the window that had the focus may be gone by
  // now.
  if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
}

// ---- Messages ----------------------------------------------------------------

void CHalvOcxView::Layout() {
  if (!initialised_) return;
  UpdateClientArea();
  ComputeSteps();
  UpdateScrollBars();
  const CWPSize visible = GetVisibleSize();
  // A window with next to no width or height, such as a minimised one, gives nothing to wrap the
  // text to, so the last layout is kept.
  if (visible.cx < kWPTolerance || visible.cy < kWPTolerance) return;
  // A single line gets a width of 2 to the power of 31, so that the text does not wrap; otherwise
  // lines break at the visible width.
  SetWorldSize(CWPSize(props_.singleLine ? 2147483648.0f : visible.cx, visible.cy));
  text_->Reformat(this);
  // The scroll range is counted in text positions, not in pixels or lines.
  SetVertScrollRange(0, text_->GetLength(), TRUE);
}

COLORREF CHalvOcxView::Translate(OLE_COLOR color) const {
  // A system colour index in the low byte when the high bit is set.
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

COLORREF CHalvOcxView::Background() const { return initialised_ ? Translate(props_.bgColor) : RGB(255, 255, 255); }

// Fills the background, draws the text, inverts the selection and puts the border on top. While a
// print job runs the text is left out and only background and border are painted.
void CHalvOcxView::Paint() {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(window_handle_, &ps);
  if (!hdc) return;
  CNonMFCDC dc(hdc);
  dc.FillSolidRect(&ps.rcPaint, Background());
  if (initialised_ && !printing_) {
    painting_ = 1;
    // A second DC with the world mapping turns the pixel rectangle to repaint into world units for
    // Draw; the paint DC itself stays in pixels.
    CNonMFCClientDC client(&window_handle_);
    PrepareDC(&client);
    RECT r = ps.rcPaint;
    client.DPtoLP(&r);
    const CWPRect update = LogicalToWorld(r);
    text_->Draw(this, 0, &update);
    painting_ = 0;
    // Draw has to finish first, as inversion works on the pixels already there.
    if (hasFocus_ && sel_[0] != sel_[1]) text_->InvertRange(this, sel_[0], sel_[1]);
  } else if (!initialised_) {
    RECT r = ps.rcPaint;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawTextA("Not Initialised", -1, &r, DT_LEFT | DT_TOP);
  }
  if (props_.border) DrawBorder(hdc);
  EndPaint(window_handle_, &ps);
}

void CHalvOcxView::DrawBorder(HDC hdc) {
  CNonMFCDC dc(hdc);
  // The clip region, mapping mode and origins are reset so that the lines below are in client
  // pixels; RestoreDC brings the caller's settings back.
  const int saved = dc.SaveDC();
  dc.SelectClipRgn(nullptr);
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportOrgEx(0, 0);
  dc.SetWindowOrgEx(0, 0);
  RECT r{0, 0, 0, 0};
  ::GetClientRect(window_handle_, &r);
  auto line = [&](COLORREF color, std::initializer_list<POINT> points) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = dc.SelectObject(pen);
    auto p = points.begin();
    dc.MoveToEx(p->x, p->y);
    for (++p; p != points.end(); ++p) dc.LineTo(p->x, p->y);
    // The pen must be out of the DC before it can be deleted.
    dc.SelectObject(old);
    DeleteObject(pen);
  };
  const LONG l = r.left, t = r.top, rt = r.right, b = r.bottom;
  if (props_.appearance == 1) {
    // LineTo leaves out its end pixel, so each path runs one further than it paints. In a 100 by
    // 50 window this line paints column 0 down to row 48, and the white one, ending at x = -1,
    // paints row 49 as far as column 0.
    line(RGB(128, 128, 128), {{rt - 2, t}, {l, t}, {l, b - 1}});
    line(RGB(0, 0, 0), {{rt - 3, t + 1}, {l + 1, t + 1}, {l + 1, b - 2}});
    line(RGB(192, 192, 192), {{rt - 2, t + 1}, {rt - 2, b - 2}, {l + 1, b - 2}});
    line(RGB(255, 255, 255), {{rt - 1, t}, {rt - 1, b - 1}, {l - 1, b - 1}});
  } else {
    line(RGB(0, 0, 0), {{l, t}, {rt - 1, t}, {rt - 1, b - 1}, {l, b - 1}, {l, t}});
  }
  dc.RestoreDC(saved);
}

// Zero stands for English, and is also the answer before the start.
int CHalvOcxView::SelectionLanguage() { return initialised_ ? text_->GetSelectionLanguage(sel_) : 0; }

void CHalvOcxView::RaiseIfLanguageChanged(int before) {
  if (initialised_ && SelectionLanguage() != before) OnLanguageChangedEvent();
}

void CHalvOcxView::OnKeyDownMessage(WPARAM wParam, LPARAM lParam) {
  const UINT key = static_cast<UINT>(wParam);
  // Shift+Escape also goes through the character path as code 27, under the same checks as a typed
  // character, before the key itself is handled.
  if (key == VK_ESCAPE && GetKeyState(VK_SHIFT) < 0) OnCharMessage(27, lParam);
  const int before = SelectionLanguage();
  OnKeyDown(key, LOWORD(lParam), HIWORD(lParam));
  // A key press shows that the editor is in use, so the next mouse click is not swallowed by
  // OnMouseActivate.
  activation_ = 0;
  if (key == VK_RETURN) {
    OnEnterEvent();
    OnCharEvent();
  } else if (key == VK_BACK || key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_DELETE) {
    OnCharEvent();
  }
  RaiseIfLanguageChanged(before);
}

void CHalvOcxView::OnCharMessage(WPARAM wParam, LPARAM lParam) {
  const UINT ch = static_cast<UINT>(wParam);
  UINT repeat = LOWORD(lParam);
  // Digits only; the control characters are keys, not typed characters, and
  // pass without a beep.
  if (props_.numeric && ch >= 0x20 && ch != 127 && (ch < '0' || ch > '9')) {
    MessageBeep(MB_ICONERROR);
    return;
  }
  // WM_CHAR is dispatched ahead of the gate in ProcessWindowMessage, so the same test is made
  // here.
  if (!initialised_ || printing_) return;
  // Zero means no limit. Otherwise a held key is cut to the room left: with a limit of 10, a
  // length of 7 and a repeat count of 5, three characters go in.
  if (props_.maxLength > 0) {
    const long length = text_->GetLength();
    if (props_.maxLength < length) return;
    const long room = props_.maxLength - length;
    if (static_cast<long>(repeat) >= room) repeat = static_cast<UINT>(room);
    if (length == props_.maxLength) repeat = 1;
  }
  if (props_.isStatic) return;
  CCommonWnd::OnChar(ch, repeat, HIWORD(lParam));
  OnCharEvent();
}

// Characters that arrive through the base class's message form take the same path, so the digit
// filter and the length limit hold for them too.
LRESULT CHalvOcxView::OnChar(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  OnCharMessage(wParam, lParam);
  handled = TRUE;
  return 0;
}

void CHalvOcxView::OnCommand(UINT command) {
  switch (command) {
    case kCmdToggleLanguage:
    case kCmdEnglish:
      if (props_.isStatic) return;
      // The English command always gives 0. The toggle gives 0 when the selection is in another
      // language and the control's language when it is in English.
      text_->ChangeLanguage(command == kCmdEnglish || SelectionLanguage() != 0 ? 0 : props_.language);
      OnLanguageChangedEvent();
      return;
    case kCmdCut: Cut(); return;
    case kCmdCopy: Copy(); return;
    case kCmdPaste: Paste(); return;
    case kCmdSelectAll: text_->SelectAll(this); return;
    case kCmdPasteIndian: PasteAsIndianText(); return;
    default: return;
  }
}

void CHalvOcxView::OnSetFocus() {
  // The selection shows only while the editor has the focus.
  hasFocus_ = 1;
  if (sel_[0] != sel_[1]) text_->InvertRange(this, sel_[0], sel_[1]);
  // When the focus is already here this changes nothing in the view itself, but a derived control
  // can use it to become UI-active.
  ActivateInPlace();
  CreatePlaceCaret();
  if (caretEnabled_) ShowSystemCaret();
  OnFocusReceivedEvent();
  activation_ = 1;
}

void CHalvOcxView::OnKillFocus() {
  // Undoes the inversion made by OnSetFocus or Paint, and so must run under the same condition, a
  // selection that is not empty.
  if (sel_[0] != sel_[1]) text_->InvertRange(this, sel_[0], sel_[1]);
  if (caretEnabled_) HideSystemCaret();
  ::DestroyCaret();
  hasFocus_ = 0;
  activation_ = 1;
  OnCmnWndKillFocus(window_handle_);
  OnFocusLostEvent();
}

// The click that brings the focus is swallowed. ActivateInPlace sets the focus, OnSetFocus sets
// activation_ to 1, the click is eaten and the flag drops to 0, so the next click reaches the
// text. A read-only editor does not swallow it.
LRESULT CHalvOcxView::OnMouseActivate() {
  if (initialised_ && !printing_) {
    ActivateInPlace();
    hasFocus_ = 1;
    CreatePlaceCaret();
    if (caretEnabled_) ShowSystemCaret();
  }
  const LRESULT result = activation_ && !props_.isStatic ? MA_ACTIVATEANDEAT : 0;
  activation_ = 0;
  return result;
}

void CHalvOcxView::OnDestroy() {
  KillTimers(window_handle_);
  // The text object is still alive here, since the engines are released only in the destructor.
  if (initialised_) SavePersisted();
  if (linkCursor_) DestroyCursor(linkCursor_);
  linkCursor_ = nullptr;
}

void CHalvOcxView::SavePersisted() {
  if (props_.isStatic || !IsPlainFileName(props_.persistFilename)) return;
  if (persistedUnread_) {
    LOG_TRACE(log_.get(), kSource, __LINE__, "HALVOCXVIEW::OnDestroy the persisted text was not read: kept as it is");
    return;
  }
  void* block = nullptr;
  text_->GetACII(sel_, &block, 0);
  if (!block) return;
  const std::string data = TakeTextBlock(block);
  const std::string folder = PersistFolder();
  const std::string path = folder + static_cast<const char*>(props_.persistFilename);
  // The new text goes into a file of its own first; the old one is replaced
  // only once the new one is written whole.
  char temporary[MAX_PATH] = {};
  // The temporary file is made in the target's own folder, so the move at the end is a rename on
  // one volume and needs no copying.
  if (!GetTempFileNameA(folder.c_str(), "srv", 0, temporary)) return;
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  // A short write counts as a failure, and the data is flushed to disk before the old file is
  // given up.
  bool ok = file != INVALID_HANDLE_VALUE &&
            WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size() && FlushFileBuffers(file);
  // The file was opened without sharing, so it must be closed before it can be moved or deleted.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  ok = ok && MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    DeleteFileA(temporary);
    LOG_TRACE(log_.get(), kSource, __LINE__, "HALVOCXVIEW::OnDestroy FAILED to save the persisted text");
  }
}

// Goes in two steps, from device to logical units through the DC and from there to the world.
// PrepareDC must come first, or DPtoLP would use the DC's default mapping.
CWPPoint CHalvOcxView::PixelToWorld(int x, int y) {
  POINT p{x, y};
  CNonMFCClientDC dc(&window_handle_);
  PrepareDC(&dc);
  dc.DPtoLP(&p, 1);
  return LogicalToWorld(p);
}

// Call this only once state_ and manager_ exist, as neither is checked here.
void CHalvOcxView::RebuildScreenFonts() {
  CNonMFCClientDC dc(&window_handle_);
  PrepareDC(&dc);
  screenFonts_.Init(dc, state_.get(), manager_->GetLanguageScript(props_.language), 0);
}
