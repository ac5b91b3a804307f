#include "status_window.h"

#include <signal.h>

#include <cstdio>

std::atomic<int> g_bCancelPressed{0};

namespace {

struct sigaction g_previous;
int g_windows = 0;

void OnInterrupt(int) { g_bCancelPressed = 1; }

}  // namespace

StatusWindow::StatusWindow(HMODULE instance) : instance_(instance) {
  g_bCancelPressed = 0;
  if (g_windows++ == 0) {
    struct sigaction sa {};
    sa.sa_handler = &OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_previous);
  }
}

StatusWindow::~StatusWindow() {
  if (--g_windows == 0) sigaction(SIGINT, &g_previous, nullptr);
}

void StatusWindow::Print(const std::string& line) const { std::fprintf(stderr, "%s\n", line.c_str()); }

void StatusWindow::Show() { ShowWindow(); }

void StatusWindow::ShowWindow() {
  if (!visible_ && !title_.empty()) Print(title_);
  visible_ = true;
}

void StatusWindow::Hide() { visible_ = false; }

void StatusWindow::SetRange(int n) {
  range_ = n;
  pos_ = 0;
  rangeSet_ = std::chrono::steady_clock::now();
}

void StatusWindow::SetPos(int n) {
  pos_ = n;
  auto now = std::chrono::steady_clock::now();
  if (!visible_ || range_ <= 0 || (now - lastPrinted_ < std::chrono::milliseconds(500) && n < range_)) return;
  lastPrinted_ = now;
  double seconds = std::chrono::duration<double>(now - rangeSet_).count();
  double rate = seconds > 0 ? n / seconds : 0;
  char line[160];
  if (rate > 0 && n < range_)
    std::snprintf(line, sizeof line, "  %d of %d bytes (%.1f KB/s, %.0f s left)", n, range_, rate / 1024,
                  (range_ - n) / rate);
  else
    std::snprintf(line, sizeof line, "  %d of %d bytes", n, range_);
  Print(line);
}

void StatusWindow::SetTitle(const char* text) { title_ = text ? text : ""; }

void StatusWindow::SetText(const char* text) {
  std::string t = text ? text : "";
  if (t == text_) return;
  text_ = t;
  if (visible_ && !t.empty()) Print(t);
}

int StatusWindow::PumpMessages() { return g_bCancelPressed.load(); }

RichStatusWindow::RichStatusWindow(HMODULE instance, int languageNumber)
    : StatusWindow(instance), language_(languageNumber) {
  title_ = "Indian Language Resource Installation";
}
