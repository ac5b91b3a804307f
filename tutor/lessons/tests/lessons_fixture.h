// A tutor folder in a temporary root for the lesson menus: the user's progress
// file, the menu icons (their bytes do not matter to the menus) and lesson
// texts named as the tests need them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frm_info.h"
#include "msg_box.h"
#include "platform/forms/forms.h"
#include "program_state.h"
#include "stand_ins.h"
#include "tiny_picture.h"
#include "error_box.h"
#include "shell_fixture.h"

namespace vorpel {

namespace forms = platform::forms;

// Over the shell's fixture: the main window is loaded (its start-up done) and
// the menus are shown over it.
class LessonMenus : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    tutor.Load();
    ASSERT_EQ(App().AppFolder, Path("tutor"));
    std::filesystem::create_directories(Path("tutor/Gra/Pi"));
    for (const char* icon : {"High0.ico", "high1.ico", "Finish.ico", "prev0.ico", "prev1.ico", "Next0.ico",
                             "Next1.ico"})
      testsupport::WriteText(Path("tutor/Gra/Pi/") + icon, testsupport::TinyPicture(icon));
    // The key practice screen's pictures, read only: the staged ones.
    const std::string stage = std::string(VORPEL_STAGE_DIR) + "/vorpel/";
    for (const char* folder : {"Gra/Ta", "Gra/Ty", "Gra/Nu", "Gra/Na", "Gra/En"})
      if (std::filesystem::exists(stage + folder))
        std::filesystem::create_directory_symlink(stage + folder, Path("tutor/") + folder);
    App().UserFilePath = Path("tutor/User/Hindi/asha");
    WriteUser({});
  }
  void TearDown() override {
    TheErrorBox().Unload();
    forms::CloseAllFiles();
    Shell::TearDown();
  }
  // The user file with progress lines 4 to 10 as given (missing ones absent).
  void WriteUser(const std::vector<std::string>& lines) {
    std::filesystem::create_directories(Path("tutor/User/Hindi"));
    std::string text = "Name=asha\r\nDate Of Created=1/1/2026\r\nTime Of Created=10:00:00\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    testsupport::WriteText(App().UserFilePath, text);
  }
  // A progress line with these slots set, and the slot marked last after it.
  static std::string Line(std::initializer_list<int> slots, const std::string& reached = "") {
    std::string flags(100, '0');
    for (int s : slots) flags[static_cast<size_t>(s - 1)] = '1';
    return flags + reached;
  }
  void WriteLessonText(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Path("tutor/Txt/") + relative).parent_path());
    testsupport::WriteText(Path("tutor/Txt/") + relative, text);
  }
  // The picture an entry shows, by file name.
  static std::string PictureName(forms::OptionButton& o) {
    const std::string& p = o.OptionPicture().Path();
    return p.substr(p.find_last_of('/') + 1);
  }
  // Runs a menu modally on the script, which must close it.
  void RunModal(forms::Form& menu) {
    script_.Do([&menu] { menu.Unload(); });
    menu.Show(forms::vbModal);
  }
};

}  // namespace vorpel
