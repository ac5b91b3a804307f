// The lesson texts as committed and staged: every text of the plan is there,
// its lines end in CR LF, and it uses only the keys its exercise allows: the
// Hindi words are what those keys type through the keystroke engine, or, in
// the typewriter code, the codes of those keys; the texts the tool made of
// sentences are the project's own sentences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <platform/forms/form.h>

#include "code_choice.h"
#include "exercise_code.h"
#include "hindi_signs.h"
#include "inscript_signs.h"
#include "keyboards.h"
#include "plan.h"
#include "prose.h"
#include "reader_rules.h"
#include "suite_engine.h"
#include "typewriter_drawing.h"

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

// The lines of a file of the project's words (LF or CR LF).
std::vector<std::string> PlainLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The English words the vocabulary writes with their capital (names, I, the
// days and months): a sentence may hold them anywhere.
std::set<std::string> CapitalisedWords(const std::string& data) {
  std::set<std::string> words;
  for (const char* list : {"en.txt", "en-added.txt"})
    for (const std::string& w : PlainLines(Read(data + "/tutor/vocabulary/" + list)))
      if (!w.empty() && std::isupper(static_cast<unsigned char>(w[0]))) words.insert(w.substr(0, w.find('\t')));
  return words;
}

// A lesson text as the screens show it: the lesson loader, which joins a
// text's lines for every screen that shows one (LoadLessonText), inserts
// each line at the end of the box; the box keeps where each insertion
// began, so the test learns where the loader joined two lines and joins
// none itself.
class JoiningBox : public platform::forms::TextBox {
 public:
  using TextBox::TextBox;
  std::vector<size_t> starts;

 protected:
  void Replace(int start, int len, const std::string& text, bool whole) override {
    if (!whole) starts.push_back(static_cast<size_t>(start));
    TextBox::Replace(start, len, text, whole);
  }
};

class JoiningForm : public platform::forms::Form {
 public:
  JoiningForm() : Form("frmTyping") {}
  JoiningBox TxTemplate{this, "TxTemplate"};
};

// The staged text as the loader joined it, and the lines it joined (each
// as inserted, the text's run from its place to the next one's).
struct Joined {
  std::string text;
  std::vector<std::string> lines;
};

class ScreenTexts : public ::testing::Test {
 protected:
  void SetUp() override { platform::forms::App().Reset(); }
  void TearDown() override {
    form_.Unload();
    platform::forms::App().Reset();
  }
  Joined Load(const std::string& file) {
    namespace forms = platform::forms;
    form_.TxTemplate.Text("");
    form_.TxTemplate.starts.clear();
    const int error = forms::Trap(
        [&] { vorpel::LoadLessonText(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/" + file, form_.TxTemplate); });
    forms::Err().Clear();
    EXPECT_EQ(error, 0) << file;
    Joined joined{form_.TxTemplate.Text(), {}};
    const std::vector<size_t>& at = form_.TxTemplate.starts;
    for (size_t i = 0; i < at.size(); ++i)
      joined.lines.push_back(joined.text.substr(at[i], (i + 1 < at.size() ? at[i + 1] : joined.text.size()) - at[i]));
    return joined;
  }
  JoiningForm form_;
};

class LessonTexts : public ScreenTexts {
 protected:
  void SetUp() override {
    ScreenTexts::SetUp();
    std::string error;
    ASSERT_TRUE(ReadPlan(kData + "/tutor/lesson_plan.txt", &plan_, &error)) << error;
  }
  // The texts of sentences the tool listed, each as the plan holds it (one
  // the plan does not hold fails the test).
  std::vector<const TextSpec*> ProseTexts() {
    std::vector<const TextSpec*> texts;
    std::istringstream list(Read(kData + "/tutor/Txt-keys/" + ProseList()));
    for (std::string file; std::getline(list, file);) {
      if (!file.empty() && file.back() == '\r') file.pop_back();
      const TextSpec* spec = nullptr;
      for (const TextSpec& t : plan_.texts)
        if (t.file == file) spec = &t;
      if (spec)
        texts.push_back(spec);
      else
        ADD_FAILURE() << file << " is not in the plan";
    }
    return texts;
  }
  const std::string kData = LESSON_TEXTS_DATA;
  Plan plan_;
};

// A typewriter types a word's signs in the order its drawing needs: the I
// sign before its cluster, the reph after the whole syllable it heads (its
// consonant, nukta and vowel signs), so that no sign drawn after the reph
// covers it.
TEST(TypewriterOrder, ISignFirstAndRephAfterItsSyllable) {
  const unsigned char kRephKey = 0xFF;
  struct Case {
    const char* name;
    std::string iscii, typed;
  };
  const std::vector<Case> cases = {
      {"सर्दी", "\xD7\xCF\xE8\xC4\xDC", std::string("\xD7\xC4\xDC") + char(kRephKey)},
      {"कर्म", "\xB3\xCF\xE8\xCC", std::string("\xB3\xCC") + char(kRephKey)},
      {"पर्वों", "\xC8\xCF\xE8\xD4\xE5\xA2", std::string("\xC8\xD4\xE5") + char(kRephKey) + "\xA2"},
      {"र्दि", "\xCF\xE8\xC4\xDB", std::string("\xDB\xC4") + char(kRephKey)},
      {"सूर्य", "\xD7\xDE\xCF\xE8\xCD", std::string("\xD7\xDE\xCD") + char(kRephKey)},
  };
  for (const Case& c : cases) EXPECT_EQ(lessontexts::TypewriterOrder(c.iscii), c.typed) << c.name;
}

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

// A typewriter text types RA after a letter with the rakar key, whose mark
// goes under the letter: no word of a typewriter text (its keys, each line
// beside the text it types) types a half letter's key before RA's key, which
// prints the half form beside a full RA (प्र as प् र). The words with RA after
// a halant are counted, so that the rule is seen to meet them.
TEST_F(LessonTexts, TypewriterTextsTypeNoHalfLetterBeforeRa) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  int conjuncts = 0, texts = 0;
  for (const TextSpec& t : plan_.texts) {
    if (KeyboardOf(t.course) != "Typewriter") continue;
    ++texts;
    for (const std::string& line : Lines(Read(kData + "/tutor/Txt-keys/" + t.file), t.file)) {
      std::istringstream words(line);
      for (std::string keys; words >> keys;) {
        EXPECT_EQ(typewriterdrawing::HalfLetterBeforeRaAt(engine, keys), std::string::npos)
            << t.file << ": " << keys << " (" << engine.ToUtf8(engine.DisplayToIscii(engine.Type("Typewriter", keys)))
            << ")";
        conjuncts += engine.DisplayToIscii(engine.Type("Typewriter", keys)).find("\xE8\xCF") != std::string::npos;
      }
    }
  }
  EXPECT_GT(texts, 50);
  EXPECT_GT(conjuncts, 20);
}

// The typewriter course's timed tests spell a word as the lessons do: no word
// of them is written without the nukta where the project's Hindi words (the
// vocabulary and the sentences the lessons are written from) write it with
// one (बाज़ार, not बाजार).
TEST_F(LessonTexts, TimedTestsSpellTheNuktaAsTheLessonsDo) {
  const std::string kNukta = "\xE0\xA4\xBC";
  auto hindiWords = [](const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
      // Devanagari is U+0900 to U+097F: E0 A4 xx and E0 A5 xx.
      if (i + 2 < text.size() && text[i] == '\xE0' && (text[i + 1] == '\xA4' || text[i + 1] == '\xA5')) {
        word += text.substr(i, 3);
        i += 2;
        continue;
      }
      if (!word.empty()) words.push_back(word);
      word.clear();
    }
    return words;
  };
  auto bare = [&](std::string w) {
    for (size_t at = w.find(kNukta); at != std::string::npos; at = w.find(kNukta)) w.erase(at, kNukta.size());
    return w;
  };
  std::map<std::string, std::string> withNukta;  // bare form -> the project's spelling
  for (const char* folder : {"/tutor/vocabulary", "/tutor/sentences"})
    for (const auto& e : std::filesystem::directory_iterator(kData + folder)) {
      if (e.path().filename().string().rfind("hi", 0) != 0) continue;
      for (const std::string& w : hindiWords(Read(e.path().string())))
        if (w.find(kNukta) != std::string::npos) withNukta.emplace(bare(w), w);
    }
  ASSERT_GT(withNukta.size(), 100u);
  int texts = 0, words = 0;
  for (const auto& e : std::filesystem::directory_iterator(kData + "/tutor/TestTxt-src/Ty")) {
    ++texts;
    for (const std::string& w : hindiWords(Read(e.path().string()))) {
      ++words;
      const auto it = withNukta.find(w);
      EXPECT_TRUE(it == withNukta.end()) << e.path().filename().string() << ": " << w << " where the lessons write "
                                         << it->second;
    }
  }
  EXPECT_EQ(texts, 8);
  EXPECT_GT(words, 1000);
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
    for (char k : newest) {
      if (left[lesson].find(k) == std::string::npos) {
        EXPECT_NE(keys.find(k), std::string::npos) << lesson << ": no text types " << k;
      }
    }
  }
}

// The texts the tool lists as made of sentences are the project's own
// sentences (data/tutor/sentences), whole: each sentence of a line (up to its
// danda or full stop) is one of them, but for a number opening the line as a
// list's item ("1.", "(1)", "1"); an English line before the full stop is
// taught is one of them without it, joined to the one before it by a
// semicolon as the screen joins the lines. Every course with sentence texts
// has such texts, the typewriter one among them.
TEST_F(LessonTexts, ProseTextsAreTheProjectsSentences) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  auto words = [](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  const std::string danda = engine.ToDisplay("\xEA");
  ASSERT_FALSE(danda.empty());
  // The Hindi sentences word by word in the display code of the texts, and
  // the English ones as written.
  std::set<std::vector<std::string>> hindi;
  std::set<std::string> english;
  // (The paragraphs written for the paragraph drills, a paragraph a line, so
  // too.)
  for (const char* file : {"hi.txt", "hi-paragraphs.txt"}) {
    for (const std::string& line : PlainLines(Read(kData + "/tutor/sentences/" + file))) {
      if (line.empty() || line[0] == '#') continue;
      // A sentence that marks a note ("पिकनिक*") gives it after its danda, on
      // the same line ("* मौसम ठीक रहा तो।"): each is one.
      std::vector<std::string> sentence;
      for (const std::string& w : words(line)) {
        if (w == "*") {
          sentence.push_back(w);
          continue;
        }
        const bool star = w.back() == '*';
        std::string iscii = engine.ToIscii(star ? w.substr(0, w.size() - 1) : w);
        const bool end = !iscii.empty() && iscii.back() == '\xEA';
        if (end) iscii.pop_back();
        sentence.push_back(engine.ToDisplay(iscii) + (star ? "*" : ""));
        if (end) {
          hindi.insert(sentence);
          sentence.clear();
        }
      }
      if (!sentence.empty()) hindi.insert(sentence);
    }
  }
  for (const std::string& line : PlainLines(Read(kData + "/tutor/sentences/en.txt")))
    if (!line.empty() && line[0] != '#') english.insert(line);
  const std::set<std::string> capitalised = CapitalisedWords(kData);
  // The special characters' sentences, each sentence of a line (and the note
  // it may give, "* ...") apart: a text may take any of them; the
  // paragraphs' sentences so too.
  auto englishEnd = [](const std::string& word) { return !word.empty() && std::strchr(".?!", word.back()); };
  size_t special = 0;
  for (const char* file : {"en-special.txt", "en-paragraphs.txt"})
    for (const std::string& line : PlainLines(Read(kData + "/tutor/sentences/" + file))) {
      if (line.empty() || line[0] == '#') continue;
      std::string piece;
      for (const std::string& w : words(line)) {
        piece += (piece.empty() ? "" : " ") + w;
        if (englishEnd(w)) {
          english.insert(piece);
          piece.clear();
        }
      }
      EXPECT_TRUE(piece.empty()) << file << ": \"" << line << "\" ends without a sentence's mark";
      special += std::string(file) == "en-special.txt";
    }
  ASSERT_GT(special, 40u);
  ASSERT_GT(hindi.size(), 50u);
  ASSERT_GT(english.size(), 50u);
  auto item = [](std::string w) {
    if (w.size() > 2 && w.front() == '(' && w.back() == ')') w = w.substr(1, w.size() - 2);
    if (w.size() > 1 && w.back() == '.') w.pop_back();
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  std::set<std::string> courses;
  for (const TextSpec* spec : ProseTexts()) {
    const std::string& file = spec->file;
    courses.insert(spec->course);
    // (The Hindi special characters' sentences are checked below.)
    if (!KeyboardOf(spec->course).empty() && !Plan::MainOf(spec->course).empty()) continue;
    const bool isEnglish = KeyboardOf(spec->course).empty();
    // Before the English course teaches the full stop, a line is one
    // sentence without it.
    const bool englishStop = plan_.Allowed(spec->course, spec->code).count('.') > 0;
    if (isEnglish && !englishStop) {
      // No key ends a sentence: as the screen joins it, the text is one
      // sentence, a paragraph written as one, or the project's sentences
      // without their full stop joined by semicolons, each after the first
      // as it stands there (AfterSemicolon).
      std::string joined = Load(file).text;
      while (!joined.empty() && joined.back() == ' ') joined.pop_back();
      std::set<std::string> opening, after;
      for (const std::string& e : english)
        if (e.back() == '.') {
          opening.insert(e.substr(0, e.size() - 1));
          after.insert(AfterSemicolon(e.substr(0, e.size() - 1), capitalised));
        }
      std::function<bool(size_t, bool)> sentences = [&](size_t from, bool first) {
        for (size_t end = joined.find("; ", from);; end = joined.find("; ", end + 1)) {
          const std::string piece = joined.substr(from, end == std::string::npos ? std::string::npos : end - from);
          if ((first ? opening : after).count(piece) && (end == std::string::npos || sentences(end + 2, false))) return true;
          if (end == std::string::npos) return false;
        }
      };
      EXPECT_TRUE(sentences(0, true)) << file << ": \"" << joined << "\" is none of the project's sentences joined";
      continue;
    }
    for (const std::string& line : Lines(Read(kData + "/tutor/Txt/" + file), file)) {
      std::vector<std::string> lineWords = words(line);
      if (!lineWords.empty() && item(lineWords.front())) lineWords.erase(lineWords.begin());
      std::vector<std::string> sentence;
      for (size_t w = 0; w < lineWords.size(); ++w) {
        std::string word = lineWords[w];
        sentence.push_back(word);
        const std::string end = isEnglish ? "." : danda;
        const bool ends = isEnglish ? englishEnd(word)
                                    : word.size() > end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
        if (!ends && w + 1 < lineWords.size()) continue;
        if (isEnglish) {
          std::string joined;
          for (const std::string& x : sentence) joined += (joined.empty() ? "" : " ") + x;
          EXPECT_TRUE(english.count(joined)) << file << ": \"" << joined << "\" is none of the project's sentences";
        } else {
          std::string& last = sentence.back();
          if (ends) last.resize(last.size() - danda.size());
          EXPECT_TRUE(hindi.count(sentence)) << file << ": a sentence that is none of the project's in: " << line;
        }
        EXPECT_TRUE(ends) << file << ": a sentence without its mark in: " << line;
        sentence.clear();
      }
    }
  }
  EXPECT_EQ(courses, (std::set<std::string>{"Inscript", "Typewriter", "English", "EnglishSpecial", "InscriptSpecial",
                                            "TypewriterSpecial"}));
}

// Every exercise of sentences or a paragraph of the Hindi special-character
// courses is sentences written for their signs (sentences/hi-special.txt) or
// the paragraph written for it (hi-paragraphs.txt),
// read from the committed text as the tool reads it (in the script code):
// the tool lists it as sentences; each of its lines ends with a sentence's
// mark (the danda, or "?" after a question); each sentence is one of those
// written, given once; a note ("* ...", written after its sentence) stands
// on a line after the line of the word that marks it, and every word marked
// has its note; every word is of the Hindi vocabulary; and the text types
// each sign of its lesson three times at least (the Inscript signs counted
// in its text, the typewriter's in the keys that type it).
TEST_F(LessonTexts, HindiSpecialSentenceTextsAreSentencesWrittenForThem) {
  constexpr size_t kSeveral = 3;
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  // Unicode in the script code (Devanagari in ISCII, digits in ASCII).
  auto script = [&](const std::string& utf8) {
    std::string out, run;
    for (char c : utf8 + '\0') {
      if (static_cast<unsigned char>(c) >= 0x80) {
        run += c;
        continue;
      }
      if (!run.empty()) out += engine.ToIscii(run);
      run.clear();
      if (c) out += c;
    }
    return out;
  };
  std::set<std::string> written;
  for (const std::string& line : PlainLines(Read(kData + "/tutor/sentences/hi-special.txt"))) {
    if (line.empty() || line[0] == '#') continue;
    const std::string cut = "\u0964 * ";
    const size_t at = line.find(cut);
    written.insert(script(line.substr(0, at == std::string::npos ? line.size() : at + 3)));
    if (at != std::string::npos) written.insert("* " + script(line.substr(at + cut.size())));
  }
  // (And the paragraphs written for the paragraph drills, each sentence and
  // note apart.)
  std::vector<Paragraph> paragraphs;
  ASSERT_TRUE(ReadParagraphs(kData + "/tutor/sentences/hi-paragraphs.txt", true, &paragraphs));
  for (const Paragraph& p : paragraphs)
    for (const std::string& sentence : p.sentences) written.insert(script(sentence));
  ASSERT_GT(written.size(), 100u);
  std::set<std::string> vocabulary;
  for (const char* file : {"hi-everyday.txt", "hi-from-en.txt", "hi-signs.txt"})
    for (std::string line : PlainLines(Read(kData + "/tutor/vocabulary/" + file))) {
      line = line.substr(0, line.find('\t'));
      if (!line.empty() && line[0] != '#') vocabulary.insert(engine.ToIscii(line));
    }
  std::set<std::string> prose;
  for (const TextSpec* spec : ProseTexts()) prose.insert(spec->file);
  int texts = 0;
  for (const TextSpec& t : plan_.texts) {
    const bool sentences = t.kind == "sentences" || t.kind == "paragraph";
    if (KeyboardOf(t.course).empty() || Plan::MainOf(t.course).empty() || !sentences) continue;
    ++texts;
    EXPECT_TRUE(prose.count(t.file)) << t.file << " is not listed as sentences";
    std::set<std::string> given;
    bool marked = false;  // a word marked since the last note
    for (std::string line : Lines(Read(kData + "/tutor/Txt/" + t.file), t.file)) {
      line = engine.DisplayToIscii(line);
      for (char& c : line)  // the digits as written
        if (static_cast<unsigned char>(c) >= 0xF1 && static_cast<unsigned char>(c) <= 0xFA)
          c = static_cast<char>('0' + (static_cast<unsigned char>(c) - 0xF1));
      std::vector<std::string> lineWords;
      std::istringstream in(line);
      for (std::string w; in >> w;) lineWords.push_back(w);
      ASSERT_FALSE(lineWords.empty()) << t.file;
      if (lineWords[0] == "*") {
        EXPECT_TRUE(marked) << t.file << ": a note that no word of a line before it marks";
        marked = false;
      }
      std::string sentence;
      for (const std::string& w : lineWords) {
        sentence += (sentence.empty() ? "" : " ") + w;
        marked = marked || (w.size() > 1 && w.back() == '*');  // (not the note's own mark)
        for (const std::string& part : WordsOf(w))
          EXPECT_TRUE(vocabulary.count(part)) << t.file << ": \"" << engine.ToUtf8(part)
                                              << "\" is no word of the vocabulary";
        if (w.back() != '\xEA' && w.back() != '?') continue;
        EXPECT_TRUE(written.count(sentence))
            << t.file << ": a sentence that is none written for the special characters in: " << engine.ToUtf8(line);
        EXPECT_TRUE(given.insert(sentence).second) << t.file << ": a sentence given twice in: " << engine.ToUtf8(line);
        sentence.clear();
      }
      EXPECT_TRUE(sentence.empty()) << t.file << ": a line that does not end with its sentence's mark: "
                                    << engine.ToUtf8(line);
    }
    EXPECT_FALSE(marked) << t.file << ": a word marked with \"*\" and no note after it";
    const std::string typed = Read(kData + "/tutor/" + (t.course == "InscriptSpecial" ? "Txt/" : "Txt-keys/") + t.file);
    for (char k : plan_.Newest(t.course, t.code))
      EXPECT_GE(static_cast<size_t>(std::count(typed.begin(), typed.end(), k)), kSeveral) << t.file << ": " << k;
  }
  EXPECT_EQ(texts, 12) << "the Inscript and typewriter special characters' exercises of sentences";
}

// The Hindi vocabulary's compounds (माता-पिता), which a hyphen may join.
std::vector<std::string> HindiCompounds(const std::string& data) {
  std::vector<std::string> out;
  for (const char* file : {"hi-everyday.txt", "hi-from-en.txt"})
    for (std::string line : PlainLines(Read(data + "/tutor/vocabulary/" + file))) {
      line = line.substr(0, line.find('\t'));
      if (!line.empty() && line[0] != '#' && line.find('-') != std::string::npos) out.push_back(line);
    }
  return out;
}

// The Hindi vocabulary's words in ISCII (for the words that inflect for
// gender).
std::set<std::string> HindiVocabulary(suiteengine::Engine& engine, const std::string& data) {
  std::set<std::string> out;
  for (const char* file : {"hi-everyday.txt", "hi-from-en.txt", "hi-signs.txt"})
    for (std::string line : PlainLines(Read(data + "/tutor/vocabulary/" + file))) {
      line = line.substr(0, line.find('\t'));
      if (!line.empty() && line[0] != '#' && line.find('-') == std::string::npos) out.insert(engine.ToIscii(line));
    }
  return out;
}

// Every committed text reads as a reader meets signs and digits
// (reader_rules.h): none glued to a word, none alone, brackets closed, a
// danda or a full stop only ending the sentences of a text of sentences (one
// the tool lists as made of the prose), and a word list repeats no word more
// than its length needs. The Hindi texts are read in the script code, from
// their display code (the typewriter's key-practice texts through their keys).
TEST_F(LessonTexts, EveryTextHoldsSignsAndDigitsWhereAReaderMeetsThem) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  std::set<std::string> prose;
  std::istringstream list(Read(kData + "/tutor/Txt-keys/" + ProseList()));
  for (std::string file; std::getline(list, file);) {
    if (!file.empty() && file.back() == '\r') file.pop_back();
    prose.insert(file);
  }
  const HindiSigns hindiSigns([&](const std::string& w) { return engine.ToIscii(w); }, HindiCompounds(kData),
                              HindiVocabulary(engine, kData));
  int read = 0;
  for (const TextSpec& t : plan_.texts) {
    std::vector<std::string> lines = Lines(Read(kData + "/tutor/Txt/" + t.file), t.file);
    const std::string keyboard = KeyboardOf(t.course);
    if (!keyboard.empty()) {
      const std::vector<std::string> keys = Lines(Read(kData + "/tutor/Txt-keys/" + t.file), t.file);
      ASSERT_EQ(keys.size(), lines.size()) << t.file;
      for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = engine.DisplayToIscii(HoldsTypewriterCode(t.course, t.kind) ? engine.Type(keyboard, keys[i]) : lines[i]);
    }
    const bool sentences = prose.count(t.file) > 0;
    std::vector<ReaderFault> faults = ReaderFaults(lines, sentences);
    const std::vector<ReaderFault> hindi = hindiSigns.Faults(lines, sentences);
    faults.insert(faults.end(), hindi.begin(), hindi.end());
    if (!sentences) {
      const std::vector<ReaderFault> repeats = RepeatFaults(lines);
      faults.insert(faults.end(), repeats.begin(), repeats.end());
    }
    for (const ReaderFault& f : faults) ADD_FAILURE() << t.file << ": \"" << f.word << "\": " << f.reason;
    ++read;
  }
  EXPECT_EQ(read, static_cast<int>(plan_.texts.size()));
}

// No text of sentences gives the same sentence twice, nor two sentences that
// nearly repeat one another (NearRepeat, one rule for English and Hindi):
// every text the tool lists as made of sentences, English, Hindi and the
// special characters' alike, each read as its sentences (SentencesOf), in
// the script code for the Hindi ones.
TEST_F(LessonTexts, NoTextGivesASentenceTwiceOrNearlyTwice) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  std::map<std::string, int> read;  // by course
  for (const TextSpec* spec : ProseTexts()) {
    const std::string& file = spec->file;
    std::vector<std::string> lines = Lines(Read(kData + "/tutor/Txt/" + file), file);
    if (!KeyboardOf(spec->course).empty())
      for (std::string& line : lines) line = engine.DisplayToIscii(line);
    const std::vector<std::vector<std::string>> sentences = SentencesOf(lines);
    EXPECT_GE(sentences.size(), lines.size()) << file;
    for (const ReaderFault& f : SentenceRepeats(lines)) ADD_FAILURE() << file << ": \"" << f.word << "\": " << f.reason;
    // (The same rule pair by pair, whichever comes first.)
    for (size_t a = 0; a < sentences.size(); ++a)
      for (size_t b = a + 1; b < sentences.size(); ++b)
        EXPECT_FALSE(NearRepeat(sentences[b], sentences[a])) << file << ": sentences " << a + 1 << " and " << b + 1;
    ++read[spec->course];
  }
  int all = 0;
  for (const char* course : {"English", "EnglishSpecial", "Inscript", "Typewriter"}) {
    EXPECT_GE(read[course], 3) << course << ": its texts of sentences";
    all += read[course];
  }
  EXPECT_GT(all, 50) << "the texts of sentences of the four courses";
  EXPECT_GT(read["English"] + read["EnglishSpecial"], 30) << "the English texts of sentences";
}

// Two texts of sentences of one lesson read as two texts, not one twice:
// of a later one's sentences, at most a third are sentences an earlier text
// of the lesson gave or nearly repeat one (NearRepeat), in English and both
// Hindi courses. (A key practice
// takes the fewest lines that type its keys, whichever texts gave them.)
TEST_F(LessonTexts, ALessonsTextsOfSentencesGiveMostlyOtherSentences) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  std::map<std::string, std::set<std::vector<std::string>>> given;  // by course and lesson
  int later = 0;
  for (const TextSpec* spec : ProseTexts()) {
    if (spec->kind == "practice" ||
        (spec->course != "English" && spec->course != "Inscript" && spec->course != "Typewriter"))
      continue;
    std::vector<std::string> lines = Lines(Read(kData + "/tutor/Txt/" + spec->file), spec->file);
    if (!KeyboardOf(spec->course).empty())
      for (std::string& line : lines) line = engine.DisplayToIscii(line);
    std::set<std::vector<std::string>>& earlier = given[spec->course + " " + spec->code.substr(0, 2)];
    const std::vector<std::vector<std::string>> sentences = SentencesOf(lines);
    // (A sentence that nearly repeats one given before reads as given again.)
    const size_t again = static_cast<size_t>(std::count_if(sentences.begin(), sentences.end(), [&](const auto& s) {
      return std::any_of(earlier.begin(), earlier.end(), [&](const auto& e) { return NearRepeat(s, e); });
    }));
    if (!earlier.empty()) {
      ++later;
      EXPECT_LE(again * 3, sentences.size()) << spec->file << ": " << again << " of its " << sentences.size()
                                             << " sentences are an earlier text's of its lesson";
    }
    earlier.insert(sentences.begin(), sentences.end());
  }
  EXPECT_GE(later, 8) << "texts of sentences after another of their lesson";
}

// Whether the screen runs two sentences together where it joins the line
// before to the line after (both in the script code: ASCII, Hindi as ISCII).
// A sentence ends with . ? ! or the danda (a closing bracket or quote may
// follow). Each line of a text of sentences opens a sentence or carries one
// on: after a line that ends on a mark that joins clauses (, ; :) a line
// carries it on, but one whose first word has a capital its word is not
// written with (a new sentence spliced on: "useful; He likes") opens a new
// one; after a line that ends on a word, a Hindi line, and an English line
// that opens with a capital or a digit, open a new one ("races, Mum said"
// then "Mum is glad"). Two sentences run together where a line that ends
// without a sentence's end is joined to a line that opens a new one.
bool RunTogether(const std::string& before, const std::string& after, bool hindi, const std::set<std::string>& capitalised) {
  const size_t last = before.find_last_not_of(' '), first = after.find_first_not_of(' ');
  if (last == std::string::npos || first == std::string::npos) return false;
  size_t end = last + 1;
  while (end > 1 && std::strchr(")]}\"'", before[end - 1])) --end;
  const char mark = before[end - 1];
  if (mark == '\xEA' || std::strchr(".?!", mark)) return false;
  const bool clause = std::strchr(",;:", mark) != nullptr;
  if (hindi) return !clause;
  std::string word = after.substr(first, after.find(' ', first) - first);
  while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
  const unsigned char opening = static_cast<unsigned char>(after[first]);
  if (clause) return std::isupper(opening) && !capitalised.count(word);
  return std::isupper(opening) || std::isdigit(opening);
}

TEST(RunTogether, ALineWithoutASentencesEndRunsIntoTheSentenceTheNextOpens) {
  const std::set<std::string> capitalised = CapitalisedWords(LESSON_TEXTS_DATA);
  ASSERT_TRUE(capitalised.count("Mum") && capitalised.count("Zurich") && capitalised.count("I"));
  struct Case {
    const char *before, *after;
    bool hindi, together;
  } cases[] = {
      // The drills as they ran on.
      {"Village kids had races, Mum said ", "Mum is glad she lives here", false, true},
      {"My aunt lives in Zurich ", "Zurich is very cold in winter", false, true},
      {"Rulers are useful ", "He likes Chile; I like Fiji ", false, true},
      {"Dad drove 612 miles in 2 days ", "12 kites fly", false, true},
      // A sentence spliced on after a clause's mark.
      {"Rulers are useful; ", "He likes Chile", false, true},
      {"Rulers are useful, ", "Rice salads are fresh", false, true},
      // Ended, or carried on.
      {"Our class has music on Monday. ", "Six xylophones stand in a row", false, false},
      {"Why is the sky blue? ", "Light scatters", false, false},
      {"We know that (it is 12.) ", "Then we go", false, false},
      {"village life is calm; ", "vehicles are rare here", false, false},
      {"Mum lived here as a girl; ", "Mum is glad", false, false},
      {"he said Fiji is far, ", "I like Fiji", false, false},
      {"the nests sit high ", "in the trees", false, false},
      {"", "Anything", false, false},
      // Hindi: no capitals; a line opens a sentence or carries one on after a comma.
      {"\xD7\xDA\xCC\xC2 ", "\xD7\xDA\xCC\xC2", true, true},
      {"\xD7\xDA\xCC\xC2\xEA ", "\xD7\xDA\xCC\xC2", true, false},
      {"\xD7\xDA\xCC\xC2, ", "\xD7\xDA\xCC\xC2", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunTogether(c.before, c.after, c.hindi, capitalised), c.together) << "\"" << c.before << "\" + \"" << c.after << "\"";
}

// No text of sentences of any course runs two sentences together as the
// screen that shows it joins its lines (RunTogether), over every join of
// every such text of every lesson; the other texts are word lists, whose
// readings say why.
TEST_F(LessonTexts, NoTextRunsTwoSentencesTogetherWhereTheScreenJoinsItsLines) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  const std::set<std::string> capitalised = CapitalisedWords(kData);
  std::set<std::string> prose;
  for (const std::string& file : PlainLines(Read(kData + "/tutor/Txt-keys/" + ProseList()))) prose.insert(file);
  std::map<std::string, int> texts;
  int joins = 0;
  for (const TextSpec& t : plan_.texts) {
    if (!prose.count(t.file)) continue;
    const bool hindi = !KeyboardOf(t.course).empty();
    Joined joined = Load(t.file);
    ASSERT_GT(joined.lines.size(), 0u) << t.file;
    if (hindi)
      for (std::string& line : joined.lines) line = engine.DisplayToIscii(line);
    ++texts[t.course];
    for (size_t i = 0; i + 1 < joined.lines.size(); ++i, ++joins)
      EXPECT_FALSE(RunTogether(joined.lines[i], joined.lines[i + 1], hindi, capitalised))
          << t.file << " runs line " << i + 1 << " into line " << i + 2 << ": \"" << joined.lines[i] << "\" + \""
          << joined.lines[i + 1] << "\"";
  }
  for (const char* course : {"English", "EnglishSpecial", "Inscript", "Typewriter"}) EXPECT_GE(texts[course], 3) << course;
  EXPECT_GT(joins, 400);
}

// A text the plan calls a paragraph is a whole paragraph written for the
// project (sentences/en-paragraphs.txt, hi-paragraphs.txt, read by the tool's
// own reader), its sentences in their order as the screen joins its lines,
// and each paragraph written is given by one drill. A drill is none only
// where its lesson's keys write none: a word list where they type no
// sentence (the keypad no letter, the English keys before the capitals no
// capital to open one, the Hindi keys no danda to end one); the project's
// sentences drawn where no paragraph written is typed with its keys alone
// and types each of its new keys three times (before the full stop no key
// ends a sentence: a paragraph of one sentence, whose capitals are its
// opening and its names). Its reading's header says which, and why.
class ParagraphTexts : public ScreenTexts {};

TEST_F(ParagraphTexts, EachIsAWholeParagraphWhereItsKeysWriteOne) {
  constexpr size_t kSeveral = 3;
  const std::string data = LESSON_TEXTS_DATA;
  Plan plan;
  std::string error;
  ASSERT_TRUE(ReadPlan(data + "/tutor/lesson_plan.txt", &plan, &error)) << error;
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  // The paragraphs written, English and Hindi, each as its sentences' words
  // in the script code, and how many drills give each.
  std::map<bool, std::vector<Paragraph>> source;
  std::map<bool, std::vector<std::vector<std::vector<std::string>>>> written;
  std::map<bool, std::vector<int>> given;
  for (const bool hindi : {false, true}) {
    const std::string path = data + "/tutor/sentences/" + (hindi ? "hi" : "en") + "-paragraphs.txt";
    ASSERT_TRUE(ReadParagraphs(path, hindi, &source[hindi])) << path;
    for (const Paragraph& p : source[hindi]) {
      std::vector<std::string> script;
      for (const std::string& s : p.sentences)
        script.push_back(ConvertRuns(s, 0x80, [&](const std::string& run) { return engine.ToIscii(run); }));
      written[hindi].push_back(SentencesOf(script));
    }
    given[hindi].assign(source[hindi].size(), 0);
  }
  ASSERT_GE(source[false].size(), 16u);
  std::set<std::string> prose;
  std::istringstream list(Read(data + "/tutor/Txt-keys/" + ProseList()));
  for (std::string file; std::getline(list, file);) prose.insert(file.substr(0, file.find('\r')));
  int drills = 0;
  for (const TextSpec& t : plan.texts) {
    if (t.kind != "paragraph") continue;
    ++drills;
    const std::string keyboard = KeyboardOf(t.course);
    const bool hindi = !keyboard.empty();
    // The text as the screen joins it: its sentences are those its marks
    // end, not its lines.
    std::string joined = Load(t.file).text;
    if (hindi) joined = engine.DisplayToIscii(joined);
    const std::vector<std::string> lines = {joined};
    const std::string reading = Read(data + "/tutor/Txt-unicode/" + t.course + ".txt");
    const size_t at = reading.find("== " + t.file + " (paragraph): ");
    ASSERT_NE(at, std::string::npos) << t.file << " has no header";
    const std::string header = reading.substr(at, reading.find('\n', at) - at);
    const size_t why = header.find("; no paragraph: ");
    const auto& paragraphs = written[hindi];
    const auto found = std::find(paragraphs.begin(), paragraphs.end(), SentencesOf(lines));
    if (found != paragraphs.end()) {
      ++given[hindi][static_cast<size_t>(found - paragraphs.begin())];
      EXPECT_EQ(why, std::string::npos) << header;
      continue;
    }
    EXPECT_TRUE(why != std::string::npos && header.size() > why + 20) << t.file << ": no paragraph, and its header says not why";
    const std::set<char> allowed = plan.Allowed(t.course, t.code);
    if (!prose.count(t.file)) {
      // A word list: no key of its lesson types what a sentence needs.
      bool none = true;
      for (char k : allowed) {
        if (t.course == "NumPad") none = none && !std::isalpha(static_cast<unsigned char>(k));
        else if (!hindi) none = none && !std::isupper(static_cast<unsigned char>(k));
        else none = none && engine.DisplayToIscii(engine.Type(keyboard, std::string(1, k))).find('\xEA') == std::string::npos;
      }
      EXPECT_TRUE(none) << t.file << " is a word list, where the keys of " << t.code << " type sentences";
      continue;
    }
    // The project's sentences drawn: no English paragraph written is typed
    // with the keys of its lesson (before the full stop is taught, one of a
    // single sentence, without its full stop) and types each new key several
    // times (before the full stop, each but the capitals). (Each Hindi
    // paragraph written is given by a drill, below.)
    if (hindi) continue;
    const std::string newest = plan.Newest(t.course, t.code);
    const bool stop = allowed.count('.') > 0;
    for (const Paragraph& p : source[false]) {
      if (!stop && p.sentences.size() != 1) continue;
      std::string typed;
      for (std::string s : p.sentences) {
        if (!stop && s.back() == '.') s.pop_back();
        typed += s;
      }
      std::erase(typed, ' ');
      const bool within = std::all_of(typed.begin(), typed.end(), [&](char c) { return allowed.count(c) > 0; });
      const bool several = std::all_of(newest.begin(), newest.end(), [&](char k) {
        return (!stop && std::isupper(static_cast<unsigned char>(k))) ||
               static_cast<size_t>(std::count(typed.begin(), typed.end(), k)) >= kSeveral;
      });
      EXPECT_FALSE(within && several) << t.file << " draws sentences, where this paragraph is typed with its keys: " << p.line;
    }
  }
  EXPECT_GE(drills, 30);
  for (const bool hindi : {false, true})
    for (size_t i = 0; i < given[hindi].size(); ++i)
      EXPECT_EQ(given[hindi][i], 1) << given[hindi][i] << " drills give the paragraph " << source[hindi][i].line;
}

// A Hindi sign stands only where a writer puts it (hindi_signs.h): each
// case is a line as a text may hold it, with the first fault the check must
// give ("" where a writer would write it so). The refused lines are the
// placements the texts once held.
TEST(HindiSignRules, ASignStandsOnlyInAWritersForm) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  const HindiSigns signs([&](const std::string& w) { return engine.ToIscii(w); }, HindiCompounds(LESSON_TEXTS_DATA),
                         HindiVocabulary(engine, LESSON_TEXTS_DATA));
  struct Case {
    const char* line;  // UTF-8
    bool sentences;
    const char* fault;
  } cases[] = {
      {"नमस्ते! वाह! कहाँ? क्यों?", false, ""},
      {"समय: 10:30 फल: आम", false, ""},
      {"फल: आम; रंग: लाल", false, ""},
      {"पुस्तक (किताब) [हँसकर] (12) [3] {2,4,6}", false, ""},
      {"फल & सब्ज़ी आलू @ 40 \\पाठ\\गणित माता-पिता", false, ""},
      {"तुम कहाँ जा रहे हो?", true, ""},
      {"कभी! नियमावली!", false, "a \"!\" after a word that calls or exclaims nothing (वाह!)"},
      {"धारा? पत्ते?", false, "a \"?\" after no question word (कहाँ?)"},
      {"तुम घर जा रहे हो?", true, "a \"?\" after no question word (कहाँ?)"},
      {"नए: बटन", false, "a \":\" that introduces nothing (समय: 10:30, फल: आम)"},
      {"आम फल:", false, "a \":\" that introduces nothing (समय: 10:30, फल: आम)"},
      {"बटन मिलजुलकर; डिब्बे;", false, "a \";\" before no next group of a list (फल: आम; रंग: लाल)"},
      {"(किरदार) (अक्षर)", false, "round brackets round a word that glosses none before it (पुस्तक (किताब))"},
      {"[तार] [ऊँची]", false, "square brackets round a word that is no direction of a play ([हँसकर])"},
      {"{नगर} {हरे}", false, "braces round a word (they hold a set of numbers: {2,4,6})"},
      {"हरा & भरा", false, "an \"&\" that joins no shop's board or heading (फल & सब्ज़ी)"},
      {"खेल & कूद", false, "an \"&\" that joins no shop's board or heading (फल & सब्ज़ी)"},
      {"तापमान @ 40", false, "a rate of what is no goods (आलू @ 40)"},
      {"\\रख\\पुलिस", false, "a path of no folder and what it holds (\\पाठ\\गणित)"},
      {"बाग-किताब", false, "a hyphen between words that are no compound of the vocabulary (माता-पिता)"},
      {"आम* पानी सेब* | * मौसम के फल", false, ""},
      {"कहानी \"पतंग\" कविता 'बादल'", false, ""},
      // A word list gives commas only in a list of like things.
      {"कमरे चाचा, चाची, मामा धीरे आम, केला, सेब", false, ""},
      {"हो, मेरी, गरम चमक", false, "a comma in a word list between no like things (rice, eggs, cheese; मामा, मामी, नाना)"},
      {"मामा, आम", false, "a comma in a word list between no like things (rice, eggs, cheese; मामा, मामी, नाना)"},
      // Nor do two words side by side read as a phrase with a slip of gender:
      // a word that inflects before a noun, a verb's participle after it;
      // two nouns, or a noun and the postposition after it, are none.
      {"कमरे अच्छी चाचा, चाची, मामा", false, "words side by side that read as a phrase with a slip of gender (अच्छी चाचा, मामा गाती)"},
      {"अच्छा चाची", false, "words side by side that read as a phrase with a slip of gender (अच्छी चाचा, मामा गाती)"},
      {"चाचा, चाची, मामा गाती", false, "words side by side that read as a phrase with a slip of gender (अच्छी चाचा, मामा गाती)"},
      {"चाची गाता", false, "words side by side that read as a phrase with a slip of gender (अच्छी चाचा, मामा गाती)"},
      {"मामा गाते", false, ""},
      {"चाची गाती", false, ""},
      {"चाचा चाची गाय के", false, ""},
      {"अच्छी चाची अच्छा सेब कमरे चाचा", false, ""},
      {"हम घर गए, फिर सो गए।", true, ""},
      {"\"बनावटी\" \"रहते\"", false, "quotes round a word that is no title after what it names (कहानी \"पतंग\")"},
      {"'पाठ' 'बनाना'", false, "quotes round a word that is no title after what it names (कहानी \"पतंग\")"},
      {"नीचे* फल* | * मौसम के फल", false, "a \"*\" after a word its note does not name (आम*)"},
      {"आम* सेब* | * पुरानी दशा लड्डू", false, "a note that says nothing of what its stars mark (* मौसम के फल)"},
      // In sentences a note tells more of the word it follows.
      {"रविवार को हम पिकनिक* पर जाएँगे। | * मौसम ठीक रहा तो।", true, ""},
      {"दुकान के बोर्ड पर लिखा है फल & सब्ज़ी।", true, ""},
      {"आज बाज़ार में आम @ 40 रुपये किलो थे।", true, ""},
  };
  for (const Case& c : cases) {
    // Lines apart by " | ", each word in the script code.
    std::vector<std::string> lines(1);
    std::istringstream in(c.line);
    for (std::string w; in >> w;) {
      if (w == "|") {
        lines.emplace_back();
        continue;
      }
      const bool hindi = std::any_of(w.begin(), w.end(), [](char x) { return static_cast<unsigned char>(x) >= 0x80; });
      lines.back() += (lines.back().empty() ? "" : " ") + (hindi ? engine.ToIscii(w) : w);
    }
    const std::vector<ReaderFault> faults = signs.Faults(lines, c.sentences);
    EXPECT_EQ(faults.empty() ? std::string() : faults[0].reason, c.fault) << c.line;
  }
}

// Every Hindi exercise types each new key of its lesson (and each sign it
// practises) several times: 3 at least, counted in the keys that type its
// text (the Inscript special characters in its text). The table the tool
// writes (Txt-unicode/new_keys.md) gives each count as counted here, and
// where one is below 3 it says why (the letter the key types and what holds
// it: no word the text may take, or a danda that ends a sentence in a word
// list); the tool refuses a text below it where its words or sentences allow.
TEST_F(LessonTexts, EveryHindiExerciseTypesItsNewKeysSeveralTimes) {
  constexpr size_t kSeveral = 3;
  // The table's rows by text: the cell of the keys.
  std::map<std::string, std::string> rows;
  for (const std::string& line : PlainLines(Read(kData + "/tutor/Txt-unicode/new_keys.md"))) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| text", 0) == 0 || line.rfind("| ---", 0) == 0) continue;
    const size_t fileEnd = line.find(" | ", 2), kindEnd = line.find(" | ", fileEnd + 3);
    ASSERT_NE(kindEnd, std::string::npos) << line;
    std::string cell = line.substr(kindEnd + 3);
    ASSERT_GE(cell.size(), 2u) << line;
    cell.resize(cell.size() - 2);  // " |"
    rows[line.substr(2, fileEnd - 2)] = cell;
  }
  int pairs = 0, explained = 0;
  for (const TextSpec& t : plan_.texts) {
    if (KeyboardOf(t.course).empty()) continue;
    std::string wanted = plan_.Newest(t.course, t.code);
    for (char c : plan_.SignsOf(t.course, t.code))
      if (wanted.find(c) == std::string::npos) wanted += c;
    if (wanted.empty()) continue;
    ASSERT_TRUE(rows.count(t.file)) << t.file << " has no row in new_keys.md";
    const std::string typed = Read(kData + "/tutor/" + (t.course == "InscriptSpecial" ? "Txt/" : "Txt-keys/") + t.file);
    // The cell: each key, its count and a reason in brackets, joined by ", ".
    const std::string& cell = rows[t.file];
    size_t at = 0;
    for (char k : wanted) {
      const std::string key = k == '|' ? "\\|" : std::string(1, k);
      ASSERT_EQ(cell.compare(at, key.size() + 1, key + " "), 0) << t.file << ": the row does not name " << k << ": " << cell;
      at += key.size() + 1;
      const size_t digits = cell.find_first_not_of("0123456789", at);
      const size_t n = std::stoul(cell.substr(at, digits - at));
      at = digits == std::string::npos ? cell.size() : digits;
      EXPECT_EQ(n, static_cast<size_t>(std::count(typed.begin(), typed.end(), k))) << t.file << ": " << k;
      std::string why;
      if (cell.compare(at, 2, " (") == 0) {
        // The reason ends on the bracket before the next key (it may name
        // a bracket itself).
        size_t close = cell.find("), ", at);
        if (close == std::string::npos) close = cell.back() == ')' ? cell.size() - 1 : std::string::npos;
        ASSERT_NE(close, std::string::npos) << cell;
        why = cell.substr(at + 2, close - at - 2);
        at = close + 1;
      }
      if (cell.compare(at, 2, ", ") == 0) at += 2;
      ++pairs;
      if (n >= kSeveral) {
        EXPECT_TRUE(why.empty()) << t.file << ": " << k << " is typed enough and has a reason: " << why;
        continue;
      }
      EXPECT_FALSE(why.empty()) << t.file << ": " << k << " is typed " << n << " times, with no reason why";
      ++explained;
    }
    EXPECT_EQ(at, cell.size()) << t.file << ": more in the row than its keys: " << cell;
  }
  EXPECT_GT(pairs, 400) << "the Hindi courses' texts and keys";
  EXPECT_LT(explained * 4, pairs) << "most keys are typed several times";
}

// A special-character exercise of a main course holds each sign the plan
// gives it (English 11.3 "Special Characters"), and only it uses them.
TEST_F(LessonTexts, ASpecialCharacterExerciseHoldsItsSigns) {
  ASSERT_FALSE(plan_.signs.empty());
  for (const auto& [exercise, signs] : plan_.signs) {
    int texts = 0;
    for (const TextSpec& t : plan_.texts) {
      const std::string text = Read(kData + "/tutor/Txt/" + t.file);
      if (t.course == exercise.first && t.code == exercise.second) {
        ++texts;
        for (char sign : signs) EXPECT_NE(text.find(sign), std::string::npos) << t.file << " holds no " << sign;
      } else if (t.course == exercise.first && t.course == "English") {
        for (char sign : signs) {
          if (sign == '.' || sign == ',') continue;
          EXPECT_EQ(text.find(sign), std::string::npos) << t.file << " holds " << sign << ", which " << exercise.second
                                                        << " alone practises";
        }
      }
    }
    EXPECT_EQ(texts, 1) << exercise.first << " " << exercise.second;
  }
}

}  // namespace
}  // namespace lessontexts
