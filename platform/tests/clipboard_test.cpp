/*
 * Checks the clipboard: who may open it, who owns the blocks placed on it, and how formats are
 * registered, listed and derived from one another. Its state outlives a single test, so the
 * fixture resets it before and after each one. Changes need the clipboard open. A block it accepts
 * becomes its own, to be freed when replaced or emptied, which the tests see as a GlobalSize of 0.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/errors.h"

namespace {

// The memory may be written only between lock and unlock. The caller owns the block until the
// clipboard accepts it.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}
// The extra byte takes in the terminating zero.
HGLOBAL Text(const std::string& s) { return Block(s.c_str(), s.size() + 1); }

std::string Read(HANDLE h) {
  auto* p = static_cast<const char*>(GlobalLock(h));
  // Takes the whole block, terminator included, so the expected strings spell out their final
  // zero.
  std::string s(p, GlobalSize(h));
  GlobalUnlock(h);
  return s;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetClipboard(); }
  void TearDown() override { platform::ResetClipboard(); }
};

TEST_F(ClipboardTest, RegisteredFormatsAreSharedByName) {
  UINT acii = RegisterClipboardFormatA("ACII");
  // Registered formats start at 0xC000, above the predefined ones such as CF_TEXT.
  EXPECT_GE(acii, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("acii"), acii);
  UINT html = RegisterClipboardFormatA("HTML Format");
  EXPECT_NE(html, acii);
  char name[8];
  // Eight bytes leave room for seven characters and the terminator.
  EXPECT_EQ(GetClipboardFormatNameA(html, name, sizeof name), 7);
  EXPECT_STREQ(name, "HTML Fo");  // cut to the buffer
  EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof name), 0);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

TEST_F(ClipboardTest, PlacedBlocksBelongToTheClipboard) {
  UINT acii = RegisterClipboardFormatA("ACII");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL first = Text("old");
  HGLOBAL second = Text("\xB3\xDB new");
  EXPECT_EQ(SetClipboardData(acii, first), first);
  EXPECT_EQ(SetClipboardData(acii, second), second);
  EXPECT_EQ(GlobalSize(first), 0u);  // the replaced block was freed
  HGLOBAL text = Text("plain");
  SetClipboardData(CF_TEXT, text);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));

  // Availability can be asked while the clipboard is closed; fetching the data cannot.
  EXPECT_TRUE(IsClipboardFormatAvailable(acii));
  EXPECT_EQ(GetClipboardData(acii), nullptr);  // not open
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(GetClipboardData(acii)), std::string("\xB3\xDB new\0", 7));
  // Enumeration starts from 0 and continues from the format last returned, in the order of
  // placing. Setting acii twice gives it one entry, and the derived Unicode text brings the count
  // to 3.
  EXPECT_EQ(EnumClipboardFormats(0), acii);
  EXPECT_EQ(EnumClipboardFormats(acii), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), CF_UNICODETEXT);  // the stand-in comes last
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), 0u);
  EXPECT_EQ(CountClipboardFormats(), 3);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GlobalSize(second), 0u);
  EXPECT_EQ(GlobalSize(text), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(acii));
  CloseClipboard();
}

TEST_F(ClipboardTest, OneOpenerAtATime) {
  HWND a = reinterpret_cast<HWND>(0x10), b = reinterpret_cast<HWND>(0x20);
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_TRUE(OpenClipboard(a));  // the same window again
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  // Both start true, so false proves that the thread ran and was refused.
  bool other = true, set = true;
  std::thread([&] {
    // Even the same window handle is refused here, because the clipboard is held by the thread
    // that opened it.
    other = OpenClipboard(a);
    set = SetClipboardData(CF_TEXT, Text("x")) != nullptr;
  }).join();
  EXPECT_FALSE(other);
  EXPECT_FALSE(set);
  EmptyClipboard();
  // Emptying makes the window that opened the clipboard its owner.
  EXPECT_EQ(GetClipboardOwner(), a);
  DWORD seq = GetClipboardSequenceNumber();
  CloseClipboard();
  EXPECT_GT(GetClipboardSequenceNumber(), seq);
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  // With the clipboard closed again, emptying and setting both fail.
  EXPECT_EQ(EmptyClipboard(), FALSE);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
}

TEST_F(ClipboardTest, TextFormatsStandInForEachOther) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Text("caf\xe9 \x80"));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE u = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(u, nullptr);
  std::string raw = Read(u);
  // Two bytes make one unit: six characters and the terminator come to 14 bytes, or 7 units.
  std::u16string wide(raw.size() / 2, u'\0');
  std::memcpy(wide.data(), raw.data(), wide.size() * 2);
  EXPECT_EQ(wide, std::u16string(u"caf\u00e9 \u20ac\0", 7));
  EmptyClipboard();

  // A block from elsewhere need not be terminated: the copy stops at its size.
  const char16_t unterminated[] = {u'o', u'k', u'\u2122'};
  SetClipboardData(CF_UNICODETEXT, Block(unterminated, sizeof unterminated));
  HANDLE t = GetClipboardData(CF_TEXT);
  ASSERT_NE(t, nullptr);
  // Three units without a terminator become three bytes plus an added zero, so 4 in all.
  EXPECT_EQ(Read(t), std::string("ok\x99\0", 4));
  CloseClipboard();
}

TEST_F(ClipboardTest, RefusesWhatIsNoMemoryBlock) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  int local = 0;
  // The address of a local variable is no global memory handle.
  EXPECT_EQ(SetClipboardData(CF_TEXT, &local), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SetClipboardData(0, Text("x")), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

}  // namespace
