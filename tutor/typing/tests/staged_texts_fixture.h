// A test of the staged lesson texts read through the program's own loaders:
// a machine root of the test's own whose program folder holds the staged
// texts (read only), and a form of the test's (Box) whose box they are loaded
// into.
#pragma once

#include <filesystem>
#include <string>

#include <platform/forms/form.h>

#include "program_state.h"
#include "temp_root.h"

namespace vorpel {

template <class Box>
class StagedTexts : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ResetProgramState();
    platform::forms::App().Reset();
    std::filesystem::create_directories(Path("tutor"));
    std::filesystem::create_directory_symlink(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt", Path("tutor/Txt"));
    App().AppFolder = Path("tutor");
  }
  void TearDown() override {
    box_.Unload();
    platform::forms::App().Reset();
    ResetProgramState();
    TempRoot::TearDown();
  }
  Box box_;
};

}  // namespace vorpel
