// The tutor's form toolkit, headless: forms and controls as properties plus
// events, a modal event loop fed by an input source (scripted in tests), a
// virtual clock for timers, and the run-time error numbers the screens test.
// Nothing here draws; a painter and a window back end read the same model.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/api.h"

namespace platform::forms {

class Form;
class Control;
class Timer;

// ---- Run-time errors -------------------------------------------------------

enum ErrorNumber : int {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrSubscript = 9,
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrInputPastEnd = 62,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrNoSuchArrayElement = 340,
  kErrArrayElementLoaded = 360,
  kErrInvalidPropertyValue = 380,
};

class PLATFORM_API FormsError : public std::runtime_error {
 public:
  FormsError(int number, const std::string& description);
  int Number() const { return number_; }

 private:
  int number_;
};

[[noreturn]] PLATFORM_API void Raise(int number, const std::string& description = {});

// The process-wide error object a trapping routine reads and clears.
struct PLATFORM_API ErrObject {
  int Number = 0;
  std::string Description;
  void Clear() {
    Number = 0;
    Description.clear();
  }
};
PLATFORM_API ErrObject& Err();

// Runs code under a trap: a run-time error stops it, lands in Err() and its
// number is returned (0 when none). Wrapped around one statement this is the
// screens' "skip the failing statement"; around a routine's body it is "end
// the routine at the first error". Only FormsError is trapped: End and
// programming errors go through.
template <class F>
int Trap(F&& code) {
  try {
    code();
    return 0;
  } catch (const FormsError& e) {
    Err().Number = e.Number();
    Err().Description = e.what();
    return e.Number();
  }
}

// Thrown by End() to leave every event loop; the outermost loop absorbs it.
struct ProgramEnd {};
// Thrown by an event loop that needs input when the scripted input is used up,
// so a test whose script does not close its screens fails instead of hanging.
struct PLATFORM_API InputExhausted : std::logic_error {
  InputExhausted() : std::logic_error("scripted input used up while a form waits for events") {}
};

// ---- Pictures --------------------------------------------------------------

// A loaded picture. Headless there is no decoding: the file's path and bytes
// are what a painter will decode and what tests look at.
class PLATFORM_API Picture {
 public:
  Picture() = default;
  bool Empty() const { return path_.empty(); }
  const std::string& Path() const { return path_; }
  const std::string& Bytes() const { return bytes_ ? *bytes_ : NoBytes(); }
  size_t Size() const { return Bytes().size(); }
  // A hash of the bytes, taken once at loading: a painter knows a picture it
  // decoded before without reading all its bytes again at every drawing.
  size_t Digest() const { return digest_; }

 private:
  friend PLATFORM_API Picture LoadPicture(const std::string& path);
  static const std::string& NoBytes() {
    static const std::string none;
    return none;
  }
  std::string path_;
  // Shared by every copy: a screen hands the same picture to many images.
  std::shared_ptr<const std::string> bytes_;
  size_t digest_ = 0;
};

// Reads the file as it stands at every load: a file read before and unchanged
// since (the same file, size and times) is given as it was read and checked
// then, without reading it again; one changed, replaced or removed is read
// anew. "" gives the empty picture.
// A file that cannot be found, also below a missing folder, is error 53.
// Anything else that is not a picture file within the data-file rule (a
// folder, FIFO or device of its name, a file over the picture cap, a header
// declaring a size beyond any screen) is told once by name and gives a picture
// of that path with no bytes: its place stays blank. An empty file, a cut
// picture or one whose header is no picture's is told as well and kept as it
// is: the painter draws nothing for it.
PLATFORM_API Picture LoadPicture(const std::string& path);
// How many times LoadPicture has read a picture file in this process (tried
// to open it, found or not), for tests of what a screen reads.
PLATFORM_API size_t PictureFilesRead();

// ---- Colours, keys, twips --------------------------------------------------

typedef uint32_t OLE_COLOR;
constexpr OLE_COLOR Rgb(int r, int g, int b) {
  return static_cast<OLE_COLOR>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}

enum ShiftMask : int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
enum { vbModeless = 0, vbModal = 1 };
enum { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
constexpr int kTwipsPerPixel = 15;
// The headless screen: 800 x 600 pixels.
constexpr int kScreenWidth = 800 * kTwipsPerPixel;
constexpr int kScreenHeight = 600 * kTwipsPerPixel;
// The screen the forms are laid out on, in twips: the headless one unless a
// window back end sets its own. Forms loaded afterwards take the new size.
PLATFORM_API int ScreenWidth();
PLATFORM_API int ScreenHeight();
PLATFORM_API void SetScreenSize(int widthTwips, int heightTwips);
// How long the pointer rests on a control before its tool tip shows.
constexpr uint32_t kToolTipDelayMs = 500;

// The character a key code types (US layout, Caps Lock from the keyboard
// state), 0 for keys without one. Used when a KeyDown handler replaces a key.
PLATFORM_API int16_t CharOfKey(int16_t keyCode, int16_t shift);

// ---- Input -----------------------------------------------------------------

struct InputEvent {
  enum class Kind { Key, Click, DblClick, MouseDown, MouseUp, Hover, Leave, Wait, Action };
  Kind kind = Kind::Key;
  int16_t keyCode = 0;   // Key
  int16_t shift = 0;     // Key and mouse
  int16_t ch = 0;        // Key: the character it types, 0 for none
  int16_t button = 1;    // mouse
  Control* target = nullptr;
  Form* form = nullptr;  // a click on the form itself
  float x = 0, y = 0;
  // Click, DblClick: the press and the release already reached the control
  // as their own MouseDown and MouseUp (a real mouse), so only the click is
  // left to raise.
  bool pressSent = false;
  uint32_t ms = 0;       // Wait: time still to pass
  // Wait: real time a live source saw pass in one look for input (asleep, or
  // held up, however long). It passes whole, and then each timer that came
  // due in it ticks once: as on a desktop, a tick the program was too late
  // for is never made up. A script's wait is time the program spends looking
  // for input, in which a timer ticks at each of its due times.
  bool live = false;
  std::function<void()> action;
};

// Where the event loops take their input from: a live window back end, or a
// script in tests. Peek leaves the event in place (DoEvents may decline it).
class PLATFORM_API InputSource {
 public:
  virtual ~InputSource();
  virtual InputEvent* Peek() = 0;
  virtual void Pop() = 0;
  // A live source: the real milliseconds that passed since it last handed
  // time out (in a wait or here), which it counts as handed out now; the
  // time the program was busy between two looks. The toolkit takes it before
  // each look and whenever a timer is set going, so that a timer counts its
  // interval from the moment it is set, and a look's wait is its sleep
  // alone. A script's time passes in its waits only: 0.
  virtual uint32_t TakeTimePassed() { return 0; }
};

// A script of keys, clicks, pointer moves and waits, consumed in order.
class PLATFORM_API Script : public InputSource {
 public:
  // Every byte a key: letters, digits, blank and US punctuation get their key
  // code and shift; "\r" is Enter, "\b" Backspace, "\x1b" Esc; bytes from 128
  // arrive as characters without a key code.
  Script& Type(const std::string& text);
  // One key; its character follows from the code (none for Delete, arrows...).
  Script& Key(int16_t keyCode, int16_t shift = 0);
  Script& Click(Control& c, float x = 0, float y = 0);
  Script& ClickForm(Form& f);
  Script& DblClick(Control& c);
  Script& MouseDown(Control& c, int16_t button = 1, float x = 0, float y = 0);
  Script& MouseUp(Control& c, int16_t button = 1, float x = 0, float y = 0);
  // The pointer moves onto a control (enter, then move) and off it again.
  Script& Hover(Control& c, float x = 0, float y = 0);
  Script& Leave();
  // Virtual time passes; timers tick inside it, in order.
  Script& Wait(uint32_t ms);
  // Test code run at this point like an event (DoEvents runs it too).
  Script& Do(std::function<void()> action);

  size_t Remaining() const { return events_.size() - next_; }
  InputEvent* Peek() override;
  void Pop() override;

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

// ---- Controls --------------------------------------------------------------

class PLATFORM_API Control {
 public:
  Control(Form* owner, std::string name, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  Form& Parent() const { return *owner_; }
  virtual bool CanFocus() const { return false; }

  int Left() const;
  void Left(int v);
  int Top() const;
  void Top(int v);
  int Width() const;
  void Width(int v);
  int Height() const;
  void Height(int v);
  void Move(int left, int top);
  void Move(int left, int top, int width, int height);
  bool Visible() const;
  void Visible(bool v);
  bool Enabled() const;
  void Enabled(bool v);
  const std::string& Tag() const;
  void Tag(const std::string& v);
  const std::string& ToolTipText() const;
  void ToolTipText(const std::string& v);
  const std::string& FontName() const;
  void FontName(const std::string& v);
  float FontSize() const;
  void FontSize(float v);
  bool FontBold() const;
  void FontBold(bool v);
  OLE_COLOR ForeColor() const;
  void ForeColor(OLE_COLOR v);
  OLE_COLOR BackColor() const;
  void BackColor(OLE_COLOR v);
  Control* Container() const;
  void Container(Control* c);
  // Whether Tab stops at the control (when it can take the focus at all).
  bool TabStop() const;
  void TabStop(bool v);
  // Visible and enabled up the containers, on a loaded form.
  bool Reachable() const;
  // Error 5 when the control cannot take the focus (hidden, disabled, or a kind
  // that never does). On a form not yet shown it becomes the control that gets
  // the focus when the form shows.
  void SetFocus();
  bool HasFocus() const;
  // Painting requests; the painter will honour them.
  void Refresh() {}
  void ZOrder(int = 0) {}

  std::function<void()> Click, DblClick, GotFocus, LostFocus, MouseEnter, MouseLeave;
  std::function<void(int16_t& keyCode, int16_t shift)> KeyDown, KeyUp;
  std::function<void(int16_t& keyAscii)> KeyPress;
  std::function<void(int16_t button, int16_t shift, float x, float y)> MouseDown, MouseUp, MouseMove;

 protected:
  // A read or write of a property: loads the form when it is not loaded.
  void Touch() const;
  // Whether events may be raised now (the form is loaded and not designing).
  bool Live() const;
  void Fire(const std::function<void()>& handler);
  template <class... P, class... A>
  void FireWith(const std::function<void(P...)>& handler, A&&... args);

  // Default actions of the control kind after its own handler let the key pass.
  virtual void DefaultKeyDown(int16_t keyCode, int16_t shift);
  // The control has just taken the focus by a key or by the program (not by
  // a click of the pointer, which puts its own caret).
  virtual void FocusTaken() {}
  // Whether Tab is the control's own key (typed into it) rather than a move
  // of the focus to the next control.
  virtual bool TakesTab() const { return false; }
  // One of the controls Tab goes through: a stop that can take the focus
  // now and is not the backdrop that holds other controls.
  virtual bool IsTabStop() const;
  virtual void DefaultKeyPress(int16_t keyAscii);
  // A click by the user; returns true when it already raised Click.
  virtual bool DefaultClick();
  // Design values: saved once before the first load, put back at each load.
  virtual void SaveDesign();
  virtual void RestoreDesign();
  virtual void CopyFrom(const Control& other);
  // A new array element has just copied its properties.
  virtual void ArrayElementLoaded() {}

 private:
  friend class Form;
  friend class Application;
  template <class T>
  friend class ControlArray;
  struct Common {
    int left = 0, top = 0, width = 1200, height = 300;
    bool visible = true, enabled = true, bold = false, tabStop = true;
    std::string tag, toolTip, fontName = "MS Sans Serif";
    float fontSize = 8.25f;
    OLE_COLOR fore = 0, back = 0x80000005u;
    Control* container = nullptr;
  };
  Form* owner_;
  std::string name_;
  int index_;
  Common c_, cdesign_;
};

// Design-state boilerplate of a control kind whose own state lives in s_.
#define FORMS_CONTROL_STATE(Class)                                        \
 protected:                                                               \
  void SaveDesign() override {                                            \
    Control::SaveDesign();                                                \
    design_ = s_;                                                         \
  }                                                                       \
  void RestoreDesign() override {                                         \
    Control::RestoreDesign();                                             \
    s_ = design_;                                                         \
  }                                                                       \
  void CopyFrom(const Control& other) override {                          \
    Control::CopyFrom(other);                                             \
    s_ = static_cast<const Class&>(other).s_;                             \
  }                                                                       \
                                                                          \
 private:                                                                 \
  State s_, design_;

// ---- Forms -----------------------------------------------------------------

class ControlArrayBase {
 public:
  virtual ~ControlArrayBase() = default;
  virtual void DropRunTimeElements() = 0;
};

class PLATFORM_API Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }

  // Loads the form when needed, makes it visible and active. Modal: runs an
  // event loop that returns when the form is unloaded or hidden.
  void Show(int modal = vbModeless);
  void Hide();
  void Load();
  // Moves the focus to the next control in tab order (the previous one when
  // back), round the end; false when no other control takes it.
  bool NextFocus(bool back);
  // Runs Form_Unload, stops the form's timers and drops it. Safe from the
  // form's own handlers: until they return, its controls take writes without
  // loading the form again and raise no events. Afterwards any touch loads it
  // afresh with its design values.
  void Unload();
  // Runs code once every handler of this form that is running now has
  // returned (at once when none is): a form that unloads itself and opens the
  // next screen opens it from outside its own handler, so the screen opened
  // never meets the form half unloaded (a form shown again from there loads
  // afresh and keeps what is set on it). A form that has closed its own modal
  // loop so (unloaded or hidden) has the code run once that loop has ended,
  // from the loop beneath it: screens that open each other as they close,
  // round after round, then take no deeper stack each round.
  void WhenHandlersReturn(std::function<void()> code);
  bool IsLoaded() const { return loaded_; }
  bool Visible() const;
  Control* ActiveControl() const;

  const std::string& Caption() const;
  void Caption(const std::string& v);
  int Left() const;
  void Left(int v);
  int Top() const;
  void Top(int v);
  int Width() const;
  void Width(int v);
  int Height() const;
  void Height(int v);
  // The inner area; headless the form has no frame, so it is the outer size.
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }
  int BorderStyle() const;
  void BorderStyle(int v);
  int WindowState() const;
  void WindowState(int v);
  bool Centred() const;
  void Centred(bool v);
  OLE_COLOR BackColor() const;
  void BackColor(OLE_COLOR v);
  bool KeyPreview() const;
  void KeyPreview(bool v);
  int MousePointer() const;
  void MousePointer(int v);
  const Picture& MouseIcon() const;
  void MouseIcon(const Picture& p);
  const Picture& FormPicture() const;
  void FormPicture(const Picture& p);
  const std::string& Tag() const;
  void Tag(const std::string& v);
  void Refresh() {}

  // The form's handlers, named as the screens name them.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Unload() {}
  virtual void Form_KeyDown(int16_t& /*keyCode*/, int16_t /*shift*/) {}
  virtual void Form_KeyPress(int16_t& /*keyAscii*/) {}
  virtual void Form_KeyUp(int16_t& /*keyCode*/, int16_t /*shift*/) {}
  virtual void Form_Click() {}

  const std::vector<Control*>& Controls() const { return controls_; }

 protected:
  // Design-time property values, set once before the first load; every load
  // starts from them again.
  virtual void Design() {}

 private:
  friend class Control;
  friend class Application;
  template <class T>
  friend class ControlArray;
  struct State {
    std::string caption, tag;
    int left = 0, top = 0, width = 9600, height = 7200, borderStyle = 2, windowState = vbNormal,
        mousePointer = 0;
    bool centred = false, keyPreview = false, visible = false;
    OLE_COLOR back = 0x8000000Fu;
    Picture mouseIcon, picture;
  };
  void Touch() const;
  bool Live() const { return loaded_ && !designing_; }
  void DoLoad();
  void Dispatch(const std::function<void()>& code);

  std::string name_;
  State s_, design_;
  std::vector<Control*> controls_;
  std::vector<ControlArrayBase*> arrays_;
  Control* focus_ = nullptr;
  bool loaded_ = false, designed_ = false, designing_ = false, unloading_ = false, zombie_ = false;
  int handlerDepth_ = 0;
  std::vector<std::function<void()>> afterHandlers_;
  int modalBase_ = -1;  // the loop depth its modal Show runs at; -1 outside one
};

template <class... P, class... A>
void Control::FireWith(const std::function<void(P...)>& handler, A&&... args) {
  if (!handler || !Live()) return;
  owner_->Dispatch([&] { handler(args...); });
}

// A control array: elements by index, with run-time Load and Unload. Handlers
// are wired once for every element, present and future, with its index.
template <class T>
class ControlArray : public ControlArrayBase {
 public:
  // Elements 0 .. count-1 exist at design time.
  ControlArray(Form* owner, std::string name, int count) : owner_(owner), name_(std::move(name)) {
    for (int i = 0; i < count; ++i) Add(i);
    designCount_ = count;
    owner_->arrays_.push_back(this);
  }
  T& operator()(int index) {
    owner_->Touch();
    auto it = items_.find(index);
    if (it == items_.end()) Raise(kErrNoSuchArrayElement, "Control array element '" + std::to_string(index) + "' doesn't exist");
    return *it->second;
  }
  T& operator[](int index) { return (*this)(index); }
  bool Exists(int index) const {
    owner_->Touch();
    return items_.count(index) != 0;
  }
  int Count() const {
    owner_->Touch();
    return static_cast<int>(items_.size());
  }
  int LBound() const {
    owner_->Touch();
    return items_.empty() ? 0 : items_.begin()->first;
  }
  int UBound() const {
    owner_->Touch();
    return items_.empty() ? -1 : items_.rbegin()->first;
  }
  // A new element copies the lowest element's properties, hidden.
  void Load(int index) {
    owner_->Touch();
    if (index < 0) Raise(kErrNoSuchArrayElement);
    if (Exists(index)) Raise(kErrArrayElementLoaded, "Object already loaded");
    if (items_.empty()) Raise(kErrNoSuchArrayElement);
    T& src = *items_.begin()->second;
    T& e = Add(index);
    static_cast<Control&>(e).CopyFrom(src);
    static_cast<Control&>(e).c_.visible = false;
    static_cast<Control&>(e).ArrayElementLoaded();
  }
  void Unload(int index) {
    if (index < designCount_) Raise(kErrInvalidCall, "Can't unload controls created at design time");
    (*this)(index);
    items_.erase(index);
  }
  void Wire(std::function<void(T&, int)> wire) {
    wire_ = std::move(wire);
    for (auto& [i, e] : items_) wire_(*e, i);
  }
  void DropRunTimeElements() override {
    for (auto it = items_.begin(); it != items_.end();)
      it = it->first >= designCount_ ? items_.erase(it) : std::next(it);
  }
  template <class F>
  void ForEach(F&& f) {
    for (auto& [i, e] : items_) f(*e, i);
  }

 private:
  T& Add(int index) {
    auto e = std::make_unique<T>(owner_, name_, index);
    T& ref = *e;
    items_[index] = std::move(e);
    if (wire_) wire_(ref, index);
    return ref;
  }
  Form* owner_;
  std::string name_;
  std::map<int, std::unique_ptr<T>> items_;
  std::function<void(T&, int)> wire_;
  int designCount_ = 0;
};

// ---- The application -------------------------------------------------------

// Another source of work that shares the event loops and the clock: the
// manager of the platform's own windows (wnd.h). Its pending messages are
// handled before input is read, and its timers end waits at their due times.
class PLATFORM_API LoopClient {
 public:
  virtual ~LoopClient();
  // Handles one pending item; false when there is none.
  virtual bool RunPending() = 0;
  // The clock time (Now()) its next timer is due, or UINT32_MAX for none.
  virtual uint32_t NextDue() = 0;
};

class PLATFORM_API Application {
 public:
  void SetLoopClient(LoopClient* client) { client_ = client; }
  LoopClient* Client() const { return client_; }
  void SetInput(InputSource* source) { input_ = source; }
  InputSource* Input() const { return input_; }
  // Virtual milliseconds since the application started; only input waits move it.
  uint32_t Now() const { return now_; }
  Form* ActiveForm() const { return active_; }
  // Forms loaded now, in the order they were loaded.
  std::vector<Form*> LoadedForms() const;
  bool Ended() const { return ended_; }
  // The main loop of a program whose first form is shown modeless: runs until
  // no form is loaded or the program ends.
  void Run();
  // Handles what is pending and returns; see DoEvents.
  int DoEvents();
  // Lets time pass inside a running handler; see Pause.
  void Pause(uint32_t ms);
  // Forgets every form, timer, input and queued key; the clock starts at 0.
  void Reset();

  // Whether anything may have changed on the screen since ClearDirty: set by
  // every event, tick and screen change, never by time passing alone.
  bool Dirty() const { return dirty_; }
  void MarkDirty() { dirty_ = true; }
  void ClearDirty() { dirty_ = false; }
  // Milliseconds until the next timer of a loaded form is due, -1 for none.
  int64_t MsUntilNextTick() const;

  // The control under the pointer and where (twips inside it), or null.
  Control* Hovered() const { return hovered_; }
  float HoverX() const { return hoverX_; }
  float HoverY() const { return hoverY_; }
  // The control whose tool tip shows now: the pointer has rested on it for
  // kToolTipDelayMs, it has a tip, and no key or click came since.
  Control* ToolTipControl() const;
  // When ToolTipControl will turn non-null on the clock, or -1 when it will
  // not without further input.
  int64_t MsUntilToolTip() const;
  // The control whose notice shows under it now (a text box that refused a
  // key, TextControl::RefuseForLimit): on the active screen, until the next
  // key or click.
  Control* NoteControl() const;
  void ShowNote(Control* c);

  // Internal to the toolkit.
  void Step();
  // The clock a timer set going now counts from: the input's time passed
  // taken first (see InputSource::TakeTimePassed).
  uint32_t StartClock();
  void AddTimer(Timer* t);
  void RemoveTimer(Timer* t);
  void FormLoaded(Form* f);
  void FormGone(Form* f);
  void FormHidden(Form* f);
  void ControlGone(Control* c);
  void Activate(Form* f);
  void ActivateTop();
  void RaiseToTop(Form* f);
  void QueueKeys(std::vector<InputEvent> keys);
  // Whether the focus being given now comes from a click of the pointer.
  bool PointerFocus() const { return pointerFocus_; }
  void DispatchKey(const InputEvent& e);
  [[noreturn]] void EndProgram();
  int& LoopDepth() { return loopDepth_; }
  // What a form that closed its modal loop left to open, for the loop at
  // depth, which the Show that ran at that depth runs once the loop has
  // ended (see Form::WhenHandlersReturn).
  void QueueNextScreen(int depth, std::function<void()> code);
  // Runs what is queued for depth, unless a run for depth is under way
  // further down the stack: false when that run is left to take it.
  bool RunNextScreens(int depth);

 private:
  void Dispatch(InputEvent& e);
  void DispatchMouse(const InputEvent& e);
  Timer* NextDue(uint32_t until);
  // The input's time passed moves the clock on; no timer ticks in it.
  void TakeTimePassed();
  // A live wait of ms passes whole, then each timer due ticks once.
  void PassLiveWait(uint32_t ms);

  InputSource* input_ = nullptr;
  LoopClient* client_ = nullptr;
  uint32_t now_ = 0;
  std::vector<Form*> loaded_;   // load order
  std::vector<Form*> zorder_;   // shown forms, topmost last
  std::vector<Timer*> timers_;
  std::vector<InputEvent> queued_;  // keys sent without waiting
  Form* active_ = nullptr;
  Control* hovered_ = nullptr;
  Control* note_ = nullptr;
  float hoverX_ = 0, hoverY_ = 0;
  uint32_t hoverSince_ = 0;
  bool tipShown_ = false, tipDismissed_ = false;
  int keyDepth_ = 0, loopDepth_ = 0;
  bool ended_ = false, dirty_ = true, pointerFocus_ = false;
  struct NextScreen {
    int depth;
    std::function<void()> code;
  };
  std::vector<NextScreen> nextScreens_;
  int nextScreensDepth_ = -1;  // the depth whose queue is being run
};

PLATFORM_API Application& App();

// Ends the program at once: no unload handler runs, every loop is left.
[[noreturn]] PLATFORM_API void End();
// Handles the pending events: queued keys, scripted events up to the next
// wait (time does not pass here), and due timers. A key that arrives while a
// key handler is still running is left pending and handled after it.
// Returns the number of loaded forms.
PLATFORM_API int DoEvents();
// A short wait inside a running handler (an animation's pause): ms pass on
// the clock while the screen is drawn and the platform's own windows and due
// timers run. Keys, clicks and every other input that arrive meanwhile wait in
// line and are handled after the running handler, in their order; input that
// is already waiting ends the pause at once, its time having come.
PLATFORM_API void Pause(uint32_t ms);
// Synthetic key input to the focused control, through its handlers: keys as
// text with {BACKSPACE}/{BS}, {ENTER}/~, {ESC}, {TAB}, {DELETE}/{DEL}. With
// wait, the keys are handled before the call returns (also from inside a key
// handler, which they pass through again); without, they come next in line.
PLATFORM_API void SendKeys(const std::string& keys, bool wait = false);

}  // namespace platform::forms
