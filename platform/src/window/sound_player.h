// PlaySoundA hands a WAV file's bytes, read and checked whole, to the window
// back end, which plays them through SDL2 audio while a window is open.
// False when nothing could play them.
#pragma once

#include <string>

#include "platform/api.h"

namespace platform::window {
bool PlayWave(const std::string& bytes, DWORD flags);
}
