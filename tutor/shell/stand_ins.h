// frmDummy, the one-second pause, and the screens the shell opens that other
// parts of the tutor build (typing, key practice, games, lesson menus). Until
// those exist, each is a plain screen with a Cancel button (also Esc) that
// records how it was opened and closes as its own screen will.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmDummy : public forms::Form {
 public:
  FrmDummy() : Form("frmDummy") {}
  void Form_Load() override;
  void Form_Activate() override;

 protected:
  void Design() override;
};

class StandIn : public forms::Form {
 public:
  explicit StandIn(std::string name);

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureButton cmdCancel{this, "cmdCancel"};

  int opened = 0;          // times shown since the counters were cleared
  std::string openedTag;   // the Tag it was last shown with
  int16_t openedLayout = 0;  // LayoutKind when it was last shown
  // What the screen does on loading, and on closing besides unloading itself.
  std::function<void()> onLoad, onClose;

  void Form_Load() override {
    fresh_ = true;
    if (onLoad) onLoad();
  }
  void Form_Activate() override;
  void cmdCancel_Click();

 protected:
  void Design() override;

 private:
  bool fresh_ = false;
};

// The typing screen: the lesson menus fill its template and clear its editor.
class FrmTypingStandIn : public StandIn {
 public:
  FrmTypingStandIn() : StandIn("frmTyping") {}
  forms::RichTextBox TxTemplate{this, "TxTemplate"};
  forms::RichTextBox TxEditor{this, "TxEditor"};
};

// The lesson menus: their change buttons open the layout chooser.
class FrmLessonStandIn : public StandIn {
 public:
  explicit FrmLessonStandIn(std::string name);
  forms::PictureButton CmdChngLyt{this, "CmdChngLyt"};
  forms::PictureButton CmdChngLsn{this, "CmdChngLsn"};
};

FrmDummy& TheDummy();
FrmTypingStandIn& TheTyping();
StandIn& TheTestOption();
StandIn& TheReport();
StandIn& TheKeyPrac();
StandIn& TheGameOption();
StandIn& TheGame();
StandIn& TheKeyrobics();
StandIn& TheGameLevel();
FrmLessonStandIn& TheLesson();
FrmLessonStandIn& TheNumPad();
FrmLessonStandIn& TheSplChar();

// Every stand-in, for tests that clear their counters.
void ClearStandInRecords();

}  // namespace vorpel
