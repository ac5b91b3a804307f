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

// The keypad's keys (Num Lock on) type the characters of their caps, as the
// main keys do, with their own scan codes; a character's key stays the main
// keyboard's.
TEST(Keyboard, KeypadKeysTypeTheirCharacters) {
  struct Case {
    int vk;
    char ch;
    UINT scan;
  } cases[] = {{0x60, '0', 0x52}, {0x61, '1', 0x4F}, {0x65, '5', 0x4C}, {0x69, '9', 0x49}, {0x6A, '*', 0x37},
               {0x6B, '+', 0x4E}, {0x6D, '-', 0x4A}, {0x6E, '.', 0x53}, {0x6F, '/', 0x35}};
  for (auto c : cases) {
    EXPECT_EQ(platform::UsKeyChar(c.vk, false), c.ch) << c.vk;
    EXPECT_EQ(MapVirtualKeyA(static_cast<UINT>(c.vk), MAPVK_VK_TO_VSC), c.scan) << c.vk;
  }
  EXPECT_EQ(VkKeyScanA('1'), '1');
  EXPECT_EQ(VkKeyScanA('.'), 0xBE);
  EXPECT_EQ(MapVirtualKeyA(0x35, MAPVK_VSC_TO_VK), 0xBFu);
}

TEST(Keyboard, KeyStateIsSettable) {
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  platform::SetAsyncKeyState(VK_CONTROL, true);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  platform::SetAsyncKeyState(VK_CONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
}

// The keypad's keys, named by their keys with Num Lock on: with Num Lock off
// the digits and the point carry the moving keys, unless a screen holds the
// keypad for its digits; the signs are the same either way.
TEST(Keyboard, KeypadKeysFollowNumLockUnlessHeldForDigits) {
  struct Case {
    int key, moving;
  } cases[] = {{0x60, 45}, {0x61, 35}, {0x62, 40}, {0x63, 34}, {0x64, 37}, {0x65, 12}, {0x66, 39}, {0x67, 36},
               {0x68, 38}, {0x69, 33}, {0x6E, 46}, {0x6A, 0x6A}, {0x6B, 0x6B}, {0x6D, 0x6D}, {0x6F, 0x6F}};
  for (bool held : {false, true}) {
    platform::HoldKeypadForDigits(held);
    for (const Case& c : cases) {
      EXPECT_EQ(platform::KeypadKey(c.key, true), c.key) << c.key;
      EXPECT_EQ(platform::KeypadKey(c.key, false), held ? c.key : c.moving) << c.key << " held " << held;
    }
  }
  platform::HoldKeypadForDigits(false);
}

}  // namespace
