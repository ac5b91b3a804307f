// The labels of the Hindi keyboards: Inscript from its Unicode table, the
// typewriter from the rule source the build turns into its rule file.
#pragma once

#include <map>
#include <string>

#include "keyboard.h"

namespace artwork {

// ISCII text as UTF-8 (Devanagari); bytes below 0x80 stay ASCII. The typewriter's
// reph marker FF becomes र्. False for a byte with no Devanagari letter.
bool IsciiToUtf8(const std::string& iscii, std::string* utf8);

// What each single key of the typewriter types, by the US character on it, read
// from the [DIRECT] rows; false with a message for a malformed source.
bool ReadTypewriterKeys(const std::string& path, std::map<char, std::string>* keys, std::string* error);

KeyLabels InscriptLabels(const PhysicalKey& key);

// A key the typewriter table leaves alone types its own character.
KeyLabels TypewriterLabels(const std::map<char, std::string>& keys, const PhysicalKey& key);

}  // namespace artwork
