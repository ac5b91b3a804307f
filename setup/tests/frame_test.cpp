// The tokenizer, the installer log, the application object and its packed
// result, the status windows, versions and path macros.
#include <initializer_list>
#include <pthread.h>

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "cmd_tokenizer.h"
#include "file_log.h"
#include "platform/data_file.h"
#include "product.h"
#include "rovamel_main.h"
#include "signature.h"
#include "updater_app.h"
#include "setup_support.h"

namespace setuptest {
namespace {

// The lines as written, and every argument as the programs' command lines
// write it: each comes back as it was given (a quote, a blank, a backslash,
// white space at an end, or nothing at all in it).
TEST(CmdTokenizer, SplitsAtBlanksAndKeepsQuotedTextWhole) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;  // tokens 1.. and then one empty
  } cases[] = {
      {"http://x/ \"C:\\Program Files\\Suite\\\" info.ini VERIFY", {"http://x/", "C:\\Program Files\\Suite\\", "info.ini", "VERIFY"}},
      {"a    b", {"a", "b"}},
      {"a \"unterminated rest of line", {"a", "\"unterminated rest of line"}},
      {"mid\"quote\" x", {"mid\"quote\"", "x"}},
      {"tab\tjoined  end\t", {"tab\tjoined", "end"}},
      {"\"\" after", {"", "after"}},
      {"", {}},
      // A quote doubled inside a quoted token is one quote of it.
      {"\"say \"\"hi\"\"\" \"\"\"\"\"\" x", {"say \"hi\"", "\"\"", "x"}},
      {"http://admin7u:pw\"x@h/ loc\"q/ WINDIR\\Su\"ite\\", {"http://admin7u:pw\"x@h/", "loc\"q/", "WINDIR\\Su\"ite\\"}},
  };
  for (const Case& c : cases) {
    CCmdTokenizer t(c.line);
    for (size_t i = 0; i < c.tokens.size(); ++i)
      EXPECT_EQ(std::string(t.GetToken(static_cast<int>(i) + 1)), c.tokens[i]) << c.line << " #" << i + 1;
    EXPECT_EQ(std::string(t.GetToken(static_cast<int>(c.tokens.size()) + 1)), "") << c.line;
    EXPECT_EQ(std::string(t.GetToken(0)), "");
  }
  const std::vector<std::vector<std::string>> arguments = {
      {"http://admin7u:pw\"x@127.0.0.1:8080/", "loc\"q/", "WINDIR\\Su\"ite\\", "product.ini"},
      {"\"leading", "trailing\"", "a \"quoted\" blank", "\"", "\"\"", "", "C:\\Program Files\\", "end"},
      {"\ttab at the start", "tab at the end\t", "in\tside", "two  blanks", "x\\\"y", "\\\\server\\share\\"},
  };
  for (const std::vector<std::string>& given : arguments) {
    std::vector<char*> argv{const_cast<char*>("rovamel")};
    for (const std::string& a : given) argv.push_back(const_cast<char*>(a.c_str()));
    char* line = JoinArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(CCmdTokenizer(line).Tokens(), given) << line;
    CSmartString rest(line);
    for (const std::string& a : given) EXPECT_EQ(std::string(CCmdTokenizer::NextToken(rest)), a) << line;
    std::free(line);
  }
}

// The sanitizer's allocation hook counts the work of a call: a pass over the
// line allocates a few times a token, a re-scan from the start for every token
// a few times for every pair of tokens. The hook, once installed, stays; it
// counts only while this thread measures.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
std::atomic<pthread_t> g_counted{};
void CountAllocation(const volatile void*, size_t) {
  if (g_counting && pthread_equal(pthread_self(), g_counted.load())) ++g_allocations;
}
void IgnoreFree(const volatile void*) {}

class CommandLineSize : public SetupTest {
 protected:
  // Allocations made while Rovamel reads a command line of count names.
  long AllocationsFor(int count) {
    static bool installed = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree) != 0;
    EXPECT_TRUE(installed);
    std::string line = "http://127.0.0.1/ WINDIR\\Suite\\ product.ini DOWNLOAD FOREGROUND Suite 0 0";
    for (int i = 0; i < count; ++i) line += " name" + std::to_string(i);
    CUpdaterApp& app = App(line.c_str());
    CommandLine tokens;
    g_counted = pthread_self();
    g_allocations = 0;
    g_counting = true;
    bool read = app.ReadCommandLine(&tokens);
    g_counting = false;
    EXPECT_TRUE(read);
    EXPECT_EQ(tokens.components.size(), static_cast<size_t>(count));
    EXPECT_EQ(std::string(tokens.components.back()), "name" + std::to_string(count - 1));
    return g_allocations;
  }
};

// 3000 component names are read in work that grows with their number: twice
// the names, about twice the work (a re-scan would take four times).
TEST_F(CommandLineSize, ThousandsOfNamesAreReadInLinearWork) {
  if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "allocations are counted in the sanitized build";
  long half = AllocationsFor(1500), whole = AllocationsFor(3000);
  ASSERT_GT(half, 0);
  RecordProperty("allocations_1500_names", std::to_string(half));
  RecordProperty("allocations_3000_names", std::to_string(whole));
  EXPECT_LT(whole, 3 * half) << half << " allocations for 1500 names, " << whole << " for 3000";
}

TEST(RedactForLog, AddressesInALineLoseTheirSecrets) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"https://u:pw@host/a.cab?sig=9 d \"ftp://me@h/x\" rest", "https://host/a.cab d \"ftp://h/x\" rest"},
      {"no address here", "no address here"},
      {"C:\\setup\\ http://h/p#frag", "C:\\setup\\ http://h/p"},
      // Mistyped without its "//": all before the last '@' goes but the
      // scheme; written with no scheme, all of it. So does an argument that
      // may be no address at all.
      {"http:/admin7u:Alpha7k/Omega9z@127.0.0.1:8080/ WINDIR\\Suite\\", "http:/127.0.0.1:8080/ WINDIR\\Suite\\"},
      {"HTTP:\\\\admin7u:Alpha7k/Omega9z@127.0.0.1:8080\\ x", "HTTP:\\\\127.0.0.1:8080\\ x"},
      {"https:admin7u:Alpha7k@h/?s=1 x", "https:h/ x"},
      {"admin7u:Alpha7kOmega9z@127.0.0.1:8080/ x", "127.0.0.1:8080/ x"},
      {"\"ftp:/admin7u:Alpha 7k@h/\" x", "\"ftp:/h/\" x"},
      {"x admin7u@h", "x h"},
      {"@h/ no user", "@h/ no user"},
      // A quote in the password: the address ends where its token does.
      {"http://admin7u:pw\"x@h/ D loc\"q/", "http://h/ D loc\"q/"},
      {"http:/admin7u:pw\"x@h/ D", "http:/h/ D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(RedactForLog(c.in)), c.out) << c.in;
    // The address alone, as a log line names it.
    std::string first = CCmdTokenizer(c.in).Tokens().front(), redacted = CCmdTokenizer(c.out).Tokens().front();
    if (first.find('@') != std::string::npos) {
      EXPECT_EQ(std::string(RedactAddress(first.c_str())), redacted) << c.in;
    }
  }
}

// Whatever a password holds, every address among a command line's arguments
// loses its whole user information, for the log and for keeping, wherever it
// stands (quoted or not, first or later in the line): the line still gives
// the program the same arguments, each address plain, the log's without its
// query, and neither half of the password is left in either. One address
// alone, whatever blanks or quotes it holds, loses it the same way.
TEST(RedactForLog, EveryCharacterAPasswordMayHoldGoesWithIt) {
  const std::string plain = "http://host.example:8080/cabs/";
  int lines = 0;
  for (const std::string& password : PasswordsOfEveryCharacter()) {
    const size_t half = password.size() / 2;
    auto secretIn = [&](const std::string& text) {
      return text.find(password.substr(0, half)) != std::string::npos ||
             text.find(password.substr(half)) != std::string::npos;
    };
    for (const char* user : {"admin", "ad'min"}) {
      std::string address = "http://" + std::string(user) + ":" + password + "@host.example:8080/cabs/";
      auto arguments = [](const std::string& base, const char* query) {
        return std::vector<std::string>{"C:\\Tools\\rovamel.exe", base + query, "WINDIR\\Suite\\",
                                        base + "product.ini", "DOWNLOAD", "BACKGROUND", "Suite", "0", "0"};
      };
      for (bool quoted : {false, true}) {
        std::string line;
        for (const std::string& a : arguments(address, "?sig=1"))
          line += (line.empty() ? "" : " ") + CCmdTokenizer::Quote(a, quoted && a.find("://") != std::string::npos);
        ++lines;
        std::string kept(WithoutCredentials(line.c_str())), logged(RedactForLog(line.c_str()));
        EXPECT_EQ(CCmdTokenizer(kept.c_str()).Tokens(), arguments(plain, "?sig=1")) << line;
        EXPECT_EQ(CCmdTokenizer(logged.c_str()).Tokens(), arguments(plain, "")) << line;
        EXPECT_FALSE(secretIn(kept) || secretIn(logged)) << line;
      }
      EXPECT_EQ(std::string(RedactAddress((address + "product.ini?sig=1").c_str())), plain + "product.ini") << address;
      EXPECT_EQ(std::string(AddressWithoutCredentials((address + "product.ini").c_str())), plain + "product.ini")
          << address;
    }
  }
  std::printf("%d command lines, %zu passwords\n", lines, PasswordsOfEveryCharacter().size());
}

class FileLogTest : public SetupTest {};

// Anything but a regular file in a log's place is refused before a byte is
// written and never holds the opener: the log stays silent, says so, and what
// is there stays as it was.
TEST_F(FileLogTest, AnythingButARegularFileInItsPlaceIsLeftAndSaidSo) {
  std::vector<std::pair<std::string, std::string>> told;
  platform::SetDataFaultTeller([&](const std::string& path, const std::string& what) { told.push_back({path, what}); });
  for (NotAFile::Kind kind : NotAFile::kKinds) {
    std::string path = Path(std::string("odd") + std::to_string(kind) + ".log");
    NotAFile there(path, kind);
    told.clear();
    {
      CFileLog log(path.c_str(), 30, 1);
      EXPECT_FALSE(log.IsOpen()) << NotAFile::Name(kind);
      log.Write("nothing");
    }
    EXPECT_TRUE(there.Untouched()) << NotAFile::Name(kind);
    ASSERT_EQ(told.size(), 1u) << NotAFile::Name(kind);
    EXPECT_EQ(told[0].first, path);
    EXPECT_NE(told[0].second.find("not a regular file"), std::string::npos) << told[0].second;
  }
  // A full log is rotated onto anything at its ".bak" by name, never into it; a
  // folder there, which no rename replaces, leaves the run without its log,
  // said so.
  for (NotAFile::Kind kind : NotAFile::kKinds) {
    std::string path = Path(std::string("full") + std::to_string(kind) + ".log");
    Write(path, std::string(2048, 'f'));
    NotAFile there(path + ".bak", kind);
    told.clear();
    {
      CFileLog log(path.c_str(), 1, 1);
      log.Write("after");
    }
    if (kind == NotAFile::kFolder) {
      EXPECT_TRUE(there.Untouched());
      EXPECT_EQ(Read(path), std::string(2048, 'f'));
      EXPECT_EQ(told.size(), 1u);
    } else {
      EXPECT_EQ(Read(path + ".bak"), std::string(2048, 'f')) << NotAFile::Name(kind);
      EXPECT_NE(Read(path).find("after"), std::string::npos) << NotAFile::Name(kind);
      EXPECT_TRUE(told.empty()) << NotAFile::Name(kind);
    }
  }
  platform::SetDataFaultTeller({});
}

// The signature check's readers take a regular file only: a FIFO, a device or
// a folder in place of a manifest, a signature or a file to sum is refused at
// once, never waited on, and a /proc file that says nothing of its size is
// read no further than the limit.
TEST_F(FileLogTest, SignatureReadersRefuseAnythingButARegularFile) {
  for (NotAFile::Kind kind : NotAFile::kKinds) {
    std::string path = Path(std::string("odd") + std::to_string(kind) + ".SHA256");
    NotAFile there(path, kind);
    std::string bytes = "stale";
    EXPECT_FALSE(ReadSmallFile(path.c_str(), 4096, &bytes)) << NotAFile::Name(kind);
    EXPECT_TRUE(bytes.empty()) << NotAFile::Name(kind);
    EXPECT_EQ(FileSha256(path.c_str()), "") << NotAFile::Name(kind);
    EXPECT_TRUE(there.Untouched()) << NotAFile::Name(kind);
  }
  std::string bytes;
  for (const char* target : {"/dev/zero", "/proc/self/pagemap"}) {
    std::string endless = Path(std::string("endless") + (target[1] == 'd' ? "0" : "1") + ".SIG");
    ASSERT_EQ(symlink(target, endless.c_str()), 0);
    EXPECT_FALSE(ReadSmallFile(endless.c_str(), 4096, &bytes)) << target;
    EXPECT_TRUE(bytes.empty()) << target;
  }
  // A regular file is read and summed as before: the sum of "abc" is the
  // standard's first test vector.
  std::string plain = Path("plain.txt");
  Write(plain, "abc");
  EXPECT_TRUE(ReadSmallFile(plain.c_str(), 3, &bytes));
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(ReadSmallFile(plain.c_str(), 2, &bytes));
  EXPECT_EQ(FileSha256(plain.c_str()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Only its owner may read a log, whoever may have read it before: one made
// new, one found open to others, and after a rotation the new one and the
// .bak that keeps the old one's lines.
TEST_F(FileLogTest, OnlyItsOwnerReadsALog) {
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  std::string path = Path("owned.log");
  for (const char* how : {"made new", "found open to others", "rotated"}) {
    std::string what = how;
    if (what != "made new") {
      Write(path, std::string(what == "rotated" ? 2048 : 10, 'x'));
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    }
    {
      CFileLog log(path.c_str(), 1, 1);
      log.Write("a line");
    }
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none) << how;
    EXPECT_NE(Read(path).find("a line"), std::string::npos) << how;
    EXPECT_EQ(fs::exists(path + ".bak"), what == "rotated") << how;
    if (fs::exists(path + ".bak")) {
      EXPECT_EQ(fs::status(path + ".bak").permissions() & others, fs::perms::none);
    }
    fs::remove(path);
    fs::remove(path + ".bak");
  }
}

TEST_F(FileLogTest, LinesAreStampedAndTheLimitRotatesOnlyAtOpen) {
  std::string path = Path("x.log");
  {
    CFileLog log(path.c_str(), 0, 1);  // 0 means 1 KB
    log.Write("first");
    log.Write("");
    log.WriteFormat("value %d and '%s'", 7, "text");
    log.WriteFormat("%s", std::string(3000, 'y').c_str());
  }
  std::string text = Read(path);
  // "%2d/%2d/%4d %2d:%2d:%2d = ": blank-padded month, day, hour, minute, second.
  ASSERT_GE(text.size(), 28u);
  const char* shape = "nn/nn/nnnn nn:nn:nn = first\r\n";
  for (size_t i = 0; shape[i]; ++i) {
    if (shape[i] == 'n') {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == ' ' && i != 9)) << i;
    } else {
      EXPECT_EQ(text[i], shape[i]) << i;
    }
  }
  EXPECT_EQ(Count(text, "\r\n"), 3);  // the empty message wrote nothing
  EXPECT_NE(text.find("value 7 and 'text'"), std::string::npos);
  EXPECT_NE(text.find(std::string(1023, 'y') + "\r\n"), std::string::npos);  // cut at 1023
  EXPECT_EQ(text.find(std::string(1024, 'y')), std::string::npos);

  // Exactly the limit stays; one byte more is rotated at the next open.
  Write(path, std::string(1024, 'a'));
  { CFileLog log(path.c_str(), 1, 1); }
  EXPECT_EQ(Read(path), std::string(1024, 'a'));
  EXPECT_FALSE(fs::exists(path + ".bak"));
  Write(path, std::string(1025, 'b'));
  {
    CFileLog log(path.c_str(), 1, 1);
    log.Write("after");
  }
  EXPECT_EQ(Read(path + ".bak"), std::string(1025, 'b'));
  EXPECT_NE(Read(path).find("after"), std::string::npos);
  EXPECT_LT(Read(path).size(), 100u);

  std::string off = Path("off.log");
  {
    CFileLog log(off.c_str(), 30, 0);
    log.Write("nothing");
  }
  EXPECT_FALSE(fs::exists(off));
}

class AppTest : public SetupTest {};

TEST_F(AppTest, ExitCodesPackTheOutcomeTheRecordAndTheCancelMark) {
  struct Step {
    int error, step;
  };
  struct Case {
    DWORD run;
    std::vector<Step> failures;
    DWORD code;
  } cases[] = {
      {kRunDone, {}, 0xF1FFFF7Fu},
      {kRunDone, {{12002, 13}}, 0xF1FFFF7Fu},  // a run that ended well forgets what it overcame
      {kRunNothingToUpdate, {}, 0xF5FFFF7Fu},
      {kRunBadCommandLine, {}, 0x12FFFF7Fu},
      {kRunException, {}, 0x22FFFF7Fu},
      {kRunModeRefused, {}, 0x32FFFF7Fu},
      {kRunDownloadFailed | 0x100, {{12031, 13}}, 0x7F2EFF0Du},  // cancelled: byte 3 is 0x7F
      {kRunCopyFailed, {{30401, 23}, {5, 10}}, 0x6276C10Au},      // 30401 first, step 10 last
      {kRunCopyFailed, {{32, 6}, {32, 6}}, 0x62002006u},          // the same failure twice is one
      {kRunUpdateAvailable, {}, 0xF4FFFF7Fu},
  };
  for (const Case& c : cases) {
    CUpdaterApp& app = App();
    for (const Step& s : c.failures) app.RecordFailure(s.error, s.step);
    EXPECT_EQ(app.ExitCode(c.run), c.code) << std::hex << c.run;
  }
  // Once the cancel is given, every run that failed ends as cancelled,
  // wherever it stopped (a check's information not obtained among them);
  // one that ended well, or found an update, says so.
  GiveCancel();
  for (const Case& c : cases) {
    CUpdaterApp& app = App();
    for (const Step& s : c.failures) app.RecordFailure(s.error, s.step);
    DWORD failed = (c.run & 0xFF) == kRunFailed;
    EXPECT_EQ(app.ExitCode(c.run), failed ? (0x7F000000u | (c.code & 0xFFFFFFu)) : c.code) << std::hex << c.run;
  }
  CUpdaterApp& check = App();
  EXPECT_EQ(check.ExitCode(kRunGaveUp), 0x7FFFFF7Fu);
  TakeBackCancel();
  EXPECT_EQ(App().ExitCode(kRunGaveUp), 0x92FFFF7Fu);
}

TEST_F(AppTest, TheEndOfRunMessageNamesTheErrorNumber) {
  CUpdaterApp& app = App();
  app.RecordFailure(30404, 23);
  app.ExitCode(kRunDownloadFailed);
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Suite - Rovamel");
  EXPECT_EQ(boxes[0].text.rfind("Error code: 30404\nCould not access file on the server.", 0), 0u);
  EXPECT_NE(boxes[0].text.find("File missing on the Server.\nIf you are accessing the Internet via a Proxy"),
            std::string::npos);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);

  platform::ClearMessageBoxes();
  CUpdaterApp& other = App();
  other.RecordFailure(12017, 13);
  other.ExitCode(kRunDownloadFailed);
  ASSERT_EQ(platform::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(platform::MessageBoxesShown()[0].type & MB_ICONMASK, MB_ICONINFORMATION);

  platform::ClearMessageBoxes();
  CUpdaterApp& quiet = App();
  quiet.RecordFailure(32, 6);  // no message for this number
  quiet.ExitCode(kRunCopyFailed);
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

TEST_F(AppTest, CommandLinesNeedEightTokensAndLanguageIdIsNotAComponent) {
  CommandLine t;
  EXPECT_FALSE(App("").ReadCommandLine(&t));
  EXPECT_FALSE(App("http://h/ WINDIR\\x info.ini VERIFY FOREGROUND Suite 2").ReadCommandLine(&t));
  ASSERT_TRUE(App("http://h/ d i.ini DOWNLOAD BACKGROUND \"My Suite\" 2 3 LANGID:3 spell fonts").ReadCommandLine(&t));
  EXPECT_EQ(std::string(t.product), "My Suite");
  EXPECT_EQ(std::string(t.wait), "3");
  ASSERT_EQ(t.components.size(), 2u);
  EXPECT_EQ(std::string(t.components[0]), "spell");
  ASSERT_TRUE(App("s d i verify Foreground p 1 1 one two three LANGID:5").ReadCommandLine(&t));
  ASSERT_EQ(t.components.size(), 4u);
  EXPECT_EQ(std::string(t.components[3]), "LANGID:5");
  EXPECT_EQ(GetLanguageNumber("s d i a m p 1 1 one two three LANGID:5", nullptr), 5);
  // Every action and mode the program knows, in any letter case, and nothing
  // else: a word it does not know is refused as a missing one is.
  for (const char* action : {"VERIFY", "download", "Overwrite", "FOO", "", "VERIFYX"})
    for (const char* mode : {"FOREGROUND", "background", "SIDEWAYS", "FORE"}) {
      std::string a(action), m(mode);
      auto known = [](std::string w, std::initializer_list<const char*> words) {
        for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* k : words)
          if (w == k) return true;
        return false;
      };
      bool good = known(a, {"VERIFY", "DOWNLOAD", "OVERWRITE"}) && known(m, {"FOREGROUND", "BACKGROUND"});
      std::string line = "s d i \"" + a + "\" " + m + " p 1 1";
      EXPECT_EQ(App(line.c_str()).ReadCommandLine(&t), good) << line;
    }

  struct Case {
    const char* line;
    int number;
    const char* logged;
  } cases[] = {{"x LANGID:7", 7, nullptr},
               {"x y", 0, "[Error] Language ID parameter not given"},
               {"x LANGID:", 0, "[Error] Incomplete language id parameter"},
               {"x LANGID: 4", 0, "[Error] Space in between language id parameter"}};
  for (const Case& c : cases) {
    CFileLog log(Path("lang.log").c_str(), 30, 1);
    EXPECT_EQ(GetLanguageNumber(c.line, &log), c.number) << c.line;
    if (c.logged) {
      EXPECT_NE(Read(Path("lang.log")).find(c.logged), std::string::npos) << c.line;
    }
  }
}

TEST_F(AppTest, TheStatusWindowKindComesFromWinIni) {
  struct Case {
    const char* value;
    bool plain;
  } cases[] = {{"PLAINVANILLA", true}, {"PlainVanilla", true}, {"", false}, {nullptr, false}, {"Fancy", false}};
  for (const Case& c : cases) {
    WriteProfileStringA("tarvo", "statuswndtype", c.value);
    CUpdaterApp& app = App("s d i a m p 1 1 LANGID:3");
    bool rich = dynamic_cast<RichStatusWindow*>(&app.status()) != nullptr;
    EXPECT_EQ(!rich, c.plain) << (c.value ? c.value : "(missing)");
    if (rich) {
      EXPECT_EQ(static_cast<RichStatusWindow&>(app.status()).languageNumber(), 3);
    }
  }
  EXPECT_NE(Log().find("[Trace] statuswndtype=Fancy. Created RichStatusWindow."), std::string::npos);
  EXPECT_NE(Log().find("================== Starting Rovamel ==============="), std::string::npos);
}

TEST_F(AppTest, RichWindowsIgnoreTextsAndProgressButCancelStillCounts) {
  RichStatusWindow rich(nullptr, 0);
  std::string notice = rich.text();
  rich.SetText("Checking spell ...");
  rich.SetRange(100000);
  rich.SetPos(50000);
  rich.SetTitle("Suite - Rovamel");
  EXPECT_EQ(rich.text(), notice);
  EXPECT_EQ(rich.pos(), 0);
  EXPECT_EQ(rich.title(), "Indian Language Resource Installation");
  EXPECT_EQ(rich.PumpMessages(), 0);
  g_bCancelPressed = 1;
  EXPECT_EQ(rich.PumpMessages(), 1);
  StatusWindow plain(nullptr);  // the cancel is the process's: a new window keeps it
  EXPECT_EQ(plain.PumpMessages(), 1);
  TakeBackCancel();
  EXPECT_EQ(plain.PumpMessages(), 0);
  plain.SetRange(1000);
  plain.SetPos(250);
  plain.SetText("Copying files ...");
  EXPECT_EQ(plain.pos(), 250);
  EXPECT_EQ(plain.text(), "Copying files ...");
}

TEST(Versions, CompareByFieldsAndReportWhichSideIsMalformed) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"1,0,0,2", "1,0,0,10", -1}, {"1,0,0,2", "1,0,0,2", 0}, {"2,0,0,0", "1,9,9,9", 1},
      {"1.0.0.2", "1,0,0,2", -3},  {"1,0,0,2", "1.0.0.2", 3},  {"1, 2, 3, 4 beta", "1,2,3,4", 0},
      {"1,2,3,45", "1,2,3,4 beta 5", 0}, {"", "1,0,0,0", -3},   {"1,0,0,0", "", 3},
      {"1,0,0,0,5", "1,0,0,0", -3}, {"1,0,0,1234567890", "1,0,0,0", -3}, {"1,0,0,123456789", "1,0,0,0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

class MacroTest : public SetupTest {};

TEST_F(MacroTest, DestinationMacrosExpandToTheirFolders) {
  CSmartString rest("unchanged");
  EXPECT_EQ(MatchPathMacro("WINDIR\\a/b", "WINDIR", rest), 1);
  EXPECT_EQ(std::string(rest), "/b");  // a "/" after a "\" wins: the part between is lost
  rest = "unchanged";
  EXPECT_EQ(MatchPathMacro("WINDIR", "WINDIR", rest), 1);
  EXPECT_EQ(std::string(rest), "unchanged");
  EXPECT_EQ(MatchPathMacro("OTHER\\x", "WINDIR", rest), 0);

  std::string windows = std::string(WindowsFolder());
  EXPECT_EQ(std::string(ExpandDestination("WINDIR\\Suite\\")), windows + "\\Suite\\");
  EXPECT_EQ(std::string(ExpandDestination("PROGFILESDIR\\Suite\\")), Root() + "\\Program Files\\\\Suite\\");
  EXPECT_EQ(std::string(ExpandDestination("CURDIR\\cabs\\")), std::string(ProgramFolder()) + "\\cabs\\");
  EXPECT_EQ(std::string(ExpandDestination("/opt/suite/")), "/opt/suite/");
  EXPECT_TRUE(IsPlainName("vok.so"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "..\\evil"}) EXPECT_FALSE(IsPlainName(bad)) << bad;
}

}  // namespace
}  // namespace setuptest
