// What every export of the conversion API shares: the process-wide binding to
// vok, the logger, the scratch buffer of the 8-bit conversions, the input check
// and the delivery of a result into the caller's buffer.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/api.h"
#include "qexcnvapi.h"

class CAppLSM;
class ILogMessage;

namespace qex {

// The language id of the exports that have no language: it passes the check.
constexpr int kNoLanguage = 0x7FFFFFFE;
// The font every export validates with, so fonts are never tested.
constexpr char kNoFont[] = "No Font";

// How ValidateInput measures an input.
// kInputUtf16Unmeasured: UTF-16 whose zero unit the caller seeks itself, a
// piece at a time as it converts; only its count is checked here.
enum InputKind { kInput8Bit = 1, kInputUtf16 = 2, kInputMultiByte = 3, kInputUtf16Unmeasured = 4 };

// The manager bound from vok; null while unbound.
CAppLSM* Manager();

// Binds vok, or adds the language to the manager already bound. An empty name
// binds for all languages.
BOOL CnvApiInit(const char* language);

// Adds a language to the manager bound now, when it has its data; TRUE when
// the language is loaded.
BOOL LoadLanguage(int id);

// The first failing check's error code, or 0.
int ValidateInput(const void* input, int kind, int count, const void* output, int languageId, const char* font);

// The elements before the zero, looking at no more than limit of them (0 for
// a limit below 1). The chained conversions size their intermediate buffer
// by it, so an input the check refuses never costs a buffer of its count.
size_t BoundedLength(const char* text, int limit);
size_t BoundedLength(const QEXWCHAR* text, int limit);

// Logs one line through the current logger, when there is one.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// count elements times factor, and one: the size of a buffer the engine is
// given as an int. Throws std::bad_alloc past that range.
size_t SizeFor(size_t count, int factor);

// The scratch buffer of the 8-bit conversions, emptied and holding at least
// size zero bytes; it keeps its room between calls. Throws std::bad_alloc.
char* Scratch(size_t size);

// What a font's reading gives each code alone, and what the language's
// ISCII holds, as the bound engine answered them, kept for the last
// kFontsKept fonts asked (by language and name) until the binding goes: a
// caller may name any number of fonts.
struct CodesAlone {
  // Codes the reading gives nothing for (a part of a shape that stands after
  // no shape it belongs to).
  std::bitset<256> unread;
  // Codes below 0x80 the reading gives as another text than the code itself:
  // the font draws a letter of its own there (HINtarv0 its letters at the
  // codes of the ASCII letters), so the code cannot stand for the ASCII byte.
  std::bitset<256> ownLetters;
  // ISCII bytes the language defines no character for (U+FFFD in UTF-16):
  // the font has no shape that reads back as them.
  std::bitset<256> noCharacter;
  // Either: nonzero where a text's byte refuses it; and the same by the
  // byte's two halves, for a search sixteen bytes at a time where the bytes'
  // high halves fall in at most eight kinds (a byte is refused when the
  // entries of its halves share a bit).
  unsigned char refused[256] = {};
  unsigned char byLowHalf[16] = {}, byHighHalf[16] = {};
  bool byHalves = false;
};
constexpr size_t kFontsKept = 8;
const CodesAlone* KeptCodesAlone(const std::string& font);
void KeepCodesAlone(const std::string& font, const CodesAlone& codes);

// Sets *error to code and logs "QEXCnvApi::<name> FAILED<reason>"; FALSE.
BOOL Fail(int* error, int code, const char* name, const char* reason);

// The one place a result goes to the caller: copies an n-element result and
// its zero into output when n is within the capacity *length (a result made in
// output stays where it is); sets *length to n either way. FALSE with code 3
// when it does not fit, or there is no output: nothing is written.
template <class T>
BOOL Deliver(const T* result, size_t n, T* output, unsigned* length, int* error, const char* name,
             const char* reason = " buffer has insufficient space") {
  const unsigned capacity = *length;
  *length = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(n);
  if (!output) return Fail(error, QEX_ERROR_BUFFER, name, " : no output buffer");
  if (n > capacity) return Fail(error, QEX_ERROR_BUFFER, name, reason);
  if (result != output) std::memcpy(output, result, n * sizeof(T));
  output[n] = 0;
  return TRUE;
}

// The frame of every export with an in/out length and an error code: both
// must be there (else FALSE, nothing set); the code starts at 0, the start and
// the result are logged, and an exception that leaves the body is code 6.
template <class Body>
BOOL RunExport(const char* name, unsigned* length, int* error, Body body) {
  if (!length || !error) return FALSE;
  *error = QEX_ERROR_NONE;
  Log("QEXCnvApi::%s started", name);
  BOOL result = FALSE;
  try {
    result = body();
  } catch (...) {
    result = Fail(error, QEX_ERROR_MEMORY, name, " : exception while converting");
  }
  Log("QEXCnvApi::%s returning with bResult = %d", name, result);
  return result;
}

// The "Ptr" twin's pointer test: nonzero, after logging name and message,
// when a pointer is null.
BOOL TwinPointersBad(const char* name, const unsigned* length, const int* error, const char* message);

}  // namespace qex

// A twin: the same arguments, the pointers tested and logged first.
#define QEX_TWIN(name, params, args, message)                                 \
  extern "C" int name##Ptr params {                                           \
    if (qex::TwinPointersBad("QEXCnvApi::" #name "Ptr", length, error, message)) \
      return FALSE;                                                           \
    return name args;                                                         \
  }
#define QEX_POINTERS_MESSAGE " FAILED b'coz of invalid pointers"
