// tarvo's keyboards: a layout table read from a ".bin" file turns keys into the
// keyboard code; the typewriter and phonetic keyboards then turn that code into
// ISCII through Brenvol or the phonetic library.
#pragma once

#include "common/smart_string.h"
#include "engine/vendor.h"
#include "il_script.h"
#include "platform/api.h"
#include "platform/data_file.h"

class ILogMessage;

class CTARVOKeyboard : public CKeyboard {
 public:
  static constexpr int kTableSize = static_cast<int>(platform::kLayoutTableMaxBytes);
  static constexpr int kEntrySize = static_cast<int>(platform::kLayoutEntrySize);
  static constexpr int kEntryLimit = kTableSize / kEntrySize;  // three planes

  CTARVOKeyboard(const char* layoutPath, const char* name, int id);
  ~CTARVOKeyboard() override;
  CTARVOKeyboard(const CTARVOKeyboard&) = delete;
  CTARVOKeyboard& operator=(const CTARVOKeyboard&) = delete;

  int GetID() override { return id_; }
  const char* GetName() override { return name_; }
  int Valid(ILogMessage* log) override;
  void Load() override;
  // The output must hold repeat x 9 + 1 bytes; repeat counts above
  // kMaxRepeat are cut to it so a caller's buffer of that size is enough.
  void KC2LC(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) override;
  int KeyboardStep(int keyIndex, unsigned repeat, int shift, char* output, int* outputLength) override;

  int ReadBinFile();
  int IsCtrlSpaceMode();

  static constexpr unsigned kMaxRepeat = 255;

 protected:
  void AppendEntry(int index, char* output, int& length);
  void Lookup(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength);

  int id_;
  CSmartString name_;
  CSmartString layoutPath_;
  char* table_ = nullptr;
  int entriesPerPlane_ = 54;
  int thirdPlane_ = 0;
  int loaded_ = 0;
  ILogMessage* log_ = nullptr;
};

class CInscriptKeyboard : public CTARVOKeyboard {
 public:
  using CTARVOKeyboard::CTARVOKeyboard;
  int GetType() override { return 0; }
  const char* GetDataFile() override { return nullptr; }
  int LC2SC(const char*, char*) override { return 0; }
  int SC2LCRange(const char*, int, int, char*) override { return 0; }
  int SC2LC(const char*, char*) override { return 0; }
  int NeedsLC2SC() override { return 0; }
};

class CTypewriterKeyboard : public CTARVOKeyboard {
 public:
  CTypewriterKeyboard(const char* layoutPath, const char* name, int id, const char* converterPath);
  ~CTypewriterKeyboard() override;
  int GetType() override { return 2; }
  const char* GetDataFile() override { return nullptr; }
  int Valid(ILogMessage* log) override;
  void Load() override;
  // Room for 4 output bytes per input byte is the caller's.
  int LC2SC(const char* text, char* output) override;
  int SC2LCRange(const char*, int, int, char*) override { return 0; }
  int SC2LC(const char*, char*) override { return 0; }
  int NeedsLC2SC() override { return 1; }

 private:
  CConverterBinding converter_;
  CSmartString converterPath_;
};

typedef int (*MakeIsciiProc)(const char* phonetic, char* output);
typedef int (*ReverseConvertProc)(const char* iscii, int first, int last, char* output);

class CPhoneticKeyboard : public CTARVOKeyboard {
 public:
  CPhoneticKeyboard(const char* layoutPath, const char* name, int id, const char* libraryPath);
  ~CPhoneticKeyboard() override;
  int GetType() override { return 1; }
  const char* GetDataFile() override { return libraryPath_; }
  int Valid(ILogMessage* log) override;
  void Load() override;
  // Room for 4 output bytes per input byte is the caller's; without the
  // library's exports the output stays empty and the answer is 0.
  int LC2SC(const char* text, char* output) override;
  int SC2LCRange(const char* text, int first, int last, char* output) override;
  int SC2LC(const char* text, char* output) override;
  int NeedsLC2SC() override { return 1; }

  int LoadDLL();
  bool RulesLoaded();

 private:
  void Unload();

  CSmartString libraryPath_;
  HMODULE library_ = nullptr;
  MakeIsciiProc makeIscii_ = nullptr;
  ReverseConvertProc reverseConvert_ = nullptr;
};
