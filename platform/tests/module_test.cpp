#include "platform/module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "temp_root.h"

namespace {

const std::string kDir = MODTEST_DIR;

class Modules : public ::testing::Test {
 protected:
  void SetUp() override { setenv("MODTEST_MARK", (dir_ / "marks").c_str(), 1); }
  void TearDown() override { unsetenv("MODTEST_MARK"); }
  std::string Marks() { return testsupport::ReadText(dir_ / "marks"); }
  bool Loaded(const char* name) {
    void* h = dlopen((kDir + "/" + name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  }
  testsupport::TempDir dir_;
};

TEST_F(Modules, WindowsNamesFindTheSharedObject) {
  for (const char* name : {"MODTEST_A.DLL", "modtest_a.dll", "ModTest_A", "modtest_a.so"}) {
    HMODULE m = LoadLibraryA((kDir + "\\" + name).c_str());
    ASSERT_NE(m, nullptr) << name;
    using Answer = int (*)();
    auto answer = platform::GetProc<Answer>(m, "ModTestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(FreeLibrary(m));
    // The file it took, by the same naming; none for a name not there.
    EXPECT_EQ(platform::ModuleFilePath((kDir + "\\" + name).c_str()), kDir + "/modtest_a.so") << name;
  }
  EXPECT_EQ(platform::ModuleFilePath((kDir + "/MODTEST_NONE.DLL").c_str()), "");
}

TEST_F(Modules, MissingThingsFailCleanly) {
  EXPECT_EQ(LoadLibraryA((kDir + "/nothere.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(LoadLibraryA("nothere_at_all.dll"), nullptr);

  HMODULE m = LoadLibraryA((kDir + "/modtest_a.dll").c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetProcAddress(m, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // An export of a library the module uses is not the module's own.
  EXPECT_EQ(GetProcAddress(m, "LoadLibraryA"), nullptr);
  EXPECT_EQ(GetProcAddress(m, nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(m, "ModTestHidden"), nullptr);  // not exported
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "ModTestAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_FALSE(FreeLibrary(m));  // already released
}

TEST_F(Modules, ReferenceCountsAndDetach) {
  HMODULE a = LoadLibraryA((kDir + "/modtest_a.dll").c_str());
  HMODULE b = LoadLibraryA((kDir + "/MODTEST_A.DLL").c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // a second load shares the module
  EXPECT_EQ(Marks(), "attach;");
  EXPECT_EQ(GetModuleHandleA("modtest_a.dll"), a);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(Loaded("modtest_a.so"));
  EXPECT_EQ(Marks(), "attach;");
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(Marks(), "attach;detach;");
  EXPECT_FALSE(Loaded("modtest_a.so"));
  EXPECT_EQ(GetModuleHandleA("modtest_a.dll"), nullptr);
}

TEST_F(Modules, ALibraryCanRefuseToLoad) {
  EXPECT_EQ(LoadLibraryA((kDir + "/modtest_refuse.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_FALSE(Loaded("modtest_refuse.so"));
}

TEST_F(Modules, FileNames) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
  EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
  ASSERT_NE(GetModuleHandleA(nullptr), nullptr);
  ASSERT_GT(GetModuleFileNameA(GetModuleHandleA(nullptr), path, sizeof path), 0u);
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");

  HMODULE m = LoadLibraryA((kDir + "/modtest_a.dll").c_str());
  ASSERT_NE(m, nullptr);
  ASSERT_GT(GetModuleFileNameA(m, path, sizeof path), 0u);
  EXPECT_EQ(std::string(path), std::filesystem::canonical(kDir + "/modtest_a.so").string());
  // The library finds its own path.
  auto self = platform::GetProc<const char* (*)()>(m, "ModTestSelfPath");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(std::string(self()), std::string(path));
  // What it found for itself while it was loading is the handle it was loaded as.
  auto atLoad = platform::GetProc<HMODULE (*)()>(m, "ModTestHandleAtLoad");
  ASSERT_NE(atLoad, nullptr);
  EXPECT_EQ(atLoad(), m);
  // A short buffer gets a cut, terminated path.
  char small[8];
  EXPECT_EQ(GetModuleFileNameA(m, small, sizeof small), 8u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), std::string(path).substr(0, 7));
  FreeLibrary(m);
}

// A bare name is searched in the caller's own folder, the program's, the system
// and Windows folders, and only then in the current folder; the names of the
// suite's own libraries never in the current folder, which whoever starts a
// program can fill.
class ModuleSearch : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    saved_ = std::filesystem::current_path();
    std::filesystem::create_directories(Path("windows/system32"));
    std::filesystem::create_directories(Path("cwd"));
    std::filesystem::current_path(Path("cwd"));
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    TempRoot::TearDown();
  }
  void Plant(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(Path(folder));
    std::filesystem::copy_file(kDir + "/modtest_a.so", Path(folder + "/" + name));
  }
  std::string PathOf(HMODULE m) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(m, path, sizeof path);
    return path;
  }
  std::filesystem::path saved_;
};

TEST_F(ModuleSearch, TheCurrentFolderComesLastAndNeverForTheSuitesLibraries) {
  for (const char* suite : {"dakrove.so", "VOK.so", "hinplox.so", "MARPLOX.so", "glimbar.so"}) Plant("cwd", suite);
  for (const char* name : {"dakrove.dll", "vok", "HINPLOX.DLL", "marplox.dll", "Glimbar.dll"})
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
  // Any other name is still found there, last.
  Plant("cwd", "planted.so");
  HMODULE planted = LoadLibraryA("planted.dll");
  ASSERT_NE(planted, nullptr);
  EXPECT_EQ(PathOf(planted), std::filesystem::canonical(Path("cwd/planted.so")).string());
  FreeLibrary(planted);
  // The system folder comes before the current folder.
  Plant("cwd", "twice.so");
  Plant("windows/system32", "twice.so");
  HMODULE twice = LoadLibraryA("twice.dll");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(PathOf(twice), std::filesystem::canonical(Path("windows/system32/twice.so")).string());
  FreeLibrary(twice);
}

TEST_F(ModuleSearch, TheCallersOwnFolderComesFirst) {
  // The folder's name holds a dot: the file name still gets its ".so".
  Plant("lib.d", "caller.so");
  Plant("lib.d", "callee.so");
  Plant("windows/system32", "callee.so");
  HMODULE caller = LoadLibraryA(Path("lib.d/caller").c_str());
  ASSERT_NE(caller, nullptr);
  auto load = platform::GetProc<HMODULE (*)(const char*)>(caller, "ModTestLoad");
  ASSERT_NE(load, nullptr);
  HMODULE callee = load("callee.dll");
  ASSERT_NE(callee, nullptr);
  EXPECT_EQ(PathOf(callee), std::filesystem::canonical(Path("lib.d/callee.so")).string());
  FreeLibrary(callee);
  FreeLibrary(caller);
}

}  // namespace
