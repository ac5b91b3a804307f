// The filter libraries' factories answer null instead of letting an allocation
// failure out through a C export.
#pragma once

template <class F>
auto MakeOrNull(F&& make) noexcept -> decltype(make()) {
  try {
    return make();
  } catch (...) {
    return nullptr;
  }
}

// The object exports every filter library offers: an import over a file or a
// memory block (memory store class MemStore), an export to a file, a movable
// memory block or a locked memory text, and the two destroyers. Null arguments
// and allocation failures answer null.
#define FILTER_OBJECT_EXPORTS(ImportClass, MemStore, ExportClass)                                          \
  VORPEL_EXPORT IImportBase* CreateImport(const char* fileName) {                                            \
    if (!fileName) return nullptr;                                                                           \
    return MakeOrNull([&] { return new ImportClass(std::make_unique<CFileDataStore>(fileName)); });          \
  }                                                                                                          \
  VORPEL_EXPORT IImportBase* CreateMemImport(const char* data, unsigned long length) {                       \
    return MakeOrNull([&] { return new ImportClass(std::make_unique<MemStore>(data, length)); });            \
  }                                                                                                          \
  VORPEL_EXPORT void DestroyImport(IImportBase* object) { delete object; }                                   \
  VORPEL_EXPORT IExport* CreateExport(const char* fileName) {                                                \
    if (!fileName) return nullptr;                                                                           \
    return MakeOrNull([&] { return new ExportClass(fileName); });                                            \
  }                                                                                                          \
  VORPEL_EXPORT IExport* CreateMemExport(void** handle) {                                                    \
    if (!handle) return nullptr;                                                                             \
    return MakeOrNull([&] { return new ExportClass(handle); });                                              \
  }                                                                                                          \
  VORPEL_EXPORT IExport* CreateMemTextExport(char** text) {                                                  \
    if (!text) return nullptr;                                                                               \
    return MakeOrNull([&] { return new ExportClass(text); });                                                \
  }                                                                                                          \
  VORPEL_EXPORT void DestroyExport(IExport* object) { delete object; }
