// The key practice screen over a fresh tutor folder that holds copies of the
// staged pictures, sounds and practice texts, opened by the real lesson menus
// or as they open it, driven by a script on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dakrove_routines.h"
#include "frm_key_prac.h"
#include "frm_lesson.h"
#include "frm_num_pad.h"
#include "frm_spl_char.h"
#include "frm_tutor.h"
#include "shell_open.h"
#include "msg_box.h"
#include "platform/gdi.h"
#include "platform/sound.h"
#include "program_state.h"
#include "stand_ins.h"
#include "temp_root.h"
#include "tutor_root.h"
#include "user_file.h"

namespace vorpel {

namespace forms = platform::forms;

// Types one key as the keyboard sends it, after what is in line (a learner
// answering the screen from within a scripted step).
inline void TypeKey(int16_t key) {
  forms::Script one;
  one.Type(std::string(1, static_cast<char>(key)));
  forms::App().QueueKeys({*one.Peek()});
}

class KeyPracTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    TempRoot::SetUp();
    tutortest::PrepareTutorRoot(Path("windows"), Path("tutor"));
    const std::string stage = std::string(VORPEL_STAGE_DIR) + "/vorpel/";
    // Copies, so that a test may take a picture away.
    for (const char* folder : {"Gra/Ta", "Gra/Ty", "Gra/Nu", "Gra/Na", "Gra/En", "Gra/Pi", "Txt/Ta", "Txt/Ty", "Txt/En", "Txt/Nu"})
      if (fs::exists(stage + folder)) {
        fs::create_directories(Path("tutor/") + folder);
        fs::copy(stage + folder, Path("tutor/") + folder, fs::copy_options::recursive);
      }
    for (const char* sound : {"Start.wav", "Return.wav"})
      if (fs::exists(stage + sound)) fs::copy_file(stage + sound, Path("tutor/") + sound);
    ResetProgramState();
    // The main window, which the lesson menus touch, takes the same folder.
    ProgramFileOverride() = Path("tutor/vorpel");
    App().AppFolder = Path("tutor");
    App().UserFilePath = Path("tutor/User/Hindi/asha");
    ASSERT_TRUE(CreateUserFile(App().UserFilePath, "asha"));
    forms::App().Reset();
    forms::App().SetInput(&script);
    platform::ClearPlayedSounds();
  }
  void TearDown() override {
    for (forms::Form* f : TutorForms()) f->Unload();
    for (int kind = 0; kind <= 3; ++kind) SetPracticeGuide(kind, nullptr);
    forms::App().Reset();
    dakrove::UninitDakrove();
    dakrove::Release();
    ResetProgramState();
    ProgramFileOverride().clear();
    for (const std::string& f : platform::FontResources()) RemoveFontResourceA(f.c_str());
    TempRoot::TearDown();
  }
  // Shows the screen modally as a menu opens it; the script must close it.
  void Open() { screen.Show(forms::vbModal); }
  // Presses OK on the message box showing now; records its English text.
  void AnswerBox(std::string* text = nullptr) {
    script.Do([text] {
      if (text) *text = TheMsgBox().Visible() ? TheMsgBox().LblMsg.ToolTipText() : "(no box)";
      if (text && text->empty()) *text = "(" + TheMsgBox().LblMsg.Caption() + ")";
      if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
    });
  }
  // The file name of an image's picture ("" for none).
  static std::string Shown(const forms::Picture& p) {
    const std::string& path = p.Path();
    return path.empty() ? "" : path.substr(path.find_last_of('/') + 1);
  }
  // The picture file the images of a key cell show (every image of it alike).
  std::string Key(const std::string& cell) {
    std::vector<forms::Image*> images = screen.keyboard.Images(cell);
    std::string shown = Shown(images.at(0)->ImagePicture());
    for (forms::Image* im : images) EXPECT_EQ(Shown(im->ImagePicture()), shown) << cell;
    return shown;
  }
  std::string LeftShift() { return Shown(screen.keyboard.imgLShift.ImagePicture()); }
  std::string RightShift() { return Shown(screen.keyboard.imgRShift.ImagePicture()); }
  // The codes of the fingers shown lit, each with its marker.
  std::string LitFingers() {
    std::string lit;
    for (const std::string& f : HandImages::Codes())
      if (Shown(screen.hands.Finger(f)->ImagePicture()) == f + ".gif") {
        lit += f;
        EXPECT_TRUE(screen.hands.Marker(f)->Visible()) << f;
      } else {
        EXPECT_FALSE(screen.hands.Marker(f)->Visible()) << f;
      }
    return lit;
  }
  // The sounds played since the last call, by file name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> played;
    for (const auto& p : platform::PlayedSounds()) played.push_back(p.sound.substr(p.sound.find_last_of('/') + 1));
    platform::ClearPlayedSounds();
    return played;
  }
  std::string Line(int line) {
    ReadProgressLines();
    return *App().ProgressLine(line);
  }
  FrmKeyPrac& screen = TheKeyPrac();
  forms::Script script;
};

}  // namespace vorpel
