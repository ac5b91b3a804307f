#include "prose.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace lessontexts {

std::vector<std::string> ProseCatalogues() {
  const std::string folder = "/usr/share/locale/hi/LC_MESSAGES/";
  std::vector<std::string> paths;
  for (const char* name : {"gsettings-desktop-schemas", "gtk30-properties", "gtk30", "glib20", "PackageKit"})
    paths.push_back(folder + name + ".mo");
  return paths;
}

bool ReadCatalogue(const std::string& path, std::vector<std::string>* messages, std::vector<std::string>* originals) {
  std::ifstream in(path, std::ios::binary);
  const std::string mo((std::istreambuf_iterator<char>(in)), {});
  auto word = [&](size_t at, bool swap) -> uint64_t {
    if (at + 4 > mo.size()) return UINT64_MAX;
    uint32_t v;
    std::memcpy(&v, mo.data() + at, 4);
    return swap ? __builtin_bswap32(v) : v;
  };
  const uint64_t magic = word(0, false);
  const bool swap = magic == 0xDE120495u;
  if (!swap && magic != 0x950412DEu) return false;
  const uint64_t count = word(8, swap), ids = word(12, swap), translations = word(16, swap);
  if (count == UINT64_MAX || ids == UINT64_MAX || translations == UINT64_MAX) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t idLength = word(ids + i * 8, swap), idAt = word(ids + i * 8 + 4, swap);
    const uint64_t length = word(translations + i * 8, swap), at = word(translations + i * 8 + 4, swap);
    if (idLength == UINT64_MAX || idAt == UINT64_MAX || length == UINT64_MAX || at == UINT64_MAX ||
        at + length > mo.size() || idAt + idLength > mo.size())
      return false;
    if (idLength == 0) continue;  // the catalogue's header
    const std::string text = mo.substr(at, length);
    messages->push_back(text.substr(0, text.find('\0')));
    if (originals) {
      // Without a context ("context\x04message") and without the plural.
      std::string id = mo.substr(idAt, idLength);
      id = id.substr(0, id.find('\0'));
      if (id.find('\x04') != std::string::npos) id = id.substr(id.find('\x04') + 1);
      originals->push_back(id);
    }
  }
  return true;
}

bool ReadParagraphs(const std::string& path, bool hindi, std::vector<Paragraph>* paragraphs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string danda = "\u0964";
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Paragraph p{line, {}, {}};
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      p.unended += (p.unended.empty() ? "" : " ") + w;
      const bool ends = hindi ? w.back() == '?' || (w.size() >= danda.size() && w.compare(w.size() - danda.size(), danda.size(), danda) == 0)
                              : std::strchr(".?!", w.back()) != nullptr;
      if (ends) {
        p.sentences.push_back(p.unended);
        p.unended.clear();
      }
    }
    paragraphs->push_back(p);
  }
  return true;
}

}  // namespace lessontexts
