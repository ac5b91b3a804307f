// Ostel's folders. Everything Ostel reads lies in one folder beside the library:
// the script's "lsm.ini", the Qwerty layout "enqwk.bin" and the outside spell
// checker with its dictionaries. The platform matches names without case, so
// "eng/" and "Eng/" name the same folder.
#pragma once

#include "common/smart_string.h"

// Ostel's own file path cut after its last separator.
CSmartString OstelModuleFolder();
// The module folder + "eng/".
CSmartString OstelDataFolder();
// The module folder + "Eng/".
CSmartString OstelSpellFolder();
