// sequence_words <suite folder> <keys folder> <texts folder> <out.h>: how the
// sequence mode of the Inscript guide cuts the words of the course's texts
// into units a learner types. Each text (TEXTS/T*.txt, HINtarv0) has its keys
// beside it (KEYS/T*.txt, the same words as the keys typed on the Inscript
// keyboard). A word is cut into the finest runs of its bytes that runs of its
// keys type, in the same order: each run of keys typed alone through the
// staged keystroke engine draws the same letters (the dotted circle a sign is
// drawn on when typed alone, and the codes that only carry width, aside).
// Most units are one key; a letter drawn in front of what is typed before it
// (the I sign, a reph) makes one unit with it. A word may be typed one way
// in a text and another way in another (a conjunct with the key of a later
// lesson), so the header holds one row a word of each text: the text's name,
// the word's bytes and its units (length in bytes, keys).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "c_literal.h"
#include "suite_engine.h"

namespace {

// Letters of a drawing: without the placeholder a sign typed alone is drawn
// on and without the trailing codes that only carry width.
bool Letterless(unsigned char b) { return b == 0x88 || (b >= 0xF0 && b <= 0xFE); }
std::string Letters(const std::string& drawn) {
  std::string out;
  for (char c : drawn)
    if (!Letterless(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct Unit {
  size_t length;
  std::string keys;
};

class Cutter {
 public:
  explicit Cutter(suiteengine::Engine& engine) : engine_(engine) {}

  // The finest cut of the word into units typed by consecutive runs of the
  // keys; empty when none (the word then stays one unit of all its keys).
  std::vector<Unit> Cut(const std::string& word, const std::string& keys) {
    const size_t n = keys.size(), m = word.size();
    // best[i][b]: most units covering keys i.. and bytes b.., -1 for none.
    std::vector<std::vector<int>> best(n + 1, std::vector<int>(m + 1, -1));
    std::vector<std::vector<std::pair<size_t, size_t>>> step(n + 1, std::vector<std::pair<size_t, size_t>>(m + 1));
    best[n][m] = 0;
    for (size_t i = n; i-- > 0;)
      for (size_t b = m; b-- > 0;) {
        if (Letterless(static_cast<unsigned char>(word[b]))) continue;
        for (size_t j = i + 1; j <= std::min(n, i + 6); ++j) {
          const std::string letters = LettersOf(keys.substr(i, j - i));
          if (letters.empty()) continue;
          // The bytes whose letters are the run's, with the letterless
          // bytes after them.
          size_t c = b, got = 0;
          while (c < m && got < letters.size()) {
            const unsigned char ch = static_cast<unsigned char>(word[c]);
            if (!Letterless(ch)) {
              if (word[c] != letters[got]) break;
              ++got;
            }
            ++c;
          }
          if (got != letters.size()) continue;
          while (c < m && Letterless(static_cast<unsigned char>(word[c]))) ++c;
          if (best[j][c] < 0) continue;
          if (best[j][c] + 1 > best[i][b]) {
            best[i][b] = best[j][c] + 1;
            step[i][b] = {j, c};
          }
        }
      }
    std::vector<Unit> units;
    if (best[0][0] < 0) return units;
    for (size_t i = 0, b = 0; i < n;) {
      auto [j, c] = step[i][b];
      units.push_back({c - b, keys.substr(i, j - i)});
      i = j;
      b = c;
    }
    return units;
  }

  std::string Type(const std::string& keys) { return engine_.Type("Inscript", keys); }

 private:
  std::string LettersOf(const std::string& run) {
    auto it = memo_.find(run);
    if (it != memo_.end()) return it->second;
    return memo_[run] = Letters(Type(run));
  }
  suiteengine::Engine& engine_;
  std::map<std::string, std::string> memo_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: sequence_words SUITE KEYS TEXTS OUT.h\n");
    return 2;
  }
  suiteengine::Engine engine(argv[1]);
  if (!engine.Ready()) {
    std::fprintf(stderr, "sequence_words: the engine in %s cannot be loaded\n", argv[1]);
    return 1;
  }
  Cutter cutter(engine);
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(argv[2]))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::map<std::pair<std::string, std::string>, std::vector<Unit>> words;  // by text and word
  int failures = 0;
  for (const fs::path& keysFile : files) {
    const fs::path textFile = fs::path(argv[3]) / keysFile.filename();
    const std::vector<std::string> keyLines = Lines(keysFile.string()), textLines = Lines(textFile.string());
    if (keyLines.size() != textLines.size()) {
      std::fprintf(stderr, "sequence_words: %s and %s differ in lines\n", keysFile.c_str(), textFile.c_str());
      return 1;
    }
    for (size_t l = 0; l < keyLines.size(); ++l) {
      const std::vector<std::string> keyWords = Words(keyLines[l]), textWords = Words(textLines[l]);
      if (keyWords.size() != textWords.size()) {
        std::fprintf(stderr, "sequence_words: %s line %zu differs in words\n", textFile.c_str(), l + 1);
        return 1;
      }
      for (size_t w = 0; w < keyWords.size(); ++w) {
        const std::string& word = textWords[w];
        const std::pair<std::string, std::string> key{keysFile.stem().string(), word};
        if (words.count(key)) continue;
        if (cutter.Type(keyWords[w]) != word) {
          std::fprintf(stderr, "sequence_words: %s line %zu: the keys \"%s\" do not type the word\n",
                       textFile.c_str(), l + 1, keyWords[w].c_str());
          ++failures;
          continue;
        }
        std::vector<Unit> units = cutter.Cut(word, keyWords[w]);
        if (units.empty()) units.push_back({word.size(), keyWords[w]});
        words[key] = units;
      }
    }
  }
  if (failures) return 1;
  std::ostringstream out;
  out << "// Made by sequence_words from the Inscript texts and their keys.\n"
         "// {text, word, {{unit length, keys}, ...}}\n";
  for (const auto& [key, units] : words) {
    out << "{\"" << key.first << "\", \"" << tablesource::HexEscaped(key.second) << "\", {";
    for (const Unit& u : units) out << "{" << u.length << ", \"" << tablesource::HexEscaped(u.keys) << "\"}, ";
    out << "}},\n";
  }
  const std::string temporary = std::string(argv[4]) + ".tmp";
  {
    std::ofstream file(temporary);
    if (!(file << out.str())) {
      std::fprintf(stderr, "sequence_words: %s: cannot write\n", argv[4]);
      return 1;
    }
  }
  return std::rename(temporary.c_str(), argv[4]) == 0 ? 0 : 1;
}
