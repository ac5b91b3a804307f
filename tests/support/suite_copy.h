// A copy of the staged suite in a test's own folder, with some of its files
// damaged. Libraries that find their data beside themselves (vok its vendors,
// tarvo its language folders) are copied, since the loader names a library by
// its real path; everything else is linked to the staged file.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "temp_root.h"

namespace testsupport {

// Makes `folder` a copy of the staged suite in which every file named in
// `damaged` (a path inside the suite) holds `contents` in place of its own.
inline void MakeSuiteCopy(const std::string& folder, const std::set<std::string>& damaged,
                          const std::string& contents = "damaged") {
  namespace fs = std::filesystem;
  const fs::path suite = fs::path(VORPEL_STAGE_DIR) / "suite";
  const std::set<std::string> copied = {"vok.so", "tarvo.so"};
  for (const auto& entry : fs::recursive_directory_iterator(suite)) {
    const fs::path relative = fs::relative(entry.path(), suite);
    const fs::path target = fs::path(folder) / relative;
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else if (damaged.count(relative.generic_string())) {
      WriteText(target.string(), contents);
    } else if (copied.count(relative.generic_string())) {
      fs::copy_file(entry.path(), target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

// Makes `folder` a copy of the staged suite with the one file `damaged`
// zero-filled at its own size, and points the engine of the machine whose
// installation ini is `tarvoregIni` at it (the keystroke engine stays the
// staged one).
inline void UseSuiteWithZeroFilledFile(const std::string& folder, const std::string& damaged,
                                       const std::string& tarvoregIni) {
  const std::string intact = ReadText(std::string(VORPEL_STAGE_DIR "/suite/") + damaged);
  MakeSuiteCopy(folder, {damaged}, std::string(intact.size(), '\0'));
  WriteText(tarvoregIni, "[VOK]\r\nvok.dll=" + folder + "/\r\n[DAKROVE]\r\ndakrove.dll=" VORPEL_STAGE_DIR
                         "/suite/\r\n[Paths]\r\nLogs=\r\n");
}

}  // namespace testsupport
