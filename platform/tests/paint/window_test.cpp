// The real window under a virtual display: key and mouse events sent to the
// SDL2 window reach the controls of the shown screen, and the form's pointer
// is the window's. Skipped without Xvfb.
#include <SDL.h>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "live_window.h"
#include "platform/data_file.h"
#include "picture_files.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/window.h"
#include "probe.h"

namespace {

using namespace platform::forms;

class FrmSignIn : public Form {
 public:
  FrmSignIn() : Form("frmSignIn") { cmdOk.Click = [this] { ++okClicks; }; }
  PictureButton cmdOk{this, "cmdOk"};
  TextBox txtName{this, "txtName"};
  int okClicks = 0;
  std::string typed;
  void Form_Unload() override { typed = txtName.Text(); }

 protected:
  void Design() override {
    WindowState(vbMaximized);
    cmdOk.Move(1500, 1500, 1500, 450);
    cmdOk.Caption("OK");
    txtName.Move(1500, 3000, 3000, 360);
  }
};

void Key(SDL_Scancode sc, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// The window's close button, as the window manager reports it.
void CloseWindow() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void Click(const platform::paint::Rect& r, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  int x = 0, y = 0;
  platform::window::ScreenToWindow(r.x + r.w / 2, r.y + r.h / 2, &x, &y);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.windowID = window ? SDL_GetWindowID(window) : 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

using WindowTest = painttest::LiveWindow;

TEST_F(WindowTest, TypedKeysAndClicksReachTheScreen) {
  FrmSignIn f;
  f.Load();
  f.cmdOk.SetFocus();
  // The user clicks the name box, types a name with Shift and Caps Lock,
  // corrects a letter, presses OK and closes the screen with Alt+F4.
  Click(platform::paint::ScreenRect(f.txtName));
  Key(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  Key(SDL_SCANCODE_R, KMOD_LSHIFT);
  for (SDL_Scancode sc : {SDL_SCANCODE_A, SDL_SCANCODE_M, SDL_SCANCODE_X, SDL_SCANCODE_BACKSPACE,
                          SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_K})
    Key(sc);
  Key(SDL_SCANCODE_1, KMOD_LSHIFT);
  Click(platform::paint::ScreenRect(f.cmdOk));
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  f.Show(vbModal);

  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.typed, "Rama K!");
  EXPECT_EQ(f.okClicks, 1);
  EXPECT_TRUE(platform::paint::Screenshot(std::string(getenv("TARVO_ROOT")) + "/shot.png"));
}

class FrmMenu : public Form {
 public:
  FrmMenu() : Form("frmMenu") {
    lbrMenu.ItemClick = [this](int group, int item) { clicked.push_back({group, item}); };
  }
  ListBar lbrMenu{this, "lbrMenu"};
  std::vector<std::pair<int, int>> clicked;
  int groupAtClose = -1;
  void Form_Unload() override { groupAtClose = lbrMenu.CurrentGroup(); }

 protected:
  void Design() override {
    WindowState(vbMaximized);
    lbrMenu.Move(1500, 1500, 2400, 4500);
    lbrMenu.BackColor(Rgb(0, 128, 128));
  }
};

TEST_F(WindowTest, ClickOnAListBarLinePicksItsItemOrGroup) {
  FrmMenu f;
  int lessons = f.lbrMenu.AddGroup("L", "Lessons");
  for (const char* item : {"Home row", "Top row", "Bottom row"}) f.lbrMenu.AddItem(lessons, item, item);
  f.lbrMenu.AddGroup("T", "Tests");
  f.Show();
  // Where the user sees the third item and the other group's header.
  platform::paint::Rect r = platform::paint::ScreenRect(f.lbrMenu);
  platform::paint::Image im = platform::paint::PaintScreen();
  std::vector<painttest::Span> bands =
      painttest::Rows(im, {r.x + 2, r.y, 1, r.h}, [](uint32_t c) { return c != 0x008080; });
  std::vector<painttest::Span> items =
      painttest::Rows(im, {r.x + 4, bands.front().last + 1, r.w - 8, bands.back().first - bands.front().last - 1},
                      painttest::Dark, 3);
  ASSERT_EQ(bands.size(), 2u);
  // The bar has the keys: its first item is framed by the focus mark's lines
  // above and below its caption, then the other two captions.
  ASSERT_EQ(items.size(), 5u);
  Click({r.x, items[4].Middle(), r.w, 1});
  Click({r.x, bands.back().Middle(), r.w, 1});
  platform::window::SetCloseHandler([&f] { f.Unload(); });
  CloseWindow();
  App().Run();
  EXPECT_EQ(f.clicked, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(f.groupAtClose, 1);
}

// The window loop's wake-ups and repaints, as its observer reports them.
struct LoopSteps {
  static inline int wakes = 0, repaints = 0;
  static void Count(const char* what) { ++(std::string(what) == "wake" ? wakes : repaints); }
};

class FrmKeys : public Form {
 public:
  FrmKeys() : Form("frmKeys") {
    txtName.KeyDown = [this](int16_t& code, int16_t shift) { keys.push_back({code, shift}); };
    tmrFirst.Tick = [this] {
      tmrFirst.Enabled(false);
      first = {LoopSteps::wakes, LoopSteps::repaints};
    };
    tmrLast.Tick = [this] {
      last = {LoopSteps::wakes, LoopSteps::repaints};
      Unload();
    };
  }
  TextBox txtName{this, "txtName"};
  Timer tmrFirst{this, "tmrFirst"}, tmrLast{this, "tmrLast"};
  std::vector<std::pair<int, int>> keys;
  std::pair<int, int> first{-1, -1}, last{-1, -1};  // wakes, repaints at each tick

 protected:
  void Design() override {
    WindowState(vbMaximized);
    txtName.Move(1500, 1500, 3000, 360);
  }
};

// Alt+F4 reaches the screen as a key (its own handlers decide); the window's
// close button runs the close handler, and ends the program without one.
TEST_F(WindowTest, AltF4IsAKeyAndTheCloseButtonEnds) {
  FrmKeys f;
  Key(SDL_SCANCODE_F4, KMOD_LALT);
  CloseWindow();
  f.Show(vbModal);
  EXPECT_EQ(f.keys, (std::vector<std::pair<int, int>>{{115, kAltMask}}));
  EXPECT_TRUE(App().Ended());
}

// A screen that only waits sleeps and draws nothing: between its two timer
// ticks, three seconds apart, the loop wakes once (for the second tick) and
// draws at most once (what the first tick's handling left to draw), however
// busy the machine is. Counted by the loop's own observer, not by time.
TEST_F(WindowTest, AnIdleScreenDoesNotUseTheProcessor) {
  platform::window::SetLoopObserver(LoopSteps::Count);
  FrmKeys f;
  f.Load();
  f.tmrFirst.Interval(500);
  f.tmrLast.Interval(3500);
  f.Show(vbModal);
  platform::window::SetLoopObserver(nullptr);
  ASSERT_GE(f.first.first, 0) << "the first tick never came";
  EXPECT_LE(f.last.first - f.first.first, 1) << "wake-ups while idle";
  EXPECT_LE(f.last.second - f.first.second, 1) << "repaints while idle";
}

class FrmPointer : public Form {
 public:
  FrmPointer() : Form("frmPointer") {}

 protected:
  void Design() override { WindowState(vbMaximized); }
};

TEST_F(WindowTest, TheFormsPointerIsTheWindowsPointer) {
  testsupport::WriteText(Path("hand.cur"), painttest::Cur());
  testsupport::WriteText(Path("broken.cur"), painttest::Cur().substr(0, 30));
  FrmPointer f;
  f.Show();
  auto pointer = [&](int kind, const std::string& icon) {
    f.MousePointer(kind);
    f.MouseIcon(LoadPicture(icon.empty() ? "" : Path(icon)));
    platform::window::Present();
    return SDL_GetCursor();
  };
  SDL_Cursor* arrow = pointer(0, "");
  SDL_Cursor* hand = pointer(99, "hand.cur");
  SDL_Cursor* wait = pointer(11, "");
  EXPECT_NE(hand, arrow);
  EXPECT_NE(wait, arrow);
  EXPECT_NE(wait, hand);
  EXPECT_EQ(pointer(99, "hand.cur"), hand);  // made once
  EXPECT_EQ(pointer(99, "broken.cur"), arrow);
  EXPECT_EQ(pointer(0, ""), arrow);
  // The broken file mended under the same name is a pointer again.
  testsupport::WriteText(Path("broken.cur"), painttest::Cur());
  EXPECT_NE(pointer(99, "broken.cur"), arrow);
}

// A pointer file that cannot be drawn is told once by name, and the arrow
// stands in its place: one cut short when it is loaded, one that passes the
// check and that its decoder refuses (its entry says 8 x 8 of an image of
// 4 x 4) at the next turn after the window was shown with it.
TEST_F(WindowTest, APointerFileThatCannotBeDrawnIsToldOnceByName) {
  std::vector<std::pair<std::string, std::string>> told;
  platform::ForgetToldDataFaults();
  platform::SetDataFaultTeller([&](const std::string& path, const std::string& what) { told.emplace_back(path, what); });
  std::string otherSize = painttest::Cur();
  otherSize[6] = otherSize[7] = 8;
  testsupport::WriteText(Path("cut.cur"), painttest::Cur().substr(0, 100));
  testsupport::WriteText(Path("other_size.cur"), otherSize);
  FrmPointer f;
  f.Show();
  platform::window::Present();
  SDL_Cursor* arrow = SDL_GetCursor();
  struct Case {
    const char* name;
    bool atLoading;
    const char* words;
  };
  for (const Case& c : {Case{"cut.cur", true, "cut short"}, Case{"other_size.cur", false, "its decoder cannot read it"}}) {
    SCOPED_TRACE(c.name);
    told.clear();
    f.MousePointer(99);
    f.MouseIcon(LoadPicture(Path(c.name)));
    EXPECT_EQ(told.size(), c.atLoading ? 1u : 0u);
    for (int i = 0; i < 2; ++i) {
      platform::window::Present();
      DoEvents();
    }
    EXPECT_EQ(SDL_GetCursor(), arrow);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, Path(c.name));
    EXPECT_NE(told[0].second.find(c.words), std::string::npos) << told[0].second;
  }
  platform::SetDataFaultTeller({});
  platform::ForgetToldDataFaults();
}

// A display named that nobody serves is no window, though SDL would open one
// that shows nothing (its offscreen driver) rather than fail.
TEST(WindowOpen, ADisplayNamedThatDoesNotAnswerIsNoWindow) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", {}}};
  for (Saved& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v;
  int unserved = 4000;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unserved))) ++unserved;
  setenv("DISPLAY", (":" + std::to_string(unserved)).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  const bool opened = platform::window::Open(&error);
  if (opened) platform::window::Close();
  for (const Saved& s : saved)
    if (s.value) setenv(s.name, s.value->c_str(), 1);
    else unsetenv(s.name);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error.rfind("no display for the window", 0), 0u) << error;
}

// A window opens on a display whose only client it is, as under xvfb-run,
// each time it is opened. Such a server starts over when its last client
// leaves, dropping whoever connects meanwhile: the window closed just before,
// or the connection that asked whether the display answers and left. Opening
// then was "x11 not available" now and then; many opens in a row, as the race
// is won more often than lost.
class FirstClient : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    App().Reset();
  }
  void TearDown() override {
    App().Reset();
    TempRoot::TearDown();
  }
};

TEST_F(FirstClient, TheWindowOpensEachTimeOnADisplayOfItsOwn) {
  const std::string xvfb = painttest::FindXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  constexpr int kOpens = 24;
  painttest::VirtualDisplay display(xvfb);
  ASSERT_FALSE(display.Display().empty());
  painttest::UseDisplay(display.Display());
  int failed = 0;
  std::string firstError;
  for (int round = 0; round < kOpens; ++round) {
    std::string error;
    if (platform::window::Open(&error)) {
      platform::window::Close();
    } else {
      ++failed;
      if (firstError.empty()) firstError = error;
    }
  }
  EXPECT_EQ(failed, 0) << "of " << kOpens << "; first: " << firstError;
}

}  // namespace
