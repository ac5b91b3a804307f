// One key typed into the typing screen on a Hindi lesson: the keystroke
// engine's conversion, the unit checking and a full repaint of the screen
// at 1024 x 768 into an off-screen image. The budget a learner would accept
// is printed beside it (2 ms a key); the figure must not grow with the text
// already typed, so it is measured at the start and after 2,000 keys. A help
// drill adds the on-screen keyboard and hands, with the next key lit after
// every key, and leads a unit of several keys step by step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dakrove_routines.h"
#include "frm_typing.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "program_state.h"

namespace {

namespace forms = platform::forms;
namespace fs = std::filesystem;

// "kamal " in the display code, typed on Inscript as k c n and the blank.
const std::string kWord = "\x47\xF2\x64\x74\x67\x74\x20";
const char kKeys[] = "kcn ";
constexpr double kBudgetMs = 2.0;

// A machine root for the run: the installation ini pair pointing at the
// staged suite, the keystroke engine where programs find it.
std::string MakeRoot() {
  fs::path root = fs::temp_directory_path() / ("tutor_bench_" + std::to_string(getpid()));
  fs::create_directories(root / "windows/system32");
  fs::create_directories(root / "tutor/User/Hindi");
  const std::string suite = std::string(VORPEL_STAGE_DIR) + "/suite/";
  std::ofstream(root / "windows/tarvoreg.ini") << "[VOK]\r\nvok.dll=" << suite << "\r\n[DAKROVE]\r\ndakrove.dll="
                                               << suite << "\r\n[Paths]\r\nLogs=\r\n";
  fs::create_symlink(suite + "dakrove.so", root / "windows/system32/dakrove.so");
  // The keyboard and hand pictures of help drills.
  fs::create_symlink(std::string(VORPEL_STAGE_DIR) + "/vorpel/Gra", root / "tutor/Gra");
  return root.string();
}

// Opens a lesson of 1,000 words, as a help drill or not, and types `before`
// keys of it.
void OpenLesson(int before, bool help) {
  vorpel::ResetProgramState();
  forms::App().Reset();
  vorpel::ProgramState& app = vorpel::App();
  app.AppFolder = std::string(std::getenv("TARVO_ROOT")) + "/tutor";
  app.LayoutKind = vorpel::kLayoutInscript;
  app.MainLessonRun = vorpel::kTrue;
  app.ShowKeyboardHelp = app.SecondCheckPath = help ? vorpel::kTrue : vorpel::kFalse;
  vorpel::FrmTyping& typing = vorpel::TheTyping();
  std::string text;
  for (int i = 0; i < 1000; ++i) text += kWord;
  typing.TxTemplate.SelText(text);
  typing.TxEditor.Text("");
  app.TestMinutes = 0;
  typing.Show();
  for (int i = 0; i < before; ++i) forms::SendKeys(std::string(1, kKeys[i % 4]), true);
}

void TypeAndPaint(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  OpenLesson(before, state.range(1) != 0);
  int i = before;
  platform::paint::Image screen;  // the window's frame, kept from one drawing to the next
  for (auto _ : state) {
    forms::SendKeys(std::string(1, kKeys[i++ % 4]), true);
    platform::paint::PaintScreenInto(screen, 1.28);  // 800 x 600 -> 1024 x 768
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  if (vorpel::App().ErrorUnits != 0) state.SkipWithError("a key was checked wrong");
  state.counters["budget_ms"] = kBudgetMs;
  state.counters["typed_units"] = vorpel::App().TypedUnits;
  vorpel::TheTyping().Unload();
}
BENCHMARK(TypeAndPaint)
    ->ArgNames({"typed", "help"})
    ->Args({0, 0})
    ->Args({2000, 0})
    ->Args({0, 1})
    ->Args({2000, 1})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!platform::paint::Available()) {
    std::fprintf(stderr, "tutor_bench: this build has no painter\n");
    return 1;
  }
  setenv("TARVO_ROOT", MakeRoot().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vorpel::dakrove::UninitDakrove();
  fs::remove_all(std::getenv("TARVO_ROOT"));
  return 0;
}
