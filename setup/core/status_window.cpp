#include "status_window.h"

#include <signal.h>

#include <cstdio>
#include <iterator>

#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/gdi.h"
#include "platform/stdctl.h"
#include "platform/window.h"

std::atomic<int> g_bCancelPressed{0};

namespace {

// The interrupt key and the end signal (how an unattended run is stopped) are
// the Cancel button while a status window or a program entry stands.
struct sigaction g_previous, g_previousTerm;
int g_holders = 0;

void OnInterrupt(int) { AskToEnd(); }

constexpr const char* kClass = "StatusWindow";
// How long one cancel query lets the display bring in the user's input.
constexpr auto kPumpSlice = std::chrono::milliseconds(50);
constexpr UINT_PTR kDrawTimer = 1, kPumpTimer = 2;

}  // namespace

void GiveCancel() {
  g_bCancelPressed = 1;
  // A question on screen (a box the window's Cancel stays reachable beside)
  // closes as its Cancel; one asked after it, about the cancel, is asked.
  platform::CancelModalLoops(false);
}

void TakeBackCancel() {
  g_bCancelPressed = 0;
  platform::ResumeModalLoops();
}

void AskToEnd() {
  g_bCancelPressed = 1;
  platform::CancelModalLoops(true);
}

CancelSignals::CancelSignals() {
  if (g_holders++ == 0) {
    struct sigaction sa {};
    sa.sa_handler = &OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_previous);
    sigaction(SIGTERM, &sa, &g_previousTerm);
  }
}

CancelSignals::~CancelSignals() {
  if (--g_holders == 0) {
    sigaction(SIGINT, &g_previous, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
  }
}

std::string ProgressFigures(int done, int total, double seconds) {
  if (done <= 0 || total <= 0 || seconds <= 0) return "";
  double rate = done / seconds;
  char line[80];
  if (done < total)
    std::snprintf(line, sizeof line, "%.1f KB/s, %.0f s left", rate / 1024, (total - done) / rate);
  else
    std::snprintf(line, sizeof line, "%.1f KB/s", rate / 1024);
  return line;
}

bool SomeoneToAnswer() { return platform::window::IsOpen() || platform::forms::App().Input(); }

namespace {

std::string TextOf(HWND h) {
  if (!h) return "";
  std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  GetWindowTextA(h, s.data(), static_cast<int>(s.size()));
  s.resize(s.size() - 1);
  return s;
}

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, int id,
           HMODULE instance, HFONT font) {
  HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), static_cast<HINSTANCE>(instance),
                           nullptr);
  if (c && font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

}  // namespace

StatusWindow::StatusWindow(HMODULE instance) : StatusWindow(instance, Deferred{}) {
  Create(WS_CAPTION | WS_THICKFRAME, WS_EX_DLGMODALFRAME, 400, 120, "");
}

StatusWindow::StatusWindow(HMODULE instance, Deferred) : instance_(instance) {}

StatusWindow::~StatusWindow() {
  if (window_) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void StatusWindow::Create(DWORD style, DWORD exStyle, int width, int height, const char* title) {
  // The class is registered each time a window is made (a second registration
  // of the same class fails and changes nothing).
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &StatusWindow::Procedure;
  wc.hInstance = static_cast<HINSTANCE>(instance_);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(5));
  wc.lpszMenuName = kClass;
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  // The controls clip the pictures the rich window slides behind them.
  window_ = CreateWindowExA(exStyle, kClass, title, style | WS_CLIPCHILDREN, 0, 0, width, height, nullptr, nullptr,
                            static_cast<HINSTANCE>(instance_), nullptr);
  if (!window_) return;
  CentreWindow(window_);
  InitCommonControls();
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageA(window_, kStatusCreate, 0, 0);
}

LRESULT StatusWindow::Procedure(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<StatusWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (self) {
    bool handled = false;
    switch (m) {
      case WM_COMMAND: handled = self->OnCommand(w); break;
      case kStatusSetRange: handled = self->OnSetRange(static_cast<int>(w)); break;
      case kStatusSetPos: handled = self->OnSetPos(static_cast<int>(w)); break;
      case kStatusSetText: handled = self->OnSetText(reinterpret_cast<const char*>(l)); break;
      case kStatusCreate: handled = self->OnCreate(); break;
      default: break;
    }
    if (handled) return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void StatusWindow::CentreWindow(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  HDC dc = GetDC(window);
  int screenW = GetDeviceCaps(dc, HORZRES), screenH = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(window, dc);
  int w = r.right - r.left, h = r.bottom - r.top;
  MoveWindow(window, (screenW - w) / 2, (screenH - h) / 2, w, h, FALSE);
}

bool StatusWindow::OnCreate() {
  CentreWindow(window_);
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  progress_ =
      Child("msctls_progress32", "", PBS_SMOOTH, 50, 40, 300, 10, window_, kStatusProgressId, instance_, nullptr);
  text_ = Child("static", "", SS_LEFT, 50, 10, 300, 30, window_, kStatusTextId, instance_, gui);
  cancel_ = Child("button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 300, 60, 50, 20, window_, kStatusCancelId, instance_,
                  gui);
  // The transfer's rate and the time left, beside the button.
  figures_ = Child("static", "", SS_LEFT, 50, 60, 240, 20, window_, kStatusFiguresId, instance_, gui);
  return true;
}

bool StatusWindow::Console() { return !platform::window::IsOpen(); }

void StatusWindow::Print(const std::string& line) const { std::fprintf(stderr, "%s\n", line.c_str()); }

void StatusWindow::Show() { ShowWindow(); }

void StatusWindow::ShowWindow() {
  if (!window_) return;
  if (Console() && !announced_) {
    std::string title = TextOf(window_);
    if (!title.empty()) Print(title);
    announced_ = !title.empty();
  }
  ::ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
}

void StatusWindow::Hide() {
  if (!window_) return;
  ::ShowWindow(window_, SW_HIDE);
  UpdateWindow(window_);
}

void StatusWindow::SetRange(int n) {
  range_ = n;
  rangeSet_ = std::chrono::steady_clock::now();
  lastPrinted_ = {};
  if (figures_) SetWindowTextA(figures_, "");
  SendMessageA(window_, kStatusSetRange, static_cast<WPARAM>(n), 0);
}

void StatusWindow::SetPos(int n) {
  SendMessageA(window_, kStatusSetPos, static_cast<WPARAM>(n), 0);
  auto now = std::chrono::steady_clock::now();
  std::string figures = ProgressFigures(n, range_, std::chrono::duration<double>(now - rangeSet_).count());
  if (figures_ && !figures.empty()) SetWindowTextA(figures_, figures.c_str());
  if (!Console() || !visible() || range_ <= 0) return;
  if (now - lastPrinted_ < std::chrono::milliseconds(500) && n < range_) return;
  lastPrinted_ = now;
  std::string line = "  " + std::to_string(n) + " of " + std::to_string(range_) + " bytes";
  if (!figures.empty()) line += " (" + figures + ")";
  Print(line);
}

void StatusWindow::SetTitle(const char* text) {
  if (window_) SetWindowTextA(window_, text ? text : "");
}

void StatusWindow::SetText(const char* text) {
  std::string t = text ? text : "";
  if (t == this->text()) return;
  SendMessageA(window_, kStatusSetText, 0, reinterpret_cast<LPARAM>(t.c_str()));
  if (Console() && visible() && !t.empty()) Print(t);
}

bool StatusWindow::OnSetPos(int n) {
  SendMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(n), 0);
  return true;
}

bool StatusWindow::OnSetRange(int n) {
  // The range is in bytes, beyond the 16 bits of the short form.
  SendMessageA(progress_, PBM_SETPOS, 0, 0);
  SendMessageA(progress_, PBM_SETRANGE32, 0, n);
  return true;
}

bool StatusWindow::OnCommand(WPARAM w) {
  if (LOWORD(w) != kStatusCancelId) return false;
  GiveCancel();
  return true;
}

bool StatusWindow::OnSetText(const char* text) {
  SetWindowTextA(text_, text ? text : "");
  return true;
}

int StatusWindow::PumpMessages() {
  auto until = std::chrono::steady_clock::now() + kPumpSlice;
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));  // left for the program's own loop
        return g_bCancelPressed.load();
      }
      if (window_ && IsDialogMessageA(window_, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Without the display nothing more can come; with it, the display's
    // input and drawing come in through one step of its loop, which the
    // window's clock ends by the slice's end when nothing else comes.
    auto now = std::chrono::steady_clock::now();
    if (Console() || now >= until) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    if (window_) SetTimer(window_, kPumpTimer, static_cast<UINT>(left > 0 ? left : 1), nullptr);
    WaitMessage();
  }
  if (window_ && !Console()) KillTimer(window_, kPumpTimer);
  return g_bCancelPressed.load();
}

std::string StatusWindow::title() const { return TextOf(window_); }
std::string StatusWindow::text() const { return TextOf(text_); }
int StatusWindow::range() const {
  return progress_ ? static_cast<int>(SendMessageA(progress_, PBM_GETRANGE, FALSE, 0)) : 0;
}
int StatusWindow::pos() const { return progress_ ? static_cast<int>(SendMessageA(progress_, PBM_GETPOS, 0, 0)) : 0; }
bool StatusWindow::visible() const { return window_ && IsWindowVisible(window_); }
std::string StatusWindow::figures() const { return TextOf(figures_); }

// ---------------------------------------------------------------------------
// The rich window

namespace {

// The pictures of the language names, in the order of the language numbers 1
// to 11, and the background.
constexpr int kPictures[] = {116, 124, 129, 127, 128, 120, 125, 122, 123, 121, 126};
constexpr int kBackground = 119;
constexpr const char* kLanguageNames[] = {"Hindi",    "Marathi", "Bengali",   "Tamil",    "Telugu", "Assamese",
                                          "Oriya",    "Kannada", "Malayalam", "Gujarati", "Punjabi"};
// The fixed notice on the bottom line.
constexpr const char* kNotice = "Installing the Indian language components. Please wait ...";

platform::Pixels Picture(int width, int height, COLORREF back, COLORREF ink, const char* text) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT r{0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (text) {
    HFONT font = CreateFontA(-26, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  platform::Pixels p = platform::BitmapPixels(bitmap);
  DeleteObject(bitmap);
  return p;
}

// The pictures are the program's bitmap resources; they are drawn from the
// names once per module.
void RegisterPictures(HMODULE instance) {
  static std::vector<HMODULE> done;
  for (HMODULE m : done)
    if (m == instance) return;
  done.push_back(instance);
  const COLORREF back = RGB(255, 255, 255);
  platform::RegisterBitmapResource(instance, kBackground, Picture(8, 8, back, 0, nullptr));
  for (size_t i = 0; i < std::size(kPictures); ++i)
    platform::RegisterBitmapResource(instance, kPictures[i], Picture(120, 40, back, RGB(128, 0, 0), kLanguageNames[i]));
}

}  // namespace

RichStatusWindow::RichStatusWindow(HMODULE instance, int languageNumber)
    : StatusWindow(instance, Deferred{}), language_(languageNumber) {
  RegisterPictures(instance);
  // One language's picture, or all of them: also for a number past the list,
  // which names no language of the suite.
  if (languageNumber >= 1 && languageNumber <= static_cast<int>(std::size(kPictures)))
    ids_.push_back(kPictures[languageNumber - 1]);
  else
    ids_.assign(std::begin(kPictures), std::end(kPictures));
  Create(WS_CAPTION, WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 410, 140, "Indian Language Resource Installation");
}

RichStatusWindow::~RichStatusWindow() {
  if (window_ && drawing_) KillTimer(window_, kDrawTimer);
  if (noticeFont_) DeleteObject(noticeFont_);
}

bool RichStatusWindow::OnCreate() {
  CentreWindow(window_);
  RECT client;
  GetClientRect(window_, &client);
  progress_ =
      Child("msctls_progress32", "", PBS_SMOOTH, 50, 30, 320, 20, window_, kStatusProgressId, instance_, nullptr);
  SendMessageA(progress_, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  HDC dc = GetDC(window_);
  int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(window_, dc);
  noticeFont_ = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  text_ = Child("static", kNotice, SS_LEFT, 50, client.bottom - 20, 320, 20, window_, kStatusTextId, instance_,
                noticeFont_);
  cancel_ = Child("button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 320, 60, 50, 20, window_, kStatusCancelId, instance_,
                  static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // The pictures slide on the window's clock, which runs while the program
  // pumps its messages: the window and its drawing stay on one thread.
  if (HBITMAP first = LoadBitmapA(static_cast<HINSTANCE>(instance_), MAKEINTRESOURCEA(current()))) {
    BITMAP b{};
    GetObjectA(first, sizeof b, &b);
    size_ = {b.bmWidth, b.bmHeight};
    DeleteObject(first);
  }
  drawing_ = SetTimer(window_, kDrawTimer, 100, &RichStatusWindow::Tick) != 0;
  return true;
}

void RichStatusWindow::Tick(HWND h, UINT, UINT_PTR, DWORD) {
  auto* base = reinterpret_cast<StatusWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (auto* self = dynamic_cast<RichStatusWindow*>(base)) self->DrawStep();
}

void RichStatusWindow::DrawStep() {
  if (!window_ || ids_.empty()) return;
  RECT client;
  GetClientRect(window_, &client);
  HDC dc = GetDC(window_);
  // The first pass lays the background the pictures slide on.
  if (!started_) Paint(dc, kBackground, client, true);
  started_ = true;
  if (x_ < client.right) {
    x_ += 10;
  } else {
    Paint(dc, kBackground, client, true);
    index_ = (index_ + 1) % ids_.size();
    if (HBITMAP b = LoadBitmapA(static_cast<HINSTANCE>(instance_), MAKEINTRESOURCEA(current()))) {
      BITMAP info{};
      GetObjectA(b, sizeof info, &info);
      size_ = {info.bmWidth, info.bmHeight};
      DeleteObject(b);
    }
    x_ = 0;
  }
  // The background wipes the trail, then the picture at its own size, centred
  // from top to bottom.
  Paint(dc, kBackground, {x_ - 10, 0, x_ + 20, client.bottom}, true);
  int top = (client.bottom - size_.cy) / 2;
  Paint(dc, current(), {x_, top, x_ + size_.cx, top + size_.cy}, false);
  ReleaseDC(window_, dc);
}

void RichStatusWindow::Paint(HDC dc, int id, const RECT& to, bool stretch) {
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(instance_), MAKEINTRESOURCEA(id));
  if (!bitmap) return;
  BITMAP b{};
  GetObjectA(bitmap, sizeof b, &b);
  // The pictures are true colour: no palette to realise.
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (stretch)
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, b.bmWidth, b.bmHeight,
               SRCCOPY);
  else
    BitBlt(dc, to.left, to.top, b.bmWidth, b.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}
