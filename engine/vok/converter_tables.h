// The fixed tables of the ISCII and Unicode converter.
#pragma once

struct IsciiSpecialRow {
  int index;  // script index of the converter
  unsigned char first;
  unsigned char second;  // 0 for a one-byte key
  unsigned short codePoint;
};

struct IsciiRepairRow {
  unsigned short key;
  int count;  // 1 to 3
  unsigned short replacement[3];
};

constexpr int kIsciiMappingLines = 99;
// The nine rows of the scripts that share blocks, then the Devanagari signs
// ISCII writes as a pair: the two EXT (0xF0) signs and the short A.
constexpr int kIsciiSpecialRowCount = 18;
// Tamil's digit zero is a letter of the block now: it needs no repair.
constexpr int kIsciiRepairRowCount = 195;  // 29 + 41 + 22 + 20 + 21 + 21 + 20 + 21

extern const char kIsciiUnicodeMapping[];
extern const IsciiSpecialRow kIsciiSpecialRows[kIsciiSpecialRowCount];
extern const IsciiRepairRow kIsciiRepairRows[kIsciiRepairRowCount];
