// The manager's converters between ISCII and the standard encodings: ISCII and
// UTF-16 (ISCIIAndUnicode), UTF-16 and UTF-8 (CUnicodeUTF8), and the PC-ISCII
// byte maps. The conversions are not in place yet: each answers failure with
// an empty output where the caller gave room for one.
#pragma once

class ISCIIAndUnicode {
 public:
  // Builds the mapping tables; 1 when they are ready.
  int Init();
  int SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength, int* changed,
              int swapBytes, int language);
  int UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength, int swapBytes,
            int bengaliLanguage, int devanagariLanguage);
};

class CUnicodeUTF8 {
 public:
  int UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount, int* consumed);
  int UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength);
};

// Byte maps between PC-ISCII and ISCII over zero-terminated text; dst may be src.
char* PCISCII2ISCII(const char* src, char* dst);
char* ISCII2PCISCII(const char* src, char* dst);
