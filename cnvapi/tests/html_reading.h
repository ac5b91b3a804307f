// The text of the API's HTML export read back as a browser shows it: the
// tags go, the character references are read, and what stands under a font
// tag that names a language is that language's text: its display code where
// the page declares x-user-defined (each byte is one code, as the font draws
// it), its characters where the page is UTF-8; the rest is English (in an
// x-user-defined page code page 1252, as Chromium reads it). The result
// is ISCII again: English after the Roman escape (code page 1252, a character
// it has not "?"), the display code through the font's own reading,
// characters through the ISCII converter. A blank the page writes as &nbsp;
// (so that a browser keeps it) is a blank; each paragraph after the first
// starts a line, and a line break ends one (but the one that holds an empty
// paragraph open).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "api_loader.h"

namespace qextest {

inline bool ReadHtmlAsShown(Api& api, const std::string& html, std::string* iscii) {
  iscii->clear();
  const bool utf8 = html.find("charset=\"utf-8\"") != std::string::npos;
  std::vector<bool> indian = {false};  // per open font tag
  std::u32string run;                  // a run's characters (x-user-defined: its bytes)
  bool runIndian = false;
  auto units = [](const std::u32string& text) {
    std::u16string out;
    for (char32_t c : text) {
      if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        out += static_cast<char16_t>(c);
      }
    }
    return out;
  };
  auto convert = [&](const char* language, const std::u16string& text, std::string* out) {
    out->assign(4 * text.size() + 8, '\0');
    unsigned length = static_cast<unsigned>(out->size() - 1);
    int error = 0;
    if (!api.QEXUnicode2Iscii(language, reinterpret_cast<const QEXWCHAR*>(text.c_str()),
                              static_cast<int>(text.size()), out->data(), &length, &error, QEX_LITTLE_ENDIAN))
      return false;
    out->resize(length);
    return true;
  };
  auto flush = [&]() -> bool {
    if (run.empty()) return true;
    std::string letters;
    if (runIndian && utf8) {
      if (!convert("Hindi", units(run), &letters)) return false;
      // The converter names the script at the start of its text.
      if (letters.rfind("\xEF\x42", 0) == 0) letters.erase(0, 2);
    } else if (runIndian) {
      std::string codes;
      for (char32_t c : run) codes += static_cast<char>(c);
      letters.assign(4 * codes.size() + 8, '\0');
      unsigned length = static_cast<unsigned>(letters.size() - 1);
      int error = 0;
      if (!api.QEXFC2Iscii("Hindi", "HINtarv0", codes.c_str(), static_cast<int>(codes.size()), letters.data(), &length,
                           &error))
        return false;
      letters.resize(length);
    } else {
      // English: code page 1252, as the converter writes it after the Roman
      // escape; a character it has not is "?".
      std::string bytes;
      if (!convert("English", units(run), &bytes)) return false;
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\xEF' && i + 1 < bytes.size()) {
          ++i;
          continue;
        }
        letters += bytes[i] == '\x1A' ? '?' : bytes[i];
      }
    }
    *iscii += (runIndian ? "\xEF\x42" : "\xEF\x41") + letters;
    run.clear();
    return true;
  };
  auto add = [&](char32_t c) {
    if (indian.back() != runIndian && !run.empty() && !flush()) return false;
    runIndian = indian.back();
    run += c;
    return true;
  };
  int paragraphs = 0;
  bool emptyParagraph = false;
  auto lineEnd = [&]() {
    if (!flush()) return false;
    *iscii += '\n';
    return true;
  };
  for (size_t i = 0; i < html.size();) {
    const auto b = static_cast<unsigned char>(html[i]);
    if (b == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string::npos) return false;
      const std::string tag = html.substr(i + 1, end - i - 1);
      if (tag.rfind("font", 0) == 0) indian.push_back(tag.find(" language=") != std::string::npos);
      if (tag == "/font" && indian.size() > 1) indian.pop_back();
      if (tag == "p" || tag.rfind("p ", 0) == 0) {
        if (paragraphs++ && !lineEnd()) return false;
        emptyParagraph = true;
      }
      if (tag == "br" && !(emptyParagraph && html.compare(end + 1, 4, "</p>") == 0) && !lineEnd()) return false;
      i = end + 1;
      continue;
    }
    emptyParagraph = false;
    if (b == '&') {
      const size_t end = html.find(';', i);
      if (end == std::string::npos) return false;
      const std::string name = html.substr(i + 1, end - i - 1);
      static const std::map<std::string, char32_t> kNamed = {
          {"nbsp", ' '}, {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}};
      char32_t c = 0;
      if (kNamed.count(name)) c = kNamed.at(name);
      else if (name.size() > 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X')) c = std::stoul(name.substr(2), nullptr, 16);
      else if (name.size() > 1 && name[0] == '#') c = std::stoul(name.substr(1));
      else return false;
      if (!add(c)) return false;
      i = end + 1;
      continue;
    }
    if (b == '\r' || b == '\n') {
      ++i;
      continue;
    }
    char32_t c = b;
    size_t n = 1;
    if (utf8 && b >= 0x80) {
      n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      c = b & (0x3F >> (n - 1));
      for (size_t k = 1; k < n && i + k < html.size(); ++k) c = c << 6 | (static_cast<unsigned char>(html[i + k]) & 0x3F);
    } else if (!utf8 && b >= 0x80 && !indian.back()) {
      // Code page 1252's character, as the ISCII converter reads English.
      const char byte[2] = {static_cast<char>(b), '\0'};
      QEXWCHAR unit[4] = {};
      unsigned length = 3;
      int error = 0;
      c = api.QEXIscii2Unicode("English", byte, 1, unit, &length, &error, QEX_LITTLE_ENDIAN) && length == 1 ? unit[0]
                                                                                                           : 0xFFFD;
    }
    if (!add(c)) return false;
    i += n;
  }
  return flush();
}

}  // namespace qextest
