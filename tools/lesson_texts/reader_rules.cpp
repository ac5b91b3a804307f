#include "reader_rules.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

namespace lessontexts {

namespace {

bool Letter(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return std::isalpha(b) || (b >= 0xA1 && b <= 0xE9);
}
bool Digit(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return std::isdigit(b) || (b >= 0xF1 && b <= 0xFA);
}
constexpr char kDanda = '\xEA';
bool Operator(const std::string& word) { return word.size() == 1 && std::strchr("+-*/=^&", word[0]); }
bool Opener(char c) { return std::strchr("([{\"'", c) != nullptr; }
char CloserOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : c; }
bool Mark(char c) { return c == kDanda || (c && std::strchr(",;:.?!*", c)); }

// A key-drill group: three or more keys of one row of the keyboard, each
// beside the one before, so typed along the row and back (jkl; ;lkj
// jkl;lkj), one of them a sign's key: how a drill types a sign key that no
// word takes alone, with the keys beside it. No word of the vocabulary, and
// no sentence.
bool KeyDrill(const std::string& word) {
  static const char* const kRows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
  if (word.size() < 3 || !std::any_of(word.begin(), word.end(), [](char c) {
        return std::ispunct(static_cast<unsigned char>(c)) != 0;
      }))
    return false;
  for (const char* row : kRows) {
    const std::string r(row);
    bool walk = r.find(word[0]) != std::string::npos;
    for (size_t i = 1; walk && i < word.size(); ++i) {
      const size_t a = r.find(word[i - 1]), b = r.find(word[i]);
      walk = b != std::string::npos && (a + 1 == b || b + 1 == a);
    }
    if (walk) return true;
  }
  return false;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A word of a line taken apart: its openers, its core and its mark.
struct Parts {
  std::string open, core;
  char mark = 0;
  std::string fault;  // why it is none of the shapes, "" when it is one
  std::vector<std::string> words;  // the letters of its words
  std::string joiners;  // the signs joining them, in order ("\\" first for a path's root)
};

// The core: words and numbers, joined as prose joins them. A path begins
// at its root ("\\photos\\beach"); an address is one word, "@" and a domain
// of words joined by full stops (name@example.com).
void ParseCore(const std::string& core, Parts* p) {
  size_t i = 0;
  bool lastNumber = false;
  const bool path = !core.empty() && core[0] == '\\';
  if (path) {
    p->joiners += '\\';
    i = 1;
  }
  while (true) {
    if (i >= core.size()) {
      p->fault = "a sign at the end of a word";
      return;
    }
    const size_t start = i;
    if (Letter(core[i])) {
      while (i < core.size() && (Letter(core[i]) || (core[i] == '\'' && i + 1 < core.size() && Letter(core[i + 1]) &&
                                                     i > start && std::isalpha(static_cast<unsigned char>(core[i - 1])))))
        ++i;
      p->words.push_back(core.substr(start, i - start));
      if (i < core.size() && Digit(core[i])) {
        p->fault = "a digit glued to a word";
        return;
      }
      lastNumber = false;
    } else if (Digit(core[i]) || ((core[i] == '$' || core[i] == '#') && i + 1 < core.size() && Digit(core[i + 1]))) {
      if (!Digit(core[i])) ++i;
      while (i < core.size() && Digit(core[i])) ++i;
      // Groups of thousands, a decimal part, a time or a date.
      while (i + 1 < core.size() && std::strchr(",.:/", core[i]) && Digit(core[i + 1])) {
        ++i;
        while (i < core.size() && Digit(core[i])) ++i;
      }
      if (i < core.size() && core[i] == '%') ++i;
      if (i < core.size() && Letter(core[i])) {
        p->fault = "a word glued to a number";
        return;
      }
      lastNumber = true;
    } else {
      p->fault = start == 0 ? "a sign before a word" : "a sign inside a word";
      return;
    }
    if (i == core.size()) return;
    const char joiner = core[i];
    const bool address = p->joiners.find('@') != std::string::npos;
    const bool joins = joiner == '^'    ? lastNumber
                       : joiner == '.'  ? address && !lastNumber
                       : joiner == '\\' ? path
                                        : std::strchr("-/@", joiner) != nullptr;
    if (!joins || i + 1 == core.size()) {
      p->fault = i + 1 == core.size()                    ? "a sign at the end of a word"
                 : joiner == '\\'                        ? "a backslash between words that is no path (a path begins at its root)"
                                                         : "a sign inside a word";
      return;
    }
    if (joiner != '^') p->joiners += joiner;
    ++i;
  }
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& EnglishPaths() {
  static const std::vector<std::pair<std::string, std::string>> paths = {
      {"school", "notes"}, {"photos", "trip"}, {"music", "songs"}, {"games", "chess"}, {"letters", "home"},
      {"pictures", "zoo"}, {"stories", "fox"}, {"garden", "plans"}, {"photos", "beach"}, {"school", "stories"},
  };
  return paths;
}

const std::vector<std::vector<std::string>>& EnglishKinds() {
  static const std::vector<std::vector<std::string>> kinds = {
      {"rice", "eggs", "cheese", "cake", "figs", "fish", "salad", "juice", "bread", "milk", "jam", "apples", "pears",
       "plums", "soup", "nuts"},
      {"ducks", "gulls", "seals", "chicks", "deer", "eels", "hens", "cows", "pigs", "goats", "sheep", "cats", "dogs",
       "birds", "frogs", "bees"},
      {"desk", "chair", "shelf", "bed", "sofa", "table", "lamp"},
      {"red", "blue", "green", "yellow", "black", "white", "pink", "grey"},
      {"pen", "ruler", "book", "bag", "chalk", "glue", "paper"},
      {"aunt", "uncle", "sister", "brother", "grandma", "grandpa"},
  };
  return kinds;
}

const char* const kCommaReason = "a comma in a word list between no like things (rice, eggs, cheese; मामा, मामी, नाना)";

bool LikeThings(const std::string& word, const std::string& next, const std::vector<std::vector<std::string>>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [&](const std::vector<std::string>& kind) {
    return std::find(kind.begin(), kind.end(), word) != kind.end() && std::find(kind.begin(), kind.end(), next) != kind.end();
  });
}

const std::vector<std::pair<std::string, std::string>>& SlashPairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs = {
      {"and", "or"}, {"yes", "no"}, {"on", "off"}, {"in", "out"}, {"up", "down"}, {"true", "false"},
  };
  return pairs;
}

namespace {

// Why words joined by signs are not as writers join them, "" when they are:
// no word joined to itself, an address (one "@") has a domain of two words
// or more, "/" joins words only in the pairs writers write so.
std::string JoinFault(const Parts& p) {
  if (p.joiners.empty()) return "";
  for (size_t a = 0; a < p.words.size(); ++a)
    for (size_t b = a + 1; b < p.words.size(); ++b)
      if (p.words[a] == p.words[b]) return "a word joined to itself";
  // An English path is one the texts write; a Hindi one is HindiSigns' to
  // judge (hindisigns::Paths).
  const bool english = std::all_of(p.core.begin(), p.core.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (p.joiners[0] == '\\' && english) {
    const auto& paths = EnglishPaths();
    const bool written = p.joiners == "\\\\" && p.words.size() == 2 &&
                         std::find(paths.begin(), paths.end(), std::make_pair(p.words[0], p.words[1])) != paths.end();
    if (!written) return "a path that texts do not write (\\photos\\beach)";
  }
  const size_t at = p.joiners.find('@');
  if (at != std::string::npos) {
    // The domain is one kept for examples, which reaches no one.
    const bool address = at == 0 && p.joiners == "@." && p.words.size() == 3 && p.words[1] == "example" &&
                         (p.words[2] == "com" || p.words[2] == "org" || p.words[2] == "net");
    if (!address) return "an \"@\" that is no address (name@example.com)";
  }
  if (p.joiners.find('/') != std::string::npos && p.words.size() == 2) {
    const std::pair<std::string, std::string> pair(p.words[0], p.words[1]);
    const auto& known = SlashPairs();
    if (std::find(known.begin(), known.end(), pair) == known.end()) return "a \"/\" between words that writers do not pair so (and/or)";
  }
  return "";
}

Parts Parse(const std::string& word) {
  Parts p;
  size_t begin = 0, end = word.size();
  while (begin < end && Opener(word[begin])) p.open += word[begin++];
  if (end > begin && Mark(word[end - 1])) p.mark = word[--end];
  for (size_t k = p.open.size(); k-- > 0;) {
    if (end > begin && word[end - 1] == CloserOf(p.open[k])) {
      --end;
    } else {
      p.fault = "brackets or quotes that do not close on the word";
      return p;
    }
  }
  p.core = word.substr(begin, end - begin);
  bool letters = false;
  for (char c : p.core) letters = letters || Letter(c) || Digit(c);
  if (!letters) {
    p.fault = "a sign alone";
    return p;
  }
  ParseCore(p.core, &p);
  if (p.fault.empty()) p.fault = JoinFault(p);
  return p;
}

}  // namespace

std::string AfterSemicolon(const std::string& sentence, const std::set<std::string>& words) {
  if (sentence.empty() || !std::isupper(static_cast<unsigned char>(sentence[0]))) return sentence;
  std::string first = sentence.substr(0, sentence.find(' '));
  while (!first.empty() && std::ispunct(static_cast<unsigned char>(first.back()))) first.pop_back();
  if (words.count(first)) return sentence;
  std::string out = sentence;
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

std::vector<std::vector<std::string>> SaidIn(const std::string& sentence, bool clauses) {
  std::vector<std::vector<std::string>> out;
  for (const std::vector<std::string>& words : SentencesOf({sentence})) {
    if (!clauses) {
      out.push_back(words);
      continue;
    }
    std::vector<std::string> part;
    for (const std::string& w : words) {
      part.push_back(w);
      if (w.back() == ';') {
        part.back().pop_back();
        out.push_back(part);
        part.clear();
      }
    }
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

std::vector<std::string> HoldersApart(char c, const std::vector<std::string>& sentences, bool clauses) {
  std::vector<std::string> kept;
  std::vector<std::vector<std::string>> said;
  for (const std::string& s : sentences) {
    if (s.find(c) == std::string::npos || std::find(kept.begin(), kept.end(), s) != kept.end()) continue;
    const std::vector<std::vector<std::string>> mine = SaidIn(s, clauses);
    const bool echoes = std::any_of(mine.begin(), mine.end(), [&](const std::vector<std::string>& m) {
      return std::any_of(said.begin(), said.end(), [&](const std::vector<std::string>& o) { return NearRepeat(m, o); });
    });
    if (echoes) continue;
    kept.push_back(s);
    said.insert(said.end(), mine.begin(), mine.end());
  }
  return kept;
}

std::vector<std::string> WordsOf(const std::string& word) {
  if (Operator(word) || word == "@" || KeyDrill(word)) return {};
  Parts p = Parse(word);
  // An address's domain is a name kept for examples, no word of the text.
  if (p.joiners == "@." && p.words.size() == 3) p.words.resize(1);
  return p.words;
}

namespace {

// A note's number in square brackets: "[1]" (its mark after it taken off).
std::string NoteNumber(std::string word) {
  while (word.size() > 1 && std::strchr(".,;:?!", word.back())) word.pop_back();
  if (word.size() < 3 || word.front() != '[' || word.back() != ']') return "";
  const std::string inside = word.substr(1, word.size() - 2);
  return std::all_of(inside.begin(), inside.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })
             ? inside
             : "";
}

// A line of a word list that is one English sentence: a capital opens it,
// its mark ends it; or the note a number marks, its number opening it
// ("[1] A book on birds tells us so."). Its full stop and its brackets are
// as in sentences.
bool SentenceLine(std::vector<std::string> words) {
  if (!words.empty() && !NoteNumber(words.front()).empty() && words.front().back() == ']') words.erase(words.begin());
  return words.size() >= 3 && std::isupper(static_cast<unsigned char>(words.front()[0])) &&
         std::strchr(".?!", words.back().back()) != nullptr;
}

// Whether a word is an English word or a number in brackets: "(left)", "[1]".
bool LatinInBrackets(const std::string& word) {
  if (word.size() < 3 || !std::strchr("([", word.front())) return false;
  std::string core = word.substr(1);
  while (!core.empty() && std::strchr(".,;:?!*", core.back())) core.pop_back();
  if (core.empty() || core.back() != (word.front() == '(' ? ')' : ']')) return false;
  core.pop_back();
  return !core.empty() && std::all_of(core.begin(), core.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

std::vector<ReaderFault> ReaderFaults(const std::vector<std::string>& lines, bool sentences) {
  std::vector<ReaderFault> faults;
  // An asterisk after a word marks a note, which a later line opening with
  // an asterisk gives (as a writer puts it below what it marks); each note
  // gives what the words starred since the note before mark.
  std::vector<std::string> starred;  // the words marked whose note is still to come
  // "*" marks notes or multiplies in a text, not both: a note after a sum
  // reads as a note on it.
  bool notes = false;
  std::vector<std::string> times;
  // A number in square brackets after a word of a sentence marks a note
  // too, which a later line opening with that number gives: the text's
  // first such number is [1], each next one more.
  std::vector<std::string> numbered;  // the numbers whose note is still to come
  int numbers = 0;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Split(line);
    if (!words.empty() && words.size() > 1 && !NoteNumber(words.front()).empty() && words.front().back() == ']') {
      const std::string n = NoteNumber(words.front());
      auto it = std::find(numbered.begin(), numbered.end(), n);
      if (it == numbered.end())
        faults.push_back({words.front(), "a note that no number in brackets before it marks"});
      else
        numbered.erase(it);
    }
    if (!sentences && !words.empty() && words.back().size() > 1 && words.back().back() == ',')
      faults.push_back({words.back(), "a comma ending a line of a word list"});
    const bool sentence = sentences || SentenceLine(words);
    for (size_t w = 0; w < words.size(); ++w) {
      const std::string& word = words[w];
      // English brackets hold an aside or a note's number in a sentence
      // ("... a long way [1]."); in a word list they hold nothing a reader
      // can take for either.
      if (!sentence && LatinInBrackets(word)) {
        faults.push_back({word, word[0] == '[' ? "a note's number in brackets outside a sentence"
                                               : "an aside in brackets outside a sentence"});
        continue;
      }
      // An English word with a colon or a semicolon after it opens a list or
      // joins a clause: in a word list it runs into the words after it.
      if (!sentence && word.size() > 1 && std::strchr(":;", word.back()) && !KeyDrill(word) &&
          std::all_of(word.begin(), word.end() - 1, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
        faults.push_back({word, "a colon or a semicolon after a word outside a sentence"});
        continue;
      }
      if (w == 0 && words.size() > 1 && !NoteNumber(word).empty() && word.back() == ']') continue;  // a note's number
      if (w > 0 && sentence && !NoteNumber(word).empty()) {
        const std::string n = NoteNumber(word);
        if (n != std::to_string(++numbers))
          faults.push_back({word, "a note's number out of its order (the first is [1], each next one more)"});
        numbered.push_back(n);
      }
      if (w == 0 && word == "*" && words.size() > 1) {
        if (starred.empty()) faults.push_back({line, "a note that no word before it marks with \"*\""});
        starred.clear();
        notes = true;
        continue;
      }
      if (word == "@") {
        // A rate: "@ 40", a number after it.
        const bool rate = w > 0 && w + 1 < words.size() && !Operator(words[w - 1]) && !words[w + 1].empty() &&
                          Digit(words[w + 1][0]);
        if (!rate) faults.push_back({word, "an \"@\" that is no address and no rate (@ 40)"});
        continue;
      }
      if (KeyDrill(word)) {
        if (sentences) faults.push_back({word, "a key-drill group in sentences"});
        continue;
      }
      if (Operator(word)) {
        // Between two words or numbers of the line, not beside another sign.
        const bool between = w > 0 && w + 1 < words.size() && !Operator(words[w - 1]) && !Operator(words[w + 1]);
        if (!between) faults.push_back({word, "an operator without a word or number on each side"});
        if (word == "*" && between) times.push_back(words[w - 1] + " * " + words[w + 1]);
        continue;
      }
      const Parts p = Parse(word);
      if (!p.fault.empty()) {
        faults.push_back({word, p.fault});
      } else if (!sentences && (p.mark == kDanda || p.mark == '.') && !(sentence && w + 1 == words.size())) {
        faults.push_back({word, p.mark == kDanda ? "a danda in a word list" : "a full stop in a word list"});
      } else if (p.mark == kDanda && p.words.empty()) {
        faults.push_back({word, "a danda after a number"});
      } else if (p.mark == '*') {
        starred.push_back(word);
      } else if (p.mark == ',' && !sentence && p.words.size() == 1 && static_cast<unsigned char>(p.words[0][0]) < 0x80) {
        const std::vector<std::string> next = w + 1 < words.size() ? WordsOf(words[w + 1]) : std::vector<std::string>{};
        if (next.size() != 1 || !LikeThings(p.words[0], next[0], EnglishKinds())) faults.push_back({word, kCommaReason});
      }
    }
  }
  for (const std::string& word : starred)
    faults.push_back({word, "an asterisk that marks no note (no line after it opens with \"*\")"});
  for (const std::string& n : numbered)
    faults.push_back({"[" + n + "]", "a note's number with no note (no line after it opens with [" + n + "])"});
  if (notes)
    for (const std::string& sum : times) faults.push_back({sum, "an asterisk that multiplies in a text whose asterisks mark notes"});
  return faults;
}

std::vector<ReaderFault> RepeatFaults(const std::vector<std::string>& lines) {
  std::map<std::string, int> count;
  int total = 0;
  for (const std::string& line : lines)
    for (const std::string& word : SentenceLine(Split(line)) ? std::vector<std::string>{} : Split(line)) {
      const std::vector<std::string> words = WordsOf(word);
      if (words.empty()) continue;
      std::string key;
      for (const std::string& w : words) key += w + ' ';
      ++count[key];
      ++total;
    }
  std::vector<ReaderFault> faults;
  if (count.empty()) return faults;
  const int most = (total + static_cast<int>(count.size()) - 1) / static_cast<int>(count.size());
  for (const auto& [key, n] : count)
    if (n > most)
      faults.push_back({key.substr(0, key.size() - 1), std::to_string(n) + " times in a word list of " +
                                                           std::to_string(total) + " words, " +
                                                           std::to_string(count.size()) + " of them different"});
  return faults;
}

std::vector<std::vector<std::string>> SentencesOf(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  auto item = [](std::string w) {
    if (w.size() > 2 && w.front() == '(' && w.back() == ')') w = w.substr(1, w.size() - 2);
    if (w.size() > 1 && w.back() == '.') w.pop_back();
    return !w.empty() && std::all_of(w.begin(), w.end(), Digit);
  };
  for (const std::string& line : lines) {
    std::vector<std::string> words = Split(line);
    if (!words.empty() && (item(words.front()) || words.front() == "*" ||
                           (words.size() > 1 && !NoteNumber(words.front()).empty() && words.front().back() == ']')))
      words.erase(words.begin());
    std::vector<std::string> sentence;
    for (std::string w : words) {
      // (A note's asterisk or number opens a sentence of its own where the
      // lines are joined too: "... होगी। * अगर ...".)
      if (sentence.empty() && (w == "*" || (w.size() > 2 && !NoteNumber(w).empty() && w.back() == ']'))) continue;
      const bool ends = !w.empty() && (w.back() == kDanda || std::strchr(".?!", w.back()));
      if (ends) w.pop_back();
      if (!w.empty()) sentence.push_back(w);
      if (ends && !sentence.empty()) out.push_back(std::move(sentence));
      if (ends) sentence.clear();
    }
    if (!sentence.empty()) out.push_back(sentence);
  }
  return out;
}

std::vector<ReaderFault> SentenceRepeats(const std::vector<std::string>& lines) {
  const std::vector<std::vector<std::string>> sentences = SentencesOf(lines);
  auto text = [](const std::vector<std::string>& sentence) {
    std::string out;
    for (const std::string& w : sentence) out += (out.empty() ? "" : " ") + w;
    return out;
  };
  std::map<std::vector<std::string>, int> count;
  std::vector<ReaderFault> faults;
  for (size_t i = 0; i < sentences.size(); ++i) {
    if (++count[sentences[i]] == 2) {
      faults.push_back({text(sentences[i]), "a sentence the text gives twice"});
      continue;
    }
    if (count[sentences[i]] > 2) continue;
    for (size_t j = 0; j < i; ++j)
      if (sentences[j] != sentences[i] && NearRepeat(sentences[j], sentences[i])) {
        faults.push_back({text(sentences[i]), "a sentence that nearly repeats \"" + text(sentences[j]) + "\""});
        break;
      }
  }
  return faults;
}

namespace {

// A sentence's words as NearRepeat compares them: in lower case, without
// what stands round them; a number (a word without a letter) left out.
std::vector<std::string> ComparedWords(const std::vector<std::string>& sentence) {
  std::vector<std::string> out;
  for (const std::string& word : sentence) {
    size_t begin = 0, end = word.size();
    while (begin < end && !Letter(word[begin]) && !Digit(word[begin])) ++begin;
    while (end > begin && !Letter(word[end - 1]) && !Digit(word[end - 1])) --end;
    std::string w = word.substr(begin, end - begin);
    if (std::none_of(w.begin(), w.end(), Letter)) continue;
    for (char& c : w)
      if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.push_back(w);
  }
  return out;
}

}  // namespace

bool NearRepeat(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::vector<std::string> x = ComparedWords(a), y = ComparedWords(b);
  if (x.empty() || y.empty()) return x.empty() && y.empty() && a == b;
  const std::vector<std::string>& shorter = x.size() <= y.size() ? x : y;
  const std::vector<std::string>& longer = x.size() <= y.size() ? y : x;
  // The one inside the other, in order.
  if (std::search(longer.begin(), longer.end(), shorter.begin(), shorter.end()) != longer.end()) return true;
  // The same three words opening or closing them.
  if (shorter.size() >= 3 && (std::equal(shorter.begin(), shorter.begin() + 3, longer.begin()) ||
                              std::equal(shorter.end() - 3, shorter.end(), longer.end() - 3)))
    return true;
  // The words they share, each as often as both hold it.
  std::map<std::string, int> held;
  for (const std::string& w : shorter) ++held[w];
  size_t shared = 0;
  for (const std::string& w : longer)
    if (auto it = held.find(w); it != held.end() && it->second > 0) {
      --it->second;
      ++shared;
    }
  return shared == longer.size() || (shared >= 3 && shared * 3 >= shorter.size() * 2);
}

}  // namespace lessontexts
