// What both typing-assistant controls need of the script engine: a usable
// language when the one asked for is not installed, language names to ids,
// and the folder that holds a language's data files.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"

class CAppLSM;

// The language to use: the one asked for when the manager has it loaded, else
// the first of 1 to 13 that the manager loads. -1 when none loads, also when
// the manager still reports Indian languages it cannot give by id.
int ChooseUsableLanguage(CAppLSM* manager, int language);

// "Hindi" 1 ... "Sanskrit" 12, without regard to case; -1 for any other name
// (English and Arabic included).
int LanguageIdFromName(const char* name);

// The folder of vok (from the installation ini pair, or the folder of the
// module self when the pair names no absolute folder) followed by "eng\" for
// English or "qel\<language name>\" for the others. 0 when no folder is known.
int GetLanguageDataFolder(CAppLSM* manager, int language, CSmartString& out, HMODULE self);
