// The check box and the button on the staged script engine: captions shown in
// the display font's code, fonts from the language, the shared properties'
// rules, states and clicks worked with the mouse, and what happens without
// the script engine.
#include "check.h"
#include "control_fixture.h"
#include "il_button.h"
#include "lsan_suppressions.h"

namespace pelbrandtest {
namespace {

const std::string kKamal = "कमल";

using CaptionControlTest = ControlTest;

TEST_F(CaptionControlTest, CaptionShownInTheDisplayFontOfTheLanguage) {
  CCheck check;
  Bstr caption(Iscii(kKamal));
  check.put_Caption(caption);  // before the window: kept, shown when it is made
  Open(check);
  ASSERT_TRUE(check.Ready());
  EXPECT_EQ(WindowText(check.Contained()), Display(kKamal));
  // The default user-interface font of Devanagari, 14 points, as a cell
  // height at 96 pixels an inch.
  const LOGFONTA f = FontOf(check.Contained());
  EXPECT_STRCASEEQ(f.lfFaceName, "HINtarv0");
  EXPECT_EQ(f.lfHeight, 19);
  EXPECT_EQ(f.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(f.lfPitchAndFamily & 0xF0, FF_ROMAN);
  // The caption reads back as ISCII.
  BSTR out = nullptr;
  check.get_Caption(&out);
  EXPECT_EQ(Text(out), Iscii(kKamal));

  // A new caption is converted at once and announced as the stock caption.
  notices_.log.clear();
  Bstr other(Iscii("नमक"));
  check.put_Caption(other);
  EXPECT_EQ(WindowText(check.Contained()), Display("नमक"));
  EXPECT_EQ(notices_.log, (std::vector<std::string>{"changed -518", "data"}));
  EXPECT_TRUE(check.RequiresSave());
}

TEST_F(CaptionControlTest, FontHeightFollowsThePointSizeAndTheScreen) {
  struct Case {
    int dpi;
    SHORT size;
    LONG height;
  } cases[] = {{96, 0, 19}, {96, 12, 16}, {120, 20, 33}, {120, 0, 23}};
  for (const Case& c : cases) {
    platform::SetScreenDpi(c.dpi);
    CILButton button;
    button.put_Fontsize(c.size);
    Open(button);
    EXPECT_EQ(FontOf(button.Contained()).lfHeight, c.height) << c.dpi << " dpi, " << c.size << " points";
  }
}

TEST_F(CaptionControlTest, LanguageChangeBringsBackTheLanguagesFont) {
  CCheck check;
  Bstr caption(Iscii(kKamal));
  check.put_Caption(caption);
  Open(check);
  Bstr face("Arial");
  check.put_FontName(face);
  EXPECT_STREQ(FontOf(check.Contained()).lfFaceName, "Arial");
  check.put_Fontsize(30);
  EXPECT_EQ(FontOf(check.Contained()).lfHeight, 40);
  check.put_LanguageID(1);
  EXPECT_STRCASEEQ(FontOf(check.Contained()).lfFaceName, "HINtarv0");
  EXPECT_EQ(FontOf(check.Contained()).lfHeight, 40);

  // An empty name changes nothing but is still announced.
  notices_.log.clear();
  Bstr empty("");
  check.put_FontName(empty);
  EXPECT_STRCASEEQ(FontOf(check.Contained()).lfFaceName, "HINtarv0");
  EXPECT_EQ(notices_.log, (std::vector<std::string>{"changed 9", "data"}));
}

TEST_F(CaptionControlTest, LanguageOutOfRangeKeepsTheLanguageButRefreshes) {
  CCheck check;
  Bstr caption(Iscii(kKamal));
  check.put_Caption(caption);
  Open(check);
  for (SHORT id : {SHORT(14), SHORT(-1), static_cast<SHORT>(0x8000)}) {
    SetWindowTextA(check.Contained(), "stale");
    check.SetRequiresSave(false);
    notices_.log.clear();
    EXPECT_EQ(check.put_LanguageID(id), S_OK);
    SHORT language = 0;
    check.get_LanguageID(&language);
    EXPECT_EQ(language, 1) << id;
    EXPECT_EQ(WindowText(check.Contained()), Display(kKamal)) << id;
    EXPECT_TRUE(check.RequiresSave()) << id;
    EXPECT_EQ(notices_.log, (std::vector<std::string>{"changed 5", "data"})) << id;
  }
}

TEST_F(CaptionControlTest, EmptyCaptionKeepsTheOldOneSilently) {
  CILButton button;
  Bstr caption(Iscii(kKamal));
  button.put_Caption(caption);
  Open(button);
  notices_.log.clear();
  button.SetRequiresSave(false);
  Bstr empty("");
  button.put_Caption(empty);
  button.put_Caption(nullptr);
  EXPECT_EQ(WindowText(button.Contained()), Display(kKamal));
  EXPECT_TRUE(notices_.log.empty());
  EXPECT_FALSE(button.RequiresSave());

  CCheck check;
  BSTR out = reinterpret_cast<BSTR>(1);
  check.get_Caption(&out);
  EXPECT_EQ(out, nullptr);  // an empty caption reads as null
}

TEST_F(CaptionControlTest, ThreeStateClicksCycleAndOnClickSeesTheOldState) {
  CCheck check;
  Open(check);
  std::vector<SHORT> seen;
  notices_.onEvent = [&](LONG) {
    SHORT state = -1;
    check.GetCheck(&state);
    seen.push_back(state);
  };
  std::vector<SHORT> after;
  // Points apart, so that no two clicks make a double click.
  for (int i = 0; i < 4; ++i) {
    Click(check.Contained(), 5 + 10 * i, 7);
    SHORT state = -1;
    EXPECT_EQ(check.get_Check(&state), S_OK);
    after.push_back(state);
  }
  EXPECT_EQ(after, (std::vector<SHORT>{1, 2, 0, 1}));
  EXPECT_EQ(seen, (std::vector<SHORT>{0, 1, 2, 0}));
  // The press's point in the contained window's client coordinates.
  const auto events = notices_.Lines("event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "event 1 (5,7)");

  // Two states from the moment Tristate is cleared.
  check.put_Tristate(0);
  EXPECT_EQ(GetWindowLongA(check.Contained(), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  after.clear();
  for (int i = 0; i < 3; ++i) {
    Click(check.Contained(), 5 + 10 * i, 7);
    SHORT state = -1;
    check.GetCheck(&state);
    after.push_back(state);
  }
  EXPECT_EQ(after, (std::vector<SHORT>{0, 1, 0}));
}

TEST_F(CaptionControlTest, AppearanceFlatAtOnceAndRefusedEdits) {
  CCheck check;
  Open(check);
  SHORT appearance = -1;
  check.get_Appearance(&appearance);
  EXPECT_EQ(appearance, 1);
  notices_.log.clear();
  EXPECT_EQ(check.put_Appearance(0), S_OK);
  EXPECT_TRUE(GetWindowLongA(check.Contained(), GWL_STYLE) & BS_FLAT);
  check.get_Appearance(&appearance);
  EXPECT_EQ(appearance, 0);
  EXPECT_EQ(notices_.log, (std::vector<std::string>{"edit -520", "changed -520", "view", "data"}));

  // A container that refuses the edit keeps the stock property as it was.
  notices_.allowEdits = false;
  notices_.log.clear();
  EXPECT_EQ(check.put_Enabled(0), S_FALSE);
  EXPECT_TRUE(IsWindowEnabled(check.Contained()));
  EXPECT_EQ(notices_.log, (std::vector<std::string>{"edit -514"}));
  notices_.allowEdits = true;
  EXPECT_EQ(check.put_Enabled(0), S_OK);
  EXPECT_FALSE(IsWindowEnabled(check.Contained()));
}

TEST_F(CaptionControlTest, CheckBeforeTheWindowIsKeptAndShown) {
  CCheck check;
  EXPECT_EQ(check.SetCheck(2), S_FALSE);
  SHORT state = -1;
  EXPECT_EQ(check.GetCheck(&state), S_FALSE);
  EXPECT_EQ(state, 2);
  Open(check);
  EXPECT_EQ(SendMessageA(check.Contained(), BM_GETCHECK, 0, 0), 2);
  // From now on the state lives in the window.
  EXPECT_EQ(check.SetCheck(1), S_OK);
  EXPECT_EQ(SendMessageA(check.Contained(), BM_GETCHECK, 0, 0), 1);

  // The state the user left comes back when the container makes the window again.
  DestroyWindow(check.Window());
  check.CreateControlWindow(frame_, RECT{20, 20, 220, 60});
  EXPECT_EQ(SendMessageA(check.Contained(), BM_GETCHECK, 0, 0), 1);
}

TEST_F(CaptionControlTest, ButtonClicksAndNoticesBecomeEvents) {
  CILButton button;
  Bstr caption(Iscii(kKamal));
  button.put_Caption(caption);
  Open(button);
  BOOL enabled = 0;
  button.get_Enabled(&enabled);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(WindowText(button.Contained()), Display(kKamal));
  for (int i = 0; i < 3; ++i) Click(button.Contained(), 10 + 10 * i, 10);
  EXPECT_EQ(notices_.Lines("event"), std::vector<std::string>(3, "event 3"));

  // The notices of a button with the notify style.
  const struct {
    WORD code;
    std::string event;
  } table[] = {{BN_CLICKED, "event 3"},   {BN_DOUBLECLICKED, "event 4"}, {BN_DISABLE, "event 5"},
               {BN_HILITE, "event 9"},    {BN_UNHILITE, "event 8"},      {BN_SETFOCUS, ""},
               {BN_KILLFOCUS, ""}};
  for (const auto& row : table) {
    notices_.log.clear();
    SendMessageA(button.Window(), WM_COMMAND, MAKEWPARAM(1, row.code), reinterpret_cast<LPARAM>(button.Contained()));
    EXPECT_EQ(notices_.Lines("event"), row.event.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{row.event})
        << row.code;
  }
}

TEST_F(CaptionControlTest, QuickActivationTakesTheContainersColours) {
  CILButton button;
  button.QuickActivate(0x000000, 0xC0C0C0, 1);
  OLE_COLOR back = 0;
  button.get_BackColor(&back);
  EXPECT_EQ(back, 0xC0C0C0u);
  SHORT appearance = 0;
  button.get_Appearance(&appearance);
  EXPECT_EQ(appearance, 1);
}

TEST_F(CaptionControlTest, WithoutTheScriptEngineTheRawCaptionShows) {
  WithoutScriptEngine();
  CCheck check;
  Bstr caption(Iscii(kKamal));
  check.put_Caption(caption);
  check.put_Tristate(0);
  check.SetCheck(1);
  Open(check);
  EXPECT_FALSE(check.Ready());
  EXPECT_EQ(WindowText(check.Contained()), Iscii(kKamal));
  // The states still reach the box, so they are saved as they were loaded.
  SHORT state = 0;
  check.GetCheck(&state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(GetWindowLongA(check.Contained(), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  // A later caption is stored, not shown.
  Bstr other(Iscii("नमक"));
  check.put_Caption(other);
  EXPECT_EQ(WindowText(check.Contained()), Iscii(kKamal));
  BSTR out = nullptr;
  check.get_Caption(&out);
  EXPECT_EQ(Text(out), Iscii("नमक"));
}

TEST_F(CaptionControlTest, FocusGoesToTheContainedWindowAndSizesFollow) {
  CCheck check;
  Open(check);
  SetFocus(check.Window());
  EXPECT_EQ(GetFocus(), check.Contained());
  EXPECT_EQ(notices_.Lines("focus").size(), 1u);
  check.SetObjectRects(RECT{30, 40, 330, 100});
  RECT r{};
  GetClientRect(check.Contained(), &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 60);
}

}  // namespace
}  // namespace pelbrandtest
