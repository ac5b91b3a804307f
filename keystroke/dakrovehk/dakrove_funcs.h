// How the hook library reaches the keystroke engine: Dakrove is found through
// the installation ini pair, loaded into this process and fourteen of its
// exports are bound by name. Each wrapper forwards one call, or logs that
// Dakrove is not loaded and answers 0.
#pragma once

#include "keystroke/dakrove_api.h"
#include "platform/api.h"

class ILogMessage;

class CDakroveFuncs {
 public:
  CDakroveFuncs() = default;
  ~CDakroveFuncs();
  CDakroveFuncs(const CDakroveFuncs&) = delete;
  CDakroveFuncs& operator=(const CDakroveFuncs&) = delete;

  // Dakrovehk's own log (null: none). It stays through every reset, so that
  // the failure lines after UninitKbd are written; the owner clears it before
  // destroying the log.
  void SetLogger(ILogMessage* logger) { logger_ = logger; }

  // Loads and binds Dakrove; 1 on success. On failure nothing stays loaded.
  int Init();
  int IsBound() const { return bound_; }

  int SetLanguage(const char* language);
  int SetKbd(const char* keyboard);
  int SetFont(const char* font);
  // Releases vok through Dakrove, then unloads Dakrove from this process.
  int UninitKbd();
  int GetFCForCurrWord(char* buffer, int* count);
  int ConvertKeystroke(int virtualKey, int keyFlags);
  int GetFCBuffSize();
  void ClearBuffers();
  void SetState(int value);
  int GetAllLanguages(char* buffer, int size, int* needed);
  int GetKeyboards(const char* language, char* buffer, int size, int* needed);
  int SetLogPtr(ILogMessage* logger);
  int LoadILComp();

 private:
  void Reset();
  // Dakrove is loaded and the export bound; logs the wrapper's failure line when not.
  template <class F>
  bool Ready(F bound, const char* wrapper);

  HMODULE module_ = nullptr;
  SetKeyboardTypeProc setKeyboardType_ = nullptr;
  SetFontProc setFont_ = nullptr;
  SetLanguageProc setLanguage_ = nullptr;
  UninitDakroveProc uninitDakrove_ = nullptr;
  GetGlyphWordProc getGlyphWord_ = nullptr;
  ConvertKeystrokeProc convertKeystroke_ = nullptr;
  GetGlyphWordSizeProc getGlyphWordSize_ = nullptr;
  ClearBuffersProc clearBuffers_ = nullptr;
  SetStateProc setState_ = nullptr;
  GetAllLanguagesProc getAllLanguages_ = nullptr;
  GetKeyboardsProc getKeyboards_ = nullptr;
  GetFontcodeBufferProc getFontcodeBuffer_ = nullptr;
  SetLogPtrProc setLogPtr_ = nullptr;
  LoadILCompProc loadILComp_ = nullptr;
  int bound_ = 0;
  ILogMessage* logger_ = nullptr;
};
