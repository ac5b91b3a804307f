// Test support for vok: its exports bound by name from a loaded copy, and a
// fixture folder holding a copy of vok with fake vendors and a "vok.ini" of
// the test's choosing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app_lsm.h"
#include "platform/module.h"
#include "recording_log.h"
#include "temp_root.h"

namespace voktest {

namespace fs = std::filesystem;

struct VokApi {
  HMODULE module = nullptr;
  GetAppLSMExLogProc GetAppLSMExLog = nullptr;
  GetAppLSMExProc GetAppLSMEx = nullptr;
  GetAppLSMLogProc GetAppLSMLog = nullptr;
  GetAppLSMProc GetAppLSM = nullptr;
  GetAppLSMLogOnlyQelProc GetAppLSMLogOnlyQel = nullptr;
  GetAppLSMOnlyQelProc GetAppLSMOnlyQel = nullptr;
  GetAppLSMOMLogProc GetAppLSMOMLog = nullptr;
  GetAppLSMOMProc GetAppLSMOM = nullptr;
  FreeAppLSMProc FreeAppLSM = nullptr;
  GetLanguageIDProc GetLanguageID = nullptr;
  GetLanguageNameProc GetLanguageName = nullptr;

  bool Load(const std::string& path) {
    module = LoadLibraryA(path.c_str());
    if (!module) return false;
    using platform::GetProc;
    GetAppLSMExLog = GetProc<GetAppLSMExLogProc>(module, "GetAppLSMExLog");
    GetAppLSMEx = GetProc<GetAppLSMExProc>(module, "GetAppLSMEx");
    GetAppLSMLog = GetProc<GetAppLSMLogProc>(module, "GetAppLSMLog");
    GetAppLSM = GetProc<GetAppLSMProc>(module, "GetAppLSM");
    GetAppLSMLogOnlyQel = GetProc<GetAppLSMLogOnlyQelProc>(module, "GetAppLSMLogOnlyQel");
    GetAppLSMOnlyQel = GetProc<GetAppLSMOnlyQelProc>(module, "GetAppLSMOnlyQel");
    GetAppLSMOMLog = GetProc<GetAppLSMOMLogProc>(module, "GetAppLSMOMLog");
    GetAppLSMOM = GetProc<GetAppLSMOMProc>(module, "GetAppLSMOM");
    FreeAppLSM = GetProc<FreeAppLSMProc>(module, "FreeAppLSM");
    GetLanguageID = GetProc<GetLanguageIDProc>(module, "GetLanguageID");
    GetLanguageName = GetProc<GetLanguageNameProc>(module, "GetLanguageName");
    return GetAppLSMExLog && GetAppLSMEx && GetAppLSMLog && GetAppLSM && GetAppLSMLogOnlyQel && GetAppLSMOnlyQel &&
           GetAppLSMOMLog && GetAppLSMOM && FreeAppLSM && GetLanguageID && GetLanguageName;
  }
  void Unload() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
};

// What follows `text` in every log line that holds it, in log order.
inline std::vector<std::string> LinesWith(const testsupport::RecordingLog& log, const std::string& text) {
  std::vector<std::string> out;
  for (const auto& line : log.lines)
    if (line.find(text) != std::string::npos) out.push_back(line.substr(line.find(text) + text.size()));
  return out;
}

// suite/ in a temporary root: vok, fake vendors named by the test, "vok.ini".
class VokFolder : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(Suite());
    fs::copy_file(VOK_SO, Suite() + "vok.so");
  }
  void TearDown() override {
    if (manager_) api_.FreeAppLSM(manager_);
    api_.Unload();
    TempRoot::TearDown();
  }

  std::string Suite() const { return Path("suite/"); }

  // A fake vendor "<name>.so" with its settings (lines of section [FAKE]).
  void Vendor(const std::string& name, const std::string& settings, bool partial = false) {
    if (!fs::exists(Suite() + name + ".so"))
      fs::copy_file(partial ? FAKE_PARTIAL_VENDOR : FAKE_VENDOR, Suite() + name + ".so");
    Settings(name, settings);
  }
  // New settings for a vendor; a loaded vendor reads them for its next object.
  void Settings(const std::string& name, const std::string& settings) {
    testsupport::WriteText(Suite() + name + ".ini", "[FAKE]\n" + settings + "\n");
  }
  // "vok.ini" with the keys V0, V1, ... set to the values given.
  void List(const std::vector<std::string>& values) {
    std::string text = "[VOK]\n";
    for (size_t i = 0; i < values.size(); ++i) text += "V" + std::to_string(i) + "=" + values[i] + "\n";
    testsupport::WriteText(Suite() + "vok.ini", text);
  }
  // An Indian vendor "ind" serving Hindi and Bengali, and an English one "eng".
  void TwoVendors() {
    Vendor("ind", "scripts=2,3\nlanguages=1,3\nmark=I\nfonts=HinFont,BenFont");
    Vendor("eng", "scripts=0\nlanguages=0\nmark=E\nfonts=Arial\nspell=1");
    List({"ind", "absent1", "absent2", "eng"});
  }
  void LoadVok() {
    if (!api_.module) {
      ASSERT_TRUE(api_.Load(Suite() + "VOK.DLL"));
    }
  }
  CAppLSM* Make(int language, int preferred = 0) {
    LoadVok();
    manager_ = api_.GetAppLSMExLog(&log_, language, preferred);
    return manager_;
  }
  void Free() {
    api_.FreeAppLSM(manager_);
    manager_ = nullptr;
  }
  std::vector<std::string> Trace() const {
    std::ifstream in(Suite() + "trace.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> TraceWith(const std::string& text) const {
    std::vector<std::string> out;
    for (const auto& line : Trace())
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }

  VokApi api_;
  CAppLSM* manager_ = nullptr;
  testsupport::RecordingLog log_;
};

}  // namespace voktest
