#include "html_text_import.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "filter_log.h"

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Past the largest code point a reference can name.
constexpr unsigned long kNumberCap = 0x110000;

// Reads the decimal number after key within text[0, limit); 0 when there is none.
unsigned long NumberAfter(const char* text, size_t limit, size_t from, const char* key, size_t* next) {
  std::string view(text, limit);
  size_t k = view.find(key, from);
  if (k == std::string::npos) return 0;
  size_t p = k + std::strlen(key);
  while (p < limit && (text[p] == ' ' || text[p] == '\t')) ++p;
  unsigned long value = 0;
  while (p < limit && text[p] >= '0' && text[p] <= '9') {
    value = value * 10 + static_cast<unsigned long>(text[p] - '0');
    if (value > (1ul << 40)) break;  // no block is that long
    ++p;
  }
  if (next) *next = p;
  return value;
}

}  // namespace

bool IsCFBuffer(const char* text, size_t length, unsigned long* start, unsigned long* end) {
  if (!text) return false;
  // The header comes before the HTML: the keys are looked for there only.
  size_t head = 0;
  while (head < length && text[head] != '<' && text[head] != 0) ++head;
  std::string view(text, head);
  size_t version = view.find("Version:");
  if (version == std::string::npos) return false;
  size_t next = version;
  unsigned long s = NumberAfter(text, head, version, "StartHTML:", &next);
  if (view.find("StartHTML:", version) == std::string::npos) return false;
  unsigned long e = NumberAfter(text, head, next, "EndHTML:", &next);
  if (s == 0 || e == 0) return false;
  if (start) *start = s;
  if (end) *end = e;
  return true;
}

BOOL CHTMLMemDataStore::InitMemStore() {
  const char* data = GetData();
  unsigned long length = GetLength();
  size_t text = data ? strnlen(data, length) : 0;
  unsigned long start = 0, end = 0;
  // The offsets come from another program: they must lie in order within the
  // block's text, or the block is read as plain HTML.
  if (IsCFBuffer(data, text, &start, &end) && start < text && start < end) {
    SetRange(start, std::min<unsigned long>(end, text));
    clipboard_ = true;
  } else {
    SetRange(0, text);
    clipboard_ = false;
  }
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
  char c;
  if (!ReadByte(&c)) return kParseSyntax;
  HtmlParserState s;
  for (;;) {
    bool consume = false;
    if (s.inComment) {
      consume = true;
      if (s.previous[0] == '-' && s.previous[1] == '-' && c == '>') s.inComment = false;
    } else if (s.skipBlanks && (c == ' ' || IsLineEnd(c) || (c == '\t' && s.state != 0 && s.state != 1))) {
      consume = true;
    } else {
      s.skipBlanks = false;
      if (int result = Dispatch(s, c, consume)) return result;
    }
    if (!consume) continue;
    s.previous[0] = s.previous[1];
    s.previous[1] = c;
    if (!ReadByte(&c)) {
      if (s.state == 10) {
        if (s.numeric && s.digits > 0) CloseNumber(s);
        else KeepLiteral(s, s.literal);
      } else if (s.state == 12) {
        s.text += '<' + s.word;  // a script's "<" and what followed it
      }
      Insert(s, false);
      return kParseOk;
    }
  }
}

int CHTMLTextImport::EndTagName(HtmlParserState& s) {
  if (s.word == "!--") {
    s.inComment = true;
    s.skipBlanks = false;
    s.state = 0;
  } else {
    s.tag.name = s.word;
    s.tag.id = LookupHtmlTag(s.word);
  }
  s.word.clear();
  return 0;
}

int CHTMLTextImport::Dispatch(HtmlParserState& s, char c, bool& consume) {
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
        s.literal = "&";
        consume = true;
      } else if (IsLineEnd(c)) {
        s.skipBlanks = true;  // the line break is dropped, and the blanks after it
        consume = true;
      } else {
        consume = true;
        if (c == 0) return 0;  // a zero would end the piece it lands in
        s.text += c;
        if (s.text.size() >= kPieceLimit && static_cast<unsigned char>(c) < 0x80) {
          Insert(s, false);
          s.text.clear();
        }
      }
      return 0;
    case 2:  // tag name
      if (IsQuote(c)) return kParseSyntax;
      if (IsBlank(c)) {
        if (s.word.empty()) return kParseSyntax;
        s.state = 5;
        s.skipBlanks = true;
        consume = true;
        return EndTagName(s);
      }
      if (c == '/') {
        s.tag.end = true;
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
        s.word += c;
        consume = true;
      }
      return 0;
    case 4:  // close
      if (c == '>' && s.tag.id == P_SCRIPT) s.inScript = !s.tag.end;
      if (c == '>') Insert(s, true);
      s.Reset();
      s.state = 0;
      consume = true;
      return 0;
    case 5:  // attribute name
      if (IsQuote(c) && (!s.quote || s.quote == c)) s.quote = s.quote ? 0 : c;
      if (s.quote || IsQuote(c)) {
        s.word += c;  // quotes stay part of the name
        consume = true;
      } else if (c == '>' && s.word.empty()) {
        s.state = 4;
      } else if (IsBlank(c) || c == '=' || IsLineEnd(c) || c == '>') {
        s.tag.names.push_back(s.word);
        s.word.clear();
        s.state = 6;
      } else {
        s.word += c;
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
        s.word += c;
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
        s.word += c;
      }
      return 0;
    case 10:  // entity
      Entity(s, c, consume);
      return 0;
    case 12: {  // "<" in a script: the text goes on unless "</script" follows
      static const char kEnd[] = "/script";
      if (s.word.size() < 7 && std::tolower(static_cast<unsigned char>(c)) == kEnd[s.word.size()]) {
        s.word += c;
        consume = true;
        if (s.word.size() == 7) {
          Insert(s, false);
          s.Reset();
          s.tag.end = true;
          s.word = "script";
          s.state = 2;
        }
      } else {
        s.text += '<' + s.word;
        s.word.clear();
        s.state = 1;
      }
      return 0;
    }
    case 11:  // after an entity: its semicolons vanish
      if (c == ';') {
        consume = true;
      } else {
        s.state = 0;
        s.Reset();
      }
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
  if (value > 0xFF && value <= 0xFFFF && (GetFlushEncoding() == FE_UNICODE || GetFlushEncoding() == FE_UTF8)) {
    // A Unicode page: the character becomes ISCII with its language escape.
    s.text = ConvertUnit(static_cast<unsigned short>(value));
  } else if (value & 0xFF) {
    s.text = std::string(1, static_cast<char>(value & 0xFF));
  }
  Insert(s, false, true);
  s.state = 11;
  s.Reset();
}

// A reference that names nothing the table knows is kept as the text it is, as a
// browser shows it: the characters read for it are not lost.
void CHTMLTextImport::KeepLiteral(HtmlParserState& s, const std::string& literal) {
  s.numeric = s.hex = false;
  s.number = 0;
  s.digits = 0;
  s.Reset();
  s.text = literal;
  s.state = 1;  // the text piece goes on from here
}

void CHTMLTextImport::Entity(HtmlParserState& s, char c, bool& consume) {
  if (s.numeric) {
    if (!s.hex && s.digits == 0 && (c == 'x' || c == 'X')) {
      s.hex = true;  // "&#x": a hexadecimal reference
      s.literal += c;
      consume = true;
      return;
    }
    int d = s.hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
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
    return;  // state 11 takes c: its semicolons vanish
  }
  if (c == '<' || c == '\r' || c == '\n' || IsBlank(c) || c == ';') {
    // No entity name ends here: the characters stand for themselves.
    std::string literal = s.literal;
    if (c == ';') {
      literal += c;
      consume = true;
    }
    KeepLiteral(s, literal);
    return;
  }
  s.text += c;
  s.literal += c;
  consume = true;
  if (const HtmlEntity* e = FindEntityPrefix(s.text)) {
    if (std::strcmp(e->name, "#") == 0) {
      if (s.text == "#") {
        s.numeric = true;
        s.Reset();
      }
    } else {
      s.state = 11;
      s.Reset();
      s.text = std::string(1, static_cast<char>(e->code));
      Insert(s, false, true);
      s.Reset();
    }
  }
}

void CHTMLTextImport::Insert(HtmlParserState& s, bool isTag, bool decoded) {
  if (isTag) {
    s.tag.values.resize(s.tag.names.size());
    InsertTags(s);
    return;
  }
  if (insideHead_ || s.text.empty()) return;
  InsertTextPiece(s.text, decoded);
}

void CHTMLTextImport::InsertTextPiece(const std::string& text, bool decoded) {
  std::string piece = utf8Text_ && !decoded ? UTF82ASCII(text) : text;
  CTextImport::InsertText(piece.data(), static_cast<int>(piece.size()));
}

// Clipboard text is UTF-8: each character stands for its low 8 bits.
std::string CHTMLTextImport::UTF82ASCII(const std::string& text) {
  CAppLSM* manager = Manager();
  if (!manager || text.empty()) return text;
  std::vector<unsigned short> wide(text.size() * 4 + 1, 0);
  int count = 0, consumed = 0;
  manager->UTF82UC(text.data(), 0, static_cast<int>(text.size()) - 1, wide.data(), static_cast<int>(wide.size()),
                   &count, &consumed);
  std::string out;
  for (int i = 0; i < count && wide[static_cast<size_t>(i)] != 0; ++i)
    if (char low = static_cast<char>(wide[static_cast<size_t>(i)] & 0xFF)) out += low;
  return out;
}
