#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "html_tags.h"

int LookupHtmlTag(const std::string& name) {
  if (name.empty() || name.size() > 12) return P_UNKNOWN;
  for (const HtmlTag& t : kHtmlTags)
    if (strcasecmp(t.name, name.c_str()) == 0) return t.id;
  return P_UNKNOWN;
}

namespace {

const HtmlNamedCharacter* FirstNotBefore(const std::string& text) {
  return std::lower_bound(std::begin(kHtmlNamedCharacters), std::end(kHtmlNamedCharacters), text,
                          [](const HtmlNamedCharacter& c, const std::string& t) { return std::strcmp(c.name, t.c_str()) < 0; });
}

}  // namespace

bool IsNamePrefix(const std::string& text) {
  const HtmlNamedCharacter* c = FirstNotBefore(text);
  return c != std::end(kHtmlNamedCharacters) && std::strncmp(c->name, text.c_str(), text.size()) == 0;
}

std::u32string NamedCharacters(const std::string& text) {
  const HtmlNamedCharacter* c = FirstNotBefore(text);
  if (c == std::end(kHtmlNamedCharacters) || text != c->name) return {};
  for (const HtmlEntity& e : kHtmlEntities) {
    // Every name of the older table is one of HTML's, with or without its
    // semicolon.
    const size_t n = std::strlen(e.name);
    if (text.compare(0, n, e.name) == 0 && (text.size() == n || (text.size() == n + 1 && text[n] == ';')))
      return std::u32string(1, static_cast<char32_t>(e.code));
  }
  std::u32string out(1, c->first);
  if (c->second) out += c->second;
  return out;
}
