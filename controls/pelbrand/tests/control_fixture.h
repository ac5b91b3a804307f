// Language controls in a frame window of the platform, bound to the staged
// script engine (vok found through the machine root's installation ini pair),
// with what they tell their container recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codec_display.h"
#include "devanagari.h"
#include "il_control_base.h"
#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/forms/form.h"
#include "platform/wnd.h"
#include "temp_root.h"

namespace pelbrandtest {

// What a container hears, as lines: "changed 5", "edit -514", "data", "view",
// "event 1 (3,4)", "focus", "error <source>: <text>".
class RecordingNotices : public ControlNotices {
 public:
  void PropertyChanged(LONG dispid) override { log.push_back("changed " + std::to_string(dispid)); }
  bool RequestEdit(LONG dispid) override {
    log.push_back("edit " + std::to_string(dispid));
    return allowEdits;
  }
  void DataChanged() override { log.push_back("data"); }
  void ViewChanged() override { log.push_back("view"); }
  void RaiseEvent(LONG dispid, const std::vector<LONG>& args) override {
    std::string line = "event " + std::to_string(dispid);
    for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : " (") + std::to_string(args[i]);
    if (!args.empty()) line += ")";
    log.push_back(line);
    if (onEvent) onEvent(dispid);
  }
  void FocusReceived() override { log.push_back("focus"); }
  bool UserMode() override { return userMode; }
  void ErrorInfo(const std::string& source, const std::string& description) override {
    log.push_back("error " + source + ": " + description);
  }
  // The lines that start with a prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> log;
  std::function<void(LONG)> onEvent;
  bool allowEdits = true;
  bool userMode = true;
};

// 8-bit text as a BSTR, through code page 1252.
class Bstr {
 public:
  explicit Bstr(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    b_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return b_; }

 private:
  BSTR b_;
};

// A BSTR's text through code page 1252; the BSTR is freed. "<null>" for null.
inline std::string Text(BSTR b) {
  if (!b) return "<null>";
  std::string out(SysStringLen(b), '\0');
  WideCharToMultiByte(1252, 0, b, static_cast<int>(out.size()), out.data(), static_cast<int>(out.size()), nullptr,
                      nullptr);
  SysFreeString(b);
  return out;
}

inline std::string WindowText(HWND w) {
  char buffer[512] = {};
  GetWindowTextA(w, buffer, sizeof buffer);
  return buffer;
}

// The face and cell height of the font a window draws with.
inline LOGFONTA FontOf(HWND w) {
  LOGFONTA f{};
  auto font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
  if (font) GetObjectA(font, sizeof f, &f);
  return f;
}

// While it lives the script engine is not installed: [VOK] of the machine's
// installation ini pair names an empty folder.
class NoScriptEngine {
 public:
  NoScriptEngine() {
    std::ifstream in(PathsIni(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    saved_ = s.str();
    std::ofstream(PathsIni(), std::ios::binary) << "[VOK]\r\nvok.dll=" << empty_.path() << "/\r\n";
  }
  ~NoScriptEngine() { std::ofstream(PathsIni(), std::ios::binary) << saved_; }
  NoScriptEngine(const NoScriptEngine&) = delete;
  NoScriptEngine& operator=(const NoScriptEngine&) = delete;

 private:
  static std::string PathsIni() { return std::string(getenv("TARVO_ROOT")) + "/windows/tarvoreg.ini"; }
  testsupport::TempDir empty_;
  std::string saved_;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script_);
    platform::SetScreenDpi(96);
    static ATOM frame = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "PelbrandTestFrame";
      wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      return RegisterClassA(&wc);
    }();
    ASSERT_NE(frame, 0);
    frame_ = CreateWindowExA(0, "PelbrandTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::SetScreenDpi(96);
    noEngine_.reset();
  }
  // The control's window over the rectangle, its notices recorded.
  template <typename Control>
  void Open(Control& c, RECT r = RECT{20, 20, 220, 60}) {
    c.SetNotices(&notices_);
    ASSERT_NE(c.CreateControlWindow(frame_, r), nullptr);
    platform::wnd::PumpMessages();
  }
  void WithoutScriptEngine() { noEngine_ = std::make_unique<NoScriptEngine>(); }
  // A click as the user gives it, at a point of a window's client area.
  void Click(HWND w, int x, int y) {
    platform::wnd::Click(w, x, y);
    platform::wnd::PumpMessages();
  }

  platform::forms::Script script_;
  RecordingNotices notices_;
  HWND frame_ = nullptr;

 private:
  std::unique_ptr<NoScriptEngine> noEngine_;
};

// ISCII of Devanagari text written in UTF-8, and its display code in HINtarv0.
inline std::string Iscii(const std::string& utf8) { return testsupport::ToIscii(utf8); }
inline std::string Display(const std::string& utf8) { return testsupport::CodecDisplay(Iscii(utf8)); }

}  // namespace pelbrandtest
