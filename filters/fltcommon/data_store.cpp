/*
 * Feeds readers with bytes from a file or a caller's memory, one block at a time. InitDataStore
 * must come first; each ReadBuffer then publishes a block and its count, and ReadByte walks that
 * block, fetching another when it runs out. The file store owns its buffer and handle, while the
 * memory store only points into the caller's data, which must outlive it.
 */
#include "data_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/handles.h"

int DATASTORE::ReadByte(char* out) {
  if (!loaded_ || readIndex_ >= count_) {
    int n = ReadBuffer();
    loaded_ = true;
    if (n <= 0) {
      // Zeroing the count makes the next call try ReadBuffer again instead of serving old bytes.
      count_ = 0;
      return 0;
    }
    readIndex_ = blockStart_;
  }
  if (count_ > 0 && readIndex_ < count_) *out = block_[readIndex_++];
  return count_;
}

CFileDataStore::CFileDataStore(const char* fileName) : fileName_(fileName ? fileName : ""), file_(INVALID_HANDLE_VALUE) {}

CFileDataStore::~CFileDataStore() { UnInitDataStore(); }

BOOL CFileDataStore::InitDataStore() {
  // Releases any earlier handle and buffer, so a repeated call starts again from the beginning of
  // the file.
  UnInitDataStore();
  buffer_ = static_cast<char*>(std::calloc(kBlockSize, 1));
  if (!buffer_) return 0;
  file_ = CreateFileA(fileName_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    std::free(buffer_);
    buffer_ = nullptr;
    return 0;
  }
  block_ = buffer_;
  count_ = 0;
  readIndex_ = 0;
  loaded_ = false;
  return 1;
}

int CFileDataStore::ReadBuffer() {
  if (file_ == INVALID_HANDLE_VALUE || !buffer_) return -1;
  DWORD read = 0;
  if (!ReadFile(file_, buffer_, kBlockSize, &read, nullptr)) return -1;
  // An empty read keeps the previous count, so a reader that looks at the block
  // again still sees what it held.
  if (read > 0) count_ = static_cast<int>(read);
  return static_cast<int>(read);
}

BOOL CFileDataStore::UnInitDataStore() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  std::free(buffer_);
  buffer_ = nullptr;
  block_ = nullptr;
  count_ = 0;
  return 1;
}

CMemDataStore::CMemDataStore(const char* data, unsigned long length)
    : data_(data), length_(data ? length : 0), end_(data ? length : 0) {}

void CMemDataStore::SetRange(unsigned long start, unsigned long end) {
  // The end is clamped first, then the start against it: with 100 bytes, (20, 150) becomes 20 to
  // 100 and (120, 50) an empty range at 50.
  end_ = std::min(end, length_);
  start_ = std::min(start, end_);
}

BOOL CMemDataStore::InitDataStore() {
  start_ = 0;
  end_ = length_;
  readIndex_ = 0;
  blockStart_ = 0;
  count_ = 0;
  loaded_ = false;
  BOOL ok = InitMemStore();
  // Taken after InitMemStore, so a start it narrowed is where reading begins.
  next_ = start_;
  return ok;
}

int CMemDataStore::ReadBuffer() {
  if (next_ >= end_) return 0;
  unsigned long n = std::min(end_ - next_, kMaxSlice);
  block_ = data_ + next_;
  count_ = static_cast<int>(n);
  next_ += n;
  return count_;
}
