// The words a converter has converted, with their results, for a text's words
// that come again. Words of up to 24 bytes with results of up to 34.
//
// Entries lie in the order the words were first met, one cache line each: a
// text's frequent words come early in it, so they share few lines and stay
// near the processor, and the entries of a first pass are written one after
// another. A table of slots, two of four bytes for each entry, finds them: a
// slot holds bits of the word's hash beside its entry's number, so that a
// word not kept is told from the slots alone, without reading an entry.
//
// The room is fixed (kEntries entries and twice as many slots, taken on the
// first store): once it is full the cache starts over empty, so the memory
// stays bounded whatever the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/copy_short.h"

namespace brenvol {

class WordCache {
 public:
  static constexpr size_t kKeyBytes = 24;
  static constexpr size_t kValueBytes = 34;

  struct alignas(64) Entry {
    uint64_t key[3];  // the word's bytes, zeros after them
    uint32_t tag;
    uint8_t keyLength;
    uint8_t length;
    char value[kValueBytes];
    std::string_view Value() const { return std::string_view(value, length); }
  };
  static_assert(sizeof(Entry) == 64);

  // A word made ready for look-ups: its key and hash.
  struct Probe {
    uint64_t key[3];
    uint64_t hash;
    size_t length;  // 0: a word the cache does not keep
  };
  // `readable`: kKeyBytes bytes can be read at `word` whatever its length, so
  // the key is read in whole words, without a branch on its length.
  static void Prepare(const char* word, size_t length, bool readable, Probe& p) {
    p.length = 0;
    p.hash = 0;
    if (length < 1 || length > kKeyBytes) return;
    uint64_t key[3] = {};
    if (readable) {
      for (size_t w = 0; w < 3; ++w) {
        const size_t left = length > 8 * w ? length - 8 * w : 0;
        const uint64_t mask = left >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * left)) - 1;
        key[w] = Load(word + 8 * w) & mask;
      }
    } else {
      CopyShort(reinterpret_cast<char*>(key), word, length);
    }
    const uint64_t hash = key[0] * 0x9E3779B97F4A7C15ull + key[1] * 0xC2B2AE3D27D4EB4Full +
                          key[2] * 0x165667B19E3779F9ull + length * 0xD6E8FEB86659FD93ull;
    for (size_t w = 0; w < 3; ++w) p.key[w] = key[w];
    p.hash = hash;
    p.length = length;
  }

  // Asks for the word's first slot ahead of its look-up (a hint: nothing is
  // read).
  void Prefetch(uint64_t hash) const {
    if (slots_) __builtin_prefetch(&slots_[SlotOf(hash)]);
  }

  // The word's entry, or null.
  const Entry* Find(const Probe& p) const {
    if (!slots_ || p.length == 0) return nullptr;
    const uint32_t mark = MarkOf(p.hash);
    for (size_t i = SlotOf(p.hash);; i = (i + 1) & kSlotMask) {
      const uint32_t slot = slots_[i];
      if (slot == 0) return nullptr;
      if ((slot & ~kNumberMask) != mark) continue;
      const Entry& e = entries_[(slot & kNumberMask) - 1];
      if (((e.key[0] ^ p.key[0]) | (e.key[1] ^ p.key[1]) | (e.key[2] ^ p.key[2])) == 0 && e.keyLength == p.length)
        return &e;
    }
  }

  // Keeps the word's result (the caller stores only words Find did not give).
  void Store(const Probe& p, std::string_view value, uint32_t tag) {
    if (p.length == 0 || value.size() > kValueBytes) return;
    if (!slots_) {
      entries_.reset(new Entry[kEntries]);
      // The entries are read only once written, but their pages are taken
      // from the system now, a line each, not one by one as the words come.
      constexpr size_t kPerPage = 4096 / sizeof(Entry);
      for (size_t k = 0; k < kEntries; k += kPerPage) entries_[k].length = 0;
      slots_.reset(new uint32_t[kSlots]());
    }
    if (count_ == kEntries) {  // full: start over
      std::memset(slots_.get(), 0, kSlots * sizeof(uint32_t));
      count_ = 0;
    }
    size_t i = SlotOf(p.hash);
    while (slots_[i] != 0) i = (i + 1) & kSlotMask;
    Entry& e = entries_[count_++];
    std::memcpy(e.key, p.key, sizeof e.key);
    e.tag = tag;
    e.keyLength = static_cast<uint8_t>(p.length);
    e.length = static_cast<uint8_t>(value.size());
    CopyShort(e.value, value.data(), value.size());
    slots_[i] = MarkOf(p.hash) | count_;
    // The entries are written one after another: the line of the one after
    // next is asked for now, so that its store does not wait for it.
    if (count_ + 2 <= kEntries) __builtin_prefetch(&entries_[count_ + 1], 1);
  }

 private:
  static constexpr int kEntryBits = 13;
  static constexpr uint32_t kEntries = uint32_t{1} << kEntryBits;  // 512 KB
  static constexpr int kSlotBits = kEntryBits + 1;                 // at most half of them used
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  static constexpr size_t kSlotMask = kSlots - 1;
  // A slot: the entry's number plus one (0: empty) in its low bits, bits of
  // the hash above.
  static constexpr uint32_t kNumberMask = (uint32_t{1} << (kEntryBits + 1)) - 1;

  static uint64_t Load(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static size_t SlotOf(uint64_t h) { return static_cast<size_t>(h >> (64 - kSlotBits)); }
  static uint32_t MarkOf(uint64_t h) { return static_cast<uint32_t>(h >> 8) & ~kNumberMask; }

  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<uint32_t[]> slots_;
  uint32_t count_ = 0;
};

}  // namespace brenvol
