// Language defaults from sample files, language names, the choice of a usable
// language and the language data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/ini_file.h"
#include "kandrel/language_defaults.h"
#include "language_binding.h"
#include "stub_lsm.h"
#include "temp_root.h"

namespace {

const std::string kMarker = std::string(kIniMarker) + "\r\n";

// The keys of a language section, in the order they are read.
const char* const kKeys[] = {"idlang",          "langname",         "editfontsize",  "displayfontsize",
                             "idkeyboard",      "phonetichelpbmp",  "buttoncharoflang", "kbdhelpfontsize",
                             "kbdhelpheight",   "kbdhelpwidth",     "typingexamplefile", "LangSupportsDigits",
                             "SCName",          "DefaultKeyboard"};

// The map supplies the text for the keys in kKeys, which fixes the order of the lines. WriteLsm
// uses at(), so a key added there without a value here throws instead of writing an empty line.
const std::map<std::string, std::string> kValues = {
    {"idlang", "1"},           {"langname", "Hindi"},        {"editfontsize", "16"},
    {"displayfontsize", "14"}, {"idkeyboard", "0"},          {"phonetichelpbmp", "hinhelp.bmp"},
    {"buttoncharoflang", "\xB3\xB4"}, {"kbdhelpfontsize", "18"}, {"kbdhelpheight", "200"},
    {"kbdhelpwidth", "420"},   {"typingexamplefile", "HINExamples.txt"}, {"LangSupportsDigits", "0"},
    {"SCName", "Devanagari"},  {"DefaultKeyboard", "Inscript"},
};

class LanguageDefaults : public testsupport::TempRoot {
 protected:
  // These are the two files that WriteLsm lists as required by default, and the installer that the
  // font list names. HINWLt.txt is empty: a required file has to exist, not to have content.
  void SetUp() override {
    TempRoot::SetUp();
    std::filesystem::create_directories(Path("lang"));
    std::filesystem::create_directories(Path("fonts"));
    std::filesystem::create_directories(Path("installer"));
    testsupport::WriteText(Path("lang/HINpstch.cfg"), "ROW\r\n");
    testsupport::WriteText(Path("lang/HINWLt.txt"), "");
    testsupport::WriteText(Path("installer/fontinst.exe"), "");
    WriteFonts(Path("installer") + "/");
  }
  // lsm.ini with the language section less one key (none: nullptr).
  void WriteLsm(const char* without, const std::string& files = "f1=HINpstch.cfg\r\nf2 = HINWLt.txt\r\n") {
    std::string text = kMarker + "[FONTINFO]\r\ndefaultfont=HINtarv0\r\n[Hindi]\r\n";
    for (const char* key : kKeys)
      if (!without || std::string(key) != without) text += std::string(key) + "=" + kValues.at(key) + "\r\n";
    // keyfilename names another section, and the values of that section are the required files.
    // The default list has blanks around one "=", which the reader must accept.
    text += "keyfilename=KandrelFiles\r\n[KandrelFiles]\r\n" + files;
    testsupport::WriteText(Path("lang/lsm.ini"), text);
  }
  // The installer is found in two steps: font.ini gives its file name and a section name, here
  // FONTS, and that section of tarvoreg.ini maps the file name to a folder.
  void WriteFonts(const std::string& installerFolder) {
    testsupport::WriteText(Path("fonts/font.ini"), kMarker +
                                                       "[Hindi]\r\ndefault=HINtarv0\r\nHINtarv0=hintarv0.ttf\r\n"
                                                       "InstallExe=fontinst.exe\r\nTarvoreg=FONTS\r\n");
    testsupport::WriteText(Path("windows/tarvoreg.ini"), "[FONTS]\r\nfontinst.exe=" + installerFolder + "\r\n");
  }
  // -1 means that lsm.ini itself could not be opened, which keeps it apart from the 0 and 1 of
  // CLanguageDefaults::Init. An empty fontFolder stands for the usual fonts folder.
  int Init(CLanguageDefaults& defaults, const std::string& fontFolder = "") {
    CINIFile lsm;
    if (!lsm.OpenFile(Path("lang").c_str(), "lsm.ini")) return -1;
    CSmartString fonts(fontFolder.empty() ? Path("fonts").c_str() : fontFolder.c_str());
    const int result = defaults.Init(Path("lang").c_str(), "Hindi", lsm, fonts);
    lsm.Close();
    return result;
  }
};

TEST_F(LanguageDefaults, AllKeysAndFilesPresent) {
  WriteLsm(nullptr);
  CLanguageDefaults d;
  ASSERT_EQ(Init(d), 1);
  CSmartString s;
  short n = 0;
  EXPECT_EQ(d.GetLangID(), 1);
  d.GetLangname(s);
  EXPECT_STREQ(s, "Hindi");
  d.GetEditfont(s);
  EXPECT_STREQ(s, "HINtarv0");
  d.GetFontfile(s);
  EXPECT_STREQ(s, "hintarv0.ttf");
  d.GetFontInstallExe(s);
  EXPECT_STREQ(s, "fontinst.exe");
  d.GetFontInstallExePath(s);
  // The path is the folder from tarvoreg.ini followed by the file name from font.ini.
  EXPECT_EQ(std::string(s), Path("installer") + "/fontinst.exe");
  EXPECT_EQ(d.DoesFontInstallExeExist(), 1);
  d.GetPhonetichelpbmp(s);
  EXPECT_STREQ(s, "hinhelp.bmp");
  d.GetButtoncharoflang(s);
  EXPECT_STREQ(s, "\xB3\xB4");
  d.GetEditfontsize(n);
  EXPECT_EQ(n, 16);
  d.GetDisplayfontsize(n);
  EXPECT_EQ(n, 14);
  d.GetKeyboard(n);
  EXPECT_EQ(n, 0);
  d.GetKbdhelpilfontsize(n);
  EXPECT_EQ(n, 18);
  d.GetKbdhelpheight(n);
  EXPECT_EQ(n, 200);
  d.GetKbdhelpwidth(n);
  EXPECT_EQ(n, 420);
  EXPECT_EQ(d.LangSupportsDigits(), 0) << "0 is a value; only a missing key fails";
  EXPECT_STREQ(d.GetSCName(), "Devanagari");
  EXPECT_STREQ(d.GetDefaultKeyboard(), "Inscript");
}

TEST_F(LanguageDefaults, EachMissingKeyFailsButKeepsWhatWasReadBefore) {
  for (const char* missing : kKeys) {
    SCOPED_TRACE(missing);
    WriteLsm(missing);
    CLanguageDefaults d;
    EXPECT_EQ(Init(d), 0);
    CSmartString name;
    d.GetLangname(name);
    // idlang and langname are the first two keys read, so the name is still empty when either is
    // missing. With a later key missing, Init fails after the name has been stored.
    EXPECT_EQ(std::string(name), std::string(missing) == "idlang" || std::string(missing) == "langname" ? "" : "Hindi");
  }
  // DefaultKeyboard is the last key, so SCName, read just before it, must survive the failure.
  WriteLsm("DefaultKeyboard");
  CLanguageDefaults d;
  EXPECT_EQ(Init(d), 0);
  EXPECT_STREQ(d.GetSCName(), "Devanagari");
}

TEST_F(LanguageDefaults, RequiredFiles) {
  struct Case {
    const char* name;
    std::string files;
    int result;
  };
  // An entry that does not lead to an existing file fails Init, and so does an empty list. The
  // last case finds HINpstch.cfg under a lower-case name, so case is ignored even where the file
  // system distinguishes it.
  const Case cases[] = {
      {"a file absent from the folder", "f1=HINpstch.cfg\r\nf2=none.txt\r\n", 0},
      {"an empty file name", "f1=HINpstch.cfg\r\nf2=\r\n", 0},
      {"no files listed", "", 0},
      {"files in another letter case", "f1=hinpstch.cfg\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLsm(nullptr, c.files);
    CLanguageDefaults d;
    EXPECT_EQ(Init(d), c.result);
  }
}

TEST_F(LanguageDefaults, FontListWithoutInstallerOrMissing) {
  WriteLsm(nullptr);
  // This writes the font files again with an installer folder that exists but does not contain
  // fontinst.exe. Init still succeeds, as the installer is optional.
  WriteFonts(Path("lang") + "/");  // a folder without the installer
  CLanguageDefaults d;
  ASSERT_EQ(Init(d), 1);
  // The string starts as "x", so the empty result shows that the getter clears it.
  CSmartString s("x");
  d.GetFontInstallExePath(s);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(d.DoesFontInstallExeExist(), 0);
  d.GetEditfont(s);
  EXPECT_STREQ(s, "HINtarv0");

  // The language folder is passed as the font folder; it has no font.ini, so the font name stays
  // empty.
  CLanguageDefaults none;
  ASSERT_EQ(Init(none, Path("lang")), 1) << "no font.ini there: not a failure";
  none.GetEditfont(s);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(none.DoesFontInstallExeExist(), 0);
}

TEST_F(LanguageDefaults, TypingExamples) {
  WriteLsm(nullptr);
  CLanguageDefaults d;
  ASSERT_EQ(Init(d), 1);
  // The starting text shows whether the getter wrote anything: with a missing or empty file it
  // must leave the caller's string alone.
  CSmartString out("unchanged");
  d.GetTypingExamples(out);
  EXPECT_STREQ(out, "unchanged") << "no example file";
  testsupport::WriteText(Path("lang/HINExamples.txt"), "");
  d.GetTypingExamples(out);
  EXPECT_STREQ(out, "unchanged") << "an empty example file";
  // The file is written after Init and still found, so the examples are read at the time of the
  // call. Line ends and ISCII bytes come back unchanged.
  testsupport::WriteText(Path("lang/HINExamples.txt"), "kamal\r\n\xB3\xCC\xD1\r\n");
  d.GetTypingExamples(out);
  EXPECT_STREQ(out, "kamal\r\n\xB3\xCC\xD1\r\n");
}

TEST_F(LanguageDefaults, CopiesUnInitAndComparison) {
  WriteLsm(nullptr);
  CLanguageDefaults d;
  ASSERT_EQ(Init(d), 1);
  // One object is made by the copy constructor and the other by assignment, both before UnInit, so
  // the checks below show that neither depends on the original's state.
  CLanguageDefaults copy(d), assigned;
  assigned = d;
  d.UnInit();
  short n = 0;
  CSmartString s;
  // After UnInit the numbers read -1 and the strings are empty, but LangSupportsDigits gives 0,
  // the same answer as for a language whose key says 0.
  d.GetEditfontsize(n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(d.GetLangID(), -1);
  EXPECT_EQ(d.LangSupportsDigits(), 0);
  d.GetLangname(s);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(d.DoesFontInstallExeExist(), 1) << "UnInit keeps the installer flag";
  for (const CLanguageDefaults* c : {&copy, &assigned}) {
    c->GetLangname(s);
    EXPECT_STREQ(s, "Hindi");
    EXPECT_STREQ(c->GetDefaultKeyboard(), "Inscript");
  }

  WriteLsm(nullptr);
  std::string lsm = testsupport::ReadText(Path("lang/lsm.ini"));
  // 14 is the length of "langname=Hindi". The two objects then differ in the case of the language
  // name alone, and must be equal and unordered under all four operators tried.
  testsupport::WriteText(Path("lang/lsm.ini"), lsm.replace(lsm.find("langname=Hindi"), 14, "langname=hindi"));
  CLanguageDefaults lower;
  ASSERT_EQ(Init(lower), 1);
  EXPECT_TRUE(lower == copy);
  EXPECT_FALSE(lower != copy);
  EXPECT_FALSE(lower < copy || lower > copy);
}

TEST(LanguageDefaultsStatic, TypingHelpAndFiles) {
  EXPECT_EQ(CLanguageDefaults::KeyboardSupportsTypingHelp("PHONETIC"), 1);
  EXPECT_EQ(CLanguageDefaults::KeyboardSupportsTypingHelp("Phonetic"), 1);
  EXPECT_EQ(CLanguageDefaults::KeyboardSupportsTypingHelp("Inscript"), 0);
  EXPECT_EQ(CLanguageDefaults::KeyboardSupportsTypingHelp(nullptr), 0);
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "a.txt", "");
  // The folder and the name are joined as they stand, so the caller supplies the separator.
  // Without it, a folder "/tmp/x" would give "/tmp/xa.txt".
  EXPECT_EQ(CLanguageDefaults::IfFileExist((dir.path() + "/").c_str(), "a.txt"), 1);
  EXPECT_EQ(CLanguageDefaults::IfFileExist(dir.path().c_str(), "a.txt"), 0) << "joined without a separator";
}

TEST(LanguageNames, Ids) {
  // Names match without regard to case but in full, so "Hind" fails. English is not among the
  // numbered names and gives -1, although managers use 0 for it.
  const std::pair<const char*, int> names[] = {
      {"Hindi", 1},    {"marathi", 2},  {"BENGALI", 3},   {"Tamil", 4},   {"Telugu", 5},    {"Assamese", 6},
      {"Oriya", 7},    {"Kannada", 8},  {"Malayalam", 9}, {"Gujarati", 10}, {"Punjabi", 11}, {"Sanskrit", 12},
      {"English", -1}, {"Arabic", -1},  {"", -1},         {"Hind", -1},
  };
  for (const auto& [name, id] : names) EXPECT_EQ(LanguageIdFromName(name), id) << name;
  EXPECT_EQ(LanguageIdFromName(nullptr), -1);
}

// A manager that has the languages installed that a test names: Init loads
// one of them, and nothing else.
class InstalledLSM : public filtertest::StubLSM {
 public:
  // The stub's own list of loaded languages is cleared, so a test starts with nothing loaded and
  // adds what it needs.
  explicit InstalledLSM(std::set<int> installed) : installed_(std::move(installed)) { loadedLanguages.clear(); }
  int Init(int language) override {
    if (!installed_.count(language)) return 0;
    loadedLanguages.insert(language);
    return 1;
  }
  // English, number 0, does not count as an Indian language: {0} compares 1 > 1 and gives 0, while
  // {0, 1} compares 2 > 1 and gives 1.
  int HasILLanguages() override { return loadedLanguages.size() > loadedLanguages.count(0) ? 1 : 0; }
  const char* GetLanguageName(int language) override {
    static const char* const names[] = {"English", "Hindi", "Marathi", "Bengali", "Tamil"};
    // Numbers outside the table have no name; DataFolder uses 13 for that case.
    return language >= 0 && language <= 4 ? names[language] : nullptr;
  }

 private:
  std::set<int> installed_;
};

TEST(UsableLanguage, Choice) {
  struct Case {
    const char* name;
    std::set<int> installed, loaded;
    int asked, chosen;
  };
  // "installed" is what Init can load, "loaded" what is there at the start. A loaded language that
  // was asked for is taken; otherwise the lowest installed Indian one, so {3, 4} gives 3 when 1
  // was asked for. English alone leaves nothing to choose.
  const Case cases[] = {
      {"the language asked for, loaded", {1, 4}, {1}, 1, 1},
      {"only Tamil installed", {4}, {}, 1, 4},
      {"an unknown name's -1", {4}, {}, -1, 4},
      {"the first installed one", {3, 4}, {}, 1, 3},
      {"loaded but not installed: it is used", {}, {2}, 2, 2},
      {"nothing installed", {}, {}, 1, -1},
      {"English only", {0}, {0}, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledLSM manager(c.installed);
    // The set is filled directly, not through Init, which would refuse a language that is loaded
    // but not installed.
    for (int id : c.loaded) manager.loadedLanguages.insert(id);
    EXPECT_EQ(ChooseUsableLanguage(&manager, c.asked), c.chosen);
  }
  EXPECT_EQ(ChooseUsableLanguage(nullptr, 1), -1);
}

class DataFolder : public testsupport::TempRoot {};

TEST_F(DataFolder, BesideVok) {
  InstalledLSM manager({1});
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[VOK]\r\nvok.dll=/opt/tarvo/suite/\r\n");
  CSmartString folder;
  ASSERT_EQ(GetLanguageDataFolder(&manager, 1, folder, nullptr), 1);
  // An Indian language gets the suite's folder, then qel, then the name the manager gives for it;
  // English gets eng with no name after it.
  EXPECT_STREQ(folder, "/opt/tarvo/suite/qel\\Hindi\\");
  ASSERT_EQ(GetLanguageDataFolder(&manager, 0, folder, nullptr), 1);
  EXPECT_STREQ(folder, "/opt/tarvo/suite/eng\\");
  EXPECT_EQ(GetLanguageDataFolder(&manager, 13, folder, nullptr), 0) << "a language without a name";
  // The string held the English path from the call before, so a failure must also empty it.
  EXPECT_STREQ(folder, "");

  // Without a folder in the ini pair, the installed suite's: the module's own.
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[VOK]\r\n");
  ASSERT_EQ(GetLanguageDataFolder(&manager, 1, folder, nullptr), 1);
  // /proc/self/exe is a link to the running program, and canonical resolves it; the fallback
  // folder is expected to be the one holding that program.
  const std::string self = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(std::string(folder), self + "/qel\\Hindi\\");
}

}  // namespace
