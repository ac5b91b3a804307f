#include <string>
#include <vector>

#include "forms_fixture.h"
#include "platform/keyboard.h"
#include "platform/keystate.h"

namespace formstest {
namespace {

// A form that logs the key events and applies a rule to the key in one of its
// handlers, chosen per case.
class frmKeys : public Form {
 public:
  frmKeys() : Form("frmKeys") {
    txtBox.KeyDown = [this](int16_t& k, int16_t s) { txtBox_KeyDown(k, s); };
    txtBox.KeyPress = [this](int16_t& k) { txtBox_KeyPress(k); };
    txtBox.KeyUp = [this](int16_t& k, int16_t) { log.push_back("up " + std::to_string(k)); };
    cmdCancel.Click = [this] { log.push_back("cancel"); };
  }
  TextBox txtBox{this, "txtBox"};
  PictureButton cmdCancel{this, "cmdCancel"};
  std::vector<std::string> log;
  std::function<void(int16_t&)> downRule, pressRule, previewDownRule, previewPressRule;

  void Form_KeyDown(int16_t& k, int16_t) override {
    log.push_back("form down " + std::to_string(k));
    if (previewDownRule) previewDownRule(k);
  }
  void Form_KeyPress(int16_t& k) override {
    log.push_back("form press " + std::to_string(k));
    if (previewPressRule) previewPressRule(k);
  }
  void txtBox_KeyDown(int16_t& k, int16_t s) {
    log.push_back("down " + std::to_string(k) + "/" + std::to_string(s));
    if (downRule) downRule(k);
  }
  void txtBox_KeyPress(int16_t& k) {
    log.push_back("press " + std::to_string(k));
    if (pressRule) pressRule(k);
  }

 protected:
  void Design() override { KeyPreview(true); }
};

class Keys : public FormsTest {
 protected:
  // Shows the form, types the keys and returns the box's text.
  std::string Run(frmKeys& f, const std::function<void(Script&)>& keys) {
    keys(script);
    script.Do([&] { f.Unload(); });
    f.Show(vbModal);
    return text;
  }
  std::string text;
};

TEST_F(Keys, OrderWithKeyPreview) {
  frmKeys f;
  f.txtBox.Change = [&] { text = f.txtBox.Text(); };
  Run(f, [](Script& s) { s.Type("A"); });
  EXPECT_EQ(f.log, (std::vector<std::string>{"form down 65", "down 65/1", "form press 65", "press 65", "up 65"}));
  EXPECT_EQ(text, "A");
}

struct KeyRule {
  const char* name;
  int16_t key;
  std::function<void(frmKeys&)> rule;
  std::string text;          // what the box holds afterwards
  const char* lastPress;     // the last KeyPress seen by the box, "" for none
};

TEST_F(Keys, HandlersChangeTheKey) {
  const std::vector<KeyRule> cases = {
      {"plain key types", 'Q', [](frmKeys&) {}, "xq", "press 113"},
      {"key code 0 in KeyDown swallows", 'Q', [](frmKeys& f) { f.downRule = [](int16_t& k) { k = 0; }; }, "x", ""},
      {"form preview swallows before the box", 'Q',
       [](frmKeys& f) { f.previewDownRule = [](int16_t& k) { k = 0; }; }, "x", ""},
      {"replaced code acts as the replacement", 13,
       [](frmKeys& f) { f.downRule = [](int16_t& k) { k = 32; }; }, "x ", "press 32"},
      {"KeyAscii 0 cancels", 'Q', [](frmKeys& f) { f.pressRule = [](int16_t& k) { k = 0; }; }, "x", "press 113"},
      {"another code inserts that character", 'Q', [](frmKeys& f) { f.pressRule = [](int16_t& k) { k = 0xE9; }; },
       "x\xE9", "press 113"},
      {"Backspace deletes before the caret", 8, [](frmKeys&) {}, "", "press 8"},
      {"Delete acts in KeyDown without KeyPress", 46, [](frmKeys& f) { f.txtBox.SelStart(0); }, "", ""},
      {"swallowed Backspace deletes nothing", 8, [](frmKeys& f) { f.downRule = [](int16_t& k) { k = 0; }; }, "x", ""},
  };
  for (const KeyRule& c : cases) {
    SCOPED_TRACE(c.name);
    App().Reset();
    Script s;
    App().SetInput(&s);
    frmKeys f;
    f.txtBox.Text("x");
    f.txtBox.SelStart(1);
    c.rule(f);
    std::string after;
    s.Key(c.key).Do([&] {
      after = f.txtBox.Text();
      f.Unload();
    });
    f.Show(vbModal);
    EXPECT_EQ(after, c.text);
    std::string last;
    for (auto& l : f.log)
      if (l.rfind("press ", 0) == 0) last = l;
    EXPECT_EQ(last, c.lastPress);
  }
}

TEST_F(Keys, WithoutPreviewTheFormSeesNothingWhileABoxHasTheFocus) {
  frmKeys f;
  f.KeyPreview(false);
  Run(f, [](Script& s) { s.Type("a"); });
  EXPECT_EQ(f.log, (std::vector<std::string>{"down 65/0", "press 97", "up 65"}));
}

TEST_F(Keys, EscPressesTheCancelButton) {
  frmKeys f;
  f.cmdCancel.Cancel(true);
  Run(f, [](Script& s) { s.Key(27); });
  EXPECT_EQ(f.log, (std::vector<std::string>{"cancel"}));
}

TEST_F(Keys, MaxLengthLimitsTypingOnly) {
  frmKeys f;
  f.txtBox.MaxLength(3);
  std::string typed;
  Run(f, [&](Script& s) { s.Type("abcde").Do([&] { typed = f.txtBox.Text(); }); });
  EXPECT_EQ(typed, "abc");
  f.txtBox.Text("longer than three");
  EXPECT_EQ(f.txtBox.Text(), "longer than three");
}

TEST_F(Keys, CapsLockTogglesTheKeyboardStateAndTheCase) {
  frmKeys f;
  std::string typed;
  BYTE state[256];
  Run(f, [&](Script& s) {
    s.Key('K').Key(VK_CAPITAL).Do([&] { ASSERT_TRUE(GetKeyboardState(state)); }).Key('K').Key(VK_CAPITAL).Key(
        'K', kShiftMask);
    s.Do([&] { typed = f.txtBox.Text(); });
  });
  EXPECT_EQ(typed, "kKK");
  EXPECT_EQ(state[VK_CAPITAL] & 1, 1);
  EXPECT_FALSE(platform::CapsLockOn());
}

// While a key is handled the keyboard state shows the modifiers typed with
// it (a keystroke engine asks for Shift), and none of them after it.
TEST_F(Keys, ModifiersAreDownWhileTheirKeyIsHandled) {
  frmKeys f;
  std::vector<std::string> seen;
  f.pressRule = [&](int16_t&) {
    seen.push_back(std::string((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? "S" : "-") +
                   ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? "C" : "-") + ((GetAsyncKeyState(VK_MENU) & 0x8000) ? "A" : "-"));
  };
  bool shiftAfter = true;
  Run(f, [&](Script& s) {
    s.Key('K', kShiftMask).Key('K').Key('K', kShiftMask | kCtrlMask).Do([&] {
      shiftAfter = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    });
  });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "S--");
  EXPECT_EQ(seen[1], "---");
  EXPECT_FALSE(shiftAfter);
}

// The key handler yields; keys typed meanwhile wait until it has returned.
TEST_F(Keys, DoEventsDoesNotReenterARunningKeyHandler) {
  frmKeys f;
  int depth = 0, maxDepth = 0, clicks = 0;
  f.cmdCancel.Click = [&] { ++clicks; };
  f.pressRule = [&](int16_t&) {
    maxDepth = std::max(maxDepth, ++depth);
    for (int i = 0; i < 1000; ++i) DoEvents();
    --depth;
  };
  std::string typed;
  Run(f, [&](Script& s) { s.Type("ab").Wait(1).Do([&] { typed = f.txtBox.Text(); }); });
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(typed, "ab");
}

TEST_F(Keys, DoEventsHandlesClicksThatArrivedAtTheSameTime) {
  frmKeys f;
  int clicksSeen = -1;
  f.cmdCancel.Click = [&] { f.log.push_back("click"); };
  f.pressRule = [&](int16_t&) {
    DoEvents();
    clicksSeen = static_cast<int>(std::count(f.log.begin(), f.log.end(), "click"));
  };
  Run(f, [&](Script& s) { s.Type("a").Click(f.cmdCancel).Wait(10); });
  EXPECT_EQ(clicksSeen, 1);
}

// A synthetic Backspace sent and waited for from inside a key handler passes
// through the same handler and edits the box before the handler goes on.
TEST_F(Keys, SendKeysWithWaitReachesTheFocusedBoxThroughItsHandlers) {
  frmKeys f;
  std::string seenInside;
  bool synthetic = false;
  std::vector<int> presses;
  f.pressRule = [&](int16_t& k) {
    presses.push_back(k);
    if (k == '&' && !synthetic) {
      synthetic = true;
      SendKeys("{BACKSPACE}", true);
      synthetic = false;
      seenInside = f.txtBox.Text();
      k = 'S';
    }
  };
  std::string typed;
  Run(f, [&](Script& s) { s.Type("cp&").Do([&] { typed = f.txtBox.Text(); }); });
  EXPECT_EQ(seenInside, "c");
  EXPECT_EQ(typed, "cS");
  EXPECT_EQ(presses, (std::vector<int>{'c', 'p', '&', 8}));
}

TEST_F(Keys, SendKeysWithoutWaitComesNext) {
  frmKeys f;
  std::string typed;
  Run(f, [&](Script& s) {
    s.Do([] { SendKeys("ab~"); }).Type("c").Do([&] { typed = f.txtBox.Text(); });
  });
  EXPECT_EQ(typed, "abc");
}

TEST_F(Keys, CharactersOfKeyCodes) {
  struct {
    int16_t code, shift, ch;
  } cases[] = {{'A', 0, 'a'}, {'A', kShiftMask, 'A'}, {'1', kShiftMask, '!'}, {0xBA, 0, ';'}, {0xDE, kShiftMask, '"'},
               {46, 0, 0},    {115, kAltMask, 0},     {13, 0, 13},           {'C', kCtrlMask, 0}};
  for (auto& c : cases) EXPECT_EQ(CharOfKey(c.code, c.shift), c.ch) << c.code << "/" << c.shift;
}

}  // namespace
}  // namespace formstest
