// Printing into PDF files.
//
// There is one printer, a virtual one that writes every document into a PDF
// file (cairo), which the desktop can print. Its paper, resolution, margins
// and output folder are settings (SetPrinter): by default A4 at 300 dots per
// inch with a quarter-inch unprintable margin, written into
// $TARVO_ROOT/printer/<document name>-<n>.pdf. A document with an output path
// in its DOCINFOA goes there instead.
//
// PrintDlgA shows nothing: it answers as the printer's settings say (OK, or
// cancel when the settings ask for a cancel, as a user who cancels would),
// with a printer DC for PD_RETURNDC and an information DC for PD_RETURNIC.
// A printer DC measures in printer dots: HORZRES/VERTRES the printable area,
// PHYSICALWIDTH/HEIGHT the paper, PHYSICALOFFSETX/Y the margin; device (0, 0)
// is the corner of the printable area. StartDocA, StartPage, EndPage (one PDF
// page each), EndDoc; AbortDoc deletes the file. The abort procedure is
// called at each EndPage; FALSE from it aborts the document.
//
// Not supported: printer selection and setup dialogs, copies and collation,
// DEVMODE/DEVNAMES contents (handed out empty), banding, XOR drawing onto a
// page (inverting operations do nothing on paper).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/global_memory.h"
#include "platform/wnd.h"

struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPrintHook;
  void* lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};

typedef BOOL (*ABORTPROC)(HDC dc, int error);

#define PD_ALLPAGES 0x00000000u
#define PD_SELECTION 0x00000001u
#define PD_PAGENUMS 0x00000002u
#define PD_NOSELECTION 0x00000004u
#define PD_NOPAGENUMS 0x00000008u
#define PD_COLLATE 0x00000010u
#define PD_PRINTTOFILE 0x00000020u
#define PD_PRINTSETUP 0x00000040u
#define PD_NOWARNING 0x00000080u
#define PD_RETURNDC 0x00000100u
#define PD_RETURNIC 0x00000200u
#define PD_RETURNDEFAULT 0x00000400u
#define PD_USEDEVMODECOPIES 0x00040000u
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)

extern "C" {
PLATFORM_API BOOL PrintDlgA(PRINTDLGA* dialog);
// Why the last PrintDlgA failed: 0 after a cancel, CDERR_* otherwise.
PLATFORM_API DWORD CommDlgExtendedError();
// The job number (> 0) or SP_ERROR.
PLATFORM_API int StartDocA(HDC dc, const DOCINFOA* document);
PLATFORM_API int StartPage(HDC dc);
PLATFORM_API int EndPage(HDC dc);
PLATFORM_API int EndDoc(HDC dc);
PLATFORM_API int AbortDoc(HDC dc);
PLATFORM_API int SetAbortProc(HDC dc, ABORTPROC proc);
}

namespace platform {

struct PrinterSettings {
  std::string name = "Vorpel PDF";
  int dpi = 300;
  double paperWidth = 8.27, paperHeight = 11.69;  // inches (A4)
  double margin = 0.25;                           // inches, on every side
  std::string folder;  // empty: $TARVO_ROOT/printer
  bool cancel = false; // PrintDlgA answers as a user who cancels
};
PLATFORM_API void SetPrinter(const PrinterSettings& settings);
PLATFORM_API PrinterSettings Printer();
// The PDF files written since the process started, in order.
PLATFORM_API std::vector<std::string> PrintedFiles();
// A printer DC of the printer (also CreateDCA("WINSPOOL", ...)).
PLATFORM_API HDC CreatePrinterDC(bool information);

}  // namespace platform
