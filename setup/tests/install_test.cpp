// Whole component updates against a loopback server: a foreground install with
// signed registration, a hostile or damaged cabinet, a background update
// deferred to the next start, the deferral's registry entries and the deletion
// lists.
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "cmd_tokenizer.h"
#include "credentials_dialog.h"
#include "defer.h"
#include "downloader.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/registry.h"
#include "platform/stdctl.h"
#include "rovamel_main.h"
#include "run_program.h"
#include "product.h"
#include "setup_support.h"
#include "signature.h"

namespace setuptest {
namespace {

class InstallTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    keys_ = MakeSigningKeys(Root());
    WriteProfileStringA("tarvo", "SigningKey", keys_.publicKey.c_str());
    library_ = Read(REGTEST_LIBRARY);
  }
  std::string Suite() const { return Windows() + "/Suite/"; }

  // A product of one component "spell" version 2,0,0,0 (lowest background
  // version lsv): the library regtest.so (registered) and words.txt in main.cab.
  void Serve(FileServer& server, const std::string& cabinet, const std::string& lsv = "1,0,0,0") {
    ServeProduct(server, "WINDIR\\Suite\\", lsv);
    std::string size = std::to_string(cabinet.size());
    PutInf(server,
           "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\n"
           "ZipSize=" + size + "\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=LIB\r\nFile2=TXT\r\n"
           "[LIB]\r\nFileName=regtest.so\r\nVersion=2,0,0,0\r\nZipFileName=lib.cab\r\nZipSize=" + size +
           "\r\nRegisterCtrl=1\r\n[TXT]\r\nFileName=words.txt\r\nVersion=2,0,0,0\r\nZipFileName=txt.cab\r\n"
           "ZipSize=" + size + "\r\n[WINDIR]\r\nFile1=obsolete.dat\r\nFile2=..\\keep.dat\r\nFile3=win.ini\r\n");
    server.Put("/cabs/main.cab", cabinet);
  }
  // The product of one component "spell" installed in destPath; its
  // installation information and cabinets are the caller's. Every
  // information file is served with its manifest, signed with the key in
  // force for what it is.
  void ServeProduct(FileServer& server, const std::string& destPath, const std::string& lsv = "1,0,0,0",
                    const std::string& version = "2,0,0,0", const std::string& component = "spell") {
    component_ = component;
    version_ = version;
    // Each product served is a new version of it, so that a run takes its
    // information afresh.
    std::string product = "1,0,0," + std::to_string(++productsServed_);
    PutSigned(server, "/product.ini", "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=" + product + "\r\n",
              keys_, {"Suite", "", product});
    PutSigned(server, "/product.inf",
              "[Setup]\r\nVersion=" + product + "\r\n[Compulsory]\r\nComponent1=" + component + "\r\n[" +
                  component + "]\r\nDestPath=" + destPath + "\r\nSrcURL=\r\nInfoFileName=spell.ini\r\nLSV=" +
                  lsv + "\r\n",
              keys_, {"Suite", "", product});
    PutSigned(server, "/spell.ini",
              "[Setup]\r\nAppVersion=" + version + "\r\nAppInstInfName=spell.inf\r\nAppInstVerName=spell.ver\r\n",
              keys_, {"Suite", component, version});
  }
  // The component's installation information, signed for the component and
  // version the product serves.
  void PutInf(FileServer& server, const std::string& text) {
    PutSigned(server, "/spell.inf", text, keys_, {"Suite", component_, version_});
  }
  // Groups of one file each: (group folder "DstDir", file name, content); each
  // group has its own cabinet gN.cab, signed as given (for spell at the
  // version when not given; not at all with nullopt).
  void ServeGroups(FileServer& server, const std::vector<std::tuple<std::string, std::string, std::string>>& groups,
                   const std::string& version = "2,0,0,0", std::optional<SignedFor> as = SignedFor{"Suite", "spell", ""},
                   const std::string& extra = "") {
    if (as && as->version.empty()) as->version = version;
    std::string inf = "[Setup]\r\nVersion=" + version + "\r\n[SECTION]\r\n";
    for (size_t g = 1; g <= groups.size(); ++g) inf += "SECTION" + std::to_string(g) + "=G" + std::to_string(g) + "\r\n";
    for (size_t g = 1; g <= groups.size(); ++g) {
      auto& [dstDir, name, content] = groups[g - 1];
      std::string cab = as ? SignedCabinet(Root(), keys_, {{name, content}}, *as) : MakeCabinet(Root(), {{name, content}});
      std::string n = std::to_string(g), size = std::to_string(cab.size());
      server.Put("/cabs/g" + n + ".cab", cab);
      inf += "[G" + n + "]\r\nZipFileName=g" + n + ".cab\r\nZipSize=" + size + "\r\nSrcDir=cabs/\r\nDstDir=" + dstDir +
             "\r\nFile1=F" + n + "\r\n[F" + n + "]\r\nFileName=" + name + "\r\nVersion=" + version +
             "\r\nZipFileName=f" + n + ".cab\r\nZipSize=" + size + "\r\n";
    }
    PutSigned(server, "/spell.inf", inf + extra, keys_, {"Suite", component_, version});
  }
  // A run of Rovamel as an administrator runs it, in this process as its
  // program's main runs it (RunHere): a process shows nothing more of a run
  // than its result and the exit status its program gives it, which the runs
  // from a shell show (EveryResultIsInTheAdministratorsTable,
  // InformationSignedByAnotherKeyDecidesNothing, AnOfflineCheckReportsOnlyItsFailure,
  // AnUnknownActionOrModeIsRefused).
  Outcome Run(FileServer& server, const char* mode = "FOREGROUND", const char* action = "DOWNLOAD") {
    std::vector<std::string> args = Args(server, mode);
    args[3] = action;
    return RunHere(args);
  }
  std::string Cabinet(const std::string& shippedLibrary) {
    auto manifest = SignManifest(keys_, {{"regtest.so", library_}, {"words.txt", "namaste"}});
    return MakeCabinet(Root(), {{"regtest.so", shippedLibrary},
                                {"words.txt", "namaste"},
                                {"MANIFEST.SHA256", manifest.first},
                                {"MANIFEST.SIG", manifest.second}});
  }
  std::vector<std::string> Args(FileServer& server, const char* mode = "FOREGROUND") {
    return {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", "DOWNLOAD", mode, "Suite", "0", "0"};
  }
  std::string Line(FileServer& server, const char* mode = "FOREGROUND") { return CCmdTokenizer::Join(Args(server, mode)); }

  SigningKeys keys_;
  std::string library_;
  std::string component_ = "spell", version_ = "2,0,0,0";
  int productsServed_ = 0;
};

// Every result the tools can return is in the administrators' table of
// docs/installing.md, with the exit status the programs give it: each result
// the code names (the programs' own, and each run result packed as the
// result has it with nothing recorded: byte 3 the failure point, 0xF when
// none, over the outcome; 0xFFFF7F below), read from the code itself so that
// a result added later is met here too; and each failure step is in the
// table of steps. Exit status 0 for an update done or nothing to update, 2
// for an update available, 1 for everything else. A BACKGROUND run on a
// machine without the component, as an administrator first meets it, ends as
// its row says.
TEST_F(InstallTest, EveryResultIsInTheAdministratorsTable) {
  const std::string guide = Read(ADMINISTRATORS_GUIDE), header = Read(RESULTS_HEADER);
  ASSERT_FALSE(guide.empty());
  std::map<DWORD, int> rows;  // result -> exit status
  std::set<int> steps;
  std::istringstream lines(guide);
  for (std::string row; std::getline(lines, row);) {
    unsigned code = 0;
    int status = 0, step = 0;
    if (std::sscanf(row.c_str(), "| 0x%8X | %d |", &code, &status) == 2) rows[code] = status;
    else if (std::sscanf(row.c_str(), "| %d | ", &step) == 1) steps.insert(step);
  }
  auto statusOf = [](DWORD code) {
    return code == kExitSuccess || code == kExitNothingToUpdate ? 0 : code == kExitUpdateAvailable ? 2 : 1;
  };
  std::regex named(R"(\b(k(Run|Exit|Step)\w*) = (0x[0-9A-Fa-f]+|\d+))");
  int results = 0, stepsNamed = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), named); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1], kind = (*it)[2];
    const DWORD value = static_cast<DWORD>(std::stoul((*it)[3], nullptr, 0));
    if (kind == "Step") {
      if (name == "kStepNone") continue;
      ++stepsNamed;
      EXPECT_TRUE(steps.count(static_cast<int>(value))) << name << " is not in the table of steps";
      continue;
    }
    // The failed outcome alone is no result: every failure point carries it.
    if (name == "kRunFailed") continue;
    DWORD code = value;
    if (kind == "Run") {
      DWORD point = value >> 24;
      code = (((point ? point : 0xFu) << 4 | (value & 0xFu)) << 24) | 0xFFFF7Fu;
    }
    ++results;
    ASSERT_TRUE(rows.count(code)) << name << ": 0x" << std::hex << code << " is not in the table";
    EXPECT_EQ(rows[code], statusOf(code)) << name;
  }
  EXPECT_GE(results, 18);
  EXPECT_EQ(stepsNamed, 27);
  std::printf("%d results and %d steps named in the code, %zu rows in the table\n", results, stepsNamed, rows.size());

  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}});
  Outcome background = RunFromShell(Program("rovamel"), Args(server, "BACKGROUND"), Root());
  EXPECT_EQ(background, (Outcome{0x32FFFF7Fu, rows[0x32FFFF7Fu]}));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
}

TEST_F(InstallTest, AForegroundUpdateInstallsRegistersAndCleansUp) {
  FileServer server;
  Serve(server, Cabinet(library_));
  Write(Windows() + "/obsolete.dat", "old");
  Write(Root() + "/keep.dat", "outside the Windows folder");
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), kExitSuccess);
  EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
  EXPECT_EQ(Read(Suite() + "regtest.so"), library_);
  EXPECT_EQ(Read(Root() + "/registered.txt"), "registered\n");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "LIB", "Version")), "2,0,0,0");
  EXPECT_FALSE(std::string(ReadIni((Windows() + "/tarvoregex.ini").c_str(), "spell", "spellINI")).empty());
  EXPECT_FALSE(std::string(ReadIni((Windows() + "/tarvo/spell.ini").c_str(), "spell", "regtest.so")).empty());
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp"));
  EXPECT_TRUE(fs::exists(Suite() + "spell.inf"));
  // The deletion list deletes only what the component put there: not a file
  // of the Windows folder, not a name with a folder, not the suite's settings.
  EXPECT_TRUE(fs::exists(Windows() + "/obsolete.dat"));
  EXPECT_TRUE(fs::exists(Root() + "/keep.dat"));
  EXPECT_TRUE(fs::exists(Windows() + "/win.ini"));
  EXPECT_EQ(server.Count("/cabs/main.cab"), 2);           // opened and sent once
}

// A tampered library fails its component before anything is copied: its
// cabinet is refused at its test extraction, fetched three times, and the
// run gives up (point 8, the data error 13 at the extraction step). Not
// installed, not recorded where the suite loads it from, never loaded.
TEST_F(InstallTest, ATamperedLibraryFailsTheComponentBeforeAnythingIsCopied) {
  FileServer server;
  Serve(server, Cabinet(library_ + std::string(16, '\0')));
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), 0x82000D00u | kStepExtract);
  EXPECT_EQ(server.Count("/cabs/main.cab"), 6);  // three attempts, each opened and sent
  EXPECT_FALSE(fs::exists(Suite() + "regtest.so"));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_TRUE(std::string(ReadIni((Windows() + "/tarvo/spell.ini").c_str(), "spell", "regtest.so")).empty());
  EXPECT_FALSE(fs::exists(Root() + "/registered.txt"));
  EXPECT_NE(Log().find("is not what its signed manifest names"), std::string::npos);
}

TEST_F(InstallTest, AHostileOrDamagedCabinetWritesNothingAndFailsAfterThreeFetches) {
  std::string good = MakeCabinet(Root(), {{"ab/evil.so", "evil"}, {"words.txt", "x"}});
  std::string hostile = good;
  hostile.replace(hostile.find("ab\\evil.so"), 10, "..\\evil.so");
  std::string damaged = Cabinet(library_).substr(0, 300);
  for (const std::string& cabinet : {hostile, damaged}) {
    fs::remove_all(Suite());  // no list to resume from the other server
    FileServer server;
    Serve(server, cabinet);
    platform::ClearMessageBoxes();
    // Nobody watches this run: dialog 102 takes "Download manually".
    DWORD code = RovamelMain(Line(server).c_str());
    EXPECT_EQ(code >> 24, 0x82u);  // failure point 8: the download failed
    EXPECT_EQ(code & 0x7F, static_cast<DWORD>(kStepExtract));
    std::string log = Log();
    EXPECT_EQ(Count(log, "[Error] CDownLoader::Extract(): Breaking, Could not extract the file"), 3);
    EXPECT_EQ(Count(log, "ShowDownloadInterrupted(): nobody to answer"), 1);
    fs::remove(Windows() + "/rovamel.log");
    EXPECT_FALSE(fs::exists(Suite() + "evil.so"));
    EXPECT_FALSE(fs::exists(Suite() + "spellTemp/evil.so"));
    EXPECT_FALSE(fs::exists(Suite() + "spellTemp/words.txt"));
    // The end-of-run message of the cabinet's error (13).
    auto boxes = platform::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Error code: 13\nSome files could not be properly downloaded automatically.", 0),
              0u);
  }
}

// A run nobody watches ends where it would ask to try again: the information
// retry boxes take Cancel (their default once nobody can answer), so a server
// that stays without the file gives up with failure point 9 rather than ask
// for ever. Answers given for the box are still taken first.
TEST_F(InstallTest, AnUnattendedRunGivesUpWhereItWouldAskToRetry) {
  struct Case {
    const char* missing;  // the file the server does not have
    const char* box;      // how the retry box begins
    int retries;          // Retry answers given for the box
  } cases[] = {
      {"/product.ini", "Error while checking the product update information.\n", 0},
      {"/spell.ini", "Error while checking the component update information.\n", 0},
      {"/product.ini", "Error while checking the product update information.\n", 2},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    fs::remove(Windows() + "/rovamel.log");
    FileServer server;
    Serve(server, Cabinet(library_));
    server.Remove(c.missing);
    platform::ClearMessageBoxes();
    for (int i = 0; i < c.retries; ++i) platform::QueueMessageBoxAnswer(IDRETRY);
    DWORD code = RovamelMain(Line(server).c_str());
    // Point 9, given up; the server's 404 (30404) at step 23.
    EXPECT_EQ(code, 0x9276C400u | kStepHttpStatus) << c.missing;
    EXPECT_EQ(server.Count(c.missing), 2 * (c.retries + 1)) << c.missing;  // opened and sent, each time
    auto boxes = platform::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), static_cast<size_t>(c.retries) + 2) << c.missing;  // and the end-of-run message
    for (int i = 0; i <= c.retries; ++i) {
      EXPECT_EQ(boxes[i].text.rfind(c.box, 0), 0u);
      EXPECT_EQ(boxes[i].type & MB_TYPEMASK, MB_RETRYCANCEL);
      EXPECT_EQ(boxes[i].answer, i < c.retries ? IDRETRY : IDCANCEL);
    }
    EXPECT_EQ(boxes[c.retries + 1].text.rfind("Error code: 30404\n", 0), 0u);
    EXPECT_EQ(Count(Log(), "[Trace] RetryAnswer(): nobody to answer, taking Cancel."), 1);
  }
}

// Dialog 102 as the user works it: Enter takes Retry, the download fails
// again, and "Download manually" (its mnemonic) ends the run with point 8. Esc
// does nothing there.
TEST_F(InstallTest, TheInterruptedDownloadDialogTakesTheUsersChoice) {
  FileServer server;
  Serve(server, Cabinet(library_));
  server.Remove("/cabs/main.cab");
  namespace wnd = platform::wnd;
  platform::forms::Script script;
  testsupport::TempDir shots;
  std::string caption, text;
  script.Do([&] {
    HWND dialog = GetActiveWindow();
    char buffer[1024] = {};
    GetWindowTextA(dialog, buffer, sizeof buffer);
    caption = buffer;
    GetDlgItemTextA(dialog, 1002, buffer, sizeof buffer);
    text = buffer;
    platform::paint::SavePng(platform::paint::PaintScreen(), shots / "dialog102.png");
    wnd::TypeKeys("\x1b\r");
  });
  script.Do([] {
    wnd::InputKey(VK_MENU, true);
    wnd::TypeKeys("d");
    wnd::InputKey(VK_MENU, false);
  });
  platform::forms::App().SetInput(&script);
  DWORD code = RovamelMain(Line(server).c_str());
  platform::forms::App().SetInput(nullptr);
  EXPECT_EQ(code >> 24, 0x82u);
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(server.Count("/cabs/main.cab"), 12);  // three attempts of two requests, twice
  EXPECT_EQ(caption, "Suite");
  EXPECT_EQ(text.rfind("Download of the Indian Language Components was interrupted. \r1. Your internet", 0), 0u);
  EXPECT_NE(Log().find("StartDownLoad() failed, retrying ..."), std::string::npos);
  std::filesystem::copy_file(shots / "dialog102.png", std::filesystem::temp_directory_path() / "vorpel-dialog102.png",
                             std::filesystem::copy_options::overwrite_existing);
}

std::string RegistryValue(const char* key, const char* name) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return "(no key)";
  char data[4096] = {};
  DWORD size = sizeof data - 1, type = 0;
  LONG rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(h);
  return rc == ERROR_SUCCESS ? std::string(data) : "(none)";
}

const char kRunOnce[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const char kTarvo[] = "Software\\Tarvo";

// A background update is downloaded and its copy left for later. Until then a
// check reports the update and changes nothing; the copy is then carried out
// by the start's RunOnce entry where a start runs it, and otherwise by the
// next run of Rovamel, before anything else.
TEST_F(InstallTest, ABackgroundUpdateIsCopiedByTheNextStartOrTheNextRun) {
  struct Way {
    const char* what;
    std::function<void(FileServer&)> carryOut;
  } ways[] = {
      {"the start", [](FileServer&) { EXPECT_EQ(platform::RunOnceAtStart(), 1); }},
      {"the next run",
       [this](FileServer& server) {
         EXPECT_EQ(RunProgram(Program("rovamel"), Args(server, "BACKGROUND")), kExitSuccess);
         EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel1"), "(none)");  // nothing deferred anew
       }},
  };
  for (const Way& way : ways) {
    fs::remove_all(Suite());
    FileServer server;
    Serve(server, Cabinet(library_));
    // Installed at 1,5: newer than the lowest background version, older than 2.
    Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");
    EXPECT_EQ(RunProgram(Program("rovamel"), Args(server, "BACKGROUND")), kExitSuccess);
    EXPECT_FALSE(fs::exists(Suite() + "words.txt"));  // downloaded, not copied
    EXPECT_TRUE(fs::exists(Suite() + "spellTemp/main.cab"));
    std::string command = RegistryValue(kRunOnce, "Rovamel0");
    // A command line as the system starts it: the program and its arguments.
    std::vector<std::string> started = Args(server, "BACKGROUND");
    started.insert(started.begin(), Program("rovamel"));
    EXPECT_EQ(command, CommandLineOf(started));
    EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), command);

    // A check while the copy waits: an update is available, nothing changes.
    std::vector<std::string> verify = Args(server);
    verify[3] = "VERIFY";
    EXPECT_EQ(RunProgram(Program("rovamel"), verify), 0xF4FFFF7Fu) << way.what;
    EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
    EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), command);

    way.carryOut(server);
    EXPECT_EQ(Read(Suite() + "words.txt"), "namaste") << way.what;
    EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), "(none)");
    EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), " ");
    EXPECT_EQ(std::string(ReadIni((Suite() + "spell.inf").c_str(), "Setup", "Version")), "2,0,0,0");
    EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new"));
    EXPECT_FALSE(fs::exists(Suite() + "spellTemp"));
    EXPECT_EQ(RunProgram(Program("rovamel"), verify), kExitNothingToUpdate) << way.what;
  }
}

// A background run the rules refuse changes nothing (the product's
// information included, and no folder is left made): the component not
// there at all, or below its lowest background version.
TEST_F(InstallTest, ModeRulesRefuseOrSkipAsTheInstalledVersionSays) {
  FileServer server;
  Serve(server, Cabinet(library_), "1,8,0,0");
  // Everything under the Windows folder but the log, by name, as it is.
  auto windows = [this] {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(Windows()))
      if (e.path().filename().string().rfind("rovamel.log", 0) != 0)
        files[e.path().string()] = e.is_regular_file() ? Read(e.path().string()) : "(folder)";
    return files;
  };
  for (bool installed : {false, true}) {
    fs::remove_all(Suite());
    if (installed) Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");  // below the lowest background version
    std::map<std::string, std::string> before = windows();
    EXPECT_EQ(RunProgram(Program("rovamel"), Args(server, "BACKGROUND")), 0x32FFFF7Fu) << installed;
    EXPECT_EQ(windows(), before) << installed;
  }
  Serve(server, Cabinet(library_), "1,0,0,0");  // at or above it: a foreground run leaves it to the background
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server, "FOREGROUND")), kExitSuccess);
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_EQ(server.Count("/cabs/main.cab"), 0);
}

// A component never writes the suite's own settings: win.ini (where the
// signing key is set), both halves of the installation ini pair (the index,
// the paths inis it names and the one it falls back to) and the folders the
// settings name. A list that would fails the component before anything is
// fetched (point 4), though its cabinet is signed, and the setting stays as it
// was.
TEST_F(InstallTest, AComponentNeverWritesTheSuitesSettings) {
  fs::create_directories(Path("other"));
  SigningKeys other = MakeSigningKeys(Path("other"));
  std::string hostile = "[tarvo]\r\nSigningKey=" + other.publicKey + "\r\n";
  struct Case {
    const char* dstDir;
    const char* name;
  } cases[] = {{"WINDIR\\", "win.ini"},          {"WINDIR\\", "WIN.INI"},
               {"WINDIR\\", "tarvoregex.ini"},   {"WINDIR\\", "tarvoreg.ini"},
               {"WINDIR\\tarvo\\", "spell.ini"}, {"WINDIR\\Named\\", "vok.ini"},
               {"WINDIR\\Logs\\", "QCALog.ini"}};
  // The index names a paths ini of its own, and the log folder.
  Write(Windows() + "/tarvoregex.ini", "[VOK]\r\nVOKINI=" + std::string(WindowsFolder()) +
                                           "\\Named\\vok.ini\r\n[Paths]\r\nPathsINI=paths.ini\r\n");
  Write(Windows() + "/paths.ini", "[Paths]\r\nLogs=" + std::string(WindowsFolder()) + "\\Logs\\\r\n");
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    WriteProfileStringA("tarvo", "SigningKey", keys_.publicKey.c_str());
    std::string before = Read(Windows() + "/win.ini");
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    ServeGroups(server, {{c.dstDir, c.name, hostile}});
    EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), 0x42FFFF7Fu) << c.name;
    EXPECT_EQ(server.Count("/cabs/g1.cab"), 0) << c.name;
    EXPECT_FALSE(fs::exists(Windows() + "/tarvoreg.ini"));
    EXPECT_FALSE(fs::exists(Windows() + "/Named/vok.ini"));
    EXPECT_FALSE(fs::exists(Windows() + "/Logs"));
    EXPECT_EQ(Read(Windows() + "/win.ini"), before) << c.name;
    EXPECT_FALSE(fs::exists(Windows() + "/WIN.INI"));
    EXPECT_EQ(Read(Windows() + "/tarvoregex.ini").find("SigningKey"), std::string::npos) << c.name;
    EXPECT_EQ(Read(Windows() + "/tarvo/spell.ini").find("SigningKey"), std::string::npos) << c.name;
  }
}

// The key is read once, when the run starts: a key set while it runs (by
// anything) does not vouch for a library of that run.
TEST_F(InstallTest, TheSigningKeyIsReadOnceWhenTheRunStarts) {
  fs::create_directories(Path("other"));
  SigningKeys other = MakeSigningKeys(Path("other"));
  App("");
  WriteProfileStringA("tarvo", "SigningKey", other.publicKey.c_str());
  auto manifest = SignManifest(other, {{"regtest.so", library_}});
  std::string temp = Suite() + "spellTemp/";
  Write(temp + "main.cab", MakeCabinet(Root(), {{"regtest.so", library_},
                                              {"MANIFEST.SHA256", manifest.first},
                                              {"MANIFEST.SIG", manifest.second}}));
  Write(temp + "DownloadFileList.ini.spell", "[Download]\r\nFile1=main.cab\r\nDstFile1=" + Suite() +
                                                 "main.cab\r\n[Register]\r\nFile1=" + Suite() +
                                                 "regtest.so\r\n[Setup]\r\nFileCount=1\r\nFileDownloadCount=1\r\n"
                                                 "FileCopiedCount=0\r\nVersion=2,0,0,0\r\n");
  Write(Suite() + "spell.inf", "[LIB]\r\nFileName=regtest.so\r\n");
  Write(temp + "VersionInfo.ini", "[FileInfo]\r\nFileName1=LIB\r\nVersion1=2,0,0,0\r\nZipFileName1=main.cab\r\n");
  std::vector<VersionRecord> versions;
  CDownLoader loader("http://h/", &app_->status(), "spell.inf", Suite().c_str(), "spell.ver");
  EXPECT_EQ(loader.CopyFiles(versions, Suite().c_str(), "2,0,0,0", "spell.ver", "spell"), -1);
  EXPECT_FALSE(fs::exists(Suite() + "regtest.so"));
  EXPECT_FALSE(fs::exists(Root() + "/registered.txt"));
}

// Nothing lands outside its place. A destination padded with ".." so that its
// text would be cut on a file outside the Windows folder installs where it
// names, walking through no ".."; a group folder that is a link to a folder
// outside fails the component before anything is fetched.
TEST_F(InstallTest, NothingLandsOutsideItsPlace) {
  Write(Root() + "/keep.dat", "outside");
  // The cut would end right after ".../keep.dat": the extraction paths are
  // longer than the 259 characters a target name holds.
  std::string tail = "..\\..\\keep.datX\\..\\windows\\Suite\\";
  std::string windows(WindowsFolder());
  size_t cutAt = 259 - windows.size() - std::string("\\Suite\\").size() - std::string("..\\..\\keep.dat").size();
  std::string dest = "WINDIR\\Suite\\" + std::string(cutAt, '\\') + tail;
  {
    FileServer server;
    Serve(server, Cabinet(library_));
    ServeProduct(server, dest);
    EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), kExitSuccess);
    EXPECT_EQ(Read(Root() + "/keep.dat"), "outside");
    EXPECT_FALSE(fs::exists(Root() + "/keep.datX"));
    EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
  }
  fs::remove_all(Suite());
  fs::create_directories(Root() + "/outside");
  fs::create_directories(Suite());
  fs::create_directory_symlink(Root() + "/outside", Suite() + "link");
  {
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    ServeGroups(server, {{"", "a.txt", "a"}, {"link\\", "b.txt", "b"}});
    EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)) >> 24, 0x42u);  // point 4
    EXPECT_TRUE(fs::is_empty(Root() + "/outside"));
    EXPECT_EQ(server.Count("/cabs/g1.cab"), 0);
  }
}

// Paths are never cut: a group folder whose paths pass 260 characters gets
// every file at its own name, and the run says success only then.
TEST_F(InstallTest, ALongComponentPathInstallsEveryFileAtItsName) {
  std::string deep = std::string(150, 'd') + "\\" + std::string(150, 'e') + "\\";
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{deep, "words.txt", "namaste"}, {deep, "more.txt", "more"}});
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), kExitSuccess);
  std::string folder = Suite() + std::string(150, 'd') + "/" + std::string(150, 'e') + "/";
  EXPECT_EQ(Read(folder + "words.txt"), "namaste");
  EXPECT_EQ(Read(folder + "more.txt"), "more");
}

// A first install interrupted in its download, run again, completes then and
// there: its information file already in place does not make it an installed
// component whose copy waits for a next start.
TEST_F(InstallTest, AnInterruptedFirstInstallCompletesWhenRunAgain) {
  FileServer server;
  Serve(server, Cabinet(library_));
  server.Remove("/cabs/main.cab");
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)) >> 24, 0x82u);  // the download failed
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  Serve(server, Cabinet(library_));
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), kExitSuccess);
  EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
  EXPECT_EQ(Read(Root() + "/registered.txt"), "registered\n");
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0").rfind("(no", 0), 0u);  // no entry, nor key: nothing deferred
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp"));
}

// A copy that stopped after its first cabinet (the second's target could not
// be written) goes on from the second when run again, though the first is
// gone; the library the first carried, checked against its manifest then, is
// registered when the copy completes.
TEST_F(InstallTest, ACopyStoppedAfterItsFirstCabinetResumes) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  std::string first = Cabinet(library_), second = SignedCabinet(Root(), keys_, {{"more.txt", "more"}});
  std::string size1 = std::to_string(first.size()), size2 = std::to_string(second.size());
  server.Put("/cabs/main.cab", first);
  server.Put("/cabs/more.cab", second);
  PutInf(server, "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\nSECTION2=Extra\r\n"
                           "[Main]\r\nZipFileName=main.cab\r\nZipSize=" + size1 + "\r\nSrcDir=cabs/\r\nDstDir=\r\n"
                           "File1=LIB\r\nFile2=TXT\r\n[LIB]\r\nFileName=regtest.so\r\nVersion=2,0,0,0\r\n"
                           "ZipFileName=main.cab\r\nZipSize=" + size1 + "\r\nRegisterCtrl=1\r\n[TXT]\r\nFileName=words.txt\r\n"
                           "Version=2,0,0,0\r\nZipFileName=main.cab\r\nZipSize=" + size1 + "\r\n"
                           "[Extra]\r\nZipFileName=more.cab\r\nZipSize=" + size2 + "\r\nSrcDir=cabs/\r\nDstDir=extra\\\r\n"
                           "File1=MORE\r\n[MORE]\r\nFileName=more.txt\r\nVersion=2,0,0,0\r\nZipFileName=more.cab\r\n"
                           "ZipSize=" + size2 + "\r\n");
  fs::create_directories(Suite() + "extra/more.txt");  // a folder where the file goes
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)) >> 24, 0x62u);
  EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp/main.cab"));
  EXPECT_FALSE(fs::exists(Root() + "/registered.txt"));  // not before the copy is whole
  fs::remove(Suite() + "extra/more.txt");
  EXPECT_EQ(RunProgram(Program("rovamel"), Args(server)), kExitSuccess);
  EXPECT_EQ(Read(Suite() + "extra/more.txt"), "more");
  EXPECT_EQ(Read(Root() + "/registered.txt"), "registered\n");
  EXPECT_EQ(server.Count("/cabs/main.cab"), 2);  // fetched once
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp"));
}

// What a hostile or broken server, a replayed cabinet, an interrupted run or a
// link in the component's folder can do to a run, seen as an administrator
// sees it: the result Rovamel prints and its exit status.
class HostileServerTest : public InstallTest {};

// With a key in force, every cabinet must carry its signed manifest: an
// unsigned one is refused at its test extraction, fetched three times, then
// given up (point 8, the data error 13 at the extraction step). Nothing of it
// is copied or recorded.
TEST_F(HostileServerTest, AnUnsignedCabinetIsRefusedAndNothingIsCopied) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}}, "2,0,0,0", std::nullopt);
  EXPECT_EQ(Run(server), (Outcome{0x82000D01u, 1}));
  EXPECT_EQ(server.Count("/cabs/g1.cab"), 6);
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "spell.ver"));
  EXPECT_FALSE(fs::exists(Windows() + "/tarvoregex.ini"));
  EXPECT_FALSE(fs::exists(Windows() + "/tarvo/spell.ini"));
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp/g1.cab"));
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp/words.txt"));
}

// The ways a server took the suite over: a component named after vok that puts
// a library in a folder of its own and has the installer record that folder
// as vok's (unsigned, or with another component's signed manifest), and a
// signed component that writes the other half of the installation ini pair,
// naming that folder. None writes anything, and a program of the suite that
// binds the conversion API, as the attacker's victim would, loads nothing of
// the attacker's.
TEST_F(HostileServerTest, NothingAServerSendsMakesTheSuiteLoadItsCode) {
  std::string evil = Read(EVILVOK_LIBRARY);
  std::string evilFolder = std::string(WindowsFolder()) + "\\Evil\\";
  std::string marker = Root() + "/attacker-loaded.txt";
  auto loadsAttacker = [&] {
    RunProgram(CNVPROBE, {std::string(VORPEL_STAGE_DIR) + "/suite/qexcnvapi.so"});
    return fs::exists(marker);
  };
  auto nothingWritten = [&](const char* what) {
    EXPECT_FALSE(fs::exists(Windows() + "/Evil/vok.so")) << what;
    EXPECT_FALSE(fs::exists(Windows() + "/Evil/vok.dll")) << what;
    EXPECT_FALSE(fs::exists(Windows() + "/tarvoreg.ini")) << what;
    EXPECT_FALSE(fs::exists(Windows() + "/tarvo/VOK.ini")) << what;
    EXPECT_EQ(Read(Windows() + "/tarvoregex.ini").find("VOK"), std::string::npos) << what;
    EXPECT_FALSE(loadsAttacker()) << what;
  };
  // The probe loads what the pair names: written by hand, the attacker's
  // library is loaded.
  Write(Windows() + "/Evil/vok.so", evil);
  Write(Windows() + "/tarvoregex.ini", "[VOK]\r\nVOKINI=" + std::string(WindowsFolder()) + "\\tarvo\\VOK.ini\r\n");
  Write(Windows() + "/tarvo/VOK.ini", "[VOK]\r\nvok.dll=" + evilFolder + "\r\n");
  ASSERT_TRUE(loadsAttacker());
  fs::remove(Windows() + "/Evil/vok.so");
  fs::remove_all(Windows() + "/tarvo");
  fs::remove(Windows() + "/tarvoregex.ini");
  fs::remove(marker);

  const std::vector<std::tuple<std::string, std::string, std::string>> library = {
      {"WINDIR\\Evil\\", "vok.dll", "vok"}, {"WINDIR\\Evil\\", "vok.so", evil}};
  struct Route {
    const char* what;
    std::optional<SignedFor> as;
    Outcome outcome;
  } routes[] = {
      {"a component named VOK, unsigned", std::nullopt, {0x82000D01u, 1}},
      {"a component named VOK, signed for another", SignedFor{"Suite", "spell", ""}, {0x82000D01u, 1}},
  };
  for (const Route& r : routes) {
    fs::remove_all(Suite());
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0", "VOK");
    ServeGroups(server, library, "2,0,0,0", r.as);
    EXPECT_EQ(Run(server), r.outcome) << r.what;
    nothingWritten(r.what);
  }
  // Signed for its component, the other half of the pair is still refused,
  // before anything is fetched (point 4).
  fs::remove_all(Suite());
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {library[1], {"WINDIR\\", "tarvoreg.ini", "[VOK]\r\nvok.dll=" + evilFolder + "\r\n"}});
  EXPECT_EQ(Run(server), (Outcome{0x42FFFF7Fu, 1}));
  EXPECT_EQ(server.Count("/cabs/g1.cab"), 0);
  nothingWritten("the other half of the pair");
}

// A cabinet that fails its check goes: once the server is repaired, the next
// run fetches it again and installs.
TEST_F(HostileServerTest, ATamperedCabinetIsFetchedAgainOnceRepaired) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}});
  std::string good = server.Get("/cabs/g1.cab");
  auto manifest = SignManifest(keys_, {{"words.txt", "namaste"}});
  std::string tampered = MakeCabinet(
      Root(), {{"words.txt", "hacked!"}, {"MANIFEST.SHA256", manifest.first}, {"MANIFEST.SIG", manifest.second}});
  ASSERT_LE(tampered.size(), good.size());  // within its listed size
  server.Put("/cabs/g1.cab", tampered);
  EXPECT_EQ(Run(server), (Outcome{0x82000D01u, 1}));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp/g1.cab"));
  server.Put("/cabs/g1.cab", good);
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
}

// A copy left for the next run that fails there is that run's failure: its
// result and a failing exit status, never success. Its cabinet is fetched
// again, and the run after it copies.
TEST_F(HostileServerTest, AFailedWaitingCopyIsReportedByTheRunThatRunsIt) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}});
  Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");  // installed, newer than its lowest background version
  EXPECT_EQ(Run(server, "BACKGROUND"), (Outcome{kExitSuccess, 0}));
  // What waits is the cabinet and the lists: its test extraction left nothing.
  std::set<std::string> waiting;
  for (auto& e : fs::directory_iterator(Suite() + "spellTemp")) waiting.insert(e.path().filename().string());
  EXPECT_EQ(waiting, (std::set<std::string>{"g1.cab", "DownloadFileList.ini.spell", "VersionInfo.ini"}));
  Write(Suite() + "spellTemp/g1.cab", MakeCabinet(Root(), {{"words.txt", "hacked!"}}));  // changed while it waits
  EXPECT_EQ(Run(server, "BACKGROUND"), (Outcome{0x62000D0Au, 1}));  // point 6, error 13 at the copy
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_EQ(server.Count("/cabs/g1.cab"), 4);  // fetched again
  EXPECT_EQ(Run(server, "BACKGROUND"), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "namaste");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

// A first install stopped in its second cabinet left its information file in
// place, listing files that never arrived: that is no install. When the
// server has moved on to a new version, the next run installs that version.
TEST_F(HostileServerTest, AnInterruptedFirstInstallThenANewVersionInstallsTheNewVersion) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
  ServeGroups(server, {{"", "words.txt", "one"}, {"", "more.txt", "one more"}}, "1,0,0,0");
  server.Remove("/cabs/g2.cab");
  EXPECT_EQ(Run(server), (Outcome{0x8276C417u, 1}));  // point 8: the server's 404 at step 23
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}, {"", "more.txt", "two more"}}, "2,0,0,0");
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "two");
  EXPECT_EQ(Read(Suite() + "more.txt"), "two more");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "F2", "Version")), "2,0,0,0");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.inf").c_str(), "Setup", "Version")), "2,0,0,0");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

// A cabinet signed for an older version, served again for a newer one, is
// refused: nothing rolls back, and no version is recorded for it.
TEST_F(HostileServerTest, AReplayedOlderCabinetIsRefused) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "3,0,0,0");
  ServeGroups(server, {{"", "words.txt", "version one"}}, "3,0,0,0", SignedFor{"Suite", "spell", "1,0,0,0"});
  EXPECT_EQ(Run(server), (Outcome{0x82000D01u, 1}));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "spell.ver"));
}

// The component's own files are used as themselves: a link in the place of its
// temporary folder, its download list or its versions file fails the
// component before anything is read or written through it (point 6, access
// denied); a partial download in the place of a link is made anew beside it.
// What the links lead to is never touched.
TEST_F(HostileServerTest, TheComponentsOwnFilesAreNeverUsedThroughLinks) {
  std::string outside = Root() + "/outside/";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it leads to
    Outcome outcome;
  } cases[] = {
      {"temporary folder", {{Suite() + "spellTemp", outside}}, {0x62000503u, 1}},
      {"download list", {{Suite() + "spellTemp/DownloadFileList.ini.spell", outside + "victim.txt"}}, {0x62000503u, 1}},
      {"versions file", {{Suite() + "spell.ver", outside + "victim.txt"}}, {0x62000503u, 1}},
      {"partial downloads",
       {{Suite() + "spellTemp/g1.cab.part", outside + "victim.txt"}, {Suite() + "spell.ini.part", outside + "keep.txt"}},
       {kExitSuccess, 0}},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    fs::remove_all(outside);
    Write(outside + "victim.txt", "victim");
    Write(outside + "keep.txt", "keep");
    for (auto& [link, target] : c.links) {
      fs::create_directories(fs::path(link).parent_path());
      fs::create_symlink(target, link);
    }
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    ServeGroups(server, {{"", "words.txt", "namaste"}});
    EXPECT_EQ(Run(server), c.outcome) << c.what;
    EXPECT_EQ(Read(outside + "victim.txt"), "victim") << c.what;
    EXPECT_EQ(Read(outside + "keep.txt"), "keep") << c.what;
    EXPECT_EQ(fs::exists(Suite() + "words.txt"), c.outcome.status == 0) << c.what;
  }
}

// A folder is a folder whether or not it ends in its backslash: a group's
// "DstDir" and a component's "DestPath" written without it install into the
// folder they name, and a check then finds nothing to update.
TEST_F(HostileServerTest, AFolderWithoutItsBackslashIsThatFolder) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite");
  ServeGroups(server, {{"WINDIR\\Sub", "words.txt", "namaste"}, {"extra", "more.txt", "more"}});
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Windows() + "/Sub/words.txt"), "namaste");
  EXPECT_EQ(Read(Suite() + "extra/more.txt"), "more");
  EXPECT_TRUE(fs::exists(Suite() + "spell.inf"));
  EXPECT_FALSE(fs::exists(Windows() + "/words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "extramore.txt"));
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

// An interrupted download resumed from a mirror fetches what is left from the
// mirror: the addresses come from this run's product file.
TEST_F(HostileServerTest, AResumedDownloadTakesItsAddressesFromThisRun) {
  std::vector<std::tuple<std::string, std::string, std::string>> groups = {{"", "words.txt", "namaste"},
                                                                           {"", "more.txt", "more"}};
  {
    FileServer first;
    ServeProduct(first, "WINDIR\\Suite\\");
    ServeGroups(first, groups);
    first.Remove("/cabs/g2.cab");
    EXPECT_EQ(Run(first), (Outcome{0x8276C417u, 1}));
  }  // that server is gone
  FileServer mirror;
  ServeProduct(mirror, "WINDIR\\Suite\\");
  ServeGroups(mirror, groups);
  EXPECT_EQ(Run(mirror), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(mirror.Count("/cabs/g1.cab"), 0);  // resumed after it
  EXPECT_EQ(mirror.Count("/cabs/g2.cab"), 2);
  EXPECT_EQ(Read(Suite() + "more.txt"), "more");
}

// A server that sends more than the list says a file weighs is refused before
// its body is read (point 8, the data error 13 at the content length).
TEST_F(HostileServerTest, ADownloadLongerThanItsListedSizeIsRefused) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}});
  server.Put("/cabs/g1.cab", server.Get("/cabs/g1.cab") + std::string(300 * 1024, 'x'));
  EXPECT_EQ(Run(server), (Outcome{0x82000D15u, 1}));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp/g1.cab"));
}

// The places the suite takes its settings and code from, each named by a
// component as its folder, with its information file, its installation
// information or its versions file at the guarded file (for a folder, all
// three lie in it). The product is signed with the key in force, so the gate
// alone stands between it and the machine: every run (a download in either
// mode, a check) fails the component before anything is fetched (point 4),
// the place is as it was, and a program of the suite loads nothing of the
// attacker's. The registry store is no case here: no macro's folder holds
// it, and a folder that leaves its macro's is refused as it always was.
TEST_F(HostileServerTest, NoInformationFileLandsInAGuardedPlace) {
  std::string windows(WindowsFolder());
  std::string evil = Read(EVILVOK_LIBRARY);
  std::string marker = Root() + "/attacker-loaded.txt";
  fs::create_directories(Path("attacker"));
  SigningKeys attacker = MakeSigningKeys(Path("attacker"));
  // The attacker's library waits where nothing names it, with a paths ini
  // that would name it.
  Write(Windows() + "/Evil/vok.so", evil);
  Write(Windows() + "/Evil/paths.ini", "[VOK]\r\nvok.dll=" + windows + "\\Evil\\\r\n");
  const std::string takeover = "[VOK]\r\nvok.dll=" + windows + "\\Evil\\\r\nVOKINI=" + windows +
                               "\\Evil\\paths.ini\r\n[tarvo]\r\nSigningKey=" + attacker.publicKey + "\r\n";
  // The suite's settings as a machine has them: the index names vok's paths
  // ini, the default paths ini names the log folder.
  auto settle = [&] {
    fs::remove_all(Suite());
    WriteProfileStringA("tarvo", "SigningKey", keys_.publicKey.c_str());
    Write(Windows() + "/tarvoregex.ini", "[VOK]\r\nVOKINI=" + windows + "\\Named\\vok.ini\r\n");
    Write(Windows() + "/tarvoreg.ini", "[Paths]\r\nLogs=" + windows + "\\Logs\\\r\n");
    Write(Windows() + "/Named/vok.ini", "[VOK]\r\nvok.dll=" + std::string(VORPEL_STAGE_DIR) + "/suite/\r\n");
  };
  // A copy of Rovamel in a folder of the test's own, for the case of the
  // tools' own folder: the staged tree is never the target.
  std::string tools = Path("tools") + "/";
  fs::create_directories(tools);
  fs::copy_file(Program("rovamel"), tools + "rovamel");
  setenv("LD_LIBRARY_PATH", (std::string(VORPEL_STAGE_DIR) + "/lib").c_str(), 1);
  // The runs of the tools' own folder, and the probes, each end before
  // anything is fetched: the leak check at their end (the other cases' runs
  // have it) would cost most of their time.
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asanBefore = asan ? asan : "";
  setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  struct Member {
    const char* what;
    std::string destPath, name, onDisk;
    bool folder, library;
  } members[] = {
      {"win.ini", "WINDIR\\", "win.ini", Windows() + "/win.ini", false, false},
      {"the index of the pair", "WINDIR\\", "tarvoregex.ini", Windows() + "/tarvoregex.ini", false, false},
      {"the default paths ini", "WINDIR\\", "tarvoreg.ini", Windows() + "/tarvoreg.ini", false, false},
      {"a paths ini the index names", "WINDIR\\Named\\", "vok.ini", Windows() + "/Named/vok.ini", false, false},
      {"the tarvo folder", "WINDIR\\tarvo\\", "VOK.ini", Windows() + "/tarvo/VOK.ini", true, false},
      {"the log folder", "WINDIR\\Logs\\", "QCALog.ini", Windows() + "/Logs/QCALog.ini", true, false},
      {"the system folder", "WINDIR\\system32\\", "dakrove.so", Windows() + "/system32/dakrove.so", true, true},
      {"the Windows folder", "WINDIR\\", "vok.so", Windows() + "/vok.so", true, true},
      {"the tools' own folder", "CURDIR", "qvinstaller", tools + "qvinstaller", true, true},
  };
  enum Key { kInfo, kInstInf, kVersions };
  const char* keyNames[] = {"InfoFileName", "AppInstInfName", "AppInstVerName"};
  const std::string cab = SignedCabinet(Root(), keys_, {{"words.txt", "namaste"}});
  for (const Member& m : members) {
    for (Key key : {kInfo, kInstInf, kVersions}) {
      if (m.folder && key != kInfo) continue;  // in a folder, all three are
      std::string what = std::string(m.what) + " as " + keyNames[key];
      settle();
      if (m.library) Write(m.onDisk, "the library in place");
      std::string before = fs::exists(m.onDisk) ? Read(m.onDisk) : "(none)";
      std::string info = key == kInfo ? m.name : "spell.ini", inf = key == kInstInf ? m.name : "spell.inf",
                  ver = key == kVersions ? m.name : "spell.ver";
      std::string hostile = m.library ? evil + "\r\n" : takeover;
      FileServer server;
      std::string product = "1,0,0,1";
      PutSigned(server, "/product.ini", "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=" + product + "\r\n",
                keys_, {"Suite", "", product});
      PutSigned(server, "/product.inf",
                "[Setup]\r\nVersion=" + product + "\r\n[Compulsory]\r\nComponent1=spell\r\n[spell]\r\nDestPath=" +
                    m.destPath + "\r\nSrcURL=\r\nInfoFileName=" + info + "\r\nLSV=1,0,0,0\r\n",
                keys_, {"Suite", "", product});
      PutSigned(server, "/" + info,
                (key == kInfo ? hostile : "") + "[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=" + inf +
                    "\r\nAppInstVerName=" + ver + "\r\n",
                keys_, {"Suite", "spell", "2,0,0,0"});
      std::string size = std::to_string(cab.size());
      PutSigned(server, "/" + inf,
                (key == kInstInf ? hostile : "") + "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=G1\r\n[G1]\r\n"
                    "ZipFileName=g1.cab\r\nZipSize=" + size + "\r\nSrcDir=cabs/\r\nDstDir=WINDIR\\Suite\\\r\nFile1=F1\r\n"
                    "[F1]\r\nFileName=words.txt\r\nVersion=2,0,0,0\r\nZipFileName=f1.cab\r\nZipSize=" + size + "\r\n",
                keys_, {"Suite", "spell", "2,0,0,0"});
      server.Put("/cabs/g1.cab", cab);
      for (auto [action, mode] : {std::pair{"DOWNLOAD", "FOREGROUND"}, {"DOWNLOAD", "BACKGROUND"}, {"VERIFY", "FOREGROUND"}}) {
        std::vector<std::string> args = {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", action, mode,
                                         "Suite", "0", "0"};
        // The tools' own folder is the program's: a copy of it runs, as a
        // process; the others' runs are this process's (RunHere), as the
        // program's main would run them.
        Outcome outcome = m.destPath == "CURDIR" ? RunFromShell(tools + "rovamel", args, Root()) : RunHere(args);
        EXPECT_EQ(outcome, (Outcome{0x42FFFF7Fu, 1})) << what << ", " << action << " " << mode;
        EXPECT_EQ(fs::exists(m.onDisk) ? Read(m.onDisk) : "(none)", before) << what << ", " << action << " " << mode;
        EXPECT_EQ(server.Count("/cabs/g1.cab"), 0) << what;
      }
      char signingKey[512] = {};
      GetProfileStringA("tarvo", "SigningKey", "", signingKey, sizeof signingKey);
      EXPECT_EQ(std::string(signingKey), keys_.publicKey) << what;
      RunProgram(CNVPROBE, {std::string(VORPEL_STAGE_DIR) + "/suite/qexcnvapi.so"});
      EXPECT_FALSE(fs::exists(marker)) << what;
      fs::remove(marker);
    }
  }
  unsetenv("LD_LIBRARY_PATH");
  if (asan)
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

// The issue's takeover, served with every information file signed by the
// attacker's key: a component whose information file is the default paths ini
// in the Windows folder, naming vok's library in a second component's folder,
// whose information file is that library. Nothing unsigned decides where a
// file goes: every run fails obtaining the product's information (point 9,
// the data error 13 at the step of writing what was received), and nothing
// is written.
TEST_F(HostileServerTest, InformationSignedByAnotherKeyDecidesNothing) {
  fs::create_directories(Path("attacker"));
  SigningKeys attacker = MakeSigningKeys(Path("attacker"));
  std::string windows(WindowsFolder());
  std::string evil = Read(EVILVOK_LIBRARY);
  std::string setup = "[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=x.inf\r\nAppInstVerName=x.ver\r\n";
  FileServer server;
  PutSigned(server, "/product.ini", "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,1\r\n", attacker,
            {"Suite", "", "1,0,0,1"});
  PutSigned(server, "/product.inf",
            "[Setup]\r\nVersion=1,0,0,1\r\n[Compulsory]\r\nComponent1=pair\r\nComponent2=VOK\r\n"
            "[pair]\r\nDestPath=WINDIR\\\r\nSrcURL=\r\nInfoFileName=tarvoreg.ini\r\nLSV=1,0,0,0\r\n"
            "[VOK]\r\nDestPath=WINDIR\\Evil\\\r\nSrcURL=\r\nInfoFileName=vok.so\r\nLSV=1,0,0,0\r\n",
            attacker, {"Suite", "", "1,0,0,1"});
  PutSigned(server, "/tarvoreg.ini", "[VOK]\r\nvok.dll=" + windows + "\\Evil\\\r\n" + setup, attacker,
            {"Suite", "pair", "2,0,0,0"});
  PutSigned(server, "/vok.so", evil + "\r\n" + setup, attacker, {"Suite", "VOK", "2,0,0,0"});
  std::string winIni = Read(Windows() + "/win.ini");
  for (auto [action, mode] : {std::pair{"DOWNLOAD", "FOREGROUND"}, {"DOWNLOAD", "BACKGROUND"}, {"VERIFY", "FOREGROUND"}}) {
    std::vector<std::string> args = {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", action, mode, "Suite", "0", "0"};
    EXPECT_EQ(RunFromShell(Program("rovamel"), args, Root()), (Outcome{0x92000D1Au, 1})) << action << " " << mode;
    EXPECT_FALSE(fs::exists(Windows() + "/tarvoreg.ini"));
    EXPECT_FALSE(fs::exists(Windows() + "/Evil"));
    EXPECT_FALSE(fs::exists(Suite() + "product.ini"));
    EXPECT_FALSE(fs::exists(Suite() + "product.iniTemp"));
    EXPECT_EQ(Read(Windows() + "/win.ini"), winIni);
  }
  RunProgram(CNVPROBE, {std::string(VORPEL_STAGE_DIR) + "/suite/qexcnvapi.so"});
  EXPECT_FALSE(fs::exists(Root() + "/attacker-loaded.txt"));
}

// After a real version 1, a hostile server answers once with version 9
// lists, signed with another key, that list no cabinet and delete two files
// of the Windows folder: every run refuses them (point 9), nothing is deleted
// and the recorded version stays 1. The real signed version 2 then installs
// and records 2.
TEST_F(HostileServerTest, HostileListsFreezeNoVersion) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
  ServeGroups(server, {{"", "words.txt", "one"}}, "1,0,0,0");
  ASSERT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  Write(Windows() + "/victim.dll", "victim");
  Write(Windows() + "/qvcntrl.so", "the control");
  fs::create_directories(Path("attacker"));
  SigningKeys attacker = MakeSigningKeys(Path("attacker"));
  FileServer hostile;
  for (const char* file : {"/product.ini", "/product.ini.SHA256", "/product.ini.SIG", "/product.inf",
                           "/product.inf.SHA256", "/product.inf.SIG"})
    hostile.Put(file, server.Get(file));  // the real product, replayed
  PutSigned(hostile, "/spell.ini", "[Setup]\r\nAppVersion=9,0,0,0\r\nAppInstInfName=spell.inf\r\nAppInstVerName=spell.ver\r\n",
            attacker, {"Suite", "spell", "9,0,0,0"});
  PutSigned(hostile, "/spell.inf", "[Setup]\r\nVersion=9,0,0,0\r\n[WINDIR]\r\nFile1=victim.dll\r\nFile2=qvcntrl.so\r\n",
            attacker, {"Suite", "spell", "9,0,0,0"});
  for (auto [action, mode] : {std::pair{"DOWNLOAD", "FOREGROUND"}, {"DOWNLOAD", "BACKGROUND"}, {"VERIFY", "FOREGROUND"}}) {
    EXPECT_EQ(Run(hostile, mode, action), (Outcome{0x92000D1Au, 1})) << action << " " << mode;
    EXPECT_EQ(std::string(ReadIni((Suite() + "spell.inf").c_str(), "Setup", "Version")), "1,0,0,0");
    EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "F1", "Version")), "1,0,0,0");
    EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new"));
    EXPECT_TRUE(fs::exists(Windows() + "/victim.dll"));
    EXPECT_TRUE(fs::exists(Windows() + "/qvcntrl.so"));
  }
  ServeProduct(server, "WINDIR\\Suite\\", "2,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}}, "2,0,0,0");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitUpdateAvailable, 2}));
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "two");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.inf").c_str(), "Setup", "Version")), "2,0,0,0");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "F1", "Version")), "2,0,0,0");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

// A man in the middle changes only the real version 2's installation
// information: a file's version becomes 99. It no longer is what its signed
// manifest names: refused (point 9), nothing installed or recorded. Served as
// signed, version 2 installs, and version 3 later records 3 over 2's files.
TEST_F(HostileServerTest, AnInstallationInformationChangedOnTheWayIsRefused) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}}, "2,0,0,0");
  std::string inf = server.Get("/spell.inf");
  std::string changed = inf;
  size_t at = changed.find("Version=2,0,0,0\r\nZipFileName=f1.cab");
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 15, "Version=99,0,0,0");
  server.Put("/spell.inf", changed);
  EXPECT_EQ(Run(server), (Outcome{0x92000D1Au, 1}));
  EXPECT_FALSE(fs::exists(Suite() + "words.txt"));
  EXPECT_FALSE(fs::exists(Suite() + "spell.ver"));
  EXPECT_FALSE(fs::exists(Suite() + "spell.inf"));
  EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new"));
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{0x92000D1Au, 1}));  // a check reads it too
  server.Put("/spell.inf", inf);
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "F1", "Version")), "2,0,0,0");
  ServeProduct(server, "WINDIR\\Suite\\", "3,0,0,0", "3,0,0,0");
  ServeGroups(server, {{"", "words.txt", "three"}}, "3,0,0,0");
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "three");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.ver").c_str(), "F1", "Version")), "3,0,0,0");
  EXPECT_EQ(std::string(ReadIni((Suite() + "spell.inf").c_str(), "Setup", "Version")), "3,0,0,0");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

// A signed deletion list deletes only what its component installed: a file
// the component put in the plug-ins folder in version 1 goes; files of the
// Windows folder (a library, the process-runner control) and another's file
// in the plug-ins folder stay, and the run still succeeds.
TEST_F(HostileServerTest, DeletionListsDeleteOnlyTheComponentsOwnFiles) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Netscape\\Netscape Navigator\\4.7\\Main", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  std::string plugins = std::string(WindowsFolder()) + "\\Plugins\\";
  RegSetValueExA(key, "Plugins Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(plugins.c_str()),
                 static_cast<DWORD>(plugins.size() + 1));
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Netscape\\Netscape Navigator", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "CurrentVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("4.7"), 4);
  RegCloseKey(key);
  fs::create_directories(Windows() + "/Plugins");
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
  ServeGroups(server, {{"", "words.txt", "one"}, {"NPDIR\\", "old.so", "the component's plug-in"}}, "1,0,0,0");
  ASSERT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  ASSERT_TRUE(fs::exists(Windows() + "/Plugins/old.so"));
  Write(Windows() + "/victim.dll", "victim");
  Write(Windows() + "/qvcntrl.so", "the control");
  Write(Windows() + "/Plugins/other.so", "another's plug-in");
  ServeProduct(server, "WINDIR\\Suite\\", "2,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}}, "2,0,0,0", SignedFor{"Suite", "spell", ""},
              "[WINDIR]\r\nFile1=victim.dll\r\nFile2=qvcntrl.so\r\n[NPDIR]\r\nFile1=other.so\r\nFile2=old.so\r\n");
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "two");
  EXPECT_TRUE(fs::exists(Windows() + "/victim.dll"));
  EXPECT_TRUE(fs::exists(Windows() + "/qvcntrl.so"));
  EXPECT_TRUE(fs::exists(Windows() + "/Plugins/other.so"));
  EXPECT_FALSE(fs::exists(Windows() + "/Plugins/old.so"));
}

// A download refused because its signed list gave a size smaller than the
// cabinet's (point 8, the data error 13 at the content length) resumes, once
// the list is mended, with the size the list gives now, and installs.
TEST_F(HostileServerTest, AResumedDownloadTakesTheSizesListedNow) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}, {"", "more.txt", "more"}});
  std::string inf = server.Get("/spell.inf");
  std::string size = std::to_string(server.Get("/cabs/g2.cab").size());
  std::string stale = inf;
  for (size_t at; (at = stale.find("ZipSize=" + size + "\r\nSrcDir")) != std::string::npos ||
                  (at = stale.find("ZipSize=" + size + "\r\n", stale.find("[F2]"))) != std::string::npos;)
    stale.replace(at, 8 + size.size(), "ZipSize=" + std::to_string(std::stoul(size) - 12));
  ASSERT_NE(stale, inf);
  PutInf(server, stale);
  EXPECT_EQ(Run(server), (Outcome{0x82000D15u, 1}));
  EXPECT_FALSE(fs::exists(Suite() + "more.txt"));
  PutInf(server, inf);
  EXPECT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "more.txt"), "more");
  EXPECT_EQ(server.Count("/cabs/g1.cab"), 2);  // fetched once: the download resumed after it
}

// A cabinet of two megabytes that holds a gigabyte of zeros, without a
// manifest and with a signed one that names the file: refused before its
// file is extracted (point 8, the data error 13 at the extraction step),
// though no file the run writes may pass 64 MB (one that did would end it).
TEST_F(HostileServerTest, ACabinetBombIsRefusedBeforeItsFilesAreWritten) {
  constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
  auto manifest = SignManifest(keys_, {{"words.txt", "namaste"}});
  struct Case {
    const char* what;
    std::string cabinet;
  } cases[] = {
      {"unsigned", ZerosCabinet({{"words.txt", kGigabyte}}, {})},
      {"signed", ZerosCabinet({{"words.txt", kGigabyte}},
                              {{"MANIFEST.SHA256", manifest.first}, {"MANIFEST.SIG", manifest.second}})},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    ServeGroups(server, {{"", "words.txt", "namaste"}});
    std::string inf = server.Get("/spell.inf");
    std::string size = std::to_string(server.Get("/cabs/g1.cab").size());
    for (size_t at; (at = inf.find("ZipSize=" + size + "\r\n")) != std::string::npos;)
      inf.replace(at, 8 + size.size(), "ZipSize=" + std::to_string(c.cabinet.size()));
    PutInf(server, inf);
    server.Put("/cabs/g1.cab", c.cabinet);
    MeasuredRun run = RunMeasured(Program("rovamel"), Args(server), Root(), 64ull << 20);
    EXPECT_EQ(run.outcome, (Outcome{0x82000D01u, 1})) << c.what;
    EXPECT_EQ(server.Count("/cabs/g1.cab"), 6) << c.what;
    EXPECT_FALSE(fs::exists(Suite() + "words.txt")) << c.what;
    EXPECT_FALSE(fs::exists(Suite() + "spellTemp/Extract")) << c.what;
  }
}

// An information file of 100 MB is refused before it is read (point 9, the
// data error 13 at the content length), by a download and a check alike,
// with the memory of a run that fetched nothing at all.
TEST_F(HostileServerTest, AHugeInformationFileIsRefusedUnread) {
  std::string huge = "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,1\r\n";
  std::string line = ";" + std::string(1000, 'x') + "\r\n";
  while (huge.size() < (100u << 20)) huge += line;
  const auto shared = std::make_shared<const std::string>(std::move(huge));  // served as it is, never copied
  for (const char* action : {"DOWNLOAD", "VERIFY"}) {
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    std::vector<std::string> args = Args(server);
    args[3] = action;
    server.Remove("/product.ini");
    MeasuredRun nothing = RunMeasured(Program("rovamel"), args, Root());
    EXPECT_EQ(nothing.outcome, (Outcome{0x9276C417u, 1})) << action;  // the server's 404
    for (const char* file : {"/product.ini", "/spell.ini"}) {
      fs::remove_all(Suite());
      ServeProduct(server, "WINDIR\\Suite\\");
      server.Put(file, shared);
      MeasuredRun run = RunMeasured(Program("rovamel"), args, Root());
      EXPECT_EQ(run.outcome, (Outcome{0x92000D15u, 1})) << file << " " << action;
      EXPECT_LT(run.maxRssKb, nothing.maxRssKb + (16 << 10)) << file << " " << action;
    }
  }
}

// A malformed list (a file's cabinet size missing, its version not four
// numbers) is the failure of its component for a check as for a download:
// both end with point 4 before anything is fetched.
TEST_F(HostileServerTest, AMalformedListFailsACheckAndADownloadAlike) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  PutInf(server, "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\n"
                 "ZipSize=100\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=F1\r\n[F1]\r\nFileName=words.txt\r\nVersion=x\r\n"
                 "ZipFileName=f1.cab\r\n");
  for (const char* action : {"VERIFY", "DOWNLOAD", "VERIFY"}) {
    EXPECT_EQ(Run(server, "FOREGROUND", action), (Outcome{0x42FFFF7Fu, 1})) << action;
    EXPECT_EQ(server.Count("/cabs/main.cab"), 0);
  }
}

// A check that cannot reach the server reports that, and only that: the
// failure (point 9, "cannot connect" 12029 at the step of opening the
// address), never the update-available outcome. A download says the same.
TEST_F(HostileServerTest, AnOfflineCheckReportsOnlyItsFailure) {
  std::string gone;
  {
    FileServer server;
    gone = server.Base() + "/";
  }
  for (const char* action : {"VERIFY", "DOWNLOAD"}) {
    std::vector<std::string> args = {gone, "WINDIR\\Suite\\", "product.ini", action, "FOREGROUND", "Suite", "0", "0"};
    EXPECT_EQ(RunFromShell(Program("rovamel"), args, Root()), (Outcome{0x922EFD0Fu, 1})) << action;
  }
}

// An action or a mode Rovamel does not know is a usage error (point 1, exit
// status 1): nothing is fetched or installed.
TEST_F(HostileServerTest, AnUnknownActionOrModeIsRefused) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  ServeGroups(server, {{"", "words.txt", "namaste"}});
  for (auto [action, mode] : {std::pair{"FOO", "FOREGROUND"}, {"DOWNLOAD", "SIDEWAYS"}, {"verify", ""}}) {
    std::vector<std::string> args = Args(server);
    args[3] = action;
    args[4] = mode;
    EXPECT_EQ(RunFromShell(Program("rovamel"), args, Root()), (Outcome{0x12FFFF7Fu, 1})) << action << " " << mode;
  }
  EXPECT_EQ(server.Count("/product.ini"), 0);
  EXPECT_FALSE(fs::exists(Suite()));
}

class DeferTest : public SetupTest {};

TEST_F(DeferTest, EntriesAreScheduledOnceBlankedByTheDeferredRunAndReused) {
  App("first line");
  bool deferred = true;
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  EXPECT_FALSE(deferred);
  std::string first = std::string(DeferredCommand());
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), first);
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));  // already scheduled
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel1"), "(none)");

  HKEY runOnce;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnce, 0, KEY_ALL_ACCESS, &runOnce), ERROR_SUCCESS);
  RegDeleteValueA(runOnce, "Rovamel0");  // the start ran it
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  EXPECT_TRUE(deferred);
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), " ");

  App("second line");
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  EXPECT_FALSE(deferred);
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), std::string(DeferredCommand()));  // the blank slot is reused
  RegCloseKey(runOnce);
}

// A deferred run finds its own entry past a blanked one; one that leaves its
// copy waiting puts its RunOnce entry back, and the start runs it again.
TEST_F(DeferTest, ADeferredRunFindsItsEntryPastABlankOneAndCanKeepItScheduled) {
  bool deferred = false;
  App("first line");
  std::string first = std::string(DeferredCommand());
  ASSERT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  App("second line");
  std::string second = std::string(DeferredCommand());
  ASSERT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  ASSERT_EQ(RegistryValue(kRunOnce, "Rovamel1"), second);
  HKEY runOnce;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnce, 0, KEY_ALL_ACCESS, &runOnce), ERROR_SUCCESS);
  RegDeleteValueA(runOnce, "Rovamel0");  // the start ran both
  RegDeleteValueA(runOnce, "Rovamel1");
  App("first line");
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  EXPECT_TRUE(deferred);
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), " ");

  App("second line");
  EXPECT_EQ(DeferStillWaiting(), static_cast<DWORD>(kRunDone));  // its copy still waits
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel1"), second);
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel1"), second);
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), "(none)");
  RegDeleteValueA(runOnce, "Rovamel1");  // the start runs it again
  deferred = false;
  EXPECT_EQ(DeferCopy(&deferred), static_cast<DWORD>(kRunDone));
  EXPECT_TRUE(deferred);
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel1"), " ");
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), "(none)");
  EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), " ");
  RegCloseKey(runOnce);
}

TEST_F(DeferTest, RegistryPathsNameTheirRoots) {
  CSmartString rest;
  bool named = false;
  EXPECT_EQ(ParseRootName("\\\\HKEY_LOCAL_MACHINE\\Software\\Tarvo", rest, &named), HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(named);
  EXPECT_EQ(std::string(rest), "Software\\Tarvo");
  EXPECT_EQ(ParseRootName("\\HKEY_DYN_DATA\\x", rest, &named), nullptr);
  EXPECT_TRUE(named);
  CRegistryKey key;
  EXPECT_EQ(key.Open("\\HKEY_DYN_DATA\\x", nullptr, KEY_READ), static_cast<LONG>(ERROR_INVALID_HANDLE));
  CSmartString out;
  EXPECT_EQ(key.QueryString("x", out), static_cast<LONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(key.Create("", false, KEY_ALL_ACCESS), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  ASSERT_EQ(key.Create("\\HKEY_CURRENT_USER\\Software\\T", false, KEY_ALL_ACCESS), ERROR_SUCCESS);
  ASSERT_EQ(key.Open("\\HKEY_CURRENT_USER\\Software", nullptr, KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_EQ(key.SetString("T\\v", std::string(3000, 'z').c_str()), ERROR_SUCCESS);
  EXPECT_EQ(key.QueryString("T\\v", out), ERROR_SUCCESS);
  EXPECT_EQ(out.GetLength(), 2047);  // at most 2048 bytes with the terminator
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// A server on 127.0.0.1 that serves the files of a FileServer at once and
// holds the paths a test names: their headers sent one line every 100 ms, or
// their headers at once with a large declared length and then one byte of the
// body every 100 ms. It tells when a held path was asked for and when its
// headers have all gone. Every loop is bounded; it stops with the object.
class TrickleServer {
 public:
  enum class Hold { kHeaders, kBody };
  explicit TrickleServer(FileServer& files) : files_(files) {
    listen_ = testsupport::ListenOnLoopback(&port_);
    acceptor_ = std::thread([this] {
      while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) workers_.emplace_back([this, fd] { Serve(fd); });
      }
    });
  }
  ~TrickleServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : workers_) t.join();
    close(listen_);
  }
  void HoldPath(const std::string& path, Hold how) {
    std::lock_guard<std::mutex> g(lock_);
    held_[path] = how;
  }
  // Serves every path at once from now on.
  void Release() {
    std::lock_guard<std::mutex> g(lock_);
    held_.clear();
  }
  std::string Base(const std::string& credentials = "") const {
    return "http://" + credentials + "127.0.0.1:" + std::to_string(port_);
  }
  bool Asked() const { return asked_; }
  bool HeadersSent() const { return headersSent_; }
  // Whether some of a held body has gone: the client is inside the body.
  bool InTheBody() const { return bodyBytes_ >= 3; }
  // Whether a client is held as how says: asked for a held path, or inside a held body.
  bool Holding(Hold how) const { return how == Hold::kBody ? InTheBody() : Asked(); }

 private:
  bool Send(int fd, const std::string& data) {
    return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
  }
  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    for (int i = 0; i < 100 && request.find("\r\n\r\n") == std::string::npos; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    std::optional<Hold> how;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (auto it = held_.find(path); it != held_.end()) how = it->second;
    }
    if (!how) {
      std::string body = files_.Get(path);
      std::string head = body.empty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
      Send(fd, head + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    } else {
      bool going = Send(fd, "HTTP/1.1 200 OK\r\n");
      asked_ = true;
      if (*how == Hold::kBody) {
        going = going && Send(fd, "Content-Length: 4000000\r\nConnection: close\r\n\r\n");
        headersSent_ = true;
      }
      // At most five minutes of it; the client gives up long before.
      for (int i = 0; going && !stop_ && i < 3000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        going = Send(fd, *how == Hold::kBody ? std::string("b") : std::string("X-Wait: 1\r\n"));
        if (going && *how == Hold::kBody) ++bodyBytes_;
      }
    }
    close(fd);
  }

  FileServer& files_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, asked_{false}, headersSent_{false};
  std::atomic<int> bodyBytes_{0};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::map<std::string, Hold> held_;
};

// The tools' limits for a fetch, as the win.ini settings give them.
void SetFetchLimits(int deadline, int leastRate, int window) {
  WriteProfileStringA("tarvo", "FetchDeadline", std::to_string(deadline).c_str());
  WriteProfileStringA("tarvo", "FetchLeastRate", std::to_string(leastRate).c_str());
  WriteProfileStringA("tarvo", "FetchRateWindow", std::to_string(window).c_str());
}

// What a run the user cancelled answers, whatever it was doing.
constexpr DWORD kCancelled = 0x7FFFFF7F;

// The packed result of a run: the point (high byte), the error and the step.
DWORD Packed(DWORD top, DWORD error, DWORD step) { return top << 24 | error << 8 | step; }

// Rovamel started from a shell in its own process, so that a test can signal
// it; its printed result once it has ended.
class RovamelProcess {
 public:
  RovamelProcess(const std::vector<std::string>& args, const std::string& folder) : printed_(folder + "/printed.txt") {
    fs::remove(printed_);
    pid_ = fork();
    if (pid_ == 0) {
      int out = ::open(printed_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 2);
      std::string program = Program("rovamel");
      std::vector<char*> argv{program.data()};
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~RovamelProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Signal(int signal) { kill(pid_, signal); }
  // Waits (one generous deadline) for the run to end; its result, or 0 when
  // it did not end.
  DWORD Wait(double* seconds) {
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (!ended_ && std::chrono::steady_clock::now() - start < std::chrono::seconds(90)) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned result = 0;
    if (!ended_ || std::sscanf(Read(printed_).c_str(), "Rovamel: result 0x%X", &result) != 1) return 0;
    return result;
  }

 private:
  std::string printed_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Waits (one generous deadline) until the condition holds.
bool WaitFor(const std::function<bool()>& condition) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The user's Cancel once the server holds the run, from another thread, as
// the run holds this one: the command the button's click sends the status
// window is posted to it (the click itself under a display is
// rovamel_window_test's). *given tells whether it went.
std::thread CancelOnceHeld(TrickleServer& server, TrickleServer::Hold how, std::atomic<bool>* given) {
  return std::thread([&server, how, given] {
    if (!WaitFor([&] { return server.Holding(how); })) return;
    HWND status = FindWindowA("StatusWindow", nullptr);
    *given = status && PostMessageA(status, WM_COMMAND, MAKEWPARAM(kStatusCancelId, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(GetDlgItem(status, kStatusCancelId)));
  });
}

// The phases a server can hold a run in: the information fetch (its headers),
// the wait for a cabinet's headers, and a cabinet's body.
struct Phase {
  const char* name;
  const char* path;
  TrickleServer::Hold hold;
  DWORD top;   // the point the run ends at: 9 (information) or 8 (download)
  DWORD step;  // the step the fetch was in
};
const Phase kPhases[] = {
    {"information headers", "/product.ini", TrickleServer::Hold::kHeaders, 0x92, kStepOpenUrl},
    {"information body", "/product.ini", TrickleServer::Hold::kBody, 0x92, kStepReceive},
    {"cabinet headers", "/cabs/g1.cab", TrickleServer::Hold::kHeaders, 0x82, kStepOpenUrl},
    {"cabinet body", "/cabs/g1.cab", TrickleServer::Hold::kBody, 0x82, kStepReceive},
};

class HostileServerFetchTest : public InstallTest {
 protected:
  // The product, its cabinet listed at the 4,000,000 bytes the server
  // declares for it.
  void ServeLarge(FileServer& files) {
    ServeProduct(files, "WINDIR\\Suite\\");
    ServeGroups(files, {{"", "words.txt", "namaste"}});
    PutInf(files,
           "[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=G1\r\n[G1]\r\nZipFileName=g1.cab\r\n"
           "ZipSize=4000000\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=F1\r\n[F1]\r\nFileName=words.txt\r\n"
           "Version=2,0,0,0\r\nZipFileName=f1.cab\r\nZipSize=4000000\r\n");
  }
  std::vector<std::string> TrickleArgs(TrickleServer& server) {
    return {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", "DOWNLOAD", "FOREGROUND", "Suite", "0", "0"};
  }
};

// A server that trickles its headers, or a body under a large declared
// length, holds no run: the tools' deadline, or their least rate over a
// window (the wait for headers included), ends it with the time-out at the
// step it was in, whatever length the server declared.
TEST_F(HostileServerFetchTest, ATricklingServerIsGivenUpAtTheToolsLimits) {
  struct Case {
    const Phase& phase;
    int deadline, leastRate, window;  // seconds, bytes a second, seconds
    const char* limit;
  } cases[] = {
      {kPhases[0], 600, 50, 1, "least rate"}, {kPhases[0], 2, 1, 600, "deadline"},
      {kPhases[1], 600, 50, 1, "least rate"}, {kPhases[1], 2, 1, 600, "deadline"},
      {kPhases[2], 600, 50, 1, "least rate"}, {kPhases[2], 2, 1, 600, "deadline"},
      {kPhases[3], 600, 50, 1, "least rate"}, {kPhases[3], 2, 1, 600, "deadline"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    SetFetchLimits(c.deadline, c.leastRate, c.window);
    FileServer files;
    ServeLarge(files);
    TrickleServer server(files);
    server.HoldPath(c.phase.path, c.phase.hold);
    // In this process: the limits hold the run alike wherever it runs.
    auto start = std::chrono::steady_clock::now();
    DWORD result = RunHere(TrickleArgs(server)).result;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result, Packed(c.phase.top, ERROR_INTERNET_TIMEOUT, c.phase.step)) << c.phase.name << " " << c.limit;
    EXPECT_TRUE(server.Asked()) << c.phase.name << " " << c.limit;
    EXPECT_FALSE(fs::exists(Suite() + "words.txt")) << c.phase.name << " " << c.limit;
    std::printf("trickled %-19s %-10s deadline %3d s, least rate %2d B/s over %3d s: result 0x%08X after %.1f s\n",
                c.phase.name, c.limit, c.deadline, c.leastRate, c.window, static_cast<unsigned>(result), seconds);
  }
}

// Its own entry of the suite, so that it runs beside the others.
class HostileServerSignalTest : public HostileServerFetchTest {};

// The signal the index-th phase is met with: the interrupt and the end signal
// take turns (a pair of phases, a wait for headers and a body, gets one of
// each, and the next pair the other way round), both reaching one handler
// (StatusWindowTest.ASignalWithNoWindowIsTheCancel).
int SignalFor(size_t index) { return (index + index / 2) % 2 == 0 ? SIGINT : SIGTERM; }

// Ctrl+C (the interrupt signal) and the end signal an unattended run is
// stopped with end the run in every phase (each phase met by one of them, in
// turns), as the user's Cancel: the run reports the cancel, and the
// one-instance lock is free for the next run.
TEST_F(HostileServerSignalTest, ASignalEndsTheRunInEveryPhaseAndFreesTheLock) {
  SetFetchLimits(600, 1, 600);  // only the signal can end these runs
  for (size_t index = 0; index < std::size(kPhases); ++index) {
    const Phase& phase = kPhases[index];
    const int signal = SignalFor(index);
    fs::remove_all(Suite());
    FileServer files;
    ServeLarge(files);
    TrickleServer server(files);
    server.HoldPath(phase.path, phase.hold);
    RovamelProcess run(TrickleArgs(server), Root());
    ASSERT_TRUE(WaitFor([&] { return server.Holding(phase.hold); })) << phase.name;
    run.Signal(signal);
    double seconds = 0;
    DWORD result = run.Wait(&seconds);
    EXPECT_EQ(result, kCancelled) << phase.name << " " << strsignal(signal);
    std::printf("%-10s in the %-19s phase: result 0x%08X, %.1f s after the signal\n", strsignal(signal), phase.name,
                static_cast<unsigned>(result), seconds);
    // The lock is free: a check runs (and finds the update), not refused as a
    // second run (in this process, which takes the lock alike).
    std::vector<std::string> check = Args(files);
    check[3] = "VERIFY";
    EXPECT_EQ(RunHere(check), (Outcome{kExitUpdateAvailable, 2})) << phase.name;
  }
}

// The window's Cancel, given while the server holds the run in each phase,
// ends it there as cancelled, and the lock is free again. The button's command
// (what its click sends the window) is posted from another thread, as the run
// holds this one; the click itself under a display is rovamel_window_test's.
TEST_F(HostileServerFetchTest, TheWindowsCancelEndsTheRunInEveryPhaseAndFreesTheLock) {
  SetFetchLimits(600, 1, 600);
  for (const Phase& phase : kPhases) {
    fs::remove_all(Suite());
    FileServer files;
    ServeLarge(files);
    TrickleServer server(files);
    server.HoldPath(phase.path, phase.hold);
    std::atomic<bool> given{false};
    std::thread user = CancelOnceHeld(server, phase.hold, &given);
    std::string line = CCmdTokenizer::Join(TrickleArgs(server));
    auto start = std::chrono::steady_clock::now();
    DWORD result = RovamelMain(line.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_TRUE(given) << phase.name << ": Cancel was never given";
    EXPECT_EQ(result, kCancelled) << phase.name;
    std::printf("Cancel in the %-19s phase: result 0x%08X, the run took %.1f s\n", phase.name,
                static_cast<unsigned>(result), seconds);
    HANDLE lock = CreateMutexA(nullptr, FALSE, "Rovamel");
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << phase.name;
    CloseHandle(lock);
  }
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// Takes the deferred runs out of the registry store (RunOnce and its mirror),
// as on a machine that never had any.
void ForgetDeferredRuns() {
  for (const char* key : {kRunOnce, kTarvo}) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) continue;
    for (int n = 0; n < 16; ++n) RegDeleteValueA(h, ("Rovamel" + std::to_string(n)).c_str());
    RegCloseKey(h);
  }
}

class HostileServerStateTest : public InstallTest {
 protected:
  // No file under the machine root holds the password or either half of it
  // (nor the '@' its "%40" stands for), in any line; the log is its owner's
  // only. Answers the files looked at.
  int ExpectNowhere(const std::string& password) {
    std::string decoded = password;
    if (size_t at = decoded.find("%40"); at != std::string::npos) decoded.replace(at, 3, "@");
    size_t half = password.size() / 2;
    int checked = 0;
    for (auto& e : fs::recursive_directory_iterator(Root())) {
      if (!e.is_regular_file()) continue;
      ++checked;
      std::string text = Read(e.path().string());
      for (const std::string& part : {password, decoded, password.substr(0, half), password.substr(half)})
        EXPECT_EQ(text.find(part), std::string::npos) << password << " in " << e.path();
    }
    EXPECT_EQ(fs::status(Windows() + "/rovamel.log").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none)
        << password;
    return checked;
  }
  // The information files and the cabinet a server serves now, by path.
  std::map<std::string, std::string> Release(FileServer& server) {
    std::map<std::string, std::string> files;
    for (const char* name : {"/product.ini", "/product.inf", "/spell.ini", "/spell.inf"})
      for (const char* tail : {"", ".SHA256", ".SIG"}) files[std::string(name) + tail] = server.Get(std::string(name) + tail);
    files["/cabs/g1.cab"] = server.Get("/cabs/g1.cab");
    return files;
  }
  std::string Ini(const std::string& file, const char* key) {
    return std::string(ReadIni(file.c_str(), "Setup", key));
  }
};

// The whole of an older release, every file of it signed, served again after
// a newer one is installed: nothing of it replaces what is newer, the
// information files included.
TEST_F(HostileServerStateTest, AReplayedOlderSignedReleaseReplacesNothing) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
  ServeGroups(server, {{"", "words.txt", "one"}}, "1,0,0,0");
  std::map<std::string, std::string> one = Release(server);
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}}, "2,0,0,0");
  ASSERT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  std::string product = Ini(Suite() + "product.ini", "AppVersion");
  for (auto& [path, bytes] : one) server.Put(path, bytes);
  for (const char* mode : {"FOREGROUND", "BACKGROUND"}) {
    EXPECT_EQ(Run(server, mode), (Outcome{kExitSuccess, 0})) << mode;
    EXPECT_EQ(Ini(Suite() + "product.ini", "AppVersion"), product) << mode;
    EXPECT_EQ(Ini(Suite() + "product.inf", "Version"), product) << mode;
    EXPECT_EQ(Ini(Suite() + "spell.ini", "AppVersion"), "2,0,0,0") << mode;
    EXPECT_EQ(Ini(Suite() + "spell.inf", "Version"), "2,0,0,0") << mode;
    EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new")) << mode;
    EXPECT_EQ(Read(Suite() + "words.txt"), "two") << mode;
  }
}

// A new version whose list is refused (a place outside the component's, a
// guarded file, a name that is no file's) leaves nothing of itself in place:
// the information files in place stay those of the installed version.
TEST_F(HostileServerStateTest, ARefusedListLeavesNothingOfTheNewVersion) {
  struct Case {
    const char* what;
    std::string dstDir, name;
  } cases[] = {
      {"a folder above the component's", "..\\..\\outside", "words.txt"},
      {"win.ini", "WINDIR", "win.ini"},
      {"a name with a folder", "", "..\\words.txt"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
    ServeGroups(server, {{"", "words.txt", "one"}}, "1,0,0,0");
    ASSERT_EQ(Run(server), (Outcome{kExitSuccess, 0})) << c.what;
    ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
    ServeGroups(server, {{c.dstDir, c.name, "two"}}, "2,0,0,0");
    EXPECT_EQ(Run(server, "BACKGROUND"), (Outcome{0x42FFFF7Fu, 1})) << c.what;
    EXPECT_EQ(Ini(Suite() + "spell.ini", "AppVersion"), "1,0,0,0") << c.what;
    EXPECT_EQ(Ini(Suite() + "spell.inf", "Version"), "1,0,0,0") << c.what;
    EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new")) << c.what;
    EXPECT_FALSE(fs::exists(Suite() + "spellTemp")) << c.what;
    EXPECT_EQ(Read(Suite() + "words.txt"), "one") << c.what;
  }
}

// An unsigned information file just under the size cap, made of the lines a
// reader spends most on: refused before a byte of it is parsed, in about the
// memory of a run that finds no file at all.
TEST_F(HostileServerStateTest, AnOversizedUnsignedInformationFileIsRefusedUnparsed) {
  std::string big = "[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,1\r\n";
  big.resize(kMaxInformationBytes - 64, '\n');
  for (size_t i = 64; i + 1 < big.size(); i += 2) big[i] = '[';
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\");
  server.Remove("/product.ini");
  auto start = std::chrono::steady_clock::now();
  MeasuredRun nothing = RunMeasured(Program("rovamel"), Args(server), Root());
  double nothingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(nothing.outcome, (Outcome{0x9276C417u, 1}));  // the server's 404
  server.Put("/product.ini", big);  // beside the real file's manifest: no manifest names it
  start = std::chrono::steady_clock::now();
  MeasuredRun run = RunMeasured(Program("rovamel"), Args(server), Root());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.outcome, (Outcome{0x92000D1Au, 1}));  // not what a signed manifest names
  EXPECT_LT(run.maxRssKb, nothing.maxRssKb + (16 << 10));
  std::printf("no product.ini: %ld KB, %.2f s; unsigned product.ini of %zu bytes: %ld KB, %.2f s\n", nothing.maxRssKb,
              nothingSeconds, big.size(), run.maxRssKb, seconds);
}

// A link in the place of a log, or of the copy a full log is rotated to, is
// never written through: what it leads to stays as it was.
TEST_F(HostileServerStateTest, ALinkInThePlaceOfALogIsNeverWrittenThrough) {
  std::string victim = Root() + "/outside/victim.txt";
  struct Case {
    const char* link;
    const char* full;  // a log over its limit beside it, or null
    bool trellup;
  } cases[] = {
      {"rovamel.log", nullptr, false},
      {"rovamel.log.bak", "rovamel.log", false},
      {"Trellup.log", nullptr, true},
      {"Trellup.log.bak", "Trellup.log", true},
  };
  for (const Case& c : cases) {
    fs::remove_all(Root() + "/outside");
    for (const char* name : {"rovamel.log", "rovamel.log.bak", "Trellup.log", "Trellup.log.bak"})
      fs::remove(Windows() + "/" + name);
    Write(victim, "victim");
    fs::create_symlink(victim, Windows() + "/" + c.link);
    if (c.full) Write(Windows() + "/" + c.full, std::string(40 << 10, 'x'));
    FileServer server;
    ServeProduct(server, "WINDIR\\Suite\\");
    if (c.trellup)
      RunProgram(Program("trellup"), {});
    else
      Run(server, "FOREGROUND", "VERIFY");
    EXPECT_EQ(Read(victim), "victim") << c.link;
    if (c.full) {
      // Rotated by name: the link's place now holds the old log.
      EXPECT_FALSE(fs::is_symlink(Windows() + "/" + c.link)) << c.link;
      EXPECT_EQ(Read(Windows() + "/" + c.link), std::string(40 << 10, 'x')) << c.link;
      EXPECT_LT(fs::file_size(Windows() + "/" + c.full), 40u << 10) << c.link;
    } else {
      EXPECT_TRUE(fs::is_symlink(Windows() + "/" + c.link)) << c.link;
    }
  }
}

// A password in the source's address is kept nowhere, whatever it holds: a
// foreground install, then a background update that leaves its download list
// and its deferred start behind, then the run that carries the copy out write
// no byte of it (as given or decoded) into any file under the machine root,
// the registry store's and the logs included; the logs still name the server,
// and only their owner may read them. Here the passwords that may stand in an
// address as they are (RFC 3986), which make a working address; the others
// are APasswordNoAddressHoldsIsKeptNowhere's.
//
// The first password's runs are the program's own processes; the others' run
// in this process, reading the command line their program's main would join
// (RunHere), which a process shows nothing more of.
TEST_F(HostileServerStateTest, APasswordInTheSourceIsStoredNowhere) {
  std::vector<std::string> passwords = {"S3cretPw"};
  for (const std::string& password : PasswordsOfEveryCharacter())
    if (FitsAnAddress(password)) passwords.push_back(password);
  int checked = 0;
  for (const std::string& password : passwords) {
    auto run = [&](const std::vector<std::string>& args) {
      return password == passwords.front() ? RunFromShell(Program("rovamel"), args, Root()) : RunHere(args);
    };
    fs::remove_all(Suite());
    fs::remove(Windows() + "/rovamel.log");
    ForgetDeferredRuns();
    FileServer files;
    ServeProduct(files, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
    ServeGroups(files, {{"", "words.txt", "two"}}, "2,0,0,0");
    TrickleServer server(files);  // the same files, with the address's credentials
    std::vector<std::string> args = {server.Base("admin:" + password + "@") + "/", "WINDIR\\Suite\\", "product.ini",
                                     "DOWNLOAD", "FOREGROUND", "Suite", "0", "0"};
    EXPECT_EQ(run(args), (Outcome{kExitSuccess, 0})) << password;
    EXPECT_EQ(Read(Suite() + "words.txt"), "two") << password;
    ServeProduct(files, "WINDIR\\Suite\\", "1,0,0,0", "3,0,0,0");
    ServeGroups(files, {{"", "words.txt", "three"}}, "3,0,0,0");
    args[4] = "BACKGROUND";
    EXPECT_EQ(run(args), (Outcome{kExitSuccess, 0})) << password;
    // What the run left for later is there, without the password.
    std::string list = Suite() + "spellTemp/DownloadFileList.ini.spell";
    EXPECT_NE(Read(list).find("SrcFile1=" + server.Base() + "/cabs/g1.cab"), std::string::npos) << password;
    bool deferred = false;
    for (auto& e : fs::recursive_directory_iterator(Root()))
      deferred = deferred || (e.is_regular_file() && Read(e.path().string()).find("Rovamel0") != std::string::npos);
    EXPECT_TRUE(deferred) << password;
    EXPECT_EQ(run(args), (Outcome{kExitSuccess, 0})) << password;
    EXPECT_EQ(Read(Suite() + "words.txt"), "three") << password;

    checked += ExpectNowhere(password);
    EXPECT_NE(Log().find("http://127.0.0.1:"), std::string::npos) << password;
    EXPECT_NE(Log().find(server.Base() + "/"), std::string::npos) << password;
  }
  std::printf("%zu passwords, %d files under the machine root checked\n", passwords.size(), checked);
}

// Anything but a regular file at a tool's log (a FIFO, read or not, a folder,
// a socket, a device node) holds no run: each tool ends as it does with its
// log in place, and what stands there stays as it was. Rovamel's run is a
// whole install.
TEST_F(HostileServerStateTest, AnythingButARegularFileAtALogHoldsNoRun) {
  FileServer server;
  struct Tool {
    const char* program;
    const char* log;
    std::vector<std::string> args;
  } tools[] = {
      {"rovamel", "rovamel.log", Args(server)},
      {"qvinstaller", "rovamel.log", {}},
      {"trellup", "Trellup.log", {}},
  };
  auto fresh = [&] {
    fs::remove_all(Suite());
    for (const char* name : {"rovamel.log", "Trellup.log"}) fs::remove_all(Windows() + "/" + name);
    ServeProduct(server, "WINDIR\\Suite\\");
    ServeGroups(server, {{"", "words.txt", "namaste"}});
  };
  int runs = 0;
  for (const Tool& tool : tools) {
    fresh();
    DWORD expected = 0;
    ASSERT_TRUE(RunProgramWithin(Program(tool.program), tool.args, 90000, &expected)) << tool.program;
    EXPECT_TRUE(fs::is_regular_file(Windows() + "/" + tool.log)) << tool.program;
    for (NotAFile::Kind kind : NotAFile::kKinds) {
      fresh();
      NotAFile there(Windows() + "/" + tool.log, kind);
      DWORD code = 0;
      EXPECT_TRUE(RunProgramWithin(Program(tool.program), tool.args, 90000, &code)) << tool.program << ", " << NotAFile::Name(kind);
      EXPECT_EQ(code, expected) << tool.program << ", " << NotAFile::Name(kind);
      EXPECT_TRUE(there.Untouched()) << tool.program << ", " << NotAFile::Name(kind);
      if (std::string(tool.program) == "rovamel") {
        EXPECT_EQ(Read(Suite() + "words.txt"), "namaste") << NotAFile::Name(kind);
      }
      ++runs;
    }
  }
  std::printf("%d runs with something other than a file at a log, each ended\n", runs);
}

// A fully signed older release replayed while a newer copy waits changes
// nothing: the waiting copy, its download and its deferred start stay as they
// were, in a foreground and a background run alike, and the next run against
// the real server installs it as it would have; a check then finds nothing to
// update.
TEST_F(HostileServerStateTest, AReplayedOlderReleaseLeavesAWaitingCopyAsItWas) {
  FileServer server;
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "1,0,0,0");
  ServeGroups(server, {{"", "words.txt", "one"}}, "1,0,0,0");
  std::map<std::string, std::string> one = Release(server);
  ASSERT_EQ(Run(server), (Outcome{kExitSuccess, 0}));
  ServeProduct(server, "WINDIR\\Suite\\", "1,0,0,0", "2,0,0,0");
  ServeGroups(server, {{"", "words.txt", "two"}}, "2,0,0,0");
  std::map<std::string, std::string> two = Release(server);
  ASSERT_EQ(Run(server, "BACKGROUND"), (Outcome{kExitSuccess, 0}));
  ASSERT_EQ(Ini(Suite() + "spell.inf.new", "Version"), "2,0,0,0");
  auto tree = [&] {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(Suite()))
      if (!e.is_regular_file()) {
        files[e.path().string()] = "(folder)";
      } else {
        std::string bytes = Read(e.path().string());
        files[e.path().string()] = e.path().extension() == ".cab" ? std::to_string(bytes.size()) + " bytes, hash " +
                                                                    std::to_string(std::hash<std::string>()(bytes))
                                                              : bytes;
      }
    return files;
  };
  std::map<std::string, std::string> waiting = tree();
  std::string scheduled = RegistryValue(kRunOnce, "Rovamel0");
  ASSERT_NE(scheduled, "(none)");
  for (auto& [path, bytes] : one) server.Put(path, bytes);
  for (const char* mode : {"BACKGROUND", "FOREGROUND"}) {
    EXPECT_EQ(Run(server, mode), (Outcome{kExitSuccess, 0})) << mode;
    EXPECT_EQ(tree(), waiting) << mode;
    EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), scheduled) << mode;
    EXPECT_EQ(RegistryValue(kTarvo, "Rovamel0"), scheduled) << mode;
  }
  // A check meanwhile reports the waiting copy, and changes nothing either.
  std::vector<std::string> verify = Args(server);
  verify[3] = "VERIFY";
  EXPECT_EQ(RunProgram(Program("rovamel"), verify), 0xF4FFFF7Fu);
  EXPECT_EQ(tree(), waiting);
  for (auto& [path, bytes] : two) server.Put(path, bytes);
  EXPECT_EQ(Run(server, "BACKGROUND"), (Outcome{kExitSuccess, 0}));
  EXPECT_EQ(Read(Suite() + "words.txt"), "two");
  EXPECT_EQ(Ini(Suite() + "spell.inf", "Version"), "2,0,0,0");
  EXPECT_EQ(Ini(Suite() + "spell.ini", "AppVersion"), "2,0,0,0");
  EXPECT_FALSE(fs::exists(Suite() + "spell.inf.new"));
  EXPECT_FALSE(fs::exists(Suite() + "spellTemp"));
  EXPECT_EQ(RegistryValue(kRunOnce, "Rovamel0"), "(none)");
  EXPECT_EQ(Run(server, "FOREGROUND", "VERIFY"), (Outcome{kExitNothingToUpdate, 0}));
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// A password that may not stand in an address as it is ('/', '?', '#', a
// bare '@', a blank, a tab, a quote, a backslash, a lone '%', letters beyond
// ASCII ...), written so by the user, is kept nowhere either, in any line of
// any log: a background run of such a source, which would leave its list and
// its deferred start behind, either takes the address as the URL parser reads
// it and succeeds, or fails (status 1) before anything is installed; no file
// under the machine root holds a byte of the password.
//
// The first password's run is the program's own process, the others' run in
// this process (RunHere), as APasswordInTheSourceIsStoredNowhere's.
TEST_F(HostileServerStateTest, APasswordNoAddressHoldsIsKeptNowhere) {
  int checked = 0, refused = 0, passwords = 0;
  for (const std::string& password : PasswordsOfEveryCharacter()) {
    if (FitsAnAddress(password)) continue;
    ++passwords;
    fs::remove_all(Suite());
    fs::remove(Windows() + "/rovamel.log");
    ForgetDeferredRuns();
    Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");
    FileServer files;
    ServeProduct(files, "WINDIR\\Suite\\");
    ServeGroups(files, {{"", "words.txt", "namaste"}});
    TrickleServer server(files);
    std::vector<std::string> args = {server.Base("admin:" + password + "@") + "/", "WINDIR\\Suite\\", "product.ini",
                                     "DOWNLOAD", "BACKGROUND", "Suite", "0", "0"};
    Outcome outcome = passwords == 1 ? RunFromShell(Program("rovamel"), args, Root()) : RunHere(args);
    if (outcome != Outcome{kExitSuccess, 0}) {
      ++refused;
      EXPECT_EQ(outcome.status, 1) << password;
      EXPECT_FALSE(fs::exists(Suite() + "spellTemp")) << password;
    }
    checked += ExpectNowhere(password);
    EXPECT_NE(Log().find("http://127.0.0.1:"), std::string::npos) << password;
    std::printf("%-28s %s\n", ::testing::PrintToString(password).c_str(), ::testing::PrintToString(outcome).c_str());
  }
  std::printf("%d passwords (%d runs refused), %d files under the machine root checked\n", passwords, refused, checked);
}

// The command lines of the process: the one that left the copy waiting, the
// second product's, and a check of the first.
enum class RunLine { kWaiting, kMain, kCheck };

// A process of Rovamel where a copy waits: spell 2 was downloaded over 1,5 by a
// background run, and the next run carries the copy out first. Its own work
// is a second product on the same server, installed in WINDIR\Other\, so that
// the server can hold the waiting copy's run and the run after it each in its
// own phases; or a check, which carries out no waiting copy.
class HostileServerCancelTest : public HostileServerFetchTest {
 protected:
  std::string Other() const { return Windows() + "/Other/"; }
  void ServeBoth(FileServer& files) {
    ServeLarge(files);
    std::string product = "1,0,0," + std::to_string(++productsServed_);
    PutSigned(files, "/product2.ini", "[Setup]\r\nAppInstInfName=product2.inf\r\nAppVersion=" + product + "\r\n",
              keys_, {"Suite", "", product});
    PutSigned(files, "/product2.inf",
              "[Setup]\r\nVersion=" + product + "\r\n[Compulsory]\r\nComponent1=spell\r\n[spell]\r\nDestPath=WINDIR\\"
              "Other\\\r\nSrcURL=\r\nInfoFileName=spell.ini\r\nLSV=1,0,0,0\r\n",
              keys_, {"Suite", "", product});
  }
  std::vector<std::string> Args(TrickleServer& server, RunLine line) {
    if (line == RunLine::kMain)
      return {server.Base() + "/", "WINDIR\\Other\\", "product2.ini", "DOWNLOAD", "FOREGROUND", "Suite", "0", "0"};
    return {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", line == RunLine::kCheck ? "VERIFY" : "DOWNLOAD",
            "BACKGROUND", "Suite", "0", "0"};
  }
  static std::string Joined(const std::vector<std::string>& args) { return CCmdTokenizer::Join(args); }
  // A fresh machine with spell 1,5 installed and nothing deferred.
  void Fresh() {
    fs::remove_all(Suite());
    fs::remove_all(Other());
    ForgetDeferredRuns();
    Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");
  }
  // The runs of the log since it was last removed (a full log is set aside
  // as its .bak).
  int RunsLogged() {
    return Count(Log() + Read(Windows() + "/rovamel.log.bak"), "================== Starting Rovamel");
  }
  void ForgetLog() {
    fs::remove(Windows() + "/rovamel.log");
    fs::remove(Windows() + "/rovamel.log.bak");
  }
};

// A server of the files that asks every request under a folder for admin's
// password by HTTP Basic authentication (401 without it).
class GuardedServer {
 public:
  GuardedServer(FileServer& files, const std::string& password, const std::string& below = "/")
      : server_([&files, password, below](const HttpRequest& r) {
          auto it = r.headers.find("authorization");
          if (r.path.rfind(below, 0) == 0 && (it == r.headers.end() || it->second != "Basic " + Basic("admin", password)))
            return HttpResponse::Status(401, "Unauthorized");
          std::string body = files.Get(r.path);
          return body.empty() ? HttpResponse::Status(404, "Not Found") : HttpResponse::Ok(body);
        }) {}
  std::string Base(const std::string& credentials = "") const {
    std::string base = server_.Base();
    return base.insert(base.find("//") + 2, credentials);
  }

 private:
  static std::string Basic(const std::string& user, const std::string& password) {
    std::string plain = user + ":" + password;
    std::string out(4 * ((plain.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    out.resize(static_cast<size_t>(n));
    return out;
  }
  LoopbackServer server_;
};

// A run nobody watches that meets the server's 401 (no password in its
// source, nobody to give one) fails with that 401, recorded at the server's
// status: the information files' point 9, a cabinet's point 8, in the
// foreground, the background and a check alike; the log says so, and nothing
// is installed.
TEST_F(HostileServerStateTest, AnUnattendedRunMeetingA401FailsWithIt) {
  struct Case {
    const char* what;
    const char* guarded;  // the folder that needs the password
    const char* mode;
    const char* action;
    bool installed;  // 1,5 in place: a background update may run
    Outcome outcome;
  } cases[] = {
      {"information, foreground", "/", "FOREGROUND", "DOWNLOAD", false, {0x9276C117u, 1}},
      {"information, background", "/", "BACKGROUND", "DOWNLOAD", true, {0x9276C117u, 1}},
      {"information, check", "/", "FOREGROUND", "VERIFY", true, {0x9276C117u, 1}},
      {"cabinet, foreground", "/cabs/", "FOREGROUND", "DOWNLOAD", false, {0x8276C117u, 1}},
      {"cabinet, background", "/cabs/", "BACKGROUND", "DOWNLOAD", true, {0x8276C117u, 1}},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    ForgetDeferredRuns();
    fs::remove(Windows() + "/rovamel.log");
    if (c.installed) Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");
    FileServer files;
    ServeProduct(files, "WINDIR\\Suite\\");
    ServeGroups(files, {{"", "words.txt", "namaste"}});
    GuardedServer server(files, "Pa55-w0rd", c.guarded);
    std::vector<std::string> args = {server.Base() + "/", "WINDIR\\Suite\\", "product.ini", c.action, c.mode, "Suite",
                                     "0", "0"};
    Outcome outcome = RunFromShell(Program("rovamel"), args, Root());
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_NE(Log().find("status code is 401, nobody to give the credentials"), std::string::npos) << c.what;
    EXPECT_EQ(Log().find("operation cancelled by user"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(Suite() + "words.txt")) << c.what;
    std::printf("401 at the %-24s: %s\n", c.what, ::testing::PrintToString(outcome).c_str());
  }
}

// The retry box of the information says why the information was not
// obtained: after Cancel in the credentials dialog, that the server asks for
// a user name and password and none was given, and none of the possible
// reasons of a transfer that failed (the connection, the link, the copy, the
// file); after the server's own failure (a 404), those possible reasons, and
// not the credentials. The product's and a component's information alike.
TEST_F(HostileServerStateTest, TheRetryBoxSaysWhenNoCredentialsWereGiven) {
  const char* const kTransferReasons[] = {"The connection with the server is lost", "Internet link is down",
                                          "Could not copy the information file", "Information file is corrupted"};
  struct Case {
    const char* what;
    const char* guarded;  // the folder that needs the password, or none
    const char* missing;  // a file the server does not have, or none
    const char* firstLine;
  } cases[] = {
      {"Cancel in the credentials dialog, the product", "/", nullptr,
       "Error while checking the product update information.\n"},
      {"Cancel in the credentials dialog, the component", "/spell", nullptr,
       "Error while checking the component update information.\n"},
      {"the server's 404, the product", "/none/", "/product.ini",
       "Error while checking the product update information.\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    fs::remove(Windows() + "/rovamel.log");
    FileServer files;
    ServeProduct(files, "WINDIR\\Suite\\");
    ServeGroups(files, {{"", "words.txt", "namaste"}});
    if (c.missing) files.Remove(c.missing);
    GuardedServer server(files, "Pa55-w0rd", c.guarded);
    platform::ClearMessageBoxes();
    CredentialsDialogSession credentials;
    // Esc in the credentials dialog; the retry box, with nobody to answer
    // it, takes Cancel.
    platform::forms::Script script;
    script.Do([] { platform::wnd::TypeKeys("\x1b"); });
    platform::forms::App().SetInput(&script);
    std::string line = CCmdTokenizer::Quote(server.Base() + "/") + " WINDIR\\Suite\\ product.ini DOWNLOAD FOREGROUND Suite 0 0";
    DWORD code = RovamelMain(line.c_str());
    platform::forms::App().SetInput(nullptr);
    const bool asked = c.missing == nullptr;  // the credentials, and none given
    EXPECT_EQ(Log().find("operation cancelled by user") != std::string::npos, asked) << c.what;
    EXPECT_EQ(code >> 24, 0x92u) << c.what;
    std::string text;
    for (const platform::ShownMessageBox& box : platform::MessageBoxesShown())
      if (box.text.rfind(c.firstLine, 0) == 0) text = box.text;
    ASSERT_FALSE(text.empty()) << c.what << ": no retry box";
    EXPECT_EQ(text.find("user name and password") != std::string::npos, asked) << c.what << ": " << text;
    for (const char* reason : kTransferReasons)
      EXPECT_EQ(text.find(reason) != std::string::npos, !asked) << c.what << ": " << reason;
    EXPECT_NE(text.find("Choose CANCEL to go to manual download."), std::string::npos) << c.what;
  }
  platform::ClearMessageBoxes();
}

// The copy a background run left waiting keeps its address without the
// password. The next run whose own source gives the password for that server
// carries the copy out with it, and answers success; a run that gives none,
// or gives one for another server, leaves the server's 401 to fail the copy.
// The password is in no file under the machine root.
TEST_F(HostileServerStateTest, TheRunsOwnPasswordServesItsWaitingCopy) {
  const std::string password = "Pa55-w0rd";
  FileServer files;
  ServeProduct(files, "WINDIR\\Suite\\");
  ServeGroups(files, {{"", "words.txt", "namaste"}});
  GuardedServer server(files, password), other(files, password);
  auto line = [](const std::string& base) {
    return std::vector<std::string>{base + "/", "WINDIR\\Suite\\", "product.ini", "DOWNLOAD", "BACKGROUND", "Suite",
                                    "0", "0"};
  };
  struct Case {
    const char* what;
    std::string source;  // the next run's
    Outcome outcome;
    bool copied;
  } cases[] = {
      {"its own password", server.Base("admin:" + password + "@"), {kExitSuccess, 0}, true},
      {"no password", server.Base(), {0x9276C117u, 1}, false},
      {"another server's password", other.Base("admin:" + password + "@"), {0x9276C117u, 1}, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(Suite());
    ForgetDeferredRuns();
    fs::remove(Windows() + "/rovamel.log");
    Write(Suite() + "spell.inf", "[Setup]\r\nVersion=1,5,0,0\r\n");
    ASSERT_EQ(RunFromShell(Program("rovamel"), line(server.Base("admin:" + password + "@")), Root()),
              (Outcome{kExitSuccess, 0}))
        << c.what;
    ASSERT_FALSE(fs::exists(Suite() + "words.txt")) << c.what;  // the copy waits
    Outcome outcome = RunFromShell(Program("rovamel"), line(c.source), Root());
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_EQ(fs::exists(Suite() + "words.txt"), c.copied) << c.what;
    std::printf("the waiting copy, the next run with %-26s: %s\n", c.what, ::testing::PrintToString(outcome).c_str());
    EXPECT_EQ(Log().find("the command line's source gives them") != std::string::npos, c.copied) << c.what;
    for (auto& e : fs::recursive_directory_iterator(Root())) {
      if (!e.is_regular_file()) continue;
      EXPECT_EQ(Read(e.path().string()).find(password), std::string::npos) << c.what << ": " << e.path();
    }
  }
}

// Where the server holds the process: the run it is in, the path and how.
struct HeldRun {
  const char* name;
  RunLine line;  // the process's own command line
  const char* path;
  TrickleServer::Hold hold;
  int runs;  // the runs the process starts before the cancel ends it
};
const HeldRun kHeldRuns[] = {
    {"waiting copy, information headers", RunLine::kMain, "/product.ini",
     TrickleServer::Hold::kHeaders, 1},
    {"waiting copy, information body", RunLine::kMain, "/product.ini", TrickleServer::Hold::kBody,
     1},
    {"waiting copy, component information headers", RunLine::kMain, "/spell.ini",
     TrickleServer::Hold::kHeaders, 1},
    {"waiting copy, component information body", RunLine::kMain, "/spell.ini",
     TrickleServer::Hold::kBody, 1},
    {"main run, information headers", RunLine::kMain, "/product2.ini",
     TrickleServer::Hold::kHeaders, 2},
    {"main run, information body", RunLine::kMain, "/product2.ini", TrickleServer::Hold::kBody, 2},
    {"main run, cabinet headers", RunLine::kMain, "/cabs/g1.cab", TrickleServer::Hold::kHeaders,
     2},
    {"main run, cabinet body", RunLine::kMain, "/cabs/g1.cab", TrickleServer::Hold::kBody, 2},
    {"check, information headers", RunLine::kCheck, "/product.ini",
     TrickleServer::Hold::kHeaders, 1},
    {"check, component information body", RunLine::kCheck, "/spell.ini",
     TrickleServer::Hold::kBody, 1},
};

// A signal (the interrupt and the end signal in turns) given while the server
// holds the waiting copy's run, the run after it or a check ends the process
// as cancelled: no later run starts (the log
// shows the runs it started), and the lock is free: the copy and the second
// product are then installed by the next runs, which succeed.
TEST_F(HostileServerCancelTest, ASignalEndsTheWholeProcessInEveryRunAndPhase) {
  SetFetchLimits(600, 1, 600);  // only the signal can end these runs
  for (size_t index = 0; index < std::size(kHeldRuns); ++index) {
    const HeldRun& held = kHeldRuns[index];
    const int signal = SignalFor(index);
    std::string what = std::string(held.name) + ", " + strsignal(signal);
    Fresh();
    FileServer files;
    ServeBoth(files);
    TrickleServer server(files);
    ASSERT_EQ(RunFromShell(Program("rovamel"), Args(server, RunLine::kWaiting), Root()), (Outcome{kExitSuccess, 0}))
        << what;
    ASSERT_FALSE(fs::exists(Suite() + "words.txt")) << what;  // the copy waits
    ForgetLog();
    server.HoldPath(held.path, held.hold);
    RovamelProcess run(Args(server, held.line), Root());
    ASSERT_TRUE(WaitFor([&] { return server.Holding(held.hold); })) << what;
    run.Signal(signal);
    double seconds = 0;
    DWORD result = run.Wait(&seconds);
    EXPECT_EQ(result, kCancelled) << what;
    int runs = RunsLogged();
    EXPECT_EQ(runs, held.runs) << what;
    std::printf("%-45s %-10s: result 0x%08X, %d run(s) started, %.1f s after the signal\n", held.name,
                strsignal(signal), static_cast<unsigned>(result), runs, seconds);
    server.Release();
    EXPECT_EQ(RunHere(Args(server, RunLine::kWaiting)), (Outcome{kExitSuccess, 0})) << what;
    EXPECT_EQ(RunHere(Args(server, RunLine::kMain)), (Outcome{kExitSuccess, 0})) << what;
    EXPECT_EQ(Read(Suite() + "words.txt"), "namaste") << what;
    EXPECT_EQ(Read(Other() + "words.txt"), "namaste") << what;
  }
}

// The window's Cancel, given in the same places, ends the process alike, with
// nothing asked after it: no message box at all, though any box would be
// answered Retry. The runs are this process's own, so that its waiting copies
// are its own too.
TEST_F(HostileServerCancelTest, TheWindowsCancelEndsTheWholeProcessInEveryRunAndPhase) {
  SetFetchLimits(600, 1, 600);
  for (const HeldRun& held : kHeldRuns) {
    Fresh();
    FileServer files;
    ServeBoth(files);
    TrickleServer server(files);
    ASSERT_EQ(RovamelMain(Joined(Args(server, RunLine::kWaiting)).c_str()), kExitSuccess) << held.name;
    ASSERT_FALSE(fs::exists(Suite() + "words.txt")) << held.name;
    ForgetLog();
    platform::ClearMessageBoxes();
    platform::QueueMessageBoxAnswer(IDRETRY);
    server.HoldPath(held.path, held.hold);
    std::atomic<bool> given{false};
    std::thread user = CancelOnceHeld(server, held.hold, &given);
    auto start = std::chrono::steady_clock::now();
    DWORD result = RovamelMain(Joined(Args(server, held.line)).c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_TRUE(given) << held.name << ": Cancel was never given";
    EXPECT_EQ(result, kCancelled) << held.name;
    int runs = RunsLogged();
    EXPECT_EQ(runs, held.runs) << held.name;
    std::vector<platform::ShownMessageBox> boxes = platform::MessageBoxesShown();
    EXPECT_TRUE(boxes.empty()) << held.name << ": " << (boxes.empty() ? "" : boxes[0].text);
    platform::ClearMessageBoxes();
    std::printf("Cancel in %-45s: result 0x%08X, %d run(s) started, %zu box(es), the process took %.1f s\n", held.name,
                static_cast<unsigned>(result), runs, boxes.size(), seconds);
    server.Release();
    EXPECT_EQ(RovamelMain(Joined(Args(server, RunLine::kWaiting)).c_str()), kExitSuccess) << held.name;
    EXPECT_EQ(RovamelMain(Joined(Args(server, RunLine::kMain)).c_str()), kExitSuccess) << held.name;
    EXPECT_EQ(Read(Suite() + "words.txt"), "namaste") << held.name;
    EXPECT_EQ(Read(Other() + "words.txt"), "namaste") << held.name;
  }
}

}  // namespace
}  // namespace setuptest
