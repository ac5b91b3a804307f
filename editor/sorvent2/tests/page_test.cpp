// The editor control's property page in the platform's property frame: what
// it reads from the control, what marks it changed, what Apply writes.
#include <gtest/gtest.h>

#include <map>

#include "com_fixture.h"
#include "platform/stdctl.h"
#include "property_page.h"

namespace sorventtest {
namespace {

using Page = CSorventPropPage;

// Opens the property page in a real property frame and works it as a user would, by clicks, keys
// and the frame's buttons. The frame is modal, so each test hands its steps to the fixture, which
// queues them before opening the frame and adds a last one that presses OK. Steps copy what they
// see into the test's local variables, and the expectations run after the frame has closed. Values
// go in and out through the control's own interface, so the page is checked against the object it
// edits.
HWND FindById(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  // This goes through all descendants, not just direct children, which is needed because the
  // page's boxes lie inside the page and the page inside the frame.
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM l) {
        auto* s = reinterpret_cast<Search*>(l);
        // The enumeration runs on after a match, so the test for an earlier find keeps the first
        // one. With no match the result stays null.
        if (GetDlgCtrlID(h) == s->id && !s->found) s->found = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND h) {
  // Zeroed first, so a call that fails gives an empty string. Text beyond 299 characters is cut.
  char text[300] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

class PropertyPage : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    control_.p = NewControl();
    ASSERT_NE(control_.p, nullptr);
  }
  void TearDown() override {
    // The control is released while the base fixture is still up.
    control_.Reset();
    ControlTest::TearDown();
  }
  // Opens the frame on the control; each step runs with the frame up, the
  // last one ends it with OK.
  void Frame(std::vector<std::function<void(HWND)>> steps) {
    // All steps are queued before the frame opens, because the call that opens it returns only
    // once it has closed.
    for (auto& step : steps)
      script_.Do([step] {
        HWND frame = FindWindowA("#32770", "Sorvent2 Properties");
        // A failed assertion leaves only this step. The closing step still runs, so the test does
        // not hang in the frame.
        ASSERT_NE(frame, nullptr);
        step(frame);
        // Handles what the step has set off, such as typed keys, before the next step looks at the
        // page.
        platform::wnd::PumpMessages();
      });
    script_.Do([] {
      HWND frame = FindWindowA("#32770", "Sorvent2 Properties");
      // OK also applies pending changes, so a test need not press Apply for its edits to reach the
      // control.
      if (frame) PostMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    IUnknown* objects[] = {control_.p};
    const CLSID pages[] = {CLSID_SorventPropPage};
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, 10, 10, u"Sorvent2", 1, objects, 1, pages, 1033, 0, nullptr), S_OK);
  }
  static void Click(HWND frame, int id) {
    HWND box = FindById(frame, id);
    ASSERT_NE(box, nullptr) << id;
    // Sent, not posted: the box has changed and told its page before this returns, so the caller
    // can look at the Apply button at once.
    SendMessageA(box, BM_CLICK, 0, 0);
  }
  // The frame enables Apply when the page reports a change, which makes the button's state the
  // sign of a dirty page.
  static bool Applicable(HWND frame) { return IsWindowEnabled(GetDlgItem(frame, 0x3021)); }

  Ref<ISorventCtl2> control_;
};

TEST_F(PropertyPage, ShowsTheControlsProperties) {
  BSTR b = SysAllocString(u"Typewriter");
  control_->put_ILKeyboard(b);
  SysFreeString(b);
  b = SysAllocString(u"HINtarv0");
  control_->put_ILFont(b);
  SysFreeString(b);
  control_->put_MaxLength(25);
  control_->put_Numeric(1);
  control_->put_SingleLine(1);
  control_->put_ScrollBars(1);
  std::map<int, std::string> shown;
  std::map<int, UINT> ticked;
  // Starts as the opposite of what is expected, so the test fails if the step never runs.
  bool applicable = true;
  std::vector<std::string> languages;
  Frame({[&](HWND frame) {
    for (int id : {Page::kLanguage, Page::kFont, Page::kKeyboard, Page::kEngSize, Page::kILSize, Page::kMaxLength})
      shown[id] = WindowText(FindById(frame, id));
    for (int id : {Page::kStatic, Page::kBorder, Page::kNumeric, Page::kMultiline, Page::kEnabled, Page::kVertical,
                   Page::kHorizontal})
      ticked[id] = static_cast<UINT>(SendMessageA(FindById(frame, id), BM_GETCHECK, 0, 0));
    HWND combo = FindById(frame, Page::kLanguage);
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
      char name[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
      languages.push_back(name);
    }
    applicable = Applicable(frame);
  }});
  EXPECT_EQ(shown[Page::kLanguage], "Hindi");
  EXPECT_EQ(languages, std::vector<std::string>{"Hindi"});  // never English
  EXPECT_EQ(shown[Page::kFont], "HINtarv0");
  EXPECT_EQ(shown[Page::kKeyboard], "Typewriter");
  // The two sizes, like Border and Enabled below, are not set by this test: they are the control's
  // defaults.
  EXPECT_EQ(shown[Page::kEngSize], "10");
  EXPECT_EQ(shown[Page::kILSize], "18");
  EXPECT_EQ(shown[Page::kMaxLength], "25");
  EXPECT_EQ(ticked[Page::kStatic], BST_UNCHECKED);
  EXPECT_EQ(ticked[Page::kBorder], BST_CHECKED);
  EXPECT_EQ(ticked[Page::kNumeric], BST_CHECKED);
  EXPECT_EQ(ticked[Page::kMultiline], BST_UNCHECKED);  // single line
  EXPECT_EQ(ticked[Page::kEnabled], BST_CHECKED);
  // ScrollBars 1 is the horizontal bar alone. The vertical one counts 2, so both together are 3,
  // as in the next test.
  EXPECT_EQ(ticked[Page::kHorizontal], BST_CHECKED);
  EXPECT_EQ(ticked[Page::kVertical], BST_UNCHECKED);
  EXPECT_FALSE(applicable);  // loading is no change
}

TEST_F(PropertyPage, ApplyWritesTheBoxesToTheControl) {
  bool before = true, after = false;
  Frame({[&](HWND frame) {
    before = Applicable(frame);
    Click(frame, Page::kMultiline);   // cleared: single line
    Click(frame, Page::kHorizontal);  // with the vertical one ticked already
    after = Applicable(frame);
    SendMessageA(frame, WM_COMMAND, 0x3021, 0);  // Apply
  }});
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  long single = 0;
  short bars = 0;
  control_->get_SingleLine(&single);
  control_->get_ScrollBars(&bars);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(bars, 3);
}

// Typing into the page's own editor marks the page changed; Apply takes its
// text into the control.
TEST_F(PropertyPage, ThePreviewsTextIsApplied) {
  bool dirty = false;
  Frame({[&](HWND frame) {
          HWND host = FindById(frame, Page::kEditor);
          HWND editor = GetWindow(host, GW_CHILD);
          ASSERT_NE(editor, nullptr);
          SetFocus(editor);
          platform::wnd::PumpMessages();
          // The keys are handled only when the step's messages are pumped after it, so whether the
          // page is dirty is asked in a second step.
          platform::wnd::TypeKeys("kj");
        },
        [&](HWND frame) { dirty = Applicable(frame); }});
  EXPECT_TRUE(dirty);
  BSTR text = nullptr;
  control_->get_Text(&text);
  // Which characters come out depends on the keyboard in use, so the text only has to be there.
  EXPECT_FALSE(Narrow(text).empty());
  SysFreeString(text);
}

// A keyboard the language does not have is not chosen in the combo.
TEST_F(PropertyPage, AnUnknownKeyboardIsNotSelected) {
  BSTR b = SysAllocString(u"Dvorak");
  control_->put_ILKeyboard(b);
  SysFreeString(b);
  std::string shown;
  Frame({[&](HWND frame) { shown = WindowText(FindById(frame, Page::kKeyboard)); }});
  EXPECT_NE(shown, "Dvorak");
}

}  // namespace
}  // namespace sorventtest
