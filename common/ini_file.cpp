#include "common/ini_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/profile.h"

const char kIniMarker[] = "; Tarvo suite ini file format: please keep this first line as it stands";
static_assert(sizeof(kIniMarker) - 1 == 71, "the ini marker is 71 characters");

namespace {

// Lets the profile calls see a file that was just replaced.
void FlushProfile(const char* file) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file); }

// The plain ini files that passed the marker and content checks, each as the
// file it was then: a file many readers open in turn (a language's lsm.ini
// at start) is read for its checks once, its values then come from the
// profile reads' own copy. A file replaced (every profile write replaces it)
// or changed in place has another identity and is checked again.
struct CheckedIni {
  std::string path;
  dev_t dev;
  ino_t ino;
  off_t size;
  struct timespec mtim, ctim;
};

bool SameFile(const CheckedIni& c, const struct stat& st) {
  return c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size && c.mtim.tv_sec == st.st_mtim.tv_sec &&
         c.mtim.tv_nsec == st.st_mtim.tv_nsec && c.ctim.tv_sec == st.st_ctim.tv_sec &&
         c.ctim.tv_nsec == st.st_ctim.tv_nsec;
}

std::mutex g_checkedLock;
// An object of its own, not one left on the heap: the engines that hold this
// code are unloaded, and what they leave behind would be lost.
std::vector<CheckedIni>& Checked() {
  static std::vector<CheckedIni> checked;
  return checked;
}
constexpr size_t kCheckedKept = 16;

bool StatRegular(const std::string& path, struct stat* st) {
  return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

bool CheckedBefore(const std::string& path) {
  struct stat st;
  if (!StatRegular(path, &st)) return false;
  std::lock_guard<std::mutex> lock(g_checkedLock);
  for (const CheckedIni& c : Checked())
    if (c.path == path && SameFile(c, st)) return true;
  return false;
}

// Kept as the file stood before its checks began: a change during them is a
// new identity, checked again at the next open.
void KeepChecked(const std::string& path, const struct stat& before) {
  std::lock_guard<std::mutex> lock(g_checkedLock);
  std::vector<CheckedIni>& checked = Checked();
  for (size_t i = 0; i < checked.size(); ++i)
    if (checked[i].path == path) {
      checked.erase(checked.begin() + static_cast<long>(i));
      break;
    }
  if (checked.size() >= kCheckedKept) checked.erase(checked.begin());
  checked.push_back({path, before.st_dev, before.st_ino, before.st_size, before.st_mtim, before.st_ctim});
}

}  // namespace

// ---- CFileScrambler ----------------------------------------------------------

CFileScrambler::CFileScrambler(const char* keyText, const char* marker) {
  std::memset(keyText_, 0, sizeof keyText_);
  if (keyText) std::strncpy(keyText_, keyText, sizeof keyText_ - 1);
  if (!marker) marker = "";
  markerLength_ = static_cast<int>(std::strlen(marker));
  marker_ = new char[static_cast<size_t>(markerLength_) + 1];
  std::memcpy(marker_, marker, static_cast<size_t>(markerLength_) + 1);
}

CFileScrambler::~CFileScrambler() { delete[] marker_; }

unsigned char CFileScrambler::GetKeyByte() const {
  if (!keyText_[0]) return 0;
  auto key = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(keyText_[0])));
  for (const char* p = keyText_ + 1; *p; ++p)
    key ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(*p)));
  return key;
}

void CFileScrambler::XorBuffer(char* buffer, unsigned char key, int length) {
  for (int i = 0; i < length; ++i) buffer[i] = static_cast<char>(buffer[i] ^ key);
}

int CFileScrambler::ScrambleFile(const char* source, const char* destination) const {
  // Ini and rule files pass here whole: the shared data-file rule bounds them
  // (a regular file, at most the larger of the two caps).
  std::string bytes;
  platform::DataFault fault = platform::ReadDataFile(source, platform::DataKind::RuleFile, &bytes);
  if (fault != platform::DataFault::None && fault != platform::DataFault::Empty) return 0;
  int size = static_cast<int>(bytes.size());
  std::vector<char> data(bytes.begin(), bytes.end());
  data.push_back('\0');
  XorBuffer(data.data(), GetKeyByte(), size);
  return WriteBufferToFile(data.data(), destination, size);
}

int CFileScrambler::ReadHeader(char* buffer, const char* path) const {
  return ReadFileToBuffer(path, markerLength_, buffer);
}

int CFileScrambler::MatchHeader(const char* text) const {
  if (static_cast<int>(std::strlen(text)) != markerLength_) return 0;
  int n = 0;
  while (n < markerLength_ && text[n] == marker_[n]) ++n;
  return n;
}

int CFileScrambler::MakeTempName(CSmartString& out) {
  char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
  DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder || GetTempFileNameA(folder, "QEL", 0, name) == 0) return 0;
  out = name;
  return 1;
}

int CFileScrambler::ReplaceWith(const char* converted, const char* path) {
  return MoveFileExA(converted, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) ? 1 : 0;
}

// Reads the source's first markerLength bytes and, when asked, makes the
// temporary output name. Returns 0 when both worked, else the error result (no
// file is left). A plain file is used in place, so deciphering asks for the name
// only once it knows a copy is needed: a plain ini opens even when the temporary
// folder is missing.
int CFileScrambler::Begin(const char* source, CSmartString* temp, std::vector<char>& header) const {
  if (!source || !FileExists(source)) return kScrambleMissing;
  header.assign(static_cast<size_t>(markerLength_) + 1, '\0');
  if (!ReadHeader(header.data(), source)) return kScrambleIoError;
  if (temp && !MakeTempName(*temp)) return kScrambleIoError;
  return 0;
}

int CFileScrambler::DecryptToTemp(const char* source, CSmartString& out) {
  out.Empty();
  CSmartString temp;
  std::vector<char> header;
  if (int error = Begin(source, nullptr, header)) return error;
  int result;
  int match = MatchHeader(header.data());
  if (match == markerLength_) {
    out = source;
    result = kScrambleMarkerOk;
  } else if (match > 0) {
    return kScrambleBadMarker;
  } else {
    if (!MakeTempName(temp)) return kScrambleIoError;
    if (!ScrambleFile(source, temp)) {
      DeleteFileA(temp);
      return kScrambleIoError;
    }
    std::fill(header.begin(), header.end(), '\0');
    if (!ReadHeader(header.data(), temp)) {
      DeleteFileA(temp);
      return kScrambleIoError;
    }
    if (MatchHeader(header.data()) != markerLength_) {
      DeleteFileA(temp);
      return kScrambleBadMarker;
    }
    out = temp;
    result = kScrambleMarkerOk | kScrambleConverted;
  }
  result |= Validate(out) ? kScrambleContentOk : kScrambleBadContent;
  return result;
}

int CFileScrambler::EncryptToTemp(const char* source, CSmartString& out) {
  out.Empty();
  CSmartString temp;
  std::vector<char> header;
  if (int error = Begin(source, &temp, header)) return error;
  if (MatchHeader(header.data()) != markerLength_) {
    DeleteFileA(temp);
    return kScrambleBadMarker;
  }
  int result = kScrambleMarkerOk;
  result |= Validate(source) ? kScrambleContentOk : kScrambleBadContent;
  if (ScrambleFile(source, temp)) {
    result |= kScrambleConverted;
    out = temp;
  } else {
    result = (result & ~0xFF) | kScrambleIoError;  // one error code in the low byte
    DeleteFileA(temp);
  }
  return result;
}

int CFileScrambler::InPlace(const char* path, int (CFileScrambler::*toTemp)(const char*, CSmartString&)) {
  CSmartString out;
  int result = (this->*toTemp)(path, out);  // through the virtual table
  if ((result & kScrambleConverted) && !ReplaceWith(out, path)) {
    DeleteFileA(out);
    return 0;
  }
  return result;
}

int CFileScrambler::DecryptInPlace(const char* path) { return InPlace(path, &CFileScrambler::DecryptToTemp); }

int CFileScrambler::EncryptInPlace(const char* path) { return InPlace(path, &CFileScrambler::EncryptToTemp); }

int CFileScrambler::Validate(const char*) { return 1; }

// ---- CIniScrambler -------------------------------------------------------------

CIniScrambler::CIniScrambler(const char* keyText) : CFileScrambler(keyText, kIniMarker) {}

int CIniScrambler::DecryptToTemp(const char* source, CSmartString& out) {
  int result = CFileScrambler::DecryptToTemp(source, out);
  if (result & kScrambleConverted) FlushProfile(out);
  return result;
}

int CIniScrambler::DecryptInPlace(const char* path) {
  int result = CFileScrambler::DecryptInPlace(path);
  if (result & kScrambleConverted) FlushProfile(path);
  return result;
}

int CIniScrambler::EncryptToTemp(const char* source, CSmartString& out) {
  int result = CFileScrambler::EncryptToTemp(source, out);
  if (result & kScrambleConverted) FlushProfile(out);
  return result;
}

int CIniScrambler::EncryptInPlace(const char* path) {
  int result = CFileScrambler::EncryptInPlace(path);
  if (result & kScrambleConverted) FlushProfile(path);
  return result;
}

// Every section is checked, however many there are.
int CIniScrambler::Validate(const char* path) {
  std::vector<char> names(8192);
  DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path);
  if (n == 0) return 0;
  std::vector<char> entries(32000);
  for (const char* section = names.data(); *section; section += std::strlen(section) + 1) {
    DWORD got = GetPrivateProfileSectionA(section, entries.data(), static_cast<DWORD>(entries.size()), path);
    if (got == 0 || got == entries.size() - 2) return 0;
    for (const char* entry = entries.data(); *entry; entry += std::strlen(entry) + 1) {
      size_t len = std::strlen(entry);
      const char* eq = std::strchr(entry, '=');
      if (len <= 2 || !eq || eq == entry || eq == entry + len - 1) return 0;
    }
  }
  return 1;
}

// ---- CINIFile ------------------------------------------------------------------

CINIFile::CINIFile() : CINIFile(nullptr) {}

CINIFile::CINIFile(ILogMessage* logger) : logger_(logger), tempCreated_(0), modified_(0) {}

CINIFile::~CINIFile() = default;

void CINIFile::Reset() {
  modified_ = 0;
  workFile_.Empty();
  fullPath_.Empty();
  key_.Empty();
  tempCreated_ = 0;
  logger_ = nullptr;
}

int CINIFile::OpenFile(const char* folder, const char* fileName) {
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile started");
  fullPath_ = folder ? folder : "";
  fullPath_ += "\\";
  fullPath_ += fileName ? fileName : "";
  key_ = fileName ? fileName : "";
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile key is %s", static_cast<const char*>(key_));
  const std::string resolved = platform::ResolvePath(fullPath_);
  if (CheckedBefore(resolved)) {
    workFile_ = fullPath_;
    tempCreated_ = 0;
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile the plain file was checked before, unchanged");
    return 1;
  }
  struct stat before;
  const bool regular = StatRegular(resolved, &before);
  CIniScrambler scrambler(key_);
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile encrypted ini file name is %s",
            static_cast<const char*>(fullPath_));
  CSmartString out;
  int result = scrambler.DecryptToTemp(fullPath_, out);
  if (regular && (result & kScrambleContentOk) && !(result & kScrambleConverted)) KeepChecked(resolved, before);
  // Either bit of 0x500 is set once the marker test passed, whatever the content
  // check said: a file that fails only the content check still opens.
  if (result & kScrambleContentOk) {
    workFile_ = out;
    // A deciphered copy is a new file; the profile reads know a plain file
    // by its identity, so its values read for the check are kept, not
    // forgotten with every other file's.
    if (result & kScrambleConverted) FlushProfile(workFile_);
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile decrypted ini file name is %s",
              static_cast<const char*>(workFile_));
    tempCreated_ = result & kScrambleConverted;
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile finished successfully");
    return 1;
  }
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::OpenFile FAILED the integrity check");
  return 0;
}

void CINIFile::Close() {
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close started");
  if (modified_) {
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close the file was modified");
    FlushProfile(workFile_);
    if (tempCreated_) {
      LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close - a temporary file was created in OpenFile");
      CIniScrambler scrambler(key_);
      LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close, encrypting the temporary file");
      CSmartString out;
      int result = scrambler.EncryptToTemp(workFile_, out);
      if ((result & kScrambleConverted) && MoveFileExA(out, fullPath_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close, the temporary file was successfully encrypted");
        DeleteFileA(workFile_);
      } else {
        // The stored file stays as it was; the changed plain copy is kept so the
        // changes are not lost.
        if (result & kScrambleConverted) DeleteFileA(out);
        LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close, the temporary file could not get encrypted");
        LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close - the changed copy is kept as %s",
                  static_cast<const char*>(workFile_));
      }
    }
    modified_ = 0;
  } else if (tempCreated_) {
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close - a temporary file was created in OpenFile");
    LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close - deleting temporary file %s",
              static_cast<const char*>(workFile_));
    DeleteFileA(workFile_);
  }
  LOG_TRACE(logger_, "INIFile", __LINE__, "CINIFile::Close finished");
}

CSmartString CINIFile::GetString(const char* section, const char* key) {
  char value[260] = {};
  GetPrivateProfileStringA(section, key, "", value, sizeof value, workFile_);
  return CSmartString(value);
}

int CINIFile::GetInt(const char* section, const char* key) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, 0, workFile_));
}

int CINIFile::HasSection(const char* section) {
  char entries[260] = {};
  GetPrivateProfileSectionA(section, entries, sizeof entries, workFile_);
  return static_cast<int>(std::strlen(entries));
}

void CINIFile::WriteString(const char* section, const char* key, const char* value) {
  modified_ = 1;
  WritePrivateProfileStringA(section, key, value, workFile_);
}

// Marks the file modified too, so that an integer written into a deciphered copy
// is enciphered back at Close like a string.
void CINIFile::WriteInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WriteString(section, key, text);
}
