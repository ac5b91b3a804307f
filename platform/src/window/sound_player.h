// PlaySoundA hands a WAV file to the window back end, which plays it through
// SDL2 audio while a window is open. False when nothing could play it.
#pragma once

#include <string>

#include "platform/api.h"

namespace platform::window {
bool PlayWave(const std::string& path, DWORD flags);
}
