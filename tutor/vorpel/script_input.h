// The headless input of vorpel: a script read line by line. One command a
// line; blank lines and lines starting with "#" are skipped.
//
//   type TEXT                 types the rest of the line, byte by byte
//   key KEY [shift] [ctrl] [alt]
//                             one key: a name (Enter, Esc, Tab, Backspace,
//                             Delete, Space, Up, Down, Left, Right, F1..F12),
//                             a letter or digit, or a decimal key code
//   click FORM.CONTROL[(INDEX)]     a click on a control of the active screen
//   dblclick FORM.CONTROL[(INDEX)]  a double click
//   item FORM.LISTBAR GROUP ITEM    a click on a list-bar item (from 1)
//   wait MS                   lets MS milliseconds pass on the program's clock
//   state                     writes a line describing the main window
//   typing                    writes a line describing the typing screen and
//                             the counters of the run (and the report's grade)
//   menu                      writes a line describing the lesson menu shown
//   screenshot FILE           draws the screen into a PNG file
//
// Names of screens and controls are matched without letter case. Whenever the
// active screen changes, the line "form NAME" is written to standard output
// (a message box adds its text).
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes "form NAME" (a message box adds ": TEXT") whenever the active screen
// or the message it shows has changed since the last call; the report adds a
// line with the run's figures, as the script's "typing" command writes them.
class ScreenTrace {
 public:
  // In detail, also "focus FORM.CONTROL" whenever the control with the keys
  // changes, the "menu" line when a lesson menu becomes active and the
  // "typing" line when the typing screen does, and the "game" line of the
  // Invader text falling and the score (for the window tests, which have only
  // keys to send).
  explicit ScreenTrace(bool detail = false) : detail_(detail) {}
  void Update();

 private:
  bool detail_;
  platform::forms::Form* lastActive_ = nullptr;
  platform::forms::Control* lastFocus_ = nullptr;
  std::string lastMessage_;
  std::string lastGame_;
};

class ScriptInput : public platform::forms::InputSource {
 public:
  explicit ScriptInput(std::FILE* in) : in_(in) {}
  platform::forms::InputEvent* Peek() override;
  void Pop() override { current_.reset(); }
  int Line() const { return line_; }

 private:
  bool Parse(const std::string& text);
  std::FILE* in_;
  std::optional<platform::forms::InputEvent> current_;
  ScreenTrace trace_;
  int line_ = 0;
};

// The input of the desktop window, passed through: with a trace it writes the
// screens shown as a script run does, and a "tick" line for each tick of a
// screen's timer; with a screenshot file it draws the
// screen into that file each time the process receives SIGUSR1, and writes
// "settled" for each SIGRTMIN+1, both once the input before them is handled. With the
// loop traced it writes "wake" each time the window's wait for input ends and
// "repaint" each time it draws.
class WindowSession : public platform::forms::InputSource {
 public:
  WindowSession(platform::forms::InputSource* window, bool trace, std::string screenshot, bool traceLoop = false);
  platform::forms::InputEvent* Peek() override;
  void Pop() override { window_->Pop(); }
  uint32_t TakeTimePassed() override { return window_->TakeTimePassed(); }

 private:
  platform::forms::InputSource* window_;
  bool trace_;
  std::string screenshot_;
  ScreenTrace screens_;
};

// Draws the screen into the PNG file and says so on standard output:
// "screenshot FILE written" (or "failed").
void WriteScreenshot(const std::string& path);

// The "state" line: the main window's panel, menus, layout and settings.
std::string DescribeState();
// The "typing" line: the unit to type, the typed text, red characters, the
// clock and the run's counters.
std::string DescribeTyping();

}  // namespace vorpel
