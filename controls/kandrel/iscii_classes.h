// The five ISCII letter classes the typing assistant sorts letters by: when it
// looks a letter up in the phonetic key table and when it cuts a typed word
// down to its last syllable. Each takes a zero-terminated text and a position
// inside it and answers 1 when the byte there is in the class; an empty text
// is in no class, whatever the position.
#pragma once

int IsVowel(const char* text, int position);          // 0xA4 to 0xB2
int IsVowelModifier(const char* text, int position);  // 0xA1 to 0xA3
int IsConsonant(const char* text, int position);      // 0xB3 to 0xD9
int IsMatra(const char* text, int position);          // 0xDA to 0xE7, 0xEB to 0xEE
int IsHalant(const char* text, int position);         // 0xE8
