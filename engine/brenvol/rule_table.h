// One rule table: the rows of one table tag of a rule file in an open hash
// table of exactly as many slots as the table has rows.
#pragma once

#include <cstdint>
#include <string>

#include "common/smart_string.h"
#include "rule_file.h"

namespace brenvol {

// Keys and values longer than this are refused: the table fails to read. Real
// tables hold glyph and letter sequences of a few bytes; the limit keeps a
// damaged or hostile file from making every lookup slow.
constexpr int kMaxEntryLength = 1024;

struct CRuleRow {
  CSmartString key;  // empty while the slot is free
  int link = -1;     // -1 free, -2 end of its chain, else the next slot
  CSmartString value;
};

class CRuleTable {
 public:
  CRuleTable() = default;
  virtual ~CRuleTable();
  CRuleTable(const CRuleTable&) = delete;
  CRuleTable& operator=(const CRuleTable&) = delete;

  // Finds a tag by name from a reading position, through the file reader.
  virtual bool FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag);
  // Reads the value of one row (the next O element) into the slot.
  virtual bool ReadValue(size_t& pos, size_t limit, int slot);

  // Builds the table from the element named `tag` of the file.
  bool Read(const CRuleFile& file, const char* tag);

  // Slot of the key, or -1. Single-byte lookups use the same hash (the byte's
  // value mod the slot count).
  int Lookup(const char* bytes, int length) const;
  int GetRowCount() const { return rows_; }
  int GetMaxKeyLength() const { return maxKeyLength_; }
  const CSmartString& GetValue(int slot) const { return data_[slot].value; }

  static uint32_t Hash(const char* bytes, int length);
  // Lookup with the hash of the bytes already taken.
  int LookupHashed(uint32_t hash, const char* bytes, int length) const;

 private:
  int Insert(const CSmartString& key);

  const CRuleFile* file_ = nullptr;  // only while reading
  int rows_ = 0;
  CRuleRow* data_ = nullptr;
  int maxKeyLength_ = 0;
  int freeHint_ = 0;  // every slot from here up is taken
};

}  // namespace brenvol
