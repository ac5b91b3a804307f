// A copy of Ostel in a temporary suite folder of its own, with its data folder
// eng/ holding the shipped Qwerty layout and a test "lsm.ini".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ini_file.h"
#include "engine/vendor.h"
#include "platform/module.h"
#include "recording_log.h"
#include "temp_root.h"

namespace ostel_test {

namespace fs = std::filesystem;

// The staged data folder, as the build ships it.
inline std::string StagedData(const std::string& name) { return std::string(VORPEL_STAGE_DIR) + "/suite/eng/" + name; }

class Ostel : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(Path("suite/eng"));
    fs::copy_file(OSTEL_SO, Path("suite/ostel.so"));
    fs::copy_file(StagedData("enqwk.bin"), Path("suite/eng/enqwk.bin"));
    Lsm("[FONTINFO]\r\ndefaultfont=Arial\r\ndefaultuifont=MS Sans Serif\r\n"
        "excludefont1=HINtarv0\r\nexcludefont2=HIN1tarv0\r\n");
  }
  void TearDown() override {
    if (ostel_) FreeLibrary(ostel_);
    TempRoot::TearDown();
  }
  void Lsm(const std::string& body) {
    testsupport::WriteText(Path("suite/eng/lsm.ini"), std::string(kIniMarker) + "\r\n" + body);
  }
  // Loaded under the system's name for it.
  void Load() {
    ostel_ = LoadLibraryA(Path("suite/OSTEL.DLL").c_str());
    ASSERT_NE(ostel_, nullptr);
  }
  template <class F>
  F Proc(const char* name) {
    if (!ostel_) Load();
    F f = platform::GetProc<F>(ostel_, name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }

  HMODULE ostel_ = nullptr;
  testsupport::RecordingLog log_;
};

}  // namespace ostel_test
