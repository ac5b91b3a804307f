// A stub manager with small converters of its own, so that filter tests can
// follow text through Unicode and UTF-8 without the language data: ISCII bytes
// 0xA1 to 0xFA of the Devanagari script stand for U+0901 to U+095A (the byte
// minus 0xA0, plus U+0900); a Devanagari run in ISCII is announced by the
// escape 0xEF 0x42; bytes below 0x80 (and Latin-1 outside Devanagari) stand for
// themselves. Anything else does not convert.
#pragma once

#include <vector>

#include "stub_lsm.h"

namespace filtertest {

// Each converter takes an inclusive range from start to end, treats a null source as empty text
// and reports the length of its output through n when n is given. The return values differ: SC2UC
// and UC2SC answer 1 for success, UTF82UC and UC2UTF8 answer 0.
class ConvLSM : public StubLSM {
 public:
  int SC2UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* n, int swap,
            int language) override {
    std::vector<unsigned short> out;
    // The language sets only the starting state; escapes in the text override it from there on.
    bool deva = language != 0;
    for (int i = start; src && i <= end; ++i) {
      auto b = static_cast<unsigned char>(src[i]);
      // The escape is taken before the letter range is looked at, because 0xEF itself lies between
      // 0xA1 and 0xFA. Both its bytes are swallowed, so EF 42 B3 gives the single unit U+0913.
      if (b == 0xEF && i + 1 <= end) {
        auto a = static_cast<unsigned char>(src[++i]);
        deva = a != 0x40 && a != 0x41 && a >= 0x40;
        continue;
      }
      unsigned short u = b;
      if (b >= 0xA1 && b <= 0xFA && deva) u = static_cast<unsigned short>(0x0900 + (b - 0xA0));
      out.push_back(swap ? static_cast<unsigned short>((u << 8) | (u >> 8)) : u);
    }
    // The count is stored before the size check, so a caller whose buffer was too small still
    // learns the length needed, without the terminator.
    if (n) *n = static_cast<int>(out.size());
    if (static_cast<int>(out.size()) + 1 > dstSize) {
      if (dst && dstSize > 0) dst[0] = 0;
      return 0;
    }
    for (size_t i = 0; i < out.size(); ++i) dst[i] = out[i];
    dst[out.size()] = 0;
    return 1;
  }
  int UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* n, int swap, int,
            int) override {
    std::vector<char> out;
    bool deva = false;
    int ok = 1;
    for (int i = start; src && i <= end; ++i) {
      unsigned v = swap ? static_cast<unsigned short>((src[i] << 8) | (src[i] >> 8)) : src[i];
      if (v <= 0xFF) {
        out.push_back(static_cast<char>(v));
      } else if (v >= 0x0901 && v <= 0x095A) {
        // The escape goes out once, before the first Devanagari letter. ASCII after it needs no
        // switch back, since SC2UC reads bytes below 0x80 the same in either state.
        if (!deva) {
          out.push_back('\xEF');
          out.push_back('\x42');
          deva = true;
        }
        out.push_back(static_cast<char>(v - 0x0900 + 0xA0));
      } else {
        // The character is left out and the conversion goes on, so the answer 0 can come with the
        // rest of the text in dst.
        ok = 0;
      }
    }
    if (n) *n = static_cast<int>(out.size());
    if (static_cast<int>(out.size()) + 1 > dstSize) return 0;
    for (size_t i = 0; i < out.size(); ++i) dst[i] = out[i];
    dst[out.size()] = 0;
    return ok;
  }
  int UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* n,
              int* consumed) override {
    int count = 0, pos = start, result = 0;
    while (src && pos <= end) {
      auto lead = static_cast<unsigned char>(src[pos]);
      int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      // A sequence cut off by the end of the range is not consumed: for E0 A4 alone the result is
      // 1 and consumed is 0, so the caller can offer those bytes again with the rest.
      if (pos + extra > end) {
        result = 1;
        break;
      }
      // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
      // following bytes. E0 A4 95 gives 0, then 0x24, then U+0915.
      unsigned cp = extra ? lead & (0x3F >> extra) : lead;
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(src[pos + k]) & 0x3F);
      int need = cp > 0xFFFF ? 2 : 1;
      // A surrogate pair goes in whole or not at all, and one unit of dst stays unused; no
      // terminator is written.
      if (count + need > dstSize - 1) {
        result = 2;
        break;
      }
      if (cp > 0xFFFF) {
        // For U+1F600 the remainder is 0xF600, which gives the pair D83D DE00.
        cp -= 0x10000;
        dst[count++] = static_cast<unsigned short>(0xD800 + (cp >> 10));
        dst[count++] = static_cast<unsigned short>(0xDC00 + (cp & 0x3FF));
      } else {
        dst[count++] = static_cast<unsigned short>(cp);
      }
      pos += extra + 1;
    }
    if (n) *n = count;
    if (consumed) *consumed = pos - start;
    return result;
  }
  int UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* n) override {
    int length = 0, result = 0;
    for (int i = start; src && i <= end; ++i) {
      unsigned cp = src[i];
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 <= end && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00u);
        ++i;
      }
      char b[4];
      int k = 0;
      if (cp < 0x80) {
        b[k++] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        b[k++] = static_cast<char>(0xC0 | (cp >> 6));
        b[k++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        b[k++] = static_cast<char>(0xE0 | (cp >> 12));
        b[k++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[k++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        b[k++] = static_cast<char>(0xF0 | (cp >> 18));
        b[k++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        b[k++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[k++] = static_cast<char>(0x80 | (cp & 0x3F));
      }
      // The sequence is built in b first, so a full buffer never ends in part of a character.
      if (length + k > dstSize - 1) {
        result = 2;
        break;
      }
      for (int j = 0; j < k; ++j) dst[length++] = b[j];
    }
    if (n) *n = length;
    return result;
  }
};

}  // namespace filtertest
