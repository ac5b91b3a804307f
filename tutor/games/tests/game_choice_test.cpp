// The game choice and start screens: their pictures and captions by layout,
// Next, Start, Cancel and Enter, and which screen a game returns to.
#include <gtest/gtest.h>

#include "games_fixture.h"
#include "tiny_picture.h"

namespace vorpel {
namespace {

// Opens the game choice screen on each layout and walks from it to the start screen, into a game
// and back. Each test first queues its clicks, keys and checks on script_, then calls the modal
// Show, during which they run. A script therefore has to end by closing the choice screen or the
// program, or Show would not return. Checks written after Show see the state left behind.
class GameChoice : public Games {
 protected:
  void SetUp() override {
    Games::SetUp();
    std::filesystem::create_directories(Path("tutor/Gra/Pi"));
    for (const char* p : {"GameEng.gif", "GameOpt.jpg", "InvEng.gif", "Invader.jpg", "KeyEng.gif", "Keyrobic.jpg"})
      testsupport::WriteText(Path("tutor/Gra/Pi/") + p, testsupport::TinyPicture(p));
  }
  static std::string PictureName(const forms::PictureBox& box) {
    const std::string& path = box.BoxPicture().Path();
    // With no slash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is kept. "tutor/Gra/Pi/InvEng.gif" gives "InvEng.gif".
    return path.substr(path.find_last_of('/') + 1);
  }
  // Bound when the fixture is constructed, before SetUp runs.
  FrmGameOption& choice = TheGameOption();
  FrmGameLevel& level = TheGameLevel();
};

TEST_F(GameChoice, PicturesAndCaptionsFollowTheLayout) {
  struct Case {
    int16_t layout;
    const char *choicePicture, *invaderPicture, *keyrobicsPicture, *font;
  } cases[] = {{kLayoutInscript, "GameOpt.jpg", "Invader.jpg", "Keyrobic.jpg", "HINTARV0"},
               {kLayoutTypewriter, "GameOpt.jpg", "Invader.jpg", "Keyrobic.jpg", "HINTARV0"},
               {kLayoutEnglish, "GameEng.gif", "InvEng.gif", "KeyEng.gif", "Arial"}};
  for (const Case& c : cases) {
    // Set before Show, since the checks expect the pictures, fonts and captions of this layout as
    // soon as the screen opens.
    App().LayoutKind = c.layout;
    script_.Do([&] {
      EXPECT_EQ(PictureName(choice.Picture1), c.choicePicture);
      EXPECT_EQ(choice.optInvader.FontName(), c.font);
      EXPECT_EQ(choice.optKeyRobics.FontName(), c.font);
      if (c.layout == kLayoutEnglish) {
        EXPECT_EQ(choice.optInvader.Caption(), "Invader");
        EXPECT_EQ(choice.optKeyRobics.Caption(), "Keyrobics");
      } else {
        EXPECT_NE(choice.optInvader.Caption(), "Invader");
      }
      // Holds on the second and third passes too, though the pass before left Keyrobics chosen:
      // the Unload that ends each pass drops that choice.
      EXPECT_TRUE(choice.optInvader.Value());  // chosen when the screen opens
    });
    script_.Click(choice.cmdNext).Do([&] {
      EXPECT_TRUE(level.Visible());
      EXPECT_EQ(PictureName(level.Picture1), c.invaderPicture);
    });
    script_.Click(level.cmdCancel).Click(choice.optKeyRobics).Click(choice.cmdNext).Do([&] {
      EXPECT_EQ(PictureName(level.Picture1), c.keyrobicsPicture);
    });
    script_.Click(level.cmdCancel).Do([&] {
      EXPECT_EQ(forms::App().ActiveForm(), &choice);
      // Ends the modal Show below, so the steps that hold c by reference have run before the loop
      // moves on.
      choice.Unload();
    });
    choice.Show(forms::vbModal);
  }
}

TEST_F(GameChoice, StartShowsTheGameAndItsCloseLeadsBack) {
  App().LayoutKind = kLayoutEnglish;
  // Enter acts as Next on the choice screen and as Start on the start screen.
  script_.Key(13).Do([&] { EXPECT_TRUE(level.Visible()); }).Key(13).Do([&] {
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_EQ(forms::App().ActiveForm(), &TheGame());
    EXPECT_EQ(App().GameMenuRun, kTrue);
  });
  script_.Click(TheGame().cmdExit).Do([&] {
    EXPECT_EQ(forms::App().ActiveForm(), &choice);
    EXPECT_EQ(App().GameMenuRun, kFalse);
  });
  // Keyrobics, played and left: still chosen when the player comes back.
  script_.Click(choice.optKeyRobics).Click(choice.cmdNext).Click(level.cmdStart).Do([&] {
    EXPECT_EQ(forms::App().ActiveForm(), &TheKeyrobics());
  });
  script_.Click(TheKeyrobics().ExitButton).Click(choice.cmdNext).Do([&] {
    // No option was clicked after the return, so this picture shows that Keyrobics stayed chosen.
    EXPECT_EQ(PictureName(level.Picture1), "KeyEng.gif");
    level.Unload();
    choice.Unload();
  });
  choice.Show(forms::vbModal);
  EXPECT_EQ(App().GameMenuRun, kFalse);
}

TEST_F(GameChoice, CancelGoesBackToTheMainMenuOfTheInterface) {
  // Selects lbrMenuEng as the menu to return to; the Esc test leaves the flag alone and expects
  // lbrMenu.
  App().HindiInterface = kFalse;
  script_.Click(choice.cmdCancel);
  choice.Show(forms::vbModal);
  EXPECT_FALSE(choice.IsLoaded());
  EXPECT_TRUE(tutor.lbrMenuEng.Visible());
  EXPECT_FALSE(tutor.lbrMenu.Visible());
  EXPECT_TRUE(tutor.cmdExit.Visible());
}

TEST_F(GameChoice, EscGoesBackAsCancelAndAltF4Ends) {
  script_.Key(27);
  choice.Show(forms::vbModal);
  EXPECT_FALSE(choice.IsLoaded());
  EXPECT_TRUE(tutor.lbrMenu.Visible());
  // Alt+F4 ends the program whichever option has the keys.
  script_.Do([&] { choice.optKeyRobics.SetFocus(); }).Key(115, forms::kAltMask);
  choice.Show(forms::vbModal);
  EXPECT_TRUE(forms::App().Ended());
}

}  // namespace
}  // namespace vorpel
