#include "platform/sound.h"

#include <mutex>

#include "platform/data_file.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "window/sound_player.h"

namespace {
std::mutex g_lock;
std::vector<platform::PlayedSound> g_played;
}  // namespace

extern "C" BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound) return TRUE;  // stops whatever plays: nothing does headless
  std::string path = platform::ResolvePath(sound);
  // The sound is read and checked with or without a window: one that cannot
  // be played (not a regular file, over the cap, empty, cut, no WAV, or one
  // that would play at no rate a card plays or for longer than any sound may
  // keep a waiting caller) is silence, told once by name. A missing sound is
  // no error.
  std::string bytes;
  platform::DataFault fault = platform::ReadDataFile(path, platform::DataKind::Sound, &bytes);
  if (fault == platform::DataFault::None) {
    if (const std::string what = platform::SoundFault(bytes); !what.empty()) {
      platform::TellDataFault(path, what);
      fault = platform::DataFault::Damaged;
    }
  } else if (fault != platform::DataFault::Missing) {
    platform::TellDataFault(path, fault);
  }
  // A regular file of the name was found, whatever it holds.
  bool found = fault != platform::DataFault::Missing && fault != platform::DataFault::NotAFile;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    g_played.push_back({sound, flags, found});
  }
  // Heard only while a window is open, and then only a sound that plays is
  // TRUE; headless the record is all there is.
  if (found && platform::window::IsOpen())
    return fault == platform::DataFault::None && platform::window::PlayWave(bytes, flags) ? TRUE : FALSE;
  return found ? TRUE : FALSE;
}

namespace platform {
std::vector<PlayedSound> PlayedSounds() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_played;
}
void ClearPlayedSounds() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_played.clear();
}
}  // namespace platform
