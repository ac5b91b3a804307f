// The sources an import object reads: a file in 64 KB blocks, or a caller's
// memory block used in place.
#pragma once

#include <string>

#include "platform/api.h"

class DATASTORE {
 public:
  enum { kMemoryStore = 1, kFileStore = 2 };

  // Loads the next block; its byte count, 0 at the end, -1 on a read error.
  virtual int ReadBuffer() = 0;
  virtual BOOL InitDataStore() = 0;
  // The next byte of the source through *out; answers the count of the block it
  // came from (0 at the end or after a read error).
  virtual int ReadByte(char* out);
  virtual BOOL UnInitDataStore() = 0;
  virtual int GetType() = 0;
  virtual ~DATASTORE() = default;

  // The block ReadBuffer loaded last.
  const char* GetBlock() const { return block_; }
  int GetBlockCount() const { return count_; }

 protected:
  const char* block_ = nullptr;
  int count_ = 0;
  int blockStart_ = 0;
  int readIndex_ = 0;
  bool loaded_ = false;
};

class CFileDataStore : public DATASTORE {
 public:
  static constexpr int kBlockSize = 65536;

  explicit CFileDataStore(const char* fileName);
  ~CFileDataStore() override;

  int ReadBuffer() override;
  // Opens an existing file for reading; 0 when it cannot be opened. A missing
  // file is not created: importing must never leave a file behind.
  BOOL InitDataStore() override;
  BOOL UnInitDataStore() override;
  int GetType() override { return kFileStore; }
  const std::string& GetFileName() const { return fileName_; }

 private:
  std::string fileName_;
  HANDLE file_;
  char* buffer_ = nullptr;
};

// The caller's block, never copied. The bytes from the start offset up to the end
// offset are read; both are the whole block unless InitMemStore narrows them.
class CMemDataStore : public DATASTORE {
 public:
  // Blocks larger than this are handed out in slices of this size, so that every
  // count fits the int the readers use.
  static constexpr unsigned long kMaxSlice = 1ul << 30;

  CMemDataStore(const char* data, unsigned long length);

  int ReadBuffer() override;
  BOOL InitDataStore() override;
  BOOL UnInitDataStore() override { return 1; }
  int GetType() override { return kMemoryStore; }
  // Run at the end of InitDataStore: a reader over a memory block may narrow the
  // range it reads here. The default keeps the whole block.
  virtual BOOL InitMemStore() { return 1; }

  const char* GetData() const { return data_; }
  unsigned long GetLength() const { return length_; }
  void SetRange(unsigned long start, unsigned long end);

 private:
  const char* data_;
  unsigned long length_;
  unsigned long start_ = 0;
  unsigned long end_;
  unsigned long next_ = 0;
};
