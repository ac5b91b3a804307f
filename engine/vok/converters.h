// The manager's converters between ISCII and the standard encodings: ISCII and
// UTF-16 (ISCIIAndUnicode), UTF-16 and UTF-8 (CUnicodeUTF8), and the PC-ISCII
// byte maps.
//
// Ranges are a start index and an inclusive end index into the source. Output
// capacities are honoured everywhere: nothing is written at or past dst[dstSize].
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ISCIIAndUnicode {
 public:
  static constexpr int kTableSize = 2003;

  // Parses the built-in mapping text into the two hash tables; 1 when they are
  // ready (building never fails).
  int Init();
  int IsBuilt() const { return built_; }

  // ISCII (with 0xEF escapes) to UTF-16 units and a zero unit. The escape
  // 0x41 (Roman) reads what follows as English (code page 1252), 0x40 as the
  // language given, the script escapes as their scripts. Result 1 when
  // the range is not empty and the text fits. A byte ISCII does not define
  // becomes U+FFFD in its place: it costs itself, not the text. The whole text
  // goes to dst or nothing does: when its units and the zero unit need more
  // than dstSize, dst is left empty (a zero unit when dstSize >= 1),
  // *dstLength tells the units needed (without the zero unit) and the result
  // is 0.
  int SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength, int* changed,
              int swapBytes, int language) const;
  // UTF-16 to ISCII and a zero byte, with script escapes where the script
  // changes. The scripts' digits are ISCII's digits 0xF1 to 0xFA; the no-break
  // space is 0xA0; the other letters and signs of code page 1252 follow the
  // Roman escape (0xEF 0x41) as their bytes. A character
  // ISCII cannot hold becomes SUB (0x1A) in its place, or
  // nothing when it changes no text (a joiner that joins nothing, a variation
  // selector); a byte-order mark in front tells the byte order and is dropped.
  // Result and capacity as for SC2UCEx, in bytes.
  int UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength, int swapBytes,
            int bengaliLanguage, int devanagariLanguage) const;

  // The converter's script index for a language id 0 to 12; -1 for any other id,
  // which selects no index: then only bytes 0x01 to 0x7F convert (to themselves)
  // until an escape announces a script.
  static int ScriptIndexOfLanguage(int language);

 private:
  struct Entry {
    unsigned char first;
    unsigned char second;
    unsigned short offset;
  };
  // Parses the mapping text and makes the direct tables.
  void Build();
  void Insert(const Entry& entry);
  // Offset of the byte pair, or -1.
  int ForwardLookup(unsigned char first, unsigned char second) const;
  // The entry for an offset, or null.
  const Entry* ReverseLookup(unsigned short offset) const;
  // Code point of (b1, b2) under a script index; 0 for no mapping.
  unsigned PairCode(int idx, unsigned char b1, unsigned char b2) const;
  unsigned SingleCode(int idx, unsigned char b1) const;
  // The conversions read tables made from the lookups above once the hash
  // tables are built: a byte or a byte pair to its code point for each script
  // index, a code point to its bytes, and the repair of each code point.
  void BuildDirectTables();
  template <bool kSwap, class Out>
  void Sc2Uc(const unsigned char* p, const unsigned char* e, int own, Out& out, size_t& grown, bool& repairs,
             bool& unextended) const;

  Entry forward_[kTableSize] = {};
  Entry reverse_[kTableSize] = {};
  std::vector<int> displaced_;  // places of entries outside their buckets, highest first
  int built_ = 0;

  static constexpr int kIndices = 14;          // the 13 script indices, and "none" last
  static constexpr int kPairSeconds = 6;       // distinct second bytes of pairs
  static constexpr unsigned kBlocksFirst = 0x0900, kBlocksEnd = 0x0D80;
  uint16_t single_[kIndices][256] = {};
  // The code of a byte that converts alone whatever follows it (0: look
  // closer), for the scripts that need no repair.
  uint16_t alone_[kIndices][256] = {};
  uint8_t secondSlot_[256] = {};               // 0: not the second byte of any pair, else its slot + 1
  uint16_t pair_[kIndices][kPairSeconds][256] = {};
  uint16_t bytesOf_[kBlocksEnd - kBlocksFirst] = {};  // first byte | second byte << 8, 0: none
  uint16_t devanagari_[0x0980] = {};                 // ASCII and the Devanagari block, as bytesOf_
  int16_t repairRow_[kBlocksEnd - kBlocksFirst] = {}; // row of the repair table + 1, 0: none
  bool blockRepaired_[kIndices] = {};          // the index's block has code points the repair changes
};

// Conversions between UTF-8 and UTF-16. Ill-formed input (overlong forms,
// surrogates, values past U+10FFFF, broken sequences, lone surrogates in
// UTF-16) becomes U+FFFD. Neither writes a terminator; at most dstSize - 1
// units (bytes) are written, leaving the caller room for one.
class CUnicodeUTF8 {
 public:
  // Result 0: the whole range converted; 1: the range ends inside a sequence
  // (conversion stops before it); 2: dst is full. *dstCount units written,
  // *consumed source bytes used.
  int UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount,
              int* consumed) const;
  // Result 0, or 2 when the next code point does not fit (*dstLength then
  // counts the bytes written before it).
  int UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength) const;
};

// Byte maps between PC-ISCII and ISCII over zero-terminated text; dst may be src
// and receives as many bytes as src holds, and the terminator. The two maps are
// each other's inverse over all 256 bytes: every ISCII text (its digits, its
// escapes, code page 1252 letters after the Roman escape) comes back whole.
char* PCISCII2ISCII(const char* src, char* dst);
char* ISCII2PCISCII(const char* src, char* dst);
