#include "registry_value.h"

#include <cstdio>
#include <vector>

namespace vorpel {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  bool changed = false;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
    changed = true;
  }
  return changed;
}

}  // namespace

std::string BuildKeyPath(const std::string& first, const std::string& second, const std::string& third) {
  std::string path;
  for (const std::string* part : {&first, &second, &third}) {
    if (part->empty()) continue;
    if (!path.empty()) path += "\\";
    path += *part;
  }
  bool changed = true;
  while (changed) {
    changed = ReplaceAll(path, "\\\\", "\\");
    changed = ReplaceAll(path, "/", "\\") || changed;
  }
  return path;
}

int32_t QueryRegistryValue(HKEY key, const std::string& valueName, std::string& value, DWORD& type) {
  value.clear();
  DWORD size = 0;
  LONG rc = RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size);
  if (rc != 0) return rc;
  std::vector<BYTE> data(size + 1, 0);
  DWORD got = size;
  rc = RegQueryValueExA(key, valueName.c_str(), nullptr, &type, data.data(), &got);
  if (rc != 0) return rc;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::string text(reinterpret_cast<const char*>(data.data()), got);
      if (!text.empty() && text.back() == '\0') text.pop_back();
      value = text;
      return 0;
    }
    case REG_BINARY: {
      std::string hex;
      for (DWORD i = 0; i < got; ++i) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", data[i]);
        if (i) hex += ' ';
        hex += two;
      }
      value = hex;
      return 0;
    }
    case 4:
    case 5: {
      if (got < 4) return -1;
      uint32_t n = type == 4 ? (data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24)
                             : (static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]);
      value = std::to_string(n);
      return 0;
    }
    default:
      return -1;
  }
}

std::string ReadRegistryValue(HKEY hive, const std::string& root, const std::string& key, const std::string& subkey,
                              const std::string& valueName, const std::string& defaultValue, bool writeAccess) {
  HKEY handle = nullptr;
  std::string path = BuildKeyPath(root, key, subkey);
  if (RegOpenKeyExA(hive, path.c_str(), 0, writeAccess ? KEY_ALL_ACCESS : KEY_READ, &handle) != 0) return defaultValue;
  std::string value;
  DWORD type = 0;
  int32_t rc = QueryRegistryValue(handle, valueName, value, type);
  RegCloseKey(handle);
  if (rc != 0 || Trim(value).empty()) return defaultValue;
  return value;
}

}  // namespace vorpel
