#include "converters.h"

#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "converter_tables.h"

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

// The repair row of a code point, through an index over the span of the keys
// (the text converts unit by unit, so a scan per unit would be slow).
const IsciiRepairRow* RepairOf(unsigned short code) {
  struct Index {
    unsigned low = 0xFFFF, high = 0;
    std::vector<short> rows;
    Index() {
      for (const IsciiRepairRow& row : kIsciiRepairRows) {
        low = std::min<unsigned>(low, row.key);
        high = std::max<unsigned>(high, row.key);
      }
      rows.assign(high >= low ? high - low + 1 : 0, -1);
      for (int i = kIsciiRepairRowCount - 1; i >= 0; --i) rows[kIsciiRepairRows[i].key - low] = static_cast<short>(i);
    }
  };
  static const Index index;
  if (code < index.low || code > index.high) return nullptr;
  int row = index.rows[code - index.low];
  return row < 0 ? nullptr : &kIsciiRepairRows[row];
}

// Copies a finished text into the caller's buffer when it fits with its
// terminator; otherwise leaves the buffer empty. Either way the length is the
// text's own.
template <class T>
int Deliver(const std::vector<T>& text, T* dst, int dstSize, int* dstLength) {
  int n = static_cast<int>(text.size());
  if (dstLength) *dstLength = n;
  if (!dst || dstSize <= 0) return 0;
  if (n + 1 > dstSize) {
    dst[0] = 0;
    return 0;
  }
  if (n) std::memcpy(dst, text.data(), sizeof(T) * static_cast<size_t>(n));
  dst[n] = 0;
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
  built_ = 1;
  return 1;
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
  if (idx == kEnglishIndex) return b1 >= 0xA0 ? b1 : b1 >= 0x80 ? kCp1252High[b1 - 0x80] : 0;
  for (const IsciiSpecialRow& row : kIsciiSpecialRows)
    if (row.index == idx && row.first == b1 && row.second == 0) return row.codePoint;
  int offset = ForwardLookup(b1, 0);
  return offset > 0 ? kScripts[idx].base + static_cast<unsigned>(offset) : 0;
}

int ISCIIAndUnicode::SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                             int* changed, int swapBytes, int language) const {
  int scratch = 0;
  if (!changed) changed = &scratch;
  *changed = 0;
  std::vector<unsigned short> out;
  if (!built_ || !src || start < 0 || end < start) {
    Deliver(out, dst, dstSize, dstLength);
    return 0;
  }
  out.reserve(static_cast<size_t>(end - start + 1));
  auto s = [src](int i) { return static_cast<unsigned char>(src[i]); };
  int idx = ScriptIndexOfLanguage(language);
  int ok = 1;
  int pos = start;
  auto store = [&](unsigned code) {
    auto u = static_cast<unsigned short>(code);
    out.push_back(swapBytes ? Swap(u) : u);
  };
  while (pos <= end) {
    unsigned char b1 = s(pos++);
    bool stop = false;
    // Escapes may follow one another (an attribute, then a script switch):
    // each pair is taken before the letter after them.
    while (b1 == 0xEF) {
      if (pos > end) {
        stop = true;
        break;
      }
      unsigned char code = s(pos++);
      if (pos > end) {
        stop = true;
        break;
      }
      int k = IndexOfScriptCode(code);
      if (k >= 0) idx = k;
      b1 = s(pos++);
    }
    if (stop) break;
    unsigned code = 0;
    if (pos <= end) {
      unsigned char b2 = s(pos);
      code = PairCode(idx, b1, b2);
      if (code) ++pos;
    }
    if (!code) code = SingleCode(idx, b1);
    if (!code) {
      ok = 0;  // b1 is dropped
      continue;
    }
    store(code);
  }

  if (ok) {
    std::vector<unsigned short> repaired;
    bool any = false;
    for (unsigned short unit : out) {
      unsigned short code = swapBytes ? Swap(unit) : unit;
      const IsciiRepairRow* row = RepairOf(code);
      if (!row) {
        repaired.push_back(unit);
        continue;
      }
      any = true;
      for (int i = 0; i < row->count; ++i)
        repaired.push_back(swapBytes ? Swap(row->replacement[i]) : row->replacement[i]);
    }
    if (any) {
      out.swap(repaired);
      *changed = 1;
    }
  }
  int fits = Deliver(out, dst, dstSize, dstLength);
  return ok && fits;
}

int ISCIIAndUnicode::UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength,
                           int swapBytes, int bengaliLanguage, int devanagariLanguage) const {
  std::vector<char> out;
  if (!built_) {
    // Not ready: nothing is written.
    if (dstLength) *dstLength = 0;
    return 0;
  }
  if (!src || start < 0 || end < start) {
    Deliver(out, dst, dstSize, dstLength);
    return 0;
  }
  out.reserve(static_cast<size_t>(end - start + 1) * 2);
  int ok = 1;
  int current = kEnglishIndex;  // no script announced yet
  for (int i = start; i <= end; ++i) {
    unsigned v = swapBytes ? Swap(src[i]) : src[i];
    // ASCII is itself. The rest of Latin-1 is not: its bytes are ISCII letters.
    if (v <= 0x7F) {
      out.push_back(static_cast<char>(v));
      continue;
    }
    if (v < 0x0900 || v > 0x0D7F) {
      ok = 0;
      continue;
    }
    int idx = -1;
    for (int k = 0; k < 13; ++k) {
      if (kScripts[k].base && v >= kScripts[k].base && v < kScripts[k].base + 0x80u) {
        idx = k;
        break;
      }
    }
    if (idx >= 0 && kScripts[idx].base == 0x0900) idx = ScriptIndexOfLanguage(devanagariLanguage);
    else if (idx >= 0 && kScripts[idx].base == 0x0980) idx = ScriptIndexOfLanguage(bengaliLanguage);
    if (idx < 0 || idx == kEnglishIndex) {
      ok = 0;
      continue;
    }
    unsigned char first = 0, second = 0;
    bool found = false;
    for (const IsciiSpecialRow& row : kIsciiSpecialRows) {
      if (row.codePoint == v) {
        first = row.first;
        second = row.second;
        found = true;
        break;
      }
    }
    if (!found && v > kScripts[idx].base) {
      unsigned offset = v - kScripts[idx].base;
      if (offset <= 0xFFFF) {
        if (const Entry* e = ReverseLookup(static_cast<unsigned short>(offset))) {
          first = e->first;
          second = e->second;
        }
      }
    }
    if (!first) {
      ok = 0;
      continue;
    }
    if (idx != current) {
      out.push_back('\xEF');
      out.push_back(static_cast<char>(kScripts[idx].code));
      current = idx;
    }
    out.push_back(static_cast<char>(first));
    if (second) out.push_back(static_cast<char>(second));
  }
  int fits = Deliver(out, dst, dstSize, dstLength);
  return ok && fits;
}

// ---- UTF-8 and UTF-16 -----------------------------------------------------------

namespace {

// Bytes that may follow a lead byte as its first continuation: the ranges that
// keep out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
inline bool FirstContinuationFits(unsigned char lead, unsigned char b) {
  switch (lead) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return b >= 0x80 && b <= 0xBF;
  }
}

// Continuation bytes a lead byte takes; -1 for a byte that cannot begin a
// sequence (a continuation byte, the overlong leads C0 and C1, F5 to FF).
inline int ContinuationsOf(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC2) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF5) return 3;
  return -1;
}

}  // namespace

// Strict decoding: an ill-formed sequence (overlong, surrogate, past U+10FFFF,
// cut short by a byte that does not continue it) becomes one U+FFFD for the
// bytes of it that were well formed so far, and the byte that broke it starts
// afresh. A well-formed but unfinished sequence at the end of the range is left
// for the next call (result 1).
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
    // Runs of ASCII go eight bytes at a time.
    while (e - p >= 8 && room - count >= 8) {
      uint64_t block;
      std::memcpy(&block, p, 8);
      if (block & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) dst[count + k] = p[k];
      count += 8;
      p += 8;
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
    int extra = ContinuationsOf(lead);
    int good = 1;  // bytes of the sequence found well formed
    uint32_t ch = 0;
    bool cut = false;
    if (extra > 0) {
      ch = lead & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) {
        if (p + k >= e) {
          cut = true;
          break;
        }
        unsigned char b = p[k];
        if (k == 1 ? !FirstContinuationFits(lead, b) : (b & 0xC0) != 0x80) break;
        ch = (ch << 6) | (b & 0x3F);
        ++good;
      }
    }
    if (cut) {
      result = 1;
      break;
    }
    bool whole = extra >= 0 && good == extra + 1;
    if (!whole) ch = 0xFFFD;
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
    int bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (length + bytes > room) {
      result = 2;
      break;
    }
    static const unsigned char kFirstMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    for (int i = bytes - 1; i > 0; --i) {
      dst[length + i] = static_cast<char>(0x80 | (cp & 0x3F));
      cp >>= 6;
    }
    dst[length] = static_cast<char>(cp | kFirstMark[bytes]);
    length += bytes;
    pos += used;
  }
  if (dstLength) *dstLength = length;
  return result;
}

// ---- PC-ISCII ---------------------------------------------------------------------

namespace {

// Maps every byte of the zero-terminated source into dst, which gets the same
// length and a terminator.
template <class Map>
char* MapBytes(const char* src, char* dst, Map map) {
  if (!src || !dst) return dst;
  size_t i = 0;
  for (; src[i]; ++i) dst[i] = static_cast<char>(map(static_cast<unsigned char>(src[i])));
  dst[i] = '\0';
  return dst;
}

}  // namespace

char* PCISCII2ISCII(const char* src, char* dst) {
  return MapBytes(src, dst, [](unsigned b) -> unsigned {
    if (b <= 0x7F) return b;
    if (b <= 0xAF) return b + 0x21;
    if (b <= 0xDF) return 0x20;
    if (b == 0xE0) return 0xEF;
    if (b <= 0xEF) return b - 0x10;
    if (b == 0xF0) return b;
    if (b <= 0xFB) return b - 0x11;
    return 0x20;
  });
}

char* ISCII2PCISCII(const char* src, char* dst) {
  return MapBytes(src, dst, [](unsigned b) -> unsigned {
    if (b <= 0x7F) return b;
    if (b <= 0xA0) return 0x20;
    if (b <= 0xD0) return b - 0x21;
    if (b <= 0xDF) return b + 0x10;
    if (b <= 0xEA) return b + 0x11;
    if (b <= 0xEE) return 0x20;
    if (b == 0xEF) return 0xE0;
    if (b <= 0xFA) return b;
    return 0x20;
  });
}
