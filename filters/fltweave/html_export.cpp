#include "html_export.h"

#include <strings.h>

#include <algorithm>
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

namespace {

// The generator the pages name (the clipboard page too).
constexpr const char* kGenerator = "Tarvo HTML creator";
constexpr const char* kClipboardPageHead =
    "<html><head><meta name= \" GENERATOR \" Content=\"Tarvo HTML creator\"><title>the html clipboard</title>"
    "</head>\r\n<body>\r\n";
constexpr const char* kStartMarker = "<!--StartFragment-->\r\n";
constexpr const char* kEndMarker = "\r\n<!--EndFragment-->\r\n";
constexpr const char* kClipboardPageEnd = "</body>\r\n</html>";
constexpr const char* kPageEnd = "\r\n</body>\r\n</html>";

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  return strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

std::string Latin1ToUTF8(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

const char CHTMLExport::kClipboardHeader[] =
    "Version:1.0\r\nStartHTML:0000000124\r\nEndHTML:0000000124\r\nStartFragment:0000000124\r\n"
    "EndFragment:0000000124\r\n<!doctype>";

CHTMLExport::eRow CHTMLExport::Row() const {
  const _tagFILEOPEN_INFO& i = Info();
  if (i.eCharset == EC_UNICODE_LE && i.nCharsetVariant == 0) return ROW_UNICODE;
  if (i.eCharset == EC_8BIT && i.nCharsetVariant == 1) return ROW_UTF8;
  if (i.eCharset == EC_8BIT && i.nCharsetVariant == 2) return ROW_8BIT;
  return ROW_WIDE_8BIT;
}

const char* CHTMLExport::Charset() const {
  switch (Row()) {
    case ROW_UNICODE: return "Unicode";
    case ROW_UTF8: return "UTF-8";
    default: return "x-user-defined";
  }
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
  if (IsMemoryOutput()) {
    if (Info().bComplete) WriteMemHeader();
  } else if (!Info().bUseDynamicFont && Info().bComplete) {
    Put(std::string("<html>\r\n<head>\r\n<meta name=  GENERATOR  Content=") + kGenerator +
        ">\r\n<meta http-equiv=Content-Type content=text/html; charset=" + Charset() + ">\r\n<title>" +
        EscapeValue(FileName()) + "</title>\r\n</head>\r\n<body>");
  }
  WriteNewPara();
  FLT_LOG(Log(), "CHTMLExport::InitExport over");
  return 1;
}

BOOL CHTMLExport::UnInitExport(int abandon) {
  if (finished_) return 1;
  finished_ = true;
  FLT_LOG(Log(), "CHTMLExport::UnInitExport started");
  ClosePara();
  OpenPendingParagraph();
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
  fontAttrChanged_ = true;
}

void CHTMLExport::CloseFontBlock() {
  if (!fontBlockOpen_) return;
  Put("</font></span>");
  fontBlockOpen_ = false;
}

void CHTMLExport::ClosePara() {
  CloseFontBlock();
  if (paragraphStarted_) Put("</p>");
}

void CHTMLExport::OpenPendingParagraph() {
  if (!paragraphPending_) return;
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
  paragraphPending_ = false;
}

void CHTMLExport::WriteNewPara() {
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

void CHTMLExport::Style(BOOL on, bool& open, const char* tag) {
  OpenPendingParagraph();
  if (on) {
    Put(std::string("<") + tag + ">");
    open = true;
  } else if (open) {
    Put(std::string("</") + tag + ">");
    open = false;
  }
}

void CHTMLExport::WriteHyperLink(BOOL on, const char* target) {
  OpenPendingParagraph();
  if (on) Put("<a href = \"" + EscapeValue(target ? target : "") + "\">");
  else Put("</a>");
}

std::string CHTMLExport::GetFontAttributes() {
  if (!fontAttrChanged_) return {};
  std::string tags;
  if (fontBlockOpen_) tags += "</font></span>";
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
  std::snprintf(number, sizeof number, ";font-size:%.0fpt;'", static_cast<double>(points_));
  tags += "<span style='font-family:" + EscapeValue(face_) + number + ">";
  fontAttrChanged_ = false;
  fontBlockOpen_ = true;
  return tags;
}

void CHTMLExport::WriteText(const char* text, int length) {
  if (!text || length <= 0) return;
  OpenPendingParagraph();
  std::string tags = GetFontAttributes();
  std::string body = ReplaceSpecialChars(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
  if (IsMemoryOutput() && Info().bComplete) body = ConvertTextToUTF8(body);
  Put(tags + body);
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
      "<html>\r\n<head>\r\n<meta http-equiv=Content-Type content=text/html; charset=x-user-defined>\r\n"
      "<meta name=  GENERATOR  Content=" + std::string(kGenerator) + ">\r\n<title>" + EscapeValue(FileName()) +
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
  Put("<img src=\"" + EscapeValue(path) + "\" width=" + std::to_string(width) + " height=" + std::to_string(height) +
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
  ++imageCounter_;
}
