#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"
#include "temp_root.h"

namespace {

class Paths : public testsupport::TempRoot {};

TEST_F(Paths, NativeFormAndDrives) {
  EXPECT_EQ(platform::NativePath("a\\b/c"), "a/b/c");
  EXPECT_EQ(platform::NativePath("C:\\tarvologs\\"), Root() + "/tarvologs/");
  EXPECT_EQ(platform::NativePath("c:"), Root());
  EXPECT_EQ(platform::NativePath(nullptr), "");
}

TEST_F(Paths, ExistingNamesAreFoundInAnyLetterCase) {
  std::filesystem::create_directories(Path("Suite/Qel/Hindi"));
  testsupport::WriteText(Path("Suite/Qel/Hindi/HinPlox.so"), "x");
  EXPECT_EQ(platform::ResolvePath((Root() + "\\suite\\QEL\\hindi\\HINPLOX.SO").c_str()),
            Path("Suite/Qel/Hindi/HinPlox.so"));
  // A missing last part keeps its spelling below the resolved folders.
  EXPECT_EQ(platform::ResolvePath((Root() + "/SUITE/new.ini").c_str()), Path("Suite/new.ini"));
  // A missing folder leaves the rest as given.
  EXPECT_EQ(platform::ResolvePath((Root() + "/suite/None/x").c_str()), Path("Suite/None/x"));
  // The exact name wins over another spelling.
  testsupport::WriteText(Path("Suite/a.txt"), "lower");
  testsupport::WriteText(Path("Suite/A.txt"), "upper");
  EXPECT_EQ(platform::ResolvePath(Path("Suite/A.txt").c_str()), Path("Suite/A.txt"));
}

TEST_F(Paths, MachineFolders) {
  EXPECT_EQ(platform::MachineRoot(), Root());
  char buffer[MAX_PATH];
  UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), Root() + "/windows");
  EXPECT_EQ(n, (Root() + "/windows").size());
  char tiny[4];
  EXPECT_EQ(GetWindowsDirectoryA(tiny, sizeof tiny), (Root() + "/windows").size() + 1);  // size needed
  GetSystemDirectoryA(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer).rfind(Root() + "/windows/", 0), 0u);
  DWORD t = GetTempPathA(sizeof buffer, buffer);
  ASSERT_GT(t, 0u);
  EXPECT_EQ(buffer[t - 1], '/');
}

TEST_F(Paths, DefaultRootIsBesideTheLibraryFolder) {
  unsetenv("TARVO_ROOT");
  std::string root = platform::MachineRoot();
  EXPECT_EQ(std::filesystem::path(root).filename(), "root");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(root).parent_path() / "lib" / "libplatform.so"));
}

TEST(Wildcards, WindowsMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},    {"*.*", "noext", true},     {"FLT*.dll", "fltweave.DLL", true},
      {"FLT*.dll", "xflt.dll", false}, {"?.ini", "a.ini", true},   {"?.ini", "ab.ini", false},
      {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false}, {"*.txt", ".txt", true},
      {"", "", true},             {"", "a", false},           {"**", "", true},
  };
  for (auto c : cases) EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
