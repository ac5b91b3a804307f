// Time per keystroke of what the tutor calls for every key of a Hindi run:
// ConvertKeystroke, then GetGlyphWordSize and GetGlyphWord when the key is taken.
// The keys are those of a Hindi paragraph on the Inscript layout, typed over
// and over, with Space ending each word as in the tutor.
//
//   ASAN_OPTIONS=detect_leaks=0 build-dir/bench/dakrove_bench
//
// The program makes its own temporary machine root whose ini pair points at the
// staged suite.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dakrove_support.h"
#include "platform/keyboard.h"

namespace {

// "भारत एक बड़ा देश है। यहाँ कई भाषाएँ बोली जाती हैं। हम हिंदी में बात करते हैं।"
const char kParagraph[] = "Yejl Sk y[]e osM uw> /ueX kR Ye<eSX yanr pelr uwx> uc ufxor csx yel kjls uwx>";

struct Key {
  int vk;
  int word;
  bool shift;
};

class Session {
 public:
  Session() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dakrove-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("TARVO_ROOT", root_.c_str(), 1);
    dakrovetest::WriteIniPair(root_);
    ok_ = api_.Load() && api_.InitDakrove() && api_.SetLanguage("Hindi") == 1 &&
          api_.SetKeyboardType("Inscript") == 1;
    for (const char* c = kParagraph; *c; ++c) {
      dakrovetest::UsKey key = dakrovetest::UsKeyOf(*c);
      keys_.push_back({key.vk, dakrovetest::KeyWord(key.scan), key.shift});
    }
  }
  ~Session() {
    api_.Unload();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }
  dakrovetest::DakroveApi& api() { return api_; }
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::string root_;
  dakrovetest::DakroveApi api_;
  std::vector<Key> keys_;
  bool ok_ = false;
};

void BM_Keystroke(benchmark::State& state) {
  Session session;
  if (!session.ok()) {
    state.SkipWithError("Dakrove did not start on the staged suite");
    return;
  }
  auto& api = session.api();
  const auto& keys = session.keys();
  std::vector<char> buffer;
  size_t next = 0;
  for (auto _ : state) {
    const Key& key = keys[next];
    next = (next + 1) % keys.size();
    platform::SetAsyncKeyState(VK_SHIFT, key.shift);
    int taken = api.ConvertKeystroke(key.vk, key.word);
    if (taken == 1) {
      buffer.assign(static_cast<size_t>(api.GetGlyphWordSize()) + 1, ' ');
      int count = 0;
      api.GetGlyphWord(buffer.data(), &count);
      benchmark::DoNotOptimize(count);
    }
    benchmark::DoNotOptimize(taken);
  }
  platform::SetAsyncKeyState(VK_SHIFT, false);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("per keystroke");
}
BENCHMARK(BM_Keystroke);

}  // namespace

BENCHMARK_MAIN();
