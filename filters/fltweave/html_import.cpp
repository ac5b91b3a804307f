#include "html_import.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "data_store.h"
#include "filter_log.h"
#include "string_helpers.h"
#include "units.h"

namespace {

int Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Attribute names and keyword values compare without case and without the
// blanks around them.
bool Is(const std::string& text, const char* wanted) {
  if (text.empty()) return false;
  int start = 0, end = static_cast<int>(text.size()) - 1;
  return CompareExtra(text.c_str(), &start, &end, wanted, Blank, nullptr, 0, 0) != 0;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string BeforeComma(const std::string& s) { return s.substr(0, s.find(',')); }

struct NamedColor {
  const char* name;
  unsigned char red, green, blue;
};

// "FUCHIA" is spelt so: the name fuchsia matches nothing.
const NamedColor kColors[] = {
    {"BLACK", 0, 0, 0},         {"NAVY", 0, 0, 128},      {"YELLOW", 255, 255, 0},  {"MAROON", 128, 0, 0},
    {"WHITE", 255, 255, 255},   {"OLIVE", 128, 128, 0},   {"TEAL", 0, 128, 128},    {"FUCHIA", 255, 0, 255},
    {"SILVER", 192, 192, 192},  {"AQUA", 0, 255, 255},    {"GRAY", 128, 128, 128},  {"PURPLE", 128, 0, 128},
    {"CYAN", 0, 255, 255},      {"RED", 255, 0, 0},       {"BLUE", 0, 0, 255},      {"LIME", 0, 255, 0},
    {"GREEN", 0, 128, 0},
};

// HTML font sizes 0 to 7 in points.
const float arrfFontSizeMap[8] = {6, 8, 10, 12, 14, 18, 24, 36};

constexpr float kBigPoints = 40, kSmallPoints = 8, kNormalPoints = 10;

}  // namespace

CHTMLImport::CHTMLImport(std::unique_ptr<DATASTORE> store) : CHTMLTextImport(std::move(store)) {
  SetFlushEncoding(FE_DEFAULT);
}

BOOL CHTMLImport::InitImport(CAppLSM* manager, int defaultLanguage, BOOL resetAttributes, ITextImportSink* sink) {
  BOOL ok = CTextImport::InitImport(manager, defaultLanguage, resetAttributes, sink);
  // The clipboard's HTML is UTF-8 by the format's definition.
  if (ok && Store().GetType() == DATASTORE::kMemoryStore &&
      static_cast<CHTMLMemDataStore&>(Store()).IsClipboardBlock()) {
    SetEncoding(EN_UTF8);
    SetFlushEncoding(FE_UTF8);
    SetInputIsFontCode(0);
  }
  return ok;
}

int CHTMLImport::Go() {
  FLT_LOG(Log(), "CHTMLImport::Go started");
  RequireSink("CHTMLImport::Go: the import was not initialised");
  try {
    InitDefaultFont();
    int result = RunParser();
    FLT_LOG(Log(), "CHTMLImport::Go over");
    return result;
  } catch (...) {
    FLT_LOG(Log(), "CHTMLImport::Go exception");
    throw;
  }
}

std::string CHTMLImport::GetErrorMessage(int code, const std::string& document) {
  if (code != kParseSyntax) return "An unknown error has occurred";
  return document + " is not a HTML document or \rThe data in " + document + " may be corrupted";
}

int CHTMLImport::ParseHTML() {
  int result = CHTMLTextImport::ParseHTML();
  if (result == kParseOk) return kParseOk;
  std::string document = "The document";
  if (Store().GetType() == DATASTORE::kFileStore) document = static_cast<CFileDataStore&>(Store()).GetFileName();
  throw CFilterException(GetErrorMessage(result, document).c_str(), result);
}

void CHTMLImport::Attribute(int code, int value) { ChangeAttribute(code, value); }

bool CHTMLImport::EmptySourceIsPage() {
  return MarkFound() || (Store().GetType() == DATASTORE::kMemoryStore &&
                         static_cast<CHTMLMemDataStore&>(Store()).IsClipboardBlock());
}

// Text ends the head when the page did not (as a browser reads it), and comes
// on the line a line break or a block's edge before it has begun.
void CHTMLImport::InsertTextPiece(const std::u32string& text) {
  insideHead_ = false;
  if (breakPending_) {
    breakPending_ = false;
    BreakLine(pendingBreak_);
  } else if (blockEdgePending_) {
    blockEdgePending_ = false;
    InsertNewPara();
  }
  swallowFirstParagraph_ = false;  // a break after text is no first break
  lineHolds_ = true;
  bodyBegun_ = true;
  CHTMLTextImport::InsertTextPiece(text);
}

void CHTMLImport::InsertNewPara() {
  if (swallowFirstParagraph_) {
    swallowFirstParagraph_ = false;
    return;
  }
  CTextImport::InsertNewPara();
  ParagraphBegan();
  lineHolds_ = false;
  if (directoryChanged_) {
    for (; directoryApplied_ < directoryWanted_; ++directoryApplied_) Attribute(IA_DIRECTORY_MORE, 0);
    for (; directoryApplied_ > directoryWanted_; --directoryApplied_) Attribute(IA_DIRECTORY_LESS, 0);
    directoryChanged_ = false;
  }
}

void CHTMLImport::HeadingStart(const HtmlTagRecord& tag, int steps) {
  for (int i = 0; i < steps; ++i) Attribute(IA_HEADING_STEP_ON, 0);
  SetParaAttr(tag);
  InsertNewPara();
  Attribute(IA_HEADING_PARA, 0);
  Attribute(IA_BOLD, 0);
}

void CHTMLImport::HeadingEnd(int steps) {
  for (int i = 0; i < steps; ++i) Attribute(IA_HEADING_STEP_OFF, 0);
  Attribute(IA_ALIGN_LEFT, 0);
  InsertNewPara();
  Attribute(IA_HEADING_PARA, 0);
  Attribute(IA_BOLD, 1);
}

// A line break ends a line only when something follows it on the next: as in a
// browser, a "<br>" that closes a block's text (another line break, text, or
// the end of a block and text after it come next) breaks a line, while one
// right before a tag that starts a paragraph itself, or at the page's end,
// adds no empty line. So "<p><br></p>", which keeps a blank paragraph's height
// in a browser, is read back as one empty paragraph.
void CHTMLImport::BreakLine(const HtmlTagRecord& tag) {
  Attribute(IA_LIST_ITEM, 1);
  InsertNewPara();
  SetParaAttr(tag);
}

void CHTMLImport::LineBreak(const HtmlTagRecord& tag) {
  if (breakPending_) BreakLine(pendingBreak_);
  breakPending_ = true;
  pendingBreak_ = tag;
  ParagraphBegan();  // blanks after it begin no word
  lineHolds_ = true;  // the line it ends is a line, though empty
}

void CHTMLImport::PreformattedBreak() { LineBreak(HtmlTagRecord()); }

namespace {

// Elements a browser lays out as blocks (and a list with its options): the
// edge of one (its start or its end) ends the line the text before it is on.
bool IsBlockElement(const std::string& lowerName) {
  static const char* const kBlocks[] = {
      "address", "article", "aside",  "blockquote", "caption", "center",  "dd",     "details", "dialog",
      "dir",     "div",     "dl",     "dt",         "fieldset", "figcaption", "figure", "footer", "form",
      "frameset", "h1",     "h2",     "h3",         "h4",      "h5",      "h6",     "header",  "hgroup",
      "hr",      "legend",  "li",     "listing",    "main",    "menu",    "nav",    "noframes", "ol",
      "p",       "plaintext", "pre",  "section",    "summary", "table",   "tbody",  "td",      "tfoot",
      "th",      "thead",   "tr",     "ul",         "xmp"};
  for (const char* name : kBlocks)
    if (lowerName == name) return true;
  // A list's options are texts of their own, each on a line of its own as a
  // browser's text of the page (innerText) gives them and a list box shows
  // them, never one word run together.
  return lowerName == "select" || lowerName == "option" || lowerName == "optgroup";
}

// Elements whose text keeps its blanks and line breaks.
bool IsPreformatted(const std::string& lowerName) {
  return lowerName == "pre" || lowerName == "listing" || lowerName == "plaintext" || lowerName == "xmp";
}

// What a page's head may hold; any other element begins the body.
bool BelongsInHead(const std::string& lowerName) {
  static const char* const kHead[] = {"base", "basefont", "bgsound", "head",  "html",    "link",
                                      "meta", "noscript", "script",  "style", "template", "title"};
  for (const char* name : kHead)
    if (lowerName == name) return true;
  return lowerName.empty() || lowerName[0] == '!' || lowerName[0] == '?';
}

}  // namespace

// The end of the body (and of the page) ends the last line too.
bool CHTMLImport::EndsLine(const HtmlTagRecord& tag) {
  const std::string name = Lower(tag.name);
  return tag.id == P_LINEBREAK || IsBlockElement(name) || (tag.end && (name == "body" || name == "html"));
}

// The edge of a block: the line the text before it is on ends, and what
// follows begins a new one when there is any (a line break right before the
// edge adds no empty line).
void CHTMLImport::BlockEdge() {
  ParagraphBegan();  // blanks after the edge begin no word either
  breakPending_ = false;
  if (lineHolds_) blockEdgePending_ = true;
}

int CHTMLImport::InsertTags(HtmlParserState& state) {
  if (state.inScript) return 0;
  const HtmlTagRecord& tag = state.tag;
  m_nTag = tag.id;
  bool end = tag.end;
  const std::string name = Lower(tag.name);
  try {
    if (insideHead_ && !end && !BelongsInHead(name)) insideHead_ = false;  // a page may leave out "</head>"
    // The tags that make their break themselves take over one waiting.
    const bool heading = tag.id >= P_HEADER_1 && tag.id <= P_HEADER_6;
    const bool ownBreak = heading || tag.id == P_CENTER ||
                          (!end && (tag.id == P_PARAGRAPH || tag.id == P_TABLE_DATA || tag.id == P_DIVISION ||
                                    tag.id == P_LIST_ITEM));
    if (ownBreak) {
      breakPending_ = false;
      blockEdgePending_ = false;
      LineEnded();
    } else if (EndsLine(tag) && tag.id != P_LINEBREAK) {
      BlockEdge();
    }
    if (IsPreformatted(name)) SetPreformatted(!end);
    switch (tag.id) {
      case P_HEADER_1:
      case P_HEADER_2:
      case P_HEADER_3:
      case P_HEADER_4:
      case P_HEADER_5:
      case P_HEADER_6: {
        int steps = tag.id <= P_HEADER_2 ? 3 : tag.id <= P_HEADER_4 ? 2 : 1;
        if (end) HeadingEnd(steps);
        else HeadingStart(tag, steps);
        break;
      }
      case P_LINEBREAK:
        LineBreak(tag);  // "</br>" too, as a browser reads it
        break;
      case P_PARAGRAPH:
      case P_TABLE_DATA:
      case P_DIVISION:
        if (!end) {
          Attribute(IA_LIST_ITEM, 1);
          InsertNewPara();
          SetParaAttr(tag);
        }
        break;
      case P_LIST_ITEM:
        if (!end) {
          Attribute(IA_LIST_ITEM, 0);
          InsertNewPara();
        }
        break;
      case P_DIRECTORY:
        directoryChanged_ = true;
        if (!end) ++directoryWanted_;
        else if (directoryWanted_ > 0) --directoryWanted_;
        break;
      case P_CENTER:
        InsertNewPara();
        Attribute(end ? IA_ALIGN_LEFT : IA_ALIGN_CENTER, 0);
        break;
      case P_HEAD:
        // A head opened once the body has begun is none.
        if (end) insideHead_ = false;
        else if (!bodyBegun_) insideHead_ = true;
        break;
      case P_META:
        if (!end) ParseMetaData(tag);
        break;
      case P_BASE:
        SetHLinkBaseAddress(tag);
        break;
      case P_ANCHOR:
        if (end) SetHyperlink();
        else RememberHyperlink(tag);
        break;
      case P_FONT:
        if (end) SetDefaultFont();
        else SetFontAttr(tag);
        break;
      case P_BASEFONT:
        if (end) {
          SetDefaultFont();
        } else {
          SetBaseFont(tag);
          SetFontAttr(tag);
        }
        break;
      case P_BIG:
        SendPoints(end ? kNormalPoints : kBigPoints);
        break;
      case P_SMALL:
        SendPoints(end ? kNormalPoints : kSmallPoints);
        break;
      case P_BOLD:
      case P_ITALIC:
      case P_UNDERLINE:
        SetCharAttributes(tag.id, end);
        break;
      default:
        break;
    }
    if (!insideHead_ && !BelongsInHead(name)) bodyBegun_ = true;
  } catch (...) {
    FLT_LOG(Log(), "CHTMLImport::InsertTags exception");
    throw;
  }
  return 0;
}

void CHTMLImport::SetParaAttr(const HtmlTagRecord& tag) {
  bool aligned = false;
  for (size_t i = 0; i < tag.names.size(); ++i) {
    if (!Is(tag.names[i], "ALIGN") || tag.values[i].empty()) continue;
    aligned = true;
    const std::string& v = tag.values[i];
    if (Is(v, "CENTER")) Attribute(IA_ALIGN_CENTER, 0);
    else if (Is(v, "RIGHT")) Attribute(IA_ALIGN_RIGHT, 0);
    else if (Is(v, "LEFT")) Attribute(IA_ALIGN_LEFT, 0);
    else if (Is(v, "JUSTIFY")) Attribute(IA_ALIGN_JUSTIFY, 0);
  }
  if (!aligned) Attribute(IA_ALIGN_LEFT, 0);
}

// The page's charset: "unicode" text goes to the sink with its escapes read,
// "utf-8" is decoded from then on. A byte-order mark already found outranks it.
void CHTMLImport::ParseMetaData(const HtmlTagRecord& tag) {
  for (size_t i = 0; i < tag.names.size(); ++i) {
    std::string value = Lower(tag.values[i]);
    std::string declared;
    if (Is(tag.names[i], "Content")) {
      size_t at = value.find("charset");
      if (at == std::string::npos) continue;
      declared = value.substr(at + 7);
    } else if (Is(tag.names[i], "charset")) {  // the short form of the declaration
      declared = value;
    } else {
      continue;
    }
    if (GetEncoding() != EN_OTHER || !InputIsFontCode()) continue;
    // What is pending was read in the code before the declaration.
    auto declares = [&declared](const char* name) { return declared.find(name) != std::string::npos; };
    if (declares("unicode") || declares("utf-16")) {
      FlushBuffer();
      SetInputIsFontCode(0);
      SetFlushEncoding(FE_UNICODE);
    } else if (declares("utf-8") || declares("utf8")) {
      FlushBuffer();
      SetEncoding(EN_UTF8);
      SetFlushEncoding(FE_UTF8);
      SetInputIsFontCode(0);
    } else if (declares("iso-8859-1") || declares("windows-1252") || declares("latin1") || declares("cp1252") ||
               declares("us-ascii") || declares("iso8859-1") || declares("iso-8859-15")) {
      FlushBuffer();
      SetLatinCharset(true);
      SetFlushEncoding(FE_UTF8);
      SetInputIsFontCode(0);
    } else if (!declares("x-user-defined") && declared.find_first_not_of(" \t\"';=") != std::string::npos) {
      // A code this filter has no table for: its ASCII is read, each other
      // byte is a character the document cannot hold.
      FlushBuffer();
      SetLatinCharset(false);
      SetFlushEncoding(FE_UTF8);
      SetInputIsFontCode(0);
    }
  }
}

void CHTMLImport::SetHLinkBaseAddress(const HtmlTagRecord& tag) {
  for (size_t i = 0; i < tag.names.size(); ++i) {
    if (Is(tag.names[i], "HREF")) {
      baseAddress_ = tag.values[i];
      return;
    }
  }
}

bool CHTMLImport::IsLinkText(const std::string& text) {
  size_t p = text.find_first_not_of(" \t\r\n");
  if (p == std::string::npos) return false;
  if (text[p] == '"') ++p;
  std::string rest = text.substr(p);
  for (const char* prefix : {"http://", "www.", "ftp://", "gopher://", "file://", "mailto:", "SMTP:"})
    if (strncasecmp(rest.c_str(), prefix, std::strlen(prefix)) == 0) return true;
  if (rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && rest[2] == '\\')
    return true;
  if (rest.compare(0, 2, "\\\\") == 0) return true;
  std::string word = rest.substr(0, rest.find_first_of(" \t\r\n"));
  size_t at = word.find('@');
  return at != std::string::npos && at > 0 && at + 1 < word.size();
}

void CHTMLImport::RememberHyperlink(const HtmlTagRecord& tag) {
  if (anchorOpen_) SetHyperlink();
  for (size_t i = 0; i < tag.names.size(); ++i) {
    if (!Is(tag.names[i], "HREF")) continue;
    const std::string& value = tag.values[i];
    if (value.empty()) return;
    std::string target = value;
    if (!IsLinkText(target) && !baseAddress_.empty()) target = baseAddress_ + value;
    if (IsLinkText(target)) {
      FlushBuffer();
      anchorOpen_ = true;
      anchorTarget_ = target;
      anchorStart_ = CharsInserted();
    }
    return;
  }
}

// An anchor becomes a hyperlink when it closes, over the characters inserted
// while it was open; an anchor over no text is dropped.
void CHTMLImport::SetHyperlink() {
  if (!anchorOpen_) return;
  anchorOpen_ = false;
  FlushBuffer();
  unsigned long end = CharsInserted();
  if (end > anchorStart_)
    CTextImport::SetHyperlink(anchorTarget_.c_str(), static_cast<int>(end - anchorStart_), static_cast<int>(end));
}

// ---- character formatting --------------------------------------------------------

void CHTMLImport::InitDefaultFont() {
  m_szDefaultFont = "Times New Roman";
  defaultSize_ = "3";
  defaultColor_ = "#000000";
  Attribute(IA_LANGUAGE, 0);
  SetDefaultFont();
}

void CHTMLImport::SetDefaultFont() {
  CTextImport::SetFont(m_szDefaultFont.c_str(), Manager());
  SetFontSize(defaultSize_);
  Attribute(IA_COLOR, static_cast<int>(ConvertColorHtmlToCOLORREF(defaultColor_)));
}

// A base font's size is kept as the HTML size it names, so that restoring the
// defaults sets that size again.
void CHTMLImport::SetBaseFont(const HtmlTagRecord& tag) {
  for (size_t i = 0; i < tag.names.size(); ++i) {
    const std::string& v = tag.values[i];
    if (Is(tag.names[i], "FACE")) {
      if (!v.empty()) m_szDefaultFont = BeforeComma(v);
    } else if (Is(tag.names[i], "SIZE")) {
      if (!v.empty() && v[0] >= '1' && v[0] <= '7') defaultSize_ = v.substr(0, 1);
    } else if (Is(tag.names[i], "COLOR")) {
      if (!v.empty()) defaultColor_ = v;
    } else {
      FLT_LOG(Log(), "New Base Font Attribute???");
    }
  }
}

void CHTMLImport::SetFontAttr(const HtmlTagRecord& tag) {
  for (size_t i = 0; i < tag.names.size(); ++i) {
    const std::string& n = tag.names[i];
    const std::string& v = tag.values[i];
    if (Is(n, "FACE")) OnFontName(v);
    else if (Is(n, "SIZE")) SetFontSize(v);
    else if (Is(n, "COLOR")) OnFontColor(v);
    else if (Is(n, "Style")) ImportInlineStyle(v);
    else if (Is(n, "LANGUAGE")) OnFontLanguage(v);
  }
}

void CHTMLImport::OnFontName(const std::string& face) {
  if (face.empty()) return;
  currentFace_ = BeforeComma(face);
  CTextImport::SetFont(currentFace_.c_str(), Manager());
}

float CHTMLImport::ConvertFontSizeHtmlToPoints(int size) { return arrfFontSizeMap[std::clamp(size, 0, 7)]; }

void CHTMLImport::SendPoints(float points) {
  // Sizes travel in twips.
  Attribute(IA_FONT_SIZE, static_cast<int>(ToTwips(points, kUnitPoints) + 0.5f));
}

void CHTMLImport::SetFontSize(const std::string& text) {
  if (text.empty()) return;
  int size;
  if (text[0] == '+' || text[0] == '-') {
    if (text.size() < 2 || text[1] < '0' || text[1] > '4') return;
    size = text[0] == '+' ? 3 + (text[1] - '0') : 3 - (text[1] - '0');
  } else if (text[0] >= '1' && text[0] <= '7') {
    size = text[0] - '0';
  } else {
    return;
  }
  SendPoints(ConvertFontSizeHtmlToPoints(size));
}

void CHTMLImport::OnFontColor(const std::string& text) {
  if (!text.empty()) Attribute(IA_COLOR, static_cast<int>(ConvertColorHtmlToCOLORREF(text)));
}

void CHTMLImport::OnFontLanguage(const std::string& name) {
  if (name.empty()) return;
  int id = GetLanguage(name.c_str(), Manager());
  if (id >= 0 && id <= 13) Attribute(IA_LANGUAGE, id);
}

// The first family of an inline style's font-family, as CSS writes it: quoted
// (with its escapes) or bare up to a comma or ";".
void CHTMLImport::ImportInlineStyle(const std::string& style) {
  std::string lower = Lower(style);
  size_t at = lower.find("font-family:");
  if (at == std::string::npos) return;
  size_t p = at + 12;
  while (p < style.size() && Blank(style[p])) ++p;
  std::string face;
  if (p < style.size() && (style[p] == '"' || style[p] == '\'')) {
    const char quote = style[p++];
    while (p < style.size() && style[p] != quote) {
      if (style[p] != '\\' || p + 1 >= style.size()) {
        face += style[p++];
        continue;
      }
      ++p;
      unsigned long code = 0;
      int digits = 0;
      while (p < style.size() && digits < 6 && std::isxdigit(static_cast<unsigned char>(style[p]))) {
        code = code * 16 + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(style[p]))
                                                          ? style[p] - '0'
                                                          : std::tolower(static_cast<unsigned char>(style[p])) - 'a' + 10);
        ++p, ++digits;
      }
      if (digits == 0) {
        face += style[p++];
      } else {
        if (p < style.size() && Blank(style[p])) ++p;  // the blank that ends a hexadecimal escape
        if (code > 0 && code < 0x100) face += static_cast<char>(code);
      }
    }
  } else {
    face = style.substr(p, style.find_first_of(";,", p) - p);
    while (!face.empty() && Blank(face.back())) face.pop_back();
  }
  if (face.empty()) return;
  currentFace_ = face;
  CTextImport::SetFont(currentFace_.c_str(), Manager());
}

void CHTMLImport::SetCharAttributes(int id, bool end) {
  int code = id == P_BOLD ? IA_BOLD : id == P_ITALIC ? IA_ITALIC : IA_UNDERLINE;
  Attribute(code, end ? 1 : 0);
}

bool CHTMLImport::IsPredefinedHTMLColor(const std::string& name, DWORD* color) {
  for (const NamedColor& c : kColors) {
    if (strcasecmp(c.name, name.c_str()) == 0) {
      if (color) *color = c.red | (c.green << 8) | (static_cast<DWORD>(c.blue) << 16);
      return true;
    }
  }
  return false;
}

DWORD CHTMLImport::ConvertColorHtmlToCOLORREF(const std::string& text) {
  DWORD color = 0;
  if (IsPredefinedHTMLColor(text, &color)) return color;
  std::string digits = Lower(text[0] == '#' ? text.substr(1) : text);
  size_t per = std::min<size_t>((digits.size() + 2) / 3, 4);
  unsigned parts[3] = {0, 0, 0};
  size_t at = 0;
  for (unsigned& part : parts) {
    for (size_t k = 0; k < per; ++k, ++at) {
      int d = 0;  // a digit past the end counts as 0
      if (at < digits.size()) {
        char c = digits[at];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return 0;
      }
      part = part * 16 + static_cast<unsigned>(d);
    }
  }
  return (parts[0] & 0xFF) | ((parts[1] & 0xFF) << 8) | ((parts[2] & 0xFF) << 16);
}
