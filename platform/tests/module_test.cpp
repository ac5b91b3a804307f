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
  }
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
  // A short buffer gets a cut, terminated path.
  char small[8];
  EXPECT_EQ(GetModuleFileNameA(m, small, sizeof small), 8u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), std::string(path).substr(0, 7));
  FreeLibrary(m);
}

}  // namespace
