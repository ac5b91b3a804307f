// The objects a filter library makes and the fifteen C exports every filter
// library offers. Hosts call the objects by slot, so the order of the virtual
// operations is fixed.
#pragma once

#include "filters/filter_types.h"
#include "filters/import_sink.h"
#include "platform/api.h"

class CAppLSM;
class ILogMessage;

// An import object: reads a file or a memory block and feeds an import sink.
class IImportBase {
 public:
  // Reads the whole source into the sink; throws CFilterException when the
  // source cannot be read.
  virtual int Go() = 0;                                                          // 1
  virtual void PromptWarningOnImport() = 0;                                      // 2
  virtual int ChangeAttribute(int code, int value) = 0;                          // 3
  virtual void InsertText(const char* text, int length) = 0;                     // 4
  // Opens the source; 0 when it cannot be opened (Go must not be called then).
  virtual BOOL InitImport(CAppLSM* manager, int defaultLanguage, BOOL resetAttributes,
                          ITextImportSink* sink) = 0;                            // 5
  // Closes the source, flushes, stores the number of characters inserted.
  virtual BOOL UnInitImport(unsigned long* charsInserted) = 0;                   // 6
  virtual void SetLog(ILogMessage* log) = 0;                                     // 7
  virtual ~IImportBase() = default;                                              // 8
};

// An export object: the host drives it with the text of a document (InitExport,
// per language run WriteFont, WriteSize, WriteLanguage, WriteLanguageID and
// WriteText, WriteNewPara between paragraphs, UnInitExport).
//
// The ReservedNN operations take one 32-bit argument and do nothing; they keep
// the slots of the operations that follow in place.
class IExport {
 public:
  virtual BOOL InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) = 0;       // 1
  virtual BOOL UnInitExport(int abandon) = 0;                                    // 2
  virtual BOOL EndExport() = 0;                                                  // 3
  // Nonzero: WriteText takes text in the display font's code; 0: ACII text.
  virtual BOOL NeedsFC() = 0;                                                    // 4
  virtual BOOL HandlesAttributes() = 0;                                          // 5
  virtual void SwapBytes(unsigned short* units, int count) = 0;                  // 6
  virtual int GetUTF8Length(unsigned char byte) = 0;                             // 7
  virtual int WriteBytes(const char* bytes, int count) = 0;                      // 8
  virtual int WriteWide(const unsigned short* units, int count) = 0;             // 9
  virtual int Write(const char* bytes, int count) = 0;                           // 10
  virtual void WriteSignature() = 0;                                             // 11
  virtual void WriteText(const char* text, int length) = 0;                      // 12
  virtual void WriteNewPara() = 0;                                               // 13
  virtual void WriteColor(DWORD rgb) = 0;                                        // 14
  virtual void WriteFont(const char* face) = 0;                                  // 15
  virtual void WriteSize(float points) = 0;                                      // 16
  virtual void WriteLanguage(const char* name) = 0;                              // 17
  virtual void WriteLanguageID(int language) = 0;                                // 18
  virtual void Reserved19(int) = 0;                                              // 19
  virtual void Reserved20(int) = 0;                                              // 20
  virtual void Reserved21(int) = 0;                                              // 21
  virtual void Reserved22(int) = 0;                                              // 22
  virtual void Reserved23(int) = 0;                                              // 23
  virtual void Reserved24(int) = 0;                                              // 24
  virtual void Reserved25(int) = 0;                                              // 25
  virtual void WriteBold(BOOL on) = 0;                                           // 26
  virtual void WriteItalic(BOOL on) = 0;                                         // 27
  virtual void WriteUnderline(BOOL on) = 0;                                      // 28
  virtual void WriteStrikeOut(BOOL on) = 0;                                      // 29
  virtual void Reserved30(int) = 0;                                              // 30
  virtual void Reserved31(int) = 0;                                              // 31
  // 0 left, 1 right, 2 centre, 3 and 4 justified; applies to the next paragraph.
  virtual void WriteAlignment(int alignment) = 0;                                // 32
  virtual void Reserved33(int) = 0;                                              // 33
  virtual void WriteParaIndent(float indent) = 0;                                // 34
  virtual void Reserved35(int) = 0;                                              // 35
  virtual void Reserved36(int) = 0;                                              // 36
  virtual void Reserved37(int) = 0;                                              // 37
  virtual void Reserved38(int) = 0;                                              // 38
  virtual void Reserved39(int) = 0;                                              // 39
  virtual void Reserved40(int) = 0;                                              // 40
  virtual void Reserved41(int) = 0;                                              // 41
  virtual void WriteBullets(BOOL on, int, int) = 0;                              // 42
  virtual void WriteHyperLink(BOOL on, const char* target) = 0;                  // 43
  // Writes the page head of a dynamic-font export; 0 when the user declined.
  virtual int WritePFRHeader() = 0;                                              // 44
  virtual void Reserved45(int) = 0;                                              // 45
  virtual void SetLog(ILogMessage* log) = 0;                                     // 46
  virtual void AddUsedFont(const char* face) = 0;                                // 47
  // kind 2 with a bitmap handle writes the picture; size points at width, height.
  virtual void WriteImage(short* kind, HANDLE* image, int* size) = 0;           // 48
  virtual ~IExport() = default;                                                  // 49
};

// The exports of a filter library, bound by these names.
extern "C" {
typedef const char* (*FilterGetFormatProc)();
typedef const char* (*FilterGetExtensionProc)();
typedef int (*FilterGetCapsProc)();
typedef int (*FilterGetPriorityProc)();
typedef int (*FilterGetClipFormatProc)();
typedef const char* (*FilterGetMailMessageProc)();
typedef BOOL (*FilterIsMyTypeExProc)(const char* fileName, CAppLSM* manager, ILogMessage* log);
typedef BOOL (*FilterIsMyTypeProc)(const char* fileName, CAppLSM* manager);
typedef IImportBase* (*FilterCreateImportProc)(const char* fileName);
// The block stays the caller's and must live until the object is destroyed.
typedef IImportBase* (*FilterCreateMemImportProc)(const char* data, unsigned long length);
typedef void (*FilterDestroyImportProc)(IImportBase* object);
typedef IExport* (*FilterCreateExportProc)(const char* fileName);
// InitExport stores a movable global memory handle through the pointer.
typedef IExport* (*FilterCreateMemExportProc)(void** handle);
// InitExport stores the address of a locked global memory block through the pointer.
typedef IExport* (*FilterCreateMemTextExportProc)(char** text);
typedef void (*FilterDestroyExportProc)(IExport* object);
}
