// What the window tests of the typing assistant share: a frame window of the
// platform, headless, with scripted input; pixel helpers; COM strings through
// code page 1252; and a suite folder of the test's own whose Hindi data files
// the test chooses, bound through the installation ini pair.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "control_window.h"
#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/forms/form.h"
#include "platform/gdi.h"
#include "platform/profile.h"
#include "platform/wnd.h"
#include "temp_root.h"

namespace kandreltest {

inline uint32_t Argb(COLORREF c) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

// Pixels of a rectangle that are the colour given.
inline int Count(const platform::Pixels& p, const RECT& r, COLORREF colour) {
  int n = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, p.height); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, p.width); ++x)
      if (p.At(x, y) == Argb(colour)) ++n;
  return n;
}

// Pixels of a rectangle that are not the colour given.
inline int CountOther(const platform::Pixels& p, const RECT& r, COLORREF colour) {
  int n = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, p.height); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, p.width); ++x)
      if (p.At(x, y) != Argb(colour)) ++n;
  return n;
}

inline std::string Narrow(BSTR b) {
  std::string text(b ? SysStringLen(b) : 0, '\0');
  if (b)
    WideCharToMultiByte(1252, 0, b, static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()), nullptr,
                        nullptr);
  return text;
}

// A BSTR of 8-bit text through code page 1252, freed with the object.
class Wide {
 public:
  explicit Wide(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    b_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  ~Wide() { SysFreeString(b_); }
  Wide(const Wide&) = delete;
  Wide& operator=(const Wide&) = delete;
  operator BSTR() const { return b_; }

 private:
  BSTR b_;
};

// A string getter's value as 8-bit text.
template <typename Object>
std::string Get(Object& o, HRESULT (Object::*get)(BSTR*), HRESULT* result = nullptr) {
  BSTR out = nullptr;
  const HRESULT hr = (o.*get)(&out);
  if (result) *result = hr;
  std::string text = Narrow(out);
  SysFreeString(out);
  return text;
}

class WindowTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    // The staged machine's Windows folder: the ini pair points at the staged suite.
    testsupport::CopyTree(std::filesystem::path(VORPEL_STAGE_DIR) / "root" / "windows", Path("windows"));
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script_);
    platform::ClearMessageBoxes();
    platform::SetScreenDpi(96);
    static ATOM frame = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "KandrelTestFrame";
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      return RegisterClassA(&wc);
    }();
    ASSERT_NE(frame, 0);
    frame_ = CreateWindowExA(0, "KandrelTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::ClearMessageBoxes();
    TempRoot::TearDown();
  }

  // A suite folder of the test's own: every staged file linked in, but the
  // Hindi data folder's files that the test writes itself. The ini pair's
  // [VOK] entry names it, so the controls take their data from it.
  std::string OwnSuite() {
    namespace fs = std::filesystem;
    const fs::path staged = fs::path(VORPEL_STAGE_DIR) / "suite", own = Path("suite");
    fs::create_directories(own);
    for (const auto& entry : fs::directory_iterator(staged))
      if (entry.path().filename() != "qel") fs::create_symlink(entry.path(), own / entry.path().filename());
    fs::create_directories(own / "qel" / "Hindi");
    for (const auto& entry : fs::directory_iterator(staged / "qel" / "Hindi")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("HIN", 0) == 0 && name != "HINtarv0.ttf" && name != "HINtarvTy.ttf") continue;
      fs::create_symlink(entry.path(), own / "qel" / "Hindi" / name);
    }
    WritePrivateProfileStringA("VOK", "vok.dll", (own.string() + "/").c_str(), "tarvoreg.ini");
    return (own / "qel" / "Hindi").string();
  }
  // Copies one of the staged Hindi files of the typing assistant into a data folder.
  static void CopyStaged(const std::string& folder, const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(VORPEL_STAGE_DIR) / "suite" / "qel" / "Hindi" / name,
                               std::filesystem::path(folder) / name);
  }

  platform::Pixels Shot() {
    platform::wnd::PumpMessages();
    return platform::wnd::Snapshot(frame_);
  }
  // The client rectangle of a window in the frame's coordinates.
  RECT InFrame(HWND window) const {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, frame_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // The screen point of a client point of a window.
  static POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
  }

  platform::forms::Script script_;
  HWND frame_ = nullptr;
};

}  // namespace kandreltest
