// A small sign-in and typing screen written the way the tutor's screens are:
// a form class whose handlers carry the screens' names, a message box shown
// modally over it, an option group, and a typing box that colours each typed
// character against a template.
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace formstest {
namespace {

class FrmMsgBox : public Form {
 public:
  FrmMsgBox() : Form("FrmMsgBox") { CmdRespond.Wire([this](PictureButton& b, int i) { b.Click = [this, i] { CmdRespond_Click(i); }; }); }
  Label LblMsg{this, "LblMsg"};
  ControlArray<PictureButton> CmdRespond{this, "CmdRespond", 1};
  int PressedBtn = 0;
  void CmdRespond_Click(int index) {
    PressedBtn = index == 0 ? 6 : 7;
    Unload();
  }

 protected:
  void Design() override {
    Width(5235);
    Height(1860);
    Centred(true);
  }
};

class frmSignIn : public Form {
 public:
  frmSignIn() : Form("frmSignIn") {
    OptTamil.Click = [this] { OptTamil_Click(); };
    OptEnglish.Click = [this] { OptEnglish_Click(); };
    txtName.KeyPress = [this](int16_t& k) { txtName_KeyPress(k); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    TxEditor.KeyDown = [this](int16_t& k, int16_t s) { TxEditor_KeyDown(k, s); };
    TxEditor.KeyPress = [this](int16_t& k) { TxEditor_KeyPress(k); };
  }
  FrmMsgBox msgBox;
  PictureBox Picture1{this, "Picture1"};
  OptionButton OptTamil{this, "OptTamil"};
  OptionButton OptEnglish{this, "OptEnglish"};
  TextBox txtName{this, "txtName"};
  PictureButton cmdOk{this, "cmdOk"};
  RichTextBox TxTemplate{this, "TxTemplate"};
  RichTextBox TxEditor{this, "TxEditor"};
  Timer tmrForward{this, "tmrForward"};

  std::string language, userName;
  int activations = 0, notices = 0, seconds = 0, errors = 0;

  void Form_Load() override {
    tmrForward.Tick = [this] { ++seconds; };
    OptTamil.Value(true);
  }
  void Form_Activate() override {
    ++activations;
    if (txtName.Visible() && txtName.Enabled()) txtName.SetFocus();
  }
  void OptTamil_Click() {
    language = "Hindi";
    txtName.Text("");
  }
  void OptEnglish_Click() {
    language = "English";
    txtName.Text("Student");
  }
  void txtName_KeyPress(int16_t& keyAscii) {
    if (keyAscii == 13) {
      if (!txtName.Text().empty()) cmdOk_Click();
      keyAscii = 0;
    } else if (keyAscii == ' ' && language == "Hindi") {
      keyAscii = 0;  // a blank never enters a Hindi name
    }
  }
  void cmdOk_Click() {
    if (txtName.Text().empty()) {
      ++notices;
      msgBox.LblMsg.Caption("Enter your name");
      msgBox.Show(vbModal);
      txtName.SetFocus();
      return;
    }
    userName = txtName.Text();
    TxTemplate.SelColor(0);
    TxTemplate.SelText("abc");
    TxTemplate.SelStart(0);
    TxTemplate.SelLength(1);
    TxEditor.SetFocus();
  }
  void TxEditor_KeyDown(int16_t& keyCode, int16_t) {
    if (keyCode == 13) keyCode = 32;  // Enter is typed as a blank
    if (keyCode >= 32 && !tmrForward.Enabled()) {
      tmrForward.Enabled(true);
      DoEvents();
    }
  }
  void TxEditor_KeyPress(int16_t& keyAscii) {
    errors += Trap([&] {
      std::string expected = TxTemplate.SelText();
      bool right = expected == std::string(1, static_cast<char>(keyAscii));
      TxEditor.SelColor(right ? 0 : 255);
      TxTemplate.SelStart(TxTemplate.SelStart() + 1);
      TxTemplate.SelLength(1);
      if (TxTemplate.SelText().empty()) {
        tmrForward.Enabled(false);
        // The last key is still typed after the screen has gone.
        Unload();
      }
    });
  }

 protected:
  void Design() override {
    KeyPreview(false);
    WindowState(vbMaximized);
    txtName.MaxLength(20);
    tmrForward.Interval(1000);
    tmrForward.Enabled(false);
  }
};

using ExampleForm = FormsTest;

TEST_F(ExampleForm, ASignInAndTypingSessionRunsToCompletion) {
  frmSignIn f;
  std::string nameAfterEnglish, typedBeforeLastKey;
  std::vector<OLE_COLOR> coloursBeforeLastKey;
  script.Key(13)                   // Enter with an empty name does nothing
      .Click(f.cmdOk)              // empty name: the notice comes up
      .Type("x")                   // reaches the notice's button, not the name box
      .Click(f.msgBox.CmdRespond(0))
      .Click(f.OptEnglish)
      .Do([&] { nameAfterEnglish = f.txtName.Text(); })
      .Click(f.OptTamil)
      .Click(f.txtName)            // the click took the focus to the option
      .Type("ra vi\r")             // the blank is refused
      .Type("ab")
      .Wait(2500)
      .Do([&] {
        typedBeforeLastKey = f.TxEditor.Text();
        coloursBeforeLastKey = f.TxEditor.Colors();
      })
      .Key(13);                    // typed as a blank: wrong, and the last key
  f.Show(vbModal);

  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(f.notices, 1);
  EXPECT_EQ(f.msgBox.PressedBtn, 6);
  EXPECT_EQ(f.activations, 2);  // shown, then again when the notice closed
  EXPECT_EQ(nameAfterEnglish, "Student");
  EXPECT_EQ(f.language, "Hindi");
  EXPECT_EQ(f.userName, "ravi");
  EXPECT_EQ(typedBeforeLastKey, "ab");
  EXPECT_EQ(coloursBeforeLastKey, (std::vector<OLE_COLOR>{0, 0}));
  EXPECT_EQ(f.seconds, 2);
  EXPECT_EQ(f.errors, 0);
}

TEST_F(ExampleForm, AShownScreenCanBeDrivenByItsHandlersDirectly) {
  frmSignIn f;
  f.txtName.Text("amit");
  f.cmdOk_Click();  // the form loads hidden on the first touch
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.userName, "amit");
  EXPECT_EQ(f.TxTemplate.SelText(), "a");
  int16_t key = 'x';
  f.TxEditor_KeyPress(key);
  EXPECT_EQ(f.TxEditor.SelColor(), 255u);  // what the box would type next is red
}

}  // namespace
}  // namespace formstest
