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

class ScriptInput : public platform::forms::InputSource {
 public:
  explicit ScriptInput(std::FILE* in) : in_(in) {}
  platform::forms::InputEvent* Peek() override;
  void Pop() override { current_.reset(); }
  int Line() const { return line_; }

 private:
  bool Parse(const std::string& text);
  void TraceActive();
  std::FILE* in_;
  std::optional<platform::forms::InputEvent> current_;
  platform::forms::Form* lastActive_ = nullptr;
  std::string lastMessage_;
  int line_ = 0;
};

// The "state" line: the main window's panel, menus, layout and settings.
std::string DescribeState();

}  // namespace vorpel
