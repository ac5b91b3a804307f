// Start-up, vendor loading and stop of the manager, with fake vendors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/ids.h"
#include "vok_fixture.h"

namespace {

using testsupport::WriteText;
using voktest::LinesWith;
namespace fs = std::filesystem;

class VokStartup : public voktest::VokFolder {
 protected:
  // Every object a vendor made went back to it, and every vendor loaded was
  // unloaded again, after its objects.
  void ExpectAllReturned() {
    // Holds two counts per vendor: its live objects under its name, and its loads under the name
    // plus " module". "ind CreateScript 2" raises "ind" to 1 and "ind DestroyScript 2" brings it
    // back to 0.
    std::map<std::string, int> balance;
    auto trace = Trace();
    for (size_t i = 0; i < trace.size(); ++i) {
      const std::string& line = trace[i];
      EXPECT_EQ(line.find("WRONG"), std::string::npos) << line;
      std::string name = line.substr(0, line.find(' '));
      if (line.find(" Create") != std::string::npos) ++balance[name];
      if (line.find(" Destroy") != std::string::npos) --balance[name];
      if (line == name + " load") ++balance[name + " module"];
      if (line == name + " unload") {
        --balance[name + " module"];
        // The order matters here, not just the final sum: objects destroyed after the unload would
        // still balance at the end of the trace, so the count has to be zero at this very line.
        EXPECT_EQ(balance[name], 0) << name << " unloaded before its objects were destroyed";
      }
    }
    // Catches what has no unload line to trip over, such as a vendor that stayed loaded. An empty
    // trace passes, so callers have to check separately that the expected vendors were loaded.
    for (const auto& [what, count] : balance) EXPECT_EQ(count, 0) << what;
  }
  // Removing a trace that does not exist yet is no error, so this can also run before the first
  // start.
  void ClearTrace() { fs::remove(Suite() + "trace.txt"); }

  // Runs body in a child process, so that the process-wide filters it sets
  // stay there; body answers "" when all went well.
  void InChild(const std::function<std::string()>& body) {
    // A failed EXPECT inside the child would not reach the parent's result, which is why body
    // reports through its string: any text becomes exit code 1 and is printed to stderr. The empty
    // pattern accepts whatever was printed, so only the exit code decides. _Exit ends the child
    // without running static destructors or exit handlers.
    EXPECT_EXIT(
        {
          std::string error = body();
          std::fputs(error.c_str(), stderr);
          std::fflush(stderr);
          std::_Exit(error.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
};

TEST_F(VokStartup, VendorLists) {
  Vendor("ind", "scripts=2\nlanguages=1");
  Vendor("eng", "scripts=0\nlanguages=0");
  Vendor("other", "scripts=2\nlanguages=1");
  Vendor("partial", "scripts=0\nlanguages=0", true);
  fs::create_directories(Suite() + "sub");
  // With a library really present at sub/eng.so, the subfolder cases are refused for the form of
  // the name and not for a missing file.
  fs::copy_file(FAKE_VENDOR, Suite() + "sub/eng.so");
  struct Case {
    const char* what;
    std::vector<std::string> list;
    bool starts;
    // The vendors that get loaded, in order, also when the start fails: {"eng"} alone is loaded,
    // found insufficient and unloaded again.
    std::vector<std::string> loaded;
  } cases[] = {
      {"V0 and V3 with missing V1, V2", {"ind", "absent1", "absent2", "eng"}, true, {"ind", "eng"}},
      {"a loadable V4 comes last", {"ind", "absent1", "absent2", "eng", "other"}, false, {"ind", "eng", "other"}},
      {"V0 alone, though it could make English", {"eng"}, false, {"eng"}},
      {"the list ends at an empty V1", {"ind", "", "absent2", "eng"}, false, {"ind"}},
      {"V3 lacks DestroyLanguage", {"ind", "absent1", "absent2", "partial"}, false, {"ind", "partial"}},
      {"V3 in a subfolder", {"ind", "absent1", "absent2", "sub/eng"}, false, {"ind"}},
      {"V3 in a subfolder, backslash", {"ind", "absent1", "absent2", "sub\\eng"}, false, {"ind"}},
      {"V3 through ..", {"ind", "absent1", "absent2", "../suite/eng"}, false, {"ind"}},
      {"an empty list", {}, false, {}},
  };
  for (const auto& c : cases) {
    ClearTrace();
    List(c.list);
    CAppLSM* m = Make(kLangHindi);
    EXPECT_EQ(m != nullptr, c.starts) << c.what;
    // A failed start leaves no manager to free, so the balance check below then proves that the
    // failed start itself gave back what it had loaded.
    if (m) Free();
    std::vector<std::string> loaded;
    // Comparing the last five characters keeps unloads out: "ind load" ends in " load" and gives
    // "ind", while "ind unload" ends in "nload".
    for (const auto& line : Trace())
      if (line.size() > 5 && line.substr(line.size() - 5) == " load") loaded.push_back(line.substr(0, line.size() - 5));
    EXPECT_EQ(loaded, c.loaded) << c.what;
    ExpectAllReturned();
  }
  // The vendor libraries are still in the folder, so this start fails for want of the list alone.
  fs::remove(Suite() + "vok.ini");
  EXPECT_EQ(Make(kLangEnglish), nullptr) << "no vok.ini";
  EXPECT_TRUE(log_.Has("CIAppLSM::LoadLanguages::FAILED could not load vendor dlls"));
}

TEST_F(VokStartup, LogOfAStart) {
  TwoVendors();
  ASSERT_NE(Make(kLangHindi), nullptr);
  // Builds the log lines of one creation. For script 2 with asked {0, 1} and made {0} these are
  // seven: started, creating element, asking 0, 0 created, asking 1, created successfully,
  // finished. A language gives four lines, which name no vendor, so asked and made are ignored for
  // it.
  auto created = [](const char* what, int id, std::vector<int> asked, std::vector<int> made) {
    std::vector<std::string> lines = {std::string("CIAppLSM::Create") + what + "::started"};
    if (std::string(what) == "Script") {
      lines.push_back("CIAppLSM::CreateScript::creating element for " + std::to_string(id));
      for (int v : asked) {
        lines.push_back("CIAppLSM::CreateScript::asking vendor " + std::to_string(v) + " to create script " +
                        std::to_string(id));
        // The success line follows directly on its own question, and the loop goes on: a vendor
        // that made the script does not stop the next one from being asked.
        if (std::count(made.begin(), made.end(), v))
          lines.push_back("CIAppLSM::CreateScript::vendor " + std::to_string(v) + " created script " +
                          std::to_string(id));
      }
      lines.push_back("CIAppLSM::CreateScript::script " + std::to_string(id) + " created successfully");
    } else {
      lines.push_back("CIAppLSM::CreateLanguage::ask vendor to create language " + std::to_string(id));
      lines.push_back("CIAppLSM::CreateLanguage::could add language " + std::to_string(id));
    }
    lines.push_back(std::string("CIAppLSM::Create") + what + "::finished");
    return lines;
  };
  std::vector<std::string> expected = {
      "vok: vok::GetAppLSMExLog::Started",
      "vok: vok::GetAppLSMExLog::pAppLSM created",
      "vok: vok::GetAppLSMExLog::Initializing AppLSM with Language id = 1",
      "CAppLSM_BASE::Init Started",
      "CAppLSM_BASE::Init::going to load the languages",
      "CIAppLSM::LoadLanguages::Started",
      "CIAppLSM::LoadLanguages::Loading Vendor DLLs",
      "CIAppLSM::LoadLanguages::Loaded the Vendor dlls",
      "CIAppLSM::LoadLanguages::Creating Script 2"};
  auto add = [&expected](const std::vector<std::string>& lines) { expected.insert(expected.end(), lines.begin(), lines.end()); };
  add(created("Script", 2, {0, 1}, {0}));
  expected.push_back("CIAppLSM::LoadLanguages::Creating Script 0");
  add(created("Script", 0, {0, 1}, {1}));
  expected.push_back("CIAppLSM::LoadLanguages::Getting the prefered vendor pointer");
  expected.push_back("CIAppLSM::LoadLanguages::Creating Language 1");
  add(created("Language", 1, {}, {}));
  expected.push_back("CIAppLSM::LoadLanguages::Creating Language 0");
  add(created("Language", 0, {}, {}));
  add({"CIAppLSM::LoadLanguages::creating the ISCIIAndUnicode class",
       "CIAppLSM::LoadLanguages::initializing the ISCIIAndUnicode class",
       "CIAppLSM::LoadLanguages::successfully initialized the ISCIIAndUnicode class",
       "CIAppLSM::LoadLanguages::creating the CUnicodeUTF8 class",
       "CIAppLSM::LoadLanguages::created the CUnicodeUTF8 class", "CIAppLSM::LoadLanguages::finished",
       "CAppLSM_BASE::Init::load languages succeded", "CAppLSM_BASE::Init Finished",
       "vok: vok::GetAppLSMExLog::pAppLSM successfuly initialised", "vok: vok::GetAppLSMExLog::finished"});
  // Lines from the factory already carry "vok: "; the manager's own lines get their prefix here,
  // so that the lists above stay readable.
  for (auto& line : expected)
    if (line.rfind("vok: ", 0) != 0) line = "AppLSM: " + line;
  // Compares the whole log in order, so an added, dropped or moved log line in the start-up path
  // fails here and needs the same change in the list.
  EXPECT_EQ(log_.lines, expected);
}

TEST_F(VokStartup, CreationOrders) {
  // This vendor can make everything, English included, so the English language coming from "eng"
  // is a choice of the manager and not a lack of alternatives.
  Vendor("every", "scripts=all\nlanguages=all");
  Vendor("eng", "scripts=0\nlanguages=0");
  List({"every", "absent1", "absent2", "eng"});
  using L = std::vector<std::string>;
  struct Case {
    int language;
    // The expected ids in creation order. Script and language ids differ for the same entry: Hindi
    // is script 2 and language 1, Marathi script 13 and language 2. English, 0 in both, comes
    // last.
    L scripts, languages;
  } cases[] = {
      {kAllLanguages,
       {"6", "3", "10", "2", "13", "8", "9", "7", "11", "12", "4", "5", "0"},
       {"6", "3", "10", "1", "2", "8", "9", "7", "11", "12", "4", "5", "0"}},
      {kLangHindi, {"2", "0"}, {"1", "0"}},
      {kLangMarathi, {"13", "0"}, {"2", "0"}},
      {kLangEnglish, {"0"}, {"0"}},
      {kLangArabic, {"0"}, {"0"}},  // Arabic has no place in the orders
  };
  for (const auto& c : cases) {
    log_.lines.clear();
    ASSERT_NE(Make(c.language), nullptr) << c.language;
    EXPECT_EQ(LinesWith(log_, "LoadLanguages::Creating Script "), c.scripts) << c.language;
    EXPECT_EQ(LinesWith(log_, "LoadLanguages::Creating Language "), c.languages) << c.language;
    // Every vendor is asked for every script; English is the last vendor's.
    EXPECT_EQ(LinesWith(log_, "CreateScript::asking vendor ").size(), 2 * c.scripts.size());
    Free();
  }
  // The trace is not cleared between the cases, so this counts one English language for each of
  // the five starts.
  EXPECT_EQ(TraceWith("eng CreateLanguage").size(), 5u);
  EXPECT_TRUE(TraceWith("every CreateLanguage 0").empty());
}

TEST_F(VokStartup, InitAddsOnlyWhatIsMissing) {
  TwoVendors();
  CAppLSM* m = Make(kLangHindi);
  ASSERT_NE(m, nullptr);
  // Drops the lines of the first start, so that what follows shows only the work of the second
  // Init.
  log_.lines.clear();
  EXPECT_EQ(m->Init(kLangBengali), 1);
  EXPECT_EQ(LinesWith(log_, "LoadLanguages::Creating Script "), std::vector<std::string>{"3"});
  EXPECT_EQ(LinesWith(log_, "LoadLanguages::Creating Language "), std::vector<std::string>{"3"});
  // The text converters belong to the first Init; adding a language to a live manager does not
  // make them again.
  EXPECT_FALSE(log_.Has("ISCIIAndUnicode"));
  for (int l : {kLangHindi, kLangEnglish, kLangBengali}) EXPECT_EQ(m->IsLanguageLoaded(l), 1) << l;
  EXPECT_EQ(m->IsLanguageLoaded(kLangTamil), 0);
  // Asking again for what is there adds nothing.
  log_.lines.clear();
  EXPECT_EQ(m->Init(kLangHindi), 1);
  EXPECT_TRUE(LinesWith(log_, "LoadLanguages::Creating ").empty());
  // "unload" contains "load" as well, so this count of two holds only while the manager is still
  // alive.
  EXPECT_EQ(TraceWith("load").size(), 2u);  // the vendors were loaded once
}

// English stops start-up only when English itself is asked for: a vendor whose
// English fails (a damaged keyboard file, say) takes only its own languages down.
TEST_F(VokStartup, EnglishMustLoadWhenAskedForTheRestMayFail) {
  struct Case {
    const char* what;
    int requested;
    std::string ind, eng;
    bool starts;
    // What IsLanguageLoaded gives for English and IsScriptLoaded for Devanagari, checked only when
    // the start succeeds. Language and script fail apart from each other: without the Hindi
    // language Devanagari is still 1, and without the English script the English language is still
    // 1.
    int english, devanagari;
    const char* logged;
  } cases[] = {
      {"no English script, English asked", kLangEnglish, "scripts=2\nlanguages=1", "scripts=\nlanguages=0", false, 0, 0,
       "CIAppLSM::LoadLanguages::FAILED English script not loaded"},
      {"no English language, English asked", kLangEnglish, "scripts=2\nlanguages=1", "scripts=0\nlanguages=", false, 0,
       0, "CIAppLSM::LoadLanguages::FAILED English language not loaded"},
      {"English only from the last vendor", kLangEnglish, "scripts=2\nlanguages=0,1", "scripts=0\nlanguages=", false,
       0, 0, "CIAppLSM::LoadLanguages::FAILED English language not loaded"},
      {"no English script, Hindi asked", kLangHindi, "scripts=2\nlanguages=1", "scripts=\nlanguages=0", true, 1, 1,
       "CIAppLSM::CreateScript::FAILED creating script 0"},
      {"no English language, Hindi asked", kLangHindi, "scripts=2\nlanguages=1", "scripts=0\nlanguages=", true, 0, 1,
       "CIAppLSM::CreateLanguage::FAILED could not add language 0"},
      {"English script from the first vendor", kLangHindi, "scripts=0,2\nlanguages=1", "scripts=\nlanguages=0", true,
       1, 1, "CIAppLSM::CreateScript::vendor 0 created script 0"},
      {"no Hindi script", kLangHindi, "scripts=\nlanguages=1", "scripts=0\nlanguages=0", true, 1, 0,
       "CIAppLSM::CreateScript::FAILED creating script 2"},
      {"no Hindi language", kLangHindi, "scripts=2\nlanguages=", "scripts=0\nlanguages=0", true, 1, 1,
       "CIAppLSM::CreateLanguage::FAILED could not add language 1"},
  };
  // The list stays the same for all cases; only the two vendors' settings are rewritten, before
  // the start that uses them. The English script may come from the first vendor, but the English
  // language is taken from the last one only, so "languages=0,1" in "ind" does not save a start
  // that asks for English.
  List({"ind", "absent1", "absent2", "eng"});
  for (const auto& c : cases) {
    ClearTrace();
    log_.lines.clear();
    Vendor("ind", c.ind);
    Vendor("eng", c.eng);
    CAppLSM* m = Make(c.requested);
    EXPECT_EQ(m != nullptr, c.starts) << c.what;
    EXPECT_TRUE(log_.Has(c.logged)) << c.what;
    if (m) {
      EXPECT_EQ(m->IsLanguageLoaded(kLangEnglish), c.english) << c.what;
      EXPECT_EQ(m->IsScriptLoaded(kScriptDevanagari), c.devanagari) << c.what;
      Free();
    } else {
      EXPECT_TRUE(log_.Has("vok::GetAppLSMExLog::FAILED pAppLSM could not initialize")) << c.what;
    }
    // Runs for failed starts too, where scripts or languages may already have been made before the
    // failure.
    ExpectAllReturned();
  }
}

TEST_F(VokStartup, PreferredVendorServesTheLanguages) {
  Vendor("first", "scripts=2\nlanguages=0,1");
  Vendor("second", "scripts=2\nlanguages=0,1");
  Vendor("eng", "scripts=0\nlanguages=0");
  List({"first", "second", "absent2", "eng"});
  struct Case {
    int preferred;
    const char* hindiFrom;
  } cases[] = {{0, "first"}, {1, "second"}, {7, "first"}, {3, "eng"}};
  for (const auto& c : cases) {
    ClearTrace();
    CAppLSM* m = Make(kLangHindi, c.preferred);
    if (std::string(c.hindiFrom) == "eng") {
      // The English vendor cannot make Hindi: Hindi is simply absent.
      ASSERT_NE(m, nullptr);
      // There is no second try with another vendor, although "first" and "second" could both make
      // Hindi.
      EXPECT_EQ(m->IsLanguageLoaded(kLangHindi), 0);
    } else {
      ASSERT_NE(m, nullptr) << c.preferred;
      // Exactly one line: only the preferred vendor is asked for the language, whereas scripts are
      // asked of them all.
      EXPECT_EQ(TraceWith("CreateLanguage 1"), std::vector<std::string>{std::string(c.hindiFrom) + " CreateLanguage 1"});
    }
    // The preference does not touch English, even where the preferred vendor offers language 0.
    EXPECT_EQ(TraceWith("CreateLanguage 0"), std::vector<std::string>{"eng CreateLanguage 0"}) << c.preferred;
    // Both Indian vendors made the script, in vendor order.
    EXPECT_EQ(TraceWith("CreateScript 2"), (std::vector<std::string>{"first CreateScript 2", "second CreateScript 2"}));
    Free();
  }
}

TEST_F(VokStartup, StopReturnsObjectsThenUnloadsVendors) {
  TwoVendors();
  ASSERT_NE(Make(kAllLanguages), nullptr);
  Free();
  auto trace = Trace();
  // Gives the position of a line in the trace. A missing line fails the test here and yields the
  // trace's size, so it counts as later than everything else.
  auto at = [&trace](const std::string& line) {
    auto it = std::find(trace.begin(), trace.end(), line);
    EXPECT_NE(it, trace.end()) << line;
    return it - trace.begin();
  };
  // The order of a stop, pair by pair: spell checkers are closed, scripts destroyed, then
  // languages, then the spell checker objects, and only then are the vendors unloaded, first to
  // last. Unloading sooner would leave objects whose code is gone.
  EXPECT_LT(at("eng Close 0"), at("ind DestroyScript 3"));
  EXPECT_LT(at("ind DestroyScript 2"), at("ind DestroyLanguage 3"));
  EXPECT_LT(at("eng DestroyScript 0"), at("ind DestroyLanguage 3"));
  EXPECT_LT(at("eng DestroyLanguage 0"), at("eng DestroySpellCheck 0"));
  EXPECT_LT(at("eng DestroySpellCheck 0"), at("ind unload"));
  EXPECT_LT(at("ind unload"), at("eng unload"));
  ExpectAllReturned();
}

TEST_F(VokStartup, FactoriesAndFreeingNothing) {
  TwoVendors();
  LoadVok();
  api_.FreeAppLSM(nullptr);
  // The list is built before the loop begins, so three managers live side by side while the first
  // is freed. A vendor unloaded while another manager still holds its objects would fail the
  // balance check below.
  for (CAppLSM* m : {api_.GetAppLSM(kLangHindi), api_.GetAppLSMLog(nullptr, kLangHindi),
                     api_.GetAppLSMEx(kLangHindi, 7)}) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->IsLanguageLoaded(kLangHindi), 1);
    api_.FreeAppLSM(m);
  }
  ExpectAllReturned();
}

TEST_F(VokStartup, OnlyQelLoadsV0AndV3AndStaysSet) {
  Vendor("ind", "scripts=2\nlanguages=1");
  Vendor("mid1", "scripts=2\nlanguages=1");
  Vendor("mid2", "scripts=2\nlanguages=1");
  Vendor("eng", "scripts=0\nlanguages=0");
  List({"ind", "mid1", "mid2", "eng"});
  // Makes and frees one manager on a fresh trace and returns "" when the right vendors were
  // loaded. V0 and V3 must be loaded once each; middle says whether V1 and V2 must be loaded as
  // well.
  auto start = [this](const std::function<CAppLSM*()>& factory, bool middle) -> std::string {
    ClearTrace();
    CAppLSM* m = factory();
    if (!m) return "no manager";
    api_.FreeAppLSM(m);
    if (TraceWith("ind load").size() != 1 || TraceWith("eng load").size() != 1) return "V0 or V3 not loaded";
    // Equality means a mismatch: an empty trace with middle true is a V1 that was missed, a filled
    // one with middle false a V1 that should have been skipped.
    if (TraceWith("mid1 load").empty() == middle) return middle ? "V1 not loaded" : "V1 loaded";
    return TraceWith("mid2 load").empty() == middle ? "V2 wrong" : "";
  };
  // The order of the calls is the test. The unfiltered start first proves that V1 and V2 can load;
  // after the OnlyQel start the same factory, and GetAppLSM too, leave them out.
  InChild([&] {
    LoadVok();
    if (auto e = start([&] { return api_.GetAppLSMExLog(&log_, 1, 0); }, true); !e.empty()) return "unfiltered: " + e;
    if (auto e = start([&] { return api_.GetAppLSMLogOnlyQel(&log_, 1); }, false); !e.empty()) return "OnlyQel: " + e;
    if (auto e = start([&] { return api_.GetAppLSMExLog(&log_, 1, 0); }, false); !e.empty()) return "after: " + e;
    if (auto e = start([&] { return api_.GetAppLSM(1); }, false); !e.empty()) return "GetAppLSM after: " + e;
    return std::string();
  });
  // A second child starts with no filter set, so this variant without a log has to set it by
  // itself.
  InChild([&] {
    LoadVok();
    return start([&] { return api_.GetAppLSMOnlyQel(1); }, false);
  });
}

TEST_F(VokStartup, OMSkipsV0AndStaysSet) {
  Vendor("ind", "scripts=2\nlanguages=1");
  Vendor("eng", "scripts=0\nlanguages=0");
  // Takes a manager already made, frees it, and compares whether "ind" was loaded with what was
  // expected. It does not clear the trace, so earlier lines count too.
  auto check = [this](CAppLSM* m, bool indLoaded) -> std::string {
    if (!m) return "no manager";
    api_.FreeAppLSM(m);
    return TraceWith("ind load").empty() == indLoaded ? "V0 wrong" : "";
  };
  InChild([&] {
    // An empty V0 is not even read: the list goes on to V3.
    List({"", "absent1", "absent2", "eng"});
    LoadVok();
    // Without the filter the empty V0 ends the list and no manager comes back. This has to run
    // before the OM call, since the filter cannot be taken off again in this process.
    if (api_.GetAppLSMExLog(&log_, 1, 0)) return std::string("unfiltered list ends at V0");
    if (auto e = check(api_.GetAppLSMOMLog(&log_, 1, 0), false); !e.empty()) return "OM: " + e;
    // Now V0 names a vendor that could be loaded, so its absence from the trace shows the filter
    // still at work in the ordinary factory.
    List({"ind", "absent1", "absent2", "eng"});
    ClearTrace();
    if (auto e = check(api_.GetAppLSMExLog(&log_, 1, 0), false); !e.empty()) return "after: " + e;
    return std::string();
  });
  // The trace file outlives the first child, but a passing first child leaves no "ind load" in it,
  // so the check here still holds.
  InChild([&] {
    List({"ind", "absent1", "absent2", "eng"});
    LoadVok();
    return check(api_.GetAppLSMOM(1, 0), false);
  });
}

TEST_F(VokStartup, SpellCheckers) {
  TwoVendors();
  CAppLSM* m = Make(kLangHindi);
  ASSERT_NE(m, nullptr);
  SpellCheckResult result{};
  EXPECT_EQ(m->SpellCheckWord("xyz", 0, 2, kLangEnglish, &result), 1);
  EXPECT_EQ(m->SpellCheckWord("abc", 0, 2, kLangEnglish, &result), 0);
  SpellWordEntry entry{0, "abc", "abd"};
  // The different results 1, 2 and 3 of adding, replacing and ignoring show that each call reaches
  // its own vendor function and that its result comes back unchanged.
  EXPECT_EQ(m->SpellAddWord(kLangEnglish, &entry), 1);
  EXPECT_EQ(m->SpellReplaceWord(kLangEnglish, &entry), 2);
  SpellIgnoreEntry ignore{"abc"};
  EXPECT_EQ(m->SpellIgnoreWord(kLangEnglish, &ignore), 3);
  // Folder and file name are joined as they stand, so the folder has to bring its own closing
  // slash.
  m->SpellInit(kLangEnglish, "/dict/", "user.dic");
  EXPECT_EQ(TraceWith("SetUserDictionary"), std::vector<std::string>{"eng SetUserDictionary /dict/user.dic"});
  // Hindi has no spell checker.
  EXPECT_EQ(m->SpellCheckWord("xyz", 0, 2, kLangHindi, &result), 0);
  // With no checker for the language the calls return 0 and do nothing. For SpellCheckWord that is
  // the same answer as for the English word "abc" above, so 0 does not tell the two apart.
  EXPECT_EQ(m->SpellAddWord(kLangHindi, &entry), 0);
  m->SpellInit(kLangHindi, "/dict/", "user.dic");
  EXPECT_EQ(TraceWith("SetUserDictionary").size(), 1u);
  // Only the English checker exists, so one Close is traced although Hindi is loaded too.
  m->CloseSpellCheckers();
  EXPECT_EQ(TraceWith("Close").size(), 1u);
}

}  // namespace
