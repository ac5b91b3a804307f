#include "platform/fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/errors.h"
#include "platform/find.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "text_case.h"

namespace platform {
namespace {

std::mutex& FamilyLock() {
  static std::mutex m;
  return m;
}
// Set by tests; null while the machine's own fonts are reported.
std::vector<FontFamily>*& Override() {
  static std::vector<FontFamily>* v = nullptr;
  return v;
}

FontFamily Standard(const char* face, DWORD type, BYTE pitchAndFamily) {
  FontFamily f;
  f.face = face;
  f.fontType = type;
  f.pitchAndFamily = pitchAndFamily;
  if (type == RASTER_FONTTYPE) {
    f.outPrecision = OUT_STRING_PRECIS;
    f.quality = DRAFT_QUALITY;
  }
  return f;
}

// The faces every installation of the supported systems has.
std::vector<FontFamily> StandardFamilies() {
  return {
      Standard("System", RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS),
      Standard("MS Sans Serif", RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS),
      Standard("Arial", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_SWISS),
      Standard("Courier New", TRUETYPE_FONTTYPE, FIXED_PITCH | FF_MODERN),
      Standard("Microsoft Sans Serif", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_SWISS),
      Standard("Times New Roman", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_ROMAN),
  };
}

uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }

std::vector<FontFamily> FolderFamilies() {
  std::vector<FontFamily> out;
  std::string pattern = WindowsFolder() + "/Fonts/*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    if (data.dwFileAttributes & 0x10) continue;  // a folder
    std::string name = data.cFileName;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) continue;
    std::string ext = Lower(name.substr(dot));
    std::string base = name.substr(0, dot);
    FontFamily f;
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") {
      f.fontType = TRUETYPE_FONTTYPE;
      f.face = TrueTypeFullName(WindowsFolder() + "/Fonts/" + name);
    } else if (ext == ".fon" || ext == ".fnt") {
      f = Standard("", RASTER_FONTTYPE, DEFAULT_PITCH | FF_DONTCARE);
    } else {
      continue;  // not a font
    }
    if (f.face.empty()) f.face = base;
    out.push_back(f);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return out;
}

}  // namespace

// Every offset read from the file is checked against its size: fonts are
// outside input.
std::string TrueTypeFullName(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::vector<unsigned char> file;
  constexpr size_t kLimit = 64u << 20;
  char block[65536];
  while (in && file.size() < kLimit) {
    in.read(block, sizeof block);
    file.insert(file.end(), block, block + in.gcount());
  }
  auto fits = [&](uint64_t offset, uint64_t length) { return offset + length <= file.size(); };
  uint64_t font = 0;
  if (fits(0, 16) && std::memcmp(file.data(), "ttcf", 4) == 0) font = Be32(&file[12]);  // first of a collection
  if (!fits(font, 12)) return "";
  uint32_t tables = Be16(&file[font + 4]);
  std::string mac, windows;
  for (uint32_t t = 0; t < tables; ++t) {
    uint64_t record = font + 12 + 16ull * t;
    if (!fits(record, 16)) return "";
    if (std::memcmp(&file[record], "name", 4) != 0) continue;
    uint64_t table = Be32(&file[record + 8]);
    if (!fits(table, 6)) return "";
    uint32_t count = Be16(&file[table + 2]);
    uint64_t storage = table + Be16(&file[table + 4]);
    for (uint32_t r = 0; r < count; ++r) {
      uint64_t rec = table + 6 + 12ull * r;
      if (!fits(rec, 12)) break;
      uint32_t platformId = Be16(&file[rec]);
      uint32_t language = Be16(&file[rec + 4]);
      uint32_t nameId = Be16(&file[rec + 6]);
      uint32_t length = Be16(&file[rec + 8]);
      uint64_t offset = storage + Be16(&file[rec + 10]);
      if (nameId != 4 || !fits(offset, length)) continue;
      if (platformId == 1 && mac.empty()) {
        mac.assign(reinterpret_cast<const char*>(&file[offset]), length);
      } else if (platformId == 3 && (windows.empty() || language == 0x409)) {
        std::string name;
        for (uint32_t i = 0; i + 1 < length; i += 2) {
          uint32_t u = Be16(&file[offset + i]);
          name += u < 0x100 ? static_cast<char>(u) : '?';
        }
        windows = name;
      }
    }
    break;
  }
  std::string name = !windows.empty() ? windows : mac;
  return std::string(name.c_str());  // a name ends at a zero byte
}

std::vector<FontFamily> FontFamilies() {
  {
    std::lock_guard<std::mutex> lock(FamilyLock());
    if (Override()) return *Override();
  }
  std::vector<FontFamily> all = StandardFamilies();
  std::vector<FontFamily> files = FolderFamilies();
  all.insert(all.end(), files.begin(), files.end());
  return all;
}

void SetFontFamilies(const std::vector<FontFamily>& families) {
  std::lock_guard<std::mutex> lock(FamilyLock());
  delete Override();
  Override() = new std::vector<FontFamily>(families);
}

void ResetFontFamilies() {
  std::lock_guard<std::mutex> lock(FamilyLock());
  delete Override();
  Override() = nullptr;
}

}  // namespace platform

using namespace platform;

extern "C" int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
  if (!dc || !LookupHandle(dc) || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int result = 1;
  for (const FontFamily& f : FontFamilies()) {
    if (family && !EqualNoCase(f.face, family)) continue;
    ENUMLOGFONTA font = {};
    font.elfLogFont.lfHeight = 16;
    font.elfLogFont.lfWeight = FW_NORMAL;
    font.elfLogFont.lfCharSet = f.charSet;
    font.elfLogFont.lfOutPrecision = f.outPrecision;
    font.elfLogFont.lfClipPrecision = f.clipPrecision;
    font.elfLogFont.lfQuality = f.quality;
    font.elfLogFont.lfPitchAndFamily = f.pitchAndFamily;
    std::strncpy(font.elfLogFont.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(font.elfFullName), f.face.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(font.elfStyle), "Regular", LF_FACESIZE - 1);
    TEXTMETRICA metric = {};
    metric.tmHeight = 16;
    metric.tmAscent = 13;
    metric.tmDescent = 3;
    metric.tmAveCharWidth = 7;
    metric.tmMaxCharWidth = 14;
    metric.tmWeight = FW_NORMAL;
    metric.tmLastChar = 0xFF;
    metric.tmBreakChar = ' ';
    metric.tmPitchAndFamily = f.pitchAndFamily;
    metric.tmCharSet = f.charSet;
    result = callback(&font.elfLogFont, &metric, f.fontType, data);
    if (result == 0) break;
  }
  return result;
}
