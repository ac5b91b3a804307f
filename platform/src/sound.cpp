#include "platform/sound.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/paths.h"
#include "platform/window.h"
#include "window/sound_player.h"

namespace {
std::mutex g_lock;
std::vector<platform::PlayedSound> g_played;
}  // namespace

extern "C" BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound) return TRUE;  // stops whatever plays: nothing does headless
  struct stat st;
  std::string path = platform::ResolvePath(sound);
  bool found = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  {
    std::lock_guard<std::mutex> lock(g_lock);
    g_played.push_back({sound, flags, found});
  }
  // Heard only while a window is open, and then only a sound that plays is
  // TRUE; headless the record is all there is.
  if (found && platform::window::IsOpen()) return platform::window::PlayWave(path, flags) ? TRUE : FALSE;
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
