// A stand-in for Vellumix in the engine's tests: its manager has one filter
// for every format code, whose objects record what the engine drives them
// with. The import reads its memory block as a small script:
//   "\x01" + language digit   the sink switches language (ChangeLanguage,
//                             then ApplyAttributes when AttributesChanged)
//   "\x02" + font name + ";"  SetFont, then ApplyAttributes when changed
//   "\n"                      InsertNewPara
//   "!"                       the import fails (throws)
//   anything else             InsertChars, a stretch at a time
//   "\x03"                    GetFontName, inserted as text
//   "\x04" + text + ";"       SetACIIText (the sink imports it as ACII)
// The export hands back, on UnInitExport(0), a locked global block through
// the text pointer: for format 0 ACII (the text, 0xEF and 0x40 + the language
// at each language, CR LF between paragraphs), for the others one line per
// call it received.
#include <cstring>
#include <string>
#include <vector>

#include "fake_vellumix.h"
#include "filters/import_export_manager.h"
#include "platform/global_memory.h"

namespace {

using Stats = halviktest::FakeVellumixStats;
// One instance serves the whole library, so counts carry over from one manager or filter to the
// next. Traffic goes both ways: needsFC, throwAfterWrites, aciiPresent and htmlPresent are only
// read here and steer the fakes, while the load, live-object and manager counters are only written
// here.
Stats g_stats;

// Keeps two buffers: trace_ takes a line per recorded call, out_ fills only when acii_ is set.
// UnInitExport picks one of them at the end, so the trace of an ACII export is built but not
// handed over.
class RecordingExport : public IExport {
 public:
  RecordingExport(char** text, bool acii) : text_(text), acii_(acii) {}
  BOOL InitExport(_tagFILEOPEN_INFO* info, CAppLSM*) override {
    // The numbers follow in a fixed order, separated by single blanks, and a test that compares
    // the trace depends on that order.
    Add("InitExport " + std::to_string(info->bExportWholeFile) + " " + std::to_string(info->eCharset) + " " +
        std::to_string(info->nCharsetVariant) + " " + std::to_string(info->bUseDynamicFont) + " " +
        std::to_string(info->bComplete));
    return 1;
  }
  BOOL UnInitExport(int abandon) override {
    Add("UnInitExport " + std::to_string(abandon));
    // An abandoned export, or one without a text pointer, still succeeds but allocates nothing and
    // leaves *text_ as it was.
    if (abandon || !text_) return 1;
    const std::string& result = acii_ ? out_ : trace_;
    // The extra byte stays zero through GMEM_ZEROINIT, since the copy below takes only size()
    // bytes, so the result can be read as a C string. The block is neither unlocked nor freed
    // here: it passes to whoever holds the text pointer.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, result.size() + 1);
    char* data = static_cast<char*>(GlobalLock(block));
    std::memcpy(data, result.data(), result.size());
    *text_ = data;
    return 1;
  }
  // Add returns nothing, so the comma expression supplies the 1.
  BOOL EndExport() override { return Add("EndExport"), 1; }
  BOOL NeedsFC() override { return g_stats.needsFC; }
  BOOL HandlesAttributes() override { return 0; }
  void SwapBytes(unsigned short*, int) override {}
  int GetUTF8Length(unsigned char) override { return 1; }
  int WriteBytes(const char*, int) override { return 0; }
  int WriteWide(const unsigned short*, int) override { return 0; }
  int Write(const char*, int) override { return 0; }
  void WriteSignature() override {}
  void WriteText(const char* text, int length) override {
    // The count before this call is compared: with throwAfterWrites at 2, the first two writes
    // pass and the third throws before any of its text is recorded.
    if (writes_++ == g_stats.throwAfterWrites) throw CFilterException("write failed");
    if (acii_) {
      out_.append(text, static_cast<size_t>(length));
      return;
    }
    Add("WriteText " + std::string(text, length));
  }
  void WriteNewPara() override {
    if (acii_) out_ += "\r\n";
    Add("WriteNewPara");
  }
  void WriteColor(DWORD) override {}
  // A null face is spelled out, because a std::string must not be built from a null pointer.
  void WriteFont(const char* face) override { Add(std::string("WriteFont ") + (face ? face : "(null)")); }
  // The cast drops the fraction: 12.5 points are recorded as "WriteSize 12".
  void WriteSize(float points) override { Add("WriteSize " + std::to_string(static_cast<int>(points))); }
  void WriteLanguage(const char* name) override { Add(std::string("WriteLanguage ") + (name ? name : "(null)")); }
  void WriteLanguageID(int language) override {
    // Language 2, for example, becomes the two bytes 0xEF 0x42.
    if (acii_) out_ += std::string("\xEF") + static_cast<char>(0x40 + language);
    Add("WriteLanguageID " + std::to_string(language));
  }
  void Reserved19(int) override {}
  void Reserved20(int) override {}
  void Reserved21(int) override {}
  void Reserved22(int) override {}
  void Reserved23(int) override {}
  void Reserved24(int) override {}
  void Reserved25(int) override {}
  void WriteBold(BOOL) override {}
  void WriteItalic(BOOL) override {}
  void WriteUnderline(BOOL) override {}
  void WriteStrikeOut(BOOL) override {}
  void Reserved30(int) override {}
  void Reserved31(int) override {}
  void WriteAlignment(int) override {}
  void Reserved33(int) override {}
  void WriteParaIndent(float) override {}
  void Reserved35(int) override {}
  void Reserved36(int) override {}
  void Reserved37(int) override {}
  void Reserved38(int) override {}
  void Reserved39(int) override {}
  void Reserved40(int) override {}
  void Reserved41(int) override {}
  void WriteBullets(BOOL, int, int) override {}
  void WriteHyperLink(BOOL, const char*) override {}
  int WritePFRHeader() override { return 1; }
  void Reserved45(int) override {}
  void SetLog(ILogMessage*) override {}
  void AddUsedFont(const char*) override {}
  void WriteImage(short*, HANDLE*, int*) override {}

 private:
  void Add(const std::string& line) { trace_ += line + "\n"; }
  char** text_;
  bool acii_;
  std::string trace_, out_;
  // Counted per export object, so each new export starts again at 0.
  int writes_ = 0;
};

// Go plays the script against the sink that InitImport stored, so InitImport has to come first.
// UnInitImport then reports the total that the sink's insert calls returned.
class ScriptedImport : public IImportBase {
 public:
  // Copies the block by length, so zero bytes in it survive and the caller's memory is not needed
  // afterwards.
  ScriptedImport(const char* data, unsigned long length) : script_(data, length) {}
  int Go() override {
    std::string stretch;
    // Pending text must reach the sink before a control code acts, or it would take the attributes
    // that follow it. For "ab", a switch to language 1, then "cd", the sink gets "ab" first, then
    // the switch, then "cd".
    auto flush = [&] {
      if (!stretch.empty()) inserted_ += sink_->InsertChars(stretch.data(), static_cast<int>(stretch.size()));
      stretch.clear();
    };
    for (size_t i = 0; i < script_.size(); ++i) {
      const char c = script_[i];
      // A "\x01" that is the last byte has no digit to read and falls through to the last branch
      // as ordinary text.
      if (c == '\x01' && i + 1 < script_.size()) {
        flush();
        sink_->ChangeLanguage(script_[++i] - '0');
        if (sink_->AttributesChanged()) sink_->ApplyAttributes();
      } else if (c == '\x02') {
        flush();
        // For "\x02" + "Ab;" at i = 0, end is 3 and the name is the 2 bytes from 1. Setting i to
        // end leaves it on the ";", which the loop's own step then passes.
        const size_t end = script_.find(';', i);
        sink_->SetFont(script_.substr(i + 1, end - i - 1).c_str(), manager_);
        if (sink_->AttributesChanged()) sink_->ApplyAttributes();
        i = end;
      } else if (c == '\n') {
        flush();
        inserted_ += sink_->InsertNewPara();
      } else if (c == '\x04') {
        flush();
        const size_t end = script_.find(';', i);
        const std::string part = script_.substr(i + 1, end - i - 1);
        inserted_ += sink_->SetACIIText(part.data(), static_cast<int>(part.size()), 0);
        i = end;
      } else if (c == '\x03') {
        flush();
        // Zero-filled, so strlen finds an end even if the sink writes nothing.
        char font[ITextImportSink::kSinkFontNameSize] = {};
        sink_->GetFontName(font);
        inserted_ += sink_->InsertChars(font, static_cast<int>(std::strlen(font)));
      } else if (c == '!') {
        // Text before the "!" still arrives: "ab!cd" inserts "ab" and then throws, and "cd" is
        // never reached.
        flush();
        throw CFilterException("bad input");
      } else {
        stretch += c;
      }
    }
    // The last stretch has no control code after it to push it out.
    flush();
    return 1;
  }
  void PromptWarningOnImport() override {}
  int ChangeAttribute(int, int) override { return 0; }
  void InsertText(const char*, int) override {}
  BOOL InitImport(CAppLSM* manager, int, BOOL, ITextImportSink* sink) override {
    manager_ = manager;
    sink_ = sink;
    return 1;
  }
  BOOL UnInitImport(unsigned long* count) override {
    // The sum of what the sink returned, not the script's length; a null count is allowed.
    if (count) *count = inserted_;
    return 1;
  }
  void SetLog(ILogMessage*) override {}

 private:
  std::string script_;
  CAppLSM* manager_ = nullptr;
  ITextImportSink* sink_ = nullptr;
  unsigned long inserted_ = 0;
};

// Only CreateMemImport and CreateMemTextExport hand out objects; the other create calls return
// null.
class FakeManager : public tagIImportExportManager {
 public:
  BOOL Init(const char*) override { return 1; }
  BOOL UnInit() override { return 1; }
  IImportBase* CreateImportFilter(ILogMessage*, const char*, int) override { return nullptr; }
  IExport* CreateExportFilter(ILogMessage*, const char*, int) override { return nullptr; }
  BOOL LoadFilters() override { return ++g_stats.loadFilters, 1; }
  IImportBase* CreateImportFilterForFile(ILogMessage*, CAppLSM*, const char*) override { return nullptr; }
  void DestroyImportFilter(IImportBase* object) override {
    // Pairs with the increment in CreateMemImport: the count is back at 0 once each import has
    // been returned through the manager.
    --g_stats.importsLive;
    delete object;
  }
  void DestroyExportFilter(IExport* object) override {
    --g_stats.exportsLive;
    delete object;
  }
  int EnumExportFilters(EnumFiltersProc, long) override { return 0; }
  int EnumImportFilters(EnumFiltersProc, long) override { return 0; }
  BOOL IsFiltersPresent() override { return 1; }
  BOOL IsFilterPresent(unsigned code) override {
    // Only these two formats can be reported present, each by its own flag. The create calls do
    // not consult the flags.
    return code == FORMAT_ACII ? g_stats.aciiPresent : code == FORMAT_HTML ? g_stats.htmlPresent : 0;
  }
  IImportBase* CreateMemImport(ILogMessage*, unsigned, const char* data, unsigned long length) override {
    ++g_stats.importsLive;
    return new ScriptedImport(data, length);
  }
  IExport* CreateMemExport(ILogMessage*, unsigned, void**) override { return nullptr; }
  unsigned GetFilterCaps(unsigned) override { return 0; }
  const char* GetFilterFormat(const unsigned&) override { return "Fake"; }
  BOOL CanExport(unsigned id) override { return id >= kFirstTableFilterId; }
  BOOL CanImport(unsigned id) override { return id >= kFirstTableFilterId; }
  // Id 4 is format code 2 under the + 2 of GetFilterID.
  const char* GetFilterExtension(unsigned id) override { return id == 4 ? "*.htm" : "*.aci"; }
  BOOL GetOpenFilterString(char*, unsigned) override { return 0; }
  int GetCurrentFilter() override { return 0; }
  void SetCurrentFilter(int) override {}
  unsigned GetExportFilterID(const char*) override { return 0; }
  unsigned GetImportFilterID(ILogMessage*, CAppLSM*, const char*) override { return 0; }
  const char* GetMailMessage(unsigned) override { return ""; }
  BOOL AskUserToContinueSaving(unsigned, const char*) override { return 1; }
  BOOL TellUserAboutTextFilter(unsigned, const char*) override { return 1; }
  IExport* CreateMemTextExport(ILogMessage*, unsigned code, char** text) override {
    ++g_stats.exportsLive;
    // The code only decides which buffer is handed back; any code gets an object.
    return new RecordingExport(text, code == FORMAT_ACII);
  }
  // Filter ids 2 and up: the format code + 2.
  unsigned GetFilterID(unsigned code) override { return code + kFirstTableFilterId; }
};

}  // namespace

extern "C" {
// C linkage keeps the exported name unmangled, so it can be looked up by name. Each call makes a
// separate manager, which the caller gives back through DestroyImportExportMgr.
VORPEL_EXPORT tagIImportExportManager* GetImportExportMgr() {
  ++g_stats.managers;
  return new FakeManager;
}
VORPEL_EXPORT BOOL DestroyImportExportMgr(tagIImportExportManager* manager) {
  // Equals managers once every manager handed out has been returned.
  ++g_stats.destroyed;
  delete manager;
  return 1;
}
// The test's window into this library.
VORPEL_EXPORT void* FakeVellumixStats() { return &g_stats; }
}
