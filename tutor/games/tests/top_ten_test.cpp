// The top-ten tables: what a finished game's score does to a table file, what
// the score screen shows, and that a save cut off at any moment leaves a
// whole table behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "bytes.h"
#include "devanagari.h"
#include "display_units.h"
#include "engine/syllable_codec.h"
#include "frm_report.h"
#include "games_fixture.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "platform/module.h"
#include "lsan_suppressions.h"
#include "wait_until.h"

namespace vorpel {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class TopTen : public Games {
 protected:
  // Saves a score as a finished game does; the score screen is read and closed.
  void Save(TopTenGame game, int32_t score) {
    script_.Do([&] {
      shown_.clear();
      FrmPoints& p = ThePoints();
      EXPECT_TRUE(p.Visible());
      title_ = p.Label1.Caption();
      titleFont_ = p.Label1.FontName();
      for (int k = 0; k < 10; ++k) shown_.emplace_back(p.Label2(k).Caption(), p.Label3(k).Caption());
    });
    script_.Click(ThePoints().cmdOk);
    SaveTopScore(game, score);
  }
  // The lines of a table of these entries, padded to ten with empty ones.
  static std::vector<std::string> Expected(const Entries& entries) {
    std::vector<std::string> lines;
    for (auto& [name, score] : entries) {
      lines.push_back(name);
      lines.push_back(score);
    }
    lines.resize(20);
    return lines;
  }
  std::string HindiInvader() { return Path("tutor/User/Hindi/HinGame/InvScor.txt"); }
  // The staged codec's drawing of a text in the script's code, one syllable
  // a piece.
  static std::vector<std::string> Syllables(const std::string& iscii) {
    static HMODULE codec = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/Hindi/hinplox.dll");
    static auto convert = platform::GetProc<GetSyllableDisplayCodeProc>(codec, "GetSyllableDisplayCode");
    std::vector<std::string> pieces;
    if (!convert) return pieces;
    for (size_t pos = 0; pos < iscii.size();) {
      char codes[SYLLABLE_DISPLAY_CODE_MAX];
      int consumed = 0, length = 0;
      convert(iscii.c_str() + pos, codes, &consumed, &length, 1);
      pieces.push_back(length == 0 ? std::string(1, iscii[pos]) : std::string(codes, static_cast<size_t>(length)));
      pos += static_cast<size_t>(consumed > 0 ? consumed : 1);
    }
    return pieces;
  }
  // A Hindi name of at least this many codes: कमला श्रीवास्तव again and again.
  static std::string LongHindiName(size_t size) {
    std::string word;
    for (const std::string& p : Syllables(testsupport::ToIscii("\u0915\u092E\u0932\u093E\u0936\u094D\u0930\u0940\u0935\u093E\u0938\u094D\u0924\u0935")))
      word += p;
    std::string name;
    while (!word.empty() && name.size() < size) name += word;
    return name;
  }
  // How the score screen shows a name of LongHindiName: its first whole
  // syllables that fit in `shown` codes, then "..".
  static std::string LongHindiNameShown(size_t shown) {
    std::string kept;
    for (const std::string& p : Syllables(testsupport::ToIscii(
             "\u0915\u092E\u0932\u093E\u0936\u094D\u0930\u0940\u0935\u093E\u0938\u094D\u0924\u0935"))) {
      if (kept.size() + p.size() > shown) break;
      kept += p;
    }
    return kept + "..";
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::WriteText(path, text);
  }
  Entries shown_;
  std::string title_, titleFont_;
};

const Entries kFull = {{"a", "100"}, {"b", "90"}, {"c", "80"}, {"d", "70"}, {"e", "60"},
                       {"f", "50"},  {"g", "40"}, {"h", "30"}, {"i", "20"}, {"j", "10"}};

Entries With(Entries e, size_t at, std::pair<std::string, std::string> player) {
  e.insert(e.begin() + static_cast<long>(at), player);
  e.resize(std::min<size_t>(e.size(), 10));
  return e;
}

TEST_F(TopTen, ScoresEnterAtTheirPlace) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    int32_t score;
    Entries expected;
  } cases[] = {
      {"lower score, last drops", "full", 55, With(kFull, 5, {"asha", "55"})},
      {"equal score goes after", "full", 60, With(kFull, 5, {"asha", "60"})},
      {"equal to the tenth stays out", "full", 10, kFull},
      {"one above the tenth enters", "full", 11, With(kFull, 9, {"asha", "11"})},
      {"missing file: first place", nullptr, 30, {{"asha", "30"}}},
      {"0 never enters", nullptr, 0, {}},
      {"seven entries, lower score: eighth", "seven", 5,
       With(Entries(kFull.begin(), kFull.begin() + 7), 7, {"asha", "5"})},
      {"unordered file is ordered", "unordered", 10, {{"y", "50"}, {"z", "20"}, {"asha", "10"}, {"x", "5"}}},
  };
  App().HindiInterface = kTrue;
  tutor.txtName.Text(" asha ");
  for (const Case& c : cases) {
    std::filesystem::remove(HindiInvader());
    const std::string kind = c.file ? c.file : "";
    std::string file = kind == "full"    ? Table(kFull)
                       : kind == "seven" ? Table(Entries(kFull.begin(), kFull.begin() + 7))
                                         : Table({{"x", "5"}, {"y", "50"}, {"z", "20"}});
    if (c.file) Write(HindiInvader(), file);
    Save(TopTenGame::kInvader, c.score);
    EXPECT_EQ(Lines(HindiInvader()), Expected(c.expected)) << c.what;
    Entries padded = c.expected;
    padded.resize(10);
    EXPECT_EQ(shown_, padded) << c.what;
  }
  EXPECT_EQ(titleFont_, "HINTARV0");
  EXPECT_EQ(title_, "MettVt A\342G\362 Yttet\347 10 gtt\347Itt\352 G\347\362 Xttdt");
  EXPECT_FALSE(std::filesystem::exists(HindiInvader() + ".tmp"));
}

// The table is left with keys alone: Enter or Esc closes it as its OK
// button does, and the score is kept either way.
TEST_F(TopTen, EnterOrEscClosesTheTable) {
  App().HindiInterface = kTrue;
  tutor.txtName.Text("asha");
  for (int16_t key : {13, 27}) {
    std::filesystem::remove(HindiInvader());
    bool shown = false;
    script_.Do([&] { shown = ThePoints().Visible(); });
    script_.Key(key);
    SaveTopScore(TopTenGame::kInvader, 40);
    EXPECT_TRUE(shown) << key;
    EXPECT_FALSE(ThePoints().IsLoaded()) << key;
    EXPECT_EQ(Lines(HindiInvader()), Expected({{"asha", "40"}})) << key;
  }
}

TEST_F(TopTen, ShortFilesAndOddScoreLinesAreRead) {
  // A name without its score line, a score with text after its number, and
  // one that is no number: they count 0, 7 and 0. The ordering moves q up and
  // p down, which get their scores written as numbers; r is never moved and
  // keeps its line as read.
  std::string path = Path("t.txt");
  testsupport::WriteText(path, "p\r\n\r\nq\r\n7 points\r\nr\r\nmany\r\ns");
  ScoreTable t = ReadScoreTable(path);
  EXPECT_EQ(t[0].name, "p");
  EXPECT_EQ(t[3].name, "s");
  EXPECT_EQ(t[3].score, "");
  EXPECT_EQ(t[4].name, "");
  ScoreTable entered = EnterScore(t, "new", 3);
  EXPECT_EQ(entered[0].name, "q");
  EXPECT_EQ(entered[0].score, "7");
  EXPECT_EQ(entered[1].name, "new");
  EXPECT_EQ(entered[2].name, "p");
  EXPECT_EQ(entered[2].score, "0");
  EXPECT_EQ(entered[3].name, "r");
  EXPECT_EQ(entered[3].score, "many");
}

TEST_F(TopTen, LongNamesShowShortenedAndAreKeptWhole) {
  App().HindiInterface = kFalse;
  tutor.txtName.Text("abcdefghijklmnop");
  Save(TopTenGame::kKeyrobics, 12);
  EXPECT_EQ(shown_[0], std::make_pair(std::string("abcdefghijkl.."), std::string("12")));
  EXPECT_EQ(title_, "Top 10 Scores");
  EXPECT_EQ(titleFont_, "Arial");
  EXPECT_EQ(Lines(Path("tutor/User/English/EngGame/KeyScore.txt"))[0], "abcdefghijklmnop");
}

// A long Hindi name is cut between its display units, never inside a
// syllable: five units of two codes, then the I sign's unit of three, which
// byte 12 would split (leaving the I sign dangling).
TEST_F(TopTen, LongHindiNamesAreCutBetweenSyllables) {
  const std::string unit = "Yt", sign = "uYt";
  ASSERT_EQ(GlyphUnitLength(unit + unit, 1), 2);
  ASSERT_EQ(GlyphUnitLength(sign + unit, 1), 3);
  const std::string name = unit + unit + unit + unit + unit + sign + unit;
  ASSERT_GT(name.size(), 12u);
  EXPECT_EQ(ShortName(name, true, 12), unit + unit + unit + unit + unit + "..");
  // Cut where a unit ends at byte 12, and not at all when it fits.
  EXPECT_EQ(ShortName(unit + unit + unit + unit + unit + unit + unit, true, 12), unit + unit + unit + unit + unit + unit + "..");
  EXPECT_EQ(ShortName(unit + sign, true, 12), unit + sign);
  // English names by bytes.
  EXPECT_EQ(ShortName("abcdefghijklmnop", false, 12), "abcdefghijkl..");
  App().HindiInterface = kTrue;
  tutor.txtName.Text(name);
  Save(TopTenGame::kInvader, 12);
  EXPECT_EQ(shown_[0].first, unit + unit + unit + unit + unit + "..");
  EXPECT_EQ(Lines(HindiInvader())[0], name) << "the file keeps the name whole";
}

// A name as long as a player's can be is kept and shown cut; the cut looks
// at a name's first syllables only, whatever its length: the score screen
// given a name of 60 KB shows it cut as its first few syllables are.
TEST_F(TopTen, TheLongestNamesAreKeptAndCutByTheirFirstSyllables) {
  namespace fs = std::filesystem;
  const std::string path = HindiInvader();
  App().HindiInterface = kTrue;
  const std::string longest = LongHindiName(kLongestScoreName).substr(0, kLongestScoreName);
  Write(path, longest + "\r\n500\r\n");
  tutor.txtName.Text("asha");
  Save(TopTenGame::kInvader, 30);
  EXPECT_FALSE(fs::exists(path + ".unreadable"));
  EXPECT_EQ(Lines(path), Expected({{longest, "500"}, {"asha", "30"}}));
  EXPECT_EQ(testsupport::Hex(shown_[0].first), testsupport::Hex(LongHindiNameShown(12)));
  for (size_t size : {20000u, 60000u}) {
    SCOPED_TRACE(size);
    ScoreTable table;
    table[0] = {LongHindiName(size), "500"};
    ThePoints().ShowTable(table, true);
    EXPECT_EQ(testsupport::Hex(ThePoints().Label2(0).Caption()), testsupport::Hex(LongHindiNameShown(12)));
    // The report's cut of a learner's name is the same rule.
    EXPECT_EQ(testsupport::Hex(ShortName(LongHindiName(size), true, 7)), testsupport::Hex(LongHindiNameShown(7)));
  }
}

// A long Hindi name shows whole syllables with their signs only: the longest
// run of its first syllables (as the staged codec draws them, one syllable
// at a time) that fits in 12 codes, then "..". Over the names that came cut
// inside a syllable (before the long I sign) and a fixed-seed sample of two
// Hindi words put together as one name.
TEST_F(TopTen, HindiNamesAreCutAfterAWholeSyllableWithItsSigns) {
  const auto syllables = Syllables;
  ASSERT_FALSE(syllables("\xB3").empty());
  std::vector<std::string> names = {"\u0936\u094D\u0930\u0940\u0935\u093E\u0938\u094D\u0924\u0935",
                                    "\u0935\u093F\u091C\u092F\u0932\u0915\u094D\u0937\u094D\u092E\u0940"};
  std::vector<std::string> words;
  std::ifstream list(HINDI_WORDS);
  for (std::string w; std::getline(list, w);)
    if (!w.empty()) words.push_back(w);
  ASSERT_GT(words.size(), 1000u);
  std::mt19937 random(99);
  for (int i = 0; i < 40; ++i) names.push_back(words[random() % words.size()] + words[random() % words.size()]);
  int cut = 0;
  for (const std::string& utf8 : names) {
    SCOPED_TRACE(utf8);
    const std::vector<std::string> pieces = syllables(testsupport::ToIscii(utf8));
    std::string name, kept;
    for (const std::string& p : pieces) name += p;
    for (const std::string& p : pieces) {
      if (kept.size() + p.size() > 12) break;
      kept += p;
    }
    const std::string want = name.size() <= 12 ? name : kept + "..";
    EXPECT_EQ(testsupport::Hex(ShortName(name, true, 12)), testsupport::Hex(want));
    cut += name.size() > 12;
  }
  EXPECT_GT(cut, 30);
  // The table shows the first one so, and its file keeps the name whole.
  const std::vector<std::string> first = syllables(testsupport::ToIscii(names[0]));
  std::string whole;
  for (const std::string& p : first) whole += p;
  App().HindiInterface = kTrue;
  tutor.txtName.Text(whole);
  Save(TopTenGame::kInvader, 12);
  EXPECT_EQ(testsupport::Hex(shown_[0].first), testsupport::Hex(ShortName(whole, true, 12)));
  EXPECT_EQ(Lines(HindiInvader())[0], whole);
}

TEST_F(TopTen, EachInterfaceAndGameHasItsOwnFile) {
  struct Case {
    bool hindi;
    TopTenGame game;
    const char* file;
  } cases[] = {{true, TopTenGame::kInvader, "Hindi/HinGame/InvScor.txt"},
               {true, TopTenGame::kKeyrobics, "Hindi/HinGame/KeyScor.txt"},
               {false, TopTenGame::kInvader, "English/EngGame/InvScore.txt"},
               {false, TopTenGame::kKeyrobics, "English/EngGame/KeyScore.txt"}};
  tutor.txtName.Text("asha");
  for (const Case& c : cases) {
    std::filesystem::remove_all(Path("tutor/User/Hindi/HinGame"));
    std::filesystem::remove_all(Path("tutor/User/English/EngGame"));
    App().HindiInterface = c.hindi ? kTrue : kFalse;
    Save(c.game, 40);
    int files = 0;
    for (const char* folder : {"tutor/User/Hindi/HinGame", "tutor/User/English/EngGame"})
      if (std::filesystem::exists(Path(folder)))
        for (auto& f : std::filesystem::directory_iterator(Path(folder))) files += f.is_regular_file();
    EXPECT_EQ(files, 1) << c.file;
    EXPECT_EQ(Lines(Path("tutor/User/") + c.file)[1], "40") << c.file;
  }
}

// A table saved by an editor with other line ends (CR alone, LF alone) is
// still the tutor's table: every entry kept, nobody told, nothing set aside.
TEST_F(TopTen, ATableWithOtherLineEndsKeepsItsScores) {
  namespace fs = std::filesystem;
  const std::string path = HindiInvader();
  tutor.txtName.Text("asha");
  for (const char* text : {"kmtlt\r500\rgita\r20\r", "kmtlt\n500\ngita\n20\n"}) {
    SCOPED_TRACE(std::string(text).find('\r') != std::string::npos ? "CR alone" : "LF alone");
    fs::remove_all(path + ".unreadable");
    Write(path, text);
    Save(TopTenGame::kInvader, 30);
    EXPECT_FALSE(TheMsgBox().Visible());
    EXPECT_FALSE(fs::exists(path + ".unreadable"));
    EXPECT_EQ(Lines(path), Expected({{"kmtlt", "500"}, {"asha", "30"}, {"gita", "20"}}));
  }
}

TEST_F(TopTen, ATableThatCannotBeReadIsSetAsideAndANewOneBegun) {
  // Far larger than any table, a folder of its name, a link, or a table with
  // a score no game makes: kept aside as it is
  // (never overwritten), the player told, and the score in a new table that
  // later games go on with.
  // The table is found in any letter case of its folder and name (as a file
  // copied from another system may be spelt): then it is set aside beside
  // itself, under its own spelling, as where it is spelt as the game spells it.
  namespace fs = std::filesystem;
  std::string path, aside;
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> kept;
  } cases[] = {
      {"over the size cap",
       [&] {
         Write(path, "");
         fs::resize_file(path, 20u << 20);
       },
       [&] { return fs::is_regular_file(aside) && fs::file_size(aside) == 20u << 20; }},
      {"a folder", [&] { fs::create_directories(path + "/inside"); }, [&] { return fs::is_directory(aside + "/inside"); }},
      // A link is neither read through nor replaced by a copy of what it
      // leads to; that stays as it was.
      {"a link",
       [&] {
         Write(Path("elsewhere/table.txt"), "kmtlt\r\n500\r\n");
         fs::create_symlink(Path("elsewhere/table.txt"), path);
       },
       [&] {
         return fs::is_symlink(aside) && testsupport::ReadText(Path("elsewhere/table.txt")) == "kmtlt\r\n500\r\n";
       }},
      // Scores no game makes: below 0, or beyond a 32-bit count.
      {"a score of -1e308", [&] { Write(path, "kmtlt\r\n-1e308\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n-1e308\r\n"; }},
      {"a score of -1", [&] { Write(path, "kmtlt\r\n500\r\ngita\r\n-1\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n500\r\ngita\r\n-1\r\n"; }},
      {"a score of 1e308", [&] { Write(path, "kmtlt\r\n1e308\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n1e308\r\n"; }},
      // Beyond a double's range, which would count 0 and be written back so.
      {"a score of 1e999", [&] { Write(path, "kmtlt\r\n500\r\ngita\r\n1e999\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n500\r\ngita\r\n1e999\r\n"; }},
      {"a score of -1e999", [&] { Write(path, "kmtlt\r\n-1e999\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n-1e999\r\n"; }},
      {"a score of 310 digits", [&] { Write(path, "kmtlt\r\n1" + std::string(309, '0') + "\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n1" + std::string(309, '0') + "\r\n"; }},
      // A name longer than a player's can be (a file name's 255 characters):
      // one byte more, and a 60 KB line of Hindi codes.
      {"a name of 256 characters", [&] { Write(path, std::string(256, 'k') + "\r\n500\r\n"); },
       [&] { return testsupport::ReadText(aside) == std::string(256, 'k') + "\r\n500\r\n"; }},
      {"a Hindi name of 60 KB", [&] { Write(path, "kmtlt\r\n500\r\n" + LongHindiName(60000) + "\r\n40\r\n"); },
       [&] { return testsupport::ReadText(aside) == "kmtlt\r\n500\r\n" + LongHindiName(60000) + "\r\n40\r\n"; }},
  };
  App().HindiInterface = kTrue;
  tutor.txtName.Text("asha");
  for (const std::string folder : {"HinGame", "hingame"})
    for (const std::string name : {"InvScor.txt", "INVSCOR.TXT"})
      for (const Case& c : cases) {
        SCOPED_TRACE(folder + "/" + name + ": " + c.what);
        fs::remove_all(Path("tutor/User/Hindi"));
        path = Path("tutor/User/Hindi/" + folder + "/" + name);
        aside = path + ".unreadable";
        fs::create_directories(Path("tutor/User/Hindi/" + folder));
        c.make();
        std::string told;
        script_.Do([&] { told = TheMsgBox().Visible() ? TheMsgBox().LblMsg.Caption() : ""; })
            .Click(TheMsgBox().CmdRespond(0));
        Save(TopTenGame::kInvader, 30);
        EXPECT_EQ(told, pages::kScoreTableUnreadable);
        EXPECT_EQ(shown_[0], std::make_pair(std::string("asha"), std::string("30")));
        EXPECT_TRUE(c.kept());
        // The new table stands in the folder found, under the game's name.
        EXPECT_EQ(Lines(Path("tutor/User/Hindi/" + folder + "/InvScor.txt")), Expected({{"asha", "30"}}));
      }
}

// A score written by the table reads back as the same number, however large:
// an exponent ("1e+20") is never read as its leading digits, and the table
// never writes one.
TEST_F(TopTen, LargeScoresKeepTheirValue) {
  const std::string path = Path("big.txt");
  for (const char* high : {"1e+20", "1000000000000000", "123456789012345678901234567890", "2.5e3"}) {
    SCOPED_TRACE(high);
    ScoreTable t;
    t[0] = {"low", "1"};
    t[1] = {"high", high};
    const double value = std::strtod(high, nullptr);
    EXPECT_EQ(ScoreValue(high), value);
    // The ordering moves both entries, so both are written by the table.
    ScoreTable entered = EnterScore(t, "none", 0);
    ASSERT_EQ(entered[0].name, "high");
    EXPECT_EQ(entered[0].score.find_first_of("eE"), std::string::npos) << entered[0].score;
    ASSERT_TRUE(WriteScoreTable(path, entered));
    ScoreTable back = ReadScoreTable(path);
    EXPECT_EQ(ScoreValue(back[0].score), value) << back[0].score;
    EXPECT_EQ(ScoreValue(back[1].score), 1);
  }
  // Beyond every number is no score.
  EXPECT_EQ(ScoreValue("1e999"), 0);
}

// Rewriting a table follows no link: not one planted beside it, nor the table
// itself being a link. The link's target keeps what it holds.
TEST_F(TopTen, WritingFollowsNoLink) {
  namespace fs = std::filesystem;
  const std::string path = HindiInvader(), victim = Path("victim.txt");
  Write(victim, "precious");
  Write(path, "a\r\n9\r\n");
  fs::create_symlink(victim, path + ".tmp");
  ScoreTable t = ReadScoreTable(path);
  ASSERT_TRUE(WriteScoreTable(path, EnterScore(t, "b", 5)));
  EXPECT_EQ(testsupport::ReadText(victim), "precious");
  fs::remove(path);
  fs::create_symlink(victim, path);
  ASSERT_TRUE(WriteScoreTable(path, EnterScore(ScoreTable{}, "c", 5)));
  EXPECT_EQ(testsupport::ReadText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(Lines(path), Expected({{"c", "5"}}));
}

TEST_F(TopTen, AKillDuringSavingLeavesAWholeTable) {
  const std::string path = HindiInvader();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ScoreTable older, newer;
  for (int k = 0; k < 10; ++k) {
    older[k] = {"old" + std::to_string(k), std::to_string(100 - k)};
    newer[k] = {"new" + std::to_string(k), std::to_string(200 - k)};
  }
  ASSERT_TRUE(WriteScoreTable(path, older));
  // The saves the child has finished, counted where both processes see them.
  auto* saved = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(saved, MAP_FAILED);
  for (int run = 0; run < 12; ++run) {
    new (saved) std::atomic<int>(0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        WriteScoreTable(path, i % 2 ? older : newer);
        ++*saved;
      }
    }
    // Killed after more saves each run, somewhere in the save under way.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return *saved > run; }));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 20u) << "run " << run;
    ScoreTable now = ReadScoreTable(path);
    bool isOld = true, isNew = true;
    for (int k = 0; k < 10; ++k) {
      isOld = isOld && now[k].name == older[k].name && now[k].score == older[k].score;
      isNew = isNew && now[k].name == newer[k].name && now[k].score == newer[k].score;
    }
    EXPECT_TRUE(isOld || isNew) << "run " << run;
  }
  munmap(saved, sizeof(std::atomic<int>));
  App().HindiInterface = kTrue;
  tutor.txtName.Text("asha");
  Save(TopTenGame::kInvader, 500);
  EXPECT_EQ(Lines(path)[0], "asha");
}

}  // namespace
}  // namespace vorpel
