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

#include "code_choice.h"
#include "hindi_signs.h"
#include "inscript_signs.h"
#include "keyboards.h"
#include "plan.h"
#include "prose.h"
#include "reader_rules.h"
#include "typewriter_drawing.h"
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

// How many times a text types each new key of its exercise, where its words
// allow.
constexpr size_t kSeveral = 3;
// The fewest sentences a paragraph of the project's gives.
constexpr size_t kParagraphSentences = 3;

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

// Whether a word of the prose is a number: ASCII digits only.
bool IsNumber(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Whether a word of the prose is a number with its sign: a date or a part
// ("14/11", "1/4"), a share ("90%").
bool IsSignedNumber(const std::string& word) {
  std::string digits = word;
  if (!digits.empty() && digits.back() == '%') digits.pop_back();
  const size_t slash = digits.find('/');
  if (slash != std::string::npos) digits.erase(slash, 1);
  return digits.size() + 1 == word.size() && IsNumber(digits) && slash != 0 && slash != word.size() - 1;
}

// The quote round a title of the prose ('"', '\''), 0 for a word without.
char QuoteOf(const std::string& word) {
  return word.size() > 2 && (word[0] == '"' || word[0] == '\'') && word.back() == word[0] ? word[0] : 0;
}

// The phrases of a message: its runs of three to twelve Hindi words between
// stops and commas; a word may be a number (ASCII digits, as the keyboards
// type them: "कक्षा में 38 बच्चे हैं"), a date, a part or a share
// (IsSignedNumber), or a title in quotes (कविता "बादल"). A run with anything
// else but Devanagari letters and blanks (Latin names, format codes, a
// number glued to a letter) is not taken.
std::vector<std::vector<std::string>> Phrases(const std::string& message) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> words;
  std::string word;
  bool good = true;
  auto endWord = [&] {
    if (!word.empty() && (word[0] == '"' || word[0] == '\'')) good = good && QuoteOf(word);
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
      good = good && (word.empty() || !IsNumber(word));
      word += message.substr(i, 3);  // the Devanagari block
      i += 3;
    } else if (std::isdigit(c)) {
      // (A digit after a date's slash makes a date of it.)
      good = good && (word.empty() || IsNumber(word) || IsSignedNumber(word + '1'));
      word += static_cast<char>(c);
      ++i;
    } else if ((c == '/' && IsNumber(word) && i + 1 < message.size() && std::isdigit(static_cast<unsigned char>(message[i + 1]))) ||
               (c == '%' && (IsNumber(word) || IsSignedNumber(word)))) {
      word += static_cast<char>(c);
      ++i;
    } else if ((c == '"' || c == '\'') && (word.empty() || (word.size() > 1 && word[0] == static_cast<char>(c)))) {
      word += static_cast<char>(c);  // a title's quotes
      ++i;
    } else if (c == '*' && !word.empty() && !IsNumber(word) && !QuoteOf(word) && word.back() != '*' &&
               (i + 1 == message.size() || message[i + 1] == ' ')) {
      word += '*';  // after a word, the mark of a note the sentence gives
      ++i;
    } else {
      good = false;
      ++i;
    }
  }
  endPhrase();
  return out;
}

// Where the note an English sentence of the special characters gives after
// it begins: "Pack a coat* for the trip. * Only if it rains.", "Owls can
// turn their heads a long way [1]. [1] A book on birds tells us so." (at
// the blank after the sentence's mark); npos where it gives none.
size_t NoteCut(const std::string& entry) {
  for (size_t at = entry.find(". "); at != std::string::npos; at = entry.find(". ", at + 1)) {
    const std::string rest = entry.substr(at + 2);
    if (rest.rfind("* ", 0) == 0) return at + 1;
    const size_t close = rest.find("] ");
    if (rest[0] == '[' && close != std::string::npos && close > 1 &&
        std::all_of(rest.begin() + 1, rest.begin() + static_cast<long>(close), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
      return at + 1;
  }
  return std::string::npos;
}

// The clauses of a sentence that semicolons join, each with its semicolon
// ("Village life is calm;", "vehicles are rare here").
std::vector<std::string> ClausesOf(const std::string& sentence) {
  std::vector<std::string> clauses;
  std::istringstream words(sentence);
  std::string clause;
  for (std::string w; words >> w;) {
    clause += (clause.empty() ? "" : " ") + w;
    if (w.back() == ';') {
      clauses.push_back(clause);
      clause.clear();
    }
  }
  if (!clause.empty()) clauses.push_back(clause);
  return clauses;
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

class Writer {
 public:
  Writer(suiteengine::Engine& engine, const Plan& plan)
      : engine_(engine), plan_(plan), cutter_([&engine](const std::string& keys) { return engine.Type("Inscript", keys); }) {}

  // The vocabulary the texts take their words from (data/tutor/vocabulary:
  // lists of words to use, for learners of every age), the backstop list of
  // words no text may take in any form, the keyboards, and the project's own
  // sentences (data/tutor/sentences), whose every word must be of the
  // vocabulary.
  bool Load(const std::string& data, std::string* error) {
    if (!unfit_.Read(data + "/tutor/unfit_words.txt", error)) return false;
    if (!ReadInscript(data + "/suite/qel/Hindi/inscript.kbd", &inscript_, error) ||
        !ReadTypewriter(data + "/suite/qel/Hindi/typewriter.src", &typewriter_, error) ||
        !typewritercode::Read(data + "/fonts/typewriter_codes.src", &typewriterCodes_, error))
      return false;
    // A list: a word a line (a tab and a gloss may follow), # for comments.
    auto readList = [&](const std::string& path, std::vector<std::string>* out) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        *error = "cannot read the vocabulary " + path;
        return false;
      }
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = line.substr(0, line.find('\t'));
        if (!line.empty() && line[0] != '#') out->push_back(line);
      }
      return true;
    };
    const std::string vocabulary = data + "/tutor/vocabulary/";
    std::vector<std::string> english, hindi;
    if (!readList(vocabulary + "en.txt", &english) || !readList(vocabulary + "en-added.txt", &english) ||
        !readList(vocabulary + "hi-everyday.txt", &hindi) || !readList(vocabulary + "hi-from-en.txt", &hindi))
      return false;
    // The words of the signs' forms (hindi_signs.h) come last, and only the
    // special-character courses draw them.
    std::vector<std::string> signWords;
    if (!readList(vocabulary + "hi-signs.txt", &signWords)) return false;
    for (const std::string& w : signWords) signOnly_.insert(engine_.ToIscii(w));
    hindi.insert(hindi.end(), signWords.begin(), signWords.end());
    std::set<std::string> seen;
    for (const std::string& line : hindi) {
      if (!unfit_.EntryOf(line).empty()) continue;  // the backstop holds
      if (line.find('-') != std::string::npos) {
        compounds_.push_back(line);
        continue;
      }
      const std::string iscii = engine_.ToIscii(line);
      bool good = !iscii.empty();
      for (unsigned char c : iscii) good = good && c >= 0xA1 && c <= 0xE9;
      if (!good) {
        *error = "the Hindi vocabulary's \"" + line + "\" is no word of Hindi letters";
        return false;
      }
      hindiKnown_.insert(iscii);
      written_.emplace(iscii, line);
      if (iscii.size() >= 2 && iscii.size() <= 12 && seen.insert(iscii).second) hindi_.push_back(iscii);
      else if (signOnly_.count(iscii) && std::find(hindi_.begin(), hindi_.end(), iscii) != hindi_.end())
        signOnly_.erase(iscii);  // a word of the vocabulary before
    }
    // A word the vocabulary writes with its nukta is never written without
    // it (अख़बार, never अखबार): its form without the nukta, for the refusal.
    for (const std::string& iscii : hindiKnown_) {
      if (iscii.find('\xE9') == std::string::npos) continue;
      std::string bare = iscii;
      std::erase(bare, '\xE9');
      if (hindiKnown_.count(bare)) {
        *error = "the Hindi vocabulary writes \"" + written_[iscii] + "\" both with and without its nukta";
        return false;
      }
      withNukta_.emplace(bare, written_[iscii]);
    }
    for (const std::string& line : english) {
      if (!unfit_.EntryOf(line).empty()) continue;
      if (line.find('-') != std::string::npos) {
        compounds_.push_back(line);
        continue;
      }
      englishKnown_.insert(line);
    }
    // The word lists take the common words alone (en-common.txt), each a
    // word of the vocabulary: words, not abbreviations (with a vowel); the
    // days, the months, Mum and Dad with their capitals, which bring the
    // capital letters.
    std::vector<std::string> common;
    if (!readList(vocabulary + "en-common.txt", &common)) return false;
    for (const std::string& line : common) {
      if (!englishKnown_.count(line)) {
        *error = "the common word \"" + line + "\" (en-common.txt) is no word of the English vocabulary";
        return false;
      }
      bool good = line.size() >= 2 && line.size() <= 8 && line.find_first_of("aeiouy") != std::string::npos;
      for (size_t i = 1; i < line.size(); ++i) good = good && std::islower(static_cast<unsigned char>(line[i]));
      if (!good) continue;
      if (std::isupper(static_cast<unsigned char>(line[0])))
        names_.push_back(line);
      else if (seen.insert(line).second)
        english_.push_back(line);
    }
    std::sort(names_.begin(), names_.end());
    // The project's sentences.
    std::vector<std::string> hindiSentences, englishSentences;
    if (!readList(data + "/tutor/sentences/hi.txt", &hindiSentences) ||
        !readList(data + "/tutor/sentences/en.txt", &englishSentences))
      return false;
    std::string outside;
    for (const std::string& entry : hindiSentences) {
      // A sentence may mark a note with "*" after a word; it gives the note
      // after its danda ("... पिकनिक* पर जाएँगे। * मौसम ठीक रहा तो।"), which
      // a text puts on the line after the sentence's.
      const std::string noteCut = "\u0964 * ";
      const size_t cut = entry.find(noteCut);
      const std::string sentence = cut == std::string::npos ? entry : entry.substr(0, cut + 3);
      std::vector<std::string> note;
      if (cut != std::string::npos) {
        const std::vector<std::vector<std::string>> notes = Phrases(entry.substr(cut + noteCut.size()));
        if (notes.size() != 1 || entry.back() != '\xA4')
          outside += "\n  \"" + entry + "\": its note is no phrase of three words or more ending with its danda";
        else
          for (const std::string& w : notes[0]) {
            if (!HindiRefusal(w).empty()) outside += "\n  \"" + w + "\" of \"" + entry + "\"";
            note.push_back(engine_.ToIscii(w));
            proseWords_.insert(note.back());
          }
      }
      size_t marks = 0;
      // One clause a sentence: the parts a comma would make are phrases a
      // text could give alone.
      const std::vector<std::vector<std::string>> phrases = Phrases(sentence);
      if (phrases.size() != 1) outside += "\n  \"" + entry + "\": a sentence of one clause, without a comma, is wanted";
      for (const auto& words : phrases) {
        std::vector<std::string> iscii;
        bool marked = false;
        for (const std::string& w : words) {
          // A number stays in its digits (ISCII letters are above ASCII), a
          // title in its quotes, a note's mark after its word.
          if (IsNumber(w) || IsSignedNumber(w)) {
            iscii.push_back(w);
            continue;
          }
          const char quote = QuoteOf(w);
          const bool star = !quote && w.back() == '*';
          marked = marked || star;
          const std::string word = quote ? w.substr(1, w.size() - 2) : star ? w.substr(0, w.size() - 1) : w;
          iscii.push_back(quote ? quote + engine_.ToIscii(word) + quote : engine_.ToIscii(word) + (star ? "*" : ""));
          proseWords_.insert(engine_.ToIscii(word));
          if (!HindiRefusal(word).empty()) outside += "\n  \"" + word + "\" of \"" + sentence + "\"";
        }
        if (marked) proseNotes_[prose_.size()] = note;
        marks += marked;
        prose_.push_back(iscii);
      }
      const size_t stars = static_cast<size_t>(std::count(sentence.begin(), sentence.end(), '*'));
      if (marks != (cut == std::string::npos ? 0u : 1u) || stars != marks)
        outside += "\n  \"" + entry + "\": a note and the \"*\" after a word that marks it come together, once";
    }
    for (const std::string& sentence : englishSentences) {
      size_t at = 0;
      std::istringstream in(sentence);
      for (std::string w; in >> w; ++at) {
        while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back()))) w.pop_back();
        for (const std::string& part : WordsOf(w))
          if (!EnglishRefusal(part, at == 0).empty()) outside += "\n  \"" + part + "\" of \"" + sentence + "\"";
      }
      if (sentence.empty() || sentence.back() != '.') outside += "\n  \"" + sentence + "\" ends without its full stop";
      englishProse_.push_back(sentence);
    }
    // The special-character course's sentences, each with its signs where a
    // writer puts them (and a note it marks after it, "* ...", read as the
    // line a text gives it): its words of the vocabulary, its signs as the
    // reader rules take them, a sentence's mark at its end.
    std::vector<std::string> specialSentences;
    if (!readList(data + "/tutor/sentences/en-special.txt", &specialSentences)) return false;
    for (const std::string& entry : specialSentences) {
      const size_t cut = NoteCut(entry);
      const std::string sentence = entry.substr(0, cut == std::string::npos ? entry.size() : cut);
      std::vector<std::string> read{sentence};
      if (cut != std::string::npos) read.push_back(entry.substr(cut + 1));
      for (const std::string& line : read) {
        if (line.empty() || !std::strchr(".?!", line.back()))
          outside += "\n  \"" + line + "\" ends without a sentence's mark";
        for (const ReaderFault& f : ReaderFaults(read, true))
          if (&line == &read.front()) outside += "\n  \"" + f.word + "\" of \"" + entry + "\": " + f.reason;
        bool start = true;
        std::istringstream in(line);
        for (std::string w; in >> w;) {
          const std::vector<std::string> words = WordsOf(w);
          for (const std::string& part : words)
            if (!EnglishRefusal(part, start && &part == &words.front()).empty())
              outside += "\n  \"" + part + "\" of \"" + entry + "\"";
          // (A note's mark or number opens no sentence: the word after it does.)
          if (w != "*" && !(w.front() == '[' && w.back() == ']' && &line != &read.front()))
            start = std::strchr(".?!", w.back()) != nullptr;
        }
      }
      if (cut != std::string::npos && sentence.find("* ") == std::string::npos && sentence.find(" [") == std::string::npos)
        outside += "\n  \"" + entry + "\" gives a note that no word of it marks";
      specialProse_.push_back(entry);
    }
    // The paragraphs of the English paragraph drills (ReadParagraphs), their
    // sentences read as the special characters' are.
    std::vector<Paragraph> paragraphs;
    if (!ReadParagraphs(data + "/tutor/sentences/en-paragraphs.txt", false, &paragraphs)) {
      *error = "cannot read " + data + "/tutor/sentences/en-paragraphs.txt";
      return false;
    }
    for (const Paragraph& read : paragraphs) {
      const std::string& paragraph = read.line;
      const std::vector<std::string>& sentences = read.sentences;
      if (!read.unended.empty()) outside += "\n  \"" + read.unended + "\" ends without its full stop";
      // Its numbers and signs where a writer puts them, its words (those
      // an address or a sum joins too) of the vocabulary.
      for (const ReaderFault& f : ReaderFaults(sentences, true))
        outside += "\n  \"" + f.word + "\" of \"" + paragraph + "\": " + f.reason;
      for (const std::string& s : sentences) {
        std::istringstream in(s);
        bool start = true;
        for (std::string w; in >> w; start = false) {
          const std::vector<std::string> words = WordsOf(w);
          for (const std::string& part : words)
            if (!EnglishRefusal(part, start && &part == &words.front()).empty())
              outside += "\n  \"" + part + "\" of \"" + s + "\"";
        }
      }
      // (A paragraph for the lessons before the full stop is one sentence,
      // its clauses joined by semicolons, each of which ends a line.)
      if (sentences.size() < kParagraphSentences &&
          (sentences.size() != 1 || ClausesOf(sentences[0]).size() < kParagraphSentences))
        outside += "\n  \"" + paragraph + "\": a paragraph of " + std::to_string(kParagraphSentences) +
                   " sentences or more, or of one sentence of as many clauses joined by semicolons, is wanted";
      for (const ReaderFault& f : SentenceRepeats(sentences))
        outside += "\n  \"" + f.word + "\" of \"" + paragraph + "\": " + f.reason;
      paragraphs_.push_back(sentences);
    }
    // The Hindi paragraphs, read as the Hindi special characters' sentences
    // are: each sentence ends with its danda (or a question's mark), its
    // words are of the vocabulary, its signs where a writer puts them.
    std::vector<Paragraph> hindiParagraphs;
    if (!ReadParagraphs(data + "/tutor/sentences/hi-paragraphs.txt", true, &hindiParagraphs)) {
      *error = "cannot read " + data + "/tutor/sentences/hi-paragraphs.txt";
      return false;
    }
    const HindiSigns paragraphSigns([this](const std::string& w) { return engine_.ToIscii(w); }, compounds_, hindiKnown_);
    for (const Paragraph& read : hindiParagraphs) {
      const std::string& paragraph = read.line;
      const std::vector<std::string>& sentences = read.sentences;
      std::vector<std::string> script;
      for (const std::string& sentence : sentences) script.push_back(ToScript(sentence));
      if (!read.unended.empty()) outside += "\n  \"" + read.unended + "\" ends without its danda";
      if (sentences.size() < kParagraphSentences)
        outside += "\n  \"" + paragraph + "\": a paragraph of " + std::to_string(kParagraphSentences) + " sentences or more is wanted";
      std::vector<ReaderFault> faults = ReaderFaults(script, true);
      const std::vector<ReaderFault> signs = paragraphSigns.Faults(script, true);
      faults.insert(faults.end(), signs.begin(), signs.end());
      for (const ReaderFault& f : faults)
        outside += "\n  \"" + ScriptToUtf8(f.word, engine_) + "\" of \"" + paragraph + "\": " + f.reason;
      for (const ReaderFault& f : SentenceRepeats(script))
        outside += "\n  \"" + ScriptToUtf8(f.word, engine_) + "\" of \"" + paragraph + "\": " + f.reason;
      for (const std::string& line : script) {
        std::istringstream words(line);
        for (std::string w; words >> w;)
          for (const std::string& part : WordsOf(w))
            if (const std::string why = HindiRefusal(engine_.ToUtf8(part)); !why.empty())
              outside += "\n  \"" + engine_.ToUtf8(part) + "\" of \"" + paragraph + "\": " + why;
      }
      hindiParagraphs_.push_back(sentences);
    }
    // The Hindi special characters' sentences, read as the English ones: a
    // sentence ends with its danda or question mark, a note (its line "* ...",
    // after its danda) with its danda; their words are of the vocabulary,
    // their signs where the reader rules and the Hindi forms take them.
    std::vector<std::string> hindiSpecial;
    if (!readList(data + "/tutor/sentences/hi-special.txt", &hindiSpecial)) return false;
    const HindiSigns hindiSigns([this](const std::string& w) { return engine_.ToIscii(w); }, compounds_, hindiKnown_);
    for (const std::string& entry : hindiSpecial) {
      const std::string noteCut = "\u0964 * ";
      const size_t cut = entry.find(noteCut);
      const std::string sentence = cut == std::string::npos ? entry : entry.substr(0, cut + 3);
      const std::string note = cut == std::string::npos ? "" : entry.substr(cut + noteCut.size());
      std::vector<std::string> read{ToScript(sentence)};
      if (cut != std::string::npos) read.push_back("* " + ToScript(note));
      for (const std::string& line : read)
        if (line.empty() || (line.back() != '\xEA' && (line.back() != '?' || &line != &read.front())))
          outside += "\n  \"" + entry + "\": a sentence or note ending without its danda (or a question's mark)";
      std::vector<ReaderFault> faults = ReaderFaults(read, true);
      const std::vector<ReaderFault> signs = hindiSigns.Faults(read, true);
      faults.insert(faults.end(), signs.begin(), signs.end());
      for (const ReaderFault& f : faults)
        outside += "\n  \"" + ScriptToUtf8(f.word, engine_) + "\" of \"" + entry + "\": " + f.reason;
      for (const std::string& line : read) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
          for (const std::string& part : WordsOf(w))
            if (const std::string why = HindiRefusal(engine_.ToUtf8(part)); !why.empty())
              outside += "\n  \"" + engine_.ToUtf8(part) + "\" of \"" + entry + "\": " + why;
      }
      hindiSpecial_.emplace_back(sentence, note);
    }
    if (!outside.empty()) {
      *error = "the sentences hold words outside the vocabulary:" + outside;
      return false;
    }
    return true;
  }

  // A line written in Unicode in the script code: its Devanagari runs in
  // ISCII, its other characters (digits, signs) as they are.
  std::string ToScript(const std::string& utf8) const {
    return ConvertRuns(utf8, 0x80, [&](const std::string& run) { return engine_.ToIscii(run); });
  }

  // Why a Hindi word (UTF-8) is no word a text may take, "" when it is one:
  // a form of a word of the backstop list, or no word of the vocabulary.
  std::string HindiRefusal(const std::string& word) const {
    if (const std::string entry = unfit_.EntryOf(word); !entry.empty()) return "unfit: a form of " + entry;
    const std::string iscii = engine_.ToIscii(word);
    if (auto it = withNukta_.find(iscii); it != withNukta_.end() && !hindiKnown_.count(iscii))
      return "written without its nukta (" + it->second + ")";
    if (!hindiKnown_.count(iscii)) return "not in the Hindi vocabulary";
    return "";
  }

  // Why an English word as a text writes it is no word a text may take, ""
  // when it is one: a word of the vocabulary as written (a day's name with
  // its capital), or, first in a sentence or anywhere in a word list (a
  // drill of capitals), a word of it with a capital put on.
  std::string EnglishRefusal(const std::string& word, bool sentenceStart) const {
    if (const std::string entry = unfit_.EntryOf(word); !entry.empty()) return "unfit: a form of " + entry;
    if (englishKnown_.count(word)) return "";
    std::string lower = word;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    if (lower != word && englishKnown_.count(lower))
      return sentenceStart ? "" : "a word of the vocabulary with a capital, not first in a sentence";
    return "not in the English vocabulary";
  }

  // The faults of a text as a reader meets it (its lines in the script
  // code: ISCII and ASCII): the signs and digits where they stand
  // (ReaderFaults), a word list's repeats, and each word no text may take,
  // with why. sentences: the text is sentences.
  std::vector<ReaderFault> Faults(const std::vector<std::string>& lines, bool sentences) {
    std::vector<ReaderFault> faults = ReaderFaults(lines, sentences);
    const std::vector<ReaderFault> hindi = HindiSigns([this](const std::string& w) { return engine_.ToIscii(w); }, compounds_, hindiKnown_)
                                               .Faults(lines, sentences);
    faults.insert(faults.end(), hindi.begin(), hindi.end());
    const std::vector<ReaderFault> repeats = sentences ? SentenceRepeats(lines) : RepeatFaults(lines);
    faults.insert(faults.end(), repeats.begin(), repeats.end());
    // The screen joins the lines: a sentence opens the text and follows a
    // sentence's mark, wherever the line ends.
    bool start = sentences;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      for (std::string token; in >> token;) {
        // A note's mark or number: the note opens a sentence.
        if (token == "*" || (token.size() > 2 && token.front() == '[' && token.back() == ']' && WordsOf(token).empty())) continue;
        const std::vector<std::string> words = WordsOf(token);
        for (const std::string& w : words) {
          if (static_cast<unsigned char>(w[0]) >= 0xA1) {
            auto it = written_.find(w);
            const std::string utf8 = it != written_.end() ? it->second : engine_.ToUtf8(w);
            if (const std::string why = HindiRefusal(utf8); !why.empty()) faults.push_back({utf8, why});
            else if (!CutsIntoWholeUnits(engine_.ToDisplay(w)))
              faults.push_back({utf8, "does not cut into the typing screen's whole units"});
          } else if (const std::string why = EnglishRefusal(w, !sentences || (start && &w == &words.front())); !why.empty()) {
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
    return ConvertRuns(word, 0xA1, [&](const std::string& run) { return engine.ToUtf8(run); });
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

  // The words of a typewriter text whose keys (its lines of keys) type a
  // half letter before RA's key, each named with its keys.
  std::vector<ReaderFault> KeyFaults(const std::vector<std::string>& keyLines) {
    std::vector<ReaderFault> faults;
    for (const std::string& line : keyLines) {
      std::istringstream in(line);
      for (std::string keys; in >> keys;)
        if (typewriterdrawing::HalfLetterBeforeRaAt(engine_, keys) != std::string::npos)
          faults.push_back({engine_.DisplayToIscii(engine_.Type("Typewriter", keys)),
                            "typed with a half letter's key before RA's key (" + keys +
                                "), which prints the half form beside a full RA: the rakar key types it"});
    }
    return faults;
  }

  // The lines of a committed text in the script code, and whether it is
  // sentences: read through its keys where it holds the typewriter code,
  // else from its display code. file: its name below the texts' folder.
  bool ScriptLines(const std::string& folder, const TextSpec& spec, const std::set<std::string>& prose,
                   std::vector<std::string>* lines, bool* sentences, std::vector<std::string>* keyLines,
                   std::string* error) {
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
    const bool typewriterCode = HoldsTypewriterCode(spec.course, spec.kind);
    if (typewriterCode || keyboard == "Typewriter") {
      std::ifstream keysIn(folder + "-keys/" + spec.file, std::ios::binary);
      const std::vector<std::string> keys = Lines(std::string((std::istreambuf_iterator<char>(keysIn)), {}));
      if (keys.size() != display.size()) {
        *error = spec.file + ": its keys (" + folder + "-keys/" + spec.file + ") are not line for line";
        return false;
      }
      if (typewriterCode)
        for (size_t i = 0; i < keys.size(); ++i) display[i] = engine_.Type(keyboard, keys[i]);
      if (keyboard == "Typewriter") *keyLines = keys;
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
    std::vector<std::string> lines, keyLines;
    bool sentences = false;
    if (spec && slash != std::string::npos) {
      const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut);
      std::set<std::string> prose;
      std::ifstream list(folder + "-keys/" + ProseList());
      for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        prose.insert(line);
      }
      if (!ScriptLines(folder, *spec, prose, &lines, &sentences, &keyLines, error)) return false;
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
    std::vector<ReaderFault> faults = Faults(lines, sentences);
    const std::vector<ReaderFault> keyFaults = KeyFaults(keyLines);
    faults.insert(faults.end(), keyFaults.begin(), keyFaults.end());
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
    std::vector<ReaderFault> faults = Faults(lines, sentences);
    if (keyboard == "Typewriter") {
      const std::vector<ReaderFault> keyFaults = KeyFaults(Lines(keys));
      faults.insert(faults.end(), keyFaults.begin(), keyFaults.end());
    }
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
      pool = Numbers(allowed, newest, random);  // joined into sums line by line
    else if (keyboard.empty())
      pool = EnglishWords(spec.course, spec.code, allowed, newest);
    else
      pool = HindiWords(spec.course, keyboard, allowed, newest, spec.kind != "joined");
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
    // The English course's exercise of special characters types ten digits
    // and seven signs several times each in sentences: a paragraph's eight
    // lines, so that a line holds two or three of them.
    const Lengths len = LengthsOf(spec.course == "English" && !ownSigns.empty() ? "paragraph" : spec.kind);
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
    bool prose = false, paragraph = false;
    proseWhat_ = "the sentences its keys type";
    // A paragraph on one topic written for the project, where one types the
    // lesson's keys with its keys alone; else sentences or words as below,
    // and why.
    std::string whyParagraph;
    if (spec.kind == "paragraph" && spec.course != "NumPad") {
      std::string counted;
      paragraph = keyboard.empty()
                      ? TakeParagraph(spec.code, allowed, newest, spec.course != "English", &phrases, &whyParagraph)
                      : TakeHindiParagraph(spec.course, spec.code, keyboard, allowed, newest, pool, signs, &phrases, &counted,
                                           &whyParagraph);
      if (paragraph && !keyboard.empty()) proseKeys_ = counted;
      if (paragraph && keyboard.empty()) lastSentences_.clear();
      if (paragraph) proseWhat_ = "the paragraph written for its lesson";
    }
    if (paragraph) {
      prose = true;
    } else if (hindi && len.sentences) {
      prose = Prose(spec.course, spec.code, keyboard, allowed, newest, len, random, &phrases, &whyWords);
      if (!prose && whyWords.empty() && phrasesTyped_ < static_cast<size_t>(len.lines) * 2)
        whyWords = "the keys of " + spec.code + " type " + std::to_string(phrasesTyped_) + " phrases of the prose, " +
                   std::to_string(len.lines * 2) + " wanted";
      else if (!prose && whyWords.empty())
        whyWords = "the sentences the keys of " + spec.code + " type hold fewer than half of its lesson's new keys";
    } else if (english && ownSigns.empty() && len.sentences) {
      prose = EnglishProse(spec.course + " " + newest, spec.code, allowed, newest, len, random, &phrases, &whyWords);
    } else if (english && ownSigns.empty() && spec.kind == "practice" &&
               (allowed.count('.') || std::any_of(newest.begin(), newest.end(), [](char k) {
                  return std::isupper(static_cast<unsigned char>(k));
                }))) {
      // A key practice of capitals, or one after the full stop is taught:
      // sentences, where a few lines of them (before the full stop joined
      // into one, whose names bring its capitals) type each new key several
      // times; else its words (drawn as if no sentence had been tried),
      // where words written with the capitals bring them.
      Random trial = random;
      std::vector<std::vector<Token>> tried;
      std::string whyTried;
      if (EnglishProse(spec.course + " " + newest, spec.code, allowed, newest, len, trial, &tried, &whyTried, false, true) &&
          tried.size() <= static_cast<size_t>(len.lines) * 2) {
        bool several = true;
        for (char k : newest) {
          size_t n = 0;
          for (const std::vector<Token>& line : tried)
            for (const Token& t : line) n += static_cast<size_t>(std::count(t.text.begin(), t.text.end(), k));
          several = several && n >= kSeveral;
        }
        if (several) {
          prose = true;
          phrases = tried;
          random = trial;
        }
      }
      if (!prose) {
        lastSentences_.clear();
        whyWords = "a key practice's words: " + std::to_string(len.lines * 2) + " lines of the sentences its keys type " +
                   "would type a key of its lesson fewer than " + std::to_string(kSeveral) + " times" +
                   (allowed.count('.') ? "" : " (before the full stop they are joined into one sentence, whose names alone bring capitals)");
      }
    } else if (spec.course == "EnglishSpecial" && len.sentences) {
      prose = EnglishProse(spec.course + " " + newest, spec.code, allowed, newest, len, random, &phrases, &whyWords, true);
    } else if (!keyboard.empty() && !Plan::MainOf(spec.course).empty() && len.sentences) {
      // The Hindi special-character courses' exercises of sentences: the
      // sentences written for their signs.
      prose = HindiSpecialProse(spec.course, spec.code, keyboard, allowed, newest, len, random, &phrases, &whyWords);
    } else if (english && len.sentences) {
      // The English course's exercise of special characters: the sentences
      // written for them, with the lesson's digits and its signs.
      prose = EnglishProse(spec.course + " " + newest + ownSigns, spec.code, allowed, newest + ownSigns, len, random,
                           &phrases, &whyWords, true);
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
    if ((hindi || specialHindi) && !prose)
      owed = Owed(spec.file, keyboard, newest, keyCodes, signs, allowed, owedRandom, &pool);
    const int owedFrom = len.lines - static_cast<int>((owed.size() + static_cast<size_t>(len.min) - 1) / static_cast<size_t>(len.min));
    // The words of each line, drawn first, so that no word comes more often
    // than the text's length needs: at most its share of the pool's words.
    // (A text of sentences has a line for each of its lines of sentences.)
    const int lineCount = prose ? static_cast<int>(phrases.size()) : len.lines;
    std::vector<int> counts;
    int wordsWanted = 0;
    for (int l = 0; l < lineCount; ++l) {
      counts.push_back(len.min + static_cast<int>(random.Below(static_cast<size_t>(len.max - len.min + 1))));
      wordsWanted += counts.back();
    }
    // More words owed than the text holds (a key practice of a lesson of many
    // keys): its words are picked afresh for the fewest that type every key
    // several times; where even they are too many, as many as the text holds,
    // for the fewest times short.
    bool crowded = false;
    if (owed.size() > static_cast<size_t>(wordsWanted)) {
      Random fewRandom(spec.file + " keys few");
      owed = OwedFew(spec.file, newest, signs, keyboard, keyCodes, allowed, pool, static_cast<size_t>(wordsWanted), fewRandom,
                     &crowded);
    }
    // (A number or a sum counts by its text.)
    auto keyOf = [](const Token& t) {
      std::string key = t.words.empty() ? t.text : "";
      for (const std::string& w : t.words) key += w + ' ';
      return key;
    };
    // What a token counts as: itself, or where its words stand apart, a
    // blank between each two (a word and its sign's word in brackets or
    // quotes), each of them, as a reader counts the words of the list.
    auto keysOf = [&keyOf](const Token& t) {
      if (t.words.size() < 2 || static_cast<size_t>(std::count(t.text.begin(), t.text.end(), ' ')) + 1 != t.words.size())
        return std::vector<std::string>{keyOf(t)};
      std::vector<std::string> out;
      for (const std::string& w : t.words) out.push_back(w + ' ');
      return out;
    };
    std::map<std::string, int> used;
    std::set<std::string> kinds;
    for (const Token& t : pool) kinds.insert(keyOf(t));
    const int cap = (wordsWanted + static_cast<int>(kinds.size()) - 1) / static_cast<int>(kinds.size());
    auto free = [&](size_t i) {
      const std::vector<std::string> keys = keysOf(pool[i]);
      return std::all_of(keys.begin(), keys.end(), [&](const std::string& k) { return used[k] < cap; });
    };
    auto use = [&](const Token& t) {
      for (const std::string& k : keysOf(t)) ++used[k];
    };
    // The words owed to the last lines hold their places from the start.
    for (const Token& t : owed) use(t);
    std::string text, keys;
    size_t last = pool.size();
    std::vector<std::vector<Token>> lines;
    std::string lastNumber;  // the keypad's, typed last
    // How many times the lines so far type a key; whether a free word of the
    // pool holds it.
    auto typedSoFar = [&](char k) {
      size_t typed = 0;
      for (const std::vector<Token>& earlier : lines)
        for (const Token& t : earlier) typed += static_cast<size_t>(std::count(t.text.begin(), t.text.end(), k));
      return typed;
    };
    auto freeHolder = [&](char k) {
      for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].text.find(k) != std::string::npos && free(i)) return true;
      return false;
    };
    for (int l = 0; l < static_cast<int>(counts.size()); ++l) {
      int count = counts[static_cast<size_t>(l)];
      std::vector<Token> line;
      if (spec.course == "NumPad") {
        line = Sums(pool, allowed, newest, count, random, &lastNumber);
        count = 0;
      }
      if (prose) {
        line = phrases[static_cast<size_t>(l)];
        count = 0;
      }
      for (int w = 0; w < count; ++w) {
        size_t pick = 0;
        // An English text takes each new key of its lesson several times:
        // the key typed fewest times so far that a free word holds (the
        // lesson's order between equals), so that the keys take turns, and
        // any free word that holds it (nor the word just typed again: side by
        // side it reads as a slip).
        bool owedKey = false;
        if (english) {
          size_t fewest = kSeveral;
          std::vector<size_t> holders;
          for (char k : newest + ownSigns) {
            size_t typed = typedSoFar(k);
            for (const Token& t : line) typed += static_cast<size_t>(std::count(t.text.begin(), t.text.end(), k));
            if (typed >= fewest) continue;
            std::vector<size_t> with;
            for (size_t i = 0; i < pool.size(); ++i)
              if (pool[i].text.find(k) != std::string::npos && free(i) &&
                  (last >= pool.size() || pool[i].text != pool[last].text))
                with.push_back(i);
            if (with.empty()) continue;
            fewest = typed;
            holders = with;
          }
          if (!holders.empty()) {
            pick = holders[random.Below(holders.size())];
            owedKey = true;
          }
        }
        bool found = owedKey;
        for (int tries = 0; tries < 8 && !found; ++tries) {
          pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                          : random.Below(pool.size());
          // (In a Hindi text, nor the same word or number again.)
          found = pick != last && free(pick) &&
                  (keyboard.empty() || last >= pool.size() || pool[pick].text != pool[last].text);
        }
        // Every word drawn has come its share of times: the next one free.
        for (size_t i = 0, from = random.Below(pool.size()); !found && i < pool.size(); ++i)
          if (free((from + i) % pool.size()) && (from + i) % pool.size() != last) {
            pick = (from + i) % pool.size();
            found = true;
          }
        last = pick;
        use(pool[pick]);
        line.push_back(pool[pick]);
      }
      for (size_t w = line.size(); l >= owedFrom && w-- > 0 && !owed.empty();) {
        line[w] = owed.back();
        owed.pop_back();
      }
      lines.push_back(line);
      // An English word list whose lines still type a new key fewer than
      // several times, where a free word holds it, takes a line more (a
      // lesson of many capitals wants more words than a few lines hold).
      if (english && !prose && l + 1 == static_cast<int>(counts.size()) && counts.size() < static_cast<size_t>(len.lines) * 4)
        for (char k : newest + ownSigns)
          if (typedSoFar(k) < kSeveral && freeHolder(k)) {
            counts.push_back(len.min + static_cast<int>(random.Below(static_cast<size_t>(len.max - len.min + 1))));
            break;
          }
    }
    // A Hindi word list never gives the same word twice in a row (the words
    // owed to the last lines land where they fall): the second changes places
    // with one that differs from the words beside both places.
    if (!keyboard.empty() && !prose) {
      std::vector<Token*> flat;
      for (std::vector<Token>& line : lines)
        for (Token& t : line) flat.push_back(&t);
      auto same = [&](size_t a, size_t b) { return b < flat.size() && flat[a]->text == flat[b]->text; };
      auto apart = [&](size_t a) { return (a == 0 || !same(a - 1, a)) && !same(a, a + 1); };
      for (size_t i = 1; i < flat.size(); ++i)
        if (same(i - 1, i))
          for (size_t j = 0; j < flat.size(); ++j) {
            if (j + 1 >= i && j <= i + 1) continue;
            std::swap(*flat[i], *flat[j]);
            if (apart(i) && apart(j)) break;
            std::swap(*flat[i], *flat[j]);
          }
    }
    // Two lists of like things (SignTokens) never stand side by side: they
    // read as one list cut in two. The second changes places with a word
    // that has no list beside it.
    if (!prose) {
      std::vector<Token*> flat;
      for (std::vector<Token>& line : lines)
        for (Token& t : line) flat.push_back(&t);
      auto list = [&](size_t a) { return a < flat.size() && flat[a]->text.find(", ") != std::string::npos; };
      auto alone = [&](size_t a) { return (a == 0 || !list(a - 1)) && !list(a + 1); };
      for (size_t i = 1; i < flat.size(); ++i)
        if (list(i - 1) && list(i))
          for (size_t j = 0; j < flat.size(); ++j) {
            if (list(j) || (j + 1 >= i && j <= i + 1)) continue;
            std::swap(*flat[i], *flat[j]);
            if (alone(j)) break;
            std::swap(*flat[i], *flat[j]);
          }
    }
    // No two Hindi words side by side read as a phrase with a slip of
    // gender (HindiSigns::GenderSlip: अच्छी चाचा): the second changes places
    // with a word where neither place then reads so.
    if (!keyboard.empty() && !prose) {
      const HindiSigns hindiSigns([this](const std::string& w) { return engine_.ToIscii(w); }, compounds_, hindiKnown_);
      std::vector<Token*> flat;
      for (std::vector<Token>& line : lines)
        for (Token& t : line) flat.push_back(&t);
      auto slip = [&](size_t a) {
        if (a == 0 || a >= flat.size() || flat[a - 1]->words.empty() || flat[a]->words.empty()) return false;
        const std::string& end = flat[a - 1]->text;
        return !end.empty() && !std::ispunct(static_cast<unsigned char>(end.back())) &&
               hindiSigns.GenderSlip(flat[a - 1]->words.back(), flat[a]->words.front());
      };
      auto clear = [&](size_t a) { return !slip(a) && !slip(a + 1); };
      for (size_t i = 1; i < flat.size(); ++i)
        if (slip(i))
          for (size_t j = 0; j < flat.size(); ++j) {
            if (j + 1 >= i && j <= i + 1) continue;
            std::swap(*flat[i], *flat[j]);
            if (clear(i) && clear(j) && flat[i]->text != flat[i - 1]->text && (j == 0 || flat[j]->text != flat[j - 1]->text))
              break;
            std::swap(*flat[i], *flat[j]);
          }
    }
    // A comma ends no line of a word list: a reader takes the line for one
    // cut short. The word with it changes places with the line's first word
    // that has no mark after it, where that leaves no word twice in a row.
    if (!prose)
      for (std::vector<Token>& line : lines) {
        if (line.empty() || line.back().text.empty() || line.back().text.back() != ',') continue;
        for (size_t w = 0; w + 1 < line.size(); ++w) {
          const std::string& t = line[w].text;
          if (t.empty() || std::ispunct(static_cast<unsigned char>(t.back())) || line[w].number) continue;
          std::swap(line[w], line.back());
          const bool twice = (w > 0 && line[w - 1].text == line[w].text) || (w + 1 < line.size() && line[w + 1].text == line[w].text) ||
                             line[line.size() - 2].text == line.back().text;
          if (!twice) break;
          std::swap(line[w], line.back());
        }
      }
    // A whole sentence in a word list (SignTokens) stands on a line of its
    // own, once in the text, the sentences before the words: run into the
    // words beside it, it reads as nonsense. A line of words left with fewer
    // than three joins the one before it.
    if (!prose && keyboard.empty()) {
      auto sentence = [](const Token& t) {
        return t.text.find(' ') != std::string::npos && std::strchr(".?!", t.text.back());
      };
      std::set<std::string> given;
      std::vector<std::vector<Token>> sentenceLines, wordLines;
      for (const std::vector<Token>& line : lines) {
        std::vector<Token> words;
        for (const Token& t : line)
          if (!sentence(t))
            words.push_back(t);
          else if (given.insert(t.text).second)
            sentenceLines.push_back({t});
        if (words.empty()) continue;
        if (words.size() < 3 && !wordLines.empty() && line.size() != words.size())
          wordLines.back().insert(wordLines.back().end(), words.begin(), words.end());
        else
          wordLines.push_back(words);
      }
      if (wordLines.size() > 1 && wordLines.front().size() < 3) {
        wordLines[1].insert(wordLines[1].begin(), wordLines[0].begin(), wordLines[0].end());
        wordLines.erase(wordLines.begin());
      }
      // A sentence that marks a note with its number gives the note on the
      // line after it, where it reads as that sentence's; the text's notes
      // are numbered in the order their sentences come, from [1].
      {
        std::vector<std::vector<Token>> noted;
        int number = 0;
        for (const std::vector<Token>& l : sentenceLines) {
          const std::string& whole = l[0].text;
          const size_t cut = NoteCut(whole);
          if (cut == std::string::npos || whole.compare(cut + 1, 1, "[") != 0) {
            noted.push_back(l);
            continue;
          }
          const std::string n = "[" + std::to_string(++number) + "]";
          std::string sentence = whole.substr(0, cut), note = whole.substr(cut + 1);
          const size_t open = sentence.rfind('[');
          sentence.replace(open, sentence.find(']', open) - open + 1, n);
          note.replace(0, note.find(']') + 1, n);
          Token said = l[0], told = l[0];
          said.text = said.keys = sentence;
          told.text = told.keys = note;
          told.words.clear();
          noted.push_back({said});
          noted.push_back({told});
        }
        sentenceLines = noted;
      }
      if (!sentenceLines.empty()) {
        lines = sentenceLines;
        lines.insert(lines.end(), wordLines.begin(), wordLines.end());
      }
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
    // An asterisk after a word marks a note: the text's last line gives it,
    // opening with the asterisk (a starred word there changes places with a
    // plain word of the first line).
    auto starredToken = [](const Token& t) { return !t.number && !t.text.empty() && t.text.back() == '*'; };
    const bool starred = std::any_of(lines.begin(), lines.end(), [&](const std::vector<Token>& line) {
      return std::any_of(line.begin(), line.end(), starredToken);
    });
    if (starred && !prose && lines.size() > 1) {
      Token star;
      star.text = "*";
      star.number = true;
      if (keyboard.empty() || signs) {
        star.keys = keyboard.empty() ? "*" : std::string(1, InscriptSignKey('*'));
      } else {
        for (char k : allowed)
          if (k != ' ' && engine_.Type(keyboard, std::string(1, k)) == "*") star.keys = std::string(1, k);
      }
      std::vector<Token>& note = lines.back();
      for (Token& t : note)
        if (starredToken(t))
          for (Token& first : lines.front())
            if (!first.number && first.words.size() == 1 && first.text.find_first_of("*()[]{}'\"") == std::string::npos) {
              std::swap(t, first);
              break;
            }
      if (!star.keys.empty()) note.insert(note.begin(), star);
      // A Hindi note tells of what the stars mark (hindi_signs.h): a line of
      // its own after the text's words (in a key practice's text, whose
      // lines are counted, the last: its words join the lines before).
      std::vector<Token> noteWords;
      if (!keyboard.empty() && !star.keys.empty()) noteWords = HindiNote(spec.course, keyboard, allowed, newest, keyCodes);
      if (!noteWords.empty()) {
        note.erase(note.begin());
        noteWords.insert(noteWords.begin(), star);
        if (spec.kind == "practice") {
          const std::vector<Token> rest = note;
          note = noteWords;
          for (size_t w = 0; w < rest.size(); ++w) lines[w % (lines.size() - 1)].push_back(rest[w]);
        } else {
          lines.push_back(noteWords);
        }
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
    // The text for reading, in Unicode, and how often it types each new key
    // of its exercise (and each sign it practises).
    {
      std::vector<std::string> reading = Lines(text);
      if (!keyboard.empty()) {
        const std::vector<std::string> keyLines = Lines(keys);
        for (size_t i = 0; i < reading.size(); ++i)
          reading[i] = ScriptToUtf8(engine_.DisplayToIscii(keyCodes ? engine_.Type(keyboard, keyLines[i]) : reading[i]),
                                    engine_);
      }
      std::string& course = readings_[spec.course];
      // (A Hindi text of a kind of sentences that is a word list says why;
      // an English one too, but a paragraph drill, which says why it is no
      // paragraph.)
      const bool saysWhy = !keyboard.empty() ? len.sentences
                                             : english && !whyWords.empty() && (spec.kind == "sentences" || spec.kind == "practice");
      course += "== " + spec.file + " (" + spec.kind + "): " + (!prose ? "a word list" + std::string(saysWhy ? ": " + whyWords : "")
                                                              : english && !allowed.count('.') && paragraph
                                                                  ? "one sentence, its clauses joined by semicolons: no key of its lesson ends a sentence (lesson 10 teaches the full stop)"
                                                              : english && !allowed.count('.')
                                                                  ? "sentences joined into one by semicolons: no key of its lesson ends a sentence (lesson 10 teaches the full stop)"
                                                                  : "sentences") +
                (spec.kind != "paragraph" || paragraph ? ""
                 : spec.course == "NumPad" ? "; no paragraph: the keypad types numbers and sums alone"
                                           : "; no paragraph: " + whyParagraph +
                                                 (prose ? "; its sentences are drawn one by one for the keys they type" : "")) +
                "\n";
      for (const std::string& r : reading) course += r + "\n";
      course += "\n";
      std::string wanted = newest;
      for (char c : ownSigns)
        if (wanted.find(c) == std::string::npos) wanted += c;
      const std::string& typedBy = keyboard.empty() || signs ? text : keys;
      std::string row = "| " + spec.file + " | " + spec.kind + " | ";
      std::string counts;
      for (char k : wanted) {
        const size_t n = static_cast<size_t>(std::count(typedBy.begin(), typedBy.end(), k));
        std::string why;
        if (n < kSeveral && !keyboard.empty() &&
            !HindiFewer(spec.file, keyboard, k, n, prose, signs, keyCodes, crowded ? wordsWanted : 0, pool, &why, error))
          return false;
        counts += std::string(counts.empty() ? "" : ", ") + (k == '|' ? std::string("\\|") : std::string(1, k)) +
                  " " + std::to_string(n) + (why.empty() ? "" : " (" + why + ")");
        if (n >= kSeveral) continue;
        if (!keyboard.empty()) {
          fewer_.push_back(spec.file + " " + k + " " + std::to_string(n) + (why.empty() ? "" : ": " + why));
          continue;
        }
        // An English or keypad text types each key several times but where
        // what it may take gives too few letters (ShortOf): digits and signs
        // always come in numbers and sums. Else it is refused.
        const std::string shortOf =
            !english || !std::isalpha(static_cast<unsigned char>(k))
                ? ""
                : ShortOf(k, n, pool, prose ? lastSentences_ : std::vector<std::string>{}, paragraph, !allowed.count('.'));
        if (shortOf.empty()) {
          *error = spec.file + " types its new key " + std::string(1, k) + " " + std::to_string(n) +
                   " times, fewer than " + std::to_string(kSeveral) + ", where its words allow more";
          return false;
        }
        counts += " (" + shortOf + ")";  // the row gives its reason, as a Hindi key's
        fewer_.push_back(spec.file + " " + k + " " + std::to_string(n) + ": " + shortOf);
      }
      newKeys_ += row + (wanted.empty() ? "(none: a review)" : counts) + " |\n";
    }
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

  // Why a Hindi text types a new key of its exercise (k, typed n times)
  // fewer than several times, as that is all the words or sentences it may
  // take allow: the letter or sign the key types, and what holds it. False,
  // refusing the text, where they allow more: where the sentences its keys
  // type hold the key several times, or the words it may take (its pool,
  // the words owed for the key among them) are several that hold it.
  // crowded: the text's words where they are fewer than the words owed for
  // its new keys, 0 otherwise.
  bool HindiFewer(const std::string& file, const std::string& keyboard, char k, size_t n, bool prose, bool signs,
                  bool keyCodes, int crowded, const std::vector<Token>& pool, std::string* why, std::string* error) {
    const std::string key(1, k);
    // A text kept in the typewriter code can hold no key the code leaves out.
    std::string coded;
    if (keyCodes && !TypewriterKeysText(typewriterCodes_, key, &coded)) {
      *why = ScriptToUtf8(engine_.DisplayToIscii(engine_.Type(keyboard, key)), engine_) +
             ": the typewriter code this practice's file is kept in has no code for its key";
      return true;
    }
    const std::string typed = signs ? key : engine_.Type(keyboard, key);
    const std::string letter = signs ? key : ScriptToUtf8(engine_.DisplayToIscii(typed), engine_);
    const bool stop = letter == "." || letter == "\u0964";
    size_t room = 0;
    if (prose) {
      room = static_cast<size_t>(std::count(proseKeys_.begin(), proseKeys_.end(), k));
    } else {
      std::set<std::string> holding;
      for (const Token& t : pool)
        if ((signs ? t.text : t.keys).find(k) != std::string::npos) holding.insert(t.text);
      room = holding.size();
    }
    if (!(stop && !prose) && !crowded && n < std::min(kSeveral, room)) {
      *error = file + ": the key " + key + " (" + letter + ") is typed " + std::to_string(n) + " times, where the " +
               (prose ? "sentences its keys type hold it " + std::to_string(room) + " times"
                      : std::to_string(room) + " words it may take hold it");
      return false;
    }
    if (stop && !prose)
      *why = letter + " ends a sentence: this text is a word list";
    else if (crowded && n < std::min(kSeveral, room))
      *why = letter + ": the text's " + std::to_string(crowded) + " words hold too few for several of each new key";
    else if (prose)
      *why = letter + (room ? " in " + std::to_string(room) + " places of " + proseWhat_ : " in none of " + proseWhat_);
    else
      *why = letter + (room ? " in " + std::to_string(room) + (room == 1 ? " word" : " words") + " it may take"
                            : " in no word it may take");
    return true;
  }

  // Every text decoded to Unicode, a file per course, and the table of each
  // exercise's new keys and how many times its text types each, into folder.
  bool WriteReadings(const std::string& folder, std::string* error) const {
    for (const auto& [course, text] : readings_)
      if (!WriteTextFile(folder + "/" + course + ".txt",
                         "# The " + course + " lesson texts decoded to Unicode for reading, written by\n"
                         "# tools/lesson_texts with the texts (data/tutor/Txt).\n\n" + text, error))
        return false;
    std::string table =
        "# New keys of each exercise\n\n"
        "Written by tools/lesson_texts with the texts. For every exercise: its text, its kind, and its\n"
        "lesson's new keys (and the signs it practises) with how many times the text types each\n"
        "(English and the Inscript special characters counted in the text, the Hindi keyboards in the\n"
        "keys that type it).\n\n"
        "How some keys are typed:\n\n"
        "- English `;`: a semicolon joins two clauses (\"it rains; we stay in\"). Where a lesson's keys type\n"
        "  no such pair (the home row), `;` is typed in key-drill groups with the keys beside it on its\n"
        "  row, along it or back (`jkl;` `;lkj`), never glued to a word: no writer puts it after a\n"
        "  single word.\n"
        "- English capitals before the full stop (lesson 10): no key ends a sentence, and the screen\n"
        "  runs a text's lines on, so a text of sentences is one sentence: the project's sentences\n"
        "  joined by semicolons, each after the first in lower case but for its names, or a paragraph\n"
        "  written as one sentence of clauses. It opens with one capital, and the names of places,\n"
        "  the days, Mum, Dad and I bring more, as often as the sentences it may take hold them. A key\n"
        "  practice of capitals is a word list of common words with the capitals put on\n"
        "  (`Jug Sea Use`).\n"
        "- A lesson of digits or signs ends on them: once its sentences have typed each key, it takes\n"
        "  more only of those that hold one.\n"
        "- Keypad: numbers of the lesson's digits, joined by its operators where they are taught; the\n"
        "  same number never comes twice in a row (\"371 371\" reads as a slip).\n"
        "- Hindi `*`: a note, marked after a word of its sentence, on the line after the sentence's\n"
        "  (`* मौसम ठीक रहा तो।`); so the typewriter's `~`, which types it, comes in lesson 10's\n"
        "  sentences. The special characters' exercises of sentences take sentences written for their\n"
        "  signs (sentences/hi-special.txt).\n\n"
        "| text | kind | new keys: times typed |\n| --- | --- | --- |\n" + newKeys_;
    table += "\nTyped fewer than " + std::to_string(kSeveral) + " times: " + std::to_string(fewer_.size()) + "\n\n";
    for (const std::string& f : fewer_) table += "- " + f + "\n";
    return WriteTextFile(folder + "/new_keys.md", table, error);
  }

  // The texts made of phrases of the prose, a line each.
  const std::string& ProseTexts() const { return proseTexts_; }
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
  // two or more. No phrase comes twice, nor one that says nearly what a
  // phrase taken says (NearRepeat); one that an earlier text of the lesson
  // (code) took comes only where the others fall short. False where too few
  // phrases are typed,
  // or, saying why in *why, too few different ones to fill the text.
  bool Prose(const std::string& course, const std::string& code, const std::string& keyboard,
             const std::set<char>& allowed, const std::string& newest, const Lengths& len, Random& random,
             std::vector<std::vector<Token>>* lines, std::string* why) {
    // Without the danda (the typewriter course never teaches its key) a line
    // is one phrase, long enough for a line, and ends without a mark.
    const bool marks = allowed.count(keyboard == "Typewriter" ? 'A' : '>') > 0;
    std::map<char, int> rank = Ranks(course);
    const std::string first = keyboard == "Inscript" ? TypedFirst(newest, allowed, &rank) : newest;
    const bool typewriter = keyboard == "Typewriter";
    std::vector<std::vector<Token>> phrases;
    // The note a phrase marks, by phrase (none for most): "*" and its words.
    std::vector<std::vector<Token>> notes;
    const std::string starKey = SignKey(keyboard, '*');
    for (const auto& phrase : prose_) {
      if (!marks && static_cast<int>(phrase.size()) < len.min - 1) continue;
      std::vector<Token> tokens;
      for (const std::string& written : phrase) {
        // A word that marks a note: the word, then the asterisk's key.
        const bool star = written.size() > 1 && written.back() == '*';
        const std::string iscii = star ? written.substr(0, written.size() - 1) : written;
        if (star && (starKey.empty() || !allowed.count(starKey[0]))) break;
        const std::string cacheKey = course + '\n' + first + '\n' + iscii;
        auto [it, added] = proseTokens_.try_emplace(cacheKey);
        if (added && (IsNumber(iscii) || IsSignedNumber(iscii))) {
          // A number of the sentence: its digits' keys, and those of its sign
          // where the keyboard types one.
          std::string keys;
          for (char c : iscii) keys += std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c) : SignKey(keyboard, c);
          it->second.second = NumberToken(keys, keyboard);
          it->second.first = keys.size() == iscii.size() && !it->second.second.text.empty();
        } else if (added) {
          // A word, or a title in the quotes the keyboard types.
          const char quote = QuoteOf(iscii);
          const std::string word = quote ? iscii.substr(1, iscii.size() - 2) : iscii;
          const std::string quoteKey = quote ? SignKey(keyboard, quote) : "";
          Token& t = it->second.second;
          t.iscii = typewriter ? TypewriterOrder(word) : word;
          t.text = typewriter ? TypewriterText(engine_, word) : engine_.ToDisplay(word);
          t.words = {word};
          it->second.first = KeysFor(t.iscii, typewriter ? typewriter_ : inscript_, rank, typewriter, &t.keys) &&
                             Typed(keyboard, t.keys, t.text) && CutsIntoWholeUnits(t.text) && (!quote || !quoteKey.empty());
          if (it->second.first && quote) {
            const std::string quoteText = engine_.Type(keyboard, quoteKey);
            t.keys = quoteKey + t.keys + quoteKey;
            t.text = quoteText + t.text + quoteText;
            it->second.first = Typed(keyboard, t.keys, t.text);
          }
        }
        if (!it->second.first || !Within(it->second.second.keys, allowed)) break;
        tokens.push_back(it->second.second);
        if (star) {
          tokens.back().keys += starKey;
          tokens.back().text += '*';
          if (!Typed(keyboard, tokens.back().keys, tokens.back().text)) break;
        }
      }
      if (tokens.size() != phrase.size()) continue;
      std::vector<Token> note;
      if (auto n = proseNotes_.find(static_cast<size_t>(&phrase - prose_.data())); n != proseNotes_.end()) {
        // Its note, every word of which the keys type.
        Token mark;
        mark.text = "*";
        mark.keys = starKey;
        mark.number = true;
        note.push_back(mark);
        for (const std::string& word : n->second) {
          Token t;
          t.iscii = typewriter ? TypewriterOrder(word) : word;
          t.text = typewriter ? TypewriterText(engine_, word) : engine_.ToDisplay(word);
          t.words = {word};
          if (!KeysFor(t.iscii, typewriter ? typewriter_ : inscript_, rank, typewriter, &t.keys) || !Within(t.keys, allowed) ||
              !Typed(keyboard, t.keys, t.text) || !CutsIntoWholeUnits(t.text))
            break;
          note.push_back(t);
        }
        if (note.size() != n->second.size() + 1) continue;
      }
      phrases.push_back(tokens);
      notes.push_back(note);
    }
    phrasesTyped_ = phrases.size();
    if (phrases.size() < static_cast<size_t>(len.lines) * 2) return false;
    auto holds = [](const std::vector<Token>& p, char k) {
      return std::any_of(p.begin(), p.end(), [k](const Token& t) { return t.keys.find(k) != std::string::npos; });
    };
    std::vector<size_t> favoured;
    for (size_t i = 0; i < phrases.size(); ++i)
      if (std::any_of(newest.begin(), newest.end(), [&](char k) { return holds(phrases[i], k); })) favoured.push_back(i);
    std::set<size_t> used;
    std::vector<size_t> queue;
    // The words of each phrase, by which one that says nearly what a phrase
    // taken says is kept out.
    std::vector<std::vector<std::string>> wordsOf(phrases.size());
    for (size_t i = 0; i < phrases.size(); ++i)
      for (const Token& t : phrases[i]) wordsOf[i].insert(wordsOf[i].end(), t.words.begin(), t.words.end());
    // Whether a phrase is fresh: neither taken by an earlier text of the
    // lesson nor nearly repeating one it took (the lesson's texts of
    // sentences give other sentences while enough are left).
    std::vector<std::vector<std::string>>& takenWords = lessonWords_["Hindi " + course + " " + code.substr(0, 2)];
    std::vector<bool> fresh(phrases.size());
    for (size_t i = 0; i < phrases.size(); ++i)
      fresh[i] = std::none_of(takenWords.begin(), takenWords.end(),
                              [&](const std::vector<std::string>& w) { return NearRepeat(wordsOf[i], w); });
    auto barred = [&](size_t i) {
      return used.count(i) > 0 ||
             std::any_of(used.begin(), used.end(), [&](size_t j) { return NearRepeat(wordsOf[i], wordsOf[j]); });
    };
    // Phrases that type each newest key several times, first: each the one
    // that brings most of the times still wanted.
    std::vector<std::string> keysOf(phrases.size());
    for (size_t i = 0; i < phrases.size(); ++i)
      for (const std::vector<Token>* p : {&phrases[i], &notes[i]})
        for (const Token& t : *p) keysOf[i] += t.keys;
    // What all of them type: how often the keys allow a newest key. Where
    // they hold fewer than half of the lesson's new keys, a word list
    // practises them better.
    proseKeys_.clear();
    for (const std::string& k : keysOf) proseKeys_ += k;
    const size_t held = static_cast<size_t>(
        std::count_if(newest.begin(), newest.end(), [&](char k) { return proseKeys_.find(k) != std::string::npos; }));
    if (held * 2 < newest.size()) return false;
    // Up to three a line, where the keys are few in the sentences.
    Greedy(keysOf, favoured, newest, static_cast<size_t>(len.lines) * 3, random, barred, &queue, &used,
           [&](size_t i) { return static_cast<bool>(fresh[i]); });
    const size_t perLine = (queue.size() + static_cast<size_t>(len.lines) - 1) / static_cast<size_t>(len.lines);
    size_t next = 0;
    // The next phrase: the queue's, then one drawn (of the favoured three
    // times in five), else the first one left that is not barred; none
    // (phrases.size()) where every one is. One no earlier text of the
    // lesson took comes before one that one did.
    auto take = [&]() {
      if (next < queue.size()) return queue[next++];
      size_t pick = phrases.size();
      for (const bool freshOnly : {true, false}) {
        for (int tries = 0; tries < 20 && pick == phrases.size(); ++tries) {
          const size_t drawn = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                                        : random.Below(phrases.size());
          if (!barred(drawn) && (!freshOnly || fresh[drawn])) pick = drawn;
        }
        for (size_t n = 0, from = random.Below(phrases.size()); n < phrases.size() && pick == phrases.size(); ++n) {
          const size_t i = (from + n) % phrases.size();
          if (!barred(i) && (!freshOnly || fresh[i])) pick = i;
        }
      }
      if (pick < phrases.size()) used.insert(pick);
      return pick;
    };
    for (int l = 0; l < len.lines; ++l) {
      std::vector<Token> line;
      std::vector<std::vector<Token>> lineNotes;
      // The queue's share of this line: what the lines before left, spread
      // over this one and those after it; the last takes all that is left,
      // however wide, so that no phrase queued for a key is lost.
      // Its width grows past the widest a line takes where the phrases left
      // in the queue are wider than the lines left hold so.
      const size_t linesLeft = static_cast<size_t>(len.lines - l);
      const size_t share = next < queue.size() ? (queue.size() - next + linesLeft - 1) / linesLeft : perLine;
      size_t queuedWidth = 0;
      for (size_t q = next; q < queue.size(); ++q) queuedWidth += Width(phrases[queue[q]]) + 1;
      const size_t widest = std::max(kWidestLine, (queuedWidth + linesLeft - 1) / linesLeft);
      for (size_t taken = 1;; ++taken) {
        const size_t pick = take();
        if (pick == phrases.size()) {
          if (!line.empty()) break;
          *why = "the keys of the text type " + std::to_string(phrases.size()) +
                 " phrases of the prose, too few different ones for its " + std::to_string(len.lines) + " lines";
          lines->clear();
          return false;
        }
        std::vector<Token> phrase = phrases[pick];
        line.insert(line.end(), phrase.begin(), phrase.end());
        if (!notes[pick].empty()) lineNotes.push_back(notes[pick]);
        // (A sentence that marks a note ends its line, which its note follows.)
        if ((!notes[pick].empty() && linesLeft > 1) || !marks || (static_cast<int>(line.size()) >= len.min - 1 &&
                       (taken >= share || next >= queue.size() ||
                        (linesLeft > 1 && Width(line) + 1 + Width(phrases[queue[next]]) > widest))))
          break;
        Punctuate(keyboard, allowed, &line);
      }
      Punctuate(keyboard, allowed, &line);
      lines->push_back(line);
      // The notes its phrases mark, each on a line of its own after it.
      for (std::vector<Token>& note : lineNotes) {
        Punctuate(keyboard, allowed, &note);
        lines->push_back(note);
      }
    }
    for (size_t i : used) takenWords.push_back(wordsOf[i]);
    return true;
  }

  // The key that types a sign alone on the keyboard (the typewriter's "-"
  // for "/"), "" where none does.
  std::string SignKey(const std::string& keyboard, char sign) {
    for (char k = '!'; k <= '~'; ++k)
      if (engine_.Type(keyboard, std::string(1, k)) == std::string(1, sign)) return std::string(1, k);
    return "";
  }

  // The bytes a line of tokens takes, blanks between.
  static size_t Width(const std::vector<Token>& line) {
    size_t width = line.empty() ? 0 : line.size() - 1;
    for (const Token& t : line) width += t.text.size();
    return width;
  }
  // The widest a line of a Hindi text of sentences grows by taking a
  // further sentence.
  static constexpr size_t kWidestLine = 100;

  // Whether a word's display holds PHA with nukta before the II sign or with
  // rakaar, or the long-stemmed I sign before JA with nukta, whose keys the
  // typing screen's typewriter hints do not yet light.
  static bool UnhintedOnTypewriter(const std::string& text) {
    for (const char* unhinted : {"\xDF\xF2\x76", "\xC2\x87", "\x77\xDE\x74"})
      if (text.find(unhinted) != std::string::npos) return true;
    return false;
  }

  // Whether an English sentence nearly repeats one taken (NearRepeat), given
  // the taken sentences' words.
  static bool NearlyTaken(const std::string& sentence, const std::vector<std::vector<std::string>>& taken) {
    for (const std::vector<std::string>& mine : SentencesOf({sentence}))
      for (const std::vector<std::string>& theirs : taken)
        if (NearRepeat(mine, theirs)) return true;
    return false;
  }

  // Queues, from the candidates (indexes into texts, the keys each types),
  // the text that brings most of the times each key is still wanted (several
  // times each), until none brings more or the queue holds most: with
  // preferred, from those it prefers first, then from all.
  static void Greedy(const std::vector<std::string>& texts, const std::vector<size_t>& candidates,
                     const std::string& keys, size_t most, Random& random, const std::function<bool(size_t)>& barred,
                     std::vector<size_t>* queue, std::set<size_t>* used,
                     const std::function<bool(size_t)>& preferred = nullptr) {
    std::map<char, size_t> wanted;
    for (char k : keys) wanted[k] = kSeveral;
    for (const bool preferredOnly : {true, false}) {
      if (preferredOnly && !preferred) continue;
      while (queue->size() < most && !candidates.empty()) {
        size_t best = 0, bestGain = 0;
        const size_t from = random.Below(candidates.size());
        for (size_t n = 0; n < candidates.size(); ++n) {
          const size_t i = candidates[(from + n) % candidates.size()];
          if (used->count(i) || barred(i) || (preferredOnly && !preferred(i))) continue;
          size_t gain = 0;
          for (const auto& [k, w] : wanted) gain += std::min(w, static_cast<size_t>(std::count(texts[i].begin(), texts[i].end(), k)));
          if (gain > bestGain) {
            best = i;
            bestGain = gain;
          }
        }
        if (bestGain == 0) break;
        queue->push_back(best);
        used->insert(best);
        for (auto& [k, w] : wanted) w -= std::min(w, static_cast<size_t>(std::count(texts[best].begin(), texts[best].end(), k)));
      }
    }
  }

  // A text of English sentences of the prose (englishProse_) whose every key
  // is taught: sentences that bring each newest key several times first
  // (those that bring the most times still wanted before others), then
  // sentences with the newest keys one time in two or more, none twice, none
  // that nearly repeats one taken (NearRepeat), and none that an earlier
  // text of the lesson took while enough others are left; a line holds one,
  // or more where one is short. Before the full stop is taught (lesson 10)
  // no key ends a sentence, and the screen runs the lines on: a line holds
  // one sentence, joined to the next by a semicolon, each after the first
  // as it stands there (AfterSemicolon: its names keep their capitals,
  // which are all it brings). False, saying why in *why, where the keys
  // type too few of them.
  // special: the sentences of the special characters (specialProse_); a
  // text takes one of those that mark a note at most, and gives the note on
  // its last line.
  // A paragraph written for the project (en-paragraphs.txt) not taken
  // before, whose every key is allowed and that types each of the newest
  // keys several times: a sentence a line. Before the full stop is taught no
  // key ends a sentence, and the screen runs the lines on: a paragraph of one
  // sentence, its clauses joined by semicolons (a clause a line), without
  // its full stop; it opens with one capital and its names bring the rest,
  // so the lesson's capitals come as often as it holds them. special: the
  // English special characters' course, whose sentences hold signs. False,
  // saying why in *why, where none is.
  bool TakeParagraph(const std::string& code, const std::set<char>& allowed, const std::string& newest, bool special,
                     std::vector<std::vector<Token>>* lines, std::string* why) {
    const bool stop = allowed.count('.') > 0;
    if (std::none_of(allowed.begin(), allowed.end(), [](char k) { return std::isupper(static_cast<unsigned char>(k)); })) {
      *why = "the keys of " + code + " type no capital letter, which opens a sentence";
      return false;
    }
    std::string refused;
    for (size_t p = 0; p < paragraphs_.size(); ++p) {
      if (paragraphsTaken_.count(p)) continue;
      std::vector<std::string> sentences = paragraphs_[p];
      if (!stop && sentences.size() != 1) continue;
      if (!stop) sentences[0].pop_back();  // its full stop
      std::string typed;
      for (const std::string& s : sentences) typed += s;
      std::erase(typed, ' ');
      if (!Within(typed, allowed)) continue;
      std::string short_;
      for (char k : newest)
        if (static_cast<size_t>(std::count(typed.begin(), typed.end(), k)) < kSeveral &&
            (stop || !std::isupper(static_cast<unsigned char>(k))))
          short_ += k;
      if (!short_.empty()) {
        refused += " \"" + sentences[0] + "\" types " + short_ + " fewer than " + std::to_string(kSeveral) + " times;";
        continue;
      }
      paragraphsTaken_.insert(p);
      lines->clear();
      for (const std::string& s : stop ? sentences : ClausesOf(sentences[0])) {
        lines->emplace_back();
        SentenceTokens(s, special, &lines->back());
      }
      return true;
    }
    *why = "no paragraph written for the project is typed with the keys of " + code + " alone and types each of its new keys " +
           std::to_string(kSeveral) + " times" + (refused.empty() ? "" : ":" + refused);
    return false;
  }

  // A Hindi paragraph written for the project (hi-paragraphs.txt) not taken
  // before, typed with the course's keys as its special characters'
  // sentences are (SpecialTokens: its words, digits, signs and dandas), a
  // sentence a line, that types several times each of the newest keys that
  // a word or number the text may take (its pool) types: a key that types a
  // letter no word holds is left to the key drills. The keys are counted in
  // the text on the Inscript special-character keyboard (its signs), else in
  // the keys; *counted gets what they are counted in. False, saying why in
  // *why, where none is.
  bool TakeHindiParagraph(const std::string& course, const std::string& code, const std::string& keyboard,
                          const std::set<char>& allowed, const std::string& newest, const std::vector<Token>& pool,
                          bool signs, std::vector<std::vector<Token>>* lines, std::string* counted, std::string* why) {
    std::map<char, int> rank = Ranks(course);
    if (Plan::MainOf(course).empty() && keyboard == "Inscript") TypedFirst(newest, allowed, &rank);
    if (course == "TypewriterSpecial")
      for (char k : newest) rank[k] = -1;
    std::string taught;
    if (auto it = plan_.keys.find(course); signs && it != plan_.keys.end())
      for (const auto& [c, k] : it->second)
        if (c <= code) taught += k;
    std::string wanted;
    for (char k : newest)
      if (std::any_of(pool.begin(), pool.end(), [&](const Token& t) { return (signs ? t.text : t.keys).find(k) != std::string::npos; }))
        wanted += k;
    std::string refused;
    for (size_t p = 0; p < hindiParagraphs_.size(); ++p) {
      if (hindiParagraphsTaken_.count(p)) continue;
      // (A sentence its keys cannot type ends the try: the part typed before
      // it is no paragraph.)
      std::vector<std::vector<Token>> tokens;
      std::string typed;
      bool whole = true;
      for (const std::string& sentence : hindiParagraphs_[p]) {
        tokens.emplace_back();
        whole = SpecialTokens(course, sentence, keyboard, allowed, newest, rank, taught, &tokens.back());
        if (!whole) break;
        for (const Token& t : tokens.back()) typed += (signs ? t.text : t.keys) + ' ';
      }
      if (!whole) continue;
      std::string short_;
      for (char k : wanted)
        if (static_cast<size_t>(std::count(typed.begin(), typed.end(), k)) < kSeveral) short_ += k;
      if (!short_.empty()) {
        refused += " \"" + hindiParagraphs_[p][0] + "\" types " + short_ + " fewer than " + std::to_string(kSeveral) + " times;";
        continue;
      }
      hindiParagraphsTaken_.insert(p);
      *lines = tokens;
      *counted = typed;
      return true;
    }
    *why = "no paragraph written for the project is typed with the keys of " + code + " alone and types each of its new keys " +
           std::to_string(kSeveral) + " times" + (refused.empty() ? "" : ":" + refused);
    return false;
  }

  // The tokens of an English sentence of the project's, a word each.
  // special: one of the special characters' sentences.
  void SentenceTokens(const std::string& sentence, bool special, std::vector<Token>* line) {
    std::istringstream words(sentence);
    for (std::string w; words >> w;) {
      Token t{w, w};
      if (special) {
        // Its words as the reader rules find them; "*" opening a note is none.
        t.words = WordsOf(w);
        t.number = t.words.empty();
      } else {
        std::string word = w;
        while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
        // (A word the vocabulary writes with its capital keeps it: I, Mum,
        // the names of places.)
        if (!englishKnown_.count(word)) word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        t.words = {word};
      }
      line->push_back(t);
    }
  }

  bool EnglishProse(const std::string& lesson, const std::string& code, const std::set<char>& allowed,
                    const std::string& newest, const Lengths& len, Random& random, std::vector<std::vector<Token>>* lines,
                    std::string* why, bool special = false, bool fewestLines = false) {
    const bool stop = allowed.count('.') > 0;
    std::set<char> withBlank = allowed;
    withBlank.insert(' ');
    std::vector<std::string> sentences, fresh;
    std::set<std::string>& taken = lessonSentences_[lesson];
    // A sentence an earlier lesson of the course took is no fresh one either:
    // a later lesson's texts are not filled with an early lesson's short
    // sentences of few keys while its own are left.
    // (Before the full stop is taught a sentence is taken without its mark.)
    std::set<std::string>& earlier = lessonSentences_["course " + lesson.substr(0, lesson.find(' '))];
    auto bare = [](std::string sentence) {
      if (!sentence.empty() && std::ispunct(static_cast<unsigned char>(sentence.back()))) sentence.pop_back();
      return sentence;
    };
    std::vector<std::vector<std::string>> takenWords;
    for (const std::string& other : taken)
      for (std::vector<std::string>& words : SentencesOf({other})) takenWords.push_back(std::move(words));
    lastSentences_.clear();
    // Before the full stop is taught, the text is one sentence (joined):
    // each of the project's sentences is taken as it stands after a
    // semicolon, and so are its keys counted.
    // It opens with a capital, which its lesson must teach. A sentence that
    // opens with a word standing for what was said before (they, it, this)
    // takes the sentence before it for what it stands for: "baby birds
    // hide in the grass; they like fish".
    const bool joined = !stop && !special;
    if (joined && std::none_of(allowed.begin(), allowed.end(), [](char k) { return std::isupper(static_cast<unsigned char>(k)); })) {
      *why = "the keys of " + code + " type no capital letter, which opens a sentence";
      return false;
    }
    // Nor does it take a command, a call or an answer ("use less sugar,
    // Dad", "kids, ask Dad", "yes, the fair is this Thursday"): joined to
    // statements, it reads as one of them gone wrong. (The words that open
    // the project's commands, calls and answers.)
    static const std::set<std::string> kPointsBack = {"they", "them", "their", "it", "its", "this", "that", "these", "those"};
    static const std::set<std::string> kCommands = {
        "use",  "please", "put",  "ask",  "zip",   "pack", "mix",  "bring", "write", "wear", "water",
        "wash", "visit",  "tick", "sit",  "reach", "pick", "paint", "open", "never", "mark", "keep",
        "fill", "draw",   "cross", "buy", "brush", "bake", "ride", "kids,", "girls,", "quick,", "yes,"};
    for (std::string sentence : special ? specialProse_ : englishProse_) {
      if (!stop) sentence.pop_back();  // its full stop
      if (joined) sentence = AfterSemicolon(sentence, englishKnown_);
      if (joined && (kPointsBack.count(sentence.substr(0, sentence.find_first_of(" ,"))) ||
                     kCommands.count(sentence.substr(0, sentence.find(' ')))))
        continue;
      if (!Within(sentence, withBlank)) continue;
      lastSentences_.push_back(sentence);
      sentences.push_back(sentence);
      if (!taken.count(sentence) && !earlier.count(bare(sentence)) && !NearlyTaken(sentence, takenWords)) fresh.push_back(sentence);
    }
    const size_t wanted = static_cast<size_t>(len.lines) * 2;
    if (sentences.size() < wanted) {
      *why = "the keys of " + code + " type " + std::to_string(sentences.size()) + " of the project's sentences, " +
             std::to_string(wanted) + " wanted";
      return false;
    }
    // Sentences are queued while one brings a time of a newest key still
    // wanted, those that bring the most first: the sentences no earlier text
    // of the lesson took, then the others (with fewestLines, a key practice's
    // few lines, all at once, a fresh one first of those that bring as
    // many); the rest of the text is drawn from the fresh alone where they
    // are enough.
    std::vector<size_t> favoured, queue, favouredFresh;
    std::set<size_t> used;
    {
      std::vector<std::string> ordered = fresh;
      for (const std::string& sentence : sentences)
        if (taken.count(sentence) || earlier.count(bare(sentence))) ordered.push_back(sentence);
      sentences = ordered;
    }
    for (size_t i = 0; i < sentences.size(); ++i)
      if (HasAny(sentences[i], newest)) (i < fresh.size() ? favouredFresh : favoured).push_back(i);
    std::map<char, size_t> still;
    for (char k : newest) still[k] = kSeveral;
    // A sentence that marks a note; one is taken at most, and the last line
    // gives its note.
    auto marksNote = [&](size_t i) { return NoteCut(sentences[i]) != std::string::npos; };
    bool noteTaken = false;
    // "*" is a note's mark or the sign of multiplication in a text, never
    // both: a reader takes a note after a sum for a note on the sum.
    auto timesStar = [&](size_t i) {
      return sentences[i].substr(0, NoteCut(sentences[i])).find(" * ") != std::string::npos;
    };
    bool timesTaken = false;
    // Where sums can type the star often enough, it is theirs: a note's
    // sentence types it twice at most.
    const bool starsBySums = std::count_if(sentences.begin(), sentences.end(), [&](const std::string& t) {
                               return t.substr(0, NoteCut(t)).find(" * ") != std::string::npos;
                             }) >= static_cast<long>(kSeveral);
    auto starClash = [&](size_t i) {
      return (starsBySums && marksNote(i)) || (noteTaken && timesStar(i)) || (timesTaken && marksNote(i));
    };
    bool notes = false;
    for (size_t i = 0; i < sentences.size(); ++i) notes = notes || marksNote(i);
    const size_t most = stop ? static_cast<size_t>(len.lines - (notes ? 1 : 0)) * 3 : sentences.size();
    // No sentence that nearly repeats one the text says already
    // (NearRepeat): it reads as a slip of the writer.
    std::vector<std::vector<std::string>> said;
    // (Joined by semicolons, a clause is compared as a sentence is.)
    auto echoes = [&](size_t i) {
      for (const std::vector<std::string>& mine : SaidIn(sentences[i], joined))
        for (const std::vector<std::string>& other : said)
          if (NearRepeat(mine, other)) return true;
      return false;
    };
    auto say = [&](size_t i) {
      for (const std::vector<std::string>& mine : SaidIn(sentences[i], joined)) said.push_back(mine);
    };
    std::vector<std::vector<size_t>> groups{favouredFresh, favoured};
    if (fewestLines) {
      groups[0].insert(groups[0].end(), favoured.begin(), favoured.end());
      groups.pop_back();
    }
    for (const std::vector<size_t>& candidates : groups)
      while (queue.size() < most) {
        // The key still wanted that the fewest sentences left hold: a
        // sentence that holds it, of those the one that brings the most.
        auto open = [&](size_t i) { return !used.count(i) && !(noteTaken && marksNote(i)) && !starClash(i) && !echoes(i); };
        char scarce = 0;
        size_t fewest = sentences.size() + 1;
        for (const auto& [k, w] : still) {
          const size_t holders = w ? static_cast<size_t>(std::count_if(candidates.begin(), candidates.end(), [&](size_t i) {
            return open(i) && sentences[i].find(k) != std::string::npos;
          })) : 0;
          if (holders && holders < fewest) {
            scarce = k;
            fewest = holders;
          }
        }
        size_t best = 0, bestGain = 0;
        const size_t from = random.Below(candidates.size() + 1);
        for (size_t n = 0; n < candidates.size() && scarce; ++n) {
          const size_t i = candidates[(from + n) % candidates.size()];
          if (!open(i) || sentences[i].find(scarce) == std::string::npos) continue;
          size_t gain = 0;
          for (const auto& [k, w] : still)
            gain += std::min(w, static_cast<size_t>(std::count(sentences[i].begin(), sentences[i].end(), k)));
          gain = gain * 2 + (gain && i < fresh.size() ? 1 : 0);  // (a fresh one before one as good)
          if (gain > bestGain) {
            best = i;
            bestGain = gain;
          }
        }
        if (bestGain == 0) break;
        queue.push_back(best);
        used.insert(best);
        say(best);
        noteTaken = noteTaken || marksNote(best);
        timesTaken = timesTaken || timesStar(best);
        for (auto& [k, w] : still)
          w -= std::min(w, static_cast<size_t>(std::count(sentences[best].begin(), sentences[best].end(), k)));
      }
    favoured.insert(favoured.begin(), favouredFresh.begin(), favouredFresh.end());
    const int lineCount = stop ? len.lines : std::max(len.lines, static_cast<int>(queue.size()));
    const int sentenceLines = lineCount - (notes ? 1 : 0);
    if (fresh.size() >= static_cast<size_t>(len.lines) * (stop ? 2 : 1)) {
      sentences.resize(std::max(fresh.size(), used.empty() ? 0 : *used.rbegin() + 1));
      std::erase_if(favoured, [&](size_t i) { return i >= sentences.size(); });
    }
    size_t next = 0;
    // A lesson of digits or signs is about them: once the sentences queued
    // are given, its text takes more only of those that hold one, and ends
    // where none is left (a sentence without them would end it off its
    // subject).
    const bool subject = !newest.empty() && std::none_of(newest.begin(), newest.end(), [](char k) {
      return std::isalpha(static_cast<unsigned char>(k));
    });
    constexpr size_t kNone = static_cast<size_t>(-1);
    auto take = [&]() {
      if (next < queue.size()) return queue[next++];
      size_t pick = 0;
      if (subject) {
        std::vector<size_t> left;
        for (size_t i : favoured)
          if (!used.count(i) && !(marksNote(i) && (noteTaken || !special)) && !starClash(i) && !echoes(i)) left.push_back(i);
        if (left.empty()) return kNone;
        pick = left[random.Below(left.size())];
      }
      for (int tries = 0; tries < 400 && !subject; ++tries) {
        pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                        : random.Below(sentences.size());
        if (!used.count(pick) && !(marksNote(pick) && (noteTaken || !special)) && !starClash(pick) && !echoes(pick)) break;
      }
      used.insert(pick);
      say(pick);
      noteTaken = noteTaken || marksNote(pick);
      timesTaken = timesTaken || timesStar(pick);
      return pick;
    };
    // The sentences queued come in no order of the keys they bring.
    for (size_t i = queue.size(); i > 1; --i) std::swap(queue[i - 1], queue[random.Below(i)]);
    // The sentences queued are spread over the lines.
    const size_t perLine =
        (queue.size() + static_cast<size_t>(sentenceLines) - 1) / static_cast<size_t>(sentenceLines);
    auto tokens = [&](const std::string& sentence, std::vector<Token>* line) { SentenceTokens(sentence, special, line); };
    std::string note;
    bool notePlaced = false;
    for (int l = 0; l < lineCount; ++l) {
      std::vector<Token> line;
      if (l == sentenceLines && notePlaced) continue;  // the note stands under its sentence
      if (l == sentenceLines) {
        // The last line of a text of the special characters: the note a
        // sentence marked, else sentences as before.
        if (!note.empty()) {
          tokens(note, &line);
          lines->push_back(line);
          continue;
        }
        noteTaken = true;  // no sentence of the last line marks one
      }
      // A short English sentence stands alone on its line: another one after
      // it only to fill the line would run two unrelated sentences together.
      for (size_t n = 0; (stop && (special ? static_cast<int>(line.size()) < len.min - 1 : line.empty())) ||
                         (n < (stop ? perLine : 1) && (next < queue.size() || !stop));
           ++n) {
        const size_t picked = take();
        if (picked == kNone) break;
        std::string sentence = sentences[picked];
        taken_.insert(sentence);
        if (const size_t cut = NoteCut(sentence); cut != std::string::npos) {
          note = sentence.substr(cut + 1);
          sentence.resize(cut);
        }
        tokens(sentence, &line);
        if (!note.empty()) break;  // the line ends with the sentence its note follows
      }
      if (line.empty()) break;  // (no sentence of its subject is left)
      lines->push_back(line);
      // The note on the line after its sentence, where it reads as that
      // sentence's, not the one that happens to end the text.
      if (!note.empty() && l < sentenceLines) {
        std::vector<Token> noteLine;
        tokens(note, &noteLine);
        lines->push_back(noteLine);
        note.clear();
        notePlaced = true;
      }
    }
    taken.insert(taken_.begin(), taken_.end());
    for (const std::string& sentence : taken_) earlier.insert(bare(sentence));
    taken_.clear();
    // Joined, the text opens with its capital, and a semicolon after each
    // sentence but its last joins on the next. The sentence that opens it
    // is the one whose capital leaves its new keys typed most ("zebras" made
    // "Zebras" gives a Z and takes a z).
    if (joined && !lines->empty() && !lines->front().empty()) {
      std::map<char, size_t> typed;
      for (const std::vector<Token>& line : *lines)
        for (const Token& t : line)
          for (char c : t.text) ++typed[c];
      auto score = [&](const std::vector<Token>& line) {
        std::map<char, size_t> after = typed;
        const char c = line.empty() ? 0 : line.front().text[0];
        --after[c];
        ++after[static_cast<char>(std::toupper(static_cast<unsigned char>(c)))];
        size_t sum = 0;
        for (char k : newest) sum += std::min(after[k], kSeveral);
        return sum;
      };
      auto opens = [&](const std::vector<Token>& line) {
        return !line.empty() && allowed.count(static_cast<char>(std::toupper(static_cast<unsigned char>(line.front().text[0]))));
      };
      size_t first = 0;
      for (size_t l = 1; l < lines->size(); ++l)
        if (opens((*lines)[l]) && (!opens((*lines)[first]) || score((*lines)[l]) > score((*lines)[first]))) first = l;
      std::rotate(lines->begin(), lines->begin() + static_cast<long>(first), lines->begin() + static_cast<long>(first) + 1);
      Token& opening = lines->front().front();
      opening.text[0] = opening.keys[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(opening.text[0])));
      for (size_t l = 0; l + 1 < lines->size(); ++l)
        if (!(*lines)[l].empty()) {
          (*lines)[l].back().text += ';';
          (*lines)[l].back().keys += ';';
        }
    }
    return true;
  }

  // Whether the Inscript special-character course's keys type a text's word
  // as it stands: each sign of the word (InscriptSignKey) with its key apart
  // from the engine, the keys between the signs through the engine, as the
  // typing screen takes them. A word's sign key types none of its letters.
  bool ApartTyped(const std::string& keys, const std::string& text) {
    std::string typed;
    size_t at = 0;
    for (char c : text) {
      const char key = c == '(' || c == ')' || c == '-' ? 0 : InscriptSignKey(c);
      if (!key) continue;
      const size_t signAt = keys.find(key, at);
      if (signAt == std::string::npos) return false;
      typed += engine_.Type("Inscript", keys.substr(at, signAt - at)) + c;
      at = signAt + 1;
    }
    return typed + engine_.Type("Inscript", keys.substr(at)) == text;
  }

  // The tokens of a Hindi sentence of the special characters (UTF-8, a
  // note's line "* ..." too) on a special-character course's keyboard: each
  // word typed by its keys (rank: the keys first taken where several type a
  // letter), its danda by the danda's key, each digit by its key, each sign
  // by the key the course types it with (on the Inscript keyboard apart from
  // the engine, InscriptSignKey; on the typewriter the key that types it).
  // False where a key it needs is not allowed, or where the keys would type
  // anything else, or a word the typing screen does not yet take.
  bool SpecialTokens(const std::string& course, const std::string& sentence, const std::string& keyboard,
                     const std::set<char>& allowed, const std::string& newest, const std::map<char, int>& rank,
                     const std::string& taught, std::vector<Token>* out) {
    const bool typewriter = keyboard == "Typewriter", apart = keyboard == "Inscript";
    std::istringstream in(sentence);
    for (std::string written; in >> written;) {
      Token t;
      std::string run;  // the Devanagari letters before a digit or a sign
      auto letters = [&]() {
        if (run.empty()) return true;
        std::string iscii = engine_.ToIscii(run);
        run.clear();
        const bool danda = !iscii.empty() && iscii.back() == '\xEA';
        if (danda) iscii.pop_back();
        Token w;
        w.iscii = typewriter ? TypewriterOrder(iscii) : iscii;
        w.text = typewriter ? TypewriterText(engine_, iscii) : engine_.ToDisplay(iscii);
        if (iscii.empty() || !KeysFor(w.iscii, typewriter ? typewriter_ : inscript_, rank, typewriter, &w.keys) ||
            !Typed(keyboard, w.keys, w.text) || !CutsIntoWholeUnits(w.text) ||
            (course == "TypewriterSpecial" && HasAny(newest, "+") && UnhintedOnTypewriter(w.text)))
          return false;
        if (danda) {
          w.keys += typewriter ? 'A' : '>';
          w.text = engine_.Type(keyboard, w.keys);
        }
        t.text += w.text;
        t.keys += w.keys;
        t.words.push_back(iscii);
        return !w.text.empty();
      };
      bool good = true;
      for (char c : written) {
        if (static_cast<unsigned char>(c) >= 0x80) {
          run += c;
          continue;
        }
        good = good && letters();
        std::string key;
        if (std::isdigit(static_cast<unsigned char>(c)) != 0)
          key = std::string(1, c);
        else if (apart && taught.find(c) != std::string::npos)
          key = std::string(1, c == '(' || c == ')' || c == '-' ? c : InscriptSignKey(c));
        else if (apart)
          key.clear();  // a sign no lesson of the course has taught so far
        else
          key = SignKey(keyboard, c);
        good = good && !key.empty() && key[0] && allowed.count(key[0]);
        if (!good) break;
        t.keys += key;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        t.text += apart && !digit ? std::string(1, c) : engine_.Type(keyboard, key);
      }
      good = good && letters();
      if (!good || t.text.empty() || !Within(t.keys, allowed) ||
          !(apart ? ApartTyped(t.keys, t.text) : Typed(keyboard, t.keys, t.text)))
        return false;
      t.number = t.words.empty();
      out->push_back(t);
    }
    return !out->empty();
  }

  // A text of the Hindi special characters' sentences (hindiSpecial_): those
  // that type each newest key several times first (the one that brings most
  // of the times still wanted, of those no earlier text of the course took
  // while they bring any), then sentences drawn, with the newest keys three
  // times in five, those no earlier text of the course took first; none
  // twice, nor one that says nearly what one taken says. A line holds a sentence or
  // more; the note a sentence marks takes the line after it. The keys are
  // counted in the text on the Inscript keyboard (its signs), else in the
  // keys. False, saying why in *why, where the keys type too few.
  bool HindiSpecialProse(const std::string& course, const std::string& code, const std::string& keyboard,
                         const std::set<char>& allowed, const std::string& newest, const Lengths& len, Random& random,
                         std::vector<std::vector<Token>>* lines, std::string* why) {
    std::map<char, int> rank = Ranks(course);
    // The typewriter's special-character lessons type a letter with their
    // own key where an older run of keys types it too, as HindiWords does.
    if (course == "TypewriterSpecial")
      for (char k : newest) rank[k] = -1;
    const bool apart = keyboard == "Inscript";
    // The signs the Inscript course's lessons have taught by the text (its
    // keys are its signs, typed apart from the engine: the main course's
    // keys of the same type letters).
    std::string taught;
    if (auto it = plan_.keys.find(course); apart && it != plan_.keys.end())
      for (const auto& [c, k] : it->second)
        if (c <= code) taught += k;
    struct Candidate {
      std::vector<Token> sentence, note;
      std::string counted;  // what the keys are counted in
      std::vector<std::string> words;
      std::string key;  // the sentence as written
      bool fresh = true;
    };
    std::set<std::string>& taken = lessonSentences_["Hindi " + course];
    std::vector<Candidate> all;
    proseKeys_.clear();
    for (const auto& [sentence, note] : hindiSpecial_) {
      Candidate c;
      if (!SpecialTokens(course, sentence, keyboard, allowed, newest, rank, taught, &c.sentence) ||
          (!note.empty() && !SpecialTokens(course, "* " + note, keyboard, allowed, newest, rank, taught, &c.note)))
        continue;
      for (const std::vector<Token>* part : {&c.sentence, &c.note})
        for (const Token& t : *part) {
          c.counted += (apart ? t.text : t.keys) + ' ';
          c.words.insert(c.words.end(), t.words.begin(), t.words.end());
        }
      c.key = sentence;
      c.fresh = !taken.count(sentence);
      proseKeys_ += c.counted;
      all.push_back(c);
    }
    const size_t wanted = static_cast<size_t>(len.lines) * 2;
    if (all.size() < wanted) {
      *why = "the keys type " + std::to_string(all.size()) + " of the project's sentences of special characters, " +
             std::to_string(wanted) + " wanted";
      return false;
    }
    std::set<size_t> used;
    auto barred = [&](size_t i) {
      return used.count(i) > 0 ||
             std::any_of(used.begin(), used.end(), [&](size_t j) { return NearRepeat(all[i].words, all[j].words); });
    };
    // (Those no earlier text of the course took first, while they bring any.)
    std::vector<size_t> queue, candidates(all.size());
    std::vector<std::string> counted;
    for (size_t i = 0; i < all.size(); ++i) {
      candidates[i] = i;
      counted.push_back(all[i].counted);
    }
    Greedy(counted, candidates, newest, static_cast<size_t>(len.lines) * 3, random, barred, &queue, &used,
           [&](size_t i) { return all[i].fresh; });
    for (size_t i = queue.size(); i > 1; --i) std::swap(queue[i - 1], queue[random.Below(i)]);
    // The next sentence: the queue's, then one drawn: a fresh one before
    // others, one with a newest key three times in five.
    size_t next = 0;
    auto draw = [&]() {
      if (next < queue.size()) return queue[next++];
      std::vector<size_t> open, favoured;
      for (bool fresh : {true, false}) {
        for (size_t i = 0; i < all.size(); ++i)
          if (all[i].fresh == fresh && !barred(i)) {
            open.push_back(i);
            if (HasAny(all[i].counted, newest)) favoured.push_back(i);
          }
        if (open.size() >= 2) break;
      }
      if (open.empty()) return all.size();
      const size_t pick = !favoured.empty() && random.Below(5) < 3 ? favoured[random.Below(favoured.size())]
                                                                   : open[random.Below(open.size())];
      used.insert(pick);
      return pick;
    };
    std::vector<size_t> placed;
    while (lines->size() < static_cast<size_t>(len.lines) || next < queue.size()) {
      const size_t wantedLines = static_cast<size_t>(len.lines);
      const size_t linesLeft = std::max<size_t>(1, wantedLines - std::min(lines->size(), wantedLines));
      const size_t share = next < queue.size() ? (queue.size() - next + linesLeft - 1) / linesLeft : 0;
      std::vector<Token> line;
      std::vector<std::vector<Token>> notes;
      for (size_t n = 0; n < share || static_cast<int>(line.size()) < len.min; ++n) {
        const size_t pick = draw();
        if (pick == all.size()) break;
        placed.push_back(pick);
        line.insert(line.end(), all[pick].sentence.begin(), all[pick].sentence.end());
        if (!all[pick].note.empty()) {
          notes.push_back(all[pick].note);
          break;  // the line ends with the sentence its note follows
        }
      }
      if (line.empty()) {
        *why = "the keys type " + std::to_string(all.size()) + " of the project's sentences of special characters, " +
               "too few different ones for " + std::to_string(len.lines) + " lines";
        lines->clear();
        return false;
      }
      lines->push_back(line);
      lines->insert(lines->end(), notes.begin(), notes.end());
    }
    for (size_t i : placed) taken.insert(all[i].key);
    return true;
  }

  // Why an English or keypad text may type a new key of its lesson fewer
  // than several times, "" where nothing excuses it: fewer than several
  // different words of its pool (the common words its keys type, and those
  // written with a capital of its lesson) or, for a text of sentences,
  // sentences of the project its keys type (joined: as each stands after a
  // semicolon; two that nearly repeat one another count once, as a text
  // gives one of them: HoldersApart), hold the key; or, for the paragraph written for a lesson
  // before the full stop, one sentence, the key is a capital, which it holds
  // typed times (its opening and its names).
  static std::string ShortOf(char k, size_t typed, const std::vector<Token>& pool, const std::vector<std::string>& sentences,
                             bool paragraph, bool joined) {
    auto of = [](size_t n, const std::string& what) {
      return (n == 0 ? "none" : std::to_string(n)) + " of " + what + (n == 2 ? " hold it" : " holds it");
    };
    if (paragraph) {
      if (!joined || !std::isupper(static_cast<unsigned char>(k))) return "";
      return (typed == 0 ? "no place" : typed == 1 ? "1 place" : std::to_string(typed) + " places") +
             " of the paragraph written for its lesson" + (typed == 2 ? " hold it" : " holds it");
    }
    std::set<std::string> with;
    if (!sentences.empty()) {
      const size_t apart = HoldersApart(k, sentences, joined).size();
      if (apart < kSeveral) return of(apart, "the sentences its keys type") + (joined ? " after a semicolon" : "");
      return "";
    }
    for (const Token& t : pool)
      if (t.text.find(k) != std::string::npos) with.insert(t.text);
    if (with.size() < kSeveral) return of(with.size(), "the common words its keys type");
    return "";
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
    // A Hindi lesson that brings the brackets, which its sentences do not
    // type, numbers its lines in them, whatever digits the sentences hold.
    bool brackets = !keyboard.empty() && newest.find('(') != std::string::npos && newest.find(')') != std::string::npos;
    for (const std::vector<Token>& line : *lines)
      for (const Token& t : line) brackets = brackets && t.keys.find_first_of("()") == std::string::npos;
    if ((holds && !brackets) || !digits || lines->empty()) return;
    std::vector<std::string> numbers;
    for (int n = 1; n < 100000 && numbers.size() < lines->size(); ++n)
      if (Within(std::to_string(n), allowed)) numbers.push_back(std::to_string(n));
    if (numbers.size() < lines->size()) return;
    const size_t count = lines->size(), best = 0;
    // The marks of the Inscript keyboard and of English type themselves;
    // the typewriter has neither the full stop nor, before lesson 11, the
    // brackets.
    const bool stop = !brackets && keyboard != "Typewriter" && allowed.count('.');
    brackets = !stop && allowed.count('(') && allowed.count(')') &&
               (keyboard.empty() || engine_.Type(keyboard, "()") == "()");
    for (size_t l = 0, item = 0; l < count; ++l) {
      // (A note's line, after its sentence's, is no item.)
      if (!(*lines)[l].empty() && (*lines)[l][0].text == "*") continue;
      Token t = NumberToken(numbers[best + item++], keyboard);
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
      const size_t held = static_cast<size_t>(std::count_if(owed.begin(), owed.end(), holds));
      if (held >= kSeveral) continue;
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
          for (int tries = 0; tries < 60 && made.size() < kSeveral; ++tries) {
            const Token t = NumberToken(AllowedNumber(tries % 3, allowed, false, numbers), keyboard);
            if (t.keys.find(k) != std::string::npos && !t.text.empty() &&
                std::none_of(made.begin(), made.end(), [&](const Token& m) { return m.text == t.text; }))
              made.push_back(t);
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
        // Several of them, each a different one.
        for (size_t n = 0, from = random.Below(made.size()); n < made.size() && n < kSeveral; ++n) {
          const Token& t = made[(from + n) % made.size()];
          if (std::any_of(pool->begin(), pool->end(), [&](const Token& p) { return p.text == t.text; })) continue;
          pool->push_back(t);
          with.push_back(pool->size() - 1);
        }
      }
      // Several words for the key, each a different one (a word list
      // repeats no word more than its length needs).
      std::erase_if(with, [&](size_t i) {
        return std::any_of(owed.begin(), owed.end(), [&](const Token& t) { return t.text == (*pool)[i].text; });
      });
      for (size_t n = held, from = random.Below(with.size() + 1); n < kSeveral && n - held < with.size(); ++n)
        owed.push_back((*pool)[with[(from + n - held) % with.size()]]);
    }
    std::reverse(owed.begin(), owed.end());  // taken from the back
    return owed;
  }

  // The words owed (Owed) for a text too short to hold several for each
  // key (budget: its words), picked afresh from the pool, from more words
  // with the lesson's signs as a reader meets them (SignTokens) and, where
  // its new keys are digits, from the numbers as a reader meets them
  // (years, counts, amounts) of its digits: a number that holds several of
  // the digits still short counts for each ("2026", "62%"). Each key is
  // wanted several times; the key still wanted that fewest words not yet
  // taken hold goes first, by the word of those that brings most of the
  // times every key is still wanted, until no key is wanted that a word may
  // bring. Where that takes more words than the budget, the first picked
  // are bettered, a word changed for another while that leaves a key
  // typed fewer times short (a key typed none first, then once, then
  // twice). No two words picked share a word. *crowded: whether a key a
  // word may bring is still short then.
  std::vector<Token> OwedFew(const std::string& file, const std::string& newest, bool signs, const std::string& keyboard,
                             bool keyCodes, const std::set<char>& allowed, const std::vector<Token>& pool,
                             size_t budget, Random& random, bool* crowded) {
    std::vector<Token> words;
    std::set<std::string> texts;
    std::string coded;
    auto add = [&](const Token& t) {
      if (t.text.empty() || (keyCodes && !TypewriterKeysText(typewriterCodes_, t.keys, &coded)) || !texts.insert(t.text).second)
        return;
      words.push_back(t);
    };
    for (const Token& t : pool) add(t);
    // (Not the signs that end a sentence, which a word list holds none of.)
    const std::vector<KeyRun>& runs = keyboard == "Typewriter" ? typewriter_ : inscript_;
    if (!signs)
      for (char k : newest) {
        const std::string alone = engine_.Type(keyboard, std::string(1, k));
        const bool stop = alone == "." || std::any_of(runs.begin(), runs.end(), [&](const KeyRun& r) {
                            return r.keys == std::string(1, k) && r.iscii == "\xEA";
                          });
        if (!stop && alone.size() == 1 && std::ispunct(static_cast<unsigned char>(alone[0])))
          for (const Token& t : SignTokens(alone[0], pool, keyboard, allowed, file + " few sign " + std::string(1, k), 120))
            add(t);
      }
    if (std::any_of(newest.begin(), newest.end(), [](char k) { return std::isdigit(static_cast<unsigned char>(k)); })) {
      std::set<std::string> numbers;
      for (int n = 1901; n <= 2030; ++n) numbers.insert(std::to_string(n));
      for (int n = 10; n <= 999; ++n) numbers.insert(std::to_string(n));
      for (int n = 11; n <= 990; ++n) numbers.insert({std::to_string(n * 10), std::to_string(n * 100)});
      // One number for each count of the new digits it holds ("62", "26"
      // and "1206" are one), drawn: the others change nothing.
      std::vector<std::string> drawn(numbers.begin(), numbers.end());
      for (size_t n = drawn.size(); n > 1; --n) std::swap(drawn[n - 1], drawn[random.Below(n)]);
      std::set<std::string> counts;
      for (const std::string& n : drawn) {
        std::string count;
        for (char k : newest) count += static_cast<char>('0' + std::count(n.begin(), n.end(), k));
        if (Within(n, allowed) && HasAny(n, newest) && counts.insert(count).second) add(NumberToken(n, keyboard));
      }
    }
    // How many times each word types each new key.
    std::vector<std::vector<size_t>> times(words.size(), std::vector<size_t>(newest.size()));
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t k = 0; k < newest.size(); ++k) {
        const std::string& s = signs ? words[i].text : words[i].keys;
        times[i][k] = static_cast<size_t>(std::count(s.begin(), s.end(), newest[k]));
      }
    // The words the picked ones hold, each with how many hold it: a word
    // that shares one is not taken.
    std::map<std::string, int> held;
    auto shares = [&](size_t i, size_t instead) {
      for (const std::string& w : words[i].words) {
        auto it = held.find(w);
        const int others = it == held.end() ? 0 : it->second;
        const bool mine = instead < words.size() &&
                          std::find(words[instead].words.begin(), words[instead].words.end(), w) != words[instead].words.end();
        if (others > (mine ? 1 : 0)) return true;
      }
      return false;
    };
    auto hold = [&](size_t i, int by) {
      for (const std::string& w : words[i].words) held[w] += by;
    };
    std::vector<size_t> wanted(newest.size(), kSeveral);
    std::vector<size_t> picked;
    std::vector<bool> taken(words.size());
    while (!words.empty()) {
      size_t scarce = newest.size(), fewest = words.size() + 1;
      for (size_t k = 0; k < newest.size(); ++k) {
        if (!wanted[k]) continue;
        size_t holders = 0;
        for (size_t i = 0; i < words.size(); ++i) holders += !taken[i] && times[i][k] && !shares(i, words.size());
        if (holders && holders < fewest) {
          fewest = holders;
          scarce = k;
        }
      }
      if (scarce == newest.size()) break;
      size_t best = words.size(), bestGain = 0;
      for (size_t n = 0, from = random.Below(words.size()); n < words.size(); ++n) {
        const size_t i = (from + n) % words.size();
        if (taken[i] || !times[i][scarce] || shares(i, words.size())) continue;
        size_t gain = 0;
        for (size_t k = 0; k < newest.size(); ++k) gain += std::min(wanted[k], times[i][k]);
        if (gain > bestGain) {
          best = i;
          bestGain = gain;
        }
      }
      picked.push_back(best);
      taken[best] = true;
      hold(best, 1);
      for (size_t k = 0; k < newest.size(); ++k) wanted[k] -= std::min(wanted[k], times[best][k]);
    }
    *crowded = picked.size() > budget;
    if (*crowded) {
      for (size_t p = budget; p < picked.size(); ++p) {
        taken[picked[p]] = false;
        hold(picked[p], -1);
      }
      picked.resize(budget);
      // The words that type a new key, each with the keys it types.
      std::vector<size_t> useful;
      std::vector<std::vector<std::pair<size_t, size_t>>> keysOf(words.size());
      std::vector<bool> typable(newest.size());
      for (size_t i = 0; i < words.size(); ++i) {
        for (size_t k = 0; k < newest.size(); ++k)
          if (times[i][k]) {
            keysOf[i].emplace_back(k, times[i][k]);
            typable[k] = true;
          }
        if (!keysOf[i].empty()) useful.push_back(i);
      }
      std::vector<size_t> typed(newest.size());
      for (size_t i : picked)
        for (const auto& [k, n] : keysOf[i]) typed[k] += n;
      // What a key typed n times costs: the square of the times short, so
      // that a key typed none is bettered before one typed twice; then, far
      // less, each time past several (a number of many noughts).
      constexpr long kShort = 1000;
      auto cost = [](size_t n) {
        const long shortBy = static_cast<long>(kSeveral - std::min(kSeveral, n));
        return shortBy * shortBy * kShort + static_cast<long>(n - std::min(kSeveral, n));
      };
      // (Over the keys a word types: none short is none.)
      auto total = [&]() {
        long c = 0;
        for (size_t k = 0; k < newest.size(); ++k) c += typable[k] ? cost(typed[k]) : 0;
        return c;
      };
      // What changing the word out for the word in saves.
      auto gainOf = [&](size_t out, size_t in) {
        long gain = 0;
        for (const auto& [k, n] : keysOf[out]) {
          size_t after = typed[k] - n;
          for (const auto& [key, m] : keysOf[in]) after += key == k ? m : 0;
          gain += cost(typed[k]) - cost(after);
        }
        for (const auto& [k, n] : keysOf[in])
          if (std::none_of(keysOf[out].begin(), keysOf[out].end(), [k = k](const auto& o) { return o.first == k; }))
            gain += cost(typed[k]) - cost(typed[k] + n);
        return gain;
      };
      auto change = [&](size_t p, size_t in) {
        const size_t out = picked[p];
        taken[out] = false;
        hold(out, -1);
        taken[in] = true;
        hold(in, 1);
        for (const auto& [k, n] : keysOf[out]) typed[k] -= n;
        for (const auto& [k, n] : keysOf[in]) typed[k] += n;
        picked[p] = in;
      };
      // Each word changed for the one that saves most, while one saves.
      auto better = [&]() {
        for (bool bettered = true; bettered;) {
          bettered = false;
          for (size_t p = 0; p < picked.size(); ++p) {
            size_t best = words.size();
            long bestGain = 0;
            for (size_t n = 0, from = random.Below(useful.size()); n < useful.size(); ++n) {
              const size_t in = useful[(from + n) % useful.size()];
              if (taken[in]) continue;
              const long gain = gainOf(picked[p], in);
              if (gain > bestGain && !shares(in, picked[p])) {
                best = in;
                bestGain = gain;
              }
            }
            if (best == words.size()) continue;
            change(p, best);
            bettered = true;
          }
        }
      };
      better();
      // Then, a few hundred times while a key is short, two words changed
      // for others drawn and bettered again: kept where no more is short,
      // else undone.
      std::vector<size_t> bestPicked = picked;
      long bestCost = total();
      for (int kick = 0; kick < 1000 && bestCost >= kShort && useful.size() > picked.size() + 2; ++kick) {
        for (int n = 0; n < 2; ++n) {
          const size_t p = random.Below(picked.size());
          for (int tries = 0; tries < 20; ++tries) {
            const size_t in = useful[random.Below(useful.size())];
            if (taken[in] || shares(in, picked[p])) continue;
            change(p, in);
            break;
          }
        }
        better();
        if (total() <= bestCost) {
          bestCost = total();
          bestPicked = picked;
        } else {
          for (size_t i : picked) {
            taken[i] = false;
            hold(i, -1);
          }
          std::fill(typed.begin(), typed.end(), 0);
          picked = bestPicked;
          for (size_t i : picked) {
            taken[i] = true;
            hold(i, 1);
            for (const auto& [k, n] : keysOf[i]) typed[k] += n;
          }
        }
      }
      // Still crowded where a key is short that a word not taken holds.
      *crowded = false;
      for (size_t k = 0; k < newest.size(); ++k)
        for (size_t i = 0; i < words.size() && typed[k] < kSeveral && !*crowded; ++i) *crowded = times[i][k] && !taken[i];
    }
    std::vector<Token> owed;
    for (size_t i : picked) owed.push_back(words[i]);
    std::reverse(owed.begin(), owed.end());  // taken from the back
    return owed;
  }

  // The words of a Hindi note after the asterisk (hindisigns::Notes), the
  // first the course's keys type (keyCodes: each in the typewriter code of
  // its keys too); none where none is.
  std::vector<Token> HindiNote(const std::string& course, const std::string& keyboard, const std::set<char>& allowed,
                               const std::string& newest, bool keyCodes) {
    std::string coded;
    for (const char* note : hindisigns::Notes()) {
      std::vector<Token> out;
      std::istringstream in(note);
      for (std::string w; in >> w;) {
        const std::string iscii = engine_.ToIscii(w);
        const std::vector<Token>& words = Vocabulary(course, keyboard);
        auto it = std::find_if(words.begin(), words.end(), [&](const Token& t) {
          return t.words.size() == 1 && t.words[0] == iscii && Within(t.keys, allowed) && !HasAny(t.keys, newest) &&
                 Typed(keyboard, t.keys, t.text) && (!keyCodes || TypewriterKeysText(typewriterCodes_, t.keys, &coded));
        });
        if (it == words.end()) break;
        out.push_back(*it);
      }
      if (out.size() == static_cast<size_t>(std::count(note, note + std::strlen(note), ' ') + 1)) return out;
    }
    return {};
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
      if (Plan::MainOf(course).empty() && signOnly_.count(iscii)) continue;
      Token t;
      t.iscii = typewriter ? TypewriterOrder(iscii) : iscii;
      if (!KeysFor(t.iscii, typewriter ? typewriter_ : inscript_, rank, typewriter, &t.keys)) continue;
      t.text = typewriter ? TypewriterText(engine_, iscii) : engine_.ToDisplay(iscii);
      if (!CutsIntoWholeUnits(t.text)) continue;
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
                                const std::string& newest, bool common) {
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
          KeysFor(t.iscii, runs, rank, keyboard == "Typewriter", &keys) && keys != t.keys && Within(keys, allowed) &&
          Typed(keyboard, keys, t.text))
        t.keys = keys;
      if (Within(t.keys, allowed) && Typed(keyboard, t.keys, t.text)) pool.push_back(t);
    }
    // PHA with nukta before the II sign or with rakaar, and the long-stemmed
    // I sign before JA with nukta: the typing screen's typewriter hints do not
    // yet light the keys of these units, so the special-character lesson of
    // the nukta key (+), which favours such words, leaves them out.
    if (course == "TypewriterSpecial" && HasAny(newest, "+"))
      std::erase_if(pool, [](const Token& t) { return UnhintedOnTypewriter(t.text); });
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
      // A newest key that fewer than several such words type keeps the other
      // words with it, so that it comes in several words rather than alone.
      std::string rare;
      for (char k : newest)
        if (static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [k](const Token& t) {
              return t.common && t.keys.find(k) != std::string::npos;
            })) < kSeveral)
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
        // A closing bracket's sentences are its opening one's.
        if (k == ')' || k == ']') continue;
        const std::vector<Token> signed_ = SignTokens(k, words, "", allowed, course + " " + k, 12, false, &specialProse_);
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
      // A drill of capitals writes a common word with a capital of its
      // lesson put on: Jug, Sea, Use.
      for (const Token& t : words) {
        std::string capital = t.text;
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
        // (It is the word written so: where it has come, it comes no more.)
        if (capital != t.text && capitals.find(capital[0]) != std::string::npos)
          pool.push_back({capital, capital, false, false, "", {t.text}});
      }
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
  // sentences: where given (the English special-character course), a
  // semicolon, a colon and brackets come in whole sentences of them, which a
  // word list gives a line each: a clause pair or a list after a colon cut
  // from its sentence runs into the words beside it.
  std::vector<Token> SignTokens(char sign, const std::vector<Token>& pool, const std::string& keyboard,
                                const std::set<char>& allowed, const std::string& seed, size_t count,
                                bool apart = false, const std::vector<std::string>* sentences = nullptr) {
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
    if (sentences && keyboard.empty() && std::strchr(";:([", open)) {
      std::vector<std::string> found;
      for (const std::string& s : *sentences) {
        std::string typed = s;
        std::erase(typed, ' ');
        if (s.find(open) != std::string::npos && s.find("* ") == std::string::npos && Within(typed, allowed))
          found.push_back(s);
      }
      Random order(seed + " sentences");
      for (size_t n = found.size(); n > 1; --n) std::swap(found[n - 1], found[order.Below(n)]);
      for (size_t i = 0; i < found.size() && i < count; ++i) {
        Token t{found[i], found[i], false, false, "", {}};
        std::istringstream in(found[i]);
        for (std::string w; in >> w;)
          for (std::string part : WordsOf(w))
            if (!IsNumber(part)) {
              for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
              t.words.push_back(part);
            }
        out.push_back(t);
      }
      return out;
    }
    // The words of the pool by what they write, to join those that writers
    // join: a compound of the vocabulary (well-known, माता-पिता), a path from
    // its root, a pair.
    std::map<std::string, const Token*> byWord;
    for (const Token* w : words)
      if (w->words.size() == 1) byWord.emplace(w->words[0], w);
    auto script = [&](const std::string& utf8) { return keyboard.empty() ? utf8 : engine_.ToIscii(utf8); };
    std::vector<std::pair<const Token*, const Token*>> pairs;
    auto addPairs = [&](const std::vector<std::pair<std::string, std::string>>& list) {
      for (const auto& [x, y] : list) {
        auto a = byWord.find(script(x)), b = byWord.find(script(y));
        if (a != byWord.end() && b != byWord.end() && a->second != b->second) pairs.emplace_back(a->second, b->second);
      }
    };
    std::vector<std::pair<std::string, std::string>> compounds;
    for (const std::string& c : compounds_) {
      const size_t dash = c.find('-');
      if (c.find('-', dash + 1) == std::string::npos) compounds.emplace_back(c.substr(0, dash), c.substr(dash + 1));
    }
    if (sign == '-' || (sign == '&' && !keyboard.empty())) addPairs(compounds);
    if (sign == '&' && keyboard.empty())
      addPairs({{"salt", "pepper"}, {"cups", "plates"}, {"pens", "pencils"}, {"hats", "coats"}, {"bats", "balls"},
                {"cats", "dogs"}, {"fish", "chips"}, {"milk", "eggs"}});
    // The paths a text may write: those the check takes, and no others.
    if (sign == '\\') {
      std::vector<std::pair<std::string, std::string>> paths;
      if (keyboard.empty())
        paths = EnglishPaths();
      else
        for (const auto& [x, y] : hindisigns::Paths()) paths.emplace_back(x, y);
      addPairs(paths);
    }
    if (sign == '/') addPairs(SlashPairs());
    // An address's names, before a domain kept for examples.
    std::vector<const Token*> names;
    for (const char* n : {"info", "office", "class", "team", "library", "school", "club", "garden", "music", "hello"})
      if (auto it = byWord.find(n); keyboard.empty() && it != byWord.end()) names.push_back(it->second);
    // English words writers put a question mark, an exclamation mark or a
    // colon after (question words, calls, labels) or in round brackets
    // (asides).
    std::vector<const Token*> asks, calls, labels;
    auto gather = [&](std::initializer_list<const char*> list, std::vector<const Token*>* out) {
      for (const char* n : list)
        if (auto it = byWord.find(n); keyboard.empty() && it != byWord.end()) out->push_back(it->second);
    };
    gather({"who", "what", "when", "where", "why", "how"}, &asks);
    gather({"hello", "stop", "look", "help", "wait", "hurry", "jump", "yes", "no", "come", "run"}, &calls);
    gather({"time", "start", "lunch", "supper", "dinner", "breakfast"}, &labels);
    std::vector<const Token*> asides;
    gather({"again", "twice", "below", "above", "later", "soon", "today", "first", "next", "inside", "outside",
            "left", "right"},
           &asides);
    // Things a school report tells of, with its sources: animals, plants,
    // the sky and the land.
    std::vector<const Token*> things;
    gather({"owls", "bees", "ants", "frogs", "whales", "rivers", "lakes", "trees", "stars", "birds", "seeds", "plants",
            "clouds", "storms", "bats", "ducks", "hens", "cows", "snakes", "apples", "forests", "mountains", "oceans",
            "planets", "flowers", "insects", "volcanoes", "deserts"},
           &things);
    // English quotes hold what someone says (the word "hello"); braces a
    // field of a template ({name}), which a form or a letter fills in.
    std::vector<const Token*> said, fields;
    gather({"hello", "yes", "no", "please", "stop", "wait", "help", "look", "thanks", "sorry", "goodbye", "welcome"},
           &said);
    gather({"name", "date", "day", "time", "class", "town", "age", "address", "score", "city", "street"}, &fields);
    // A semicolon joins two clauses, written here without a capital or a
    // full stop as a word list's items: each clause pair whose every word
    // the list may take. Their words differ, so that none repeats.
    std::vector<std::pair<std::string, std::vector<std::string>>> clauses;
    if (keyboard.empty() && sign == ';')
      for (const char* pair : {"it rains; we stay in", "the bell rings; lessons start", "lunch is ready; come and eat",
                               "spring came; birds sing", "dogs run; cats sleep", "night fell; owls hunt",
                               "ice melts; rivers rise", "grandma knits; grandpa reads", "cows graze; ducks swim",
                               "bread bakes; soup cooks"}) {
        std::vector<std::string> held;
        std::istringstream in(pair);
        bool all = true;
        for (std::string w; in >> w;) {
          if (w.back() == ';') w.pop_back();
          all = all && byWord.count(w);
          held.push_back(w);
        }
        if (all) clauses.emplace_back(pair, held);
      }
    // What a rate is written for in Hindi ("आम @ 40"): things sold by the
    // piece or the kilo.
    std::vector<const Token*> goods;
    if (!keyboard.empty())
      for (const char* g : {"\u0906\u092E", "\u0915\u0947\u0932\u0947", "\u0938\u0947\u092C", "\u0938\u0902\u0924\u0930\u093E",
                            "\u0905\u0902\u0917\u0942\u0930", "\u091F\u092E\u093E\u091F\u0930", "\u091A\u093E\u0935\u0932",
                            "\u0926\u093E\u0932", "\u0926\u0942\u0927", "\u0906\u0932\u0942", "\u092A\u0947\u0902\u0938\u093F\u0932",
                            "\u0915\u0949\u092A\u0940", "\u0917\u0947\u0939\u0942\u0901", "\u0915\u0947\u0932\u093E"})
        if (auto it = byWord.find(script(g)); it != byWord.end()) goods.push_back(it->second);
    // What a price in dollars is written for: things a child buys abroad.
    std::vector<const Token*> priced;
    if (!keyboard.empty())
      // किताब टोपी छाता खिलौना थैला गेंद क़लम पतंग घड़ी
      for (const char* g : {"\u0915\u093F\u0924\u093E\u092C", "\u091F\u094B\u092A\u0940", "\u091B\u093E\u0924\u093E",
                            "\u0916\u093F\u0932\u094C\u0928\u093E", "\u0925\u0948\u0932\u093E", "\u0917\u0947\u0902\u0926",
                            "\u0915\u093C\u0932\u092E", "\u092A\u0924\u0902\u0917", "\u0918\u0921\u093C\u0940"})
        if (auto it = byWord.find(script(g)); it != byWord.end()) priced.push_back(it->second);
    // The words of the Hindi signs' forms (hindi_signs.h), those the text may take.
    auto hindiWords = [&](const std::vector<const char*>& list) {
      std::vector<const Token*> out;
      for (const char* w : list)
        if (auto it = byWord.find(script(w)); !keyboard.empty() && it != byWord.end()) out.push_back(it->second);
      return out;
    };
    auto hindiPairs = [&](const std::vector<std::pair<const char*, const char*>>& list) {
      std::vector<std::pair<const Token*, const Token*>> out;
      for (const auto& [x, y] : list) {
        auto a = byWord.find(script(x)), b = byWord.find(script(y));
        if (!keyboard.empty() && a != byWord.end() && b != byWord.end()) out.emplace_back(a->second, b->second);
      }
      return out;
    };
    const std::vector<const Token*> hindiCalls = hindiWords(hindisigns::Calls()), hindiAsks = hindiWords(hindisigns::Asks()),
                                    directions = hindiWords(hindisigns::Directions()),
                                    starred = hindiWords(hindisigns::Starred()),
                                    titled = hindiWords(hindisigns::Titled()), titles = hindiWords(hindisigns::Titles());
    const auto glosses = hindiPairs(hindisigns::Glosses()), boards = hindiPairs(hindisigns::Boards());
    // The groups of a list: a label and things it names, each label once
    // in a text (two groups a token, in an order drawn once).
    std::vector<std::vector<std::pair<const Token*, const Token*>>> groups;
    for (const auto& g : hindisigns::Groups()) {
      std::vector<std::pair<const Token*, const Token*>> named;
      for (size_t n = 1; n < g.size(); ++n)
        for (const auto& p : hindiPairs({{g[0], g[n]}})) named.push_back(p);
      if (!named.empty()) groups.push_back(named);
    }
    {
      Random order(seed + " groups");
      for (size_t n = groups.size(); n > 1; --n) std::swap(groups[n - 1], groups[order.Below(n)]);
    }
    // A comma in a set of numbers: the Inscript keyboard types it itself.
    const std::string commaKeys = inscript ? (allowed.count(',') && engine_.Type(keyboard, ",") == "," ? "," : "")
                                           : keyOf(',');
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
    std::set<const Token*> listed;  // the words of the comma's lists so far
    for (size_t i = 0; i < count; ++i) {
      const Token* a = words.empty() ? nullptr : words[random.Below(words.size())];
      std::vector<Piece> pieces;
      std::vector<std::string> held;
      auto word = [&](const Token* w) {
        held.insert(held.end(), w->words.begin(), w->words.end());
        return Piece{w->text, w->keys};
      };
      if (sign == ',') {
        // A list of like things: three of a kind the text may take, none
        // given in a list before (a word list repeats few words): Hindi
        // ones (hindisigns::Kinds) on a Hindi keyboard, else English ones.
        std::vector<std::vector<const Token*>> lists;
        std::vector<std::vector<const char*>> kinds;
        if (!keyboard.empty()) kinds = hindisigns::Kinds();
        else
          for (const std::vector<std::string>& kind : EnglishKinds()) {
            kinds.emplace_back();
            for (const std::string& w : kind) kinds.back().push_back(w.c_str());
          }
        for (const auto& kind : kinds) {
          std::vector<const Token*> held_;
          for (const char* w : kind)
            if (auto it = byWord.find(script(w)); it != byWord.end() && !listed.count(it->second)) held_.push_back(it->second);
          if (held_.size() >= 3) lists.push_back(held_);
        }
        if (!lists.empty()) {
          std::vector<const Token*> list = lists[random.Below(lists.size())];
          for (size_t n = 0; n < 3; ++n) {
            std::swap(list[n], list[n + random.Below(list.size() - n)]);
            if (n) pieces.insert(pieces.end(), {signPiece(','), blank});
            pieces.push_back(word(list[n]));
            listed.insert(list[n]);
          }
        }
      } else if (!keyboard.empty() && std::strchr("!?:;([{&*\"'", open)) {
        // A Hindi sign in a writer's form (hindi_signs.h).
        auto any = [&](const auto& list) { return list[random.Below(list.size())]; };
        auto time = [&]() -> std::vector<Piece> {
          const Token h = NumberToken(std::to_string(small(1, 12)), keyboard),
                      m = NumberToken(std::to_string(small(0, 3) * 15 + 100).substr(1), keyboard);
          if (h.text.empty() || m.text.empty()) return {};
          return {{h.text, h.keys}, signPiece(':'), {m.text, m.keys}};
        };
        auto group = [&](const std::vector<std::pair<const Token*, const Token*>>& named) {
          const auto& g = any(named);
          return std::vector<Piece>{word(g.first), signPiece(':'), blank, word(g.second)};
        };
        if (sign == '!' && !hindiCalls.empty()) {
          pieces = {word(any(hindiCalls)), signPiece('!')};
        } else if (sign == '?' && !hindiAsks.empty()) {
          pieces = {word(any(hindiAsks)), signPiece('?')};
        } else if (sign == ':') {
          // A time: a label before one would come in every such word.
          pieces = time();
        } else if (sign == ';' && 2 * i + 1 < groups.size() && !keyOf(':').empty()) {
          pieces = group(groups[2 * i]);
          pieces.push_back(signPiece(';'));
          pieces.push_back(blank);
          const std::vector<Piece> more = group(groups[2 * i + 1]);
          pieces.insert(pieces.end(), more.begin(), more.end());
        } else if (open == '(' && !glosses.empty()) {
          const auto& [x, y] = any(glosses);
          pieces = {word(x), blank, signPiece('('), word(y), signPiece(')')};
        } else if (open == '[' && !directions.empty()) {
          pieces = {signPiece('['), word(any(directions)), signPiece(']')};
        } else if (open == '{' && !commaKeys.empty()) {
          const int from = small(1, 9), step = small(1, 5);
          pieces = {signPiece('{')};
          for (int n = 0; n < 3; ++n) {
            const Token t = NumberToken(std::to_string(from + n * step), keyboard);
            if (n) pieces.push_back({",", commaKeys});
            pieces.push_back({t.text, t.keys});
          }
          pieces.push_back(signPiece('}'));
        } else if ((sign == '"' || sign == '\'') && i < 3 && !titled.empty() && !titles.empty()) {
          // What a title names in turn, so that none comes often.
          pieces = {word(titled[(i + (sign == '"') * 3) % titled.size()]), blank, signPiece(sign), word(titles[(i + (sign == '"') * titles.size() / 2) % titles.size()]), signPiece(sign)};
        } else if (sign == '*' && !starred.empty()) {
          pieces = {word(any(starred)), signPiece('*')};
        } else if (sign == '&' && !boards.empty()) {
          const auto& [x, y] = any(boards);
          pieces = {word(x), blank, signPiece('&'), blank, word(y)};
        }
      } else if (close && open == '(' && !asides.empty()) {
        // English round brackets hold an aside: (again), (below).
        pieces = {signPiece(open), word(asides[random.Below(asides.size())]), signPiece(close)};
      } else if (close && keyboard.empty() && (open == '"' || open == '\'') && !said.empty()) {
        pieces = {signPiece(open), word(said[random.Below(said.size())]), signPiece(close)};
      } else if (close && keyboard.empty() && open == '{' && !fields.empty()) {
        pieces = {signPiece(open), word(fields[random.Below(fields.size())]), signPiece(close)};
      } else if (close && keyboard.empty() && open == '[' && !things.empty()) {
        // Square brackets: a reference after a word, as a report gives its
        // sources after what it tells of (owls [3]).
        const std::string n = std::to_string(small(1, 9));
        if (Within(n, allowed)) pieces = {word(things[random.Below(things.size())]), blank, signPiece(open), {n, n}, signPiece(close)};
      } else if (keyboard.empty() && sign == ';' && !clauses.empty()) {
        const auto& [text, held_] = clauses[random.Below(clauses.size())];
        pieces = {{text, text}};
        held.insert(held.end(), held_.begin(), held_.end());
      } else if (keyboard.empty() && sign == ';') {
        // Where the keys type no clause pair (the home row), the semicolon is
        // typed in key-drill groups with the keys beside it, never glued to a
        // word: three or four keys along its row to it, back from it, and
        // there and back (jkl; ;lkj jkl;lkj ;lkjkl;), those the lesson allows,
        // each once in the pool.
        const std::string row = "asdfghjkl;";
        std::vector<std::string> drills;
        for (size_t length = 4; length >= 3; --length) {
          const std::string along = row.substr(row.size() - length), back(along.rbegin(), along.rend());
          if (!Within(along, allowed)) continue;
          for (const std::string& d : {along, back, along + back.substr(1), back + along.substr(1)}) drills.push_back(d);
        }
        if (i < drills.size()) pieces = {{drills[i], drills[i]}};
      } else if (close) {
        if (a) pieces = {signPiece(open), word(a), signPiece(close)};
      } else if (keyboard.empty() && sign == ':' && !AllowedNumber(1, allowed, false, random).empty()) {
        // A time, or a label before one: 7:30, time: 7:30.
        // A meal at its hour: breakfast at 7 or 8, lunch at 12 or 1, dinner
        // and supper from 5 to 7; other times any hour.
        auto time = [&](const std::string& label) {
          const int hour = label == "breakfast" ? small(7, 8)
                           : label == "lunch"   ? (small(0, 1) ? 12 : 1)
                           : label == "dinner" || label == "supper" ? small(5, 7)
                                                                   : small(1, 12);
          const std::string t = std::to_string(hour) + ":" + std::to_string(small(0, 3) * 15 + 100).substr(1);
          return Piece{t, t};
        };
        if (labels.empty() || random.Below(2)) {
          pieces = {time("")};
        } else {
          const Token* label = labels[random.Below(labels.size())];
          pieces = {word(label), signPiece(':'), blank, time(label->text)};
        }
      } else if (keyboard.empty() && (sign == '?' || sign == '!')) {
        // English writers put these after a question word (why?) or a call
        // (stop!, hello!), not after any word.
        const std::vector<const Token*>& after = sign == '?' ? asks : calls;
        if (!after.empty()) pieces = {word(after[random.Below(after.size())]), signPiece(sign)};
      } else if (std::strchr(",;:?!*", sign)) {
        if (a) pieces = {word(a), signPiece(sign)};
      } else if (sign == '/' && !AllowedNumber(1, allowed, false, random).empty()) {
        // A fraction or a part of a date: 3/4, 12/31.
        for (int tries = 0; tries < 50 && pieces.empty(); ++tries) {
          // English: a date, day and month (28/9); else as before.
          const int x = keyboard.empty() ? small(1, 28) : small(1, 31), y = small(2, 12);
          if (!Within(std::to_string(x) + std::to_string(y), allowed)) continue;
          const Token tx = NumberToken(std::to_string(x), keyboard), ty = NumberToken(std::to_string(y), keyboard);
          pieces = {{tx.text, tx.keys}, signPiece('/'), {ty.text, ty.keys}};
        }
      } else if (sign == '-' || sign == '/') {
        if (!pairs.empty()) {
          const auto& [x, y] = pairs[random.Below(pairs.size())];
          pieces = {word(x), signPiece(sign), word(y)};
        }
      } else if (sign == '\\') {
        if (!pairs.empty()) {
          const auto& [x, y] = pairs[random.Below(pairs.size())];
          pieces = {signPiece(sign), word(x), signPiece(sign), word(y)};
        }
      } else if (sign == '@') {
        // An address (name@example.com); on a Hindi keyboard, which types no
        // Latin name, a rate: "आम @ 40".
        if (keyboard.empty() && !names.empty() && !keyOf('.').empty())
          pieces = {word(names[random.Below(names.size())]), signPiece('@'), {"example.com", "example.com"}};
        else if (!keyboard.empty() && !goods.empty())
          for (int tries = 0; tries < 50 && pieces.empty(); ++tries) {
            // A price in fives, up to 50.
            const std::string n = std::to_string(small(1, 10) * 5);
            if (!Within(n, allowed)) continue;
            const Token tn = NumberToken(n, keyboard);
            pieces = {word(goods[random.Below(goods.size())]), blank, signPiece('@'), blank, {tn.text, tn.keys}};
          }
      } else if (sign == '&') {
        if (!pairs.empty()) {
          const auto& [x, y] = pairs[random.Below(pairs.size())];
          pieces = {word(x), blank, signPiece(sign), blank, word(y)};
        }
      } else if (sign == '$' && !keyboard.empty()) {
        // A Hindi reader meets the dollar in a price abroad: a small sum
        // after the thing it buys (किताब $5 टोपी $3).
        for (int tries = 0; tries < 50 && pieces.empty() && !priced.empty(); ++tries) {
          const std::string n = std::to_string(small(2, 25));
          if (!Within(n, allowed)) continue;
          const Token tn = NumberToken(n, keyboard);
          pieces = {word(priced[random.Below(priced.size())]), blank, signPiece('$'), {tn.text, tn.keys}};
        }
      } else if (sign == '$' || sign == '#') {
        pieces = {signPiece(sign), number(sign == '$' ? 2 : 1)};
      } else if (sign == '%' && !keyboard.empty()) {
        // A share of a whole, in fives: up to a hundred.
        for (int tries = 0; tries < 50 && pieces.empty(); ++tries) {
          const std::string n = std::to_string(small(1, 20) * 5);
          if (!Within(n, allowed)) continue;
          const Token tn = NumberToken(n, keyboard);
          pieces = {{tn.text, tn.keys}, signPiece(sign)};
        }
      } else if (sign == '%') {
        // A share of a whole: English ones of 1 to 100.
        if (keyboard.empty()) {
          const std::string n = std::to_string(small(1, 100));
          if (Within(n, allowed)) pieces = {{n, n}, signPiece(sign)};
        } else {
          pieces = {number(1), signPiece(sign)};
        }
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
      // A Hindi text takes each a time: the same share twice reads as a slip.
      if (!keyboard.empty() && std::any_of(out.begin(), out.end(), [&](const Token& o) { return o.text == t.text; }))
        continue;
      out.push_back(t);
    }
    return out;
  }

  // Numbers of two to four keypad digits (a decimal point where it is taught);
  // where the lesson brings digits, one digit in two is of them, so that
  // each comes several times.
  std::vector<Token> Numbers(const std::set<char>& allowed, const std::string& newest, Random& random) {
    std::string digits, newDigits;
    for (char k : allowed)
      if (std::isdigit(static_cast<unsigned char>(k))) digits += k;
    for (char k : newest)
      if (std::isdigit(static_cast<unsigned char>(k))) newDigits += k;
    std::vector<Token> pool;
    for (int i = 0; i < 40; ++i) {
      std::string n;
      const size_t length = 2 + random.Below(3);
      while (n.size() < length) {
        const std::string& from = !newDigits.empty() && random.Below(2) ? newDigits : digits;
        const char d = from[random.Below(from.size())];
        if (!(n.empty() && d == '0')) n += d;
      }
      // Each number holds a digit of the lesson, the new digits in turn.
      if (!newDigits.empty() && n.find_first_of(newDigits) == std::string::npos)
        n.back() = newDigits[static_cast<size_t>(i) % newDigits.size()];
      if (allowed.count('.') && random.Below(3) == 0) n += std::string(".") + digits[random.Below(digits.size())];
      Token t{n, n};
      t.number = true;
      pool.push_back(t);
    }
    return pool;
  }

  // A keypad line: numbers, joined by the operator keys where they are
  // taught (two times in three by those the lesson brings). last: the
  // number typed before the line, and after it the line's last.
  std::vector<Token> Sums(const std::vector<Token>& numbers, const std::set<char>& allowed, const std::string& newest,
                          int count, Random& random, std::string* last) {
    std::string operators, newOperators;
    for (char k : std::string("+-*/"))
      if (allowed.count(k)) {
        operators += k;
        if (newest.find(k) != std::string::npos) newOperators += k;
      }
    std::vector<Token> line;
    size_t newTurn = newOperators.empty() ? 0 : random.Below(4);
    for (int w = 0; w < count; ++w) {
      if (w > 0 && !operators.empty()) {
        // The lesson's operators in turn, so that each comes several times.
        const std::string op(1, !newOperators.empty() && random.Below(3)
                                    ? newOperators[newTurn++ % newOperators.size()]
                                    : operators[random.Below(operators.size())]);
        Token t{op, op};
        t.number = true;  // the sum's operator
        line.push_back(t);
      }
      // Never the number just typed again (in the line or at the end of the
      // line before): the same group side by side reads as a slip.
      size_t pick = random.Below(numbers.size());
      for (size_t i = 0; i < numbers.size() && numbers[pick].text == *last; ++i) pick = (pick + 1) % numbers.size();
      line.push_back(numbers[pick]);
      *last = numbers[pick].text;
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
  std::map<std::string, std::string> readings_;  // by course
  std::string newKeys_;  // the table's rows
  std::vector<std::string> fewer_;  // text, key and times, for keys typed fewer than several times
  // The texts of a lesson (course and newest keys): the last made, and what
  // their keys (English: their text; the Inscript signs: their text) type.
  struct Lesson {
    std::string file, newest, typed;
  };
  std::map<std::string, Lesson> lessons_;
  size_t phrasesTyped_ = 0;  // by the keys of the last text that asked for prose
  // The English sentences each lesson's texts took (by course and newest
  // keys), and those of the text being made.
  std::map<std::string, std::set<std::string>> lessonSentences_;
  // The words of the Hindi phrases each lesson's texts of sentences took.
  std::map<std::string, std::vector<std::vector<std::string>>> lessonWords_;
  std::set<std::string> taken_;
  std::vector<std::vector<std::string>> paragraphs_;  // the English paragraph drills', a sentence each
  std::set<size_t> paragraphsTaken_;
  std::vector<std::vector<std::string>> hindiParagraphs_;  // the Hindi ones (UTF-8), a sentence each
  std::set<size_t> hindiParagraphsTaken_;
  std::vector<std::string> lastSentences_;  // the sentences the keys of the last English text asking for them type
  std::string proseKeys_;  // the keys of every phrase those keys type
  std::string proseWhat_ = "the sentences its keys type";  // what those phrases are, for a reader
  std::vector<KeyRun> inscript_, typewriter_;
  typewritercode::Codes typewriterCodes_;
  std::vector<std::string> hindi_, english_, names_;
  UnfitWords unfit_;
  std::set<std::string> hindiKnown_;  // the Hindi vocabulary, in ISCII
  std::map<std::string, std::string> withNukta_;  // a word's form without its nukta (ISCII): the word (UTF-8)
  std::set<std::string> signOnly_;  // words only the signs' forms bring (ISCII)
  std::vector<std::string> compounds_;  // the vocabulary's compounds (UTF-8): well-known, माता-पिता
  std::set<std::string> englishKnown_;  // every word of the English list, as written
  std::vector<std::string> englishProse_;  // the project's English sentences
  std::vector<std::string> specialProse_;  // those of the special characters, a note after its sentence
  // The Hindi special characters' sentences (UTF-8), each with the note it
  // marks ("" for none).
  std::vector<std::pair<std::string, std::string>> hindiSpecial_;
  std::vector<std::vector<std::string>> prose_;  // phrases, word by word in ISCII
  std::map<size_t, std::vector<std::string>> proseNotes_;  // the note a phrase marks (its words in ISCII), by phrase
  std::set<std::string> proseWords_;  // in ISCII
  std::map<std::string, std::string> written_;  // the Hindi words in ISCII, as written
  std::map<std::string, std::pair<bool, Token>> proseTokens_;
  std::map<std::string, std::vector<Token>> vocabulary_;
  std::map<std::string, std::string> typed_;
};

}  // namespace

bool CheckTexts(suiteengine::Engine& engine, const std::string& data, const std::vector<std::string>& texts,
                std::string* error) {
  Plan plan;
  if (!ReadPlan(data + "/tutor/lesson_plan.txt", &plan, error)) return false;
  Writer writer(engine, plan);
  if (!writer.Load(data, error)) return false;
  std::string all;
  for (const std::string& text : texts) {
    std::string one;
    if (!writer.CheckText(text, &one)) all += (all.empty() ? "" : "\n") + one;
  }
  *error = all;
  return all.empty();
}

bool WriteTexts(suiteengine::Engine& engine, const std::string& data, const std::string& folder, std::string* error) {
  Plan plan;
  if (!ReadPlan(data + "/tutor/lesson_plan.txt", &plan, error)) return false;
  Writer writer(engine, plan);
  if (!writer.Load(data, error)) return false;
  for (const TextSpec& spec : plan.texts)
    if (!writer.Write(spec, folder, error)) return false;
  return WriteTextFile(folder + "-keys/" + ProseList(), writer.ProseTexts(), error) &&
         WriteTextFile(folder + "-keys/" + KeysLeftList(), writer.KeysLeft(), error) &&
         writer.WriteReadings(folder + "-unicode", error);
}

}  // namespace lessontexts
