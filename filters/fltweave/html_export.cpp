#include "html_export.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bitmap_file.h"
#include "common/file_helpers.h"
#include "dynamic_fonts.h"
#include "engine/app_lsm.h"
#include "filter_log.h"
#include "platform/dialog.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/utf8.h"

namespace {

// The generator the pages name (the clipboard page too).
constexpr const char* kGenerator = "Tarvo HTML creator";
// Every page is read in standards mode.
constexpr const char* kDoctype = "<!DOCTYPE html>";
constexpr const char* kClipboardPageHead =
    "<!DOCTYPE html><html><head><meta name=\"GENERATOR\" content=\"Tarvo HTML creator\"><meta charset=\"utf-8\">"
    "<title>the html clipboard</title></head>\r\n<body>\r\n";
constexpr const char* kStartMarker = "<!--StartFragment-->\r\n";
constexpr const char* kEndMarker = "\r\n<!--EndFragment-->\r\n";
constexpr const char* kClipboardPageEnd = "</body>\r\n</html>";
constexpr const char* kPageEnd = "\r\n</body>\r\n</html>";

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  return strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

std::string Latin1ToUTF8(const std::string& text) {
  std::string out;
  for (char ch : text) platform::utf8::Append(out, static_cast<unsigned char>(ch));
  return out;
}

}  // namespace

const char CHTMLExport::kClipboardHeader[] =
    "Version:1.0\r\nStartHTML:0000000124\r\nEndHTML:0000000124\r\nStartFragment:0000000124\r\n"
    "EndFragment:0000000124\r\n";

CHTMLExport::eRow CHTMLExport::Row() const {
  const _tagFILEOPEN_INFO& i = Info();
  if (i.eCharset == EC_UNICODE_LE && i.nCharsetVariant == 0) return ROW_UNICODE;
  if (i.eCharset == EC_8BIT && i.nCharsetVariant == 1) return ROW_UTF8;
  if (i.eCharset == EC_8BIT && i.nCharsetVariant == 2) return ROW_8BIT;
  return ROW_WIDE_8BIT;
}

// The charset a browser reads the bytes by: display-font code is the font's
// own 8-bit code (browsers read x-user-defined as windows-1252, which maps
// every byte to the character the font draws for it).
const char* CHTMLExport::Charset() const {
  switch (Row()) {
    case ROW_UNICODE: return "UTF-16";
    case ROW_UTF8: return "UTF-8";
    case ROW_8BIT: return "x-user-defined";
    default: return Info().eCharset == EC_UNICODE_BE ? "UTF-16BE" : "UTF-16LE";
  }
}

void CHTMLExport::Put(const std::string& text) {
  // A blank held back at the end of a text goes before the markup that follows
  // it on its line (see WriteText).
  const std::string s = heldBlank_ ? " " + text : text;
  heldBlank_ = false;
  eRow row = Row();
  if (row == ROW_UTF8 || row == ROW_8BIT) {
    WriteSignature();
    WriteBytes(s.data(), static_cast<int>(s.size()));
    return;
  }
  WriteSignature();
  const bool swap = Info().eCharset == EC_UNICODE_BE;
  std::vector<unsigned short> units;
  units.reserve(s.size());
  for (char c : s) {
    auto u = static_cast<unsigned short>(static_cast<unsigned char>(c));
    units.push_back(swap ? static_cast<unsigned short>(u << 8) : u);
  }
  if (!units.empty()) WriteWide(units.data(), static_cast<int>(units.size()));
}

// The page's title: the document's name, not the folders it lies in.
std::string CHTMLExport::Title() const {
  std::string name = FileName();
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string CHTMLExport::CssString(const std::string& value) {
  // A family name of plain words needs no quotes (and is written as it always was).
  bool plain = !value.empty();
  bool wordStart = true;
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (wordStart && !std::isalpha(c)) plain = false;
    if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_') plain = false;
    wordStart = c == ' ';
  }
  if (plain && value.back() != ' ') return value;
  std::string out = "\"";
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\%x ", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string CHTMLExport::UrlEncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/\\:", c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool CHTMLExport::IsSafeLinkTarget(const std::string& target) {
  // The scheme as a browser finds it: control characters and blanks around
  // and inside it do not count.
  std::string scheme;
  for (char ch : target) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20) continue;
    if (std::isalnum(c) || c == '+' || c == '-' || c == '.') {
      scheme += static_cast<char>(std::tolower(c));
      continue;
    }
    if (c != ':') return true;  // no scheme: a relative address
    break;
  }
  if (scheme.size() == target.size() || target.find(':') == std::string::npos) return true;
  if (scheme.size() == 1) return true;  // a drive letter
  for (const char* safe : {"http", "https", "ftp", "mailto", "file", "news", "gopher"})
    if (scheme == safe) return true;
  return false;
}

BOOL CHTMLExport::NeedsFC() { return Row() == ROW_UNICODE || Row() == ROW_UTF8 ? 0 : 1; }

std::string CHTMLExport::EscapeValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// A browser shows no blank at a line's start or end and folds a run of them
// into one: a blank there, or after a blank, is written as a no-break space,
// which the import reads back as the blank it was. A blank that ends a text
// is held back until it is known whether more of the line follows.
std::string CHTMLExport::EscapeText(const char* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == ' ') {
      const bool folded = lineStart_ || lastBlank_;
      out += folded ? "&nbsp;" : " ";
      lastBlank_ = true;
      lineStart_ = false;
      if (!folded && i + 1 == length) {
        out.pop_back();
        heldBlank_ = true;
      }
      continue;
    }
    lastBlank_ = lineStart_ = false;
    switch (c) {
      case '\t': out += "&#9;"; break;
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string CHTMLExport::ReplaceSpecialChars(const char* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    switch (c) {
      case '\t': out += "&#9;"; break;
      case ' ': out += i > 0 && text[i - 1] == ' ' ? "&nbsp;" : " "; break;
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

int CHTMLExport::HtmlSize(float points) {
  const float limits[] = {10, 12, 14, 18, 24, 36};
  int size = 1;
  for (float limit : limits)
    if (points > limit - 0.001f) ++size;
  return size;
}

BOOL CHTMLExport::InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) {
  FLT_LOG(Log(), "CHTMLExport::InitExport started");
  // A file that cannot be created is reported, not taken for written.
  if (!CTextExport::InitExport(info, manager)) return 0;
  if (!Info().bComplete && (Row() == ROW_UTF8 || (Row() == ROW_8BIT && IsMemoryOutput()))) {
    // A fragment has no head to say how its bytes are read: it says so itself,
    // the display font's code handed out in memory too (a reader would take
    // its bytes for text).
    Put(Row() == ROW_UTF8 ? "<meta charset=\"utf-8\">" : "<meta charset=\"x-user-defined\">");
  } else if (IsMemoryOutput()) {
    if (Info().bComplete) WriteMemHeader();
  } else if (!Info().bUseDynamicFont && Info().bComplete) {
    Put(std::string(kDoctype) + "\r\n<html>\r\n<head>\r\n<meta name=\"GENERATOR\" content=\"" + kGenerator +
        "\">\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + Charset() + "\">\r\n<title>" +
        EscapeValue(Title()) + "</title>\r\n</head>\r\n<body>");
  }
  WriteNewPara();
  FLT_LOG(Log(), "CHTMLExport::InitExport over");
  return 1;
}

BOOL CHTMLExport::UnInitExport(int abandon) {
  if (finished_) return 1;
  finished_ = true;
  FLT_LOG(Log(), "CHTMLExport::UnInitExport started");
  // A paragraph still pending is written, empty, and every element is closed.
  OpenPendingParagraph();
  EndBlankParagraph();
  if (linkOpen_) WriteHyperLink(0, nullptr);
  ClosePara();
  if (Info().bComplete && !abandon) {
    if (IsMemoryOutput()) DoUnInitMemExport();
    else Put(kPageEnd);
  }
  return CTextExport::UnInitExport(abandon);
}

// ---- output ----------------------------------------------------------------------

int CHTMLExport::Write(const char* bytes, int count) {
  if (!bytes || count <= 0) return 0;
  eRow row = Row();
  if (row == ROW_8BIT) return WriteBytes(bytes, count);
  // The other rows are written as Unicode, line by line; the line feeds are not
  // written.
  bool swap = Info().eCharset == EC_UNICODE_BE;
  int at = 0;
  while (at <= count) {
    int end = at;
    while (end < count && bytes[end] != '\n') ++end;
    int n = end - at;
    std::vector<unsigned short> units;
    if (n > 0) {
      units.assign(static_cast<size_t>(n) * 4 + 8, 0);
      int made = 0;
      if (Manager()) {
        Manager()->SC2UC(bytes + at, 0, n - 1, units.data(), static_cast<int>(units.size()), &made, swap, languageId_);
        if (made >= static_cast<int>(units.size())) made = 0;  // it would not fit: nothing of it
      } else {  // no manager: each byte stands for itself
        for (int i = 0; i < n; ++i) {
          auto u = static_cast<unsigned short>(static_cast<unsigned char>(bytes[at + i]));
          units[static_cast<size_t>(made++)] = swap ? static_cast<unsigned short>(u << 8) : u;
        }
      }
      units.resize(static_cast<size_t>(made));
    }
    WriteSignature();
    if (!units.empty()) {
      if (row == ROW_UTF8) {
        std::vector<char> utf8(units.size() * 3 + 1, 0);
        int length = 0;
        if (Manager()) {
          Manager()->UC2UTF8(units.data(), 0, static_cast<int>(units.size()) - 1, utf8.data(),
                             static_cast<int>(utf8.size()), &length);
        }
        WriteBytes(utf8.data(), length);
      } else {
        WriteWide(units.data(), static_cast<int>(units.size()));
      }
    }
    if (end >= count) break;
    at = end + 1;
  }
  return count;
}

// ---- paragraphs ------------------------------------------------------------------

void CHTMLExport::StartPara() {
  Put("\r\n<p");
  fontBlockOpen_ = false;
  paragraphStarted_ = true;
  paragraphOpen_ = true;
  fontAttrChanged_ = true;
}

// Elements close in the reverse order of their opening.
void CHTMLExport::CloseFontBlock() {
  if (!fontBlockOpen_) return;
  Put("</span></font>");
  fontBlockOpen_ = false;
}

void CHTMLExport::ClosePara() {
  if (heldBlank_) {
    heldBlank_ = false;
    Put("&nbsp;");  // the blank at the line's end
  }
  CloseFontBlock();
  if (paragraphOpen_) Put("</p>");
  paragraphOpen_ = false;
}

// A browser gives a paragraph without text no height: a blank one holds a
// line break, which the import reads back as nothing.
void CHTMLExport::EndBlankParagraph() {
  if (blankParagraph_) Put("<br>");
  blankParagraph_ = false;
}

void CHTMLExport::OpenPendingParagraph() {
  if (!paragraphPending_) return;
  EndBlankParagraph();
  auto startAligned = [this] {
    ClosePara();
    StartPara();
    switch (alignment_) {
      case 1: Put(" align=\"right\">"); break;
      case 2: Put(" align=\"center\">"); break;
      case 3:
      case 4: Put(" align=\"justify\">"); break;
      default: Put(">"); break;
    }
  };
  if (bullets_) {
    if (alignment_ != 0) startAligned();
    Put("<li>");
  } else {
    startAligned();
  }
  lineStart_ = true;
  lastBlank_ = false;
  paragraphPending_ = false;
  blankParagraph_ = true;
}

// A paragraph that got no text is still written, so that an empty paragraph
// comes back as one.
void CHTMLExport::WriteNewPara() {
  if (paragraphPending_) OpenPendingParagraph();
  if (indentChanged_) WriteIndent();
  paragraphPending_ = true;
}

void CHTMLExport::WriteParaIndent(float indent) {
  if (std::fabs(indent - indentWanted_) < 0.001f) return;
  indentWanted_ = indent;
  indentChanged_ = true;
}

void CHTMLExport::WriteIndent() {
  float wanted = indentWanted_ < 0 ? 0 : indentWanted_;
  float difference = wanted - indentWritten_;
  int n = std::fabs(difference) < 0.001f ? 0 : static_cast<int>(difference * 4);
  for (int i = 0; i < n; ++i) Put("<dir>");
  for (int i = 0; i < -n; ++i) Put("</dir>");
  indentWritten_ = wanted;
  indentChanged_ = false;
}

// ---- character attributes ---------------------------------------------------------

void CHTMLExport::WriteColor(DWORD rgb) {
  OpenPendingParagraph();
  // Black is never written.
  color_ = rgb == 0 ? -1 : static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  fontAttrChanged_ = true;
}

void CHTMLExport::WriteFont(const char* face) {
  OpenPendingParagraph();
  face_ = face ? face : "";
  if (Info().bUseDynamicFont && Manager() && StartsWithNoCase(face_, "DARO")) {
    for (const std::string& u : unsupported_) {
      if (strcasecmp(u.c_str(), face_.c_str()) != 0) continue;
      if (const char* d = Manager()->GetDefaultFont(Manager()->GetScriptOfFont(u.c_str()))) face_ = d;
      break;
    }
  }
  fontAttrChanged_ = true;
}

void CHTMLExport::WriteSize(float points) {
  OpenPendingParagraph();
  points_ = points;
  size_ = HtmlSize(points);
  fontAttrChanged_ = true;
}

void CHTMLExport::WriteLanguage(const char* name) {
  OpenPendingParagraph();
  language_ = name && strcasecmp(name, "English") != 0 ? name : "";
  fontAttrChanged_ = true;
}

void CHTMLExport::WriteLanguageID(int language) {
  OpenPendingParagraph();
  languageId_ = language;
}

// A style or link element around text holds the font block, never crosses it.
void CHTMLExport::EndFontBlockHere() {
  if (!fontBlockOpen_) return;
  CloseFontBlock();
  fontAttrChanged_ = true;
}

void CHTMLExport::Style(BOOL on, bool& open, const char* tag) {
  OpenPendingParagraph();
  EndFontBlockHere();
  if (on) {
    Put(std::string("<") + tag + ">");
    open = true;
  } else if (open) {
    Put(std::string("</") + tag + ">");
    open = false;
  }
}

// A target a browser would run (javascript:, data: and the like) makes no link:
// the text goes out without it.
void CHTMLExport::WriteHyperLink(BOOL on, const char* target) {
  OpenPendingParagraph();
  EndFontBlockHere();
  if (on) {
    if (linkOpen_) Put("</a>");
    linkOpen_ = target && IsSafeLinkTarget(target);
    if (linkOpen_) Put("<a href=\"" + EscapeValue(target) + "\">");
  } else if (linkOpen_) {
    Put("</a>");
    linkOpen_ = false;
  }
}

std::string CHTMLExport::GetFontAttributes() {
  if (!fontAttrChanged_) return {};
  std::string tags;
  if (fontBlockOpen_) tags += "</span></font>";
  tags += "<font";
  if (!face_.empty()) tags += " face=\"" + EscapeValue(face_) + "\"";
  if (!language_.empty()) tags += " language=\"" + EscapeValue(language_) + "\"";
  char number[64];
  if (size_ != 0) {
    std::snprintf(number, sizeof number, " size=%d", size_);
    tags += number;
  }
  if (color_ != -1) {
    std::snprintf(number, sizeof number, " color=#%06lx", color_);
    tags += number;
  }
  tags += ">";
  std::snprintf(number, sizeof number, "font-size:%.0fpt;", static_cast<double>(points_));
  // The face is a CSS string inside the attribute: neither can it end the
  // attribute nor add a property.
  std::string style = face_.empty() ? number : "font-family:" + CssString(face_) + ";" + number;
  std::string attribute;
  for (char c : style) {
    if (c == '&') attribute += "&amp;";
    else if (c == '<') attribute += "&lt;";
    else if (c == '>') attribute += "&gt;";
    else if (c == '\'') attribute += "&#39;";
    else attribute += c;
  }
  tags += "<span style='" + attribute + "'>";
  fontAttrChanged_ = false;
  fontBlockOpen_ = true;
  return tags;
}

void CHTMLExport::WriteText(const char* text, int length) {
  if (!text || length <= 0) return;
  OpenPendingParagraph();
  const int n = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
  Put(GetFontAttributes());  // after a blank held back from the text before
  std::string body = EscapeText(text, n);
  // The clipboard's HTML is UTF-8: 8-bit text is converted here (the other
  // rows are converted as they are written).
  if (IsMemoryOutput() && Info().bComplete && Row() == ROW_8BIT) body = ConvertTextToUTF8(body);
  if (n > 0) blankParagraph_ = false;
  Write(body.data(), static_cast<int>(body.size()));
}

// Clipboard HTML is UTF-8. Text in a display font's code goes over byte by byte
// (each byte the character of the same number, which that font draws); ISCII
// goes through the manager.
std::string CHTMLExport::ConvertTextToUTF8(const std::string& text) {
  if (text.empty()) return text;
  if (NeedsFC() || !Manager()) return Latin1ToUTF8(text);
  std::vector<unsigned short> units(text.size() * 4 + 8, 0);
  int made = 0;
  Manager()->SC2UC(text.data(), 0, static_cast<int>(text.size()) - 1, units.data(), static_cast<int>(units.size()),
                   &made, 0, languageId_);
  if (made <= 0 || made >= static_cast<int>(units.size())) return text;
  std::vector<char> utf8(static_cast<size_t>(made) * 3 + 1, 0);
  int length = 0;
  Manager()->UC2UTF8(units.data(), 0, made - 1, utf8.data(), static_cast<int>(utf8.size()), &length);
  return length > 0 ? std::string(utf8.data(), static_cast<size_t>(length)) : text;
}

// ---- the clipboard block ---------------------------------------------------------

void CHTMLExport::WriteMemHeader() {
  Put(kClipboardHeader);
  htmlStart_ = MemoryBytesWritten();
  Put(kClipboardPageHead);
  Put(kStartMarker);
  fragmentStart_ = MemoryBytesWritten();
}

void CHTMLExport::DoUnInitMemExport() {
  fragmentEnd_ = MemoryBytesWritten();
  Put(kEndMarker);
  Put(kClipboardPageEnd);
  char* block = MemoryBlock();
  // The numbers are patched where the header lies as written: at the start of a
  // block written byte for byte.
  if (!block || std::strncmp(block, "Version:", 8) != 0) return;
  auto patch = [block](int at, size_t value) {
    char number[24];
    std::snprintf(number, sizeof number, "%010zu", value);
    std::memcpy(block + at, number, 10);
  };
  patch(kStartHTMLAt, htmlStart_);
  patch(kEndHTMLAt, MemoryBytesWritten());
  patch(kStartFragmentAt, fragmentStart_);
  patch(kEndFragmentAt, fragmentEnd_);
}

// ---- dynamic fonts ---------------------------------------------------------------

int CHTMLExport::WritePFRHeader() {
  if (!Info().bUseDynamicFont) return 1;
  DynamicFontSettings settings = ReadDynamicFontSettings();
  CAppLSM* m = Manager();
  auto scriptOf = [m](const std::string& face) { return m ? m->GetScriptOfFont(face.c_str()) : -1; };
  std::vector<std::string>& used = UsedFonts();
  unsupported_.clear();
  for (const std::string& face : used)
    if (!settings.Supports(face) && scriptOf(face) != 0) unsupported_.push_back(face);
  if (!unsupported_.empty()) {
    std::string text = "Dynamic Font Equivalent of the following fonts are not supported as yet.\n\n";
    bool daro = false;
    for (const std::string& u : unsupported_) {
      text += "\t" + u + "\n";
      daro = daro || StartsWithNoCase(u, "DARO");
    }
    text += "\nPlease see the HELP for the list of Dynamic Fonts supported.\n";
    text += daro ? "Continue Saving?"
                 : "For fonts which are not supported, default Dynamic Fonts will be substituted.\nContinue Saving?";
    char caption[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, caption, sizeof caption);
    if (MessageBoxA(nullptr, text.c_str(), caption, MB_YESNO | MB_ICONINFORMATION) == IDNO) return 0;
  }
  // The unsupported fonts give way to their script's default font.
  for (const std::string& u : unsupported_) {
    int script = scriptOf(u);
    const char* d = script >= 0 && m ? m->GetDefaultFont(script) : nullptr;
    std::erase(used, u);
    if (d && !StartsWithNoCase(u, "DARO") && std::find(used.begin(), used.end(), std::string(d)) == used.end())
      used.emplace_back(d);
  }
  std::string links;
  if (!settings.fontLibrary.empty()) {
    for (const std::string& face : used)
      if (scriptOf(face) != 0)
        links += "<link rel=FONTDEF src=\"" + EscapeValue(settings.fontLibrary + "/pfr/" + face + ".pfr") + "\">";
  }
  std::string head =
      std::string(kDoctype) + "\r\n<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-user-defined\">\r\n"
      "<meta name=\"GENERATOR\" content=\"" + std::string(kGenerator) + "\">\r\n<title>" + EscapeValue(Title()) +
      "</title>" + links + "</head>\r\n<body>\r\n";
  if (!settings.playerScript.empty())
    head += "<script language=JavaScript src=\"" + EscapeValue(settings.playerScript) + "\" integrity=\"" +
            EscapeValue(settings.playerIntegrity) + "\" crossorigin=\"anonymous\">\r\n</script>";
  Put(head);
  return 1;
}

// ---- pictures --------------------------------------------------------------------

// The folder of an export's pictures: beside the page for a file export; for a
// memory export, a new folder named after a file the system makes unique in its
// temporary folder (the file stays, so that nobody else can take the name).
std::string CHTMLExport::ImageFolder() {
  if (!imageFolder_.empty()) return imageFolder_;
  std::string base;
  if (IsMemoryOutput()) {
    char temp[MAX_PATH] = {}, name[MAX_PATH] = {};
    DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp || GetTempFileNameA(temp, "flt", 0, name) == 0) return {};
    base = name;
  } else {
    base = FileName();
  }
  std::string folder = base + "_files";
  if (IsMemoryOutput()) {
    if (!MakeDirectory(folder.c_str())) return {};
  } else if (!FileExists(folder.c_str()) && !IsDirectory(folder.c_str())) {
    if (!MakeDirectory(folder.c_str())) return {};
  }
  if (!IsDirectory(folder.c_str())) return {};
  imageFolder_ = folder + "\\";
  return imageFolder_;
}

void CHTMLExport::WriteImageTag(const std::string& path, int width, int height) {
  Put("<img src=\"" + EscapeValue(UrlEncodePath(path)) + "\" width=" + std::to_string(width) + " height=" + std::to_string(height) +
      ">");
}

void CHTMLExport::WriteImage(short* kind, HANDLE* image, int* size) {
  if (!kind || *kind != 2 || !image) return;
  std::string bytes = BitmapFileOf(*image);
  if (bytes.empty()) return;
  OpenPendingParagraph();
  std::string folder = ImageFolder();
  if (folder.empty()) return;
  std::string name = "image" + std::to_string(imageCounter_) + ".bmp";
  // A picture that cannot be saved is not referenced.
  if (!WriteBufferToFile(bytes.data(), (folder + name).c_str(), static_cast<int>(bytes.size()))) return;
  std::string src = folder + name;
  if (!IsMemoryOutput()) {
    CSmartString document;
    GetFileNameFromPath(FileName().c_str(), document);
    src = std::string(".\\") + static_cast<const char*>(document) + "_files\\" + name;
  }
  WriteImageTag(src, size ? size[0] : 0, size ? size[1] : 0);
  blankParagraph_ = false;
  ++imageCounter_;
}
