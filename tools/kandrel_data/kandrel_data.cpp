// kandrel_data: the typing assistant's shipped Hindi files.
//
//   kandrel_data encipher <plain ini> <ini>
//     Enciphers a plain key table (as tools/glimbar_ini writes it) with
//     Kandrel's key text.
//
//   kandrel_data wordlist <suite> <language data folder> <extra keys> <word list>
//     Writes the key-combination strip's word list from the enciphered key
//     table in the data folder, read as Kandrel reads it: every vowel, every
//     consonant, every consonant with every matra, then the key sequences of
//     the extras file (one a line, "//" comments). Each sequence is typed
//     through the phonetic keyboard of the staged suite, and its ISCII is the
//     entry's key: a table letter that the keys do not type stops the build,
//     so the shipped files always agree with the shipped phonetic rules. The
//     third field is the ISCII in the script's display code. Lines are
//     "ISCII TAB keys TAB display code CR LF", in ascending byte order of the
//     ISCII, each ISCII once.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "key_sentence.h"
#include "key_table.h"
#include "suite_engine.h"

namespace {

// Writes through a temporary file, so that a failed run leaves nothing half-written.
bool WriteFile(const std::string& target, const std::string& data) {
  const std::string temp = target + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << data) || !out.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) std::remove(temp.c_str());
  return !ec;
}

int Encipher(const std::string& plain, const std::string& target) {
  const std::string temp = target + ".tmp";
  std::error_code ec;
  std::filesystem::copy_file(plain, temp, std::filesystem::copy_options::overwrite_existing, ec);
  CIniScrambler scrambler(kKandrelKeySentence);
  const int result = ec ? 0 : scrambler.EncryptInPlace(temp.c_str());
  if (!(result & kScrambleConverted) || !(result & kScrambleContentOk)) {
    std::cerr << plain << ": not a plain key table (result " << std::hex << result << ")\n";
    std::remove(temp.c_str());
    return 1;
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::cerr << target << ": " << ec.message() << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char part[4];
  for (unsigned char b : bytes) {
    std::snprintf(part, sizeof part, "%02X", b);
    out += part;
  }
  return out;
}

bool Clean(const std::string& field) { return !field.empty() && field.find_first_of("\t\r\n") == std::string::npos; }

int WordList(const std::string& suite, const std::string& folder, const std::string& extrasPath,
             const std::string& target) {
  suiteengine::Engine engine(suite);
  if (!engine.Ready()) {
    std::cerr << suite << ": the script engine does not load\n";
    return 1;
  }
  CPhoneticKeyTable table;
  table.Load("HIN", "p", folder.c_str());
  using Section = CPhoneticKeyTable::Section;
  const auto& consonants = table.List(CPhoneticKeyTable::kConsonants);
  if (consonants.empty() || table.List(CPhoneticKeyTable::kVowels).empty()) {
    std::cerr << folder << ": no key table\n";
    return 1;
  }
  // (keys, the ISCII they must type; empty: whatever they type)
  std::vector<std::pair<std::string, std::string>> sequences;
  for (Section s : {CPhoneticKeyTable::kVowels, CPhoneticKeyTable::kConsonants})
    for (const auto& [letter, keys] : table.List(s)) sequences.emplace_back(keys, letter);
  for (const auto& [consonant, consonantKeys] : consonants)
    for (const auto& [matra, matraKeys] : table.List(CPhoneticKeyTable::kMatras))
      sequences.emplace_back(consonantKeys + matraKeys, consonant + matra);
  std::ifstream extras(extrasPath);
  if (!extras) {
    std::cerr << extrasPath << ": cannot be read\n";
    return 1;
  }
  for (std::string line; std::getline(extras, line);) {
    if (size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    sequences.emplace_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1), "");
  }

  std::map<std::string, std::string> entries;  // ISCII -> "keys TAB display code"; std::string orders bytes unsigned
  for (const auto& [keys, expected] : sequences) {
    const std::string iscii = engine.Phonetic(keys);
    if (!expected.empty() && iscii != expected) {
      std::cerr << "the keys \"" << keys << "\" type " << Hex(iscii) << ", the key table says " << Hex(expected)
                << "\n";
      return 1;
    }
    const std::string display = engine.ToDisplay(iscii);
    if (!Clean(iscii) || !Clean(keys) || !Clean(display)) {
      std::cerr << "the keys \"" << keys << "\" give no entry that fits the word list\n";
      return 1;
    }
    entries.emplace(iscii, keys + "\t" + display);
  }
  std::string out;
  for (const auto& [iscii, rest] : entries) out += iscii + "\t" + rest + "\r\n";
  if (!WriteFile(target, out)) {
    std::cerr << target << ": cannot be written\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "encipher") return Encipher(args[1], args[2]);
  if (args.size() == 5 && args[0] == "wordlist") return WordList(args[1], args[2], args[3], args[4]);
  std::cerr << "usage: kandrel_data encipher <plain ini> <ini>\n"
               "       kandrel_data wordlist <suite> <language data folder> <extra keys> <word list>\n";
  return 2;
}
