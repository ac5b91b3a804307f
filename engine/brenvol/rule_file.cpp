#include "rule_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "common/log.h"

namespace brenvol {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

struct Entity {
  const char* name;  // with its ';'
  unsigned char byte;
};

// The entity names in the order a case-blind match picks them: the ten of the
// rule format (three with bytes of their own), then the Latin-1 names of HTML 4
// in code order, without copy, shy and reg, and with ETH and THORN spelled Eth
// and Thorn. 102 names.
const Entity kEntities[] = {
    {"quot;", 0x27},   {"#9;", 0x09},     {"amp;", 0x26},    {"lt;", 0x3C},     {"copy;", 0xAC},   {"gt;", 0x3E},
    {"#;", 0x23},      {"nbsp;", 0x20},   {"reg;", 0xAE},    {"shy;", 0xAD},    {"iexcl;", 0xA1},  {"cent;", 0xA2},
    {"pound;", 0xA3},  {"curren;", 0xA4}, {"yen;", 0xA5},    {"brvbar;", 0xA6}, {"sect;", 0xA7},   {"uml;", 0xA8},
    {"ordf;", 0xAA},   {"laquo;", 0xAB},  {"not;", 0xAC},    {"macr;", 0xAF},   {"deg;", 0xB0},    {"plusmn;", 0xB1},
    {"sup2;", 0xB2},   {"sup3;", 0xB3},   {"acute;", 0xB4},  {"micro;", 0xB5},  {"para;", 0xB6},   {"middot;", 0xB7},
    {"cedil;", 0xB8},  {"sup1;", 0xB9},   {"ordm;", 0xBA},   {"raquo;", 0xBB},  {"frac14;", 0xBC}, {"frac12;", 0xBD},
    {"frac34;", 0xBE}, {"iquest;", 0xBF}, {"Agrave;", 0xC0}, {"Aacute;", 0xC1}, {"Acirc;", 0xC2},  {"Atilde;", 0xC3},
    {"Auml;", 0xC4},   {"Aring;", 0xC5},  {"AElig;", 0xC6},  {"Ccedil;", 0xC7}, {"Egrave;", 0xC8}, {"Eacute;", 0xC9},
    {"Ecirc;", 0xCA},  {"Euml;", 0xCB},   {"Igrave;", 0xCC}, {"Iacute;", 0xCD}, {"Icirc;", 0xCE},  {"Iuml;", 0xCF},
    {"Eth;", 0xD0},    {"Ntilde;", 0xD1}, {"Ograve;", 0xD2}, {"Oacute;", 0xD3}, {"Ocirc;", 0xD4},  {"Otilde;", 0xD5},
    {"Ouml;", 0xD6},   {"times;", 0xD7},  {"Oslash;", 0xD8}, {"Ugrave;", 0xD9}, {"Uacute;", 0xDA}, {"Ucirc;", 0xDB},
    {"Uuml;", 0xDC},   {"Yacute;", 0xDD}, {"Thorn;", 0xDE},  {"szlig;", 0xDF},  {"agrave;", 0xE0}, {"aacute;", 0xE1},
    {"acirc;", 0xE2},  {"atilde;", 0xE3}, {"auml;", 0xE4},   {"aring;", 0xE5},  {"aelig;", 0xE6},  {"ccedil;", 0xE7},
    {"egrave;", 0xE8}, {"eacute;", 0xE9}, {"ecirc;", 0xEA},  {"euml;", 0xEB},   {"igrave;", 0xEC}, {"iacute;", 0xED},
    {"icirc;", 0xEE},  {"iuml;", 0xEF},   {"eth;", 0xF0},    {"ntilde;", 0xF1}, {"ograve;", 0xF2}, {"oacute;", 0xF3},
    {"ocirc;", 0xF4},  {"otilde;", 0xF5}, {"ouml;", 0xF6},   {"divide;", 0xF7}, {"oslash;", 0xF8}, {"ugrave;", 0xF9},
    {"uacute;", 0xFA}, {"ucirc;", 0xFB},  {"uuml;", 0xFC},   {"yacute;", 0xFD}, {"thorn;", 0xFE},  {"yuml;", 0xFF},
};
static_assert(sizeof kEntities / sizeof kEntities[0] == 102, "102 entity names");

bool MatchAt(const std::string& text, size_t at, const char* name, bool anyCase) {
  size_t n = std::strlen(name);
  if (text.size() - at < n) return false;
  for (size_t k = 0; k < n; ++k) {
    char a = text[at + k], b = name[k];
    if (anyCase ? Lower(a) != Lower(b) : a != b) return false;
  }
  return true;
}

// The names by their first letter in either case, each list in the order
// above: an '&' is tried against the few names that can match it, so a text of
// many '&' costs a few comparisons each, not the whole list twice.
struct EntityIndex {
  std::vector<const Entity*> byFirst[256];
  EntityIndex() {
    for (const Entity& e : kEntities) byFirst[static_cast<unsigned char>(Lower(e.name[0]))].push_back(&e);
  }
};

const Entity* FindEntity(const std::string& text, size_t at, bool anyCase) {
  static const EntityIndex index;
  if (at >= text.size()) return nullptr;
  for (const Entity* e : index.byFirst[static_cast<unsigned char>(Lower(text[at]))])
    if (MatchAt(text, at, e->name, anyCase)) return e;
  return nullptr;
}

}  // namespace

CRuleFile::CRuleFile(const std::string& text) : text_(text.c_str()) {}

bool CRuleFile::SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t k = 0; k < n; ++k)
    if (Lower(a[k]) != Lower(b[k])) return false;
  return true;
}

bool CRuleFile::NextTag(size_t from, CRuleTag& tag, bool* unterminated) const {
  if (unterminated) *unterminated = false;
  size_t at = from;
  for (;;) {
    at = text_.find('<', at);
    if (at == std::string::npos) return false;
    if (text_.compare(at, 4, "<!--") == 0) {
      size_t close = text_.find("-->", at + 4);
      if (close == std::string::npos) return false;  // the comment runs to the end
      at = close + 3;
      continue;
    }
    size_t close = text_.find('>', at + 1);
    if (close == std::string::npos) {
      if (unterminated) *unterminated = true;
      return false;
    }
    tag.start = at;
    tag.end = close + 1;
    tag.name = Trim(text_.substr(at + 1, close - at - 1));
    return true;
  }
}

bool CRuleFile::FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag) const {
  CRuleTag t;
  for (size_t at = from; NextTag(at, t) && t.start < limit; at = t.end) {
    if (SameName(t.name, name)) {
      tag = t;
      return true;
    }
  }
  return false;
}

bool CRuleFile::ElementText(const CRuleTag& open, size_t limit, std::string& text, size_t& after) const {
  CRuleTag close;
  std::string closing = "/" + open.name;
  if (!FindTag(closing.c_str(), open.end, limit, close)) return false;
  text = text_.substr(open.end, close.start - open.end);
  after = close.end;
  return true;
}

bool CRuleFile::IsValid() const {
  std::vector<std::string> open;
  CRuleTag tag;
  bool unterminated = false;
  size_t at = 0;
  bool first = true;
  while (NextTag(at, tag, &unterminated)) {
    at = tag.end;
    if (first) {
      if (!SameName(tag.name, "HEAD")) return false;
      first = false;
    }
    if (!tag.name.empty() && tag.name[0] == '/') {
      std::string expected = open.empty() ? std::string() : open.back();
      if (open.empty() || !SameName(tag.name.substr(1), expected.c_str())) {
        LogWriteFormat("CTables :: IsValidTag() : Start tags and end tags not matched or Elements overlapped Tag=%s",
                       expected.c_str());
        return false;
      }
      open.pop_back();
    } else {
      open.push_back(tag.name);
    }
  }
  return !first && !unterminated && open.empty();
}

std::string DecodeEntities(const std::string& text, size_t limit) {
  // One scan: at each '&' the exact names are tried first, then the names in
  // any case. The scan goes on after the inserted byte, so a byte that decoding
  // produced (an '&' from &amp;) is never decoded again.
  std::string out;
  out.reserve(std::min(text.size(), limit + 1));
  size_t kept = 0;  // bytes that removing extra spaces leaves
  for (size_t i = 0; i < text.size();) {
    // Past the limit by its bytes that are no blanks: nothing after them can
    // bring the entry back under it, so the rest is not read.
    if (kept > limit) break;
    if (text[i] == '&') {
      const Entity* e = FindEntity(text, i + 1, false);
      if (!e) e = FindEntity(text, i + 1, true);
      if (e) {
        out += static_cast<char>(e->byte);
        kept += !std::isspace(static_cast<unsigned char>(e->byte));
        i += 1 + std::strlen(e->name);
        continue;
      }
    }
    kept += !std::isspace(static_cast<unsigned char>(text[i]));
    out += text[i++];
  }
  return out;
}

CSmartString CleanEntry(const std::string& text, size_t limit) {
  CSmartString s(DecodeEntities(text, limit).c_str());
  s.RemoveExtraSpaces();
  return s;
}

}  // namespace brenvol
