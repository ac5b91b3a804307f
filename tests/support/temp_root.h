// Test fixtures: a temporary folder, and a temporary machine root ($TARVO_ROOT)
// with its Windows folder, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testsupport {

// Where a test's files may live in memory: /dev/shm where the machine has it
// as a memory file system that programs may run from, with room to spare;
// otherwise the temporary folder. Programs that write each file with an
// fsync (the installation tools' settings, lists and registry) wait for a
// busy disk there, which a test's files need not.
inline std::string MemoryTempFolder() {
  struct statfs fs {};
  struct statvfs vfs {};
  constexpr long kMemoryFileSystem = 0x01021994;  // TMPFS_MAGIC
  if (statfs("/dev/shm", &fs) == 0 && fs.f_type == kMemoryFileSystem && statvfs("/dev/shm", &vfs) == 0 &&
      !(vfs.f_flag & ST_NOEXEC) && static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize > (2ull << 30))
    return "/dev/shm";
  return std::filesystem::temp_directory_path().string();
}

class TempDir {
 public:
  explicit TempDir(const std::string& folder = std::filesystem::temp_directory_path().string()) {
    std::string pattern = (std::filesystem::path(folder) / "vorpel-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets TARVO_ROOT to a fresh folder holding windows/ for the life of the fixture
// (in the temporary folder, or in the folder given).
class TempRoot : public ::testing::Test {
 protected:
  TempRoot() = default;
  explicit TempRoot(const std::string& folder) : dir_(folder) {}
  void SetUp() override {
    const char* old = getenv("TARVO_ROOT");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    std::filesystem::create_directories(dir_.path() + "/windows");
    setenv("TARVO_ROOT", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("TARVO_ROOT", old_.c_str(), 1);
    else
      unsetenv("TARVO_ROOT");
  }
  std::string Root() const { return dir_.path(); }
  std::string Path(const std::string& name) const { return dir_ / name; }

  TempDir dir_;

 private:
  bool hadOld_ = false;
  std::string old_;
};

// Copies a folder tree (real copies: a test may change what it copied). A
// symbolic link becomes a link to what it points at, so that a relative link
// still reaches its file from the copy.
inline void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::path target = to / entry.path().filename();
    if (entry.is_symlink()) {
      std::error_code ec;
      fs::path real = fs::canonical(entry.path(), ec);
      if (!ec) fs::create_symlink(real, target);
    } else if (entry.is_directory()) {
      CopyTree(entry.path(), target);
    } else if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), target);
    }
  }
}

#ifdef VORPEL_STAGE_DIR
// A copy of the staged suite in folder/suite, for a test that changes its files.
inline std::string CopyStagedSuite(const std::string& folder) {
  std::string suite = folder + "/suite";
  CopyTree(std::string(VORPEL_STAGE_DIR) + "/suite", suite);
  return suite + "/";
}
#endif

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Read in one pass of the stream's buffer: the test sources are not
// optimized, and a character at a time costs more than most tests.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
