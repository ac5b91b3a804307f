// The real window under a virtual display: key and mouse events sent to the
// SDL2 window reach the controls of the shown screen. Skipped without Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <filesystem>

#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/window.h"
#include "temp_root.h"

namespace {

using namespace platform::forms;

std::string FindXvfb() {
  const char* path = getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  for (size_t a = 0; a <= p.size();) {
    size_t b = p.find(':', a);
    if (b == std::string::npos) b = p.size();
    std::string candidate = p.substr(a, b - a) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    a = b + 1;
  }
  return {};
}

// A virtual display for the life of the test.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char buf[32] = {};
    if (poll(&p, 1, 15000) == 1 && read(fds[0], buf, sizeof buf - 1) > 0) display_ = ":" + std::to_string(atoi(buf));
    close(fds[0]);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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

void Click(const platform::paint::Rect& r) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  int x = r.x + r.w / 2, y = r.y + r.h / 2;
  if (renderer) SDL_RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y), &x, &y);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.windowID = window ? SDL_GetWindowID(window) : 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

class WindowTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    App().Reset();
  }
  void TearDown() override {
    platform::window::Close();
    App().Reset();
    TempRoot::TearDown();
  }
};

TEST_F(WindowTest, TypedKeysAndClicksReachTheScreen) {
  std::string xvfb = FindXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display(xvfb);
  ASSERT_FALSE(display.Display().empty());
  setenv("DISPLAY", display.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  ASSERT_TRUE(platform::window::Open(&error)) << error;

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
  Key(SDL_SCANCODE_F4, KMOD_LALT);
  f.Show(vbModal);

  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.typed, "Rama K!");
  EXPECT_EQ(f.okClicks, 1);
  EXPECT_TRUE(platform::paint::Screenshot(std::string(getenv("TARVO_ROOT")) + "/shot.png"));
  platform::window::Close();  // before the display goes
}

}  // namespace
