// Glimbar on small rule files of the tests' own, each load a fresh copy of the
// library in its own folder, since the engine is made once per loaded library.
#include <gtest/gtest.h>

#include "bytes.h"
#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/ini_file.h"
#include "glimbar_support.h"
#include "platform/data_file.h"
#include "temp_root.h"

namespace {

using glimbartest::GlimbarApi;
using glimbartest::Hex;

// The suite's key sentence for enciphered rule files.
const char kKeySentence[] = "Every key of the phonetic keyboard has its rule";

using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::vector<std::string>& Lines(Sections& s, const std::string& name) {
  for (auto& [n, lines] : s)
    if (n == name) return lines;
  s.push_back({name, {}});
  return s.back().second;
}

void Drop(Sections& s, const std::string& name) {
  std::erase_if(s, [&](const auto& p) { return p.first == name; });
}

std::string IniText(const Sections& s) {
  std::string text = std::string(kIniMarker) + "\r\n";
  for (const auto& [name, lines] : s) {
    text += "[" + name + "]\r\n";
    for (const auto& l : lines) text += l + "\r\n";
  }
  return text;
}

std::string Encipher(const std::string& text, const std::string& keyText) {
  return testsupport::Scramble(text, keyText);
}

// Filler keys f0, f1, ... that no test types.
std::vector<std::string> Fillers(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("f" + std::to_string(i) + "=\xF1");
  return lines;
}

const std::vector<std::string> kCommon = {
    "k=\xB3", "kh=\xB4", "a=\xA4", "A=\xA5", "I=\xA7", "t=\xC2", "m=\xCC", "s=\xD7", "h=\xD8",
    "x=\xE8", "M=\xA2", "xx=\xEA"};

class Glimbar : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    std::filesystem::create_directories(Path("tmp"));
    const char* old = getenv("TMPDIR");
    hadTmp_ = old != nullptr;
    if (old) oldTmp_ = old;
    setenv("TMPDIR", Path("tmp").c_str(), 1);
    Reset();
  }

  // The rule files every test starts from.
  void Reset() {
    ptoac = Sections{};
    SetCommonCount(53);
    Lines(*ptoac, "Rational") = {"#aa=A"};
    rules = Sections{{"Rational", {"ii=I"}},
                     {"Disabled", {"kh=1"}},
                     {"Special", {"ks=\xB3\xE8\xD6", "th&=\xC3", "th=\xC5"}},
                     {"Alternative", {"c=k", "y=nothere"}},
                     {"Autocorrect", {"kaam=kAm", "kks=ks"}},
                     {"Config", {"PureConsonants=FALSE"}}};
    ptoacKey.clear();
    rulesKey.clear();
    ptoacMarker = true;
  }
  void TearDown() override {
    api.Unload();
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    TempRoot::TearDown();
  }

  // Common holds the test keys and fillers up to count entries.
  void SetCommonCount(int count) {
    auto& lines = Lines(*ptoac, "Common");
    lines = kCommon;
    for (auto& l : Fillers(count - static_cast<int>(kCommon.size()))) lines.push_back(l);
  }
  void SetPure(bool pure) { Lines(*rules, "Config") = {pure ? "PureConsonants=TRUE" : "PureConsonants=FALSE"}; }

  // Writes the rule files (a missing optional: no file) beside a fresh copy of
  // the library and loads it.
  void Load() {
    auto text = [&](const std::optional<Sections>& s, const std::string& key, bool marker) -> std::optional<std::string> {
      if (!s) return std::nullopt;
      std::string t = IniText(*s);
      if (!marker) t.erase(0, t.find("\r\n") + 2);
      return key.empty() ? t : Encipher(t, key);
    };
    LoadTexts(text(ptoac, ptoacKey, ptoacMarker), text(rules, rulesKey, true));
  }
  // The rule files as these bytes (none: no file) beside a fresh copy of the
  // library, loaded.
  void LoadTexts(const std::optional<std::string>& ptoacText, const std::optional<std::string>& rulesText) {
    api.Unload();
    std::string folder = Path("lib" + std::to_string(++loads_));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(VORPEL_STAGE_DIR) + "/suite/glimbar.so", folder + "/glimbar.so");
    if (ptoacText) testsupport::WriteText(folder + "/ptoac.ini", *ptoacText);
    if (rulesText) testsupport::WriteText(folder + "/glimbar.ini", *rulesText);
    ASSERT_TRUE(api.Load(folder + "\\GLIMBAR.DLL"));
  }

  size_t TempFiles() const {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(Path("tmp"))) n += e.is_regular_file();
    return n;
  }

  std::optional<Sections> ptoac = Sections{};
  std::optional<Sections> rules = Sections{};
  std::string ptoacKey, rulesKey;  // empty: the file is plain
  bool ptoacMarker = true;
  GlimbarApi api;

 private:
  int loads_ = 0;
  bool hadTmp_ = false;
  std::string oldTmp_;
};

struct LoadCase {
  const char* what;
  std::function<void(std::optional<Sections>& ptoac, std::optional<Sections>& rules)> change;
  int isOK;
};

// The rule files told as damaged since the last forgetting, by name.
std::vector<std::string> ToldNames() {
  std::vector<std::string> names;
  for (const std::string& path : platform::ToldDataFaultFiles())
    names.push_back(std::filesystem::path(path).filename().string());
  return names;
}

TEST_F(Glimbar, IsOKTellsWhatLoaded) {
  const std::string longText(63, 'k'), tooLong(64, 'k');
  std::vector<std::string> manyKeys;
  for (int i = 0; i < 500; ++i) manyKeys.push_back("d" + std::to_string(i) + "=1");
  std::vector<std::string> bigSection;  // more than the 32,765 bytes a section may hold
  for (int i = 0; i < 300; ++i) bigSection.push_back(std::to_string(i) + std::string(60, 'w') + "=" + longText);
  auto common = [this](int count) { return [this, count](auto&, auto&) { SetCommonCount(count); }; };
  const LoadCase cases[] = {
      {"everything", [](auto&, auto&) {}, 2},
      {"no ptoac.ini", [](auto& p, auto&) { p.reset(); }, 0},
      {"no glimbar.ini", [](auto&, auto& r) { r.reset(); }, 1},
      {"no rule file at all", [](auto& p, auto& r) { p.reset(); r.reset(); }, 0},
      {"Common of 52 entries", common(52), 0},
      {"Common of 53 entries", common(53), 2},
      {"Common of 1237 keys", common(1237), 2},
      {"Common of 1238 keys", common(1238), 1},  // the key past the slots is left out
      {"no Common", [](auto& p, auto&) { Drop(*p, "Common"); }, 0},
      {"Common line without =", [](auto& p, auto&) { Lines(*p, "Common").push_back("kq"); }, 1},
      {"ptoac.ini without Rational", [](auto& p, auto&) { Drop(*p, "Rational"); }, 1},
      {"no Config", [](auto&, auto& r) { Drop(*r, "Config"); }, 1},
      {"Config without PureConsonants", [](auto&, auto& r) { Lines(*r, "Config") = {"Other=TRUE"}; }, 1},
      {"no Disabled", [](auto&, auto& r) { Drop(*r, "Disabled"); }, 1},
      {"empty Disabled", [](auto&, auto& r) { Lines(*r, "Disabled").clear(); }, 1},
      {"Disabled of 499 keys", [&](auto&, auto& r) { Lines(*r, "Disabled").assign(manyKeys.begin(), manyKeys.end() - 1); }, 2},
      {"Disabled of 500 keys", [&](auto&, auto& r) { Lines(*r, "Disabled") = manyKeys; }, 1},
      {"Autocorrect over 32,765 bytes", [&](auto&, auto& r) { Lines(*r, "Autocorrect") = bigSection; }, 1},
      {"Special with an empty key", [](auto&, auto& r) { Lines(*r, "Special").push_back("=\xB3"); }, 1},
      {"Special with a marked empty key", [](auto&, auto& r) { Lines(*r, "Special").push_back("#=\xB3"); }, 1},
      {"Special with an empty value", [](auto&, auto& r) { Lines(*r, "Special").push_back("q="); }, 1},
      {"Special key of 63 bytes", [&](auto&, auto& r) { Lines(*r, "Special").push_back(longText + "=\xB3"); }, 2},
      {"Special key of 64 bytes", [&](auto&, auto& r) { Lines(*r, "Special").push_back(tooLong + "=\xB3"); }, 1},
      {"Special value of 64 bytes", [&](auto&, auto& r) { Lines(*r, "Special").push_back("q=" + tooLong); }, 1},
  };
  // The file told is the one whose reading failed: ptoac.ini for a case that
  // changes it (it is read first, and without its Common nothing else is
  // read), else glimbar.ini; none when everything loaded.
  const std::set<std::string> changingPtoac = {"no ptoac.ini", "no rule file at all", "Common of 52 entries",
                                               "Common of 1238 keys", "no Common", "Common line without =",
                                               "ptoac.ini without Rational"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    c.change(ptoac, rules);
    platform::ForgetToldDataFaults();
    Load();
    EXPECT_EQ(api.IsOK(), c.isOK);
    const std::vector<std::string> told = ToldNames();
    if (c.isOK == 2)
      EXPECT_TRUE(told.empty());
    else
      EXPECT_EQ(told, std::vector<std::string>{changingPtoac.count(c.what) ? "ptoac.ini" : "glimbar.ini"});
  }
}

// The shipped rule files, one of them damaged in a fixed-seed way (an entry
// line without its "=", a byte changed, the file cut short, a line or a
// section's header taken out, a line doubled) and the other as shipped: the
// file told, if any, is the damaged one, and it is told exactly when the
// rules did not load whole.
TEST_F(Glimbar, AShippedRuleFileDamagedIsToldByItsOwnName) {
  const std::string stage = std::string(VORPEL_STAGE_DIR) + "/suite/";
  const std::string shipped[] = {testsupport::ReadText(stage + "ptoac.ini"), testsupport::ReadText(stage + "glimbar.ini")};
  const char* names[] = {"ptoac.ini", "glimbar.ini"};
  platform::ForgetToldDataFaults();
  LoadTexts(shipped[0], shipped[1]);
  ASSERT_EQ(api.IsOK(), 2);
  ASSERT_TRUE(ToldNames().empty());
  std::mt19937 rng(117);
  const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  constexpr int kMutants = 60;  // of each file
  for (int f = 0; f < 2; ++f) {
    int notWhole = 0;
    for (int m = 0; m < kMutants; ++m) {
      std::vector<std::string> lines;
      for (size_t from = 0; from < shipped[f].size();) {
        size_t end = shipped[f].find("\r\n", from);
        end = end == std::string::npos ? shipped[f].size() : end + 2;
        lines.push_back(shipped[f].substr(from, end - from));
        from = end;
      }
      const auto where = [&](auto keep) {
        std::vector<size_t> at;
        for (size_t i = 1; i < lines.size(); ++i)
          if (keep(lines[i])) at.push_back(i);
        return at.empty() ? size_t{1} : at[pick(at.size())];
      };
      const auto entry = [](const std::string& l) { return l.find('=') != std::string::npos && l[0] != ';'; };
      const auto header = [](const std::string& l) { return l[0] == '['; };
      std::string what, text;
      switch (m % 6) {
        case 0: {
          const size_t i = where(entry);
          lines[i].erase(lines[i].find('='), 1);
          what = "no = in line " + std::to_string(i);
          break;
        }
        case 1: {
          const size_t i = where(header);
          what = "no header " + lines[i];
          lines.erase(lines.begin() + static_cast<long>(i));
          break;
        }
        case 2: {
          const size_t i = where(entry);
          what = "line doubled " + std::to_string(i);
          lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
          break;
        }
        case 3: {
          const size_t i = where(entry);
          what = "line taken out " + std::to_string(i);
          lines.erase(lines.begin() + static_cast<long>(i));
          break;
        }
        default:
          break;
      }
      for (const std::string& l : lines) text += l;
      if (m % 6 == 4) {
        const size_t at = 1 + pick(text.size() - 1);
        text[at] = static_cast<char>(pick(256));
        what = "byte " + std::to_string(at) + " changed";
      } else if (m % 6 == 5) {
        const size_t at = 1 + pick(text.size() - 1);
        text.resize(at);
        what = "cut at " + std::to_string(at);
      }
      SCOPED_TRACE(std::string(names[f]) + ": " + what);
      platform::ForgetToldDataFaults();
      if (f == 0)
        LoadTexts(text, shipped[1]);
      else
        LoadTexts(shipped[0], text);
      const int state = api.IsOK();  // the rules are read by the first call
      const std::vector<std::string> told = ToldNames();
      if (state == 2) {
        EXPECT_TRUE(told.empty());
      } else {
        ++notWhole;
        EXPECT_EQ(told, std::vector<std::string>{names[f]});
      }
    }
    // Most damages leave rules that do not load whole.
    EXPECT_GT(notWhole, kMutants / 3) << names[f];
  }
}

TEST_F(Glimbar, RuleFilesMayBeEnciphered) {
  struct {
    const char* what;
    std::string ptoacKey, rulesKey;
    int isOK;
  } cases[] = {
      {"both plain", "", "", 2},
      {"both enciphered", kKeySentence, kKeySentence, 2},
      {"ptoac.ini enciphered under another key", "another key", "", 0},
      {"glimbar.ini enciphered under another key", kKeySentence, "another key", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ptoacKey = c.ptoacKey;
    rulesKey = c.rulesKey;
    Load();
    EXPECT_EQ(api.IsOK(), c.isOK);
    if (c.isOK == 2) {
      EXPECT_EQ(Hex(api.Iscii("kaa")), Hex("\xB3\xDA"));
    }
    EXPECT_EQ(TempFiles(), 0u);  // the deciphered copies are gone
  }
}

TEST_F(Glimbar, AFileWithoutTheMarkerIsRejected) {
  ptoacMarker = false;  // read as enciphered, and then it has no marker either
  Load();
  EXPECT_EQ(api.IsOK(), 0);
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(Glimbar, PureConsonantsIsTrueInAnyCase) {
  for (auto [value, pure] : {std::pair{"TRUE", true}, {"true", true}, {"True", true}, {"FALSE", false},
                             {"1", false}, {"yes", false}}) {
    SCOPED_TRACE(value);
    Lines(*rules, "Config") = {std::string("PureConsonants=") + value};
    Load();
    EXPECT_EQ(api.IsOK(), 2);
    EXPECT_EQ(Hex(api.Iscii("k")), Hex(pure ? "\xB3\xE8" : "\xB3"));
  }
}

TEST_F(Glimbar, MissingConfigLeavesPureConsonantsOff) {
  Drop(*rules, "Config");
  Load();
  EXPECT_EQ(api.IsOK(), 1);
  EXPECT_EQ(Hex(api.Iscii("k")), Hex("\xB3"));
}

TEST_F(Glimbar, EntriesAreReadByTheirRules) {
  auto& common = Lines(*ptoac, "Common");
  common.push_back(" p  =  \xC8 ");       // blanks around '='
  common.push_back("b h=\xCB");            // and inside the key
  common.push_back("g=\xB5 ;comment");     // ';' anywhere: a comment
  common.push_back("j=\xBA");
  common.push_back("j=\xBB");              // a later entry replaces the earlier
  Lines(*rules, "Alternative").push_back("#q=k");  // marked: the key is q
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  EXPECT_EQ(Hex(api.Iscii("p")), Hex("\xC8"));
  EXPECT_EQ(Hex(api.Iscii("bh")), Hex("\xCB"));
  EXPECT_EQ(api.Iscii("g"), "g");
  EXPECT_EQ(Hex(api.Iscii("j")), Hex("\xBB"));
  EXPECT_EQ(Hex(api.Iscii("q")), Hex("\xB3"));
  EXPECT_EQ(api.Phonetic("\xB3"), "q");
}

// A bad line is left out alone: the rest of its section stays in use, and the
// load is reported as not whole.
TEST_F(Glimbar, ABadLineIsLeftOutAlone) {
  Lines(*rules, "Special") = {"q=\xC8", "broken", "=\xB3", "w="};
  Lines(*ptoac, "Common").push_back("broken");
  Load();
  EXPECT_EQ(api.IsOK(), 1);
  EXPECT_EQ(Hex(api.Iscii("q")), Hex("\xC8"));
  EXPECT_EQ(Hex(api.Iscii("kk")), Hex("\xB3\xE8\xB3"));
}

TEST_F(Glimbar, TheRationalSpellingsOfGlimbarIniReplaceThoseOfPtoacIni) {
  Lines(*rules, "Rational") = {"aa=I"};  // replaces #aa=A, mark and all
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  EXPECT_EQ(Hex(api.Iscii("aa")), Hex("\xA7"));
  EXPECT_EQ(api.Phonetic("\xA5"), "A");
}

struct Conversion {
  std::string in, out;
};

TEST_F(Glimbar, MakeIscii) {
  const Conversion normal[] = {
      {"", ""},
      {"k", "\xB3"},
      {"ka", "\xB3"},                // the inherent vowel is not written
      {"kk", "\xB3\xE8\xB3"},        // consonants join
      {"kA", "\xB3\xDA"},            // a vowel after a consonant becomes its sign
      {"kaa", "\xB3\xDA"},           // Rational of ptoac.ini, through Common
      {"kii", "\xB3\xDC"},           // Rational of glimbar.ini
      {"a", "\xA4"},
      {"ak", "\xA4\xB3"},
      {"kt", "\xB3\xE8\xC2"},
      {"kxt", "\xB3\xE8\xC2"},       // an explicit halant
      {"kM", "\xB3\xA2"},
      {"kh", "\xB3\xE8\xD8"},        // Disabled: k and h
      {"ks", "\xB3\xE8\xD6"},        // Special
      {"th", "\xC3"},                // Special th& before th
      {"ck", "\xB3\xE8\xB3"},        // Alternative, through Common
      {"y", "y"},                    // an Alternative that names no Common key
      {"kaam", "\xB3\xDA\xCC"},      // Autocorrect
      {"kks", "\xB3\xE8\xD7"},       // Autocorrect converts with Common only
      {"k1", "\xB3" "1"},            // no rule: the byte passes
      {"k k", "\xB3 \xB3"},          // and stands between the consonants
  };
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  for (const auto& c : normal) {
    int r = 0;
    EXPECT_EQ(Hex(api.Iscii(c.in, &r)), Hex(c.out)) << c.in;
    EXPECT_EQ(r, 1) << c.in;
  }

  const Conversion pure[] = {
      {"k", "\xB3\xE8"},
      {"ka", "\xB3"},
      {"kk", "\xB3\xE8\xB3\xE8"},
      {"kA", "\xB3\xDA"},
      {"kM", "\xB3\xE8\xA2"},
      {"a", "\xA4"},
      {"k a", "\xB3\xE8 \xA4"},
  };
  SetPure(true);
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  for (const auto& c : pure) EXPECT_EQ(Hex(api.Iscii(c.in)), Hex(c.out)) << c.in;
}

struct Reversal {
  std::string in, out;
  int result;
};

TEST_F(Glimbar, ReverseConvert) {
  const Reversal normal[] = {
      {"", "", 0},
      {"\xB3\xC2", "kat", 't'},          // two live consonants
      {"\xB3\xE8", "kx", 'x'},           // a final x stays
      {"\xB3\xE8\xC2", "kt", 't'},       // a lone x goes
      {"\xB3\xE8" "1", "kx1", '1'},     // an x that nothing else stands for stays
      {"\xEA", "xx", 'x'},               // a pair of x stays
      {"\xB3\xDA", "kaa", 'a'},          // the sign read as its vowel; marked Rational spelling
      {"\xB3\xDC", "kI", 'I'},           // an unmarked Rational entry changes nothing
      {"\xD9", "\xD9", 0xD9},            // INV has no spelling (a would read as the vowel): the byte passes
      {"\xB3\xE8\xD6", "ks", 's'},       // Special first
      {"\xF5", "\xF5", 0xF5},            // no rule: the byte passes
  };
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  for (const auto& c : normal) {
    int r = -2;
    EXPECT_EQ(api.Phonetic(c.in, &r), c.out) << Hex(c.in);
    EXPECT_EQ(r, c.result) << Hex(c.in);
    EXPECT_EQ(Hex(api.Iscii(c.out)), Hex(c.in)) << "what the reverse conversion writes reads back";
  }
  EXPECT_EQ(api.Reverse("\xB3\xC2\xB3", 1, 1), "t");
  EXPECT_EQ(api.Reverse("\xB3\xC2\xB3", 0, 1), "kat");

  const Reversal pure[] = {
      {"\xB3\xC2", "kata", 0},
      {"\xB3\xE8", "k", 0},
      {"\xB3\xE8\xC2", "kta", 0},
      {"\xEA", "xx", 0},
      {"\xE8", "x", 0},
  };
  SetPure(true);
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  for (const auto& c : pure) {
    int r = -2;
    EXPECT_EQ(api.Phonetic(c.in, &r), c.out) << Hex(c.in);
    EXPECT_EQ(r, c.result) << Hex(c.in);
    EXPECT_EQ(Hex(api.Iscii(c.out)), Hex(c.in)) << "what the reverse conversion writes reads back";
  }
}

TEST_F(Glimbar, MarkedSpellingsWinInReverse) {
  Lines(*rules, "Alternative") = {"#q=k", "r=t"};
  Lines(*rules, "Rational") = {"#w=k", "#g=t"};
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  EXPECT_EQ(api.Phonetic("\xB3"), "q");  // Alternative before Rational
  EXPECT_EQ(api.Phonetic("\xC2"), "g");  // the unmarked Alternative does not count
}

TEST_F(Glimbar, GetPhoneticTakesTheFirstSyllable) {
  struct {
    std::string text, out;
    int consumed, length;
  } cases[] = {
      {" \xB3", "untouched", 1, 0},                       // a leading blank
      {"", "untouched", 1, 0},
      {"\xEA", "untouched", 1, 0},                        // danda: no syllable
      {"\xB3\xC2", "k", 1, 1},
      {"\xB3\xE8\xD6\xDA", "ksaa", 4, 4},
      {"\xB3\xE8", "kx", 2, 2},                           // a dead consonant at the end
      {"\xB3\xE8 \xB3", "kx", 2, 2},                      // or before a blank
      {"\xB3\xE8\xE8\xB3", "kx_x", 3, 4},                 // an explicit halant ends it (xx is the danda here)
      {"\xCC\xE9", "m\xE9", 2, 2},                        // every consonant takes nukta
      {"\xA4\xE9", "a", 1, 1},                            // no vowel takes nukta
      {"\xA4\xA2\xB3", "aM", 2, 2},
      {"\xB3\xDA\xA2\xB3", "kaaM", 3, 4},
      {"\xB3\xE8\xB3\xE8\xB3\xE8\xC2", "kkkt", 7, 4},     // three dead consonants and a live one
      {"\xB3\xE8\xB3\xE8\xB3\xE8\xB3\xE8\xC2", "kx", 2, 2},  // four: cut back to the first
      {"\xDF\xE9", "\xDF\xE9", 2, 2},                     // a stray vocalic R sign with nukta
  };
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  for (const auto& c : cases) {
    char out[68] = "untouched";
    int consumed = -5, length = -5;
    api.GetPhonetic(c.text.c_str(), out, &consumed, &length);
    EXPECT_EQ(std::string(out), c.out) << Hex(c.text);
    EXPECT_EQ(consumed, c.consumed) << Hex(c.text);
    EXPECT_EQ(length, c.length) << Hex(c.text);
  }
}

TEST_F(Glimbar, WithoutRulesTextPassesUnchanged) {
  ptoac.reset();
  Load();
  EXPECT_EQ(api.IsOK(), 0);
  EXPECT_EQ(api.Iscii("kaa"), "kaa");
  EXPECT_EQ(api.Phonetic("\xB3\xDA"), "\xB3\xDA");
}

TEST_F(Glimbar, BadArgumentsFailCleanly) {
  Load();
  char out[8] = "zz";
  EXPECT_EQ(api.make_iscii(nullptr, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(api.make_iscii("k", nullptr), 0);
  for (auto [first, last] : {std::pair{-1, 0}, {0, 2}, {1, 5}}) {
    std::strcpy(out, "zz");
    EXPECT_EQ(api.ReverseConvert("\xB3\xC2", first, last, out), -1) << first << ".." << last;
    EXPECT_STREQ(out, "");
  }
  EXPECT_EQ(api.ReverseConvert(nullptr, 0, 0, out), -1);
  EXPECT_EQ(api.ReverseConvert("\xB3", 0, 0, nullptr), -1);
  EXPECT_EQ(api.ReverseConvert("\xB3", 1, 0, out), 0);  // an empty range
  EXPECT_STREQ(out, "");
  EXPECT_EQ(api.make_phonetic(nullptr, out), -1);
  EXPECT_EQ(api.make_phonetic("\xB3", nullptr), -1);
  int consumed = 0, length = 9;
  api.GetPhonetic(nullptr, out, &consumed, &length);
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(length, 0);
  api.GetPhonetic("\xB3", nullptr, &consumed, &length);
  EXPECT_EQ(length, 0);
  api.GetPhonetic("\xB3", out, nullptr, nullptr);
  EXPECT_STREQ(out, "k");
}

TEST_F(Glimbar, AResultThatDoesNotFitIsNotWritten) {
  Lines(*rules, "Special").push_back("b=\xB3\xE8\xB3\xE8\xB3");  // 5 bytes for 1
  Lines(*ptoac, "Common").push_back("pppp=\xC8");               // 4 letters for 1 byte
  Load();
  ASSERT_EQ(api.IsOK(), 2);
  int r = -2;
  EXPECT_EQ(api.Iscii("b", &r), "");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Hex(api.Iscii("bkkk", &r)), Hex("\xB3\xE8\xB3\xE8\xB3\xE8\xB3\xE8\xB3\xE8\xB3"));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(api.Phonetic("\xC8", &r), "");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(api.Phonetic("\xC8\xE8\xB3", &r), "ppppk");
  EXPECT_EQ(r, 'k');
  char out[68] = "untouched";
  int consumed = 0, length = 0;
  api.GetPhonetic("\xC8", out, &consumed, &length);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(length, -1);
}

}  // namespace
