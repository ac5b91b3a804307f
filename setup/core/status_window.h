// The status windows of the installation tools: a small top-level window with
// a progress bar, a status line and a Cancel button that sets the process-wide
// cancel flag, in the platform's window system.
//
// The window is made whether or not anyone can see it. Where the program has
// the display (the platform's window is open: Rovamel and QVInstaller open it
// when there is one) the user sees it and clicks Cancel there; the plain window
// then also shows the transfer's rate and the time left on a line beside the
// button. Without a display the window lives on unseen (tests work it through
// the platform's input), and what it shows goes to standard error instead:
// texts as they change, progress at most twice a second with the rate and the
// time left, and the interrupt key (Ctrl+C) and the end signal (SIGTERM) are
// the Cancel button.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "platform/wnd.h"

// The cancel of the process: set by the window's Cancel, the interrupt key and
// the end signal, and kept for the rest of the process, whatever windows and
// runs come after; no later run of the process starts once it is given. Only
// the program entry (a process's start) and the user's Retry after a cancelled
// download take it back.
extern std::atomic<int> g_bCancelPressed;

// Gives the cancel (the window's Cancel button): a question on screen closes
// as its Cancel.
void GiveCancel();
// The user chose to go on after the cancel (Retry in the interrupted download
// dialog), or a program's work starts.
void TakeBackCancel();
// The process is asked to end (the interrupt key, the end signal, the
// window's close): the cancel, and every question on screen or still to come
// closes as its Cancel, nobody is asked anything more. Safe in a signal
// handler.
void AskToEnd();

// While one lives, the interrupt key and the end signal ask the process to
// end as AskToEnd does (every status window holds one; a program entry holds
// one across all its runs, so that a signal between two runs is a cancel too,
// never the process's end). The outermost restores what the signals did
// before.
class CancelSignals {
 public:
  CancelSignals();
  ~CancelSignals();
  CancelSignals(const CancelSignals&) = delete;
  CancelSignals& operator=(const CancelSignals&) = delete;
};

// The rate and the time left of a transfer of total bytes that has done so many
// in so many seconds ("12.3 KB/s, 4 s left"); "" while there is nothing to
// tell.
std::string ProgressFigures(int done, int total, double seconds);

// Whether someone can answer a question the program asks in a dialog: the
// platform's window is open, or a script gives the input. Otherwise the run is
// unattended and takes the answer that ends it.
bool SomeoneToAnswer();

// The private messages of the window procedure.
enum : UINT {
  kStatusSetRange = WM_USER + 2,
  kStatusSetPos = WM_USER + 3,
  kStatusSetText = WM_USER + 4,
  kStatusCreate = WM_USER + 5,
};

// The controls' ids.
enum : int { kStatusCancelId = 2, kStatusProgressId = 100, kStatusTextId = 101, kStatusFiguresId = 102 };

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
  // Takes every waiting message of the thread (the window's own dialog keys
  // first), and with the display lets it bring in what the user did; answers
  // the cancel flag: the cancel query of the transfers.
  int PumpMessages();
  // Moves a window so that it is centred on the screen.
  static void CentreWindow(HWND window);

  HWND window() const { return window_; }
  std::string title() const;
  std::string text() const;
  int range() const;
  int pos() const;
  bool visible() const;
  // The rate and time-left line ("" before a transfer shows progress).
  std::string figures() const;

 protected:
  struct Deferred {};
  // For a derived window that makes its own window (Create) once it stands.
  StatusWindow(HMODULE instance, Deferred);
  // Registers the class, makes the hidden top-level window, centres it and
  // sends it the message that creates the controls.
  void Create(DWORD style, DWORD exStyle, int width, int height, const char* title);

  // The window procedure's slots; true when handled. Painting is left to the
  // default procedure by both kinds.
  virtual bool OnSetPos(int n);
  virtual bool OnCreate();
  virtual bool OnSetRange(int n);
  virtual bool OnCommand(WPARAM w);
  virtual bool OnSetText(const char* text);

  // Whether this window speaks on the console: nobody sees the window.
  static bool Console();
  void Print(const std::string& line) const;

  CancelSignals signals_;
  HMODULE instance_;
  HWND window_ = nullptr;
  HWND progress_ = nullptr;
  HWND text_ = nullptr;
  HWND cancel_ = nullptr;
  HWND figures_ = nullptr;
  HFONT font_ = nullptr;

 private:
  static LRESULT Procedure(HWND h, UINT m, WPARAM w, LPARAM l);

  int range_ = 0;
  std::chrono::steady_clock::time_point rangeSet_{}, lastPrinted_{};
  bool announced_ = false;
};

// The rich window slides pictures of language names across its face (the
// language number picks one, 0 or less all of them) and ignores the texts and
// the progress sent to it; its console form announces the installation once
// when it is shown.
class RichStatusWindow : public StatusWindow {
 public:
  RichStatusWindow(HMODULE instance, int languageNumber);
  ~RichStatusWindow() override;

  void Show() override {}
  void Hide() override {}
  void SetRange(int) override {}
  void SetPos(int) override {}
  void SetTitle(const char*) override {}
  void SetText(const char*) override {}

  int languageNumber() const { return language_; }
  // The bitmap resources it shows, in their order.
  const std::vector<int>& pictures() const { return ids_; }
  // The picture showing now and its left edge.
  int current() const { return ids_.empty() ? 0 : ids_[index_]; }
  int x() const { return x_; }
  // One pass of the drawing (every 100 milliseconds while it runs).
  void DrawStep();

 protected:
  bool OnCreate() override;

 private:
  static void Tick(HWND h, UINT, UINT_PTR, DWORD);
  void Paint(HDC dc, int id, const RECT& to, bool stretch);

  int language_;
  std::vector<int> ids_;
  size_t index_ = 0;
  int x_ = 0;
  SIZE size_{};
  HFONT noticeFont_ = nullptr;
  bool drawing_ = false, started_ = false;
};
