// CStringHash: a fixed-size hash table keyed by font name. It is sized once and
// never grows; collisions are chained through free slots taken from the top of
// the table down.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/smart_string.h"

struct ExtraFontEntry {
  CSmartString name;
  CSmartString displayTable;
  CSmartString reverseTable;
  int twoStep = 1;
  char sample = 0;

  // The sample character is computed later and kept across a re-insert.
  void CopyFrom(const ExtraFontEntry& other) {
    name = other.name;
    displayTable = other.displayTable;
    reverseTable = other.reverseTable;
    twoStep = other.twoStep;
  }
};

struct AddedFontEntry {
  CSmartString name;
  void CopyFrom(const AddedFontEntry& other) { name = other.name; }
};

template <class Payload>
class CStringHash {
 public:
  static constexpr int kFree = -1;
  static constexpr int kChainEnd = -2;

  void Create(int slots) { slots_.assign(slots > 0 ? static_cast<size_t>(slots) : 0, Slot{}); }
  int Size() const { return static_cast<int>(slots_.size()); }
  bool Empty() const { return slots_.empty(); }

  int Insert(const Payload& payload, const char* key) {
    int n = Size();
    if (n == 0 || !key) return 0;
    int p = Home(key);
    if (slots_[p].link == kFree) {
      Take(p, key);
    } else {
      while (slots_[p].key != key) {
        if (slots_[p].link == kChainEnd) {
          int free = n - 1;
          while (free >= 0 && slots_[free].link != kFree) --free;
          if (free < 0) return 0;  // full: the table stays as it was
          Take(free, key);
          slots_[p].link = free;
          p = free;
          break;
        }
        p = slots_[p].link;
      }
    }
    slots_[p].payload.CopyFrom(payload);
    return 1;
  }

  int Find(const char* key) const {
    int n = Size();
    if (n == 0 || !key) return -1;
    int p = Home(key);
    for (int steps = 0; steps < n; ++steps) {
      const Slot& s = slots_[p];
      if (s.link == kFree) return -1;
      if (s.key == key) return p;
      if (s.link == kChainEnd) return -1;
      p = s.link;
    }
    return -1;
  }

  Payload& GetAt(int index) { return slots_[static_cast<size_t>(index)].payload; }
  int LinkAt(int index) const { return slots_[static_cast<size_t>(index)].link; }

  // h = h * 37 + byte over the key, unsigned 32-bit, modulo the slot count.
  static uint32_t Hash(const char* key) {
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) h = h * 37u + *p;
    return h;
  }

 private:
  struct Slot {
    CSmartString key;
    int link = kFree;
    Payload payload;
  };

  int Home(const char* key) const { return static_cast<int>(Hash(key) % static_cast<uint32_t>(Size())); }
  void Take(int index, const char* key) {
    slots_[static_cast<size_t>(index)].key = key;
    slots_[static_cast<size_t>(index)].link = kChainEnd;
  }

  std::vector<Slot> slots_;
};
