// Every form answers the keyboard as a desktop dialog does: Tab and
// Shift+Tab go round the controls in order, an option group is one stop with
// the arrow keys inside it, a list bar is walked and chosen by keys, a box of
// one line selects its text when it takes the focus, and Alt+F4 that no
// handler takes ends the program.
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace formstest {
namespace {

// A backdrop holding a panel of controls of every kind that takes the focus,
// in the order Tab should visit them (the hidden, disabled and no-stop ones
// in between are passed over).
class frmDialog : public Form {
 public:
  frmDialog() : Form("frmDialog") {
    for (OptionButton* o : {&optA, &optB, &optC}) o->Click = [this, o] { log.push_back("click " + o->Name()); };
    bar.ItemClick = [this](int g, int i) { log.push_back("item " + std::to_string(g) + "." + std::to_string(i)); };
  }
  PictureBox Picture1{this, "Picture1"};
  OptionButton optA{this, "optA"};
  OptionButton optB{this, "optB"};
  OptionButton optC{this, "optC"};
  TextBox txtName{this, "txtName"};
  TextBox txtHidden{this, "txtHidden"};
  ListBox lstItems{this, "lstItems"};
  CheckBox chkSound{this, "chkSound"};
  PictureButton cmdDisabled{this, "cmdDisabled"};
  PictureButton cmdNoStop{this, "cmdNoStop"};
  ListBar bar{this, "bar"};
  PictureButton cmdOk{this, "cmdOk"};
  RichTextBox rtfNotes{this, "rtfNotes"};
  std::vector<std::string> log;

 protected:
  void Design() override {
    for (Control* c : Controls())
      if (c != &Picture1) c->Container(&Picture1);
    optB.Value(true);
    txtName.Text("Sunita");
    txtHidden.Visible(false);
    lstItems.AddItem("one");
    lstItems.AddItem("two");
    cmdDisabled.Enabled(false);
    cmdNoStop.TabStop(false);
    bar.AddGroup("g0", "First");
    bar.AddItem(0, "", "a");
    bar.AddItem(0, "", "b");
    bar.AddGroup("g1", "Empty");
    bar.AddGroup("g2", "Last");
    bar.AddItem(2, "", "c");
    // One line here: a box of several lines would keep Tab (a case of its own).
    rtfNotes.MultiLine(false);
  }
};

class DialogKeys : public FormsTest {
 protected:
  // Runs the keys on the shown form and gives the focused control's name
  // after each key.
  std::vector<std::string> Walk(frmDialog& f, const std::vector<std::pair<int16_t, int16_t>>& keys,
                                Control* from) {
    std::vector<std::string> seen;
    script.Do([&f, from] { from->SetFocus(); });
    for (auto [key, shift] : keys)
      script.Key(key, shift).Do([&] { seen.push_back(f.ActiveControl() ? f.ActiveControl()->Name() : "none"); });
    script.Do([&] { f.Unload(); });
    f.Show(vbModal);
    return seen;
  }
};

constexpr int16_t kTab = 9, kUp = 38, kDown = 40, kRight = 39;

TEST_F(DialogKeys, TabGoesRoundTheStopsInOrderAndShiftTabBack) {
  frmDialog f;
  const std::vector<std::string> forward = {"txtName", "lstItems", "chkSound", "bar",  "cmdOk",
                                            "rtfNotes", "optB",    "txtName"};
  EXPECT_EQ(Walk(f, std::vector<std::pair<int16_t, int16_t>>(8, {kTab, 0}), &f.optB), forward);
  frmDialog g;
  const std::vector<std::string> back = {"rtfNotes", "cmdOk", "bar", "chkSound", "lstItems", "txtName", "optB"};
  // From the backdrop, which is no stop itself, Shift+Tab goes to the last.
  EXPECT_EQ(Walk(g, std::vector<std::pair<int16_t, int16_t>>(7, {kTab, kShiftMask}), &g.Picture1), back);
}

TEST_F(DialogKeys, AnOptionGroupIsOneStopAndTheArrowsChooseInIt) {
  frmDialog f;
  bool a = false, b = true;
  script.Do([&] { f.optB.SetFocus(); });
  for (int16_t k : {kDown, kDown, kRight, kUp}) script.Key(k);
  script.Do([&] {
    a = f.optA.Value();
    b = f.optB.Value();
  });
  auto seen = Walk(f, {{kTab, 0}, {kTab, kShiftMask}}, &f.optA);
  EXPECT_EQ(seen, (std::vector<std::string>{"txtName", "optA"}));
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(f.log, (std::vector<std::string>{"click optC", "click optA", "click optB", "click optA"}));
}

TEST_F(DialogKeys, SpaceWorksTheFocusedOptionCheckBoxAndButton) {
  frmDialog f;
  int pressed = 0;
  f.cmdOk.Click = [&] { ++pressed; };
  script.Do([&] { f.optC.SetFocus(); }).Type(" ");
  script.Do([&] { f.chkSound.SetFocus(); }).Type(" ");
  script.Do([&] { f.cmdOk.SetFocus(); }).Type(" \r");
  bool option = false;
  int check = 0;
  script.Do([&] {
    option = f.optC.Value();
    check = f.chkSound.Value();
    f.Unload();
  });
  f.Show(vbModal);
  EXPECT_TRUE(option);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(pressed, 2);
}

TEST_F(DialogKeys, AListBarIsWalkedAcrossItsGroupsAndChosenByEnterOrSpace) {
  frmDialog f;
  std::vector<std::string> where;
  auto note = [&] { where.push_back(std::to_string(f.bar.CurrentGroup()) + "." + std::to_string(f.bar.CurrentItem())); };
  script.Do([&] { f.bar.SetFocus(); note(); });
  // Down past the last item opens the next group that has items (the empty
  // one is passed), and on round to the first; Up goes back the same way.
  for (int16_t k : {kDown, kDown, kDown, kUp, kUp}) script.Key(k).Do(note);
  script.Type("\r").Key(kDown).Type(" ");
  script.Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(where, (std::vector<std::string>{"0.0", "0.1", "2.0", "0.0", "2.0", "0.1"}));
  EXPECT_EQ(f.log, (std::vector<std::string>{"item 0.1", "item 2.0"}));
}

TEST_F(DialogKeys, ABoxOfOneLineSelectsItsTextWhenItTakesTheFocusSoTypingReplacesIt) {
  frmDialog f;
  std::string selected, after;
  script.Do([&] { f.optB.SetFocus(); }).Key(kTab).Do([&] { selected = f.txtName.SelText(); });
  script.Type("Ravi").Do([&] { after = f.txtName.Text(); });
  script.Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(selected, "Sunita");
  EXPECT_EQ(after, "Ravi");
}

TEST_F(DialogKeys, ABoxOfSeveralLinesKeepsTab) {
  frmDialog f;
  f.rtfNotes.MultiLine(true);
  std::vector<std::string> pressed;
  f.rtfNotes.KeyPress = [&](int16_t& k) { pressed.push_back(std::to_string(k)); };
  EXPECT_EQ(Walk(f, {{kTab, 0}}, &f.rtfNotes), std::vector<std::string>{"rtfNotes"});
  EXPECT_EQ(pressed, std::vector<std::string>{"9"});
}

TEST_F(DialogKeys, AHandlerThatTakesTabKeepsIt) {
  frmDialog f;
  f.txtName.KeyDown = [](int16_t& k, int16_t) {
    if (k == kTab) k = 0;
  };
  EXPECT_EQ(Walk(f, {{kTab, 0}}, &f.txtName), std::vector<std::string>{"txtName"});
}

TEST_F(DialogKeys, AltF4ThatNoHandlerTakesEndsTheProgramWhateverHasTheKeys) {
  for (bool handled : {false, true}) {
    SCOPED_TRACE(handled ? "taken by a handler" : "left to the form");
    App().Reset();
    Script keys;
    App().SetInput(&keys);
    frmDialog f;
    bool handlerSaw = false;
    if (handled)
      f.lstItems.KeyDown = [&](int16_t& k, int16_t s) {
        if (k == 115 && (s & kAltMask)) {
          handlerSaw = true;
          k = 0;
        }
      };
    bool after = false;
    keys.Do([&] { f.lstItems.SetFocus(); }).Key(115, kAltMask).Do([&] {
      after = true;
      f.Unload();
    });
    f.Show(vbModal);
    EXPECT_EQ(App().Ended(), !handled);
    EXPECT_EQ(after, handled);
    EXPECT_EQ(handlerSaw, handled);
  }
}

}  // namespace
}  // namespace formstest
