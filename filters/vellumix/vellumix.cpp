// Vellumix: the import and export manager's library. The editor engine binds its
// two exports by name.
#include <string>

#include "factory.h"
#include "import_export_manager.h"
#include "platform/module.h"

extern "C" {

// The filters are not loaded here: the client calls LoadFilters once.
VORPEL_EXPORT tagIImportExportManager* GetImportExportMgr() {
  CImportExportMgr* manager = MakeOrNull([] { return new CImportExportMgr; });
  if (!manager) return nullptr;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(platform::ModuleFromAddress(reinterpret_cast<const void*>(&GetImportExportMgr)), path,
                     sizeof path);
  std::string folder = path;
  size_t cut = folder.find_last_of("\\/");
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  folder.erase(0, folder.find_first_not_of(" \t\r\n"));
  if (!manager->Init(folder.c_str())) {
    delete manager;
    return nullptr;
  }
  return manager;
}

VORPEL_EXPORT BOOL DestroyImportExportMgr(tagIImportExportManager* manager) {
  if (!manager) return 0;
  BOOL ok = manager->UnInit();
  delete manager;
  return ok;
}
}
