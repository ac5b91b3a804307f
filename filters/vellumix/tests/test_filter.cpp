// A filter library for the manager's tests, built several times with different
// values. It accepts files that begin with its mark, and counts the objects it
// made and destroyed, and any object handed to it that it did not make.
#include <cstdio>
#include <cstring>

#include "filters/filter_objects.h"
#include "text_export.h"

// The kinds: 1 and 2 of priority 4, 3 a plain-text filter that cannot export,
// 4 a library that is no filter.
#if TEST_KIND == 1
#define TEST_FORMAT "Test A (*.tpa)"
#define TEST_EXTENSION "*.tpa"
// Test A has caps 3, which the manager's tests expect to save with no warning, while Test B's 1
// must bring up the box about lost text formatting.
#define TEST_CAPS 3
#define TEST_PRIORITY 4
#define TEST_CLIP 7
#define TEST_MARK "P4A"
#elif TEST_KIND == 2
#define TEST_FORMAT "Test B (*.tpb)"
#define TEST_EXTENSION "*.tpb"
#define TEST_CAPS 1
#define TEST_PRIORITY 4
#define TEST_CLIP 8
#define TEST_MARK "P4B"
#elif TEST_KIND == 3
#define TEST_FORMAT "Text Files (*.txt)"
#define TEST_EXTENSION "*.txt"
#define TEST_CAPS 0
#define TEST_PRIORITY 5
// The manager's tests ask for a memory import by code 3 and expect this library to make it.
#define TEST_CLIP 3
#define TEST_MARK "TXT"
#define TEST_NO_EXPORT
#else
#define TEST_NOT_A_FILTER
#endif

namespace {

int made = 0, destroyed = 0, foreign = 0;
// Only the address counts, not the value. Internal linkage keeps a separate one in each loaded
// build, so the same name in two libraries is never merged into one.
const char kMaker = 0;  // one per library: objects point at their maker's

class Import : public IImportBase {
 public:
  const void* maker = &kMaker;
  int Go() override { return 0; }
  void PromptWarningOnImport() override { ++prompts; }
  int ChangeAttribute(int, int) override { return 0; }
  void InsertText(const char*, int) override {}
  BOOL InitImport(CAppLSM*, int, BOOL, ITextImportSink*) override { return 1; }
  BOOL UnInitImport(unsigned long* n) override {
    if (n) *n = 0;
    return 1;
  }
  void SetLog(ILogMessage* l) override { log = l; }
  ILogMessage* log = nullptr;
  int prompts = 0;
};

class Export : public CTextExport {
 public:
  Export() : CTextExport("") {}
  const void* maker = &kMaker;
  BOOL NeedsFC() override { return 0; }
  BOOL HandlesAttributes() override { return 0; }
  void WriteText(const char*, int) override {}
  void WriteNewPara() override {}
};

}  // namespace

extern "C" {

// Stands outside the TEST_NOT_A_FILTER guard, so kind 4 exports it as well. All three pointers
// must be valid.
VORPEL_EXPORT void TestFilterCounts(int* m, int* d, int* f) {
  *m = made;
  *d = destroyed;
  *f = foreign;
}

#ifndef TEST_NOT_A_FILTER
VORPEL_EXPORT const char* GetFormat() { return TEST_FORMAT; }
VORPEL_EXPORT const char* GetExtension() { return TEST_EXTENSION; }
VORPEL_EXPORT int GetCaps() { return TEST_CAPS; }
VORPEL_EXPORT int GetPriority() { return TEST_PRIORITY; }
VORPEL_EXPORT int GetClipFormat() { return TEST_CLIP; }
VORPEL_EXPORT const char* GetMailMessage() { return "test mail " TEST_FORMAT; }

VORPEL_EXPORT BOOL IsMyTypeEx(const char* fileName, CAppLSM*, ILogMessage*) {
  char head[8] = {};
  FILE* f = fileName ? std::fopen(fileName, "rb") : nullptr;
  if (!f) return 0;
  // At most 7 of the 8 bytes are read, so the zeroed last one ends the string. A file holding just
  // "P4" gives n = 2, less than the mark's 3, and is refused.
  size_t n = std::fread(head, 1, sizeof head - 1, f);
  std::fclose(f);
  return n >= std::strlen(TEST_MARK) && std::strncmp(head, TEST_MARK, std::strlen(TEST_MARK)) == 0;
}

VORPEL_EXPORT BOOL IsMyType(const char* fileName, CAppLSM* m) { return IsMyTypeEx(fileName, m, nullptr); }

// The file name is ignored, so a test can create an object for a file that does not exist.
VORPEL_EXPORT IImportBase* CreateImport(const char*) {
  ++made;
  return new Import;
}
VORPEL_EXPORT IImportBase* CreateMemImport(const char*, unsigned long) {
  ++made;
  return new Import;
}
VORPEL_EXPORT void DestroyImport(IImportBase* object) {
  if (!object) return;
  auto* mine = static_cast<Import*>(object);
  // An object made by another build of this source has the same layout, so its maker can be read
  // here. It is counted and left alive instead of being deleted by the wrong library.
  if (mine->maker != &kMaker) {
    ++foreign;
    return;
  }
  ++destroyed;
  delete mine;
}

#ifndef TEST_NO_EXPORT
// Kind 3 leaves out this whole group, and the manager's tests expect it to be reported as unable
// to export.
VORPEL_EXPORT IExport* CreateExport(const char*) {
  ++made;
  return new Export;
}
VORPEL_EXPORT IExport* CreateMemExport(void**) {
  ++made;
  return new Export;
}
VORPEL_EXPORT IExport* CreateMemTextExport(char**) {
  ++made;
  return new Export;
}
VORPEL_EXPORT void DestroyExport(IExport* object) {
  if (!object) return;
  auto* mine = static_cast<Export*>(object);
  if (mine->maker != &kMaker) {
    ++foreign;
    return;
  }
  ++destroyed;
  delete mine;
}
#endif
#endif
}
