#include "platform/forms/form.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "file_io.h"
#include "platform/data_file.h"
#include "platform/forms/controls.h"
#include "platform/keyboard.h"
#include "platform/keystate.h"
#include "platform/paths.h"

namespace platform::forms {

// ---- errors ----

FormsError::FormsError(int number, const std::string& description)
    : std::runtime_error(description.empty() ? "run-time error " + std::to_string(number) : description),
      number_(number) {}

void Raise(int number, const std::string& description) { throw FormsError(number, description); }

ErrObject& Err() {
  static ErrObject err;
  return err;
}

InputSource::~InputSource() = default;

// ---- pictures ----

namespace {

// The pictures read so far, by the file each was read from, with what their
// check told: a screen loads the same pictures at every key, and a picture
// whose file stands as it was read is neither read nor checked again. A file
// changed, replaced or removed since is read as new (its identity differs,
// or it is gone).
struct KeptPicture {
  FileIdentity identity;
  std::shared_ptr<const std::string> bytes;
  size_t digest = 0;
  std::string fault;  // told again at every load: still once a file and run
};
struct PictureShelf {
  std::mutex lock;
  std::map<std::pair<dev_t, ino_t>, KeptPicture> kept;
  size_t bytes = 0;
  size_t read = 0;
};
PictureShelf& Shelf() {
  static auto* shelf = new PictureShelf;
  return *shelf;
}
// Far above the pictures the program ships together (under 6 MB); past it
// the shelf starts again rather than grow with every file a run meets.
constexpr size_t kShelfBytes = size_t{64} << 20;
constexpr size_t kShelfPictures = 4096;

bool TakeKept(const std::string& path, KeptPicture* found) {
  struct stat st;
  // The name as given, "\" read as "/": where it names no file as it is
  // spelled (another letter case), the full read resolves it.
  if (::stat(NativePath(path.c_str()).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  PictureShelf& shelf = Shelf();
  std::lock_guard<std::mutex> hold(shelf.lock);
  auto it = shelf.kept.find({st.st_dev, st.st_ino});
  if (it == shelf.kept.end() || !(it->second.identity == IdentityOf(st))) return false;
  *found = it->second;
  return true;
}

void Keep(const FileIdentity& id, const struct timespec& readStart, const std::shared_ptr<const std::string>& bytes,
          size_t digest, const std::string& fault) {
  PictureShelf& shelf = Shelf();
  std::lock_guard<std::mutex> hold(shelf.lock);
  auto it = shelf.kept.find({id.dev, id.ino});
  if (it != shelf.kept.end()) {
    shelf.bytes -= it->second.bytes->size();
    shelf.kept.erase(it);
  }
  // Changed in the read's own tick: the next load reads it again.
  if (!FileSettled(id, readStart)) return;
  if (shelf.kept.size() >= kShelfPictures || shelf.bytes + bytes->size() > kShelfBytes) {
    shelf.kept.clear();
    shelf.bytes = 0;
  }
  shelf.kept[{id.dev, id.ino}] = KeptPicture{id, bytes, digest, fault};
  shelf.bytes += bytes->size();
}

}  // namespace

size_t PictureFilesRead() {
  std::lock_guard<std::mutex> hold(Shelf().lock);
  return Shelf().read;
}

Picture LoadPicture(const std::string& path) {
  Picture p;
  if (path.empty()) return p;
  if (KeptPicture kept; TakeKept(path, &kept)) {
    p.path_ = path;
    p.bytes_ = std::move(kept.bytes);
    p.digest_ = kept.digest;
    if (!kept.fault.empty()) TellDataFault(path, kept.fault);
    return p;
  }
  std::string fault;
  const struct timespec readStart = WallClockNow();
  std::string bytes;
  struct stat opened {};
  const DataFault read = ReadRegularFile(ResolvePath(path.c_str()), DataFileCap(DataKind::Picture), &bytes, &opened);
  {
    std::lock_guard<std::mutex> hold(Shelf().lock);
    ++Shelf().read;
  }
  // A missing picture is a missing file for the screens, which tell it in
  // their own words.
  if (read == DataFault::Missing) Raise(kErrFileNotFound, "File not found: " + path);
  p.path_ = path;
  // Anything else that is no picture to draw leaves the place blank: told
  // once by name, and the program goes on.
  if (read != DataFault::None) {
    fault = DataFaultText(read);
  } else if (const PictureCheck check = CheckPicture(bytes); !check.fault.empty()) {
    // The painter decodes only what passes the same check: this one is
    // drawn as nothing.
    fault = check.fault;
    if (check.tooLarge) bytes.clear();
  }
  if (!fault.empty()) TellDataFault(path, fault);
  p.digest_ = std::hash<std::string>()(bytes);
  p.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  // Only a file read whole (an empty one too) is kept: one that could not be
  // opened or read is tried again at the next load.
  if (read == DataFault::None || read == DataFault::Empty)
    Keep(IdentityOf(opened), readStart, p.bytes_, p.digest_, fault);
  return p;
}

// ---- keys ----


int16_t CharOfKey(int16_t keyCode, int16_t shift) {
  bool sh = (shift & kShiftMask) != 0;
  if (shift & (kCtrlMask | kAltMask)) return 0;
  switch (keyCode) {
    case 8: case 9: case 13: case 27: case 32:
      return keyCode;
  }
  if (keyCode >= 'A' && keyCode <= 'Z') return (sh != CapsLockOn()) ? keyCode : static_cast<int16_t>(keyCode + 32);
  return static_cast<unsigned char>(UsKeyChar(keyCode, sh));
}

// ---- script ----

Script& Script::Type(const std::string& text) {
  for (unsigned char c : text) {
    InputEvent e;
    e.ch = c;
    SHORT key = c < 128 ? VkKeyScanA(static_cast<char>(c)) : -1;
    if (key != -1) {
      e.keyCode = static_cast<int16_t>(key & 0xFF);
      if (key & 0x100) e.shift = kShiftMask;
    }
    events_.push_back(std::move(e));
  }
  return *this;
}

Script& Script::Key(int16_t keyCode, int16_t shift) {
  InputEvent e;
  e.keyCode = keyCode;
  e.shift = shift;
  e.ch = -1;  // from the code when handled: Caps Lock may change before
  events_.push_back(std::move(e));
  return *this;
}

namespace {
InputEvent Mouse(InputEvent::Kind kind, Control* c, int16_t button, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.target = c;
  e.button = button;
  e.x = x;
  e.y = y;
  return e;
}
}  // namespace

Script& Script::Click(Control& c, float x, float y) {
  events_.push_back(Mouse(InputEvent::Kind::Click, &c, 1, x, y));
  return *this;
}
Script& Script::ClickForm(Form& f) {
  InputEvent e = Mouse(InputEvent::Kind::Click, nullptr, 1, 0, 0);
  e.form = &f;
  events_.push_back(std::move(e));
  return *this;
}
Script& Script::DblClick(Control& c) {
  events_.push_back(Mouse(InputEvent::Kind::DblClick, &c, 1, 0, 0));
  return *this;
}
Script& Script::MouseDown(Control& c, int16_t button, float x, float y) {
  events_.push_back(Mouse(InputEvent::Kind::MouseDown, &c, button, x, y));
  return *this;
}
Script& Script::MouseUp(Control& c, int16_t button, float x, float y) {
  events_.push_back(Mouse(InputEvent::Kind::MouseUp, &c, button, x, y));
  return *this;
}
Script& Script::Hover(Control& c, float x, float y) {
  events_.push_back(Mouse(InputEvent::Kind::Hover, &c, 0, x, y));
  return *this;
}
Script& Script::Leave() {
  events_.push_back(Mouse(InputEvent::Kind::Leave, nullptr, 0, 0, 0));
  return *this;
}
Script& Script::Wait(uint32_t ms) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wait;
  e.ms = ms;
  events_.push_back(std::move(e));
  return *this;
}
Script& Script::Do(std::function<void()> action) {
  InputEvent e;
  e.kind = InputEvent::Kind::Action;
  e.action = std::move(action);
  events_.push_back(std::move(e));
  return *this;
}
InputEvent* Script::Peek() { return next_ < events_.size() ? &events_[next_] : nullptr; }
void Script::Pop() {
  if (next_ < events_.size()) ++next_;
}

// ---- controls ----

Control::Control(Form* owner, std::string name, int index) : owner_(owner), name_(std::move(name)), index_(index) {
  owner_->controls_.push_back(this);
}

Control::~Control() {
  auto& v = owner_->controls_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (owner_->focus_ == this) owner_->focus_ = nullptr;
  App().ControlGone(this);
}

void Control::Touch() const { owner_->Touch(); }
bool Control::Live() const { return owner_->Live(); }
void Control::Fire(const std::function<void()>& handler) {
  if (handler && Live()) owner_->Dispatch(handler);
}

#define COMMON_PROP(Type, Getter, field)      \
  Type Control::Getter() const {              \
    Touch();                                  \
    return c_.field;                          \
  }                                           \
  void Control::Getter(Type v) {              \
    Touch();                                  \
    c_.field = v;                             \
  }
COMMON_PROP(int, Left, left)
COMMON_PROP(int, Top, top)
COMMON_PROP(int, Width, width)
COMMON_PROP(int, Height, height)
COMMON_PROP(bool, Visible, visible)
COMMON_PROP(bool, Enabled, enabled)
COMMON_PROP(float, FontSize, fontSize)
COMMON_PROP(bool, FontBold, bold)
COMMON_PROP(OLE_COLOR, ForeColor, fore)
COMMON_PROP(OLE_COLOR, BackColor, back)
#undef COMMON_PROP

#define COMMON_TEXT(Getter, field)                  \
  const std::string& Control::Getter() const {      \
    Touch();                                        \
    return c_.field;                                \
  }                                                 \
  void Control::Getter(const std::string& v) {      \
    Touch();                                        \
    c_.field = v;                                   \
  }
COMMON_TEXT(Tag, tag)
COMMON_TEXT(ToolTipText, toolTip)
COMMON_TEXT(FontName, fontName)
#undef COMMON_TEXT

void Control::Move(int left, int top) {
  Touch();
  c_.left = left;
  c_.top = top;
}
void Control::Move(int left, int top, int width, int height) {
  Move(left, top);
  c_.width = width;
  c_.height = height;
}
Control* Control::Container() const {
  Touch();
  return c_.container;
}
void Control::Container(Control* c) {
  Touch();
  c_.container = c;
}

bool Control::TabStop() const {
  Touch();
  return c_.tabStop;
}
void Control::TabStop(bool v) {
  Touch();
  c_.tabStop = v;
}

bool Control::IsTabStop() const {
  if (!CanFocus() || !c_.tabStop || !Reachable()) return false;
  for (const Control* other : owner_->controls_)
    if (other->c_.container == this) return false;
  return true;
}

bool Control::Reachable() const {
  if (!owner_->loaded_) return false;
  for (const Control* c = this; c; c = c->c_.container)
    if (!c->c_.visible || !c->c_.enabled) return false;
  return true;
}

void Control::SetFocus() {
  Touch();
  if (!owner_->loaded_) return;  // inert after an unload from a running handler
  if (!CanFocus() || !Reachable()) Raise(kErrInvalidCall, "Invalid procedure call or argument");
  Control* old = owner_->focus_;
  if (old == this) return;
  owner_->focus_ = this;
  if (!owner_->s_.visible) return;  // takes effect when the form shows
  if (!App().PointerFocus()) FocusTaken();
  if (old) old->Fire(old->LostFocus);
  Fire(GotFocus);
}

bool Control::HasFocus() const { return owner_->loaded_ && owner_->focus_ == this; }

void Control::DefaultKeyDown(int16_t, int16_t) {}
void Control::DefaultKeyPress(int16_t) {}
bool Control::DefaultClick() { return false; }
void Control::SaveDesign() { cdesign_ = c_; }
void Control::RestoreDesign() { c_ = cdesign_; }
void Control::CopyFrom(const Control& other) { c_ = other.c_; }

// ---- forms ----

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() { App().FormGone(this); }

void Form::Touch() const {
  if (loaded_ || designing_ || zombie_ || unloading_) return;
  const_cast<Form*>(this)->DoLoad();
}

void Form::Dispatch(const std::function<void()>& code) {
  {
    ++handlerDepth_;
    struct Guard {
      Form* f;
      ~Guard() {
        if (--f->handlerDepth_ != 0) return;
        f->zombie_ = false;
        // A program that ends inside the handler opens nothing after it.
        if (std::uncaught_exceptions() > 0) f->afterHandlers_.clear();
      }
    } guard{this};
    code();
  }
  // The last handler has returned: what it left to open, in its order (each
  // may leave more, when it runs a handler of this form in turn).
  while (handlerDepth_ == 0 && !afterHandlers_.empty()) {
    std::function<void()> next = std::move(afterHandlers_.front());
    afterHandlers_.erase(afterHandlers_.begin());
    // Its modal loop ends now: the loop beneath opens what comes next, so
    // that this loop is not kept running under the screen opened.
    if (modalBase_ >= 0 && !(loaded_ && s_.visible))
      App().QueueNextScreen(modalBase_, std::move(next));
    else
      next();
  }
}

void Form::WhenHandlersReturn(std::function<void()> code) {
  if (handlerDepth_ == 0) return code();
  afterHandlers_.push_back(std::move(code));
}

void Form::DoLoad() {
  if (!designed_) {
    designing_ = true;
    Design();
    for (Control* c : controls_) c->SaveDesign();
    design_ = s_;
    designing_ = false;
    designed_ = true;
  } else {
    for (ControlArrayBase* a : arrays_) a->DropRunTimeElements();
    for (Control* c : controls_) c->RestoreDesign();
    s_ = design_;
  }
  s_.visible = false;
  focus_ = nullptr;
  loaded_ = true;
  App().FormLoaded(this);
  if (s_.centred) {
    s_.left = (ScreenWidth() - s_.width) / 2;
    s_.top = (ScreenHeight() - s_.height) / 2;
  }
  if (s_.windowState == vbMaximized) {
    s_.left = s_.top = 0;
    s_.width = ScreenWidth();
    s_.height = ScreenHeight();
  }
  for (Control* c : controls_)
    if (auto* t = dynamic_cast<Timer*>(c); t && t->Running()) t->due_ = App().StartClock() + static_cast<uint32_t>(t->s_.interval);
  Dispatch([this] { Form_Load(); });
}

// An explicit Load or Show loads a form again even inside the handler that
// unloaded it (only implicit touches stay inert there).
void Form::Load() {
  zombie_ = false;
  Touch();
}

void Form::Show(int modal) {
  Application& app = App();
  bool outermost = app.LoopDepth() == 0;
  try {
    if (!loaded_) zombie_ = false;
    Touch();
    if (!loaded_ || zombie_) return;  // the load handler unloaded it
    s_.visible = true;
    app.RaiseToTop(this);
    if (!focus_ || !focus_->Reachable()) {
      focus_ = nullptr;
      for (Control* c : controls_)
        if (c->CanFocus() && c->Reachable()) {
          focus_ = c;
          break;
        }
    }
    app.Activate(this);
    if (modal != vbModal) return;
    struct Depth {
      Application& a;
      Form* f;
      int saved;
      ~Depth() {
        --a.LoopDepth();
        f->modalBase_ = saved;
      }
    } depth{app, this, modalBase_};
    modalBase_ = app.LoopDepth()++;
    while (loaded_ && s_.visible && !app.Ended()) app.Step();
  } catch (const ProgramEnd&) {
    if (!outermost) throw;
    return;
  }
  // The screen it left to open comes up from here, or from the run of such
  // screens beneath that opened this one; the form under it is activated
  // only once none is left.
  if (!app.RunNextScreens(app.LoopDepth())) return;
  app.ActivateTop();
}

void Form::Hide() {
  Touch();
  s_.visible = false;
  App().FormHidden(this);
}

void Form::Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  Dispatch([this] { Form_Unload(); });
  for (Control* c : controls_)
    if (auto* t = dynamic_cast<Timer*>(c)) t->s_.enabled = false;
  unloading_ = false;
  loaded_ = false;
  s_.visible = false;
  focus_ = nullptr;
  if (handlerDepth_ > 0) zombie_ = true;
  App().FormGone(this);
}

bool Form::NextFocus(bool back) {
  if (!loaded_) return false;
  std::vector<Control*> stops;
  for (Control* c : controls_)
    if (c == focus_ || c->IsTabStop()) stops.push_back(c);
  if (stops.empty() || (stops.size() == 1 && stops[0] == focus_)) return false;
  auto at = std::find(stops.begin(), stops.end(), focus_);
  size_t i = at == stops.end() ? (back ? stops.size() - 1 : 0)
                               : (static_cast<size_t>(at - stops.begin()) + (back ? stops.size() - 1 : 1)) % stops.size();
  // The focus itself may be no stop (a backdrop): it is passed over.
  while (stops[i] == focus_ && !stops[i]->IsTabStop()) i = (i + (back ? stops.size() - 1 : 1)) % stops.size();
  if (stops[i] == focus_) return false;
  stops[i]->SetFocus();
  return true;
}

bool Form::Visible() const { return loaded_ && s_.visible; }
Control* Form::ActiveControl() const { return loaded_ ? focus_ : nullptr; }

#define FORM_PROP(Type, Getter, field)     \
  Type Form::Getter() const {              \
    Touch();                               \
    return s_.field;                       \
  }                                        \
  void Form::Getter(Type v) {              \
    Touch();                               \
    s_.field = v;                          \
  }
FORM_PROP(int, Left, left)
FORM_PROP(int, Top, top)
FORM_PROP(int, Width, width)
FORM_PROP(int, Height, height)
FORM_PROP(int, BorderStyle, borderStyle)
FORM_PROP(int, WindowState, windowState)
FORM_PROP(bool, Centred, centred)
FORM_PROP(OLE_COLOR, BackColor, back)
FORM_PROP(bool, KeyPreview, keyPreview)
FORM_PROP(int, MousePointer, mousePointer)
#undef FORM_PROP
#define FORM_REF(Type, Getter, field)       \
  const Type& Form::Getter() const {        \
    Touch();                                \
    return s_.field;                        \
  }                                         \
  void Form::Getter(const Type& v) {        \
    Touch();                                \
    s_.field = v;                           \
  }
FORM_REF(std::string, Caption, caption)
FORM_REF(std::string, Tag, tag)
FORM_REF(Picture, MouseIcon, mouseIcon)
FORM_REF(Picture, FormPicture, picture)
#undef FORM_REF

}  // namespace platform::forms
