#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/log_message.h"
#include "ini_support.h"
#include "platform/profile.h"
#include "recording_log.h"

namespace {

using testsupport::ReadText;
using testsupport::Scramble;
using testsupport::WriteText;

const std::string kMarker = kIniMarker;

class IniFile : public testsupport::IniRoot {
 protected:
  void SetUp() override {
    IniRoot::SetUp();
    std::filesystem::create_directories(Path("data"));
  }
  std::string Folder() const { return Path("data"); }
};

using testsupport::RecordingLog;

const std::string kPlain = kMarker + "\r\n[Main]\r\nName=Hindi\r\nCount=3\r\n";

TEST_F(IniFile, MarkerIsSeventyOneCharactersOfComment) {
  EXPECT_EQ(kMarker.size(), 71u);
  EXPECT_EQ(kMarker[0], ';');
}

TEST_F(IniFile, PlainFileWithTheMarkerIsUsedInPlace) {
  WriteText(Path("data/lsm.ini"), kPlain);
  RecordingLog log;
  CINIFile ini(&log);
  ASSERT_EQ(ini.OpenFile(Folder().c_str(), "lsm.ini"), 1);
  EXPECT_EQ(std::filesystem::path(std::string(ini.GetFileName())), std::filesystem::path(Folder() + "\\lsm.ini"));
  EXPECT_EQ(TempFiles(), 0u);
  EXPECT_EQ(std::string(ini.GetString("main", "name")), "Hindi");
  EXPECT_EQ(ini.GetInt("Main", "Count"), 3);
  EXPECT_EQ(ini.GetInt("Main", "None"), 0);
  EXPECT_EQ(ini.HasSection("Main"), 10);  // "Name=Hindi"
  EXPECT_EQ(ini.HasSection("Other"), 0);
  ini.WriteString("Main", "Name", "Marathi");
  ini.Close();
  EXPECT_NE(ReadText(Path("data/lsm.ini")).find("Name=Marathi"), std::string::npos);  // written in place
  EXPECT_TRUE(log.Has("CINIFile::OpenFile started"));
  EXPECT_TRUE(log.Has("INIFile: CINIFile::OpenFile finished successfully"));
  EXPECT_TRUE(log.Has("CINIFile::Close finished"));
}

// A plain ini needs no temporary copy, so it opens even with no temporary
// folder; an enciphered one then fails cleanly.
TEST_F(IniFile, APlainFileOpensWithoutATemporaryFolder) {
  WriteText(Path("data/lsm.ini"), kPlain);
  WriteText(Path("data/secret.ini"), Scramble(kPlain, "secret.ini"));
  std::filesystem::remove_all(Path("tmp"));
  CINIFile plain;
  ASSERT_EQ(plain.OpenFile(Folder().c_str(), "lsm.ini"), 1);
  EXPECT_EQ(std::string(plain.GetString("Main", "Name")), "Hindi");
  plain.Close();
  CINIFile secret;
  EXPECT_EQ(secret.OpenFile(Folder().c_str(), "secret.ini"), 0);
}

// The content check reads a file of many sections once, not once per section:
// the deciphered copy is opened as often for two thousand sections as for one.
// The opens are counted by the kernel (inotify watches the temporary folder).
TEST_F(IniFile, TheContentCheckOfManySectionsOpensTheCopyAsOftenAsForOne) {
  auto opensOfCopy = [&](int sections) {
    std::string text = kMarker + "\r\n";
    for (int i = 0; i < sections; ++i) text += "[S" + std::to_string(i) + "]\r\nKey=Value " + std::to_string(i) + "\r\n";
    WriteText(Path("data/big.ini"), Scramble(text, "big.ini"));
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, Path("tmp").c_str(), IN_OPEN), 0);
    CINIFile ini;
    EXPECT_EQ(ini.OpenFile(Folder().c_str(), "big.ini"), 1);
    const std::string last = "S" + std::to_string(sections - 1);
    EXPECT_EQ(std::string(ini.GetString(last.c_str(), "Key")), "Value " + std::to_string(sections - 1));
    ini.Close();
    int opens = 0;
    alignas(inotify_event) char events[1 << 16];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
      for (char* p = events; p < events + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
    close(watch);
    return opens;
  };
  const int one = opensOfCopy(1);
  EXPECT_GT(one, 0);  // the copy is made in the watched folder
  EXPECT_EQ(opensOfCopy(2000), one);
}

// A plain ini that many readers open in turn (a language's lsm.ini, eleven
// times at start) is read for its marker and its values once: the later opens
// read nothing while it stays the same file. A file changed since is checked
// and read again: one written through the profile calls (which replace it),
// one changed in place, and one whose marker line was damaged in place, which
// is then refused. The opens are counted by the kernel (inotify watches the
// file's folder).
TEST_F(IniFile, APlainFileOpenedManyTimesIsReadOnceUntilItChanges) {
  WriteText(Path("data/lsm.ini"), kPlain);
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, Folder().c_str(), IN_OPEN), 0);
  auto opens = [watch] {
    int n = 0;
    alignas(inotify_event) char events[1 << 16];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;)
      for (char* p = events; p < events + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        n += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
    return n;
  };
  auto name = [this] {
    CINIFile ini;
    if (!ini.OpenFile(Folder().c_str(), "lsm.ini")) return std::string("(refused)");
    std::string value(ini.GetString("Main", "Name"));
    ini.Close();
    return value;
  };
  for (int i = 0; i < 11; ++i) EXPECT_EQ(name(), "Hindi");
  const int first = opens();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 2);  // its marker, its values
  for (int i = 0; i < 11; ++i) EXPECT_EQ(name(), "Hindi");
  EXPECT_EQ(opens(), 0);
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "Name", "Marathi", (Folder() + "/lsm.ini").c_str()));
  opens();
  EXPECT_EQ(name(), "Marathi");
  EXPECT_GE(opens(), 1);
  WriteText(Path("data/lsm.ini"), kMarker + "\r\n[Main]\r\nName=Bangla\r\n");
  EXPECT_EQ(name(), "Bangla");
  WriteText(Path("data/lsm.ini"), "; damaged\r\n[Main]\r\nName=Odia\r\n");
  EXPECT_EQ(name(), "(refused)");
  close(watch);
}

TEST_F(IniFile, RejectedFilesLeaveNoTemporaryCopy) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"plain without the marker", "[Main]\r\nName=x\r\n"},
      {"part of the marker", kMarker.substr(0, 10) + "X" + kMarker.substr(11) + "\r\n[Main]\r\nA=b\r\n"},
      {"shorter than the marker", "; short\r\n"},
      {"enciphered with another key", Scramble(kPlain, "other.ini")},
  };
  for (const auto& c : cases) {
    WriteText(Path("data/bad.ini"), c.content);
    RecordingLog log;
    CINIFile ini(&log);
    EXPECT_EQ(ini.OpenFile(Folder().c_str(), "bad.ini"), 0) << c.what;
    EXPECT_TRUE(log.Has("CINIFile::OpenFile FAILED the integrity check")) << c.what;
    EXPECT_EQ(TempFiles(), 0u) << c.what;
    EXPECT_EQ(ReadText(Path("data/bad.ini")), c.content) << c.what;
  }
  CINIFile ini;
  EXPECT_EQ(ini.OpenFile(Folder().c_str(), "missing.ini"), 0);
}

TEST_F(IniFile, EncipheredFileOpensThroughATemporaryCopy) {
  std::string stored = Scramble(kPlain, "Glimbar.ini");
  WriteText(Path("data/Glimbar.ini"), stored);
  {
    CINIFile ini;
    ASSERT_EQ(ini.OpenFile(Folder().c_str(), "Glimbar.ini"), 1);
    EXPECT_EQ(TempFiles(), 1u);
    EXPECT_EQ(std::string(ini.GetString("Main", "Name")), "Hindi");
    ini.Close();
  }
  EXPECT_EQ(TempFiles(), 0u);
  EXPECT_EQ(ReadText(Path("data/Glimbar.ini")), stored);  // byte for byte

  // The content check failing does not stop the file from opening.
  WriteText(Path("data/Loose.ini"), Scramble(kMarker + "\r\n[Main]\r\nnoequals\r\n", "loose.ini"));
  CINIFile loose;
  EXPECT_EQ(loose.OpenFile(Folder().c_str(), "Loose.ini"), 1);
  loose.Close();
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(IniFile, WritesAreEncipheredBackAtClose) {
  for (bool asInt : {false, true}) {
    WriteText(Path("data/keys.ini"), Scramble(kPlain, "keys.ini"));
    CINIFile ini;
    ASSERT_EQ(ini.OpenFile(Folder().c_str(), "keys.ini"), 1);
    if (asInt)
      ini.WriteInt("Main", "Count", 7);
    else
      ini.WriteString("Main", "Count", "7");
    ini.Close();
    EXPECT_EQ(TempFiles(), 0u) << asInt;
    std::string plain = Scramble(ReadText(Path("data/keys.ini")), "keys.ini");
    EXPECT_EQ(plain.rfind(kMarker, 0), 0u) << asInt;
    EXPECT_NE(plain.find("Count=7"), std::string::npos) << asInt;
    EXPECT_NE(plain.find("Name=Hindi"), std::string::npos) << asInt;
  }
}

TEST_F(IniFile, AFailedReEncipheringKeepsTheChangedCopy) {
  std::filesystem::create_directories(Path("gone"));
  WriteText(Path("gone/keys.ini"), Scramble(kPlain, "keys.ini"));
  RecordingLog log;
  CINIFile ini(&log);
  ASSERT_EQ(ini.OpenFile(Path("gone").c_str(), "keys.ini"), 1);
  ini.WriteString("Main", "Name", "Changed");
  std::string work(ini.GetFileName());
  std::filesystem::remove_all(Path("gone"));  // the stored file cannot be replaced now
  ini.Close();
  EXPECT_TRUE(log.Has("could not get encrypted"));
  ASSERT_TRUE(std::filesystem::exists(work));
  EXPECT_NE(ReadText(work).find("Name=Changed"), std::string::npos);
}

TEST_F(IniFile, ScramblerResultBits) {
  std::string plainPath = Path("data/p.ini");
  WriteText(plainPath, kPlain);
  CIniScrambler s("p.ini");
  CSmartString out;
  EXPECT_EQ(s.DecryptToTemp(plainPath.c_str(), out), 0x700);
  EXPECT_EQ(std::string(out), plainPath);
  EXPECT_EQ(s.DecryptToTemp(Path("data/none.ini").c_str(), out), 1);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(s.DecryptToTemp(nullptr, out), 1);

  EXPECT_EQ(s.EncryptToTemp(plainPath.c_str(), out), 0x4700);
  std::string enciphered(out);
  EXPECT_EQ(ReadText(enciphered), Scramble(kPlain, "p.ini"));
  EXPECT_EQ(s.DecryptToTemp(enciphered.c_str(), out), 0x4700);
  EXPECT_EQ(ReadText(std::string(out)), kPlain);
  std::filesystem::remove(enciphered);
  std::filesystem::remove(std::string(out));

  // In place, both ways; content that fails the check is still converted.
  WriteText(plainPath, kMarker + "\r\n[S]\r\n=novalue\r\n");
  EXPECT_EQ(s.EncryptInPlace(plainPath.c_str()), 0x430A);
  EXPECT_EQ(ReadText(plainPath), Scramble(kMarker + "\r\n[S]\r\n=novalue\r\n", "p.ini"));
  EXPECT_EQ(s.DecryptInPlace(plainPath.c_str()), 0x430A);
  EXPECT_EQ(ReadText(plainPath), kMarker + "\r\n[S]\r\n=novalue\r\n");
  EXPECT_EQ(TempFiles(), 0u);

  WriteText(plainPath, "[S]\r\nA=b\r\n" + std::string(80, 'x'));
  EXPECT_EQ(s.EncryptToTemp(plainPath.c_str(), out), 6);
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(IniFile, ContentCheck) {
  struct Case {
    const char* body;
    bool valid;
  } cases[] = {
      {"[A]\r\nkey=value\r\n[B]\r\nx=1\r\n", true},
      {"", false},                             // no section at all
      {"[A]\r\n[B]\r\nx=1\r\n", false},        // a section without entries
      {"[A]\r\nab\r\n", false},                // no '='
      {"[A]\r\nk=\r\n", false},                // '=' is the last character
      {"[A]\r\n=v\r\n", false},                // '=' at the start
      {"[A]\r\na=b\r\n", true},                // three characters is enough
      {"[A]\r\n; a comment\r\nk=v\r\n", true}, // comments are not entries
  };
  for (auto c : cases) {
    WriteText(Path("data/v.ini"), kMarker + "\r\n" + c.body);
    CIniScrambler s("v.ini");
    EXPECT_EQ(s.Validate(Path("data/v.ini").c_str()), c.valid ? 1 : 0) << c.body;
  }
}

}  // namespace
