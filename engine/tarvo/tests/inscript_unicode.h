// The Inscript layout for Devanagari as the standard gives it, key by key in
// Unicode: shared by the keyboard tests and the artwork that draws the layout.
#pragma once

namespace inscript_unicode {

// The key's scan code and what it types unshifted and with Shift, as UTF-8.
struct Key {
  int scan;
  const char* plain;
  const char* shifted;
};

inline constexpr Key kKeys[] = {
    {0x29, "ॊ", "ऒ"}, {0x02, "१", "ऍ"}, {0x03, "२", "ॅ"},  {0x04, "३", "्र"}, {0x05, "४", "र्"},
    {0x06, "५", "ज्ञ"}, {0x07, "६", "त्र"}, {0x08, "७", "क्ष"}, {0x09, "८", "श्र"}, {0x0A, "९", "("},
    {0x0B, "०", ")"}, {0x0C, "-", "ः"}, {0x0D, "ृ", "ऋ"},  {0x10, "ौ", "औ"},  {0x11, "ै", "ऐ"},
    {0x12, "ा", "आ"}, {0x13, "ी", "ई"}, {0x14, "ू", "ऊ"},  {0x15, "ब", "भ"},  {0x16, "ह", "ङ"},
    {0x17, "ग", "घ"}, {0x18, "द", "ध"}, {0x19, "ज", "झ"},  {0x1A, "ड", "ढ"},  {0x1B, "़", "ञ"},
    {0x2B, "ॉ", "ऑ"}, {0x1E, "ो", "ओ"}, {0x1F, "े", "ए"},  {0x20, "्", "अ"},  {0x21, "ि", "इ"},
    {0x22, "ु", "उ"}, {0x23, "प", "फ"}, {0x24, "र", "ऱ"},  {0x25, "क", "ख"},  {0x26, "त", "थ"},
    {0x27, "च", "छ"}, {0x28, "ट", "ठ"}, {0x2C, "ॆ", "ऎ"},  {0x2D, "ं", "ँ"},  {0x2E, "म", "ण"},
    {0x2F, "न", "ऩ"}, {0x30, "व", "ऴ"}, {0x31, "ल", "ळ"},  {0x32, "स", "श"},  {0x33, ",", "ष"},
    {0x34, ".", "।"}, {0x35, "य", "\xE0\xA5\x9F"},
};

}  // namespace inscript_unicode
