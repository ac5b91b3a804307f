// The virtual printer: documents drawn on printer DCs become PDF files.
#include <cairo-pdf.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "gdi/gdi_internal.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/print.h"

namespace platform {
namespace {

// One document on a printer DC. The entry can exist before the document does, because SetAbortProc
// may create it first.
struct Job {
  std::string path;
  ABORTPROC abort = nullptr;
  bool started = false;
  // Counts the pages EndPage has closed, and starts again from 0 with each StartDocA.
  int pages = 0;
};

// State shared by the whole process; lock guards the settings, the file list and the jobs.
struct PrintRecord {
  std::mutex lock;
  PrinterSettings printer;
  std::vector<std::string> files;
  std::map<HDC, Job> jobs;
  // Moves on only when StartDocA succeeds, so a failed start uses up no number.
  int nextJob = 1;
  DWORD lastError = 0;
};
PrintRecord& PrintState() {
  // Allocated once and not deleted, so it stays usable while static objects are being destroyed at
  // exit.
  static auto* s = new PrintRecord;
  return *s;
}

// A name usable as a file name: letters, digits, '-', '_' and '.' only.
std::string FileNameOf(const std::string& doc) {
  std::string out;
  // A dot is replaced as well, so "Report 1.txt" gives "Report_1_txt" and the caller's ".pdf" is
  // the only extension.
  for (char c : doc) out += (isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "document" : out;
}

}  // namespace

void SetPrinter(const PrinterSettings& settings) {
  std::lock_guard<std::mutex> g(PrintState().lock);
  PrintState().printer = settings;
}

PrinterSettings Printer() {
  std::lock_guard<std::mutex> g(PrintState().lock);
  return PrintState().printer;
}

std::vector<std::string> PrintedFiles() {
  std::lock_guard<std::mutex> g(PrintState().lock);
  return PrintState().files;
}

// Works in device pixels from sizes in inches. Paper 8.5 wide at 300 dpi gives physWidth 2550; a
// margin of 0.25 gives offsetX 75, leaving a printable width of 2550 - 150 = 2400.
HDC CreatePrinterDC(bool information) {
  PrinterSettings p = Printer();
  gdi::Dc* d = gdi::NewDc(information ? gdi::Dc::kInfo : gdi::Dc::kPrinter);
  d->dpiX = d->dpiY = p.dpi > 0 ? p.dpi : 300;
  d->physWidth = static_cast<int>(std::lround(p.paperWidth * d->dpiX));
  d->physHeight = static_cast<int>(std::lround(p.paperHeight * d->dpiY));
  d->offsetX = static_cast<int>(std::lround(p.margin * d->dpiX));
  d->offsetY = static_cast<int>(std::lround(p.margin * d->dpiY));
  d->width = d->physWidth - 2 * d->offsetX;
  d->height = d->physHeight - 2 * d->offsetY;
  return d;
}

}  // namespace platform

using namespace platform;

extern "C" BOOL PrintDlgA(PRINTDLGA* dialog) {
  PrintRecord& s = PrintState();
  if (!dialog || dialog->lStructSize != sizeof(PRINTDLGA)) {
    s.lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  // A cancelled dialog returns FALSE with error 0, which is how callers of CommDlgExtendedError
  // tell a cancel from a failure.
  if (Printer().cancel) {
    s.lastError = 0;
    return FALSE;
  }
  s.lastError = 0;
  dialog->hDC = nullptr;
  // PD_RETURNDC wins when both flags are set.
  if (dialog->Flags & PD_RETURNDC) dialog->hDC = CreatePrinterDC(false);
  else if (dialog->Flags & PD_RETURNIC) dialog->hDC = CreatePrinterDC(true);
  if (!dialog->hDevMode) dialog->hDevMode = GlobalAlloc(GHND, 1);
  if (!dialog->hDevNames) dialog->hDevNames = GlobalAlloc(GHND, 1);
  dialog->nCopies = 1;
  return TRUE;
}

extern "C" DWORD CommDlgExtendedError() { return PrintState().lastError; }

extern "C" int SetAbortProc(HDC dc, ABORTPROC proc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d || d->kind != gdi::Dc::kPrinter) return SP_ERROR;
  std::lock_guard<std::mutex> g(PrintState().lock);
  // Creates the job entry when there is none yet, so the procedure can be set before StartDocA,
  // which leaves this field alone.
  PrintState().jobs[dc].abort = proc;
  return 1;
}

extern "C" int StartDocA(HDC dc, const DOCINFOA* doc) {
  gdi::Dc* d = gdi::AsDc(dc);
  // A page surface already on the DC means a document is open, and a second one is refused until
  // EndDoc or AbortDoc.
  if (!d || d->kind != gdi::Dc::kPrinter || d->page) return SP_ERROR;
  PrinterSettings p = Printer();
  std::string path;
  if (doc && doc->lpszOutput && *doc->lpszOutput) {
    path = ResolvePath(doc->lpszOutput);
  } else {
    std::string folder = p.folder.empty() ? MachineRoot() + "/printer" : ResolvePath(p.folder.c_str());
    // The result is not checked: the folder usually exists already, and one that can't be made
    // shows up as a failed surface below.
    mkdir(folder.c_str(), 0777);
    std::string base = folder + "/" + FileNameOf(doc && doc->lpszDocName ? doc->lpszDocName : "");
    int job;
    {
      std::lock_guard<std::mutex> g(PrintState().lock);
      job = PrintState().nextJob;
    }
    path = base + "-" + std::to_string(job) + ".pdf";
  }
  // PDF sizes are in points, 72 to the inch: 2550 pixels at 300 dpi become 612 points.
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), d->physWidth * 72.0 / d->dpiX,
                                                  d->physHeight * 72.0 / d->dpiY);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    return SP_ERROR;
  }
  d->page = pdf;
  std::lock_guard<std::mutex> g(PrintState().lock);
  Job& j = PrintState().jobs[dc];
  j.path = path;
  j.started = false;
  j.pages = 0;
  return PrintState().nextJob++;
}

extern "C" int StartPage(HDC dc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d || !d->page) return SP_ERROR;
  std::lock_guard<std::mutex> g(PrintState().lock);
  PrintState().jobs[dc].started = true;
  return 1;
}

extern "C" int EndPage(HDC dc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d || !d->page) return SP_ERROR;
  ABORTPROC abort;
  {
    std::lock_guard<std::mutex> g(PrintState().lock);
    Job& j = PrintState().jobs[dc];
    // Each EndPage needs its own StartPage; the flag is cleared here so that a second call in a
    // row fails.
    if (!j.started) return SP_ERROR;
    j.started = false;
    ++j.pages;
    // Copied out so that the callback runs with the lock released. The mutex is not recursive, and
    // both AbortDoc and a callback that calls back into this API would take it again.
    abort = j.abort;
  }
  cairo_surface_show_page(d->page);
  if (abort && !abort(dc, 0)) {
    AbortDoc(dc);
    return SP_APPABORT;
  }
  return 1;
}

extern "C" int EndDoc(HDC dc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d || !d->page) return SP_ERROR;
  // Finishing writes out the rest of the PDF, so the path is listed only once the file is
  // complete.
  cairo_surface_finish(d->page);
  cairo_surface_destroy(d->page);
  d->page = nullptr;
  std::lock_guard<std::mutex> g(PrintState().lock);
  PrintState().files.push_back(PrintState().jobs[dc].path);
  PrintState().jobs.erase(dc);
  return 1;
}

// Ends the document like EndDoc, but deletes the file and leaves it out of PrintedFiles. The path
// has to be copied before its job entry is erased.
extern "C" int AbortDoc(HDC dc) {
  gdi::Dc* d = gdi::AsDc(dc);
  if (!d || !d->page) return SP_ERROR;
  cairo_surface_finish(d->page);
  cairo_surface_destroy(d->page);
  d->page = nullptr;
  std::string path;
  {
    std::lock_guard<std::mutex> g(PrintState().lock);
    path = PrintState().jobs[dc].path;
    PrintState().jobs.erase(dc);
  }
  std::remove(path.c_str());
  return 1;
}
