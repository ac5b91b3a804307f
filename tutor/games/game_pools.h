// What the games draw from: the Invader texts and the Keyrobics keys by
// layout, the layout's game code and the run flags, and the Keyrobics
// grid's blocked cells. Hindi texts are in the display-font code the layout
// types: HINtarv0 on the Inscript layout, the typewriter code on the
// typewriter layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorpel {

// The pool of the Invader game. Keypad runs take their pool from the code
// the keypad menu sets ("1" digits, "2" operators, "3" both); a keypad run
// with any other code, for which no pool is defined, takes the keypad's
// full pool rather than none.
const std::vector<std::string>& InvaderPool(int16_t layout, const std::string& gameCode, bool splCharRun,
                                            bool numPadRun);

// An Inscript text judged in the Invader game: a vowel sign typed alone
// stands for its full vowel.
std::string FullVowel(const std::string& typed);

// The keys of the Keyrobics game; a code without a pool of its own takes
// the layout's full pool. The English pool of "0203" holds "u" (lesson 2
// brings r and u) where its table leaves one entry empty, so no key on show
// is one no keystroke can match.
const std::vector<std::string>& KeyrobicsPool(int16_t layout, const std::string& gameCode);

// The Keyrobics grid: 12 rows and 14 columns, 42 cells painted solid that
// never take a key.
constexpr int kGridRows = 12;
constexpr int kGridColumns = 14;
bool IsBlockedCell(int row, int column);
int BlockedCellCount();

}  // namespace vorpel
