// Brenvol: the rule-table converter. One export converts a text word by word
// with the engine of one rule file; engines are made on first use of a file and
// kept until the library is unloaded.
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "common/ptr_array.h"
#include "converter.h"
#include "platform/api.h"
#include "platform/module.h"
#include "tables.h"

using brenvol::CConverter;
using brenvol::CTables;

namespace {

// The engine cache, in order of first use. No lock: the suite calls Brenvol
// from one thread at a time.
CPtrArrayEx g_engines;

void FreeEngines() {
  for (int i = 0; i < g_engines.GetSize(); ++i) delete static_cast<CTables*>(g_engines[i]);
  g_engines.RemoveAll();
}

// Frees the engines when the library goes away without a detach notice (a
// process that ends with the library still loaded).
struct EngineCacheGuard {
  ~EngineCacheGuard() { FreeEngines(); }
} g_guard;

CTables* GetEngine(const char* tableFile) {
  for (int i = 0; i < g_engines.GetSize(); ++i) {
    auto* engine = static_cast<CTables*>(g_engines[i]);
    if (engine->GetPath().CompareNoCase(tableFile) == 0) return engine;
  }
  auto engine = std::make_unique<CTables>(tableFile);
  if (!engine->Init()) return nullptr;  // asked for again on the next call
  g_engines.Add(engine.get());
  return engine.release();
}

bool IsSeparator(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Brenvol (text, length, output, outputSize, tableFile): converts the first
// length bytes of text (or up to its NUL, whichever comes first) with the rules
// of tableFile. The result and its NUL are written to output only when they fit
// in outputSize bytes; a result that does not fit leaves output empty and the
// call returns 0, as does a rule file that gives no engine (output untouched
// then). Otherwise 1.
extern "C" VORPEL_EXPORT int Brenvol(const char* text, int length, char* output, int outputSize,
                                     const char* tableFile) {
  if (!tableFile || !*tableFile || !output || outputSize < 1) return 0;
  try {
    CTables* engine = GetEngine(tableFile);
    if (!engine) return 0;
    if (!text || length <= 0) {
      output[0] = '\0';
      return 1;
    }
    int n = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    CConverter converter(engine);
    std::string result, word;
    int begin = 0;
    bool ok = true;
    for (int i = 0; i <= n && ok; ++i) {
      if (i < n && !IsSeparator(text[i])) continue;
      if (i > begin) {
        ok = converter.ConvertWord(text + begin, i - begin, word);
        result += word;
      }
      if (i < n) result += text[i];
      begin = i + 1;
      ok = ok && result.size() < static_cast<size_t>(outputSize);
    }
    if (!ok) {
      output[0] = '\0';
      return 0;
    }
    std::memcpy(output, result.c_str(), result.size() + 1);
    return 1;
  } catch (const std::exception&) {  // out of memory
    output[0] = '\0';
    return 0;
  }
}

// Only the unload of the library frees the engines.
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_DETACH) FreeEngines();
  return TRUE;
}
