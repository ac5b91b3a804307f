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
//
//   kandrel_data helpbitmap <stage> <width> <height> <bitmap>
//     Draws the staged suite's Hindi keyboard map, as the typing assistant's
//     control shows it at that size in pixels, into a 24-bit BMP file: the
//     language's phonetic help picture. It runs on a copy of the staged
//     machine root, so the staged tree gains nothing but the picture.
#include <cstdlib>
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
#include "keyboard_map.h"
#include "platform/gdi.h"
#include "platform/wnd.h"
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


// A 24-bit BMP of the pixels (0xAARRGGBB, rows top down): rows bottom up,
// each padded to four bytes.
std::string Bmp(const platform::Pixels& p) {
  const uint32_t row = (static_cast<uint32_t>(p.width) * 3 + 3) & ~3u;
  const uint32_t image = row * static_cast<uint32_t>(p.height), offset = 14 + 40;
  std::string out;
  auto u16 = [&](uint32_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  out += "BM";
  u32(offset + image), u32(0), u32(offset);
  u32(40), u32(static_cast<uint32_t>(p.width)), u32(static_cast<uint32_t>(p.height)), u16(1), u16(24), u32(0);
  u32(image), u32(3780), u32(3780), u32(0), u32(0);  // 96 dots an inch
  for (int y = p.height - 1; y >= 0; --y) {
    std::string line(row, '\0');
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.At(x, y);
      line[3 * x] = static_cast<char>(c & 0xFF);
      line[3 * x + 1] = static_cast<char>(c >> 8 & 0xFF);
      line[3 * x + 2] = static_cast<char>(c >> 16 & 0xFF);
    }
    out += line;
  }
  return out;
}

int HelpBitmap(const std::string& stage, int width, int height, const std::string& bitmap) {
  namespace fs = std::filesystem;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    std::cerr << "kandrel_data: no picture of " << width << " x " << height << "\n";
    return 1;
  }
  // A machine root of the run's own: the staged Windows folder, whose ini
  // pair names the staged suite.
  std::string root = (fs::temp_directory_path() / "kandrel-data-XXXXXX").string();
  if (!mkdtemp(root.data())) return 1;
  std::error_code ec;
  fs::copy(fs::path(stage) / "root" / "windows", fs::path(root) / "windows", fs::copy_options::recursive, ec);
  setenv("TARVO_ROOT", root.c_str(), 1);
  platform::SetScreenDpi(96);
  int result = 1;
  {
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                 nullptr, nullptr);
    CKeyboardMapControl map;
    LONG ok = 0;
    if (!ec && frame && map.CreateControlWindow(frame, RECT{0, 0, width, height}) && map.get_IsOK(&ok) == S_OK &&
        ok) {
      platform::wnd::PumpMessages();
      const platform::Pixels picture = platform::wnd::Snapshot(map.Window());
      if (picture.width == width && picture.height == height && WriteFile(bitmap, Bmp(picture))) result = 0;
    }
    if (result) std::cerr << "kandrel_data: the keyboard map could not be drawn\n";
    if (map.Window()) DestroyWindow(map.Window());
    if (frame) DestroyWindow(frame);
  }
  fs::remove_all(root, ec);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "encipher") return Encipher(args[1], args[2]);
  if (args.size() == 5 && args[0] == "wordlist") return WordList(args[1], args[2], args[3], args[4]);
  if (args.size() == 5 && args[0] == "helpbitmap")
    return HelpBitmap(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), args[4]);
  std::cerr << "usage: kandrel_data encipher <plain ini> <ini>\n"
               "       kandrel_data wordlist <suite> <language data folder> <extra keys> <word list>\n"
               "       kandrel_data helpbitmap <stage> <width> <height> <bitmap>\n";
  return 2;
}
