// The exports of Dakrove, the keystroke conversion engine ("dakrove.dll"), as
// its clients bind them by name. Texts are zero-terminated 8-bit texts; every
// result is a 32-bit int, nonzero for success.
#pragma once

class ILogMessage;

typedef int (*GetAllLanguagesProc)(char* buffer, int size, int* needed);
typedef int (*GetKeyboardsProc)(const char* language, char* buffer, int size, int* needed);
typedef int (*InitDakroveProc)();
typedef int (*UninitDakroveProc)();
typedef int (*SetLanguageProc)(const char* language);
typedef int (*SetKeyboardTypeProc)(const char* keyboard);
typedef int (*GetGlyphWordProc)(char* buffer, int* count);
typedef int (*GetGlyphWordSizeProc)();
typedef int (*ConvertKeystrokeProc)(int virtualKey, int keyFlags);
typedef int (*ClearBuffersProc)();
typedef int (*GetFontcodeBufferProc)(char* buffer, int size);
typedef int (*LoadILCompProc)();
typedef int (*SetFontProc)(const char* font);
typedef int (*SetLogPtrProc)(ILogMessage* logger);
typedef int (*SetStateProc)(int value);
