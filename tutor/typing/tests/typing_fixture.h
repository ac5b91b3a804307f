// The typing screen over a fresh machine root with the staged keystroke
// engine, driven by a script on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dakrove_routines.h"
#include "frm_report.h"
#include "frm_typing.h"
#include "frm_tutor.h"
#include "msg_box.h"
#include "platform/module.h"
#include "program_state.h"
#include "stand_ins.h"
#include "temp_root.h"
#include "tutor_root.h"

namespace vorpel {

namespace forms = platform::forms;

// A shipped lesson text (or its keys) below the tutor's data folder, its
// lines joined as the lesson loader joins them.
inline std::string ReadShippedText(const std::string& relative) {
  std::ifstream in(std::string(TUTOR_DATA) + "/" + relative, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string lines;
  for (char ch : all.str())
    if (ch != '\r' && ch != '\n') lines += ch;
  return lines;
}

// The texts the lesson plan writes for a course (its name in the plan:
// Inscript, Typewriter, English ...), of a kind (words, joined ...; every kind
// where none is given), in the plan's order, as "folder/file" below Txt/,
// each with its exercise code.
inline std::vector<std::pair<std::string, std::string>> PlannedTextCodes(const std::string& course,
                                                                         const std::string& kind = "") {
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::vector<std::pair<std::string, std::string>> files;
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, name, file, code, itsKind;
    if (fields >> tag >> name >> file >> code >> itsKind && tag == "text" && name == course && (kind.empty() || itsKind == kind))
      files.emplace_back(file, code);
  }
  return files;
}
// The same, the files alone.
inline std::vector<std::string> PlannedTexts(const std::string& course, const std::string& kind = "") {
  std::vector<std::string> files;
  for (auto& [file, code] : PlannedTextCodes(course, kind)) files.push_back(std::move(file));
  return files;
}

// A text typed key by key on the typing screen, and then one key more.
struct TypedRun {
  int errors = -1, endedAt = -1;  // after the text's keys; the key the template's end was reached at
  int firstWrongKey = -1;         // the first key after which an error counted
  int templateAt = -1, typedUnits = -1;
  std::string typed;
  bool completed = false;  // the key after them completed the run
  bool loaded = true;      // the screen after it was answered
};

class TypingTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    tutortest::PrepareTutorRoot(Path("windows"), Path("tutor"));
    ResetProgramState();
    App().AppFolder = Path("tutor");
    App().UserFilePath = Path("tutor/User/Hindi/user");
    forms::App().Reset();
    forms::App().SetInput(&script);
    HoldEngineLibraries();
  }
  void TearDown() override {
    for (forms::Form* f : TutorForms()) f->Unload();
    forms::App().Reset();
    tutortest::ForgetEngineReadings();
    dakrove::UninitDakrove();
    dakrove::Release();
    // Given back last: the libraries' own ends (the fonts the script engine
    // added taken away) come with the test's end.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) FreeLibrary(*it);
    held_.clear();
    ResetProgramState();
    TempRoot::TearDown();
  }
  // The staged engine's libraries, held from the test's start to its end.
  // The typing screen gives the engine back at every close and binds it again
  // at the next open, as the tutor does, and that binding still makes its
  // manager and languages afresh; with the libraries held it finds them
  // loaded, so a test of many runs does not map, relocate and read the
  // libraries' own rule files again for every run. A test that binds another
  // suite's copy loads that copy by its own path.
  void HoldEngineLibraries() {
    const std::string suite = std::string(VORPEL_STAGE_DIR) + "/suite/";
    for (const char* name : {"vok.so", "tarvo.so", "ostel.so", "glimbar.so", "qel/brenvol.so", "qel/Hindi/hinplox.so"})
      if (HMODULE module = LoadLibraryA((suite + name).c_str())) held_.push_back(module);
  }
  // Opens a run as the lesson menus do: the template filled line by line,
  // the typing box emptied, the minutes set (before the text for a test, as
  // the test options screen does), the screen shown modally.
  void Open(const std::string& text, int16_t minutes = 0) {
    FrmTyping& t = TheTyping();
    if (minutes > 0) App().TestMinutes = minutes;
    t.TxTemplate.SelText(text);
    t.TxEditor.Text("");
    App().TestMinutes = minutes;
    t.Show(forms::vbModal);
  }
  // Types the keys on the shown screen of the text, then a key more, which
  // must complete the run: its notice and report are answered.
  TypedRun TypeText(const std::string& text, const std::string& keys) {
    TypedRun r;
    forms::Script run;
    forms::App().SetInput(&run);
    for (size_t i = 0; i < keys.size(); ++i)
      run.Type(std::string(1, keys[i])).Do([&, i] {
        if (r.endedAt < 0 && typing.TxTemplate.SelStart() >= static_cast<int>(text.size())) r.endedAt = static_cast<int>(i);
        if (r.firstWrongKey < 0 && App().ErrorUnits > 0) r.firstWrongKey = static_cast<int>(i);
      });
    run.Do([&] {
      r.errors = App().ErrorUnits;
      r.templateAt = typing.TxTemplate.SelStart();
      r.typed = typing.TxEditor.Text();
      r.typedUnits = App().TypedUnits;
    });
    run.Type("x").Do([&] {
      r.completed = TheMsgBox().Visible();
      if (r.completed) TheMsgBox().CmdRespond(0).Press();
    });
    run.Do([&] {
      if (TheReport().Visible()) TheReport().cmdOk.Press();
    });
    run.Do([&] {
      if (typing.IsLoaded()) typing.Unload();
    });
    Open(text);
    forms::App().SetInput(&script);
    r.loaded = typing.IsLoaded();
    return r;
  }
  // Presses OK on whatever message box shows now and records its English text.
  void AnswerBox(std::string* text = nullptr) {
    script.Do([text] {
      if (text) *text = TheMsgBox().Visible() ? TheMsgBox().LblMsg.ToolTipText() : "(no box)";
      if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
    });
  }
  FrmTyping& typing = TheTyping();
  forms::Script script;
  std::vector<HMODULE> held_;
};

}  // namespace vorpel
