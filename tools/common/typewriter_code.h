// The typewriter course's display code, as data/fonts/typewriter_codes.src
// gives it: the code of each key (the course's character table, section
// [KEYS]) and the codes the games compose from several keys ([COMPOSITION]).
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "table_source.h"

namespace typewritercode {

struct Codes {
  std::map<char, char> ofKey;                        // [KEYS]: key -> code
  std::vector<std::pair<char, std::string>> typed;  // every code with the keys that type it, in source order
};

// False with a message for a source that cannot be read or has a bad line.
inline bool Read(const std::string& path, Codes* codes, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot read";
    return false;
  }
  *codes = Codes();
  std::string line, section;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto fields = tablesource::Fields(line);
    if (fields.empty()) continue;
    if (fields.size() == 1 && fields[0].front() == '[') {
      section = fields[0];
      continue;
    }
    std::string code, keys;
    if (fields.size() != 2 || !tablesource::ParseField(fields[0], &code) || code.size() != 1 ||
        !tablesource::ParseField(fields[1], &keys) || (section == "[KEYS]" && keys.size() != 1)) {
      *error = path + ":" + std::to_string(number) + ": not a code and its keys";
      return false;
    }
    if (section == "[KEYS]") codes->ofKey[keys[0]] = code[0];
    codes->typed.push_back({code[0], keys});
  }
  return true;
}

}  // namespace typewritercode
