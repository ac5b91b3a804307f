#include "texts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <sstream>

#include <hunspell/hunspell.h>
#include <zlib.h>

#include "code_choice.h"
#include "inscript_signs.h"
#include "keyboards.h"
#include "plan.h"
#include "prose.h"
#include "reader_rules.h"
#include "unit_cut.h"
#include "word_rules.h"

namespace lessontexts {

namespace {

// A small generator of its own, seeded by the file's name, so that the same
// word lists and engine always make the same texts.
class Random {
 public:
  explicit Random(const std::string& seed) {
    for (unsigned char c : seed) state_ = (state_ ^ c) * 1099511628211ull;
  }
  size_t Below(size_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return n ? static_cast<size_t>(state_ % n) : 0;
  }

 private:
  uint64_t state_ = 1469598103934665603ull;
};

// A Hunspell dictionary.
class Speller {
 public:
  Speller() = default;
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;
  ~Speller() {
    if (handle_) Hunspell_destroy(handle_);
  }
  bool Open(const std::string& affixes, const std::string& words) {
    if (!std::ifstream(affixes) || !std::ifstream(words)) return false;
    handle_ = Hunspell_create(affixes.c_str(), words.c_str());
    return handle_ != nullptr;
  }
  bool Knows(const std::string& word) const { return handle_ && Hunspell_spell(handle_, word.c_str()) != 0; }

 private:
  Hunhandle* handle_ = nullptr;
};

// A word as the text holds it and the keys that type it.
struct Token {
  std::string text, keys;
  bool joined = false;  // holds a conjunct (a halant inside)
  bool common = false;  // a Hindi word that the prose uses
  std::string iscii{};  // of a Hindi word, in the order it is typed
  // The words the token writes (a Hindi one in the script code, an English
  // one in lower case), which the dictionary must know.
  std::vector<std::string> words{};
  bool number = false;  // a number (or a sum's operator): no word to check
};

// The key that types a sign in the Inscript special-character course's
// texts: the key its key practice asks for it where the keyboard gives the
// sign no key of its own (inscript_signs.h), or, for "(", ")" and "-", the
// key of the keyboard that types it.
char InscriptSignKey(char sign) {
  if (sign == '(' || sign == ')' || sign == '-') return sign;
  return inscriptsigns::KeyOf(sign);
}

struct Lengths {
  int lines, min, max;
  bool sentences;
};

Lengths LengthsOf(const std::string& kind) {
  if (kind == "words") return {8, 6, 6, false};
  if (kind == "joined") return {8, 5, 5, false};
  if (kind == "practice") return {3, 5, 5, false};
  if (kind == "sentences") return {6, 5, 7, true};
  if (kind == "paragraph") return {8, 6, 9, true};
  return {12, 6, 9, true};  // test
}

bool Within(const std::string& keys, const std::set<char>& allowed) {
  for (char k : keys)
    if (!allowed.count(k)) return false;
  return !keys.empty();
}

bool HasAny(const std::string& keys, const std::string& wanted) {
  return keys.find_first_of(wanted) != std::string::npos;
}

// A number as a reader meets it, of the kind given: 0 a year, 1 a count of
// ten to 999, 2 an amount in tens or hundreds (grouped by thousands with
// the comma where comma is set).
std::string ReaderNumber(int kind, Random& random, bool comma) {
  auto between = [&random](int low, int high) {
    return low + static_cast<int>(random.Below(static_cast<size_t>(high - low + 1)));
  };
  if (kind == 0) return std::to_string(between(1901, 2030));
  if (kind == 1) return std::to_string(between(10, 999));
  const int amount = between(11, 990) * (random.Below(2) ? 10 : 100);
  std::string text = std::to_string(amount);
  if (comma && amount >= 1000) text.insert(text.size() - 3, ",");
  return text;
}

// The phrases of a message: its runs of three to twelve Hindi words between
// stops and commas. A run with anything but Devanagari letters and blanks
// (Latin names, numbers, quotes, format codes) is not taken.
std::vector<std::vector<std::string>> Phrases(const std::string& message) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> words;
  std::string word;
  bool good = true;
  auto endWord = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  auto endPhrase = [&] {
    endWord();
    if (good && words.size() >= 3 && words.size() <= 12) out.push_back(words);
    words.clear();
    good = true;
  };
  for (size_t i = 0; i < message.size();) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    if (c == ' ') {
      endWord();
      ++i;
    } else if (c == '.' || c == ',' || c == '?' || c == '!' || c == ':' || c == ';' || c == '\n') {
      endPhrase();
      ++i;
    } else if (c == 0xE0 && i + 2 < message.size() && static_cast<unsigned char>(message[i + 1]) == 0xA5 &&
               (static_cast<unsigned char>(message[i + 2]) == 0xA4 || static_cast<unsigned char>(message[i + 2]) == 0xA5)) {
      endPhrase();  // danda, double danda
      i += 3;
    } else if (c == 0xE0 && i + 2 < message.size() &&
               (static_cast<unsigned char>(message[i + 1]) == 0xA4 || static_cast<unsigned char>(message[i + 1]) == 0xA5)) {
      word += message.substr(i, 3);  // the Devanagari block
      i += 3;
    } else {
      good = false;
      ++i;
    }
  }
  endPhrase();
  return out;
}

// The text of a file that may be gzip-compressed (a dictd dictionary).
bool ReadMaybeCompressed(const std::string& path, std::string* text) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return false;
  char buffer[65536];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<size_t>(n));
  const bool good = n == 0 && gzclose(in) == Z_OK;
  return good && !text->empty();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The English sentences of a message: each from its capital to its full
// stop, of words of letters between blanks and commas, four words at least
// and sixteen at most. Other sentences (with quotes, numbers, format codes,
// names in capitals) are not taken.
std::vector<std::string> EnglishSentences(const std::string& message) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find_first_of(".!?\n", start);
    const size_t stop = end == std::string::npos ? message.size() : end;
    std::string sentence = message.substr(start, stop - start);
    const size_t first = sentence.find_first_not_of(' ');
    sentence = first == std::string::npos ? "" : sentence.substr(first);
    bool good = end != std::string::npos && message[end] == '.' && !sentence.empty() &&
                std::isupper(static_cast<unsigned char>(sentence[0])) &&
                (end + 1 == message.size() || message[end + 1] == ' ' || message[end + 1] == '\n');
    int words = 0;
    bool inWord = false;
    for (size_t i = 0; good && i < sentence.size(); ++i) {
      const char c = sentence[i];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        // Lower case after a word's first letter: no names in capitals.
        if (inWord && std::isupper(static_cast<unsigned char>(c))) good = false;
        if (!inWord) ++words;
        inWord = true;
      } else if (c == ' ' || (c == ',' && i + 1 < sentence.size() && sentence[i + 1] == ' ')) {
        good = good && inWord;
        inWord = false;
        if (c == ',') ++i;  // the blank after it
      } else {
        good = false;
      }
    }
    if (good && inWord && words >= 4 && words <= 16) out.push_back(sentence + ".");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// A Hindi phrase of the prose whose verb or adjective does not agree with a
// feminine noun before it: "कोई वस्तु नहीं मिला" (मिली), "सूची बहुत छोटा है"
// (छोटी), "अनुमति नहीं हैं" (है). A simple check: one of the feminine nouns
// the catalogues use, then (past words that change nothing) a form in -ा
// whose form in -ी the second sources write, or the plural हैं. Not a
// possessive (का, जिसका: it agrees with the noun after it), an infinitive (-ना), a
// participle in -ता, nor a verb with an auxiliary after it (पा रहा, बना
// सकता), whose subject the phrase need not name.
bool AgreementSlip(const std::vector<std::string>& words, const Attestations& sources) {
  static const std::set<std::string> kFeminine = {
      "वस्तु", "सूची", "अनुमति", "फ़ाइल", "फाइल", "जानकारी", "त्रुटि", "स्थिति", "सेटिंग", "तिथि", "तारीख",
      "तारीख़", "भाषा", "कुंजी", "ध्वनि", "छवि", "पंक्ति", "शैली", "संख्या", "सूचना", "सुविधा", "सामग्री",
      "प्रविष्टि", "प्रक्रिया", "सीमा", "गति", "दिशा", "आवाज़", "चाबी", "निर्देशिका", "सेवा", "क्रिया",
      "कार्रवाई", "जगह", "अवधि", "दूरी", "ऊँचाई", "चौड़ाई", "लंबाई", "छाया", "प्रति", "विधि", "शक्ति"};
  static const std::set<std::string> kPassing = {"नहीं", "बहुत", "ही", "भी", "कोई", "तो", "अभी", "न"};
  static const std::set<std::string> kAuxiliaries = {"रहा", "रही", "रहे", "सकता", "सकती", "सकते", "चुका", "चुकी"};
  auto endsWith = [](const std::string& w, const std::string& end) {
    return w.size() > end.size() && w.compare(w.size() - end.size(), end.size(), end) == 0;
  };
  const std::string aa = "\u093E", ii = "\u0940";
  for (size_t i = 0; i < words.size(); ++i) {
    if (!kFeminine.count(words[i])) continue;
    size_t j = i + 1;
    while (j < words.size() && kPassing.count(words[j])) ++j;
    if (j == words.size()) continue;
    const std::string& next = words[j];
    if (next == "\u0939\u0948\u0902") return true;  // हैं
    if (next == "\u0915\u093E" || endsWith(next, "\u0915\u093E") || endsWith(next, "\u0928\u093E") ||
        endsWith(next, "\u0924\u093E"))
      continue;
    if (j + 1 < words.size() && kAuxiliaries.count(words[j + 1])) continue;
    if (endsWith(next, aa) && sources.Places(next.substr(0, next.size() - aa.size()) + ii) > 0) return true;
  }
  return false;
}

class Writer {
 public:
  Writer(suiteengine::Engine& engine, const Plan& plan)
      : engine_(engine), plan_(plan), cutter_([&engine](const std::string& keys) { return engine.Type("Inscript", keys); }) {}

  bool Load(const std::string& data, const std::string& hindiWords, const std::string& englishWords,
            const std::string& englishHindi, const std::vector<std::string>& hindiProse, std::string* error) {
    // Words no lesson may teach, in every form.
    if (!unfit_.Read(data + "/tutor/unfit_words.txt", error)) return false;
    // The dictionary that every Hindi word of a text must pass (the word
    // list is its stems; the prose is checked word by word).
    const std::string affixes = hindiWords.substr(0, hindiWords.rfind('.')) + ".aff";
    if (!hindiSpeller_.Open(affixes, hindiWords)) {
      *error = "cannot open the Hindi dictionary " + hindiWords;
      return false;
    }
    // The spelling list is made from a corpus and keeps its names, brands
    // and slips: a word is Hindi where second sources, written apart from
    // it, write it the same way, as a word, in places enough (HindiVerdict):
    // the English-Hindi dictionary (its meanings and examples, line by
    // line) and the prose (message by message).
    std::string dictionary;
    if (!ReadMaybeCompressed(englishHindi, &dictionary)) {
      *error = "cannot read the English-Hindi dictionary " + englishHindi;
      return false;
    }
    for (const std::string& line : Lines(dictionary)) sources_.AddPlace(line);
    std::vector<std::vector<std::string>> catalogues;
    std::vector<std::string> originals;
    for (const std::string& path : hindiProse) {
      catalogues.emplace_back();
      if (!ReadCatalogue(path, &catalogues.back(), &originals)) {
        *error = "cannot read the message catalogue " + path;
        return false;
      }
      for (const std::string& m : catalogues.back()) sources_.AddPlace(m);
    }
    std::set<std::vector<std::string>> phrases;
    for (const std::vector<std::string>& messages : catalogues) {
      for (const std::string& m : messages)
        for (const auto& words : Phrases(m)) {
          // A phrase with a word the dictionary does not know (a slip of the
          // translation) or no lesson may teach is left out whole, and so is
          // one whose words do not agree.
          if (AgreementSlip(words, sources_)) {
            ++slips_;
            continue;
          }
          std::vector<std::string> iscii;
          for (const std::string& w : words) {
            iscii.push_back(HindiRefusal(w).empty() ? engine_.ToIscii(w) : std::string());
            for (unsigned char c : iscii.back())
              if (c < 0xA1 || c > 0xEA) iscii.back().clear();
            if (iscii.back().empty()) break;
          }
          if (iscii.back().empty() || !phrases.insert(iscii).second) continue;
          prose_.push_back(iscii);
          for (size_t i = 0; i < iscii.size(); ++i) {
            proseWords_.insert(iscii[i]);
            written_.emplace(iscii[i], words[i]);
          }
        }
    }
    if (!ReadInscript(data + "/suite/qel/Hindi/inscript.kbd", &inscript_, error) ||
        !ReadTypewriter(data + "/suite/qel/Hindi/typewriter.src", &typewriter_, error) ||
        !typewritercode::Read(data + "/fonts/typewriter_codes.src", &typewriterCodes_, error))
      return false;
    std::ifstream hindi(hindiWords);
    std::ifstream english(englishWords);
    if (!hindi || !english) {
      *error = "cannot read the word lists " + hindiWords + " and " + englishWords;
      return false;
    }
    std::string line;
    std::set<std::string> seen;
    std::getline(hindi, line);  // the count
    while (std::getline(hindi, line)) {
      line = line.substr(0, line.find('/'));
      std::string iscii = engine_.ToIscii(line);
      bool good = iscii.size() >= 2 && iscii.size() <= 12 && HindiRefusal(line).empty();
      for (unsigned char c : iscii) good = good && c >= 0xA1 && c <= 0xEA;
      // Every word of the list as the list spells it (a nukta letter as one
      // character or two): the check reads a text's words back so.
      written_.emplace(iscii, line);
      if (good && seen.insert(iscii).second) hindi_.push_back(iscii);
    }
    while (std::getline(english, line)) {
      if (!line.empty()) englishKnown_.insert(line);
      // Words, not abbreviations: lower case, with a vowel; and the names the
      // list writes with a capital, which bring the capital letters.
      bool good = line.size() >= 2 && line.size() <= 8 && line.find_first_of("aeiouy") != std::string::npos;
      for (size_t i = 1; i < line.size(); ++i) good = good && std::islower(static_cast<unsigned char>(line[i]));
      if (!good || line.empty() || !unfit_.EntryOf(line).empty()) continue;
      // (Names of three letters at least: the list's two-letter ones are
      // symbols and abbreviations.)
      if (std::isupper(static_cast<unsigned char>(line[0]))) {
        if (line.size() >= 3) names_.push_back(line);
      } else if (std::islower(static_cast<unsigned char>(line[0])) && seen.insert(line).second) {
        english_.push_back(line);
      }
    }
    std::sort(names_.begin(), names_.end());
    // The English prose: the sentences of the messages the catalogues
    // translate whose every word is one a text may take.
    std::set<std::string> sentences;
    for (const std::string& message : originals)
      for (const std::string& sentence : EnglishSentences(message)) {
        bool good = true;
        size_t at = 0;
        std::istringstream in(sentence);
        for (std::string w; good && in >> w; ++at) {
          while (!w.empty() && (w.back() == ',' || w.back() == '.')) w.pop_back();
          good = EnglishRefusal(w, at == 0).empty();
        }
        if (good && sentences.insert(sentence).second) englishProse_.push_back(sentence);
      }
    return true;
  }

  // Why a Hindi word (UTF-8) is no word a text may take, "" when it is one:
  // unfit in any form, or no word a reader knows (HindiVerdict).
  std::string HindiRefusal(const std::string& word) const {
    auto it = refusals_.find(word);
    if (it != refusals_.end()) return it->second;
    std::string why;
    if (const std::string entry = unfit_.EntryOf(word); !entry.empty())
      why = "unfit: a form of " + entry;
    else
      why = HindiVerdict(word, hindiSpeller_.Knows(word), sources_);
    return refusals_.emplace(word, why).first->second;
  }

  // Why an English word as a text writes it is no word a text may take, ""
  // when it is one: a word of the list as written (a name with its capital),
  // or, first in a sentence, a word of the list with a capital put on.
  std::string EnglishRefusal(const std::string& word, bool sentenceStart) const {
    if (const std::string entry = unfit_.EntryOf(word); !entry.empty()) return "unfit: a form of " + entry;
    if (englishKnown_.count(word)) return "";
    std::string lower = word;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    if (lower != word && englishKnown_.count(lower))
      return sentenceStart ? "" : "a word of the list with a capital, not first in a sentence";
    return "not in the English word list";
  }

  // The faults of a text as a reader meets it (its lines in the script
  // code: ISCII and ASCII): the signs and digits where they stand
  // (ReaderFaults), a word list's repeats, and each word no text may take,
  // with why. sentences: the text is sentences.
  std::vector<ReaderFault> Faults(const std::vector<std::string>& lines, bool sentences) {
    std::vector<ReaderFault> faults = ReaderFaults(lines, sentences);
    if (!sentences) {
      const std::vector<ReaderFault> repeats = RepeatFaults(lines);
      faults.insert(faults.end(), repeats.begin(), repeats.end());
    }
    bool start = sentences;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      for (std::string token; in >> token;) {
        const std::vector<std::string> words = WordsOf(token);
        for (const std::string& w : words) {
          if (static_cast<unsigned char>(w[0]) >= 0xA1) {
            auto it = written_.find(w);
            const std::string utf8 = it != written_.end() ? it->second : engine_.ToUtf8(w);
            if (const std::string why = HindiRefusal(utf8); !why.empty()) faults.push_back({utf8, why});
          } else if (const std::string why = EnglishRefusal(w, start && &w == &words.front()); !why.empty()) {
            faults.push_back({w, why});
          }
        }
        // A word after a sentence's mark (or a list item's number) begins one.
        const char last = token.empty() ? 0 : token.back();
        start = sentences && (last == '.' || last == '?' || last == '!' || last == '\xEA');
      }
    }
    return faults;
  }

  // A word of the script code in Unicode: its runs of ISCII converted, its
  // ASCII signs kept.
  static std::string ScriptToUtf8(const std::string& word, suiteengine::Engine& engine) {
    std::string out, run;
    for (char c : word + '\0') {
      if (static_cast<unsigned char>(c) >= 0xA1) {
        run += c;
        continue;
      }
      if (!run.empty()) out += engine.ToUtf8(run);
      run.clear();
      if (c) out += c;
    }
    return out;
  }

  static std::string Describe(const std::vector<ReaderFault>& faults, suiteengine::Engine& engine) {
    std::string out;
    for (const ReaderFault& f : faults) {
      // A word is named in Unicode (a Hindi word of the check is already).
      const bool utf8 = f.word.size() >= 3 && static_cast<unsigned char>(f.word[0]) >= 0xE0 &&
                        static_cast<unsigned char>(f.word[0]) <= 0xEF && (static_cast<unsigned char>(f.word[1]) & 0xC0) == 0x80 &&
                        (static_cast<unsigned char>(f.word[2]) & 0xC0) == 0x80;
      out += "\n  \"" + (utf8 ? f.word : ScriptToUtf8(f.word, engine)) + "\": " + f.reason;
    }
    return out;
  }

  // The lines of a committed text in the script code, and whether it is
  // sentences: read through its keys where it holds the typewriter code,
  // else from its display code. file: its name below the texts' folder.
  bool ScriptLines(const std::string& folder, const TextSpec& spec, const std::set<std::string>& prose,
                   std::vector<std::string>* lines, bool* sentences, std::string* error) {
    std::ifstream in(folder + "/" + spec.file, std::ios::binary);
    if (!in) {
      *error = "cannot read " + folder + "/" + spec.file;
      return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    *sentences = prose.count(spec.file) > 0;
    const std::string keyboard = KeyboardOf(spec.course);
    lines->clear();
    if (keyboard.empty()) {
      *lines = Lines(text);
      return true;
    }
    std::vector<std::string> display = Lines(text);
    if (HoldsTypewriterCode(spec.course, spec.kind)) {
      std::ifstream keysIn(folder + "-keys/" + spec.file, std::ios::binary);
      const std::vector<std::string> keys = Lines(std::string((std::istreambuf_iterator<char>(keysIn)), {}));
      if (keys.size() != display.size()) {
        *error = spec.file + ": its keys (" + folder + "-keys/" + spec.file + ") are not line for line";
        return false;
      }
      for (size_t i = 0; i < keys.size(); ++i) display[i] = engine_.Type(keyboard, keys[i]);
    }
    for (const std::string& d : display) lines->push_back(engine_.DisplayToIscii(d));
    return true;
  }

  // Checks a text given by hand (UTF-8 words) or a committed text (a path
  // ending in a text of the plan, its keys beside its folder): its words and
  // signs as the tool checks its own texts.
  bool CheckText(const std::string& path, std::string* error) {
    // The plan's name of the text: its folder and file ("En/E0804.txt").
    const size_t slash = path.find_last_of('/');
    const size_t cut = slash == std::string::npos || slash == 0 ? std::string::npos : path.find_last_of('/', slash - 1);
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    const TextSpec* spec = nullptr;
    for (const TextSpec& t : plan_.texts)
      if (t.file == file) spec = &t;
    std::vector<std::string> lines;
    bool sentences = false;
    if (spec && slash != std::string::npos) {
      const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut);
      std::set<std::string> prose;
      std::ifstream list(folder + "-keys/" + ProseList());
      for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        prose.insert(line);
      }
      if (!ScriptLines(folder, *spec, prose, &lines, &sentences, error)) return false;
    } else {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        *error = "cannot read " + path;
        return false;
      }
      // Words by hand: UTF-8, read as sentences where they hold a sentence's mark.
      for (const std::string& line : Lines(std::string((std::istreambuf_iterator<char>(in)), {}))) {
        std::string script;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
          const std::string iscii = static_cast<unsigned char>(w[0]) >= 0x80 || w.find('\xE0') != std::string::npos
                                        ? engine_.ToIscii(w) : w;
          for (const std::string& part : WordsOf(iscii)) written_.emplace(part, engine_.ToUtf8(part));
          script += (script.empty() ? "" : " ") + iscii;
          const char last = iscii.empty() ? 0 : iscii.back();
          sentences = sentences || last == '.' || last == '\xEA';
        }
        lines.push_back(script);
      }
    }
    const std::vector<ReaderFault> faults = Faults(lines, sentences);
    if (faults.empty()) return true;
    *error = path + ": words the tool would not write:" + Describe(faults, engine_);
    return false;
  }

  // The text just made, read back as --check reads a committed text: no
  // fault, or false naming each.
  bool CheckMade(const TextSpec& spec, const std::string& keyboard, const std::string& text, const std::string& keys,
                 bool sentences, std::string* error) {
    std::vector<std::string> lines = Lines(text);
    if (!keyboard.empty()) {
      const std::vector<std::string> keyLines = Lines(keys);
      for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = engine_.DisplayToIscii(HoldsTypewriterCode(spec.course, spec.kind) ? engine_.Type(keyboard, keyLines[i])
                                                                                     : lines[i]);
    }
    const std::vector<ReaderFault> faults = Faults(lines, sentences);
    if (faults.empty()) return true;
    *error = spec.file + ": words the tool would not write:" + Describe(faults, engine_);
    return false;
  }

  bool Write(const TextSpec& spec, const std::string& folder, std::string* error) {
    Random random(spec.file);
    const std::set<char> allowed = plan_.Allowed(spec.course, spec.code);
    const std::string newest = plan_.Newest(spec.course, spec.code);
    const std::string keyboard = KeyboardOf(spec.course);
    const std::string ownSigns = plan_.SignsOf(spec.course, spec.code);
    // The Inscript special-character course's keys are signs, typed with
    // the keys its key practice asks for them (InscriptSignKey).
    const bool signs = spec.course == "InscriptSpecial" && !newest.empty();
    std::vector<Token> pool;
    if (spec.course == "NumPad")
      pool = Numbers(allowed, random);  // joined into sums line by line
    else if (keyboard.empty())
      pool = EnglishWords(spec.course, spec.code, allowed, newest);
    else
      pool = HindiWords(spec.course, keyboard, allowed, newest, spec.kind != "joined", spec.kind != "practice");
    // A text in the typewriter code takes only words whose every key has a code.
    const bool keyCodes = HoldsTypewriterCode(spec.course, spec.kind);
    std::string coded;
    if (keyCodes)
      std::erase_if(pool, [&](const Token& t) { return !TypewriterKeysText(typewriterCodes_, t.keys, &coded); });
    if (pool.empty()) {
      *error = "no words for " + spec.file;
      return false;
    }
    // Words with the newest keys (or, in a drill of joined letters, with a
    // conjunct; in a special-character exercise, with its signs) are taken
    // first, one time in two or more.
    std::vector<size_t> favoured;
    for (size_t i = 0; i < pool.size(); ++i)
      if (spec.kind == "joined" ? pool[i].joined
          : signs              ? HasAny(pool[i].text, newest)
          : !ownSigns.empty()  ? HasAny(pool[i].text, ownSigns)
                               : HasAny(pool[i].keys, newest))
        favoured.push_back(i);
    const Lengths len = LengthsOf(spec.kind);
    // Real sentences where the keys make enough of them: the Hindi main
    // courses' sentence texts of phrases of the Hindi prose, the English
    // course's texts (its key practice's too) of sentences of the English
    // messages once the full stop is taught. Elsewhere words, a word for each
    // newest key first (but in the drills of joined letters, which are about
    // the conjuncts); why, said below.
    const bool hindi = !keyboard.empty() && Plan::MainOf(spec.course).empty();
    const bool english = spec.course == "English";
    std::vector<std::vector<Token>> phrases;
    std::string whyWords;
    bool prose = false;
    if (hindi && len.sentences) {
      prose = Prose(spec.course, keyboard, allowed, newest, len, random, &phrases);
      if (!prose)
        whyWords = "the keys of " + spec.code + " type " + std::to_string(phrasesTyped_) + " phrases of the prose, " +
                   std::to_string(len.lines * 3) + " wanted";
    } else if (english && ownSigns.empty() && (len.sentences || spec.kind == "practice")) {
      prose = EnglishProse(spec.code, allowed, newest, len, random, &phrases, &whyWords);
    } else {
      whyWords = spec.course == "NumPad"          ? "sums of the keypad's numbers"
                 : !ownSigns.empty() || !Plan::MainOf(spec.course).empty()
                     ? "a drill of special characters, each with words or numbers as a reader meets it"
                 : spec.kind == "joined"   ? "a drill of words with joined letters"
                 : spec.kind == "practice" ? "a key practice's words"
                                           : "a drill of words";
    }
    // With a generator of their own, and at the ends of the last lines, so
    // that the rest of the text is what it would be without them.
    std::vector<Token> owed;
    Random owedRandom(spec.file + " keys");
    // The Hindi special-character courses owe every sign of their lesson too.
    const bool specialHindi = !keyboard.empty() && !Plan::MainOf(spec.course).empty() && !newest.empty();
    if ((hindi && !prose && spec.kind != "joined") || specialHindi)
      owed = Owed(spec.file, keyboard, newest, keyCodes, signs, allowed, owedRandom, &pool);
    const int owedFrom = len.lines - static_cast<int>((owed.size() + static_cast<size_t>(len.min) - 1) / static_cast<size_t>(len.min));
    // The words of each line, drawn first, so that no word comes more often
    // than the text's length needs: at most its share of the pool's words.
    std::vector<int> counts;
    int wordsWanted = 0;
    for (int l = 0; l < len.lines; ++l) {
      counts.push_back(len.min + static_cast<int>(random.Below(static_cast<size_t>(len.max - len.min + 1))));
      wordsWanted += counts.back();
    }
    // (A number or a sum counts by its text.)
    auto keyOf = [](const Token& t) {
      std::string key = t.words.empty() ? t.text : "";
      for (const std::string& w : t.words) key += w + ' ';
      return key;
    };
    std::map<std::string, int> used;
    std::set<std::string> kinds;
    for (const Token& t : pool) kinds.insert(keyOf(t));
    const int cap = (wordsWanted + static_cast<int>(kinds.size()) - 1) / static_cast<int>(kinds.size());
    auto free = [&](size_t i) { return used[keyOf(pool[i])] < cap; };
    // The words owed to the last lines hold their places from the start.
    for (const Token& t : owed) ++used[keyOf(t)];
    std::string text, keys;
    size_t last = pool.size();
    std::vector<std::vector<Token>> lines;
    for (int l = 0; l < len.lines; ++l) {
      int count = counts[static_cast<size_t>(l)];
      std::vector<Token> line;
      if (spec.course == "NumPad") {
        line = Sums(pool, allowed, count, random);
        count = 0;
      }
      if (prose) {
        line = phrases[static_cast<size_t>(l)];
        count = 0;
      }
      for (int w = 0; w < count; ++w) {
        size_t pick = 0;
        // An English text takes each new key of its lesson once at least.
        bool owedKey = false;
        if (english)
          for (char k : newest) {
            bool typed = text.find(k) != std::string::npos;
            for (const std::vector<Token>& earlier : lines)
              for (const Token& t : earlier) typed = typed || t.text.find(k) != std::string::npos;
            for (const Token& t : line) typed = typed || t.text.find(k) != std::string::npos;
            if (typed) continue;
            const size_t from = random.Below(pool.size());
            for (size_t i = 0; i < pool.size() && !owedKey; ++i)
              if (pool[(from + i) % pool.size()].text.find(k) != std::string::npos && free((from + i) % pool.size())) {
                pick = (from + i) % pool.size();
                owedKey = true;
              }
            break;
          }
        bool found = owedKey;
        for (int tries = 0; tries < 8 && !found; ++tries) {
          pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                          : random.Below(pool.size());
          found = pick != last && free(pick);
        }
        // Every word drawn has come its share of times: the next one free.
        for (size_t i = 0, from = random.Below(pool.size()); !found && i < pool.size(); ++i)
          if (free((from + i) % pool.size()) && (from + i) % pool.size() != last) {
            pick = (from + i) % pool.size();
            found = true;
          }
        last = pick;
        ++used[keyOf(pool[pick])];
        line.push_back(pool[pick]);
      }
      for (size_t w = line.size(); l >= owedFrom && w-- > 0 && !owed.empty();) {
        line[w] = owed.back();
        owed.pop_back();
      }
      lines.push_back(line);
    }
    // A typewriter text ends on a word without a sign or a digit: the typing
    // screen does not yet end one on a sign or a number drawn after a word's
    // trailing code. The last word changes places with the nearest such one
    // before it.
    if (keyboard == "Typewriter" && !prose && !lines.empty() && !lines.back().empty()) {
      auto plain = [](const Token& t) {
        return !t.number && t.words.size() == 1 && t.text.find_first_of("0123456789()[]{}\"'*%/&@#-") == std::string::npos;
      };
      std::vector<Token>& end = lines.back();
      for (size_t l = lines.size(); !plain(end.back()) && l-- > 0;)
        for (size_t w = lines[l].size(); w-- > 0;)
          if (plain(lines[l][w])) {
            std::swap(lines[l][w], end.back());
            break;
          }
    }
    // Prose has few numbers: the lines of a text that owes digits (the
    // lesson's digits that its sentences do not type) are numbered, as a
    // list's items are, from where their numbers hold those digits.
    if (prose) NumberLines(keyboard, allowed, newest, &lines);
    for (size_t l = 0; l < lines.size(); ++l) {
      const std::vector<Token>& line = lines[l];
      for (size_t w = 0; w < line.size(); ++w) {
        text += line[w].text;
        keys += line[w].keys;
        if (w + 1 < line.size() || l + 1 < lines.size()) {
          text += ' ';
          keys += ' ';
        }
      }
      text += "\r\n";
      keys += "\r\n";
    }
    // What the lesson's texts type, by which its keys left to the key
    // drills are found once all are made (KeysLeft).
    if (!newest.empty()) {
      Lesson& lesson = lessons_[spec.course + " " + newest];
      lesson.file = spec.file;
      lesson.newest = newest;
      lesson.typed += keyboard.empty() || spec.course == "InscriptSpecial" ? text : keys;
    }
    if (keyCodes) TypewriterKeysText(typewriterCodes_, keys, &text);
    if (!CheckMade(spec, keyboard, text, keys, prose, error)) return false;
    // The key practice's guide cuts a practice text into the units its keys
    // type, by the rule it shares with this check: every word must cut.
    if (spec.kind == "practice" && keyboard == "Inscript" && hindi)
      for (const std::vector<Token>& line : lines)
        for (const Token& t : line)
          if (cutter_.Cut(t.text, t.keys).empty()) {
            *error = spec.file + ": the keys \"" + t.keys + "\" do not type the word in units the guide can take";
            return false;
          }
    // What the learner meets that is no sentence, said here, with why.
    if (!prose) std::printf("%s: a word list: %s\n", spec.file.c_str(), whyWords.c_str());
    // Words of the word list that the prose never writes: the lesson's keys
    // type too few that it does.
    size_t rare = 0, hindiWords = 0;
    for (const std::vector<Token>& line : lines)
      for (const Token& t : line)
        for (const std::string& w : t.words)
          if (static_cast<unsigned char>(w[0]) >= 0xA1) {
            ++hindiWords;
            rare += !proseWords_.count(w);
          }
    if (rare * 2 > hindiWords)
      std::printf("%s: %zu of %zu words are of the word list alone, not of the prose\n", spec.file.c_str(), rare,
                  hindiWords);
    if (prose) proseTexts_ += spec.file + "\r\n";
    if (!WriteTextFile(folder + "/" + spec.file, text, error)) return false;
    return keyboard.empty() || WriteTextFile(folder + "-keys/" + spec.file, keys, error);
  }

  // The texts made of phrases of the prose, a line each.
  const std::string& ProseTexts() const { return proseTexts_; }
  // The phrases of the prose left out for their agreement (AgreementSlip).
  int Slips() const { return slips_; }
  // The keys of their lesson that no text of it types, left to the key
  // drills, which teach a key alone: a line each, a text of the lesson and
  // the key.
  std::string KeysLeft() const {
    std::string out;
    for (const auto& [name, lesson] : lessons_)
      for (char k : lesson.newest)
        if (lesson.typed.find(k) == std::string::npos) {
          std::printf("%s: no text of its lesson types the key %c: it is left to the key drills, which teach it alone\n",
                      lesson.file.c_str(), k);
          out += lesson.file + ' ' + k + "\r\n";
        }
    return out;
  }

 private:
  // A text of real Hindi phrases, where the keys allowed type enough of
  // them: each line one phrase or more, each phrase but a line's last closed
  // by its danda here (the line's own comes with the other texts'); a phrase
  // with each newest key first, then phrases with the newest keys one time in
  // two or more. False, with nothing written, where too few phrases are typed.
  bool Prose(const std::string& course, const std::string& keyboard, const std::set<char>& allowed,
             const std::string& newest, const Lengths& len, Random& random, std::vector<std::vector<Token>>* lines) {
    // Without the danda (the typewriter course never teaches its key) a line
    // is one phrase, long enough for a line, and ends without a mark.
    const bool marks = allowed.count(keyboard == "Typewriter" ? 'A' : '>') > 0;
    std::map<char, int> rank = Ranks(course);
    const std::string first = keyboard == "Inscript" ? TypedFirst(newest, allowed, &rank) : newest;
    const bool typewriter = keyboard == "Typewriter";
    std::vector<std::vector<Token>> phrases;
    for (const auto& phrase : prose_) {
      if (!marks && static_cast<int>(phrase.size()) < len.min - 1) continue;
      std::vector<Token> tokens;
      for (const std::string& iscii : phrase) {
        auto [it, added] = proseTokens_.try_emplace(course + '\n' + first + '\n' + iscii);
        if (added) {
          Token& t = it->second.second;
          t.iscii = typewriter ? TypewriterOrder(iscii) : iscii;
          t.text = typewriter ? TypewriterText(engine_, iscii) : engine_.ToDisplay(iscii);
          t.words = {iscii};
          it->second.first = KeysFor(t.iscii, typewriter ? typewriter_ : inscript_, rank, &t.keys) &&
                             Typed(keyboard, t.keys, t.text) && TypingScreenTakes(keyboard, t);
        }
        if (!it->second.first || !Within(it->second.second.keys, allowed)) break;
        tokens.push_back(it->second.second);
      }
      if (tokens.size() == phrase.size()) phrases.push_back(tokens);
    }
    phrasesTyped_ = phrases.size();
    if (phrases.size() < static_cast<size_t>(len.lines) * 3) return false;
    auto holds = [](const std::vector<Token>& p, char k) {
      return std::any_of(p.begin(), p.end(), [k](const Token& t) { return t.keys.find(k) != std::string::npos; });
    };
    std::vector<size_t> favoured;
    for (size_t i = 0; i < phrases.size(); ++i)
      if (std::any_of(newest.begin(), newest.end(), [&](char k) { return holds(phrases[i], k); })) favoured.push_back(i);
    std::set<size_t> used;
    std::vector<size_t> queue;
    for (char k : newest) {
      if (std::any_of(queue.begin(), queue.end(), [&](size_t q) { return holds(phrases[q], k); })) continue;
      std::vector<size_t> with;
      for (size_t i : favoured)
        if (holds(phrases[i], k)) with.push_back(i);
      if (with.empty()) continue;
      const size_t pick = with[random.Below(with.size())];
      queue.push_back(pick);
      used.insert(pick);
    }
    size_t next = 0;
    auto take = [&]() {
      if (next < queue.size()) return queue[next++];
      size_t pick = 0;
      for (int tries = 0; tries < 20; ++tries) {
        pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                        : random.Below(phrases.size());
        if (!used.count(pick)) break;
      }
      used.insert(pick);
      return pick;
    };
    for (int l = 0; l < len.lines; ++l) {
      std::vector<Token> line;
      for (;;) {
        std::vector<Token> phrase = phrases[take()];
        line.insert(line.end(), phrase.begin(), phrase.end());
        if (!marks || static_cast<int>(line.size()) >= len.min - 1) break;
        Punctuate(keyboard, allowed, &line);
      }
      Punctuate(keyboard, allowed, &line);
      lines->push_back(line);
    }
    return true;
  }

  // Whether the typing screen takes a word of the keyboard as its hints and
  // checking stand. Its typewriter hints do not yet light the keys of a
  // conjunct typed with the halant key (द्द as द, the halant and द; a word
  // ending on the halant, a half letter drawn with it, is taken), and its
  // checking does not yet take the candra O sign (ॉ) typed with its key; nor
  // does it cut the Inscript conjunct ल्क with the I sign (बल्कि) into the
  // units its display table gives it. Such words stay out of the texts it
  // shows (the key-practice texts, typed on their own screen, take them).
  static bool TypingScreenTakes(const std::string& keyboard, const Token& t) {
    if (keyboard == "Typewriter") {
      if (t.keys.find(']') != std::string::npos) return false;
      for (size_t at = t.keys.find('`'); at != std::string::npos; at = t.keys.find('`', at + 1))
        if (at + 1 < t.keys.size() && t.keys[at + 1] != ' ') return false;
    }
    return !(keyboard == "Inscript" && t.text.find("\x9A\x67\x47\xF2") != std::string::npos);
  }

  // A text of English sentences of the prose (englishProse_) whose every key
  // is taught: a sentence with each newest key first, then sentences with
  // the newest keys one time in two or more, none twice; a line holds one,
  // or more where one is short. False, saying why in *why, where the keys
  // type too few of them (or not the full stop that ends them).
  bool EnglishProse(const std::string& code, const std::set<char>& allowed, const std::string& newest,
                    const Lengths& len, Random& random, std::vector<std::vector<Token>>* lines, std::string* why) {
    if (!allowed.count('.')) {
      *why = "the keys of " + code + " do not type the full stop, which ends a sentence";
      return false;
    }
    std::set<char> withBlank = allowed;
    withBlank.insert(' ');
    std::vector<std::string> sentences;
    for (const std::string& sentence : englishProse_)
      if (Within(sentence, withBlank)) sentences.push_back(sentence);
    if (sentences.size() < static_cast<size_t>(len.lines) * 3) {
      *why = "the keys of " + code + " type " + std::to_string(sentences.size()) + " sentences of the prose, " +
             std::to_string(len.lines * 3) + " wanted";
      return false;
    }
    std::vector<size_t> favoured, queue;
    for (size_t i = 0; i < sentences.size(); ++i)
      if (HasAny(sentences[i], newest)) favoured.push_back(i);
    std::set<size_t> used;
    for (char k : newest) {
      if (std::any_of(queue.begin(), queue.end(), [&](size_t q) { return sentences[q].find(k) != std::string::npos; }))
        continue;
      std::vector<size_t> with;
      for (size_t i : favoured)
        if (sentences[i].find(k) != std::string::npos && !used.count(i)) with.push_back(i);
      if (with.empty()) continue;
      queue.push_back(with[random.Below(with.size())]);
      used.insert(queue.back());
    }
    size_t next = 0;
    auto take = [&]() {
      if (next < queue.size()) return queue[next++];
      size_t pick = 0;
      for (int tries = 0; tries < 40; ++tries) {
        pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                        : random.Below(sentences.size());
        if (!used.count(pick)) break;
      }
      used.insert(pick);
      return pick;
    };
    for (int l = 0; l < len.lines; ++l) {
      std::vector<Token> line;
      while (static_cast<int>(line.size()) < len.min - 1) {
        std::istringstream words(sentences[take()]);
        for (std::string w; words >> w;) {
          Token t{w, w};
          std::string word = w;
          while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
          word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
          t.words = {word};
          line.push_back(t);
        }
      }
      lines->push_back(line);
    }
    return true;
  }

  // Numbers the lines of a text of sentences that holds none of its
  // lesson's newest keys, where digits are among them, as a list's items
  // are: from the first, in the numbers of the taught digits (every number
  // where all ten are taught: 1, 2, 3; where only 1 and 4 are: 1, 4, 11,
  // 14). Each opens its line, with a full stop where the keys type one, else
  // in brackets where they type them. The lesson's other texts (its numbers,
  // its signs) bring the digits the items do not.
  void NumberLines(const std::string& keyboard, const std::set<char>& allowed, const std::string& newest,
                   std::vector<std::vector<Token>>* lines) {
    bool holds = false, digits = false;
    for (char k : newest) {
      digits = digits || std::isdigit(static_cast<unsigned char>(k));
      for (const std::vector<Token>& line : *lines)
        for (const Token& t : line) holds = holds || t.keys.find(k) != std::string::npos;
    }
    if (holds || !digits || lines->empty()) return;
    std::vector<std::string> numbers;
    for (int n = 1; n < 100000 && numbers.size() < lines->size(); ++n)
      if (Within(std::to_string(n), allowed)) numbers.push_back(std::to_string(n));
    if (numbers.size() < lines->size()) return;
    const size_t count = lines->size(), best = 0;
    // The marks of the Inscript keyboard and of English type themselves;
    // the typewriter has neither the full stop nor, before lesson 11, the
    // brackets.
    const bool stop = keyboard != "Typewriter" && allowed.count('.');
    const bool brackets = !stop && allowed.count('(') && allowed.count(')') &&
                          (keyboard.empty() || engine_.Type(keyboard, "()") == "()");
    for (size_t l = 0; l < count; ++l) {
      Token t = NumberToken(numbers[best + l], keyboard);
      if (stop) {
        t.keys += '.';
        t.text += '.';
      } else if (brackets) {
        t.keys = "(" + t.keys + ")";
        t.text = "(" + t.text + ")";
      }
      (*lines)[l].insert((*lines)[l].begin(), t);
    }
  }

  // A word of the pool for each of the lesson's newest keys, to come in the
  // text, so that it practises every key the lesson brings. A key that no
  // word types comes in a number where it types a digit, and with words or
  // numbers as a reader meets its sign where it types one (SignTokens); one
  // that types the danda or the full stop, which end sentences, and one that
  // types a letter no word holds, are left to the key drills (KeysLeft).
  // (With signs, the newest are signs of the text, typed apart from the
  // engine: a word is owed for each sign it writes.)
  std::vector<Token> Owed(const std::string& file, const std::string& keyboard, const std::string& newest, bool keyCodes,
                          bool signs, const std::set<char>& allowed, Random& random, std::vector<Token>* pool) {
    std::vector<Token> owed;
    std::string coded;
    for (char k : newest) {
      const std::string key(1, k);
      auto holds = [&](const Token& t) { return HasAny(signs ? t.text : t.keys, key); };
      if (std::any_of(owed.begin(), owed.end(), holds)) continue;
      std::vector<size_t> with;
      for (size_t i = 0; i < pool->size(); ++i)
        if (holds((*pool)[i])) with.push_back(i);
      if (signs && with.empty()) continue;
      if (with.empty() && !pool->empty()) {
        const std::string alone = engine_.Type(keyboard, key);
        const std::vector<KeyRun>& runs = keyboard == "Typewriter" ? typewriter_ : inscript_;
        const bool stop = alone == "." || std::any_of(runs.begin(), runs.end(), [&](const KeyRun& r) {
                            return r.keys == key && r.iscii == "\xEA";
                          });
        std::vector<Token> made;
        if (std::isdigit(static_cast<unsigned char>(k))) {
          // A number of the lesson's digits that holds this one.
          Random numbers(file + " number " + key);
          for (int tries = 0; tries < 40 && made.empty(); ++tries) {
            const Token t = NumberToken(AllowedNumber(tries % 3, allowed, false, numbers), keyboard);
            if (t.keys.find(k) != std::string::npos && !t.text.empty()) made.push_back(t);
          }
        } else if (!stop && alone.size() == 1 && std::ispunct(static_cast<unsigned char>(alone[0]))) {
          made = SignTokens(alone[0], *pool, keyboard, allowed, file + " sign " + key, 4);
        }
        if (keyCodes)
          std::erase_if(made, [&](const Token& t) { return !TypewriterKeysText(typewriterCodes_, t.keys, &coded); });
        if (made.empty()) {
          if (stop)
            std::printf("%s: the key %c types %s, which ends a sentence, and this text is a word list\n", file.c_str(),
                        k, alone == "." ? "the full stop" : "the danda");
          else
            std::printf("%s: no word this text may take types the key %c\n", file.c_str(), k);
          continue;
        }
        pool->push_back(made[random.Below(made.size())]);
        with.push_back(pool->size() - 1);
      }
      if (!with.empty()) owed.push_back((*pool)[with[random.Below(with.size())]]);
    }
    std::reverse(owed.begin(), owed.end());  // taken from the back
    return owed;
  }

  // On the Inscript keyboard, the keys that type a word's letters where
  // several ways do (ranked first): the lesson's newest keys, and the key of
  // a conjunct that has one, once taught, as the key practice's guide takes
  // only that key for it. Returns them.
  std::string TypedFirst(const std::string& newest, const std::set<char>& allowed, std::map<char, int>* rank) {
    std::string first = newest;
    for (const KeyRun& r : inscript_)
      if (r.keys.size() == 1 && r.iscii.size() == 3 && r.iscii[1] == '\xE8' && allowed.count(r.keys[0]))
        first += r.keys;
    for (char k : first)
      if (rank->count(k)) (*rank)[k] = -1;
    return first;
  }

  // The rank of each key: its place of introduction in the course (the main
  // course first for a special-character course).
  std::map<char, int> Ranks(const std::string& course) {
    std::map<char, int> rank;
    int n = 0;
    for (const std::string& c : {Plan::MainOf(course), course}) {
      auto it = plan_.keys.find(c);
      if (it == plan_.keys.end()) continue;
      for (const auto& row : it->second) {
        for (char k : row.second) rank.emplace(k, n);
        ++n;
      }
    }
    return rank;
  }

  // The display text the keys type through Dakrove, and whether it is the
  // word's own display code: only such words go into a text.
  bool Typed(const std::string& keyboard, const std::string& keys, const std::string& want) {
    auto key = keyboard + '\n' + keys;
    auto it = typed_.find(key);
    if (it == typed_.end()) it = typed_.emplace(key, engine_.Type(keyboard, keys)).first;
    return !it->second.empty() && it->second == want;
  }

  std::vector<Token>& Vocabulary(const std::string& course, const std::string& keyboard) {
    auto it = vocabulary_.find(course);
    if (it != vocabulary_.end()) return it->second;
    std::vector<Token>& words = vocabulary_[course];
    const std::map<char, int> rank = Ranks(course);
    const bool typewriter = keyboard == "Typewriter";
    for (const std::string& iscii : hindi_) {
      Token t;
      t.iscii = typewriter ? TypewriterOrder(iscii) : iscii;
      if (!KeysFor(t.iscii, typewriter ? typewriter_ : inscript_, rank, &t.keys)) continue;
      t.text = typewriter ? TypewriterText(engine_, iscii) : engine_.ToDisplay(iscii);
      const size_t halant = iscii.find('\xE8');
      t.joined = halant != std::string::npos && halant + 1 < iscii.size();
      t.common = proseWords_.count(iscii) > 0;
      t.words = {iscii};
      words.push_back(t);
    }
    return words;
  }

  // common: the words the prose uses first (not in the drills of joined
  // letters, which want every word with a conjunct).
  std::vector<Token> HindiWords(const std::string& course, const std::string& keyboard, const std::set<char>& allowed,
                                const std::string& newest, bool common, bool typingScreen) {
    // A word that the lesson's newest keys type as well is typed with them
    // (the key for a conjunct's half letter and RA, say, for the three keys
    // of the same).
    std::map<char, int> rank = Ranks(course);
    std::string first;
    if (Plan::MainOf(course).empty() && keyboard == "Inscript") first = TypedFirst(newest, allowed, &rank);
    // The typewriter's special-character lessons type a letter with their
    // own key where an older run of keys types it too (द्य with its key, not
    // द, the halant and य), as their titles ask for that key.
    if (course == "TypewriterSpecial") {
      first = newest;
      for (char k : newest) rank[k] = -1;
    }
    const std::vector<KeyRun>& runs = keyboard == "Typewriter" ? typewriter_ : inscript_;
    std::vector<std::string> newestTypes;
    for (const KeyRun& r : runs)
      if (HasAny(r.keys, first) && !r.iscii.empty()) newestTypes.push_back(r.iscii);
    std::vector<Token> pool;
    for (Token t : Vocabulary(course, keyboard)) {
      std::string keys;
      if (std::any_of(newestTypes.begin(), newestTypes.end(),
                      [&](const std::string& i) { return t.iscii.find(i) != std::string::npos; }) &&
          KeysFor(t.iscii, runs, rank, &keys) && keys != t.keys && Within(keys, allowed) &&
          Typed(keyboard, keys, t.text))
        t.keys = keys;
      if (Within(t.keys, allowed) && Typed(keyboard, t.keys, t.text)) pool.push_back(t);
    }
    // PHA with nukta before the II sign or with rakaar, and the long-stemmed
    // I sign before JA with nukta: the typing screen's typewriter hints do not
    // yet light the keys of these units, so the special-character lesson of
    // the nukta key (+), which favours such words, leaves them out.
    if (course == "TypewriterSpecial" && HasAny(newest, "+"))
      std::erase_if(pool, [](const Token& t) {
        for (const char* unhinted : {"\xDF\xF2\x76", "\xC2\x87", "\x77\xDE\x74"})
          if (t.text.find(unhinted) != std::string::npos) return true;
        return false;
      });
    if (typingScreen) std::erase_if(pool, [&](const Token& t) { return !TypingScreenTakes(keyboard, t); });
    if (!Plan::MainOf(course).empty()) {
      // The signs of a special-character lesson, written as a reader meets
      // them (SignTokens). The Inscript keyboard has no key of its own for
      // most of them: they are typed with the keys its key practice asks for
      // them (InscriptSignKey), which the typing screen takes apart from the
      // engine; a word that a sign's key would type a letter in is left out,
      // so that the key due is never both. On the typewriter the keys of a
      // lesson type its signs through the engine: those that type a mark of
      // their own (the brackets, "/", the quote, "%", "*") are set with words
      // and numbers here, the others come in the words that hold them.
      const bool inscript = keyboard == "Inscript";
      const std::vector<Token> words = pool;
      for (char k : newest) {
        char sign = k;
        if (!inscript) {
          const std::string alone = engine_.Type(keyboard, std::string(1, k));
          if (alone.size() != 1 || !std::ispunct(static_cast<unsigned char>(alone[0]))) continue;
          sign = alone[0];
        } else if (!InscriptSignKey(k)) {
          continue;
        }
        const std::vector<Token> signed_ = SignTokens(sign, words, keyboard, allowed, course + " " + k, 12, inscript);
        pool.insert(pool.end(), signed_.begin(), signed_.end());
      }
      if (inscript) return pool;
    }
    // The words that the prose uses as well, where they are enough: the word
    // list holds many rare names. Twice as many as a text of words holds, a
    // quarter of them with the newest keys, so that few come twice.
    size_t commonWords = 0, commonWithNewest = 0;
    for (const Token& t : pool)
      if (t.common) {
        ++commonWords;
        commonWithNewest += HasAny(t.keys, newest);
      }
    if (common && Plan::MainOf(course).empty() && commonWords >= 96 && commonWithNewest >= 24) {
      // A newest key that no such word types keeps the other words with it,
      // so that it comes in a word rather than alone.
      std::string rare;
      for (char k : newest)
        if (std::none_of(pool.begin(), pool.end(), [k](const Token& t) { return t.common && t.keys.find(k) != std::string::npos; }))
          rare += k;
      std::erase_if(pool, [&](const Token& t) { return !t.common && !HasAny(t.keys, rare); });
    }
    // The lesson's digits come in numbers as a reader meets them (the keys
    // are those of the digits: the keyboard types its own).
    if (HasAny(newest, "0123456789")) {
      Random random(course + " numbers " + newest);
      for (int i = 0; i < 45; ++i) {
        Token t = NumberToken(AllowedNumber(i % 3, allowed, false, random), keyboard);
        if (!t.text.empty() && t.text.find(' ') == std::string::npos) pool.push_back(t);
      }
    }
    return pool;
  }

  std::vector<Token> EnglishWords(const std::string& course, const std::string& code,
                                  const std::set<char>& allowed, const std::string& newest) {
    std::vector<Token> pool;
    for (const std::string& w : english_)
      if (Within(w, allowed)) pool.push_back({w, w, false, false, "", {w}});
    const bool special = !Plan::MainOf(course).empty();
    if (special) {
      // The special characters as a reader meets them (SignTokens).
      const std::vector<Token> words = pool;
      for (char k : newest) {
        const std::vector<Token> signed_ = SignTokens(k, words, "", allowed, course + " " + k, 12);
        pool.insert(pool.end(), signed_.begin(), signed_.end());
      }
    } else {
      // Capitals and digits have few words of their own in the list: words
      // written with a capital, and numbers, bring the new keys.
      std::string capitals, digits;
      for (char k : newest) {
        if (std::isupper(static_cast<unsigned char>(k))) capitals += k;
        if (std::isdigit(static_cast<unsigned char>(k))) digits += k;
      }
      const std::vector<Token> words = pool;
      for (const std::string& name : names_)
        if (capitals.find(name[0]) != std::string::npos && Within(name, allowed))
          pool.push_back({name, name, false, false, "", {name}});
      // Numbers as a reader meets them, of the lesson's digits: years, counts
      // of things (a number before a plural the list holds), and amounts,
      // grouped by thousands where the comma is taught.
      if (!digits.empty()) {
        Random random(course + " numbers " + newest);
        auto between = [&random](int low, int high) {
          return low + static_cast<int>(random.Below(static_cast<size_t>(high - low + 1)));
        };
        std::vector<std::string> plurals;
        for (const Token& t : words)
          if (t.text.size() > 3 && t.text.back() == 's' && t.text[t.text.size() - 2] != 's' &&
              englishKnown_.count(t.text.substr(0, t.text.size() - 1)))
            plurals.push_back(t.text);
        for (int i = 0; i < 60; ++i) {
          Token t;
          t.number = true;
          switch (i % 4) {
            case 1:  // a count of things
              if (plurals.empty()) continue;
              t.text = plurals[random.Below(plurals.size())];
              t.words = {t.text};
              t.text = std::to_string(between(2, 90)) + " " + t.text;
              break;
            default: t.text = AllowedNumber(i % 4 == 0 ? 0 : i % 4 - 1, allowed, true, random); break;
          }
          t.keys = t.text;
          std::string typed = t.text;
          std::erase(typed, ' ');
          if (Within(typed, allowed)) pool.push_back(t);
        }
      }
      // A sign of the lesson, and of the exercise where it practises signs
      // (a special-character exercise of the main course), as a reader meets
      // it (SignTokens): the full stop ends the sentences of the prose.
      for (char k : newest + plan_.SignsOf(course, code))
        if (std::ispunct(static_cast<unsigned char>(k))) {
          const std::vector<Token> signed_ = SignTokens(k, words, "", allowed, course + " " + k, 12);
          pool.insert(pool.end(), signed_.begin(), signed_.end());
        }
    }
    return pool;
  }

  // A number as a reader meets it (ReaderNumber) of the allowed digits:
  // where a lesson has taught a few digits only, two or three of them. The
  // comma groups thousands where it is taught and comma is set.
  static std::string AllowedNumber(int kind, const std::set<char>& allowed, bool comma, Random& random) {
    for (int tries = 0; tries < 40; ++tries) {
      const std::string n = ReaderNumber(kind, random, comma && allowed.count(','));
      if (Within(n, allowed)) return n;
    }
    std::string digits;
    for (char k : allowed)
      if (std::isdigit(static_cast<unsigned char>(k))) digits += k;
    if (digits.empty()) return "";
    std::string n;
    const size_t length = 2 + random.Below(2);
    while (n.size() < length) {
      const char d = digits[random.Below(digits.size())];
      if (!(n.empty() && d == '0' && digits.size() > 1)) n += d;
    }
    return n;
  }

  // The token of a number's digits on the keyboard ("" for English).
  Token NumberToken(const std::string& digits, const std::string& keyboard) {
    Token t;
    t.keys = digits;
    t.text = digits.empty() || keyboard.empty() ? digits : engine_.Type(keyboard, digits);
    t.number = true;
    return t;
  }

  // Tokens holding the sign as a reader meets it (reader_rules.h), made of
  // the words given and of numbers of the allowed digits: after a word (a
  // mark: , ; : ? ! *), round it (brackets, quotes), between two words (a
  // joiner: - / @ \, or & with blanks), before or after a number ($ # %), in
  // a sum of numbers (+ - = ^). None for the full stop and the danda, which
  // end the sentences of the prose. keyboard: "" for English; on the
  // Inscript keyboard the signs are typed with their keys apart from the
  // engine (InscriptSignKey), and a word one of them would type a letter in
  // is not taken; elsewhere on a Hindi keyboard, with the key of the lesson
  // that types the sign through the engine.
  std::vector<Token> SignTokens(char sign, const std::vector<Token>& pool, const std::string& keyboard,
                                const std::set<char>& allowed, const std::string& seed, size_t count,
                                bool apart = false) {
    // apart: the Inscript special-character course, whose signs are typed
    // apart from the engine; elsewhere a Hindi keyboard types them.
    const bool inscript = apart, typewriter = !apart && !keyboard.empty();
    // The keys of a sign, "" where none the text may use types it.
    auto keyOf = [&](char c) -> std::string {
      if (inscript) {
        const char k = InscriptSignKey(c);
        return k && allowed.count(k) ? std::string(1, k) : "";
      }
      if (typewriter) {
        for (char k : allowed)
          if (k != ' ' && engine_.Type(keyboard, std::string(1, k)) == std::string(1, c)) return std::string(1, k);
        return "";
      }
      return allowed.count(c) ? std::string(1, c) : "";
    };
    const char open = sign == ')' ? '(' : sign == ']' ? '[' : sign == '}' ? '{' : sign;
    const char close = open == '[' ? ']' : open == '{' ? '}' : open == '(' ? ')' : open == '\'' || open == '"' ? open : 0;
    std::string signKeys = keyOf(open) + (close ? keyOf(close) : "");
    std::vector<const Token*> words;
    for (const Token& w : pool)
      if (!w.number && !w.words.empty() && w.text.find(' ') == std::string::npos && (!inscript || !HasAny(w.keys, signKeys)))
        words.push_back(&w);
    std::vector<Token> out;
    if (keyOf(sign).empty() || sign == '.' || (close && keyOf(close).empty())) return out;
    Random random(seed);
    // Pieces of a token: words, signs, numbers and blanks.
    struct Piece {
      std::string text, keys;
    };
    auto signPiece = [&](char c) { return Piece{std::string(1, c), keyOf(c)}; };
    auto number = [&](int kind) {
      const Token t = NumberToken(AllowedNumber(kind, allowed, keyboard.empty(), random), keyboard);
      return Piece{t.text, t.keys};
    };
    auto small = [&](int low, int high) { return low + static_cast<int>(random.Below(static_cast<size_t>(high - low + 1))); };
    const Piece blank{" ", " "};
    for (size_t i = 0; i < count; ++i) {
      const Token* a = words.empty() ? nullptr : words[random.Below(words.size())];
      const Token* b = words.empty() ? nullptr : words[random.Below(words.size())];
      std::vector<Piece> pieces;
      std::vector<std::string> held;
      auto word = [&](const Token* w) {
        held.insert(held.end(), w->words.begin(), w->words.end());
        return Piece{w->text, w->keys};
      };
      if (close) {
        if (a) pieces = {signPiece(open), word(a), signPiece(close)};
      } else if (std::strchr(",;:?!*", sign)) {
        if (a) pieces = {word(a), signPiece(sign)};
      } else if (sign == '/' && !AllowedNumber(1, allowed, false, random).empty()) {
        // A fraction or a part of a date: 3/4, 12/31.
        for (int tries = 0; tries < 50 && pieces.empty(); ++tries) {
          const int x = small(1, 31), y = small(2, 12);
          if (!Within(std::to_string(x) + std::to_string(y), allowed)) continue;
          const Token tx = NumberToken(std::to_string(x), keyboard), ty = NumberToken(std::to_string(y), keyboard);
          pieces = {{tx.text, tx.keys}, signPiece('/'), {ty.text, ty.keys}};
        }
      } else if (sign == '-' && !keyboard.empty()) {
        // Hindi joins a word to itself with the hyphen: धीरे-धीरे, बार-बार.
        if (a) pieces = {word(a), signPiece(sign), word(a)};
      } else if (std::strchr("-/@\\", sign)) {
        if (a && b && a != b) pieces = {word(a), signPiece(sign), word(b)};
      } else if (sign == '&') {
        if (a && b && a != b) pieces = {word(a), blank, signPiece(sign), blank, word(b)};
      } else if (sign == '$' || sign == '#') {
        pieces = {signPiece(sign), number(sign == '$' ? 2 : 1)};
      } else if (sign == '%') {
        pieces = {number(1), signPiece(sign)};
      } else if (sign == '+' || sign == '=' || sign == '^') {
        // A sum whose result is right: 12 + 7 = 19, 2^3 = 8.
        const bool equals = !keyOf('=').empty();
        const char op = sign == '=' ? (!keyOf('+').empty() ? '+' : !keyOf('-').empty() ? '-' : 0) : sign;
        if (!op || (sign == '=' && !equals)) continue;
        for (int tries = 0; tries < 50 && pieces.empty(); ++tries) {
          const int x = op == '^' ? small(2, 9) : small(2, 99), y = op == '^' ? small(2, 3) : small(2, 99);
          int z = op == '+' ? x + y : op == '-' ? x - y : y == 2 ? x * x : x * x * x;
          if (z < 0) continue;
          const std::string xs = std::to_string(x), ys = std::to_string(y), zs = std::to_string(z);
          if (!Within(xs + ys + (equals ? zs : ""), allowed)) continue;
          const Token tx = NumberToken(xs, keyboard), ty = NumberToken(ys, keyboard), tz = NumberToken(zs, keyboard);
          if (op == '^')
            pieces = {{tx.text + "^" + ty.text, tx.keys + keyOf('^') + ty.keys}};
          else
            pieces = {{tx.text, tx.keys}, blank, signPiece(op), blank, {ty.text, ty.keys}};
          if (equals) {
            pieces.push_back(blank);
            pieces.push_back(signPiece('='));
            pieces.push_back(blank);
            pieces.push_back({tz.text, tz.keys});
          }
        }
      }
      if (pieces.empty()) continue;
      Token t;
      for (const Piece& p : pieces) {
        t.text += p.text;
        t.keys += p.keys;
      }
      if (t.text.empty() || (!keyboard.empty() && !inscript && !Typed(keyboard, t.keys, t.text))) continue;
      if (!Within(t.keys, [&] {
            std::set<char> withBlank = allowed;
            withBlank.insert(' ');
            return withBlank;
          }()))
        continue;
      t.words = held;
      t.number = held.empty();
      out.push_back(t);
    }
    return out;
  }

  // Numbers of two to four keypad digits (a decimal point where it is taught).
  std::vector<Token> Numbers(const std::set<char>& allowed, Random& random) {
    std::string digits;
    for (char k : allowed)
      if (std::isdigit(static_cast<unsigned char>(k))) digits += k;
    std::vector<Token> pool;
    for (int i = 0; i < 40; ++i) {
      std::string n;
      const size_t length = 2 + random.Below(3);
      while (n.size() < length) {
        const char d = digits[random.Below(digits.size())];
        if (!(n.empty() && d == '0')) n += d;
      }
      if (allowed.count('.') && random.Below(3) == 0) n += std::string(".") + digits[random.Below(digits.size())];
      Token t{n, n};
      t.number = true;
      pool.push_back(t);
    }
    return pool;
  }

  // A keypad line: numbers, joined by the operator keys where they are taught.
  std::vector<Token> Sums(const std::vector<Token>& numbers, const std::set<char>& allowed, int count, Random& random) {
    std::string operators;
    for (char k : std::string("+-*/"))
      if (allowed.count(k)) operators += k;
    std::vector<Token> line;
    for (int w = 0; w < count; ++w) {
      if (w > 0 && !operators.empty()) {
        const std::string op(1, operators[random.Below(operators.size())]);
        Token t{op, op};
        t.number = true;  // the sum's operator
        line.push_back(t);
      }
      line.push_back(numbers[random.Below(numbers.size())]);
    }
    return line;
  }

  // A Hindi sentence of the prose: its danda, where the course teaches it.
  void Punctuate(const std::string& keyboard, const std::set<char>& allowed, std::vector<Token>* line) {
    if (line->empty()) return;
    Token& end = line->back();
    // The danda, typed at the end of the last word. The typewriter's (Shift
    // and A) is taught by no key practice of its course and has no code of
    // the course's display, so its sentences end without a mark: its "."
    // and "," type letters there.
    const char danda = keyboard == "Typewriter" ? 'A' : '>';
    if (!allowed.count(danda)) return;
    // A word ending in a sign typed apart from the engine takes no danda.
    if (engine_.Type(keyboard, end.keys) != end.text) return;
    const std::string keys = end.keys + danda;
    const std::string text = engine_.Type(keyboard, keys);
    if (!text.empty()) {
      end.keys = keys;
      end.text = text;
    }
  }

  suiteengine::Engine& engine_;
  const Plan& plan_;
  inscriptunits::Cutter cutter_;
  std::string proseTexts_;
  // The texts of a lesson (course and newest keys): the last made, and what
  // their keys (English: their text; the Inscript signs: their text) type.
  struct Lesson {
    std::string file, newest, typed;
  };
  std::map<std::string, Lesson> lessons_;
  size_t phrasesTyped_ = 0;  // by the keys of the last text that asked for prose
  std::vector<KeyRun> inscript_, typewriter_;
  typewritercode::Codes typewriterCodes_;
  std::vector<std::string> hindi_, english_, names_;
  UnfitWords unfit_;
  Speller hindiSpeller_;
  Attestations sources_;  // where the second sources write each Hindi word
  mutable std::map<std::string, std::string> refusals_;  // HindiRefusal's answers
  std::set<std::string> englishKnown_;  // every word of the English list, as written
  std::vector<std::string> englishProse_;  // sentences of the English messages
  int slips_ = 0;  // phrases of the prose left out for their agreement
  std::vector<std::vector<std::string>> prose_;  // phrases, word by word in ISCII
  std::set<std::string> proseWords_;  // in ISCII
  std::map<std::string, std::string> written_;  // the Hindi words in ISCII, as written
  std::map<std::string, std::pair<bool, Token>> proseTokens_;
  std::map<std::string, std::vector<Token>> vocabulary_;
  std::map<std::string, std::string> typed_;
};

}  // namespace

bool CheckTexts(suiteengine::Engine& engine, const std::string& data, const std::string& hindiWords,
                const std::string& englishWords, const std::string& englishHindi,
                const std::vector<std::string>& hindiProse, const std::vector<std::string>& texts, std::string* error) {
  Plan plan;
  if (!ReadPlan(data + "/tutor/lesson_plan.txt", &plan, error)) return false;
  Writer writer(engine, plan);
  if (!writer.Load(data, hindiWords, englishWords, englishHindi, hindiProse, error)) return false;
  std::string all;
  for (const std::string& text : texts) {
    std::string one;
    if (!writer.CheckText(text, &one)) all += (all.empty() ? "" : "\n") + one;
  }
  *error = all;
  return all.empty();
}

bool WriteTexts(suiteengine::Engine& engine, const std::string& data, const std::string& hindiWords,
                const std::string& englishWords, const std::string& englishHindi,
                const std::vector<std::string>& hindiProse, const std::string& folder, std::string* error) {
  Plan plan;
  if (!ReadPlan(data + "/tutor/lesson_plan.txt", &plan, error)) return false;
  Writer writer(engine, plan);
  if (!writer.Load(data, hindiWords, englishWords, englishHindi, hindiProse, error)) return false;
  for (const TextSpec& spec : plan.texts)
    if (!writer.Write(spec, folder, error)) return false;
  std::printf("%d phrases of the prose left out: a verb or adjective that does not agree with its feminine noun\n",
              writer.Slips());
  return WriteTextFile(folder + "-keys/" + ProseList(), writer.ProseTexts(), error) &&
         WriteTextFile(folder + "-keys/" + KeysLeftList(), writer.KeysLeft(), error);
}

}  // namespace lessontexts
