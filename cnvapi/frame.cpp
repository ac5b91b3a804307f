// The conversion API's process-wide state: the binding to vok made on first
// use, the logger, the scratch buffer; the input check; the lifecycle and
// language exports.
#include "frame.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdarg>
#include <deque>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "common/log_message.h"
#include "common/reg_ini.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "halvik_wrapper.h"
#include "platform/module.h"

namespace qex {
namespace {

// One state per process, never locked: callers must not overlap.
struct State {
  CAppLSM* manager = nullptr;  // g_pAppLSM; bound while it is there
  HMODULE vok = nullptr;
  GetLanguageIDProc languageId = nullptr;  // vok's export, once looked up
  ILogMessage* logger = nullptr;       // the current logger, null: no logging
  ILogMessage* ownLogger = nullptr;    // the one the library made itself, if any
  std::vector<char> scratch;
  std::deque<std::pair<std::string, CodesAlone>> codesAlone;  // the latest last
};

State g;

const int kSelf = 0;  // an address inside this library, to find its folder

void Unbind() {
  if (g.vok) FreeLibrary(g.vok);
  g.vok = nullptr;
  g.languageId = nullptr;
  g.manager = nullptr;
  g.codesAlone.clear();
}

// Gives the manager back to vok and unloads it.
void ReleaseManager() {
  if (g.manager && g.vok) {
    if (auto release = platform::GetProc<FreeAppLSMProc>(g.vok, "FreeAppLSM")) {
      try {
        release(g.manager);
      } catch (...) {
      }
    }
  }
  Unbind();
}

// Looked up once a binding: every conversion asks it.
GetLanguageIDProc VokLanguageId() {
  if (g.vok && !g.languageId) g.languageId = platform::GetProc<GetLanguageIDProc>(g.vok, "GetLanguageID");
  return g.vok ? g.languageId : nullptr;
}

BOOL FirstBinding(const char* language) {
  const CSmartString path = GetComponentPath("VOK", "vok.dll", platform::ModuleFromAddress(&kSelf));
  g.vok = path.IsEmpty() ? nullptr : LoadLibraryA(path);
  if (!g.vok) {
    Log("QexCnvApi::CnvApiInit:FAILED to load the VOK dll");
    return FALSE;
  }
  auto make = platform::GetProc<GetAppLSMExLogProc>(g.vok, "GetAppLSMExLog");
  if (!make) {
    Log("QexCnvApi::CreateLSMExLog-FAILED to getprocaddress of getapplsmexlog");
    Unbind();
    return FALSE;
  }
  int id = kAllLanguages;
  if (*language) {
    GetLanguageIDProc languageId = VokLanguageId();
    id = languageId ? languageId(language) : -1;
    if (id == -1) {
      Log("QexCnvApi::CnvApiInit:FAILED - invalid language");
      Unbind();
      return FALSE;
    }
  }
  CAppLSM* manager = make(g.logger, id, 0);
  if (!manager) {
    Log("QexCnvApi::CnvApiInit:FAILED - could not get the g_pAppLSM pointer");
    Unbind();
    return FALSE;
  }
  g.manager = manager;
  // The manager starts with whatever languages have data; one asked for
  // that has none is a binding that failed part-way.
  if (id != kAllLanguages && !manager->IsLanguageLoaded(id)) {
    Log("QexCnvApi::CnvApiInit:FAILED - could not load language");
    ReleaseManager();
    return FALSE;
  }
  return TRUE;
}

}  // namespace

CAppLSM* Manager() { return g.manager; }

void Log(const char* format, ...) {
  if (!g.logger) return;
  va_list args;
  va_start(args, format);
  g.logger->Log(format, &args);
  va_end(args);
}

BOOL CnvApiInit(const char* language) {
  Log("QexCnvApi::CnvApiInit started");
  if (!language) language = "";
  if (!g.manager) return FirstBinding(language);
  GetLanguageIDProc languageId = VokLanguageId();
  const int id = languageId ? languageId(language) : -1;
  if (id == -1) {
    Log("QexCnvApi::CnvApiInit:FAILED - invalid language");
    return FALSE;
  }
  if (g.manager->IsLanguageLoaded(id)) {
    Log("QexCnvApi::CnvApiInit:language already supported");
    return TRUE;
  }
  // Init answers for the manager as a whole: a language without data leaves
  // it as it was, and is still not loaded after it.
  if (g.manager->Init(id) && g.manager->IsLanguageLoaded(id)) return TRUE;
  Log("QexCnvApi::CnvApiInit:FAILED - could not load language");
  return FALSE;
}

BOOL LoadLanguage(int id) {
  if (!g.manager) return FALSE;
  if (g.manager->IsLanguageLoaded(id)) return TRUE;
  return g.manager->Init(id) && g.manager->IsLanguageLoaded(id);
}

size_t BoundedLength(const char* text, int limit) { return limit > 0 ? strnlen(text, static_cast<size_t>(limit)) : 0; }

// Every UTF-16 input is measured before it converts. The caller hands in the
// count and a terminator, and nothing after the terminator is the caller's:
// unit by unit up to a 16-byte boundary, then a block of eight units at a
// time up to a 256-byte boundary, then wide blocks from there. An aligned
// block never reaches into another page than its first unit, so it reads
// nothing that can fault, though its units past the terminator (which are
// never looked at) may lie past the caller's buffer: the address sanitizer is
// told so, as the C library's own string scans do. A wide block's loads are in
// flight together, and few instructions look at many units: a scan of one
// block of eight at a time waited on each, and cost a twentieth of a
// conversion.
#if defined(__SSE2__)
namespace {

// The first zero unit of the 16-byte block at text + i, or none (8).
__attribute__((no_sanitize_address)) unsigned ZeroInBlock(const QEXWCHAR* text, size_t i) {
  const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(text + i));
  const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, _mm_setzero_si128())));
  return zeros ? static_cast<unsigned>(__builtin_ctz(zeros)) / 2 : 8;
}

// 256-byte blocks from a 256-byte boundary at text + i: where the first zero
// unit lies, or n.
__attribute__((target("avx2"), no_sanitize_address)) size_t WideBlocks(const QEXWCHAR* text, size_t i, size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  for (; i < n; i += 128) {
    const __m256i* b = reinterpret_cast<const __m256i*>(text + i);
    const __m256i low = _mm256_min_epu16(_mm256_min_epu16(_mm256_load_si256(b), _mm256_load_si256(b + 1)),
                                         _mm256_min_epu16(_mm256_load_si256(b + 2), _mm256_load_si256(b + 3)));
    const __m256i high = _mm256_min_epu16(_mm256_min_epu16(_mm256_load_si256(b + 4), _mm256_load_si256(b + 5)),
                                          _mm256_min_epu16(_mm256_load_si256(b + 6), _mm256_load_si256(b + 7)));
    if (!_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_min_epu16(low, high), zero))) continue;
    for (size_t k = 0; k < 8; ++k) {
      if (const auto zeros =
              static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_load_si256(b + k), zero))))
        return std::min(n, i + 16 * k + static_cast<size_t>(__builtin_ctz(zeros)) / 2);
    }
  }
  return n;
}

bool HasAvx2() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
}

}  // namespace
#endif

__attribute__((no_sanitize_address)) size_t BoundedLength(const QEXWCHAR* text, int limit) {
  const size_t n = limit > 0 ? static_cast<size_t>(limit) : 0;
  size_t i = 0;
#if defined(__SSE2__)
  for (; i < n && (reinterpret_cast<uintptr_t>(text + i) & 15) != 0; ++i)
    if (!text[i]) return i;
  for (; i < n && (reinterpret_cast<uintptr_t>(text + i) & 255) != 0; i += 8)
    if (const unsigned at = ZeroInBlock(text, i); at < 8) return std::min(n, i + at);
  if (i < n && HasAvx2()) return WideBlocks(text, i, n);
  for (; i < n; i += 32) {
    const __m128i* block = reinterpret_cast<const __m128i*>(text + i);
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_cmpeq_epi16(_mm_load_si128(block), zero);
    const __m128i b = _mm_cmpeq_epi16(_mm_load_si128(block + 1), zero);
    const __m128i c = _mm_cmpeq_epi16(_mm_load_si128(block + 2), zero);
    const __m128i d = _mm_cmpeq_epi16(_mm_load_si128(block + 3), zero);
    if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) continue;
    const uint64_t zeros = static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
                           static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
                           static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
                           static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
    return std::min(n, i + static_cast<size_t>(__builtin_ctzll(zeros)) / 2);
  }
  return n;
#else
  while (i < n && text[i]) ++i;
  return i;
#endif
}

// The pointers can be tested for null only: a probe of readability would say
// nothing of a buffer shorter than its stated size, so the sizes are what is
// checked. The input is read no further than its count.
int ValidateInput(const void* input, int kind, int count, const void* output, int languageId, const char* font) {
  auto failed = [](int code, const char* reason) {
    Log("QEXCnvApi::ValidateInput FAILED : %s", reason);
    return code;
  };
  if (!input) return failed(QEX_ERROR_INPUT, "input string is empty");
  // Multibyte text counts characters of the system's ANSI code page, which
  // (1252) has one byte a character: it is measured as 8-bit text.
  const size_t measured = kind == kInputUtf16Unmeasured ? static_cast<size_t>(count > 0 ? count : 0)
                          : kind == kInputUtf16       ? BoundedLength(static_cast<const QEXWCHAR*>(input), count)
                                                      : BoundedLength(static_cast<const char*>(input), count);
  if (count <= 0 || measured < static_cast<size_t>(count)) return failed(QEX_ERROR_COUNT, "input length is invalid");
  if (!output) return failed(QEX_ERROR_BUFFER, "output string has insufficient space or is invalid");
  if (!font || !*font) return failed(QEX_ERROR_INPUT, "font name is empty");
  if (!g.manager) return failed(QEX_ERROR_BINDING, "AppLSM pointer is invalid");
  if (languageId == -1) return failed(QEX_ERROR_LANGUAGE, "Language ID is Unknown");
  if (std::strcmp(font, kNoFont) == 0) return QEX_ERROR_NONE;
  if (g.manager->GetLanguageScript(languageId) == g.manager->GetScriptOfFont(font)) return QEX_ERROR_NONE;
  Log("QEXCnvApi::ValidateInput FAILED : font not supported %s", font);
  return QEX_ERROR_FONT;
}

size_t SizeFor(size_t count, int factor) {
  if (count > (INT_MAX - 1) / static_cast<size_t>(factor)) throw std::bad_alloc();
  return count * static_cast<size_t>(factor) + 1;
}

char* Scratch(size_t size) {
  if (g.scratch.size() < size) {
    std::vector<char>().swap(g.scratch);  // nothing of the old content is kept
    g.scratch.resize(size);
  }
  g.scratch[0] = '\0';
  return g.scratch.data();
}

const CodesAlone* KeptCodesAlone(const std::string& font) {
  for (const auto& [name, codes] : g.codesAlone)
    if (name == font) return &codes;
  return nullptr;
}

void KeepCodesAlone(const std::string& font, const CodesAlone& codes) {
  if (g.codesAlone.size() >= kFontsKept) g.codesAlone.pop_front();
  g.codesAlone.emplace_back(font, codes);
}

BOOL Fail(int* error, int code, const char* name, const char* reason) {
  *error = code;
  Log("QEXCnvApi::%s FAILED%s", name, reason);
  return FALSE;
}

BOOL TwinPointersBad(const char* name, const unsigned* length, const int* error, const char* message) {
  if (length && error) return FALSE;
  Log("%s%s", name, message);
  return TRUE;
}

}  // namespace qex

using namespace qex;

extern "C" {

QEXAPI int QEXCnvApiInitLog(ILogMessage* log) {
  if (log) g.logger = log;
  if (CnvApiInit("Hindi")) return TRUE;
  Log("QEXCnvApi::QEXCnvApiInit could not load Hindi so calling CnvApiInit with null");
  return CnvApiInit("");
}

QEXAPI int QEXCnvApiInit() {
  // The own logger is made once per binding; a logger handed in later through
  // QEXCnvApiInitLog stays current, and is never deleted here.
  if (!g.ownLogger) {
    g.ownLogger = new (std::nothrow) CLogMessage("QCA", 1);
    if (g.ownLogger) g.logger = g.ownLogger;
  }
  return QEXCnvApiInitLog(g.logger);
}

QEXAPI int QEXUnInit() {
  Log("QEXCnvApi::QEXUnInit started");
  // The editor engine's text objects borrow the manager: they go first.
  ReleaseWrappers();
  ReleaseManager();
  std::vector<char>().swap(g.scratch);
  delete g.ownLogger;  // the manager that used it is gone
  g.ownLogger = nullptr;
  g.logger = nullptr;
  return TRUE;
}

QEXAPI int QEXGetLanguage(const char* name, int* languageId, int* error) {
  if (!error) return FALSE;
  *error = QEX_ERROR_NONE;
  Log("QEXCnvApi::QEXGetLanguage started");
  if (!name || !*name) return Fail(error, QEX_ERROR_INPUT, "QEXGetLanguage", " : language name is empty");
  if (!languageId) return Fail(error, QEX_ERROR_BUFFER, "QEXGetLanguage", " : invalid output pointer");
  GetLanguageIDProc lookup = VokLanguageId();
  if (!lookup) {
    Log("QEXCnvApi::QEXGetLanguage FAILED : VOK is not loaded");
    return FALSE;
  }
  *languageId = lookup(name);
  return TRUE;
}

QEXAPI int QEXGetLanguageName(int languageId, char* output, unsigned* length, int* error) {
  return RunExport("QEXGetLanguageName", length, error, [&]() -> BOOL {
    if (languageId < 0 || languageId > 14)
      return Fail(error, QEX_ERROR_LANGUAGE, "QEXGetLanguageName", " : invalid language id");
    auto lookup = g.vok ? platform::GetProc<GetLanguageNameProc>(g.vok, "GetLanguageName") : nullptr;
    if (!lookup) {
      Log("QEXCnvApi::QEXGetLanguageName FAILED : VOK is not loaded");
      return FALSE;
    }
    const char* name = lookup(languageId);
    if (!name) return Fail(error, QEX_ERROR_LANGUAGE, "QEXGetLanguageName", " : no name for the language");
    if (!output) {
      *length = static_cast<unsigned>(std::strlen(name));
      return Fail(error, QEX_ERROR_BUFFER, "QEXGetLanguageName", " : invalid output buffer");
    }
    return Deliver(name, std::strlen(name), output, length, error, "QEXGetLanguageName");
  });
}

}  // extern "C"
