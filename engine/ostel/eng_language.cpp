#include "eng_language.h"

#include <cstring>
#include <string>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "engine/ids.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/handles.h"

namespace {
const char* const kEngLanguageSource = "EngLanguage";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// ---- CEngKeyboard -----------------------------------------------------------------

CEngKeyboard::CEngKeyboard(int id, const char* path)
    : id_(id), name_("Qwerty"), type_(kKeyboardEnglish), path_(path) {}

CEngKeyboard::~CEngKeyboard() { FreeTable(); }

void CEngKeyboard::FreeTable() {
  delete[] table_;
  table_ = nullptr;
}

// Only a complete read of the two planes counts; anything less leaves no table.
int CEngKeyboard::ReadTable() {
  // Read by the one layout-table reader (two or three planes that type
  // letters); English types with the first two planes.
  std::string bytes;
  if (platform::ReadLayoutTable(static_cast<const char*>(path_), &bytes) != platform::DataFault::None) return 0;
  char* table = new char[kTableSize];
  std::memcpy(table, bytes.data(), kTableSize);
  FreeTable();
  table_ = table;
  shiftOffset_ = kShiftOffset;
  return 1;
}

// Answers whether the table could be read, so that a keyboard whose file cannot
// be read is not offered.
int CEngKeyboard::Valid(ILogMessage* log) {
  LOG_TRACE(log, kEngLanguageSource, __LINE__, "Ostel::CEngKeyboard::Valid started");
  int ok = ReadTable();
  FreeTable();
  LOG_TRACE(log, kEngLanguageSource, __LINE__, "Ostel::CEngKeyboard::Valid finished");
  return ok;
}

// Tried again on every use until it succeeds: a file locked for a moment is read
// at the next key.
void CEngKeyboard::Load() {
  if (!table_) ReadTable();
}

void CEngKeyboard::KC2LC(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) {
  int n = 0;
  if (output) {
    if (keyCode != 0x08 && keyCode != 0x0A && keyCode != 0x0D) {
      n = repeat > static_cast<unsigned>(kMaxOutput) ? kMaxOutput : static_cast<int>(repeat);
      std::memset(output, static_cast<char>(keyCode & 0xFF), static_cast<size_t>(n));
    }
    output[n] = '\0';
  }
  if (outputLength) *outputLength = n;
}

// Without a table (the file vanished or is locked since start-up) the output is
// empty. An index outside the table gives nothing.
int CEngKeyboard::KeyboardStep(int keyIndex, unsigned repeat, int shift, char* output, int* outputLength) {
  int n = 0;
  if (output) {
    int entry = keyIndex + (shift ? kShiftOffset : 0);
    if (table_ && keyIndex >= 0 && entry < kTableSize / 10) {
      const char* text = table_ + entry * 10;
      int length = static_cast<int>(strnlen(text, 9));
      for (unsigned i = 0; i < repeat && length > 0 && n + length <= kMaxOutput; ++i) {
        std::memcpy(output + n, text, static_cast<size_t>(length));
        n += length;
      }
    }
    output[n] = '\0';
  }
  if (outputLength) *outputLength = n;
  return n;
}

// ---- CEngLanguage -----------------------------------------------------------------

CEngLanguage::CEngLanguage() : CLanguageBase(kLangEnglish) { scriptId_ = kScriptEnglish; }

int CEngLanguage::IsSameChar(char a, char b, int flag) {
  if (flag) return a == b;
  return LowerAscii(a) == LowerAscii(b);
}

// The one keyboard must be usable: a layout file that is missing or cannot be
// read in full fails the language, and with it the manager's start.
int CEngLanguage::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kEngLanguageSource, __LINE__, "Ostel::CEngLanguage::Init started, calling LoadKeyboards");
  CSmartString path(folder);
  path += "enqwk.bin";
  if (!FileExists(path)) return 0;
  auto* keyboard = new CEngKeyboard(0, path);
  if (keyboard->Valid(nullptr) != 1) {
    delete keyboard;
    return 0;
  }
  AddKeyboard(keyboard);
  return 1;
}
