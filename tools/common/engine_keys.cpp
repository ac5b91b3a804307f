#include "engine_keys.h"

#include <algorithm>
#include <vector>

#include "keystroke/dakrove_api.h"
#include "platform/keyboard.h"
#include "platform/module.h"

namespace enginekeys {

struct EngineKeyboard::Procs {
  ConvertKeystrokeProc convert = nullptr;
  GetGlyphWordSizeProc size = nullptr;
  GetGlyphWordProc word = nullptr;
  ClearBuffersProc clear = nullptr;
  UninitDakroveProc uninit = nullptr;
  SetKeyboardTypeProc setKeyboard = nullptr;
  std::string keyboard;
};

EngineKeyboard::~EngineKeyboard() {
  if (procs_ && procs_->uninit) procs_->uninit();
  delete procs_;
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
}

bool EngineKeyboard::Open(const std::string& suite_folder, const std::string& keyboard, std::string* error) {
  HMODULE dakrove = LoadLibraryA((suite_folder + "/dakrove.dll").c_str());
  if (!dakrove) {
    *error = "the keystroke engine is not staged in " + suite_folder;
    return false;
  }
  module_ = dakrove;
  procs_ = new Procs;
  procs_->convert = platform::GetProc<ConvertKeystrokeProc>(dakrove, "ConvertKeystroke");
  procs_->size = platform::GetProc<GetGlyphWordSizeProc>(dakrove, "GetGlyphWordSize");
  procs_->word = platform::GetProc<GetGlyphWordProc>(dakrove, "GetGlyphWord");
  procs_->clear = platform::GetProc<ClearBuffersProc>(dakrove, "ClearBuffers");
  procs_->uninit = platform::GetProc<UninitDakroveProc>(dakrove, "UninitDakrove");
  auto setLanguage = platform::GetProc<SetLanguageProc>(dakrove, "SetLanguage");
  procs_->setKeyboard = platform::GetProc<SetKeyboardTypeProc>(dakrove, "SetKeyboardType");
  procs_->keyboard = keyboard;
  if (!procs_->convert || !procs_->size || !procs_->word || !procs_->clear || !setLanguage ||
      !procs_->setKeyboard || !setLanguage("Hindi") || !procs_->setKeyboard(keyboard.c_str())) {
    *error = "the Hindi " + keyboard + " keyboard is not available";
    return false;
  }
  return true;
}

std::string EngineKeyboard::Type(const std::string& keys) {
  std::string text;
  if (!procs_) return text;
  // The engine keeps one keyboard for the whole process: choose ours again.
  procs_->setKeyboard(procs_->keyboard.c_str());
  procs_->clear();
  for (char key : keys) {
    SHORT scan_key = VkKeyScanA(key);
    if (scan_key == -1) continue;
    const int vk = scan_key & 0xFF;
    platform::SetAsyncKeyState(VK_SHIFT, (scan_key & 0x100) != 0);
    const int scan = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    const int taken = procs_->convert(vk, scan * 65536 + 1);
    platform::SetAsyncKeyState(VK_SHIFT, false);
    if (!taken) continue;
    const int n = procs_->size();
    if (n <= 0) continue;
    std::vector<char> buffer(static_cast<size_t>(n) + 1, ' ');
    buffer[static_cast<size_t>(n)] = '\0';
    int replaced = 0;
    procs_->word(buffer.data(), &replaced);
    std::string glyphs(buffer.data());
    while (!glyphs.empty() && glyphs.back() == ' ') glyphs.pop_back();
    text.erase(text.size() - std::min(text.size(), static_cast<size_t>(std::max(replaced, 0))));
    text += glyphs;
  }
  return text;
}

char UsCharacter(int scan, bool shift) {
  const UINT vk = MapVirtualKeyA(static_cast<UINT>(scan), MAPVK_VSC_TO_VK);
  return vk ? platform::UsKeyChar(static_cast<int>(vk), shift) : 0;
}

}  // namespace enginekeys
