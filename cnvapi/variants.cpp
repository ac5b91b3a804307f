// Conversions between ISCII and PC-ISCII, 7-bit ISCII and phonetic Roman
// text. All of them convert the whole zero-terminated input; the count is only
// checked.
#include <cstring>
#include <string>
#include <vector>

#include "engine/app_lsm.h"
#include "frame.h"
#include "text_rules.h"

using namespace qex;

namespace {

typedef void (*ByteConversion)(CAppLSM* manager, const char* src, char* dst);

BOOL ConvertBytes(const char* name, const char* text, int count, char* output, unsigned* length, int* error,
                  int factor, ByteConversion convert) {
  return RunExport(name, length, error, [&]() -> BOOL {
    if (!QEXCnvApiInit()) return Fail(error, QEX_ERROR_BINDING, name, " : QEXCnvApiInit failed");
    if (int code = ValidateInput(text, kInput8Bit, count, output, kNoLanguage, kNoFont))
      return Fail(error, code, name, "");
    char* result = Scratch(SizeFor(std::strlen(text), factor));
    convert(Manager(), text, result);
    return Deliver(result, std::strlen(result), output, length, error, name);
  });
}

// The engine's phonetic operations take no size. The keyboard writes at most
// six bytes for each byte it reads (a Roman letter can become a consonant
// with a halant and escapes), and the reverse at most five: every piece gets
// six a byte and one.
constexpr int kPhoneticBytesPerByte = 6;

BOOL ConvertPhonetic(const char* name, bool toIscii, const char* language, const char* text, int count, char* output,
                     unsigned* length, int* error) {
  return RunExport(name, length, error, [&]() -> BOOL {
    if (!CnvApiInit(language)) return Fail(error, QEX_ERROR_BINDING, name, " : CnvApiInit failed");
    CAppLSM* m = Manager();
    const int id = m->GetLanguageID(language ? language : "");
    if (int code = ValidateInput(text, kInput8Bit, count, output, id, kNoFont)) return Fail(error, code, name, "");
    const int keyboard = m->GetKeyboardID(id, "Phonetic");
    const PieceSource source = toIscii ? PieceSource::kRoman : PieceSource::kIscii;
    size_t n = std::strlen(text);
    // Roman text has no escapes: ISCII's go (the byte after 0xEF would pass
    // as a Roman letter). Escapes inside phonetic text pass as they are.
    std::string plain;
    if (!toIscii && std::memchr(text, '\xEF', n)) {
      plain.assign(text, n);
      plain.resize(RemoveEscapes(plain.data(), n, plain.data()));
      text = plain.c_str();
      n = plain.size();
    }
    std::string result;
    std::string piece;
    std::vector<char> converted;
    size_t copied = 0, start = 0, size = 0;
    while (NextPiece(text, n, copied, source, &start, &size)) {
      result.append(text + copied, start - copied);
      piece.assign(text + start, size);
      converted.assign(SizeFor(size, kPhoneticBytesPerByte), '\0');
      if (toIscii)
        m->LC2SC(id, keyboard, piece.c_str(), converted.data());
      else
        m->SC2LC(id, keyboard, piece.c_str(), converted.data());
      result.append(converted.data(), strnlen(converted.data(), converted.size()));
      copied = start + size;
    }
    result.append(text + copied, n - copied);
    return Deliver(result.data(), result.size(), output, length, error, name,
                   " : insuffficient space in o/p buffer");
  });
}

}  // namespace

extern "C" {

QEXAPI int QEXPCISCII2ISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXPCISCII2ISCII", text, count, output, length, error, 1,
                      [](CAppLSM* m, const char* src, char* dst) { m->PCISCII2ISCII(src, dst); });
}

QEXAPI int QEXISCII2PCISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXISCII2PCISCII", text, count, output, length, error, 1,
                      [](CAppLSM* m, const char* src, char* dst) { m->ISCII2PCISCII(src, dst); });
}

QEXAPI int QEX7BITISCII2ISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEX7BITISCII2ISCII", text, count, output, length, error, 1,
                      [](CAppLSM* m, const char* src, char* dst) { m->SEVENBITISCII2ISCII(src, dst); });
}

QEXAPI int QEXISCII27BITISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXISCII27BITISCII", text, count, output, length, error, 4,
                      [](CAppLSM* m, const char* src, char* dst) { m->ISCII2SEVENBITISCII(src, dst); });
}

QEXAPI int QEXPhonetic2Iscii(const char* language, const char* text, int count, char* output, unsigned* length,
                             int* error) {
  return ConvertPhonetic("QEXPhonetic2Iscii", true, language, text, count, output, length, error);
}

QEXAPI int QEXIscii2Phonetic(const char* language, const char* text, int count, char* output, unsigned* length,
                             int* error) {
  return ConvertPhonetic("QEXIscii2Phonetic", false, language, text, count, output, length, error);
}

}  // extern "C"

QEX_TWIN(QEXPCISCII2ISCII, (const char* text, int count, char* output, unsigned* length, int* error),
         (text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXISCII2PCISCII, (const char* text, int count, char* output, unsigned* length, int* error),
         (text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEX7BITISCII2ISCII, (const char* text, int count, char* output, unsigned* length, int* error),
         (text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXISCII27BITISCII, (const char* text, int count, char* output, unsigned* length, int* error),
         (text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXPhonetic2Iscii,
         (const char* language, const char* text, int count, char* output, unsigned* length, int* error),
         (language, text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXIscii2Phonetic,
         (const char* language, const char* text, int count, char* output, unsigned* length, int* error),
         (language, text, count, output, length, error), QEX_POINTERS_MESSAGE)
