// CImportExportMgr: the import and export manager of Vellumix. It finds the
// filter libraries in the "filters" folder beside it, keeps them in one table,
// answers which filter reads a file or writes a format, and makes and destroys
// filter objects through the library that made them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/log_message.h"
#include "filters/import_export_manager.h"

struct FilterEntry {
  std::string path;
  std::string format;
  std::string extension;
  unsigned id = 0;
  BOOL canExport = 0;
  BOOL canImport = 0;
  int caps = 0;
  int clipCode = FORMAT_NONE;
  HMODULE module = nullptr;
  FilterIsMyTypeExProc isMyTypeEx = nullptr;
  FilterCreateImportProc createImport = nullptr;
  FilterDestroyImportProc destroyImport = nullptr;
  FilterCreateMemImportProc createMemImport = nullptr;
  FilterCreateExportProc createExport = nullptr;
  FilterDestroyExportProc destroyExport = nullptr;
  FilterCreateMemExportProc createMemExport = nullptr;
  FilterCreateMemTextExportProc createMemTextExport = nullptr;
};

class CImportExportMgr : public tagIImportExportManager {
 public:
  CImportExportMgr();
  ~CImportExportMgr() override;

  BOOL Init(const char* folder) override;
  BOOL UnInit() override;
  IImportBase* CreateImportFilter(ILogMessage* log, const char* fileName, int filterId) override;
  IExport* CreateExportFilter(ILogMessage* log, const char* fileName, int filterId) override;
  BOOL LoadFilters() override;
  IImportBase* CreateImportFilterForFile(ILogMessage* log, CAppLSM* manager, const char* fileName) override;
  void DestroyImportFilter(IImportBase* object) override;
  void DestroyExportFilter(IExport* object) override;
  int EnumExportFilters(EnumFiltersProc callback, long user) override;
  int EnumImportFilters(EnumFiltersProc callback, long user) override;
  BOOL IsFiltersPresent() override { return !entries_.empty(); }
  BOOL IsFilterPresent(unsigned clipCode) override;
  IImportBase* CreateMemImport(ILogMessage* log, unsigned formatCode, const char* data, unsigned long length) override;
  IExport* CreateMemExport(ILogMessage* log, unsigned formatCode, void** handle) override;
  unsigned GetFilterCaps(unsigned filterId) override;
  const char* GetFilterFormat(const unsigned& filterId) override;
  BOOL CanExport(unsigned filterId) override;
  BOOL CanImport(unsigned filterId) override;
  const char* GetFilterExtension(unsigned filterId) override;
  BOOL GetOpenFilterString(char* buffer, unsigned size) override;
  int GetCurrentFilter() override { return currentFilter_; }
  void SetCurrentFilter(int filterId) override { currentFilter_ = filterId; }
  unsigned GetExportFilterID(const char* extension) override;
  unsigned GetImportFilterID(ILogMessage* log, CAppLSM* manager, const char* fileName) override;
  const char* GetMailMessage(unsigned filterId) override;
  BOOL AskUserToContinueSaving(unsigned filterId, const char* fileName) override;
  BOOL TellUserAboutTextFilter(unsigned filterId, const char* fileName) override;
  IExport* CreateMemTextExport(ILogMessage* log, unsigned formatCode, char** text) override;
  unsigned GetFilterID(unsigned clipCode) override;

 private:
  // The entry of a filter id, or null.
  FilterEntry* Entry(unsigned filterId);
  // The index of the first entry for a format code, or -1.
  int IndexOfFormat(unsigned formatCode) const;
  bool Probe(const std::string& path, FilterEntry& entry);
  template <class T, class Factory>
  T* Create(int index, Factory FilterEntry::*factory, ILogMessage* log, const char* logText, auto&&... arguments);
  int Enumerate(BOOL FilterEntry::*can, EnumFiltersProc callback, long user);
  // The index of the library that made an object: the one recorded at its
  // creation, else the last one a create went through; -1 for none.
  int MakerOf(const void* object);

  std::string folder_;
  int lastCreated_ = -1;
  std::vector<FilterEntry> entries_;
  std::map<const void*, int> makers_;
  int currentFilter_ = 0;
  bool loaded_ = false;
  // Discovery has no caller's log: a library it skips is noted in Vellumix's
  // own log, which its log settings switch on.
  CLogMessageHolder discoveryLog_;
};
