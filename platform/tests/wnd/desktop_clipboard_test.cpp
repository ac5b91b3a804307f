// The clipboard shared with the desktop's while the window is open: another
// program (xclip) reads the text and HTML we place and we read what it
// places. Skipped without Xvfb or xclip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "live_window.h"
#include "platform/clipboard.h"
#include "platform/forms/forms.h"
#include "wait_until.h"

namespace {

// Runs a command while this process goes on answering the X server (the
// other program may be waiting for our clipboard).
std::string Shell(const std::string& command) {
  auto out = std::async(std::launch::async, [command] {
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return text;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    return text;
  });
  while (out.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) platform::forms::DoEvents();
  return out.get();
}

// The clipboard's text once another program's offer has come in (xclip
// takes the selection from a process of its own, a moment after it starts),
// or what it holds when a generous deadline passes first.
std::u16string UnicodeOnceItIs(const std::u16string& want) {
  std::u16string got;
  testsupport::WaitUntil([&] {
    platform::forms::DoEvents();
    if (OpenClipboard(nullptr)) {
      if (HANDLE u = GetClipboardData(CF_UNICODETEXT)) {
        got = static_cast<const char16_t*>(GlobalLock(u));
        GlobalUnlock(u);
      }
      CloseClipboard();
    }
    return got == want;
  });
  return got;
}

HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

class DesktopClipboard : public painttest::LiveWindow {
 protected:
  void SetUp() override {
    if (system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "xclip is not installed";
    LiveWindow::SetUp();
    platform::ResetClipboard();
  }
};

TEST_F(DesktopClipboard, TextAndHtmlGoOutAndComeIn) {
  const std::u16string text = u"Hindi \u0939\u093f\u0928\u094d\u0926\u0940 text";
  const std::string cf = "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000131\r\nStartFragment:0000000105\r\n"
                         "EndFragment:0000000131\r\n<b>\xe0\xa4\xb9\xe0\xa4\xbf</b> and <i>more</i>";
  UINT html = RegisterClipboardFormatA("HTML Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  std::u16string terminated = text + u'\0';
  SetClipboardData(CF_UNICODETEXT, Block(terminated.data(), terminated.size() * 2));
  SetClipboardData(html, Block(cf.c_str(), cf.size() + 1));
  CloseClipboard();
  EXPECT_EQ(Shell("xclip -o -selection clipboard -t UTF8_STRING"), "Hindi \xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80 text");
  EXPECT_EQ(Shell("xclip -o -selection clipboard -t text/html"), cf.substr(105, 26));

  // Another program's text and HTML come in when the clipboard is opened.
  Shell("printf 'from xclip' | xclip -selection clipboard -i >/dev/null 2>&1");
  EXPECT_EQ(UnicodeOnceItIs(u"from xclip"), u"from xclip");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE t = GetClipboardData(CF_TEXT);  // the stand-in
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(t)), "from xclip");
  GlobalUnlock(t);
  CloseClipboard();
  Shell("printf '<p>para</p>' | xclip -selection clipboard -t text/html -i >/dev/null 2>&1");
  std::string got;
  testsupport::WaitUntil([&] {
    platform::forms::DoEvents();
    if (OpenClipboard(nullptr)) {
      if (HANDLE h = GetClipboardData(html)) {
        got = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
      }
      CloseClipboard();
    }
    return got.find("para") != std::string::npos;
  });
  EXPECT_EQ(got.find("Version:"), 0u);
  size_t start = std::stoul(got.substr(got.find("StartFragment:") + 14));
  size_t end = std::stoul(got.substr(got.find("EndFragment:") + 12));
  EXPECT_EQ(got.substr(start, end - start), "<p>para</p>");
}

}  // namespace
