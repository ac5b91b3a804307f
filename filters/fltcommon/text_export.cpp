/*
 * Collects the bytes of an export and delivers them either as a file or as a global memory block.
 * InitExport opens the output, the write methods all end in WriteBytes, and UnInitExport finishes
 * it. A file becomes visible under its own name only at that last step, while a memory block is in
 * the caller's variable from the start and is replaced there whenever Grow runs.
 */
#include "text_export.h"

#include <algorithm>
#include <cstring>

#include "common/file_helpers.h"
#include "filter_log.h"
#include "platform/files.h"
#include "platform/global_memory.h"
#include "platform/handles.h"
#include "platform/machine.h"

CTextExport::CTextExport(const char* fileName)
    : output_(OUT_FILE), fileName_(fileName ? fileName : ""), file_(INVALID_HANDLE_VALUE) {}

CTextExport::CTextExport(void** handle) : output_(OUT_HANDLE), file_(INVALID_HANDLE_VALUE), handlePtr_(handle) {}

CTextExport::CTextExport(char** text) : output_(OUT_TEXT), file_(INVALID_HANDLE_VALUE), textPtr_(text) {}

CTextExport::~CTextExport() { CloseFile(false); }

BOOL CTextExport::InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) {
  // started_ is set only on success, so a failed call may be repeated.
  if (!info || started_) return 0;  // an export object is used once
  info_ = *info;
  manager_ = manager;
  if (output_ == OUT_FILE) {
    if (fileName_.empty()) return 0;
    CSmartString folder;
    GetFolderFromPath(fileName_.c_str(), folder);
    // The temporary file must share the target's volume, because MoveFileExA is called without
    // leave to copy across volumes.
    if (folder.IsEmpty()) folder = ".\\";
    char temp[MAX_PATH] = {};
    if (GetTempFileNameA(folder, "flt", 0, temp) == 0) return 0;
    tempName_ = temp;
    file_ = OpenFileHandle(temp, kOpenCreateWrite);
    if (file_ == INVALID_HANDLE_VALUE) {
      // GetTempFileNameA has already created the file on disk, so it is removed here.
      DeleteFileA(temp);
      tempName_.clear();
      return 0;
    }
    open_ = started_ = true;
    return 1;
  }
  if ((output_ == OUT_HANDLE && !handlePtr_) || (output_ == OUT_TEXT && !textPtr_)) return 0;
  memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBlockStep);
  if (!memory_) return 0;
  block_ = static_cast<char*>(GlobalLock(memory_));
  if (!block_) {
    GlobalFree(memory_);
    memory_ = nullptr;
    return 0;
  }
  capacity_ = kBlockStep;
  written_ = 0;
  if (output_ == OUT_HANDLE) *handlePtr_ = memory_;
  else *textPtr_ = block_;
  open_ = started_ = true;
  return 1;
}

// The handle is closed before the move, and its reset makes a later call, such as the destructor's
// after UnInitExport, do nothing.
bool CTextExport::CloseFile(bool keep) {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  bool kept = keep && MoveFileExA(tempName_.c_str(), fileName_.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!kept) DeleteFileA(tempName_.c_str());
  tempName_.clear();
  return kept;
}

BOOL CTextExport::UnInitExport(int) {
  if (!open_) return 1;
  open_ = false;
  if (output_ == OUT_FILE) {
    if (!CloseFile(true)) return 0;  // the document could not take the old one's place
  } else if (output_ == OUT_HANDLE) {
    GlobalUnlock(memory_);
    block_ = nullptr;
  } else {
    block_ = nullptr;  // the block stays locked: the caller holds its address
  }
  return 1;
}

// Memory blocks grow in 256-byte steps while they are small, as the receivers of
// the system expect; past 64 KB they grow by half their size at least, so that a
// long export does not copy its text over and over.
bool CTextExport::Grow(size_t needed) {
  // The comparison is strict so that a zero byte always follows the text. With 200 bytes written
  // and 56 needed, 256 is not below 256, and the capacity becomes 512.
  if (written_ + needed < capacity_) return true;
  size_t capacity = ((written_ + needed + 1) / kBlockStep + 1) * kBlockStep;
  // A full 65536-byte block goes to 98304, still a multiple of the step.
  if (capacity_ >= 64 * 1024) capacity = std::max(capacity, (capacity_ + capacity_ / 2) / kBlockStep * kBlockStep);
  HANDLE memory = memory_;
  if (output_ == OUT_TEXT) memory = GlobalHandle(block_);
  GlobalUnlock(memory);
  HANDLE grown = GlobalReAlloc(memory, capacity, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) {
    // A failed GlobalReAlloc leaves the old block valid, so it is locked again with its text
    // intact.
    block_ = static_cast<char*>(GlobalLock(memory));
    return false;
  }
  memory_ = grown;
  block_ = static_cast<char*>(GlobalLock(grown));
  if (!block_) return false;
  capacity_ = capacity;
  // The block may have moved, so the caller's variable must outlive the writing, and a copy taken
  // earlier may be stale.
  if (output_ == OUT_HANDLE) *handlePtr_ = grown;
  else *textPtr_ = block_;
  return true;
}

int CTextExport::WriteBytes(const char* bytes, int count) {
  if (!open_ || !bytes || count <= 0) return 0;
  if (output_ == OUT_FILE) {
    DWORD done = 0;
    WriteFile(file_, bytes, static_cast<DWORD>(count), &done, nullptr);
    return count;
  }
  if (!block_ || !Grow(static_cast<size_t>(count))) return 0;
  std::memcpy(block_ + written_, bytes, static_cast<size_t>(count));
  written_ += static_cast<size_t>(count);
  return count;
}

int CTextExport::WriteWide(const unsigned short* units, int count) {
  if (!units || count <= 0) return 0;
  std::vector<char> bytes(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {  // little-endian in memory, as the units lie
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  // Bytes are turned back into units; 0 means nothing was stored.
  return WriteBytes(bytes.data(), count * 2) / 2;
}

void CTextExport::SwapBytes(unsigned short* units, int count) {
  if (!units) return;
  // The cast drops the bits shifted above 16: 0x0915 becomes 0x1509.
  for (int i = 0; i < count; ++i) units[i] = static_cast<unsigned short>((units[i] << 8) | (units[i] >> 8));
}

void CTextExport::WriteSignature() {
  if (!signaturePending_) return;
  // Cleared for every charset, so the mark is written at most once; it lands at the current
  // position and so must precede any text.
  signaturePending_ = false;
  switch (info_.eCharset) {
    case EC_UNICODE_LE: WriteBytes("\xFF\xFE", 2); break;
    case EC_UNICODE_BE: WriteBytes("\xFE\xFF", 2); break;
    case EC_UTF8: WriteBytes("\xEF\xBB\xBF", 3); break;
    default: break;
  }
}

// Names are kept in the order given, repeats included.
void CTextExport::AddUsedFont(const char* face) {
  if (face) usedFonts_.emplace_back(face);
}
