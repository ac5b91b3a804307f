// The rules that decide which words and which signs a lesson text may hold:
// the list of unfit words in every form, the Hindi word a reader knows, and
// signs and digits where a reader meets them.
#include <gtest/gtest.h>

#include <algorithm>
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
      {"word {word} \"word\" 'word'", false, ""},
      {"word? word!", false, ""},
      // A word list's comma stands between like things of one kind, the one
      // rule of both languages' lists.
      {"rice, eggs, cheese desk", false, ""},
      {"far, hides, cheese", false, "a comma in a word list between no like things (rice, eggs, cheese; मामा, मामी, नाना)"},
      {"chick chicks, aside", false, "a comma in a word list between no like things (rice, eggs, cheese; मामा, मामी, नाना)"},
      {"Far, far away we ran.", true, ""},
      // English brackets hold an aside or a note's number, a colon opens a
      // list and a semicolon joins clauses: in a sentence, never in a word
      // list, where they run into the words beside them.
      {"still bees [1] ants", false, "a note's number in brackets outside a sentence"},
      {"pond (left) boats", false, "an aside in brackets outside a sentence"},
      {"we stay in time: 7:30", false, "a colon or a semicolon after a word outside a sentence"},
      {"dogs run; cats sleep", false, "a colon or a semicolon after a word outside a sentence"},
      {"Owls can turn their heads a long way [1].", false, "a note's number with no note (no line after it opens with [1])"},
      {"The art lesson is in the hall (upstairs).", false, ""},
      {"It rained all day; we stayed inside.", false, ""},
      {"Bring three things: a pen, a ruler and a book.", false, ""},
      {"The end. cake sad", false, "a full stop in a word list"},
      {"\xB3\xDA (\xB3\xDA) [\xB3\xDA]", false, ""},  // का (का) [का]
      {"word (word) [word]", true, ""},
      {"word, word; word: word?", true, ""},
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

// "/" joins words in the pairs the texts write and no others: every pair of
// the one list passes, either way round only as it is listed.
TEST(ReaderRules, ASlashJoinsTheListedPairsAlone) {
  ASSERT_FALSE(SlashPairs().empty());
  for (const auto& [a, b] : SlashPairs()) {
    EXPECT_TRUE(ReaderFaults({a + "/" + b}, false).empty()) << a << "/" << b;
    EXPECT_FALSE(ReaderFaults({b + "/" + a}, false).empty()) << b << "/" << a;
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
      // A number in square brackets marks a note too, given on a line after
      // it that opens with the number; numbers come in order from [1].
      {{"Owls turn their heads a long way [1].", "[1] A book on birds tells us so."}, true, ""},
      {{"Owls fly [1].", "[1] A book says so.", "Bees hum [2].", "[2] We heard them."}, false, ""},
      {{"Some ants can lift many times their own weight [3]."}, true,
       "a note's number out of its order (the first is [1], each next one more)"},
      {{"Owls turn their heads a long way [1]."}, true, "a note's number with no note (no line after it opens with [1])"},
      {{"Owls fly [1].", "[2] A book says so."}, true, "a note that no number in brackets before it marks"},
      {{"[1] A book says so.", "Owls fly [1]."}, true, "a note that no number in brackets before it marks"},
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
// apart; a sentence that nearly repeats one before it is named too.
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
      {{"Agra is far. We rest.", "Ask Dad if Agra is far."}, {"Ask Dad if Agra is far"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> named;
    for (const ReaderFault& f : SentenceRepeats(c.lines)) named.push_back(f.word);
    EXPECT_EQ(named, c.repeated) << c.lines.front();
  }
  EXPECT_EQ(SentencesOf({"1. It rains. We stay in", "* a note."}),
            (std::vector<std::vector<std::string>>{{"It", "rains"}, {"We", "stay", "in"}, {"a", "note"}}));
}

// Two sentences nearly repeat one another by one rule for English and for
// Hindi (reader_rules.h), by their words in lower case without their marks
// and numbers: the same words; the one's words in order inside the other's;
// the same first or last three words; or three shared words or more that
// are two in three of the shorter one's. Each pair is given both ways
// round; the Hindi ones in the script code, as the texts hold them.
TEST(ReaderRules, SentencesNearlyRepeatByOneRuleInBothLanguages) {
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  struct Near {
    const char* a;  // UTF-8
    const char* b;
    bool near;
  };
  const Near pairs[] = {
      // The same words, numbers apart.
      {"There are 38 children in class.", "There are 20 children in class.", true},
      {"\u0915\u0915\u094d\u0937\u093e \u092e\u0947\u0902 38 \u092c\u091a\u094d\u091a\u0947 \u0939\u0948\u0902",
       "\u0915\u0915\u094d\u0937\u093e \u092e\u0947\u0902 20 \u092c\u091a\u094d\u091a\u0947 \u0939\u0948\u0902", true},  // कक्षा में 38/20 बच्चे हैं
      {"Dogs run", "run, dogs!", true},
      // One inside the other.
      {"Agra is far", "Ask Dad if Agra is far.", true},
      {"\u092b\u093c\u093e\u0907\u0932 \u0928\u0939\u0940\u0902 \u092e\u093f\u0932\u0940",
       "\u0906\u092a\u0915\u0940 \u092b\u093c\u093e\u0907\u0932 \u0928\u0939\u0940\u0902 \u092e\u093f\u0932\u0940 \u0964",
       true},  // फ़ाइल नहीं मिली / आपकी फ़ाइल नहीं मिली ।
      // The same first three words, or the same last three.
      {"Ride a sled, as I did.", "Ride a sled, as Dad did.", true},
      {"We went to the park.", "We went to bed at nine.", true},
      {"Mum sat on the bus.", "Dad and I sat on the bus.", true},
      {"\u092e\u0947\u0930\u0947 \u0918\u0930 \u092e\u0947\u0902 \u090f\u0915 \u092c\u0917\u0940\u091a\u093e \u0939\u0948",
       "\u092e\u0947\u0930\u0947 \u0918\u0930 \u092e\u0947\u0902 \u0926\u094b \u0915\u092e\u0930\u0947 \u0939\u0948\u0902",
       true},  // मेरे घर में एक बगीचा है / मेरे घर में दो कमरे हैं
      {"\u092b\u093c\u093e\u0907\u0932 \u0915\u094b \u0916\u094b\u0932\u093e \u0928\u0939\u0940\u0902 \u091c\u093e \u0938\u0915\u093e",
       "\u0938\u0942\u091a\u0940 \u0915\u094b \u092c\u0926\u0932\u093e \u0928\u0939\u0940\u0902 \u091c\u093e \u0938\u0915\u093e",
       true},  // फ़ाइल को खोला नहीं जा सका / सूची को बदला नहीं जा सका
      // Three shared words or more, two in three of the shorter one's.
      {"our cat is sleeping", "the cat is sleeping on the bed", true},
      {"She asked Dad if Fiji is far.", "He asked Dad if Agra is far.", true},
      {"\u0939\u092e\u093e\u0930\u0940 \u092c\u093f\u0932\u094d\u0932\u0940 \u0938\u094b \u0930\u0939\u0940 \u0939\u0948",
       "\u092c\u093f\u0932\u094d\u0932\u0940 \u092a\u0932\u0902\u0917 \u092a\u0930 \u0938\u094b \u0930\u0939\u0940 \u0939\u0948",
       true},  // हमारी बिल्ली सो रही है / बिल्ली पलंग पर सो रही है
      {"\u0906\u091c \u0939\u092e \u092c\u093e\u091c\u093c\u093e\u0930 \u0917\u090f",
       "\u0939\u092e \u0915\u0932 \u092c\u093e\u091c\u093c\u093e\u0930 \u0917\u090f \u0925\u0947", true},  // आज हम बाज़ार गए / हम कल बाज़ार गए थे
      // Sentences that say something else.
      {"the cat is sleeping", "the dog is barking", false},
      {"it is cold", "it is hot", false},
      {"we have 3 rooms", "we have 4 pencils here today", false},
      {"We went to the park.", "Then we went home.", false},
      {"Agra is far; Delhi is large.", "Ask if Chile is far.", false},
      {"5 + 3", "8", false},
      {"\u0930\u093e\u092e \u0938\u094d\u0915\u0942\u0932 \u091c\u093e\u0924\u093e \u0939\u0948",
       "\u0938\u0940\u0924\u093e \u0918\u0930 \u0906\u0924\u0940 \u0939\u0948", false},  // राम स्कूल जाता है / सीता घर आती है
      {"\u092e\u0947\u0930\u0947 \u092a\u093e\u0938 \u090f\u0915 \u0915\u093f\u0924\u093e\u092c \u0939\u0948",
       "\u0909\u0938\u0915\u0947 \u092a\u093e\u0938 \u0926\u094b \u0915\u093c\u0932\u092e \u0939\u0948\u0902", false},  // मेरे पास एक किताब है / उसके पास दो क़लम हैं
      // (Three shared words of eight: रोज़, पार्क, में.)
      {"\u0935\u0939 \u0930\u094b\u091c\u093c \u0938\u0941\u092c\u0939 \u092a\u093e\u0930\u094d\u0915 \u092e\u0947\u0902 "
       "\u0926\u094c\u0921\u093c\u0924\u093e \u0939\u0948",
       "\u0939\u092e \u0930\u094b\u091c\u093c \u0936\u093e\u092e \u0915\u094b \u092a\u093e\u0930\u094d\u0915 \u092e\u0947\u0902 "
       "\u0916\u0947\u0932\u0924\u0947 \u0939\u0948\u0902",
       false},
  };
  auto words = [&](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(static_cast<unsigned char>(w[0]) >= 0x80 ? engine.ToIscii(w) : w);
    return out;
  };
  for (const Near& n : pairs) {
    const std::vector<std::string> a = words(n.a), b = words(n.b);
    for (const std::vector<std::string>& w : {a, b}) ASSERT_FALSE(std::any_of(w.begin(), w.end(), [](const std::string& x) { return x.empty(); })) << n.a;
    EXPECT_EQ(NearRepeat(a, b), n.near) << n.a << " / " << n.b;
    EXPECT_EQ(NearRepeat(b, a), n.near) << n.b << " / " << n.a;
  }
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
