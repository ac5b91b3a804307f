#include <algorithm>

#include "platform/data_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/keyboard.h"
#include "platform/keystate.h"
#include "forms/idle_wait.h"

namespace platform::forms {

Application& App() {
  static Application app;
  return app;
}

namespace {
int g_screenWidth = kScreenWidth, g_screenHeight = kScreenHeight;

// While a key or a click is handled, the keyboard state says which modifiers
// are down with it (a keystroke engine asks it for Shift and Ctrl); the state
// before comes back afterwards. Every key and click sets its own, so a screen
// opened inside a key's handler (a menu opened by Ctrl+L runs inside that key)
// does not see the opening key's modifiers held for its own clicks.
class ModifiersOf {
 public:
  ModifiersOf(int16_t shift, int16_t code) : code_(code) {
    for (size_t i = 0; i < 3; ++i) {
      before_[i] = (GetAsyncKeyState(kKeys[i]) & 0x8000) != 0;
      SetAsyncKeyState(kKeys[i], (shift & kMasks[i]) != 0 || code == kKeys[i]);
    }
    if (code_ > 0 && code_ < 256) SetAsyncKeyState(code_, true);
  }
  ~ModifiersOf() {
    if (code_ > 0 && code_ < 256) SetAsyncKeyState(code_, false);
    for (size_t i = 0; i < 3; ++i) SetAsyncKeyState(kKeys[i], before_[i]);
  }
  ModifiersOf(const ModifiersOf&) = delete;
  ModifiersOf& operator=(const ModifiersOf&) = delete;

 private:
  static constexpr int kKeys[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  static constexpr int16_t kMasks[3] = {kShiftMask, kCtrlMask, kAltMask};
  int16_t code_;
  bool before_[3];
};
}  // namespace

int ScreenWidth() { return g_screenWidth; }
int ScreenHeight() { return g_screenHeight; }
void SetScreenSize(int widthTwips, int heightTwips) {
  if (widthTwips <= 0 || heightTwips <= 0) Raise(kErrInvalidPropertyValue, "Invalid property value");
  g_screenWidth = widthTwips;
  g_screenHeight = heightTwips;
  App().MarkDirty();
}

void Application::Reset() {
  input_ = nullptr;
  now_ = 0;
  loaded_.clear();
  zorder_.clear();
  queued_.clear();
  active_ = nullptr;
  hovered_ = nullptr;
  note_ = nullptr;
  tipShown_ = tipDismissed_ = false;
  keyDepth_ = loopDepth_ = 0;
  nextScreens_.clear();
  nextScreensDepth_ = -1;
  ended_ = false;
  dirty_ = true;
  SetCapsLock(false);
  Err().Clear();
}

std::vector<Form*> Application::LoadedForms() const { return loaded_; }

void Application::AddTimer(Timer* t) { timers_.push_back(t); }
void Application::RemoveTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void Application::FormLoaded(Form* f) {
  if (std::find(loaded_.begin(), loaded_.end(), f) == loaded_.end()) loaded_.push_back(f);
}

void Application::FormHidden(Form* f) {
  dirty_ = true;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), f), zorder_.end());
  if (active_ == f) active_ = nullptr;
}

void Application::FormGone(Form* f) {
  dirty_ = true;
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), f), loaded_.end());
  FormHidden(f);
  if (hovered_ && &hovered_->Parent() == f) hovered_ = nullptr;
  if (note_ && &note_->Parent() == f) note_ = nullptr;
}

void Application::ControlGone(Control* c) {
  if (hovered_ == c) hovered_ = nullptr;
  if (note_ == c) note_ = nullptr;
}

void Application::ShowNote(Control* c) {
  dirty_ = true;
  note_ = c;
}

Control* Application::NoteControl() const {
  Control* c = note_;
  if (!c || !active_ || &c->Parent() != active_ || !c->Reachable()) return nullptr;
  return c;
}

void Application::RaiseToTop(Form* f) {
  dirty_ = true;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), f), zorder_.end());
  zorder_.push_back(f);
}

void Application::Activate(Form* f) {
  if (active_ == f) return;
  dirty_ = true;
  active_ = f;
  if (f->Live()) f->Dispatch([f] { f->Form_Activate(); });
}

void Application::QueueNextScreen(int depth, std::function<void()> code) {
  nextScreens_.push_back({depth, std::move(code)});
}

bool Application::RunNextScreens(int depth) {
  auto next = [&] {
    return std::find_if(nextScreens_.begin(), nextScreens_.end(), [&](const NextScreen& n) { return n.depth == depth; });
  };
  if (nextScreensDepth_ == depth) return next() == nextScreens_.end();
  struct Run {
    Application& a;
    int depth, saved;
    ~Run() {
      a.nextScreensDepth_ = saved;
      // Left by an end of the program or an error: nothing more opens here.
      std::erase_if(a.nextScreens_, [&](const NextScreen& n) { return n.depth >= depth; });
    }
  } run{*this, depth, nextScreensDepth_};
  nextScreensDepth_ = depth;
  for (auto it = next(); it != nextScreens_.end() && !ended_; it = next()) {
    std::function<void()> code = std::move(it->code);
    nextScreens_.erase(it);
    code();
  }
  return true;
}

// The form under a closed modal screen becomes active again.
void Application::ActivateTop() {
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
    if ((*it)->Visible()) return Activate(*it);
  active_ = nullptr;
}

int64_t Application::MsUntilNextTick() const {
  int64_t best = -1;
  for (Timer* t : timers_)
    if (t->Running() && !t->inTick_) {
      int64_t in = t->due_ > now_ ? static_cast<int64_t>(t->due_ - now_) : 0;
      if (best < 0 || in < best) best = in;
    }
  if (uint32_t other = client_ ? client_->NextDue() : UINT32_MAX; other != UINT32_MAX) {
    int64_t in = other > now_ ? static_cast<int64_t>(other - now_) : 0;
    if (best < 0 || in < best) best = in;
  }
  return best;
}

Control* Application::ToolTipControl() const {
  Control* c = hovered_;
  if (!c || tipDismissed_ || !active_ || &c->Parent() != active_ || !c->Reachable()) return nullptr;
  if (c->c_.toolTip.empty() || now_ - hoverSince_ < kToolTipDelayMs) return nullptr;
  return c;
}

int64_t Application::MsUntilToolTip() const {
  Control* c = hovered_;
  if (!c || tipDismissed_ || c->c_.toolTip.empty() || now_ - hoverSince_ >= kToolTipDelayMs) return -1;
  return kToolTipDelayMs - (now_ - hoverSince_);
}

Timer* Application::NextDue(uint32_t until) {
  Timer* best = nullptr;
  for (Timer* t : timers_)
    if (t->Running() && !t->inTick_ && t->due_ <= until && (!best || t->due_ < best->due_)) best = t;
  return best;
}

void Application::TakeTimePassed() {
  const uint32_t ms = input_ ? input_->TakeTimePassed() : 0;
  if (ms == 0) return;
  if (int64_t tip = MsUntilToolTip(); tip >= 0 && tip <= static_cast<int64_t>(ms)) dirty_ = true;
  now_ += ms;
}

uint32_t Application::StartClock() {
  TakeTimePassed();
  return now_;
}

void Application::PassLiveWait(uint32_t ms) {
  if (int64_t tip = MsUntilToolTip(); tip >= 0 && tip <= static_cast<int64_t>(ms)) dirty_ = true;
  now_ += ms;
  // A timer that came due, however many of its intervals ago, ticks once and
  // is due again an interval after this tick.
  while (Timer* t = NextDue(now_)) t->Fire();
}

namespace {
thread_local bool g_waitingIdle = false;
}  // namespace

bool WaitingIdle() { return g_waitingIdle; }

LoopClient::~LoopClient() = default;

void Application::Step() {
  if (!active_) ActivateTop();
  if (DataFaultsWaiting()) {
    TellDataFaultsAfterPainting();
    return;
  }
  if (client_ && client_->RunPending()) return;
  if (!queued_.empty()) {
    InputEvent e = queued_.front();
    queued_.erase(queued_.begin());
    DispatchKey(e);
    return;
  }
  TakeTimePassed();
  InputEvent* e = nullptr;
  if (input_) {
    struct Idle {
      bool was = g_waitingIdle;
      Idle() { g_waitingIdle = true; }
      ~Idle() { g_waitingIdle = was; }
    } idle;
    e = input_->Peek();
  }
  if (!e) throw InputExhausted();
  if (e->kind == InputEvent::Kind::Wait && e->live) {
    const uint32_t ms = e->ms;
    input_->Pop();
    PassLiveWait(ms);
    return;
  }
  if (e->kind == InputEvent::Kind::Wait) {
    uint32_t until = now_ + e->ms;
    // A tool tip coming due is a change of the screen too.
    int64_t tip = MsUntilToolTip();
    if (tip >= 0 && tip <= static_cast<int64_t>(e->ms)) dirty_ = true;
    uint32_t other = client_ ? client_->NextDue() : UINT32_MAX;
    Timer* t = NextDue(until);
    if (other <= until && (!t || other < t->due_)) {
      // The other source's timer is due first: the wait stops there and its
      // loop takes the tick.
      uint32_t at = std::max(now_, other);
      e->ms = until - at;
      now_ = at;
      if (e->ms == 0) input_->Pop();
    } else if (t) {
      // The rest of the wait stays in the input: a modal screen the tick
      // opens waits out the remainder in its own loop.
      uint32_t at = std::max(now_, t->due_);
      e->ms = until - at;
      now_ = at;
      t->Fire();
    } else {
      now_ = until;
      input_->Pop();
    }
    return;
  }
  InputEvent ev = *e;
  input_->Pop();
  Dispatch(ev);
}

void Application::Run() {
  bool outermost = loopDepth_ == 0;
  ++loopDepth_;
  try {
    while (!ended_ && !loaded_.empty()) Step();
  } catch (const ProgramEnd&) {
    --loopDepth_;
    if (!outermost) throw;
    return;
  } catch (...) {
    --loopDepth_;
    throw;
  }
  --loopDepth_;
}

int Application::DoEvents() {
  while (!ended_) {
    if (DataFaultsWaiting()) {
      TellDataFaultsAfterPainting();
      continue;
    }
    if (client_ && client_->RunPending()) continue;
    if (!queued_.empty()) {
      if (keyDepth_ > 0) break;
      InputEvent e = queued_.front();
      queued_.erase(queued_.begin());
      DispatchKey(e);
      continue;
    }
    TakeTimePassed();
    InputEvent* e = input_ ? input_->Peek() : nullptr;
    if (!e || e->kind == InputEvent::Kind::Wait) break;
    if (e->kind == InputEvent::Kind::Key && keyDepth_ > 0) break;
    InputEvent ev = *e;
    input_->Pop();
    Dispatch(ev);
  }
  while (Timer* t = NextDue(now_)) t->Fire();
  return static_cast<int>(loaded_.size());
}

void Application::Pause(uint32_t ms) {
  const uint32_t until = now_ + ms;
  // The screen as the handler left it is drawn during the pause, and what it
  // changes afterwards is drawn too.
  dirty_ = true;
  while (!ended_ && now_ < until) {
    if (client_ && client_->RunPending()) continue;
    TakeTimePassed();
    if (now_ >= until) break;
    InputEvent* e = input_ ? input_->Peek() : nullptr;
    if (!e || e->kind != InputEvent::Kind::Wait) {
      // Nothing more to read, or input waiting: the rest of the pause passes.
      now_ = until;
      break;
    }
    const uint32_t step = std::min(e->ms, until - now_);
    if (e->live) {
      e->ms -= step;
      if (e->ms == 0) input_->Pop();
      PassLiveWait(step);
      continue;
    }
    if (Timer* t = NextDue(now_ + step)) {
      const uint32_t at = std::max(now_, t->due_);
      e->ms -= at - now_;
      now_ = at;
      if (e->ms == 0) input_->Pop();
      t->Fire();
      continue;
    }
    now_ += step;
    e->ms -= step;
    if (e->ms == 0) input_->Pop();
  }
  while (Timer* t = NextDue(now_)) t->Fire();
  dirty_ = true;
}

void Application::Dispatch(InputEvent& e) {
  dirty_ = true;
  // A key or a click puts the tool tip away until the pointer moves on to
  // another control.
  if (e.kind != InputEvent::Kind::Hover && e.kind != InputEvent::Kind::Wait && e.kind != InputEvent::Kind::Action &&
      e.kind != InputEvent::Kind::Leave && hovered_)
    tipDismissed_ = true;
  switch (e.kind) {
    case InputEvent::Kind::Key:
      DispatchKey(e);
      break;
    case InputEvent::Kind::Action:
      if (e.action) e.action();
      break;
    case InputEvent::Kind::Wait:
      break;
    default: {
      const ModifiersOf held(e.shift, 0);
      DispatchMouse(e);
    }
  }
}

void Application::DispatchKey(const InputEvent& e) {
  dirty_ = true;
  if (hovered_) tipDismissed_ = true;
  note_ = nullptr;  // a key the box refuses again shows it again
  Form* f = active_;
  if (!f || !f->Live()) return;
  const int16_t code = e.keyCode, shift = e.shift;
  if (code == VK_CAPITAL) SetCapsLock(!CapsLockOn());
  const int16_t ch = e.ch < 0 ? CharOfKey(code, shift) : e.ch;
  ++keyDepth_;
  const ModifiersOf held(shift, code);
  struct Depth {
    Application& a;
    ~Depth() { --a.keyDepth_; }
  } depth{*this};

  auto target = [f]() -> Control* {
    Control* c = f->focus_;
    return c && c->Reachable() ? c : nullptr;
  };
  auto alive = [f] { return f->Live(); };

  // Esc and Enter go to the Cancel and Default buttons before anything else
  // sees them (Enter only when the focus is not on a button).
  if (code == 27 || code == 13) {
    for (Control* c : f->controls_) {
      auto* b = dynamic_cast<PictureButton*>(c);
      if (!b || !b->Reachable() || !(code == 27 ? b->Cancel() : b->Default())) continue;
      if (code == 13 && dynamic_cast<PictureButton*>(target())) break;
      b->Press();
      return;
    }
  }

  int16_t kc = code;
  Control* c = target();
  if (code != 0) {
    if (f->s_.keyPreview || !c) {
      f->Dispatch([&] { f->Form_KeyDown(kc, shift); });
      if (!alive()) return;
    }
    if (kc != 0 && (c = target())) {
      c->FireWith(c->KeyDown, kc, shift);
      if (!alive()) return;
    }
    // The keys every form answers as a desktop dialog does, once the screen's
    // own handlers have let them pass: Tab and Shift+Tab move the focus
    // through the controls in order, and Alt+F4 closes the window, which all
    // forms share: the program ends at once (a form that closes alone, a
    // message box, takes the key itself). Whatever control or screen has the
    // keys, an invisible pause screen among them, Alt+F4 is never lost.
    c = target();
    if (kc == VK_TAB && !(shift & (kCtrlMask | kAltMask)) && !(c && c->TakesTab())) {
      if (f->NextFocus((shift & kShiftMask) != 0)) return;
    }
    if (kc == 115 && (shift & kAltMask) && !(shift & (kCtrlMask | kShiftMask))) EndProgram();
    if (kc != 0 && c) {
      c->DefaultKeyDown(kc, shift);
      if (!alive()) return;
    }
  }
  // A swallowed key types nothing; a replaced one types the replacement's
  // character.
  if (code == 0 || kc != 0) {
    int16_t ka = kc != code ? CharOfKey(kc, shift) : ch;
    if (ka != 0) {
      c = target();
      if (f->s_.keyPreview || !c) {
        f->Dispatch([&] { f->Form_KeyPress(ka); });
        if (!alive()) return;
      }
      if (ka != 0 && (c = target())) {
        c->FireWith(c->KeyPress, ka);
        if (!alive()) return;
        // The control's own handling of the character, while it still has
        // the keys: a handler that gave them to another control (Enter in a
        // list signing in, which shows the main menu) has used the key, and
        // the new control never sees a character typed before it had them.
        if (ka != 0 && target() == c) c->DefaultKeyPress(ka);
        if (!alive()) return;
      }
    }
  }
  if (code != 0) {
    int16_t ku = code;
    c = target();
    if (f->s_.keyPreview || !c) {
      f->Dispatch([&] { f->Form_KeyUp(ku, shift); });
      if (!alive()) return;
    }
    if (ku != 0 && (c = target())) c->FireWith(c->KeyUp, ku, shift);
  }
}

// Input reaches only the active form: a modal screen blocks the ones below.
void Application::DispatchMouse(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::Leave) {
    Control* old = hovered_;
    hovered_ = nullptr;
    tipShown_ = tipDismissed_ = false;
    if (old) old->Fire(old->MouseLeave);
    return;
  }
  if (e.kind != K::Hover) note_ = nullptr;
  if (e.form) {
    if (e.form == active_ && e.form->Live()) e.form->Dispatch([&] { e.form->Form_Click(); });
    return;
  }
  Control* c = e.target;
  if (!c || &c->Parent() != active_ || !c->Reachable()) return;
  if (e.kind == K::Hover) {
    hoverX_ = e.x;
    hoverY_ = e.y;
    if (hovered_ != c) {
      Control* old = hovered_;
      hovered_ = c;
      hoverSince_ = now_;
      tipShown_ = tipDismissed_ = false;
      if (old) old->Fire(old->MouseLeave);
      c->Fire(c->MouseEnter);
    } else if (!tipShown_) {
      // The pointer must rest for the tip; once shown, it stays while the
      // pointer moves over the same control.
      if (ToolTipControl())
        tipShown_ = true;
      else
        hoverSince_ = now_;
    }
    c->FireWith(c->MouseMove, e.button, e.shift, e.x, e.y);
    return;
  }
  const bool whole = !e.pressSent;
  if (e.kind != K::MouseUp && whole && c->CanFocus() && !c->HasFocus()) {
    // The pointer puts its own caret: the focus it gives selects nothing.
    pointerFocus_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{pointerFocus_};
    c->SetFocus();
  }
  if (e.kind == K::MouseDown || (whole && (e.kind == K::Click || e.kind == K::DblClick)))
    c->FireWith(c->MouseDown, e.button, e.shift, e.x, e.y);
  if (e.kind == K::MouseUp || (whole && (e.kind == K::Click || e.kind == K::DblClick)))
    c->FireWith(c->MouseUp, e.button, e.shift, e.x, e.y);
  if (e.kind == K::Click || e.kind == K::DblClick) {
    if (!c->DefaultClick()) c->Fire(c->Click);
  }
  if (e.kind == K::DblClick) c->Fire(c->DblClick);
}

void Application::QueueKeys(std::vector<InputEvent> keys) {
  for (auto& k : keys) queued_.push_back(std::move(k));
}

void Application::EndProgram() {
  ended_ = true;
  std::vector<Form*> forms = loaded_;
  for (Form* f : forms) {
    for (Control* c : f->controls_)
      if (auto* t = dynamic_cast<Timer*>(c)) t->s_.enabled = false;
    f->loaded_ = false;
    f->s_.visible = false;
    f->focus_ = nullptr;
    if (f->handlerDepth_ > 0) f->zombie_ = true;
  }
  loaded_.clear();
  zorder_.clear();
  queued_.clear();
  active_ = nullptr;
  hovered_ = nullptr;
  throw ProgramEnd{};
}

void End() { App().EndProgram(); }

int DoEvents() { return App().DoEvents(); }

void Pause(uint32_t ms) { App().Pause(ms); }

void SendKeys(const std::string& keys, bool wait) {
  static const struct {
    const char* name;
    int16_t code;
  } kNamed[] = {{"BACKSPACE", 8}, {"BS", 8},     {"BKSP", 8},    {"ENTER", 13}, {"ESC", 27},
                {"TAB", 9},       {"DELETE", 46}, {"DEL", 46},   {"LEFT", 37},  {"RIGHT", 39},
                {"UP", 38},       {"DOWN", 40},   {"HOME", 36},  {"END", 35}};
  std::vector<InputEvent> events;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{') {
      // A character in braces is typed as itself: "{{}", "{}}", "{~}".
      const size_t close = keys.compare(i, 3, "{}}") == 0 ? i + 2 : keys.find('}', i + 1);
      if (close == i + 2) {
        Script one;
        one.Type(std::string(1, keys[i + 1]));
        events.push_back(*one.Peek());
        i = close;
        continue;
      }
      if (close == std::string::npos) Raise(kErrInvalidCall);
      std::string name = keys.substr(i + 1, close - i - 1);
      for (char& ch : name) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
      bool found = false;
      for (auto& n : kNamed)
        if (name == n.name) {
          InputEvent e;
          e.keyCode = n.code;
          e.ch = -1;
          events.push_back(e);
          found = true;
        }
      if (!found) Raise(kErrInvalidCall, "Invalid key name: " + name);
      i = close;
      continue;
    }
    Script one;
    one.Type(keys[i] == '~' ? std::string("\r") : std::string(1, keys[i]));
    events.push_back(*one.Peek());
  }
  if (!wait) return App().QueueKeys(std::move(events));
  for (auto& e : events) App().DispatchKey(e);
}

}  // namespace platform::forms
