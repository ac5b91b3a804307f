// Devanagari text written in tests as UTF-8, turned into ISCII from the ISCII
// and Unicode code charts.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Walks the text one character at a time: ASCII bytes pass unchanged, and everything else is read
// as a three-byte sequence and mapped to one ISCII byte, or two for a nukta letter. Empty text
// gives an empty result.
inline std::string ToIscii(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Needs a whole three-byte sequence, since neither lead byte nor length is tested: E0 A4 95
    // gives 0x0915, later 0xB3.
    unsigned u = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
    i += 3;
    unsigned iscii = 0;
    // Runs ordered alike in both charts map by offset; letters ordered differently get their own
    // lines.
    if (u >= 0x0901 && u <= 0x0903) iscii = 0xA1 + (u - 0x0901);
    else if (u >= 0x0905 && u <= 0x090B) iscii = 0xA4 + (u - 0x0905);
    else if (u == 0x090E) iscii = 0xAB;
    else if (u == 0x090F) iscii = 0xAC;
    else if (u == 0x0910) iscii = 0xAD;
    else if (u == 0x090D) iscii = 0xAE;
    else if (u == 0x0912) iscii = 0xAF;
    else if (u == 0x0913) iscii = 0xB0;
    else if (u == 0x0914) iscii = 0xB1;
    else if (u == 0x0911) iscii = 0xB2;
    else if (u >= 0x0915 && u <= 0x092F) iscii = 0xB3 + (u - 0x0915);
    else if (u == 0x095F) iscii = 0xCE;
    else if (u >= 0x0958 && u <= 0x095E) {
      // The nukta letters of Unicode are their consonant and the nukta in ISCII.
      static const unsigned char kBase[] = {0xB3, 0xB4, 0xB5, 0xBA, 0xBF, 0xC0, 0xC9};
      // The consonant goes out here and the nukta through the shared append below: U+095C gives BF
      // E9.
      out += static_cast<char>(kBase[u - 0x0958]);
      iscii = 0xE9;
    }
    else if (u >= 0x0930 && u <= 0x0939) iscii = 0xCF + (u - 0x0930);
    else if (u >= 0x093E && u <= 0x0943) iscii = 0xDA + (u - 0x093E);
    else if (u == 0x0946) iscii = 0xE0;
    else if (u == 0x0947) iscii = 0xE1;
    else if (u == 0x0948) iscii = 0xE2;
    else if (u == 0x0945) iscii = 0xE3;
    else if (u == 0x094A) iscii = 0xE4;
    else if (u == 0x094B) iscii = 0xE5;
    else if (u == 0x094C) iscii = 0xE6;
    else if (u == 0x0949) iscii = 0xE7;
    else if (u == 0x094D) iscii = 0xE8;
    else if (u == 0x093C) iscii = 0xE9;
    else if (u == 0x0964) iscii = 0xEA;
    else if (u >= 0x0966 && u <= 0x096F) iscii = 0xF1 + (u - 0x0966);
    // Zero means no branch matched, as for U+0965; the test fails but the loop continues,
    // appending a zero byte.
    EXPECT_NE(iscii, 0u) << std::hex << u;
    out += static_cast<char>(iscii);
  }
  return out;
}

}  // namespace testsupport
