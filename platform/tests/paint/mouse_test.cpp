// The controls under a real mouse in the real window (Xvfb): presses, moves
// with the button held and releases sent to the SDL2 window as the desktop
// sends them, answered as standard controls answer them. Skipped without
// Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live_window.h"
#include "probe.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/window.h"

namespace {

using namespace platform::forms;
using platform::paint::Rect;
using platform::paint::ScreenRect;

// The mouse as the desktop reports it, at points of the screen.
struct Mouse {
  uint8_t clicks = 1;
  void Send(Uint32 type, int sx, int sy, bool held) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    int x = 0, y = 0;
    platform::window::ScreenToWindow(sx, sy, &x, &y);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window ? SDL_GetWindowID(window) : 0;
      e.motion.state = held ? SDL_BUTTON_LMASK : 0;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = window ? SDL_GetWindowID(window) : 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = clicks;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void Down(int x, int y) { Send(SDL_MOUSEBUTTONDOWN, x, y, true); }
  void Move(int x, int y) { Send(SDL_MOUSEMOTION, x, y, true); }
  void Up(int x, int y) { Send(SDL_MOUSEBUTTONUP, x, y, false); }
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    clicks = 2;
    Click(x, y);
    clicks = 1;
  }
};

int MidX(const Rect& r) { return r.x + r.w / 2; }
int MidY(const Rect& r) { return r.y + r.h / 2; }

void CloseWindow() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

class FrmMouse : public Form {
 public:
  FrmMouse() : Form("frmMouse") {
    cmdOk.MouseDown = [this](int16_t, int16_t, float, float) { heard.push_back("down"); };
    cmdOk.MouseMove = [this](int16_t, int16_t, float, float) {
      heard.push_back(cmdOk.Down() ? "move in" : "move out");
    };
    cmdOk.MouseUp = [this](int16_t, int16_t, float, float) { heard.push_back("up"); };
    cmdOk.Click = [this] { heard.push_back("click"); };
    bar.Change = [this] { values.push_back(bar.Value()); };
    lstRivers.Click = [this] { picked.push_back(lstRivers.ListIndex()); };
    lstRivers.DblClick = [this] { ++doubles; };
    chkSound.Click = [this] { checks.push_back(chkSound.Value()); };
  }
  PictureButton cmdOk{this, "cmdOk"};
  VScrollBar bar{this, "bar"};
  ListBox lstRivers{this, "lstRivers"}, lstLong{this, "lstLong"};
  TextBox txtName{this, "txtName"};
  CheckBox chkSound{this, "chkSound"};
  OptionButton optA{this, "optA"}, optB{this, "optB"};
  std::vector<std::string> heard;
  std::vector<int> values, picked, checks;
  int doubles = 0;

 protected:
  void Design() override {
    WindowState(vbMaximized);
    cmdOk.Move(1500, 600, 1500, 450);
    cmdOk.Caption("OK");
    bar.Move(4500, 600, 255, 3000);
    bar.Min(0);
    bar.Max(100);
    bar.SmallChange(1);
    bar.LargeChange(10);
    bar.Value(50);
    lstRivers.Move(6000, 600, 2400, 3000);
    for (const char* r : {"Ganga", "Yamuna", "Kaveri", "Narmada", "Godavari"}) lstRivers.AddItem(r);
    lstLong.Move(1500, 1500, 2400, 1500);
    for (int i = 1; i <= 40; ++i) lstLong.AddItem("Entry " + std::to_string(i));
    txtName.Move(1500, 4500, 3000, 360);
    txtName.Text("Kabir Das");
    chkSound.Move(1500, 5400, 2000, 300);
    chkSound.Caption("Sound");
    optA.Move(4500, 5400, 1500, 300);
    optA.Caption("A");
    optB.Move(6500, 5400, 1500, 300);
    optB.Caption("B");
    optA.Value(true);
  }
};

using MouseTest = painttest::LiveWindow;

// A button goes down at the press and shows pressed in while the pointer is
// over it; dragged off and back it still clicks on the release; dragged off
// and released outside it clicks nothing, though it hears its release.
TEST_F(MouseTest, AButtonClicksOnlyWhenReleasedOverIt) {
  FrmMouse f;
  f.Load();
  Rect b = ScreenRect(f.cmdOk);
  Mouse m;
  m.Down(MidX(b), MidY(b));
  m.Move(MidX(b) + 2, MidY(b));
  m.Move(b.x + b.w + 40, MidY(b));
  m.Move(MidX(b), MidY(b));
  m.Up(MidX(b), MidY(b));
  m.Down(MidX(b), MidY(b));
  m.Move(b.x + b.w + 40, MidY(b));
  m.Up(b.x + b.w + 40, MidY(b));
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  f.Show(vbModal);
  EXPECT_EQ(f.heard, (std::vector<std::string>{"down", "move in", "move out", "move in", "up", "click", "down",
                                               "move out", "up"}));
  EXPECT_FALSE(f.cmdOk.Down());
}

// The scroll bar steps by SmallChange on its arrows and by LargeChange on
// its track, its thumb follows the pointer to the end it is dragged to, and
// keys reach it once a click gave it the focus.
TEST_F(MouseTest, TheScrollBarAnswersItsArrowsTrackAndThumb) {
  FrmMouse f;
  f.Load();
  Rect r = ScreenRect(f.bar);
  // Its arrows are its top and bottom squares; the thumb (a square) shows
  // the value 50 half way down the track between them.
  const int x = MidX(r), a = std::min(r.w, r.h / 3);
  Mouse m;
  m.Click(x, r.y + 2);                // up arrow: 49
  m.Click(x, r.y + r.h - 2);          // down arrow: 50
  m.Click(x, r.y + a + 2);            // track above the thumb: 40
  m.Click(x, r.y + r.h - a - 2);      // track below it: 50
  const int thumb = r.y + a + (r.h - 3 * a) / 2 + a / 2;
  m.Down(x, thumb);
  m.Move(x, thumb + 5);
  m.Move(x, r.y + r.h + 200);         // far past the end: 100
  m.Up(x, r.y + r.h + 200);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.state = SDL_PRESSED;
  k.key.keysym.scancode = SDL_SCANCODE_HOME;
  k.key.keysym.sym = SDLK_HOME;
  SDL_PushEvent(&k);                  // 0
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  f.Show(vbModal);
  ASSERT_GE(f.values.size(), 6u);
  EXPECT_EQ(std::vector<int>(f.values.begin(), f.values.begin() + 4), (std::vector<int>{49, 50, 40, 50}));
  for (size_t i = 4; i + 2 < f.values.size(); ++i) EXPECT_GT(f.values[i + 1], f.values[i]) << "the thumb went back";
  EXPECT_EQ(f.values[f.values.size() - 2], 100);
  EXPECT_EQ(f.values.back(), 0);
}

// A list box selects the entry pressed on and follows the pointer held down
// over its entries; a double click on an entry is one DblClick.
TEST_F(MouseTest, AListSelectsAtThePressFollowsTheDragAndTakesDoubleClicks) {
  FrmMouse f;
  f.Load();
  Rect r = ScreenRect(f.lstRivers);
  // The rows where the user sees the entries' names.
  f.Show();
  std::vector<painttest::Span> rows =
      painttest::Rows(platform::paint::PaintScreen(), {r.x + 4, r.y + 2, r.w / 2, r.h - 4}, painttest::Dark);
  ASSERT_EQ(rows.size(), 5u);
  auto rowY = [&](int i) { return rows[static_cast<size_t>(i)].Middle(); };
  const int x = r.x + 20;
  Mouse m;
  m.Down(x, rowY(1));
  m.Move(x, rowY(2));
  m.Move(x, rowY(3));
  m.Up(x, rowY(3));
  m.DoubleClick(x, rowY(0));
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  App().Run();
  EXPECT_EQ(f.picked, (std::vector<int>{1, 2, 3, 0, 0}));
  EXPECT_EQ(f.doubles, 1);
}

// A list whose entries do not all fit scrolls as its bar's thumb is dragged:
// to the last page when dragged past the bar's end, back to the first when
// dragged past its top; the selection stays as it was.
TEST_F(MouseTest, AListScrollsAsItsThumbIsDragged) {
  FrmMouse f;
  f.Load();
  Rect r = ScreenRect(f.lstLong);
  // The bar lies along the right edge inside the border, its thumb below the
  // up arrow (a square as wide as the bar) while the first entry shows.
  const int x = r.x + r.w - 2 - 8, arrow = 16;
  std::vector<int> tops;
  f.lstLong.MouseUp = [&](int16_t, int16_t, float, float) { tops.push_back(f.lstLong.TopIndex()); };

  Mouse m;
  m.Down(x, r.y + 2 + arrow + 2);
  m.Move(x, r.y + r.h / 2);
  m.Move(x, r.y + r.h + 300);
  m.Up(x, r.y + r.h + 300);
  m.Down(x, r.y + r.h - 2 - arrow - 3);
  m.Move(x, r.y - 300);
  m.Up(x, r.y - 300);
  int selected = 0;
  platform::window::SetCloseHandler([&] {
    selected = f.lstLong.ListIndex();
    f.Unload();
  });
  CloseWindow();
  f.Show(vbModal);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_GT(tops[0], 20);
  EXPECT_EQ(tops[1], 0);
  EXPECT_EQ(selected, -1);
}

// A text box puts its caret where it is clicked: before the first letter
// at its left edge, after the last past the text's end, between two letters
// inside the text; a drag from its left edge to past the end selects all.
TEST_F(MouseTest, ATextBoxPutsItsCaretWhereItIsClickedAndSelectsByDragging) {
  FrmMouse f;
  f.Load();
  Rect r = ScreenRect(f.txtName);
  const int n = static_cast<int>(f.txtName.Text().size());
  std::vector<int> carets;
  f.txtName.MouseUp = [&](int16_t, int16_t, float, float) {
    carets.push_back(f.txtName.SelStart());
    carets.push_back(f.txtName.SelLength());
  };
  Mouse m;
  m.Click(r.x + r.w - 4, MidY(r));
  m.Click(r.x + 2, MidY(r));
  m.Click(r.x + 20, MidY(r));
  m.Down(r.x + 2, MidY(r));
  m.Move(r.x + r.w / 2, MidY(r));
  m.Move(r.x + r.w - 4, MidY(r));
  m.Up(r.x + r.w - 4, MidY(r));
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  f.Show(vbModal);
  ASSERT_EQ(carets.size(), 8u);
  EXPECT_EQ(carets[0], n);
  EXPECT_EQ(carets[1], 0);
  EXPECT_EQ(carets[2], 0);
  EXPECT_GT(carets[4], 0);
  EXPECT_LT(carets[4], n);
  EXPECT_EQ(carets[6], 0);
  EXPECT_EQ(carets[7], n);
}

// A check box toggles at each click on it, an option button is chosen by
// one, and a press dragged off either changes nothing.
TEST_F(MouseTest, CheckAndOptionBoxesChangeOnAClickOnly) {
  FrmMouse f;
  f.Load();
  Rect c = ScreenRect(f.chkSound), o = ScreenRect(f.optB);
  Mouse m;
  m.Click(MidX(c), MidY(c));
  m.Click(MidX(c), MidY(c));
  m.Down(MidX(c), MidY(c));
  m.Move(MidX(c), c.y - 30);
  m.Up(MidX(c), c.y - 30);
  m.Down(MidX(o), MidY(o));
  m.Move(MidX(o), o.y + o.h + 40);
  m.Up(MidX(o), o.y + o.h + 40);
  bool bAfterDrag = true;
  f.optB.MouseUp = [&](int16_t, int16_t, float, float) { bAfterDrag = f.optB.Value(); };
  m.Click(MidX(o), MidY(o));
  bool a = true, b = false;
  // Read before the screen unloads (a read after it would load it afresh).
  platform::window::SetCloseHandler([&] {
    a = f.optA.Value();
    b = f.optB.Value();
    f.Unload();
  });
  CloseWindow();
  f.Show(vbModal);
  EXPECT_EQ(f.checks, (std::vector<int>{1, 0}));
  EXPECT_FALSE(bAfterDrag);
  EXPECT_TRUE(b);
  EXPECT_FALSE(a);
}

}  // namespace
