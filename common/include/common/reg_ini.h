// The installation ini pair: "tarvoregex.ini" names, per section S, the paths
// ini that holds S's entries (key S + "INI"; empty: "tarvoreg.ini"); the paths ini
// holds in [S] the folder of each file of the component, ending in a backslash.
// Both are read by bare name, hence from the Windows folder.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"

struct CRegIniLocator {
  char indexFile[32];
  char pathsIni[260];

  CRegIniLocator& InitRegIni();
  // Finds the paths ini for a section; a missing entry gives "tarvoreg.ini".
  void GetPathsIni(const char* sectionName);
};

// The value of key in [section] of the section's paths ini (at most 255
// characters), "" when missing.
CSmartString ReadPathsIniValue(const char* section, const char* key);

// The log folder, [Paths] "Logs"; empty means no logging.
CSmartString GetLogFolder();

// The full path to load a sibling library from. The folder read from the ini
// pair is used only when it is an absolute folder; an empty (or relative) value
// means the folder of the installed suite, that is the folder of the module
// `self`, never a search of the library path. Empty when the path would not fit
// MAX_PATH or no folder is known.
CSmartString GetComponentPath(const char* section, const char* file, HMODULE self);

// Nonzero for "/x", "\x", "C:\x" and "C:/x".
int IsAbsoluteFolder(const char* folder);
