// The rules that decide which words and which signs a lesson text may hold:
// the list of unfit words in every form, the Hindi word a reader knows, and
// signs and digits where a reader meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader_rules.h"
#include "suite_engine.h"
#include "word_rules.h"

namespace lessontexts {
namespace {

// An entry of the list stands for its inflections in both languages, and a
// word merely beginning like an entry is not one of them.
TEST(UnfitWords, AnEntryStandsForItsFormsInBothLanguages) {
  const std::string dir = testing::TempDir() + "/unfit_words_test";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir + "/unfit.txt");
    out << "# comment\nwank\ncum\nsexy\nsudra\nbutt\nrape\nsexual*\n\u0938\u093e\u0932\u093e\n\u092d\u0902\u0917\u0940\n";
  }
  UnfitWords unfit;
  std::string error;
  ASSERT_TRUE(unfit.Read(dir + "/unfit.txt", &error)) << error;
  struct Case {
    const char* word;
    const char* entry;  // "" when the word is fit
  } cases[] = {
      {"wank", "wank"}, {"wanked", "wank"}, {"wanking", "wank"}, {"Cums", "cum"}, {"cummed", "cum"},
      {"Sexiest", "sexy"}, {"sexier", "sexy"}, {"Sudra", "sudra"}, {"sudras", "sudra"}, {"butts", "butt"},
      {"raping", "rape"}, {"raped", "rape"}, {"sexually", "sexual*"},
      // Words that only begin like an entry.
      {"butter", ""}, {"cumin", ""}, {"wand", ""}, {"grape", ""}, {"sextant", ""}, {"sex", ""},
      // साला: साले, सालों, साली; भंगी: भंगियों. Not साल (a year).
      {"\u0938\u093e\u0932\u0947", "\u0938\u093e\u0932\u093e"},
      {"\u0938\u093e\u0932\u094b\u0902", "\u0938\u093e\u0932\u093e"},
      {"\u0938\u093e\u0932\u0940", "\u0938\u093e\u0932\u093e"},
      {"\u092d\u0902\u0917\u093f\u092f\u094b\u0902", "\u092d\u0902\u0917\u0940"},
      {"\u0938\u093e\u0932", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(unfit.EntryOf(c.word), c.entry) << c.word;
  EXPECT_FALSE(unfit.Read(dir + "/missing.txt", &error));
}

// The shipped list: each of its entries, and the forms the texts once held,
// are refused.
TEST(UnfitWords, TheShippedListRefusesTheFormsTheTextsHeld) {
  UnfitWords unfit;
  std::string error;
  ASSERT_TRUE(unfit.Read(std::string(LESSON_TEXTS_DATA) + "/tutor/unfit_words.txt", &error)) << error;
  EXPECT_GT(unfit.size(), 100u);
  for (const char* word : {"wanked", "Cums", "Sex", "Sexiest", "vibrator", "tampons", "castrate", "screwed", "butts",
                           "ass", "Sudra", "Brahmins", "Vulvae", "kinkiest", "twerk"})
    EXPECT_NE(unfit.EntryOf(word), "") << word;
  for (const char* word : {"butter", "assess", "class", "grass", "analysis", "title", "cocktail"})
    EXPECT_EQ(unfit.EntryOf(word), "") << word;
}

// A Hindi word is one a reader knows: the spelling list's, written as a
// word in two places of the second sources at least, and no slip of a word
// with one vowel's length changed that they write ten times as often.
TEST(HindiVerdict, TheSecondSourcesMustWriteTheWordAsAWordOften) {
  Attestations sources;
  sources.AddPlace("\u0915\u092e\u0930\u0947 \u0915\u0940 \u0913\u0930");  // कमरे की ओर
  sources.AddPlace("\u0915\u092e\u0930\u0947 \u092e\u0947\u0902");         // कमरे में
  sources.AddPlace("\u0915\u0940 \u0926\u0942\u0930\u0940 20 \u0915\u093f.\u092e\u0940. \u0939\u0948.");  // की दूरी 20 कि.मी. है.
  sources.AddPlace("\u0939\u0948.");
  for (int i = 0; i < 30; ++i) sources.AddPlace("\u090a\u092a\u0930 \u0926\u0947\u0916\u094b");  // ऊपर देखो
  sources.AddPlace("\u0909\u092a\u0930 \u0926\u0947\u0916\u094b");                                // उपर देखो
  sources.AddPlace("\u0909\u092a\u0930");
  sources.AddPlace("\u0915\u094b\u0902 \u0915\u093e");  // कों का
  EXPECT_EQ(sources.Places("\u0915\u092e\u0930\u0947"), 2);
  EXPECT_EQ(sources.Places("\u0939\u0948"), 2) << "a word before a sentence's full stop is a word";
  EXPECT_EQ(sources.Places("\u092e\u0940"), 0);
  EXPECT_EQ(sources.AbbreviationPlaces("\u092e\u0940"), 1);
  struct Case {
    const char* word;
    bool known;
    bool passes;
  } cases[] = {
      {"\u0915\u092e\u0930\u0947", true, true},    // two places
      {"\u0915\u092e\u0930\u0947", false, false},  // not in the spelling list
      {"\u0915\u094b\u0902", true, false},         // one place
      {"\u092e\u0940", true, false},               // an abbreviation's piece
      {"\u0926\u0942\u0930\u0940", true, false},   // one place
      {"\u0909\u092a\u0930", true, false},         // a slip of ऊपर
      {"\u090a\u092a\u0930", true, true},
      {"\u0928\u0939\u0940\u0902", true, false},   // nowhere
  };
  for (const Case& c : cases)
    EXPECT_EQ(HindiVerdict(c.word, c.known, sources).empty(), c.passes) << c.word << ": " << HindiVerdict(c.word, c.known, sources);
}

// Signs and digits stand where a reader meets them; a word list holds no
// sentence's mark. Each line of the table is one word of a line, alone or
// with what stands round it.
TEST(ReaderRules, SignsAndDigitsStandWhereAReaderMeetsThem) {
  struct Case {
    const char* line;
    bool sentences;
    const char* fault;  // the reason given for the line's first fault, "" for none
  } cases[] = {
      {"word (word) [word] {word} \"word\" 'word'", false, ""},
      {"word, word; word: word? word!", false, ""},
      {"well-known and/or info@example.com \\photos\\beach", false, ""},
      {"10 kg @ 40", false, ""},
      {"1969 2,350 $25 #3 40% 3.5 12/31", false, ""},
      {"12 + 7 = 19 2^3 = 8 salt & pepper", false, ""},
      {"The end.", true, ""},
      {"1. An item.", true, ""},
      {"word4", false, "a digit glued to a word"},
      {"4word", false, "a word glued to a number"},
      {"word]", false, "a sign at the end of a word"},
      {"word`", false, "a sign at the end of a word"},
      {"word+word", false, "a sign inside a word"},
      {"+word", false, "a sign before a word"},
      {"(word", false, "brackets or quotes that do not close on the word"},
      {"word )", false, "a sign alone"},
      {"+ word", false, "an operator without a word or number on each side"},
      {"word word.", false, "a full stop in a word list"},
      {"\xB3\xDA\xEA", false, "a danda in a word list"},  // का।
      {"\xB3\xDA\xEA", true, ""},
      {"12\xEA", true, "a danda after a number"},
      {"\xB3\xDA\x31", false, "a digit glued to a word"},  // का1
      // Signs glued between words as writers never put them.
      {"fumbles@enhancer", false, "an \"@\" that is no address (name@example.com)"},
      {"name@site", false, "an \"@\" that is no address (name@example.com)"},
      {"gizzard\\amt", false, "a backslash between words that is no path (a path begins at its root)"},
      {"shop*", false, "an asterisk that marks no note (no line after it opens with \"*\")"},
      {"\xBA\xB5\xDA@\xB5\xBE\xC6", false, "an \"@\" that is no address (name@example.com)"},  // जगा@गठन
      {"\xCF\xB4\\\xC8\xDD\xD1\xDB\xD7", false,
       "a backslash between words that is no path (a path begins at its root)"},  // रख\पुलिस
      {"\xB4\xDB\xD1\xE6\xC6\xDA-\xB4\xDB\xD1\xE6\xC6\xDA", false, "a word joined to itself"},  // खिलौना-खिलौना
      {"\\photos\\photos", false, "a word joined to itself"},
      {"cat/hat", false, "a \"/\" between words that writers do not pair so (and/or)"},
      {"word @ word", false, "an \"@\" that is no address and no rate (@ 40)"},
      // A sign key drilled with its neighbours on its row, along it and back.
      {"jkl; ;lkj jkl;lkj kl;lk", false, ""},
      {"jkl;", true, "a key-drill group in sentences"},
      {";lkd", false, "a sign before a word"},  // d is not beside k
      {";kj", false, "a sign before a word"},   // nor ; beside k
  };
  for (const Case& c : cases) {
    const std::vector<ReaderFault> faults = ReaderFaults({c.line}, c.sentences);
    EXPECT_EQ(faults.empty() ? std::string() : faults[0].reason, c.fault) << c.line;
  }
}

// A note stands as a writer puts it: a word marked with "*", and the note on
// a later line opening with "* "; each case is a text's lines, with the first
// fault the check must give ("" for none).
TEST(ReaderRules, ANoteFollowsTheWordThatMarksIt) {
  struct Case {
    std::vector<std::string> lines;
    bool sentences;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {{"We swim* at noon.", "* If it is warm."}, true, ""},
      {{"We swim* at noon. We run.", "We eat.", "* If it is warm."}, true, ""},
      {{"We swim* at noon.", "* If it is warm.", "We run* at six.", "* If it is dry."}, true, ""},
      {{"apples* pears plums*", "* fruit of the season"}, false, ""},
      {{"We swim* at noon."}, true, "an asterisk that marks no note (no line after it opens with \"*\")"},
      {{"* If it is warm.", "We swim* at noon."}, true, "a note that no word before it marks with \"*\""},
      {{"We swim* at noon.", "* If it is warm.", "* If it is dry."}, true,
       "a note that no word before it marks with \"*\""},
      {{"We swim* at noon.", "* If it is warm.", "We run* at six."}, true,
       "an asterisk that marks no note (no line after it opens with \"*\")"},
  };
  for (const Case& c : cases) {
    const std::vector<ReaderFault> faults = ReaderFaults(c.lines, c.sentences);
    EXPECT_EQ(faults.empty() ? std::string() : faults[0].reason, c.fault) << c.lines.front();
  }
}

// A word list repeats no word more than its length needs: ceil(words /
// different words) times at most; numbers do not count.
TEST(ReaderRules, AWordListRepeatsNoWordMoreThanItsLengthNeeds) {
  EXPECT_TRUE(RepeatFaults({"a b c d", "a b c d"}).empty());
  EXPECT_TRUE(RepeatFaults({"a a b b 12 12 12 12"}).empty());
  const std::vector<ReaderFault> faults = RepeatFaults({"a b c d e f", "a g h a i a"});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].word, "a");
  EXPECT_EQ(WordsOf("(word),"), std::vector<std::string>{"word"});
  EXPECT_EQ(WordsOf("well-known"), (std::vector<std::string>{"well", "known"}));
  EXPECT_TRUE(WordsOf("$25").empty());
}

// A Hindi word enters a text only where it cuts into the typing screen's
// whole units, by the screen's own cut: बल्कि, whose half LA before KA with
// the I sign ends inside a longer unit of the display table, is refused;
// words with and without conjuncts that cut whole pass.
// A text of sentences gives no sentence twice: its sentences end at their
// marks or their line's end, a list item's number and a note's asterisk
// apart; and a sentence that says nearly what another says is found.
TEST(ReaderRules, ATextGivesNoSentenceTwice) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> repeated;  // as the fault names them
  };
  const std::vector<Case> cases = {
      {{"It rains. We stay in.", "We stay in. Dogs run."}, {"We stay in"}},
      {{"1. It rains.", "2. It rains."}, {"It rains"}},
      {{"(1) Dogs run", "(2) Dogs run"}, {"Dogs run"}},
      {{"Cats sleep", "Dogs run. Cats sleep."}, {"Cats sleep"}},
      {{"It rains. It rained.", "Dogs run! Dogs run?"}, {"Dogs run"}},
      {{"We eat apples* now.", "* apples are sweet."}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> named;
    for (const ReaderFault& f : SentenceRepeats(c.lines)) named.push_back(f.word);
    EXPECT_EQ(named, c.repeated) << c.lines.front();
  }
  EXPECT_EQ(SentencesOf({"1. It rains. We stay in", "* a note."}),
            (std::vector<std::vector<std::string>>{{"It", "rains"}, {"We", "stay", "in"}, {"a", "note"}}));
  struct Near {
    std::string a, b;
    bool near;
  };
  auto words = [](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  for (const Near& n : std::vector<Near>{{"our cat is sleeping", "the cat is sleeping on the bed", true},
                                        {"we went to the fair", "on sunday we went to the fair", true},
                                        {"there are 38 children in class", "there are 20 children in class", true},
                                        {"the cat is sleeping", "the dog is barking", false},
                                        {"it is cold", "it is hot", false},
                                        {"we have 3 rooms", "we have 4 pencils here today", false}})
    EXPECT_EQ(NearRepeat(words(n.a), words(n.b)), n.near) << n.a << " / " << n.b;
}

TEST(WholeUnits, AWordCutApartIsRefused) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  struct Case {
    const char* word;
    bool whole;
  } cases[] = {
      {"\u092c\u0932\u094d\u0915\u093f", false},             // बल्कि
      {"\u0915\u092e\u0930\u0947", true},                     // कमरे
      {"\u092c\u091a\u094d\u091a\u0947", true},              // बच्चे
      {"\u0915\u093f\u0924\u093e\u092c", true},              // किताब
      {"\u0935\u093f\u0926\u094d\u092f\u093e\u0932\u092f", true},  // विद्यालय
  };
  for (const Case& c : cases) {
    const std::string display = engine.ToDisplay(engine.ToIscii(c.word));
    ASSERT_FALSE(display.empty()) << c.word;
    EXPECT_EQ(CutsIntoWholeUnits(display), c.whole) << c.word;
  }
}

}  // namespace
}  // namespace lessontexts
