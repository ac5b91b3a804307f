#include "script_input.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "error_box.h"
#include "frm_game.h"
#include "frm_keyrobics.h"
#include "frm_report.h"
#include "frm_tutor.h"
#include "frm_typing.h"
#include "lesson_menu.h"
#include "msg_box.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/paint/paint.h"
#include "platform/time.h"
#include "platform/window.h"
#include "program_state.h"

namespace vorpel {

namespace forms = platform::forms;

namespace {

// Non-printable bytes (the Hindi texts' codes among them) as \xNN.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

forms::Form* FindForm(const std::string& name) {
  for (forms::Form* f : TutorForms())
    if (platform::EqualNoCase(f->Name(), name)) return f;
  return nullptr;
}

// "frmTutor.cmdExit" or "FrmMsgBox.CmdRespond(0)".
forms::Control* FindControl(const std::string& ref) {
  size_t dot = ref.find('.');
  if (dot == std::string::npos) throw ScriptError("expected FORM.CONTROL, got \"" + ref + "\"");
  forms::Form* form = FindForm(ref.substr(0, dot));
  if (!form) throw ScriptError("no screen named \"" + ref.substr(0, dot) + "\"");
  std::string name = ref.substr(dot + 1);
  int index = -1;
  if (size_t open = name.find('('); open != std::string::npos) {
    index = std::atoi(name.c_str() + open + 1);
    name = name.substr(0, open);
  }
  for (forms::Control* c : form->Controls())
    if (platform::EqualNoCase(c->Name(), name) && (index < 0 || c->Index() == index)) return c;
  throw ScriptError("no control \"" + ref + "\"");
}

int16_t KeyCode(const std::string& name) {
  static const std::pair<const char*, int16_t> kNames[] = {
      {"enter", 13}, {"esc", 27},   {"escape", 27}, {"tab", 9},   {"backspace", 8}, {"delete", 46},
      {"space", 32}, {"up", 38},    {"down", 40},   {"left", 37}, {"right", 39},     {"home", 36},
      {"end", 35}};
  for (auto& [n, code] : kNames)
    if (platform::EqualNoCase(n, name)) return code;
  if ((name[0] == 'F' || name[0] == 'f') && name.size() > 1 && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<int16_t>(111 + n);
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<int16_t>(std::toupper(static_cast<unsigned char>(name[0])));
  if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
    int code = std::atoi(name.c_str());
    if (code > 0 && code < 256) return static_cast<int16_t>(code);
  }
  throw ScriptError("unknown key \"" + name + "\"");
}

}  // namespace

std::string DescribeState() {
  FrmTutor& t = TheTutor();
  std::ostringstream out;
  if (!t.IsLoaded()) return "state unloaded";
  const char* menu = t.lbrMenu.Visible() && t.lbrMenuEng.Visible() ? "both"
                     : t.lbrMenu.Visible()                          ? "lbrMenu"
                     : t.lbrMenuEng.Visible()                       ? "lbrMenuEng"
                                                                    : "none";
  auto marks = [](forms::ListBar& bar) {
    std::string m;
    for (auto& item : bar.GroupAt(1).items) m += item.marked ? '1' : '0';
    return m;
  };
  std::string fonts;
  for (const std::string& f : platform::FontResources()) {
    if (!fonts.empty()) fonts += ',';
    fonts += f.substr(f.find_last_of('/') + 1);
  }
  out << "state panel=" << (t.pnlOpen.Visible() ? 1 : 0) << " option=" << (t.OptTamil.Value() ? "Hindi" : "English")
      << " menu=" << menu << " exit=" << (t.cmdExit.Visible() ? 1 : 0) << " marks=" << marks(t.lbrMenu) << "/"
      << marks(t.lbrMenuEng) << " special=" << t.lbrMenuEng.GroupAt(2).items.size()
      << " layout=" << App().LayoutKind << " hindi=" << (App().HindiInterface ? 1 : 0)
      << " menutype=" << App().MenuType << " user=" << Printable(App().UserName)
      << " name=" << Printable(t.txtName.Text()) << " fonts=" << fonts;
  return out.str();
}

std::string DescribeTyping() {
  const ProgramState& app = App();
  std::ostringstream out;
  FrmTyping& t = TheTyping();
  out << "typing";
  if (t.IsLoaded())
    out << " unit=" << Printable(t.TxTemplate.SelText()) << " at=" << t.TxTemplate.SelStart()
        << " typed=" << Printable(t.TxEditor.Text()) << " red=" << [&t] {
             int n = 0;
             for (forms::OLE_COLOR c : t.TxEditor.Colors()) n += c == 255;
             return n;
           }() << " clock=" << t.lblTime.Caption() << " marked=" << [&t] {
             int n = 0;
             for (uint16_t m : t.TxEditor.Marks()) n += m != 0;
             return n;
           }();
  else
    out << " closed";
  out << " minutes=" << app.ClockMinutes << ":" << app.ClockSeconds << " units=" << app.TypedUnits
      << " errors=" << app.ErrorUnits << " words=" << app.WordCount << " speed=" << app.SpeedText
      << " accuracy=" << app.Accuracy;
  if (TheReport().IsLoaded()) out << " grade=" << Printable(TheReport().LblGrade.Caption());
  return out.str();
}

void WriteScreenshot(const std::string& path) {
  // Each text the screen cuts is named before the picture is reported
  // written, so a test that waits for the picture has them; they are found
  // in the painting the picture is written from.
  std::vector<platform::paint::CutText> cut;
  bool ok = platform::paint::Screenshot(path, &cut);
  for (const platform::paint::CutText& c : cut) {
    const forms::Control& k = *c.control;
    std::printf("%s %s.%s", c.over ? "covered" : "cut", k.Parent().Name().c_str(), k.Name().c_str());
    if (k.Index() >= 0) std::printf("(%d)", k.Index());
    std::printf(" \"%s\" ", c.text.c_str());
    if (c.over) {
      std::printf("by %s", c.over->Name().c_str());
      if (c.over->Index() >= 0) std::printf("(%d)", c.over->Index());
      std::printf(" ");
    }
    std::printf("box=%d,%d,%d,%d ink=%d,%d,%d,%d\n", c.shown.x, c.shown.y, c.shown.w, c.shown.h, c.ink.x, c.ink.y,
                c.ink.w, c.ink.h);
  }
  std::printf("screenshot %s %s\n", path.c_str(), ok ? "written" : "failed");
  std::fflush(stdout);
}

void ScreenTrace::Update() {
  forms::Form* active = forms::App().ActiveForm();
  std::string message;
  if (active == &TheMsgBox()) message = TheMsgBox().LblMsg.Caption();
  if (detail_ && active) {
    forms::Control* focus = active->ActiveControl();
    if (focus != lastFocus_ && focus) {
      std::printf("focus %s.%s", active->Name().c_str(), focus->Name().c_str());
      if (focus->Index() >= 0) std::printf("(%d)", focus->Index());
      std::printf("\n");
      std::fflush(stdout);
    }
    lastFocus_ = focus;
  }
  // The Invader text falling and the score, whenever either changes (for the
  // window tests, which type a text's keys only once they know it).
  if (detail_ && active == &TheGame()) {
    const FrmGame& g = TheGame();
    const std::string game = "game text=" + Printable(g.InvaderActive ? g.InvaderText : std::string()) +
                             " score=" + std::to_string(g.GameScore);
    if (game != lastGame_) {
      lastGame_ = game;
      std::printf("%s\n", game.c_str());
      std::fflush(stdout);
    }
  }
  if (active == lastActive_ && message == lastMessage_) return;
  lastActive_ = active;
  lastMessage_ = message;
  if (!active) return;
  std::printf("form %s", active->Name().c_str());
  if (active == &TheMsgBox()) std::printf(": %s", Printable(message).c_str());
  std::printf("\n");
  // A box's English text, which names the file a notice is about whatever
  // language the box shows.
  if (active == &TheMsgBox()) std::printf("notice %s\n", Printable(TheMsgBox().LblMsg.ToolTipText()).c_str());
  if (active == &TheErrorBox()) std::printf("notice %s\n", Printable(TheErrorBox().lblText.Caption()).c_str());
  // The report's figures come with it, for the window tests to read.
  if (active == &TheReport()) std::printf("%s\n", DescribeTyping().c_str());
  if (detail_ && active == &TheTyping()) std::printf("%s\n", DescribeTyping().c_str());
  if (auto* menu = dynamic_cast<LessonMenu*>(active); detail_ && menu) std::printf("%s\n", menu->Describe().c_str());
  std::fflush(stdout);
}

forms::InputEvent* ScriptInput::Peek() {
  // The screen is traced each time the script is read, also when the event
  // read before is still waiting (a pause looked ahead at it): a screen that
  // opened meanwhile is told before the event is handled.
  trace_.Update();
  if (current_) return &*current_;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, in_)) {
    ++line_;
    std::string text(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (Parse(text)) return &*current_;
  }
  return nullptr;
}

bool ScriptInput::Parse(const std::string& text) {
  using K = forms::InputEvent::Kind;
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos || text[start] == '#') return false;
  size_t end = text.find_first_of(" \t", start);
  std::string command = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
  std::vector<std::string> words;
  std::istringstream split(rest);
  for (std::string w; split >> w;) words.push_back(w);
  forms::InputEvent e;
  if (command == "type") {
    // One byte a key: the toolkit's own script gives each its key code.
    forms::Script keys;
    keys.Type(rest);
    std::vector<forms::InputEvent> events;
    while (forms::InputEvent* k = keys.Peek()) {
      events.push_back(*k);
      keys.Pop();
    }
    if (events.empty()) return false;
    // The first key now, the others queued behind it in order.
    e.kind = K::Action;
    e.action = [events] { forms::App().QueueKeys(events); };
  } else if (command == "key") {
    if (words.empty()) throw ScriptError("key: which key?");
    e.kind = K::Key;
    e.keyCode = KeyCode(words[0]);
    for (size_t i = 1; i < words.size(); ++i) {
      if (words[i] == "shift") e.shift |= forms::kShiftMask;
      else if (words[i] == "ctrl") e.shift |= forms::kCtrlMask;
      else if (words[i] == "alt") e.shift |= forms::kAltMask;
      else throw ScriptError("key: unknown modifier \"" + words[i] + "\"");
    }
    e.ch = forms::CharOfKey(e.keyCode, e.shift);
  } else if (command == "click" || command == "dblclick") {
    if (words.size() != 1) throw ScriptError(command + ": FORM.CONTROL expected");
    e.kind = command == "click" ? K::Click : K::DblClick;
    e.target = FindControl(words[0]);
  } else if (command == "item") {
    if (words.size() != 3) throw ScriptError("item: FORM.LISTBAR GROUP ITEM expected");
    auto* bar = dynamic_cast<forms::ListBar*>(FindControl(words[0]));
    if (!bar) throw ScriptError("item: \"" + words[0] + "\" is not a list bar");
    int group = std::atoi(words[1].c_str()) - 1, item = std::atoi(words[2].c_str()) - 1;
    e.kind = K::Action;
    // Like a click: only a list bar the user can reach on the active screen.
    e.action = [bar, group, item] {
      if (&bar->Parent() != forms::App().ActiveForm() || !bar->Reachable()) return;
      if (group < 0 || group >= bar->GroupCount() || item < 0 ||
          item >= static_cast<int>(bar->GroupAt(group).items.size()))
        return;
      bar->ClickItem(group, item);
    };
  } else if (command == "wait") {
    if (words.size() != 1) throw ScriptError("wait: milliseconds expected");
    e.kind = K::Wait;
    e.ms = static_cast<uint32_t>(std::strtoul(words[0].c_str(), nullptr, 10));
  } else if (command == "state") {
    e.kind = K::Action;
    e.action = [] {
      std::printf("%s\n", DescribeState().c_str());
      std::fflush(stdout);
    };
  } else if (command == "typing") {
    e.kind = K::Action;
    e.action = [] {
      std::printf("%s\n", DescribeTyping().c_str());
      std::fflush(stdout);
    };
  } else if (command == "menu") {
    e.kind = K::Action;
    e.action = [] {
      auto* menu = dynamic_cast<LessonMenu*>(forms::App().ActiveForm());
      std::printf("%s\n", menu ? menu->Describe().c_str() : "menu none");
      std::fflush(stdout);
    };
  } else if (command == "screenshot") {
    if (words.size() != 1) throw ScriptError("screenshot: a file name expected");
    e.kind = K::Action;
    e.action = [path = words[0]] { WriteScreenshot(path); };
  } else {
    throw ScriptError("unknown command \"" + command + "\"");
  }
  current_ = std::move(e);
  return true;
}

namespace {

volatile std::sig_atomic_t screenshotWanted = 0, settleWanted = 0;

void WantScreenshot(int) {
  screenshotWanted = 1;
  platform::window::Wake();
}

void WantSettle(int) {
  settleWanted = 1;
  platform::window::Wake();
}

void TraceLoop(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

// Each tick of a timer of the tutor's screens, once its handler has run:
// "tick FORM.TIMER at=MS next=MS real=MS", the program's clock when it fired
// and when the timer is due again (the same when the handler stopped it),
// and the real milliseconds since the session began when it fired; a tick of
// the Keyrobics game adds its counts, "misses=BEFORE>AFTER score=N". No typed
// text: counts only.
void TraceTicks() {
  static const DWORD start = GetTickCount();
  for (forms::Form* form : TutorForms())
    for (forms::Control* c : form->Controls()) {
      auto* timer = dynamic_cast<forms::Timer*>(c);
      if (!timer) continue;
      timer->Tick = [timer, form, tick = timer->Tick] {
        FrmKeyrobics& game = TheKeyrobics();
        const bool keyrobics = form == &game;
        const int32_t missesBefore = game.MissCount;
        const uint32_t at = forms::App().Now(), real = GetTickCount() - start;
        if (tick) tick();
        std::printf("tick %s.%s at=%u next=%u real=%u", form->Name().c_str(), timer->Name().c_str(), at,
                    timer->Running() ? timer->Due() : at, static_cast<unsigned>(real));
        if (keyrobics) std::printf(" misses=%d>%d score=%d", missesBefore, game.MissCount, game.GameScore);
        std::printf("\n");
        std::fflush(stdout);
      };
    }
}

}  // namespace

WindowSession::WindowSession(forms::InputSource* window, bool trace, std::string screenshot, bool traceLoop)
    : window_(window), trace_(trace), screenshot_(std::move(screenshot)), screens_(true) {
  if (!screenshot_.empty()) {
    // Settling first: a script that sees screenshots taken sees it taken.
    std::signal(SIGRTMIN + 1, WantSettle);
    std::signal(SIGUSR1, WantScreenshot);
  }
  if (traceLoop) platform::window::SetLoopObserver(TraceLoop);
  if (trace_) TraceTicks();
}

// The signal wakes the window, so a request is served at once; the picture
// (or the word "settled", for a wait that needs no picture) waits until the
// input that came before it has been handled, so that it shows the keys and
// clicks sent before it was asked for, and until the handler of the last of
// them has returned (a key's handler pauses before it shows the key, and
// looks for input while it pauses).
forms::InputEvent* WindowSession::Peek() {
  if (trace_) screens_.Update();
  if ((screenshotWanted || settleWanted) && platform::window::LoopWaiting() && !platform::window::InputWaiting()) {
    if (settleWanted) {
      settleWanted = 0;
      std::printf("settled\n");
      std::fflush(stdout);
    }
    if (screenshotWanted) {
      screenshotWanted = 0;
      WriteScreenshot(screenshot_);
    }
  }
  return window_->Peek();
}

}  // namespace vorpel
