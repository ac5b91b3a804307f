#include "il_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/file_helpers.h"
#include "common/ini_file.h"
#include "common/log_message.h"
#include "engine/devanagari_syllable.h"
#include "engine/syllable_text.h"
#include "fonts.h"
#include "platform/module.h"

namespace {
const char* const kIlScriptSource = "ilcommon";

// The length of a short text, read no further than max bytes (a syllable is
// a few bytes: a call of strnlen costs more).
int BoundedLength(const char* text, int max) {
  int n = 0;
  while (n < max && text[n]) ++n;
  return n;
}

#if defined(__SSE2__)
// The bytes of the word at the front of a text of at least 17 readable bytes,
// before its first blank or NUL (up to 16, or 17 for a longer word), and its
// first 16 bytes as a cache key (two little-endian words, zeros after the
// word), both from one load and without a branch per byte. *ascii: whether
// all those bytes are below 0x80 (a word with no byte of the script).
[[gnu::always_inline]] inline int WordKey(const char* text, uint64_t (&key)[2], bool* ascii = nullptr) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i zero = _mm_setzero_si128();
  const __m128i controls = _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(0x09)), _mm_set1_epi8(0x0D - 0x09));
  const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x20))),
                                    _mm_cmpeq_epi8(controls, zero));  // 0x09 to 0x0D
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
  const int n = mask ? __builtin_ctz(mask)
                     : (text[16] && !devanagari::IsBlank(static_cast<unsigned char>(text[16])) ? 17 : 16);
  // The word's first bytes kept, the rest cleared, by one load from a row of
  // sixteen ones and sixteen zeros (a mask made by compares would take four
  // steps more in the loop over a text's words).
  alignas(16) static constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - (n < 16 ? n : 16)));
  const __m128i word = _mm_and_si128(v, keep);
  if (ascii) *ascii = _mm_movemask_epi8(word) == 0;
  key[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(word));
  key[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(word, word)));
  return n;
}

// Whether the first n bytes of a key (n from 2 to 16) are all ASCII letters
// and digits: such a word's codes are its own bytes, whatever the script.
[[gnu::always_inline]] inline bool LettersAndDigits(const uint64_t (&key)[2], int n) {
  const __m128i v = _mm_set_epi64x(static_cast<long long>(key[1]), static_cast<long long>(key[0]));
  // x in [low, high]: x + (0x80 - low) lies below 0x80 + (high - low + 1), compared as signed bytes.
  auto within = [](__m128i x, int low, int high) {
    return _mm_cmplt_epi8(_mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - low))),
                          _mm_set1_epi8(static_cast<char>(0x80 + high - low + 1)));
  };
  const __m128i letters = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i digits = within(v, '0', '9');
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letters, digits)));
  const unsigned word = (1u << n) - 1;
  return (mask & word) == word;
}
#endif

// The same length, for a text of which `readable` bytes may be read.
[[gnu::always_inline]] inline int WordLength(const char* text, size_t readable) {
#if defined(__SSE2__)
  if (readable >= 17) {
    uint64_t key[2];
    return WordKey(text, key);
  }
#endif
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  int n = 0;
  while (n < 17 && static_cast<size_t>(n) < readable && t[n] && !devanagari::IsBlank(t[n])) ++n;
  return n;
}

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
}  // namespace

// ---- CConverterBinding ---------------------------------------------------------

int CConverterBinding::Load(const char* folder) {
  std::string path = std::string(folder ? folder : "") + "BRENVOL.DLL";
  module_ = LoadLibraryA(path.c_str());
  if (!module_) return 0;
  brenvol_ = platform::GetProc<BrenvolProc>(module_, "Brenvol");
  return 1;
}

int CConverterBinding::Convert(const char* text, int length, char* output, int outputSize, const char* tablePath) {
  if (!brenvol_) {
    if (output && outputSize > 0) output[0] = '\0';
    return 0;
  }
  return brenvol_(text, length, output, outputSize, tablePath);
}

void CConverterBinding::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  brenvol_ = nullptr;
}

// ---- folders --------------------------------------------------------------------

CSmartString TarvoModuleFolder() {
  char path[MAX_PATH] = {};
  CSmartString folder;
  HMODULE self = platform::ModuleFromAddress(reinterpret_cast<const void*>(&TarvoModuleFolder));
  if (GetModuleFileNameA(self, path, sizeof path) > 0) GetFolderFromPath(path, folder);
  return folder;
}

CSmartString TarvoDataFolder() {
  CSmartString folder = TarvoModuleFolder();
  folder += "qel/";
  return folder;
}

// ---- CILScript --------------------------------------------------------------------

CILScript::~CILScript() {
  if (codecModule_) FreeLibrary(codecModule_);
  delete[] buffer_;
  if (converter_.IsLoaded()) converter_.Free();
}

int CILScript::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init started");
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init calling Load Converter");
  converter_.Load(TarvoDataFolder());

  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init checking if ini file exists");
  CSmartString iniPath(folder);
  iniPath += "lsm.ini";
  if (!FileExists(iniPath)) {
    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init FAILED ini file (%s) done not exists",
              static_cast<const char*>(iniPath));
    return 0;
  }
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init calling CINIFile:OpenFile");
  CINIFile ini(log);
  if (!ini.OpenFile(folder, "lsm.ini")) {
    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init FAILED CINIFile:OpenFile returned FALSE");
    return 0;
  }
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init CINIFile:OpenFile succeeded");

  int ok = 0;
  defaultFont_ = ini.GetString("FONTINFO", "defaultfont");
  CSmartString converterName = ini.GetString("SCRIPTINFO", "fc2acconvertor");
  if (defaultFont_.IsEmpty()) {
    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init FAILED did not get default font info in ini file");
  } else if (converterName.IsEmpty()) {
    LOG_TRACE(log, kIlScriptSource, __LINE__,
              "tarvo::CILScript::Init FAILED did not get fc2acconvertor file name in ini file");
  } else {
    reverseConverter_ = folder;
    reverseConverter_ += converterName;

    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init reading exclude font liist from ini file");
    for (int n = 1;; ++n) {
      char key[32];
      std::snprintf(key, sizeof key, "excludefont%d", n);
      CSmartString value = ini.GetString("FONTINFO", key);
      if (value.IsEmpty()) break;
      excludedFonts_.strings.emplace_back(value);
    }

    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init reading extra supported font list from ini file");
    int slots = std::atoi(ini.GetString("EXTRASUPPORTEDFONTS", "NF"));
    // The table never needs more slots than there are font lines: a slot count
    // written larger (even 2147483647) is held to that, not allocated.
    int lines = 0;
    for (; lines < slots; ++lines) {
      char key[32];
      std::snprintf(key, sizeof key, "F%d", lines);
      if (ini.GetString("EXTRASUPPORTEDFONTS", key).IsEmpty()) break;
    }
    slots = lines;
    if (slots > 0) {
      extraFonts_.Create(slots);
      for (int n = 0;; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "F%d", n);
        CSmartString line = ini.GetString("EXTRASUPPORTEDFONTS", key);
        if (line.IsEmpty()) break;
        ExtraFontEntry entry;
        int comma = 0;
        line.Find(",", comma, 1);
        entry.name = line.Left(comma);
        entry.name.TrimLeft();
        entry.name.TrimRight();
        CSmartString rest = line.Mid(comma + 1);
        comma = 0;
        rest.Find(",", comma, 1);
        CSmartString display = rest.Left(comma);
        display.TrimLeft();
        display.TrimRight();
        entry.displayTable = folder;
        entry.displayTable += display;
        rest = rest.Mid(comma + 1);
        CSmartString reverse;
        if (rest.Find(",", comma, 1)) {
          reverse = rest.Left(comma);
          CSmartString kind = rest.Mid(comma + 1);
          kind.TrimLeft();
          kind.TrimRight();
          if (kind.CompareNoCase("BI") == 0) entry.twoStep = 0;
        } else {
          reverse = rest;
        }
        reverse.TrimLeft();
        reverse.TrimRight();
        entry.reverseTable = folder;
        entry.reverseTable += reverse;
        if (FileExists(entry.displayTable) && FileExists(entry.reverseTable)) extraFonts_.Insert(entry, entry.name);
      }
    }
    ok = 1;
  }
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init closing ini file");
  ini.Close();
  if (ok) {
    LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init calling InstallFonts ");
    int restart = 0;
    tarvo::InstallFonts(folder, &restart, log);
  }
  LOG_TRACE(log, kIlScriptSource, __LINE__, "tarvo::CILScript::Init finished bSuccess = %d", ok);
  return ok;
}

int CILScript::LoadCodec(ILogMessage* log, const CSmartString& folder, const char* className,
                         const char* libraryName, const char* label, const char* booleanWord) {
  CSmartString path(folder);
  path += libraryName;
  codecModule_ = LoadLibraryA(path);
  if (!codecModule_) {
    LOG_TRACE(log, "alllangs", __LINE__, "tarvo::%s::Init FAILED to load library of %s", className, label);
    return 0;
  }
  codec_ = platform::GetProc<GetSyllableDisplayCodeProc>(codecModule_, "GetSyllableDisplayCode");
  LOG_TRACE(log, "alllangs", __LINE__, "tarvo::%s::Init finished %s return val = %d", className, booleanWord, 1);
  return 1;
}

int CILScript::OwnsFont(const char* font, int* flag) {
  if (flag) *flag = 0;
  if (!font) return 0;
  const char* prefix = FontPrefix();
  if (std::strlen(font) >= 5) {
    bool match = true;
    for (int k = 0; k < 3 && match; ++k) {
      char p = prefix[k];
      match = font[k] == static_cast<char>(std::toupper(static_cast<unsigned char>(p))) ||
              font[k] == static_cast<char>(std::tolower(static_cast<unsigned char>(p)));
    }
    if (match && !IsExcludedFont(font)) return 1;
  }
  return IsListedFont(font);
}

int CILScript::IsExcludedFont(const char* name) {
  for (const std::string& excluded : excludedFonts_.strings)
    if (CSmartString(excluded.c_str()).CompareNoCase(name) == 0) return 1;
  return 0;
}

int CILScript::IsListedFont(const char* name) {
  return extraFonts_.Find(name) >= 0 || addedFonts_.Find(name) >= 0;
}

void CILScript::EnsureBuffer(int n) {
  if (bufferCapacity_ >= n) return;
  delete[] buffer_;
  buffer_ = new char[static_cast<size_t>(n)];
  bufferCapacity_ = n;
}

void CILScript::SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag,
                              int mode, const char* font) {
  if (!source || !output || !consumed || !outputLength) return;
  if (flag) *flag = 1;
  const auto first = static_cast<unsigned char>(source[0]);
  if (IsAsciiLetterOrDigit(first)) {
    output[0] = source[0];
    output[1] = '\0';
    *outputLength = 1;
    *consumed = 1;
    return;
  }
  // The syllable's bytes decide its codes (the mode does not): kept codes
  // are looked up by them first. A blank begins no syllable (the codec
  // contract): it stands for itself.
  const bool cache = cacheSyllables_ && first;
  devanagari::SyllableBounds syllable{1, false};
  bool known = false;
  if (cache && devanagari::IsBlank(first)) {
    output[0] = source[0];
    output[1] = '\0';
    *outputLength = 1;
    known = true;
  } else if (cache) {
    syllable = devanagari::FindSyllable(source);
    if (const auto* kept = syllable.cut ? nullptr : syllables_.Find(source, static_cast<size_t>(syllable.length))) {
      // The codes with their terminator, in one copy of fixed size.
      std::memcpy(output, kept->value, sizeof kept->value);
      output[kept->length] = '\0';
      *outputLength = kept->length;
      known = true;
    }
  }
  if (known) {
    *consumed = syllable.length;
  } else {
    DrawSyllable(source, output, consumed, outputLength, mode);
    // A codec that consumes other than the rule finds does not follow it:
    // its syllables are no longer kept.
    if (cache && *consumed != syllable.length)
      cacheSyllables_ = false;
    else if (cache && !syllable.cut && *outputLength < static_cast<int>(decltype(syllables_)::kValueRoom))
      syllables_.Store(source, static_cast<size_t>(syllable.length),
                       std::string_view(output, static_cast<size_t>(*outputLength)), 0);  // with room for the terminator
  }
  if (!extraFonts_.Empty()) ConvertForFont(output, outputLength, font);
}

// The codes of a word SC2FCText meets for the first time (out of the walk's
// way: most words come again): its syllables one after the other, while
// their codes fit the unit's room, the walk going on from there. `out`
// holds the unit's lead blank, if any, in its first `lead` bytes.
size_t CILScript::NewWord(const char* at, int n, size_t readable, char* out, size_t lead, int* consumed,
                          const char* font) {
  using Syllables = decltype(syllables_);
  constexpr size_t kRoom = syllable_text::kUnitRoom - 1;  // a unit's codes, the terminator apart
  size_t total = lead;
  int used = 0;
  // Where the word's syllables start, found at once (0: walk the rule).
  const uint32_t starts = cacheSyllables_ ? devanagari::SyllableStarts(at, n) : 0;
  while (used < n) {
    // A letter or digit of ASCII stands for itself, and a syllable met
    // before is found here without the call, its codes copied whole while
    // their room allows.
    if (IsAsciiLetterOrDigit(static_cast<unsigned char>(at[used])) && total < kRoom) {
      out[total++] = at[used++];
      continue;
    }
    if (cacheSyllables_ && total + Syllables::kValueRoom < kRoom) {
      // (A codec that ends a syllable elsewhere moves the walk off those
      // starts: from there the rule is walked.)
      const devanagari::SyllableBounds bounds =
          starts >> used & 1u ? devanagari::SyllableBounds{__builtin_ctz(starts >> (used + 1)) + 1, false}
                              : devanagari::FindSyllable(at + used);
      const auto length = static_cast<size_t>(bounds.length);
      if (!bounds.cut && length <= Syllables::kKeyRoom && used + bounds.length <= n) {
        const auto* kept = readable - static_cast<size_t>(used) >= Syllables::kKeyRoom
                               ? syllables_.FindReadable(at + used, length)
                               : syllables_.Find(at + used, length);
        if (kept) {
          std::memcpy(out + total, kept->value, sizeof kept->value);
          total += kept->length;
          used += bounds.length;
          continue;
        }
      }
    }
    char codes[syllable_text::kUnitRoom];
    int taken = 0, produced = 0, flag = 0;
    CILScript::SC2FCSyllable(at + used, codes, &taken, &produced, &flag, used == 0 ? 1 : 0, font);
    // Its own count: SC2FCSyllable ends the codes there, and no NUL comes before.
    const auto k = static_cast<size_t>(produced);
    if (total + k > kRoom) break;
    if (k <= 32)
      CopyShort(out + total, codes, k);
    else
      std::memcpy(out + total, codes, k);
    total += k;
    used += taken > 0 ? taken : 1;
  }
  out[total] = '\0';
  // Kept while the script keeps syllables, when they end where the word does.
  if (used == n && cacheSyllables_) {
    const std::string_view codes(out + lead, total - lead);
    if (n <= static_cast<int>(decltype(shortWords_)::kKeyRoom) && codes.size() <= decltype(shortWords_)::kValueRoom)
      shortWords_.Store(at, static_cast<size_t>(n), codes, 0);
    else if (codes.size() <= decltype(words_)::kValueRoom)
      words_.Store(at, static_cast<size_t>(n), codes, 0);
  }
  *consumed = static_cast<int>(lead) + used;
  return total;
}

int CILScript::SC2FCText(const char* text, int length, char* dst, const char* font) {
  // Whole words are kept only where syllables are (their codes follow from
  // their bytes); a display converter works on each syllable's codes.
  if (!cacheSyllables_ || (!extraFonts_.Empty() && font && *font && ExtraFontIndex(font) >= 0)) return 0;
  using Words = decltype(words_);
  using ShortWords = decltype(shortWords_);
  static_assert(Words::kKeyRoom == 16 && ShortWords::kKeyRoom == 8, "WordLength counts up to 16 bytes");
  auto syllable = [&](const char* source, char* out, int* consumed, int mode) {
    int produced = 0;
    int flag = 0;
    CILScript::SC2FCSyllable(source, out, consumed, &produced, &flag, mode, font);
    // Its own count: SC2FCSyllable ends the codes there, and no NUL comes before.
    return static_cast<size_t>(produced);
  };
  // The codes of a whole word of n bytes (2 to 16) at `at`, behind the
  // unit's `lead` bytes in out: kept ones copied, the others worked out.
  // `key`: the word's bytes in two little-endian words, zeros after them,
  // where the caller has made them (else null).
  auto word = [&](const char* at, int n, size_t readable, const uint64_t* key, char* out, size_t lead,
                  int* consumed) -> size_t {
    const auto bytes = static_cast<size_t>(n);
    auto copy = [&](const auto* kept) {
      std::memcpy(out + lead, kept->value, sizeof kept->value);  // fits: a unit's room is left
      out[lead + kept->length] = '\0';
      *consumed = static_cast<int>(lead) + n;
      return lead + kept->length;
    };
    if (bytes <= ShortWords::kKeyRoom) {
      const uint64_t shortKey[1] = {key ? key[0] : 0};
      const auto* kept = key ? shortWords_.FindWords(shortKey)
                             : readable >= ShortWords::kKeyRoom ? shortWords_.FindReadable(at, bytes)
                                                                : shortWords_.Find(at, bytes);
      if (kept) return copy(kept);
    }
    // A longer word, or a short one not kept among them (its codes may have
    // outgrown a short entry).
    const uint64_t longKey[2] = {key ? key[0] : 0, key ? key[1] : 0};
    const auto* kept = key ? words_.FindWords(longKey)
                           : readable >= Words::kKeyRoom ? words_.FindReadable(at, bytes) : words_.Find(at, bytes);
    if (kept) return copy(kept);
    return NewWord(at, n, readable, out, lead, consumed, font);
  };
  auto unit = [&](const char* source, char* out, int* consumed, int wordStart, bool direct) -> size_t {
    if (cacheSyllables_) {
      // A blank stands for itself, as SC2FCSyllable gives it; the word after
      // it comes in the same unit.
      const size_t lead = devanagari::IsBlank(static_cast<unsigned char>(*source)) ? 1 : 0;
      out[0] = *source;
      // A word is taken whole where the walk would start it, so that its first
      // syllable's mode is always 1 and the others' 0 (no blank inside), and
      // with room for its codes.
      if (direct && (lead ? CILScript::IsBlankChar(*source) != 0 : wordStart != 0)) {
        const char* at = source + lead;
        const size_t readable = static_cast<size_t>(text + length - at) + 1;  // with the terminator
        const int n = WordLength(at, readable);
        if (n >= 2 && n <= static_cast<int>(Words::kKeyRoom)) return word(at, n, readable, nullptr, out, lead, consumed);
      }
      if (lead) {
        out[1] = '\0';
        *consumed = 1;
        return 1;
      }
    }
    return syllable(source, out, consumed, wordStart);
  };
  // The common case in a tight loop: a blank or a line's end and a word,
  // again and again.
  auto run = [&](const char* source, char* out, size_t room, int* consumed) -> size_t {
    const char* p = source;
    size_t produced = 0;
    // The blanks the walk takes a whole word after (those IsBlankChar names).
    auto leads = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (cacheSyllables_ && leads(*p) && room - produced >= static_cast<size_t>(syllable_text::kUnitRoom)) {
      const char* at = p + 1;
      const size_t readable = static_cast<size_t>(text + length - at) + 1;  // with the terminator
      if (readable <= Words::kKeyRoom) break;
#if defined(__SSE2__)
      uint64_t key[2];
      bool ascii = false;
      const int n = WordKey(at, key, &ascii);
      if (n < 2 || n > static_cast<int>(Words::kKeyRoom)) break;
      // Only a word of ASCII bytes can be all letters and digits: the full
      // test is left out for the script's words.
      if (ascii && LettersAndDigits(key, n)) {
        // Its own bytes, as its syllables give them: no look-up, and no
        // room taken among the kept words.
        out[produced] = *p;
        std::memcpy(out + produced + 1, key, sizeof key);  // fits: a unit's room is left
        out[produced + 1 + static_cast<size_t>(n)] = '\0';
        produced += 1 + static_cast<size_t>(n);
        p += 1 + n;
        continue;
      }
      const uint64_t* made = key;
#else
      const int n = WordLength(at, readable);
      if (n < 2 || n > static_cast<int>(Words::kKeyRoom)) break;
      const uint64_t* made = nullptr;
#endif
      out[produced] = *p;
      int taken = 0;
      produced += word(at, n, readable, made, out + produced, 1, &taken);
      p += taken;
      if (taken != 1 + n) break;  // a new word cut short: the walk goes on from there
    }
    *consumed = static_cast<int>(p - source);
    return produced;
  };
  syllable_text::Convert(text, length, dst, [this](char c) { return CILScript::IsBlankChar(c) != 0; }, unit, run);
  return 1;
}

// The codec's codes for the syllable at the front of the source.
void CILScript::DrawSyllable(const char* source, char* output, int* consumed, int* outputLength, int mode) {
  *outputLength = 0;
  *consumed = 0;
  // A codec library without its export draws nothing: the byte passes unchanged.
  if (codec_) codec_(source, output, consumed, outputLength, (mode & 0xFFFF) == 1 ? 1 : 0);
  // The codec's counts are not trusted further than the text and the room: the
  // syllable lies inside the source, and the codes inside the caller's buffer.
  int sourceLength = BoundedLength(source, std::max(*consumed, 1));
  *consumed = std::clamp(*consumed, sourceLength > 0 ? 1 : 0, sourceLength);
  if (*outputLength <= 0) {
    // Nothing drawn: the first byte alone stands for what the codec consumed.
    output[0] = source[0];
    output[1] = '\0';
    *outputLength = source[0] ? 1 : 0;
  } else {
    *outputLength = BoundedLength(output, std::min(*outputLength, kSyllableOutputSize - 1));
    output[*outputLength] = '\0';
  }
}

// A font of the extra-font table takes the codec's codes through its display
// converter.
void CILScript::ConvertForFont(char* output, int* outputLength, const char* font) {
  if (font && *font) {
    int index = ExtraFontIndex(font);
    if (index >= 0) {
      int size = *outputLength * 20 + 1;
      EnsureBuffer(size);
      converter_.Convert(output, *outputLength, buffer_, size, extraFonts_.GetAt(index).displayTable);
      buffer_[size - 1] = '\0';
      size_t n = std::min(std::strlen(buffer_), static_cast<size_t>(kSyllableOutputSize - 1));
      std::memcpy(output, buffer_, n);
      output[n] = '\0';
      *outputLength = static_cast<int>(n);
    }
  }
}

// The extra-font table is filled once, at Init.
int CILScript::ExtraFontIndex(const char* font) {
  // Compared byte by byte: the name is short, and a text converts with one font.
  size_t k = 0;
  while (k < lastFont_.size() && lastFont_[k] == font[k]) ++k;
  if (k != lastFont_.size() || font[k]) {
    lastFont_ = font;
    lastFontIndex_ = extraFonts_.Find(font);
  }
  return lastFontIndex_;
}

void CILScript::ConvertTwoStep(const ExtraFontEntry& entry, const char* source, int length, char* output,
                               int outputSize) {
  int c = length * 10 + 1;
  EnsureBuffer(c);
  buffer_[0] = '\0';
  converter_.Convert(source, length, buffer_, c, entry.reverseTable);
  buffer_[c - 1] = '\0';
  converter_.Convert(buffer_, static_cast<int>(std::strlen(buffer_)), output, outputSize, reverseConverter_);
}

void CILScript::FC2SC(const char* source, int length, char* output, int outputSize, const char* font) {
  if (!output || outputSize <= 0) return;
  output[0] = '\0';
  if (!source || length <= 0) return;
  int index = (font && *font) ? extraFonts_.Find(font) : -1;
  if (index < 0) {
    converter_.Convert(source, length, output, outputSize, reverseConverter_);
    return;
  }
  ExtraFontEntry entry = extraFonts_.GetAt(index);
  if (entry.twoStep) {
    ConvertTwoStep(entry, source, length, output, outputSize);
    return;
  }
  // "BI" fonts: letters and digits separate runs that convert on their own. The
  // joined output stops where the caller's buffer ends.
  std::string joined;
  std::string part(static_cast<size_t>(length) * 10 + 1, '\0');
  int start = 0;
  auto flushRun = [&](int end) {
    if (end > start) {
      std::string run(source + start, static_cast<size_t>(end - start));
      ConvertTwoStep(entry, run.c_str(), end - start, part.data(), static_cast<int>(part.size()));
      joined += part.c_str();
    }
  };
  for (int k = 0; k < length; ++k) {
    if (IsAsciiLetterOrDigit(static_cast<unsigned char>(source[k]))) {
      flushRun(k);
      joined += source[k];
      start = k + 1;
    }
  }
  flushRun(length);
  size_t n = std::min(joined.size(), static_cast<size_t>(outputSize - 1));
  std::memcpy(output, joined.data(), n);
  output[n] = '\0';
}

char CILScript::GetSampleChar(const char* font) {
  auto compute = [&] {
    char out[kSyllableOutputSize] = {};
    int consumed = 0, length = 0, flag = 0;
    SC2FCSyllable("\xA4", out, &consumed, &length, &flag, 0, font);
    return out[0];
  };
  int index = (font && *font) ? extraFonts_.Find(font) : -1;
  if (index >= 0) {
    ExtraFontEntry& entry = extraFonts_.GetAt(index);
    if (entry.sample == 0) entry.sample = compute();
    return entry.sample;
  }
  if (defaultSample_ == 0) defaultSample_ = compute();
  return defaultSample_;
}

// Names shorter than three characters are copied unchanged.
void CILScript::MapFontName(const char* name, char* output) {
  if (!output) return;
  if (!name) {
    output[0] = '\0';
    return;
  }
  size_t len = std::strlen(name);
  if ((len > 4 && name[2] == '1' && name[3] == '-') || len < 3) {
    std::memcpy(output, name, len + 1);
    return;
  }
  std::string out(name, 3);
  out += '1';
  out += name + 3;
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "EN") == 0) out.resize(out.size() - 2);
  std::memcpy(output, out.c_str(), out.size() + 1);
}

void CILScript::AddExtraFont(const char* font) {
  if (!font) return;
  if (!addedTableMade_) {
    addedFonts_.Create(10);
    addedTableMade_ = 1;
  }
  AddedFontEntry entry;
  entry.name = font;
  addedFonts_.Insert(entry, font);
}
