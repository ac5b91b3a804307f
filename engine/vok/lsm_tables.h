// The fixed tables of vok: language and script names, language codes, the
// script of each language's text and the order in which start-up creates
// scripts and languages.
#pragma once

// Name of language 0 to 13, else null.
const char* LanguageNameOf(int language);
// Three-letter code of language 0 to 13, else null.
const char* LanguageCodeOf(int language);
// Name of script 0 to 14, else null.
const char* ScriptNameOf(int script);
// Id of the language named so (ASCII case folded), -1 for null or an unknown name.
int LanguageIdOf(const char* name);
// The fixed switch from a script to its language: 1 and 2 give 1, 3 to 12
// themselves, 13 gives 2, everything else 0.
int ScriptLanguageOf(int script);

// English comes last in both orders, so that every Indian script and language
// is asked for before the one that must load.
extern const int kScriptCreationOrder[13];
extern const int kLanguageCreationOrder[13];
