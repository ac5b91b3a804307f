/*
 * Checks how a component's folder is looked up: an index ini names a paths ini for each section,
 * that paths ini holds the value, and GetComponentPath or GetLogFolder turns the value into a
 * result. Each test writes its ini files below the fixture's root before asking, so the answers
 * depend on those files alone.
 */
#include "common/reg_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ini_support.h"
#include "platform/module.h"

namespace {

using testsupport::WriteText;

class RegIni : public testsupport::IniRoot {};

// Builds the text from the stored length rather than up to the first zero byte.
std::string Str(const CSmartString& s) { return std::string(s, s.GetLength()); }

TEST_F(RegIni, WithoutAnIndexFileTheDefaultPathsIniIsRead) {
  WriteText(Windows("tarvoreg.ini"), "[VOK]\r\nvok.dll=C:\\suite\\\r\n");
  CRegIniLocator locator;
  locator.InitRegIni();
  EXPECT_STREQ(locator.indexFile, "tarvoregex.ini");
  EXPECT_STREQ(locator.pathsIni, "");
  locator.GetPathsIni("VOK");
  EXPECT_STREQ(locator.pathsIni, "tarvoreg.ini");
  EXPECT_EQ(Str(ReadPathsIniValue("VOK", "vok.dll")), "C:\\suite\\");
  EXPECT_EQ(Str(ReadPathsIniValue("VOK", "missing.dll")), "");
}

TEST_F(RegIni, TheIndexNamesAPathsIniPerSection) {
  // The three entries cover a bare file name, found in the Windows folder, a full path, and an
  // empty value that falls back to tarvoreg.ini.
  WriteText(Windows("tarvoregex.ini"),
            "[VOK]\r\nVOKINI=other.ini\r\n[Paths]\r\nPathsINI=" + Path("tarvo/Paths.ini") + "\r\n[DAKROVE]\r\nDAKROVEINI=\r\n");
  WriteText(Windows("other.ini"), "[VOK]\r\nvok.dll=/from/other/\r\n");
  WriteText(Windows("tarvoreg.ini"), "[VOK]\r\nvok.dll=/from/default/\r\n[DAKROVE]\r\ndakrove.dll=/dk/\r\n");
  std::filesystem::create_directories(Path("tarvo"));
  WriteText(Path("tarvo/Paths.ini"), "[Paths]\r\nLogs=/logs/\r\n");
  EXPECT_EQ(Str(ReadPathsIniValue("VOK", "vok.dll")), "/from/other/");
  EXPECT_EQ(Str(ReadPathsIniValue("DAKROVE", "dakrove.dll")), "/dk/");  // empty entry: the default
  EXPECT_EQ(Str(GetLogFolder()), "/logs/");                            // a full path in the index
  // No section names no paths ini of a section: the default, never the first
  // section name of the index.
  CRegIniLocator locator;
  locator.InitRegIni().GetPathsIni(nullptr);
  EXPECT_STREQ(locator.pathsIni, "tarvoreg.ini");
}

TEST_F(RegIni, AnEmptyLogFolderMeansNoLogging) {
  WriteText(Windows("tarvoreg.ini"), "[Paths]\r\nLogs=\r\n");
  EXPECT_TRUE(GetLogFolder().IsEmpty());
}

TEST_F(RegIni, ComponentPaths) {
  // The code under test is linked into this program, so the suite's own folder is the one the
  // running executable is in.
  std::string own = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
  struct Case {
    const char* value;
    std::string want;
  } cases[] = {
      {"C:\\suite\\", "C:\\suite\\vok.dll"},          // joined directly
      {"/opt/suite", "/opt/suitevok.dll"},            // no separator is added
      {"", own + "vok.dll"},                          // the installed suite's own folder
      {"relative\\folder\\", own + "vok.dll"},        // only absolute folders are used
  };
  for (const auto& c : cases) {
    WriteText(Windows("tarvoreg.ini"), std::string("[VOK]\r\nvok.dll=") + c.value + "\r\n");
    EXPECT_EQ(Str(GetComponentPath("VOK", "vok.dll", nullptr)), c.want) << c.value;
  }
  // The folder has 1 + 250 + 1 = 252 characters and the file name 24, so the joined path of 276
  // exceeds MAX_PATH (260). The result is empty, not a cut path.
  WriteText(Windows("tarvoreg.ini"), "[VOK]\r\nvok-with-a-long-name.dll=/" + std::string(250, 'f') + "/\r\n");
  EXPECT_EQ(Str(GetComponentPath("VOK", "vok-with-a-long-name.dll", nullptr)), "");  // over MAX_PATH
}

}  // namespace
