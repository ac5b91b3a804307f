// The editor engine's layout of 1 MB of mixed Hindi and English text, of 1 MB
// without a blank (a pasted URL or base64 block, unspaced Hindi) and of 1 MB of
// 200-byte words; the import of a 1 MB web page without a blank through the
// staged engine and filters; and one key typed in the middle of the mixed text: our incremental re-layout of the line beside
// what an editor without it does, re-laying the whole paragraph or the whole
// document, on the same document in one run.
//
//   build-dir/bench/halvik_bench
//
// It measures with a fixed-metric view (every glyph byte 100 world units) so
// that the figures are the engine's own, through the staged script engine.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "fixed_view.h"
#include "halv_text_impl.h"
#include "platform/module.h"
#include "editor/halv_text.h"

namespace {

class BoundText : public HalvText {
 protected:
  int BindFilters() override { return 1; }
};

class Document {
 public:
  // The text as one paragraph of `unit` repeated in `language`, when given;
  // else the mixed paragraphs.
  explicit Document(const std::string& unit = {}, int language = 0) {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvik-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("TARVO_ROOT", root_.c_str(), 1);
    module_ = LoadLibraryA((std::string(VORPEL_STAGE_DIR) + "/suite/vok.dll").c_str());
    if (!module_) return;
    auto make = platform::GetProc<GetAppLSMExLogProc>(module_, "GetAppLSMExLog");
    free_ = platform::GetProc<FreeAppLSMProc>(module_, "FreeAppLSM");
    manager_ = make ? make(nullptr, kLangHindi, 0) : nullptr;
    if (!manager_ || !text_.Init(kLangHindi, nullptr, &view_, manager_, view_.sel)) return;
    text_.SetViewVersion(2);
    view_.client = CWPRect(0, 0, 7200, 5760);  // five inches by four at 1440 units an inch
    // Paragraphs of about 1 KB: Hindi and English words in turn.
    static const char* const kHindi[] = {"\xB3\xCC\xD1 ", "\xCF\xDA\xCC ", "\xB3\xE8\xD6\xDA ", "\xC2\xDB\xD4\xE8\xCF "};
    static const char* const kEnglish[] = {"typing ", "tutor ", "keyboard ", "editor "};
    int count = 0;
    if (!unit.empty()) {
      std::string text;
      while (text.size() < (1u << 20)) text += unit;
      text_.SetLanguage(language);
      text_.InsertChars(&view_, view_.sel, text.data(), static_cast<int>(text.size()), &count);
      text_.FormatAll(0);
      return;
    }
    for (int i = 0; text_.GetLength() < (1 << 20); ++i) {
      const bool hindi = (i / 3) % 2 == 0;
      const char* word = hindi ? kHindi[i % 4] : kEnglish[i % 4];
      text_.SetLanguage(hindi ? kLangHindi : kLangEnglish);
      text_.InsertChars(&view_, view_.sel, word, static_cast<int>(std::char_traits<char>::length(word)), &count);
      if (i % 150 == 149) text_.InsertNewPara(&view_, view_.sel, &count);
    }
    text_.FormatAll(0);
    // A place inside a word, not the first of its line, in the middle.
    middle_ = text_.GetLength() / 2;
    while (text_.Text()[middle_] == ' ' || text_.Text()[middle_ - 1] == ' ' || text_.Text()[middle_] == '\n') ++middle_;
    middle_ += 1;
  }
  ~Document() {
    if (manager_) free_(manager_);
    if (module_) FreeLibrary(module_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  bool ok() { return manager_ != nullptr && text_.GetLength() > 1; }

  // One key typed at the middle, then taken out again outside the timing.
  void Type(benchmark::State& state, int relayout) {
    for (auto _ : state) {
      int count = 0;
      view_.sel[0] = view_.sel[1] = middle_;
      text_.InsertChars(&view_, view_.sel, "x", 1, &count);
      int first = 0, last = 0;
      if (relayout == 0) {
        text_.FormatParagraph(middle_, true, 1, first, last);
      } else if (relayout == 1) {
        ParaRec& p = text_.Paras().Para(text_.Paras().FindParagraph(middle_));
        p.lines.clear();
        text_.FormatParagraph(middle_, false, 0, first, last);
      } else {
        text_.FormatAll(0);
      }
      benchmark::DoNotOptimize(last);
      state.PauseTiming();
      text_.DeleteCharacters(middle_, 1);
      text_.FormatParagraph(middle_, false, -1, first, last);
      state.ResumeTiming();
    }
  }

  // One key typed through the Hindi Inscript keyboard as the window's
  // character message gives it, with the repaint, caret and scroll bar that
  // follow; Backspace takes it out again outside the timing.
  void TypeThroughKeyboard(benchmark::State& state) {
    view_.keyboard = manager_->GetKeyboardID(kLangHindi, "Inscript");
    text_.Reformat(&view_);
    for (auto _ : state) {
      view_.sel[0] = view_.sel[1] = middle_;
      benchmark::DoNotOptimize(text_.OnChar(&view_, 'k', 1, 0x25, 0));
      state.PauseTiming();
      text_.OnBackspace(&view_, 1);
      view_.Reset();
      state.ResumeTiming();
    }
  }

  BoundText text_;
  halviktest::FixedView view_;

 private:
  std::string root_;
  HMODULE module_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* manager_ = nullptr;
  int middle_ = 0;
};

Document& Doc() {
  static Document doc;
  return doc;
}

void Layout(benchmark::State& state, Document& doc) {
  if (!doc.ok()) return state.SkipWithError("the staged script engine does not start");
  for (auto _ : state) benchmark::DoNotOptimize(doc.text_.FormatAll(0));
  state.counters["bytes"] = doc.text_.GetLength();
}

void BM_LayoutWholeDocument(benchmark::State& state) { Layout(state, Doc()); }

void BM_Layout1MBWithoutBlanks_English(benchmark::State& state) {
  static Document doc("abcdefghijklmnopqrstuvwxyz0123456789+/", kLangEnglish);
  Layout(state, doc);
}

void BM_Layout1MBWithoutBlanks_Hindi(benchmark::State& state) {
  static Document doc("\xB3\xCC\xD1\xCF\xDA\xCC\xB3\xE8\xD6\xDA", kLangHindi);
  Layout(state, doc);
}

void BM_Layout1MBOf200ByteWords(benchmark::State& state) {
  static Document doc(std::string(199, 'w') + " ", kLangEnglish);
  Layout(state, doc);
}

// The staged halvik.so, which finds vellumix.so and its filters beside itself,
// on vok's Hindi manager: pages go in as the control puts its HTML text in.
class StagedEditor {
 public:
  StagedEditor() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvik-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ + "/windows");
    setenv("TARVO_ROOT", root_.c_str(), 1);
    const std::string suite = std::string(VORPEL_STAGE_DIR) + "/suite/";
    vok_ = LoadLibraryA((suite + "vok.dll").c_str());
    halvik_ = LoadLibraryA((suite + "halvik.dll").c_str());
    if (!vok_ || !halvik_) return;
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    manager_ = platform::GetProc<GetAppLSMExLogProc>(vok_, "GetAppLSMExLog")(nullptr, kLangHindi, 0);
    getText_ = platform::GetProc<GetHalvTextProc>(halvik_, "GetHalvText");
    freeText_ = platform::GetProc<FreeHalvTextProc>(halvik_, "FreeHalvText");
    view_.client = CWPRect(0, 0, 7200, 5760);
  }
  ~StagedEditor() {
    if (manager_) free_(manager_);
    if (halvik_) FreeLibrary(halvik_);
    if (vok_) FreeLibrary(vok_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return manager_ && getText_ && freeText_; }
  // A fresh document with the page in it; answers the document's length.
  int Import(const std::string& page) {
    CHalvText* text = getText_();
    view_.sel[0] = view_.sel[1] = 0;
    int length = 0;
    if (text->Init(kLangHindi, nullptr, &view_, manager_, view_.sel)) {
      text->SetViewVersion(2);
      text->InsertHTML(&view_, page.c_str());
      length = text->GetLength();
    }
    freeText_(text);
    return length;
  }

 private:
  std::string root_;
  HMODULE vok_ = nullptr, halvik_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* manager_ = nullptr;
  GetHalvTextProc getText_ = nullptr;
  FreeHalvTextProc freeText_ = nullptr;
  halviktest::FixedView view_;
};

void ImportPage(benchmark::State& state, const std::string& unit) {
  static StagedEditor editor;
  if (!editor.ok()) return state.SkipWithError("the staged engine or filters do not start");
  std::string page = "<html><head><meta charset=\"utf-8\"></head><body><p>";
  while (page.size() < (1u << 20)) page += unit;
  page += "</p></body></html>";
  int length = 0;
  for (auto _ : state) benchmark::DoNotOptimize(length = editor.Import(page));
  state.counters["page bytes"] = static_cast<double>(page.size());
  state.counters["document bytes"] = length;
}

// Unspaced Hindi: it reaches the document through the ACII filter, as every
// Unicode page's text does.
void BM_Import1MBPageWithoutBlanks_Hindi(benchmark::State& state) {
  ImportPage(state, "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2\xE0\xA4\xA8\xE0\xA4\xAF\xE0\xA4\xA8");
}

void BM_Import1MBPageWithoutBlanks_References(benchmark::State& state) { ImportPage(state, "&amp;"); }

void BM_TypedKeyRelaysItsLine(benchmark::State& state) {
  if (!Doc().ok()) return state.SkipWithError("the staged script engine does not start");
  Doc().Type(state, 0);
}

void BM_TypedKeyReference_WholeParagraph(benchmark::State& state) {
  if (!Doc().ok()) return state.SkipWithError("the staged script engine does not start");
  Doc().Type(state, 1);
}

void BM_TypedKeyReference_WholeDocument(benchmark::State& state) {
  if (!Doc().ok()) return state.SkipWithError("the staged script engine does not start");
  Doc().Type(state, 2);
}

void BM_TypedKeyThroughTheKeyboard(benchmark::State& state) {
  if (!Doc().ok()) return state.SkipWithError("the staged script engine does not start");
  Doc().TypeThroughKeyboard(state);
}

BENCHMARK(BM_LayoutWholeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout1MBWithoutBlanks_English)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout1MBWithoutBlanks_Hindi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout1MBOf200ByteWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import1MBPageWithoutBlanks_Hindi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import1MBPageWithoutBlanks_References)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedKeyRelaysItsLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedKeyThroughTheKeyboard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedKeyReference_WholeParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedKeyReference_WholeDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
