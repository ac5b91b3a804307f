// The tip window: its defaults and settings, showing and hiding, and what it
// paints.
#include <gtest/gtest.h>

#include "kandrel_fixture.h"
#include "tip_window.h"

namespace {

using kandreltest::Count;

class Tip : public kandreltest::WindowTest {
 protected:
  platform::Pixels TipPixels() {
    // Handles waiting messages first, so that a pending WM_PAINT has drawn the tip before its
    // pixels are read.
    platform::wnd::PumpMessages();
    return platform::wnd::Snapshot(tip_.Window());
  }
  TipWindow tip_;
};

TEST_F(Tip, Defaults) {
  // With an empty file name no settings are read, so the values below are the ones the members
  // start with.
  ASSERT_TRUE(tip_.Create("", frame_, "DejaVu Sans", "HINtarv0"));
  RECT r;
  GetWindowRect(tip_.Window(), &r);
  EXPECT_EQ(r.right - r.left, 50);
  EXPECT_EQ(r.bottom - r.top, 60);
  EXPECT_FALSE(IsWindowVisible(tip_.Window()));
  EXPECT_EQ(tip_.GetBackColor(), RGB(255, 255, 0));
  EXPECT_EQ(tip_.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(tip_.EnglishFont()->points, 10);
  EXPECT_EQ(tip_.IndianFont()->points, 22);
  EXPECT_EQ(tip_.IndianFont()->face, "HINtarv0");
  char name[16] = {}, title[16] = {};
  GetClassNameA(tip_.Window(), name, sizeof name);
  GetWindowTextA(tip_.Window(), title, sizeof title);
  EXPECT_STRCASEEQ(name, "STATIC");
  EXPECT_STREQ(title, "Tip");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(tip_.Window(), GWL_STYLE)) & (WS_POPUP | WS_BORDER), WS_POPUP | WS_BORDER);
  EXPECT_EQ(GetWindow(tip_.Window(), GW_OWNER), frame_);
}

TEST_F(Tip, Settings) {
  struct Case {
    const char* name;
    const char* params;
    int width, height, english, indian;
    COLORREF background, text;
  };
  // Parts that are not in the file keep their defaults: yellow with green 0 becomes red. A 0
  // counts as a value for a colour part but not for a size; for a colour part, -1 means not set.
  const Case cases[] = {
      {"only the green part, 0", "TIP_BGCOLOR_G=0", 50, 60, 10, 22, RGB(255, 0, 0), RGB(0, 0, 0)},
      {"sizes", "TIP_WND_WIDTH=80\r\nTIP_WND_HEIGHT=90\r\nTIP_ENGFONT_SIZE=12\r\nTIP_ILFONT_SIZE=30", 80, 90, 12, 30,
       RGB(255, 255, 0), RGB(0, 0, 0)},
      {"zero sizes are not taken", "TIP_WND_WIDTH=0\r\nTIP_ILFONT_SIZE=0", 50, 60, 10, 22, RGB(255, 255, 0),
       RGB(0, 0, 0)},
      {"-1 parts are not taken", "TIP_BGCOLOR_R=-1\r\nTIP_TEXTCOLOR_B=200\r\nTIP_TEXTCOLOR_R=-1", 50, 60, 10, 22,
       RGB(255, 255, 0), RGB(0, 0, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(Path("tip.ini"), std::string("[Params]\r\n") + c.params + "\r\n");
    // A new tip for each case, because Create leaves alone the fields that the file does not set;
    // a reused one would carry the sizes of an earlier case over.
    TipWindow tip;
    ASSERT_TRUE(tip.Create(Path("tip.ini").c_str(), frame_, "DejaVu Sans", "HINtarv0"));
    RECT r;
    GetWindowRect(tip.Window(), &r);
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, c.height);
    EXPECT_EQ(tip.EnglishFont()->points, c.english);
    EXPECT_EQ(tip.IndianFont()->points, c.indian);
    EXPECT_EQ(tip.GetBackColor(), c.background);
    EXPECT_EQ(tip.GetTextColor(), c.text);
  }
}

TEST_F(Tip, RevealAndConcealAnswerWhetherTheyChangedAnything) {
  ASSERT_TRUE(tip_.Create("", frame_, "DejaVu Sans", "HINtarv0"));
  // Create leaves the window hidden, so there is nothing to conceal yet.
  EXPECT_EQ(tip_.Conceal(), 0);
  EXPECT_EQ(tip_.Reveal(), 1);
  EXPECT_TRUE(IsWindowVisible(tip_.Window()));
  EXPECT_EQ(tip_.Reveal(), 0);
  EXPECT_NE(GetActiveWindow(), tip_.Window()) << "shown without being activated";
  EXPECT_EQ(tip_.Conceal(), 1);
  EXPECT_FALSE(IsWindowVisible(tip_.Window()));
  EXPECT_EQ(tip_.Conceal(), 0);
}

TEST_F(Tip, ShowsTheKeysAboveTheLetterWhereItIsTold) {
  ASSERT_TRUE(tip_.Create("", frame_, "DejaVu Sans", "HINtarv0"));
  // ShowTip sets the texts and the place but does not show the window; Reveal makes it visible.
  tip_.ShowTip("kh", "H", POINT{120, 140});
  tip_.Reveal();
  RECT r;
  GetWindowRect(tip_.Window(), &r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 50);
  const platform::Pixels shot = TipPixels();
  RECT client;
  GetClientRect(tip_.Window(), &client);
  // The keys in the band above 0.4 of the height (24 pixels), the letter below.
  const RECT keys{2, 2, client.right - 2, 22}, letter{2, 26, client.right - 2, client.bottom - 2};
  const COLORREF yellow = RGB(255, 255, 0);
  // The two rectangles stop 2 pixels short of the split at 24, at 22 and at 26, so that pixels
  // next to the split count for neither band.
  for (const RECT& band : {keys, letter}) {
    EXPECT_GT(Count(shot, band, yellow), 100) << "the background";
    EXPECT_GT(Count(shot, band, RGB(0, 0, 0)), 3) << "the text";
  }

  // A new colour shows at the next tip, and a tip made again keeps it.
  tip_.SetBackColor(RGB(0, 0, 255));
  // SetBackColor changes the brush but paints nothing; this call fills the window with it.
  tip_.ShowTip("kh", "H", POINT{120, 140});
  EXPECT_GT(Count(TipPixels(), letter, RGB(0, 0, 255)), 100);
  tip_.Destroy();
  // Destroy leaves the colour fields as they are, and with no settings file Create builds the
  // colour from them again.
  ASSERT_TRUE(tip_.Create("", frame_, "DejaVu Sans", "HINtarv0"));
  EXPECT_EQ(tip_.GetBackColor(), RGB(0, 0, 255));
}

}  // namespace
