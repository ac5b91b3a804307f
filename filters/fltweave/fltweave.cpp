// fltweave: the filter library of HTML documents (".htm"), of HTML text in
// memory and of the clipboard's "HTML Format" blocks (format code 2).
#include "factory.h"
#include "html_export.h"
#include "html_import.h"
#include "is_html.h"

extern "C" {

VORPEL_EXPORT const char* GetFormat() { return "Web Pages(*.htm)"; }
VORPEL_EXPORT const char* GetExtension() { return "*.htm"; }
VORPEL_EXPORT int GetCaps() { return kFilterCapsFormatting | kFilterCapsGraphics; }
VORPEL_EXPORT int GetPriority() { return kFilterPriorityFirst; }
VORPEL_EXPORT int GetClipFormat() { return FORMAT_HTML; }
VORPEL_EXPORT const char* GetMailMessage() {
  return "HTML document (*.htm) - You can use a Web browser to view the HTML document.\n";
}

VORPEL_EXPORT BOOL IsMyTypeEx(const char* fileName, CAppLSM* manager, ILogMessage* log) {
  return IsHTMLFile(fileName, manager, log);
}

VORPEL_EXPORT BOOL IsMyType(const char* fileName, CAppLSM* manager) { return IsMyTypeEx(fileName, manager, nullptr); }

VORPEL_EXPORT IImportBase* CreateImport(const char* fileName) {
  if (!fileName) return nullptr;
  return MakeOrNull([&] { return new CHTMLImport(std::make_unique<CFileDataStore>(fileName)); });
}

VORPEL_EXPORT IImportBase* CreateMemImport(const char* data, unsigned long length) {
  return MakeOrNull([&] { return new CHTMLImport(std::make_unique<CHTMLMemDataStore>(data, length)); });
}

VORPEL_EXPORT void DestroyImport(IImportBase* object) { delete object; }
}

extern "C" {

VORPEL_EXPORT IExport* CreateExport(const char* fileName) {
  if (!fileName) return nullptr;
  return MakeOrNull([&] { return new CHTMLExport(fileName); });
}

VORPEL_EXPORT IExport* CreateMemExport(void** handle) {
  if (!handle) return nullptr;
  return MakeOrNull([&] { return new CHTMLExport(handle); });
}

VORPEL_EXPORT IExport* CreateMemTextExport(char** text) {
  if (!text) return nullptr;
  return MakeOrNull([&] { return new CHTMLExport(text); });
}

VORPEL_EXPORT void DestroyExport(IExport* object) { delete object; }
}
