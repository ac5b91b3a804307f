// The real window under a virtual display (Xvfb) for the life of a test; the
// test is skipped when Xvfb is not installed.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "platform/window.h"
#include "temp_root.h"

namespace painttest {

inline std::string FindXvfb() {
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
      // No GL: nothing draws with it (see LiveWindow), and loading it is a
      // third of the server's start.
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            "-extension", "GLX", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its number and the newline apart, and dies when the
    // newline finds the pipe closed: read up to the newline.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char ch = 0;
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) == 1 && read(fds[0], &ch, 1) == 1)
      number += ch;
    if (number.find('\n') != std::string::npos) display_ = ":" + std::to_string(atoi(number.c_str()));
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

// The window opens on the display named, in silence.
inline void UseDisplay(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);  // no cache in the home folder
  // The window's pixels go to the display as they are: the virtual
  // display's GL is the processor's, which compiles its shaders at each
  // start and draws in threads of its own.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// Opens the window on a fresh virtual display, with silent audio unless a
// test chooses another SDL audio driver before it plays.
class LiveWindow : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::forms::App().Reset();
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    display_ = std::make_unique<VirtualDisplay>(xvfb);
    ASSERT_FALSE(display_->Display().empty());
    UseDisplay(display_->Display());
    std::string error;
    ASSERT_TRUE(platform::window::Open(&error)) << error;
  }
  void TearDown() override {
    platform::window::Close();  // before the display goes
    display_.reset();
    platform::forms::App().Reset();
    TempRoot::TearDown();
  }

 private:
  std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace painttest
