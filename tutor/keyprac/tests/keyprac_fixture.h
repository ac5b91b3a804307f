// The key practice screen over a fresh tutor folder that holds copies of the
// staged pictures, sounds and practice texts, opened by the real lesson menus
// or as they open it, driven by a script on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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
#include "screen_keyboard.h"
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
    tutortest::ForgetEngineReadings();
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
  // The character the key of a cell ("rrcc") types on the US keyboard, with
  // or without Shift; 0 for none.
  static int16_t UsKey(const std::string& cell, bool shift) {
    static const char* const kRows[4][2] = {{"`1234567890-=", "~!@#$%^&*()_+"},
                                            {"qwertyuiop[]\\", "QWERTYUIOP{}|"},
                                            {"asdfghjkl;'", "ASDFGHJKL:\""},
                                            {"zxcvbnm,./", "ZXCVBNM<>?"}};
    if (cell == "0503") return ' ';
    const int row = std::stoi(cell.substr(0, 2)), column = std::stoi(cell.substr(2, 2));
    if (row < 1 || row > 4) return 0;
    const std::string keys = kRows[row - 1][shift ? 1 : 0];
    const int at = column - (row == 1 ? 1 : 2);
    return at >= 0 && at < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(at)] : 0;
  }
  // What came of typing a practice text by its hints.
  struct Walk {
    std::string text, notice, stuck;
    size_t keys = 0;
  };
  // Types the sequence mode's text as a learner who follows the hints: a
  // wrong key first, then the key the hint lights (pictures PREFIX<cell>e,
  // the backslash key's bitmap too), with Shift when a Shift key is lit.
  // Stops at a hint that lights no key (after another wrong key twice, in
  // case the first one's picture covers the lit key) or more than one.
  void WalkByHints(char prefix, Walk& w, int16_t wrongKey, int16_t otherWrongKey, int steps) {
    auto wrongNext = std::make_shared<bool>(true);
    auto before = std::make_shared<long>(-1);
    auto retry = std::make_shared<int>(0);
    for (int i = 0; i < steps; ++i)
      script.Do([this, prefix, &w, wrongKey, otherWrongKey, wrongNext, before, retry] {
        if (TheMsgBox().Visible()) {
          w.notice = TheMsgBox().LblMsg.ToolTipText();
          TheMsgBox().CmdRespond(0).Press();
          return;
        }
        if (!screen.Visible() || !w.stuck.empty()) return;
        if (w.text.empty()) w.text = screen.txtTyping.Text();
        const long at = screen.txtTyping.SelStart() * 100000L + screen.txtTyping.SelLength();
        if (*wrongNext || at != *before) {  // (a "wrong" key that was right moved the text on)
          *wrongNext = false;
          *before = at;
          TypeKey(wrongKey);
          return;
        }
        *wrongNext = true;
        const std::string shiftLit = std::string(1, prefix) + "0401e.gif";
        const bool shift = LeftShift() == shiftLit || RightShift() == shiftLit;
        std::vector<int16_t> lit;
        std::string shown;
        for (const std::string& cell : ScreenKeyboard::Codes()) {
          if (cell == "0401" || screen.keyboard.Images(cell).empty()) continue;
          const std::string picture = Key(cell);
          if (picture == std::string(1, prefix) + cell + "e.gif" || picture == std::string(1, prefix) + "0114e.bmp") {
            shown += " " + picture;
            if (int16_t key = UsKey(cell, shift)) lit.push_back(key);
          }
        }
        if (lit.empty() && *retry < 2) {
          // The wrong key's own picture may stand over the lit key, or come
          // back to rest over it at the next key: another wrong key, twice.
          ++*retry;
          *wrongNext = false;
          TypeKey(otherWrongKey);
          return;
        }
        *retry = 0;
        if (lit.size() != 1) {
          w.stuck = "unit at " + std::to_string(screen.txtTyping.SelStart()) + " \"" + screen.txtTyping.SelText() +
                    "\": lit" + shown + (shift ? " with Shift" : "");
          screen.cmdCancel.Press();
          return;
        }
        ++w.keys;
        TypeKey(lit[0]);
      });
  }
  FrmKeyPrac& screen = TheKeyPrac();
  forms::Script script;
};

}  // namespace vorpel
