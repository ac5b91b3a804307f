// Conversions between ISCII, the glyph code of a display font, UTF-16 and
// UTF-8, through the manager bound from vok.
#include <algorithm>
#include <bitset>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "engine/text_marks.h"
#include "font_code_reading.h"
#include "frame.h"
#include "text_rules.h"

using namespace qex;

namespace {

// Binds the language and checks the input; the language's id goes to *id.
// 0, or the error code that ends the call.
int StartWithLanguage(const char* name, const char* language, const void* input, int kind, int count,
                      const void* output, int* id) {
  if (!CnvApiInit(language)) {
    Log("QEXCnvApi::%s FAILED : CnvApiInit failed", name);
    return QEX_ERROR_BINDING;
  }
  *id = Manager()->GetLanguageID(language ? language : "");
  return ValidateInput(input, kind, count, output, *id, kNoFont);
}

// The UTF-8 pair has no language: it binds for Hindi, or for all languages.
int StartWithoutLanguage(const char* name, const void* input, int kind, int count, const void* output) {
  if (!QEXCnvApiInit()) {
    Log("QEXCnvApi::%s FAILED : QEXCnvApiInit failed", name);
    return QEX_ERROR_BINDING;
  }
  return ValidateInput(input, kind, count, output, kNoLanguage, kNoFont);
}

// The size the engine is told of a caller's buffer of capacity elements and
// the zero.
int Room(unsigned capacity) { return capacity >= INT_MAX ? INT_MAX : static_cast<int>(capacity) + 1; }

// The most elements a conversion makes of one input element: ISCII gives
// up to three UTF-16 units a byte (a letter the converter spells out), UTF-16
// three UTF-8 bytes a unit, UTF-8 one unit a byte.
constexpr int kUnitsPerIsciiByte = 3;
constexpr int kUtf8BytesPerUnit = 3;
constexpr int kUnitsPerUtf8Byte = 1;

// Where the engine writes a result of at most `most` elements when the caller
// has room for `capacity` and the zero: straight into the caller's buffer when
// any result fits there, else into the scratch buffer (room for the capacity
// and the zero), so that a result that does not fit leaves the caller's
// buffer as it was.
template <class T>
T* Target(T* output, unsigned capacity, size_t most) {
  if (capacity >= most) return output;
  return reinterpret_cast<T*>(Scratch((static_cast<size_t>(capacity) + 1) * sizeof(T)));
}

void SwapUnits(QEXWCHAR* units, size_t n) {
  for (size_t i = 0; i < n; ++i) units[i] = static_cast<QEXWCHAR>(units[i] << 8 | units[i] >> 8);
}

int SwapRequest(int littleEndian) { return littleEndian ? 0 : 1; }

// The font of a conversion: the name given, or the script's default font.
const char* FontFace(CAppLSM* m, int script, const char* font) {
  return font && *font ? font : m->GetDefaultFont(script);
}

// What the font's reading gives each code alone, and which ISCII bytes the
// language defines no character for: asked of the engine once while the
// binding lasts.
const CodesAlone& FontCodesAlone(CAppLSM* m, int id, int script, const char* face) {
  const std::string key = std::to_string(id) + ":" + (face ? face : "");
  if (const CodesAlone* kept = KeptCodesAlone(key)) return *kept;
  CodesAlone alone;
  for (int b = 1; b < 256; ++b) {
    const char code[2] = {static_cast<char>(b), '\0'};
    char read[64] = {};
    m->FC2SC(script, code, 1, read, static_cast<int>(sizeof read), face);
    alone.unread[static_cast<size_t>(b)] = read[0] == '\0';
    alone.ownLetters[static_cast<size_t>(b)] = b < 0x80 && read[0] != '\0' && (read[0] != code[0] || read[1] != '\0');
    if (b >= 0x80) {
      unsigned short unit[8] = {};
      int written = 0;
      m->SC2UC(code, 0, 0, unit, static_cast<int>(std::size(unit)), &written, 0, id);
      alone.noCharacter[static_cast<size_t>(b)] = written == 1 && unit[0] == 0xFFFD;
    }
    alone.refused[b] = alone.ownLetters[static_cast<size_t>(b)] || alone.noCharacter[static_cast<size_t>(b)];
  }
  // The high halves with the same low halves refused are one kind, a bit.
  unsigned short kinds[8] = {};
  int kindCount = 0;
  alone.byHalves = true;
  for (int high = 0; high < 16 && alone.byHalves; ++high) {
    unsigned short lows = 0;
    for (int low = 0; low < 16; ++low) lows |= static_cast<unsigned short>((alone.refused[high << 4 | low] ? 1 : 0) << low);
    if (!lows) continue;
    int kind = 0;
    while (kind < kindCount && kinds[kind] != lows) ++kind;
    if (kind == kindCount) {
      if (kindCount == 8) {
        alone.byHalves = false;
        break;
      }
      kinds[kindCount++] = lows;
    }
    alone.byHighHalf[high] |= static_cast<unsigned char>(1 << kind);
    for (int low = 0; low < 16; ++low)
      if (lows >> low & 1) alone.byLowHalf[low] |= static_cast<unsigned char>(1 << kind);
  }
  KeepCodesAlone(key, alone);
  return *KeptCodesAlone(key);
}

#if defined(__x86_64__) || defined(__i386__)
// The kinds both halves of each of sixteen bytes share.
__attribute__((target("ssse3"))) inline __m128i SharedKinds(const unsigned char* at, __m128i lows, __m128i highs) {
  const __m128i half = _mm_set1_epi8(0x0F);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return _mm_and_si128(_mm_shuffle_epi8(lows, _mm_and_si128(v, half)),
                       _mm_shuffle_epi8(highs, _mm_and_si128(_mm_srli_epi16(v, 4), half)));
}

// Sixty-four bytes a step by the bytes' halves; moves p to the bytes left.
__attribute__((target("ssse3"))) bool HoldsRefusedByHalves(const CodesAlone& alone, const unsigned char*& p,
                                                           const unsigned char* e) {
  const __m128i lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alone.byLowHalf));
  const __m128i highs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alone.byHighHalf));
  for (; e - p >= 64; p += 64) {
    const __m128i hit = _mm_or_si128(_mm_or_si128(SharedKinds(p, lows, highs), SharedKinds(p + 16, lows, highs)),
                                     _mm_or_si128(SharedKinds(p + 32, lows, highs), SharedKinds(p + 48, lows, highs)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128())) != 0xFFFF) return true;
  }
  return false;
}
#endif

// Whether the text holds a byte the font's code refuses: by the bytes'
// halves where the processor can look them up sixteen at a time (the check
// costs a fraction of the conversion after it), the rest a byte at a time.
bool HoldsRefused(const CodesAlone& alone, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const e = p + text.size();
#if defined(__x86_64__) || defined(__i386__)
  static const bool kHalves = __builtin_cpu_supports("ssse3");
  if (kHalves && alone.byHalves && HoldsRefusedByHalves(alone, p, e)) return true;
#endif
  unsigned char refused = 0;  // no branch a byte
  for (; p < e; ++p) refused |= alone.refused[*p];
  return refused != 0;
}

// ISCII to the glyph code of the font, the route of QEXIscii2FC and of
// QEXUnicode2FC alike: the markup goes by the one rule (StripMarkup), what is
// left converts. A text of markup alone has no characters: an empty result.
// Characters the engine answers with nothing are a failed conversion, and so
// is a letter of another script, which the font would draw, and its code read
// back, as a letter of the language's; and so is a byte the font's code cannot
// stand for: one where the font draws a letter of its own (an ASCII letter in
// an Indian language's text), or a byte the language defines no character for.
BOOL IsciiToFontCode(const char* name, int id, const char* font, const char* text, size_t n, char* output,
                     unsigned* length, int* error) {
  CAppLSM* m = Manager();
  const int script = m->GetLanguageScript(id);
  // The engine reads the count bytes alone (it converts a terminated copy of
  // them); only a text with markup needs a copy of its own, stripped.
  std::string stripped;
  std::string_view plain(text, n);
  if (HoldsLoneExt(text, n, id))
    return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds an EXT that extends nothing");
  if (HasMarkup(text, n)) {
    if (HoldsOtherScript(text, n, id))
      return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds letters the font's script has not");
    stripped.assign(text, n);
    stripped.resize(StripMarkup(stripped.data(), n, stripped.data()));
    plain = stripped;
  }
  if (plain.empty()) return Deliver("", 0, output, length, error, name);
  const char* face = FontFace(m, script, font);
  const CodesAlone& alone = FontCodesAlone(m, id, script, face);
  if (HoldsRefused(alone, plain)) {
    for (unsigned char b : plain)
      if (alone.ownLetters[b])
        return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds a letter the font draws as one of its own");
    return Fail(error, QEX_ERROR_CONVERSION, name, " : the text holds a byte the language has no character for");
  }
  // Straight into the caller's buffer when it holds the longest result.
  const size_t size = SizeFor(plain.size(), kAppLSMFontCodePerByte);
  char* result = output && *length >= size - 1 ? output : Scratch(size);
  result[0] = '\0';  // the engine appends to the text it finds there
  Log("QEXCnvApi::%s calling vok's SC2FC", name);
  m->SC2FC(script, plain.data(), static_cast<int>(plain.size()), result, face);
  const size_t written = strnlen(result, size);
  if (written == 0) return Fail(error, QEX_ERROR_CONVERSION, name, " : SC2FC returned an empty string");
  return Deliver(result, written, output, length, error, name);
}

// The font's codes of ISCII text, as QEXIscii2FC draws it.
std::string Draw(CAppLSM* m, int script, const char* face, std::string_view iscii) {
  if (iscii.empty()) return std::string();
  const std::string text(iscii);
  std::string codes(SizeFor(text.size(), kAppLSMFontCodePerByte), '\0');
  m->SC2FC(script, text.c_str(), static_cast<int>(text.size()), codes.data(), face);
  codes.resize(strnlen(codes.data(), codes.size()));
  return codes;
}

// The display font's drawing through the manager: SC2FC's units one by one.
class FontDrawing : public SyllableDrawing {
 public:
  FontDrawing(CAppLSM* m, int script, const char* face) : m_(m), script_(script), face_(face) {}
  size_t Front(const char* text, bool wordStart, std::string* codes) override {
    char out[kAppLSMSyllableOutputSize] = {};
    int consumed = 0, length = 0, flag = 0;
    m_->SC2FCSyllable(script_, text, out, &consumed, &length, &flag, face_, wordStart ? 1 : 0);
    codes->assign(out, strnlen(out, sizeof out));
    return consumed > 0 ? static_cast<size_t>(consumed) : 1;
  }
  std::string Whole(std::string_view text) override { return Draw(m_, script_, face_, text); }

 private:
  CAppLSM* m_;
  int script_;
  const char* face_;
};

// Whether the font's reading left out a code it gives no letter for alone (a
// trailing part that stands after no shape it belongs to): the codes drawn
// again from the reading (`drawn`) hold fewer of it than the text.
bool LeftOutCode(const CodesAlone& alone, std::string_view codes, std::string_view drawn) {
  int balance[256] = {};
  bool any = false;
  for (unsigned char c : codes)
    if (alone.unread[c]) ++balance[c], any = true;
  if (!any) return false;
  for (unsigned char c : drawn) --balance[c];
  for (int c : balance)
    if (c > 0) return true;
  return false;
}

// UTF-16 to UTF-8 into a caller's buffer that holds the longest result of
// the n units: each piece is measured for the zero unit, then converted, and
// its bytes follow the last piece's. A piece never ends between the halves of
// a pair (the engine reads a pair only whole, inside one call), so the
// pieces give the bytes the whole text gives at once.
BOOL Utf16ToUtf8ByPieces(const char* name, const QEXWCHAR* text, size_t n, char* output, unsigned* length,
                         int* error) {
  constexpr size_t kPiece = 4096;  // 8 KB in, at most 12 KB out: both stay in the nearest cache
  CAppLSM* m = Manager();
  size_t written = 0;
  Log("QEXCnvApi::%s calling vok's UC2UTF8", name);
  for (size_t at = 0; at < n;) {
    size_t piece = std::min(kPiece, n - at);
    if (BoundedLength(text + at, static_cast<int>(piece)) < piece)
      return Fail(error, QEX_ERROR_COUNT, name, " : input length is invalid");
    const QEXWCHAR last = text[at + piece - 1];
    if (at + piece < n && last >= 0xD800 && last <= 0xDBFF) --piece;  // the pair goes whole into the next piece
    int made = 0;
    // The rest of the capacity, of which the engine leaves the last byte for
    // the zero, as it does for the whole text: it holds the longest result.
    const size_t room = static_cast<size_t>(*length) - written;
    if (m->UC2UTF8(text, static_cast<int>(at), static_cast<int>(at + piece - 1), output + written,
                   room >= INT_MAX ? INT_MAX : static_cast<int>(room), &made) != 0 ||
        made < 0)
      return Fail(error, QEX_ERROR_CONVERSION, name, " : UC2UTF8 failed");
    written += static_cast<size_t>(made);
    at += piece;
  }
  return Deliver(output, written, output, length, error, name);
}

}  // namespace

extern "C" {

QEXAPI int QEXIscii2FC(const char* language, const char* font, const char* text, int count, char* output,
                       unsigned* length, int* error) {
  static const char kName[] = "QEXIscii2FC";
  return RunExport(kName, length, error, [&]() -> BOOL {
    int id = -1;
    if (int code = StartWithLanguage(kName, language, text, kInput8Bit, count, output, &id))
      return Fail(error, code, kName, "");
    return IsciiToFontCode(kName, id, font, text, static_cast<size_t>(count), output, length, error);
  });
}

QEXAPI int QEXFC2Iscii(const char* language, const char* font, const char* text, int count, char* output,
                       unsigned* length, int* error) {
  static const char kName[] = "QEXFC2Iscii";
  return RunExport(kName, length, error, [&]() -> BOOL {
    int id = -1;
    if (int code = StartWithLanguage(kName, language, text, kInput8Bit, count, output, &id))
      return Fail(error, code, kName, "");
    CAppLSM* m = Manager();
    const int script = m->GetLanguageScript(id);
    const char* face = FontFace(m, script, font);
    const size_t size = SizeFor(static_cast<size_t>(count), 4);
    char* result = Scratch(size);
    Log("QEXCnvApi::QEXFC2Iscii calling vok's FC2SC");
    m->FC2SC(script, text, count, result, static_cast<int>(size), face);
    const size_t n = strnlen(result, size);
    if (n == 0) return Fail(error, QEX_ERROR_CONVERSION, kName, " : FC2SC returned a null string");
    const std::string_view codes(text, static_cast<size_t>(count));
    std::string read(result, n);
    FontDrawing drawing(m, script, face);
    const std::string drawn = drawing.Whole(read);
    if (drawn == codes) return Deliver(read.data(), read.size(), output, length, error, kName);
    std::string redrawn;
    read = ReadHalantsAsDrawn(drawing, codes, read, drawn, &redrawn);
    if (LeftOutCode(FontCodesAlone(m, id, script, face), codes, redrawn))
      return Fail(error, QEX_ERROR_CONVERSION, kName, " : the text holds a code the font gives no letter for there");
    return Deliver(read.data(), read.size(), output, length, error, kName);
  });
}


QEXAPI int QEXIscii2Unicode(const char* language, const char* text, int count, QEXWCHAR* output, unsigned* length,
                            int* error, int littleEndian) {
  static const char kName[] = "QEXIscii2Unicode";
  return RunExport(kName, length, error, [&]() -> BOOL {
    int id = -1;
    if (int code = StartWithLanguage(kName, language, text, kInput8Bit, count, output, &id))
      return Fail(error, code, kName, "");
    // The converter writes the whole text and its zero unit, or what fits
    // and the count of units needed.
    const unsigned capacity = *length;
    QEXWCHAR* result = Target(output, capacity, static_cast<size_t>(count) * kUnitsPerIsciiByte);
    int written = 0;
    Log("QEXCnvApi::QEXIscii2Unicode calling vok's SC2UC");
    const int ok =
        Manager()->SC2UC(text, 0, count - 1, result, Room(capacity), &written, SwapRequest(littleEndian), id);
    const size_t needed = static_cast<size_t>(written < 0 ? 0 : written);
    if (needed <= capacity && !ok) return Fail(error, QEX_ERROR_CONVERSION, kName, " : SC2UC failed");
    return Deliver(result, needed, output, length, error, kName);
  });
}

QEXAPI int QEXUnicode2Iscii(const char* language, const QEXWCHAR* text, int count, char* output, unsigned* length,
                            int* error, int littleEndian) {
  static const char kName[] = "QEXUnicode2Iscii";
  return RunExport(kName, length, error, [&]() -> BOOL {
    int id = -1;
    if (int code = StartWithLanguage(kName, language, text, kInputUtf16, count, output, &id))
      return Fail(error, code, kName, "");
    // A unit gives at most four bytes (an escape and a letter of two). When
    // the caller's buffer holds that much the result fits in any case and is
    // converted in place; otherwise through the scratch buffer, so that a
    // result that does not fit leaves the caller's buffer untouched.
    const size_t size = SizeFor(static_cast<size_t>(count), 4);
    const bool inPlace = *length >= size - 1;
    char* result = inPlace ? output : Scratch(size);
    // The Unicode blocks that several languages share are read as the language asked.
    const int bengali = id == kLangAssamese ? kLangAssamese : kLangBengali;
    const int devanagari = id == kLangMarathi ? kLangMarathi : id == kLangSanskrit ? kLangSanskrit : kLangHindi;
    int written = 0;
    Log("QEXCnvApi::QEXUnicode2Iscii calling vok's UC2SC");
    if (!Manager()->UC2SC(text, 0, count - 1, result, static_cast<int>(size), &written, SwapRequest(littleEndian),
                          bengali, devanagari))
      return Fail(error, QEX_ERROR_CONVERSION, kName, " : UC2SC failed");
    if (inPlace) {
      *length = static_cast<unsigned>(written);
      return TRUE;
    }
    return Deliver(result, static_cast<size_t>(written), output, length, error, kName);
  });
}

QEXAPI int QEXUnicode2UTF8(const QEXWCHAR* text, int count, char* output, unsigned* length, int* error,
                           int littleEndian) {
  static const char kName[] = "QEXUnicode2UTF8";
  return RunExport(kName, length, error, [&]() -> BOOL {
    // The engine stops one byte short of the capacity, which leaves the zero's room.
    const unsigned capacity = *length;
    const size_t most = static_cast<size_t>(count > 0 ? count : 0) * kUtf8BytesPerUnit + 1;
    // A little-endian text whose longest result fits the caller's buffer is
    // measured a piece at a time, each piece converted straight after, while
    // it is still near the processor: a measuring pass over the whole text
    // first cost a twentieth of the conversion. A count past the zero fails as
    // it does when measured first, having written into the output (as any
    // failure but a short buffer may).
    // A byte-order mark in front tells the order, whatever the flag says, as
    // on the routes into ISCII; the mark itself is a character here.
    if (text && count > 0) {
      bool swap = !littleEndian;
      textmarks::ReadByteOrderMark(swap ? static_cast<QEXWCHAR>(text[0] << 8 | text[0] >> 8) : text[0], swap);
      littleEndian = swap ? 0 : 1;
    }
    const bool byPieces = littleEndian && output && capacity >= most;
    if (int code = StartWithoutLanguage(kName, text, byPieces ? kInputUtf16Unmeasured : kInputUtf16, count, output))
      return Fail(error, code, kName, "");
    if (byPieces) return Utf16ToUtf8ByPieces(kName, text, static_cast<size_t>(count), output, length, error);
    // The engine reads little-endian units: a big-endian text is read through
    // a swapped copy, a little-endian one in place.
    std::unique_ptr<QEXWCHAR[]> copy;
    const QEXWCHAR* units = text;
    if (!littleEndian) {
      copy.reset(new (std::nothrow) QEXWCHAR[static_cast<size_t>(count) + 1]);
      if (!copy) {
        Log("QEXCnvApi::QEXUnicode2UTF8 FAILED : could not allocated buffer of %d wchars", count + 1);
        return Fail(error, QEX_ERROR_BUFFER, kName, "");
      }
      std::memcpy(copy.get(), text, static_cast<size_t>(count) * sizeof(QEXWCHAR));
      SwapUnits(copy.get(), static_cast<size_t>(count));
      units = copy.get();
    }
    char* result = Target(output, capacity, most);
    int written = 0;
    Log("QEXCnvApi::QEXUnicode2UTF8 calling vok's UC2UTF8");
    if (Manager()->UC2UTF8(units, 0, count - 1, result, capacity >= INT_MAX ? INT_MAX : static_cast<int>(capacity),
                           &written) != 0)
      return Fail(error, QEX_ERROR_CONVERSION, kName, " : UC2UTF8 failed");
    return Deliver(result, static_cast<size_t>(written < 0 ? 0 : written), output, length, error, kName);
  });
}

QEXAPI int QEXUTF82Unicode(const char* text, int count, QEXWCHAR* output, unsigned* length, int* error,
                           int littleEndian) {
  static const char kName[] = "QEXUTF82Unicode";
  return RunExport(kName, length, error, [&]() -> BOOL {
    if (int code = StartWithoutLanguage(kName, text, kInputMultiByte, count, output))
      return Fail(error, code, kName, "");
    const unsigned capacity = *length;
    QEXWCHAR* result = Target(output, capacity, static_cast<size_t>(count) * kUnitsPerUtf8Byte + 1);
    int written = 0, consumed = 0;
    Log("QEXCnvApi::QEXUTF82Unicode calling vok's UTF82UC");
    const int room = capacity >= INT_MAX ? INT_MAX : static_cast<int>(capacity);
    int stopped = Manager()->UTF82UC(text, 0, count - 1, result, room, &written, &consumed);
    // A text cut inside its last character: those bytes are a sequence that
    // went wrong, U+FFFD, as any other is, while there is room for it.
    if (stopped == 1 && written >= 0 && written + 1 < room) {
      result[written++] = 0xFFFD;
      stopped = 0;
    }
    if (stopped != 0) return Fail(error, QEX_ERROR_CONVERSION, kName, " : UTF82UC failed");
    const size_t n = static_cast<size_t>(written < 0 ? 0 : written);
    if (n <= capacity && !littleEndian) SwapUnits(result, n);
    return Deliver(result, n, output, length, error, kName);
  });
}

QEXAPI int QEXFC2Unicode(const char* language, const char* font, const char* text, int count, QEXWCHAR* output,
                         unsigned* length, int* error, int littleEndian) {
  static const char kName[] = "QEXFC2Unicode";
  return RunExport(kName, length, error, [&]() -> BOOL {
    const size_t size = SizeFor(text ? BoundedLength(text, count) : 0, 4);
    std::unique_ptr<char[]> iscii(new char[size]);
    unsigned isciiLength = static_cast<unsigned>(size - 1);
    if (!QEXFC2Iscii(language, font, text, count, iscii.get(), &isciiLength, error)) {
      Log("QEXCnvApi::QEXFC2Unicode FAILED : QEXFC2Iscii failes");
      return FALSE;
    }
    if (!QEXIscii2Unicode(language, iscii.get(), static_cast<int>(isciiLength), output, length, error, littleEndian)) {
      Log("QEXCnvApi::QEXFC2Unicode FAILED : QEXIscii2Unicode failes");
      return FALSE;
    }
    return TRUE;
  });
}

QEXAPI int QEXUnicode2FC(const QEXWCHAR* text, int count, const char* language, const char* font, char* output,
                         unsigned* length, int* error, int littleEndian) {
  static const char kName[] = "QEXUnicode2FC";
  return RunExport(kName, length, error, [&]() -> BOOL {
    const size_t size = SizeFor(text ? BoundedLength(text, count) : 0, 4);
    std::unique_ptr<char[]> iscii(new char[size]);
    unsigned isciiLength = static_cast<unsigned>(size - 1);
    if (!QEXUnicode2Iscii(language, text, count, iscii.get(), &isciiLength, error, littleEndian)) return FALSE;
    // The ISCII goes on as QEXIscii2FC takes it, whatever it holds: markup
    // alone (a joiner that joins nothing) is an empty result there too.
    const int id = Manager()->GetLanguageID(language ? language : "");
    if (!IsciiToFontCode(kName, id, font, iscii.get(), isciiLength, output, length, error)) {
      Log("QEXCnvApi::QEXUnicode2FC FAILED : QexIscii2FC failed");
      return FALSE;
    }
    return TRUE;
  });
}

}  // extern "C"

QEX_TWIN(QEXIscii2FC,
         (const char* language, const char* font, const char* text, int count, char* output, unsigned* length,
          int* error),
         (language, font, text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXFC2Iscii,
         (const char* language, const char* font, const char* text, int count, char* output, unsigned* length,
          int* error),
         (language, font, text, count, output, length, error), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXIscii2Unicode,
         (const char* language, const char* text, int count, QEXWCHAR* output, unsigned* length, int* error,
          int littleEndian),
         (language, text, count, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXUnicode2Iscii,
         (const char* language, const QEXWCHAR* text, int count, char* output, unsigned* length, int* error,
          int littleEndian),
         (language, text, count, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXUnicode2UTF8,
         (const QEXWCHAR* text, int count, char* output, unsigned* length, int* error, int littleEndian),
         (text, count, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXUTF82Unicode,
         (const char* text, int count, QEXWCHAR* output, unsigned* length, int* error, int littleEndian),
         (text, count, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXFC2Unicode,
         (const char* language, const char* font, const char* text, int count, QEXWCHAR* output, unsigned* length,
          int* error, int littleEndian),
         (language, font, text, count, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
QEX_TWIN(QEXUnicode2FC,
         (const QEXWCHAR* text, int count, const char* language, const char* font, char* output, unsigned* length,
          int* error, int littleEndian),
         (text, count, language, font, output, length, error, littleEndian), QEX_POINTERS_MESSAGE)
