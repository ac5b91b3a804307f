// Glimbar's exports: the Hindi phonetic keyboard behind tarvo.
//
// The exports take no output size: tarvo binds them by name with these
// signatures and reserves 4 output bytes per input byte. That is the size they
// honour: a result that does not fit in 4 bytes per converted input byte (with
// room for at least the terminating zero) is not written; the output is left
// empty and the export reports failure. Null pointers fail the same way.
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>

#include "glimbar_engine.h"
#include "platform/api.h"
#include "platform/module.h"
#include "syllable.h"

extern "C" {
VORPEL_EXPORT int make_iscii(const char* phonetic, char* output);
VORPEL_EXPORT int ReverseConvert(const char* iscii, int first, int last, char* output);
VORPEL_EXPORT int make_phonetic(const char* iscii, char* output);
VORPEL_EXPORT void GetPhonetic(const char* iscii, char* output, int* consumed, int* outputLength);
VORPEL_EXPORT int IsOK();
}

namespace {

// The folder this library was loaded from, or empty.
std::string OwnFolder() {
  HMODULE self = platform::ModuleFromAddress(reinterpret_cast<const void*>(&IsOK));
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(self, path, sizeof path);
  if (!self || n == 0 || n >= sizeof path) return std::string();
  std::string folder(path, n);
  size_t cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : folder.substr(0, cut);
}

std::unique_ptr<CGlimbarEngine> MakeEngine() {
  try {
    auto engine = std::make_unique<CGlimbarEngine>();
    std::string folder = OwnFolder();
    if (!folder.empty()) engine->Load(folder);
    return engine;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// One engine per process, made by the first export call and freed when the
// library is unloaded.
CGlimbarEngine* Engine() {
  static std::unique_ptr<CGlimbarEngine> engine = MakeEngine();
  return engine.get();
}

// The room 4 bytes per input byte give, and never less than the empty string.
size_t Room(size_t inputLength) { return inputLength == 0 ? 1 : 4 * inputLength; }

bool Fits(const std::string& text, size_t room) { return text.size() + 1 <= room; }

// ReverseConvert over text[first..last]; -1 when the arguments are bad or the
// result does not fit. Output is empty on failure.
int Reverse(const char* iscii, int first, int last, char* output) {
  CGlimbarEngine* engine = Engine();
  if (!output) return -1;
  output[0] = '\0';
  if (!iscii || !engine || first < 0) return -1;
  if (first > last) return 0;  // an empty range converts to the empty text
  size_t count = static_cast<size_t>(last) - static_cast<size_t>(first) + 1;
  if (strnlen(iscii, static_cast<size_t>(last) + 1) <= static_cast<size_t>(last)) return -1;
  try {
    int lastByte = 0;
    std::string text = engine->ToPhonetic(std::string_view(iscii + first, count), lastByte);
    if (!Fits(text, Room(count))) return -1;
    std::memcpy(output, text.c_str(), text.size() + 1);
    return lastByte;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

// 1 with the ISCII text in output; 0 (output empty) on bad arguments or when
// the result does not fit.
int make_iscii(const char* phonetic, char* output) {
  CGlimbarEngine* engine = Engine();
  if (!output) return 0;
  output[0] = '\0';
  if (!phonetic || !engine) return 0;
  try {
    size_t length = std::strlen(phonetic);
    std::string text = engine->ToIscii(std::string_view(phonetic, length));
    if (!Fits(text, Room(length))) return 0;
    std::memcpy(output, text.c_str(), text.size() + 1);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// The value (0-255) of the output's last byte, 0 with PureConsonants or an
// empty result; -1 on failure, which no byte value can be.
int ReverseConvert(const char* iscii, int first, int last, char* output) {
  return Reverse(iscii, first, last, output);
}

int make_phonetic(const char* iscii, char* output) {
  if (!iscii) return Reverse(iscii, 0, -1, output);
  size_t length = std::strlen(iscii);
  if (length > static_cast<size_t>(std::numeric_limits<int>::max())) return Reverse(nullptr, 0, -1, output);
  return Reverse(iscii, 0, static_cast<int>(length) - 1, output);
}

// No syllable (or bad arguments): consumed 1, outputLength 0, output untouched.
// The longest syllable is 17 bytes, so the output never takes more than 68
// bytes; a syllable whose phonetic text does not fit in 4 bytes per consumed
// byte is consumed as usual with outputLength -1 and an empty output.
void GetPhonetic(const char* iscii, char* output, int* consumed, int* outputLength) {
  Engine();
  int end = 0;
  // A text that begins with a blank has no syllable there.
  if (!iscii || !output || !FindFirstSyllable(iscii, end)) {
    if (consumed) *consumed = 1;
    if (outputLength) *outputLength = 0;
    return;
  }
  int result = Reverse(iscii, 0, end, output);
  if (consumed) *consumed = end + 1;
  if (outputLength) *outputLength = result < 0 ? -1 : static_cast<int>(std::strlen(output));
}

int IsOK() {
  CGlimbarEngine* engine = Engine();
  return engine ? engine->LoadState() : 0;
}
