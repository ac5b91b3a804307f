// tagIImportExportManager: the import and export manager of Vellumix, which the
// editor engine binds by the library's two exports. Called by slot, so the order
// of the virtual operations is fixed.
#pragma once

#include "filters/filter_objects.h"
#include "filters/filter_types.h"
#include "platform/api.h"

class CAppLSM;
class ILogMessage;

// Called once per filter by the enumerations; answering 0 stops them.
typedef int (*EnumFiltersProc)(const char* format, const char* extension, const unsigned& id, long user);

class tagIImportExportManager {
 public:
  virtual BOOL Init(const char* folder) = 0;                                                         // 1
  virtual BOOL UnInit() = 0;                                                                         // 2
  virtual IImportBase* CreateImportFilter(ILogMessage* log, const char* fileName, int filterId) = 0; // 3
  virtual IExport* CreateExportFilter(ILogMessage* log, const char* fileName, int filterId) = 0;     // 4
  virtual BOOL LoadFilters() = 0;                                                                    // 5
  virtual IImportBase* CreateImportFilterForFile(ILogMessage* log, CAppLSM* manager,
                                                 const char* fileName) = 0;                          // 6
  virtual void DestroyImportFilter(IImportBase* object) = 0;                                         // 7
  virtual void DestroyExportFilter(IExport* object) = 0;                                             // 8
  virtual int EnumExportFilters(EnumFiltersProc callback, long user) = 0;                            // 9
  virtual int EnumImportFilters(EnumFiltersProc callback, long user) = 0;                            // 10
  virtual BOOL IsFiltersPresent() = 0;                                                               // 11
  // Some filter with this format code both imports and exports.
  virtual BOOL IsFilterPresent(unsigned clipCode) = 0;                                               // 12
  virtual IImportBase* CreateMemImport(ILogMessage* log, unsigned formatCode, const char* data,
                                       unsigned long length) = 0;                                    // 13
  virtual IExport* CreateMemExport(ILogMessage* log, unsigned formatCode, void** handle) = 0;        // 14
  virtual unsigned GetFilterCaps(unsigned filterId) = 0;                                             // 15
  virtual const char* GetFilterFormat(const unsigned& filterId) = 0;                                 // 16
  virtual BOOL CanExport(unsigned filterId) = 0;                                                     // 17
  virtual BOOL CanImport(unsigned filterId) = 0;                                                     // 18
  virtual const char* GetFilterExtension(unsigned filterId) = 0;                                     // 19
  // Appends the open-dialog filter text to the zero-terminated text in buffer,
  // which holds size bytes; on failure all size bytes are cleared and 0 answered.
  virtual BOOL GetOpenFilterString(char* buffer, unsigned size) = 0;                                 // 20
  virtual int GetCurrentFilter() = 0;                                                                // 21
  virtual void SetCurrentFilter(int filterId) = 0;                                                   // 22
  virtual unsigned GetExportFilterID(const char* extension) = 0;                                     // 23
  virtual unsigned GetImportFilterID(ILogMessage* log, CAppLSM* manager, const char* fileName) = 0;  // 24
  virtual const char* GetMailMessage(unsigned filterId) = 0;                                         // 25
  virtual BOOL AskUserToContinueSaving(unsigned filterId, const char* fileName) = 0;                 // 26
  virtual BOOL TellUserAboutTextFilter(unsigned filterId, const char* fileName) = 0;                 // 27
  virtual IExport* CreateMemTextExport(ILogMessage* log, unsigned formatCode, char** text) = 0;      // 28
  virtual unsigned GetFilterID(unsigned clipCode) = 0;                                               // 29
  virtual ~tagIImportExportManager() = default;                                                      // 30
};

// The exports of Vellumix, bound by these names.
extern "C" {
typedef tagIImportExportManager* (*GetImportExportMgrProc)();
typedef BOOL (*DestroyImportExportMgrProc)(tagIImportExportManager* manager);
}
