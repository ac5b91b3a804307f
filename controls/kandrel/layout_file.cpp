/*
 * Turns the text of a keyboard layout file into rows of cell groups, and builds the paths of such
 * files. CLayoutModel trims the text, CLayoutTokenizer cuts it into a list closed by an end token,
 * and Parser walks that list once, filling the model's rows as it goes. A syntax error anywhere in
 * a row travels back as false, and the model then drops the rows built so far. The keyword table
 * is shared by the tokenizer and the name lookup.
 */
#include "layout_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "common/file_helpers.h"

namespace {

struct Keyword {
  std::string name;
  int kind;
};

// Every keyword and letter-class name, longest first, so that "ROWEND" is
// tried before "ROW" and "C10" before "C1".
const std::vector<Keyword>& Keywords() {
  // Built on first use and kept for the life of the program, so the pointers KeywordAt returns
  // stay valid.
  static const std::vector<Keyword> table = [] {
    std::vector<Keyword> t = {{"ROW", kTokRow},         {"ROWEND", kTokRowEnd},         {"COL", kTokCol},
                              {"COLEND", kTokColEnd},   {"COLOR", kTokColor},           {"TOP", kTokTop},
                              {"BOTTOM", kTokBottom},   {"RIGHT", kTokRight},           {"LEFT", kTokLeft},
                              {"ILFONT", kTokILFont},   {"ILFONTSIZE", kTokILFontSize}, {"ENFONT", kTokEnFont},
                              {"ENFONTSIZE", kTokEnFontSize}, {"EMPTY", kTokEmpty},     {"VM", 138}};
    // The offsets make the classes run without gaps from 100 to 143: V8 is 99 + 8 = 107 and C1 is
    // 107 + 1 = 108. IsClass tests only the ends of that range, so new kinds must not fall inside
    // it by accident.
    for (int i = 1; i <= 8; ++i) t.push_back({"V" + std::to_string(i), 99 + i});
    for (int i = 1; i <= 20; ++i) t.push_back({"C" + std::to_string(i), 107 + i});
    for (int i = 1; i <= 10; ++i) t.push_back({"M" + std::to_string(i), 127 + i});
    for (int i = 1; i <= 5; ++i) t.push_back({"S" + std::to_string(i), 138 + i});
    std::stable_sort(t.begin(), t.end(),
                     [](const Keyword& a, const Keyword& b) { return a.name.size() > b.name.size(); });
    return t;
  }();
  return table;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }

// The keyword at text[pos], or null. A keyword stands alone when no letter or
// digit follows it; one at most one character before the end is taken as it is.
const Keyword* KeywordAt(const std::string& text, size_t pos) {
  for (const Keyword& k : Keywords()) {
    if (text.compare(pos, k.name.size(), k.name) != 0) continue;
    const size_t after = pos + k.name.size();
    // A match means after is at most the text's size, so the subtraction cannot wrap. "ROWXY" is
    // therefore a word, but in a text that ends with "ROWX" the ROW is taken and X is left over.
    if (text.size() - after <= 1 || !(IsLetter(text[after]) || IsDigit(text[after]))) return &k;
  }
  return nullptr;
}

}  // namespace

int CLayoutTokenizer::KeywordKind(const std::string& name) {
  for (const Keyword& k : Keywords())
    if (k.name == name) return k.kind;
  return 0;
}

// The order of the tests matters: keywords are tried before words, since they start with a letter
// too. A CR or LF that is not part of a CR LF pair falls through to kTokOther.
std::vector<CLayoutToken> CLayoutTokenizer::Tokenize(const std::string& text) {
  std::vector<CLayoutToken> out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    CLayoutToken token;
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '"') {
      const size_t close = text.find('"', i + 1);
      // A quote that is never closed takes the rest of the text.
      const size_t end = close == std::string::npos ? n : close;
      token.kind = kTokQuoted;
      token.text = text.substr(i + 1, end - i - 1);
      i = close == std::string::npos ? n : close + 1;
    } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
      token.kind = kTokLineBreak;
      token.text = "\r\n";
      i += 2;
    } else if (IsDigit(c) || c == '.') {
      size_t end = i;
      while (end < n && (IsDigit(text[end]) || text[end] == '.')) ++end;
      token.text = text.substr(i, end - i);
      if (token.text.find('.') == std::string::npos) {
        // A run too long for any colour or count is held at a large value.
        token.kind = kTokInteger;
        token.number = token.text.size() > 9 ? 999999999.0 : std::strtod(token.text.c_str(), nullptr);
      } else {
        token.number = std::strtod(token.text.c_str(), nullptr);
        // A run worth zero, such as "0.0" or a lone ".", is not a real number here.
        token.kind = token.number == 0 ? kTokOther : kTokReal;
      }
      i = end;
    } else if (const Keyword* k = KeywordAt(text, i)) {
      token.kind = k->kind;
      token.text = k->name;
      i += k->name.size();
    } else if (IsLetter(c)) {
      // Takes the whole run, so a keyword in the middle of a word is never seen.
      size_t end = i + 1;
      while (end < n && (IsLetter(text[end]) || IsDigit(text[end]) || text[end] == '_')) ++end;
      token.kind = kTokWord;
      token.text = text.substr(i, end - i);
      i = end;
    } else {
      token.kind = kTokOther;
      token.text = std::string(1, c);
      ++i;
    }
    out.push_back(std::move(token));
  }
  // Parser depends on this closing token: it keeps the list from being empty and gives Next a
  // place to stop.
  out.push_back(CLayoutToken{});
  return out;
}

namespace {

// Needs the four side kinds to stay consecutive, 56 to 59.
bool IsSide(int kind) { return kind >= kTokTop && kind <= kTokLeft; }
bool IsClass(int kind) { return kind >= kTokFirstClass && kind <= kTokLastClass; }

// Recursive descent with one token of lookahead. Each rule is entered with its keyword as the
// current token and leaves after its trailing line breaks, so the caller can test Kind() at once.
class Parser {
 public:
  explicit Parser(std::vector<CLayoutToken> tokens) : tokens_(std::move(tokens)) {}

  bool Layout(std::vector<CLayoutRow>& rows) {
    while (Kind() == kTokRow)
      if (!Row(rows)) return false;
    return true;
  }

 private:
  int Kind() const { return tokens_[pos_].kind; }
  // Stays on the end token once there, so Kind() never reads past the list.
  void Next() {
    if (pos_ + 1 < tokens_.size()) ++pos_;
  }
  void SkipBreaks() {
    while (Kind() == kTokLineBreak) Next();
  }
  // Up to three integers, each followed by line breaks; missing parts are 0.
  COLORREF Colour() {
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3 && Kind() == kTokInteger; ++i) {
      // Only the low byte is kept: 300 becomes 44, and the capped 999999999 becomes 255.
      parts[i] = static_cast<int>(static_cast<long long>(tokens_[pos_].number) & 0xFF);
      Next();
      SkipBreaks();
    }
    return RGB(parts[0], parts[1], parts[2]);
  }

  bool Row(std::vector<CLayoutRow>& rows) {
    Next();  // ROW
    SkipBreaks();
    rows.emplace_back();
    // A file that stops right after ROW ends with that row, empty.
    if (Kind() == kTokEnd) return true;
    while (Kind() == kTokCol)
      if (!Group(rows.back())) return false;
    if (Kind() != kTokRowEnd) return false;
    Next();
    SkipBreaks();
    return true;
  }

  bool Group(CLayoutRow& row) {
    Next();  // COL
    SkipBreaks();
    row.groups.emplace_back();
    // The reference holds because no group is added to this row until the method returns.
    CCellGroup& group = row.groups.back();
    if (Kind() == kTokColor) {
      Next();
      SkipBreaks();
      if (!IsSide(Kind())) {
        // COLOR with no numbers at all leaves every border black.
        group.left = group.right = group.top = group.bottom = Colour();
      } else {
        // A side named twice keeps the later colour, and a side not named keeps its white default.
        for (int side = 0; side < 4 && IsSide(Kind()); ++side) {
          const int which = Kind();
          Next();
          SkipBreaks();
          const COLORREF colour = Colour();
          if (which == kTokTop) group.top = colour;
          if (which == kTokBottom) group.bottom = colour;
          if (which == kTokLeft) group.left = colour;
          if (which == kTokRight) group.right = colour;
        }
      }
    }
    // Gaps are read only before the cells: an EMPTY after a word or class is no COLEND, so it
    // fails the file. "EMPTY 3" adds three cells, "EMPTY" one and "EMPTY 0" none.
    while (Kind() == kTokEmpty) {
      Next();
      SkipBreaks();
      int count = 1;
      if (Kind() == kTokInteger) {
        // Gaps are grid columns; a count beyond any grid's width is refused.
        if (tokens_[pos_].number > kMaxGap) return false;
        count = static_cast<int>(tokens_[pos_].number);
        Next();
        SkipBreaks();
      }
      group.cells.insert(group.cells.end(), static_cast<size_t>(count), CLayoutCell{});
    }
    while (Kind() == kTokWord || IsClass(Kind())) {
      CLayoutCell cell;
      cell.kind = Kind() == kTokWord ? static_cast<int>(kCellWord) : Kind();
      if (Kind() == kTokWord) cell.text = tokens_[pos_].text;
      group.cells.push_back(std::move(cell));
      Next();
      SkipBreaks();
    }
    if (Kind() != kTokColEnd) return false;
    Next();
    SkipBreaks();
    return true;
  }

  // A double because token numbers are doubles; a count of exactly 1000 still passes.
  static constexpr double kMaxGap = 1000;
  std::vector<CLayoutToken> tokens_;
  size_t pos_ = 0;
};

}  // namespace

// Trimming is needed because Layout ends, with success, at the first token that is not ROW; a
// leading line break would give an empty layout. Blank text parses as a layout with no rows.
int CLayoutModel::Parse(const std::string& text) {
  rows.clear();
  size_t first = 0, last = text.size();
  while (first < last && IsWhite(text[first])) ++first;
  while (last > first && IsWhite(text[last - 1])) --last;
  Parser parser(CLayoutTokenizer::Tokenize(text.substr(first, last - first)));
  if (parser.Layout(rows)) return 1;
  rows.clear();
  return 0;
}

// An empty file succeeds with no rows, while a null path or a missing file gives 0. The old rows
// are gone in either case.
int CLayoutModel::LoadFile(const char* path) {
  rows.clear();
  const int size = path ? GetFileSizeByName(path) : -1;
  if (size < 0) return 0;
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0 && !ReadFileToBuffer(path, size, text.data())) return 0;
  return Parse(text);
}

const char* KeyboardFilePrefix(const char* keyboardName) {
  return keyboardName && strcasecmp(keyboardName, "Phonetic") == 0 ? "p" : "";
}

// Null parts count as empty, and an empty folder adds no separator, leaving a relative path.
// "qel\Hindi", "HIN", "p" and "stch.cfg" give "qel\Hindi\HINpstch.cfg".
std::string KandrelDataPath(const char* folder, const char* code, const char* prefix, const char* suffix) {
  std::string path = folder ? folder : "";
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path += code ? code : "";
  path += prefix ? prefix : "";
  path += suffix ? suffix : "";
  return path;
}
