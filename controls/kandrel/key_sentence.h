// The key text the typing assistant's key tables are enciphered with: a
// setting of Kandrel, shared by the build tool that enciphers the shipped
// tables. The enciphering only keeps the tables from casual reading.
#pragma once

inline constexpr char kKandrelKeySentence[] =
    "Every letter on the map shows the keys that type it, and the strip shows how to type every word.";
static_assert(sizeof(kKandrelKeySentence) - 1 == 96, "the key text is 96 characters");
