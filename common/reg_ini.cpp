/*
 * Finds settings in two steps: an index file names the ini file that serves a section, and the
 * value is then read from that file. InitRegIni must run before GetPathsIni, which reads the index
 * name it sets. Log folders and component paths are both looked up this way, and a missing value
 * comes back as an empty string.
 */
#include "common/reg_ini.h"

#include <cctype>
#include <cstring>
#include <string>

#include "common/file_helpers.h"
#include "platform/module.h"
#include "platform/profile.h"

CRegIniLocator& CRegIniLocator::InitRegIni() {
  std::memset(indexFile, 0, sizeof indexFile);
  std::memset(pathsIni, 0, sizeof pathsIni);
  std::strcpy(indexFile, "tarvoregex.ini");
  return *this;
}

void CRegIniLocator::GetPathsIni(const char* sectionName) {
  char value[261] = {};
  // A null section would read the list of section names, not a value.
  if (sectionName) {
    // Section "Paths" is looked up under the key "PathsINI" in its own section of the index file.
    std::string key = std::string(sectionName) + "INI";
    GetPrivateProfileStringA(sectionName, key.c_str(), "", value, 260, indexFile);
  }
  const char* name = value[0] ? value : "tarvoreg.ini";
  std::strncpy(pathsIni, name, sizeof pathsIni - 1);
  pathsIni[sizeof pathsIni - 1] = '\0';
}

CSmartString ReadPathsIniValue(const char* section, const char* key) {
  CRegIniLocator locator;
  locator.InitRegIni().GetPathsIni(section);
  char value[256] = {};
  GetPrivateProfileStringA(section, key, "", value, 256, locator.pathsIni);
  return CSmartString(value);
}

CSmartString GetLogFolder() { return ReadPathsIniValue("Paths", "Logs"); }

int IsAbsoluteFolder(const char* folder) {
  if (!folder || !*folder) return 0;
  if (folder[0] == '/' || folder[0] == '\\') return 1;
  // "C:\x" passes, but "C:x" does not: it depends on the current folder of that drive.
  return std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
         (folder[2] == '\\' || folder[2] == '/');
}

CSmartString GetComponentPath(const char* section, const char* file, HMODULE self) {
  CSmartString folder = ReadPathsIniValue(section, file);
  if (!IsAbsoluteFolder(folder)) {
    char own[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(self, own, sizeof own);
    folder.Empty();
    // A result that fills the whole buffer means the module path was cut off, so it counts as a
    // failure.
    if (n == 0 || n >= sizeof own || !GetFolderFromPath(own, folder)) return CSmartString();
  }
  // The folder ends in a separator; the file name is joined directly.
  CSmartString path(folder);
  path += file;
  if (path.GetLength() >= MAX_PATH) return CSmartString();
  return path;
}
