// An editor view in a frame window of the platform, on the staged suite (vok,
// Halvik, Vellumix and the ACII filter found through the machine root's
// installation ini pair), with the events it raises recorded. The user's
// temporary folder is a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "halv_il_edit.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/forms/form.h"
#include "platform/wnd.h"
#include "temp_root.h"

namespace sorventtest {

class RecordingEditor : public CHalvILEditBase {
 public:
  void OnClickedAt(long x, long y) override { events.push_back("OnClick " + std::to_string(x) + "," + std::to_string(y)); }
  void OnErrorEvent() override { events.push_back("OnError"); }
  void OnCharEvent() override { events.push_back("OnChar"); }
  void OnEnterEvent() override { events.push_back("OnEnter"); }
  void OnLanguageChangedEvent() override { events.push_back("LanguageChanged"); }
  void OnFocusReceivedEvent() override { events.push_back("ReceivedFocus"); }
  void OnFocusLostEvent() override { events.push_back("OnLostFocus"); }
  std::vector<std::string> events;
};

// 8-bit text through the properties, as a host on code page 1252 passes it.
// Text between UTF-8 and UTF-16, worked out here rather than by the code
// under test (well-formed input only).
inline std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + static_cast<size_t>(k) < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      const char32_t v = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);  // a pair is one character
      out += static_cast<char>(0xF0 | v >> 18), out += static_cast<char>(0x80 | (v >> 12 & 0x3F)),
          out += static_cast<char>(0x80 | (v >> 6 & 0x3F)), out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | (c >> 6 & 0x3F)),
          out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A code point as UTF-16: beyond the first plane, a pair of surrogates.
inline std::u16string Utf16Of(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

inline std::string Get(CHalvILEditBase& e, HRESULT (CHalvILEditBase::*get)(BSTR*), HRESULT* result = nullptr) {
  BSTR out = nullptr;
  HRESULT hr = (e.*get)(&out);
  if (result) *result = hr;
  std::string text;
  if (out) {
    text.resize(SysStringLen(out));
    WideCharToMultiByte(1252, 0, out, static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
  }
  SysFreeString(out);
  return text;
}

inline HRESULT Put(CHalvILEditBase& e, HRESULT (CHalvILEditBase::*put)(BSTR), const std::string& value) {
  std::u16string wide(value.size(), u'\0');
  MultiByteToWideChar(1252, 0, value.data(), static_cast<int>(value.size()), wide.data(), static_cast<int>(wide.size()));
  BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  HRESULT hr = (e.*put)(b);
  SysFreeString(b);
  return hr;
}

// UTF-16 text through the properties, as it stands.
inline std::u16string GetWide(CHalvILEditBase& e, HRESULT (CHalvILEditBase::*get)(BSTR*)) {
  BSTR out = nullptr;
  (e.*get)(&out);
  std::u16string text(out ? out : u"", SysStringLen(out));
  SysFreeString(out);
  return text;
}

inline HRESULT PutWide(CHalvILEditBase& e, HRESULT (CHalvILEditBase::*put)(BSTR), const std::u16string& value) {
  BSTR b = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  HRESULT hr = (e.*put)(b);
  SysFreeString(b);
  return hr;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script_);
    platform::ResetClipboard();
    platform::ClearMessageBoxes();
    platform::SetScreenDpi(96);
    const char* old = getenv("TMPDIR");
    if (old) oldTmp_ = old, hadTmp_ = true;
    setenv("TMPDIR", temp_.path().c_str(), 1);
    static ATOM frame = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "SorventTestFrame";
      wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      return RegisterClassA(&wc);
    }();
    ASSERT_NE(frame, 0);
    frame_ = CreateWindowExA(0, "SorventTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    editors_.clear();
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::ResetClipboard();
    platform::SetScreenDpi(96);
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  // A new editor; setup runs on it before its window is made.
  template <typename Setup>
  RecordingEditor& NewEditor(Setup setup, RECT rect = RECT{10, 10, 410, 210}) {
    editors_.push_back(std::make_unique<RecordingEditor>());
    RecordingEditor& e = *editors_.back();
    setup(e);
    e.CreateEditorWindow(frame_, rect);
    platform::wnd::PumpMessages();
    return e;
  }
  RecordingEditor& NewEditor() {
    return NewEditor([](RecordingEditor&) {});
  }
  // Keys as the user types them, to the editor with the focus.
  void Type(RecordingEditor& e, const std::string& keys) {
    SetFocus(e.Window());
    platform::wnd::PumpMessages();
    platform::wnd::TypeKeys(keys);
    platform::wnd::PumpMessages();
  }
  std::string TempFile(const std::string& name) const { return temp_ / name; }
  // Lets virtual time pass, handling what comes in it (timers).
  void RunFor(uint32_t ms) {
    script_.Wait(ms);
    // The end of the wait, as a message: the loop stops at it.
    script_.Do([this] { PostMessageA(frame_, WM_NULL, 0, 0); });
    MSG m;
    while (script_.Remaining() > 0 && GetMessageA(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    platform::wnd::PumpMessages();
  }

  platform::forms::Script script_;
  testsupport::TempDir temp_;
  HWND frame_ = nullptr;
  std::vector<std::unique_ptr<RecordingEditor>> editors_;

 private:
  std::string oldTmp_;
  bool hadTmp_ = false;
};

}  // namespace sorventtest
