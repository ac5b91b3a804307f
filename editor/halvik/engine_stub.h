// The engine's subclass of the import and export manager stub: it answers the
// manager of its text object and takes no part in file imports and exports
// (the engine uses only the memory path).
#pragma once

#include "editor/import_export_stub.h"
#include "halv_text_impl.h"

class CHalvImportExportManagerStub : public CImportExportMgrStubBase {
 public:
  explicit CHalvImportExportManagerStub(HalvText* owner) : owner_(owner) {}
  CAppLSM* GetTextManager() override { return owner_->Manager(); }
  void* GetSecondHook() override { return nullptr; }
  BOOL ExportHook(ILogMessage*, long, const _tagFILEOPEN_INFO&, IExport*) override { return 0; }
  BOOL ImportHook(ILogMessage*, long, IImportBase*) override { return 0; }
  BOOL IsImportExtension(const char*) override { return 0; }
  BOOL IsExportExtension(const char*) override { return 0; }
  void OnFailure() override {}

 private:
  HalvText* owner_;
};
