// The status windows in the platform's window system, worked headless through
// the same input a user gives: their layout, texts and progress, Cancel by a
// click or the Esc key, and the rich window's sliding pictures.
#include <signal.h>

#include <cstring>
#include <filesystem>

#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/gdi.h"
#include "platform/paint/paint.h"
#include "platform/stdctl.h"
#include "setup_support.h"

namespace setuptest {
namespace {

namespace wnd = platform::wnd;

class StatusWindowTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    wnd::Reset();
  }
  void TearDown() override {
    wnd::Reset();
    SetupTest::TearDown();
  }
  // A child's rectangle in its parent's client area.
  static RECT Placed(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, GetParent(child), corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  static void ExpectPlaced(HWND parent, int id, RECT expected) {
    HWND child = GetDlgItem(parent, id);
    ASSERT_NE(child, nullptr) << id;
    RECT r = Placed(child);
    EXPECT_EQ(r.left, expected.left) << id;
    EXPECT_EQ(r.top, expected.top) << id;
    EXPECT_EQ(r.right, expected.right) << id;
    EXPECT_EQ(r.bottom, expected.bottom) << id;
  }
  static void ExpectCentred(HWND window, int width, int height) {
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    HDC dc = GetDC(window);
    EXPECT_EQ(r.left, (GetDeviceCaps(dc, HORZRES) - width) / 2);
    EXPECT_EQ(r.top, (GetDeviceCaps(dc, VERTRES) - height) / 2);
    ReleaseDC(window, dc);
  }
};

TEST(ProgressFigures, RateAndTimeLeft) {
  const struct {
    int done, total;
    double seconds;
    const char* figures;
  } cases[] = {
      {102400, 409600, 10, "10.0 KB/s, 30 s left"},
      {51200, 60416, 2, "25.0 KB/s, 0 s left"},
      {409600, 409600, 20, "20.0 KB/s"},  // done: no time left to tell
      {0, 409600, 5, ""},                 // nothing arrived yet
      {100, 0, 5, ""},                    // no size known
      {100, 200, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressFigures(c.done, c.total, c.seconds), c.figures) << c.done;
}

// The plain window as the update drives it: hidden until shown, its texts,
// a range in bytes past 16 bits, the rate beside the button, and Cancel.
TEST_F(StatusWindowTest, ThePlainWindowShowsTheUpdateAndCancels) {
  StatusWindow status(nullptr);
  HWND w = status.window();
  ASSERT_NE(w, nullptr);
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  EXPECT_STREQ(cls, "StatusWindow");
  EXPECT_FALSE(status.visible());
  ExpectCentred(w, 400, 120);
  ExpectPlaced(w, kStatusProgressId, {50, 40, 350, 50});
  ExpectPlaced(w, kStatusTextId, {50, 10, 350, 40});
  ExpectPlaced(w, kStatusCancelId, {300, 60, 350, 80});

  status.SetTitle("Suite - Rovamel");
  status.ShowWindow();
  EXPECT_TRUE(status.visible());
  EXPECT_EQ(status.title(), "Suite - Rovamel");
  status.SetText("Synchronizing spell ... \r 102400 bytes of 409600 downloaded");
  status.SetRange(409600);
  status.SetPos(102400);
  EXPECT_EQ(status.range(), 409600);
  EXPECT_EQ(status.pos(), 102400);
  EXPECT_EQ(status.text(), "Synchronizing spell ... \r 102400 bytes of 409600 downloaded");
  std::string figures = status.figures();
  EXPECT_NE(figures.find(" KB/s, "), std::string::npos) << figures;
  EXPECT_NE(figures.find(" s left"), std::string::npos) << figures;
  // A new range starts the bar and the figures again.
  status.SetRange(1000);
  EXPECT_EQ(status.pos(), 0);
  EXPECT_EQ(status.figures(), "");
  status.SetPos(250);
  wnd::PumpMessages();
  // The bar is a quarter full: its colour at the start, the background after.
  platform::Pixels p = wnd::Snapshot(w);
  POINT bar{60, 45}, empty{300, 45};
  ClientToScreen(w, &bar);
  ClientToScreen(w, &empty);
  RECT frame;
  GetWindowRect(w, &frame);
  EXPECT_NE(p.At(bar.x - frame.left, bar.y - frame.top), p.At(empty.x - frame.left, empty.y - frame.top));
  platform::paint::SavePng(platform::paint::PaintScreen(), (fs::temp_directory_path() / "vorpel-status.png").string());

  // Cancel clicked: the cancel query answers it.
  EXPECT_EQ(status.PumpMessages(), 0);
  wnd::Click(GetDlgItem(w, kStatusCancelId), 10, 10);
  EXPECT_EQ(status.PumpMessages(), 1);
}

// Esc is Cancel; the cancel is the process's: a new window keeps it until
// the user takes it back.
TEST_F(StatusWindowTest, EscIsCancelAndANewWindowKeepsIt) {
  for (bool rich : {false, true}) {
    std::unique_ptr<StatusWindow> status =
        rich ? std::make_unique<RichStatusWindow>(nullptr, 0) : std::make_unique<StatusWindow>(nullptr);
    EXPECT_EQ(status->PumpMessages(), rich ? 1 : 0) << rich;  // the first window's Esc still counts
    TakeBackCancel();
    EXPECT_EQ(status->PumpMessages(), 0) << rich;
    status->ShowWindow();
    SetFocus(GetDlgItem(status->window(), kStatusCancelId));
    wnd::TypeKeys("\x1b");
    EXPECT_EQ(status->PumpMessages(), 1) << rich;
  }
}

// The interrupt key and the end signal are the cancel while a holder lives,
// with no window at all (a program entry between two runs), and a window
// made after them keeps it; after the last holder they are what they were.
// Both reach one handler: a run signalled in a process shows one signal's
// path for both (the process tests give each phase one of them in turn).
TEST_F(StatusWindowTest, ASignalWithNoWindowIsTheCancel) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  {
    CancelSignals held;
    struct sigaction interrupt {}, end {};
    sigaction(SIGINT, nullptr, &interrupt);
    sigaction(SIGTERM, nullptr, &end);
    EXPECT_EQ(interrupt.sa_handler, end.sa_handler);
    EXPECT_NE(end.sa_handler, before.sa_handler);
  }
  for (int signal : {SIGINT, SIGTERM}) {
    TakeBackCancel();
    {
      CancelSignals held;
      raise(signal);
      EXPECT_EQ(g_bCancelPressed.load(), 1) << strsignal(signal);
      StatusWindow status(nullptr);
      EXPECT_EQ(status.PumpMessages(), 1) << strsignal(signal);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << strsignal(signal);
  }
  TakeBackCancel();
}

// A question the program waits on closes as its Cancel when the cancel is
// given meanwhile: the interrupt key or the end signal, and every question
// after it too (nobody is asked anything more) until the cancel is taken
// back; the window's Cancel, clicked beside a box, closes that box, and a
// question asked after it (whether to retry the download it cancelled) is
// the user's.
TEST_F(StatusWindowTest, TheCancelClosesTheQuestionOnScreen) {
  platform::forms::Script script;
  platform::forms::App().SetInput(&script);
  platform::SetMessageBoxesInteractive(true);
  for (int signal : {SIGINT, SIGTERM}) {
    TakeBackCancel();
    CancelSignals held;
    script.Do([signal] { raise(signal); });
    EXPECT_EQ(MessageBoxA(nullptr, "Retry?", "Suite", MB_RETRYCANCEL), IDCANCEL) << strsignal(signal);
    script.Do([] { wnd::TypeKeys("\r"); });
    EXPECT_EQ(MessageBoxA(nullptr, "Keep newer files?", "Suite", MB_YESNO), IDNO) << strsignal(signal);
    EXPECT_EQ(script.Remaining(), 1u) << strsignal(signal);
    TakeBackCancel();
    EXPECT_EQ(MessageBoxA(nullptr, "Retry?", "Suite", MB_RETRYCANCEL), IDRETRY) << strsignal(signal);
  }
  StatusWindow status(nullptr);
  status.ShowWindow();
  HWND cancel = GetDlgItem(status.window(), kStatusCancelId);
  script.Do([cancel] { wnd::Click(cancel, 10, 10); });
  EXPECT_EQ(MessageBoxA(nullptr, "Retry?", "Suite", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(g_bCancelPressed.load(), 1);
  script.Do([] { wnd::TypeKeys("\r"); });
  EXPECT_EQ(MessageBoxA(nullptr, "Retry the download?", "Suite", MB_RETRYCANCEL), IDRETRY);
  platform::ClearMessageBoxes();
  platform::forms::App().SetInput(nullptr);
  TakeBackCancel();
}

// The rich window: its own frame and controls, the pictures the language
// number picks, and the pictures sliding on: one language's over and over,
// or all of them in turn.
TEST_F(StatusWindowTest, TheRichWindowSlidesThePicturesTheLanguagePicks) {
  const std::vector<int> all = {116, 124, 129, 127, 128, 120, 125, 122, 123, 121, 126};
  const struct {
    int language;
    std::vector<int> pictures;
  } cases[] = {{3, {129}}, {1, {116}}, {11, {126}}, {0, all}, {-2, all}, {12, all}};
  for (const auto& c : cases) {
    RichStatusWindow rich(nullptr, c.language);
    EXPECT_EQ(rich.pictures(), c.pictures) << c.language;
  }

  RichStatusWindow rich(nullptr, 0);
  HWND w = rich.window();
  ExpectCentred(w, 410, 140);
  EXPECT_EQ(rich.title(), "Indian Language Resource Installation");
  ExpectPlaced(w, kStatusProgressId, {50, 30, 370, 50});
  ExpectPlaced(w, kStatusCancelId, {320, 60, 370, 80});
  RECT client;
  GetClientRect(w, &client);
  ExpectPlaced(w, kStatusTextId, {50, client.bottom - 20, 370, client.bottom});
  rich.ShowWindow();
  // Ten pixels a pass until the picture has crossed the face, then the next.
  int passes = client.right / 10 + 1;
  for (int i = 0; i < 5; ++i) rich.DrawStep();
  EXPECT_EQ(rich.x(), 50);
  EXPECT_EQ(rich.current(), 116);
  // The picture is drawn where it stands: something other than the
  // background in its middle row.
  platform::Pixels p = wnd::Snapshot(w);
  POINT at{50, client.bottom / 2};
  ClientToScreen(w, &at);
  RECT frame;
  GetWindowRect(w, &frame);
  bool inked = false;
  for (int dx = 0; dx < 120; ++dx)
    inked = inked || p.At(at.x - frame.left + dx, at.y - frame.top) != 0xFFFFFFFFu;
  EXPECT_TRUE(inked);
  platform::paint::SavePng(platform::paint::PaintScreen(), (fs::temp_directory_path() / "vorpel-rich.png").string());
  for (int i = 5; i < passes; ++i) rich.DrawStep();
  rich.DrawStep();
  EXPECT_EQ(rich.x(), 0);
  EXPECT_EQ(rich.current(), 124);

  RichStatusWindow one(nullptr, 3);
  for (int i = 0; i < 3 * passes; ++i) one.DrawStep();
  EXPECT_EQ(one.current(), 129);
}

}  // namespace
}  // namespace setuptest
