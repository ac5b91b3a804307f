// What the drill scripts of the courses share: the set-up a menu makes before
// it shows a drill, the learner's answer to a notice and key typed on a cap,
// and the records of what the learner met.
#pragma once

#include <string>
#include <vector>

#include "exercise_code.h"
#include "keyprac_fixture.h"

namespace vorpel {

template <class Fixture>
class DrillTest : public Fixture {
 protected:
  // The run flag, the code, the key panels and the first step a menu sets
  // before it shows a drill of the layout's main or special-character course.
  static void BeginDrill(int16_t layout, const std::string& code, bool special) {
    ProgramState& app = App();
    app.LayoutKind = layout;
    (special ? app.SplCharRun : app.MainLessonRun) = kTrue;
    CodeVariable(special ? SpecialCourse(layout) : MainCourse(layout)) = code;
    app.KeyPanelMode = kTrue;
    app.DrillStep = 0;
  }
  // Answers the notice shown, if one is, with its English text and the bar's
  // label at it recorded; whether there was one.
  bool AnswerNotice() {
    if (!TheMsgBox().Visible()) return false;
    notices.push_back(TheMsgBox().LblMsg.ToolTipText());
    labelsAtNotice.push_back(this->screen.LblPcnt.Caption());
    TheMsgBox().CmdRespond(0).Press();
    return true;
  }
  // Types the key of a cap, counted, and records the bar's label after it.
  void TypeCapKey(int16_t key) {
    ++keys;
    TypeKey(key);
    labels.push_back(this->screen.LblPcnt.Caption());
  }
  std::vector<std::string> notices, labelsAtNotice, labels, sequenceCodes;
  int keys = 0;
};

}  // namespace vorpel
