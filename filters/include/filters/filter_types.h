// Values shared by the editor engine, the import and export manager and the
// filter libraries: format codes, filter ids, capability bits, the export
// parameter record and the exception the filter objects raise.
#pragma once

#include <exception>
#include <string>

#include "platform/api.h"

// Format codes. The same numbers name the editor's clipboard formats and the
// filters' formats; a filter's GetClipFormat answers one of them.
enum eClipboardFormats : unsigned {
  FORMAT_ACII = 0,  // "ACII", also "ISCII8"
  FORMAT_RTF = 1,   // "Rich Text Format"
  FORMAT_HTML = 2,  // "HTML Format"
  FORMAT_TEXT = 3,  // plain text
  FORMAT_NONE = 0xFFFF,
};

// Filter ids of the manager: 0 no filter, 1 the editor's native format (never in
// the table), 2 and up the table's entries in order.
constexpr unsigned kFilterIdNone = 0;
constexpr unsigned kFilterIdNative = 1;
constexpr unsigned kFirstTableFilterId = 2;

// GetCaps bits.
constexpr int kFilterCapsGraphics = 0x1;
constexpr int kFilterCapsFormatting = 0x2;

// GetPriority: this value puts a filter at the head of the manager's table.
constexpr int kFilterPriorityFirst = 4;

// Output encodings of an export (the eCharset field).
enum eExportCharset : int {
  EC_UNICODE_LE = 0,
  EC_UNICODE_BE = 1,
  EC_UTF8 = 2,
  EC_8BIT = 3,
};

// The export parameters a host passes to IExport::InitExport: five 32-bit ints.
struct _tagFILEOPEN_INFO {
  BOOL bExportWholeFile;  // 1: the whole text; 0: the selection only
  int eCharset;           // eExportCharset; WriteSignature writes its byte-order mark
  int nCharsetVariant;    // the editor sets 2; the HTML export reads it with eCharset
  BOOL bUseDynamicFont;   // the export may refer to downloadable fonts
  BOOL bComplete;         // the editor passes its caller's flag through (whole page / clipboard block)
};
static_assert(sizeof(_tagFILEOPEN_INFO) == 20, "five 32-bit ints");

// What import and export objects throw out of Go and the writer operations after
// logging it. Hosts may catch it by type (it is exported from every library that
// includes this header) or with catch (...).
class __attribute__((visibility("default"))) CFilterException : public std::exception {
 public:
  explicit CFilterException(const char* message, int code = 0) : message_(message ? message : ""), code_(code) {}
  const char* what() const noexcept override { return message_.c_str(); }
  int GetCode() const { return code_; }

 private:
  std::string message_;
  int code_;
};
