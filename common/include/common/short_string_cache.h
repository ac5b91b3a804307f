// A cache of short byte strings: keys of at most kKeyBytes bytes, none of them
// zero, to values of at most kValueBytes bytes with a 32-bit tag. For work on
// short strings that come again and again (a text's syllables, its words),
// where working a string out costs more than finding it.
//
// The room is fixed: 2^kSetBits sets of kWays entries, taken on the first
// store. A set's ways fill in turn, and a full set pushes its oldest entry
// out, so the memory stays bounded whatever the strings. Longer keys and
// values are not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// Copies n bytes, at most 64, in two fixed-size moves that may overlap. A
// memcpy of a short length the compiler cannot see becomes a string
// instruction whose start-up costs more than these few bytes.
inline void CopyShort(char* dst, const char* src, size_t n) {
  auto move = [&](auto word) {
    using W = decltype(word);
    W head, tail;
    std::memcpy(&head, src, sizeof(W));
    std::memcpy(&tail, src + n - sizeof(W), sizeof(W));
    std::memcpy(dst, &head, sizeof(W));
    std::memcpy(dst + n - sizeof(W), &tail, sizeof(W));
  };
  struct Bytes16 {
    uint64_t a, b;
  };
  struct Bytes32 {
    uint64_t a, b, c, d;
  };
  if (n >= 32) {
    move(Bytes32{});
  } else if (n >= 16) {
    move(Bytes16{});
  } else if (n >= 8) {
    move(uint64_t{});
  } else if (n >= 4) {
    move(uint32_t{});
  } else if (n >= 2) {
    move(uint16_t{});
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

template <size_t kKeyBytes, size_t kValueBytes, int kSetBits, int kWays = 2>
class ShortStringCache {
  static_assert(kValueBytes <= 64, "values are copied by CopyShort");
  static_assert(kKeyBytes % 8 == 0 && kKeyBytes >= 8 && kKeyBytes <= 32);
  static_assert(kWays >= 1);
  static constexpr size_t kKeyWords = kKeyBytes / 8;

 public:
  static constexpr size_t kKeyRoom = kKeyBytes;
  static constexpr size_t kValueRoom = kValueBytes;

  struct Entry {
    uint32_t tag;
    uint8_t length;
    char value[kValueBytes];  // zeros after the value's length
    std::string_view Value() const { return std::string_view(value, length); }
  };

  // The entry of the key's `length` bytes, or null.
  const Entry* Find(const char* key, size_t length) const {
    Key k;
    if (!sets_ || !MakeKey(key, length, k)) return nullptr;
    return FindKey(k);
  }

  // The same, for a caller that may read kKeyBytes bytes at `key` whatever
  // the length: the key is read in whole words, without a branch on its length.
  const Entry* FindReadable(const char* key, size_t length) const {
    if (!sets_ || length < 1 || length > kKeyBytes) return nullptr;
    return FindKey(ReadableKey(key, length));
  }

  // The entry of a key the caller has made itself: its bytes in little-endian
  // words, zeros after them (as FindReadable reads it).
  const Entry* FindWords(const uint64_t (&words)[kKeyWords]) const {
    if (!sets_) return nullptr;
    Key k;
    std::memcpy(k.word, words, sizeof k.word);
    return FindKey(k);
  }

  void Store(const char* key, size_t length, std::string_view value, uint32_t tag) {
    Key k;
    if (value.size() > kValueBytes || !MakeKey(key, length, k)) return;
    if (!sets_) sets_.reset(new Set[size_t{1} << kSetBits]());
    Set& set = sets_[SetOf(k)];
    // The ways hold their entries oldest first. The first free way is found
    // from the keys alone (a key's first byte is never zero), so that a store
    // into a set with room reads no entry and writes only its own: a text's
    // first pass stores most of its words so, into sets not yet in the
    // processor's caches. A full set moves its entries down over the oldest.
    int w = 0;
    while (w < kWays && set.key[w][0] != 0) ++w;
    if (w == kWays) {
      for (w = 0; w + 1 < kWays; ++w) {
        std::memcpy(set.key[w], set.key[w + 1], sizeof set.key[w]);
        set.entry[w] = set.entry[w + 1];
      }
    }
    std::memcpy(set.key[w], k.word, sizeof set.key[w]);
    Entry& e = set.entry[w];
    e.tag = tag;
    e.length = static_cast<uint8_t>(value.size());
    static constexpr char kZeros[kValueBytes] = {};
    std::memcpy(e.value, kZeros, sizeof e.value);  // a fixed copy: a memset of this size became a string instruction
    CopyShort(e.value, value.data(), value.size());
  }

 private:
  // The key's bytes, padded with zeros: as a key holds no zero byte, the
  // padding tells its length too, and an empty entry (all zeros) matches none.
  struct Key {
    uint64_t word[kKeyWords] = {};
  };
  // The ways' keys side by side, before their entries: a look-up that
  // misses reads the keys' cache line alone, one that hits one line more.
  struct alignas(64) Set {
    uint64_t key[kWays][kKeyWords];
    Entry entry[kWays];
  };

  // Every way compared, the newest match (the last way that holds it) taken:
  // no branch on which way holds it.
  const Entry* FindKey(const Key& k) const {
    const Set& set = sets_[SetOf(k)];
    unsigned hits = 0;
    for (int w = 0; w < kWays; ++w) hits |= static_cast<unsigned>(Same(set.key[w], k)) << w;
    return hits ? &set.entry[31 - __builtin_clz(hits)] : nullptr;
  }
  static bool Same(const uint64_t (&key)[kKeyWords], const Key& k) {
    uint64_t diff = 0;
    for (size_t w = 0; w < kKeyWords; ++w) diff |= key[w] ^ k.word[w];
    return diff == 0;
  }
  // The key of `length` bytes (1 to kKeyBytes) at a place where kKeyBytes
  // may be read.
  static Key ReadableKey(const char* key, size_t length) {
    Key k;
    for (size_t w = 0; w < kKeyWords; ++w) {
      const size_t left = length > 8 * w ? length - 8 * w : 0;
      const uint64_t mask = left >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * left)) - 1;
      k.word[w] = Load<uint64_t>(key + 8 * w) & mask;
    }
    return k;
  }
  // Read in whole words, from both ends of the bytes (overlapping), never
  // past them: bytes stored one by one and read back as a word would wait.
  static bool MakeKey(const char* bytes, size_t length, Key& key) {
    if (length < 1 || length > kKeyBytes) return false;
    size_t w = 0;
    for (; length > 8; length -= 8, bytes += 8) key.word[w++] = Load<uint64_t>(bytes);
    key.word[w] = Tail(bytes, length);
    return true;
  }
  template <class T>
  static uint64_t Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // The n bytes (1 to 8) at p, little-endian, zero above.
  static uint64_t Tail(const char* p, size_t n) {
    if (n >= 4) return Load<uint32_t>(p) | Load<uint32_t>(p + n - 4) << (8 * (n - 4));
    if (n >= 2) return Load<uint16_t>(p) | Load<uint16_t>(p + n - 2) << (8 * (n - 2));
    return static_cast<uint8_t>(p[0]);
  }
  // Each word times its own odd constant, the products summed: every bit of
  // a word reaches the top bits taken, and the products are worked out side
  // by side (a look-up waits for one multiplication, not one a word).
  static size_t SetOf(const Key& key) {
    static constexpr uint64_t kFactors[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                             0xD6E8FEB86659FD93ull};
    uint64_t h = 0;
    for (size_t w = 0; w < kKeyWords; ++w) h += key.word[w] * kFactors[w];
    return static_cast<size_t>(h >> (64 - kSetBits));
  }

  std::unique_ptr<Set[]> sets_;
};
