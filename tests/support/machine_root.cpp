// Every test program runs on its own copy of the staged machine root: the
// Windows folder with the installation ini pair, the fonts and the system
// folder, in a temporary folder that $TARVO_ROOT names. So what a test run
// installs or writes (fonts, registry values, shared sections) lands there and
// the staged tree stays as the build laid it. A fixture may still set its own
// root; a root given from outside is used as it is.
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
    fs::path staged = fs::path(VORPEL_STAGE_DIR) / "root" / "windows";
    std::error_code ec;
    if (fs::is_directory(staged, ec))
      testsupport::CopyTree(staged, root_ / "windows");
    else
      fs::create_directories(root_ / "windows");
    setenv("TARVO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    if (root_.empty()) return;
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new IsolatedMachineRoot);

}  // namespace
