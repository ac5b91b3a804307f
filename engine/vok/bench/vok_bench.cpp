// Throughput of the manager's text converters on a few hundred kilobytes of
// Hindi and of mixed Hindi and English text, through the staged suite (vok
// with tarvo and Ostel). Run: vok_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/module.h"

namespace {

// Joined end to end by Make, so the trailing blank keeps the last sentence of one copy apart from
// the first of the next.
const char kHindi[] =
    "भारत एक विशाल देश है। इसकी राजधानी नई दिल्ली है, और यहाँ अनेक राज्य हैं। "
    "हिन्दी भाषा देवनागरी लिपि में लिखी जाती है; क्षत्रिय, ज्ञान और श्रम जैसे संयुक्ताक्षर "
    "भी इसमें हैं। ऋषि ने कहा कि परिश्रम से ही सफलता मिलती है। ";
const char kMixed[] =
    "टाइपिंग ट्यूटर (Typing Tutor) में Inscript और Typewriter दोनों keyboard हैं। "
    "Speed, accuracy और grade हर test के बाद दिखते हैं; user का नाम sign-in पर पूछा जाता है। ";

// A lower bound, not an exact size: Make appends whole samples until the text has at least 307,200
// bytes, so no UTF-8 character is ever cut and the overshoot stays below one sample.
constexpr size_t kTextSize = 300 * 1024;  // bytes of UTF-8 text

// Owns the loaded library and the one manager the benchmarks share. Any failed step of the
// constructor leaves manager null, and Ready turns that into a skipped benchmark.
struct Suite {
  HMODULE vok = nullptr;
  CAppLSM* manager = nullptr;
  FreeAppLSMProc free = nullptr;
  std::string root;

  Suite() {
    // A machine root of its own, as the tests use.
    char pattern[] = "/tmp/vok-bench-XXXXXX";
    // mkdtemp writes the made name over the X's, so the pattern has to be a writable array. If it
    // fails, root stays empty, TARVO_ROOT is left as it was and the destructor removes no
    // directory.
    if (char* made = mkdtemp(pattern)) {
      root = made;
      std::filesystem::create_directories(root + "/windows");
      // Set before LoadLibraryA, so that code run during the load already sees the root.
      setenv("TARVO_ROOT", root.c_str(), 1);
    }
    vok = LoadLibraryA(VOK_STAGE_DIR "/vok.dll");
    if (!vok) return;
    auto get = platform::GetProc<GetAppLSMProc>(vok, "GetAppLSM");
    free = platform::GetProc<FreeAppLSMProc>(vok, "FreeAppLSM");
    // Asks for both exports first, so that no manager is made that could not be given back.
    if (get && free) manager = get(kLangHindi);
  }
  ~Suite() {
    // The manager's code lives in the library, so it goes before FreeLibrary; the root goes last,
    // when nothing loaded can still use it.
    if (manager) free(manager);
    if (vok) FreeLibrary(vok);
    if (!root.empty()) std::filesystem::remove_all(root);
  }
};

Suite& TheSuite() {
  static Suite suite;
  return suite;
}

// The texts in every form the converters read, made by the converters once.
struct Texts {
  std::string utf8;
  std::vector<unsigned short> utf16;
  std::string iscii;     // with its escapes
  std::string plain;     // without them, for the font-code converters
  std::string fontCode;  // HINtarv0 glyph codes
};

// Each form is made from the one before: UTF-8, UTF-16, ISCII, ISCII without escapes, font codes.
// The manager must not be null, so callers go through Ready first.
Texts Make(CAppLSM* m, const char* sample) {
  Texts t;
  while (t.utf8.size() < kTextSize) t.utf8 += sample;
  int n = static_cast<int>(t.utf8.size());
  // One unit per source byte is enough, since even a four-byte character gives only two UTF-16
  // units. The converters take an inclusive last index, hence n - 1 beside a size of n + 1.
  t.utf16.resize(static_cast<size_t>(n) + 1);
  int count = 0, consumed = 0;
  m->UTF82UC(t.utf8.data(), 0, n - 1, t.utf16.data(), n + 1, &count, &consumed);
  t.utf16.resize(static_cast<size_t>(count));
  std::vector<char> iscii(4 * static_cast<size_t>(count) + 1);
  int length = 0;
  m->UC2SC(t.utf16.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0, kLangBengali,
           kLangHindi);
  t.iscii.assign(iscii.data(), static_cast<size_t>(length));
  std::vector<char> plain(t.iscii.size() + 1);
  m->StripAttributes(t.iscii.c_str(), plain.data());
  // No length is taken from this call, so the text is read up to its first zero; the zero-filled
  // buffer ensures there is one.
  t.plain = plain.data();
  // SC2FC takes no destination size, so the caller must provide the whole room:
  // kAppLSMFontCodePerByte bytes for each source byte and one for the end.
  std::vector<char> font(kAppLSMFontCodePerByte * t.plain.size() + 1, '\0');
  m->SC2FC(kScriptDevanagari, t.plain.data(), static_cast<int>(t.plain.size()), font.data(), "HINtarv0");
  t.fontCode = font.data();
  return t;
}

// The first call builds both texts, even when a filter picks just one. The benchmarks call this
// before their timed loop, so the preparation is not measured.
const Texts& TextOf(int which) {
  static Texts hindi = Make(TheSuite().manager, kHindi);
  static Texts mixed = Make(TheSuite().manager, kMixed);
  return which == 0 ? hindi : mixed;
}

// SkipWithError only marks the run as failed; the caller still has to return at once when this
// gives false, before it touches the manager or the texts.
bool Ready(benchmark::State& state) {
  if (TheSuite().manager) return true;
  state.SkipWithError("the staged suite did not load (build everything first)");
  return false;
}

void BM_SC2UC(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  // Allocated outside the loop, so that the time is the converter's alone.
  std::vector<unsigned short> dst(3 * t.iscii.size() + 1);
  int length = 0;
  for (auto _ : state) {
    TheSuite().manager->SC2UC(t.iscii.data(), 0, static_cast<int>(t.iscii.size()) - 1, dst.data(),
                              static_cast<int>(dst.size()), &length, 0, kLangHindi);
    benchmark::DoNotOptimize(dst.data());
  }
  // Throughput counts source bytes, here ISCII with its escapes, so figures of different
  // converters do not measure the same amount of text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.iscii.size()));
}

void BM_UC2SC(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  std::vector<char> dst(4 * t.utf16.size() + 1);
  int length = 0;
  for (auto _ : state) {
    TheSuite().manager->UC2SC(t.utf16.data(), 0, static_cast<int>(t.utf16.size()) - 1, dst.data(),
                              static_cast<int>(dst.size()), &length, 0, kLangBengali, kLangHindi);
    benchmark::DoNotOptimize(dst.data());
  }
  // The source is UTF-16, so each unit counts as two bytes: 1,000 units are reported as 2,000
  // bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(2 * t.utf16.size()));
}

void BM_UTF82UC(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  std::vector<unsigned short> dst(t.utf8.size() + 1);
  int count = 0, consumed = 0;
  for (auto _ : state) {
    TheSuite().manager->UTF82UC(t.utf8.data(), 0, static_cast<int>(t.utf8.size()) - 1, dst.data(),
                                static_cast<int>(dst.size()), &count, &consumed);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

void BM_UC2UTF8(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  std::vector<char> dst(4 * t.utf16.size() + 1);
  int length = 0;
  for (auto _ : state) {
    TheSuite().manager->UC2UTF8(t.utf16.data(), 0, static_cast<int>(t.utf16.size()) - 1, dst.data(),
                                static_cast<int>(dst.size()), &length);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(2 * t.utf16.size()));
}

void BM_SC2FC(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  std::vector<char> dst(kAppLSMFontCodePerByte * t.plain.size() + 1);
  for (auto _ : state) {
    // Every pass starts with an empty string, as the pass before left its output in the buffer.
    dst[0] = '\0';
    TheSuite().manager->SC2FC(kScriptDevanagari, t.plain.data(), static_cast<int>(t.plain.size()), dst.data(),
                              "HINtarv0");
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.plain.size()));
}

void BM_FC2SC(benchmark::State& state) {
  if (!Ready(state)) return;
  const Texts& t = TextOf(static_cast<int>(state.range(0)));
  // Unlike SC2FC, this direction is told the size of its destination.
  std::vector<char> dst(4 * t.fontCode.size() + 1);
  for (auto _ : state) {
    TheSuite().manager->FC2SC(kScriptDevanagari, t.fontCode.data(), static_cast<int>(t.fontCode.size()), dst.data(),
                              static_cast<int>(dst.size()), "HINtarv0");
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.fontCode.size()));
}

// Argument 0: Hindi text; 1: mixed Hindi and English.
#define VOK_BENCH(name) BENCHMARK(name)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
// Registers two runs, named like BM_SC2UC/mixed:0 and BM_SC2UC/mixed:1, which is the form a filter
// has to match.
VOK_BENCH(BM_SC2UC);
VOK_BENCH(BM_UC2SC);
VOK_BENCH(BM_UTF82UC);
VOK_BENCH(BM_UC2UTF8);
VOK_BENCH(BM_SC2FC);
VOK_BENCH(BM_FC2SC);

}  // namespace

// Stays outside the unnamed namespace because it defines main, which needs external linkage.
BENCHMARK_MAIN();
