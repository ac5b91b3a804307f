/*
 * Turns key presses into keyboard code by copying entries out of a layout table, and turns that
 * code into ISCII through the rule-table converter or the phonetic library. Valid is a trial run
 * over a keyboard's files, and Load then reads the table for use, once. After that KC2LC or
 * KeyboardStep gives the keyboard code, which the caller passes to LC2SC where the keyboard type
 * needs it. Until Load has filled table_, lookups add nothing to the output. The typewriter and
 * phonetic classes extend the base Valid and Load with the check and loading of their own
 * converter.
 */
#include "keyboards.h"

#include <cstring>
#include <string>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/keyboard.h"
#include "platform/module.h"
#include "platform/paths.h"

namespace {
const char* const kKeyboardsSource = "ilcommon";

// Numeric keypad keys become the main keys that carry the same character.
struct KeypadKey {
  int scan;
  int main;
  bool shift;
};
// Both columns are scan codes, and the main one also serves as the table index. Keypad 7 (0x47)
// becomes the main 7 key (0x08); keypad * (0x37) has no unshifted main key, so it becomes 8 (0x09)
// with shift forced on.
const KeypadKey kKeypad[] = {{0x37, 0x09, true},  {0x47, 0x08, false}, {0x48, 0x09, false}, {0x49, 0x0A, false},
                             {0x4A, 0x0C, false}, {0x4B, 0x05, false}, {0x4C, 0x06, false}, {0x4D, 0x07, false},
                             {0x4E, 0x0D, true},  {0x4F, 0x02, false}, {0x50, 0x03, false}, {0x51, 0x04, false},
                             {0x52, 0x0B, false}, {0x53, 0x34, false}};

// With the cap of 255 the largest output is 255 x 9 + 1 = 2296 bytes, whatever count the caller
// passes.
unsigned Bounded(unsigned repeat) { return repeat > CTARVOKeyboard::kMaxRepeat ? CTARVOKeyboard::kMaxRepeat : repeat; }
}  // namespace

// ---- CTARVOKeyboard --------------------------------------------------------------

CTARVOKeyboard::CTARVOKeyboard(const char* layoutPath, const char* name, int id)
    : id_(id), name_(name), layoutPath_(layoutPath) {}

CTARVOKeyboard::~CTARVOKeyboard() { delete[] table_; }

// Answers 1 with table_ filled, or 0 with table_ null. The old table goes first, so repeated calls
// do not leak.
int CTARVOKeyboard::ReadBinFile() {
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::ReadBinFile started");
  delete[] table_;
  // The trailing () zero-fills the table, so after a two-plane file the third plane holds empty
  // entries instead of stray bytes.
  table_ = new char[kTableSize]();
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::ReadBinFile Bin File Name = %s",
            static_cast<const char*>(layoutPath_));
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::ReadBinFile opening file");
  // The message serves as the format string, so it must contain exactly one %s for the path.
  auto fail = [&](const char* message) {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, message, static_cast<const char*>(layoutPath_));
    delete[] table_;
    table_ = nullptr;
    return 0;
  };
  // The one reader of layout tables: a regular file of two or three planes
  // that types letters; the keyboard's user tells any other.
  std::string bytes;
  if (platform::ReadLayoutTable(static_cast<const char*>(layoutPath_), &bytes) != platform::DataFault::None)
    return fail("CTARVOKeyboard::ReadBinFile FAILED Could not read File = %s");
  const size_t read = bytes.size();
  // table_ has room for kLayoutTableMaxBytes, so this copy relies on the reader accepting no
  // larger file.
  std::memcpy(table_, bytes.data(), read);
  // Only a full three-plane file turns on the Ctrl+Space plane; IsCtrlSpaceMode answers 0 without
  // it.
  thirdPlane_ = read == 3 * platform::kLayoutPlaneBytes;
  entriesPerPlane_ = static_cast<int>(platform::kLayoutEntriesPerPlane);
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::ReadBinFile returning with ret = %d", 1);
  return 1;
}

// Reads the table as a trial and drops it again, so a keyboard that is listed but not used holds
// no table. A null log keeps the one set before.
int CTARVOKeyboard::Valid(ILogMessage* log) {
  if (log) log_ = log;
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::Valid started");
  if (!ReadBinFile()) {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::Valid FAILED to ReadBinFile");
    return 0;
  }
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CTARVOKeyboard::Valid returning successfully");
  delete[] table_;
  table_ = nullptr;
  return 1;
}

void CTARVOKeyboard::Load() {
  if (loaded_) return;
  // Set before the read, so a failed read is not tried again; table_ then stays null and
  // AppendEntry adds nothing.
  loaded_ = 1;
  ReadBinFile();
}

int CTARVOKeyboard::IsCtrlSpaceMode() {
  // The high bit of GetAsyncKeyState means the key is down at this moment, so both keys must be
  // held while the other key is converted.
  return thirdPlane_ && (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_SPACE) & 0x8000);
}

// Adds one entry at output + length and moves length on. A missing table or an index outside it
// leaves the output as it was, so the caller must have terminated it beforehand.
void CTARVOKeyboard::AppendEntry(int index, char* output, int& length) {
  if (!table_ || index < 0 || index >= kEntryLimit) return;
  const char* entry = table_ + index * kEntrySize;
  // The bound keeps an entry without a terminator from running into the next one, and limits what
  // one repeat can add.
  size_t n = strnlen(entry, kEntrySize - 1);
  std::memcpy(output + length, entry, n);
  length += static_cast<int>(n);
  output[length] = '\0';
}

void CTARVOKeyboard::KC2LC(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) {
  if (!output || !outputLength) return;
  output[0] = '\0';
  *outputLength = 0;
  repeat = Bounded(repeat);
  // Backspace, line feed and Enter have no keyboard code, so the output stays empty.
  if (keyCode == 8 || keyCode == 10 || keyCode == 13) return;
  // Tab and space bypass the table and stand for themselves: space with a repeat of 3 gives three
  // blanks and a length of 3.
  if (keyCode == 9 || (keyCode == 32 && !IsCtrlSpaceMode())) {
    std::memset(output, keyCode, repeat);
    output[repeat] = '\0';
    *outputLength = static_cast<int>(repeat);
    return;
  }
  // Here Ctrl+Space is being held, so the space is part of the plane switch and types nothing.
  if (keyCode == 32) return;
  Lookup(keyCode, repeat, scanCode, shift, output, outputLength);
}

void CTARVOKeyboard::Lookup(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) {
  int scan = scanCode & 0xFF;
  // 0x38 is the scan code of Alt, which types nothing by itself.
  if (scan == 0x38 || keyCode == 32) return;
  int planeOffset = 0;
  // The planes follow each other: plain, shifted, Ctrl+Space. With 54 entries a plane, scan code
  // 30 is entry 30 plain, 84 shifted and 138 with Ctrl+Space.
  if (IsCtrlSpaceMode()) {
    shift = 0;
    planeOffset = 2 * entriesPerPlane_;
  }
  int k = scan;
  // Keypad + (0x4E) becomes k = 0x0D with shift on, so with 54 entries a plane it reads entry 13 +
  // 54 = 67.
  for (const KeypadKey& key : kKeypad) {
    if (key.scan == scan) {
      k = key.main;
      if (key.shift) shift = 1;
    }
  }
  int length = 0;
  for (unsigned r = 0; r < repeat; ++r) {
    if (shift)
      AppendEntry(k + entriesPerPlane_, output, length);
    else if (scan + planeOffset < kEntryLimit)
      AppendEntry(k + planeOffset, output, length);
  }
  *outputLength = static_cast<int>(std::strlen(output));
}

// Takes a table index directly, without the keypad mapping or the special keys of KC2LC.
// outputLength may be null, as the length is also the return value.
int CTARVOKeyboard::KeyboardStep(int keyIndex, unsigned repeat, int shift, char* output, int* outputLength) {
  if (!output) return 0;
  output[0] = '\0';
  if (outputLength) *outputLength = 0;
  // An index outside the table has no entry (and must not overflow the plane sum).
  if (keyIndex < 0 || keyIndex >= kEntryLimit) return 0;
  repeat = Bounded(repeat);
  int planeOffset = 0;
  if (IsCtrlSpaceMode()) {
    shift = 0;
    planeOffset = 2 * entriesPerPlane_;
  }
  int length = 0;
  // A sum beyond the last plane is dropped by AppendEntry, which checks the index again.
  for (unsigned r = 0; r < repeat; ++r) AppendEntry(keyIndex + (shift ? entriesPerPlane_ : planeOffset), output, length);
  if (outputLength) *outputLength = length;
  return length;
}

// ---- CTypewriterKeyboard ----------------------------------------------------------

CTypewriterKeyboard::CTypewriterKeyboard(const char* layoutPath, const char* name, int id, const char* converterPath)
    : CTARVOKeyboard(layoutPath, name, id), converterPath_(converterPath) {}

CTypewriterKeyboard::~CTypewriterKeyboard() {
  if (converter_.IsLoaded()) converter_.Free();
}

int CTypewriterKeyboard::Valid(ILogMessage* log) {
  if (log) LOG_TRACE(log, kKeyboardsSource, __LINE__, "CTypewriterKeyboard::Valid for file %s",
                     static_cast<const char*>(converterPath_));
  if (!FileExists(converterPath_) || !CTARVOKeyboard::Valid(log)) return 0;
  // The rule file must be one the converter takes: the same check Brenvol makes
  // before it converts (an empty text is converted only by an engine it built).
  if (!converter_.IsLoaded()) converter_.Load(TarvoDataFolder());
  char out[1] = {};
  // One byte is enough for the terminator of an empty result. Convert answers 0 when the converter
  // did not load, which refuses the keyboard too.
  return converter_.Convert("", 0, out, sizeof out, converterPath_) == 1 ? 1 : 0;
}

void CTypewriterKeyboard::Load() {
  if (loaded_) return;
  CTARVOKeyboard::Load();
  if (!converter_.IsLoaded()) converter_.Load(TarvoDataFolder());
}

int CTypewriterKeyboard::LC2SC(const char* text, char* output) {
  if (!text || !output) return 0;
  output[0] = '\0';
  int length = static_cast<int>(std::strlen(text));
  // The size passed on is the room the caller must provide: 5 input bytes need 21 output bytes.
  return converter_.Convert(text, length, output, 4 * length + 1, converterPath_);
}

// ---- CPhoneticKeyboard -------------------------------------------------------------

CPhoneticKeyboard::CPhoneticKeyboard(const char* layoutPath, const char* name, int id, const char* libraryPath)
    : CTARVOKeyboard(layoutPath, name, id), libraryPath_(libraryPath) {}

CPhoneticKeyboard::~CPhoneticKeyboard() { Unload(); }

// The function pointers lead into the library, so they are cleared with it; the conversions test
// them for null before calling.
void CPhoneticKeyboard::Unload() {
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
  makeIscii_ = nullptr;
  reverseConvert_ = nullptr;
}

int CPhoneticKeyboard::LoadDLL() {
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::LoadDLL started");
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::LoadDLL library = %s", static_cast<const char*>(libraryPath_));
  // Releases a library from an earlier call, whose handle would otherwise be lost.
  Unload();
  library_ = LoadLibraryA(libraryPath_);
  if (!library_) {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::LoadDLL FAILED could not load library");
    return 0;
  }
  // A missing export does not fail the load; the conversion that needs it answers 0 instead.
  makeIscii_ = platform::GetProc<MakeIsciiProc>(library_, "make_iscii");
  reverseConvert_ = platform::GetProc<ReverseConvertProc>(library_, "ReverseConvert");
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::LoadDLL finished");
  return 1;
}

// The phonetic library's rule files: without the basic rules no key converts
// and the keyboard is refused; without the whole of the others it types,
// without the alternative spellings and the corrections. The library tells
// which file failed, where it reads them.
bool CPhoneticKeyboard::RulesLoaded() {
  using IsOkProc = int (*)();
  auto isOk = platform::GetProc<IsOkProc>(library_, "IsOK");
  return isOk && isOk() != 0;
}

int CPhoneticKeyboard::Valid(ILogMessage* log) {
  if (log) log_ = log;
  LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid started");
  bool libraryOk = false;
  // The library's name comes from a data file: code is loaded from inside the
  // suite's own folder only, never from wherever ".." leads.
  if (!platform::PathWithin(libraryPath_, TarvoModuleFolder())) {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid FAILED library %s lies outside the suite",
              static_cast<const char*>(libraryPath_));
  } else if (FileExists(libraryPath_)) {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid - dll exists loading dll");
    if (LoadDLL()) {
      LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid - could load dll");
      libraryOk = RulesLoaded();
      // Must follow RulesLoaded, which calls into the library. Load loads it again for use.
      Unload();
    } else {
      LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid FAILED - could not load dll");
    }
  } else {
    LOG_TRACE(log_, kKeyboardsSource, __LINE__, "CPhoneticKeyboard::Valid FAILED dll does not exits");
  }
  // The layout table is read only when the library has passed.
  return libraryOk && CTARVOKeyboard::Valid(log);
}

void CPhoneticKeyboard::Load() {
  // Without this test every further call would unload and reload the library through LoadDLL.
  if (loaded_) return;
  CTARVOKeyboard::Load();
  LoadDLL();
}

int CPhoneticKeyboard::LC2SC(const char* text, char* output) {
  if (!text || !output) return 0;
  // Clearing the whole room leaves an empty string when there is no export to call. It happens
  // before text is converted, so the two buffers must not overlap.
  std::memset(output, 0, 4 * std::strlen(text) + 1);
  return makeIscii_ ? makeIscii_(text, output) : 0;
}

int CPhoneticKeyboard::SC2LCRange(const char* text, int first, int last, char* output) {
  if (!text || !output) return 0;
  std::memset(output, 0, 4 * std::strlen(text) + 1);
  return reverseConvert_ ? reverseConvert_(text, first, last, output) : 0;
}

int CPhoneticKeyboard::SC2LC(const char* text, char* output) {
  if (!text) return 0;
  // The last position is inclusive: four bytes give the range 0 to 3, and an empty text gives 0 to
  // -1.
  return SC2LCRange(text, 0, static_cast<int>(std::strlen(text)) - 1, output);
}
