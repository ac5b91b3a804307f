// The tutor's start-up window over a fresh machine root, driven by a script:
// the fixture the screen tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dakrove_routines.h"
#include "frm_tutor.h"
#include "frm_info.h"
#include "frm_lesson.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "program_state.h"
#include "shell_open.h"
#include "frm_test_option.h"
#include "msg_box.h"
#include "stand_ins.h"
#include "temp_root.h"
#include "tutor_root.h"

namespace vorpel {

class Shell : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ForgetFonts();  // fonts another fixture of this program registered from its own root
    tutortest::PrepareTutorRoot(Path("windows"), Path("tutor"));
    std::filesystem::create_directories(Path("windows/Fonts"));
    for (const char* f : {"ZR23.ttf", "ZR3.ttf", "ZR39.ttf", "ZR34.ttf"})
      testsupport::WriteText(Path("windows/Fonts/") + f, "x");
    ResetProgramState();
    ProgramFileOverride() = Path("tutor/vorpel");
    forms::App().Reset();
    forms::App().SetInput(&script_);
    opened_.clear();
    DocumentRecorder() = [this](const std::string& file, const std::string&) { opened_.push_back(file); };
  }
  void TearDown() override {
    for (forms::Form* f : TutorForms()) f->Unload();  // the next test starts them afresh
    forms::App().Reset();
    tutortest::ForgetEngineReadings();
    dakrove::UninitDakrove();
    dakrove::Release();
    ResetProgramState();
    ProgramFileOverride().clear();
    DocumentRecorder() = nullptr;
    ForgetFonts();
    TempRoot::TearDown();
  }
  static void ForgetFonts() {
    for (const std::string& f : platform::FontResources()) RemoveFontResourceA(f.c_str());
  }
  void SetMenuType(const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZTOPW1.0\\Menu", &key), 0);
    ASSERT_EQ(RegSetValueExA(key, "Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>(strlen(value) + 1)),
              0);
    RegCloseKey(key);
  }
  // Signs in a new English user and passes the welcome page.
  void SignInEnglish() {
    script_.Click(tutor.OptEnglish)
        .Do([&] { EXPECT_EQ(tutor.txtName.Text(), "Student"); })
        .Click(tutor.cmdOpenNxt)
        .Click(TheInfo().cmdNext);
  }
  int Index(forms::ListBar& bar, int group, const std::string& caption) {
    auto& items = bar.GroupAt(group).items;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].caption == caption) return static_cast<int>(i);
    return -1;
  }
  void Item(forms::ListBar& bar, int group, const std::string& caption) {
    script_.Do([&bar, group, caption, this] { bar.ClickItem(group, Index(bar, group, caption)); });
  }
  std::string Marks(forms::ListBar& bar) {
    std::string m;
    for (auto& item : bar.GroupAt(1).items) m += item.marked ? '1' : '0';
    return m;
  }
  // The learner signs in on the panel of a language with the name it
  // offers (the panel switched to it, so that it reads the user folder
  // afresh), answers the notice if one comes, and opens the lesson menu: what
  // the panel offered, what the notice said ("" none) and the menu's
  // description are kept; the menu is left open.
  struct SignedIn {
    std::string offered, told, menu;
  };
  void SignInOnThePanel(bool hindi, SignedIn* seen) {
    script_.Click(hindi ? static_cast<forms::Control&>(tutor.OptEnglish) : tutor.OptTamil)
        .Click(hindi ? static_cast<forms::Control&>(tutor.OptTamil) : tutor.OptEnglish)
        .Do([this, seen] { seen->offered = tutor.txtName.Text(); })
        .Click(tutor.txtName)
        .Key(13)
        .Do([seen] {
          if (!TheMsgBox().Visible()) return;
          seen->told = TheMsgBox().LblMsg.ToolTipText();
          TheMsgBox().CmdRespond(0).Press();
        })
        .Key('L', forms::kCtrlMask)
        .Do([seen] { seen->menu = TheLesson().Describe(); });
  }
  void Run() { tutor.Show(forms::vbModal); }
  // Closes a screen the main menu opened: the test options by its Cancel
  // button, the others by Esc.
  void Close(forms::Form* screen) {
    if (screen == &TheTestOption())
      script_.Do([] { TheTestOption().cmdCancel.Press(); });
    else
      script_.Key(27);
  }
  FrmTutor& tutor = TheTutor();
  forms::Script script_;
  std::vector<std::string> opened_;
};

}  // namespace vorpel
