// CEngLanguage and its one keyboard, CEngKeyboard ("Qwerty"): English typed on
// the US keyboard. The keyboard's key table is the two-plane layout file
// "enqwk.bin".
#pragma once

#include "common/smart_string.h"
#include "engine/vendor.h"
#include "language_base.h"
#include "platform/data_file.h"

class CEngKeyboard : public CKeyboard {
 public:
  // Every output is bounded to this many bytes before its terminating zero: the
  // interface passes no output size, and the keystroke engine, the smallest
  // caller, hands in 128 bytes. Longer repeats stop at the last whole entry.
  static constexpr int kMaxOutput = 127;
  static constexpr int kTableSize = static_cast<int>(2 * platform::kLayoutPlaneBytes);
  static constexpr int kShiftOffset = static_cast<int>(platform::kLayoutEntriesPerPlane);

  CEngKeyboard(int id, const char* path);
  ~CEngKeyboard() override;
  CEngKeyboard(const CEngKeyboard&) = delete;
  CEngKeyboard& operator=(const CEngKeyboard&) = delete;

  int GetID() override { return id_; }
  const char* GetName() override { return name_; }
  int GetType() override { return type_; }
  const char* GetDataFile() override { return nullptr; }
  int Valid(ILogMessage* log) override;
  void Load() override;
  void KC2LC(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) override;
  int KeyboardStep(int keyIndex, unsigned repeat, int shift, char* output, int* outputLength) override;
  int LC2SC(const char* text, char* output) override { return 0; }
  int SC2LCRange(const char* text, int first, int last, char* output) override { return 0; }
  int SC2LC(const char* text, char* output) override { return 0; }
  int NeedsLC2SC() override { return 0; }

 private:
  int ReadTable();
  void FreeTable();

  int id_;
  CSmartString name_;
  int type_;
  CSmartString path_;
  char* table_ = nullptr;
  int shiftOffset_ = 0;
};

class CEngLanguage : public CLanguageBase {
 public:
  CEngLanguage();

  const char* GetLanguageData() override { return "English"; }
  int Init(ILogMessage* log, const CSmartString& folder) override;
  int IsSameChar(char a, char b, int flag) override;
  int GetLanguageOption() override { return 1; }
  int GetLanguageOptionFor(char ch) override { return 1; }
  const char* GetDefaultKeyboardName() override { return "Qwerty"; }
};
