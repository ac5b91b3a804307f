// The machine root the tutor's tests run on: the installation ini pair points
// at the staged suite, the keystroke engine is where an installation puts it for
// programs that declare it by bare name, and the tutor folder has its user
// folders.
#pragma once

#include <filesystem>
#include <string>

#include "frm_typing.h"
#include "mod_tn99_pic.h"
#include "temp_root.h"

namespace vorpel::tutortest {

inline void PrepareTutorRoot(const std::string& windows, const std::string& tutor) {
  namespace fs = std::filesystem;
  std::string suite = std::string(VORPEL_STAGE_DIR) + "/suite/";
  testsupport::WriteText(windows + "/tarvoreg.ini", "[VOK]\r\nvok.dll=" + suite + "\r\n[DAKROVE]\r\ndakrove.dll=" +
                                                        suite + "\r\n[Paths]\r\nLogs=\r\n");
  fs::create_directories(windows + "/system32");
  fs::create_symlink(suite + "dakrove.so", windows + "/system32/dakrove.so");
  fs::create_directories(tutor + "/User/Hindi");
  fs::create_directories(tutor + "/User/English");
}

// What the tutor keeps of the engine for the rest of its run (the typing
// screen's reader of the keyboard, the key practice's cut of the Inscript
// text), let go at a test's end: the next test's root may name another suite,
// or the same suite with its files set right.
inline void ForgetEngineReadings() {
  TheTyping().ForgetKeyboardLetters();
  modTn99Pic::ForgetTextCut();
}

}  // namespace vorpel::tutortest
