// The lesson texts as committed and staged: every text of the plan is there,
// its lines end in CR LF, and it uses only the keys its exercise allows: the
// Hindi words are what those keys type through the keystroke engine, or, in
// the typewriter code, the codes of those keys; the texts the tool made of
// Hindi prose are phrases of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "code_choice.h"
#include "inscript_signs.h"
#include "plan.h"
#include "prose.h"
#include "suite_engine.h"

namespace lessontexts {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The lines of a text, each checked to end in CR LF.
std::vector<std::string> Lines(const std::string& text, const std::string& name) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << name << ": a line without CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class LessonTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan_, &error)) << error;
  }
  const std::string kData = LESSON_TEXTS_DATA;
  Plan plan_;
};

TEST_F(LessonTexts, EveryTextIsStagedAsCommitted) {
  ASSERT_GT(plan_.texts.size(), 150u);
  for (const TextSpec& t : plan_.texts) {
    const std::string text = Read(kData + "/tutor/Txt/" + t.file);
    EXPECT_FALSE(text.empty()) << t.file;
    EXPECT_EQ(Read(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/" + t.file), text) << t.file;
  }
}

// What keys type in the Inscript special-character course: word by word;
// each sign of a word is typed with its key (inscriptsigns::KeyOf) apart from the
// engine, and the keys between the signs through the engine. A word's sign
// key types no letter of the word: the first such key of the word's keys is
// the sign's.
std::string InscriptSpecialText(suiteengine::Engine& engine, const std::string& keys, const std::string& line) {
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t end; (end = s.find(' ', from)) != std::string::npos; from = end + 1) out.push_back(s.substr(from, end - from));
    out.push_back(s.substr(from));
    return out;
  };
  const std::vector<std::string> keyWords = split(keys), words = split(line);
  std::string text;
  for (size_t w = 0; w < keyWords.size(); ++w) {
    const std::string& k = keyWords[w];
    text += w ? " " : "";
    size_t at = 0;
    for (char c : w < words.size() ? words[w] : std::string()) {
      const char key = inscriptsigns::KeyOf(c);
      if (!key) continue;
      const size_t signAt = k.find(key, at);
      if (signAt == std::string::npos) break;
      text += engine.Type("Inscript", k.substr(at, signAt - at)) + c;
      at = signAt + 1;
    }
    text += engine.Type("Inscript", k.substr(at));
  }
  return text;
}

TEST_F(LessonTexts, TextsUseOnlyTheKeysTheirExerciseAllows) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  typewritercode::Codes codes;
  std::string error;
  ASSERT_TRUE(typewritercode::Read(kData + "/fonts/typewriter_codes.src", &codes, &error)) << error;
  int coded = 0;
  int words = 0;
  for (const TextSpec& t : plan_.texts) {
    std::set<char> allowed = plan_.Allowed(t.course, t.code);
    allowed.insert(' ');
    const std::vector<std::string> lines = Lines(Read(kData + "/tutor/Txt/" + t.file), t.file);
    const std::string keyboard = KeyboardOf(t.course);
    // Lines join without separators: each but the last ends in a blank.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_TRUE(!lines[i].empty() && lines[i].back() == ' ') << t.file << " line " << i + 1;
    if (keyboard.empty()) {
      for (const std::string& line : lines)
        for (char c : line) EXPECT_TRUE(allowed.count(c)) << t.file << ": '" << c << "' is not taught by " << t.code;
      continue;
    }
    const std::vector<std::string> keys = Lines(Read(kData + "/tutor/Txt-keys/" + t.file), t.file);
    ASSERT_EQ(keys.size(), lines.size()) << t.file;
    for (size_t i = 0; i < lines.size(); ++i) {
      for (char k : keys[i]) EXPECT_TRUE(allowed.count(k)) << t.file << ": key '" << k << "' is not taught by " << t.code;
      std::string want;
      if (HoldsTypewriterCode(t.course, t.kind)) {
        EXPECT_TRUE(TypewriterKeysText(codes, keys[i], &want)) << t.file << " line " << i + 1;
        ++coded;
      } else if (t.course == "InscriptSpecial") {
        want = InscriptSpecialText(engine, keys[i], lines[i]);
      } else {
        want = engine.Type(keyboard, keys[i]);
      }
      EXPECT_EQ(want, lines[i]) << t.file << " line " << i + 1;
      words += static_cast<int>(std::count(lines[i].begin(), lines[i].end(), ' ')) + 1;
    }
  }
  EXPECT_GT(words, 3000);
  EXPECT_EQ(coded, 17 * 3) << "the typewriter course's 17 practice texts of 3 lines";
}

// Each lesson's texts practise the keys its title names: every text written
// while a lesson's new keys are the newest holds one of them at least, and
// each of those keys comes in one of the lesson's texts. The main courses
// (the Hindi ones by the keys that type their texts) and the special-character
// courses: the English and Inscript ones by the signs their texts hold, the
// typewriter's by the keys that type them (its display font draws the codes
// of its titles as those keys type).
TEST_F(LessonTexts, EachLessonsTextsPractiseTheKeysItsTitleNames) {
  // The keys the tool lists as typed by no word a text of their lesson may
  // take are left to the key drills, which teach a key alone.
  std::map<std::string, std::string> left;  // course and newest keys: the keys left to the drills
  std::istringstream leftList(Read(kData + "/tutor/Txt-keys/" + KeysLeftList()));
  for (std::string line; std::getline(leftList, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t blank = line.rfind(' ');
    ASSERT_TRUE(blank != std::string::npos && blank + 2 == line.size()) << line;
    const std::string file = line.substr(0, blank);
    const TextSpec* spec = nullptr;
    for (const TextSpec& t : plan_.texts)
      if (t.file == file) spec = &t;
    ASSERT_NE(spec, nullptr) << file << " is not in the plan";
    const std::string newest = plan_.Newest(spec->course, spec->code);
    EXPECT_NE(newest.find(line.back()), std::string::npos) << line << ": not a key of the text's lesson";
    left[spec->course + " " + newest] += line.back();
  }
  std::map<std::string, std::string> seen;  // course and newest keys: the keys typed in their texts
  std::set<std::string> specials;
  for (const TextSpec& t : plan_.texts) {
    const std::string newest = plan_.Newest(t.course, t.code);
    if (newest.empty()) continue;
    const bool byText = KeyboardOf(t.course).empty() || t.course == "InscriptSpecial";
    const std::string keys = byText ? Read(kData + "/tutor/Txt/" + t.file) : Read(kData + "/tutor/Txt-keys/" + t.file);
    EXPECT_NE(keys.find_first_of(newest), std::string::npos) << t.file << " holds none of " << newest;
    seen[t.course + " " + newest] += keys;
    if (!Plan::MainOf(t.course).empty()) specials.insert(t.course);
  }
  EXPECT_EQ(specials.size(), 3u) << "the special-character courses of the three layouts";
  for (const auto& [lesson, keys] : seen) {
    const std::string newest = lesson.substr(lesson.find(' ') + 1);
    for (char k : newest)
      if (left[lesson].find(k) == std::string::npos)
        EXPECT_NE(keys.find(k), std::string::npos) << lesson << ": no text types " << k;
  }
}

// The texts the tool lists as made of the prose are: each sentence of a line
// (up to a danda, or the whole line where the course has no danda key) is a
// run of consecutive words of one translated message, but for a number
// closing the line. Every Hindi course has such texts, the typewriter one
// among them.
TEST_F(LessonTexts, ProseTextsArePhrasesOfTheProse) {
  for (const std::string& path : ProseCatalogues())
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  auto words = [](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  // The messages word by word in the display code of the texts: split at
  // blanks and at ASCII punctuation and the danda.
  const std::string danda = engine.ToDisplay("\xEA");
  ASSERT_FALSE(danda.empty());
  std::vector<std::vector<std::string>> messages;
  std::map<std::string, std::vector<std::pair<size_t, size_t>>> places;
  for (const std::string& path : ProseCatalogues()) {
    std::vector<std::string> all;
    ASSERT_TRUE(ReadCatalogue(path, &all)) << path;
    for (const std::string& m : all) {
      std::vector<std::string> message;
      for (const std::string& w : words(m)) {
        std::string iscii = engine.ToIscii(w);
        std::string part;
        for (char c : iscii + ' ') {
          if (c == ' ' || c == '\xEA' || std::ispunct(static_cast<unsigned char>(c))) {
            if (!part.empty()) message.push_back(engine.ToDisplay(part));
            part.clear();
          } else {
            part += c;
          }
        }
      }
      for (size_t i = 0; i < message.size(); ++i) places[message[i]].emplace_back(messages.size(), i);
      messages.push_back(message);
    }
  }
  std::set<std::string> digits;
  for (char d = '\xF1'; d <= '\xFA'; ++d) digits.insert(engine.ToDisplay(std::string(1, d)));
  auto number = [&](std::string w) {
    for (const std::string& d : digits)
      for (size_t at; (at = w.find(d)) != std::string::npos;) w.erase(at, d.size());
    return w.empty();
  };
  auto isRun = [&](const std::vector<std::string>& sentence) {
    auto it = places.find(sentence.front());
    if (it == places.end()) return false;
    for (const auto& [m, at] : it->second) {
      size_t i = 0;
      while (i < sentence.size() && at + i < messages[m].size() && messages[m][at + i] == sentence[i]) ++i;
      if (i == sentence.size()) return true;
    }
    return false;
  };
  std::set<std::string> courses;
  std::istringstream list(Read(kData + "/tutor/Txt-keys/" + ProseList()));
  for (std::string file; std::getline(list, file);) {
    if (!file.empty() && file.back() == '\r') file.pop_back();
    const TextSpec* spec = nullptr;
    for (const TextSpec& t : plan_.texts)
      if (t.file == file) spec = &t;
    ASSERT_NE(spec, nullptr) << file << " is not in the plan";
    EXPECT_TRUE(spec->kind == "sentences" || spec->kind == "paragraph" || spec->kind == "test") << file;
    courses.insert(spec->course);
    for (const std::string& line : Lines(Read(kData + "/tutor/Txt/" + file), file)) {
      std::vector<std::string> sentence;
      const std::vector<std::string> lineWords = words(line);
      for (size_t w = 0; w < lineWords.size(); ++w) {
        std::string word = lineWords[w];
        const bool ends = word.size() > danda.size() && word.compare(word.size() - danda.size(), danda.size(), danda) == 0;
        if (ends) word.resize(word.size() - danda.size());
        if (!(w + 1 == lineWords.size() && number(word))) sentence.push_back(word);
        if ((ends || w + 1 == lineWords.size()) && !sentence.empty()) {
          EXPECT_GE(sentence.size(), 3u) << file << ": " << line;
          EXPECT_TRUE(isRun(sentence)) << file << ": a sentence that is no phrase of the prose in: " << line;
          sentence.clear();
        }
      }
    }
  }
  EXPECT_EQ(courses, (std::set<std::string>{"Inscript", "Typewriter"}));
}

}  // namespace
}  // namespace lessontexts
