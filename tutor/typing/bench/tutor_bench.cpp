// One key typed into the typing screen on a Hindi lesson: the keystroke
// engine's conversion, the unit checking and a full repaint of the screen
// at 1024 x 768 into an off-screen image. The budget a learner would accept
// is printed beside it (2 ms a key); the figure must not grow with the text
// already typed, so it is measured at the start and after 2,000 keys. A help
// drill adds the on-screen keyboard and hands, with the next key lit after
// every key, and leads a unit of several keys step by step. The judging of
// a key alone is measured at the end of the longest shipped text, beside a
// plain edit distance worked out afresh on the same input. The whole key
// path is timed at the end of a text of 700 keys and of 7,000, beside the
// same screen judging every key afresh. Opening an Inscript text cuts its
// words into the units a learner types: timed for one long word and for a
// text of words, up to the 4 megabytes a text file may hold; opening a
// typewriter text reads its words back as the letters that draw them: timed
// for the course's words and for one long word. A key at the end of a long
// typewriter word is timed beside a key at the end of words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dakrove_routines.h"
#include "exercise_code.h"
#include "frm_typing.h"
#include "text_keys.h"
#include "unit_cut.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "practice_guide.h"
#include "program_state.h"
#include "typing_alignment.h"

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

// The whole key path at the end of a long text: the screen's key handler
// (the engine's conversion, the judging, the colours and marks) and a full
// repaint, per key, at the end of a text of about 700 keys and of one of
// about 7,000 (a shipped lesson's keys typed over until the text is that
// long), on the English and the Inscript course. Ours keeps its judging
// from key to key; the reference is the same screen made to judge the whole
// box afresh at every key, as a checker that kept nothing would. What must
// hold: ours costs about the same a key at 7,000 keys as at 700.
struct LongText {
  std::string text, keys;
};
std::string ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string out;
  for (char c; in.get(c);)
    if (c != '\r' && c != '\n') out += c;
  return out;
}
LongText Repeated(bool english, int keys) {
  const std::string text = ReadLines(std::string(VORPEL_STAGE_DIR) + (english ? "/vorpel/Txt/En/E1204.txt" : "/vorpel/Txt/Ta/T1404.txt"));
  const std::string typed = english ? text : ReadLines(std::string(TUTOR_DATA) + "/Txt-keys/Ta/T1404.txt");
  LongText l;
  if (text.empty() || typed.empty()) return l;
  while (static_cast<double>(l.keys.size()) < keys * 0.95) {
    l.text += text + (text.back() == ' ' ? "" : " ");
    l.keys += typed + (typed.back() == ' ' ? "" : " ");
  }
  return l;
}

constexpr int kTimedKeys = 200;

// One key as SendKeys takes it: braces and the tilde (Inscript keys) in
// braces.
std::string KeyOf(char key) {
  return key == '{' || key == '}' || key == '~' ? std::string("{") + key + "}" : std::string(1, key);
}

void KeyAtTheEnd(benchmark::State& state) {
  const bool english = state.range(0) != 0;
  const int length = static_cast<int>(state.range(1));
  const bool reference = state.range(2) != 0;
  const LongText l = Repeated(english, length);
  if (l.keys.empty()) {
    state.SkipWithError("no lesson text staged");
    return;
  }
  vorpel::ResetProgramState();
  forms::App().Reset();
  vorpel::ProgramState& app = vorpel::App();
  app.AppFolder = std::string(std::getenv("TARVO_ROOT")) + "/tutor";
  app.LayoutKind = english ? vorpel::kLayoutEnglish : vorpel::kLayoutInscript;
  app.MainLessonRun = vorpel::kTrue;
  app.ShowKeyboardHelp = app.SecondCheckPath = vorpel::kFalse;
  vorpel::FrmTyping& typing = vorpel::TheTyping();
  typing.TxTemplate.SelText(l.text);
  typing.TxEditor.Text("");
  app.TestMinutes = 0;
  typing.Show();
  // All the keys but the last ones typed before the clock runs.
  const size_t start = l.keys.size() - kTimedKeys - 1;
  for (size_t i = 0; i < start; ++i) forms::SendKeys(KeyOf(l.keys[i]), true);
  platform::paint::Image screen;
  size_t i = start;
  for (auto _ : state) {
    if (reference) typing.ResetJudging();
    forms::SendKeys(KeyOf(l.keys[i++]), true);
    platform::paint::PaintScreenInto(screen, 1.28);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  if (!reference && app.ErrorUnits != 0) state.SkipWithError("a key was checked wrong");
  state.counters["keys"] = static_cast<double>(l.keys.size());
  state.counters["budget_ms"] = kBudgetMs;
  typing.Unload();
}
BENCHMARK(KeyAtTheEnd)
    ->ArgNames({"english", "keys", "reference"})
    ->ArgsProduct({{1, 0}, {700, 7000}, {0, 1}})
    ->Iterations(kTimedKeys)
    ->Unit(benchmark::kMillisecond);

// The judging of one key at the end of the longest shipped text (the first
// Inscript timed test), typed right up to there: the box's units lined up
// with the template's, as each key does. Beside it the reference on the same
// input: the whole table of a plain edit distance worked out afresh, as a
// checker that kept nothing from key to key would.
std::string LongestText() {
  std::ifstream in(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/Ta/test1.txt", std::ios::binary);
  std::string text;
  for (char c; in.get(c);)
    if (c != '\r' && c != '\n') text += c;
  return text;
}

int PlainEditDistance(const std::vector<vorpel::TextUnit>& typed, const std::vector<vorpel::TextUnit>& want) {
  std::vector<int> row(want.size() + 1), next(want.size() + 1);
  for (size_t j = 0; j <= want.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= typed.size(); ++i) {
    next[0] = static_cast<int>(i);
    for (size_t j = 1; j <= want.size(); ++j)
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (typed[i - 1].codes == want[j - 1].codes ? 0 : 1)});
    std::swap(row, next);
  }
  return *std::min_element(row.begin(), row.end());
}

void JudgeKeyAtTheEnd(benchmark::State& state) {
  const bool reference = state.range(0) != 0;
  const std::string text = LongestText();
  if (text.empty()) {
    state.SkipWithError("no test text staged");
    return;
  }
  const std::vector<vorpel::TextUnit> want = vorpel::SplitUnits(text, false);
  // The box before the last unit, then with it: one key each time.
  const std::vector<vorpel::TextUnit> full = vorpel::SplitUnits(text, false);
  const std::vector<vorpel::TextUnit> shorter(full.begin(), full.end() - 1);
  vorpel::TypingAlignment alignment;
  alignment.Template(want);
  alignment.Align(shorter, true, false);
  int cost = 0;
  bool longer = true;
  for (auto _ : state) {
    const std::vector<vorpel::TextUnit>& typed = longer ? full : shorter;
    cost += reference ? PlainEditDistance(typed, want) : alignment.Align(typed, true, false).cost;
    longer = !longer;
  }
  if (cost != 0) state.SkipWithError("a unit typed right was judged wrong");
  state.counters["units"] = static_cast<double>(want.size());
  state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(JudgeKeyAtTheEnd)->ArgNames({"reference"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening an Inscript text: its words cut into the units a learner types,
// each typed through the keystroke engine (what no key types is found so).
// One word of the keys of "kamal" typed over and over, and the course's
// practice texts (before its conjunct keys) over and over, of 16, 64 and
// 256 kilobytes and of 4 megabytes (the most a text file may hold). What
// must hold: the cut costs the same a kilobyte however long the text and
// its words are.
std::string TextWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string out;
  for (char c; in.get(c);) out += c == '\r' || c == '\n' ? ' ' : c;
  return out;
}
std::string CourseText(bool oneWord, size_t bytes) {
  std::string text;
  if (oneWord) {
    const inscriptunits::KeystrokeRoutines engine{vorpel::dakrove::ConvertKeystroke, vorpel::dakrove::GetGlyphWordSize,
                                                  vorpel::dakrove::GetGlyphWord, vorpel::dakrove::ClearBuffers};
    if (!vorpel::dakrove::SetLanguage("Hindi") || !vorpel::dakrove::SetKeyboardType("Inscript")) return "";
    std::string keys;
    while (keys.size() / 3 * (kWord.size() - 1) < bytes) keys += "kcn";
    return inscriptunits::TypeThrough(engine, keys);
  }
  std::string words;
  for (const auto& entry : fs::directory_iterator(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/Ta")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("T", 0) == 0 && name < "T12") words += TextWords(entry.path().string()) + " ";
  }
  while (!words.empty() && text.size() < bytes) text += words;
  return text;
}

void CutText(benchmark::State& state) {
  const bool oneWord = state.range(0) != 0;
  const size_t bytes = static_cast<size_t>(state.range(1)) * 1024;
  const std::string text = CourseText(oneWord, bytes);
  if (text.size() < bytes) {
    state.SkipWithError("no text to cut");
    return;
  }
  size_t typed = 0;
  for (auto _ : state) {
    const vorpel::inscript::TextCut cut = vorpel::inscript::CutText(text, {});
    typed = 0;
    for (const vorpel::inscript::TextUnit& u : cut.units) typed += u.keyCount == 0 || cut.KeysOf(u) == " " ? 0 : u.length;
  }
  // The text was cut into units with keys (not read as display units).
  if (typed + static_cast<size_t>(std::count(text.begin(), text.end(), ' ')) != text.size())
    state.SkipWithError("a word of the text was not cut into units with keys");
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(CutText)
    ->ArgNames({"one_word", "kb"})
    ->ArgsProduct({{1, 0}, {16, 64, 256}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CutText)->ArgNames({"one_word", "kb"})->ArgsProduct({{1, 0}, {4096}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening a typewriter text: each word read back as the script's letters
// that draw it, each letter one a typewriter key types (a word no key types
// is left out), as the lesson menus and the test options screen do before
// the typing screen opens. The course's texts over and over (kind 0), the
// same with their blanks lost (kind 1: one long word), and half KA
// over and over before a KA drawn with its virama apart and KA (kind 2: one
// word of joining viramas, where the virama drawn apart is found last), of
// 16, 64 and 256 kilobytes. What must hold: a word costs what its length does, so that a
// text whose blanks were lost costs about what its words cost, and a
// kilobyte the same at 256 kilobytes as at 16.
std::string TypewriterText(int kind, size_t bytes) {
  // Half KA in the display code, then KA with its virama drawn apart
  // before KA.
  if (kind == 2) return std::string(bytes, 'F') + "G\xE1\xF2G\xF2";
  // The typing screen's texts of the course, as the lesson plan names them.
  std::string words;
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, course, file, code, use;
    if (!(fields >> tag >> course >> file >> code >> use) || tag != "text" || course != "Typewriter" || use == "practice")
      continue;
    std::istringstream in(TextWords(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/" + file));
    for (std::string word; in >> word;) words += word + (kind == 1 ? "" : " ");
  }
  std::string text;
  while (!words.empty() && text.size() < bytes) text += words;
  return text;
}

void OpenTypewriterText(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const size_t bytes = static_cast<size_t>(state.range(1)) * 1024;
  if (!vorpel::dakrove::SetLanguage("Hindi")) {
    state.SkipWithError("no keystroke engine");
    return;
  }
  const std::string text = TypewriterText(kind, bytes);
  if (text.size() < bytes) {
    state.SkipWithError("no text to open");
    return;
  }
  size_t kept = 0;
  for (auto _ : state) {
    std::string opened = text;
    vorpel::LeftOutOfText out;
    vorpel::LeaveOutUntypeable(opened, vorpel::kTypewriterGuide, out);
    kept = opened.size();
  }
  // The course's words are typed whole, and so is the chain.
  if (kind != 1 && kept != text.size()) state.SkipWithError("the text was not typed whole");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(OpenTypewriterText)
    ->ArgNames({"kind", "kb"})
    ->ArgsProduct({{0, 1, 2}, {16, 64, 256}})
    ->Unit(benchmark::kMillisecond);

// A key at the end of a long typewriter word, through the whole key path
// (the engine's conversion by the typewriter's rules, the judging, the
// colours and marks) and a full repaint: the keys of KAMAL typed over and
// over without a blank until the word draws 16 or 160 kilobytes, beside the
// same keys with a blank after each word (a text of that length of short
// words). The engine holds the word as typed so far and the box shows it;
// a few keys are typed before the clock runs (the first judges the box
// afresh). What must hold: a key in the long word costs about what it costs
// at the end of the words.
void KeyInATypewriterWord(benchmark::State& state) {
  const bool oneWord = state.range(0) != 0;
  const size_t bytes = static_cast<size_t>(state.range(1)) * 1024;
  const inscriptunits::KeystrokeRoutines engine{vorpel::dakrove::ConvertKeystroke, vorpel::dakrove::GetGlyphWordSize,
                                                vorpel::dakrove::GetGlyphWord, vorpel::dakrove::ClearBuffers};
  if (!vorpel::dakrove::SetLanguage("Hindi") || !vorpel::dakrove::SetKeyboardType("Typewriter")) {
    state.SkipWithError("no keystroke engine");
    return;
  }
  const std::string word = oneWord ? "dey" : "dey ";
  const std::string drawn = inscriptunits::TypeThrough(engine, word);
  if (drawn.empty()) {
    state.SkipWithError("the word was not typed");
    return;
  }
  std::string keys;
  while (keys.size() / word.size() * drawn.size() < bytes + 100 * drawn.size()) keys += word;
  const std::string text = inscriptunits::TypeThrough(engine, keys);
  vorpel::ResetProgramState();
  forms::App().Reset();
  vorpel::ProgramState& app = vorpel::App();
  app.AppFolder = std::string(std::getenv("TARVO_ROOT")) + "/tutor";
  app.LayoutKind = vorpel::kLayoutTypewriter;
  app.MainLessonRun = vorpel::kTrue;
  app.ShowKeyboardHelp = app.SecondCheckPath = vorpel::kFalse;
  vorpel::FrmTyping& typing = vorpel::TheTyping();
  typing.TxTemplate.SelText(text);
  typing.TxEditor.Text("");
  app.TestMinutes = 0;
  typing.Show();
  // All the keys but the last ones typed before the clock runs: through the
  // engine, which goes on in the last word, and into the box.
  const size_t start = keys.size() - 60 * word.size();
  const std::string before = inscriptunits::TypeThrough(engine, keys.substr(0, start), true);
  typing.TxEditor.Text(before);
  typing.TxEditor.SelStart(static_cast<int>(before.size()));
  size_t i = start;
  for (; i < start + 10; ++i) forms::SendKeys(std::string(1, keys[i]), true);
  platform::paint::Image screen;
  for (auto _ : state) {
    forms::SendKeys(std::string(1, keys[i++]), true);
    platform::paint::PaintScreenInto(screen, 1.28);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  if (app.ErrorUnits != 0) state.SkipWithError("a key was checked wrong");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["budget_ms"] = kBudgetMs;
  typing.Unload();
}
BENCHMARK(KeyInATypewriterWord)
    ->ArgNames({"one_word", "kb"})
    ->ArgsProduct({{1, 0}, {16, 160}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The best time of each run, in milliseconds: the time the program spent on
// the processor (the paths run on one thread and wait for nothing). Time
// spent off the processor is the machine's load, not the path's cost: on a
// machine whose every core is busy with another program, a path measured by
// the clock on the wall took up to half as long again as on a quiet one.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      const double ms = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      const std::string name = r.run_name.str();
      if (!times.count(name) || ms < times[name]) times[name] = ms;
    }
  }
  std::map<std::string, double> times;
};

// A run's best time, -1 where it did not run.
double TimeOf(const std::map<std::string, double>& times, const std::string& name) {
  const auto found = times.find(name);
  return found == times.end() ? -1.0 : found->second;
}

// A row of the goals: ours against a reference, which ours may take up to
// `most` times.
void PrintRatio(const std::string& row, double ours, double reference, double most) {
  if (ours <= 0 || reference <= 0) return;
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %gx", most);
  std::printf("%-44s %9.2f ms %9.2f ms %7.2fx  %-12s %s\n", row.c_str(), ours, reference, ours / reference, goal,
              ours <= most * reference ? "yes" : "NO");
}

void PrintGoals(const std::map<std::string, double>& times) {
  std::printf("\nGoals\n%-44s %12s %12s %8s  %-12s %s\n", "row", "ours", "reference", "ratio", "goal", "met");
  for (const auto& [name, ms] : times) {
    if (name.rfind("TypeAndPaint", 0) != 0) continue;
    std::printf("%-44s %9.3f ms %12s %8s  %-12s %s\n", name.c_str(), ms, "-", "-", "<= 2 ms",
                ms <= kBudgetMs ? "yes" : "NO");
  }
  auto ours = times.find("JudgeKeyAtTheEnd/reference:0"), ref = times.find("JudgeKeyAtTheEnd/reference:1");
  if (ours != times.end() && ref != times.end())
    std::printf("%-44s %9.3f ms %9.3f ms %7.1fx  %-12s %s\n", "judging a key at the end of the longest text",
                ours->second, ref->second, ref->second / ours->second, "<= 2 ms",
                ours->second <= kBudgetMs ? "yes" : "NO");
  // The cut of a text on opening it: one word against a text of words of the
  // same size (the word's every key is typed through the engine, where the
  // words' keys are typed once for each word met), and each at 4 megabytes
  // against 256 kilobytes, a kilobyte each (the cost must not grow faster
  // than the text).
  auto cut = [&](int oneWord, int kb) {
    return TimeOf(times, "CutText/one_word:" + std::to_string(oneWord) + "/kb:" + std::to_string(kb) +
                             (kb == 4096 ? "/iterations:1" : ""));
  };
  for (int kb : {16, 64, 256, 4096})
    PrintRatio("cut, one word against words, " + std::to_string(kb) + " KB", cut(1, kb), cut(0, kb), 4);
  for (int oneWord : {1, 0})
    PrintRatio(std::string("cut, ") + (oneWord ? "one word" : "words") + ", a KB at 4 MB against 256 KB",
               cut(oneWord, 4096) / 4096, cut(oneWord, 256) / 256, 1.5);
  // Opening a typewriter text: one long word (the words run together, the
  // chain of half KA) against the course's words at 256 kilobytes, and each
  // kind a kilobyte at 256 kilobytes against 16 (the cost must not grow
  // faster than the text).
  auto open = [&](int kind, int kb) {
    return TimeOf(times, "OpenTypewriterText/kind:" + std::to_string(kind) + "/kb:" + std::to_string(kb));
  };
  const char* const kinds[] = {"words", "run together", "half KA"};
  for (int kind : {1, 2})
    PrintRatio(std::string("typewriter text, ") + kinds[kind] + " against words, 256 KB", open(kind, 256), open(0, 256), 4);
  for (int kind : {0, 1, 2})
    PrintRatio(std::string("typewriter text, ") + kinds[kind] + ", a KB at 256 against 16 KB", open(kind, 256) / 256,
               open(kind, 16) / 16, 1.5);
  // A key in a long typewriter word against a key at the end of words of
  // the same length, and in the word at 160 KB against 16 KB.
  auto wordKey = [&](int oneWord, int kb) {
    return TimeOf(times, "KeyInATypewriterWord/one_word:" + std::to_string(oneWord) + "/kb:" + std::to_string(kb) +
                             "/iterations:100");
  };
  for (int kb : {16, 160})
    PrintRatio("typewriter key, one word against words, " + std::to_string(kb) + " KB", wordKey(1, kb), wordKey(0, kb), 1.5);
  PrintRatio("typewriter key, one word, 160 against 16 KB", wordKey(1, 160), wordKey(1, 16), 1.5);
  // The whole key path: ours a key at 7,000 keys against ours at 700 (the
  // cost must not grow with the text), and against the checker judging the
  // box afresh at every key at the same place.
  for (int english : {1, 0}) {
    auto at = [&](int keys, int reference) {
      const auto found = times.find("KeyAtTheEnd/english:" + std::to_string(english) + "/keys:" +
                                    std::to_string(keys) + "/reference:" + std::to_string(reference) +
                                    "/iterations:" + std::to_string(kTimedKeys));
      return found == times.end() ? -1.0 : found->second;
    };
    const char* course = english ? "English" : "Inscript";
    const double short_ours = at(700, 0), long_ours = at(7000, 0), long_ref = at(7000, 1);
    if (short_ours > 0 && long_ours > 0)
      std::printf("%-44s %9.3f ms %9.3f ms %7.2fx  %-12s %s\n",
                  (std::string("key path, ") + course + ", 7,000 against 700 keys").c_str(), long_ours, short_ours,
                  long_ours / short_ours, "<= 1.5x", long_ours <= 1.5 * short_ours ? "yes" : "NO");
    if (long_ours > 0 && long_ref > 0)
      std::printf("%-44s %9.3f ms %9.3f ms %7.1fx  %-12s %s\n",
                  (std::string("key path, ") + course + ", 7,000 keys").c_str(), long_ours, long_ref,
                  long_ref / long_ours, "<= 2 ms", long_ours <= kBudgetMs ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::paint::Available()) {
    std::fprintf(stderr, "tutor_bench: this build has no painter\n");
    return 1;
  }
  setenv("TARVO_ROOT", MakeRoot().c_str(), 1);
  // Three repetitions, unless asked otherwise, in a shuffled order: a spell
  // of load on the machine falls on one repetition of a path, and the best of
  // its three stays clear of it.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=3", interleaved = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (char* a : args) given = given || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  if (!given) {
    args.push_back(repetitions.data());
    args.push_back(interleaved.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  PrintGoals(collector.times);
  vorpel::dakrove::UninitDakrove();
  fs::remove_all(std::getenv("TARVO_ROOT"));
  return 0;
}
