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
constexpr int kIsciiSpecialRowCount = 9;
constexpr int kIsciiRepairRowCount = 196;  // 29 + 42 + 22 + 20 + 21 + 21 + 20 + 21

extern const char kIsciiUnicodeMapping[];
extern const IsciiSpecialRow kIsciiSpecialRows[kIsciiSpecialRowCount];
extern const unsigned short kCp1252High[32];
extern const IsciiRepairRow kIsciiRepairRows[kIsciiRepairRowCount];
