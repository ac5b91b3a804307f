#include "rule_table.h"

#include <cstring>
#include <new>

#include "common/log.h"

namespace brenvol {

namespace {

// Every row needs at least "<P><I></I>" in the file, so a count beyond the
// file's length / 10 cannot be met; such a count is refused before anything is
// allocated for it.
constexpr size_t kMinRowText = 10;

// The leading decimal digits of a text (blanks before them skipped); stops
// growing past `cap`.
size_t LeadingNumber(const std::string& text, size_t cap) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  size_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<size_t>(text[i] - '0');
    if (n > cap) return cap + 1;
  }
  return n;
}

}  // namespace

CRuleTable::~CRuleTable() { delete[] data_; }

uint32_t CRuleTable::Hash(const char* bytes, int length) {
  uint32_t h = 0;
  for (int i = 0; i < length; ++i) h = h * 37u + static_cast<unsigned char>(bytes[i]);
  return h;
}

bool CRuleTable::FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag) {
  return file_ && file_->FindTag(name, from, limit, tag);
}

bool CRuleTable::ReadValue(size_t& pos, size_t limit, int slot) {
  CRuleTag o;
  std::string text;
  if (!FindTag("O", pos, limit, o) || !file_->ElementText(o, limit, text, pos)) return false;
  CSmartString value = CleanEntry(text);
  if (value.GetLength() > kMaxEntryLength) return false;
  data_[slot].value = value;
  return true;
}

bool CRuleTable::Read(const CRuleFile& file, const char* tag) {
  file_ = &file;
  bool ok = false;
  do {
    CRuleTag open, close;
    if (!FindTag(tag, 0, file.GetLength(), open)) break;
    std::string closing = std::string("/") + open.name;
    if (!FindTag(closing.c_str(), open.end, file.GetLength(), close)) break;
    size_t limit = close.start;

    CRuleTag rowsTag;
    if (!FindTag("ROWS", open.end, limit, rowsTag)) {
      LogWrite("No table information in table");
      break;
    }
    std::string rowsText;
    size_t pos = 0;
    if (!file.ElementText(rowsTag, limit, rowsText, pos) || rowsText.empty()) {
      LogWrite("No row information in Direct table tag");
      break;
    }
    size_t cap = file.GetLength() / kMinRowText;
    size_t n = LeadingNumber(rowsText, cap);
    if (n == 0) {
      LogWrite("No rows in Direct table tag");
      break;
    }
    if (n > cap) {
      LogWrite("Failure to allocate memory");
      break;
    }
    delete[] data_;
    data_ = new (std::nothrow) CRuleRow[n];
    if (!data_) {
      LogWrite("Failure to allocate memory");
      break;
    }
    rows_ = static_cast<int>(n);
    freeHint_ = rows_;

    bool rowsOk = true;
    for (size_t r = 0; r < n && rowsOk; ++r) {
      CRuleTag p, i;
      std::string keyText;
      if (!FindTag("P", pos, limit, p) || !FindTag("I", p.end, limit, i) || !file.ElementText(i, limit, keyText, pos)) {
        rowsOk = false;
        break;
      }
      CSmartString key = CleanEntry(keyText);
      if (key.IsEmpty()) continue;  // the row still counts
      if (key.GetLength() > kMaxEntryLength) {
        rowsOk = false;
        break;
      }
      int slot = Insert(key);
      rowsOk = slot >= 0 && ReadValue(pos, limit, slot);
    }
    if (!rowsOk) break;
    // The count must match: no row may be left over before the closing tag.
    CRuleTag extra;
    if (pos > limit || FindTag("P", pos, limit, extra)) break;
    ok = true;
  } while (false);
  file_ = nullptr;
  return ok;
}

int CRuleTable::Insert(const CSmartString& key) {
  if (rows_ <= 0) return -1;
  int length = key.GetLength();
  int h = static_cast<int>(Hash(key, length) % static_cast<uint32_t>(rows_));
  if (data_[h].link == -1) {
    data_[h].key = key;
    data_[h].link = -2;
    if (length > maxKeyLength_) maxKeyLength_ = length;
    return h;
  }
  int at = h;
  for (int steps = 0; steps < rows_; ++steps) {
    if (data_[at].key.GetLength() == length && std::memcmp(data_[at].key, key, static_cast<size_t>(length)) == 0)
      return at;
    if (data_[at].link < 0) break;  // end of the chain
    at = data_[at].link;
  }
  if (data_[at].link != -2) return -1;  // a chain that does not end: not ours
  // The free slot with the highest index. Slots above freeHint_ are all taken,
  // and they never become free again.
  int slot = freeHint_ - 1;
  while (slot >= 0 && data_[slot].link != -1) --slot;
  if (slot < 0) return -1;  // no room: more keys than rows
  freeHint_ = slot;
  data_[slot].key = key;
  data_[slot].link = -2;
  data_[at].link = slot;
  if (length > maxKeyLength_) maxKeyLength_ = length;
  return slot;
}

int CRuleTable::LookupHashed(uint32_t hash, const char* bytes, int length) const {
  if (rows_ <= 0 || length <= 0) return -1;
  int at = static_cast<int>(hash % static_cast<uint32_t>(rows_));
  for (int steps = 0; steps < rows_; ++steps) {
    const CRuleRow& row = data_[at];
    if (row.link == -1) return -1;
    if (row.key.GetLength() == length && std::memcmp(row.key, bytes, static_cast<size_t>(length)) == 0) return at;
    if (row.link == -2) return -1;
    at = row.link;
  }
  return -1;
}

int CRuleTable::Lookup(const char* bytes, int length) const {
  if (!bytes) return -1;
  return LookupHashed(Hash(bytes, length), bytes, length);
}

}  // namespace brenvol
