/*
 * Drives the library's exported function with small rule files and checks its return code, its
 * output text and whether it wrote to the buffer at all. A case builds its tables with Table,
 * wraps them with RuleText, stores them with Write and runs a text through Convert, which gives a
 * Result to compare. An engine that was made is kept for as long as the library stays loaded, so a
 * test that puts new rules under a name already used must call Reload first or choose another
 * name. The fixture loads the library anew for each test, so no engine passes from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "brenvol_support.h"

namespace {

using brenvoltest::BrenvolTest;
using brenvoltest::Encipher;
using brenvoltest::Row;
using brenvoltest::RuleText;
using brenvoltest::Table;

// ISCII bytes used below.
#define KA "\xB3"
// The codes are string literals of their own, joined to their neighbours by the compiler. Written
// inside a longer literal, a hex escape would swallow a following letter or digit that is also a
// hex digit, such as the a in "\xB3" "a".
#define KHA "\xB4"
#define TA "\xC2"
#define RA "\xCF"
#define HALANT "\xE8"
#define NUKTA "\xE9"
#define INV "\xD9"
#define SIGN_AA "\xDA"
#define SIGN_I "\xDB"
#define ANUSVARA "\xA2"
#define VOWEL_A "\xA4"
#define VOWEL_AA "\xA5"

using Brenvol = BrenvolTest;

// ---- rule file format ------------------------------------------------------

TEST_F(Brenvol, BadRuleFilesGiveNoEngine) {
  // A sound table, so that a case built on it fails for its one stated fault and not for the rows.
  const std::string direct = Table("DIRECT", {{"a", "x"}});
  // Used once as a key and once as a value, since the length limit must hold in either place.
  const std::string huge(5000, 'k');
  struct Case {
    const char* what;
    std::string text;
  };
  // The row counts are wrong in both directions: 3 with two rows and 2 with three rows must both
  // be refused, so ROWS has to match exactly. The count of twenty nines is larger than a 64-bit
  // integer can hold and must not wrap round to something acceptable.
  const Case cases[] = {
      {"first tag not HEAD", std::string(kRuleMarker) + "<STEPS>D</STEPS><HEAD>" + direct + "</HEAD>"},
      {"DIRECT not closed before HEAD closes", RuleText("D", "<DIRECT><ROWS>1</ROWS><P><I>a</I><O>x</O></P>\n")},
      {"closing tag of another element", RuleText("D", direct + "</P>")},
      {"HEAD never closed", std::string(kRuleMarker) + "<HEAD><STEPS>D</STEPS>" + direct},
      {"cut short inside a tag", RuleText("D", direct).substr(0, 60) + "<DIR"},
      {"empty file", ""},
      {"marker only", kRuleMarker},
      {"no STEPS", std::string(kRuleMarker) + "<HEAD>" + direct + "</HEAD>"},
      {"empty STEPS", RuleText("  ", direct)},
      {"table of a step missing", RuleText("DM", direct)},
      {"no ROWS", RuleText("D", "<DIRECT><P><I>a</I><O>x</O></P></DIRECT>")},
      {"ROWS empty", RuleText("D", "<DIRECT><ROWS></ROWS><P><I>a</I><O>x</O></P></DIRECT>")},
      {"ROWS 0", RuleText("D", "<DIRECT><ROWS>0</ROWS></DIRECT>")},
      {"ROWS not a number", RuleText("D", "<DIRECT><ROWS>many</ROWS><P><I>a</I><O>x</O></P></DIRECT>")},
      {"ROWS 3 with two rows",
       RuleText("D", "<DIRECT><ROWS>3</ROWS><P><I>a</I><O>x</O></P><P><I>b</I><O>y</O></P></DIRECT>")},
      {"ROWS 2 with three rows", RuleText("D",
                                          "<DIRECT><ROWS>2</ROWS><P><I>a</I><O>x</O></P><P><I>b</I><O>y</O></P>"
                                          "<P><I>c</I><O>z</O></P></DIRECT>")},
      {"ROWS beyond what the file holds",
       RuleText("D", "<DIRECT><ROWS>99999999999999999999</ROWS><P><I>a</I><O>x</O></P></DIRECT>")},
      {"row without key", RuleText("D", "<DIRECT><ROWS>1</ROWS><P><O>x</O></P></DIRECT>")},
      {"row without value", RuleText("D", "<DIRECT><ROWS>1</ROWS><P><I>a</I></P></DIRECT>")},
      {"key not closed", RuleText("D", "<DIRECT><ROWS>1</ROWS><P><I>a<O>x</O></P></DIRECT>")},
      {"key too long", RuleText("D", Table("DIRECT", {{huge, "x"}}))},
      {"value too long", RuleText("D", Table("DIRECT", {{"a", huge}}))},
      // Bare '&' that name no entity, megabytes of them: refused as too long.
      {"key of bare ampersands", RuleText("D", Table("DIRECT", {{std::string(4 << 20, '&'), "x"}}))},
      {"key of ampersands and blanks", RuleText("D", Table("DIRECT", {{std::string(1 << 20, ' ') + "& &amp" + std::string(1 << 20, '&'), "x"}}))},
  };
  // The cases share one file name with no Reload between them. That works because a file that gave
  // no engine is read again once it has changed; a case that did make an engine would keep it for
  // the cases after it.
  for (const Case& c : cases) {
    std::string path = Write("bad.ffr", c.text);
    // The true means that the buffer still holds its fill bytes: without an engine the output is
    // not even emptied. A conversion that fails later, with an engine, leaves an empty string
    // instead.
    EXPECT_EQ(Convert(path, "a b"), (Result{0, "", true})) << c.what;
  }
  EXPECT_EQ(Convert(dir_ / "missing.ffr", "a"), (Result{0, "", true}));
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(Brenvol, GoodRuleFileShapes) {
  struct Case {
    const char* what;
    std::string tables;
    std::string text, expected;
  };
  // The converted text shows how the table was read. In the case with comments between tags, the
  // row giving y stands inside a comment, so ROWS 1 agrees with the one live row and a becomes x.
  // In the empty key case, Table writes ROWS 2; the blank key is dropped but still counts,
  // otherwise the file would be refused for a wrong count.
  const Case cases[] = {
      {"the second of two equal keys wins", Table("DIRECT", {{"a", "x"}, {"a", "y"}}), "a", "y"},
      {"a table tag that occurs twice: the first is read",
       Table("DIRECT", {{"a", "x"}}) + Table("DIRECT", {{"a", "y"}}), "a", "x"},
      {"a comment inside an element's text is part of it", Table("DIRECT", {{"a", "p<!-- q -->r"}}), "a",
       "p<!-- q -->r"},
      {"comments between tags are skipped",
       "<!-- <DIRECT> --><DIRECT><ROWS>1</ROWS><!-- <P><I>a</I><O>y</O></P> --><P><I>a</I><O>x</O></P></DIRECT>", "a",
       "x"},
      {"an empty key is skipped and its row counts", Table("DIRECT", {{"  ", "z"}, {"a", "x"}}), "a", "x"},
      {"tag names in any case and with blanks", "< direct ><rows>1</Rows><p><i>a</I><o>x</O></p></Direct >", "a", "x"},
      {"blanks in keys and values are evened out", Table("DIRECT", {{" a ", " p \t\n q "}}), "a", "p q"},
      {"many keys share the slots",
       [] {
         std::vector<Row> rows;
         for (int i = 0; i < 300; ++i) rows.push_back({"k" + std::to_string(i), "v" + std::to_string(i)});
         return Table("DIRECT", rows);
       }(),
       "k0 k17 k299 k300", "v0 v17 v299 v300"},  // k300: k30, then 0
  };
  for (const Case& c : cases) {
    std::string path = Write("good.ffr", RuleText("D", c.tables));
    EXPECT_EQ(Convert(path, c.text), (Result{1, c.expected, false})) << c.what;
    Reload();  // the next case reads its file anew
  }
}

TEST_F(Brenvol, EntitiesStandForOneByte) {
  struct Case {
    const char* written;
    const char* decoded;
  };
  // Each spelling is the value of the key a, so converting a gives back the decoded value. Names
  // that differ only in case can mean different bytes: &agrave; gives E0 and &Agrave; gives C0,
  // while a spelling that matches neither exactly, &AGRAVE;, gives C0.
  const Case cases[] = {
      {"&amp;lt;", "&lt;"},  // the scan goes on after the inserted byte
      {"&AMP;lt;", "&lt;"},  // the same in any case
      {"&lt;&gt;&amp;", "<>&"},
      {"&quot;", "'"},
      {"&copy;&shy;&reg;", "\xAC\xAD\xAE"},
      {"&#;", "#"},
      {"p&#9;q", "p q"},    // tab, then blanks evened out
      {"p&nbsp;q", "p q"},  // a plain blank
      {"&iexcl;&yuml;&agrave;&Agrave;", "\xA1\xFF\xE0\xC0"},
      {"&AGRAVE;", "\xC0"},  // any case: the first name in the list wins
      {"&Eth;&eth;&ETH;", "\xD0\xF0\xD0"},
      {"&Thorn;&thorn;&THORN;", "\xDE\xFE\xDE"},
      {"&LT;&Nbsp;", "<"},  // trailing blank trimmed
      {"&unknown; &amp", "&unknown; &amp"},
  };
  for (const Case& c : cases) {
    // The pointer difference is the index of the case, giving e0.ffr, e1.ffr and so on. With a
    // name of its own each case gets its own engine, and no Reload is needed.
    std::string path = Write(std::string("e") + std::to_string(&c - cases) + ".ffr",
                             RuleText("D", Table("DIRECT", {{"a", c.written}})));
    EXPECT_EQ(Convert(path, "a"), (Result{1, c.decoded, false})) << c.written;
  }
  // Keys are decoded the same way.
  std::string path = Write("key.ffr", RuleText("D", Table("DIRECT", {{"&amp;lt;", "1"}, {"&lt;", "2"}})));
  // The first key decodes to the four characters &lt; and the second to the single <. The text
  // itself is not decoded: its first four characters match the first key and give 1, and the last
  // < gives 2.
  EXPECT_EQ(Convert(path, "&lt;<"), (Result{1, "12", false}));
}

TEST_F(Brenvol, PlainAndEncipheredRuleFiles) {
  std::string plain = RuleText("D", Table("DIRECT", {{"a", "x"}}));
  EXPECT_EQ(Convert(Write("plain.ffr", plain), "ab"), (Result{1, "xb", false}));
  // Encipher must be given the same name the file is stored under, because the name is the key.
  EXPECT_EQ(Convert(Write("Ciph.FFR", Encipher(plain, "Ciph.FFR")), "ab"), (Result{1, "xb", false}));
  EXPECT_EQ(TempFiles(), 0u);  // the deciphered copy is gone
  // Deciphered, a file must begin with the marker.
  std::string noMarker = plain.substr(sizeof kRuleMarker - 1);
  // The key is right here and only the first line is wrong, so this fails on the marker and not on
  // the deciphering.
  EXPECT_EQ(Convert(Write("bad1.ffr", Encipher("<!-- other -->\n" + noMarker, "bad1.ffr")), "a").rc, 0);
  EXPECT_EQ(Convert(Write("bad2.ffr", Encipher(plain, "another.ffr")), "a").rc, 0);  // keyed by its own name
  // The copy has to go after a failed load as well, not just after a good one.
  EXPECT_EQ(TempFiles(), 0u);
}

// ---- the export and the engine cache ---------------------------------------

TEST_F(Brenvol, WordsAreConvertedOneByOne) {
  // The key with a blank in it can never match, because the text is cut at white space before the
  // table is searched.
  std::string path = Write("w.ffr", RuleText("D", Table("DIRECT", {{"a", "x"}, {"ab", "Y"}, {"b c", "never"}})));
  struct Case {
    std::string text, expected;
  };
  // In the third case aba gives Y for ab and x for the a left over. The tab, the line end and the
  // double blank come through as they were, and ca becomes cx.
  const Case cases[] = {
      {"ab cd", "Y cd"}, {"a b cd", "x b cd"}, {"aba\tb\r\nca  a", "Yx\tb\r\ncx  x"},  // white space passes unchanged
      {"abab", "YY"},                                                                  // the longer key wins
      {"a.b", "x.b"},                                                                  // only white space separates
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(path, c.text), (Result{1, c.expected, false})) << c.text;

  // Filled beforehand, so that an emptied buffer can be told from one that was left alone.
  char out[8] = "zzzzzzz";
  // A null text counts as an empty one, whatever length is passed: the call succeeds and writes
  // just the NUL.
  EXPECT_EQ(brenvol_(nullptr, 5, out, sizeof out, path.c_str()), 1);
  EXPECT_STREQ(out, "");
  std::strcpy(out, "zzzzzzz");
  EXPECT_EQ(brenvol_("a", 0, out, sizeof out, path.c_str()), 1);
  EXPECT_STREQ(out, "");
  // Length 2 takes in a and the blank but not the b.
  EXPECT_EQ(brenvol_("a b", 2, out, sizeof out, path.c_str()), 1);  // only length bytes
  EXPECT_STREQ(out, "x ");
  EXPECT_EQ(brenvol_("a", 100, out, sizeof out, path.c_str()), 1);  // never past the NUL
  EXPECT_STREQ(out, "x");
  // Nothing to make an engine from, or no room at all.
  std::strcpy(out, "zzzzzzz");
  EXPECT_EQ(brenvol_("a", 1, out, sizeof out, nullptr), 0);
  EXPECT_EQ(brenvol_("a", 1, out, sizeof out, ""), 0);
  EXPECT_EQ(brenvol_("a", 1, nullptr, 8, path.c_str()), 0);
  EXPECT_EQ(brenvol_("a", 1, out, 0, path.c_str()), 0);
  // One check covers the refused calls above that were given this buffer: they must not even write
  // a NUL.
  EXPECT_STREQ(out, "zzzzzzz");
}

TEST_F(Brenvol, ResultThatDoesNotFitFails) {
  std::string path = Write("fit.ffr", RuleText("D", Table("DIRECT", {{"a", "xy"}})));
  EXPECT_EQ(Convert(path, "aaaa", 9), (Result{1, "xyxyxyxy", false}));  // eight bytes and the NUL
  // The output needs nine bytes with its NUL. The false says that the buffer was written: it holds
  // an empty string, not the part that would have fitted.
  EXPECT_EQ(Convert(path, "aaaa", 8), (Result{0, "", false}));          // emptied, nothing past the end
  // A room of one byte holds the NUL and nothing else, so a text with any output fails.
  EXPECT_EQ(Convert(path, "a a", 1), (Result{0, "", false}));
  EXPECT_EQ(Convert(path, std::string(100000, 'a'), 1000).rc, 0);
}

TEST_F(Brenvol, OneEnginePerRuleFileForTheProcess) {
  std::string path = Write("Cache.ffr", RuleText("D", Table("DIRECT", {{"a", "x"}})));
  EXPECT_EQ(Convert(path, "a").text, "x");
  // Overwrites the rules after an engine was made from them. The new value y must not show until
  // the library has been loaded again at the end of this test.
  Write("Cache.ffr", RuleText("D", Table("DIRECT", {{"a", "y"}})));
  EXPECT_EQ(Convert(path, "a").text, "x");                // kept
  EXPECT_EQ(Convert(dir_ / "CACHE.FFR", "a").text, "x");  // the same file in other letter case
  EXPECT_EQ(Convert(Write("other.ffr", RuleText("D", Table("DIRECT", {{"a", "z"}}))), "a").text, "z");

  // A file that gives no engine is read again once it has changed.
  std::string late = Write("late.ffr", "nothing");
  // The failed load must not be kept for good as a made engine is, or the mended file below would
  // never be used.
  EXPECT_EQ(Convert(late, "a").rc, 0);
  Write("late.ffr", RuleText("D", Table("DIRECT", {{"a", "w"}})));
  EXPECT_EQ(Convert(late, "a"), (Result{1, "w", false}));

  // Unloading the library ends the engines.
  Reload();
  // The y written near the start of the test is read only now.
  EXPECT_EQ(Convert(path, "a").text, "y");
}

// ---- conversion steps -------------------------------------------------------

struct StepCase {
  const char* what;
  std::string steps, tables, text, expected;
  // GoogleTest finds this friend through the type of its argument and names the case in its
  // messages. Without it, the parameter would be printed as raw bytes.
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }
};

// Each parameter runs as a test of its own with a fresh load of the library, which is why the
// cases can all use the name steps.ffr.
class Steps : public BrenvolTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, Convert) {
  const StepCase& c = GetParam();
  std::string path = Write("steps.ffr", RuleText(c.steps, c.tables));
  EXPECT_EQ(Convert(path, c.text, 1024), (Result{1, c.expected, false}));
}

// The result is empty when no D step runs, so the steps that rework D's output need this table to
// have something to work on. Bytes without a key pass through D unchanged.
const std::string kCopy = Table("DIRECT", {{"#", "#"}});  // D with nothing to change

// Letters run in the order written, so a table can see what an earlier step left. For M, abd turns
// ab into c, giving cd, then c into dd, giving ddd, then that into e; the second word stops at dd.
// For G, kmpmp takes the last p, with mpm as the middle, and gives kpmpm. For T, four equal
// consonants are joined in pairs, so the halant stands after the first and the third but not after
// the second.
INSTANTIATE_TEST_SUITE_P(
    Brenvol, Steps,
    ::testing::Values(
        StepCase{"no D: empty result", "N", Table("NULLFILTER", {{"b", ""}}), "ab c", " "},
        StepCase{"N then D", "ND", Table("NULLFILTER", {{"b", ""}}) + Table("DIRECT", {{"a", "x"}}), "abc", "xc"},
        StepCase{"N deletes the longest key, then tries again", "ND",
                 Table("NULLFILTER", {{"b", ""}, {"bc", ""}}) + kCopy, "abcbbcd", "ad"},
        StepCase{"G moves the pattern before the middle", "GD",
                 Table("GLYPHREORDER", {{"k", "p,q"}}) + Table("GLYPHREORDER_MID", {{"m", ""}, {"mm", ""}}) + kCopy,
                 "kmp kmmq kxp kp km", "kpm kqmm kxp kp km"},
        StepCase{"G takes the last occurrence", "GD",
                 Table("GLYPHREORDER", {{"k", "p"}}) + Table("GLYPHREORDER_MID", {{"mpm", ""}}) + kCopy, "kmpmp",
                 "kpmpm"},
        StepCase{"m drops repeats after its key", "mD", Table("REPEATMATRA", {{SIGN_I, SIGN_I}}) + kCopy,
                 KA SIGN_I SIGN_I SIGN_I KA SIGN_I, KA SIGN_I KA SIGN_I},
        StepCase{"i drops INV between halant and a further byte", "iD", kCopy, KA HALANT INV KA " " KA HALANT INV,
                 KA HALANT KA " " KA HALANT INV},
        StepCase{"E moves its value to the front of the cluster", "DE", kCopy + Table("PRE_PSEUDO", {{"q", SIGN_I}}),
                 "a" KA HALANT TA "q "
                 "q" KA,
                 "a" SIGN_I KA HALANT TA " " SIGN_I KA},
        StepCase{"E with a value that is its own key", "DE", kCopy + Table("PRE_PSEUDO", {{"q", "q"}}), "qq", "qq"},
        StepCase{"P moves its value behind the next cluster", "DP", kCopy + Table("PSEUDO", {{"r", "R"}}),
                 "r" KA HALANT TA NUKTA SIGN_I, KA HALANT TA NUKTA "R" SIGN_I},
        StepCase{"P with no consonant after it: INV in front", "DP", kCopy + Table("PSEUDO", {{"r", "R"}}), KA "r",
                 KA INV "R"},
        StepCase{"P with a value that is its own key", "DP", kCopy + Table("PSEUDO", {{SIGN_I, SIGN_I}}),
                 SIGN_I KA SIGN_I TA SIGN_I, KA SIGN_I TA SIGN_I INV SIGN_I},
        StepCase{"R moves past half forms behind a full form", "DR",
                 kCopy + Table("GLYPH_PSEUDO_REORDER", {{"r", "R"}}) +
                     Table("HALF_CONS_CONJ_GLYPH", {{"h", ""}, {"hh", ""}}) +
                     Table("FULL_CONS_CONJ_GLYPH", {{"F", ""}}),
                 "rhhhFz rz rhh rFF", "hhhFRz Rz hhR FRF"},
        StepCase{"M replaces and tries the same position again", "DM",
                 kCopy + Table("MREPLACE", {{"ab", "c"}, {"c", "dd"}, {"ddd", "e"}}), "abd ab", "e dd"},
        StepCase{"M with an empty value", "DM", kCopy + Table("MREPLACE", {{"b", ""}}), "abba", "aa"},
        StepCase{"T makes signs and joins repeated consonants", "DT", kCopy,
                 "^" VOWEL_AA " ^" VOWEL_A " " KA KA " " KA KA KA " " KA KA KA KA " " KA KHA,
                 SIGN_AA " ^" VOWEL_A " " KA HALANT KA " " KA HALANT KA KA " " KA HALANT KA KA HALANT KA " " KA KHA},
        StepCase{"V gives a consonant its vowel's sign", "DV", kCopy, KA VOWEL_A " " KA VOWEL_AA " " VOWEL_A VOWEL_AA,
                 KA " " KA SIGN_AA " " VOWEL_A VOWEL_AA},
        StepCase{"a doubles a consonant after 0x80", "Da", kCopy, "\x80" KA " a\x80", KA HALANT KA " a" HALANT},
        StepCase{"b as a", "Db", kCopy, "\x80\x80" KA, HALANT KA HALANT KA},
        StepCase{"X keeps one of two final halants", "DX", kCopy, KA HALANT HALANT " " KA HALANT " " HALANT HALANT KA,
                 KA HALANT " " KA HALANT " " HALANT HALANT KA},
        StepCase{"A moves a sign beside a halant behind the consonant", "DA", kCopy,
                 SIGN_I HALANT KA " " HALANT SIGN_I KA NUKTA TA, HALANT KA SIGN_I " " HALANT KA NUKTA SIGN_I TA},
        StepCase{"A moves a nasal sign behind the last vowel sign", "DA", kCopy,
                 ANUSVARA SIGN_I KA " " ANUSVARA SIGN_I SIGN_AA KA " " SIGN_I ANUSVARA KA,
                 SIGN_I ANUSVARA KA " " SIGN_I SIGN_AA ANUSVARA KA " " SIGN_I ANUSVARA KA},
        StepCase{"A moves a nasal sign beside a halant behind the consonant", "DA", kCopy,
                 HALANT ANUSVARA KA " " ANUSVARA HALANT SIGN_I KA, HALANT KA ANUSVARA " " HALANT KA SIGN_I ANUSVARA},
        StepCase{"A without a consonant: to the end of the text", "DA", kCopy, SIGN_I HALANT " a" HALANT ANUSVARA,
                 HALANT SIGN_I " a" HALANT ANUSVARA},
        StepCase{"A starts the next stretch after what it moved", "DA", kCopy, SIGN_I HALANT KA HALANT TA,
                 HALANT KA SIGN_I HALANT TA}));

// Both tables are well formed, so an engine is made and it is the conversion that has to give up.
// The first turns a into b and b into a for ever. The second puts a new a behind each b it adds,
// so the end of the word is never reached.
TEST_F(Brenvol, RulesThatNeverSettleFail) {
  for (const char* tables : {"<MREPLACE><ROWS>2</ROWS><P><I>a</I><O>b</O></P><P><I>b</I><O>a</O></P></MREPLACE>",
                             "<MREPLACE><ROWS>1</ROWS><P><I>a</I><O>ba</O></P></MREPLACE>"}) {
    std::string path = Write("loop.ffr", RuleText("DM", kCopy + tables));
    // The room is a megabyte, while the text of the first table stays two bytes long, so lack of
    // room cannot be what ends it. The buffer is emptied, as for a result that does not fit.
    EXPECT_EQ(Convert(path, "xa", 1 << 20), (Result{0, "", false})) << tables;
    // The rules did load, so their engine would be kept and would answer for the next table under
    // the same file name.
    Reload();
  }
}

}  // namespace
