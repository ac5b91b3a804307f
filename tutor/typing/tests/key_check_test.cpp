// The checking of typed keys: Hindi units through the staged keystroke
// engine on the Inscript keyboard, the staged path's steps and history, and
// the English keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codec_display.h"
#include "key_guide.h"
#include "key_letters.h"
#include "script_reader.h"
#include "platform/keyboard.h"
#include "typing_fixture.h"

namespace vorpel {
namespace {

// The lesson: kamal prem dharm zaraa vidyaa pustak neelaa: conjuncts (pr,
// dy, st), a reph (rm), a nukta (z), the I sign drawn before its consonant,
// letters drawn with a trailing code (ra, da), long and short vowel signs.
// ISCII, and the keys that type it on Inscript.
const std::string kLessonIscii =
    "\xB3\xCC\xD1 \xC8\xE8\xCF\xE1\xCC \xC5\xCF\xE8\xCC \xBA\xE9\xCF\xDA \xD4\xDB\xC4\xE8\xCD\xDA "
    "\xC8\xDD\xD7\xE8\xC2\xB3 \xC6\xDC\xD1\xDA";
const std::string kLessonKeys = "kcn hdjsc Ojdc p]je bfod/e hgmdlk vrne";

class Checking : public TypingTest {
 protected:
  // Runs the lesson with the keys, then records the typing box and closes.
  struct Result {
    std::string typed;
    std::vector<forms::OLE_COLOR> colours;
    int32_t typedUnits = 0, errors = 0;
    int selStart = -1;
  };
  Result Run(const std::string& text, const std::string& keys, int16_t layout = kLayoutInscript) {
    App().LayoutKind = layout;
    Result r;
    script.Type(keys).Do([&] {
      r.typed = typing.TxEditor.Text();
      r.colours = typing.TxEditor.Colors();
      r.typedUnits = App().TypedUnits;
      r.errors = App().ErrorUnits;
      r.selStart = typing.TxTemplate.SelStart();
      typing.Unload();
    });
    Open(text);
    return r;
  }
  // Runs of red characters (red units) in the typed text.
  static int RedRuns(const Result& r) {
    int runs = 0;
    for (size_t i = 0; i < r.colours.size(); ++i)
      if (r.colours[i] == 255 && (i == 0 || r.colours[i - 1] != 255)) ++runs;
    return runs;
  }
};

TEST_F(Checking, AHindiLessonTypedRightIsAllBlack) {
  const std::string text = testsupport::CodecDisplay(kLessonIscii);
  Result r = Run(text, kLessonKeys);
  EXPECT_EQ(r.typed, text);
  EXPECT_EQ(RedRuns(r), 0);
  EXPECT_EQ(r.errors, 0);
  EXPECT_GT(r.typedUnits, 15);
  EXPECT_EQ(AccuracyOf(r.typedUnits, r.errors), 100);
  EXPECT_EQ(r.selStart, static_cast<int>(text.size()));
}

// A wrong key counts one error and its unit shows red, wherever it falls; the
// words after it are checked in step and come out black.
TEST_F(Checking, AWrongKeyMakesItsUnitRed) {
  const std::string text = testsupport::CodecDisplay(kLessonIscii);
  const std::string lastWord = testsupport::CodecDisplay("\xC6\xDC\xD1\xDA");
  struct Case {
    const char* keys;
    int errors, redRuns;
  } cases[] = {
      {"kcn hdjwc Ojdc p]je bfod/e hgmdlk vrne", 1, 1},  // ai sign for e sign in prem
      {"kcn hdjsc Ojdc p]jw bfod/e hgmdlk vrne", 1, 1},  // ai sign for aa sign in zaraa
      {"kcn hdjwc Ojdc p]jw bfod/e hgmdlk vrne", 2, 2},  // both
      {"kcv hdjsc Ojdc p]je bfod/e hgmdlk vrne", 1, 1},  // na for la, drawn with two codes
  };
  for (const Case& c : cases) {
    Result r = Run(text, c.keys);
    EXPECT_EQ(r.errors, c.errors) << c.keys;
    EXPECT_EQ(RedRuns(r), c.redRuns) << c.keys;
    ASSERT_GE(r.typed.size(), lastWord.size());
    EXPECT_EQ(r.typed.substr(r.typed.size() - lastWord.size()), lastWord) << c.keys;
    EXPECT_EQ(std::vector<forms::OLE_COLOR>(r.colours.end() - lastWord.size(), r.colours.end()),
              std::vector<forms::OLE_COLOR>(lastWord.size(), 0)) << c.keys;
    EXPECT_EQ(AccuracyOf(r.typedUnits, r.errors), RoundHalfEven((r.typedUnits - c.errors) * 100.0 / r.typedUnits)) << c.keys;
  }
}

// Backspace taken by the engine takes the last key back: the typing box loses
// what the engine takes back, and the template selects the unit again.
TEST_F(Checking, BackspaceTakesAnEngineBuiltUnitBack) {
  const std::string text = testsupport::CodecDisplay(kLessonIscii);
  const std::string ka = testsupport::CodecDisplay("\xB3"), ma = testsupport::CodecDisplay("\xCC"),
                    la = testsupport::CodecDisplay("\xD1");
  std::string typedAfter, selectedAfter, final;
  int templateAfter = -1;
  std::vector<forms::OLE_COLOR> colours;
  App().LayoutKind = kLayoutInscript;
  script.Type("kc").Key(8).Do([&] {
    typedAfter = typing.TxEditor.Text();
    selectedAfter = typing.TxEditor.SelText();
    templateAfter = typing.TxTemplate.SelStart();
  });
  script.Type("cn").Do([&] {
    final = typing.TxEditor.Text();
    colours = typing.TxEditor.Colors();
    typing.Unload();
  });
  Open(text);
  EXPECT_EQ(typedAfter, ka);
  EXPECT_EQ(selectedAfter, "");
  EXPECT_EQ(templateAfter, static_cast<int>(ka.size()));
  EXPECT_EQ(final, ka + ma + la);
  EXPECT_EQ(colours, std::vector<forms::OLE_COLOR>(final.size(), 0));
  EXPECT_EQ(App().ErrorUnits, 0);
}

// Each course types on its own keyboard: on the typewriter course "d" and
// "k" are KA and the AA sign (on Inscript they are the virama and KA), and
// the word they type is the template's, black.
TEST_F(Checking, TheTypewriterCourseTypesOnTheTypewriterKeyboard) {
  const std::string kaa = testsupport::CodecDisplay("\xB3\xDA");  // kaa
  ASSERT_EQ(kaa, "\x47\xF2\x74");
  for (int16_t layout : {kLayoutTypewriter, kLayoutInscript}) {
    Result r = Run(kaa + " " + kaa, layout == kLayoutTypewriter ? "dk dk" : "ke ke", layout);
    EXPECT_EQ(r.typed, kaa + " " + kaa) << layout;
    EXPECT_EQ(RedRuns(r), 0) << layout;
    EXPECT_EQ(r.errors, 0) << layout;
  }
}

// The typewriter's letters as its keys type them, so that a slip counts the
// keys it took: the I sign before the letters it is drawn after and the reph
// after its syllable's vowel signs, as the one code of the reph key (0x02:
// its RA and virama are no other keys' there), or before it all (typed
// there, it is drawn the same); a letter that only a half letter's key and the stem key
// type together written as those two keys' letters; a letter of its own key,
// a half letter and a conjunct's key as they stand. Inscript's letters stand
// as they are.
TEST_F(Checking, TypewriterLettersReadInTheOrderAndFormOfItsKeys) {
  ScriptReader reader;
  std::vector<std::string> keys;
  for (const auto& [letters, key] : reader.Keys("Typewriter")) keys.push_back(letters);
  ASSERT_FALSE(keys.empty());
  const KeyLetters typewriter(keys, reader.KeyRuns("Typewriter"));
  struct Case {
    const char* letters;     // ISCII
    const char* keys;        // what the keys type, in their order
    const char* rephFirst;   // the same, the reph typed first
    const char* keysTyped;   // on the typewriter
  };
  const Case cases[] = {
      {"\xB3", "\xB3", "\xB3", "d"},                                              // ka: its own key
      {"\xD5", "\xD5\xE8\xDA", "\xD5\xE8\xDA", "'k"},                             // sha: half sha, stem
      {"\xD5\xE8\xCF", "\xD5\xE8\xCF", "\xD5\xE8\xCF", "J"},                      // shra: one key
      {"\xB3\xE8\xD6", "\xB3\xE8\xD6\xE8\xDA", "\xB3\xE8\xD6\xE8\xDA", "{k"},     // ksha
      {"\xB3\xDB", "\xDB\xB3", "\xDB\xB3", "fd"},                                 // ki
      {"\xD5\xDB", "\xDB\xD5\xE8\xDA", "\xDB\xD5\xE8\xDA", "f'k"},                 // shi
      {"\xB3\xE5", "\xB3\xDA\xE1", "\xB3\xDA\xE1", "dks"},                        // ko
      {"\xCF\xE8\xD7", "\xD7\x02", "\xCF\xE8\xD7", "lZ"},                      // rta
      {"\xCF\xE8\xD7\xE1\xA2", "\xD7\xE1\x02\xA2", "\xCF\xE8\xD7\xE1\xA2", "lsZa"},  // rten
      {"\xCF\xE8\xB3\xDB", "\xDB\xB3\x02", "\xCF\xE8\xDB\xB3", "fdZ"},          // rki
      {"\xD7\xE8", "\xD7\xE8", "\xD7\xE8", "L"},                                  // half ta
      // half ksha and the AA sign drawn apart: typed straight, the two keys
      // draw ksha, so a key parted them (0x03)
      {"\xB3\xE8\xD6\xE8\xDA", "\xB3\xE8\xD6\xE8\x03\xDA", "\xB3\xE8\xD6\xE8\x03\xDA", "{+k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysTyped);
    EXPECT_EQ(typewriter.Of(c.letters), c.keys);
    EXPECT_EQ(typewriter.RephFirst(c.letters), c.rephFirst);
    EXPECT_EQ(KeyLetters().Of(c.letters), c.letters);
  }
  // Every run of keys the rules merge reads as its keys, unless a key of its
  // own types it.
  for (const auto& [run, runKeys] : reader.KeyRuns("Typewriter")) {
    if (std::find(keys.begin(), keys.end(), run) == keys.end()) {
      EXPECT_EQ(typewriter.Of(run), runKeys);
    }
  }
  // A letter of its own key that a run types too reads both ways, the key
  // first; each reading once.
  const std::vector<std::string> ka = typewriter.Readings("\xB3");
  ASSERT_EQ(ka.size(), 2u);
  EXPECT_EQ(ka[0], "\xB3");
  EXPECT_EQ(ka[1], "\xB3\xE8\xDA");  // half ka, the stem
  const std::vector<std::string> rki = typewriter.Readings("\xCF\xE8\xB3\xDB");
  const std::vector<std::string> rkiWant = {"\xDB\xB3\x02", "\xCF\xE8\xDB\xB3", "\xDB\xB3\xE8\xDA\x02",
                                            "\xCF\xE8\xDB\xB3\xE8\xDA"};
  EXPECT_EQ(rki, rkiWant);
  EXPECT_EQ(typewriter.Readings("\xD7\xE8"), std::vector<std::string>{"\xD7\xE8"});
  // The I sign key waits for a letter. An I sign drawn alone after RI:
  // typed where it stands, or before RI's letters (a second I sign typed
  // before RA is drawn after it). RI after the AA sign drawn alone: the I
  // sign may have been typed before the AA sign, while it waited.
  const std::vector<std::string> loneWant = {"\xDB\xCF\xDB\xD9", "\xDB\xDB\xCF\xD9"};
  EXPECT_EQ(typewriter.Readings("\xCF\xDB\xD9\xDB"), loneWant);
  const std::vector<std::string> waitedWant = {"\xD9\xDA\xDB\xCF", "\xDB\xD9\xDA\xCF"};
  EXPECT_EQ(typewriter.Readings("\xD9\xDA\xCF\xDB"), waitedWant);
  // The engine draws the candrabindu over AU as the bindu, which reads back
  // as the bindu: typed either way, on either keyboard. Over the AA sign it
  // is drawn as itself.
  const std::vector<std::string> auWant = {"\xB1\xA2", "\xB1\xA1"};
  EXPECT_EQ(KeyLetters().Readings("\xB1\xA2"), auWant);
  const std::vector<std::string> au = typewriter.Readings("\xB1\xA2");
  EXPECT_NE(std::find(au.begin(), au.end(), typewriter.Of("\xB1\xA1")), au.end());
  EXPECT_EQ(KeyLetters().Readings("\xB3\xDA\xA2"), std::vector<std::string>{"\xB3\xDA\xA2"});
}

// Units that a sign or a conjunct's last letter finishes: the engine hands
// back only what changed (the e sign after TA), and a letter typed with the
// virama waits for the letter it joins (TRA is TA, virama, RA); a key that
// only takes characters back writes nothing (the typewriter's AA sign after
// a half letter). Typed right, they are black and count no error, on both
// Hindi keyboards.
TEST_F(Checking, SignsAndConjunctsTypedRightCountNoError) {
  struct Case {
    int16_t layout;
    const char* iscii;
    const char* keys;
  } cases[] = {
      {kLayoutInscript, "\xC2\xE1", "ls"},               // te
      {kLayoutTypewriter, "\xC2\xE1", "rs"},
      {kLayoutInscript, "\xB8\xDB\xC2\xE8\xCF", ";fldj"},  // chitra
      {kLayoutInscript, "\xCF\xE5\xB3\xE1", "jaks"},       // roke
      {kLayoutTypewriter, "\xCF\xE5\xB3\xE1", "jksds"},
      {kLayoutTypewriter, "\xC1", ".k"},  // nna: the AA sign makes the half NNA whole
      // NDRA, five keys for a unit of NA and the rakaar DA: DA is typed plain
      // before its virama and RA.
      {kLayoutInscript, "\xB8\xC6\xE8\xC4\xE8\xCF", ";vdodj"},                  // chandra
      {kLayoutInscript, "\xBA\xDC\xC2\xE1\xC6\xE8\xC4\xE8\xCF", "prlsvdodj"},  // jitendra
  };
  for (const Case& c : cases) {
    const std::string word = testsupport::CodecDisplay(c.iscii);
    Result r = Run(word + " " + word + " ", std::string(c.keys) + " " + c.keys + " ", c.layout);
    EXPECT_EQ(r.errors, 0) << c.keys;
    EXPECT_EQ(RedRuns(r), 0) << c.keys;
    EXPECT_GE(r.typedUnits, 4) << c.keys;
  }
}

// On the typewriter a word of capitals (sthaa: L, F, k, k) ends in a unit the
// checking reads back from the character before it: the blank or Enter that
// follows it stays in the text, between the words.
TEST_F(Checking, ABlankStaysAfterAWordOfCapitals) {
  const std::string word = testsupport::CodecDisplay("\xD7\xE8\xC3\xDA");  // sthaa
  for (const char* keys : {"LFkk LFkk ", "LFkk\rLFkk\r"}) {
    Result r = Run(word + " " + word + " " + word, keys, kLayoutTypewriter);
    EXPECT_EQ(r.typed, word + " " + word + " ") << keys;
    EXPECT_EQ(r.errors, 0) << keys;
    EXPECT_EQ(RedRuns(r), 0) << keys;
  }
}

// A word typed short counts each unit it lacks, a word typed long each unit
// too many; either way the next word is checked in step, black.
TEST_F(Checking, ABlankEndsTheWordTyped) {
  const std::string text = testsupport::CodecDisplay(kLessonIscii);
  const std::string lastWord = testsupport::CodecDisplay("\xC6\xDC\xD1\xDA");
  struct Case {
    const char* keys;
    int errors;
  } cases[] = {
      {"kc hdjsc Ojdc p]je bfod/e hgmdlk vrne", 1},    // kamal without its la
      {"kcnn hdjsc Ojdc p]je bfod/e hgmdlk vrne", 1},  // one la too many
      {"kcnnn hdjsc Ojdc p]je bfod/e hgmdlk vrne", 2},
      {"k hdjsc Ojdc p]je bfod/e hgmdlk vrne", 2},     // ma and la missing
  };
  for (const Case& c : cases) {
    Result r = Run(text, c.keys);
    EXPECT_EQ(r.errors, c.errors) << c.keys;
    ASSERT_GE(r.typed.size(), lastWord.size());
    EXPECT_EQ(r.typed.substr(r.typed.size() - lastWord.size()), lastWord) << c.keys;
    EXPECT_EQ(std::vector<forms::OLE_COLOR>(r.colours.end() - lastWord.size(), r.colours.end()),
              std::vector<forms::OLE_COLOR>(lastWord.size(), 0)) << c.keys;
  }
}

// A run left in the middle of a word (Back) leaves nothing pending in the
// engine for the next run: its first word comes out right.
TEST_F(Checking, ARunStartsWithNoWordPending) {
  const std::string text = testsupport::CodecDisplay(kLessonIscii);
  Run(text, "kc");
  Result r = Run(text, kLessonKeys);
  EXPECT_EQ(r.typed, text);
  EXPECT_EQ(r.errors, 0);
}

// The first text drills of the Inscript and typewriter courses (the first
// word texts of their lesson plans), typed with the keys that type them: no
// unit is counted wrong. The typewriter course's menu leaves the staged path
// chosen; its keys are checked unit by unit all the same.
TEST_F(Checking, TheFirstLessonsTypedRightCountNoError) {
  for (const auto& [layout, course] : {std::pair<int16_t, std::string>{kLayoutInscript, "Inscript"},
                                       {kLayoutTypewriter, "Typewriter"}}) {
    const std::vector<std::string> texts = PlannedTexts(course, "words");
    ASSERT_FALSE(texts.empty()) << "the lesson plan has no word text of " << course;
    const std::string& name = texts.front();
    const std::string text = ReadShippedText("Txt/" + name);
    const std::string keys = ReadShippedText("Txt-keys/" + name);
    ASSERT_GT(text.size(), 100u) << name;
    // The last key would finish the run; the checking before it is the point.
    App().SecondCheckPath = layout == kLayoutTypewriter ? kTrue : kFalse;
    Result r = Run(text, keys.substr(0, keys.size() - 1), layout);
    EXPECT_EQ(r.errors, 0) << name;
    EXPECT_GT(r.typedUnits, 100) << name;
  }
}

// English, key by key: a wrong key is red and one error; the template moves
// on all the same. A word counts when the typing reaches the blank after it;
// Backspace that takes the word's last letter back takes the word back.
TEST_F(Checking, EnglishKeysAndWords) {
  Result r = Run("abc", "abx", kLayoutEnglish);
  EXPECT_EQ(r.typed, "abx");
  EXPECT_EQ(r.colours, (std::vector<forms::OLE_COLOR>{0, 0, 255}));
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.typedUnits, 3);

  struct Case {
    std::string keys;
    int words;
  } cases[] = {{"the", 1}, {"the ", 1}, {"the c", 1}, {"the cat", 2}, {"the cat\b", 1}, {"the \b", 1},
               {"the c\b\b", 1}, {"the c\b\b\b", 0}, {"th", 0}, {"\b", 0}};
  for (const Case& c : cases) {
    int32_t words = -9;
    App().LayoutKind = kLayoutEnglish;
    script.Type(c.keys).Do([&] {
      words = App().WordCount;
      typing.Unload();
    });
    Open("the cat sat");
    EXPECT_EQ(words, c.words) << c.keys;
  }
}

// A key taken back costs one error as it is taken back where it was a slip,
// and nothing where it was the right key; what the box then shows is judged
// as any box is. So three wrong keys taken back are three errors at once,
// before anything is typed again, in a text's last word too; a right key
// taken back and the word finished without it is one key left out.
TEST_F(Checking, KeysTakenBackAreJudgedAsTheyAreTakenBack) {
  struct Case {
    const char* text;
    const char* keys;
    int32_t errors;
  } cases[] = {
      {"Acrid fox", "AcriPmO\b\b\b", 3},    {"Acrid fox", "AcriPmO\b\b\bd fo", 3},
      {"lad sunshine", "lad suPmO\b\b\b", 3}, {"lad cat", "la\b", 0},
      {"lad cat", "la\bd ", 1},               {"lad cat", "la\bxd ", 1},
      {"lad cat", "lx\bad ", 1},              {"lad cat", "lad\b\b\bla", 0},
      {"lad cat", "lad  \bc", 1},             {"lads cat", "las\bds ", 1},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.text, c.keys, kLayoutEnglish);
    EXPECT_EQ(r.errors, c.errors) << c.text << " / " << c.keys;
  }
}

// Enter is typed as a blank: in the place of the blank at a line's end it
// is that blank; after the blank, or inside a word, it is one blank too many
// and costs one error, as any slip does.
TEST_F(Checking, EnterIsTypedAsABlank) {
  struct Case {
    int16_t layout;
    std::string text, keys, typed;
    int errors;
  } cases[] = {
      {kLayoutEnglish, "the cat", "the\rcat", "the cat", 0},
      {kLayoutEnglish, "the cat", "the \rcat", "the  cat", 1},
      {kLayoutEnglish, "the cat", "th\re cat", "th e cat", 1},
      {kLayoutInscript, testsupport::CodecDisplay("\xB3\xCC\xD1 \xC6\xDC\xD1\xDA"), "kcn\rvrne",
       testsupport::CodecDisplay("\xB3\xCC\xD1 \xC6\xDC\xD1\xDA"), 0},
      {kLayoutInscript, testsupport::CodecDisplay("\xB3\xCC\xD1 \xC6\xDC\xD1\xDA"), "kcn \rvrne",
       testsupport::CodecDisplay("\xB3\xCC\xD1  \xC6\xDC\xD1\xDA"), 1},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.text, c.keys, c.layout);
    EXPECT_EQ(r.typed, c.typed) << c.keys;
    EXPECT_EQ(r.errors, c.errors) << c.keys;
  }
}

// The English staged path: the composer writes the key at the caret; the
// template moves on with the caret, so the run can end.
TEST_F(Checking, TheComposerInsertsAtTheCaret) {
  App().SecondCheckPath = kTrue;
  Result r = Run("abc", "abx", kLayoutEnglish);
  EXPECT_EQ(r.typed, "abx");
  EXPECT_EQ(r.colours, (std::vector<forms::OLE_COLOR>{0, 0, 255}));
  EXPECT_EQ(r.selStart, 3);
  EXPECT_EQ(r.errors, 1);

  TextComposer composer;
  std::string text = "ad";
  int16_t caret = 1, key = 'b';
  EXPECT_EQ(composer.Compose(text, caret, key), "abd");
  EXPECT_EQ(key, 0);
  composer.Caret(caret);
  EXPECT_EQ(caret, 2);
}

// The keypad's keys are written as typed and coloured by the template.
TEST_F(Checking, KeypadKeysAreWrittenAsTyped) {
  App().NumPadRun = kTrue;
  Result r = Run("12+3", "12-3");
  EXPECT_EQ(r.typed, "12-3");
  EXPECT_EQ(RedRuns(r), 1);
  EXPECT_EQ(r.colours[2], 255u);
}

// Every keypad key types its digit or sign in the keypad course, whichever way
// Num Lock stands and whatever came before it: a right key or a wrong one, on
// each layout the course runs on. The keys come as the window gives them for
// the keypad's physical keys (KP_Enter is Enter, the blank of the course).
TEST_F(Checking, EveryKeypadKeyTypesItsSignWhateverCameBefore) {
  struct Pad {
    int key;  // with Num Lock on
    char sign;
  };
  const Pad pads[] = {{0x60, '0'}, {0x61, '1'}, {0x62, '2'}, {0x63, '3'}, {0x64, '4'}, {0x65, '5'},
                      {0x66, '6'}, {0x67, '7'}, {0x68, '8'}, {0x69, '9'}, {0x6E, '.'}, {0x6B, '+'},
                      {0x6D, '-'}, {0x6A, '*'}, {0x6F, '/'}, {VK_RETURN, ' '}};
  for (int16_t layout : {kLayoutInscript, kLayoutEnglish}) {
    for (bool numLock : {true, false}) {
      for (bool wrongFirst : {false, true}) {
        // Each key follows a 5 due: typed with the keypad's 5, or with its 3.
        std::string text, expected;
        for (const Pad& p : pads) {
          text += std::string("5") + p.sign;
          expected += std::string(wrongFirst ? "3" : "5") + p.sign;
        }
        App().NumPadRun = kTrue;
        App().LayoutKind = layout;
        Result r;
        // The keys are read as the screen being up has them read.
        script.Do([&] {
          std::vector<forms::InputEvent> keys;
          for (const Pad& p : pads) {
            for (int k : {wrongFirst ? 0x63 : 0x65, p.key}) {
              forms::InputEvent e;
              e.keyCode = static_cast<int16_t>(platform::KeypadKey(k, numLock));
              e.ch = -1;
              keys.push_back(e);
            }
          }
          forms::App().QueueKeys(std::move(keys));
        });
        script.Do([&] {
          r.typed = typing.TxEditor.Text();
          r.colours = typing.TxEditor.Colors();
          typing.Unload();
        });
        Open(text);
        const std::string what = std::string(layout == kLayoutEnglish ? "English" : "Inscript") +
                                 (numLock ? ", Num Lock on" : ", Num Lock off") +
                                 (wrongFirst ? ", after a wrong key" : ", after a right key");
        EXPECT_EQ(r.typed, expected) << what;
        ASSERT_EQ(r.colours.size(), r.typed.size()) << what;
        for (size_t i = 0; i < r.typed.size() && i < expected.size(); ++i)
          EXPECT_EQ(r.colours[i] == 255u, expected[i] != text[i]) << what << " at " << i;
        // Once the course is gone, the keypad follows Num Lock again.
        EXPECT_EQ(platform::KeypadKey(0x64, numLock), numLock ? 0x64 : 37) << what;
      }
    }
  }
}

// The staged path leads a unit of several keys through its step forms: the
// hint shows the form of each key in turn (the forms name the keys: KA, then
// the I sign; CA, the virama, CHA; PA, then the RA sign), the template stays
// on the unit until its keys are in, and the unit typed right is black and
// counts no error. Backspace takes its last key back, and the hint goes back
// to that key's step.
TEST_F(Checking, AStagedUnitIsLedThroughItsSteps) {
  const std::string kBackspace(1, '\x08');
  struct Case {
    const char* iscii;
    std::string keys;
    std::vector<std::string> forms, hints;  // hints: at the start, then after each key
    std::vector<int> templateStarts;        // after each key
  };
  const Case cases[] = {
      // ki: two steps, the I sign drawn before KA.
      {"\xB3\xDB", "kf", {"\x47\xF2", "\x75"}, {"\x47\xF2", "\x75", " "}, {0, 3}},
      // ccha: three steps, CA, the virama, CHA.
      {"\xB8\xE8\xB9", ";d:", {"\x4B\x74", "\x88\xE1", "\x4C"}, {"\x4B\x74", "\x88\xE1", "\x4C", " "}, {0, 0, 3}},
      // pra: PA, then the RA sign (one key).
      {"\xC8\xE8\xCF", "h#", {"\x59\x74", "\x88\xE1\x66"}, {"\x59\x74", "\x88\xE1\x66", " "}, {0, 2}},
      // ccha half typed: Backspace takes the virama back, and the step of
      // the virama is due again.
      {"\xB8\xE8\xB9", ";d" + kBackspace + "d:", {"\x4B\x74", "\x88\xE1", "\x4C"},
       {"\x4B\x74", "\x88\xE1", "\x4C", "\x88\xE1", "\x4C", " "}, {0, 0, 0, 0, 3}},
      // ki typed: Backspace takes the I sign back; KA stays, the sign is due.
      {"\xB3\xDB", "kf" + kBackspace + "f", {"\x47\xF2", "\x75"},
       {"\x47\xF2", "\x75", " ", "\x75", " "}, {0, 3, 0, 3}},
  };
  for (const Case& c : cases) {
    RecordingKeyGuide guide;
    SetTypingKeyGuide(kLayoutInscript, &guide);
    App().ShowKeyboardHelp = kTrue;
    App().SecondCheckPath = kTrue;
    App().LayoutKind = kLayoutInscript;
    const std::string unit = testsupport::CodecDisplay(c.iscii);
    std::vector<std::string> forms, hints;
    std::vector<int> starts;
    std::string typed;
    int errors = -1;
    AnswerBox();  // no keyboard pictures here
    script.Do([&] {
      forms = {typing.StepForms[1], typing.StepForms[2], typing.StepForms[3]};
      forms.resize(c.forms.size());
      hints.push_back(guide.calls.back());
    });
    for (char k : c.keys) {
      if (k == '\x08')
        script.Key(8);
      else
        script.Type(std::string(1, k));
      script.Do([&] {
        hints.push_back(guide.calls.back());
        starts.push_back(typing.TxTemplate.SelStart());
      });
    }
    script.Do([&] {
      typed = typing.TxEditor.Text();
      errors = App().ErrorUnits;
      typing.Unload();
    });
    Open(unit + " ");
    SetTypingKeyGuide(kLayoutInscript, nullptr);
    std::vector<std::string> expectedHints;
    for (const std::string& h : c.hints) expectedHints.push_back("hint " + h);
    EXPECT_EQ(forms, c.forms) << c.keys;
    EXPECT_EQ(hints, expectedHints) << c.keys;
    EXPECT_EQ(starts, c.templateStarts) << c.keys;
    EXPECT_EQ(typed, unit) << c.keys;
    EXPECT_EQ(errors, 0) << c.keys;
  }
}

}  // namespace
}  // namespace vorpel
