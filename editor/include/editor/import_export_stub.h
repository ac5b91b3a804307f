// CImportExportMgrStubBase: the editor engine's client of the import and export
// manager Vellumix. It finds Vellumix through the installation ini pair
// (section "vellumix"), loads it, makes and destroys the manager object,
// registers the four clipboard formats the suite exchanges and maps a
// clipboard format to a format code; everything else it forwards to the
// manager. The last seven slots are left to a subclass.
//
// The slot order below is the contract (destructor first).
#pragma once

#include "common/smart_string.h"
#include "filters/import_export_manager.h"
#include "platform/api.h"

class VORPEL_EXPORT CImportExportMgrStubBase {
 public:
  // Registers the formats and binds a manager (Init).
  CImportExportMgrStubBase();
  // A copy would destroy the one manager twice: stubs are not copied.
  CImportExportMgrStubBase(const CImportExportMgrStubBase&) = delete;
  CImportExportMgrStubBase& operator=(const CImportExportMgrStubBase&) = delete;

  virtual ~CImportExportMgrStubBase();  // 1: UnInit
  // 2: registers the clipboard formats and, when none is bound yet, binds a
  // manager; 1 when one is bound.
  virtual BOOL Init();
  // 3: destroys the manager through Vellumix and unloads it; 0 (and Vellumix
  // stays loaded) when the library lacks its destroyer.
  virtual BOOL UnInit();
  // 4-14: forwarded to the manager, which must be bound.
  virtual IImportBase* CreateImportFilter(ILogMessage* log, const char* fileName, unsigned filterId);
  virtual BOOL GetFilterData();  // the manager's LoadFilters
  virtual void DestroyImportFilter(IImportBase* object);
  virtual void DestroyExportFilter(IExport* object);
  virtual int EnumExportFilters(EnumFiltersProc callback, long user);
  virtual int EnumImportFilters(EnumFiltersProc callback, long user);
  virtual BOOL IsFiltersPresent();
  virtual BOOL IsFilterPresent(unsigned code);
  virtual IImportBase* CreateMemImport(ILogMessage* log, unsigned code, const char* data, unsigned long length);
  virtual IExport* CreateMemExport(ILogMessage* log, unsigned code, char** text);    // the manager's CreateMemTextExport
  virtual IExport* CreateMemExport(ILogMessage* log, unsigned code, void** handle);  // the manager's CreateMemExport
  // 15, 16: a file import or export handed to the subclass's hooks.
  virtual void Import(ILogMessage* log, long context, const char* fileName, unsigned filterId);
  virtual void Export(ILogMessage* log, long context, const char* fileName, unsigned filterId,
                      const _tagFILEOPEN_INFO& info);
  // 17-23: forwarded.
  virtual unsigned GetFilterCaps(unsigned filterId);
  virtual const char* GetFilterFormat(const unsigned& filterId);
  virtual const char* GetMailMessage(unsigned filterId);
  virtual BOOL AskUserToContinueSaving(unsigned filterId, const char* fileName);
  virtual BOOL TellUserAboutTextFilter(unsigned filterId, const char* fileName);
  virtual BOOL CanExport(unsigned filterId);
  virtual BOOL CanImport(unsigned filterId);
  // 24, 25: 1 (the native format) when the subclass accepts the extension or
  // name, else the manager's answer.
  virtual unsigned GetExportFilterID(const char* extension);
  virtual unsigned GetImportFilterID(ILogMessage* log, const char* fileName);
  virtual unsigned GetFilterID(unsigned code);  // 26: forwarded
  // 27: name cut before its first "." and given the filter's extension.
  virtual void SetFileExtension(unsigned filterId, CSmartString& name);
  // 28-34: the subclass's part.
  virtual CAppLSM* GetTextManager() = 0;
  virtual void* GetSecondHook() = 0;
  virtual BOOL ExportHook(ILogMessage* log, long context, const _tagFILEOPEN_INFO& info, IExport* object) = 0;
  virtual BOOL ImportHook(ILogMessage* log, long context, IImportBase* object) = 0;
  virtual BOOL IsImportExtension(const char* fileName) = 0;
  virtual BOOL IsExportExtension(const char* extension) = 0;
  virtual void OnFailure() = 0;

  // The format code of a clipboard format: 0 for "ACII" and "ISCII8", 1 "Rich
  // Text Format", 2 "HTML Format", 3 plain text (format 1), else 0xFFFF.
  eClipboardFormats GetClipboardFormatCode(UINT clipboardFormat) const;

 protected:
  BOOL bound_ = 0;
  HMODULE module_ = nullptr;
  tagIImportExportManager* manager_ = nullptr;
  WORD acii_ = 0, iscii8_ = 0, rtf_ = 0, html_ = 0;

 private:
  tagIImportExportManager* GetImportExportMgr();
  BOOL DestroyImportExportMgr(tagIImportExportManager* manager);
};
