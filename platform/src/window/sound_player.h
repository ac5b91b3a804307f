// PlaySoundA hands a WAV file's bytes, read and checked whole, to the window
// back end, which plays them through SDL2 audio while a window is open.
// False when nothing could play them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/api.h"

namespace platform::window {
bool PlayWave(const std::string& bytes, DWORD flags);

// The player's own reading of a WAVE file, as it decodes the samples to play
// them: the sample frames it decodes them into, or why it cannot. `player` is
// false where there is none to ask (a build without a window back end).
struct DecodedWave {
  bool player = false, decoded = false;
  uint64_t frames = 0;
  std::string error;
};
DecodedWave DecodeWave(const std::string& bytes);
}
