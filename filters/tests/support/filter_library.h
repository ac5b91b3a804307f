// A filter library loaded by its Windows name through the platform loader, with
// its fifteen exports bound by name.
#pragma once

#include <string>

#include "filters/filter_objects.h"
#include "platform/module.h"

namespace filtertest {

// Load opens a library and turns its export names into typed pointers, so that a test can call a
// filter without linking to it. The pointers are usable only between a Load that returned true and
// the next Unload. No destructor is declared, so whoever calls Load also has to call Unload, and a
// copy of the struct shares the handle without counting as another load.
struct FilterLibrary {
  HMODULE module = nullptr;
  FilterGetFormatProc GetFormat = nullptr;
  FilterGetExtensionProc GetExtension = nullptr;
  FilterGetCapsProc GetCaps = nullptr;
  FilterGetPriorityProc GetPriority = nullptr;
  FilterGetClipFormatProc GetClipFormat = nullptr;
  FilterGetMailMessageProc GetMailMessage = nullptr;
  FilterIsMyTypeExProc IsMyTypeEx = nullptr;
  FilterIsMyTypeProc IsMyType = nullptr;
  FilterCreateImportProc CreateImport = nullptr;
  FilterCreateMemImportProc CreateMemImport = nullptr;
  FilterDestroyImportProc DestroyImport = nullptr;
  FilterCreateExportProc CreateExport = nullptr;
  FilterCreateMemExportProc CreateMemExport = nullptr;
  FilterCreateMemTextExportProc CreateMemTextExport = nullptr;
  FilterDestroyExportProc DestroyExport = nullptr;

  // True when the library loads and every export is found.
  bool Load(const std::string& path) {
    module = LoadLibraryA(path.c_str());
    // The pointers are not touched on this path, so on a fresh object they are still null.
    if (!module) return false;
    using platform::GetProc;
    GetFormat = GetProc<FilterGetFormatProc>(module, "GetFormat");
    GetExtension = GetProc<FilterGetExtensionProc>(module, "GetExtension");
    GetCaps = GetProc<FilterGetCapsProc>(module, "GetCaps");
    GetPriority = GetProc<FilterGetPriorityProc>(module, "GetPriority");
    GetClipFormat = GetProc<FilterGetClipFormatProc>(module, "GetClipFormat");
    GetMailMessage = GetProc<FilterGetMailMessageProc>(module, "GetMailMessage");
    IsMyTypeEx = GetProc<FilterIsMyTypeExProc>(module, "IsMyTypeEx");
    IsMyType = GetProc<FilterIsMyTypeProc>(module, "IsMyType");
    CreateImport = GetProc<FilterCreateImportProc>(module, "CreateImport");
    CreateMemImport = GetProc<FilterCreateMemImportProc>(module, "CreateMemImport");
    DestroyImport = GetProc<FilterDestroyImportProc>(module, "DestroyImport");
    CreateExport = GetProc<FilterCreateExportProc>(module, "CreateExport");
    CreateMemExport = GetProc<FilterCreateMemExportProc>(module, "CreateMemExport");
    CreateMemTextExport = GetProc<FilterCreateMemTextExportProc>(module, "CreateMemTextExport");
    DestroyExport = GetProc<FilterDestroyExportProc>(module, "DestroyExport");
    // One null pointer makes the result false, but module stays set, so Unload is still needed
    // after such a failure.
    return GetFormat && GetExtension && GetCaps && GetPriority && GetClipFormat && GetMailMessage && IsMyTypeEx &&
           IsMyType && CreateImport && CreateMemImport && DestroyImport && CreateExport && CreateMemExport &&
           CreateMemTextExport && DestroyExport;
  }
  // Can follow a failed Load or another Unload, since the handle is tested and then cleared. The
  // function pointers keep their old addresses, so they must not be called afterwards.
  void Unload() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
};

}  // namespace filtertest
