// The engine's hot paths beside the references a user would pick instead, on
// the same input in one run: ICU's ISCII and UTF-8 converters, and the m17n
// library's hi-inscript input method typed from the same keys as Dakrove. The
// input is the Hindi prose and the mixed Hindi and English text of
// bench/text/. The suite is the staged one, bound by name as its clients bind
// it, in a temporary machine root of its own.
//
//   engine_bench [--benchmark_filter=...] [--benchmark_min_time=...]
//
// After Google Benchmark's own lines the program prints one table: each path
// with our figure, the reference's, and the goal.
#include <benchmark/benchmark.h>
#include <m17n.h>
#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dakrove_support.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "engine/syllable_text.h"
#include "hindi_dictionary.h"
#include "common/ini_file.h"
#include "platform/keyboard.h"
#include "platform/module.h"
#include "qexcnvapi.h"

namespace {

namespace fs = std::filesystem;

typedef int (*BrenvolProc)(const char* text, int length, char* output, int outputSize, const char* tableFile);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- the suite and the references ---------------------------------------------------

struct Suite {
  std::string root;
  HMODULE vok = nullptr, brenvol = nullptr;
  CAppLSM* manager = nullptr;
  CAppLSM* english = nullptr;  // English spelling, its user dictionary in the root
  FreeAppLSMProc free = nullptr;
  BrenvolProc convert = nullptr;
  dakrovetest::DakroveApi dakrove;
  bool typing = false;

  Suite() {
    std::string pattern = (fs::temp_directory_path() / "engine-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root = pattern;
    setenv("TARVO_ROOT", root.c_str(), 1);
    dakrovetest::WriteIniPair(root);
    vok = LoadLibraryA((dakrovetest::kSuite + "vok.dll").c_str());
    if (vok) {
      auto get = platform::GetProc<GetAppLSMProc>(vok, "GetAppLSM");
      free = platform::GetProc<FreeAppLSMProc>(vok, "FreeAppLSM");
      if (get && free) manager = get(kLangHindi);
      if (get && free) english = get(kLangEnglish);
      if (english) {
        fs::create_directories(root + "/user");
        english->SpellInit(kLangEnglish, (root + "/user/").c_str(), "words.txt");
      }
    }
    brenvol = LoadLibraryA((dakrovetest::kSuite + "qel/brenvol.dll").c_str());
    if (brenvol) convert = platform::GetProc<BrenvolProc>(brenvol, "Brenvol");
    typing = dakrove.Load() && dakrove.InitDakrove() && dakrove.SetLanguage("Hindi") == 1 &&
             dakrove.SetKeyboardType("Inscript") == 1;
  }
  // Called before main returns: the libraries' own statics (the speller's
  // state among them, made on first use) would be gone by the time a static
  // Suite is destroyed, and freeing a manager closes its speller.
  void Close() {
    dakrove.Unload();
    if (manager) free(manager);
    if (english) free(english);
    manager = english = nullptr;
    if (vok) FreeLibrary(vok);
    if (brenvol) FreeLibrary(brenvol);
    vok = brenvol = nullptr;
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
    root.clear();
  }
  ~Suite() { Close(); }
};

Suite& TheSuite() {
  static Suite suite;
  return suite;
}

struct Icu {
  UConverter* iscii = nullptr;
  Icu() {
    UErrorCode status = U_ZERO_ERROR;
    iscii = ucnv_open("ISCII,version=0", &status);  // Devanagari
    if (U_FAILURE(status)) iscii = nullptr;
  }
  ~Icu() {
    if (iscii) ucnv_close(iscii);
  }
};

Icu& TheIcu() {
  static Icu icu;
  return icu;
}

// ---- the texts in every form the paths read, made by our converters once --------------

struct Texts {
  std::string utf8;
  std::vector<unsigned short> utf16;
  std::string iscii;     // with its escapes
  std::string plain;     // without them, for the codec
  std::string drawable;  // the plain text of what the font's code holds (the API refuses Latin letters there)
  std::string fontCode;  // HINtarv0 display codes
  std::string oneWord;   // the display codes without blanks: one long word
};

Texts Make(CAppLSM* m, const std::string& utf8) {
  Texts t;
  t.utf8 = utf8;
  int n = static_cast<int>(utf8.size());
  std::vector<unsigned short> wide(static_cast<size_t>(n) + 1);
  int count = 0, consumed = 0;
  m->UTF82UC(utf8.data(), 0, n - 1, wide.data(), n + 1, &count, &consumed);
  t.utf16.assign(wide.begin(), wide.begin() + count);
  std::vector<char> iscii(4 * static_cast<size_t>(count) + 1);
  int length = 0;
  m->UC2SC(wide.data(), 0, count - 1, iscii.data(), static_cast<int>(iscii.size()), &length, 0, kLangBengali,
           kLangHindi);
  t.iscii.assign(iscii.data(), static_cast<size_t>(length));
  std::vector<char> plain(t.iscii.size() + 1);
  m->StripAttributes(t.iscii.c_str(), plain.data());
  t.plain = plain.data();
  // What the font's code holds: the text's Devanagari and ASCII signs, without
  // its Latin letters and code page 1252's other characters.
  std::vector<unsigned short> drawable;
  for (unsigned short u : t.utf16)
    if ((u < 0x80 && !std::isalpha(u)) || (u >= 0x0900 && u < 0x0980)) drawable.push_back(u);
  if (!drawable.empty()) {
    std::vector<char> bytes(4 * drawable.size() + 1), stripped(4 * drawable.size() + 1);
    int made = 0;
    m->UC2SC(drawable.data(), 0, static_cast<int>(drawable.size()) - 1, bytes.data(), static_cast<int>(bytes.size()),
             &made, 0, kLangBengali, kLangHindi);
    m->StripAttributes(bytes.data(), stripped.data());
    t.drawable = stripped.data();
  }
  std::vector<char> font(kAppLSMFontCodePerByte * t.plain.size() + 1, '\0');
  m->SC2FC(kScriptDevanagari, t.plain.data(), static_cast<int>(t.plain.size()), font.data(), "HINtarv0");
  t.fontCode = font.data();
  for (char c : t.fontCode)
    if (c != ' ' && c != '\n') t.oneWord += c;
  return t;
}

const Texts& TextOf(const std::string& which) {
  static std::map<std::string, Texts> texts;
  auto it = texts.find(which);
  if (it == texts.end())
    it = texts.emplace(which, Make(TheSuite().manager, ReadFile(std::string(BENCH_TEXT_DIR) + "/" + which + ".txt")))
             .first;
  return it->second;
}

// ---- keys: the Hindi prose typed on the Inscript layout ---------------------------------

struct Key {
  int vk, scan;
  bool shift;
  char us;  // the character of the key on the US layout
};

// The keys of the Inscript layout file (scan code, unshifted and shifted ISCII)
// that give one ISCII byte, by that byte.
std::map<unsigned char, Key> InscriptKeys() {
  static const char* const kRows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
  static const char* const kShiftRows[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}|", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
  std::map<unsigned char, Key> keys;
  std::ifstream in(std::string(INSCRIPT_LAYOUT));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string scanText, plain, shifted;
    if (!(fields >> scanText >> plain >> shifted) || scanText == "planes") continue;
    int scan = std::stoi(scanText, nullptr, 16);
    for (bool shift : {false, true}) {
      const std::string& out = shift ? shifted : plain;
      if (out.size() != 2 || out[0] == '"') continue;  // one ISCII byte, in hex
      for (int r = 0; r < 4; ++r) {
        for (size_t col = 0; col < std::strlen(kRows[r]); ++col) {
          dakrovetest::UsKey us = dakrovetest::UsKeyOf(kRows[r][col]);
          if (us.scan != scan) continue;
          auto byte = static_cast<unsigned char>(std::stoi(out, nullptr, 16));
          if (!keys.count(byte)) keys[byte] = {us.vk, scan, shift, shift ? kShiftRows[r][col] : kRows[r][col]};
        }
      }
    }
  }
  return keys;
}

const std::vector<Key>& Keys() {
  static std::vector<Key> keys = [] {
    std::vector<Key> out;
    std::map<unsigned char, Key> inscript = InscriptKeys();
    for (unsigned char b : TextOf("hindi").plain) {
      if (b == ' ' || b == '\n') {
        out.push_back({0x20, 0x39, false, ' '});
      } else if (auto it = inscript.find(b); it != inscript.end()) {
        out.push_back(it->second);
      }
      if (out.size() >= 20000) break;
    }
    return out;
  }();
  return keys;
}

// ---- the paths --------------------------------------------------------------------------

using Body = std::function<void(benchmark::State&)>;

bool Ready(benchmark::State& state) {
  if (TheSuite().manager && TheSuite().convert && TheIcu().iscii) return true;
  state.SkipWithError("the staged suite or ICU's ISCII converter did not load");
  return false;
}

const UChar* Icu16(const Texts& t) { return reinterpret_cast<const UChar*>(t.utf16.data()); }

void Bytes(benchmark::State& state, size_t n) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// English spelling: a megabyte of prose checked from start to end, the caller
// moving past each word reported (none is).
// The speller checks words: a word no dictionary has is reported, and a
// common one is not. Without its dictionaries it reports nothing, and a path
// timed then would time nothing.
bool SpellerChecks(CAppLSM* m) {
  if (!m) return false;
  SpellCheckResult wrong{}, right{};
  const char* kWrong = "qzxvbnmq";
  const char* kRight = "the";
  return m->SpellCheckWord(kWrong, 0, static_cast<int>(std::strlen(kWrong)) - 1, kLangEnglish, &wrong) == 1 &&
         m->SpellCheckWord(kRight, 0, static_cast<int>(std::strlen(kRight)) - 1, kLangEnglish, &right) != 1;
}

void EnglishSpelling(benchmark::State& state) {
  CAppLSM* m = TheSuite().english;
  if (!SpellerChecks(m)) {
    state.SkipWithError("the staged English speller did not load: it reports no misspelt word");
    return;
  }
  const std::string paragraph = ReadFile(std::string(BENCH_TEXT_DIR) + "/english.txt");
  if (paragraph.empty()) {
    state.SkipWithError("no English prose in the benchmark texts");
    return;
  }
  std::string text;
  while (text.size() < 1000000) text += paragraph;
  const int end = static_cast<int>(text.size()) - 1;
  int reported = 0;
  for (auto _ : state) {
    for (int start = 0; start <= end;) {
      SpellCheckResult r{};
      if (m->SpellCheckWord(text.c_str(), start, end, kLangEnglish, &r) != 1) break;
      ++reported;
      start = r.position + r.length;
    }
  }
  if (reported) state.SkipWithError("right words were reported");
  Bytes(state, text.size());
}

// ---- costs that must grow with the input no faster than it ----------------------------
// Each is measured on a small and a large input in one run: a linear path keeps
// its MB/s on the large one.

// The processor time this thread has used, in seconds: the time of a path
// that shares the machine with other programs, without their turns.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// English spelling over a text that is one long run of apostrophes after a
// letter (one long word, skipped) and a short word: the split looks back over
// a run only once. The small run and the large one are timed in turn in one
// loop, each in the processor time of this thread, so that both meet the same
// load on the machine (timed apart, a spell of load fell on one of them only)
// and time the program has spent off the processor counts for neither.
void ApostropheRuns(benchmark::State& state, size_t smallKilobytes, size_t largeKilobytes) {
  CAppLSM* m = TheSuite().english;
  if (!SpellerChecks(m)) {
    state.SkipWithError("the staged English speller did not load: it reports no misspelt word");
    return;
  }
  auto run = [](size_t kilobytes) { return "a" + std::string(kilobytes << 10, '\'') + " a"; };
  const std::string small = run(smallKilobytes), large = run(largeKilobytes);
  const size_t smallPerLarge = largeKilobytes / smallKilobytes;  // the same bytes on both sides
  SpellCheckResult warm{};
  m->SpellCheckWord("a", 0, 0, kLangEnglish, &warm);  // the dictionaries loaded outside the timing
  int reported = 0;
  double smallTime = 0, largeTime = 0;
  bool largeFirst = false;
  auto check = [&](const std::string& text) {
    SpellCheckResult r{};
    reported += m->SpellCheckWord(text.c_str(), 0, static_cast<int>(text.size()) - 1, kLangEnglish, &r) == 1;
  };
  auto timeSmall = [&] {
    const double start = ThreadSeconds();
    for (size_t k = 0; k < smallPerLarge; ++k) check(small);
    smallTime += ThreadSeconds() - start;
  };
  auto timeLarge = [&] {
    const double start = ThreadSeconds();
    check(large);
    largeTime += ThreadSeconds() - start;
  };
  for (auto _ : state) {
    largeFirst = !largeFirst;
    if (largeFirst) {
      timeLarge();
      timeSmall();
    } else {
      timeSmall();
      timeLarge();
    }
  }
  if (reported) state.SkipWithError("a right word was reported");
  const double n = static_cast<double>(state.iterations());
  if (smallTime > 0) state.counters["small_bytes_per_second"] = static_cast<double>(smallPerLarge * small.size()) * n / smallTime;
  if (largeTime > 0) state.counters["large_bytes_per_second"] = static_cast<double>(large.size()) * n / largeTime;
}

// An enciphered ini of many sections opened (deciphered to a temporary copy,
// every section checked) and closed.
void IniOfSections(benchmark::State& state, int sections) {
  const std::string folder = TheSuite().root + "/ini";
  const std::string name = "sections" + std::to_string(sections) + ".ini";
  fs::create_directories(folder);
  std::string text = std::string(kIniMarker) + "\r\n";
  for (int i = 0; i < sections; ++i) text += "[S" + std::to_string(i) + "]\r\nKey=Value " + std::to_string(i) + "\r\n";
  {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << text;
  }
  CIniScrambler scrambler(name.c_str());
  if (!(scrambler.EncryptInPlace((folder + "/" + name).c_str()) & kScrambleConverted)) {
    state.SkipWithError("the ini was not enciphered");
    return;
  }
  const std::string last = "S" + std::to_string(sections - 1);
  for (auto _ : state) {
    CINIFile ini;
    if (ini.OpenFile(folder.c_str(), name.c_str()) != 1 || ini.GetInt(last.c_str(), "Key") != 0) {
      state.SkipWithError("the ini did not open");
      break;
    }
    ini.Close();
  }
  Bytes(state, text.size());
}

// A plain rule file written to the suite's root.
std::string RuleFile(const std::string& name, const std::string& steps, const std::string& tables) {
  const std::string path = TheSuite().root + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << "<!-- Tarvo rule XML -->\n<HEAD>\n<STEPS>" << steps << "</STEPS>\n" << tables << "</HEAD>\n";
  return path;
}

std::string RuleTable(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string s = "<" + tag + "><ROWS>" + std::to_string(rows.size()) + "</ROWS>";
  for (const auto& [key, value] : rows) s += "<P><I>" + key + "</I><O>" + value + "</O></P>";
  return s + "</" + tag + ">\n";
}

void BrenvolOn(benchmark::State& state, const std::string& path, const std::string& text, int expected) {
  std::vector<char> dst(std::max<size_t>(4 * text.size(), 1 << 22));
  for (auto _ : state) {
    int rc = TheSuite().convert(text.data(), static_cast<int>(text.size()), dst.data(), static_cast<int>(dst.size()),
                                path.c_str());
    if (rc != expected) {
      state.SkipWithError("Brenvol gave another result");
      break;
    }
    benchmark::DoNotOptimize(dst.data());
  }
  Bytes(state, text.size());
}

// The Hindi text's plain ISCII, repeated to the size and cut at a blank, to
// 7-bit ISCII through the manager (Brenvol a run).
void SevenBitIscii(benchmark::State& state, size_t kilobytes) {
  CAppLSM* m = TheSuite().manager;
  if (!m) {
    state.SkipWithError("the staged suite did not load");
    return;
  }
  const std::string& plain = TextOf("hindi").plain;
  std::string text;
  while (text.size() < (kilobytes << 10)) text += plain + " ";
  text.resize(text.rfind(' ', kilobytes << 10));
  std::vector<char> dst(8 * text.size() + 1);
  for (auto _ : state) {
    if (!m->ISCII2SEVENBITISCII(text.c_str(), dst.data())) {
      state.SkipWithError("the text has no 7-bit form");
      return;
    }
    benchmark::DoNotOptimize(dst.data());
  }
  Bytes(state, text.size());
}

// One word of syllables whose I signs move behind their clusters and whose
// reph markers move to their fronts.
void BrenvolSyllableWord(benchmark::State& state, size_t kilobytes) {
  const std::string path = RuleFile("syllables.rul", "NDPE",
                                    RuleTable("NULLFILTER", {{"t", "t"}}) +
                                        RuleTable("DIRECT", {{"k", "\xB3"}, {"i", "\xDB"}, {"r", "\xFF"}}) +
                                        RuleTable("PSEUDO", {{"\xDB", "\xDB"}, {"\xDB\xFF", "\xDB\xFF"}}) +
                                        RuleTable("PRE_PSEUDO", {{"\xFF", "\xCF\xE8"}}));
  std::string word;
  while (word.size() < (kilobytes << 10)) word += "iktkrkktirk";
  BrenvolOn(state, path, word, 1);
}

// Rules that would make a word cost more than its length allows: the word
// fails once its work passes the limit.
void BrenvolHostile(benchmark::State& state, int which, size_t kilobytes) {
  std::string patterns;
  for (int i = 0; i < 100; ++i) patterns += "p,";
  const std::string steps[] = {"DE", "GD", "DM"};
  const std::string tables[] = {
      RuleTable("DIRECT", {{"#", "#"}}) + RuleTable("PRE_PSEUDO", {{"\xFF", "\xCF\xE8"}}),
      RuleTable("GLYPHREORDER", {{"k", patterns}}) + RuleTable("GLYPHREORDER_MID", {{"m", "m"}}) +
          RuleTable("DIRECT", {{"#", "#"}}),
      RuleTable("DIRECT", {{"#", "#"}}) + RuleTable("MREPLACE", {{"a", "ba"}}),
  };
  const char bytes[] = {'\xFF', 'k', 'a'};
  const std::string path = RuleFile("hostile" + std::to_string(which) + ".rul", steps[which], tables[which]);
  BrenvolOn(state, path, std::string(kilobytes << 10, bytes[which]), 0);
}

// 16384 keys of 14 bytes in a DIRECT table, the text the keys one after
// another. With `oneHash` every key adds the same to the file format's hash
// (pairs (x, y) with 37x + y equal); otherwise the pairs differ in it.
void BrenvolKeys(benchmark::State& state, bool oneHash) {
  const std::pair<int, int> same[] = {{0x41, 0xE1}, {0x42, 0xBC}, {0x43, 0x97}, {0x44, 0x72}};
  const std::pair<int, int> differ[] = {{0x41, 0x61}, {0x42, 0x62}, {0x43, 0x63}, {0x44, 0x64}};
  std::vector<std::string> keys = {""};
  for (int round = 0; round < 7; ++round) {
    std::vector<std::string> longer;
    for (const std::string& k : keys)
      for (auto [x, y] : oneHash ? same : differ) longer.push_back(k + static_cast<char>(x) + static_cast<char>(y));
    keys.swap(longer);
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& k : keys) rows.push_back({k, "v"});
  const std::string path = RuleFile(oneHash ? "one-hash.rul" : "many-hashes.rul", "D", RuleTable("DIRECT", rows));
  std::string text;
  for (size_t i = 0; text.size() < 20000; ++i) text += keys[(i * 7919) % keys.size()];
  BrenvolOn(state, path, text, 1);
}

// Two paths over the same input, timed in turn in one loop (the order
// changing every round), so that both see the same machine: a ratio of two
// runs minutes apart measures the machine's load as much as the paths. Each
// call is timed in the processor time of this thread: on a loaded machine the
// wall clock also counts the turns of other programs, which fall on one side
// or the other by chance (a few of them moved a ratio by a tenth). Each side's
// figure is that of its median call: a call that comes back to the processor
// after another program's turn finds its caches taken and costs more, and a
// few such calls on one side moved a total by several hundredths. A side
// whose call fails stops the path with `failed`'s message: it would be timed
// not doing its work.
using Call = std::function<bool()>;

void InTurn(benchmark::State& state, size_t bytes, const std::string& firstSide, const Call& first,
            const std::string& secondSide, const Call& second, const std::function<std::string()>& failed) {
  std::vector<double> firstTimes, secondTimes;
  bool firstFirst = false;
  for (auto _ : state) {
    bool ok = true;
    auto time = [&ok](const Call& call, std::vector<double>& times) {
      const double start = ThreadSeconds();
      ok = call() && ok;
      times.push_back(ThreadSeconds() - start);
    };
    firstFirst = !firstFirst;
    if (firstFirst) {
      time(first, firstTimes);
      time(second, secondTimes);
    } else {
      time(second, secondTimes);
      time(first, firstTimes);
    }
    if (!ok) {
      state.SkipWithError(failed().c_str());
      return;
    }
  }
  auto rate = [&](std::vector<double>& times) {
    if (times.empty()) return 0.0;
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    const double seconds = times[times.size() / 2];
    return seconds > 0 ? static_cast<double>(bytes) / seconds : 0.0;
  };
  state.counters[firstSide + "_bytes_per_second"] = rate(firstTimes);
  state.counters[secondSide + "_bytes_per_second"] = rate(secondTimes);
}

// Our converter and ICU's on the same text, each call's result checked: a
// call that did not convert the whole text stops the path.
struct Conversion {
  size_t bytes;  // of the text read
  Call ours, icu;
};

void OursBesideIcu(benchmark::State& state, const Conversion& c) {
  InTurn(state, c.bytes, "ours", c.ours, "reference", c.icu,
         [] { return std::string("a converter did not convert the whole text"); });
}

Conversion IsciiToUtf16(const Texts& t) {
  auto dst = std::make_shared<std::vector<unsigned short>>(3 * t.iscii.size() + 1);
  return {t.iscii.size(),
          [&t, dst] {
            int length = 0;
            const int ok =
                TheSuite().manager->SC2UC(t.iscii.data(), 0, static_cast<int>(t.iscii.size()) - 1, dst->data(),
                                          static_cast<int>(dst->size()), &length, 0, kLangHindi);
            benchmark::DoNotOptimize(dst->data());
            return ok == 1;
          },
          [&t, dst] {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(TheIcu().iscii);
            ucnv_toUChars(TheIcu().iscii, reinterpret_cast<UChar*>(dst->data()), static_cast<int32_t>(dst->size()),
                          t.iscii.data(), static_cast<int32_t>(t.iscii.size()), &status);
            benchmark::DoNotOptimize(dst->data());
            return U_SUCCESS(status);
          }};
}

Conversion Utf16ToIscii(const Texts& t) {
  auto dst = std::make_shared<std::vector<char>>(4 * t.utf16.size() + 1);
  return {2 * t.utf16.size(),
          [&t, dst] {
            int length = 0;
            const int ok =
                TheSuite().manager->UC2SC(t.utf16.data(), 0, static_cast<int>(t.utf16.size()) - 1, dst->data(),
                                          static_cast<int>(dst->size()), &length, 0, kLangBengali, kLangHindi);
            benchmark::DoNotOptimize(dst->data());
            return ok == 1;
          },
          [&t, dst] {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(TheIcu().iscii);
            ucnv_fromUChars(TheIcu().iscii, dst->data(), static_cast<int32_t>(dst->size()), Icu16(t),
                            static_cast<int32_t>(t.utf16.size()), &status);
            benchmark::DoNotOptimize(dst->data());
            return U_SUCCESS(status);
          }};
}

Conversion Utf8ToUtf16(const Texts& t) {
  auto dst = std::make_shared<std::vector<unsigned short>>(t.utf8.size() + 1);
  return {t.utf8.size(),
          [&t, dst] {
            int count = 0, consumed = 0;
            const int stopped =
                TheSuite().manager->UTF82UC(t.utf8.data(), 0, static_cast<int>(t.utf8.size()) - 1, dst->data(),
                                            static_cast<int>(dst->size()), &count, &consumed);
            benchmark::DoNotOptimize(dst->data());
            return stopped == 0;
          },
          [&t, dst] {
            UErrorCode status = U_ZERO_ERROR;
            int32_t length = 0;
            u_strFromUTF8(reinterpret_cast<UChar*>(dst->data()), static_cast<int32_t>(dst->size()), &length,
                          t.utf8.data(), static_cast<int32_t>(t.utf8.size()), &status);
            benchmark::DoNotOptimize(dst->data());
            return U_SUCCESS(status);
          }};
}

Conversion Utf16ToUtf8(const Texts& t) {
  auto dst = std::make_shared<std::vector<char>>(4 * t.utf16.size() + 1);
  return {2 * t.utf16.size(),
          [&t, dst] {
            int length = 0;
            const int stopped =
                TheSuite().manager->UC2UTF8(t.utf16.data(), 0, static_cast<int>(t.utf16.size()) - 1, dst->data(),
                                            static_cast<int>(dst->size()), &length);
            benchmark::DoNotOptimize(dst->data());
            return stopped == 0;
          },
          [&t, dst] {
            UErrorCode status = U_ZERO_ERROR;
            int32_t length = 0;
            u_strToUTF8(dst->data(), static_cast<int32_t>(dst->size()), &length, Icu16(t),
                        static_cast<int32_t>(t.utf16.size()), &status);
            benchmark::DoNotOptimize(dst->data());
            return U_SUCCESS(status);
          }};
}

void CodecOurs(benchmark::State& state, const Texts& t) {
  std::vector<char> dst(kAppLSMFontCodePerByte * t.plain.size() + 1);
  for (auto _ : state) {
    dst[0] = '\0';
    TheSuite().manager->SC2FC(kScriptDevanagari, t.plain.data(), static_cast<int>(t.plain.size()), dst.data(),
                              "HINtarv0");
    benchmark::DoNotOptimize(dst.data());
  }
  Bytes(state, t.plain.size());
}

// The same text one SC2FCSyllable a unit, as the manager converts for a
// vendor without a whole-text export of its own: the path SC2FC took before,
// through a Devanagari script object of tarvo's made for it.
void CodecBySyllable(benchmark::State& state, const Texts& t) {
  static HMODULE tarvo = LoadLibraryA((dakrovetest::kSuite + "tarvo.dll").c_str());
  static CScript* script = [] {
    auto create = tarvo ? platform::GetProc<CreateScriptProc>(tarvo, "CreateScript") : nullptr;
    return create ? create(nullptr, kScriptDevanagari) : nullptr;
  }();
  if (!script) {
    state.SkipWithError("no Devanagari script object");
    return;
  }
  std::vector<char> dst(kAppLSMFontCodePerByte * t.plain.size() + 1);
  for (auto _ : state) {
    dst[0] = '\0';
    syllable_text::BySyllable(*script, t.plain.c_str(), static_cast<int>(t.plain.size()), dst.data(), "HINtarv0");
    benchmark::DoNotOptimize(dst.data());
  }
  Bytes(state, t.plain.size());
}

void BrenvolOurs(benchmark::State& state, const std::string& text) {
  std::vector<char> dst(4 * text.size() + 1);
  const std::string table = dakrovetest::kSuite + "qel/Hindi/hintarv0.rul";
  for (auto _ : state) {
    int rc = TheSuite().convert(text.data(), static_cast<int>(text.size()), dst.data(), static_cast<int>(dst.size()),
                                table.c_str());
    if (rc != 1) state.SkipWithError("Brenvol failed");
    benchmark::DoNotOptimize(dst.data());
  }
  Bytes(state, text.size());
}

// A rule file whose key is megabytes of bare '&' (refused as too long), read
// on every call in time linear in its size. Brenvol keeps the paths of the
// files it refused and does not read one again while its time stamp stays:
// the file takes a name no call has used before each call (a rename, outside
// the timing), so each call reads and refuses it, as a first call does.
void BrenvolBareAmpersands(benchmark::State& state, size_t megabytes) {
  static int renames = 0;
  const std::string base = TheSuite().root + "/ampersands-" + std::to_string(megabytes) + "-";
  std::string path = base + std::to_string(++renames) + ".rul";
  {
    std::ofstream out(path, std::ios::binary);
    out << "<!-- Tarvo rule XML -->\n<HEAD>\n<STEPS>D</STEPS>\n<DIRECT><ROWS>1</ROWS><P><I>"
        << std::string(megabytes << 20, '&') << "</I><O>x</O></P></DIRECT>\n</HEAD>\n";
  }
  char dst[16];
  std::error_code ec;
  // A rule file over the readers' cap is refused for its size, unread: that
  // would time a look at its size, not a read.
  if (fs::file_size(path, ec) > (size_t{16} << 20) || ec) {
    fs::remove(path, ec);
    state.SkipWithError("the rule file is over the size a rule file may have: a call would not read it");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // The memory freed by the calls before goes back to the system, so that
    // every call finds what a first one finds, whatever its size and
    // whatever ran before it (a read kept in memory freed by a larger one
    // would cost a part of what it costs on its own).
    malloc_trim(0);
    const std::string fresh = base + std::to_string(++renames) + ".rul";
    fs::rename(path, fresh, ec);
    if (ec) {
      state.SkipWithError("the rule file could not take a new name: a call would not read it");
      return;
    }
    path = fresh;
    state.ResumeTiming();
    int rc = TheSuite().convert("a", 1, dst, sizeof dst, path.c_str());
    if (rc != 0) state.SkipWithError("the rule file was not refused");
    benchmark::DoNotOptimize(dst);
  }
  fs::remove(path, ec);
  Bytes(state, megabytes << 20);
}

// One pass over the text with no syllable kept yet: a manager of its own for
// each pass, made and freed outside the timing.
void CodecFirstPass(benchmark::State& state, const Texts& t) {
  std::vector<char> dst(kAppLSMFontCodePerByte * t.plain.size() + 1);
  auto get = platform::GetProc<GetAppLSMProc>(TheSuite().vok, "GetAppLSM");
  for (auto _ : state) {
    state.PauseTiming();
    CAppLSM* manager = get ? get(kLangHindi) : nullptr;
    if (!manager) {
      state.SkipWithError("no manager");
      return;
    }
    dst[0] = '\0';
    state.ResumeTiming();
    manager->SC2FC(kScriptDevanagari, t.plain.data(), static_cast<int>(t.plain.size()), dst.data(), "HINtarv0");
    benchmark::DoNotOptimize(dst.data());
    state.PauseTiming();
    TheSuite().free(manager);
    state.ResumeTiming();
  }
  Bytes(state, t.plain.size());
}

// One pass over the text with no word kept yet: a copy of the library of its
// own (the one the suite loads keeps its words) is loaded for each pass, and
// its engine made, outside the timing.
void BrenvolFirstPass(benchmark::State& state, const std::string& text) {
  std::vector<char> dst(4 * text.size() + 1);
  const std::string table = dakrovetest::kSuite + "qel/Hindi/hintarv0.rul";
  const std::string copy = TheSuite().root + "/brenvol-first-pass.so";
  std::error_code ec;
  fs::copy_file(dakrovetest::kSuite + "qel/brenvol.so", copy, fs::copy_options::overwrite_existing, ec);
  for (auto _ : state) {
    state.PauseTiming();
    HMODULE library = LoadLibraryA(copy.c_str());
    auto convert = library ? platform::GetProc<BrenvolProc>(library, "Brenvol") : nullptr;
    if (!convert || convert("x", 1, dst.data(), 16, table.c_str()) != 1) {
      if (library) FreeLibrary(library);
      state.SkipWithError("no copy of Brenvol");
      return;
    }
    state.ResumeTiming();
    int rc = convert(text.data(), static_cast<int>(text.size()), dst.data(), static_cast<int>(dst.size()),
                     table.c_str());
    benchmark::DoNotOptimize(dst.data());
    state.PauseTiming();
    FreeLibrary(library);
    if (rc != 1) state.SkipWithError("Brenvol failed");
    state.ResumeTiming();
  }
  Bytes(state, text.size());
}

void KeystrokeOurs(benchmark::State& state) {
  auto& api = TheSuite().dakrove;
  if (!TheSuite().typing) {
    state.SkipWithError("Dakrove did not start on the staged suite");
    return;
  }
  const std::vector<Key>& keys = Keys();
  char buffer[1024];
  size_t next = 0;
  for (auto _ : state) {
    const Key& key = keys[next];
    next = next + 1 == keys.size() ? 0 : next + 1;
    platform::SetAsyncKeyState(VK_SHIFT, key.shift);
    if (api.ConvertKeystroke(key.vk, dakrovetest::KeyWord(key.scan)) == 1 &&
        api.GetGlyphWordSize() < static_cast<int>(sizeof buffer)) {
      int count = 0;
      api.GetGlyphWord(buffer, &count);
      benchmark::DoNotOptimize(count);
    }
  }
  platform::SetAsyncKeyState(VK_SHIFT, false);
  state.SetItemsProcessed(state.iterations());
}

void KeystrokeM17n(benchmark::State& state) {
  M17N_INIT();
  MInputMethod* im = minput_open_im(msymbol("hi"), msymbol("inscript"), nullptr);
  MInputContext* ic = im ? minput_create_ic(im, nullptr) : nullptr;
  if (!ic) {
    state.SkipWithError("m17n's hi-inscript input method did not open (m17n-db)");
    if (im) minput_close_im(im);
    return;
  }
  std::vector<MSymbol> symbols;
  for (const Key& key : Keys()) symbols.push_back(key.us == ' ' ? msymbol("space") : msymbol(std::string(1, key.us).c_str()));
  MText* produced = mtext();
  size_t next = 0;
  for (auto _ : state) {
    MSymbol key = symbols[next];
    next = next + 1 == symbols.size() ? 0 : next + 1;
    if (!minput_filter(ic, key, nullptr)) minput_lookup(ic, key, nullptr, produced);
    if (mtext_len(produced) > 4096) mtext_del(produced, 0, mtext_len(produced));
    benchmark::DoNotOptimize(produced);
  }
  state.SetItemsProcessed(state.iterations());
  m17n_object_unref(produced);
  minput_destroy_ic(ic);
  minput_close_im(im);
  M17N_FINI();
}

// ---- the conversion API: the same paths through its exports ------------------------------

// The staged qexcnvapi.so as an outside program binds it, by name.
struct CnvApi {
  HMODULE module = nullptr;
  QEXIscii2UnicodeProc iscii2Unicode = nullptr;
  QEXUnicode2IsciiProc unicode2Iscii = nullptr;
  QEXUTF82UnicodeProc utf82Unicode = nullptr;
  QEXUnicode2UTF8Proc unicode2Utf8 = nullptr;
  QEXIscii2FCProc iscii2Fc = nullptr;
  QEXFC2IsciiProc fc2Iscii = nullptr;
  QEXUnInitProc unInit = nullptr;
  CnvApi() {
    TheSuite();  // its machine root and ini pair
    module = LoadLibraryA((dakrovetest::kSuite + "qexcnvapi.dll").c_str());
    if (!module) return;
    iscii2Unicode = platform::GetProc<QEXIscii2UnicodeProc>(module, "QEXIscii2Unicode");
    unicode2Iscii = platform::GetProc<QEXUnicode2IsciiProc>(module, "QEXUnicode2Iscii");
    utf82Unicode = platform::GetProc<QEXUTF82UnicodeProc>(module, "QEXUTF82Unicode");
    unicode2Utf8 = platform::GetProc<QEXUnicode2UTF8Proc>(module, "QEXUnicode2UTF8");
    iscii2Fc = platform::GetProc<QEXIscii2FCProc>(module, "QEXIscii2FC");
    fc2Iscii = platform::GetProc<QEXFC2IsciiProc>(module, "QEXFC2Iscii");
    unInit = platform::GetProc<QEXUnInitProc>(module, "QEXUnInit");
  }
  ~CnvApi() {
    if (unInit) unInit();
    if (module) FreeLibrary(module);
  }
  bool Ready() const {
    return iscii2Unicode && unicode2Iscii && utf82Unicode && unicode2Utf8 && iscii2Fc && fc2Iscii && unInit;
  }
};

CnvApi& TheApi() {
  static CnvApi api;
  return api;
}

// The API refuses UTF-16 with code points ISCII has no bytes for (the texts
// hold a few); this path reads the UTF-16 of the ISCII text, which has none,
// through the converter and through the API alike.
const std::vector<unsigned short>& IsciiUtf16(const Texts& t) {
  static std::map<const Texts*, std::vector<unsigned short>> made;
  auto it = made.find(&t);
  if (it == made.end()) {
    std::vector<unsigned short> units(t.iscii.size() + 1);
    int length = 0;
    TheSuite().manager->SC2UC(t.iscii.data(), 0, static_cast<int>(t.iscii.size()) - 1, units.data(),
                              static_cast<int>(units.size()), &length, 0, kLangHindi);
    units.resize(static_cast<size_t>(length));
    units.push_back(0);
    it = made.emplace(&t, std::move(units)).first;
  }
  return it->second;
}

// The API and the converter it calls, timed in turn (InTurn).
template <class Api, class Converter>
void ApiBesideConverter(benchmark::State& state, size_t bytes, Api api, Converter converter) {
  if (!TheApi().Ready()) {
    state.SkipWithError("the staged qexcnvapi.so did not load");
    return;
  }
  int error = 0;
  InTurn(
      state, bytes, "api", [&] { return api(&error) != 0; }, "converter",
      [&] {
        converter();
        return true;
      },
      [&] { return "the API failed with code " + std::to_string(error); });
}

void IsciiToUtf16Api(benchmark::State& state, const Texts& t) {
  std::vector<unsigned short> dst(3 * t.iscii.size() + 1), ours(dst.size());
  ApiBesideConverter(
      state, t.iscii.size(),
      [&](int* error) {
        unsigned length = static_cast<unsigned>(dst.size() - 1);
        return TheApi().iscii2Unicode("Hindi", t.iscii.c_str(), static_cast<int>(t.iscii.size()), dst.data(),
                                      &length, error, 1);
      },
      [&] {
        int length = 0;
        TheSuite().manager->SC2UC(t.iscii.data(), 0, static_cast<int>(t.iscii.size()) - 1, ours.data(),
                                  static_cast<int>(ours.size()), &length, 0, kLangHindi);
        benchmark::DoNotOptimize(ours.data());
      });
}

void IsciiUtf16ToIsciiApi(benchmark::State& state, const Texts& t) {
  const std::vector<unsigned short>& src = IsciiUtf16(t);
  std::vector<char> dst(4 * src.size() + 1), ours(dst.size());
  ApiBesideConverter(
      state, 2 * (src.size() - 1),
      [&](int* error) {
        unsigned length = static_cast<unsigned>(dst.size() - 1);
        return TheApi().unicode2Iscii("Hindi", src.data(), static_cast<int>(src.size()) - 1, dst.data(), &length,
                                      error, 1);
      },
      [&] {
        int length = 0;
        TheSuite().manager->UC2SC(src.data(), 0, static_cast<int>(src.size()) - 2, ours.data(),
                                  static_cast<int>(ours.size()), &length, 0, kLangBengali, kLangHindi);
        benchmark::DoNotOptimize(ours.data());
      });
}

void Utf8ToUtf16Api(benchmark::State& state, const Texts& t) {
  std::vector<unsigned short> dst(t.utf8.size() + 2), ours(dst.size());
  ApiBesideConverter(
      state, t.utf8.size(),
      [&](int* error) {
        unsigned length = static_cast<unsigned>(dst.size() - 1);
        return TheApi().utf82Unicode(t.utf8.c_str(), static_cast<int>(t.utf8.size()), dst.data(), &length, error, 1);
      },
      [&] {
        int count = 0, consumed = 0;
        TheSuite().manager->UTF82UC(t.utf8.data(), 0, static_cast<int>(t.utf8.size()) - 1, ours.data(),
                                    static_cast<int>(ours.size()), &count, &consumed);
        benchmark::DoNotOptimize(ours.data());
      });
}

void Utf16ToUtf8Api(benchmark::State& state, const Texts& t) {
  std::vector<unsigned short> src = t.utf16;
  src.push_back(0);
  std::vector<char> dst(4 * t.utf16.size() + 2), ours(dst.size());
  ApiBesideConverter(
      state, 2 * t.utf16.size(),
      [&](int* error) {
        unsigned length = static_cast<unsigned>(dst.size() - 1);
        return TheApi().unicode2Utf8(src.data(), static_cast<int>(t.utf16.size()), dst.data(), &length, error, 1);
      },
      [&] {
        int length = 0;
        TheSuite().manager->UC2UTF8(t.utf16.data(), 0, static_cast<int>(t.utf16.size()) - 1, ours.data(),
                                    static_cast<int>(ours.size()), &length);
        benchmark::DoNotOptimize(ours.data());
      });
}

void CodecApi(benchmark::State& state, const Texts& t) {
  std::vector<char> dst(kAppLSMFontCodePerByte * t.drawable.size() + 1), ours(dst.size());
  ApiBesideConverter(
      state, t.drawable.size(),
      [&](int* error) {
        unsigned length = static_cast<unsigned>(dst.size() - 1);
        return TheApi().iscii2Fc("Hindi", "HINtarv0", t.drawable.c_str(), static_cast<int>(t.drawable.size()), dst.data(),
                                 &length, error);
      },
      [&] {
        ours[0] = '\0';
        TheSuite().manager->SC2FC(kScriptDevanagari, t.drawable.data(), static_cast<int>(t.drawable.size()), ours.data(),
                                  "HINtarv0");
        benchmark::DoNotOptimize(ours.data());
      });
}

const std::vector<std::string>& HindiDictionary() {
  static const std::vector<std::string> words = testsupport::HindiDictionaryWords();
  return words;
}

// The display font's code of `words` words, the first an explicit halant (KA
// and SSA) whose shape the reading has to find, the others the dictionary's
// first `distinct` words over and over, joined by the separator.
std::string DictionaryFontCode(size_t words, size_t distinct, const std::string& separator) {
  const std::vector<std::string>& dictionary = HindiDictionary();
  distinct = std::min(distinct, dictionary.size());
  std::string utf8 = "\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8C\xE0\xA4\xB7";
  for (size_t i = 1; i < words; ++i) utf8 += separator + dictionary[(i - 1) % distinct];
  return Make(TheSuite().manager, utf8).fontCode;
}

// QEXFC2Iscii reading the dictionary's font code a word a line beside the same
// words joined by blanks, timed in turn: the reading works between blanks
// and line ends alike, the one halant's shape found in its stretch alone.
void FontCodeReadBack(benchmark::State& state, size_t words, size_t distinct) {
  if (!TheApi().Ready()) {
    state.SkipWithError("the staged qexcnvapi.so did not load");
    return;
  }
  if (HindiDictionary().empty()) {
    state.SkipWithError(testsupport::kNoHindiDictionary);
    return;
  }
  const std::string lines = DictionaryFontCode(words, distinct, "\n");
  const std::string blanks = DictionaryFontCode(words, distinct, " ");
  std::vector<char> out(4 * std::max(lines.size(), blanks.size()) + 1);
  int error = 0;
  auto read = [&](const std::string& codes) {
    unsigned length = static_cast<unsigned>(out.size() - 1);
    return TheApi().fc2Iscii("Hindi", "HINtarv0", codes.c_str(), static_cast<int>(codes.size()), out.data(), &length,
                             &error) != 0;
  };
  InTurn(
      state, lines.size(), "lines", [&] { return read(lines); }, "blanks", [&] { return read(blanks); },
      [&] { return "the API failed with code " + std::to_string(error); });
}

// ---- the table ----------------------------------------------------------------------------

// Collects every run's figure while printing Google Benchmark's own lines.
class Collector : public benchmark::ConsoleReporter {
 public:
  // The best of the repetitions counts: on a shared machine the others are
  // the ones disturbed.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      // A path run a given number of times is named with it; the table names
      // paths without it.
      std::string name = r.run_name.str();
      if (const size_t repeats = name.find("/repeats:"); repeats != std::string::npos) name.erase(repeats);
      auto bytes = r.counters.find("bytes_per_second");
      auto items = r.counters.find("items_per_second");
      auto keep = [&](const std::string& key, double mb) {
        if (!megabytes.count(key) || mb > megabytes[key]) megabytes[key] = mb;
      };
      if (bytes != r.counters.end()) keep(name, bytes->second.value / 1e6);
      // The two sides of a path timed in turn, each under its own name.
      for (const char* side : {"api", "converter", "ours", "reference", "small", "large", "lines", "blanks"}) {
        auto figure = r.counters.find(std::string(side) + "_bytes_per_second");
        if (figure != r.counters.end()) keep(name + "#" + side, figure->second.value / 1e6);
      }
      if (items != r.counters.end()) {
        double ns = 1e9 / items->second.value;
        if (!nanoseconds.count(name) || ns < nanoseconds[name]) nanoseconds[name] = ns;
      }
    }
  }
  std::map<std::string, double> megabytes, nanoseconds;
};

struct Row {
  std::string path, ours, reference;
  const char* goal;
  std::function<bool(double ours, double reference)> met;
  bool perKey;
};

benchmark::internal::Benchmark* Register(const std::string& name, Body body) {
  return benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
           if (Ready(state)) body(state);
         })->Unit(benchmark::kMillisecond);
}

// A first pass makes its converter afresh for each pass, outside the timing,
// and times a millisecond or two: a repetition is a few hundred passes, so
// a moment of load on the machine takes a larger share of it. Such paths take
// the best of twice as many repetitions.
constexpr int kFirstPassRepetitions = 10;

}  // namespace

int main(int argc, char** argv) {
  std::vector<Row> rows;
  for (std::string text : {"hindi", "mixed"}) {
    auto on = [text](void (*f)(benchmark::State&, const Texts&)) {
      return [f, text](benchmark::State& s) { f(s, TextOf(text)); };
    };
    std::string in = "/" + text;
    // Each converter beside ICU's, the two timed in turn.
    auto besideIcu = [text](const std::string& name, Conversion (*make)(const Texts&)) {
      Register(name + "/ours beside ICU/" + text, [make, text](benchmark::State& s) {
        const Conversion c = make(TextOf(text));
        OursBesideIcu(s, c);
      });
      return std::pair(name + "/ours beside ICU/" + text + "#ours", name + "/ours beside ICU/" + text + "#reference");
    };
    const auto isciiToUtf16 = besideIcu("ISCII to UTF-16", IsciiToUtf16);
    const auto utf16ToIscii = besideIcu("UTF-16 to ISCII", Utf16ToIscii);
    const auto utf8ToUtf16 = besideIcu("UTF-8 to UTF-16", Utf8ToUtf16);
    const auto utf16ToUtf8 = besideIcu("UTF-16 to UTF-8", Utf16ToUtf8);
    Register("codec, ISCII to HINtarv0/ours" + in, on(CodecOurs));
    Register("codec, ISCII to HINtarv0/ours/first pass" + in, on(CodecFirstPass))->Repetitions(kFirstPassRepetitions);
    Register("codec, ISCII to HINtarv0/one SC2FCSyllable a unit" + in, on(CodecBySyllable));
    Register("Brenvol, HINtarv0 rule file/ours" + in, [text](benchmark::State& s) { BrenvolOurs(s, TextOf(text).fontCode); });
    auto times = [](double k) { return [k](double o, double r) { return o >= k * r; }; };
    auto atLeast = [](double mb) { return [mb](double o, double) { return o >= mb; }; };
    rows.push_back({"ISCII -> UTF-16" + in, isciiToUtf16.first, isciiToUtf16.second, ">= 3x ICU", times(3), false});
    rows.push_back({"UTF-16 -> ISCII" + in, utf16ToIscii.first, utf16ToIscii.second, ">= 2x ICU", times(2), false});
    rows.push_back({"UTF-8 -> UTF-16" + in, utf8ToUtf16.first, utf8ToUtf16.second, ">= 1x ICU", times(1), false});
    rows.push_back({"UTF-16 -> UTF-8" + in, utf16ToUtf8.first, utf16ToUtf8.second, ">= 1x ICU", times(1), false});
    rows.push_back({"codec SC2FC" + in, "codec, ISCII to HINtarv0/ours" + in,
                    "codec, ISCII to HINtarv0/one SC2FCSyllable a unit" + in, ">= 200 MB/s", atLeast(200), false});
    rows.push_back({"codec first pass" + in, "codec, ISCII to HINtarv0/ours/first pass" + in, "", ">= 200 MB/s",
                    atLeast(200), false});
    rows.push_back({"Brenvol HINtarv0" + in, "Brenvol, HINtarv0 rule file/ours" + in, "", ">= 100 MB/s", atLeast(100), false});
    Register("Brenvol, HINtarv0 rule file/ours/first pass" + in,
             [text](benchmark::State& s) { BrenvolFirstPass(s, TextOf(text).fontCode); })
        ->Repetitions(kFirstPassRepetitions);
    rows.push_back({"Brenvol first pass" + in, "Brenvol, HINtarv0 rule file/ours/first pass" + in, "",
                    ">= 100 MB/s", atLeast(100), false});
  }
  // The conversion API beside the converters it calls, on the same input.
  for (std::string text : {"hindi", "mixed"}) {
    std::string in = "/" + text;
    auto pair = [&rows, in](const std::string& path, const std::string& name,
                            void (*f)(benchmark::State&, const Texts&), const std::string& text) {
      Register(name + in, [f, text](benchmark::State& s) { f(s, TextOf(text)); });
      rows.push_back({path + in, name + in + "#api", name + in + "#converter", ">= 0.9x converter",
                      [](double o, double r) { return o >= 0.9 * r; }, false});
    };
    pair("API ISCII -> UTF-16", "ISCII to UTF-16/API beside the converter", IsciiToUtf16Api, text);
    pair("API UTF-16 -> ISCII", "UTF-16 of the ISCII to ISCII/API beside the converter", IsciiUtf16ToIsciiApi, text);
    pair("API UTF-8 -> UTF-16", "UTF-8 to UTF-16/API beside the converter", Utf8ToUtf16Api, text);
    pair("API UTF-16 -> UTF-8", "UTF-16 to UTF-8/API beside the converter", Utf16ToUtf8Api, text);
    pair("API ISCII -> HINtarv0", "codec, ISCII to HINtarv0/API beside the converter", CodecApi, text);
  }
  // Font code read back, the dictionary a word a line beside the same words
  // joined by blanks, at two sizes; and the first thousand words sixteen
  // times, for the growth of the reading's own work.
  const std::string readBack = "API font code -> ISCII/a word a line beside blank-joined/";
  const std::string sixteenTimes = readBack + "16000 words, the first 1000 sixteen times";
  for (size_t words : {1000, 16000}) {
    const std::string name = readBack + std::to_string(words) + " words";
    Register(name, [words](benchmark::State& s) { FontCodeReadBack(s, words, words); });
    rows.push_back({"API FC read back " + std::to_string(words), name + "#lines", name + "#blanks",
                    "within 1.5x blanks", [](double o, double r) { return o >= r / 1.5 && o <= 1.5 * r; }, false});
  }
  Register(sixteenTimes, [](benchmark::State& s) { FontCodeReadBack(s, 16000, 1000); });
  Register("Brenvol, HINtarv0 rule file/ours/one word", [](benchmark::State& s) { BrenvolOurs(s, TextOf("hindi").oneWord); });
  rows.push_back({"Brenvol HINtarv0/one word", "Brenvol, HINtarv0 rule file/ours/one word", "", ">= 100 MB/s, linear",
                  [](double o, double) { return o >= 100; }, false});
  // 15 MB: the largest key whose rule file stays within the 16 MB a rule file may have.
  for (size_t mb : {1, 15})
    Register("Brenvol, bare & key/" + std::to_string(mb) + " MB",
             [mb](benchmark::State& s) { BrenvolBareAmpersands(s, mb); });
  rows.push_back({"Brenvol bare & key 15 MB", "Brenvol, bare & key/15 MB", "Brenvol, bare & key/1 MB",
                  ">= 0.5x 1 MB, linear", [](double o, double r) { return o >= 0.5 * r; }, false});
  Register("English spelling, a megabyte of prose/ours", EnglishSpelling);
  rows.push_back({"English spelling", "English spelling, a megabyte of prose/ours", "", ">= 2 MB/s",
                  [](double o, double) { return o >= 2; }, false});
  // Costs that grow with the input: the large input beside the small one.
  auto linear = [&rows](const std::string& path, const std::string& large, const std::string& small) {
    rows.push_back({path, large, small, ">= 0.5x small, linear", [](double o, double r) { return o >= 0.5 * r; }, false});
  };
  Register("English spelling, a run of apostrophes/2048 KB beside 128 KB",
           [](benchmark::State& s) { ApostropheRuns(s, 128, 2048); });
  linear("apostrophe run 2 MB", "English spelling, a run of apostrophes/2048 KB beside 128 KB#large",
         "English spelling, a run of apostrophes/2048 KB beside 128 KB#small");
  for (int n : {200, 3200})
    Register("ini, enciphered, opened and closed/" + std::to_string(n) + " sections",
             [n](benchmark::State& s) { IniOfSections(s, n); });
  linear("ini of 3200 sections", "ini, enciphered, opened and closed/3200 sections",
         "ini, enciphered, opened and closed/200 sections");
  for (size_t kb : {64, 1024})
    Register("Brenvol, one word of syllables/" + std::to_string(kb) + " KB",
             [kb](benchmark::State& s) { BrenvolSyllableWord(s, kb); });
  for (size_t kb : {32, 1024})
    Register("7-bit ISCII, the Hindi text/" + std::to_string(kb) + " KB",
             [kb](benchmark::State& s) { SevenBitIscii(s, kb); });
  linear("7-bit ISCII 1 MB", "7-bit ISCII, the Hindi text/1024 KB", "7-bit ISCII, the Hindi text/32 KB");
  linear("API FC read back 16 x 1000", sixteenTimes + "#lines", readBack + "1000 words#lines");
  linear("Brenvol 1 MB word", "Brenvol, one word of syllables/1024 KB", "Brenvol, one word of syllables/64 KB");
  const char* hostile[] = {"reph markers alone", "many reorder patterns", "a growing replacement"};
  for (int k = 0; k < 3; ++k) {
    std::string name = std::string("Brenvol, hostile rules fail/") + hostile[k];
    for (size_t kb : {8, 128})
      Register(name + "/" + std::to_string(kb) + " KB", [k, kb](benchmark::State& s) { BrenvolHostile(s, k, kb); });
    linear(std::string("Brenvol fails ") + hostile[k], name + "/128 KB", name + "/8 KB");
  }
  Register("Brenvol, keys/of one hash", [](benchmark::State& s) { BrenvolKeys(s, true); });
  Register("Brenvol, keys/of many hashes", [](benchmark::State& s) { BrenvolKeys(s, false); });
  rows.push_back({"Brenvol keys of one hash", "Brenvol, keys/of one hash", "Brenvol, keys/of many hashes",
                  ">= 0.5x many hashes", [](double o, double r) { return o >= 0.5 * r; }, false});
  benchmark::RegisterBenchmark("Hindi keystroke/ours (Dakrove)", KeystrokeOurs);
  benchmark::RegisterBenchmark("Hindi keystroke/m17n hi-inscript", KeystrokeM17n);
  rows.push_back({"one Hindi keystroke", "Hindi keystroke/ours (Dakrove)", "Hindi keystroke/m17n hi-inscript",
                  "<= 1 us", [](double o, double) { return o <= 1000; }, true});

  // Five repetitions of a fifth of a second each, unless asked otherwise,
  // the repetitions of all paths run in a shuffled order: a spell of load on
  // the machine then falls on a few repetitions of many paths, not on all of
  // one path's, and each path's best repetition stays clear of it.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5", minTime = "--benchmark_min_time=0.2",
              interleaved = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (char* a : args) given = given || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  if (!given) {
    args.push_back(repetitions.data());
    args.push_back(minTime.data());
    args.push_back(interleaved.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf("\nGoals\n%-28s %14s %14s %8s  %-20s %s\n", "path", "ours", "reference", "ratio", "goal", "met");
  for (const Row& r : rows) {
    auto& figures = r.perKey ? collector.nanoseconds : collector.megabytes;
    auto ours = figures.find(r.ours);
    auto ref = r.reference.empty() ? figures.end() : figures.find(r.reference);
    // A path that did not run (or stopped with an error), or whose reference
    // did not, has no figure: the row says so and is not met.
    if (ours == figures.end() || (!r.reference.empty() && ref == figures.end())) {
      std::printf("%-28s %14s %14s %8s  %-20s %s\n", r.path.c_str(), ours == figures.end() ? "did not run" : "-",
                  !r.reference.empty() && ref == figures.end() ? "did not run" : "-", "-", r.goal, "NO");
      continue;
    }
    double refValue = ref == figures.end() ? 0 : ref->second;
    const char* unit = r.perKey ? "ns/key" : "MB/s";
    char oursText[32], refText[32], ratio[16] = "-";
    std::snprintf(oursText, sizeof oursText, "%.1f %s", ours->second, unit);
    std::snprintf(refText, sizeof refText, ref == figures.end() ? "-" : "%.1f %s", refValue, unit);
    if (ref != figures.end() && refValue > 0)
      std::snprintf(ratio, sizeof ratio, "%.2fx", r.perKey ? refValue / ours->second : ours->second / refValue);
    std::printf("%-28s %14s %14s %8s  %-20s %s\n", r.path.c_str(), oursText, refText, ratio, r.goal,
                r.met(ours->second, refValue) ? "yes" : "NO");
  }
  benchmark::Shutdown();
  TheSuite().Close();
  return 0;
}
