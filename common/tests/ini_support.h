// Fixtures for the ini-pair, log and enciphered-file tests.
#pragma once

#include <cctype>
#include <filesystem>
#include <string>

#include "bytes.h"
#include "temp_root.h"

namespace testsupport {

// A machine root with its own temporary folder, so that tests can see every
// temporary file the code leaves behind.
class IniRoot : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    std::filesystem::create_directories(Path("tmp"));
    const char* old = getenv("TMPDIR");
    oldTmp_ = old ? old : "";
    hadTmp_ = old != nullptr;
    setenv("TMPDIR", Path("tmp").c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    TempRoot::TearDown();
  }
  std::string Windows(const std::string& name) const { return Path("windows/" + name); }
  size_t TempFiles() const {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(Path("tmp"))) n += e.is_regular_file();
    return n;
  }

 private:
  std::string oldTmp_;
  bool hadTmp_ = false;
};


}  // namespace testsupport
