// Shipped lessons of each course typed as learners type them, slips and
// corrections included, through the real text loader and the screen's own key
// path; the figures of every row follow one rule:
//
//   What the box shows is lined up with the template unit by unit. Each slip
//   costs one error: a wrong key, a key left out, a key too many (each of a
//   burst of them); a slip corrected with Backspace still costs one
//   (Backspace takes no error back), and the word goes on in step; a right
//   letter deleted and typed again costs nothing. Units: the template's units
//   typed, each unit typed too many and each slip corrected. Words: one for
//   every blank of the template the typing reaches. Accuracy: (units -
//   errors) / units in percent, halves to the even value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exercise_code.h"
#include "keyboards.h"
#include "suite_engine.h"
#include "typing_fixture.h"

namespace vorpel {
namespace {

struct Lesson {
  const char* file;  // below Txt/
  int16_t layout;
  bool help;  // a help drill: the keyboard and hands shown, the staged path
};
// The lessons typed: of each course, texts of a kind its lesson plan writes,
// the one midway through the course's texts of that kind, or where it has
// no word for the slips (below), the first after it that has, then those
// before it.
struct Planned {
  const char* course;  // in the lesson plan
  const char* kind;
  int16_t layout;
  bool help;
};
const Planned kLessons[] = {
    {"Inscript", "words", kLayoutInscript, false},
    {"Typewriter", "words", kLayoutTypewriter, false},
    {"English", "words", kLayoutEnglish, false},
    {"Inscript", "joined", kLayoutInscript, true},  // a help drill
};

int16_t RuleAccuracy(int units, int errors) {
  return static_cast<int16_t>(std::nearbyint((units - errors) * 100.0 / units));
}

class SlipRows : public TypingTest {
 protected:
  struct Figures {
    int errors = -1, words = -1, units = -1, accuracy = -1, templateAt = -1;
    std::string typed;
    std::vector<int> after;  // template selection start after each key
    bool completed = false, notice = false;
  };
  // One run of the lesson: the text through the lesson loader, the keys one
  // by one ('\b' is Backspace), pauseMs between keys; then the key that
  // completes it, and the report.
  Figures Run(const Lesson& l, const std::string& keys, uint32_t pauseMs = 0) {
    App().LayoutKind = l.layout;
    // As the lesson menu starts them: a help drill stays on the staged path
    // and shows the keyboard; a text drill of a Hindi course leaves it.
    App().SecondCheckPath = l.help || l.layout == kLayoutTypewriter ? kTrue : kFalse;
    App().ShowKeyboardHelp = l.help ? kTrue : kFalse;
    App().MainLessonRun = App().SplCharRun = kFalse;
    Figures f;
    forms::Script run;
    forms::App().SetInput(&run);
    // The tree has no keyboard pictures: a help drill opens with the notice
    // that says so, which the learner answers before typing.
    run.Do([&] {
      f.notice = TheMsgBox().Visible();
      if (f.notice) TheMsgBox().CmdRespond(0).Press();
    });
    for (char k : keys) {
      if (pauseMs) run.Wait(pauseMs);
      if (k == '\b')
        run.Key(8);
      else
        run.Type(std::string(1, k));
      run.Do([&] { f.after.push_back(typing.TxTemplate.SelStart()); });
    }
    run.Do([&] {
      f.errors = App().ErrorUnits;
      f.words = App().WordCount;
      f.units = App().TypedUnits;
      f.typed = typing.TxEditor.Text();
      f.templateAt = typing.TxTemplate.SelStart();
    });
    run.Type("x").Do([&] {
      f.completed = TheMsgBox().Visible();
      if (f.completed) TheMsgBox().CmdRespond(0).Press();
    });
    run.Do([&] {
      if (TheReport().Visible()) {
        f.accuracy = App().Accuracy;
        TheReport().cmdOk.Press();
      }
    });
    run.Do([&] {
      if (typing.IsLoaded()) typing.Unload();
    });
    LoadLessonText(std::string(TUTOR_DATA) + "/Txt/" + l.file, typing.TxTemplate);
    typing.TxEditor.Text("");
    App().TestMinutes = 0;
    typing.Show(forms::vbModal);
    forms::App().SetInput(&script);
    return f;
  }
};

TEST_F(SlipRows, EveryRowCountsByTheRule) {
  for (const Planned& planned : kLessons) {
    std::vector<std::string> files = PlannedTexts(planned.course, planned.kind);
    ASSERT_FALSE(files.empty()) << "the lesson plan writes no " << planned.kind << " text of " << planned.course;
    std::rotate(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(files.size() / 2), files.end());
    // The words of a help drill's texts of joined letters are mostly
    // conjuncts and may hold no word with three places for the row's slips:
    // then the course's word lists, typed with the same help shown.
    if (planned.help)
      for (const std::string& f : PlannedTexts(planned.course, "words")) files.push_back(f);
    for (size_t file = 0; file < files.size(); ++file) {
      const Lesson l{files[file].c_str(), planned.layout, planned.help};
      SCOPED_TRACE(l.file);
      const std::string text = ReadShippedText(std::string("Txt/") + l.file);
      const std::string keys = l.layout == kLayoutEnglish ? text : ReadShippedText(std::string("Txt-keys/") + l.file);
      ASSERT_FALSE(text.empty() || keys.empty());
      int blanks = 0;
      for (char c : text) blanks += c == ' ';

      const Figures right = Run(l, keys);
      EXPECT_EQ(right.notice, l.help);
      EXPECT_EQ(right.errors, 0);
      EXPECT_EQ(right.words, blanks);
      EXPECT_EQ(right.typed, text);
      EXPECT_EQ(right.templateAt, static_cast<int>(text.size()));
      EXPECT_TRUE(right.completed);
      EXPECT_EQ(right.accuracy, 100);
      const int units = right.units;
      ASSERT_GT(units, 20);

      // The places of the slips: letters (keys that begin words in the
      // lesson) that type a unit on their own (the template moves on at them
      // and at the key before, or they begin the word) and are followed by
      // such a letter or the word's end, so that a slip there touches no
      // neighbour: in the first word from the third on that has three and a
      // blank after it.
      ASSERT_EQ(right.after.size(), keys.size());
      auto moved = [&](size_t i) { return right.after[i] > (i == 0 ? 0 : right.after[i - 1]); };
      std::string letters;
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != ' ' && (i == 0 || keys[i - 1] == ' ')) letters += keys[i];
      auto own = [&](size_t j, size_t from) {
        return keys[j] != ' ' && letters.find(keys[j]) != std::string::npos && moved(j) && (j == from || moved(j - 1));
      };
      size_t start = 0, mid = 0, end = 0;
      for (size_t w = 0, i = 0; i < keys.size() && !end; ++i) {
        if (keys[i] == ' ') {
          ++w;
          continue;
        }
        size_t j = i;
        while (j < keys.size() && keys[j] != ' ') ++j;
        std::vector<size_t> places;
        for (size_t k = i; w >= 2 && j < keys.size() && k < j; ++k)
          if (own(k, i) && (k + 1 == j || own(k + 1, i))) places.push_back(k);
        if (places.size() >= 3) start = places.front(), mid = places[places.size() / 2], end = places.back();
        i = j - 1;
      }
      if (end == 0 && file + 1 < files.size()) continue;
      std::printf("%s: the slips in the word at key %zu\n", l.file, start);
      ASSERT_GT(end, mid);
      ASSERT_GT(mid, start);
      // A letter none of the word's, that types a unit of its own: not the
      // typewriter's I sign, which waits for the consonant after it.
      std::string wrong;
      size_t wordFrom = keys.rfind(' ', start) + 1, wordTo = keys.find(' ', end);
      const std::string word = keys.substr(wordFrom, wordTo - wordFrom);
      for (char c : letters)
        if (wrong.empty() && word.find(c) == std::string::npos && !(l.layout == kLayoutTypewriter && c == 'f'))
          wrong = std::string(1, c);
      ASSERT_FALSE(wrong.empty());

      auto with = [&](size_t at, size_t erase, const std::string& put) {
        std::string k = keys;
        return k.replace(at, erase, put);
      };
      const std::string burst(10, wrong[0]);
      struct Row {
        std::string name, keys;
        int errors, extraUnits;
      };
      const Row rows[] = {
          {"wrong key at the start of a word", with(start, 1, wrong), 1, 0},
          {"wrong key in the middle of a word", with(mid, 1, wrong), 1, 0},
          {"wrong key at the end of a word", with(end, 1, wrong), 1, 0},
          {"a key left out", with(mid, 1, ""), 1, 0},
          {"a key too many", with(mid + 1, 0, wrong), 1, 1},
          {"corrected at the start", with(start, 1, wrong + "\b" + keys[start]), 1, 1},
          {"corrected in the middle", with(mid, 1, wrong + "\b" + keys[mid]), 1, 1},
          {"corrected at the end", with(end, 1, wrong + "\b" + keys[end]), 1, 1},
          {"a right letter deleted and typed again", with(mid + 1, 0, std::string("\b") + keys[mid]), 0, 0},
          {"a burst of wrong keys at a blank", with(wordTo, 0, burst), 10, 10},
      };
      for (const Row& r : rows) {
        const Figures f = Run(l, r.keys);
        EXPECT_EQ(f.errors, r.errors) << r.name;
        EXPECT_EQ(f.words, blanks) << r.name;
        EXPECT_EQ(f.units, units + r.extraUnits) << r.name;
        EXPECT_EQ(f.templateAt, static_cast<int>(text.size())) << r.name;
        EXPECT_TRUE(f.completed) << r.name;
        EXPECT_EQ(f.accuracy, RuleAccuracy(units + r.extraUnits, r.errors)) << r.name;
        if (r.errors == 0) {
          EXPECT_EQ(f.typed, text) << r.name;
        }
      }
      // Ten keys a second.
      const Figures fast = Run(l, keys, 100);
      EXPECT_EQ(fast.errors, 0);
      EXPECT_EQ(fast.words, blanks);
      EXPECT_EQ(fast.typed, text);
      EXPECT_EQ(fast.accuracy, 100);
      break;
    }
  }
}

// A timed test as the tutor installs it, its text through the test's loader,
// typed with the keys given through the test's own key path: the errors it
// counts, the key (from 0) on which the template reached its end (-1:
// never), and what the typing box shows then.
struct TimedRun {
  int errors = -1, endedAt = -1;
  std::string text, typed;
};

TimedRun TypeTimedTest(FrmTyping& typing, forms::Script& script, const std::string& path, int16_t layout,
                       const std::string& keys) {
  TimedRun r;
  App().LayoutKind = layout;
  App().SecondCheckPath = kFalse;
  LoadLessonText(path, typing.TxTemplate);
  r.text = typing.TxTemplate.Text();
  forms::Script run;
  forms::App().SetInput(&run);
  for (size_t i = 0; i < keys.size(); ++i)
    run.Type(std::string(1, keys[i])).Do([&, i] {
      if (r.endedAt < 0 && typing.TxTemplate.SelStart() >= static_cast<int>(r.text.size())) r.endedAt = static_cast<int>(i);
    });
  run.Do([&] {
    r.errors = App().ErrorUnits;
    r.typed = typing.TxEditor.Text();
    typing.Unload();
  });
  typing.TxEditor.Text("");
  App().TestMinutes = 30;
  typing.Show(forms::vbModal);
  forms::App().SetInput(&script);
  return r;
}

// The English timed tests typed right: no error, and the text ends on its
// last key.
TEST_F(SlipRows, EnglishTimedTestsTypedRightCountNoError) {
  int tests = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/En")) {
    const std::string name = e.path().filename().string();
    if (name[0] == 'E') continue;  // the lessons' texts
    SCOPED_TRACE(name);
    std::string text;
    {
      forms::RichTextBox& box = typing.TxTemplate;
      LoadLessonText(e.path().string(), box);
      text = box.Text();
      box.Text("");
    }
    ASSERT_FALSE(text.empty());
    const TimedRun r = TypeTimedTest(typing, script, e.path().string(), kLayoutEnglish, text);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.endedAt, static_cast<int>(text.size()) - 1);
    EXPECT_EQ(r.typed, text);
    ++tests;
  }
  EXPECT_EQ(tests, 8);
}

// The Hindi timed tests of both courses typed right. They ship without keys:
// the keys of each word are what the course's keyboard types it with, found
// in the keyboard's own key table (Inscript) or key runs (typewriter) from
// the word's script code, in the order a typist types it. Every word must be
// typable, none may count an error, and each text ends on its last key.
TEST_F(SlipRows, HindiTimedTestsTypedRightCountNoError) {
  const std::string source = std::string(TUTOR_DATA) + "/TestTxt-src/";
  struct Course {
    const char* folder;
    int16_t layout;
  };
  const Course courses[] = {{"Ta", kLayoutInscript}, {"Ty", kLayoutTypewriter}};
  // The keys of every test, found before any run: the script engine is done
  // with before the typing screen loads its own.
  struct Test {
    std::string name, staged, keys;
    int16_t layout;
  };
  std::vector<Test> tests;
  {
    std::vector<lessontexts::KeyRun> inscript, typewriter;
    std::string error;
    const std::string tables = std::string(TUTOR_DATA) + "/../suite/qel/Hindi/";
    ASSERT_TRUE(lessontexts::ReadInscript(tables + "inscript.kbd", &inscript, &error)) << error;
    ASSERT_TRUE(lessontexts::ReadTypewriter(tables + "typewriter.src", &typewriter, &error)) << error;
    suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
    ASSERT_TRUE(engine.Ready());
    for (const Course& c : courses) {
      const bool tw = c.layout == kLayoutTypewriter;
      const std::vector<lessontexts::KeyRun>& runs = tw ? typewriter : inscript;
      // Every key may be used; the fewest keys are taken.
      std::map<char, int> rank;
      for (const lessontexts::KeyRun& r : runs)
        for (char k : r.keys) rank[k] = 0;
      for (const auto& e : std::filesystem::directory_iterator(source + c.folder)) {
        Test t{e.path().filename().string(), std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/" + c.folder + "/" +
                                                  e.path().filename().string(), "", c.layout};
        SCOPED_TRACE(t.name);
        // The lines joined as the loader joins them; a blank ends a word.
        const std::string text = ReadShippedText("TestTxt-src/" + std::string(c.folder) + "/" + t.name);
        for (size_t from = 0; from <= text.size();) {
          const size_t blank = std::min(text.find(' ', from), text.size());
          const std::string word = text.substr(from, blank - from);
          std::string keys;
          if (!word.empty()) {
            const std::string iscii = engine.ToIscii(word);
            EXPECT_TRUE(lessontexts::KeysFor(tw ? lessontexts::TypewriterOrder(iscii) : iscii, runs, rank, tw, &keys))
                << "no keys type \"" << word << "\"";
          }
          t.keys += keys;
          if (blank < text.size()) t.keys += ' ';
          from = blank + 1;
        }
        tests.push_back(t);
      }
    }
  }
  EXPECT_EQ(tests.size(), 14u);
  for (const Test& t : tests) {
    SCOPED_TRACE(t.name);
    ASSERT_FALSE(t.keys.empty());
    const TimedRun r = TypeTimedTest(typing, script, t.staged, t.layout, t.keys);
    ASSERT_FALSE(r.text.empty());
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.endedAt, static_cast<int>(t.keys.size()) - 1);
    EXPECT_EQ(r.typed, r.text);
  }
}

}  // namespace
}  // namespace vorpel
