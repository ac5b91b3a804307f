// UTF-8: the one decoder and encoder of the whole product. Every part that
// reads or writes UTF-8 (the desktop's clipboard, the editor, the filters,
// the conversion API, the tutor's files) goes through these, so that one text
// reads the same everywhere.
//
// Decoding follows the "maximal subpart" practice (Unicode's recommendation,
// as ICU and the web's decoders apply it): an ill-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a
// lead byte that the next byte does not continue, a sequence cut off by the
// end) becomes exactly one U+FFFD for the longest start of it that could have
// begun a well-formed sequence; the byte that broke it starts afresh. Nothing
// else is dropped or added: NUL and the control characters decode as
// themselves (what a reader does with them is its own rule).
//
// Encoding writes every scalar value as its one shortest form; a UTF-16
// surrogate that is not half of a pair has no form and becomes U+FFFD.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// One step of decoding at p (p < e): the code point (U+FFFD for an
// ill-formed sequence), the bytes it took (at least 1), whether they were
// well formed, and whether the sequence was well formed so far but cut off
// by e (a reader of a stream may wait for more before taking the U+FFFD).
struct Step {
  char32_t cp;
  int length;
  bool ok;
  bool cut;
};

// Bytes that may follow a lead byte as its first continuation: the ranges
// that keep out overlong forms (E0, F0), surrogates (ED) and values past
// U+10FFFF (F4).
constexpr bool FirstContinuationFits(unsigned char lead, unsigned char b) {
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
constexpr int ContinuationsOf(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC2) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF5) return 3;
  return -1;
}

constexpr Step Decode(const unsigned char* p, const unsigned char* e) {
  const unsigned char lead = *p;
  if (lead < 0x80) return {lead, 1, true, false};
  const int extra = ContinuationsOf(lead);
  if (extra < 0) return {kReplacement, 1, false, false};
  char32_t cp = lead & (0x3F >> extra);
  int good = 1;
  for (int k = 1; k <= extra; ++k) {
    if (p + k >= e) return {kReplacement, good, false, true};
    const unsigned char b = p[k];
    if (k == 1 ? !FirstContinuationFits(lead, b) : (b & 0xC0) != 0x80) return {kReplacement, good, false, false};
    cp = (cp << 6) | (b & 0x3F);
    ++good;
  }
  return {cp, good, true, false};
}

inline Step Decode(std::string_view s, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  return Decode(p + at, p + s.size());
}

// The UTF-8 form of a code point (U+FFFD for a surrogate or a value past
// U+10FFFF) in out; its length, 1 to 4.
constexpr int Encode(char32_t u, char out[4]) {
  if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = kReplacement;
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (u >> 18));
  out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (u & 0x3F));
  return 4;
}

// Appends the UTF-8 form of a code point.
inline void Append(std::string& out, char32_t u) {
  char bytes[4] = {};
  out.append(bytes, static_cast<size_t>(Encode(u, bytes)));
}

// Appends a code point as UTF-16 (a pair above U+FFFF).
inline void Append(std::u16string& out, char32_t u) {
  if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = kReplacement;
  if (u >= 0x10000) {
    u -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (u >> 10));
    out += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
  } else {
    out += static_cast<char16_t>(u);
  }
}

// The code point of UTF-16 at i, and its units (1 or 2); a lone surrogate is
// U+FFFD.
inline char32_t NextUtf16(std::u16string_view w, size_t& i) {
  char32_t u = w[i++];
  if (u >= 0xD800 && u <= 0xDBFF && i < w.size() && w[i] >= 0xDC00 && w[i] <= 0xDFFF)
    return 0x10000 + ((u - 0xD800) << 10) + (w[i++] - 0xDC00);
  return u >= 0xD800 && u <= 0xDFFF ? kReplacement : u;
}

// Whole texts. *clean (when given) tells whether the input was well formed
// (no U+FFFD was made). One loop serves both widths; only how a code point is
// stored differs.
namespace detail {
template <class Text>
Text DecodeAll(std::string_view s, bool* clean) {
  Text out;
  out.reserve(s.size());
  bool ok = true;
  for (size_t i = 0; i < s.size();) {
    const Step st = Decode(s, i);
    ok = ok && st.ok;
    if constexpr (std::is_same_v<Text, std::u32string>)
      out += st.cp;
    else
      Append(out, st.cp);
    i += static_cast<size_t>(st.length);
  }
  if (clean) *clean = ok;
  return out;
}
}  // namespace detail

inline std::u16string ToUtf16(std::string_view s, bool* clean = nullptr) {
  return detail::DecodeAll<std::u16string>(s, clean);
}

inline std::u32string ToUtf32(std::string_view s, bool* clean = nullptr) {
  return detail::DecodeAll<std::u32string>(s, clean);
}

inline std::string FromUtf16(std::u16string_view w, bool* clean = nullptr) {
  std::string out;
  out.reserve(w.size() * 3);
  bool ok = true;
  for (size_t i = 0; i < w.size();) {
    const char16_t first = w[i];
    const char32_t u = NextUtf16(w, i);
    ok = ok && !(u == kReplacement && first != 0xFFFD);
    Append(out, u);
  }
  if (clean) *clean = ok;
  return out;
}

inline std::string FromUtf32(std::u32string_view w) {
  std::string out;
  out.reserve(w.size() * 3);
  for (char32_t u : w) Append(out, u);
  return out;
}

// Whether the bytes are well-formed UTF-8.
inline bool Valid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const Step st = Decode(s, i);
    if (!st.ok) return false;
    i += static_cast<size_t>(st.length);
  }
  return true;
}

}  // namespace platform::utf8
