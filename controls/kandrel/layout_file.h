// The keyboard map's layout file: which letter classes go into which grid
// row, in which order, with which gaps and border colours. The file lies in
// the language data folder as the language code, "p" for the phonetic
// keyboard, and "stch.cfg" ("HINpstch.cfg").
//
// The file is made of tokens (CLayoutTokenizer) read by a small grammar:
//   layout := row*            (ends at the end or at a token that is not ROW)
//   row    := ROW br* group* ROWEND br*
//   group  := COL br* [colour] gap* cell* COLEND br*
//   colour := COLOR br* (int br*){0,3}
//           | COLOR br* (side br* (int br*){0,3}){1,4}      side: TOP BOTTOM LEFT RIGHT
//   gap    := EMPTY br* [int br*]
//   cell   := (word | class) br*
// where br is a CR LF line break. A missing COLEND or ROWEND fails the whole
// file; stray tokens after a complete row end it with success.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

enum LayoutTokenKind : int {
  kTokWord = 1,
  kTokInteger = 2,
  kTokReal = 3,
  kTokQuoted = 5,
  kTokOther = 6,
  kTokLineBreak = 7,
  kTokEnd = 8,
  kTokRow = 51,
  kTokRowEnd = 52,
  kTokCol = 53,
  kTokColEnd = 54,
  kTokColor = 55,
  kTokTop = 56,
  kTokBottom = 57,
  kTokRight = 58,
  kTokLeft = 59,
  kTokILFont = 60,
  kTokILFontSize = 61,
  kTokEnFont = 62,
  kTokEnFontSize = 63,
  kTokEmpty = 64,
  kTokFirstClass = 100,  // V1..V8 100-107, C1..C20 108-127, M1..M10 128-137, VM 138, S1..S5 139-143
  kTokLastClass = 143,
};

struct CLayoutToken {
  int kind = kTokEnd;
  std::string text;
  double number = 0;  // the value of an integer or a real
};

class CLayoutTokenizer {
 public:
  // The tokens of text, ending with an end token.
  static std::vector<CLayoutToken> Tokenize(const std::string& text);
  // The kind of a keyword or letter-class name (case-sensitive), or 0.
  static int KeywordKind(const std::string& name);
};

// Kinds of layout cells.
enum : int {
  kCellWord = 1,    // the text is a word in the keyboard's input code
  kCellEmpty = 64,  // a gap
  // 100 to 143: a letter class, the text empty
};

struct CLayoutCell {
  int kind = kCellEmpty;
  std::string text;
};

struct CCellGroup {
  std::vector<CLayoutCell> cells;
  COLORREF left = RGB(255, 255, 255);
  COLORREF right = RGB(255, 255, 255);
  COLORREF top = RGB(255, 255, 255);
  COLORREF bottom = RGB(255, 255, 255);
  // The grid columns the group occupies once the map is built (-1: none yet).
  int firstColumn = -1;
  int lastColumn = -1;
};

struct CLayoutRow {
  std::vector<CCellGroup> groups;
};

class CLayoutModel {
 public:
  // 1 when text is a layout; on failure the model is left empty.
  int Parse(const std::string& text);
  // Reads and parses the file; 0 when it cannot be read or does not parse.
  int LoadFile(const char* path);

  std::vector<CLayoutRow> rows;
};

// The path of one of the typing assistant's per-language files: the folder, a
// "\" unless the folder ends in one (or in "/"), the language code, the
// keyboard's prefix and the suffix.
std::string KandrelDataPath(const char* folder, const char* code, const char* prefix, const char* suffix);
// "p" for the phonetic keyboard (any letter case), else "".
const char* KeyboardFilePrefix(const char* keyboardName);
