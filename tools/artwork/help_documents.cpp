/*
 * Turns plain text with light markup into Rich Text and writes the English and Hindi help
 * documents. The source is read line by line: heading and list lines are written at once, while
 * other lines collect in a paragraph that the next blank or marked line, or the end of the text,
 * writes out. Each piece is decoded from UTF-8 to code points, then encoded as ASCII-only RTF with
 * font switches. The caller's rtf string is set only on success, and error only on failure.
 */
#include "help_documents.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace artwork {
namespace {

// Decodes UTF-8; false for a malformed sequence.
bool CodePoints(const std::string& utf8, std::vector<unsigned>* out) {
  // The lead byte's top bits give the sequence length n, and each following byte adds six bits. E0
  // A4 95 gives n = 3 and 0, then 0x24, then 0x24 << 6 | 0x15 = 0x0915. A stray continuation byte
  // gives n = 0 and fails, as does a sequence cut off by the end of the text.
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!n || i + n > utf8.size()) return false;
    unsigned u = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if ((b >> 6) != 2) return false;
      u = u << 6 | (b & 0x3F);
    }
    out->push_back(u);
    i += static_cast<size_t>(n);
  }
  return true;
}

bool IsDevanagari(unsigned u) { return (u >= 0x0900 && u <= 0x097F) || u == 0x200C || u == 0x200D; }

// Text as RTF: the Latin face (f0) and the Devanagari face (f1) by run, every
// character beyond ASCII as \uN with '?' for readers without Unicode.
std::string Runs(const std::vector<unsigned>& text) {
  std::string out;
  int font = 0;
  for (unsigned u : text) {
    // Spaces and these punctuation marks stay in whichever font is current, so a Hindi sentence
    // isn't broken into a new run at each word.
    const bool letter = u > 0x20 && u != ',' && u != '.' && u != ':' && u != ';';
    const int want = IsDevanagari(u) ? 1 : 0;
    if (letter && want != font) {
      out += want ? "\\f1 " : "\\f0 ";
      font = want;
    }
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      const int signed16 = u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
      out += "\\u" + std::to_string(signed16) + "?";
    }
  }
  // Each call starts out assuming f0, and \pard doesn't reset the font, so a run that ends in f1
  // must switch back.
  if (font) out += "\\f0 ";
  return out;
}

}  // namespace

bool HelpDocument(const std::string& source, std::string* rtf, std::string* error) {
  std::ostringstream out;
  out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\n"
         "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}{\\f1\\fnil\\fcharset0 Noto Sans Devanagari;}}\n"
         "{\\colortbl;\\red31\\green79\\blue87;\\red47\\green127\\blue134;}\n"
         "\\viewkind4\\uc1\\f0\\fs24\n";
  std::istringstream in(source);
  std::string line, paragraph;
  int number = 0;
  auto flush = [&] {
    if (paragraph.empty()) return true;
    std::vector<unsigned> text;
    if (!CodePoints(paragraph, &text)) return false;
    out << "\\pard\\sa160\\sl300\\slmult1\\fs24 " << Runs(text) << "\\par\n";
    paragraph.clear();
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<unsigned> text;
    const bool title = line.rfind("# ", 0) == 0, section = line.rfind("## ", 0) == 0, item = line.rfind("- ", 0) == 0;
    if (line.empty() || title || section || item) {
      if (!flush()) break;
      if (line.empty()) continue;
      // Cuts off the marker: two characters for "# " and "- ", three for "## ", where item is 0.
      if (!CodePoints(line.substr(title ? 2 : 3 - item), &text)) break;
      if (title)
        out << "\\pard\\sa280\\fs40\\b\\cf1 " << Runs(text) << "\\b0\\cf0\\par\n";
      else if (section)
        out << "\\pard\\sb280\\sa120\\keepn\\fs30\\b\\cf2 " << Runs(text) << "\\b0\\cf0\\par\n";
      else
        out << "\\pard\\fi-300\\li600\\sa100\\sl300\\slmult1\\fs24 \\bullet\\tab " << Runs(text) << "\\par\n";
      continue;
    }
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  // The last paragraph may have no blank line after it, so it is flushed here.
  if (in.eof() && flush()) {
    out << "}\n";
    *rtf = out.str();
    return true;
  }
  *error = "line " + std::to_string(number) + " is not UTF-8";
  return false;
}

void WriteHelpDocuments(Output& out, const std::string& source_folder) {
  const std::pair<const char*, const char*> documents[] = {{"help_english.txt", "Help_English.rtf"},
                                                           {"help_hindi.txt", "Help_hindi.rtf"}};
  for (const auto& [source, document] : documents) {
    std::ifstream in(source_folder + "/" + source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string rtf, error;
    if (!in || text.str().empty())
      out.Fail(source_folder + "/" + source + ": cannot read");
    else if (!HelpDocument(text.str(), &rtf, &error))
      out.Fail(std::string(source) + ": " + error);
    else
      out.Bytes(document, rtf);
  }
}

}  // namespace artwork
