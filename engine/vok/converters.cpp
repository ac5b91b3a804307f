#include "converters.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VOK_UTF8_BLOCKS 1
#endif

#include "converter_tables.h"
#include "engine/default_ignorable.h"
#include "engine/text_marks.h"
#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace {

struct ScriptInfo {
  unsigned short base;  // Unicode block, 0 for none
  unsigned char code;   // second byte of the 0xEF script switch
};

// By converter index; index 12 is English text (code page 1252).
constexpr ScriptInfo kScripts[13] = {
    {0x0900, 0x42}, {0x0980, 0x43}, {0x0A00, 0x4B}, {0x0A80, 0x4A}, {0x0B00, 0x47}, {0x0B80, 0x44}, {0x0C00, 0x45},
    {0x0C80, 0x48}, {0x0D00, 0x49}, {0x0980, 0x46}, {0x0900, 0x60}, {0x0900, 0x52}, {0x0000, 0x00},
};
constexpr int kEnglishIndex = 12;
// Language id 0 to 12 -> converter index.
constexpr int kIndexOfLanguage[13] = {12, 0, 10, 1, 5, 6, 9, 4, 7, 8, 3, 2, 11};

int IndexOfScriptCode(unsigned char code) {
  for (int i = 0; i < 13; ++i)
    if (kScripts[i].code == code) return i;
  return -1;
}

inline unsigned short Swap(unsigned short u) { return static_cast<unsigned short>((u << 8) | (u >> 8)); }

constexpr unsigned char kIsciiHalant = 0xE8, kIsciiNukta = 0xE9, kIsciiInv = textmarks::kIsciiInv, kIsciiDigitZero = 0xF1,
                        kIsciiExt = textmarks::kIsciiExt;
// The escapes that are no script of the table: Roman text (English), and back
// to the reader's own language.
constexpr unsigned char kRomanCode = 0x41, kDefaultCode = 0x40;
constexpr unsigned kDigitOffset = 0x66;  // the digits of every block
constexpr unsigned kZwnj = 0x200C, kZwj = 0x200D;
constexpr unsigned kReplacement = 0xFFFD;  // a byte ISCII does not define
constexpr unsigned kNoBreakSpace = 0xA0;   // the same byte and code point
constexpr char kSubstitute = 0x1A;         // a character ISCII cannot hold

// The code page 1252 byte of a character from 0x80 up, 0 for none. The letter
// i with diaeresis has none here: its byte is the escape.
unsigned char Cp1252Byte(unsigned v) {
  if (v == 0xEF) return 0;
  if (v >= 0xA0 && v <= 0xFF) return static_cast<unsigned char>(v);
  if (v < 0x0152 || v > 0x2122) return 0;
  // The dashes, quotes and marks at U+2000 to U+203F (the common ones in
  // English text) by one look-up; the few others by a search.
  static const std::array<unsigned char, 0x40> kPunctuation = [] {
    std::array<unsigned char, 0x40> t{};
    for (int i = 32; i-- > 0;)
      if (platform::cp1252::kHigh[i] >= 0x2000 && platform::cp1252::kHigh[i] < 0x2040)
        t[platform::cp1252::kHigh[i] - 0x2000] = static_cast<unsigned char>(0x80 + i);
    return t;
  }();
  if (v - 0x2000 < 0x40) return kPunctuation[v - 0x2000];
  const int b = platform::cp1252::ToByte(static_cast<char16_t>(v));
  return b < 0 ? 0 : static_cast<unsigned char>(b);
}

int HexByte(const char*& p, int* value) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = digit(p[0]);
  int lo = hi < 0 ? -1 : digit(p[1]);
  if (lo < 0) return 0;
  *value = hi * 16 + lo;
  p += 2;
  return 1;
}

}  // namespace

// ---- ISCII and UTF-16 -----------------------------------------------------------

int ISCIIAndUnicode::ScriptIndexOfLanguage(int language) {
  return language >= 0 && language <= 12 ? kIndexOfLanguage[language] : -1;
}

void ISCIIAndUnicode::Insert(const Entry& entry) {
  int f = (entry.first * 256 + entry.second) % kTableSize;
  int r = entry.offset % kTableSize;
  auto empty = [](const Entry& e) { return e.first == 0 && e.second == 0 && e.offset == 0; };
  if (!(empty(forward_[f]) && empty(reverse_[r]))) {
    // Taken: the highest place that is free in both tables takes it in both.
    for (f = kTableSize - 1; f >= 0; --f)
      if (empty(forward_[f]) && empty(reverse_[f])) break;
    if (f < 0) return;
    r = f;
  }
  forward_[f] = entry;
  reverse_[r] = entry;
  if (f != (entry.first * 256 + entry.second) % kTableSize || r != entry.offset % kTableSize) {
    // Kept from the highest place down, the order in which a full scan meets them.
    displaced_.insert(std::upper_bound(displaced_.begin(), displaced_.end(), f, std::greater<int>()), f);
  }
}

int ISCIIAndUnicode::Init() {
  // The tables come from the built-in mapping alone: built once in the
  // process, and copied for every engine that loads its languages after.
  static const ISCIIAndUnicode built = [] {
    ISCIIAndUnicode tables;
    tables.Build();
    return tables;
  }();
  *this = built;
  return 1;
}

void ISCIIAndUnicode::Build() {
  std::memset(forward_, 0, sizeof forward_);
  std::memset(reverse_, 0, sizeof reverse_);
  displaced_.clear();
  const char* p = kIsciiUnicodeMapping;
  while (*p) {
    const char* lineEnd = std::strchr(p, '\n');
    if (!lineEnd) lineEnd = p + std::strlen(p);
    std::string line(p, lineEnd);
    p = *lineEnd ? lineEnd + 1 : lineEnd;
    // first[,second] offset; a line that does not parse gives zeros.
    Entry e = {0, 0, 0};
    const char* q = line.c_str();
    int first = 0, second = 0, offset = 0;
    auto blanks = [&q] {
      while (*q == ' ' || *q == '\t') ++q;
    };
    blanks();
    bool ok = HexByte(q, &first);
    if (ok && *q == ',') {
      ++q;
      ok = HexByte(q, &second);
    }
    if (ok) {
      blanks();
      ok = HexByte(q, &offset);
    }
    if (ok) e = {static_cast<unsigned char>(first), static_cast<unsigned char>(second),
                 static_cast<unsigned short>(offset)};
    Insert(e);
  }
  BuildDirectTables();
  built_ = 1;
}

void ISCIIAndUnicode::BuildDirectTables() {
  // The second bytes of all pairs, from the mapping and the special rows.
  std::memset(secondSlot_, 0, sizeof secondSlot_);
  int seconds = 0;
  auto second = [&](unsigned char b) {
    if (b && !secondSlot_[b] && seconds < kPairSeconds) secondSlot_[b] = static_cast<uint8_t>(++seconds);
  };
  for (const Entry& e : forward_) second(e.second);
  for (const IsciiSpecialRow& row : kIsciiSpecialRows) second(row.second);
  for (int idx = 0; idx < kIndices; ++idx) {
    int k = idx == kIndices - 1 ? -1 : idx;
    for (int b = 0; b < 256; ++b) {
      single_[idx][b] = static_cast<uint16_t>(SingleCode(k, static_cast<unsigned char>(b)));
      for (int b2 = 1; b2 < 256; ++b2)
        if (secondSlot_[b2])
          pair_[idx][secondSlot_[b2] - 1][b] =
              static_cast<uint16_t>(PairCode(k, static_cast<unsigned char>(b), static_cast<unsigned char>(b2)));
    }
  }
  // Code points of the blocks to their bytes: the first special row of the
  // code point, else the reverse table entry of its offset in its block.
  for (unsigned v = kBlocksFirst; v < kBlocksEnd; ++v) {
    uint16_t bytes = 0;
    const IsciiSpecialRow* special = nullptr;
    for (const IsciiSpecialRow& row : kIsciiSpecialRows)
      if (row.codePoint == v && !special) special = &row;
    if (special) {
      bytes = static_cast<uint16_t>(special->first | special->second << 8);
    } else if (unsigned offset = v & 0x7F; offset >= kDigitOffset && offset <= kDigitOffset + 9) {
      // A script's digits are ISCII's digits (the table's ASCII digits would
      // read back as ASCII).
      bytes = static_cast<uint16_t>(kIsciiDigitZero + (offset - kDigitOffset));
    } else if (offset) {
      if (const Entry* e = ReverseLookup(static_cast<unsigned short>(offset)))
        bytes = static_cast<uint16_t>(e->first | e->second << 8);
    }
    bytesOf_[v - kBlocksFirst] = (bytes & 0xFF) ? bytes : 0;
  }
  // ASCII (but the zero) as itself and the Devanagari block's letters by
  // their bytes; 0 where the careful path decides.
  for (unsigned v = 0; v < std::size(devanagari_); ++v)
    devanagari_[v] = v >= 1 && v < 0x80 ? static_cast<uint16_t>(v) : v >= 0x0900 ? bytesOf_[v - kBlocksFirst] : 0;
  std::memset(repairRow_, 0, sizeof repairRow_);
  std::memset(blockRepaired_, 0, sizeof blockRepaired_);
  for (int i = kIsciiRepairRowCount - 1; i >= 0; --i) {
    unsigned key = kIsciiRepairRows[i].key;
    if (key < kBlocksFirst || key >= kBlocksEnd) continue;
    repairRow_[key - kBlocksFirst] = static_cast<int16_t>(i + 1);
    for (int idx = 0; idx < 13; ++idx)
      if (kScripts[idx].base && key >= kScripts[idx].base && key < kScripts[idx].base + 0x80u)
        blockRepaired_[idx] = true;
  }
  for (int idx = 0; idx < kIndices; ++idx)
    for (int b = 0; b < 256; ++b)
      alone_[idx][b] = blockRepaired_[idx] || b == 0xEF || b == kIsciiExt
                           ? 0
                           : static_cast<uint16_t>(single_[idx][b] ? single_[idx][b] : kReplacement);
}

int ISCIIAndUnicode::ForwardLookup(unsigned char first, unsigned char second) const {
  const Entry& e = forward_[(first * 256 + second) % kTableSize];
  if (e.first == first && e.second == second) return e.offset;
  // The scan from the top finds a match only among entries that are not in
  // their own bucket; those alone are looked at.
  for (int i : displaced_)
    if (forward_[i].first == first && forward_[i].second == second) return forward_[i].offset;
  return -1;
}

const ISCIIAndUnicode::Entry* ISCIIAndUnicode::ReverseLookup(unsigned short offset) const {
  const Entry& e = reverse_[offset % kTableSize];
  if (e.offset == offset && e.first) return &e;
  for (int i : displaced_)
    if (reverse_[i].offset == offset && reverse_[i].first) return &reverse_[i];
  return nullptr;
}

// English (index 12) has no Unicode block: only its own rows answer, since the
// script offsets would land in the C0 and Latin range.
unsigned ISCIIAndUnicode::PairCode(int idx, unsigned char b1, unsigned char b2) const {
  if (idx < 0 || b2 == 0) return 0;
  for (const IsciiSpecialRow& row : kIsciiSpecialRows)
    if (row.index == idx && row.first == b1 && row.second == b2) return row.codePoint;
  if (idx == kEnglishIndex) return 0;
  int offset = ForwardLookup(b1, b2);
  return offset > 0 ? kScripts[idx].base + static_cast<unsigned>(offset) : 0;
}

unsigned ISCIIAndUnicode::SingleCode(int idx, unsigned char b1) const {
  if (b1 >= 0x01 && b1 <= 0x7F) return b1;
  if (idx < 0 || b1 == 0) return 0;
  if (idx == kEnglishIndex) return platform::cp1252::IsUndefined(b1) ? 0 : platform::cp1252::ToUnit(b1);
  for (const IsciiSpecialRow& row : kIsciiSpecialRows)
    if (row.index == idx && row.first == b1 && row.second == 0) return row.codePoint;
  // 0xA0, which ISCII leaves open, is the no-break space in every script, as
  // ICU's ISCII converter has it.
  if (b1 == kNoBreakSpace) return kNoBreakSpace;
  int offset = ForwardLookup(b1, 0);
  if (offset > 0) return kScripts[idx].base + static_cast<unsigned>(offset);
  // ISCII's own digits are the script's digits, and INV, the consonant that
  // is not drawn, has no letter of its own in Unicode: the joiner stands for it.
  if (b1 >= kIsciiDigitZero && b1 <= kIsciiDigitZero + 9)
    return kScripts[idx].base + kDigitOffset + static_cast<unsigned>(b1 - kIsciiDigitZero);
  if (b1 == kIsciiInv) return kZwj;
  return 0;
}

namespace {

// The caller's buffer and its room: units go in while they fit with a
// terminator, and are only counted after that.
template <class T>
struct Sink {
  T* dst;
  int size;
  size_t room;  // units that fit before the terminator
  size_t count = 0;
  Sink(T* d, int n) : dst(d), size(n), room(d && n > 0 ? static_cast<size_t>(n) - 1 : 0) {}
  void Put(T unit) {
    if (count < room) dst[count] = unit;
    ++count;
  }
  bool Fits() const { return dst && size > 0 && count <= room; }
  // The whole text, terminated, or an empty buffer; the count is the text's.
  int Finish(int* length) {
    if (length) *length = static_cast<int>(count);
    if (!dst || size <= 0) return 0;
    if (!Fits()) {
      dst[0] = 0;
      return 0;
    }
    dst[count] = 0;
    return 1;
  }
};

// Writes with no room check, for texts whose room is known to suffice.
template <class T>
struct Direct {
  T* at;
  void Put(T unit) { *at++ = unit; }
};

// What the converter knows of the text before a unit, for the joiners and the
// characters that show nothing: whether it ends in an Indian word (a letter
// of a block written, with nothing but such characters after it), and
// whether that word ends in a halant.
struct WordEnd {
  bool word = false;
  bool halant = false;
  void After(unsigned v) {
    word = textmarks::IndianLetter(v);
    halant = (v & 0x7F) == 0x4D && word;
  }
  void Outside() { word = halant = false; }
};

#if defined(__SSE2__)
// Eight units at a time, into a buffer whose room is known to suffice (every
// unit may take two bytes): eight ASCII units are packed to their bytes at
// once; in Devanagari text (the block announced last) eight units of ASCII
// and Devanagari letters each store their one or two bytes as a pair and move
// the output on by their count, with no branch on the unit. A group holding
// anything else (another script, a letter ISCII lacks, a joiner, NUL in
// Devanagari text) stops the run before it, for the careful step; so does a
// group past the end. The bytes stored past the output's end are overwritten
// or lie beyond the text. Returns how many units the careful step takes
// before the next try: those up to the first one the groups cannot take, or
// eight when that is the first unit (text of another script would otherwise
// try at every unit).
template <bool kSwap>
int Uc2ScBlocks(const unsigned short*& p, const unsigned short* e, char*& d, bool devanagariText,
                const uint16_t* devanagari, WordEnd& end) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i lastDevanagari = _mm_set1_epi16(0x097F);
  // The lane of the first unit a mask of two bits a lane leaves out, and one.
  auto upToFirstOutside = [](unsigned inside) {
    const int lane = __builtin_ctz(~inside) / 2;
    return lane ? lane + 1 : 8;
  };
  while (e - p >= 8) {
    __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (kSwap) u = _mm_or_si128(_mm_slli_epi16(u, 8), _mm_srli_epi16(u, 8));
    const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(u, nonAscii), zero)));
    if (ascii == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(u, u));
      d += 8;
      p += 8;
      end.Outside();
      continue;
    }
    if (!devanagariText) return upToFirstOutside(ascii);
    // Every unit below U+0980 (unsigned, saturating: the excess is zero).
    const auto below =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(u, lastDevanagari), zero)));
    if (below != 0xFFFF) return upToFirstOutside(below);
    char* q = d;
    bool missing = false;
    for (int k = 0; k < 8; ++k) {
      const uint16_t bytes = devanagari[kSwap ? Swap(p[k]) : p[k]];
      const unsigned char pair[2] = {static_cast<unsigned char>(bytes & 0xFF), static_cast<unsigned char>(bytes >> 8)};
      std::memcpy(q, pair, 2);
      q += 1 + (bytes > 0xFF);
      missing |= bytes == 0;
    }
    if (missing) return 8;
    d = q;
    end.After(kSwap ? Swap(p[7]) : p[7]);
    p += 8;
  }
  return 8;
}
#endif

// UTF-16 to ISCII over n units: the bytes of each code point from the table,
// an escape where the script changes. A character ISCII cannot hold costs
// itself: it becomes SUB. The characters that show nothing (default
// ignorable, and the next line control: textmarks::ShowsNothing) are read by
// the Indian word they stand in: after a halant the zero width joiner is
// ISCII's soft halant (a nukta), and the non-joiner, as every other of them,
// which a browser draws the halant visible after too, its explicit halant (a
// second halant); elsewhere in a word the zero width joiner is INV; and
// anywhere else (after a digit too) each joins nothing and is left out. The
// line and paragraph separators are a blank each, as a browser shows them.
template <bool kSwap, class Out>
void Uc2Sc(const unsigned short* p, size_t n, Out& out, const int* blockIndex, const uint16_t* bytesOf,
           const uint16_t* devanagari) {
  int current = -1;  // no script announced yet
  unsigned currentBlock = 0x10000;  // the block of the current script's code points (none yet)
  WordEnd end;
#if defined(__SSE2__)
  int careful = 0;  // units to take one at a time before the next try at a run of groups
#endif
  for (const unsigned short* e = p + n; p < e; ++p) {
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Out, Direct<char>>) {
      if (careful) {
        --careful;
      } else if (e - p >= 8) {
        careful = Uc2ScBlocks<kSwap>(p, e, out.at, currentBlock == 0x0900, devanagari, end) - 1;
        if (p == e) break;
      }
    }
#endif
    unsigned v = kSwap ? Swap(*p) : *p;
    // Most letters are of the script announced last; in Devanagari text,
    // its letters and ASCII go through one table.
    if (currentBlock == 0x0900) {
      if (v < 0x0980) {
        if (const uint16_t bytes = devanagari[v]) {
          out.Put(static_cast<char>(bytes & 0xFF));
          if (bytes >> 8) out.Put(static_cast<char>(bytes >> 8));
          end.After(v);
          continue;
        }
      }
    } else if (v - currentBlock < 0x80) {
      uint16_t bytes = bytesOf[v - 0x0900];
      if (!bytes) {
        out.Put(kSubstitute);
        end.Outside();
        continue;
      }
      out.Put(static_cast<char>(bytes & 0xFF));
      if (bytes >> 8) out.Put(static_cast<char>(bytes >> 8));
      end.After(v);
      continue;
    }
    const WordEnd before = end;
    end.Outside();
    // ASCII is itself in every script.
    if (v <= 0x7F) {
      out.Put(static_cast<char>(v));
      // A run of ASCII, four units at a time.
      uint64_t block;
      while (e - p >= 5 && (std::memcpy(&block, p + 1, 8), !(block & (kSwap ? 0x80FF80FF80FF80FFull : 0xFF80FF80FF80FF80ull)))) {
        for (int k = 1; k <= 4; ++k) out.Put(static_cast<char>(kSwap ? p[k] >> 8 : p[k]));
        p += 4;
      }
      continue;
    }
    unsigned at = v - 0x0900;
    if (at >= 0x0D80 - 0x0900) {
      if (v == kNoBreakSpace) {
        out.Put(static_cast<char>(kNoBreakSpace));
        continue;
      }
      // A surrogate pair is one character.
      if (v >= 0xD800 && v < 0xDC00 && e - p >= 2) {
        unsigned low = kSwap ? Swap(p[1]) : p[1];
        if (low >= 0xDC00 && low < 0xE000) {
          v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
          ++p;
        }
      }
      // The dotted circle where a word starts is INV, which is drawn so there;
      // in the script of the letter after it, else of the text so far.
      if (v == textmarks::kDottedCircle && !before.word) {
        int idx = current >= 0 && current != kEnglishIndex ? current : blockIndex[0];
        if (e - p >= 2) {
          const unsigned after = (kSwap ? Swap(p[1]) : p[1]) - 0x0900u;
          if (after < 0x0D80u - 0x0900u && blockIndex[after >> 7] >= 0) idx = blockIndex[after >> 7];
        }
        if (idx >= 0) {
          if (idx != current) {
            out.Put('\xEF');
            out.Put(static_cast<char>(kScripts[idx].code));
            current = idx;
            currentBlock = kScripts[idx].base;
          }
          out.Put(static_cast<char>(kIsciiInv));
          end.word = true;
          continue;
        }
      }
      if (textmarks::ShownAsBlank(v)) {
        out.Put(' ');
        continue;
      }
      if (textmarks::ShowsNothing(v)) {
        if (before.halant)
          out.Put(static_cast<char>(v == kZwj ? kIsciiNukta : kIsciiHalant));
        else if (v == kZwj && before.word)
          out.Put(static_cast<char>(kIsciiInv));
        end.word = before.word;  // the word goes on, its halant taken
        continue;
      }
      // Code page 1252's letters and signs are English text: announced as
      // Roman, they go as their bytes (after the escape the reader takes
      // bytes from 0x80 as code page 1252).
      if (unsigned char b = Cp1252Byte(v)) {
        if (current != kEnglishIndex) {
          out.Put('\xEF');
          out.Put(static_cast<char>(kRomanCode));
          current = kEnglishIndex;
          currentBlock = 0x10000;
        }
        out.Put(static_cast<char>(b));
        continue;
      }
      out.Put(kSubstitute);
      continue;
    }
    int idx = blockIndex[at >> 7];
    uint16_t bytes = bytesOf[at];
    if (idx < 0 || !bytes) {
      out.Put(kSubstitute);
      continue;
    }
    if (idx != current) {
      out.Put('\xEF');
      out.Put(static_cast<char>(kScripts[idx].code));
      current = idx;
      currentBlock = 0x0900 + (at & ~0x7Fu);
    }
    out.Put(static_cast<char>(bytes & 0xFF));
    if (bytes >> 8) out.Put(static_cast<char>(bytes >> 8));
    end.After(v);
  }
}

}  // namespace

// One pass over the text. Most bytes are letters that stand alone: they go
// through the script's table of such bytes, and a run of ASCII eight at a time,
// while no byte that may pair with the one before it (a nukta, the short E
// sign after A, a sign after EXT, a second halant) comes next. Everything
// else takes the careful step: escapes, a byte pair, else the byte. The repair
// of the result is counted on the way.
template <bool kSwap, class Out>
void ISCIIAndUnicode::Sc2Uc(const unsigned char* p, const unsigned char* e, int own, Out& out, size_t& grown,
                            bool& repairs, bool& unextended) const {
  unsigned last = 0;  // the code point written last, for INV
  auto put = [&out, &last](unsigned code) {
    last = code;
    out.Put(static_cast<unsigned short>(kSwap ? Swap(static_cast<unsigned short>(code)) : code));
  };
  int idx = own;
  while (p < e) {
    const uint16_t* alone = alone_[idx];
#if defined(__SSE2__)
    // Eight bytes at a time while none of them is an escape or EXT, none of
    // the seven after the first may be the second byte of a pair, and no
    // halant follows a halant: each then converts alone.
    if (alone[0x80]) {
      const __m128i kSeconds[] = {_mm_set1_epi8(static_cast<char>(0xE9)), _mm_set1_epi8(static_cast<char>(0xEA)),
                                  _mm_set1_epi8(static_cast<char>(0xE0)), _mm_set1_epi8(static_cast<char>(0xBF)),
                                  _mm_set1_epi8(static_cast<char>(0xB8))};
      const __m128i escape = _mm_set1_epi8(static_cast<char>(0xEF)), ext = _mm_set1_epi8(static_cast<char>(kIsciiExt)),
                    halant = _mm_set1_epi8(static_cast<char>(kIsciiHalant)),
                    inv = _mm_set1_epi8(static_cast<char>(kIsciiInv));
      while (e - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i second = _mm_cmpeq_epi8(v, kSeconds[0]);
        for (int k = 1; k < 5; ++k) second = _mm_or_si128(second, _mm_cmpeq_epi8(v, kSeconds[k]));
        const unsigned seconds = static_cast<unsigned>(_mm_movemask_epi8(second));
        const unsigned firsts = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, escape), _mm_cmpeq_epi8(v, ext)), _mm_cmpeq_epi8(v, inv))));
        const unsigned halants = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, halant)));
        if ((seconds & 0x1FE) | (firsts & 0xFF) | (halants & (halants >> 1) & 0xFF)) break;
        for (int k = 0; k < 8; ++k) put(alone[p[k]]);
        p += 8;
      }
    }
#endif
    while (e - p >= 2) {
      const unsigned b1 = p[0];
      if (b1 < 0x80) {
        uint64_t block;
        if (e - p >= 8 && (std::memcpy(&block, p, 8), !(block & 0x8080808080808080ull))) {
          for (int k = 0; k < 8; ++k) put(p[k]);
          p += 8;
          continue;
        }
      }
      const unsigned b2 = p[1];
      const unsigned code = alone[b1];
      if (!code || secondSlot_[b2] || (b1 == kIsciiHalant && b2 == kIsciiHalant) || b1 == kIsciiInv) break;
      put(code);
      ++p;
    }
    if (p >= e) break;
    unsigned char b1 = *p++;
    // Escapes may follow one another (an attribute, then a script switch):
    // each pair is taken before the letter after them.
    bool stop = false;
    while (b1 == 0xEF) {
      if (p >= e || p + 1 >= e) {
        stop = true;
        break;
      }
      const unsigned char code = *p++;
      int switched = code == kRomanCode ? kEnglishIndex : code == kDefaultCode ? own : IndexOfScriptCode(code);
      if (switched >= 0) idx = switched;
      b1 = *p++;
    }
    if (stop) break;
    unsigned code = 0;
    unsigned joiner = 0;
    if (b1 == kIsciiHalant && p < e && (*p == kIsciiHalant || *p == kIsciiNukta) && idx < kEnglishIndex) {
      // A second halant makes the halant explicit, a nukta makes it soft: the
      // halant and a joiner that keeps the consonants apart, or together.
      code = single_[idx][b1];
      joiner = *p++ == kIsciiHalant ? kZwnj : kZwj;
    }
    if (!code && p < e && secondSlot_[*p]) {
      code = pair_[idx][secondSlot_[*p] - 1][b1];
      if (code) ++p;
    }
    if (!code) code = single_[idx][b1];
    if (code == kZwj && b1 == kIsciiInv && !textmarks::InWordAfter(last)) code = textmarks::kDottedCircle;
    if (!code && b1 == kIsciiExt && !(p < e && textmarks::ExtExtends(*p))) {
      // EXT extends only the two bytes of its signs. Before anything else
      // (the end of the text, another letter or sign, a blank, a digit, an
      // escape) it has nothing to extend and stands for no character: it is
      // left out, the byte after it read as itself, and the text does not
      // count as converted whole.
      unextended = true;
      continue;
    }
    if (!code && b1 == kIsciiExt && idx < kEnglishIndex) {
      // An EXT sign the script has not: the byte after EXT is part of it, no
      // letter, and costs itself too.
      put(kReplacement);
      ++p;
    }
    if (!code) code = kReplacement;  // the byte costs itself, not the text
    if (blockRepaired_[idx] && code >= kBlocksFirst && code < kBlocksEnd && repairRow_[code - kBlocksFirst]) {
      grown += static_cast<size_t>(kIsciiRepairRows[repairRow_[code - kBlocksFirst] - 1].count - 1);
      repairs = true;
    }
    put(code);
    if (joiner) put(joiner);
  }
}

int ISCIIAndUnicode::SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                             int* changed, int swapBytes, int language) const {
  int scratch = 0;
  if (!changed) changed = &scratch;
  *changed = 0;
  Sink<unsigned short> out(dst, dstSize);
  if (!built_ || !src || start < 0 || end < start) {
    out.Finish(dstLength);
    return 0;
  }
  int k = ScriptIndexOfLanguage(language);
  const int own = k < 0 ? kIndices - 1 : k;
  const auto* p = reinterpret_cast<const unsigned char*>(src) + start;
  const auto* const e = reinterpret_cast<const unsigned char*>(src) + end + 1;
  size_t grown = 0;  // units the repair adds
  bool repairs = false;
  bool unextended = false;  // an EXT with nothing after it to extend
  // No byte gives more than one unit before the repair (a pair gives one for
  // two, an EXT sign the script has not and an explicit halant two for two):
  // with a unit of room for each byte the units go in unchecked.
  if (out.room >= static_cast<size_t>(e - p)) {
    Direct<unsigned short> direct{dst};
    if (swapBytes)
      Sc2Uc<true>(p, e, own, direct, grown, repairs, unextended);
    else
      Sc2Uc<false>(p, e, own, direct, grown, repairs, unextended);
    out.count = static_cast<size_t>(direct.at - dst);
  } else if (swapBytes) {
    Sc2Uc<true>(p, e, own, out, grown, repairs, unextended);
  } else {
    Sc2Uc<false>(p, e, own, out, grown, repairs, unextended);
  }
  if (repairs) {
    size_t n = out.count;
    out.count += grown;
    *changed = 1;
    if (out.Fits()) {
      // From the end, so that nothing is overwritten before it is read.
      size_t j = out.count;
      for (size_t i = n; i-- > 0;) {
        unsigned short unit = dst[i];
        unsigned code = swapBytes ? Swap(unit) : unit;
        int row = code >= kBlocksFirst && code < kBlocksEnd ? repairRow_[code - kBlocksFirst] : 0;
        if (!row) {
          dst[--j] = unit;
          continue;
        }
        const IsciiRepairRow& r = kIsciiRepairRows[row - 1];
        for (int c = r.count; c-- > 0;) dst[--j] = swapBytes ? Swap(r.replacement[c]) : r.replacement[c];
      }
    }
  }
  const int whole = out.Finish(dstLength);
  return unextended ? 0 : whole;
}

int ISCIIAndUnicode::UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength,
                           int swapBytes, int bengaliLanguage, int devanagariLanguage) const {
  if (!built_) {
    // Not ready: nothing is written.
    if (dstLength) *dstLength = 0;
    return 0;
  }
  Sink<char> out(dst, dstSize);
  if (!src || start < 0 || end < start) {
    out.Finish(dstLength);
    return 0;
  }
  // The script index of each block; the shared blocks take the languages'.
  int blockIndex[(kBlocksEnd - kBlocksFirst) >> 7];
  for (int b = 0; b < static_cast<int>(std::size(blockIndex)); ++b) {
    unsigned base = kBlocksFirst + (static_cast<unsigned>(b) << 7);
    int idx = -1;
    for (int k = 0; k < 13 && idx < 0; ++k)
      if (kScripts[k].base == base) idx = k;
    if (base == 0x0900) idx = ScriptIndexOfLanguage(devanagariLanguage);
    if (base == 0x0980) idx = ScriptIndexOfLanguage(bengaliLanguage);
    blockIndex[b] = idx == kEnglishIndex ? -1 : idx;
  }
  const unsigned short* first = src + start;
  size_t n = static_cast<size_t>(end) - static_cast<size_t>(start) + 1;
  // A byte-order mark in front is no text: it tells the order of the bytes,
  // whatever the caller said.
  bool swap = swapBytes != 0;
  if (textmarks::ReadByteOrderMark(swap ? Swap(*first) : *first, swap)) {
    swapBytes = swap ? 1 : 0;
    ++first;
    --n;
  }
  // No unit gives more than four bytes (an escape and a pair): with that much
  // room the bytes go in unchecked.
  if (out.room / 4 >= n) {
    Direct<char> direct{dst};
    if (swapBytes)
      Uc2Sc<true>(first, n, direct, blockIndex, bytesOf_, devanagari_);
    else
      Uc2Sc<false>(first, n, direct, blockIndex, bytesOf_, devanagari_);
    out.count = static_cast<size_t>(direct.at - dst);
  } else if (swapBytes) {
    Uc2Sc<true>(first, n, out, blockIndex, bytesOf_, devanagari_);
  } else {
    Uc2Sc<false>(first, n, out, blockIndex, bytesOf_, devanagari_);
  }
  return out.Finish(dstLength);
}

// ---- UTF-8 and UTF-16 -----------------------------------------------------------

namespace {

#if defined(__SSE2__)
// UTF-8 to UTF-16 a block at a time, while 36 bytes can be read and 16 units
// written. Sixteen bytes of ASCII are widened at once. Otherwise the next
// eight characters are taken together: where each begins comes from the mask
// of the bytes that are no continuation bytes, so that none waits for the one
// before it; their first bytes are gathered into lanes, decoded and checked
// side by side (one to three bytes, as long as the lead asks, not overlong,
// no surrogate), with no branch on the kind of character. The block stops
// before the first character it does not take (four bytes, or ill formed),
// which the caller's careful path converts. Nothing is written past the
// units taken. SSE2 is in every x86-64 processor; elsewhere the caller's path
// converts all.
void Utf8BlocksToUtf16(const unsigned char*& p, const unsigned char* e, unsigned short*& d,
                       const unsigned short* dEnd) {
  constexpr int kChars = 8;  // one lane each
  const __m128i zero = _mm_setzero_si128();
  auto lanes = [](int x) { return _mm_set1_epi16(static_cast<short>(x)); };
  auto pair = [](const unsigned char* at) {
    uint16_t v;
    std::memcpy(&v, at, sizeof v);
    return static_cast<int>(v);
  };
  while (e - p >= 36 && dEnd - d >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(v) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
      p += 16;
      d += 16;
      continue;
    }
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    // Bit i: byte i begins a character. As signed bytes, the continuation
    // bytes 80..BF lie below C0.
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const uint32_t starts = ~(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, c0))) |
                              static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(w, c0))) << 16);
    if (!(starts & 1)) return;  // a stray continuation byte
    // Lane k: the first two bytes of character k, the two after them, and
    // its length (up to the next start; none in the window reads as byte 31).
    __m128i first = zero, second = zero, length = zero;
    unsigned at[kChars + 1];
    uint32_t rest = starts;
    at[0] = 0;
    // Lane by lane, the lane's number a constant as the instruction wants it.
    [&]<int... K>(std::integer_sequence<int, K...>) {
      ((rest &= rest - 1, at[K + 1] = static_cast<unsigned>(__builtin_ctz(rest | 0x80000000u)),
        first = _mm_insert_epi16(first, pair(p + at[K]), K),
        second = _mm_insert_epi16(second, pair(p + at[K] + 2), K),
        length = _mm_insert_epi16(length, static_cast<int>(at[K + 1] - at[K]), K)),
       ...);
    }(std::make_integer_sequence<int, kChars>());
    const __m128i b0 = _mm_and_si128(first, lanes(0xFF));
    const __m128i t1 = _mm_and_si128(_mm_srli_epi16(first, 8), lanes(0x3F));
    const __m128i t2 = _mm_and_si128(second, lanes(0x3F));
    const __m128i ascii = _mm_cmplt_epi16(b0, lanes(0x80));
    const __m128i lead2 = _mm_and_si128(_mm_cmpgt_epi16(b0, lanes(0xC1)), _mm_cmplt_epi16(b0, lanes(0xE0)));
    const __m128i lead3 = _mm_cmpeq_epi16(_mm_and_si128(b0, lanes(0xF0)), lanes(0xE0));
    const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, lanes(0x1F)), 6), t1);
    const __m128i three =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi16(b0, 12), _mm_slli_epi16(t1, 6)), t2);  // b0's high bits shift out
    const __m128i unit = _mm_or_si128(_mm_or_si128(_mm_and_si128(ascii, b0), _mm_and_si128(lead2, two)),
                                      _mm_and_si128(lead3, three));
    // The length the lead asks for must be the length found (a byte that is
    // no lead here asks for more than any); three bytes must give U+0800 or
    // more outside the surrogates.
    const __m128i leads = _mm_or_si128(_mm_or_si128(ascii, lead2), lead3);
    const __m128i asks = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(ascii, lanes(1)), _mm_and_si128(lead2, lanes(2))),
        _mm_or_si128(_mm_and_si128(lead3, lanes(3)), _mm_andnot_si128(leads, lanes(0xFF))));
    const __m128i top = _mm_srli_epi16(three, 11);
    const __m128i wrong3 = _mm_and_si128(lead3, _mm_or_si128(_mm_cmpeq_epi16(top, zero), _mm_cmpeq_epi16(top, lanes(0x1B))));
    const __m128i good = _mm_andnot_si128(wrong3, _mm_cmpeq_epi16(asks, length));
    const uint32_t bad = ~static_cast<uint32_t>(_mm_movemask_epi8(good)) & 0xFFFF;  // two bits a lane
    if (bad) {
      const int taken = __builtin_ctz(bad) / 2;
      unsigned short units[kChars];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(units), unit);
      std::memcpy(d, units, sizeof(unsigned short) * static_cast<size_t>(taken));
      d += taken;
      p += at[taken];
      return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), unit);
    d += kChars;
    p += at[kChars];
  }
}
#endif

}  // namespace

// Strict decoding: an ill-formed sequence (overlong, surrogate, past U+10FFFF,
// cut short by a byte that does not continue it) becomes one U+FFFD for the
// bytes of it that were well formed so far, and the byte that broke it starts
// afresh. A well-formed but unfinished sequence at the end of the range is left
// for the next call (result 1).
// The runs above take only well-formed text; every other sequence is judged
// by the product's one UTF-8 decoder (platform/utf8.h).
int CUnicodeUTF8::UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount,
                          int* consumed) const {
  int count = 0;
  int result = 0;
  const int room = dst && dstSize > 0 ? dstSize - 1 : 0;
  // A missing source or a negative start reads as an empty range.
  const bool empty = !src || start < 0 || end < start;
  const auto* const first = empty ? nullptr : reinterpret_cast<const unsigned char*>(src) + start;
  const auto* p = first;
  const auto* const e = empty ? nullptr : first + (static_cast<long long>(end) - start + 1);
  while (p < e) {
    {
      // Whole blocks first; then runs of ASCII eight bytes at a time, and
      // well-formed two- and three-byte sequences (the Indian scripts'
      // letters) straight through; the rest below, one sequence at a time.
      unsigned short* d = dst + count;
      unsigned short* const dEnd = dst + room;
#if defined(__SSE2__)
      Utf8BlocksToUtf16(p, e, d, dEnd);
#endif
      while (e - p >= 3 && d < dEnd) {
        unsigned b0 = p[0];
        if (b0 < 0x80) {
          *d++ = static_cast<unsigned short>(b0);
          ++p;
          // More ASCII after it: a run, eight bytes at a time.
          uint64_t block;
          while (p < e && *p < 0x80 && e - p >= 8 && dEnd - d >= 8 &&
                 (std::memcpy(&block, p, 8), !(block & 0x8080808080808080ull))) {
            for (int k = 0; k < 8; ++k) d[k] = p[k];
            d += 8;
            p += 8;
          }
          continue;
        }
        unsigned b1 = p[1];
        if ((b0 & 0xF0) == 0xE0) {
          // A run of three-byte sequences, each well formed: not overlong,
          // not a surrogate. Two at a time while eight bytes can be read.
          bool wellFormed = true;
          while (e - p >= 8 && dEnd - d >= 2) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            if ((x & 0x0000C0C0F0C0C0F0ull) != 0x00008080E08080E0ull) break;
            unsigned c0 = static_cast<unsigned>((x & 0x0F) << 12 | (x >> 8 & 0x3F) << 6 | (x >> 16 & 0x3F));
            unsigned c1 = static_cast<unsigned>((x >> 24 & 0x0F) << 12 | (x >> 32 & 0x3F) << 6 | (x >> 40 & 0x3F));
            if (c0 < 0x800 || c1 < 0x800 || (c0 >= 0xD800 && c0 <= 0xDFFF) || (c1 >= 0xD800 && c1 <= 0xDFFF)) break;
            d[0] = static_cast<unsigned short>(c0);
            d[1] = static_cast<unsigned short>(c1);
            d += 2;
            p += 6;
          }
          if (e - p < 3 || d >= dEnd) continue;
          b0 = p[0];
          b1 = p[1];
          if ((b0 & 0xF0) != 0xE0) continue;
          do {
            unsigned b2 = p[2];
            unsigned c = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
            wellFormed = ((b1 | b2 << 8) & 0xC0C0) == 0x8080 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF);
            if (!wellFormed) break;
            *d++ = static_cast<unsigned short>(c);
            p += 3;
            if (e - p < 3 || d >= dEnd) break;
            b0 = p[0];
            b1 = p[1];
          } while ((b0 & 0xF0) == 0xE0);
          if (!wellFormed) break;
        } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && (b1 & 0xC0) == 0x80) {
          *d++ = static_cast<unsigned short>((b0 & 0x1F) << 6 | (b1 & 0x3F));
          p += 2;
        } else {
          break;
        }
      }
      count = static_cast<int>(d - dst);
    }
    if (p >= e) break;
    unsigned char lead = *p;
    if (lead < 0x80) {
      if (count >= room) {
        result = 2;
        break;
      }
      dst[count++] = lead;
      ++p;
      continue;
    }
    const platform::utf8::Step step = platform::utf8::Decode(p, e);
    if (step.cut) {
      result = 1;
      break;
    }
    const int good = step.length;  // bytes of the sequence found well formed
    uint32_t ch = step.cp;
    int need = ch > 0xFFFF ? 2 : 1;
    if (count + need > room) {
      result = 2;
      break;
    }
    if (need == 2) {
      ch -= 0x10000;
      dst[count++] = static_cast<unsigned short>(0xD800 + (ch >> 10));
      dst[count++] = static_cast<unsigned short>(0xDC00 + (ch & 0x3FF));
    } else {
      dst[count++] = static_cast<unsigned short>(ch);
    }
    p += good;
  }
  if (dstCount) *dstCount = count;
  if (consumed) *consumed = static_cast<int>(p - first);
  return result;
}

#if VOK_UTF8_BLOCKS
namespace {

// Four characters at a time, none a surrogate: each one's one to three UTF-8
// bytes are made in a 32-bit lane, and one shuffle packs the lanes' bytes
// together. The shuffle is chosen by the four lanes' lengths (bit i: lane i
// takes two bytes or more, bit 4 + i: three).
struct Utf8Shuffles {
  alignas(16) unsigned char mask[256][16];
  unsigned char length[256];
};

constexpr Utf8Shuffles MakeUtf8Shuffles() {
  Utf8Shuffles t{};
  for (int key = 0; key < 256; ++key) {
    int at = 0;
    for (int lane = 0; lane < 4; ++lane) {
      const int bytes = 1 + ((key >> lane) & 1) + ((key >> (4 + lane)) & 1);
      for (int k = 0; k < bytes; ++k) t.mask[key][at++] = static_cast<unsigned char>(4 * lane + k);
    }
    t.length[key] = static_cast<unsigned char>(at);
    for (int k = at; k < 16; ++k) t.mask[key][k] = 0x80;
  }
  return t;
}

constexpr Utf8Shuffles kUtf8Shuffles = MakeUtf8Shuffles();

// Encodes blocks of four characters from p while p + 4 <= e and 16 bytes of
// room are left before limit; stops before a block that holds a surrogate.
// Returns where it stopped in the source; *out moves on past what it wrote.
__attribute__((target("ssse3"))) const unsigned short* Utf8Blocks(const unsigned short* p,
                                                                  const unsigned short* e, char** out,
                                                                  const char* limit) {
  char* d = *out;
  const __m128i zero = _mm_setzero_si128();
  const __m128i x7f = _mm_set1_epi32(0x7F), x7ff = _mm_set1_epi32(0x7FF);
  const __m128i xd7ff = _mm_set1_epi32(0xD7FF), xe000 = _mm_set1_epi32(0xE000);
  const __m128i x3f = _mm_set1_epi32(0x3F), x80 = _mm_set1_epi32(0x80);
  const __m128i xc0 = _mm_set1_epi32(0xC0), xe0 = _mm_set1_epi32(0xE0);
  while (e - p >= 4 && limit - d >= 16) {
    const __m128i units = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if (!(_mm_movemask_epi8(_mm_cmpgt_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x80)), zero)) |
          _mm_movemask_epi8(_mm_cmplt_epi16(units, zero)))) {
      // Four ASCII characters.
      const __m128i bytes = _mm_packus_epi16(units, units);
      const int word = _mm_cvtsi128_si32(bytes);
      std::memcpy(d, &word, 4);
      d += 4;
      p += 4;
      continue;
    }
    const __m128i u = _mm_unpacklo_epi16(units, zero);
    const __m128i surrogate = _mm_and_si128(_mm_cmpgt_epi32(u, xd7ff), _mm_cmplt_epi32(u, xe000));
    if (_mm_movemask_epi8(surrogate)) break;
    const __m128i ge80 = _mm_cmpgt_epi32(u, x7f), ge800 = _mm_cmpgt_epi32(u, x7ff);
    const __m128i low = _mm_or_si128(x80, _mm_and_si128(u, x3f));                        // last byte
    const __m128i mid = _mm_or_si128(x80, _mm_and_si128(_mm_srli_epi32(u, 6), x3f));     // middle byte
    const __m128i two = _mm_or_si128(_mm_or_si128(xc0, _mm_srli_epi32(u, 6)), _mm_slli_epi32(low, 8));
    const __m128i three = _mm_or_si128(_mm_or_si128(_mm_or_si128(xe0, _mm_srli_epi32(u, 12)), _mm_slli_epi32(mid, 8)),
                                       _mm_slli_epi32(low, 16));
    __m128i lanes = _mm_or_si128(_mm_andnot_si128(ge80, u), _mm_and_si128(_mm_andnot_si128(ge800, ge80), two));
    lanes = _mm_or_si128(lanes, _mm_and_si128(ge800, three));
    const int key = _mm_movemask_ps(_mm_castsi128_ps(ge80)) | _mm_movemask_ps(_mm_castsi128_ps(ge800)) << 4;
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kUtf8Shuffles.mask[key]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(lanes, shuffle));
    d += kUtf8Shuffles.length[key];
    p += 4;
  }
  *out = d;
  return p;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

}  // namespace
#endif

// A surrogate that is not half of a pair inside the range is written as U+FFFD:
// UTF-8 has no form for it.
int CUnicodeUTF8::UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize,
                          int* dstLength) const {
  int length = 0;
  int result = 0;
  const int room = dst && dstSize > 0 ? dstSize - 1 : 0;
  int pos = start;
  if (!src || start < 0) pos = end + 1;
  while (pos <= end) {
    {
      // Characters outside the surrogates straight through, while the room
      // holds three bytes for each that is left; the rest below.
      char* d = dst + length;
      const unsigned short* p = src + pos;
      const unsigned short* const e = src + end + 1;
      const unsigned short* const stop = p + std::min<long long>(e - p, (room - length) / 3);
#if VOK_UTF8_BLOCKS
      // Blocks of four while the room holds sixteen bytes more than the
      // result may reach (the last store writes sixteen).
      if (HasSsse3() && dst) p = Utf8Blocks(p, stop, &d, dst + room);
#endif
      while (p < stop) {
        uint32_t u = *p;
        if (u < 0x80) {
          uint64_t block;
          if (stop - p >= 4 && (std::memcpy(&block, p, 8), !(block & 0xFF80FF80FF80FF80ull))) {
            d[0] = static_cast<char>(p[0]);
            d[1] = static_cast<char>(p[1]);
            d[2] = static_cast<char>(p[2]);
            d[3] = static_cast<char>(p[3]);
            d += 4;
            p += 4;
            continue;
          }
          *d++ = static_cast<char>(u);
        } else if (u < 0x800) {
          d[0] = static_cast<char>(0xC0 | u >> 6);
          d[1] = static_cast<char>(0x80 | (u & 0x3F));
          d += 2;
        } else if (u < 0xD800 || u > 0xDFFF) {
          d[0] = static_cast<char>(0xE0 | u >> 12);
          d[1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
          d[2] = static_cast<char>(0x80 | (u & 0x3F));
          d += 3;
        } else {
          break;
        }
        ++p;
      }
      length = static_cast<int>(d - dst);
      pos = static_cast<int>(p - src);
    }
    if (pos > end) break;
    uint32_t cp = src[pos];
    int used = 1;
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      if (cp <= 0xDBFF && pos + 1 <= end && src[pos + 1] >= 0xDC00 && src[pos + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (src[pos + 1] - 0xDC00u);
        used = 2;
      } else {
        cp = 0xFFFD;
      }
    }
    char form[4];
    const int bytes = platform::utf8::Encode(cp, form);
    if (length + bytes > room) {
      result = 2;
      break;
    }
    std::memcpy(dst + length, form, static_cast<size_t>(bytes));
    length += bytes;
    pos += used;
  }
  if (dstLength) *dstLength = length;
  return result;
}

// ---- PC-ISCII ---------------------------------------------------------------------

namespace {

// PC-ISCII keeps ISCII's letters where the DOS code pages leave room: A1..D0
// at 80..AF, D1..DF at E1..EF, E0..EA at F1..FB, the escape EF at E0 and EXT
// F0 in place. The bytes this leaves without a partner on either side (ISCII
// 80..A0, EB..EE and F1..FF, the digits among them; PC-ISCII B0..DF and
// FC..FF) pair up in order, so that every byte goes there and back unchanged.
struct PcIsciiMaps {
  unsigned char toIscii[256];
  unsigned char toPc[256];
};

constexpr PcIsciiMaps MakePcIsciiMaps() {
  PcIsciiMaps m{};
  bool pcTaken[256] = {};
  for (int b = 0; b < 256; ++b) m.toPc[b] = 0;
  auto pair = [&](int iscii, int pc) {
    m.toPc[iscii] = static_cast<unsigned char>(pc);
    m.toIscii[pc] = static_cast<unsigned char>(iscii);
    pcTaken[pc] = true;
  };
  for (int b = 0; b < 0x80; ++b) pair(b, b);
  for (int b = 0xA1; b <= 0xD0; ++b) pair(b, b - 0x21);
  for (int b = 0xD1; b <= 0xDF; ++b) pair(b, b + 0x10);
  for (int b = 0xE0; b <= 0xEA; ++b) pair(b, b + 0x11);
  pair(0xEF, 0xE0);
  pair(0xF0, 0xF0);
  int pc = 0x80;
  for (int b = 0x80; b < 256; ++b) {
    const bool paired = (b >= 0xA1 && b <= 0xEA) || b == 0xEF || b == 0xF0;
    if (paired) continue;
    while (pcTaken[pc]) ++pc;
    pair(b, pc);
  }
  return m;
}

constexpr PcIsciiMaps kPcIscii = MakePcIsciiMaps();

// Maps every byte of the zero-terminated source into dst, which gets the same
// length and a terminator.
char* MapBytes(const char* src, char* dst, const unsigned char (&map)[256]) {
  if (!src || !dst) return dst;
  size_t i = 0;
  for (; src[i]; ++i) dst[i] = static_cast<char>(map[static_cast<unsigned char>(src[i])]);
  dst[i] = '\0';
  return dst;
}

}  // namespace

char* PCISCII2ISCII(const char* src, char* dst) { return MapBytes(src, dst, kPcIscii.toIscii); }

char* ISCII2PCISCII(const char* src, char* dst) { return MapBytes(src, dst, kPcIscii.toPc); }
