// rovamelcontrol: the in-process server of the process-runner control. Its
// registration writes the class, its ProgIDs, its interface and its type library
// into the registry. It is not marked safe for scripting or initialisation: a
// page gets no right to start programs through it.
#include <cstdio>
#include <string>

#include "platform/module.h"
#include "platform/registry.h"

namespace {

constexpr const char* kClsid = "{8D8972A9-FFFA-11D4-9CC7-00902761BD36}";
constexpr const char* kLibid = "{8D89729A-FFFA-11D4-9CC7-00902761BD36}";
constexpr const char* kIid = "{8D8972A8-FFFA-11D4-9CC7-00902761BD36}";
constexpr const char* kEventsIid = "{8D8972AA-FFFA-11D4-9CC7-00902761BD36}";
constexpr const char* kProgId = "Rovamelcontrol.QVControl.1";
constexpr const char* kIndependentProgId = "Rovamelcontrol.QVControl";
constexpr long kSelfRegError = 0x80040201L;      // SELFREG_E_CLASS
constexpr long kClassNotAvailable = 0x80040111L;  // CLASS_E_CLASSNOTAVAILABLE

bool SetValue(const std::string& key, const char* name, const std::string& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) !=
      ERROR_SUCCESS)
    return false;
  LONG rc = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
  RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

// Deletes a key with everything below it.
void DeleteTree(HKEY root, const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
  for (;;) {
    char name[256];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(h, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DeleteTree(h, name);
  }
  RegCloseKey(h);
  RegDeleteKeyA(root, key.c_str());
}

std::string ModulePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(platform::ModuleFromAddress(reinterpret_cast<const void*>(&ModulePath)), path, sizeof path);
  return path;
}

}  // namespace

extern "C" VORPEL_EXPORT long DllRegisterServer() {
  std::string cls = std::string("CLSID\\") + kClsid;
  std::string path = ModulePath();
  bool ok = SetValue(cls, nullptr, "QVControl Class") && SetValue(cls + "\\ProgID", nullptr, kProgId) &&
            SetValue(cls + "\\VersionIndependentProgID", nullptr, kIndependentProgId) &&
            SetValue(cls + "\\InprocServer32", nullptr, path) &&
            SetValue(cls + "\\InprocServer32", "ThreadingModel", "Apartment") &&
            SetValue(cls + "\\Control", nullptr, "") && SetValue(cls + "\\Insertable", nullptr, "") &&
            SetValue(cls + "\\Programmable", nullptr, "") && SetValue(cls + "\\ToolboxBitmap32", nullptr, path + ", 101") &&
            SetValue(cls + "\\MiscStatus", nullptr, "0") && SetValue(cls + "\\MiscStatus\\1", nullptr, "131473") &&
            SetValue(cls + "\\TypeLib", nullptr, kLibid) && SetValue(cls + "\\Version", nullptr, "1.0") &&
            SetValue(kProgId, nullptr, "QVControl Class") && SetValue(std::string(kProgId) + "\\CLSID", nullptr, kClsid) &&
            SetValue(kIndependentProgId, nullptr, "QVControl Class") &&
            SetValue(std::string(kIndependentProgId) + "\\CLSID", nullptr, kClsid) &&
            SetValue(std::string(kIndependentProgId) + "\\CurVer", nullptr, kProgId) &&
            SetValue(std::string("TypeLib\\") + kLibid + "\\1.0", nullptr, "rovamelcontrol 1.0 Type Library") &&
            SetValue(std::string("TypeLib\\") + kLibid + "\\1.0\\0\\win32", nullptr, path) &&
            SetValue(std::string("Interface\\") + kIid, nullptr, "IQVControl") &&
            SetValue(std::string("Interface\\") + kIid + "\\TypeLib", nullptr, kLibid) &&
            SetValue(std::string("Interface\\") + kEventsIid, nullptr, "_IQVControlEvents") &&
            SetValue(std::string("Interface\\") + kEventsIid + "\\TypeLib", nullptr, kLibid);
  return ok ? 0 : kSelfRegError;
}

extern "C" VORPEL_EXPORT long DllUnregisterServer() {
  DeleteTree(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kClsid);
  DeleteTree(HKEY_CLASSES_ROOT, kProgId);
  DeleteTree(HKEY_CLASSES_ROOT, kIndependentProgId);
  DeleteTree(HKEY_CLASSES_ROOT, std::string("TypeLib\\") + kLibid);
  DeleteTree(HKEY_CLASSES_ROOT, std::string("Interface\\") + kIid);
  DeleteTree(HKEY_CLASSES_ROOT, std::string("Interface\\") + kEventsIid);
  return 0;
}

// The class object waits for the platform's COM runtime.
extern "C" VORPEL_EXPORT long DllGetClassObject(const void*, const void*, void** object) {
  if (object) *object = nullptr;
  return kClassNotAvailable;
}

extern "C" VORPEL_EXPORT long DllCanUnloadNow() { return 0; }
