// The dialog manager: dialogs from templates, their procedure and keyboard,
// modal loops, and the resources of modules.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/com/control.h"
#include "platform/dialog.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "wnd/wnd_internal.h"

namespace platform {
namespace dialog {
namespace {

// With 8-byte pointers the three standard slots fill bytes 0 to 23, so the DialogState pointer
// starts at 24. RegisterClasses must reserve the bytes this offset needs.
constexpr int kStateOffset = 24;  // after DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER

// One per window, owned by it: DialogClassProc allocates it at WM_NCCREATE and frees it at
// WM_NCDESTROY. Code that runs other messages must fetch it again afterwards, since a handler may
// have destroyed the window.
struct DialogState {
  HFONT font = nullptr;
  bool ownFont = false;
  HWND focus = nullptr;  // the control to give the focus back to
  // Set by EndDialog and read by RunModal, which leaves its loop on the next check; the window
  // still exists in between.
  bool ended = false;
  INT_PTR result = 0;
  // The pixels that 4 horizontal and 8 vertical dialog units stand for, kept so that MapDialogRect
  // scales as the creation did.
  int baseX = 6, baseY = 13;
};

DialogState* StateOf(HWND h) { return reinterpret_cast<DialogState*>(GetWindowLongPtrA(h, kStateOffset)); }

// Guards both maps below. Being built on first use, it also works when another file registers
// resources during static initialization.
std::mutex& ResourceLock() {
  static std::mutex m;
  return m;
}
// Never freed, so lookups stay valid during shutdown. Map nodes do not move, so a pointer to one
// template survives the registration of others.
std::map<std::pair<HMODULE, int>, DialogTemplate>& Templates() {
  static auto* m = new std::map<std::pair<HMODULE, int>, DialogTemplate>;
  return *m;
}
std::map<std::pair<HMODULE, UINT>, std::string>& Strings() {
  static auto* m = new std::map<std::pair<HMODULE, UINT>, std::string>;
  return *m;
}

// The state must exist before other messages arrive and must outlive the default handling of the
// last one, hence the different order in the two branches.
LRESULT DialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    SetWindowLongPtrA(h, kStateOffset, reinterpret_cast<LONG_PTR>(new DialogState));
  } else if (m == WM_NCDESTROY) {
    DialogState* s = StateOf(h);
    // DefDlgProcA looks the state up itself, so it runs before the delete.
    LRESULT r = DefDlgProcA(h, m, w, l);
    if (s && s->ownFont) DeleteObject(s->font);
    delete s;
    // A later StateOf then finds null and not a freed pointer.
    SetWindowLongPtrA(h, kStateOffset, 0);
    return r;
  }
  return DefDlgProcA(h, m, w, l);
}

// The base units of a font: a quarter of the average width of the letters
// and an eighth of the height map dialog units to pixels.
void BaseUnits(HFONT font, int* x, int* y) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SIZE sz;
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Dividing by 26 gives twice the average width of the 52 letters, and adding 1 before halving
  // rounds it. A 312 pixel string gives 12, then 13 / 2 = 6.
  GetTextExtentPoint32A(dc, letters, 52, &sz);
  // The font must be out of the device context before a caller deletes it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  *x = std::max(1, static_cast<int>((sz.cx / 26 + 1) / 2));
  *y = std::max(1, static_cast<int>(tm.tmHeight));
}

// A control that can take the focus: shown (by its own style: the dialog may
// not be shown yet) and enabled.
bool Visible(HWND h) { return (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h); }

// The caller owns the font. The negative height asks for character height without internal
// leading: 8 points at 96 dpi become -11.
HFONT TemplateFont(const DialogTemplate& t) {
  return CreateFontA(-MulDiv(t.fontPoints, ScreenDpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                     t.fontFace.c_str());
}

// The controls of a dialog in tab order, with those of the child dialogs
// that are control parents in their place.
void TabOrder(HWND parent, std::vector<HWND>* out) {
  // Walks the children in z-order, depth first. A control parent is not listed itself, and a
  // hidden or disabled one drops its whole subtree. Other controls go in unchecked;
  // GetNextDlgTabItem filters them, so labels can still serve as starting points.
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (Visible(h)) TabOrder(h, out);
    } else {
      out->push_back(h);
    }
  }
}

// Passes the message along so that a control can claim just this key with DLGC_WANTMESSAGE.
LRESULT Code(HWND h, const MSG* m) {
  return SendMessageA(h, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  SetFocus(control);
  // An edit field reached by keyboard gets all its text selected, so typing replaces it.
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  if (DialogState* s = StateOf(dialog)) s->focus = control;
}

// The control whose text holds "&" + c.
HWND Mnemonic(HWND dialog, char c) {
  // Looks at direct children only, and the first match in z-order wins. In "Save && &Exit" the
  // doubled ampersand is skipped and the mnemonic is E, compared without regard to case.
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!Visible(h)) continue;
    char text[256];
    GetWindowTextA(h, text, sizeof text);
    for (char* p = text; *p; ++p)
      if (*p == '&' && p[1]) {
        if (p[1] == '&') {
          ++p;
          continue;
        }
        if (tolower(static_cast<unsigned char>(p[1])) == tolower(static_cast<unsigned char>(c))) return h;
        // Only the first single ampersand of a text counts.
        break;
      }
  }
  return nullptr;
}

HWND DefaultButton(HWND dialog) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return h;
  return nullptr;
}

// Closes a dialog's modal loop and puts its owner back, and the question the
// window's title named before, also when the loop ends with an exception.
struct ModalScope {
  HWND dialog, owner;
  // True only if the owner was enabled before the loop. An owner that an outer modal loop has
  // disabled therefore stays disabled when the inner one ends.
  bool reenable;
  std::string question;
  // Stays false when RunModal leaves before it names its question, so the destructor does not
  // overwrite the outer one.
  bool named = false;
  ~ModalScope() {
    if (named) window::NameQuestion(question);
    // The owner is enabled before the dialog goes away; otherwise the system, finding it disabled,
    // could activate another program's window.
    if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (reenable && IsWindow(owner)) SetActiveWindow(owner);
  }
};

// The cancels given (each ends the loops running then) and the lasting one
// (it ends every loop until it is taken back). Lock-free: a signal handler
// gives them.
std::atomic<unsigned> g_cancels{0};
std::atomic<bool> g_lastingCancel{false};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

}  // namespace

void RegisterClasses() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DialogClassProc;
  // 24 + 8 = 32 bytes with 8-byte pointers.
  wc.cbWndExtra = kStateOffset + static_cast<int>(sizeof(void*));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "#32770";
  wnd::RegisterSystemClass(wc);
}

// Takes over the dialog: on each return after the null check, the scope destroys it. The result is
// what EndDialog stored, IDCANCEL after a cancel, or -1 if there is no dialog or it was destroyed
// while the loop ran.
INT_PTR RunModal(HWND dialog, HWND parent) {
  if (!dialog) return -1;
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  ModalScope scope{dialog, owner, owner && IsWindowEnabled(owner), std::string(), false};
  // A cancel given from here on ends the loop; a lasting one ends it before
  // anyone sees it.
  const unsigned cancels = g_cancels.load();
  // Compares with the count at the start. If two nested loops both hold 3 and a cancel makes it 4,
  // both end; a loop started afterwards holds 4 and runs on.
  auto cancelled = [cancels] { return g_lastingCancel.load() || g_cancels.load() != cancels; };
  if (cancelled()) return IDCANCEL;
  if (scope.reenable) EnableWindow(owner, FALSE);
  if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOW);
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  scope.question = window::NameQuestion(caption);
  scope.named = true;
  DialogState* s = StateOf(dialog);
  MSG m{};
  // The loop waits for the next message only when none is there, and looks
  // at the cancel between any two: a cancel given by a signal wakes the
  // window's wait.
  while (IsWindow(dialog) && s && !s->ended) {
    if (cancelled()) return IDCANCEL;
    // No window filter: the loop serves all windows of the thread, so modeless windows keep
    // painting and working.
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      // The quit message was taken off the queue, so it is posted again or the outer loop would
      // never see it.
      PostQuitMessage(static_cast<int>(m.wParam));  // for the loop outside
      break;
    }
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // The dispatched message may have destroyed the dialog and its state, so the pointer is
    // fetched anew before the loop condition reads it.
    s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
  }
  return s ? s->result : (IsWindow(dialog) ? 0 : -1);
}

}  // namespace dialog

// Waking comes last: a loop woken before the count changed would find no cancel and go back to
// waiting.
void CancelModalLoops(bool lasting) {
  if (lasting) dialog::g_lastingCancel.store(true);
  dialog::g_cancels.fetch_add(1);
  window::Wake();
}

// Lets new loops run again; those already ended by the cancel do not come back.
void ResumeModalLoops() { dialog::g_lastingCancel.store(false); }

bool LastingCancel() { return dialog::g_lastingCancel.load(); }

// A second registration under the same key overwrites the template in place, so pointers handed
// out earlier see the new content.
void RegisterDialogTemplate(HMODULE module, int id, const DialogTemplate& t) {
  std::lock_guard<std::mutex> g(dialog::ResourceLock());
  dialog::Templates()[{module, id}] = t;
}

// The lock covers only the lookup, not the use of the returned pointer. The same key must not be
// registered again while a dialog is being built from it.
const DialogTemplate* FindDialogTemplate(HMODULE module, int id) {
  std::lock_guard<std::mutex> g(dialog::ResourceLock());
  auto it = dialog::Templates().find({module, id});
  return it == dialog::Templates().end() ? nullptr : &it->second;
}

// Gives the client size in pixels, without frame or caption. With base units 6 and 13, a template
// of 200 by 100 gives 300 by 163.
SIZE DialogTemplateSize(const DialogTemplate& t) {
  HFONT font = dialog::TemplateFont(t);
  int bx = 6, by = 13;
  dialog::BaseUnits(font, &bx, &by);
  DeleteObject(font);
  return SIZE{MulDiv(t.cx, bx, 4), MulDiv(t.cy, by, 8)};
}

void RegisterString(HMODULE module, UINT id, const std::string& text) {
  std::lock_guard<std::mutex> g(dialog::ResourceLock());
  dialog::Strings()[{module, id}] = text;
}

}  // namespace platform

using namespace platform;
using namespace platform::dialog;

// The order matters: the font sets the units, the units size the window, and the controls exist
// before WM_INITDIALOG, where the program fills them. The dialog becomes visible only after that.
extern "C" HWND CreateDialogIndirectParamA(HINSTANCE module, const DialogTemplate* t, HWND parent, DLGPROC proc,
                                           LPARAM param) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Belongs to this function until the window exists; then the dialog's state owns it and frees it
  // with the window.
  HFONT font = TemplateFont(*t);
  int bx = 6, by = 13;
  BaseUnits(font, &bx, &by);
  auto X = [bx](int v) { return MulDiv(v, bx, 4); };
  auto Y = [by](int v) { return MulDiv(v, by, 8); };
  DWORD style = t->style & ~WS_VISIBLE;
  // A DS_CONTROL dialog is a child of another and its controls join that
  // dialog's tab order.
  DWORD ex = t->exStyle | ((t->style & DS_MODALFRAME) && !(t->style & DS_CONTROL) ? WS_EX_DLGMODALFRAME : 0u) |
             ((t->style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0u);
  // The template gives the client area; the adjustment adds the borders and caption that the style
  // asks for.
  RECT r{0, 0, X(t->cx), Y(t->cy)};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = X(t->x), y = Y(t->y);
  if (style & WS_CHILD) {
    // In the parent's client area.
  } else if (t->style & DS_CENTER) {
    // Centers over the parent's top-level window, or over the screen without a parent. On a 1920
    // pixel screen a 400 pixel dialog lands at x = 760.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent) GetWindowRect(GetAncestor(parent, GA_ROOT), &area);
    x = area.left + (area.right - area.left - w) / 2;
    y = area.top + (area.bottom - area.top - h) / 2;
  } else if (parent) {
    // Template positions count from the client area of the parent's top-level window, while a
    // non-child window needs screen coordinates.
    POINT o{x, y};
    ClientToScreen(GetAncestor(parent, GA_ROOT), &o);
    x = o.x;
    y = o.y;
  }
  // Keeps the top left corner, and with it the caption, from starting at a negative position.
  x = std::max(0, x);
  y = std::max(0, y);
  const char* cls = t->className.empty() ? "#32770" : t->className.c_str();
  HWND dlg = CreateWindowExA(ex, cls, t->caption.c_str(), style, x, y, w, h, parent, nullptr, module, nullptr);
  if (!dlg) {
    DeleteObject(font);
    return nullptr;
  }
  if (DialogState* s = StateOf(dlg)) {
    s->baseX = bx;
    s->baseY = by;
    s->ownFont = true;
  }
  // Set only now, so the messages sent during CreateWindowExA do not reach the program's
  // procedure. It does see WM_SETFONT and whatever the controls send while they are created, all
  // before WM_INITDIALOG.
  SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DialogItem& it : t->items) {
    // A class name that starts with a brace makes an AtlAxWin host: the name becomes the window
    // text and the item's data goes along as the creation parameter.
    bool hosted = !it.className.empty() && it.className[0] == '{';
    HWND c = CreateWindowExA(it.exStyle, hosted ? "AtlAxWin" : it.className.c_str(),
                             hosted ? it.className.c_str() : it.text.c_str(), it.style | WS_CHILD, X(it.x), Y(it.y),
                             X(it.cx), Y(it.cy), dlg, reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)), module,
                             hosted ? const_cast<std::string*>(&it.data) : nullptr);
    if (!c) {
      // One failed control fails the dialog. Destroying it also removes the controls made so far
      // and the font.
      DestroyWindow(dlg);
      return nullptr;
    }
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // A nonzero answer asks for the default focus; zero means the procedure has set the focus
  // itself. It may also have destroyed the dialog, so the window is checked before each further
  // use.
  if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && IsWindow(dlg))
    FocusControl(dlg, first);
  if (!IsWindow(dlg)) return nullptr;
  if (t->style & WS_VISIBLE) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

extern "C" INT_PTR DialogBoxIndirectParamA(HINSTANCE module, const DialogTemplate* t, HWND parent, DLGPROC proc,
                                           LPARAM param) {
  if (!t) return -1;
  // A copy, because the registered template is shared and must keep its style. If creation fails,
  // RunModal turns the null window into -1.
  DialogTemplate hidden = *t;
  hidden.style &= ~WS_VISIBLE;  // shown by the loop once the owner is disabled
  return RunModal(CreateDialogIndirectParamA(module, &hidden, parent, proc, param), parent);
}

namespace {
// Only integer names are looked up; a name given as a string finds nothing and the callers report
// missing resource data.
const DialogTemplate* FindTemplate(HINSTANCE module, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  return FindDialogTemplate(module, static_cast<int>(reinterpret_cast<uintptr_t>(name)));
}
}  // namespace

extern "C" HWND CreateDialogParamA(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindTemplate(module, name);
  if (!t) {
    SetLastError(1812L);  // ERROR_RESOURCE_DATA_NOT_FOUND
    return nullptr;
  }
  return CreateDialogIndirectParamA(module, t, parent, proc, param);
}

extern "C" INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindTemplate(module, name);
  if (!t) {
    SetLastError(1812L);
    return -1;
  }
  return DialogBoxIndirectParamA(module, t, parent, proc, param);
}

// Only marks and hides the dialog. RunModal destroys it once the current message is finished, so a
// procedure may call this and still use its window. A second call replaces the result, and a
// modeless dialog stays alive, hidden.
extern "C" BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// The program's procedure goes first, and a nonzero return ends the handling. The first and last
// messages skip it because they belong to the state's lifetime.
extern "C" LRESULT DefDlgProcA(HWND dialog, UINT m, WPARAM w, LPARAM l) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (proc && m != WM_NCCREATE && m != WM_NCDESTROY) {
    // Cleared so that a result left from an earlier message is not returned for this one.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dialog, m, w, l);
    // The procedure may have destroyed the window, and then the state below is gone.
    if (!IsWindow(dialog)) return 0;
    if (r) {
      switch (m) {
        // For these messages the procedure's return value is itself the answer, such as a brush;
        // for others it only says handled, and the answer lies in DWLP_MSGRESULT.
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_INITDIALOG:
          return r;
        default: return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
      }
    }
  }
  DialogState* s = StateOf(dialog);
  switch (m) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(w);
      // Sent to the dialog itself so that the program's procedure can supply the background brush.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, w, reinterpret_cast<LPARAM>(dialog)));
      RECT c;
      GetClientRect(dialog, &c);
      FillRect(dc, &c, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_SETFONT:
      if (s) s->font = reinterpret_cast<HFONT>(w);
      return 0;
    case WM_GETFONT: return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_CLOSE:
      // Closing becomes a press of Cancel, even without such a button. The procedure decides
      // whether the dialog ends.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      // Losing activation stores the focused control, and gaining it restores that control, or the
      // first tab stop if it no longer exists.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (s && f && IsChild(dialog, f)) s->focus = f;
      } else if (s) {
        HWND f = s->focus && IsWindow(s->focus) ? s->focus : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (f) SetFocus(f);
        else SetFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      if (s && s->focus && IsWindow(s->focus)) SetFocus(s->focus);
      return 0;
    case WM_NEXTDLGCTL: {
      // With a nonzero l, w is the window to focus; otherwise w is the direction, nonzero meaning
      // backwards.
      HWND to = l ? reinterpret_cast<HWND>(w) : GetNextDlgTabItem(dialog, GetFocus(), w != 0);
      FocusControl(dialog, to);
      return 0;
    }
    case DM_GETDEFID: {
      HWND b = DefaultButton(dialog);
      // The id sits in the low word and the flag in the high word, so 0 means no default button.
      return b ? MAKELONG(GetDlgCtrlID(b), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      // The old default is demoted first, so that two buttons never hold the style at once and
      // setting the same button again still works.
      if (HWND old = DefaultButton(dialog)) SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      if (HWND b = GetDlgItem(dialog, static_cast<int>(w))) SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    default: return DefWindowProcA(dialog, m, w, l);
  }
}

// TRUE means the message is finished, dispatched ones included, so the caller must not dispatch it
// again. Keys that a control claims leave the switch and reach it through the dispatch at the end.
extern "C" BOOL IsDialogMessageA(HWND dialog, MSG* m) {
  if (!m || !IsWindow(dialog) || (m->hwnd != dialog && !IsChild(dialog, m->hwnd))) return FALSE;
  // A hosted control that has the focus sees its keys first.
  if (com::TranslateControlAccelerator(m)) return TRUE;
  HWND focus = GetFocus();
  if (m->message == WM_KEYDOWN) {
    LRESULT code = Code(m->hwnd, m);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (m->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) break;
        SendMessageA(dialog, WM_NEXTDLGCTL, shift, 0);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) break;
        HWND next = GetNextDlgGroupItem(dialog, focus, m->wParam == VK_LEFT || m->wParam == VK_UP);
        if (next && next != focus) {
          FocusControl(dialog, next);
          // Arrows select automatic radio buttons as they move; other controls only get the focus.
          if ((SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
              (GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(next, BM_CLICK, 0, 0);
        }
        return TRUE;
      }
      case VK_RETURN: {
        if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) break;
        HWND button = nullptr;
        // A focused push button takes Enter ahead of the default button; failing both, the id is
        // IDOK.
        if (focus && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
          button = focus;
        int id = IDOK;
        if (button) {
          id = GetDlgCtrlID(button);
        } else {
          LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
          if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
          button = GetDlgItem(dialog, id);
        }
        // A disabled button swallows Enter. With no button at all the command is still sent, with
        // a null handle.
        if (!button || IsWindowEnabled(button))
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
      case VK_ESCAPE:
        if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) break;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
      default: break;
    }
  } else if (m->message == WM_CHAR || m->message == WM_SYSCHAR) {
    LRESULT code = Code(m->hwnd, m);
    // Leaves out control characters such as Tab (9) and Enter (13).
    bool plain = m->message == WM_CHAR && static_cast<unsigned char>(m->wParam) >= 32;
    // With Alt a mnemonic works from anywhere; without it, only if the focused control does not
    // take characters, so typing in an edit field triggers nothing.
    if ((m->message == WM_SYSCHAR || (plain && !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))))) {
      if (HWND target = Mnemonic(dialog, static_cast<char>(m->wParam))) {
        LRESULT tc = SendMessageA(target, WM_GETDLGCODE, 0, 0);
        if (tc & DLGC_STATIC) {
          // A label gives its mnemonic to the control after it.
          FocusControl(dialog, GetNextDlgTabItem(dialog, target, FALSE));
        } else if (tc & DLGC_BUTTON) {
          FocusControl(dialog, target);
          SendMessageA(target, BM_CLICK, 0, 0);
        } else {
          FocusControl(dialog, target);
        }
        return TRUE;
      }
      // WM_SYSCHAR goes on to the dispatch, so that default handling can still open a menu.
      if (m->message == WM_CHAR) return TRUE;  // a character nothing wants
    }
  }
  TranslateMessage(m);
  DispatchMessageA(m);
  return TRUE;
}

// Searches direct children only; with duplicate ids the first in z-order wins.
extern "C" HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetDlgCtrlID(h) == id) return h;
  SetLastError(1421L);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

extern "C" UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  // Leaves an empty string when the control is missing.
  if (text && size > 0) text[0] = 0;
  HWND h = GetDlgItem(dialog, id);
  return h ? static_cast<UINT>(GetWindowTextA(h, text, size)) : 0;
}

extern "C" BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND h = GetDlgItem(dialog, id);
  return h && SetWindowTextA(h, text);
}

// Accepts spaces around the digits but no other text: "12 " gives 12, "12a" fails. On failure it
// returns 0, which only the translated flag tells apart from a real zero.
extern "C" UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64];
  if (!GetDlgItemTextA(dialog, id, text, sizeof text)) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  uint64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    // Checked after each digit, so the 64-bit value cannot overflow. The signed limit allows
    // 2147483648 because that is valid after a minus; without one it is refused below.
    if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (isSigned && !negative && v > 0x7FFFFFFF) return 0;
  if (translated) *translated = TRUE;
  // The sign travels in the bits: "-5" returns 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<int64_t>(v)) : static_cast<UINT>(v);
}

extern "C" BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The value 0xFFFFFFFF is written as -1 when signed and as 4294967295 when not.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemTextA(dialog, id, s.c_str());
}

extern "C" BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return FALSE;
  SendMessageA(h, BM_SETCHECK, check, 0);
  return TRUE;
}

extern "C" UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h ? static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0)) : 0;
}

// Ids without a control are skipped, and a check outside the range clears every button in it.
extern "C" BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return FALSE;
  for (int id = first; id <= last; ++id)
    if (HWND h = GetDlgItem(dialog, id)) SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

extern "C" LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM w, LPARAM l) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SendMessageA(h, message, w, l) : 0;
}

extern "C" HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all;
  TabOrder(dialog, &all);
  if (all.empty()) return nullptr;
  // Reversing the list lets one forward scan serve both directions.
  if (previous) std::reverse(all.begin(), all.end());
  // A window inside a control (a hosted control's own window) counts as
  // that control.
  auto at = std::find(all.begin(), all.end(), control);
  for (HWND up = control; at == all.end() && up && up != dialog; up = GetParent(up))
    at = std::find(all.begin(), all.end(), up);
  // An unknown or null control starts at the last entry, so the first step wraps to index 0: of
  // five entries, (4 + 1) % 5 = 0.
  size_t start = at == all.end() ? all.size() - 1 : static_cast<size_t>(at - all.begin());
  // Runs up to the full size, so the start itself is tried last and a lone tab stop returns
  // itself.
  for (size_t k = 1; k <= all.size(); ++k) {
    HWND h = all[(start + k) % all.size()];
    if (Visible(h) && (GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP)) return h;
  }
  return control;
}

extern "C" HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control || !IsChild(dialog, control)) return GetNextDlgTabItem(dialog, nullptr, FALSE);
  // The group: from the control with WS_GROUP at or before it up to the next one.
  HWND first = control;
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  std::vector<HWND> group;
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
    group.push_back(h);
  }
  if (previous) std::reverse(group.begin(), group.end());
  auto at = std::find(group.begin(), group.end(), control);
  // The control is always found, since the group was built from a sibling at or before it up to
  // the next WS_GROUP.
  size_t start = static_cast<size_t>(at - group.begin());
  for (size_t k = 1; k <= group.size(); ++k) {
    HWND h = group[(start + k) % group.size()];
    if (Visible(h)) return h;
  }
  return control;
}

// Uses the units stored at creation: with a horizontal unit of 6, an x of 50 becomes 75.
extern "C" BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
  if (!s || !rect) return FALSE;
  rect->left = MulDiv(rect->left, s->baseX, 4);
  rect->right = MulDiv(rect->right, s->baseX, 4);
  rect->top = MulDiv(rect->top, s->baseY, 8);
  rect->bottom = MulDiv(rect->bottom, s->baseY, 8);
  return TRUE;
}

extern "C" LONG GetDialogBaseUnits() {
  int x, y;
  BaseUnits(nullptr, &x, &y);
  return MAKELONG(x, y);
}

extern "C" int LoadStringA(HINSTANCE module, UINT id, LPSTR text, int size) {
  std::string s;
  {
    std::lock_guard<std::mutex> g(ResourceLock());
    auto it = Strings().find({module, id});
    if (it == Strings().end()) {
      if (text && size > 0) text[0] = 0;
      SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND
      return 0;
    }
    // Copied under the lock, so a new registration cannot change the text while it is written out.
    s = it->second;
  }
  if (!text || size <= 0) return 0;
  // Cuts to leave room for the terminator: "Cancel" with a size of 5 gives "Canc" and returns 4.
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, s.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}
