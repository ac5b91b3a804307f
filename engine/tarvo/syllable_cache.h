// The display codes of syllables a script object has drawn, keyed by the bytes
// of each syllable: a text repeats its syllables far more often than it brings
// new ones, and the codec's call costs more than finding the codes again. Only
// for a codec whose codes depend on the syllable's bytes alone (see
// engine/devanagari_syllable.h).
//
// The room is fixed (kSets sets of two entries of 32 bytes, 128 KB, taken on
// the first store); a new syllable pushes the older of its set's two out, so
// the memory stays bounded whatever the text. Longer syllables and codes than
// an entry holds are not kept.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

class SyllableCache {
 public:
  static constexpr int kKeyRoom = 16;   // syllable bytes an entry holds
  static constexpr int kCodeRoom = 15;  // code bytes an entry holds
  static constexpr int kSetBits = 11;
  static constexpr int kSets = 1 << kSetBits;  // of two entries each: one cache line

  // The codes of the syllable's `length` bytes (none of them 0) into output,
  // NUL-terminated, with their length; false when they are not kept. The
  // output holds at least kCodeRoom + 1 bytes.
  bool Find(const char* syllable, int length, char* output, int* outputLength) const {
    Key key;
    if (!sets_ || !MakeKey(syllable, length, key)) return false;
    const Set& set = sets_[SetOf(key)];
    const Entry* e = &set.way[0];
    if (!e->Holds(key)) {
      e = &set.way[1];
      if (!e->Holds(key)) return false;
    }
    std::memcpy(output, e->codes, kCodeRoom + 1);  // whole: one copy of fixed size
    output[e->length] = '\0';
    *outputLength = e->length;
    return true;
  }

  // The newest entry of a set goes first; the older one it pushes out of its
  // place takes the second, whose entry goes.
  void Store(const char* syllable, int length, const char* codes, int codeLength) {
    Key key;
    if (codeLength < 0 || codeLength > kCodeRoom || !MakeKey(syllable, length, key)) return;
    if (!sets_) sets_.reset(new Set[kSets]());
    Set& set = sets_[SetOf(key)];
    set.way[1] = set.way[0];
    Entry& e = set.way[0];
    e.key[0] = key.word[0];
    e.key[1] = key.word[1];
    std::memcpy(e.codes, codes, static_cast<size_t>(codeLength));
    e.length = static_cast<uint8_t>(codeLength);
  }

 private:
  // The syllable's bytes, padded with zeros: as a syllable holds no zero byte,
  // the padding tells its length too, and an empty entry (all zeros) matches none.
  struct Key {
    uint64_t word[2] = {0, 0};
  };
  struct Entry {
    uint64_t key[2];
    char codes[kCodeRoom];
    uint8_t length;
    bool Holds(const Key& k) const { return key[0] == k.word[0] && key[1] == k.word[1]; }
  };
  struct alignas(64) Set {
    Entry way[2];
  };
  // Read in whole words, from both ends of the bytes (overlapping), never
  // past them: bytes stored one by one and read back as a word would wait.
  static bool MakeKey(const char* syllable, int length, Key& key) {
    if (length < 1 || length > kKeyRoom) return false;
    if (length < 8) {
      key.word[0] = Tail(syllable, length);
    } else {
      key.word[0] = Load<uint64_t>(syllable);
      if (length > 8) key.word[1] = Tail(syllable + 8, length - 8);
    }
    return true;
  }
  template <class T>
  static uint64_t Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // The n bytes (1 to 8) at p, little-endian, zero above.
  static uint64_t Tail(const char* p, int n) {
    if (n >= 4) return Load<uint32_t>(p) | Load<uint32_t>(p + n - 4) << (8 * (n - 4));
    if (n >= 2) return Load<uint16_t>(p) | Load<uint16_t>(p + n - 2) << (8 * (n - 2));
    return static_cast<uint8_t>(p[0]);
  }
  static size_t SetOf(const Key& key) {
    uint64_t h = (key.word[0] ^ (key.word[1] * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> (64 - kSetBits));
  }

  std::unique_ptr<Set[]> sets_;
};
