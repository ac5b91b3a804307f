// Conversions between ISCII and PC-ISCII, 7-bit ISCII and phonetic Roman
// text. The engine's operations read to a terminator, so each is given a
// terminated copy of the count bytes the caller handed in: the input is read
// no further than its count, and exactly those bytes convert.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app_lsm.h"
#include "frame.h"
#include "text_rules.h"

using namespace qex;

namespace {

// A conversion of the manager's: nonzero when the whole text converted.
typedef int (*ByteConversion)(CAppLSM* manager, const char* src, char* dst);

// The room each conversion's contract asks of its destination, bytes a source
// byte (and one): PC-ISCII and back byte for byte; towards ISCII four (a
// word's ISCII may be longer than its 7-bit spelling); towards 7-bit ISCII four
// a byte and two a run, and a run is at least a byte: six.
constexpr int kSameSize = 1;
constexpr int kToIsciiFromSevenBit = 4;
constexpr int kToSevenBit = 6;

BOOL ConvertBytes(const char* name, const char* text, int count, char* output, unsigned* length, int* error,
                  int factor, ByteConversion convert) {
  return RunExport(name, length, error, [&]() -> BOOL {
    if (!QEXCnvApiInit()) return Fail(error, QEX_ERROR_BINDING, name, " : QEXCnvApiInit failed");
    if (int code = ValidateInput(text, kInput8Bit, count, output, kNoLanguage, kNoFont))
      return Fail(error, code, name, "");
    const std::string counted(text, static_cast<size_t>(count));
    char* result = Scratch(SizeFor(counted.size(), factor));
    // A word kept as it was written, or a run left out, is text not
    // converted: the call says so, and writes nothing.
    if (!convert(Manager(), counted.c_str(), result))
      return Fail(error, QEX_ERROR_CONVERSION, name, " : a part of the text did not convert");
    return Deliver(result, std::strlen(result), output, length, error, name);
  });
}

// The engine's phonetic operations take no size. The keyboard writes at most
// six bytes for each byte it reads (a Roman letter can become a consonant
// with a halant and escapes), and the reverse at most five: every piece gets
// six a byte and one.
constexpr int kPhoneticBytesPerByte = 6;

// One piece through the keyboard: LC2SC (phonetic to ISCII) or SC2LC. A piece
// is letters and digits: nothing for it is text lost, and false.
bool ConvertPiece(CAppLSM* m, int id, int keyboard, bool toIscii, const std::string& piece, std::string& out) {
  std::vector<char> converted(SizeFor(piece.size(), kPhoneticBytesPerByte), '\0');
  if (toIscii)
    m->LC2SC(id, keyboard, piece.c_str(), converted.data());
  else
    m->SC2LC(id, keyboard, piece.c_str(), converted.data());
  out.assign(converted.data(), strnlen(converted.data(), converted.size()));
  return !out.empty();
}

// Phonetic text read as ISCII: its pieces through the keyboard, the bytes
// between them as they are, each escape giving the byte after it.
bool ReadPhonetic(CAppLSM* m, int id, int keyboard, std::string_view text, std::string& result) {
  size_t copied = 0, start = 0, size = 0;
  std::string converted;
  while (NextPiece(text.data(), text.size(), copied, PieceSource::kRoman, &start, &size)) {
    result += UnescapePhonetic(text.substr(copied, start - copied));
    if (!ConvertPiece(m, id, keyboard, true, std::string(text.substr(start, size)), converted)) return false;
    result += converted;
    copied = start + size;
  }
  result += UnescapePhonetic(text.substr(copied));
  return true;
}

// ISCII written as phonetic text that reads back as it: each piece spelt by
// the keyboard, the bytes between escaped where the reader would take them
// in, and the whole read back. An English word reads as the language's
// letters (phonetic text has no other); everything else must come back as it
// was, or the text is refused.
bool WritePhonetic(CAppLSM* m, int id, int keyboard, std::string_view iscii, std::string& result) {
  std::vector<PhoneticPart> parts;
  auto spell = [&](const std::string& piece, std::string& out) { return ConvertPiece(m, id, keyboard, false, piece, out); };
  if (!SplitForPhonetic(iscii, spell, parts)) return false;
  result = JoinPhonetic(parts);
  std::string expected, english, back;
  for (const PhoneticPart& part : parts) {
    if (part.kind != PhoneticPart::kEnglish) {
      expected += part.source;
    } else {
      if (!ConvertPiece(m, id, keyboard, true, part.text, english)) return false;
      expected += english;
    }
  }
  return ReadPhonetic(m, id, keyboard, result, back) && back == expected;
}

BOOL ConvertPhonetic(const char* name, bool toIscii, const char* language, const char* text, int count, char* output,
                     unsigned* length, int* error) {
  return RunExport(name, length, error, [&]() -> BOOL {
    if (!CnvApiInit(language)) return Fail(error, QEX_ERROR_BINDING, name, " : CnvApiInit failed");
    CAppLSM* m = Manager();
    const int id = m->GetLanguageID(language ? language : "");
    if (int code = ValidateInput(text, kInput8Bit, count, output, id, kNoFont)) return Fail(error, code, name, "");
    // A language without a phonetic keyboard (English) has no such text:
    // refused, rather than answered with the text's other runs alone.
    const int keyboard = m->GetKeyboardID(id, "Phonetic");
    if (!m->IsPhoneticKeyboard(id, keyboard))
      return Fail(error, QEX_ERROR_LANGUAGE, name, " : the language has no phonetic keyboard");
    std::string input(text, static_cast<size_t>(count));
    std::string result;
    if (toIscii) {
      // Markup inside phonetic text passes as it is. An EXT passed from it
      // with nothing after it to extend would be ISCII no route reads.
      if (!ReadPhonetic(m, id, keyboard, input, result))
        return Fail(error, QEX_ERROR_CONVERSION, name, " : a piece did not convert");
      if (HoldsLoneExt(result.data(), result.size(), id))
        return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds an EXT that extends nothing");
    } else {
      // Phonetic text has no room for ISCII's markup (the byte after 0xEF
      // would pass as a Roman letter). Letters of another script would be
      // spelt as the language's, and an EXT that extends nothing is no
      // character: the text cannot be written.
      if (HoldsOtherScript(input.data(), input.size(), id))
        return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds letters the keyboard's script has not");
      if (HoldsLoneExt(input.data(), input.size(), id))
        return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds an EXT that extends nothing");
      input.resize(StripMarkup(input.data(), input.size(), input.data()));
      if (!WritePhonetic(m, id, keyboard, input, result))
        return Fail(error, QEX_ERROR_CONVERSION, name, " : the text has no phonetic spelling that reads back");
    }
    return Deliver(result.data(), result.size(), output, length, error, name,
                   " : insuffficient space in o/p buffer");
  });
}

}  // namespace

extern "C" {

QEXAPI int QEXPCISCII2ISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXPCISCII2ISCII", text, count, output, length, error, kSameSize,
                      [](CAppLSM* m, const char* src, char* dst) { return m->PCISCII2ISCII(src, dst) ? 1 : 0; });
}

QEXAPI int QEXISCII2PCISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXISCII2PCISCII", text, count, output, length, error, kSameSize,
                      [](CAppLSM* m, const char* src, char* dst) { return m->ISCII2PCISCII(src, dst) ? 1 : 0; });
}

QEXAPI int QEX7BITISCII2ISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEX7BITISCII2ISCII", text, count, output, length, error, kToIsciiFromSevenBit,
                      [](CAppLSM* m, const char* src, char* dst) { return m->SEVENBITISCII2ISCII(src, dst); });
}

QEXAPI int QEXISCII27BITISCII(const char* text, int count, char* output, unsigned* length, int* error) {
  return ConvertBytes("QEXISCII27BITISCII", text, count, output, length, error, kToSevenBit,
                      [](CAppLSM* m, const char* src, char* dst) { return m->ISCII2SEVENBITISCII(src, dst); });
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
