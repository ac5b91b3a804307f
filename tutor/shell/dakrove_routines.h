// The routines of the keystroke engine as the tutor declares them: bound by
// the name "dakrove.dll" at their first call. A library or routine that cannot
// be bound raises the error a declared routine raises (48 or 453).
#pragma once

namespace vorpel::dakrove {

constexpr int kErrDllLoad = 48;
constexpr int kErrEntryPoint = 453;

int InitDakrove();
int UninitDakrove();
int SetLanguage(const char* language);
int SetKeyboardType(const char* keyboard);
int ConvertKeystroke(int virtualKey, int keyFlags);
int GetGlyphWordSize();
int GetGlyphWord(char* buffer, int* count);
int ClearBuffers();

// The engine's module, bound by name at the first call; null when it cannot
// be loaded (nothing is raised).
void* BoundModule();

// Forgets the binding (tests load and unload the engine between sessions).
void Release();

}  // namespace vorpel::dakrove
