// The words of the Hindi spelling dictionary (Debian's hunspell-hi), the
// tests' sample of real Hindi words: UTF-8, in the dictionary's order, each
// without its affix flags. Empty where the dictionary is not installed.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr char kHindiDictionary[] = "/usr/share/hunspell/hi_IN.dic";
inline constexpr char kNoHindiDictionary[] = "no /usr/share/hunspell/hi_IN.dic (package hunspell-hi)";

inline std::vector<std::string> HindiDictionaryWords() {
  std::vector<std::string> words;
  std::ifstream in(kHindiDictionary);
  std::string line;
  if (!std::getline(in, line)) return words;  // the first line is the count
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('/'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) words.push_back(line);
  }
  return words;
}

}  // namespace testsupport
