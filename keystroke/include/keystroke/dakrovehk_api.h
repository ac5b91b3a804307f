// The exports of Dakrovehk, the keyboard hook library ("dakrovehk.dll"), as
// its hosts bind them by name. Texts are zero-terminated 8-bit texts; every
// result is a 32-bit int.
#pragma once

typedef int (*UStartProc)();
typedef int (*UStopProc)();
typedef int (*ActivateProc)();
typedef int (*DeactivateProc)();
typedef int (*HookSetLanguageProc)(const char* language);
typedef int (*HookSetKeyboardTypeProc)(const char* keyboard);
typedef int (*HookGetAllLanguagesProc)(char* buffer, int size, int* needed);
typedef int (*HookGetKeyboardsProc)(const char* language, char* buffer, int size, int* needed);
typedef int (*IsActiveProc)();
typedef int (*HookSetFontProc)(const char* font);
typedef int (*SetToggleKeyProc)(int virtualKey);
typedef int (*StartGlobalProc)();
typedef int (*StopGlobalProc)();
