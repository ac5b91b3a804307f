// Builds small TrueType files for the font tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ttf {

struct NameRecord {
  uint16_t platform, encoding, language, nameId;
  std::string text;
};

inline void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v >> 16);
  Put16(s, at + 2, v & 0xFFFF);
}

// A file with an offset table, a "head" table and (optionally) a "name" table
// holding the records.
inline std::string Build(const std::vector<NameRecord>& records, bool withName = true) {
  int tables = withName ? 2 : 1;
  std::string s(12 + 16 * tables, '\0');
  Put32(s, 0, 0x00010000);
  Put16(s, 4, static_cast<uint32_t>(tables));
  // head: 8 bytes of anything
  size_t head = s.size();
  s += std::string(8, '\x11');
  std::memcpy(&s[12], "head", 4);
  Put32(s, 12 + 8, static_cast<uint32_t>(head));
  Put32(s, 12 + 12, 8);
  if (withName) {
    size_t name = s.size();
    std::string table(6 + 12 * records.size(), '\0');
    Put16(table, 2, static_cast<uint32_t>(records.size()));
    Put16(table, 4, static_cast<uint32_t>(table.size()));
    std::string storage;
    for (size_t i = 0; i < records.size(); ++i) {
      size_t r = 6 + 12 * i;
      Put16(table, r, records[i].platform);
      Put16(table, r + 2, records[i].encoding);
      Put16(table, r + 4, records[i].language);
      Put16(table, r + 6, records[i].nameId);
      Put16(table, r + 8, static_cast<uint32_t>(records[i].text.size()));
      Put16(table, r + 10, static_cast<uint32_t>(storage.size()));
      storage += records[i].text;
    }
    s += table + storage;
    std::memcpy(&s[28], "name", 4);
    Put32(s, 28 + 8, static_cast<uint32_t>(name));
    Put32(s, 28 + 12, static_cast<uint32_t>(table.size() + storage.size()));
  }
  return s;
}

inline std::string Font(const std::string& fullName) {
  return Build({{3, 1, 0x409, 4, "ignored windows name"}, {1, 0, 0, 1, "Family"}, {1, 0, 0, 4, fullName}});
}

}  // namespace ttf
