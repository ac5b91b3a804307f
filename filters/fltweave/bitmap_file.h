// Windows bitmap files of the pictures an HTML export writes beside its page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"

// The bytes of a bitmap file (file header, information header, palette,
// bottom-up rows padded to 4 bytes) of width × height pixels given as
// 0xAARRGGBB, top row first, at a depth of 1, 24 or 32 bits; empty for a bad
// size or depth. 1 bit: a two-entry black and white palette.
std::string BitmapFileBytes(int width, int height, int bits, const std::vector<uint32_t>& pixels);

// The depth a bitmap of these planes and bits is written at: the next of 1, 24
// and 32 (the depths this system's bitmaps have; 4, 8 and 16 are written at 24).
int BitmapFileDepth(int planes, int bitsPerPixel);

// The file of a bitmap object; empty when the handle is no bitmap.
std::string BitmapFileOf(HANDLE bitmap);
