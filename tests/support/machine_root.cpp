// Every test runs on its own copy of the staged machine root: the Windows
// folder with the installation ini pair, the fonts and the system folder, in a
// temporary folder that $TARVO_ROOT names. So what a test installs or writes
// (fonts, registry values, shared sections) lands there, the staged tree stays
// as the build laid it, and the next test (CTest runs a program's tests of one
// suite in one process) starts from the staged root again. A fixture may still
// set its own root; a root given from outside is used as it is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

class IsolatedMachineRoot : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* given = getenv("TARVO_ROOT");
    if (given && *given) return;
    std::string pattern = (fs::temp_directory_path() / "vorpel-root-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    Fill();
    setenv("TARVO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    if (root_.empty()) return;
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The copy the last test left is replaced by a fresh one; the first test
  // has the one SetUp made.
  void Renew() {
    if (root_.empty()) return;
    if (used_) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(root_, ec)) fs::remove_all(entry.path(), ec);
      Fill();
      setenv("TARVO_ROOT", root_.c_str(), 1);
    }
    used_ = true;
  }

 private:
  void Fill() {
    fs::path staged = fs::path(VORPEL_STAGE_DIR) / "root" / "windows";
    std::error_code ec;
    if (fs::is_directory(staged, ec))
      testsupport::CopyTree(staged, root_ / "windows");
    else
      fs::create_directories(root_ / "windows");
  }

  fs::path root_;
  bool used_ = false;
};

// Gives each test a fresh root before its fixture is set up.
class FreshRootForEachTest : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshRootForEachTest(IsolatedMachineRoot* root) : root_(root) {}
  void OnTestStart(const ::testing::TestInfo&) override { root_->Renew(); }

 private:
  IsolatedMachineRoot* root_;
};

const bool kRegistered = [] {
  auto* root = new IsolatedMachineRoot;  // owned by GoogleTest, as is the listener
  ::testing::AddGlobalTestEnvironment(root);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRootForEachTest(root));
  return true;
}();

}  // namespace
