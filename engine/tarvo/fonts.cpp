#include "fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace tarvo {

namespace {

const char* const kSource = "fonts";

// The fonts this library made fonts of the process: they are taken away again
// when the library is unloaded, as its files may go before the process does.
// Made on the first font and freed when they are taken away, never by a
// destructor at exit: the library may be unloaded after those have run.
std::vector<std::string>* g_addedFonts = nullptr;

std::string FontsFolder() {
  char windows[MAX_PATH] = {};
  GetWindowsFolder(windows);
  std::string upper(windows);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper + "Fonts\\";
}

// Opens the font list key level by level, closing each parent once its child is
// open. Null when any level is missing.
HKEY OpenFontList(bool write) {
  bool nt = IsWindowsNT() != 0;
  std::vector<const char*> path =
      write ? std::vector<const char*>{"SOFTWARE", "Microsoft", nt ? "WINDOWS NT" : "WINDOWS", "CURRENTVERSION", "Fonts"}
            : std::vector<const char*>{"Software", "Microsoft", nt ? "Windows NT" : "Windows", "CurrentVersion", "Fonts"};
  HKEY key = HKEY_LOCAL_MACHINE;
  for (const char* part : path) {
    HKEY child = nullptr;
    LONG rc = write ? RegCreateKeyExA(key, part, 0, nullptr, 0, KEY_WRITE, nullptr, &child, nullptr)
                    : RegOpenKeyExA(key, part, 0, KEY_READ, &child);
    if (key != HKEY_LOCAL_MACHINE) RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return nullptr;
    key = child;
  }
  return key;
}

uint32_t Be16(const unsigned char* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

void GetWindowsFolder(char* buffer) {
  UINT n = GetWindowsDirectoryA(buffer, MAX_PATH - 1);
  if (n == 0 || n >= MAX_PATH - 1) {
    buffer[0] = '\0';
    return;
  }
  std::strcat(buffer, "\\");
}

// The suite's own folders are never written: a font goes to the Fonts folder,
// which is made when the machine has none; when it cannot be made nothing is
// installed, registered or announced.
void InstallFonts(const char* folder, int* restart, ILogMessage* log) {
  *restart = 0;
  std::string fonts = FontsFolder();
  std::string pattern = std::string(folder) + "*.ttf";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  if (!IsDirectory(fonts.c_str()) && !CreateDirectoryA(fonts.c_str(), nullptr)) {
    LOG_TRACE(log, kSource, __LINE__, "tarvo::InstallFonts FAILED no fonts folder %s", fonts.c_str());
    FindClose(find);
    return;
  }
  int installed = 0;
  do {
    std::string f = data.cFileName;
    installed |= InstallFont(f.c_str(), (std::string(folder) + f).c_str(), (fonts + f).c_str(), restart, log);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  if (installed) PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

// A file whose full name cannot be read is no font to install: it would be
// registered as " (TrueType)" and installed again at every start.
int InstallFont(const char* fileName, const char* source, const char* target, int* restart, ILogMessage* log) {
  CSmartString name;
  ReadTrueTypeName(source, name);
  if (name.IsEmpty()) {
    LOG_TRACE(log, kSource, __LINE__, "tarvo::InstallFont FAILED %s has no readable font name", fileName);
    return 0;
  }
  if (IsFontRegistered(fileName)) return 0;
  if (!CopyFontFile(source, target, restart)) return 0;
  RegisterFontValue(source, fileName);
  if (FileExists(target)) {
    std::string upper(target);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (AddFontResourceA(upper.c_str())) {
      if (!g_addedFonts) g_addedFonts = new std::vector<std::string>;
      g_addedFonts->push_back(upper);
    }
  }
  PreloadFont(name);
  return 1;
}

void RemoveAddedFonts() {
  if (!g_addedFonts) return;
  for (const std::string& font : *g_addedFonts) RemoveFontResourceA(font.c_str());
  delete g_addedFonts;
  g_addedFonts = nullptr;
}

int IsFontRegistered(const char* fileName) {
  char windows[MAX_PATH] = {};
  GetWindowsFolder(windows);
  std::string installed = std::string(windows) + "Fonts\\" + fileName;
  if (!FileExists(installed.c_str())) return 0;
  HKEY key = OpenFontList(false);
  if (!key) return 0;
  CSmartString name;
  ReadTrueTypeName(installed.c_str(), name);
  name += " (TrueType)";
  char value[260] = {};
  DWORD size = sizeof value - 1, type = 0;
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && CSmartString(value).CompareNoCase(fileName) == 0;
}

// Only a target in use waits for the next restart; any other failure of the
// copy is final. The waiting copy lies beside the target, in the Fonts folder,
// not beside the source in the suite.
int CopyFontFile(const char* source, const char* target, int* restart) {
  if (CopyFileA(source, target, FALSE)) return 1;
  if (GetLastError() != ERROR_SHARING_VIOLATION) return 0;
  *restart = 1;
  std::string temp(target);
  if (temp.size() < 3) return 0;
  temp.replace(temp.size() - 3, 3, "cpy");
  if (!CopyFileA(source, temp.c_str(), FALSE)) return 0;
  if (IsWindowsNT()) {
    MoveFileExA(temp.c_str(), target, MOVEFILE_DELAY_UNTIL_REBOOT);
  } else {
    char windows[MAX_PATH] = {};
    GetWindowsFolder(windows);
    WritePrivateProfileStringA("rename", target, temp.c_str(), (std::string(windows) + "Wininit.ini").c_str());
  }
  return 1;
}

void RegisterFontValue(const char* source, const char* fileName) {
  HKEY key = OpenFontList(true);
  if (!key) return;
  CSmartString name;
  ReadTrueTypeName(source, name);
  name += " (TrueType)";
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(fileName),
                 static_cast<DWORD>(std::strlen(fileName) + 1));
  RegCloseKey(key);
}

// Every offset and length read from the file is checked against the file's
// size: the file is outside input. Only the parts the name is found by are
// read (the table directory, the name table's records, the name), not the
// whole font: the engine reads its fonts' names each time it loads a script.
void ReadTrueTypeName(const char* path, CSmartString& name) {
  name.Empty();
  int size = GetFileSizeByName(path);
  if (size < 12) return;
  HANDLE handle = OpenFileHandle(path, kOpenRead);
  if (handle == INVALID_HANDLE_VALUE) return;
  auto fits = [&](uint64_t offset, uint64_t length) { return offset + length <= static_cast<uint64_t>(size); };
  // The bytes [offset, offset + length) of the file, which fit in it.
  auto read = [&](uint64_t offset, uint64_t length, std::vector<unsigned char>& out) {
    out.assign(static_cast<size_t>(length), 0);
    DWORD got = 0;
    return SetFilePointer(handle, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
           ReadFile(handle, out.data(), static_cast<DWORD>(length), &got, nullptr) && got == length;
  };
  std::vector<unsigned char> directory, records, text;
  // The offset table and at most 40 table records, as far as the file holds them.
  if (!read(0, std::min<uint64_t>(12 + 16 * 40, static_cast<uint64_t>(size)), directory)) {
    CloseHandle(handle);
    return;
  }
  uint32_t tables = Be16(&directory[4]);
  if (tables > 40) tables = 40;
  for (uint32_t t = 0; t < tables; ++t) {
    uint64_t record = 12 + 16ull * t;
    if (!fits(record, 16)) break;  // a short read ends the scan
    if (std::memcmp(&directory[record], "name", 4) != 0) continue;
    uint64_t table = Be32(&directory[record + 8]);
    if (!fits(table, 6)) break;
    // The name table's header, then with it as many of its records as the
    // file holds.
    if (!read(table, 6, records)) break;
    uint32_t count = Be16(&records[2]);
    if (!read(table, std::min<uint64_t>(6 + 12ull * count, static_cast<uint64_t>(size) - table), records)) break;
    uint64_t storage = table + Be16(&records[4]);
    for (uint32_t r = 0; r < count; ++r) {
      uint64_t rec = 6 + 12ull * r;
      if (!fits(table + rec, 12)) break;
      uint32_t platformId = Be16(&records[rec]);
      uint32_t nameId = Be16(&records[rec + 6]);
      uint32_t length = Be16(&records[rec + 8]);
      uint64_t offset = storage + Be16(&records[rec + 10]);
      if (platformId != 1 || nameId != 4) continue;
      if (length > 255) length = 255;
      if (!fits(offset, length)) continue;  // a damaged record gives no name
      text.clear();
      if (length > 0 && !read(offset, length, text)) continue;
      // Raw bytes, terminated; the name ends at a zero byte like any C string.
      std::string raw(text.begin(), text.end());
      name = raw.c_str();
    }
    break;
  }
  CloseHandle(handle);
}

void PreloadFont(const char* face) {
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return;
  HFONT font = CreateFontA(0, 0, 100, 100, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  HGDIOBJ previous = SelectObject(dc, font);
  TextOutA(dc, 10, 10, "Sample Text", 11);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
}

}  // namespace tarvo
