// The editor control hosted in a dialog of the platform's container: its
// window, its events to the sinks in their order, keys through the
// container, design mode.
#include <gtest/gtest.h>

#include "com_fixture.h"
#include "platform/stdctl.h"
#include "devanagari.h"

namespace sorventtest {
namespace {

using testsupport::ToIscii;

constexpr int kEditorId = 102;

// A dialog with an edit box and the editor, the editor's initial properties
// given by the template.
DialogTemplate HostForm(const std::string& properties) {
  DialogTemplate t;
  t.caption = "Host";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  t.cx = 260;
  t.cy = 120;
  t.items = {
      {"EDIT", "", 101, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 8, 8, 80, 14, ""},
      {platform::com::GuidText(CLSID_SorventCtl2), "", kEditorId, WS_VISIBLE | WS_TABSTOP, 0, 8, 28, 240, 80,
       properties},
  };
  return t;
}

INT_PTR HostProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

class Hosting : public ControlTest {
 protected:
  // The dialog with the editor, its interface and its window.
  void Host(const std::string& properties = "ILKeyboard=Inscript\n") {
    DialogTemplate t = HostForm(properties);
    dialog_ = CreateDialogIndirectParamA(nullptr, &t, nullptr, HostProc, 0);
    ASSERT_NE(dialog_, nullptr);
    host_ = GetDlgItem(dialog_, kEditorId);
    Ref<IUnknown> control;
    ASSERT_EQ(AtlAxGetControl(host_, &control.p), S_OK);
    ASSERT_EQ(control->QueryInterface(IID_ISorventCtl2, editor_.out()), S_OK);
    Ref<IOleInPlaceObject> inPlace;
    control->QueryInterface(IID_IOleInPlaceObject, inPlace.out());
    inPlace->GetWindow(&window_);
    ASSERT_NE(window_, nullptr);
    platform::wnd::PumpMessages();
  }
  void TearDown() override {
    editor_.Reset();
    if (dialog_) DestroyWindow(dialog_);
    ControlTest::TearDown();
  }
  // Keys through the container's loop: the UI-active control sees them first.
  void Keys(const std::string& keys) {
    platform::wnd::TypeKeys(keys);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (platform::com::TranslateControlAccelerator(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  std::string Text() {
    BSTR b = nullptr;
    editor_->get_PlainISCII(&b);
    const std::string text = Narrow(b);
    SysFreeString(b);
    return text;
  }

  HWND dialog_ = nullptr, host_ = nullptr, window_ = nullptr;
  Ref<ISorventCtl2> editor_;
};

TEST_F(Hosting, TheEditorRunsInItsHostWithTheTemplatesProperties) {
  Host("ILKeyboard=Inscript\nMaxLength=3\nText=\xEF\x40" "ab\n");
  EXPECT_EQ(GetParent(window_), host_);
  EXPECT_EQ(GetWindowLongA(window_, GWL_USERDATA), 11022001);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  long ok = 0;
  editor_->get_IsOK(&ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Text(), "ab");
  SetFocus(window_);
  Keys("xyz");  // one more at the limit
  EXPECT_EQ(Text(), "xab");
  // SetSize keeps the top-left corner.
  RECT before;
  GetWindowRect(window_, &before);
  EXPECT_EQ(editor_->SetSize(200, 50), S_OK);
  RECT after;
  GetWindowRect(window_, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, 200);
  EXPECT_EQ(after.bottom - after.top, 50);
}

TEST_F(Hosting, EventsReachEverySinkInConnectionOrder) {
  Host();
  std::vector<std::string> log;
  EventSink a(&log, "a"), b(&log, "b");
  Connection first(editor_.p, DIID__ISorventCtl2Events, &a), second(editor_.p, DIID__ISorventCtl2Events, &b);
  ASSERT_TRUE(first.Connected() && second.Connected());
  SetFocus(window_);
  platform::wnd::PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"a:4()", "b:4()"}));
  log.clear();
  Keys("\r");
  EXPECT_EQ(log, (std::vector<std::string>{"a:7()", "b:7()", "a:5()", "b:5()", "a:5()", "b:5()"}));
  log.clear();
  platform::wnd::Click(window_, 25, 14);
  platform::wnd::PumpMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "a:1(25,14)");
  EXPECT_EQ(log[1], "b:1(25,14)");
  log.clear();
  platform::QueueMessageBoxAnswer(IDOK);
  editor_->TestErrorEvent();  // the error event, then the message
  EXPECT_EQ(log, (std::vector<std::string>{"a:2()", "b:2()"}));
  log.clear();
  SetFocus(GetDlgItem(dialog_, 101));
  platform::wnd::PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"a:8()", "b:8()"}));
}

// Keys the container hands over: the editor's accelerators, and in a
// read-only editor the typing keys go back to the container.
TEST_F(Hosting, TheContainersKeysReachTheAccelerators) {
  Host("ILKeyboard=Inscript\nDefLanguage=0\n");
  SetFocus(window_);
  Keys("ab");
  platform::wnd::InputKey(VK_CONTROL, true);
  Keys("a");
  Keys("c");
  platform::wnd::InputKey(VK_CONTROL, false);
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("ACII")));
  Keys("\b");
  EXPECT_EQ(Text(), "");
  platform::wnd::InputKey(VK_CONTROL, true);
  Keys("v");
  Keys("v");
  platform::wnd::InputKey(VK_CONTROL, false);
  EXPECT_EQ(Text(), "abab");
  // Read-only: the arrows move in the editor, letters are not the editor's.
  editor_->put_Static(1);
  Ref<IOleInPlaceActiveObject> active;
  editor_->QueryInterface(IID_IOleInPlaceActiveObject, active.out());
  MSG left{window_, WM_KEYDOWN, VK_LEFT, 0x014B0001, 0, {0, 0}};
  MSG letter{window_, WM_KEYDOWN, 'Q', 0x00100001, 0, {0, 0}};
  EXPECT_EQ(active->TranslateAccelerator(&left), S_FALSE);
  EXPECT_EQ(active->TranslateAccelerator(&letter), S_FALSE);  // the container's answer
  EXPECT_EQ(SendMessageA(window_, WM_GETDLGCODE, 0, 0), 0x01);
}

// A click into the editor while another control has the focus activates it
// and is taken for that; the next click places the caret.
TEST_F(Hosting, AClickActivatesTheEditor) {
  Host("DefLanguage=0\nText=\xEF\x40" "abcdef\n");
  SetFocus(GetDlgItem(dialog_, 101));
  platform::wnd::PumpMessages();
  std::vector<std::string> log;
  EventSink sink(&log, "s");
  Connection connection(editor_.p, DIID__ISorventCtl2Events, &sink);
  platform::wnd::Click(window_, 60, 12);
  platform::wnd::PumpMessages();
  EXPECT_EQ(GetFocus(), window_);
  EXPECT_EQ(log, std::vector<std::string>{"s:4()"});  // focus, and no click
  platform::wnd::Click(window_, 200, 12);
  platform::wnd::PumpMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "s:1(200,12)");
}

TEST_F(Hosting, DesignModeKeepsTheWindowDisabled) {
  Host();
  EXPECT_TRUE(IsWindowEnabled(window_));
  platform::com::SetAmbientUserMode(host_, false);
  editor_->put_Enabled(1);
  EXPECT_FALSE(IsWindowEnabled(window_));
  platform::com::SetAmbientUserMode(host_, true);
  editor_->put_Enabled(1);
  EXPECT_TRUE(IsWindowEnabled(window_));
}

}  // namespace
}  // namespace sorventtest
