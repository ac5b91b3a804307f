// The status windows of the installation tools: progress, a status line and a
// Cancel that sets the process-wide cancel flag.
//
// This form is the console one: what a status window shows goes to standard
// error (texts as they change, progress at most twice a second with the rate
// and the time left), and the interrupt key (Ctrl+C) is the Cancel button. The
// state a window holds (title, text, range, position, visibility) can be read
// back, which is how tests see what the user would have seen.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "platform/api.h"

// Set by Cancel, cleared by a new status window, by the download list writer and
// by the download step.
extern std::atomic<int> g_bCancelPressed;

class StatusWindow {
 public:
  explicit StatusWindow(HMODULE instance);
  virtual ~StatusWindow();
  StatusWindow(const StatusWindow&) = delete;
  StatusWindow& operator=(const StatusWindow&) = delete;

  virtual void Show();
  virtual void Hide();
  virtual void SetRange(int n);
  virtual void SetPos(int n);
  virtual void SetTitle(const char* text);
  virtual void SetText(const char* text);

  // Shows the window whatever its kind.
  void ShowWindow();
  // Handles what the user did (the console has nothing waiting) and answers the
  // cancel flag: the cancel query of the transfers.
  int PumpMessages();

  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  int range() const { return range_; }
  int pos() const { return pos_; }
  bool visible() const { return visible_; }

 protected:
  void Print(const std::string& line) const;

  HMODULE instance_;
  std::string title_, text_;
  int range_ = 0, pos_ = 0;
  bool visible_ = false;

 private:
  std::chrono::steady_clock::time_point rangeSet_{}, lastPrinted_{};
};

// The rich window slides pictures of language names (the language number picks
// one, 0 or less all of them) and ignores the texts and the progress sent to it;
// its console form announces the installation once when it is shown.
class RichStatusWindow : public StatusWindow {
 public:
  RichStatusWindow(HMODULE instance, int languageNumber);

  void Show() override {}
  void Hide() override {}
  void SetRange(int) override {}
  void SetPos(int) override {}
  void SetTitle(const char*) override {}
  void SetText(const char*) override {}

  int languageNumber() const { return language_; }

 private:
  int language_;
};
