// Message boxes and beeps: answered by a queued answer, by the user in a
// modal dialog, or by their default button; recorded for tests.
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/stdctl.h"
#include "platform/window.h"
#include "wnd/wnd_internal.h"

namespace platform {
namespace {

// One mutex guards every field. Answers are used up from the front; boxes and beeps only grow
// until ClearMessageBoxes empties them.
struct BoxRecord {
  std::mutex lock;
  std::deque<int> answers;
  std::vector<ShownMessageBox> boxes;
  std::vector<UINT> beeps;
  bool interactive = false;
};
// Allocated with new and not deleted, so code running during static destruction can still use the
// record.
BoxRecord& BoxState() {
  static auto* r = new BoxRecord;
  return *r;
}

// The ampersand marks the letter that serves as the button's access key. An id outside the list
// gives an empty label.
const char* ButtonText(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    case IDTRYAGAIN: return "&Try Again";
    case IDCONTINUE: return "&Continue";
    default: return "";
  }
}

// The box's icon: a red stop, a yellow warning, a blue information or
// question sign, drawn in its window.
LRESULT IconProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Answering 1 to WM_ERASEBKGND claims the background is done; WM_PAINT fills the whole client
  // area itself, which avoids a flicker between the two.
  if (m != WM_PAINT) return m == WM_ERASEBKGND ? 1 : DefWindowProcA(h, m, w, l);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  // The window text carries the icon's kind, as AskUser sets it: X, !, ? or i. The last two fall
  // through to blue.
  char kind[4] = {};
  GetWindowTextA(h, kind, sizeof kind);
  COLORREF fill = kind[0] == 'X' ? RGB(255, 0, 0) : kind[0] == '!' ? RGB(255, 255, 0) : RGB(0, 0, 255);
  HBRUSH b = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, b);
  int s = std::min(c.right, c.bottom);
  Ellipse(dc, 0, 0, s, s);
  // The old brush goes back first, because a GDI object must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, oldBrush);
  DeleteObject(b);
  // A negative height asks for character height rather than cell height: a sign 30 pixels across
  // gets a 20 pixel letter.
  HFONT f = CreateFontA(-s * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kind[0] == '!' ? 0 : RGB(255, 255, 255));
  RECT t{0, 0, s, s};
  DrawTextA(dc, kind, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteObject(f);
  EndPaint(h, &ps);
  return 0;
}

// Lives on AskUser's stack while BoxProc keeps a pointer to it. That holds because the modal call
// returns only after the dialog has ended.
struct MessageBoxForm {
  UINT type;
  std::vector<int> buttons;
};

INT_PTR BoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Null until WM_INITDIALOG has stored the pointer, which is why the WM_COMMAND branch tests box
  // before using it.
  MessageBoxForm* box = reinterpret_cast<MessageBoxForm*>(GetWindowLongPtrA(h, DWLP_USER));
  if (m == WM_INITDIALOG) {
    box = reinterpret_cast<MessageBoxForm*>(l);
    SetWindowLongPtrA(h, DWLP_USER, l);
    int def = MessageBoxDefault(box->type);
    SendMessageA(h, DM_SETDEFID, static_cast<WPARAM>(def), 0);
    SetFocus(GetDlgItem(h, def));
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it to the first tab
    // stop.
    return FALSE;
  }
  if (m == WM_COMMAND && box && HIWORD(w) == BN_CLICKED) {
    int id = LOWORD(w);
    // Esc and the close box answer Cancel, or OK in a box with only OK.
    if (id == IDCANCEL && std::find(box->buttons.begin(), box->buttons.end(), IDCANCEL) == box->buttons.end()) {
      // A Yes/No box has no cancel answer to give, so Esc is swallowed and the box stays open.
      if (box->buttons.size() != 1) return TRUE;
      id = box->buttons[0];
    }
    if (std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end()) EndDialog(h, id);
    return TRUE;
  }
  return FALSE;
}

// Shows the box as a modal dialog and waits for the answer.
int AskUser(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = IconProc;
    wc.lpszClassName = "platform.MsgBoxIcon";
    wnd::RegisterSystemClass(wc);
  });
  MessageBoxForm box{type, MessageBoxButtons(type)};
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.caption = caption;
  // Sizes in dialog units, from the text measured in the dialog's font.
  HFONT font = CreateFontA(-MulDiv(8, ScreenDpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                           "MS Sans Serif");
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SIZE letters;
  // Average letter width, rounded: 52 letters measuring 312 pixels give 312 / 26 = 12, then (12 +
  // 1) / 2 = 6. Four horizontal dialog units span this width, eight vertical ones the font height.
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  int bx = std::max(1, static_cast<int>((letters.cx / 26 + 1) / 2)), by = std::max(1, static_cast<int>(tm.tmHeight));
  // Text wraps at 230 dialog units, which is 345 pixels when bx is 6.
  RECT r{0, 0, MulDiv(230, bx, 4), 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  // Back from pixels to dialog units, with a little slack so that rounding does not make the last
  // word wrap: 300 pixels at bx 6 become 200 + 2.
  short textW = static_cast<short>(std::max(1, MulDiv(r.right, 4, bx) + 2));
  short textH = static_cast<short>(std::max(8, MulDiv(r.bottom, 8, by) + 1));
  UINT icon = type & MB_ICONMASK;
  short left = 7;
  if (icon) {
    const char* kind = icon == MB_ICONHAND ? "X" : icon == MB_ICONEXCLAMATION ? "!" : icon == MB_ICONQUESTION ? "?" : "i";
    t.items.push_back({"platform.MsgBoxIcon", kind, -1, WS_VISIBLE, 0, 7, 7, 20, 20, ""});
    // Icon margin 7, icon width 20 and a gap of 7.
    left = 34;
  }
  t.items.push_back({"STATIC", text, 0xFFFF, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, left, 9, textW, textH, ""});
  short n = static_cast<short>(box.buttons.size());
  short rowW = static_cast<short>(n * 50 + (n - 1) * 4);
  short bodyW = static_cast<short>(left + textW + 7);
  short width = std::max<short>(bodyW, static_cast<short>(rowW + 14));
  // The buttons go 8 units below whichever ends lower, the text that starts at 9 or the icon that
  // ends at 27. Text 9 units high puts them at 35 with an icon and at 26 without.
  short top = static_cast<short>(std::max<int>(textH + 9, icon ? 27 : 0) + 8);
  for (short i = 0; i < n; ++i) {
    int id = box.buttons[static_cast<size_t>(i)];
    DWORD style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0u) |
                  (id == MessageBoxDefault(type) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Buttons are 50 wide with gaps of 4, hence the step of 54. Three of them make a row of 158,
    // so in a box 172 wide they start at 7, 61 and 115.
    t.items.push_back({"BUTTON", ButtonText(id), id, style, 0, static_cast<short>((width - rowW) / 2 + i * 54), top, 50,
                       14, ""});
  }
  t.cx = width;
  t.cy = static_cast<short>(top + 14 + 7);
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
  // The loop ends with IDCANCEL when the process's cancel closed the box:
  // in a box without Cancel that is its cancel answer.
  if (answer == IDCANCEL) return MessageBoxCancel(type);
  // A dialog that could not be shown gives zero or less; the 0 returned here makes MessageBoxA
  // report failure.
  return answer > 0 ? static_cast<int>(answer) : 0;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int MessageBoxDefault(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  // MB_DEFBUTTON2 is 0x100, so it yields index 1, which is No in a Yes/No box. An index past the
  // last button falls back to the first.
  size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

int MessageBoxCancel(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  // The order is the preference: Yes/No gives No, Abort/Retry/Ignore gives Abort, and a box with
  // OK alone reaches the fallback below.
  for (int answer : {IDCANCEL, IDNO, IDABORT})
    if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) return answer;
  return buttons.front();
}

void QueueMessageBoxAnswer(int answer) {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  r.answers.push_back(answer);
}

void SetMessageBoxesInteractive(bool on) {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  r.interactive = on;
}

// Tells whether MessageBoxA would get an answer from the queue or the user instead of taking the
// default button.
bool MessageBoxAnswerable() {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  return !r.answers.empty() || r.interactive || window::IsOpen();
}

std::vector<ShownMessageBox> MessageBoxesShown() {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  return r.boxes;
}

std::vector<UINT> BeepsSounded() {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  return r.beeps;
}

void ClearMessageBoxes() {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  r.answers.clear();
  r.boxes.clear();
  r.beeps.clear();
  r.interactive = false;
}

}  // namespace platform

using namespace platform;

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  ShownMessageBox box{owner, text ? text : "", caption ? caption : "Error", type, 0};
  BoxRecord& r = BoxState();
  bool queued = false, ask = false;
  {
    // The lock is dropped before AskUser runs. Held through a modal wait, it would block other
    // threads, and deadlock if a window procedure called back into these functions.
    std::lock_guard<std::mutex> g(r.lock);
    if (!r.answers.empty()) {
      int answer = r.answers.front();
      r.answers.pop_front();
      queued = true;
      // A queued answer the box does not offer is still used up, but leaves box.answer at 0, so
      // the call fails.
      for (int b : MessageBoxButtons(type))
        if (b == answer) box.answer = answer;
    } else {
      ask = r.interactive || window::IsOpen();
    }
  }
  if (!queued) box.answer = ask ? AskUser(IsWindow(owner) ? owner : nullptr, box.text, box.caption, type)
                                : MessageBoxDefault(type);
  {
    // Recorded only once answered: a box still on screen is not in MessageBoxesShown, and a nested
    // box is listed before the one that was open around it.
    std::lock_guard<std::mutex> g(r.lock);
    r.boxes.push_back(box);
  }
  if (box.answer == 0) SetLastError(ERROR_INVALID_PARAMETER);
  return box.answer;
}

extern "C" BOOL MessageBeep(UINT type) {
  BoxRecord& r = BoxState();
  std::lock_guard<std::mutex> g(r.lock);
  r.beeps.push_back(type);
  return TRUE;
}
