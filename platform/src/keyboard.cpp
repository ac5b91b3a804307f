/*
 * Tracks which virtual keys are held and answers the Win32 key queries from that, next to a fixed
 * US layout that maps virtual keys, scan codes and characters to one another. SetAsyncKeyState
 * writes the held flags and GetAsyncKeyState reads them; they are atomic, so threads can do both
 * without a lock. The layout lookups scan one constant table from the top, so where two rows share
 * a value the earlier row wins.
 */
#include "platform/keyboard.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<bool> g_down[256];
}

extern "C" SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // The high bit makes the SHORT negative while the key is held. The low bit stays clear, so
  // presses between two calls are not reported.
  return g_down[virtualKey].load() ? static_cast<SHORT>(0x8000) : 0;
}

namespace platform {
void SetAsyncKeyState(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey <= 255) g_down[virtualKey].store(down);
}

namespace {
std::atomic<bool> g_keypadHeld{false};
}

void HoldKeypadForDigits(bool on) { g_keypadHeld.store(on); }

// With Num Lock off and no hold, a keypad digit becomes its movement key: 0x67 gives kMoves[7],
// which is 36, Home. Keys outside the keypad digits and the point come back unchanged.
int KeypadKey(int numLockKey, bool numLock) {
  if (numLock || g_keypadHeld.load()) return numLockKey;
  // Insert End Down PgDn Left Clear Right Home Up PgUp, then Delete for the point.
  static const int kMoves[10] = {45, 35, 40, 34, 37, 12, 39, 36, 38, 33};
  if (numLockKey >= 0x60 && numLockKey <= 0x69) return kMoves[numLockKey - 0x60];
  if (numLockKey == 0x6E) return 46;
  return numLockKey;
}
}  // namespace platform

namespace {

// The US keyboard: virtual key, scan code (set 1), unshifted and shifted character.
struct UsKey {
  uint8_t vk, scan;
  char plain, shifted;
};
const UsKey kUsKeys[] = {
    {0x08, 0x0E, 8, 8},       {0x09, 0x0F, 9, 9},       {0x0D, 0x1C, 13, 13},     {0x1B, 0x01, 27, 27},
    {0x20, 0x39, ' ', ' '},   {'0', 0x0B, '0', ')'},    {'1', 0x02, '1', '!'},    {'2', 0x03, '2', '@'},
    {'3', 0x04, '3', '#'},    {'4', 0x05, '4', '$'},    {'5', 0x06, '5', '%'},    {'6', 0x07, '6', '^'},
    {'7', 0x08, '7', '&'},    {'8', 0x09, '8', '*'},    {'9', 0x0A, '9', '('},    {'A', 0x1E, 'a', 'A'},
    {'B', 0x30, 'b', 'B'},    {'C', 0x2E, 'c', 'C'},    {'D', 0x20, 'd', 'D'},    {'E', 0x12, 'e', 'E'},
    {'F', 0x21, 'f', 'F'},    {'G', 0x22, 'g', 'G'},    {'H', 0x23, 'h', 'H'},    {'I', 0x17, 'i', 'I'},
    {'J', 0x24, 'j', 'J'},    {'K', 0x25, 'k', 'K'},    {'L', 0x26, 'l', 'L'},    {'M', 0x32, 'm', 'M'},
    {'N', 0x31, 'n', 'N'},    {'O', 0x18, 'o', 'O'},    {'P', 0x19, 'p', 'P'},    {'Q', 0x10, 'q', 'Q'},
    {'R', 0x13, 'r', 'R'},    {'S', 0x1F, 's', 'S'},    {'T', 0x14, 't', 'T'},    {'U', 0x16, 'u', 'U'},
    {'V', 0x2F, 'v', 'V'},    {'W', 0x11, 'w', 'W'},    {'X', 0x2D, 'x', 'X'},    {'Y', 0x15, 'y', 'Y'},
    {'Z', 0x2C, 'z', 'Z'},    {0xBA, 0x27, ';', ':'},   {0xBB, 0x0D, '=', '+'},   {0xBC, 0x33, ',', '<'},
    {0xBD, 0x0C, '-', '_'},   {0xBE, 0x34, '.', '>'},   {0xBF, 0x35, '/', '?'},   {0xC0, 0x29, '`', '~'},
    {0xDB, 0x1A, '[', '{'},   {0xDC, 0x2B, '\\', '|'}, {0xDD, 0x1B, ']', '}'},   {0xDE, 0x28, '\'', '"'},
    {0x10, 0x2A, 0, 0},       {0x11, 0x1D, 0, 0},       {0x12, 0x38, 0, 0},
    // The numeric keypad with Num Lock on: the same characters as the main
    // keys (last, so that a character's key is the main keyboard's).
    {0x60, 0x52, '0', '0'},   {0x61, 0x4F, '1', '1'},   {0x62, 0x50, '2', '2'},   {0x63, 0x51, '3', '3'},
    {0x64, 0x4B, '4', '4'},   {0x65, 0x4C, '5', '5'},   {0x66, 0x4D, '6', '6'},   {0x67, 0x47, '7', '7'},
    {0x68, 0x48, '8', '8'},   {0x69, 0x49, '9', '9'},   {0x6A, 0x37, '*', '*'},   {0x6B, 0x4E, '+', '+'},
    {0x6D, 0x4A, '-', '-'},   {0x6E, 0x53, '.', '.'},   {0x6F, 0x35, '/', '/'},
};

const UsKey* FindVk(unsigned vk) {
  for (const UsKey& k : kUsKeys)
    if (k.vk == vk) return &k;
  return nullptr;
}

}  // namespace

extern "C" SHORT VkKeyScanA(char ch) {
  for (const UsKey& k : kUsKeys) {
    // The plain character is tested first, so a space, the same in both columns, needs no Shift.
    // '!' matches the shifted column of '1' and gives 0x131. The zero test keeps the modifier
    // rows, which hold 0, from matching.
    if (ch && k.plain == ch) return static_cast<SHORT>(k.vk);
    if (ch && k.shifted == ch) return static_cast<SHORT>(0x100 | k.vk);
  }
  return -1;
}

extern "C" UINT MapVirtualKeyA(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: {
      const UsKey* k = FindVk(code);
      return k ? k->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
      // Scan code 0x35 stands in two rows; the main slash key 0xBF comes before the keypad's 0x6F
      // and is returned.
      for (const UsKey& k : kUsKeys)
        if (k.scan == code) return k.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      const UsKey* k = FindVk(code);
      // Letters are reported in upper case, so 'A' gives 0x41 although its plain character is 'a'.
      return k && k->plain ? static_cast<UINT>(k->vk >= 'A' && k->vk <= 'Z' ? k->vk : static_cast<unsigned char>(k->plain)) : 0;
    }
    default:
      return 0;
  }
}

namespace platform {
char UsKeyChar(int virtualKey, bool shift) {
  const UsKey* k = FindVk(static_cast<unsigned>(virtualKey));
  return k ? (shift ? k->shifted : k->plain) : 0;
}
}  // namespace platform
