#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "forms_fixture.h"
#include "platform/messages.h"
#include "platform/program.h"
#include "platform/wnd.h"

namespace formstest {
namespace {

std::vector<std::string> g_log;

class frmChild : public Form {
 public:
  frmChild() : Form("frmChild") { cmdClose.Click = [this] { cmdClose_Click(); }; }
  PictureButton cmdClose{this, "cmdClose"};
  Label lblInfo{this, "lblInfo"};
  void Form_Load() override { g_log.push_back("child load"); }
  void Form_Activate() override { g_log.push_back("child activate"); }
  void Form_Unload() override { g_log.push_back("child unload"); }
  void cmdClose_Click() {
    Unload();
    // Still running after the unload: these writes must not load the form again.
    lblInfo.Caption("after unload");
    g_log.push_back("still running, loaded=" + std::to_string(IsLoaded()));
  }

 protected:
  void Design() override { lblInfo.Caption("design"); }
};

class frmMain : public Form {
 public:
  frmMain() : Form("frmMain") {
    cmdOpen.Click = [this] { child.Show(vbModal); };
    tmrClock.Tick = [this] { tmrClock_Timer(); };
  }
  frmChild child;
  PictureButton cmdOpen{this, "cmdOpen"};
  Timer tmrClock{this, "tmrClock"};
  std::vector<uint32_t> ticks;
  int reenterTicks = 0;
  void Form_Load() override { g_log.push_back("main load"); }
  void Form_Activate() override { g_log.push_back("main activate"); }
  void Form_Unload() override { g_log.push_back("main unload"); }
  void tmrClock_Timer() {
    ticks.push_back(App().Now());
  }

 protected:
  void Design() override {
    tmrClock.Interval(1000);
    tmrClock.Enabled(false);
  }
};

class Lifecycle : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    g_log.clear();
  }
};

TEST_F(Lifecycle, FirstTouchLoadsHiddenWithDesignValues) {
  frmChild f;
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.lblInfo.Caption(), "design");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(g_log, (std::vector<std::string>{"child load"}));
}

TEST_F(Lifecycle, ModalShowRunsUntilUnloadAndReloadsAfresh) {
  frmChild f;
  script.Click(f.cmdClose);
  f.Show(vbModal);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(g_log, (std::vector<std::string>{"child load", "child activate", "child unload",
                                             "still running, loaded=0"}));
  // The write after the unload was inert; the next touch loads with design values.
  EXPECT_EQ(f.lblInfo.Caption(), "design");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(Lifecycle, ParentActivatesAgainWhenModalChildCloses) {
  frmMain m;
  script.Click(m.cmdOpen).Click(m.child.cmdClose).Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(g_log, (std::vector<std::string>{"main load", "main activate", "child load", "child activate",
                                             "child unload", "still running, loaded=0", "main activate",
                                             "main unload"}));
}

TEST_F(Lifecycle, ModalChildBlocksInputToTheFormBelow) {
  frmMain m;
  // The click on the main form's button while the child is up is dropped.
  script.Click(m.cmdOpen).Click(m.cmdOpen).Click(m.child.cmdClose).Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "child load"), 1);
}

TEST_F(Lifecycle, ScriptUsedUpWhileAFormWaitsIsAnError) {
  frmChild f;
  EXPECT_THROW(f.Show(vbModal), InputExhausted);
}

TEST_F(Lifecycle, EndLeavesEveryLoopWithoutUnloadHandlers) {
  frmMain m;
  script.Click(m.cmdOpen).Do([] { End(); });
  m.Show(vbModal);
  EXPECT_TRUE(App().Ended());
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_FALSE(m.child.IsLoaded());
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "main unload"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "child unload"), 0);
}

// End given where no loop of the toolkit's is the outermost (the message loop
// of the platform's windows takes the toolkit's events, a window's close
// among them) leaves every loop up to the program's main, which ends with
// the status given for an end, nothing of it passing main.
TEST_F(Lifecycle, EndFromAWindowsMessageLoopEndsTheProgramAtItsMain) {
  bool after = false;
  int status = platform::RunProgram(
      [&] {
        script.Do([] { End(); });
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
        after = true;
        return 5;
      },
      7);
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(after);
  EXPECT_TRUE(App().Ended());
  EXPECT_EQ(platform::RunProgram([] { return 5; }, 7), 5);
}

TEST_F(Lifecycle, TimersTickOnTheVirtualClockAndStopOnUnload) {
  frmMain m;
  script.Do([&] { m.tmrClock.Enabled(true); })
      .Wait(2500)
      .Do([&] { m.tmrClock.Enabled(true); })  // already running: no restart
      .Wait(600)
      .Do([&] { m.tmrClock.Interval(700); })  // restarts the interval
      .Wait(800)
      .Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(m.ticks, (std::vector<uint32_t>{1000, 2000, 3000, 3800}));
  EXPECT_EQ(App().Now(), 3900u);
  EXPECT_FALSE(m.tmrClock.Enabled());  // the touch reloaded it with design values
}

TEST_F(Lifecycle, TickHandlerIsNeverReentered) {
  frmMain m;
  // The tick stays enabled and opens a modal screen; time passing in that
  // screen's loop must not start the same tick again.
  m.tmrClock.Tick = [&] {
    m.ticks.push_back(App().Now());
    ++m.reenterTicks;
    EXPECT_EQ(m.reenterTicks, 1);
    DoEvents();
    if (m.ticks.size() == 1) m.child.Show(vbModal);
    --m.reenterTicks;
  };
  m.tmrClock.Enabled(true);
  script.Wait(1000).Wait(2500).Click(m.child.cmdClose).Wait(100).Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(m.ticks, (std::vector<uint32_t>{1000, 3500}));
}

TEST_F(Lifecycle, TimerThatOpensAModalScreenLeavesTheRestOfTheWaitToIt) {
  frmMain m;
  m.tmrClock.Tick = [&] {
    m.tmrClock.Enabled(false);
    m.child.Show(vbModal);
    m.ticks.push_back(App().Now());
  };
  m.tmrClock.Enabled(true);
  script.Wait(1500).Click(m.child.cmdClose).Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(m.ticks, (std::vector<uint32_t>{1500}));
}

// The input as the desktop window hands it over: each wait is the real time
// of one look for input (the program asleep, or held up by a busy machine),
// and the time a handler keeps the program busy (a sound played to its end)
// is handed out when the toolkit asks for it. real is the real clock.
struct LiveInput : InputSource {
  std::deque<InputEvent> q;
  uint32_t real = 0, untaken = 0;
  InputEvent* Peek() override { return q.empty() ? nullptr : &q.front(); }
  void Pop() override {
    if (q.front().kind == InputEvent::Kind::Wait) real += q.front().ms;
    q.pop_front();
  }
  uint32_t TakeTimePassed() override { return std::exchange(untaken, 0); }
  // A handler busy for ms: the real clock runs on, no look is made.
  void Busy(uint32_t ms) {
    real += ms;
    untaken += ms;
  }
  LiveInput& Look(uint32_t ms) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wait;
    e.ms = ms;
    e.live = true;
    q.push_back(e);
    return *this;
  }
  LiveInput& Do(std::function<void()> f) {
    InputEvent e;
    e.kind = InputEvent::Kind::Action;
    e.action = std::move(f);
    q.push_back(e);
    return *this;
  }
};

// A game's clock of 1500 ms on the real clock: each tick happens when the
// real clock says it is due and the program looks, once however late the
// look (a desktop timer's tick is never made up), and a timer set going in a
// handler counts its interval from that moment, not from the look before.
TEST_F(Lifecycle, ALiveClockTicksOnceALookAndCountsFromWhenTheTimerIsSet) {
  struct Case {
    const char* name;
    std::function<void(frmMain&, LiveInput&)> run;
    std::vector<uint32_t> ticks;  // on the real clock
  };
  const Case cases[] = {
      {"held up for six seconds: one tick, then the interval",
       [](frmMain& m, LiveInput& in) {
         in.Do([&] { m.tmrClock.Enabled(true); }).Look(6000).Look(1500).Look(1500);
       },
       {6000, 7500, 9000}},
      {"a sound of 200 ms played before the clock is set again",
       [](frmMain& m, LiveInput& in) {
         in.Do([&] {
             in.Busy(200);
             m.tmrClock.Enabled(false);
             m.tmrClock.Enabled(true);
           })
             .Look(1500)
             .Look(1500);
       },
       {1700, 3200}},
      {"busy for a second after the clock is set",
       [](frmMain& m, LiveInput& in) {
         in.Do([&] {
             m.tmrClock.Enabled(true);
             in.Busy(1000);
           })
             .Look(500)
             .Look(1500);
       },
       {1500, 3000}},
      {"a handler busy for four intervals, then a tick's look",
       [](frmMain& m, LiveInput& in) {
         in.Do([&] { m.tmrClock.Enabled(true); }).Look(1500).Do([&] { in.Busy(6000); }).Look(1).Look(1500);
       },
       {1500, 7501, 9001}},
      {"its interval changed in a busy handler",
       [](frmMain& m, LiveInput& in) {
         in.Do([&] {
             m.tmrClock.Enabled(true);
             in.Busy(300);
             m.tmrClock.Interval(1200);
           })
             .Look(1200)
             .Look(1200);
       },
       {1500, 2700}},
  };
  for (const Case& c : cases) {
    App().Reset();
    frmMain m;
    LiveInput in;
    m.tmrClock.Interval(1500);
    std::vector<uint32_t> ticks;
    m.tmrClock.Tick = [&] {
      ticks.push_back(in.real);
      EXPECT_EQ(App().Now(), in.real) << c.name << ": the program's clock is not the real one at a tick";
    };
    c.run(m, in);
    in.Do([&] { m.Unload(); });
    App().SetInput(&in);
    m.Show(vbModal);
    EXPECT_EQ(ticks, c.ticks) << c.name;
  }
}

// A key handler that pauses, as an animation does: the pause takes its time
// from the waits in line, timers tick in it, and a key or click that arrives
// meanwhile is handled after the handler, never inside it.
TEST_F(Lifecycle, PauseLetsTimePassAndKeepsInputForAfterTheHandler) {
  frmMain m;
  TextBox box{&m, "txtKeys"};
  std::vector<std::string> seen;
  int depth = 0;
  box.KeyPress = [&](int16_t& k) {
    ++depth;
    EXPECT_EQ(depth, 1) << "a key handled inside another";
    seen.push_back(std::string(1, static_cast<char>(k)) + "@" + std::to_string(App().Now()));
    Pause(300);
    seen.push_back("end@" + std::to_string(App().Now()));
    --depth;
  };
  m.tmrClock.Tick = [&] { seen.push_back("tick@" + std::to_string(App().Now())); };
  m.cmdOpen.Click = [&] { seen.push_back("click@" + std::to_string(App().Now())); };
  script.Do([&] {
          box.SetFocus();
          m.tmrClock.Interval(200);
          m.tmrClock.Enabled(true);
        })
      .Type("a")
      .Wait(1000)  // the pause takes 300 of it, with the tick at 200
      .Type("b")
      .Click(m.cmdOpen)  // waits for b's handler; b's pause ends at once, with the tick due in it
      .Do([&] { seen.push_back("script@" + std::to_string(App().Now())); })
      .Do([&] { m.Unload(); });
  m.Show(vbModal);
  EXPECT_EQ(seen, (std::vector<std::string>{"a@0", "tick@200", "end@300", "tick@400", "tick@600", "tick@800",
                                            "tick@1000", "b@1000", "tick@1300", "end@1300", "click@1300",
                                            "script@1300"}));
}

// A form that closes itself in its activation, as the one-second pause does.
class frmPause : public Form {
 public:
  frmPause() : Form("frmPause") {}
  void Form_Activate() override { Unload(); }
};

TEST_F(Lifecycle, FormUnloadingInItsActivationReturnsAtOnce) {
  frmPause p;
  p.Show(vbModal);
  EXPECT_FALSE(p.IsLoaded());
}

// A menu that unloads itself in its own handler and shows itself again
// (fresh, modally) before that handler returns, as the lesson menus do.
class frmMenu : public Form {
 public:
  frmMenu() : Form("frmMenu") {
    cmdAgain.Click = [this] {
      Unload();
      Show(vbModal);
      g_log.push_back("again returned, loaded=" + std::to_string(IsLoaded()));
    };
    cmdClose.Click = [this] { Unload(); };
  }
  PictureButton cmdAgain{this, "cmdAgain"}, cmdClose{this, "cmdClose"};
  Label lblInfo{this, "lblInfo"};
  void Form_Load() override { g_log.push_back("menu load, info=" + lblInfo.Caption()); }
  void Form_Unload() override { g_log.push_back("menu unload"); }

 protected:
  void Design() override { lblInfo.Caption("design"); }
};

TEST_F(Lifecycle, ExplicitShowReloadsAFormUnloadedInItsOwnHandler) {
  frmMenu f;
  script.Do([&] { f.lblInfo.Caption("changed"); }).Click(f.cmdAgain).Click(f.cmdClose);
  f.Show(vbModal);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(g_log, (std::vector<std::string>{"menu load, info=design", "menu unload", "menu load, info=design",
                                             "menu unload", "again returned, loaded=0"}));
  EXPECT_EQ(script.Remaining(), 0u);
}

// Two screens that each unload themselves and open the other, as a menu and
// its chooser do, round and round: each opens the other once its own handler
// has returned, so the screen opened is loaded afresh with what is set on it
// (its mode), whichever way it is opened again, and once its own modal loop
// has ended, so the rounds run at one loop depth.
class frmPicker;
class frmList : public Form {
 public:
  explicit frmList(frmPicker* picker);
  PictureButton cmdPick{this, "cmdPick"}, cmdClose{this, "cmdClose"};
  bool inHandler = false;
  std::vector<int> depths;  // the modal-loop depth each time it is shown from
  void Form_Activate() override {
    g_log.push_back("list");
    depths.push_back(App().LoopDepth());
  }
};
class frmPicker : public Form {
 public:
  frmPicker() : Form("frmPicker") {
    cmdCancel.Click = [this] {
      inHandler = true;
      Unload();
      WhenHandlersReturn([this] {
        g_log.push_back(inHandler ? "list opened inside the picker's handler" : "list opened after it");
        list->Show(vbModal);
      });
      inHandler = false;
    };
  }
  frmList* list = nullptr;
  PictureButton cmdCancel{this, "cmdCancel"};
  bool inHandler = false;
  void Form_Activate() override { g_log.push_back("picker mode=" + Tag()); }
};
frmList::frmList(frmPicker* picker) : Form("frmList") {
  cmdPick.Click = [this, picker] {
    inHandler = true;
    Unload();
    WhenHandlersReturn([this, picker] {
      g_log.push_back(inHandler ? "picker opened inside the list's handler" : "picker opened after it");
      picker->Tag("LYT");
      picker->Show(vbModal);
    });
    inHandler = false;
  };
  cmdClose.Click = [this] { Unload(); };
}

TEST_F(Lifecycle, AScreenOpenedAsItsOpenerUnloadsOpensAfterTheOpenersHandler) {
  frmPicker picker;
  frmList list(&picker);
  picker.list = &list;
  for (int round = 0; round < 3; ++round) script.Click(list.cmdPick).Click(picker.cmdCancel);
  script.Click(list.cmdClose);
  list.Show(vbModal);
  std::vector<std::string> want = {"list"};
  for (int round = 0; round < 3; ++round)
    for (const char* s : {"picker opened after it", "picker mode=LYT", "list opened after it", "list"})
      want.push_back(s);
  EXPECT_EQ(g_log, want);
  // Each opened from the loop that stays: no round nests a loop.
  EXPECT_EQ(list.depths, std::vector<int>(4, 0));
  EXPECT_EQ(App().LoopDepth(), 0);
  EXPECT_FALSE(list.IsLoaded());
  EXPECT_FALSE(picker.IsLoaded());
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(Lifecycle, FormPropertiesAndCentring) {
  class frmBox : public Form {
   public:
    frmBox() : Form("frmBox") {}

   protected:
    void Design() override {
      Width(5235);
      Height(1860);
      Centred(true);
      KeyPreview(true);
    }
  } box;
  EXPECT_EQ(box.Left(), (kScreenWidth - 5235) / 2);
  EXPECT_EQ(box.Top(), (kScreenHeight - 1860) / 2);
  EXPECT_TRUE(box.KeyPreview());
  class frmMax : public Form {
   public:
    frmMax() : Form("frmMax") {}

   protected:
    void Design() override { WindowState(vbMaximized); }
  } max;
  EXPECT_EQ(max.Width(), kScreenWidth);
  EXPECT_EQ(max.ScaleHeight(), kScreenHeight);
}

}  // namespace
}  // namespace formstest
