// Sound. Headless nothing is heard: every play request is recorded, so tests
// see what was played. A missing file is not an error.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_FILENAME 0x00020000u

extern "C" {
// Plays synchronously unless SND_ASYNC. Without a window the request is only
// recorded and the answer is TRUE when the file exists; with the window open
// FALSE also means the file is not a playable WAV. Either way a file that is
// no playable WAV is told once by name (the data-file rule).
PLATFORM_API BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
}

namespace platform {
struct PlayedSound {
  std::string sound;
  DWORD flags;
  bool found;
};
PLATFORM_API std::vector<PlayedSound> PlayedSounds();
PLATFORM_API void ClearPlayedSounds();
}  // namespace platform
