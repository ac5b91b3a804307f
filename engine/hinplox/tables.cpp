// Display-code tables of the Devanagari codec for the HINtarv0 display font.
// Every cell is a byte string in the font's code; "" means the form does not exist.
#include "tables.h"

namespace hinplox {

// Rows 0-38: plain forms by code - 0xB3; rows 39-77: rakaar forms (the consonant
// with RA below) by 39 + code - 0xB3; rows 78-84: forms with nukta, searched;
// row 85: end marker. Columns: code, letter, full form, half form, trailing code.
const ConsonantCells kConsonants[kConsonantRows] = {
    // plain
    {0xB3, "KA", "\x47", "\x46", "\xF2"},
    {0xB4, "KHA", "\x48\x74", "\x48", ""},
    {0xB5, "GA", "\x49\x74", "\x49", ""},
    {0xB6, "GHA", "\x4A\x74", "\x4A", ""},
    {0xB7, "NGA", "\x82", "", "\xF3"},
    {0xB8, "CA", "\x4B\x74", "\x4B", ""},
    {0xB9, "CHA", "\x4C", "", "\xF4"},
    {0xBA, "JA", "\x4D\x74", "\x4D", ""},
    {0xBB, "JHA", "\x4E\x74", "\x4E", ""},
    {0xBC, "NYA", "\x83\x74", "\x83", ""},
    {0xBD, "TTA", "\x4F", "", "\xF5"},
    {0xBE, "TTHA", "\x50", "", "\xF6"},
    {0xBF, "DDA", "\x51", "", "\xF7"},
    {0xC0, "DDHA", "\x52", "", "\xF8"},
    {0xC1, "NNA", "\x53\x74", "\x53", ""},
    {0xC2, "TA", "\x54\x74", "\x54", ""},
    {0xC3, "THA", "\x55\x74", "\x55", ""},
    {0xC4, "DA", "\x56", "", "\xF9"},
    {0xC5, "DHA", "\x57\x74", "\x57", ""},
    {0xC6, "NA", "\x58\x74", "\x58", ""},
    {0xC7, "NNNA", "\x58\x74\x87", "\x58\x87", ""},
    {0xC8, "PA", "\x59\x74", "\x59", ""},
    {0xC9, "PHA", "\x61", "\x5A", "\xF2"},
    {0xCA, "BA", "\x62\x74", "\x62", ""},
    {0xCB, "BHA", "\x63\x74", "\x63", ""},
    {0xCC, "MA", "\x64\x74", "\x64", ""},
    {0xCD, "YA", "\x65\x74", "\x65", ""},
    {0xCE, "YYA", "\x65\x74\x87", "\x65\x87", ""},
    {0xCF, "RA", "\x66", "", "\xFA"},
    {0xD0, "RRA", "\x66\x87", "\xD8", "\xFA"},
    {0xD1, "LA", "\x67\x74", "\x67", ""},
    {0xD2, "LLA", "\x68", "\xD5", "\xFD"},
    {0xD3, "LLLA", "\x68\x87", "\xD5\x87", "\xFD"},
    {0xD4, "VA", "\x69\x74", "\x69", ""},
    {0xD5, "SHA", "\x6A\x74", "\x6A", ""},
    {0xD6, "SSA", "\x6B\x74", "\x6B", ""},
    {0xD7, "SA", "\x6C\x74", "\x6C", ""},
    {0xD8, "HA", "\x6D", "\xAE", "\xFE"},
    {0xD9, "INV", "\x88", "", ""},
    // rakaar
    {0xB3, "KA", "\x6E", "", "\xF2"},
    {0xB4, "KHA", "\xB2\x74", "\xB2", ""},
    {0xB5, "GA", "\xC0\x74", "\xC0", ""},
    {0xB6, "GHA", "\xB3\x74", "\xB3", ""},
    {0xB7, "NGA", "\x82\xE0", "", "\xF3"},
    {0xB8, "CA", "\xB4\x74", "\xB4", ""},
    {0xB9, "CHA", "\x4C\xE0", "", "\xF4"},
    {0xBA, "JA", "\xB5\x74", "\xB5", ""},
    {0xBB, "JHA", "\xB6\x74", "\xB6", ""},
    {0xBC, "NYA", "\x83\x74\xE0", "", ""},
    {0xBD, "TTA", "\x4F\xE0", "", "\xF5"},
    {0xBE, "TTHA", "\x50\xE0", "", "\xF6"},
    {0xBF, "DDA", "\x51\xE0", "", "\xF7"},
    {0xC0, "DDHA", "\x52\xE0", "", "\xF8"},
    {0xC1, "NNA", "\x53\x74\xE0", "", ""},
    {0xC2, "TA", "\x6F\x74", "\x6F", ""},
    {0xC3, "THA", "\xB7\x74", "\xB7", ""},
    {0xC4, "DA", "\x70", "", "\xF9"},
    {0xC5, "DHA", "\xB8\x74", "\xB8", ""},
    {0xC6, "NA", "\xB9\x74", "\xB9", ""},
    {0xC7, "NNNA", "\xB9\x74\x87", "\xB9\x87", ""},
    {0xC8, "PA", "\x71\x74", "\x71", ""},
    {0xC9, "PHA", "\xC2", "", "\xF2"},
    {0xCA, "BA", "\x8A\x74", "\x8A", ""},
    {0xCB, "BHA", "\x8C\x74", "\x8C", ""},
    {0xCC, "MA", "\x9C\x74", "\x9C", ""},
    {0xCD, "YA", "\xBA\x74", "\xBA", ""},
    {0xCE, "YYA", "\xBA\x74\x87", "\xBA\x87", ""},
    {0xCF, "RA", "", "", ""},
    {0xD0, "RRA", "\x66\xE3\x87", "", "\xFA"},
    {0xD1, "LA", "\x67\x74\xE0", "", ""},
    {0xD2, "LLA", "\x68\xE0", "", "\xFD"},
    {0xD3, "LLLA", "\x68\xE0\x87", "", "\xFD"},  // LLA's, and the nukta mark LLLA is drawn with
    {0xD4, "VA", "\xBB\x74", "\xBB", ""},
    {0xD5, "SHA", "\xC3\x74", "\xC3", ""},
    {0xD6, "SSA", "\x6B\x74\xE0", "", ""},
    {0xD7, "SA", "\xC1\x74", "\xC1", ""},
    {0xD8, "HA", "\xBC", "", "\xFE"},
    {0xD9, "INV", "\x88\xE0", "", ""},
    // nukta
    {0xB3, "KA", "\xDB", "\x84", "\xF2"},
    {0xB4, "KHA", "\xDC\x74", "\xDC", ""},
    {0xB5, "GA", "\xDD\x74", "\xDD", ""},
    {0xBA, "JA", "\xDE\x74", "\xDE", ""},
    {0xBF, "DDA", "\xD9", "\xD9\xE1", "\xF6"},
    {0xC0, "DDHA", "\xDA", "\xDA\xE1", "\xF7"},
    {0xC9, "PHA", "\xDF", "\x86", "\xF2"},
    {0, "", "", "", ""},
};

// Searched from the top; a row takes part only with kConjunctEnabled set.
const ConjunctCells kConjuncts[kConjunctRows] = {
    {0xB3, 0xC2, "\xC6", "", "\xF2", kConjunctEnabled},  // KA + TA
    {0xB3, 0xD6, "\xC7\x74", "\xC7", "", kConjunctEnabled},  // KA + SSA
    {0xBA, 0xBC, "\xD2\x74", "\xD2", "", kConjunctEnabled},  // JA + NYA
    {0xBD, 0xCD, "\x4F\xF5\xD7", "", "", kConjunctEnabled},  // TTA + YA
    {0xBE, 0xCD, "\x50\xF6\xD7", "", "", kConjunctEnabled},  // TTHA + YA
    {0xBF, 0xCD, "\x51\xF7\xD7", "", "", kConjunctEnabled},  // DDA + YA
    {0xC0, 0xCD, "\x52\xF8\xD7", "", "", kConjunctEnabled},  // DDHA + YA
    {0xBD, 0xBD, "\xC8", "", "\xF5", kConjunctEnabled},  // TTA + TTA
    {0xBD, 0xBE, "\xBD", "", "\xF6", kConjunctEnabled},  // TTA + TTHA
    {0xBE, 0xBE, "\xBE", "", "\xF6", kConjunctEnabled},  // TTHA + TTHA
    {0xBF, 0xBF, "\xC9", "", "\xF7", kConjunctEnabled},  // DDA + DDA
    {0xBF, 0xC0, "\xBF", "", "\xF7", kConjunctEnabled},  // DDA + DDHA
    {0xC2, 0xC2, "\xCA\x74", "\xCA", "", kConjunctEnabled},  // TA + TA
    {0xC4, 0xC4, "\xCB", "", "\xF9", kConjunctEnabled},  // DA + DA
    {0xC4, 0xC5, "\xCC", "", "\xF9", kConjunctEnabled},  // DA + DHA
    {0xC4, 0xCC, "\xB0", "", "", kConjunctEnabled},  // DA + MA
    {0xC4, 0xCD, "\xCD", "", "", kConjunctEnabled},  // DA + YA
    {0xC4, 0xD4, "\xCE", "", "\xF9", kConjunctEnabled},  // DA + VA
    {0xC6, 0xC6, "\xCF\x74", "\xCF", "", kConjunctEnabled},  // NA + NA
    {0xD5, 0xD4, "\xD0\x74", "\xD0", "", kConjunctEnabled},  // SHA + VA
    {0xD8, 0xCC, "\xAF", "", "", kConjunctEnabled},  // HA + MA
    {0xD8, 0xCD, "\xD1", "", "", kConjunctEnabled},  // HA + YA
    {0, 0, "", "", "", 0},
};

// Rows 0-14 by code - 0xA4; rows 15-17 the vowels with nukta, searched; row 18 end.
// Columns: code, plain, trailing, with anusvara, with candrabindu.
const VowelCells kVowels[kVowelRows] = {
    {0xA4, "\x41", "", "", ""},  // A
    {0xA5, "\x41\x74", "", "", ""},  // AA
    {0xA6, "\x42", "", "", ""},  // I
    {0xA7, "\x42\xE3", "", "\x42\xAB", "\x42\xAB"},  // II
    {0xA8, "\x43", "", "", ""},  // U
    {0xA9, "\x44", "\xF0", "", ""},  // UU
    {0xAA, "\x9F", "\xF1", "", ""},  // vocalic R
    {0xAB, "\x45\x95", "", "", ""},  // short E
    {0xAC, "\x45", "", "", ""},  // E
    {0xAD, "\x45\xE7", "", "\x45\xEA", "\x45\xEA"},  // AI
    {0xAE, "\x45\xE9", "", "\x45\x99", "\x45\x99"},  // candra E
    {0xAF, "\x41\x74\x95", "", "\x41\x74\x96", "\x41\x74\x96"},  // short O
    {0xB0, "\x41\x74\xE7", "", "\x41\x74\xEA", "\x41\x74\xEA"},  // O
    {0xB1, "\x41\x74\xE8", "", "\x41\x74\xEC", "\x41\x74\xEC"},  // AU
    {0xB2, "\x41\x74\xE9", "", "\x41\x74\x99", "\x41\x74\x99"},  // candra O
    {0xAA, "\x8B", "\xF1", "", ""},  // vocalic R + nukta
    {0xA6, "\x67\x74\xE6", "", "", ""},  // I + nukta
    {0xA7, "\x67\x74\xAC", "", "", ""},  // II + nukta
    {0, "", "", "", ""},
};

// Columns: after a stacked conjunct or DDA/DDHA with nukta, after a rakaar that
// follows a nukta consonant, together with the rakaar mark, plain.
const SignCells kUSigns[] = {
    {0xDD, {"\xA9", "\x93", "\x91", "\xE4"}, false},  // DD U
    {0xDE, {"\xAA", "\x94", "\x92", "\xE5"}, false},  // DE UU
    {0, {"", "", "", ""}, false},
};

const SignCells kOtherSigns[] = {
    {0xDA, {"\x74", "", "", ""}, true},  // DA AA
    {0xDF, {"\xE6", "", "", ""}, false},  // DF vocalic R
    {0xEB, {"\xAC", "", "", ""}, false},  // EB vocalic RR
    {0, {"", "", "", ""}, false},
};

// Columns: plain, with nasal, with reph, with reph and nasal.
const SignCells kTopOrRightSigns[] = {
    {0xDC, {"\x76", "\x79", "\x7A", "\xA6"}, true},  // DC II
    {0xE0, {"\x95", "\x96", "\x97", "\x98"}, false},  // E0 short E
    {0xE1, {"\xE7", "\xEA", "\xEB", "\xA7"}, false},  // E1 E
    {0xE2, {"\xE8", "\xEC", "\xED", "\xA8"}, false},  // E2 AI
    {0xE3, {"\xE9", "\x99", "\xA1", "\x9B"}, false},  // E3 candra E
    {0xE4, {"\x74\x95", "\x74\x96", "\x74\x97", "\x74\x98"}, true},  // E4 short O
    {0xE5, {"\x74\xE7", "\x74\xEA", "\x74\xEB", "\x74\xA7"}, true},  // E5 O
    {0xE6, {"\x74\xE8", "\x74\xEC", "\x74\xED", "\x74\xA8"}, true},  // E6 AU
    {0xE7, {"\x74\xE9", "\x74\x99", "\x74\xA1", "\x74\x9B"}, true},  // E7 candra O
    {0, {"", "", "", ""}, false},
};

// Row 0 short, row 1 long; columns as for the top and right signs.
const SignCells kISigns[] = {
    {0xDB, {"\x75", "\x77", "\x78", "\xA2"}, true},  // DB I
    {0xDB, {"\x9A", "\xA3", "\xA4", "\xA5"}, true},  // DB I
};

}  // namespace hinplox
