// Dakrove's exports. Every export works on the process-wide objects below,
// made when the library is loaded and destroyed in reverse order at unload.
#include <type_traits>

#include "common/log_message.h"
#include "engine_state.h"
#include "input_handler.h"
#include "keystroke/dakrove_api.h"

namespace {

EngineBinding g_binding;
CInputHandler g_handler(g_binding);
// One log file per process: several programs may type through Dakrove at once.
CLogMessageHolder g_log("DAKROVE", 1);
// The logger the caller handed in last, until it withdraws it.
ILogMessage* g_handedIn = nullptr;

// The keystroke pipeline with its logger: the one handed in through SetLogPtr,
// else Dakrove's own, made at the first call that needs it.
CInputHandler& Pipeline() {
  if (!g_handler.HasLogger()) g_handler.SetLogger(g_log.GetLogger());
  return g_handler;
}

}  // namespace

extern "C" {

VORPEL_EXPORT int GetAllLanguages(char* buffer, int size, int* needed) {
  return g_binding.GetAllLanguages(buffer, size, needed);
}

VORPEL_EXPORT int GetKeyboards(const char* language, char* buffer, int size, int* needed) {
  return g_binding.GetKeyboards(language, buffer, size, needed);
}

VORPEL_EXPORT int InitDakrove() {
  g_binding.SetState(1);
  return 1;
}

VORPEL_EXPORT int UninitDakrove() { return g_binding.UninitDakrove(); }

VORPEL_EXPORT int SetLanguage(const char* language) { return g_binding.SetLanguage(language); }

VORPEL_EXPORT int SetKeyboardType(const char* keyboard) { return g_binding.SetKeyboardType(keyboard); }

VORPEL_EXPORT int GetGlyphWord(char* buffer, int* count) { return Pipeline().GetGlyphWord(buffer, count); }

VORPEL_EXPORT int GetGlyphWordSize() { return Pipeline().GetGlyphWordSize(); }

VORPEL_EXPORT int ConvertKeystroke(int virtualKey, int keyFlags) {
  return Pipeline().ConvertKeystroke(virtualKey, keyFlags);
}

VORPEL_EXPORT int ClearBuffers() { return Pipeline().ClearBuffers(); }

VORPEL_EXPORT int GetFontcodeBuffer(char* buffer, int size) { return Pipeline().GetFontcodeBuffer(buffer, size); }

VORPEL_EXPORT int LoadILComp() { return g_binding.LoadILComp(); }

VORPEL_EXPORT int SetFont(const char* font) { return g_binding.SetFont(font); }

// A null logger withdraws the one handed in: its giver is about to destroy
// it while Dakrove may stay loaded for another client, so nothing here keeps
// it; the keys are logged to Dakrove's own log from then on.
VORPEL_EXPORT int SetLogPtr(ILogMessage* logger) {
  if (!logger) {
    if (g_handedIn) {
      g_handler.DropLogger(g_handedIn);
      g_log.DropAdopted();
    }
    g_handedIn = nullptr;
    g_binding.SetLogger(nullptr);
    return 0;
  }
  g_handedIn = logger;
  g_binding.SetLogger(logger);
  return g_log.SetLogger(logger);
}

VORPEL_EXPORT int SetState(int value) { return g_binding.SetState(value); }

}  // extern "C"

// The exports keep the signatures their clients bind.
static_assert(std::is_same_v<decltype(&GetAllLanguages), GetAllLanguagesProc>);
static_assert(std::is_same_v<decltype(&GetKeyboards), GetKeyboardsProc>);
static_assert(std::is_same_v<decltype(&InitDakrove), InitDakroveProc>);
static_assert(std::is_same_v<decltype(&UninitDakrove), UninitDakroveProc>);
static_assert(std::is_same_v<decltype(&SetLanguage), SetLanguageProc>);
static_assert(std::is_same_v<decltype(&SetKeyboardType), SetKeyboardTypeProc>);
static_assert(std::is_same_v<decltype(&GetGlyphWord), GetGlyphWordProc>);
static_assert(std::is_same_v<decltype(&GetGlyphWordSize), GetGlyphWordSizeProc>);
static_assert(std::is_same_v<decltype(&ConvertKeystroke), ConvertKeystrokeProc>);
static_assert(std::is_same_v<decltype(&ClearBuffers), ClearBuffersProc>);
static_assert(std::is_same_v<decltype(&GetFontcodeBuffer), GetFontcodeBufferProc>);
static_assert(std::is_same_v<decltype(&LoadILComp), LoadILCompProc>);
static_assert(std::is_same_v<decltype(&SetFont), SetFontProc>);
static_assert(std::is_same_v<decltype(&SetLogPtr), SetLogPtrProc>);
static_assert(std::is_same_v<decltype(&SetState), SetStateProc>);
