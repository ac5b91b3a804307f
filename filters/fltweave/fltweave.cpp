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

FILTER_OBJECT_EXPORTS(CHTMLImport, CHTMLMemDataStore, CHTMLExport)
}

