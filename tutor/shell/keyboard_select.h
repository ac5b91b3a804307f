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
// beside it): the first of the keyboard's files that is missing or cannot be
// read, else its layout file (readable, so damaged); the list itself when it
// cannot be read or does not name the keyboard. The installation's file at
// fault (InstallationFileAtFault) comes before them all.
std::string KeyboardFileAtFault(const char* keyboard);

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
