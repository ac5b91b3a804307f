// Brenvol: the rule-table converter. One export converts a text word by word
// with the engine of one rule file; engines are made on first use of a file and
// kept until the library is unloaded.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "common/ptr_array.h"
#include "converter.h"
#include "platform/api.h"
#include "platform/find.h"
#include "platform/module.h"
#include "tables.h"

using brenvol::CConverter;
using brenvol::CTables;
using brenvol::WordCache;

namespace {

// The engine cache, in order of first use. No lock: the suite calls Brenvol
// from one thread at a time.
CPtrArrayEx g_engines;

// Rule files that gave no engine, with the time stamp and size they had then:
// such a file is read again only once it has changed (a bad file is not read
// on every call). The list keeps the latest kFailedKept.
struct FailedFile {
  std::string path;
  bool exists;
  FILETIME written;
  DWORD sizeHigh, sizeLow;
};
constexpr size_t kFailedKept = 64;
std::vector<FailedFile> g_failed;

void FreeEngines() {
  for (int i = 0; i < g_engines.GetSize(); ++i) delete static_cast<CTables*>(g_engines[i]);
  g_engines.RemoveAll();
  g_failed.clear();
}

// Frees the engines when the library goes away without a detach notice (a
// process that ends with the library still loaded).
struct EngineCacheGuard {
  ~EngineCacheGuard() { FreeEngines(); }
} g_guard;

FailedFile StampOf(const char* path) {
  FailedFile f{path, false, {}, 0, 0};
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path, &data);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    f = {path, true, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow};
  }
  return f;
}

bool SameStamp(const FailedFile& a, const FailedFile& b) {
  return a.exists == b.exists && a.written.dwLowDateTime == b.written.dwLowDateTime &&
         a.written.dwHighDateTime == b.written.dwHighDateTime && a.sizeHigh == b.sizeHigh && a.sizeLow == b.sizeLow;
}

CTables* GetEngine(const char* tableFile) {
  for (int i = 0; i < g_engines.GetSize(); ++i) {
    auto* engine = static_cast<CTables*>(g_engines[i]);
    if (engine->GetPath().CompareNoCase(tableFile) == 0) return engine;
  }
  FailedFile stamp = StampOf(tableFile);
  auto failed = std::find_if(g_failed.begin(), g_failed.end(),
                             [&](const FailedFile& f) { return CSmartString(f.path.c_str()).CompareNoCase(tableFile) == 0; });
  if (failed != g_failed.end()) {
    if (SameStamp(*failed, stamp)) return nullptr;  // unchanged since it failed
    g_failed.erase(failed);
  }
  auto engine = std::make_unique<CTables>(tableFile);
  if (!engine->Init()) {
    if (g_failed.size() >= kFailedKept) g_failed.erase(g_failed.begin());
    g_failed.push_back(stamp);
    return nullptr;
  }
  g_engines.Add(engine.get());
  return engine.release();
}

bool IsSeparator(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first separator of text[i, n), or n. Eight bytes at a time while none
// of them lies below 0x21 (as the separators do), then byte by byte.
size_t NextSeparator(const char* text, size_t i, size_t n) {
  while (i + 8 <= n) {
    uint64_t x;
    std::memcpy(&x, text + i, 8);
    // The lowest byte flagged is the first below 0x21 (a borrow only moves
    // up); it may be a control code and no separator.
    const uint64_t below = (x - 0x2121212121212121ull) & ~x & 0x8080808080808080ull;
    if (below == 0) {
      i += 8;
      continue;
    }
    const size_t j = i + static_cast<size_t>(__builtin_ctzll(below) >> 3);
    if (IsSeparator(text[j])) return j;
    i = j + 1;
  }
  while (i < n && !IsSeparator(text[i])) ++i;
  return i;
}

}  // namespace

// Brenvol (text, length, output, outputSize, tableFile): converts the first
// length bytes of text (or up to its NUL, whichever comes first) with the rules
// of tableFile, word by word, straight into output. The result and its NUL
// must fit in outputSize bytes; a result that does not fit, or a word that the
// rules take past their limits (see CConverter), leaves output empty and the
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
    const size_t n = strnlen(text, static_cast<size_t>(length));
    const size_t room = static_cast<size_t>(outputSize) - 1;  // bytes of text
    CConverter& converter = engine->Converter();
    size_t written = 0;
    // The words go in batches: the cache's memory for a batch's words is
    // asked for before the first of them is looked up, so that the waits
    // for it overlap instead of following one another. The look-ups and
    // stores themselves go word by word, in order.
    constexpr size_t kBatch = 16;
    struct Word {
      size_t begin, end;
      WordCache::Probe probe;
    } words[kBatch];
    bool done = false;
    for (size_t begin = 0; !done;) {
      size_t count = 0;
      for (; count < kBatch && !done; ++count) {
        const size_t end = NextSeparator(text, begin, n);
        Word& w = words[count];
        w.begin = begin;
        w.end = end;
        if (end > begin) {
          converter.Prepare(text + begin, end - begin, begin + WordCache::kKeyBytes <= n, w.probe);
        }
        done = end == n;
        begin = end + 1;
      }
      for (size_t k = 0; k < count; ++k) {
        const Word& w = words[k];
        if (w.end > w.begin) {
          if (!converter.ConvertWord(text + w.begin, w.end - w.begin, room - written, w.probe)) {
            output[0] = '\0';
            return 0;
          }
          const std::string_view word = converter.Result();
          if (word.size() <= 64)
            CopyShort(output + written, word.data(), word.size());
          else
            std::memcpy(output + written, word.data(), word.size());
          written += word.size();
        }
        if (w.end == n) break;
        if (written >= room) {
          output[0] = '\0';
          return 0;
        }
        output[written++] = text[w.end];
      }
    }
    output[written] = '\0';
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
