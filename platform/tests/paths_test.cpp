#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/handles.h"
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

// A folder being filled answers every lookup as a listing per name does,
// through every way this thread makes, copies, moves and deletes its files:
// the same steps run in two folders, one of them being filled, and every
// lookup after every step gives the same name in both.
TEST_F(Paths, AFolderBeingFilledAnswersAsAListingPerName) {
  const std::vector<std::string> lookups = {"lesson.txt", "LESSON.TXT", "a.TXT",    "new.ini", "NEW.INI",
                                            "sub/x.txt",  "SUB",        "none/y",   "b.txt",   "B.TXT",
                                            "c.TXT",      "Twice.dat",  "TWICE.DAT"};
  auto create = [](const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    CloseHandle(h);
  };
  using Step = std::function<void(const std::string&)>;
  const std::vector<Step> steps = {
      [](const std::string&) {},
      [&](const std::string& f) { create(f + "/New.ini"); },
      [](const std::string& f) { EXPECT_TRUE(DeleteFileA((f + "/A.TXT").c_str())); },
      [](const std::string& f) { EXPECT_TRUE(DeleteFileA((f + "\\lesson.txt").c_str())); },
      [](const std::string& f) { EXPECT_TRUE(CopyFileA((f + "/new.ini").c_str(), (f + "/B.TXT").c_str(), TRUE)); },
      [](const std::string& f) { EXPECT_TRUE(MoveFileA((f + "/b.txt").c_str(), (f + "/C.txt").c_str())); },
      // Made twice in two spellings: the second finds the first, as Windows does.
      [&](const std::string& f) { create(f + "/twice.DAT"); },
      [](const std::string& f) { EXPECT_FALSE(CopyFileA((f + "/c.txt").c_str(), (f + "/TWICE.dat").c_str(), TRUE)); },
  };
  auto run = [&](const std::string& folder, bool filling) {
    std::filesystem::create_directories(folder + "/Sub");
    for (const char* name : {"Lesson.TXT", "a.txt", "A.TXT", "Sub/X.txt"}) testsupport::WriteText(folder + "/" + name, "x");
    std::optional<platform::FolderNames> names;
    if (filling) names.emplace((folder + "\\").c_str());
    std::vector<std::string> answers;
    for (const Step& step : steps) {
      step(folder);
      for (const std::string& name : lookups) {
        std::string found = platform::ResolvePath((folder + "/" + name).c_str());
        answers.push_back(found.substr(folder.size()));
      }
    }
    return answers;
  };
  std::vector<std::string> listed = run(Path("Listed"), false), filled = run(Path("Filled"), true);
  ASSERT_EQ(listed.size(), filled.size());
  for (size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(filled[i], listed[i]) << "step " << i / lookups.size() << ", " << lookups[i % lookups.size()];
  // The steps met every kind of answer: a name found in another case, the
  // smallest of two spellings, a name kept as given, and one of a later step.
  auto at = [&](size_t step, const std::string& name) {
    size_t k = std::find(lookups.begin(), lookups.end(), name) - lookups.begin();
    return listed[step * lookups.size() + k];
  };
  EXPECT_EQ(at(0, "LESSON.TXT"), "/Lesson.TXT");
  EXPECT_EQ(at(0, "a.TXT"), "/A.TXT");
  EXPECT_EQ(at(2, "a.TXT"), "/a.txt");
  EXPECT_EQ(at(3, "LESSON.TXT"), "/LESSON.TXT");
  EXPECT_EQ(at(1, "NEW.INI"), "/New.ini");
  EXPECT_EQ(at(5, "B.TXT"), "/B.TXT");
  EXPECT_EQ(at(5, "c.TXT"), "/C.txt");
  EXPECT_EQ(at(7, "TWICE.DAT"), "/twice.DAT");
}

// Decided: what the folder's one listing cannot know is a name made meanwhile
// by others in another case; this thread finds it once the filling ends, and
// other threads find it all along. Two fillings of one folder share the first
// one's listing, and a folder that does not exist is not filled.
TEST_F(Paths, AFolderBeingFilledKeepsItsListing) {
  std::filesystem::create_directories(Path("Suite"));
  std::string wanted = Root() + "/Suite/word.txt";
  {
    platform::FolderNames names(Path("Suite").c_str());
    platform::FolderNames again(Path("Suite/").c_str());
    platform::FolderNames missing(Path("None").c_str());
    EXPECT_EQ(platform::ResolvePath(wanted.c_str()), wanted);
    testsupport::WriteText(Path("Suite/WORD.TXT"), "made by another program");
    EXPECT_EQ(platform::ResolvePath(wanted.c_str()), wanted);
    std::string elsewhere;
    std::thread([&] { elsewhere = platform::ResolvePath(wanted.c_str()); }).join();
    EXPECT_EQ(elsewhere, Path("Suite/WORD.TXT"));
    std::filesystem::create_directories(Path("None"));
    testsupport::WriteText(Path("None/A.txt"), "x");
    EXPECT_EQ(platform::ResolvePath(Path("None/a.TXT").c_str()), Path("None/A.txt"));
  }
  EXPECT_EQ(platform::ResolvePath(wanted.c_str()), Path("Suite/WORD.TXT"));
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
