/*
 * Unpacks a cabinet through libmspack, with the caller's callback deciding about each file.
 * SetupIterateCabinetA opens the cabinet and checks the stored names, then walks the file list:
 * the callback answers skip, extract or abort and fills in the target path, ExtractOne writes the
 * file, and a second callback hears how it went. The first failure ends the walk, and files
 * extracted before it stay on disk. The reason for a FALSE return is left in the last error.
 */
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/setupapi.h"

namespace platform {

namespace {

// A plain relative name: no drive, no leading separator, no ".." part.
bool SafeCabinetName(const char* name) {
  if (!name || !*name) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (std::strchr(name, ':')) return false;  // a drive or a stream name
  std::string part;
  for (const char* p = name;; ++p) {
    if (*p == '/' || *p == '\\' || *p == '\0') {
      // Parts are compared whole, so "a..b" passes while "a/../b" is refused; a lone "." part is
      // refused too.
      if (part == ".." || part == ".") return false;
      part.clear();
      if (!*p) break;
    } else if (static_cast<unsigned char>(*p) < 0x20) {
      return false;
    } else {
      part += *p;
    }
  }
  return true;
}

DWORD MapMspackError(int err) {
  switch (err) {
    case MSPACK_ERR_OK: return ERROR_SUCCESS;
    case MSPACK_ERR_OPEN: return ERROR_FILE_NOT_FOUND;
    case MSPACK_ERR_WRITE: return ERROR_WRITE_FAULT;
    case MSPACK_ERR_NOMEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_DATA;  // not a cabinet, or damaged
  }
}

// Cabinets carry no permissions; a program is recognised by its first bytes.
void MarkProgram(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  unsigned char head[4] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // The count matters: a file shorter than four bytes cannot be ELF, but two bytes are enough for
  // "#!".
  bool elf = n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
  bool script = n >= 2 && head[0] == '#' && head[1] == '!';
  if (elf || script) chmod(path.c_str(), 0755);
}

// Extracts one file into a temporary file beside target, then renames it into
// place. Answers a Windows error number.
DWORD ExtractOne(mscab_decompressor* cabd, mscabd_file* file, const std::string& target) {
  // Beside the target, so the rename stays within one file system and a failed extraction leaves
  // an existing target untouched.
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return SetLastErrorFromErrno(errno);
  // Only the unique name is needed; libmspack opens the path itself.
  close(fd);
  int err = cabd->extract(cabd, file, temp.c_str());
  if (err != MSPACK_ERR_OK) {
    unlink(temp.c_str());
    return MapMspackError(err);
  }
  // mkstemp creates the file readable and writable by its owner alone.
  chmod(temp.c_str(), 0644);
  if (rename(temp.c_str(), target.c_str()) != 0) {
    // Taken before unlink, which may overwrite errno.
    DWORD code = SetLastErrorFromErrno(errno);
    unlink(temp.c_str());
    return code;
  }
  MarkProgram(target);
  return ERROR_SUCCESS;
}

// Owns the decompressor and the open cabinet on every return path. The cabinet is closed first,
// because closing it needs the decompressor; the mscabd_file entries go with it.
struct Decompressor {
  mscab_decompressor* cabd = mspack_create_cab_decompressor(nullptr);
  mscabd_cabinet* cab = nullptr;
  ~Decompressor() {
    if (cabd && cab) cabd->close(cabd, cab);
    if (cabd) mspack_destroy_cab_decompressor(cabd);
  }
};

}  // namespace

}  // namespace platform

extern "C" BOOL SetupIterateCabinetA(LPCSTR cabinetFile, DWORD, PSP_FILE_CALLBACK_A callback, void* context) {
  if (!cabinetFile || !*cabinetFile || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = platform::ResolvePath(cabinetFile);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  platform::Decompressor d;
  if (!d.cabd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  d.cab = d.cabd->open(d.cabd, path.c_str());
  if (!d.cab) {
    SetLastError(platform::MapMspackError(d.cabd->last_error(d.cabd)));
    return FALSE;
  }
  // A pass of its own, so that a bad name late in the list stops the call before the callback has
  // run or a file was written.
  for (mscabd_file* f = d.cab->files; f; f = f->next) {
    if (!platform::SafeCabinetName(f->filename)) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
  }
  // The cabinet continues in another one. The callback is told which, but its answer only chooses
  // the error: NO_ERROR becomes ERROR_INVALID_DATA, and the call fails either way.
  if (d.cab->nextname) {
    CABINET_INFO_A info{d.cab->nextname, d.cab->nextname, d.cab->nextinfo ? d.cab->nextinfo : "", d.cab->set_id,
                        static_cast<WORD>(d.cab->set_index + 1)};
    char newPath[MAX_PATH] = {};
    UINT answer = callback(context, SPFILENOTIFY_NEEDNEWCABINET, reinterpret_cast<uintptr_t>(&info),
                           reinterpret_cast<uintptr_t>(newPath));
    SetLastError(answer != NO_ERROR ? answer : ERROR_INVALID_DATA);
    return FALSE;
  }
  for (mscabd_file* f = d.cab->files; f; f = f->next) {
    FILE_IN_CABINET_INFO_A info{};
    info.NameInCabinet = f->filename;
    info.FileSize = f->length;
    // Year since 1980 from bit 9, month from bit 5, day below: 15 March 2024 gives (44 << 9) | (3
    // << 5) | 15 = 0x586F.
    info.DosDate = static_cast<WORD>(((f->date_y - 1980) << 9) | (f->date_m << 5) | f->date_d);
    // Seconds are kept in steps of two: 13:45:31 gives (13 << 11) | (45 << 5) | 15 = 0x6DAF, which
    // reads back as 13:45:30.
    info.DosTime = static_cast<WORD>((f->time_h << 11) | (f->time_m << 5) | (f->time_s / 2));
    info.DosAttribs = static_cast<WORD>(f->attribs);
    UINT op = callback(context, SPFILENOTIFY_FILEINCABINET, reinterpret_cast<uintptr_t>(&info),
                       reinterpret_cast<uintptr_t>(path.c_str()));
    // A skipped file gets no SPFILENOTIFY_FILEEXTRACTED.
    if (op == FILEOP_SKIP) continue;
    if (op != FILEOP_DOIT) {
      // The callback can leave its own reason for the abort in Win32Error.
      SetLastError(info.Win32Error ? info.Win32Error : ERROR_OPERATION_ABORTED);
      return FALSE;
    }
    // The callback wrote this buffer; ending it here bounds the string reads below.
    info.FullTargetName[MAX_PATH - 1] = '\0';
    std::string target = platform::ResolvePath(info.FullTargetName);
    DWORD error = target.empty() ? ERROR_INVALID_PARAMETER : platform::ExtractOne(d.cabd, f, target);
    FILEPATHS_A paths{info.FullTargetName, path.c_str(), error, 0};
    UINT answer = callback(context, SPFILENOTIFY_FILEEXTRACTED, reinterpret_cast<uintptr_t>(&paths), 0);
    // The callback can stop the walk after a good extraction, but cannot wave a failed one
    // through: with NO_ERROR as its answer, the extraction's error still ends the call.
    if (answer != NO_ERROR || error != ERROR_SUCCESS) {
      SetLastError(answer != NO_ERROR ? answer : error);
      return FALSE;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
