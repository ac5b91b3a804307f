// The HTML reader's tag and entity tables.
#pragma once

#include <string>

struct HtmlTag {
  const char* name;
  int id;
};

constexpr int kHtmlTagCount = 103;
extern const HtmlTag kHtmlTags[kHtmlTagCount];

// Tag ids the reader acts on.
enum HtmlTagId : int {
  P_UNKNOWN = -1,
  P_TITLE = 1,
  P_BASE = 3,
  P_HEADER_1 = 5,
  P_HEADER_2 = 6,
  P_HEADER_3 = 7,
  P_HEADER_4 = 8,
  P_HEADER_5 = 9,
  P_HEADER_6 = 10,
  P_ANCHOR = 11,
  P_PARAGRAPH = 12,
  P_DIRECTORY = 22,
  P_LIST_ITEM = 23,
  P_BOLD = 29,
  P_ITALIC = 30,
  P_LINEBREAK = 45,
  P_BASEFONT = 48,
  P_FONT = 49,
  P_CENTER = 52,
  P_TABLE_DATA = 59,
  P_META = 62,
  P_BIG = 65,
  P_SMALL = 66,
  P_DIVISION = 76,
  P_SCRIPT = 78,
  P_HEAD = 81,
  P_UNDERLINE = 87,
  P_STYLE = 94,
  P_SPAN = 96,
};

// The id of a tag name, case ignored; P_UNKNOWN for a name not in the table
// (and for every name longer than 12 characters).
int LookupHtmlTag(const std::string& name);

struct HtmlEntity {
  const char* name;
  unsigned char code;
};

constexpr int kHtmlEntityCount = 101;
extern const HtmlEntity kHtmlEntities[kHtmlEntityCount];

// Every named character reference of HTML, sorted by name (bytes compared):
// a name written with its semicolon, and, for the older names a browser also
// takes without one, the name without it too; one character, or two.
struct HtmlNamedCharacter {
  const char* name;
  char32_t first, second;
};
constexpr int kHtmlNamedCharacterCount = 2231;
extern const HtmlNamedCharacter kHtmlNamedCharacters[kHtmlNamedCharacterCount];

// Whether some reference's name begins with text.
bool IsNamePrefix(const std::string& text);
// The characters of the reference named exactly text (empty when there is
// none). The table of 101 entities above wins where both have the name: a
// "nbsp" is a plain blank.
std::u32string NamedCharacters(const std::string& text);
