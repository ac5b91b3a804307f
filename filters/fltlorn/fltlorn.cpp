// fltlorn: the filter library of ACII documents (".aci") and of ACII text in
// memory (format code 0).
#include "acii_export.h"
#include "acii_import.h"
#include "factory.h"
#include "file_probe.h"

extern "C" {

VORPEL_EXPORT const char* GetFormat() { return "ACII Documents (*.aci)"; }
VORPEL_EXPORT const char* GetExtension() { return "*.aci"; }
VORPEL_EXPORT int GetCaps() { return kFilterCapsFormatting; }
VORPEL_EXPORT int GetPriority() { return 5; }
VORPEL_EXPORT int GetClipFormat() { return FORMAT_ACII; }
VORPEL_EXPORT const char* GetMailMessage() {
  return "ISCII document (*.ACI) - to view it, you need software that can read ISCII documents.\n";
}

// Every file is ACII unless it starts with a Unicode byte-order mark; the manager
// therefore takes this answer only when no other filter accepts the file.
VORPEL_EXPORT BOOL IsMyTypeEx(const char* fileName, CAppLSM*, ILogMessage*) {
  unsigned char head[3] = {};
  if (ProbeFileStart(fileName, head, 3, " The file you are trying to open does not exist.") < 0) return 0;
  if (head[0] == 0xFF && head[1] == 0xFE) return 0;
  if (head[0] == 0xFE && head[1] == 0xFF) return 0;
  if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return 0;
  return 1;
}

VORPEL_EXPORT BOOL IsMyType(const char* fileName, CAppLSM* manager) { return IsMyTypeEx(fileName, manager, nullptr); }

FILTER_OBJECT_EXPORTS(CACIIImport, CMemDataStore, CACIIExport)
}
