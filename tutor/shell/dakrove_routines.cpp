/*
 * Forwards each engine routine to dakrove.dll. A wrapper asks Bind for the export of its own name,
 * and Bind loads the library when no handle is held. All of them share the one handle kept by
 * Module(), which Release gives back, so the next call loads the library anew.
 */
#include "dakrove_routines.h"

#include <string>

#include "keystroke/dakrove_api.h"
#include "platform/forms/form.h"
#include "platform/module.h"

namespace vorpel::dakrove {

namespace {

HMODULE& Module() {
  static HMODULE module = nullptr;
  return module;
}

template <class F>
F Bind(const char* name) {
  if (!Module()) {
    // A failed load leaves the handle null, so a later call tries the load again.
    Module() = LoadLibraryA("dakrove.dll");
    if (!Module()) platform::forms::Raise(kErrDllLoad, "File not found: dakrove.dll");
  }
  // Looked up on every call, so no routine address outlives Release.
  F f = platform::GetProc<F>(Module(), name);
  if (!f) platform::forms::Raise(kErrEntryPoint, std::string("Can't find DLL entry point ") + name + " in dakrove.dll");
  return f;
}

}  // namespace

int InitDakrove() { return Bind<InitDakroveProc>("InitDakrove")(); }
int UninitDakrove() { return Bind<UninitDakroveProc>("UninitDakrove")(); }
int SetLanguage(const char* language) { return Bind<SetLanguageProc>("SetLanguage")(language); }
int SetKeyboardType(const char* keyboard) { return Bind<SetKeyboardTypeProc>("SetKeyboardType")(keyboard); }
int ConvertKeystroke(int virtualKey, int keyFlags) {
  return Bind<ConvertKeystrokeProc>("ConvertKeystroke")(virtualKey, keyFlags);
}
int GetGlyphWordSize() { return Bind<GetGlyphWordSizeProc>("GetGlyphWordSize")(); }
int GetGlyphWord(char* buffer, int* count) { return Bind<GetGlyphWordProc>("GetGlyphWord")(buffer, count); }
int ClearBuffers() { return Bind<ClearBuffersProc>("ClearBuffers")(); }

void* BoundModule() {
  if (!Module()) Module() = LoadLibraryA("dakrove.dll");
  return Module();
}

void Release() {
  if (Module()) FreeLibrary(Module());
  Module() = nullptr;
}

}  // namespace vorpel::dakrove
