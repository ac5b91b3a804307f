#include "html_text_import.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "filters/acii_format.h"
#include "filter_log.h"
#include "platform/utf8.h"

namespace {

bool IsQuote(char32_t c) { return c == '"' || c == '\''; }
bool IsBlank(char32_t c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char32_t c) { return c == '\r' || c == '\n'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char32_t c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Past the largest code point a reference can name.
constexpr unsigned long kNumberCap = 0x110000;

// Reads the decimal number after key within text[0, limit); 0 when there is none.
unsigned long NumberAfter(const char* text, size_t limit, const char* key) {
  std::string view(text, limit);
  size_t k = view.find(key);
  if (k == std::string::npos) return 0;
  size_t p = k + std::strlen(key);
  while (p < limit && (text[p] == ' ' || text[p] == '\t')) ++p;
  unsigned long value = 0;
  while (p < limit && text[p] >= '0' && text[p] <= '9') {
    value = value * 10 + static_cast<unsigned long>(text[p] - '0');
    if (value > (1ul << 40)) break;  // no block is that long
    ++p;
  }
  return value;
}

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// The header is its lines of "Key:value" (a value never holds a "<"); a line
// that is none ends it, and so does a "<" (a page run into the last line).
size_t ClipboardHeaderLength(const char* text, size_t length) {
  if (!text || length < 8 || std::strncmp(text, "Version:", 8) != 0) return 0;
  size_t at = 0;
  while (at < length) {
    size_t key = at;
    while (key < length && IsKeyChar(text[key])) ++key;
    if (key == at || key >= length || text[key] != ':') break;
    size_t end = key + 1;
    while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != '<' && text[end] != 0) ++end;
    if (end < length && text[end] == '<') return end;
    if (end < length && text[end] == '\r') ++end;
    if (end < length && text[end] == '\n') ++end;
    at = end;
  }
  return at;
}

bool IsCFBuffer(const char* text, size_t length, unsigned long* start, unsigned long* end) {
  const size_t header = ClipboardHeaderLength(text, length);
  if (header == 0) return false;
  // The offsets come from another program: they count only when they lie in
  // order within the text after the header; an end past the text is cut to it.
  unsigned long s = header, e = length;
  auto range = [&](const char* startKey, const char* endKey) {
    const unsigned long from = NumberAfter(text, header, startKey), to = NumberAfter(text, header, endKey);
    if (from < header || from >= length || to <= from) return false;
    s = from;
    e = std::min<unsigned long>(to, length);
    return true;
  };
  if (!range("StartHTML:", "EndHTML:")) range("StartFragment:", "EndFragment:");
  if (start) *start = s;
  if (end) *end = e;
  return true;
}

// A clipboard block is read from where its header says the page lies, whatever
// the page begins with; any other block is plain HTML text up to its first
// zero byte.
BOOL CHTMLMemDataStore::InitMemStore() {
  const char* data = GetData();
  const unsigned long length = GetLength();
  const size_t text = data ? strnlen(data, length) : 0;
  unsigned long start = 0, end = 0;
  clipboard_ = IsCFBuffer(data, text, &start, &end);
  if (clipboard_) SetRange(start, end);
  else SetRange(0, text);
  return 1;
}

CHTMLTextImport::CHTMLTextImport(std::unique_ptr<DATASTORE> store) : CTextImport(std::move(store)) {}

int CHTMLTextImport::RunParser() {
  ResetCharsInserted();
  int result = ParseHTML();
  return result == kParseSyntax || result == kParseMemory ? result : kParseOk;
}

int CHTMLTextImport::ParseHTML() {
  try {
    return ParserPut();
  } catch (const std::bad_alloc&) {
    return kParseMemory;
  }
}

int CHTMLTextImport::ParserPut() {
  char32_t c;
  // A byte-order mark with nothing after it is an empty page; nothing at all
  // is no page.
  if (!ReadChar(&c)) return EmptySourceIsPage() ? kParseOk : kParseSyntax;
  HtmlParserState s;
  for (;;) {
    bool consume = false;
    if (s.inComment) {
      // A comment ends at "-->" (or "--!>", as a browser reads it).
      consume = true;
      if (c == '>' && ((s.previous[1] == '-' && s.previous[2] == '-') ||
                       (s.previous[0] == '-' && s.previous[1] == '-' && s.previous[2] == '!')))
        s.inComment = false;
    } else if (s.skipBlanks && (c == ' ' || IsLineEnd(c) || (c == '\t' && s.state != 0 && s.state != 1))) {
      consume = true;
    } else {
      s.skipBlanks = false;
      if (int result = Dispatch(s, c, consume)) return result;
    }
    if (!consume) continue;
    s.previous[0] = s.previous[1];
    s.previous[1] = s.previous[2];
    s.previous[2] = c;
    if (!ReadChar(&c)) {
      if (s.state == 10) {
        if (s.numeric && s.digits > 0) CloseNumber(s);
        else if (s.numeric) KeepLiteral(s, s.literal);
        else CloseName(s);
      } else if (s.state == 2 && s.word.empty() && !s.inComment) {
        s.text.clear();
        AppendShown(s, s.tag.end ? U"</" : U"<");  // a "<" at the very end opens nothing
      }
      Insert(s, false);
      return kParseOk;
    }
  }
}

int CHTMLTextImport::EndTagName(HtmlParserState& s) {
  s.tag.name = s.word;
  s.tag.id = LookupHtmlTag(s.word);
  s.word.clear();
  return 0;
}

void CHTMLTextImport::AppendWord(std::string& word, char32_t c) {
  if (c < 0x80 || (InputIsFontCode() && c <= 0xFF))
    word += static_cast<char>(c);
  else
    platform::utf8::Append(word, c);
}

void CHTMLTextImport::AppendShown(HtmlParserState& s, const std::u32string& text) {
  for (char32_t c : text) TextChar(s, c, true);
}

// The page's white space (blanks, tabs, line breaks, form feeds) is shown as a
// browser shows it: a run of it between two words of a line is one blank, and
// at a line's start or end it is nothing. A character written as a reference
// is kept as written: the editor's own pages write a blank that a browser
// would fold so (&nbsp;) and a tab (&#9;). Inside pre the page's own blanks
// are kept too, and each of its line breaks breaks the line.
void CHTMLTextImport::TextChar(HtmlParserState& s, char32_t c, bool reference) {
  if (s.inScript) {
    s.text += c;  // never shown: see Insert
    return;
  }
  if (c == 0) return;  // a zero would end the piece it lands in
  if (preformatted_ && !reference) {
    if (c == '\n' && afterCarriageReturn_) {  // CR LF is one line break
      afterCarriageReturn_ = false;
      return;
    }
    afterCarriageReturn_ = c == '\r';
    if (IsLineEnd(c)) {
      if (skipNewline_) {
        skipNewline_ = false;
        return;
      }
      Insert(s, false);
      s.text.clear();
      PreformattedBreak();
      return;
    }
  } else if (!reference && (IsBlank(c) || IsLineEnd(c) || c == '\f')) {
    if ((lineHasText_ || !s.text.empty()) && !blankLast_) pendingSpace_ = true;
    return;
  }
  skipNewline_ = false;
  blankLast_ = false;
  if (pendingSpace_) {
    s.text += U' ';
    pendingSpace_ = false;
  }
  s.text += c;
}

int CHTMLTextImport::Dispatch(HtmlParserState& s, char32_t c, bool& consume) {
  switch (s.state) {
    case 0:  // start
      if (c == '<' && s.inScript) {
        s.state = 1;  // the text of a script: see state 12
      } else if (c == '<') {
        s.state = 2;
        consume = true;
      } else {
        s.state = 1;
      }
      return 0;
    case 1:  // text
      if (s.inScript && c == '<') {
        s.state = 12;  // a script's text ends only at its end tag
        s.word.clear();
        consume = true;
      } else if (c == '<') {
        s.state = 0;
        Insert(s, false);
        s.Reset();
      } else if (c == '&' && !s.inScript) {
        s.state = 10;
        Insert(s, false);
        s.Reset();
        s.literal = U"&";
        consume = true;
      } else {
        consume = true;
        TextChar(s, c, false);
        if (s.text.size() >= kPieceLimit) {
          Insert(s, false);
          s.text.clear();
        }
      }
      return 0;
    case 2:  // tag name
      // A "<" that opens no tag (a blank, a digit, a quote after it) is text,
      // as a browser shows it.
      if (s.word.empty() && !IsLetter(c) && (s.tag.end || (c != '/' && c != '!' && c != '?'))) {
        const bool end = s.tag.end;
        s.tag = HtmlTagRecord();
        s.state = 1;
        AppendShown(s, end ? U"</" : U"<");
        return 0;
      }
      if (IsBlank(c)) {
        s.state = 5;
        s.skipBlanks = true;
        consume = true;
        return EndTagName(s);
      }
      if (c == '/') {
        // "</" opens an end tag; a slash later ("<br/>") closes nothing.
        if (s.word.empty()) s.tag.end = true;
        consume = true;
      } else if (c == '>') {
        s.state = 4;
        return EndTagName(s);
      } else if (IsLineEnd(c)) {
        s.state = 5;
        s.skipBlanks = true;
        consume = true;
        return EndTagName(s);
      } else {
        AppendWord(s.word, c);
        consume = true;
        // A comment begins with "<!--", whatever follows: it ends at "-->".
        if (s.word == "!--") {
          s.inComment = true;
          s.word.clear();
          s.tag = HtmlTagRecord();
          s.state = 0;
        }
      }
      return 0;
    case 4:  // close
      // The text of a script, a style and the title is no document text; tags
      // are not read in it.
      if (c == '>' && !s.tag.end && (s.tag.id == P_SCRIPT || s.tag.id == P_STYLE || s.tag.id == P_TITLE)) {
        s.inScript = true;
        s.rawEnd = s.tag.id == P_SCRIPT ? "/script" : s.tag.id == P_STYLE ? "/style" : "/title";
      } else if (c == '>' && s.tag.end && (s.tag.id == P_SCRIPT || s.tag.id == P_STYLE || s.tag.id == P_TITLE)) {
        s.inScript = false;
      }
      if (c == '>') Insert(s, true);
      s.Reset();
      s.state = 0;
      consume = true;
      return 0;
    case 5:  // attribute name
      if (IsQuote(c) && (!s.quote || s.quote == c)) s.quote = s.quote ? 0 : c;
      if (s.quote || IsQuote(c)) {
        AppendWord(s.word, c);  // quotes stay part of the name
        consume = true;
      } else if (c == '>' && s.word.empty()) {
        s.state = 4;
      } else if (IsBlank(c) || c == '=' || IsLineEnd(c) || c == '>') {
        s.tag.names.push_back(s.word);
        s.word.clear();
        s.state = 6;
      } else {
        AppendWord(s.word, c);
        consume = true;
      }
      return 0;
    case 6:  // after an attribute name
      if (IsBlank(c) || IsLineEnd(c)) {
        s.skipBlanks = true;
        consume = true;
      } else if (c == '=') {
        s.skipBlanks = true;
        s.state = 7;
        consume = true;
      } else {
        s.tag.values.emplace_back();
        s.state = 5;
      }
      return 0;
    case 7:  // attribute value
      consume = true;
      if (IsQuote(c) && (!s.quote || s.quote == c)) {
        s.quote = s.quote ? 0 : c;  // not stored
      } else if (s.quote) {
        AppendWord(s.word, c);
      } else if (IsBlank(c) || IsLineEnd(c) || c == '>') {
        s.tag.values.push_back(s.word);
        s.word.clear();
        if (c == '>') {
          s.state = 4;
          consume = false;
        } else {
          s.state = 5;
          s.skipBlanks = true;
        }
      } else {
        AppendWord(s.word, c);
      }
      return 0;
    case 10:  // entity
      Entity(s, c, consume);
      return 0;
    case 12: {  // "<" in a script or style: the text goes on unless its end tag follows
      const std::string& end = s.rawEnd;
      char32_t lower = c < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c;
      if (s.word.size() < end.size() && lower == static_cast<unsigned char>(end[s.word.size()])) {
        s.word += static_cast<char>(lower);
        consume = true;
        if (s.word.size() == end.size()) {
          s.Reset();  // the element's text is dropped
          s.tag.end = true;
          s.word = end.substr(1);
          s.state = 2;
        }
      } else {
        s.text += U'<';
        for (char ch : s.word) s.text += static_cast<char32_t>(static_cast<unsigned char>(ch));
        s.word.clear();
        s.state = 1;
      }
      return 0;
    }
    case 11:  // after a numeric reference: one semicolon is its end
      if (c == ';') consume = true;
      s.state = 1;
      return 0;
    default:
      s.state = 0;
      return 0;
  }
}

void CHTMLTextImport::CloseNumber(HtmlParserState& s) {
  bool any = s.digits > 0;
  unsigned long value = s.number;
  s.numeric = s.hex = false;
  s.number = 0;
  s.digits = 0;
  if (!any) return;
  s.Reset();
  // A number that names no character stands for the replacement character.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
  // 128 to 159 name what they name in code page 1252, as a browser reads them.
  if (value >= 0x80 && value < 0xA0) value = Windows1252Character(static_cast<unsigned char>(value));
  if (IsLineEnd(static_cast<char32_t>(value))) value = ' ';  // white space, as a line break written there
  TextChar(s, static_cast<char32_t>(value), true);
  Insert(s, false);
  s.state = 11;
  s.Reset();
}

// A reference that names nothing the table knows is kept as the text it is, as a
// browser shows it: the characters read for it are not lost.
void CHTMLTextImport::KeepLiteral(HtmlParserState& s, const std::u32string& literal) {
  s.numeric = s.hex = false;
  s.number = 0;
  s.digits = 0;
  s.Reset();
  AppendShown(s, literal);
  s.state = 1;  // the text piece goes on from here
}

void CHTMLTextImport::Entity(HtmlParserState& s, char32_t c, bool& consume) {
  if (s.numeric) {
    if (!s.hex && s.digits == 0 && (c == 'x' || c == 'X')) {
      s.hex = true;  // "&#x": a hexadecimal reference
      s.literal += c;
      consume = true;
      return;
    }
    int d = s.hex ? HexDigit(c) : (c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1);
    if (d >= 0) {
      if (s.number < kNumberCap) s.number = s.number * (s.hex ? 16 : 10) + static_cast<unsigned long>(d);
      ++s.digits;
      s.literal += c;
      consume = true;
      return;
    }
    if (s.digits == 0) {  // "&#" or "&#x" without digits
      KeepLiteral(s, s.literal);
      return;
    }
    CloseNumber(s);
    return;  // state 11 takes c: a semicolon there ends the reference
  }
  if (c == '#' && s.entity.empty()) {
    s.numeric = true;
    s.literal += c;
    consume = true;
    return;
  }
  // A name is read as long as some reference's name goes on with it, and the
  // longest whole name read is the one meant, as a browser reads it: "&notin;"
  // is one reference, "&notit;" is "&not" and the text "it;".
  if ((IsNameChar(c) || c == ';') && IsNamePrefix(s.entity + static_cast<char>(c))) {
    s.entity += static_cast<char>(c);
    s.literal += c;
    consume = true;
    std::u32string named = NamedCharacters(s.entity);
    if (!named.empty()) {
      s.named = named;
      s.namedLength = s.entity.size();
    }
    if (c != ';') return;  // no name goes on past its semicolon
  }
  CloseName(s);
}

// The reference read so far ends: the longest whole name in it stands for its
// characters, and what was read after that name is text; without one, all
// that was read is. A semicolon is part of the name it ends: one after that is
// text.
void CHTMLTextImport::CloseName(HtmlParserState& s) {
  if (s.namedLength == 0) {
    KeepLiteral(s, s.literal);
    return;
  }
  const std::u32string rest = s.literal.substr(1 + s.namedLength);  // after "&" and the name
  std::u32string named = s.named;
  s.Reset();
  for (char32_t ch : named) TextChar(s, IsLineEnd(ch) ? U' ' : ch, true);  // a line break named is white space
  Insert(s, false);
  s.Reset();
  AppendShown(s, rest);
  s.state = 1;
}

void CHTMLTextImport::Insert(HtmlParserState& s, bool isTag) {
  if (isTag) {
    s.tag.values.resize(s.tag.names.size());
    // A blank before a tag that ends no line goes with the text before it (in
    // its language and font), not with what the tag begins.
    if (pendingSpace_ && !EndsLine(s.tag)) {
      pendingSpace_ = false;
      InsertTextPiece(U" ");
      lineHasText_ = true;
      blankLast_ = true;
    }
    InsertTags(s);
    return;
  }
  // A script's or style's text, and the title's, is no document text.
  if (s.inScript || s.text.empty()) return;
  // A blank waiting after the piece stays waiting, though the piece began a
  // new line.
  const bool space = pendingSpace_;
  InsertTextPiece(s.text);
  lineHasText_ = true;
  pendingSpace_ = space;
}

// The page's characters in the document's form. On an 8-bit page (a display
// font's code, or ISCII declared as "Unicode") each byte goes on as it is, and
// a reference to a character beyond 8 bits goes in as Unicode text; on a
// Unicode or Latin page the text becomes ACII, which the sink reads with its
// escapes.
void CHTMLTextImport::InsertTextPiece(const std::u32string& text) {
  if (GetEncoding() != EN_OTHER || IsLatinCharset()) {
    InsertUnicode(text);
    return;
  }
  std::string bytes;
  // A control character is one the document cannot hold on any page.
  auto insert = [this, &bytes] {
    acii::ControlsAsMarks(bytes);
    if (!bytes.empty()) CTextImport::InsertText(bytes.data(), static_cast<int>(bytes.size()));
    bytes.clear();
  };
  for (char32_t c : text) {
    if (c <= 0xFF) {
      if (c != 0) bytes += static_cast<char>(c);
      continue;
    }
    insert();
    InsertACII(UnicodeToACII(std::u32string(1, c)));
  }
  insert();
}
