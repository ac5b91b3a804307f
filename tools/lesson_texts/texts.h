// The lesson texts of every exercise the menus name (and the key practice's
// sequence texts): each practises the keys introduced by its exercise,
// several times each, in words of the project's vocabulary (lists of words
// to use, kept for learners of every age: data/tutor/vocabulary). The
// sentence and paragraph texts are the project's own sentences
// (data/tutor/sentences) where the keys allowed type enough of them, and
// word lists, said so, where they do not.
#pragma once

#include <string>
#include <vector>

#include "suite_engine.h"

namespace lessontexts {

// data: the project's data folder (the plan, the keyboards' sources, the
// vocabulary and the sentences); folder receives the texts, folder + "-keys"
// the keys that type the words of each Hindi text, line by line, and the
// list of the texts made of the sentences (ProseList), and folder +
// "-unicode" every text decoded to Unicode, a file per course, for reading,
// with the table of each exercise's new keys and how often its text types
// each (new_keys.md).
bool WriteTexts(suiteengine::Engine& engine, const std::string& data, const std::string& folder, std::string* error);

// Checks texts as the tool checks each text it makes (its words, which must
// be of the vocabulary, its signs and digits where a reader meets them,
// reader_rules.h, and a typewriter text's keys, which type no half letter
// before RA, typewriter_drawing.h): a text of the plan, committed (a path ending in its
// folder and file, "Txt/En/E0804.txt", with its keys in the folder beside,
// "Txt-keys"), or words written by hand (UTF-8). False, naming each word
// that does not pass and why.
bool CheckTexts(suiteengine::Engine& engine, const std::string& data, const std::vector<std::string>& texts,
                std::string* error);

}  // namespace lessontexts
