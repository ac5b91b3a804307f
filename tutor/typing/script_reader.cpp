#include "script_reader.h"

#include <vector>

#include "common/reg_ini.h"
#include "dakrove_routines.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/keyboard.h"

namespace vorpel {

ScriptReader::ScriptReader() {
  void* dakroveModule = dakrove::BoundModule();
  if (!dakroveModule) return;
  const CSmartString path = GetComponentPath("VOK", "vok.dll", static_cast<HMODULE>(dakroveModule));
  if (path.IsEmpty()) return;
  vok_ = LoadLibraryA(path);
  if (!vok_) return;
  auto get = platform::GetProc<GetAppLSMProc>(vok_, "GetAppLSM");
  free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
  if (get && free_) manager_ = get(kLangHindi);
}

ScriptReader::~ScriptReader() {
  if (manager_) free_(manager_);
  if (vok_) FreeLibrary(vok_);
}

std::string ScriptReader::Iscii(const std::string& displayCodes) const {
  if (!manager_ || displayCodes.empty()) return "";
  std::vector<char> buffer(displayCodes.size() * 8 + 16, 0);
  manager_->FC2SC(kScriptDevanagari, displayCodes.c_str(), static_cast<int>(displayCodes.size()), buffer.data(),
                  static_cast<int>(buffer.size()), "HINtarv0");
  buffer.back() = 0;
  return std::string(buffer.data());
}

std::vector<std::pair<std::string, char>> ScriptReader::Keys(const char* keyboard) const {
  std::vector<std::pair<std::string, char>> keys;
  const int id = manager_ ? manager_->GetKeyboardID(kLangHindi, keyboard) : -1;
  if (id < 0) return keys;
  const bool rules = manager_->NeedsLC2SC(kLangHindi, id) != 0;
  for (int c = 0x21; c < 0x7F; ++c) {
    const SHORT scan = VkKeyScanA(static_cast<char>(c));
    if (scan == -1) continue;
    const int vk = scan & 0xFF;
    const int code = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    char out[64] = {};
    int length = 0;
    manager_->KC2LC(kLangHindi, id, vk, 1, code, (scan & 0x100) ? 1 : 0, out, &length);
    if (length <= 0 || length >= static_cast<int>(sizeof out)) continue;
    std::string typed(out, static_cast<size_t>(length));
    // A keyboard of rules gives the key's own character: its rules make the
    // script's code of it.
    if (rules) {
      std::vector<char> script(typed.size() * 4 + 1, '\0');
      manager_->LC2SC(kLangHindi, id, typed.c_str(), script.data());
      script.back() = '\0';
      typed = script.data();
      if (typed.empty()) continue;
    }
    keys.emplace_back(std::move(typed), static_cast<char>(c));
  }
  return keys;
}

}  // namespace vorpel
