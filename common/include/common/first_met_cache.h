// A cache of short byte strings, kept in the order they were first met: keys
// of at most kKeyBytes bytes, none of them zero, to values that fill the rest
// of an entry of kEntryBytes bytes, with a 32-bit tag. For work that meets
// its strings with a skewed frequency (a text's words, its syllables): the
// frequent ones come early, so their entries share a few cache lines at the
// front and stay near the processor, and the entries of a first pass are
// written one after another.
//
// A table of 16-bit slots, two for each entry, finds the entries: a slot holds
// the entry's number in its low bits and bits of the key's hash above, so that
// most slots of other keys are passed over without reading their entries.
// The slots of every key are in one small table (16 KB for 4,095 entries),
// where a set-associative table's look-ups would be spread over all its room.
//
// The room is fixed: 2^kEntryBits - 1 entries and twice as many slots, taken
// on the first store (the entries' pages only as entries are written). Once
// it is full the cache starts over empty, so the memory stays bounded
// whatever the strings. Longer keys and values are not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/copy_short.h"

template <size_t kKeyBytes, size_t kEntryBytes, int kEntryBits>
class FirstMetCache {
  static_assert(kKeyBytes % 8 == 0 && kKeyBytes >= 8 && kKeyBytes <= 32);
  static_assert(kEntryBits >= 1 && kEntryBits <= 14, "a slot holds an entry's number and two bits of hash");
  static_assert(kEntryBytes - kKeyBytes - 5 >= 1 && kEntryBytes - kKeyBytes - 5 <= 64,
                "values are copied by CopyShort");
  static constexpr size_t kKeyWords = kKeyBytes / 8;

 public:
  static constexpr size_t kKeyRoom = kKeyBytes;

  struct alignas(kEntryBytes) Entry {
    uint64_t key[kKeyWords];  // the key's bytes, zeros after them
    uint32_t tag;
    uint8_t length;
    char value[kEntryBytes - kKeyBytes - 5];  // zeros after the value's length
    std::string_view Value() const { return std::string_view(value, length); }
  };
  static_assert(sizeof(Entry) == kEntryBytes);
  static constexpr size_t kValueRoom = sizeof(Entry::value);

  // The entry of the key's `length` bytes, or null.
  const Entry* Find(const char* key, size_t length) const {
    Key k;
    if (!slots_ || !MakeKey(key, length, k)) return nullptr;
    return FindKey(k);
  }

  // The same, for a caller that may read kKeyBytes bytes at `key` whatever
  // the length: the key is read in whole words, without a branch on its length.
  const Entry* FindReadable(const char* key, size_t length) const {
    if (!slots_ || length < 1 || length > kKeyBytes) return nullptr;
    return FindKey(ReadableKey(key, length));
  }

  // The entry of a key the caller has made itself: its bytes in little-endian
  // words, zeros after them (as FindReadable reads it).
  const Entry* FindWords(const uint64_t (&words)[kKeyWords]) const {
    if (!slots_) return nullptr;
    Key k;
    std::memcpy(k.word, words, sizeof k.word);
    return FindKey(k);
  }

  // Keeps the value under the key; a key kept already takes the new value.
  void Store(const char* key, size_t length, std::string_view value, uint32_t tag) {
    Key k;
    if (value.size() > kValueRoom || !MakeKey(key, length, k)) return;
    if (!slots_) {
      // Written before they are read: the entries' pages are taken as the
      // entries come.
      entries_.reset(new Entry[kEntries]);
      slots_.reset(new uint16_t[kSlots]());
    }
    const uint64_t h = Hash(k);
    const uint16_t mark = MarkOf(h);
    size_t i = SlotOf(h);
    Entry* e = nullptr;
    for (; slots_[i] != 0; i = (i + 1) & kSlotMask) {
      const uint16_t slot = slots_[i];
      if ((slot & ~kNumberMask) == mark && Same(entries_[(slot & kNumberMask) - 1u].key, k)) {
        e = &entries_[(slot & kNumberMask) - 1u];
        break;
      }
    }
    if (!e) {
      if (count_ == kEntries) {  // full: start over
        std::memset(slots_.get(), 0, kSlots * sizeof(uint16_t));
        count_ = 0;
        i = SlotOf(h);
      }
      e = &entries_[count_++];
      slots_[i] = static_cast<uint16_t>(mark | count_);
      // The entries are written one after another: the line of the one after
      // next is asked for now, so that its store does not wait for it.
      if (count_ + 1 < kEntries) __builtin_prefetch(&entries_[count_ + 1], 1);
    }
    std::memcpy(e->key, k.word, sizeof e->key);
    e->tag = tag;
    e->length = static_cast<uint8_t>(value.size());
    static constexpr char kZeros[kValueRoom] = {};
    std::memcpy(e->value, kZeros, sizeof e->value);  // a fixed copy: no string instruction
    CopyShort(e->value, value.data(), value.size());
  }

 private:
  static constexpr uint32_t kEntries = (uint32_t{1} << kEntryBits) - 1;  // numbers 1 to kEntries; 0 is free
  static constexpr int kSlotBits = kEntryBits + 1;                       // at most half of them used
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  static constexpr size_t kSlotMask = kSlots - 1;
  static constexpr uint16_t kNumberMask = static_cast<uint16_t>((1u << kEntryBits) - 1);

  struct Key {
    uint64_t word[kKeyWords] = {};
  };

  const Entry* FindKey(const Key& k) const {
    const uint64_t h = Hash(k);
    const uint16_t mark = MarkOf(h);
    for (size_t i = SlotOf(h);; i = (i + 1) & kSlotMask) {
      const uint16_t slot = slots_[i];
      if (slot == 0) return nullptr;
      if ((slot & ~kNumberMask) != mark) continue;
      const Entry& e = entries_[(slot & kNumberMask) - 1u];
      if (Same(e.key, k)) return &e;
    }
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
  // past them.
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
  // a word reaches the top bits, which give the slot and, below it, the mark.
  static uint64_t Hash(const Key& key) {
    static constexpr uint64_t kFactors[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                             0xD6E8FEB86659FD93ull};
    uint64_t h = 0;
    for (size_t w = 0; w < kKeyWords; ++w) h += key.word[w] * kFactors[w];
    return h;
  }
  static size_t SlotOf(uint64_t h) { return static_cast<size_t>(h >> (64 - kSlotBits)); }
  static uint16_t MarkOf(uint64_t h) {
    return static_cast<uint16_t>(static_cast<uint16_t>(h >> (64 - kSlotBits - 16)) & ~kNumberMask);
  }

  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<uint16_t[]> slots_;
  uint32_t count_ = 0;
};
