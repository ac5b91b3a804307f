// "EDIT" and "RichEdit20A": text with a selection and a caret.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "stdctl/control.h"

namespace platform::stdctl {
namespace {

// Runs an editable text window whose whole state is one string plus a selection held as two byte
// offsets, the anchor and the caret. Window messages arrive at Handle, which turns keys,
// characters and clipboard text into calls of Replace, while pure caret moves end in Moved.
// Replace, Undo and WM_SETTEXT each store the new text first and then call Changed, which scrolls
// the caret into view, repaints and tells the parent. Line starts are not stored but worked out
// from the text on demand, so they cannot go stale. The parent may destroy the window during a
// notice, so members must not be used after one without a check.
constexpr int kMargin = 2;

// Serves both classes: rich_ makes the box multi-line whatever its style and moves backspace from
// WM_CHAR to WM_KEYDOWN. Offsets count bytes of text_, and anchor_ may lie on either side of
// caret_, so code that needs a range takes the min and max of the two.
class Edit : public Control {
 public:
  Edit(HWND h, bool rich) : Control(h), rich_(rich) {}
  explicit Edit(HWND h) : Edit(h, false) {}

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    LRESULT r;
    if (m == WM_SETFONT) {
      font = reinterpret_cast<HFONT>(w);
      // The new font changes widths and row heights, so the scroll position is worked out again,
      // without telling the parent because the text is the same. The caret's height is fixed when
      // it is created, hence the new caret if the box has the focus.
      Changed(false);
      if (focused_) MakeCaret();
      return 0;
    }
    if (FontMessage(m, w, l, &r)) return r;
    switch (m) {
      case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
        // The window name can be a small integer resource id instead of a pointer, and reading
        // that as a string would fault.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) text_ = cs->lpszName;
        if (cs && (cs->style & ES_READONLY)) readOnly_ = true;
        return DefWindowProcA(hwnd, m, w, l);
      }
      case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<const MSG*>(l);
        // Enter is claimed only for a multi-line box with ES_WANTRETURN, and only when the dialog
        // code passes the key message along; otherwise the dialog keeps Enter for its default
        // button.
        if (Multi() && (Style() & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
          code |= DLGC_WANTMESSAGE;
        return code;
      }
      case WM_SETTEXT: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        text_ = s ? s : "";
        // The old offsets may lie past the end of the new text, so selection and scrolling go back
        // to zero before Changed measures anything. The length limit is not applied here.
        anchor_ = caret_ = 0;
        scrollX_ = firstLine_ = 0;
        modified_ = canUndo_ = false;
        Changed(true);
        return TRUE;
      }
      case WM_GETTEXT: {
        auto* out = reinterpret_cast<LPSTR>(l);
        if (!out || w == 0) return 0;
        // The size in w counts the terminator: with w = 5 and the text "hello", four characters
        // and a zero are written and 4 is returned.
        size_t n = std::min(text_.size(), static_cast<size_t>(w - 1));
        std::memcpy(out, text_.data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
      }
      case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.size());
      case WM_SIZE: Visible(); InvalidateRect(hwnd, nullptr, TRUE); return 0;
      case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_SETFOCUS:
        focused_ = true;
        MakeCaret();
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(EN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        int at = IndexAt(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        if (m == WM_LBUTTONDBLCLK) {
          // A double click selects the run of non-space characters around the point and starts no
          // drag. In "one two" a hit at offset 3, the space, gives start 0 and end 3, so "one" is
          // selected.
          anchor_ = WordStart(at);
          caret_ = WordEnd(at);
        } else {
          caret_ = at;
          if (!(w & MK_SHIFT)) anchor_ = at;
          tracking_ = true;
          SetCapture(hwnd);
        }
        Moved();
        return 0;
      }
      case WM_MOUSEMOVE:
        if (tracking_) {
          caret_ = IndexAt(GET_X_LPARAM(l), GET_Y_LPARAM(l));
          Moved();
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking_) {
          tracking_ = false;
          ReleaseCapture();
        }
        return 0;
      // Capture can be taken away without a button-up message; ending the drag here keeps later
      // mouse moves from changing the selection.
      case WM_CAPTURECHANGED: tracking_ = false; return 0;
      case WM_KEYDOWN: Key(static_cast<int>(w)); return 0;
      case WM_CHAR: Char(static_cast<unsigned char>(w)); return 0;
      case WM_VSCROLL:
        if (Multi()) ScrollLines(static_cast<int>(LOWORD(w)), static_cast<int>(static_cast<short>(HIWORD(w))));
        return 0;
      case EM_GETSEL: {
        DWORD s = static_cast<DWORD>(std::min(anchor_, caret_)), e = static_cast<DWORD>(std::max(anchor_, caret_));
        if (w) *reinterpret_cast<DWORD*>(w) = s;
        if (l) *reinterpret_cast<DWORD*>(l) = e;
        // Both offsets must fit in 16 bits to be packed into the result. Beyond 65535 the answer
        // is -1, and the caller has to use the two pointers.
        return (s > 0xFFFF || e > 0xFFFF) ? -1 : MAKELONG(s, e);
      }
      case EM_SETSEL: {
        int len = static_cast<int>(text_.size());
        int s = static_cast<int>(w), e = static_cast<int>(l);
        if (s == -1) {
          anchor_ = caret_;  // the selection goes, the caret stays
        } else {
          // An end of -1, or one past the text, means the end of the text, so the pair 0 and -1
          // selects everything and leaves the caret last.
          if (e < 0 || e > len) e = len;
          anchor_ = std::clamp(s, 0, len);
          caret_ = e;
        }
        Moved();
        return 0;
      }
      case EM_REPLACESEL: {
        auto* s = reinterpret_cast<LPCSTR>(l);
        // Passing false for user lets a program edit a read-only box and go past the length limit;
        // undo, the modified flag and the notices still work as for typing.
        Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), s ? s : "", false);
        return 0;
      }
      // Zero asks for the largest limit. The limit binds only edits made by the user, and text
      // already longer than it is left alone.
      case EM_LIMITTEXT: limit_ = w ? static_cast<size_t>(w) : 0x7FFFFFFE; return 0;
      case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
      case EM_GETMODIFY: return modified_;
      case EM_SETMODIFY: modified_ = w != 0; return 0;
      case EM_CANUNDO: return canUndo_;
      case EM_UNDO: Undo(); return TRUE;
      case EM_SETREADONLY:
        readOnly_ = w != 0;
        // The style bit is kept in step with readOnly_, since Replace and Paint look at the member
        // while other code can read the window style.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(readOnly_ ? Style() | ES_READONLY : Style() & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      case EM_GETLINECOUNT: return static_cast<LRESULT>(Starts().size());
      case EM_GETFIRSTVISIBLELINE: return Multi() ? firstLine_ : 0;
      case EM_LINEINDEX: {
        auto st = Starts();
        int line = static_cast<int>(w) == -1 ? LineOf(caret_) : static_cast<int>(w);
        return line >= 0 && line < static_cast<int>(st.size()) ? st[line] : -1;
      }
      case EM_LINEFROMCHAR: return LineOf(static_cast<int>(w) == -1 ? caret_ : static_cast<int>(w));
      case EM_LINELENGTH: {
        int at = static_cast<int>(w) == -1 ? caret_ : static_cast<int>(w);
        int line = LineOf(std::clamp(at, 0, static_cast<int>(text_.size())));
        return LineEnd(line) - Starts()[line];
      }
      case EM_GETLINE: {
        auto st = Starts();
        if (static_cast<size_t>(w) >= st.size() || !l) return 0;
        auto* buf = reinterpret_cast<char*>(l);
        WORD size;
        // The caller puts the buffer's size in its first two bytes, so it must be read before the
        // text is copied over it. No terminator is added; the return value is the only length the
        // caller gets.
        std::memcpy(&size, buf, 2);
        int line = static_cast<int>(w), n = std::min<int>(size, LineEnd(line) - st[line]);
        std::memcpy(buf, text_.data() + st[line], static_cast<size_t>(n));
        return n;
      }
      case EM_SCROLLCARET: Visible(); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
      case EM_LINESCROLL:
        if (Multi()) firstLine_ = std::clamp(firstLine_ + static_cast<int>(l), 0, static_cast<int>(Starts().size()) - 1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      case EM_SCROLL:
        if (Multi()) ScrollLines(static_cast<int>(w), 0);
        return TRUE;
      case EM_GETRECT: {
        if (auto* out = reinterpret_cast<RECT*>(l)) *out = TextRect();
        return 0;
      }
      default: return DefWindowProcA(hwnd, m, w, l);
    }
  }

 private:
  bool Multi() const { return rich_ || (Style() & ES_MULTILINE); }

  // Where each line starts; lines end at CR LF (or a lone LF).
  std::vector<int> Starts() const {
    // There is always a first line at 0, even for empty text, so the last line index is never
    // negative. A single-line box has just this one entry, whatever line breaks its text holds.
    std::vector<int> s{0};
    if (!Multi()) return s;
    for (size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') s.push_back(static_cast<int>(i + 1));
    return s;
  }
  int LineEnd(int line) const {
    auto st = Starts();
    if (line + 1 < static_cast<int>(st.size())) {
      int e = st[line + 1] - 1;
      // The test against the line's start keeps an empty line from looking at the character before
      // it, which for a text beginning with LF would be outside the string.
      if (e > st[line] && text_[e - 1] == '\r') --e;
      return e;
    }
    return static_cast<int>(text_.size());
  }
  int LineOf(int index) const {
    auto st = Starts();
    int line = 0;
    for (size_t i = 0; i < st.size(); ++i)
      if (st[i] <= index) line = static_cast<int>(i);
    return line;
  }

  std::string Shown(int from, int to) const {
    // The mask has one star for each byte, so offsets into the shown string match those in text_
    // and measuring works the same for passwords.
    std::string s = text_.substr(from, to - from);
    if (Style() & ES_PASSWORD) std::fill(s.begin(), s.end(), '*');
    return s;
  }

  // Measures with the control's font on a throwaway DC.
  int Width(const std::string& s) const {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &sz);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return sz.cx;
  }
  int Height() const {
    return FontHeight();
  }

  RECT TextRect() const {
    RECT c;
    GetClientRect(hwnd, &c);
    RECT r{c.left + kMargin, c.top + 1, c.right - kMargin, c.bottom - 1};
    if (!Multi()) {
      // A single line is centred vertically: a client height of 20 and a font height of 16 give
      // top 2 and bottom 18. If the font is taller than the box, the top stays at 0.
      int top = std::max<int>(0, (c.bottom - Height()) / 2);
      r.top = top;
      r.bottom = top + Height();
    }
    return r;
  }

  // Turns an offset into client coordinates, the reverse of IndexAt. The point may lie outside the
  // box when the caret is scrolled out of view.
  POINT PointOf(int index) const {
    RECT t = TextRect();
    int line = LineOf(index), start = Starts()[line];
    int x = t.left + Width(Shown(start, index)) - scrollX_;
    int y = t.top + (line - (Multi() ? firstLine_ : 0)) * Height();
    return {x, y};
  }

  int IndexAt(int x, int y) const {
    RECT t = TextRect();
    auto st = Starts();
    // A point a full row or more above the text gives a line before firstLine_. That is how
    // dragging past the edge scrolls, since Moved then brings the new caret line into view.
    int line = Multi() ? std::clamp(firstLine_ + (y - static_cast<int>(t.top)) / Height(), 0, static_cast<int>(st.size()) - 1)
                       : 0;
    int start = st[line], end = LineEnd(line);
    int want = x - t.left + scrollX_;
    for (int i = start; i < end; ++i) {
      // Whole prefixes are measured so that positions agree with PointOf. The click goes to the
      // nearer side of the character: with edges at 10 and 17 the split is (10 + 17 + 1) / 2 = 14,
      // so 13 lands before it and 14 after it.
      int a = Width(Shown(start, i)), b = Width(Shown(start, i + 1));
      if (want < (a + b + 1) / 2) return i;
    }
    return end;
  }

  // A word here is any run without white space, so punctuation belongs to it. The cast matters
  // because isspace must not be given a negative value.
  static bool Word(char c) { return !isspace(static_cast<unsigned char>(c)); }
  int WordStart(int at) const {
    while (at > 0 && Word(text_[at - 1])) --at;
    return at;
  }
  int WordEnd(int at) const {
    int n = static_cast<int>(text_.size());
    while (at < n && Word(text_[at])) ++at;
    return at;
  }
  // Skips spaces backwards first, then the word itself: in "one two" offset 4 goes to 3 and then
  // to 0. NextWord mirrors it, going from 0 over the word to 3 and over the space to 4.
  int PrevWord(int at) const {
    while (at > 0 && !Word(text_[at - 1])) --at;
    return WordStart(at);
  }
  int NextWord(int at) const {
    int n = static_cast<int>(text_.size());
    at = WordEnd(at);
    while (at < n && !Word(text_[at])) ++at;
    return at;
  }
  // One character back or on: a CR LF pair is one step.
  int Prev(int at) const {
    if (at >= 2 && text_.compare(at - 2, 2, "\r\n") == 0) return at - 2;
    return std::max(0, at - 1);
  }
  int Next(int at) const {
    int n = static_cast<int>(text_.size());
    if (at + 2 <= n && text_.compare(at, 2, "\r\n") == 0) return at + 2;
    return std::min(n, at + 1);
  }

  void MakeCaret() {
    CreateCaret(hwnd, nullptr, 1, Height());
    POINT p = PointOf(caret_);
    SetCaretPos(p.x, p.y);
    ShowCaret(hwnd);
  }

  // Keeps the caret in view.
  void Visible() {
    RECT t = TextRect();
    int width = std::max(1, static_cast<int>(t.right - t.left));
    if (Style() & ES_AUTOHSCROLL || Multi()) {
      int x = Width(Shown(Starts()[LineOf(caret_)], caret_));
      // When the caret passes the right edge the view jumps so that a quarter of the width stays
      // free beyond it. With width 100 and the caret at 130, scrollX_ becomes 130 - 100 + 25 = 55
      // and the caret is drawn at 75, so typing does not scroll at each character.
      if (x - scrollX_ > width - 1) scrollX_ = x - width + width / 4;
      if (x < scrollX_) scrollX_ = std::max(0, x - width / 4);
    }
    if (Multi()) {
      int rows = std::max(1, static_cast<int>(t.bottom - t.top) / Height());
      int line = LineOf(caret_);
      if (line < firstLine_) firstLine_ = line;
      if (line >= firstLine_ + rows) firstLine_ = line - rows + 1;
      if (Style() & WS_VSCROLL) {
        // The range runs to the last line index and the page is the number of whole rows, so the
        // bar has nothing to scroll once all lines fit.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, static_cast<int>(Starts().size()) - 1,
                      static_cast<UINT>(rows), firstLine_, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
      }
    }
    if (focused_) {
      // This has to follow the scrolling above, because PointOf subtracts scrollX_ and firstLine_.
      POINT p = PointOf(caret_);
      SetCaretPos(p.x, p.y);
    }
  }

  void Moved() {
    Visible();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  // After the text changed: the view follows and the parent hears of it.
  void Changed(bool notify) {
    // Both offsets are brought back inside the text before Visible uses them to cut substrings.
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
    Visible();
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) {
      // A parent may destroy the control while handling EN_UPDATE, which deletes this object. The
      // handle is copied to the stack so that it can still be tested before the second notice.
      HWND self = hwnd;
      Notify(EN_UPDATE);
      if (IsWindow(self)) Notify(EN_CHANGE);
    }
  }

  // Puts s in place of the bytes from..to and leaves the caret after it with no selection. It
  // needs 0 <= from <= to <= the text's size. With user set, read-only, the length limit and the
  // box width can refuse or shorten the edit; false means nothing was stored.
  bool Replace(int from, int to, std::string s, bool user) {
    if (user && readOnly_) {
      MessageBeep(0xFFFFFFFFu);
      return false;
    }
    size_t keep = text_.size() - static_cast<size_t>(to - from);
    if (user && keep + s.size() > limit_) {
      // Only what fits is kept: with limit 10, 8 characters and 1 of them selected, keep is 7 and
      // s is cut to 3. The comparison guards the unsigned subtraction when the text is already
      // over the limit.
      s.resize(limit_ > keep ? limit_ - keep : 0);
      HWND self = hwnd;
      Notify(EN_MAXTEXT);
      if (!IsWindow(self)) return false;
      // With nothing left to insert and nothing selected there is no change to record. A selection
      // is still deleted even when no replacement fits.
      if (s.empty() && from == to) return false;
    }
    if (user && !Multi() && !(Style() & ES_AUTOHSCROLL)) {
      // The edit is tried on a copy and measured as it would be shown, with stars for a password,
      // so a refusal leaves the text and the undo state untouched.
      std::string after = text_;
      after.replace(from, to - from, s);
      RECT t = TextRect();
      if (Width((Style() & ES_PASSWORD) ? std::string(after.size(), '*') : after) > t.right - t.left) {
        // no room, and the line does not scroll
        MessageBeep(0xFFFFFFFFu);
        return false;
      }
    }
    undo_ = text_;
    undoCaret_ = caret_;
    canUndo_ = true;
    text_.replace(from, to - from, s);
    anchor_ = caret_ = from + static_cast<int>(s.size());
    modified_ = true;
    Changed(true);
    return true;
  }

  // Keeps one step and swaps the current text with the saved one, so a second undo brings the edit
  // back. The saved caret may be too far for the other text and is cut to its length.
  void Undo() {
    if (!canUndo_) return;
    std::string now = text_;
    text_ = undo_;
    undo_ = now;
    anchor_ = caret_ = std::min(undoCaret_, static_cast<int>(text_.size()));
    modified_ = true;
    Changed(true);
  }

  void Copy() {
    // Copying from a password box is refused, so the hidden text does not reach the clipboard.
    if (anchor_ == caret_ || (Style() & ES_PASSWORD)) return;
    int s = std::min(anchor_, caret_), e = std::max(anchor_, caret_);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(e - s + 1));
    if (!h) return;
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, text_.data() + s, static_cast<size_t>(e - s));
    p[e - s] = 0;
    GlobalUnlock(h);
    if (OpenClipboard(hwnd)) {
      EmptyClipboard();
      // Once SetClipboardData succeeds the system owns the memory and it must not be freed here;
      // on each failing path it is still ours to free.
      if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
      CloseClipboard();
    } else {
      GlobalFree(h);
    }
  }

  void Paste() {
    if (!OpenClipboard(hwnd)) return;
    std::string s;
    const char* failure = nullptr;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      size_t size = GlobalSize(h);
      if (auto* p = static_cast<const char*>(GlobalLock(h))) {
        // The length is bounded by the block's size, so data without a terminator is not read past
        // its end.
        s.assign(p, strnlen(p, size));
        GlobalUnlock(h);
      }
      if (platform::ClipboardTextRepaired()) failure = platform::kClipboardTextRepaired;
    } else {
      failure = platform::ClipboardReadFailure(GetLastError());
    }
    // The clipboard is closed before Replace, whose notices run the parent's code; that code may
    // want to open the clipboard itself.
    CloseClipboard();
    // A single-line box takes the text up to the first line break, so "ab\r\ncd" pastes "ab".
    if (!Multi()) s = s.substr(0, s.find_first_of("\r\n"));
    if (!s.empty()) Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), s, true);
    if (failure) {
      // The person who pasted is told, after what could be read went in; the
      // box is modal and takes the focus, which then comes back to the box
      // pasted into.
      MessageBoxA(hwnd, failure, "Clipboard", MB_OK | MB_ICONEXCLAMATION);
      if (IsWindow(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);
    }
  }

  // A selection wins over the given range. Passing an empty range therefore means to delete the
  // selection if there is one and otherwise do nothing.
  void DeleteSelectionOr(int from, int to) {
    if (anchor_ != caret_)
      Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), "", true);
    else if (from != to)
      Replace(from, to, "", true);
  }

  void Key(int vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int n = static_cast<int>(text_.size());
    int line = LineOf(caret_);
    auto move = [&](int to) {
      caret_ = std::clamp(to, 0, n);
      // Without Shift the anchor follows the caret and the selection collapses; with Shift it
      // stays, and the selection grows or shrinks from it.
      if (!shift) anchor_ = caret_;
      Moved();
    };
    switch (vk) {
      case VK_LEFT:
        // With a selection and no Shift, the arrow only drops to the selection's left edge, and
        // does not step further; VK_RIGHT does the same at the right edge.
        if (anchor_ != caret_ && !shift) move(std::min(anchor_, caret_));
        else move(ctrl ? PrevWord(caret_) : Prev(caret_));
        break;
      case VK_RIGHT:
        if (anchor_ != caret_ && !shift) move(std::max(anchor_, caret_));
        else move(ctrl ? NextWord(caret_) : Next(caret_));
        break;
      case VK_HOME: move(ctrl ? 0 : Starts()[line]); break;
      case VK_END: move(ctrl ? n : LineEnd(line)); break;
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT: {
        if (!Multi()) break;
        RECT t = TextRect();
        int rows = std::max(1, static_cast<int>(t.bottom - t.top) / Height());
        int step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -rows : rows;
        int target = std::clamp(line + step, 0, static_cast<int>(Starts().size()) - 1);
        POINT p = PointOf(caret_);
        // The caret's current x is looked up again on the target line. The y is a whole number of
        // rows from the top, so IndexAt gets exactly the target line back, even when it lies above
        // or below the view.
        move(IndexAt(p.x, t.top + (target - firstLine_) * Height()));
        break;
      }
      case VK_DELETE:
        if (shift) {
          Copy();
          DeleteSelectionOr(caret_, caret_);
        } else {
          DeleteSelectionOr(caret_, Next(caret_));
        }
        break;
      case VK_INSERT:
        if (ctrl) Copy();
        if (shift) Paste();
        break;
      case VK_BACK:
        // One press of backspace sends both WM_KEYDOWN and the character 8. Each kind of box acts
        // on just one of them, so a press deletes once.
        if (rich_) DeleteSelectionOr(Prev(caret_), caret_);
        break;
      default: break;
    }
  }

  void Char(unsigned char c) {
    switch (c) {
      case 8:
        if (!rich_) DeleteSelectionOr(Prev(caret_), caret_);
        return;
      // Ctrl with C, V, X and Z arrives as the control characters 3, 22, 24 and 26.
      case 3: Copy(); return;
      case 22: Paste(); return;
      case 24:
        Copy();
        if (anchor_ != caret_) DeleteSelectionOr(caret_, caret_);
        return;
      case 26: Undo(); return;
      case '\r':
        if (Multi()) Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), "\r\n", true);
        return;
      case '\t':
        if (Multi()) Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), "\t", true);
        return;
      default: break;
    }
    if (c < 32 || c == 127) return;
    // The digit and case styles act on typed characters only; pasted text goes from Paste straight
    // to Replace.
    if ((Style() & ES_NUMBER) && (c < '0' || c > '9')) {
      MessageBeep(0xFFFFFFFFu);  // not a digit: refused
      return;
    }
    if (Style() & ES_UPPERCASE) c = static_cast<unsigned char>(toupper(c));
    if (Style() & ES_LOWERCASE) c = static_cast<unsigned char>(tolower(c));
    Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), std::string(1, static_cast<char>(c)), true);
  }

  void ScrollLines(int code, int pos) {
    int lines = static_cast<int>(Starts().size());
    RECT t = TextRect();
    int rows = std::max(1, static_cast<int>(t.bottom - t.top) / Height());
    switch (code) {
      case SB_LINEUP: --firstLine_; break;
      case SB_LINEDOWN: ++firstLine_; break;
      case SB_PAGEUP: firstLine_ -= rows; break;
      case SB_PAGEDOWN: firstLine_ += rows; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: firstLine_ = pos; break;
      case SB_TOP: firstLine_ = 0; break;
      case SB_BOTTOM: firstLine_ = lines - 1; break;
      default: return;
    }
    // The steps above may run past either end; this one clamp covers them, so the last line can be
    // scrolled up to the top but no further.
    firstLine_ = std::clamp(firstLine_, 0, std::max(0, lines - 1));
    if (Style() & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, firstLine_, TRUE);
    // Scrolling leaves the caret's offset alone, so its screen position has to be moved along with
    // the text. The next caret move or edit brings it back into view.
    if (focused_) {
      POINT p = PointOf(caret_);
      SetCaretPos(p.x, p.y);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    bool enabled = IsWindowEnabled(hwnd);
    // The parent sets its colours on the DC during this call, so the text colour must be read
    // after it. A read-only or disabled box asks as a static control does.
    HBRUSH brush = Colors(dc, readOnly_ || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, brush);
    RECT t = TextRect();
    // Clipping starts after the background fill, so the margins are painted but scrolled text
    // cannot run into them.
    IntersectClipRect(dc, t.left, t.top, t.right, t.bottom);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    int h = Height();
    auto st = Starts();
    int s = std::min(anchor_, caret_), e = std::max(anchor_, caret_);
    bool showSel = (focused_ || (Style() & ES_NOHIDESEL)) && s != e;
    int first = Multi() ? firstLine_ : 0;
    for (int line = first; line < static_cast<int>(st.size()); ++line) {
      int y = t.top + (line - first) * h;
      if (y >= t.bottom) break;
      int a = st[line], b = LineEnd(line);
      int x = t.left - scrollX_;
      int cuts[4] = {a, std::clamp(s, a, b), std::clamp(e, a, b), b};
      for (int k = 0; k < 3; ++k) {
        if (cuts[k + 1] <= cuts[k]) continue;
        std::string part = Shown(cuts[k], cuts[k + 1]);
        bool selected = showSel && k == 1;
        SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
        TextOutA(dc, x, y, part.data(), static_cast<int>(part.size()));
        SIZE sz;
        GetTextExtentPoint32A(dc, part.data(), static_cast<int>(part.size()), &sz);
        x += sz.cx;
      }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  std::string text_, undo_;
  // scrollX_ is in pixels and firstLine_ in lines. undoCaret_ belongs to the text saved by the
  // last Replace.
  int anchor_ = 0, caret_ = 0, undoCaret_ = 0, scrollX_ = 0, firstLine_ = 0;
  size_t limit_ = 32767;
  bool rich_, readOnly_ = false, modified_ = false, canUndo_ = false, focused_ = false, tracking_ = false;
};

class RichEdit : public Edit {
 public:
  // ControlProc builds its state from the window handle alone, so the rich flag needs a class of
  // its own to be passed in.
  explicit RichEdit(HWND h) : Edit(h, true) {}
};

}  // namespace

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Edit>(h, m, w, l); }
LRESULT RichEditProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<RichEdit>(h, m, w, l); }

}  // namespace platform::stdctl
