// The lesson texts of every exercise the menus name (and the key practice's
// sequence texts): each practises the keys introduced by its exercise, in
// real words from the word lists wherever those keys make enough of them (in
// the Hindi main courses, those that the prose uses too where they are
// enough), in repeated key groups where they do not. The Hindi sentence and
// paragraph texts of the main courses are real phrases of Hindi prose
// (translated program messages) where the keys allowed type enough of them.
#pragma once

#include <string>
#include <vector>

#include "suite_engine.h"

namespace lessontexts {

// data: the project's data folder (the plan and the keyboards' sources);
// folder receives the texts, and folder + "-keys" the keys that type the
// words of each Hindi text, line by line, and the list of the texts made of
// the prose (ProseList), for the test that checks them.
// englishHindi: an English-Hindi dictionary (dictd, gzip-compressed or not),
// whose Hindi words, with those of the prose, confirm the spelling list's.
// hindiProse: compiled message catalogues (.mo) of Hindi translations.
bool WriteTexts(suiteengine::Engine& engine, const std::string& data, const std::string& hindiWords,
                const std::string& englishWords, const std::string& englishHindi,
                const std::vector<std::string>& hindiProse, const std::string& folder, std::string* error);

// Checks texts as the tool checks each text it makes (its words, and its
// signs and digits where a reader meets them, reader_rules.h): a text of the
// plan, committed (a path ending in its folder and file, "Txt/En/E0804.txt",
// with its keys in the folder beside, "Txt-keys"), or words written by hand
// (UTF-8). False, naming each word that does not pass and why.
bool CheckTexts(suiteengine::Engine& engine, const std::string& data, const std::string& hindiWords,
                const std::string& englishWords, const std::string& englishHindi,
                const std::vector<std::string>& hindiProse, const std::vector<std::string>& texts,
                std::string* error);

}  // namespace lessontexts
