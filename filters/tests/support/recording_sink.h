// An import sink for filter tests: it records every call that changes the
// document as one line, and keeps the language state the way the editor's sink
// does (a current language, applied before the next text when it changed).
//
// Lines: "T<language>:<text>" for inserted text (in the language applied at that
// moment), "acii:<text>" for SetACIIText, "para", "reset", "lang:<id>",
// "script:<id>", "bold", "italic", "underline", "attr:<code>,<value>", "font:<name>", "link:<target>,<a>,<b>". Bytes
// outside printable ASCII appear as \xNN.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "filters/import_sink.h"

namespace filtertest {

inline std::string Escaped(const char* data, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}
inline std::string Escaped(const std::string& s) { return Escaped(s.data(), s.size()); }

class RecordingSink : public ITextImportSink {
 public:
  std::vector<std::string> calls;
  int current = 0;   // the language the import switched to
  int applied = 0;   // the language of the text inserted next
  std::string font, appliedFont, fileName;
  // Languages that a font name selects (SetFont), as the editor learns them from
  // the manager; a font not listed leaves the language as it is.
  std::map<std::string, int> fontLanguages;
  int insertLanguage = 0;

  // Text of consecutive insertions in one language joined, so that tests do not
  // depend on where the framework cut its runs.
  std::vector<std::string> Joined() const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (!out.empty() && c.size() > 1 && c[0] == 'T' && out.back()[0] == 'T') {
        size_t a = c.find(':'), b = out.back().find(':');
        if (c.compare(0, a, out.back(), 0, b) == 0) {
          out.back() += c.substr(a + 1);
          continue;
        }
      }
      out.push_back(c);
    }
    return out;
  }

  void Release() override {}
  int GetImportFlags() override { return 0; }
  int InsertChars(const char* data, int len) override {
    if (len <= 0) return 0;
    calls.push_back("T" + std::to_string(applied) + ":" + Escaped(data, static_cast<size_t>(len)));
    return len;
  }
  int ChangeAttribute(int code, int value) override {
    calls.push_back("attr:" + std::to_string(code) + "," + std::to_string(value));
    return 1;
  }
  int GetInsertLanguage() override { return insertLanguage; }
  int GetLanguage() override { return current; }
  int GetScript() override { return 0; }
  int InsertNewPara() override {
    calls.push_back("para");
    return 1;
  }
  int ResetAttributes() override {
    calls.push_back("reset");
    return 0;
  }
  int GetInsertPosition() override { return 0; }
  int ChangeLanguage(int language) override {
    calls.push_back("lang:" + std::to_string(language));
    current = language;
    return 1;
  }
  int ChangeScript(int script) override {
    calls.push_back("script:" + std::to_string(script));
    return 0;
  }
  int ChangeAttrBold() override {
    calls.push_back("bold");
    return 0;
  }
  int ChangeAttrUnderline() override {
    calls.push_back("underline");
    return 0;
  }
  int ChangeAttrItalic() override {
    calls.push_back("italic");
    return 0;
  }
  void SetColor(int) override {}
  int SetFont(const char* name, CAppLSM*) override {
    calls.push_back(std::string("font:") + (name ? name : "(null)"));
    if (name) {
      font = name;
      auto it = fontLanguages.find(font);
      if (it != fontLanguages.end()) current = it->second;
    }
    return 1;
  }
  int GetScriptForFontName(const char*, CAppLSM*) override { return -1; }
  // Font code passes unchanged, as English text in an English font does.
  int FC2SC(int, const char* src, int length, char* dst, int dstSize, CAppLSM*, const char*) override {
    int n = length < dstSize - 1 ? length : dstSize - 1;
    if (n < 0) return 0;
    std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = 0;
    return n;
  }
  int GetLanguageByName(const char* name, CAppLSM*) override {
    static const char* const kNames[] = {"English", "Hindi",     "Marathi",  "Bengali", "Tamil",
                                         "Telugu",  "Assamese",  "Oriya",    "Kannada", "Malayalam",
                                         "Gujarati", "Punjabi",  "Sanskrit", "Arabic"};
    for (int i = 0; i < 14; ++i)
      if (name && strcasecmp(name, kNames[i]) == 0) return i;
    return -1;
  }
  void SetHyperlink(const char* target, int a, int b) override {
    calls.push_back(std::string("link:") + (target ? target : "") + "," + std::to_string(a) + "," +
                    std::to_string(b));
  }
  int GetSelectionStart() override { return 0; }
  int GetSelectionEnd() override { return 0; }
  BOOL AttributesChanged() override { return current != applied || (current != 0 && font != appliedFont); }
  void ApplyAttributes() override {
    applied = current;
    appliedFont = font;
  }
  void SetFileName(const char* name) override { fileName = name ? name : ""; }
  void GetFontName(char* out) override {
    std::snprintf(out, static_cast<size_t>(kSinkFontNameSize), "%s", appliedFont.c_str());
  }
  int GetAppliedScript() override { return 0; }
  int SetACIIText(const char* text, int len, int) override {
    if (len <= 0) return 0;
    calls.push_back("acii:" + Escaped(text, static_cast<size_t>(len)));
    return len;
  }
};

}  // namespace filtertest
