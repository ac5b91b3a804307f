#include "platform/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clipboard/desktop.h"
#include "forms/idle_wait.h"
#include "little_endian.h"
#include "paint/layout.h"
#include "platform/data_file.h"
#include "platform/forms/controls.h"
#include "platform/keyboard.h"
#include "platform/keystate.h"
#include "platform/sound.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/wnd.h"
#include "window/display_probe.h"
#include "window/sound_player.h"

namespace platform::window {

using namespace platform::forms;

namespace {

// The virtual key of a physical key on the US keyboard, 0 for none. The
// keypad's digits and point follow Num Lock as the desktop has it, unless a
// screen holds the keypad for its digits (KeypadKey).
int VirtualKey(SDL_Scancode sc, uint16_t mod) {
  const bool numLock = (mod & KMOD_NUM) != 0;
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return KeypadKey(0x61 + (sc - SDL_SCANCODE_KP_1), numLock);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return KeypadKey(0x60, numLock);
    case SDL_SCANCODE_KP_PERIOD: return KeypadKey(0x6E, numLock);
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x90;
    default: break;
  }
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
  static const std::map<SDL_Scancode, char> kPunct = {
      {SDL_SCANCODE_MINUS, '-'},      {SDL_SCANCODE_EQUALS, '='},    {SDL_SCANCODE_LEFTBRACKET, '['},
      {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_SEMICOLON, ';'},
      {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},     {SDL_SCANCODE_COMMA, ','},
      {SDL_SCANCODE_PERIOD, '.'},     {SDL_SCANCODE_SLASH, '/'}};
  if (auto it = kPunct.find(sc); it != kPunct.end()) return VkKeyScanA(it->second) & 0xFF;
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_APPLICATION: return 0x5D;  // the Menu key (VK_APPS)
    default: return 0;
  }
}

int16_t ShiftOf(uint16_t mod) {
  return static_cast<int16_t>(((mod & KMOD_SHIFT) ? kShiftMask : 0) | ((mod & KMOD_CTRL) ? kCtrlMask : 0) |
                              ((mod & KMOD_ALT) ? kAltMask : 0));
}

// The design of the screens: a 640 x 480 picture. The window shows it as
// large as it fits, centred.
constexpr int kDesignW = 640, kDesignH = 480;

InputRouter g_router = nullptr;
void (*g_closeListener)() = nullptr;
void (*g_loopObserver)(const char*) = nullptr;

void Observe(const char* what) {
  if (g_loopObserver) g_loopObserver(what);
}

// Wakes the window's wait from anywhere, a signal handler included: a byte
// written to a pipe, which a thread of its own turns into an SDL event (SDL
// may not be called from a signal handler).
class Waker {
 public:
  Waker() {
    if (pipe2(fds_, O_CLOEXEC) != 0) {
      fds_[0] = fds_[1] = -1;
      return;
    }
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);  // a full pipe has woken the window already
    type_ = SDL_RegisterEvents(1);
    thread_ = std::thread([this] {
      char c;
      while (read(fds_[0], &c, 1) == 1 && c == 'w') {
        SDL_Event e{};
        e.type = type_;
        SDL_PushEvent(&e);
      }
    });
  }
  ~Waker() {
    if (fds_[1] < 0) return;
    const char quit = 'q';
    // Blocking now: the quit byte must arrive.
    fcntl(fds_[1], F_SETFL, 0);
    if (write(fds_[1], &quit, 1) != 1) close(fds_[1]), fds_[1] = -1;
    thread_.join();
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Wake() {
    const char c = 'w';
    if (fds_[1] >= 0) [[maybe_unused]] ssize_t n = write(fds_[1], &c, 1);
  }

 private:
  int fds_[2] = {-1, -1};
  uint32_t type_ = 0;
  std::thread thread_;
};

std::atomic<Waker*> g_waker{nullptr};

// The question the title names, and the thread that may change the title.
std::string g_question;
std::thread::id g_windowThread;

std::string TitleFor(const std::string& question) { return question.empty() ? "Vorpel" : question + " - Vorpel"; }

class Window : public InputSource {
 public:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::map<std::string, SDL_Cursor*> cursors;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* wait = nullptr;
  std::function<void()> onClose;
  // The screen in the window: its scale and where its top-left lies, in the
  // window's coordinates and in the renderer's pixels.
  double scale = 1, pixelScale = 1;
  int offX = 0, offY = 0, pixelOffX = 0, pixelOffY = 0, textureW = 0, textureH = 0;

  ~Window() override {
    for (auto& [path, c] : cursors)
      if (c) SDL_FreeCursor(c);
    if (arrow) SDL_FreeCursor(arrow);
    if (wait) SDL_FreeCursor(wait);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }

  InputEvent* Peek() override {
    if (events_.empty()) Pump();
    return &events_.front();
  }
  void Pop() override { events_.pop_front(); }
  uint32_t TakeTimePassed() override {
    const uint32_t now = SDL_GetTicks();
    if (now <= clock_) return 0;
    const uint32_t passed = now - clock_;
    clock_ = now;
    return passed;
  }
  // Input read from SDL that the toolkit has not taken yet (time passing is
  // none: the toolkit's timers may take a wait in pieces).
  bool Pending() const {
    for (const InputEvent& e : events_)
      if (e.kind != InputEvent::Kind::Wait) return true;
    return false;
  }

  // Where the screen lies in the window, after a change of its size.
  void Fit() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (ww <= 0 || wh <= 0) ww = kDesignW, wh = kDesignH;
    if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
    scale = std::min(ww / static_cast<double>(kDesignW), wh / static_cast<double>(kDesignH));
    pixelScale = std::min(pw / static_cast<double>(kDesignW), ph / static_cast<double>(kDesignH));
    offX = static_cast<int>((ww - kDesignW * scale) / 2);
    offY = static_cast<int>((wh - kDesignH * scale) / 2);
    pixelOffX = static_cast<int>((pw - kDesignW * pixelScale) / 2);
    pixelOffY = static_cast<int>((ph - kDesignH * pixelScale) / 2);
    App().MarkDirty();
  }

  void Present() {
    const DataFaultsAfterPainting painting;
    Observe("repaint");
    paint::Image& im = frame_;
    paint::PaintScreenInto(im, pixelScale);
    if (!texture || textureW != im.width || textureH != im.height) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, im.width,
                                  im.height);
      textureW = im.width;
      textureH = im.height;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, im.pixels.data(), im.width * 4);
      SDL_Rect dst{pixelOffX, pixelOffY, im.width, im.height};
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    SetCursor();
  }

  bool ToScreen(int wx, int wy, int* x, int* y) const {
    double sx = (wx - offX) / scale, sy = (wy - offY) / scale;
    *x = static_cast<int>(std::floor(sx));
    *y = static_cast<int>(std::floor(sy));
    return sx >= 0 && sy >= 0 && sx < kDesignW && sy < kDesignH;
  }
  void ToWindow(int x, int y, int* wx, int* wy) const {
    *wx = offX + static_cast<int>(std::lround((x + 0.5) * scale));
    *wy = offY + static_cast<int>(std::lround((y + 0.5) * scale));
  }

  // Full screen is asked of the window manager; without one the window
  // covers the display itself, without a border.
  void SetFullScreen(bool on) {
    if (on) {
      SDL_Rect d{0, 0, 800, 600};
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &d);
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, d.x, d.y);
      SDL_SetWindowSize(window, d.w, d.h);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, 800, 600);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullScreen_ = on;
    Fit();
  }
  bool IsFullScreen() const { return fullScreen_; }

 private:
  // Waits for the user. Nothing is drawn while nothing changes: when the
  // toolkit's loop has nothing else to do the wait sleeps until an event
  // comes, the next timer is due or a tool tip is, or Wake is called
  // (requests by signal, posts from other threads). A look for input from
  // DoEvents or a pause, and a process that serves the desktop's clipboard
  // (other programs may ask for it), wait 100 ms at most. The time that
  // passed becomes a live wait, in which each timer due ticks once however
  // late the wait ended (a machine that held the program up for seconds
  // gives it one tick, not a burst); the toolkit takes the time it spent
  // busy since the last look before it looks (TakeTimePassed).
  void Pump() {
    if (App().Dirty()) {
      App().ClearDirty();
      Present();
    }
    // A picture the painting could not decode is told at the toolkit's next
    // turn, not after the next event.
    int64_t sleep = DataFaultsWaiting() ? 0 : forms::WaitingIdle() && !desktop::Serving() ? -1 : 100;
    // The toolkit's clock stands where it last took the time; drawing took
    // some since.
    const uint32_t before = SDL_GetTicks();
    const int64_t drawing = before > clock_ ? before - clock_ : 0;
    for (int64_t due : {App().MsUntilNextTick(), App().MsUntilToolTip()})
      if (due >= 0) {
        due = std::max<int64_t>(0, due - drawing);
        sleep = sleep < 0 ? due : std::min(sleep, due);
      }
    SDL_Event ev;
    const bool got = SDL_WaitEventTimeout(&ev, sleep < 0 ? -1 : static_cast<int>(std::max<int64_t>(sleep, 1)));
    Observe("wake");
    // The time that passed comes first, also while the user types without a
    // pause: the clocks of a screen tick on time between the keys.
    const uint32_t now = SDL_GetTicks();
    // The clock handed out may stand a millisecond ahead of SDL's (a wait
    // that timed out within its millisecond is handed out as one).
    const uint32_t passed = now > clock_ ? now - clock_ : 0;
    if (passed > 0 || !got) {
      InputEvent w;
      w.kind = InputEvent::Kind::Wait;
      w.live = true;
      w.ms = std::max<uint32_t>(1, passed);
      clock_ += w.ms;
      events_.push_back(w);
    }
    if (got) {
      Translate(ev);
      while (SDL_PollEvent(&ev)) Translate(ev);
    }
    // Events the toolkit has no use for (a button going down, a key without
    // a code) leave nothing: the loop still gets an event, a wait of no time.
    if (events_.empty()) {
      InputEvent w;
      w.kind = InputEvent::Kind::Wait;
      w.live = true;
      w.ms = 0;
      events_.push_back(w);
    }
  }

  void Action(std::function<void()> f) {
    InputEvent e;
    e.kind = InputEvent::Kind::Action;
    e.action = std::move(f);
    events_.push_back(std::move(e));
  }

  Control* ControlAt(int wx, int wy, int* x, int* y) const {
    return ToScreen(wx, wy, x, y) ? paint::ControlAt(*x, *y) : nullptr;
  }

  // Offers a key or mouse event to the router of the platform's own windows
  // (F11 stays the window's); true when they took it.
  bool Routed(const SDL_Event& ev) {
    if (!g_router) return false;
    ScreenInput in;
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.keysym.scancode == SDL_SCANCODE_F11) return false;
        in.kind = ev.type == SDL_KEYDOWN ? ScreenInput::Kind::KeyDown : ScreenInput::Kind::KeyUp;
        in.key = VirtualKey(ev.key.keysym.scancode, ev.key.keysym.mod);
        if (in.key == 0) return false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        in.kind = ev.type == SDL_MOUSEBUTTONDOWN ? ScreenInput::Kind::MouseDown : ScreenInput::Kind::MouseUp;
        ToScreen(ev.button.x, ev.button.y, &in.x, &in.y);
        in.button = ev.button.button == SDL_BUTTON_RIGHT ? 2 : ev.button.button == SDL_BUTTON_MIDDLE ? 3 : 1;
        break;
      case SDL_MOUSEMOTION:
        in.kind = ScreenInput::Kind::MouseMove;
        ToScreen(ev.motion.x, ev.motion.y, &in.x, &in.y);
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        in.kind = ScreenInput::Kind::Wheel;
        ToScreen(mx, my, &in.x, &in.y);
        in.wheel = (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y) * 120;
        break;
      }
      default:
        return false;
    }
    if (!g_router(in)) return false;
    App().MarkDirty();
    return true;
  }

  void Translate(const SDL_Event& ev) {
    if (Routed(ev)) return;
    switch (ev.type) {
      case SDL_QUIT:
        Action([this] {
          if (onClose) {
            onClose();
            return;
          }
          // The desktop's close: the active one of the platform's top-level
          // windows is asked to close, as the desktop asks it (a frame is
          // destroyed, a dialog ends as its Cancel); with none, the program
          // ends.
          HWND top = GetActiveWindow();
          if (top) top = GetAncestor(top, GA_ROOT);
          if (top && IsWindow(top))
            PostMessageA(top, WM_CLOSE, 0, 0);
          else
            End();
        });
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = ev.key.keysym;
        int16_t shift = ShiftOf(k.mod);
        // F11 belongs to the window, as the window manager's keys do.
        if (k.scancode == SDL_SCANCODE_F11 && shift == 0) {
          SetFullScreen(!fullScreen_);
          break;
        }
        int vk = VirtualKey(k.scancode, k.mod);
        if (vk == 0) break;
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.keyCode = static_cast<int16_t>(vk);
        e.shift = shift;
        e.ch = -1;  // the toolkit gives the US character, Caps Lock included
        events_.push_back(e);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        Press(ev.button);
        break;
      case SDL_MOUSEBUTTONUP:
        Release(ev.button);
        break;
      case SDL_MOUSEWHEEL:
        Wheel(ev.wheel);
        break;
      case SDL_MOUSEMOTION: {
        int x, y;
        Control* c = ControlAt(ev.motion.x, ev.motion.y, &x, &y);
        // The control the button went down on has the pointer until the
        // button comes up (the arrow's own moves too).
        if (pressed_ && (ev.motion.state & SDL_BUTTON_LMASK)) {
          if (!IsLive(pressed_)) {
            pressed_ = nullptr;
          } else {
            ToScreen(ev.motion.x, ev.motion.y, &x, &y);
            Drag(c == pressed_, x, y);
            c = pressed_;
          }
        }
        InputEvent e;
        if (c) {
          paint::Rect r = paint::ScreenRect(*c);
          e.kind = InputEvent::Kind::Hover;
          e.target = c;
          e.x = static_cast<float>((x - r.x) * kTwipsPerPixel);
          e.y = static_cast<float>((y - r.y) * kTwipsPerPixel);
          e.shift = ShiftOf(SDL_GetModState());
          e.button = static_cast<int16_t>((ev.motion.state & SDL_BUTTON_LMASK) ? 1 : 0);
          hovering_ = true;
        } else if (hovering_) {
          e.kind = InputEvent::Kind::Leave;
          hovering_ = false;
        } else {
          break;
        }
        events_.push_back(e);
        break;
      }
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
          Fit();
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) App().MarkDirty();
        break;
      default:
        break;
    }
  }

  // The wheel scrolls the list under the pointer by three entries a notch.
  void Wheel(const SDL_MouseWheelEvent& w) {
    int mx = 0, my = 0, x, y;
    SDL_GetMouseState(&mx, &my);
    auto* list = dynamic_cast<ListBox*>(ControlAt(mx, my, &x, &y));
    int notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
    if (!list || notches == 0) return;
    Action([list, notches] {
      if (!list->Reachable() || &list->Parent() != App().ActiveForm()) return;
      paint::ScrollList(*list, -3 * notches);
    });
  }

  // A control the active form shows (a pointer kept from a press may name
  // one whose form has gone since).
  static bool IsLive(Control* c) {
    Form* f = App().ActiveForm();
    if (!f) return false;
    const auto& all = f->Controls();
    return std::find(all.begin(), all.end(), c) != all.end() && c->Reachable();
  }

  static int16_t ButtonOf(uint8_t b) {
    return static_cast<int16_t>(b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 1);
  }

  // A mouse event for a control at a point of the screen, in twips from its
  // top-left (outside it while it holds the pointer).
  InputEvent MouseEvent(InputEvent::Kind kind, Control* c, uint8_t button, int sx, int sy) {
    paint::Rect r = paint::ScreenRect(*c);
    InputEvent e;
    e.kind = kind;
    e.target = c;
    e.button = ButtonOf(button);
    e.shift = ShiftOf(SDL_GetModState());
    e.x = static_cast<float>((sx - r.x) * kTwipsPerPixel);
    e.y = static_cast<float>((sy - r.y) * kTwipsPerPixel);
    return e;
  }

  // A press goes to the control under the pointer at once, as MouseDown, and
  // does what a press does to its kind: a button shows pressed in, a list
  // box selects the entry under the pointer (or scrolls by its bar, or takes
  // hold of its bar's thumb), a scroll bar steps by its arrows or its track
  // or takes hold of its thumb, a text box puts its caret at the pointer.
  // Only the first button held counts. What lies under the pointer is asked
  // when the press is handled, after the input before it has changed the
  // screen.
  void Press(const SDL_MouseButtonEvent& b) {
    if (pressed_) return;
    int sx = 0, sy = 0;
    Control* c = ControlAt(b.x, b.y, &sx, &sy);
    pressed_ = c;
    pressedButton_ = b.button;
    if (!c) return;
    events_.push_back(MouseEvent(InputEvent::Kind::MouseDown, c, b.button, sx, sy));
    if (b.button != SDL_BUTTON_LEFT) return;
    paint::Rect r = paint::ScreenRect(*c);
    const int x = sx - r.x, y = sy - r.y;
    Action([this, c, x, y] {
      drag_ = DragKind::None;
      if (!IsLive(c)) return;
      if (auto* list = dynamic_cast<ListBox*>(c)) {
        if (int grab = paint::ListThumbAt(*list, x, y); grab >= 0) {
          drag_ = DragKind::ListThumb;
          grab_ = grab;
        } else if (int step = paint::ListScrollAt(*list, x, y)) {
          paint::ScrollList(*list, step);
        } else {
          drag_ = DragKind::List;
          int row = paint::ListRowAt(*list, x, y);
          if (row >= 0) list->ListIndex(row);
        }
      } else if (auto* sb = dynamic_cast<VScrollBar*>(c)) {
        using P = paint::ScrollBarPart;
        switch (paint::ScrollBarPartAt(*sb, x, y)) {
          case P::Thumb:
            drag_ = DragKind::Thumb;
            grab_ = y - paint::ScrollBarThumbTop(*sb);
            break;
          case P::UpArrow: sb->ClickUpArrow(); break;
          case P::DownArrow: sb->ClickDownArrow(); break;
          case P::UpTrack: sb->ClickUpTrack(); break;
          case P::DownTrack: sb->ClickDownTrack(); break;
        }
      } else if (auto* button = dynamic_cast<PictureButton*>(c)) {
        drag_ = DragKind::Button;
        button->Down(true);
      } else if (auto* text = dynamic_cast<TextControl*>(c)) {
        drag_ = DragKind::Text;
        text->SelStart(paint::TextPositionAt(*text, x, y));
        anchor_ = text->SelStart();  // at a caret stop
      }
    });
  }

  // The pointer moves with the left button held on the pressed control: a
  // button shows pressed in only while the pointer is over it, a list box
  // selects the entry under the pointer, a thumb (a scroll bar's or a list's)
  // follows the pointer, a text box selects from where the press put the
  // caret.
  void Drag(bool over, int sx, int sy) {
    Control* c = pressed_;
    paint::Rect r = paint::ScreenRect(*c);
    const int x = sx - r.x, y = sy - r.y;
    Action([this, c, over, x, y] {
      if (!IsLive(c)) return;
      switch (drag_) {
        case DragKind::Button:
          static_cast<PictureButton*>(c)->Down(over);
          break;
        case DragKind::List:
          if (over)
            if (int row = paint::ListRowAt(*static_cast<ListBox*>(c), x, y); row >= 0)
              static_cast<ListBox*>(c)->ListIndex(row);
          break;
        case DragKind::ListThumb:
          paint::DragListThumb(*static_cast<ListBox*>(c), y - grab_);
          break;
        case DragKind::Thumb: {
          auto* sb = static_cast<VScrollBar*>(c);
          sb->Value(paint::ScrollBarValueAt(*sb, y - grab_));
          break;
        }
        case DragKind::Text: {
          auto* text = static_cast<TextControl*>(c);
          text->Select(anchor_, paint::TextPositionAt(*text, x, y));
          break;
        }
        case DragKind::None:
          break;
      }
    });
  }

  // The release goes to the control the press went to, as MouseUp; a
  // release over that same control is a click on it (a double click when
  // the desktop counts it so). A press dragged off a control and released
  // elsewhere clicks nothing: that is how a button press is taken back.
  // List boxes and scroll bars did their work at the press; a list box
  // still reports a double click on an entry. List bars pick at the click.
  void Release(const SDL_MouseButtonEvent& b) {
    if (pressed_ && b.button != pressedButton_) return;
    int sx = 0, sy = 0;
    Control* c = ControlAt(b.x, b.y, &sx, &sy);
    Control* down = pressed_;
    const bool wasDown = down != nullptr;
    pressed_ = nullptr;
    if (down && !IsLive(down)) down = nullptr;
    if (down) {
      events_.push_back(MouseEvent(InputEvent::Kind::MouseUp, down, b.button, sx, sy));
      Action([this, down] {
        drag_ = DragKind::None;
        if (auto* button = dynamic_cast<PictureButton*>(down); button && IsLive(button)) button->Down(false);
      });
    }
    if (!c) {
      Form* f = App().ActiveForm();
      if (f && !wasDown && paint::ScreenRect(*f).Contains(sx, sy)) {
        InputEvent e;
        e.kind = InputEvent::Kind::Click;
        e.form = f;
        events_.push_back(e);
      }
      return;
    }
    if (c != down || b.button != SDL_BUTTON_LEFT) return;
    paint::Rect r = paint::ScreenRect(*c);
    int x = sx - r.x, y = sy - r.y;
    if (auto* list = dynamic_cast<ListBox*>(c)) {
      if (b.clicks < 2 || paint::ListScrollAt(*list, x, y) != 0 || paint::ListRowAt(*list, x, y) < 0) return;
    }
    if (dynamic_cast<VScrollBar*>(c)) return;
    if (auto* bar = dynamic_cast<ListBar*>(c)) {
      Action([bar, x, y] {
        if (!IsLive(bar)) return;
        int g = 0, i = 0;
        if (!paint::ListBarHit(*bar, x, y, g, i)) return;
        if (i < 0)
          bar->CurrentGroup(g);
        else
          bar->ClickItem(g, i);
      });
      return;
    }
    InputEvent e = MouseEvent(b.clicks >= 2 ? InputEvent::Kind::DblClick : InputEvent::Kind::Click, c, b.button, sx, sy);
    e.pressSent = true;
    events_.push_back(e);
  }

  // The active form's pointer: its own icon (a ".cur" file) when it asks for
  // one, the hourglass, or the arrow.
  void SetCursor() {
    Form* f = App().ActiveForm();
    SDL_Cursor* want = arrow;
    if (f && f->Visible()) {
      if (f->MousePointer() == 11) want = wait;
      if (f->MousePointer() == 99 && !f->MouseIcon().Empty()) want = Custom(f->MouseIcon());
    }
    if (want && want != SDL_GetCursor()) SDL_SetCursor(want);
  }

  SDL_Cursor* Custom(const Picture& p) {
    // By path and contents: a file written again under the same name is a
    // new pointer.
    std::string key = p.Path() + '\n' + std::to_string(std::hash<std::string>()(p.Bytes()));
    auto it = cursors.find(key);
    if (it != cursors.end()) return it->second ? it->second : arrow;
    SDL_Cursor* c = nullptr;
    paint::Image im = paint::DecodePicture(p);
    if (im.width > 0) {
      // A cursor file keeps its hot spot in its first directory entry.
      const std::string& b = p.Bytes();
      int hx = 0, hy = 0;
      if (b.size() >= 14 && b[2] == 2) {
        hx = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
        hy = static_cast<unsigned char>(b[12]) | static_cast<unsigned char>(b[13]) << 8;
      }
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(im.pixels.data(), im.width, im.height, 32, im.width * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        c = SDL_CreateColorCursor(s, std::min(hx, im.width - 1), std::min(hy, im.height - 1));
        SDL_FreeSurface(s);
      }
    }
    cursors[key] = c;
    return c ? c : arrow;
  }

  std::deque<InputEvent> events_;
  paint::Image frame_;
  uint32_t clock_ = SDL_GetTicks();
  bool fullScreen_ = true;
  // The control a press went to, while the button is held, and what moving
  // the pointer does to it.
  enum class DragKind { None, Button, List, ListThumb, Thumb, Text };
  Control* pressed_ = nullptr;
  uint8_t pressedButton_ = 0;
  DragKind drag_ = DragKind::None;
  int grab_ = 0, anchor_ = 0;
  bool hovering_ = false;
};

Window* g_window = nullptr;
std::function<void()> g_onClose;
SDL_AudioDeviceID g_audio = 0;
SDL_AudioSpec g_audioSpec{};
// The sound device is looked for once per window: a machine without one
// stays silent, with one line on the error output, instead of trying (and
// the audio libraries complaining) at every sound.
bool g_audioTried = false;

// What the libraries under SDL write to the error output while it stands
// (their complaints as they look for a device or a display, once per try),
// held back: Release drops it, or writes each line of it once.
class HeldErrors {
 public:
  HeldErrors() {
    std::fflush(stderr);
    saved_ = dup(2);
    held_ = memfd_create("held-errors", MFD_CLOEXEC);
    if (saved_ >= 0 && held_ >= 0) dup2(held_, 2);
  }
  ~HeldErrors() { Release(false); }
  HeldErrors(const HeldErrors&) = delete;
  HeldErrors& operator=(const HeldErrors&) = delete;
  void Release(bool tell) {
    if (saved_ < 0) return;
    std::fflush(stderr);
    if (held_ >= 0) dup2(saved_, 2);
    std::string text;
    char buffer[4096];
    ssize_t n;
    if (tell && held_ >= 0 && lseek(held_, 0, SEEK_SET) == 0)
      while (text.size() < 65536 && (n = read(held_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    std::vector<std::string> told;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? text.size() : end + 1;
      if (line.empty() || std::find(told.begin(), told.end(), line) != told.end()) continue;
      told.push_back(line);
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    close(saved_);
    if (held_ >= 0) close(held_);
    saved_ = held_ = -1;
  }

 private:
  int saved_ = -1, held_ = -1;
};

// The device in the sound's format (SDL converts for the hardware), or 0.
SDL_AudioDeviceID OpenAudio(const SDL_AudioSpec& want) {
  if (g_audio || g_audioTried) return g_audio;
  g_audioTried = true;
  // The audio libraries' complaints are kept out of the learner's terminal.
  SDL_AudioSpec spec = want;
  {
    HeldErrors quiet;
    bool ok = SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ok) g_audio = SDL_OpenAudioDevice(nullptr, 0, &spec, &g_audioSpec, 0);
  }
  if (!g_audio) std::fprintf(stderr, "sound: no sound device (%s); the program stays silent\n", SDL_GetError());
  return g_audio;
}

// How long a display is given to answer a connection, and how many times
// (100 ms apart) one that refuses it is asked: a display that answers does
// so within milliseconds, also on a busy machine, and one that does not is
// told within a couple of seconds, as one gone is.
constexpr std::chrono::milliseconds kDisplayPatience{2000};
constexpr int kDisplayAsks = 5;

// Sleeps, unless the process is asked to end meanwhile.
bool NapUnlessEnding(std::chrono::milliseconds time) {
  auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) {
    if (LastingCancel()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !LastingCancel();
}

}  // namespace

bool Open(std::string* error) {
  if (g_window) return true;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  static constexpr const char* kWhereToRun = " (run on a desktop, or under a virtual display with xvfb-run)";
  // D-Bus is shut down with SDL, so closing the window leaves nothing behind.
  SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
  // Without a desktop SDL falls back to drivers that show nothing (offscreen,
  // the console): a window nobody can see is no window.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland))
    return fail(std::string("no display for the window") + kWhereToRun);
  // A display named that does not answer (gone, too busy to take the
  // connection, or taking it and never answering) makes SDL fall back to a
  // driver that shows nothing, or wait for ever: the program would wait on
  // questions nobody can see. An X display is asked first, within a bound and
  // giving up when the process is asked to end; one that refuses is asked
  // again a few times before the window is given up.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string named = display && *display ? display : wayland;
  auto gone = [&named](const char* why) {
    return "no display for the window: " + named + " " + why + kWhereToRun;
  };
  // The connection that asked is held until SDL has its own: were it the
  // display's only client, its leaving would start the server over (a virtual
  // display does, as under xvfb-run) and drop SDL's connection made meanwhile.
  struct Asker {
    int fd = -1;
    ~Asker() { Release(); }
    void Release() {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  } asker;
  if (display && *display && (!asked || std::string(asked) == "x11")) {
    for (int attempt = 1;; ++attempt) {
      DisplayAnswer answer = AskDisplay(display, kDisplayPatience, &LastingCancel, &asker.fd);
      if (answer == DisplayAnswer::kAnswers || answer == DisplayAnswer::kUnknown) break;
      if (answer == DisplayAnswer::kStopped) return fail(gone("was not waited for: the program was asked to end"));
      if (answer == DisplayAnswer::kSilent) return fail(gone("does not answer (it took the connection and said nothing)"));
      if (attempt == kDisplayAsks) return fail(gone("does not answer"));
      if (!NapUnlessEnding(std::chrono::milliseconds(100)))
        return fail(gone("was not waited for: the program was asked to end"));
    }
  }
  auto shows = [asked] {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    return driver == "x11" || driver == "wayland" || (asked && driver == asked);
  };
  // What the libraries say as each try fails is said once.
  HeldErrors said;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      said.Release(true);
      return fail(std::string("no display for the window: ") + SDL_GetError() + kWhereToRun);
    }
    if (shows()) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (attempt == kDisplayAsks || !NapUnlessEnding(std::chrono::milliseconds(100))) {
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // D-Bus goes with it, as at Close
      said.Release(true);
      return fail(gone(LastingCancel() ? "was not waited for: the program was asked to end" : "does not answer"));
    }
  }
  said.Release(true);
  asker.Release();
  auto* w = new Window;
  SDL_Rect d{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600};
  SDL_GetDisplayBounds(0, &d);
  // Shown only once its renderer is made: a renderer may make the window
  // again (for OpenGL), and a window shown before that would be replaced on
  // the screen, taking the focus it was given with it.
  w->window = SDL_CreateWindow(TitleFor(g_question).c_str(), d.x, d.y, d.w, d.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE |
                                   SDL_WINDOW_HIDDEN);
  if (w->window) {
    w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer) SDL_ShowWindow(w->window);
  }
  if (!w->renderer) {
    std::string why = std::string("cannot open the window: ") + SDL_GetError();
    delete w;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  w->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  w->wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  w->onClose = std::move(g_onClose);
  g_window = w;
  g_windowThread = std::this_thread::get_id();
  g_waker = new Waker;
  SetScreenSize(kDesignW * kTwipsPerPixel, kDesignH * kTwipsPerPixel);
  w->Fit();
  App().SetInput(w);
  w->Present();
  return true;
}

void Close() {
  if (!g_window) return;
  if (g_closeListener) g_closeListener();
  if (App().Input() == g_window) App().SetInput(nullptr);
  delete g_waker.exchange(nullptr);
  if (g_audio) SDL_CloseAudioDevice(g_audio);
  g_audio = 0;
  g_audioTried = false;
  delete g_window;
  g_window = nullptr;
  g_question.clear();
  SetScreenSize(kScreenWidth, kScreenHeight);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool IsOpen() { return g_window != nullptr; }

void SetInputRouter(InputRouter router) { g_router = router; }
void SetCloseListener(void (*listener)()) { g_closeListener = listener; }

void Wake() {
  if (Waker* w = g_waker.load()) w->Wake();
}

bool InputWaiting() {
  if (!g_window) return false;
  if (!g_window->Pending()) SDL_PumpEvents();
  return g_window->Pending() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool LoopWaiting() { return forms::WaitingIdle(); }

void SetLoopObserver(void (*observer)(const char*)) { g_loopObserver = observer; }

std::string NameQuestion(const std::string& caption) {
  if (!g_window || std::this_thread::get_id() != g_windowThread) return caption;
  std::string before = std::exchange(g_question, caption);
  SDL_SetWindowTitle(g_window->window, TitleFor(g_question).c_str());
  return before;
}

void Present() {
  if (g_window) g_window->Present();
}

void SetCloseHandler(std::function<void()> handler) {
  if (g_window)
    g_window->onClose = std::move(handler);
  else
    g_onClose = std::move(handler);
}

void SetFullScreen(bool on) {
  if (g_window) g_window->SetFullScreen(on);
}

bool FullScreen() { return g_window && g_window->IsFullScreen(); }

bool WindowToScreen(int wx, int wy, int* x, int* y) {
  if (!g_window) {
    *x = wx;
    *y = wy;
    return true;
  }
  return g_window->ToScreen(wx, wy, x, y);
}

void ScreenToWindow(int x, int y, int* wx, int* wy) {
  if (!g_window) {
    *wx = x;
    *wy = y;
    return;
  }
  g_window->ToWindow(x, y, wx, wy);
}

DecodedWave DecodeWave(const std::string& bytes) {
  DecodedWave d;
  d.player = true;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &len)) {
    d.error = SDL_GetError();
    return d;
  }
  const Uint32 frame = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  d.decoded = true;
  d.frames = frame ? len / frame : 0;
  SDL_FreeWAV(data);
  return d;
}

bool PlayWave(const std::string& bytes, DWORD flags) {
  if (!g_window) return false;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &len)) return false;
  if (spec.freq <= 0) {
    SDL_FreeWAV(data);
    return false;
  }
  // A short device buffer (about 20 ms), so a synchronous call knows when
  // the last of the sound has been heard.
  spec.samples = static_cast<Uint16>(std::clamp(spec.freq / 50, 64, 4096));
  if (!OpenAudio(spec)) {
    SDL_FreeWAV(data);
    return false;
  }
  // A sound of another format than the device's is converted to it.
  std::vector<Uint8> converted;
  SDL_AudioCVT cvt;
  const int build = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, g_audioSpec.format,
                                      g_audioSpec.channels, g_audioSpec.freq);
  if (build < 0) {
    SDL_FreeWAV(data);
    return false;
  }
  if (build > 0) {
    converted.assign(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult), 0);
    std::copy(data, data + len, converted.begin());
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_FreeWAV(data);
      return false;
    }
    converted.resize(static_cast<size_t>(cvt.len_cvt));
  }
  // A new sound stops the one still playing.
  SDL_ClearQueuedAudio(g_audio);
  const Uint32 queued = build > 0 ? static_cast<Uint32>(converted.size()) : len;
  SDL_QueueAudio(g_audio, build > 0 ? converted.data() : data, queued);
  SDL_PauseAudioDevice(g_audio, 0);
  SDL_FreeWAV(data);
  spec = g_audioSpec;
  len = queued;
  if (!(flags & SND_ASYNC)) {  // return once it has been heard
    // A device that goes away stops taking samples: wait no longer than the
    // sound lasts, and ten seconds more for a busy machine.
    uint64_t perSecond = static_cast<uint64_t>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    uint64_t deadline = SDL_GetTicks64() + 10000 + (perSecond ? 1000 * static_cast<uint64_t>(len) / perSecond : 0);
    auto drain = [&] {
      while (SDL_GetQueuedAudioSize(g_audio) > 0 && SDL_GetAudioDeviceStatus(g_audio) == SDL_AUDIO_PLAYING &&
             SDL_GetTicks64() < deadline)
        SDL_Delay(5);
    };
    drain();
    // The last samples left the queue for the device's buffer, not yet for
    // the speaker. The device takes a buffer of silence queued now only once
    // it has played that one, so the sound has been heard when it is taken.
    const Uint32 frame = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    std::vector<Uint8> silence(static_cast<size_t>(spec.samples) * frame, spec.silence);
    SDL_QueueAudio(g_audio, silence.data(), static_cast<Uint32>(silence.size()));
    drain();
  }
  return true;
}

}  // namespace platform::window
