// CTextExport: the common base of every export object. It writes to a file, to
// a movable global memory block handed out by handle, or to a global memory
// block handed out as a locked text pointer, and gives every writer operation of
// IExport its default.
#pragma once

#include <string>
#include <vector>

#include "filters/filter_objects.h"

class CTextExport : public IExport {
 public:
  enum eOutput { OUT_FILE, OUT_HANDLE, OUT_TEXT };

  explicit CTextExport(const char* fileName);
  explicit CTextExport(void** handle);
  explicit CTextExport(char** text);
  ~CTextExport() override;

  // File output is written to a temporary file beside the target, which takes
  // the target's place at UnInitExport; an export that is never finished leaves
  // the old file as it was.
  BOOL InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) override;
  BOOL UnInitExport(int abandon) override;
  BOOL EndExport() override { return UnInitExport(0); }
  void SwapBytes(unsigned short* units, int count) override;
  int GetUTF8Length(unsigned char byte) override { return byte >= 0x80 ? 3 : 1; }
  int WriteBytes(const char* bytes, int count) override;
  int WriteWide(const unsigned short* units, int count) override;
  int Write(const char* bytes, int count) override { return WriteBytes(bytes, count); }
  void WriteSignature() override;
  void WriteColor(DWORD) override {}
  void WriteFont(const char*) override {}
  void WriteSize(float) override {}
  void WriteLanguage(const char*) override {}
  void WriteLanguageID(int) override {}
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
  int WritePFRHeader() override { return 0; }
  void Reserved45(int) override {}
  void SetLog(ILogMessage* log) override { log_ = log; }
  void AddUsedFont(const char* face) override;
  void WriteImage(short*, HANDLE*, int*) override {}

  // The first capacity of a memory block, and the step it grows by.
  static constexpr size_t kBlockStep = 256;

 protected:
  eOutput Output() const { return output_; }
  bool IsMemoryOutput() const { return output_ != OUT_FILE; }
  const std::string& FileName() const { return fileName_; }
  // The parameters InitExport was given (all zero before).
  const _tagFILEOPEN_INFO& Info() const { return info_; }
  CAppLSM* Manager() const { return manager_; }
  ILogMessage* Log() const { return log_; }
  std::vector<std::string>& UsedFonts() { return usedFonts_; }
  size_t MemoryBytesWritten() const { return written_; }
  // The memory block as written so far (memory outputs), or null.
  char* MemoryBlock() const { return block_; }
  int PendingLanguage() const { return pendingLanguage_; }
  void SetPendingLanguage(int language) { pendingLanguage_ = language; }

 private:
  bool Grow(size_t needed);
  bool CloseFile(bool keep);

  eOutput output_;
  std::string fileName_;
  std::string tempName_;
  HANDLE file_;
  void** handlePtr_ = nullptr;
  char** textPtr_ = nullptr;
  HANDLE memory_ = nullptr;
  char* block_ = nullptr;
  size_t written_ = 0;
  size_t capacity_ = 0;
  bool signaturePending_ = true;
  CAppLSM* manager_ = nullptr;
  ILogMessage* log_ = nullptr;
  _tagFILEOPEN_INFO info_ = {};
  bool open_ = false;
  bool started_ = false;
  int pendingLanguage_ = 0;
  std::vector<std::string> usedFonts_;
};
