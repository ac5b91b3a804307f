// The clipboard shared with the desktop's while the window is open: other
// programs (xclip, a Tk program) read the text and HTML we place and we read
// what they place, as desktop programs read it. Skipped without Xvfb or
// xclip (the Tk cases without Tk).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "live_window.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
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

namespace {

// The clipboard's data of a format as bytes (up to its terminator), and
// whether there was any (when not, the call's last error in *error).
bool Data(UINT format, std::string* out, size_t unit = 1, DWORD* error = nullptr) {
  out->clear();
  if (!OpenClipboard(nullptr)) return false;
  HANDLE h = GetClipboardData(format);
  if (!h && error) *error = GetLastError();
  if (h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    const size_t size = GlobalSize(h);
    size_t n = 0;
    while (n + unit <= size && std::string(p + n, unit) != std::string(unit, '\0')) n += unit;
    out->assign(p, n);
    GlobalUnlock(h);
  }
  CloseClipboard();
  return h != nullptr;
}

std::u16string Unicode(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 63));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 63));
      out += static_cast<char>(0x80 | (c & 63));
    }
  }
  return out;
}

// Lines of text, LF between them, of about the size given.
std::string Lines(size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "line " + std::to_string(i) + ": <tag> & \xe0\xa4\x95 fox\n";
  return text;
}

// The same text with CR LF line ends, as the process holds text.
std::u16string CrLf(const std::string& lf) {
  std::u16string wide;
  for (size_t i = 0; i < lf.size();) {
    const unsigned char c = lf[i];
    if (c == '\n') {
      wide += u"\r\n";
      ++i;
    } else if (c < 0x80) {
      wide += static_cast<char16_t>(c);
      ++i;
    } else {  // the three-byte letters of these texts
      wide += static_cast<char16_t>(((c & 0x0F) << 12) | ((lf[i + 1] & 0x3F) << 6) | (lf[i + 2] & 0x3F));
      i += 3;
    }
  }
  return wide;
}

class DesktopOwners : public DesktopClipboard {
 protected:
  void SetUp() override {
    DesktopClipboard::SetUp();
    if (IsSkipped()) return;
    tk_ = system("python3 -c 'import tkinter' >/dev/null 2>&1") == 0;
    platform::ClearMessageBoxes();
  }
  void TearDown() override {
    EndOwner();
    DesktopClipboard::TearDown();
  }
  // The kinds the desktop's clipboard offers, as xclip reads them.
  std::string Targets() { return Shell("xclip -o -selection clipboard -t TARGETS 2>/dev/null"); }
  // Another program holds the clipboard: xclip with TEXT as KIND, or a Tk
  // program (tests/support/tk_clipboard_owner.py) with its ARGUMENTS. Returns
  // once the X server names it the owner.
  void Xclip(const std::string& text, const std::string& kind) {
    const std::string file = Path("xclip.txt");
    std::ofstream(file, std::ios::binary) << text;
    Shell("xclip -selection clipboard -t " + kind + " -i '" + file + "' >/dev/null 2>&1");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Targets().find(kind) != std::string::npos; }));
  }
  void Tk(const std::string& text, const std::string& arguments = "") {
    EndOwner();
    const std::string file = Path("tk.txt");
    std::ofstream(file, std::ios::binary) << text;
    std::remove(Path("tk.done").c_str());
    Shell("python3 " TK_OWNER " '" + file + "' '" + Path("tk.done") + "' 300 " + arguments +
          " >/dev/null 2>&1 & echo $! >'" + Path("tk.pid") + "'");
    owner_ = true;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Targets().find("TK_WINDOW") != std::string::npos; }));
  }
  void EndOwner() {
    if (!owner_) return;
    owner_ = false;
    std::ofstream(Path("tk.done")) << "";
    Shell("while kill -0 $(cat '" + Path("tk.pid") + "') 2>/dev/null; do sleep 0.05; done");
  }
  bool tk_ = false;
  bool owner_ = false;
};

// Rule: another program's clipboard is read by the kinds it offers: text as
// UTF-8 (UTF8_STRING) or Latin-1 (STRING), each line a CR LF line of the
// process's text; HTML only where text/html is offered. What xclip offers as
// text is text, however much it looks like markup.
TEST_F(DesktopOwners, TextComesInByTheKindsOffered) {
  UINT html = RegisterClipboardFormatA("HTML Format");
  std::string got;
  const std::string code = "if (a<b) {\n  c = 1;\n}\nx < y & z <b>bold</b> &amp; 5>3";
  Xclip(code, "UTF8_STRING");
  EXPECT_FALSE(IsClipboardFormatAvailable(html)) << "HTML that was not offered";
  ASSERT_TRUE(Data(CF_UNICODETEXT, &got, 2));
  EXPECT_EQ(Unicode(got), CrLf(code));
  Xclip("caf\xe9 na\xefve\nline", "STRING");
  ASSERT_TRUE(Data(CF_UNICODETEXT, &got, 2));
  EXPECT_EQ(Unicode(got), u"caf\u00e9 na\u00efve\r\nline");
  ASSERT_TRUE(Data(CF_TEXT, &got));
  EXPECT_EQ(got, "caf\xe9 na\xefve\r\nline");
  if (!tk_) GTEST_SKIP() << "no Tk: the other owners are not tried";
  // A program that offers HTML besides its text.
  std::ofstream(Path("page.html"), std::ios::binary) << "<b>x</b> &amp; y";
  Tk("plain words", "--html '" + Path("page.html") + "'");
  ASSERT_TRUE(IsClipboardFormatAvailable(html));
  ASSERT_TRUE(Data(html, &got));
  size_t start = std::stoul(got.substr(got.find("StartFragment:") + 14));
  size_t end = std::stoul(got.substr(got.find("EndFragment:") + 12));
  EXPECT_EQ(got.substr(start, end - start), "<b>x</b> &amp; y");
  ASSERT_TRUE(Data(CF_UNICODETEXT, &got, 2));
  EXPECT_EQ(Unicode(got), u"plain words");
  // Large texts, handed over in pieces, come in whole.
  for (size_t size : {3000u, 10u << 10, 300u << 10}) {
    SCOPED_TRACE(size);
    const std::string text = Lines(size);
    Tk(text);
    ASSERT_TRUE(Data(CF_UNICODETEXT, &got, 2));
    EXPECT_TRUE(Unicode(got) == CrLf(text)) << got.size() / 2 << " characters of " << CrLf(text).size();
  }
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

// Rule: data that cannot be read is a failure of the call that says why
// (ERROR_INVALID_DATA), never a box (the caller may be no person), and gets
// nothing: never what an earlier owner, this process included, placed.
// A program that offers no text leaves nothing to paste (an ordinary
// failure, which a paste command does not report).
TEST_F(DesktopOwners, WhatCannotBeReadBringsInNothingOlder) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::u16string older = u"older text";
  SetClipboardData(CF_UNICODETEXT, Block(older.c_str(), (older.size() + 1) * 2));
  CloseClipboard();
  std::string got;
  Xclip("\x89PNG", "image/png");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  DWORD error = 0;
  EXPECT_FALSE(Data(CF_UNICODETEXT, &got, 2, &error));
  EXPECT_EQ(platform::ClipboardReadFailure(error), nullptr) << error;
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
  if (!tk_) GTEST_SKIP() << "no Tk: no refusing owner";
  Tk("refused", "--refuse");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "text is offered";
  for (UINT format : {CF_UNICODETEXT, CF_TEXT}) {
    error = 0;
    EXPECT_FALSE(Data(format, &got, format == CF_TEXT ? 1 : 2, &error)) << format;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA)) << format;
  }
  EXPECT_STREQ(platform::ClipboardReadFailure(ERROR_INVALID_DATA),
               "The text on the clipboard could not be read from the program that placed it there.");
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

// Rule: text placed for other programs has LF line ends in every text kind.
TEST_F(DesktopOwners, TextGoesOutWithLfLineEnds) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::u16string text = u"one\r\ntwo\rthree\nfour \u0915";
  SetClipboardData(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * 2));
  CloseClipboard();
  for (const char* kind : {"UTF8_STRING", "text/plain\\;charset=utf-8"})
    EXPECT_EQ(Shell(std::string("xclip -o -selection clipboard -t ") + kind), "one\ntwo\nthree\nfour " + Utf8(u"\u0915"))
        << kind;
  EXPECT_EQ(Shell("xclip -o -selection clipboard -t STRING"), "one\ntwo\nthree\nfour ?");
}

// Rule: HTML another program offers comes in as well-formed UTF-8 (the
// block's own code) whatever its bytes, as text does: each ill-formed part,
// and a zero inside it, is one U+FFFD with nothing after it lost, and the
// paste is told (ClipboardTextRepaired), in words that name the "?" shown
// for each; well-formed HTML is not told.
TEST_F(DesktopOwners, HtmlComesInWellFormedAndIsToldWhenRepaired) {
  const UINT html = RegisterClipboardFormatA("HTML Format");
  const struct {
    std::string bytes, fragment;
    bool told;
  } cases[] = {
      {"<p>bad \xC3( \xE0\xA4 \xFF end</p>", "<p>bad \xEF\xBF\xBD( \xEF\xBF\xBD \xEF\xBF\xBD end</p>", true},
      {std::string("<b>one</b>\0<i>two</i> three", 27), "<b>one</b>\xEF\xBF\xBD<i>two</i> three", true},
      {"<p>a&#31;bc d\x1F" "ef \xE0\xA4\x95</p>", "<p>a&#31;bc d\x1F" "ef \xE0\xA4\x95</p>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    Xclip("other", "UTF8_STRING");  // so that the HTML offered next is the new owner's
    Xclip(c.bytes, "text/html");
    std::string got;
    ASSERT_TRUE(Data(html, &got));
    const size_t start = std::stoul(got.substr(got.find("StartFragment:") + 14));
    const size_t end = std::stoul(got.substr(got.find("EndFragment:") + 12));
    EXPECT_EQ(got.substr(start, end - start), c.fragment);
    EXPECT_EQ(platform::ClipboardTextRepaired(), c.told);
  }
  // The notice names what the suite's texts show for such a part.
  EXPECT_NE(std::string(platform::kClipboardTextRepaired).find("pasted as a \"?\""), std::string::npos);
}

// Rule: text over the 64 MB that a paste takes in is refused whole, and the
// failure says that it is too large (not that it could not be read).
TEST_F(DesktopOwners, TextOverTheCapIsToldTooLarge) {
  std::string big(70u << 20, 'x');
  for (size_t i = 80; i < big.size(); i += 81) big[i] = '\n';
  Xclip(big, "UTF8_STRING");
  big.clear();
  std::string got;
  DWORD error = 0;
  EXPECT_FALSE(Data(CF_UNICODETEXT, &got, 2, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_STREQ(platform::ClipboardReadFailure(error), "The text on the clipboard is too large to paste (more than 64 MB).");
}

}  // namespace
