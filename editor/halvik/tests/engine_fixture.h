// The engine's text object on the staged script engine (vok with Hindi and
// English) and a fixed-metric view, its filters taken as bound.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devanagari.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "fixed_view.h"
#include "halv_text_impl.h"
#include "platform/module.h"
#include "temp_root.h"

namespace halviktest {

using testsupport::ToIscii;

// The text object with its import and export manager taken as bound.
class BoundText : public HalvText {
 protected:
  int BindFilters() override { return 1; }
};

// One Hindi manager for the whole test program: starting the script engine is
// the slow part.
class ScriptEngine {
 public:
  static CAppLSM* Manager() {
    static ScriptEngine engine;
    return engine.manager_;
  }

 private:
  // Started in a root of its own; the test's root is put back afterwards.
  ScriptEngine() {
    const char* old = getenv("TARVO_ROOT");
    const std::string previous = old ? old : "";
    setenv("TARVO_ROOT", root_.path().c_str(), 1);
    Start();
    if (old)
      setenv("TARVO_ROOT", previous.c_str(), 1);
    else
      unsetenv("TARVO_ROOT");
  }
  void Start() {
    module_ = LoadLibraryA((std::string(VORPEL_STAGE_DIR) + "/suite/vok.dll").c_str());
    if (!module_) return;
    auto make = platform::GetProc<GetAppLSMExLogProc>(module_, "GetAppLSMExLog");
    free_ = platform::GetProc<FreeAppLSMProc>(module_, "FreeAppLSM");
    if (make) manager_ = make(nullptr, kLangHindi, 0);
  }
  ~ScriptEngine() {
    if (manager_ && free_) free_(manager_);
    if (module_) FreeLibrary(module_);
  }
  testsupport::TempDir root_;
  HMODULE module_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* manager_ = nullptr;
};

// A piece of text and its language.
using Piece = std::pair<std::string, int>;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = ScriptEngine::Manager();
    ASSERT_NE(manager_, nullptr) << "the staged script engine does not start";
    Start();
  }
  // A new document in a fresh text object.
  void Start() {
    text_ = std::make_unique<BoundText>();
    view_.sel[0] = view_.sel[1] = 0;
    ASSERT_TRUE(text_->Init(kLangHindi, nullptr, &view_, manager_, view_.sel));
    text_->SetViewVersion(2);
  }

  // Inserts the pieces at the caret, each in its language; "\n" breaks the
  // paragraph.
  void Put(const std::vector<Piece>& pieces) {
    for (const auto& [bytes, lang] : pieces) {
      size_t from = 0;
      while (from <= bytes.size()) {
        size_t nl = bytes.find('\n', from);
        std::string part = bytes.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!part.empty()) {
          text_->SetLanguage(lang);
          int count = 0;
          text_->InsertChars(&view_, view_.sel, part.data(), static_cast<int>(part.size()), &count);
        }
        if (nl == std::string::npos) break;
        int count = 0;
        text_->SetLanguage(lang);
        text_->InsertNewPara(&view_, view_.sel, &count);
        from = nl + 1;
      }
    }
    view_.sel[0] = view_.sel[1];
  }

  std::string Text() const { return std::string(text_->Text()); }

  // The starts of the lines of the paragraph holding pos, laid out first.
  // Every line of the paragraph holding pos: what is not laid out yet is laid
  // out now.
  std::vector<int> LineStarts(int pos) {
    text_->LayOutThrough(pos, HalvText::kWholeParagraph);
    ParaRec& p = text_->Paras().Para(text_->Paras().FindParagraph(pos));
    std::vector<int> starts;
    for (size_t i = 0; i + 1 < p.lines.size(); ++i) starts.push_back(p.lines[i].start);
    return starts;
  }
  const LineRec& Line(int pos, int i) {
    text_->LayOutThrough(pos, HalvText::kWholeParagraph);
    return text_->Paras().Para(text_->Paras().FindParagraph(pos)).lines.at(i);
  }

  // The runs as {start, language}, the sentinel included.
  std::vector<std::pair<int, int>> Runs() {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < text_->Runs().Count(); ++i) out.emplace_back(text_->Runs().Run(i).start, text_->Runs().Run(i).language);
    return out;
  }

  CAppLSM* manager_ = nullptr;
  FixedView view_;
  std::unique_ptr<BoundText> text_;
};

}  // namespace halviktest
