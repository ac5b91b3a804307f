// The first syllable of an ISCII text, segmented as the basic syllable codec
// does: at most three dead consonants before the final one, a nukta after any
// consonant, none after an independent vowel.
#pragma once

// The index of the syllable's last byte in end, or false when the text does
// not begin with a syllable.
bool FindFirstSyllable(const char* text, int& end);
