#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, UsLayoutKeysAndScanCodes) {
  struct Case {
    char ch;
    SHORT key;
    UINT scan;
  } cases[] = {{'k', 'K', 0x25}, {'K', 0x100 | 'K', 0x25}, {'1', '1', 0x02}, {'!', 0x100 | '1', 0x02},
               {' ', 0x20, 0x39}, {';', 0xBA, 0x27},       {'"', 0x1DE, 0x28},  {'/', 0xBF, 0x35},
               {'?', 0x1BF, 0x35}, {'`', 0xC0, 0x29},      {'\\', 0xDC, 0x2B},  {'\r', 0x0D, 0x1C}};
  for (auto c : cases) {
    EXPECT_EQ(VkKeyScanA(c.ch), c.key) << c.ch;
    EXPECT_EQ(MapVirtualKeyA(static_cast<UINT>(c.key & 0xFF), MAPVK_VK_TO_VSC), c.scan) << c.ch;
    EXPECT_EQ(MapVirtualKeyA(c.scan, MAPVK_VSC_TO_VK), static_cast<UINT>(c.key & 0xFF)) << c.ch;
  }
  EXPECT_EQ(VkKeyScanA('\xE0'), -1);
  EXPECT_EQ(MapVirtualKeyA(0xFF, MAPVK_VK_TO_VSC), 0u);
  EXPECT_EQ(MapVirtualKeyA('K', MAPVK_VK_TO_CHAR), static_cast<UINT>('K'));
  EXPECT_EQ(MapVirtualKeyA(0xBA, MAPVK_VK_TO_CHAR), static_cast<UINT>(';'));
  EXPECT_EQ(platform::UsKeyChar('2', true), '@');
  EXPECT_EQ(platform::UsKeyChar(0x10, false), 0);
}

TEST(Keyboard, KeyStateIsSettable) {
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  platform::SetAsyncKeyState(VK_CONTROL, true);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  platform::SetAsyncKeyState(VK_CONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
}

}  // namespace
