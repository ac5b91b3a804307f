// A keystroke engine with every export of Dakrove but LoadILComp: the hook
// library must refuse to stay where it cannot bind all of them.
#include "platform/api.h"

class ILogMessage;

extern "C" {
VORPEL_EXPORT int GetAllLanguages(char*, int, int*) { return 0; }
VORPEL_EXPORT int GetKeyboards(const char*, char*, int, int*) { return 0; }
VORPEL_EXPORT int InitDakrove() { return 1; }
VORPEL_EXPORT int UninitDakrove() { return 0; }
VORPEL_EXPORT int SetLanguage(const char*) { return 0; }
VORPEL_EXPORT int SetKeyboardType(const char*) { return 0; }
VORPEL_EXPORT int GetGlyphWord(char*, int*) { return 0; }
VORPEL_EXPORT int GetGlyphWordSize() { return 0; }
VORPEL_EXPORT int ConvertKeystroke(int, int) { return 0; }
VORPEL_EXPORT int ClearBuffers() { return 0; }
VORPEL_EXPORT int GetFontcodeBuffer(char*, int) { return 0; }
VORPEL_EXPORT int SetFont(const char*) { return 0; }
VORPEL_EXPORT int SetLogPtr(ILogMessage*) { return 0; }
VORPEL_EXPORT int SetState(int value) { return value; }
}
