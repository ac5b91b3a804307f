// The lesson texts of every exercise the menus name (and the key practice's
// sequence texts): each practises the keys introduced by its exercise, in
// real words from the word lists wherever those keys make enough of them, in
// repeated key groups where they do not.
#pragma once

#include <string>

#include "engine.h"

namespace lessontexts {

bool WriteTexts(Engine& engine, const std::string& suite, const std::string& hindiWords,
                const std::string& englishWords, const std::string& folder, std::string* error);

}  // namespace lessontexts
