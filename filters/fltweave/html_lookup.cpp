#include <strings.h>

#include <cstring>

#include "html_tags.h"

int LookupHtmlTag(const std::string& name) {
  if (name.empty() || name.size() > 12) return P_UNKNOWN;
  for (const HtmlTag& t : kHtmlTags)
    if (strcasecmp(t.name, name.c_str()) == 0) return t.id;
  return P_UNKNOWN;
}

const HtmlEntity* FindEntityPrefix(const std::string& text) {
  for (const HtmlEntity& e : kHtmlEntities)
    if (text.compare(0, std::strlen(e.name), e.name) == 0) return &e;
  return nullptr;
}
