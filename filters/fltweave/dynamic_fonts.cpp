#include "dynamic_fonts.h"

#include <strings.h>

#include "platform/module.h"
#include "platform/profile.h"

namespace {

std::string Setting(const std::string& ini, const char* key) {
  char value[2048] = {};
  GetPrivateProfileStringA("DynamicFonts", key, "", value, sizeof value, ini.c_str());
  return value;
}

std::string Https(const std::string& address) {
  return strncasecmp(address.c_str(), "https://", 8) == 0 ? address : std::string();
}

}  // namespace

bool DynamicFontSettings::Supports(const std::string& face) const {
  for (const std::string& f : fonts)
    if (f == face + ".pfr") return true;
  return false;
}

DynamicFontSettings ReadDynamicFontSettings() {
  DynamicFontSettings s;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(platform::ModuleFromAddress(reinterpret_cast<const void*>(&ReadDynamicFontSettings)), path,
                     sizeof path);
  std::string ini = path;
  size_t cut = ini.find_last_of("\\/");
  if (cut == std::string::npos) return s;
  ini = ini.substr(0, cut + 1) + "fltweave.ini";
  s.fontLibrary = Https(Setting(ini, "FontLibrary"));
  s.playerScript = Https(Setting(ini, "PlayerScript"));
  s.playerIntegrity = Setting(ini, "PlayerScriptIntegrity");
  if (s.playerIntegrity.empty()) s.playerScript.clear();
  std::string list = Setting(ini, "Fonts");
  for (size_t at = 0; at <= list.size();) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(at, comma - at);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (!name.empty()) s.fonts.push_back(name);
    at = comma + 1;
  }
  return s;
}
