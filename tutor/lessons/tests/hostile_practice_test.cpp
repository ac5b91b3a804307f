// Practice texts a guide cannot type whole, each put where the shipped one
// lies and read by the real loader as the exercise starts: Latin letters in a
// Hindi text, a tab, control and stray bytes between the words, a NUL byte,
// codes no typewriter key types, a word of a thousand letters, a text of a
// megabyte, an empty text. The rule: the learner is told, in one notice naming the file and
// what cannot be typed, and the practice goes on with the rest, which the
// learner types to its end and the "Lesson Completed" notice; a text with
// nothing left to type is left with Back. Nothing makes the screen stop
// answering: each case ends within its own budget of script steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "allocations.h"
#include "bytes.h"
#include "course_keys.h"
#include "data_notice.h"
#include "dakrove_routines.h"
#include "exercise_code.h"
#include "keyprac_texts.h"
#include "keyprac_fixture.h"
#include "mod_tn99_pic.h"
#include "platform/data_file.h"
#include "practice_guide.h"
#include "script_reader.h"
#include "suite_copy.h"
#include "text_keys.h"
#include "unit_cut.h"

namespace vorpel {
namespace {

// A part of a practice text: its bytes, the keys that type it ("" for bytes
// no key types), and what a notice names it by ("" for a part it keeps).
struct Part {
  std::string bytes, keys, named;
};

struct Hostile {
  const char* name;
  int16_t layout;
  bool keypad;
  const char* code;
  const char* file;  // below the tutor's folder
  std::vector<Part> parts;
  bool readable = true;  // the loader reads it
  bool shortened = false;
  bool box = false;  // the keypad's sequence box
  bool missing = false;  // no file at all
  std::string hindiOnce = "";  // what the Hindi notice names, and only once
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

// The words of a shipped text and of its keys, in order.
std::vector<std::string> TextWords(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

class HostileTexts : public KeyPracTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void StartAsMenu(const Hostile& h) {
    ProgramState& app = App();
    app.LayoutKind = h.layout;
    app.MainLessonRun = h.keypad ? kFalse : kTrue;
    app.NumPadRun = h.keypad ? kTrue : kFalse;
    app.SequenceMode = h.box ? kFalse : kTrue;
    app.KeypadSequenceMode = h.box ? kTrue : kFalse;
    app.KeyPanelMode = kFalse;
    CodeVariable(h.keypad ? Course::kNumPad : MainCourse(h.layout)) = h.code;
  }
};

TEST_P(HostileTexts, AreToldAndTheRestIsTypedToItsEnd) {
  const Hostile& h = GetParam();
  std::string content, kept, keys;
  std::vector<std::string> named;
  for (const Part& p : h.parts) {
    content += p.bytes;
    if (!p.named.empty()) named.push_back(p.named);
    if (p.named.empty()) {
      kept += " " + p.bytes;  // a part left out parts the words beside it
      keys += p.keys;
    }
  }
  if (!h.readable) kept = keys = "";
  if (h.missing)
    std::filesystem::remove(Path("tutor/") + h.file);
  else
    testsupport::WriteText(Path("tutor/") + h.file, content);
  StartAsMenu(h);
  std::string told, ended, shown, latin, toldHindi;
  size_t typed = 0, spaces = 0;
  long steps = 0;
  bool opened = false, strayKey = false;
  // The learner: answers the notices, types the keys of what is left, and
  // leaves with Back a text with nothing left to type.
  std::function<void()> act = [&] {
    if (++steps > 20000) return;
    script.Do(act);
    if (TheMsgBox().Visible()) {
      if (typed == 0 && told.empty() && TheMsgBox().LblLatin.Visible()) latin = TheMsgBox().LblLatin.Caption();
      if (typed == 0 && told.empty()) toldHindi = TheMsgBox().LblMsg.Caption();
      (typed == 0 && told.empty() ? told : ended) = TheMsgBox().LblMsg.ToolTipText();
      TheMsgBox().CmdRespond(0).Press();
      return;
    }
    if (!screen.Visible()) return;
    if (!opened) {
      opened = true;
      shown = (App().KeypadSequenceMode ? screen.txtSequence : screen.txtTyping).Text();
    }
    if (typed == keys.size()) {
      // Nothing (left) to type: a key does not end the exercise, nor do the
      // Spaces of a text of blanks, one a blank.
      if (keys.empty() && !strayKey) {
        strayKey = true;
        TypeKey(h.keypad ? '5' : 'k');
        return;
      }
      if (keys.empty() && spaces < content.size() && content.find_first_not_of(" \t\r\n") == std::string::npos) {
        ++spaces;
        TypeKey(' ');
        return;
      }
      screen.cmdCancel.Press();
      return;
    }
    TypeKey(static_cast<unsigned char>(keys[typed++]));
  };
  script.Do(act);
  Open();
  EXPECT_LT(steps, 20000) << h.name << ": the learner could not leave";
  EXPECT_FALSE(screen.IsLoaded()) << h.name;
  if (named.empty()) {
    EXPECT_EQ(told, "") << h.name << ": a text typed whole needs no notice";
  } else {
    EXPECT_NE(told.find(h.file), std::string::npos) << h.name << ": " << told;
    for (const std::string& n : named) EXPECT_NE(told.find(n), std::string::npos) << h.name << ": " << told;
    // A Hindi notice (its font draws no Latin letters) has a Latin line under
    // it naming the file and what is left out, as the English notice does.
    if (h.layout != kLayoutEnglish) {
      EXPECT_NE(latin.find(h.file), std::string::npos) << h.name << ": " << latin;
      const size_t list = told.find("left out: ");
      for (const std::string& n : named)
        if (list != std::string::npos && told.find(n, list) != std::string::npos) {
          EXPECT_NE(latin.find(n), std::string::npos) << h.name << ": " << latin;
        }
    } else {
      EXPECT_EQ(latin, "") << h.name;
    }
  }
  if (!h.hindiOnce.empty()) {
    const size_t at = toldHindi.find(h.hindiOnce);
    EXPECT_NE(at, std::string::npos) << h.name << ": " << testsupport::Hex(toldHindi);
    EXPECT_EQ(toldHindi.find(keyprac_texts::kControlSignName, at + h.hindiOnce.size()), std::string::npos) << h.name;
  }
  if (h.shortened) {
    // The first part of the text, at a blank, within what the screen takes.
    EXPECT_GT(shown.size(), 1000u) << h.name;
    EXPECT_EQ(content.compare(0, shown.size(), shown), 0) << h.name;
    EXPECT_EQ(content[shown.size()], ' ') << h.name;
  } else {
    EXPECT_EQ(TextWords(shown), TextWords(kept)) << h.name << ": the text left to type";
  }
  if (!keys.empty()) {
    EXPECT_EQ(typed, keys.size()) << h.name;
    EXPECT_EQ(ended, "Lesson Completed") << h.name << ": the rest typed to its end";
  } else {
    EXPECT_EQ(ended, "") << h.name << ": nothing typed, nothing completed";
  }
}

// The language's rule file that reads display code back as letters
// (hintarv0.rul), zero-filled: the shipped Inscript practice text of 1.1 is
// told once, naming that file; its intact words are not also told as words no
// key types. (One damage a run: the engine keeps what it built of the
// language for the process.)
TEST_F(KeyPracTest, ADamagedConverterRuleFileIsTheOneNotice) {
  ASSERT_FALSE(testsupport::ReadText(VORPEL_STAGE_DIR "/suite/qel/Hindi/hintarv0.rul").empty());
  ASSERT_FALSE(testsupport::ReadText(Path("tutor/Txt/Ta/T0101b.txt")).empty());
  InstallDataNotice();
  dakrove::UninitDakrove();
  platform::ForgetToldDataFaults();
  const std::string suite = Path("suite-damaged-rules");
  testsupport::UseSuiteWithZeroFilledFile(suite, "qel/Hindi/hintarv0.rul", Path("windows/tarvoreg.ini"));
  ProgramState& app = App();
  app.LayoutKind = kLayoutInscript;
  app.MainLessonRun = kTrue;
  app.NumPadRun = kFalse;
  app.SequenceMode = kTrue;
  app.KeypadSequenceMode = kFalse;
  app.KeyPanelMode = kFalse;
  CodeVariable(MainCourse(kLayoutInscript)) = "0101b";
  std::vector<std::string> notices;
  long steps = 0;
  std::function<void()> act = [&] {
    if (++steps > 200) return;
    script.Do(act);
    if (TheMsgBox().Visible()) {
      notices.push_back(TheMsgBox().LblMsg.ToolTipText());
      TheMsgBox().CmdRespond(0).Press();
      return;
    }
    if (screen.Visible()) screen.cmdCancel.Press();
  };
  script.Do(act);
  Open();
  platform::SetDataFaultTeller({});
  dakrove::UninitDakrove();
  std::string all;
  for (const std::string& t : notices) all += t + "\n";
  EXPECT_LT(steps, 200) << all;
  EXPECT_EQ(all.find("no keys type"), std::string::npos) << all;
  ASSERT_EQ(notices.size(), 1u) << all;
  EXPECT_NE(notices[0].find(suite + "/qel/Hindi/hintarv0.rul"), std::string::npos) << notices[0];
}

// A word of a thousand letters of one key, and one of a thousand different
// runs of keys, each cut in at most what a few thousand keys typed cost.
TEST(LongWords, CostAFewKeysAKey) {
  ASSERT_TRUE(dakrove::SetLanguage("Hindi") && dakrove::SetKeyboardType("Inscript"));
  const inscriptunits::KeystrokeRoutines engine{dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize,
                                                dakrove::GetGlyphWord, dakrove::ClearBuffers};
  // The shipped practice texts' keys, every word joined to the next: a word
  // of the course's own syllables, over a thousand keys long.
  std::string joined;
  for (const auto& [code, file] : coursekeys::PracticeTexts(Course::kInscript))
    for (const std::string& word : TextWords(coursekeys::KeysOf(file))) joined += word;
  ASSERT_GT(joined.size(), 1000u);
  for (const std::string& keys : {std::string(1000, 'k'), joined.substr(0, 1000)}) {
    size_t typedKeys = 0;
    inscriptunits::Cutter cutter([&](const std::string& run) {
      typedKeys += run.size();
      return inscriptunits::TypeThrough(engine, run);
    });
    const std::string word = inscriptunits::TypeThrough(engine, keys);
    ASSERT_FALSE(word.empty());
    const std::vector<inscriptunits::Unit> units = cutter.Cut(word, keys);
    size_t cutKeys = 0, cutBytes = 0;
    for (const inscriptunits::Unit& u : units) {
      cutKeys += u.keyCount;
      cutBytes += u.length;
    }
    EXPECT_TRUE(units.empty() || (cutKeys == keys.size() && cutBytes == word.size()));
    EXPECT_LE(typedKeys, 4 * keys.size()) << keys.substr(0, 20);
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

// The bytes a cut allocates and the most it holds, beyond those of a cut of
// one short word (the engine's and the reader's own start), and the cut.
struct CutCost {
  long long allocated, most;
  inscript::TextCut cut;
};
CutCost CostOfCut(const std::string& text) {
  auto measure = [](const std::string& t) {
    inscript::TextCut cut;
    const testsupport::Allocations a = testsupport::MeasureAllocations([&] { cut = inscript::CutText(t, {}); });
    return CutCost{a.allocated, a.most, std::move(cut)};
  };
  measure("G\xF2");  // what is made once for the process
  const CutCost start = measure("G\xF2");
  CutCost whole = measure(text);
  whole.allocated -= start.allocated;
  whole.most -= start.most;
  return whole;
}

// Texts of two sizes, one word of a syllable typed over and over and the
// course's practice texts over and over, each cut into units with keys: four
// times the text costs about four times the work (a word redrawn whole at
// every key would cost sixteen times), and the cut of the longer holds at
// most a small multiple of it at once: a unit's few bytes, the text read as
// the script's letters (eight bytes of room for each code read), the word's
// keys and its drawing as the engine types it. (A cut that kept each unit's
// keys in a string of its own held over forty bytes a byte of text.)
TEST(LongWords, AreCutInWorkAndMemoryInStepWithTheirLength) {
  if (!testsupport::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured in the sanitized build";
  ASSERT_TRUE(dakrove::SetLanguage("Hindi") && dakrove::SetKeyboardType("Inscript"));
  const inscriptunits::KeystrokeRoutines engine{dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize,
                                                dakrove::GetGlyphWord, dakrove::ClearBuffers};
  std::string words;
  for (const auto& [code, file] : coursekeys::PracticeTexts(Course::kInscript))
    if (code < "1201") {
      std::ifstream in(std::string(TUTOR_DATA) + "/Txt/" + file, std::ios::binary);
      for (std::string word; in >> word;) words += word + " ";
    }
  constexpr long long kHeldPerByte = 20;
  for (const bool oneWord : {true, false}) {
    std::vector<CutCost> costs;
    std::vector<size_t> sizes;
    for (const size_t bytes : {size_t{16384}, size_t{65536}}) {
      std::string text;
      if (oneWord) {
        std::string keys;
        while (keys.size() < bytes / 2) keys += "kcn";
        text = inscriptunits::TypeThrough(engine, keys);
      } else {
        while (text.size() < bytes) text += words;
      }
      const CutCost cost = CostOfCut(text);
      // The whole text is cut into units with keys, blanks aside.
      size_t typed = 0;
      for (const inscript::TextUnit& u : cost.cut.units) typed += u.keyCount > 0 && text[u.start] != ' ' ? u.length : 0;
      ASSERT_EQ(typed + static_cast<size_t>(std::count(text.begin(), text.end(), ' ')), text.size()) << oneWord;
      costs.push_back({cost.allocated, cost.most, {}});
      sizes.push_back(text.size());
    }
    EXPECT_LE(costs[1].most, kHeldPerByte * static_cast<long long>(sizes[1]))
        << (oneWord ? "one word of " : "words, ") << sizes[1] << " bytes";
    const double grown = static_cast<double>(sizes[1]) / static_cast<double>(sizes[0]);
    EXPECT_LE(static_cast<double>(costs[1].allocated), 1.5 * grown * static_cast<double>(costs[0].allocated))
        << (oneWord ? "one word: " : "words: ") << costs[0].allocated << " bytes allocated for " << sizes[0]
        << " bytes of text, " << costs[1].allocated << " for " << sizes[1];
    RecordProperty(oneWord ? "one_word_allocated" : "words_allocated", std::to_string(costs[1].allocated));
    RecordProperty(oneWord ? "one_word_held" : "words_held", std::to_string(costs[1].most));
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

// A long word's signs are weighed by the letters around them, not by the
// whole word: the reading is the one the whole word gives. Words past that
// reach, drawn with a fixed seed from the course's own words run together
// and from stray bytes of the script's range.
TEST(LongWords, ReadAsTheWholeWordReads) {
  ASSERT_TRUE(dakrove::SetLanguage("Hindi") && dakrove::SetKeyboardType("Inscript"));
  {
    const ScriptReader reader;
    std::vector<std::string> words;
    for (const auto& [code, file] : coursekeys::PracticeTexts(Course::kInscript))
      for (const std::string& word : TextWords(coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + file)))
        words.push_back(word);
    ASSERT_FALSE(words.empty());
    std::mt19937 random(94);
    const size_t longer = 3 * ScriptReader::kSignReach;
    int read = 0;
    for (int i = 0; i < 60; ++i) {
      std::string word;
      while (word.size() < longer) {
        if (i % 3 == 2)
          word += static_cast<char>(0xA1 + random() % 0x5E);
        else
          word += words[random() % words.size()];
      }
      const std::string whole = reader.Iscii(word, SIZE_MAX);
      EXPECT_EQ(reader.Iscii(word), whole) << i;
      read += whole.empty() ? 0 : 1;
    }
    EXPECT_GT(read, 40);  // the reader was there and read them
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

// Half KA over and over (3, 40 and 200 of them), ended by KA and by a KA
// drawn apart, as the display font draws them, and the half KA's code alone
// over and over.
void AddHalfKaChains(const ScriptReader& reader, std::vector<std::string>& cases) {
  for (size_t halves : {size_t{3}, size_t{40}, size_t{200}}) {
    std::string chain;
    for (size_t k = 0; k < halves; ++k) chain += "\xB3\xE8";
    cases.push_back(reader.Display(chain + "\xB3"));
    cases.push_back(reader.Display(chain + "\xE8\xB3"));
    cases.push_back(std::string(halves, 'F'));
  }
}

// The letters a word shows, by the rule written out whole: the first virama
// between two letters whose doubling draws the codes, each doubling drawn
// whole (a word's length squared).
std::string ShownTryingEveryVirama(const ScriptReader& reader, const std::string& codes) {
  const std::string letters = reader.Iscii(codes);
  auto letter = [&](size_t i) {
    const auto b = static_cast<unsigned char>(letters[i]);
    return (b >= 0xB3 && b <= 0xD8) || b == 0xE9;
  };
  std::vector<size_t> joining;
  for (size_t i = 1; i + 1 < letters.size(); ++i)
    if (letters[i] == '\xE8' && letter(i - 1) && letter(i + 1)) joining.push_back(i);
  if (joining.empty() || reader.Display(letters) == codes) return letters;
  for (size_t i : joining) {
    std::string apart = letters;
    apart.insert(i, 1, '\xE8');
    if (reader.Display(apart) == codes) return apart;
  }
  return letters;
}

// Every word of the Hindi courses' typing texts and timed tests (each once), and each drawn again
// with each of its viramas between letters drawn apart, shows the letters
// the rule written out whole gives; so do long words past a unit's reach:
// the course's words run together (a fixed seed), with a virama drawn apart
// early, in the middle or late, and half KA over and over, ended by KA, by a
// KA drawn apart, or by nothing.
TEST(LongWords, ShowTheLettersEveryViramaTriedShows) {
  ASSERT_TRUE(dakrove::SetLanguage("Hindi"));
  {
    const ScriptReader reader;
    std::set<std::string> words;
    for (const Course course : {Course::kInscript, Course::kTypewriter})
      for (const auto& [code, file] : coursekeys::PlannedTexts(course, false))
        for (const std::string& w : TextWords(coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + file)))
          words.insert(w);
    // The timed tests, as staged in the display code.
    for (const char* folder : {"Ta", "Ty"})
      for (const auto& e : std::filesystem::directory_iterator(std::string(TUTOR_DATA) + "/TestTxt-src/" + folder))
        for (const std::string& w : TextWords(coursekeys::ReadJoined(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/" +
                                                                     folder + "/" + e.path().filename().string())))
          words.insert(w);
    ASSERT_GT(words.size(), 1000u);
    // A word's letters with the virama at i doubled, drawn.
    auto apartAt = [&](const std::string& letters, size_t i) {
      std::string apart = letters;
      apart.insert(i, 1, '\xE8');
      return reader.Display(apart);
    };
    auto viramas = [](const std::string& letters) {
      std::vector<size_t> at;
      for (size_t i = 1; i + 1 < letters.size(); ++i)
        if (letters[i] == '\xE8' && letters[i - 1] != '\xE8' && letters[i + 1] != '\xE8') at.push_back(i);
      return at;
    };
    std::vector<std::string> cases(words.begin(), words.end());
    size_t apartCases = 0;
    for (const std::string& w : words) {
      const std::string letters = reader.Iscii(w);
      for (size_t i : viramas(letters)) {
        cases.push_back(apartAt(letters, i));
        ++apartCases;
      }
    }
    EXPECT_GT(apartCases, 100u);
    std::mt19937 random(121);
    const std::vector<std::string> list(words.begin(), words.end());
    for (int n = 0; n < 12; ++n) {
      std::string run;
      while (run.size() < 8 * ScriptReader::kSignReach) run += list[random() % list.size()];
      cases.push_back(run);
      const std::string letters = reader.Iscii(run);
      const std::vector<size_t> at = viramas(letters);
      if (!at.empty()) cases.push_back(apartAt(letters, at[(n % 3) * (at.size() - 1) / 2]));
    }
    AddHalfKaChains(reader, cases);
    int differ = 0;
    for (const std::string& c : cases)
      if (reader.ShownLetters(c) != ShownTryingEveryVirama(reader, c) && ++differ <= 5)
        ADD_FAILURE() << testsupport::Hex(c.substr(0, 40));
    EXPECT_EQ(differ, 0) << "of " << cases.size();
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

// What the reader says of the letters it gives, that they draw the word
// or not, is what drawing them whole shows: for the typewriter course's words,
// each with a virama drawn apart, a word that draws nothing the reader gives
// (a stray sign, a half letter alone, Latin letters), and long words walked
// once (the words run together; half KA over and over, ended by KA, by a KA
// drawn apart, by a lone sign, by nothing).
TEST(LongWords, SayWhetherTheLettersGivenDrawTheWord) {
  ASSERT_TRUE(dakrove::SetLanguage("Hindi"));
  {
    const ScriptReader reader;
    std::vector<std::string> cases;
    for (const auto& [code, file] : coursekeys::PlannedTexts(Course::kTypewriter, false))
      for (const std::string& w : TextWords(coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + file)))
        cases.push_back(w);
    ASSERT_GT(cases.size(), 100u);
    std::string run;
    for (size_t k = 0; run.size() < 8 * ScriptReader::kSignReach; ++k) run += cases[k * 7 % cases.size()];
    cases.push_back(run);
    for (const char* odd : {"\xE1", "F", "abc", "G\xE1\xF2\xE1"}) cases.emplace_back(odd);
    AddHalfKaChains(reader, cases);
    for (size_t halves : {size_t{3}, size_t{40}, size_t{200}}) {
      cases.push_back(std::string(halves, 'F') + "\xE1");
      cases.push_back(std::string(halves, 'F') + "G\xE1\xF2G\xF2");
    }
    int drawn = 0, notDrawn = 0, wrong = 0;
    for (const std::string& c : cases) {
      const std::string letters = reader.ShownLetters(c);
      const bool whole = !letters.empty() && reader.Display(letters) == c;
      // Set against the answer, so that an answer left unsaid shows.
      bool draws = !whole;
      EXPECT_EQ(reader.ShownLetters(c, &draws), letters);
      (whole ? drawn : notDrawn) += 1;
      if (draws != whole && ++wrong <= 5) ADD_FAILURE() << testsupport::Hex(c.substr(0, 40)) << " says " << draws;
    }
    EXPECT_EQ(wrong, 0) << "of " << cases.size();
    // Both answers were met.
    EXPECT_GT(drawn, 100);
    EXPECT_GT(notDrawn, 0);
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

// A typewriter text is opened (each word read back as the letters that draw
// it, and left out where no key types it) in work in step with its length:
// four times the text allocates about four times as much, whether its words
// are the course's, run together into one word (its blanks lost), or half KA
// over and over before KA drawn with its virama apart (one word of viramas
// between letters, the last drawn apart). Each way of reading a virama drawn
// whole at every virama allocated the word's drawing once a virama: sixteen
// times as much.
TEST(LongWords, TypewriterTextsOpenInWorkInStepWithTheirLength) {
  if (!testsupport::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured in the sanitized build";
  ASSERT_TRUE(dakrove::SetLanguage("Hindi"));
  std::string words;
  for (const auto& [code, file] : coursekeys::PlannedTexts(Course::kTypewriter, false))
    for (const std::string& w : TextWords(coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + file))) words += w + " ";
  ASSERT_FALSE(words.empty());
  std::string run = words;
  std::erase(run, ' ');
  auto text = [&](int kind, size_t bytes) {
    // Half KA in the display code, then KA with its virama drawn apart and
    // KA: the virama drawn apart is the last of the word's.
    if (kind == 2) return std::string(bytes, 'F') + "G\xE1\xF2G\xF2";
    std::string t;
    while (t.size() < bytes) t += kind == 0 ? words : run;
    return t;
  };
  auto open = [](std::string t) {
    LeftOutOfText out;
    LeaveOutUntypeable(t, kTypewriterGuide, out);
    return t;
  };
  open(words);  // what is read once for the process
  // Beyond what opening a text of one short word allocates (the reader of
  // the engine, the keyboard's letters).
  const std::string word = words.substr(0, words.find(' '));
  const long long base = testsupport::MeasureAllocations([&] { open(word); }).allocated;
  for (int kind : {0, 1, 2}) {
    std::vector<long long> allocated;
    std::vector<size_t> sizes;
    for (size_t bytes : {size_t{4096}, size_t{16384}}) {
      const std::string t = text(kind, bytes);
      std::string kept;
      allocated.push_back(testsupport::MeasureAllocations([&] { kept = open(t); }).allocated - base);
      sizes.push_back(t.size());
      // The course's words are kept, and the chain. (The words run together
      // are kept where they draw as they do apart.)
      if (kind != 1) {
        EXPECT_EQ(kept, t) << kind;
      }
    }
    RecordProperty("kind" + std::to_string(kind) + "_allocated", std::to_string(allocated[0]) + " " + std::to_string(allocated[1]));
    const double grown = static_cast<double>(sizes[1]) / static_cast<double>(sizes[0]);
    EXPECT_LE(static_cast<double>(allocated[1]), 1.5 * grown * static_cast<double>(allocated[0]))
        << "kind " << kind << ": " << allocated[0] << " bytes allocated for " << sizes[0] << " bytes of text, "
        << allocated[1] << " for " << sizes[1];
  }
  dakrove::UninitDakrove();
  dakrove::Release();
}

std::vector<Hostile> HostileCases() {
  const std::string ta = coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/Ta/T0101b.txt");
  const std::string taKeys = coursekeys::KeysOf("Ta/T0101b.txt");
  const std::vector<std::string> w = TextWords(ta), k = TextWords(taKeys);
  const std::string ty = coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/Ty/w1101b.txt");
  const std::vector<std::string> tw = TextWords(ty), tk = TextWords(coursekeys::KeysOf("Ty/w1101b.txt"));
  const std::string ka = "G\xF2";  // ka in the Inscript text's code
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += ka;
  // A text of one word as long as the screen takes, of the script's bytes
  // (a fixed seed): no key types it, and it is told at once.
  std::mt19937 random(8000);
  std::string noBlank;
  while (noBlank.size() < 8000) noBlank += static_cast<char>(0xA1 + random() % 0x5E);
  static const char kHex[] = "0123456789ABCDEF";
  const std::string noBlankStart = std::string("\"<") + kHex[(noBlank[0] >> 4) & 15] + kHex[noBlank[0] & 15] + ">";
  std::string big;
  while (big.size() < (1u << 20)) big += ta + " ";
  // Every practice text of the course, over and over, to forty kilobytes.
  std::string all;
  while (all.size() < 40000)
    for (const auto& [code, file] : coursekeys::PracticeTexts(Course::kInscript))
      all += coursekeys::ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + file) + " ";
  return {
      {"InscriptLatin", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{"abc ", "", "abc"}, {w[0] + " " + w[1], k[0] + " " + k[1], ""}}},
      {"InscriptTab", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{w[0], k[0], ""}, {"\t", "", "<09>"}, {w[1], " " + k[1], ""}}},
      // Control characters of one kind are named once in the Hindi notice,
      // with their count.
      {"InscriptControlSigns", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{w[0], k[0], ""}, {"\x01", "", "<01>"}, {w[1], " " + k[1], ""}, {"\x02", "", "<02>"}, {w[2], " " + k[2], ""},
        {"\x1B", "", "<1B>"}},
       true, false, false, false, std::string("3 ") + keyprac_texts::kControlSignName},
      // 0x80 no key types; 0xFF a key types (Y's code on this keyboard), but
      // the display font has no glyph for it: the box could not show it.
      {"InscriptStrayBytes", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{w[0], k[0], ""}, {" \x80 ", "", "<80>"}, {w[1], " " + k[1], ""}, {" \xFF", "", "<FF>"}}},
      {"InscriptNul", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{w[0] + " ", "", "cannot be read"}, {std::string(1, '\0'), "", ""}, {" " + w[1], "", ""}}, false},
      {"InscriptMissing", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt", {{"", "", "cannot be read"}}, false,
       false, false, true},
      {"InscriptThousandLetters", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{thousand, std::string(1000, 'k'), ""}}},
      {"InscriptLongWordNoBlank", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt", {{noBlank, "", noBlankStart}}},
      {"InscriptMegabyte", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt", {{big, "", "too long"}}, true, true},
      {"InscriptFortyKilobytes", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt", {{all, "", "too long"}}, true,
       true},
      {"TypewriterComposed", kLayoutTypewriter, false, "1101b", "Txt/Ty/w1101b.txt",
       {{tw[0], tk[0], ""}, {" \xC8\x53 ", "", "<C8>S"}, {tw[1], " " + tk[1], ""}}},
      {"EnglishHindiWord", kLayoutEnglish, false, "0101b", "Txt/En/E0101.txt",
       {{"\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE ", "", "<E0><A4><B0>"}, {"asdf jkl;", "asdf jkl;", ""}}},
      {"EnglishTab", kLayoutEnglish, false, "0101b", "Txt/En/E0101.txt",
       {{"asdf", "asdf", ""}, {"\t", "", "<09>"}, {"jkl", " jkl", ""}}},
      {"KeypadLetter", kLayoutInscript, true, "0105", "Txt/Nu/Num0105.txt",
       {{"12 ", "12\r", ""}, {"a ", "", "a"}, {"34", "34", ""}}},
      {"KeypadBoxTab", kLayoutEnglish, true, "0102", "Txt/Nu/num0102.txt",
       {{"77", "77", ""}, {"\t", "", "<09>"}, {"64", "\r64", ""}}, true, false, true},
      {"KeypadBoxNothingTypeable", kLayoutEnglish, true, "0102", "Txt/Nu/num0102.txt",
       {{"abc", "", "abc"}}, true, false, true},
      // An empty text, and one of blanks alone, are told: nothing to type.
      {"InscriptEmpty", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt", {{"", "", "holds no text"}}},
      {"EnglishBlanksOnly", kLayoutEnglish, false, "0101b", "Txt/En/E0101.txt", {{"    ", "", "holds only blanks"}}},
      // Blanks, tabs and line ends are nothing to type either: told, and the
      // Spaces a learner types on them complete nothing.
      {"InscriptBlanksAndTabs", kLayoutInscript, false, "0101b", "Txt/Ta/T0101b.txt",
       {{" \t \t ", "", "holds only blanks"}}},
      {"EnglishBlankLines", kLayoutEnglish, false, "0101b", "Txt/En/E0101.txt",
       {{"  \r\n  \r\n", "", "holds only blanks"}}},
      {"KeypadBlanks", kLayoutInscript, true, "0105", "Txt/Nu/Num0105.txt", {{"   ", "", "holds only blanks"}}},
  };
}

std::string HostileName(const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Practice, HostileTexts, ::testing::ValuesIn(HostileCases()), HostileName);

}  // namespace
}  // namespace vorpel
