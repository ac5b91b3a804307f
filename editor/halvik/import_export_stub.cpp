#include "editor/import_export_stub.h"

#include <cstring>

#include "common/log_message.h"
#include "common/reg_ini.h"
#include "engine_stub.h"
#include "platform/clipboard.h"
#include "platform/module.h"

namespace {
const char kImportExportSource[] = "importexportstub";
}

CImportExportMgrStubBase::CImportExportMgrStubBase() { Init(); }

CImportExportMgrStubBase::~CImportExportMgrStubBase() { UnInit(); }

BOOL CImportExportMgrStubBase::Init() {
  acii_ = static_cast<WORD>(RegisterClipboardFormatA("ACII"));
  iscii8_ = static_cast<WORD>(RegisterClipboardFormatA("ISCII8"));
  rtf_ = static_cast<WORD>(RegisterClipboardFormatA("Rich Text Format"));
  html_ = static_cast<WORD>(RegisterClipboardFormatA("HTML Format"));
  if (!manager_) manager_ = GetImportExportMgr();
  bound_ = manager_ != nullptr;
  return bound_;
}

BOOL CImportExportMgrStubBase::UnInit() {
  const BOOL result = DestroyImportExportMgr(manager_);
  manager_ = nullptr;
  bound_ = 0;
  return result;
}

tagIImportExportManager* CImportExportMgrStubBase::GetImportExportMgr() {
  if (!module_) {
    static const int anchor = 0;
    const CSmartString path = GetComponentPath("vellumix", "vellumix.dll", platform::ModuleFromAddress(&anchor));
    if (path.IsEmpty()) return nullptr;
    module_ = LoadLibraryA(path);
    if (!module_) return nullptr;
  }
  // A library that loads but lacks the factory stays loaded.
  auto make = platform::GetProc<GetImportExportMgrProc>(module_, "GetImportExportMgr");
  return make ? make() : nullptr;
}

BOOL CImportExportMgrStubBase::DestroyImportExportMgr(tagIImportExportManager* manager) {
  if (!module_) return 0;
  auto destroy = platform::GetProc<DestroyImportExportMgrProc>(module_, "DestroyImportExportMgr");
  if (!destroy) return 0;
  const BOOL result = destroy(manager);
  FreeLibrary(module_);
  module_ = nullptr;
  return result;
}

eClipboardFormats CImportExportMgrStubBase::GetClipboardFormatCode(UINT format) const {
  if (format == 0) return FORMAT_NONE;
  if (format == acii_ || format == iscii8_) return FORMAT_ACII;
  if (format == rtf_) return FORMAT_RTF;
  if (format == html_) return FORMAT_HTML;
  if (format == CF_TEXT) return FORMAT_TEXT;
  return FORMAT_NONE;
}

void CImportExportMgrStubBase::SetFileExtension(unsigned filterId, CSmartString& name) {
  const char* text = name;
  if (const char* dot = std::strchr(text, '.')) name = name.Left(static_cast<int>(dot - text));
  const char* pattern = manager_->GetFilterExtension(filterId);
  if (!pattern) return;
  const char* ext = std::strchr(pattern, '.');
  name += ext ? ext : pattern;
}

unsigned CImportExportMgrStubBase::GetExportFilterID(const char* extension) {
  return IsExportExtension(extension) ? kFilterIdNative : manager_->GetExportFilterID(extension);
}

unsigned CImportExportMgrStubBase::GetImportFilterID(ILogMessage* log, const char* fileName) {
  return IsImportExtension(fileName) ? kFilterIdNative : manager_->GetImportFilterID(log, GetTextManager(), fileName);
}

void CImportExportMgrStubBase::Import(ILogMessage* log, long context, const char* fileName, unsigned filterId) {
  LOG_TRACE(log, kImportExportSource, __LINE__, "CImportExportMgrStubBase::Import started");
  LOG_TRACE(log, kImportExportSource, __LINE__, "CImportExportMgrStubBase::Import: calling CreateImportFilter");
  IImportBase* object = manager_->CreateImportFilter(log, fileName, static_cast<int>(filterId));
  if (!ImportHook(log, context, object)) {
    LOG_TRACE(log, kImportExportSource, __LINE__, "CImportExportMgrStubBase::Import: WM_IMPORT FAILED, throwing an exception");
    OnFailure();
  }
  LOG_TRACE(log, kImportExportSource, __LINE__, "CImportExportMgrStubBase::Import finished");
}

void CImportExportMgrStubBase::Export(ILogMessage* log, long context, const char* fileName, unsigned filterId,
                                      const _tagFILEOPEN_INFO& info) {
  IExport* object = manager_->CreateExportFilter(log, fileName, static_cast<int>(filterId));
  const BOOL done = ExportHook(log, context, info, object);
  if (object) manager_->DestroyExportFilter(object);
  if (!done) OnFailure();
}

// Forwarding.
IImportBase* CImportExportMgrStubBase::CreateImportFilter(ILogMessage* log, const char* fileName, unsigned id) {
  return manager_->CreateImportFilter(log, fileName, static_cast<int>(id));
}
BOOL CImportExportMgrStubBase::GetFilterData() { return manager_->LoadFilters(); }
void CImportExportMgrStubBase::DestroyImportFilter(IImportBase* object) { manager_->DestroyImportFilter(object); }
void CImportExportMgrStubBase::DestroyExportFilter(IExport* object) { manager_->DestroyExportFilter(object); }
int CImportExportMgrStubBase::EnumExportFilters(EnumFiltersProc callback, long user) {
  return manager_->EnumExportFilters(callback, user);
}
int CImportExportMgrStubBase::EnumImportFilters(EnumFiltersProc callback, long user) {
  return manager_->EnumImportFilters(callback, user);
}
BOOL CImportExportMgrStubBase::IsFiltersPresent() { return manager_->IsFiltersPresent(); }
BOOL CImportExportMgrStubBase::IsFilterPresent(unsigned code) { return manager_->IsFilterPresent(code); }
IImportBase* CImportExportMgrStubBase::CreateMemImport(ILogMessage* log, unsigned code, const char* data,
                                                       unsigned long length) {
  return manager_->CreateMemImport(log, code, data, length);
}
IExport* CImportExportMgrStubBase::CreateMemExport(ILogMessage* log, unsigned code, char** text) {
  return manager_->CreateMemTextExport(log, code, text);
}
IExport* CImportExportMgrStubBase::CreateMemExport(ILogMessage* log, unsigned code, void** handle) {
  return manager_->CreateMemExport(log, code, handle);
}
unsigned CImportExportMgrStubBase::GetFilterCaps(unsigned id) { return manager_->GetFilterCaps(id); }
const char* CImportExportMgrStubBase::GetFilterFormat(const unsigned& id) { return manager_->GetFilterFormat(id); }
const char* CImportExportMgrStubBase::GetMailMessage(unsigned id) { return manager_->GetMailMessage(id); }
BOOL CImportExportMgrStubBase::AskUserToContinueSaving(unsigned id, const char* file) {
  return manager_->AskUserToContinueSaving(id, file);
}
BOOL CImportExportMgrStubBase::TellUserAboutTextFilter(unsigned id, const char* file) {
  return manager_->TellUserAboutTextFilter(id, file);
}
BOOL CImportExportMgrStubBase::CanExport(unsigned id) { return manager_->CanExport(id); }
BOOL CImportExportMgrStubBase::CanImport(unsigned id) { return manager_->CanImport(id); }
unsigned CImportExportMgrStubBase::GetFilterID(unsigned code) { return manager_->GetFilterID(code); }

CHalvImportExportManagerStub* CreateEngineStub(HalvText* owner) {
  return new (std::nothrow) CHalvImportExportManagerStub(owner);
}

void EngineStubDeleter::operator()(CHalvImportExportManagerStub* stub) const { delete stub; }
