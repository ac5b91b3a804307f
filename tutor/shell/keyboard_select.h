// The keyboards the tutor's Hindi typing goes through, selected in the
// keystroke engine. A keyboard the engine refuses, because its layout could
// not be loaded, is told to the learner with the file at fault and what to do;
// nothing is selected in its place, so its keys type nothing rather than
// another layout.
#pragma once

#include <string>

namespace vorpel {

// The engine's SetKeyboardType, with the notice when it refuses.
int SelectKeyboard(const char* keyboard);

// True while the keyboard selected last was refused. The engine then still
// holds the keyboard it had before, which may be another loaded one: the
// tutor's Hindi boxes take no key through it until a selection succeeds.
bool KeyboardRefused();

// The file at fault for a keyboard of the installed Hindi language, found the
// way the language finds its keyboards (the keyboard list in lsm.ini, its files
// beside it): the list itself when it cannot be read, does not name the
// keyboard, or names in its line what its kind cannot be made of (a file its
// kind needs left out, a file of another kind); else the first of the
// keyboard's files that is missing or cannot be read; else the engine's list
// of its libraries (vok.ini) when the library it gives Hindi makes no Hindi
// language; else the keyboard's rule file or library, or its layout file
// (readable, so damaged). The installation's file at fault
// (InstallationFileAtFault) comes before them all.
std::string KeyboardFileAtFault(const char* keyboard);

// The file to name for a fault met in a file of the installed Hindi
// language: lsm.ini when one of its keyboard lines names that file where a
// file of another kind is due (a layout table where a rule table is, a rule
// table where a layout table is; the file itself may be intact), with *what
// saying so; else the file itself.
std::string LanguageFileToName(const std::string& path, std::string* what);

// The file at fault when the language engine cannot be loaded where the
// installation ini pair says: the pair's file that names its folder (when it
// names none there, being damaged), else the engine's library; when the
// engine loads, its list of the libraries that give it languages (vok.ini
// beside it), read as the engine reads it, when that is damaged or does not
// lead to the libraries of Hindi and English (a name misspelt), or such a
// library when it is there but does not load; else "".
std::string InstallationFileAtFault();

// Whether a file of the installed Hindi language (a keyboard table, a rule
// file, the converter's rules) has been told as damaged in this run: what
// the engine answers through it is then no judge of a text.
bool LanguageFileTold();

}  // namespace vorpel
