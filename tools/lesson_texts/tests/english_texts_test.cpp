// The English, English special-character and keypad texts as committed: each
// types the new keys of its lesson several times, and the English word lists
// take the common words alone (data/tutor/vocabulary/en-common.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "plan.h"
#include "prose.h"
#include "reader_rules.h"

namespace lessontexts {
namespace englishtexts {

const std::string kData = LESSON_TEXTS_DATA;
constexpr size_t kSeveral = 3;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A list of words of the vocabulary: a word a line, # for comments.
std::vector<std::string> WordList(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : LinesOf(Read(kData + "/tutor/vocabulary/" + name)))
    if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find('\t')));
  return out;
}

std::set<std::string> ProseTexts() {
  std::set<std::string> prose;
  for (const std::string& file : LinesOf(Read(kData + "/tutor/Txt-keys/" + ProseList()))) prose.insert(file);
  return prose;
}

bool Typed(const std::string& text, const std::set<char>& allowed) {
  return std::all_of(text.begin(), text.end(), [&](char c) { return c == ' ' || allowed.count(c); });
}

bool IsEnglish(const std::string& course) {
  return course == "English" || course == "EnglishSpecial" || course == "NumPad";
}

TEST(EnglishTexts, CommonWordsAreWordsOfTheVocabulary) {
  std::set<std::string> vocabulary;
  for (const char* list : {"en.txt", "en-added.txt"})
    for (const std::string& w : WordList(list)) vocabulary.insert(w);
  const std::vector<std::string> common = WordList("en-common.txt");
  EXPECT_GT(common.size(), 1000u);
  for (const std::string& w : common) EXPECT_TRUE(vocabulary.count(w)) << w << " is no word of the vocabulary";
}

// Every word of an English or English special-character text that is a word
// list is a common word: no rare word, no place's name; a drill of capitals
// writes one with a capital of its lesson put on. A line of a word list that
// is a whole sentence (a capital opens it, its mark ends it: a semicolon, a
// colon or brackets stand in sentences alone) is held to the sentences'
// rule: its words are of the vocabulary, the first with its capital taken off.
TEST(EnglishTexts, WordListsTakeTheCommonWordsAlone) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  std::set<std::string> common, vocabulary;
  for (const std::string& w : WordList("en-common.txt")) common.insert(w);
  for (const char* list : {"en.txt", "en-added.txt"})
    for (const std::string& w : WordList(list)) vocabulary.insert(w);
  const std::set<std::string> prose = ProseTexts();
  int lists = 0, sentences = 0;
  for (const TextSpec& t : plan.texts) {
    if ((t.course != "English" && t.course != "EnglishSpecial") || prose.count(t.file)) continue;
    ++lists;
    const std::string newest = plan.Newest(t.course, t.code);
    for (const std::string& line : LinesOf(Read(kData + "/tutor/Txt/" + t.file))) {
      std::string trimmed = line;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      // (A note a number marks opens with it: "[1] A book tells us so.")
      std::string opened = trimmed;
      if (opened.size() > 4 && opened[0] == '[' && opened.find("] ") != std::string::npos)
        opened = opened.substr(opened.find("] ") + 2);
      const bool sentence = opened.find(' ') != std::string::npos && std::isupper(static_cast<unsigned char>(opened[0])) &&
                            std::strchr(".?!", opened.back()) != nullptr;
      sentences += sentence;
      std::istringstream in(line);
      bool first = true;
      for (std::string token; in >> token;)
        for (const std::string& w : WordsOf(token)) {
          std::string lower = w;
          if (std::isupper(static_cast<unsigned char>(w[0])) && (sentence ? first : newest.find(w[0]) != std::string::npos))
            lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
          first = false;
          if (sentence)
            EXPECT_TRUE(vocabulary.count(w) || vocabulary.count(lower)) << t.file << ": \"" << w << "\" of \"" << line << "\"";
          else
            EXPECT_TRUE(common.count(w) || common.count(lower)) << t.file << ": \"" << w << "\"";
        }
    }
  }
  EXPECT_GT(lists, 15);
  // The semicolon's, the colon's and the brackets' lists give theirs so.
  EXPECT_GE(sentences, 6);
}

// Each English, English special-character and keypad exercise types every new
// key of its lesson (and every sign it practises) three times at least. A
// letter may come fewer times only where what the text may take gives too
// few: fewer than three different common words typed with its keys hold it
// (a word list, where a common word also brings a capital of its lesson
// put on), or fewer than three of the project's sentences typed with its
// keys (a text of sentences; before the full stop, as each stands joined on
// after a semicolon); before the full stop a paragraph drill's capitals come
// as often as its one sentence holds them. Digits and signs always come in
// numbers and sums.
TEST(EnglishTexts, EachExerciseTypesItsNewKeysSeveralTimes) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  const std::vector<std::string> common = WordList("en-common.txt");
  std::vector<std::string> sentences;
  for (const std::string& line : LinesOf(Read(kData + "/tutor/sentences/en.txt")))
    if (!line.empty() && line[0] != '#') sentences.push_back(line);
  const std::set<std::string> prose = ProseTexts();
  std::set<std::string> capitalised;
  for (const char* list : {"en.txt", "en-added.txt"})
    for (const std::string& w : WordList(list))
      if (std::isupper(static_cast<unsigned char>(w[0]))) capitalised.insert(w);
  int pairs = 0, excused = 0;
  for (const TextSpec& t : plan.texts) {
    if (!IsEnglish(t.course)) continue;
    const std::string newest = plan.Newest(t.course, t.code);
    std::string wanted = newest;
    for (char c : plan.SignsOf(t.course, t.code))
      if (wanted.find(c) == std::string::npos) wanted += c;
    const std::string text = Read(kData + "/tutor/Txt/" + t.file);
    const std::set<char> allowed = plan.Allowed(t.course, t.code);
    const bool stop = allowed.count('.') > 0;
    for (char k : wanted) {
      ++pairs;
      const size_t n = static_cast<size_t>(std::count(text.begin(), text.end(), k));
      if (n >= kSeveral) continue;
      const bool letter = std::isalpha(static_cast<unsigned char>(k)) && t.course == "English";
      size_t holders = 0;
      // Before the full stop a paragraph drill is one sentence, which opens
      // with one capital: the capitals of its lesson come as its names bring
      // them.
      if (letter && !stop && t.kind == "paragraph" && std::isupper(static_cast<unsigned char>(k))) {
        ++excused;
        continue;
      }
      if (letter && prose.count(t.file)) {
        // (Joined by semicolons before the full stop: AfterSemicolon; two
        // that nearly repeat one another count once: HoldersApart.)
        std::vector<std::string> typed;
        for (std::string s : sentences) {
          if (!stop) s = AfterSemicolon(s.substr(0, s.size() - 1), capitalised);
          if (Typed(s, allowed)) typed.push_back(s);
        }
        holders = HoldersApart(k, typed, !stop).size();
        if (holders < kSeveral) {
          ++excused;
          continue;
        }
      } else if (letter) {
        for (const std::string& w : common) {
          std::string capital = w;
          capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
          holders += Typed(w, allowed) && w.find(k) != std::string::npos;
          holders += capital != w && newest.find(capital[0]) != std::string::npos && Typed(capital, allowed) &&
                     capital.find(k) != std::string::npos;
        }
        if (holders < kSeveral) {
          ++excused;
          continue;
        }
      }
      ADD_FAILURE() << t.file << " types " << k << " " << n << " times, where " << holders
                    << " different words or sentences it may take hold it";
    }
  }
  EXPECT_GT(pairs, 150);
  EXPECT_LT(excused * 3, pairs) << "most keys are typed several times";
}

// A lesson of digits or signs is about them: every sentence of its texts
// of drawn sentences (a paragraph written is whole, its opening sets the
// scene) holds one of the lesson's new keys or signs, the last among them:
// E1104 ended on "Use a large jug.", SE0404 held "Why is the sky blue?".
TEST(EnglishTexts, ALessonOfDigitsOrSignsKeepsToThem) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  const std::set<std::string> prose = ProseTexts();
  int texts = 0;
  for (const TextSpec& t : plan.texts) {
    if ((t.course != "English" && t.course != "EnglishSpecial") || t.kind == "paragraph" || !prose.count(t.file)) continue;
    const std::string wanted = plan.Newest(t.course, t.code) + plan.SignsOf(t.course, t.code);
    if (wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [](char k) { return std::isalpha(static_cast<unsigned char>(k)); }))
      continue;
    ++texts;
    std::string all;
    for (const std::string& line : LinesOf(Read(kData + "/tutor/Txt/" + t.file))) all += line + ' ';
    // Its sentences, each to its mark (a note, "* ...", is one too).
    std::string sentence;
    std::istringstream in(all);
    for (std::string w; in >> w;) {
      sentence += (sentence.empty() ? "" : " ") + w;
      if (!std::strchr(".?!", w.back())) continue;
      EXPECT_NE(sentence.find_first_of(wanted), std::string::npos) << t.file << ": \"" << sentence << "\" holds none of " << wanted;
      sentence.clear();
    }
  }
  EXPECT_GE(texts, 6);  // 11.2, 11.3, 11.4, the practice 11.1b; the signs' 1.5 and 4.4
}

// The English special-character texts put their signs where writers put
// them: square brackets hold a reference (a number after a word, "... a long way [1].", which opens its note on a line of its own), braces a
// field of a template that a form or a letter fills in ("{name}"), the quotes
// of a word list what someone says ("hello"), and a semicolon joins two
// clauses: a word follows it on its line, and so does a word precede it. No
// sign of them follows just any word.
TEST(EnglishTexts, SpecialCharactersStandWhereWritersPutThem) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  const std::set<std::string> fields = {"name", "date",  "day",     "time",  "class", "town",
                                        "age",  "score", "address", "city",  "street"};
  const std::set<std::string> said = {"hello", "yes",  "no",   "please", "stop",    "wait",
                                      "help",  "look", "thanks", "sorry", "goodbye", "welcome"};
  const std::set<std::string> prose = ProseTexts();
  auto isWord = [](const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  };
  int signs = 0;
  for (const TextSpec& t : plan.texts) {
    if (t.course != "EnglishSpecial") continue;
    const bool list = !prose.count(t.file);
    for (const std::string& line : LinesOf(Read(kData + "/tutor/Txt/" + t.file))) {
      std::vector<std::string> tokens;
      std::istringstream in(line);
      for (std::string w; in >> w;) tokens.push_back(w);
      for (size_t i = 0; i < tokens.size(); ++i) {
        std::string w = tokens[i];
        while (!w.empty() && std::strchr(",.;:?!*", w.back()) && w.size() > 1 && !std::strchr("]})\"'", w.back()))
          w.pop_back();
        if (w.size() > 2 && w.front() == '[') {
          ++signs;
          EXPECT_EQ(w.back(), ']') << t.file << ": " << tokens[i];
          const std::string inside = w.substr(1, w.size() - 2);
          EXPECT_TRUE(!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
              << t.file << ": square brackets that hold no reference: " << tokens[i];
          // (Opening a line, it is the note the reference gives.)
          EXPECT_TRUE(i > 0 || tokens.size() > 1) << t.file << ": a reference after no word: " << line;
        }
        if (w.size() > 2 && w.front() == '{') {
          ++signs;
          EXPECT_TRUE(fields.count(w.substr(1, w.size() - 2))) << t.file << ": braces that hold no field: " << tokens[i];
        }
        if (list && w.size() > 2 && (w.front() == '"' || w.front() == '\'')) {
          ++signs;
          EXPECT_TRUE(said.count(w.substr(1, w.size() - 2))) << t.file << ": quotes round what no one says: " << tokens[i];
        }
        if (tokens[i].back() == ';') {
          ++signs;
          // The clauses on each side have a subject and its verb: two words
          // at least (the one before may end on a number: "lunch is at 12:30;").
          EXPECT_TRUE(i + 2 < tokens.size() && isWord(tokens[i + 1]) && isWord(tokens[i + 2]))
              << t.file << ": a semicolon that opens no clause: " << line;
          EXPECT_TRUE(i > 0 && isWord(tokens[i - 1])) << t.file << ": a semicolon after a word alone: " << line;
        }
      }
    }
  }
  EXPECT_GT(signs, 20);
}

// Whether keys are a key-drill group: three or more keys of one row of the
// keyboard, each beside the one before (jkl; ;lkj jkl;lkj).
bool DrillGroup(const std::string& keys) {
  if (keys.size() < 3) return false;
  for (const std::string row : {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"}) {
    bool walk = true;
    for (size_t i = 0; walk && i < keys.size(); ++i) {
      const size_t b = row.find(keys[i]);
      walk = b != std::string::npos && (i == 0 || row.find(keys[i - 1]) + 1 == b || b + 1 == row.find(keys[i - 1]));
    }
    if (walk) return true;
  }
  return false;
}

// No writer puts a semicolon after a single word: in the English course's
// texts it joins two clauses (a word before it, two words after it on its
// line) or, where the lesson's keys type no such pair, it is typed in a
// key-drill group with the keys beside it; no drill group comes twice in a
// row. The home-row lessons type ";" that way.
TEST(EnglishTexts, ASemicolonJoinsClausesOrIsDrilledWithItsNeighbours) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  int drills = 0, clauses = 0;
  for (const TextSpec& t : plan.texts) {
    if (t.course != "English") continue;
    std::vector<std::string> tokens;
    std::istringstream in(Read(kData + "/tutor/Txt/" + t.file));
    for (std::string w; in >> w;) tokens.push_back(w);
    auto isWord = [](const std::string& w) {
      return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& w = tokens[i];
      if (w.find(';') == std::string::npos) continue;
      if (DrillGroup(w)) {
        ++drills;
        EXPECT_FALSE(i > 0 && tokens[i - 1] == w) << t.file << ": the drill group " << w << " twice in a row";
        continue;
      }
      ++clauses;
      // (The clause after it may open with a word a comma sets off: "day;
      // yes, the class has art", "fish; Chile, he said, had".)
      auto wordOrSetOff = [&](const std::string& x) { return isWord(x) || (x.back() == ',' && isWord(x.substr(0, x.size() - 1))); };
      EXPECT_TRUE(w.back() == ';' && isWord(w.substr(0, w.size() - 1)) && i + 2 < tokens.size() &&
                  wordOrSetOff(tokens[i + 1]) && wordOrSetOff(tokens[i + 2]))
          << t.file << ": a semicolon that neither joins two clauses nor is drilled with its neighbours: " << w;
    }
  }
  std::printf("%d key-drill groups, %d semicolons between clauses\n", drills, clauses);
  EXPECT_GT(drills, 0);
}

// The keypad's texts never give the same number twice in a row (with an
// operator between or none): "371 371" reads as a slip.
TEST(EnglishTexts, KeypadTextsNeverRepeatANumberSideBySide) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  int texts = 0;
  for (const TextSpec& t : plan.texts) {
    if (t.course != "NumPad") continue;
    ++texts;
    std::istringstream in(Read(kData + "/tutor/Txt/" + t.file));
    std::string last;
    int numbers = 0;
    for (std::string w; in >> w;) {
      if (w.size() == 1 && std::strchr("+-*/", w[0])) continue;
      ++numbers;
      EXPECT_NE(w, last) << t.file << ": " << w << " twice in a row";
      last = w;
    }
    EXPECT_GT(numbers, 10) << t.file;
  }
  EXPECT_GE(texts, 8);
}

}  // namespace englishtexts
}  // namespace lessontexts
