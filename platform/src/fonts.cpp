/*
 * Reports the fonts programs can enumerate. The list is a fixed set of standard faces followed by
 * the font files in the Windows folder, with TrueType names read out of the files themselves. A
 * replacement list, shared by all threads under one lock, takes the place of both while it is set.
 * Enumeration works on its own copy of the list and passes each matching face to the caller's
 * callback until that returns 0.
 */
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

// Built on first use, so it is ready even when another file's static initializer asks for fonts.
std::mutex& FamilyLock() {
  static std::mutex m;
  return m;
}
// Set by tests; null while the machine's own fonts are reported.
std::vector<FontFamily>*& Override() {
  // Owns the list it points to. Read or change it only with FamilyLock held, since setting and
  // resetting delete the old list.
  static std::vector<FontFamily>* v = nullptr;
  return v;
}

// Fields not set here keep FontFamily's own defaults; only raster faces get a different precision
// and quality.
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

// Font files store numbers high byte first: the bytes 01 02 give 0x0102, or 258.
uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }

std::vector<FontFamily> FolderFamilies() {
  std::vector<FontFamily> out;
  std::string pattern = WindowsFolder() + "/Fonts/*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    // In a do-while, continue jumps to the condition, so FindNextFileA still moves on to the next
    // file.
    if (data.dwFileAttributes & 0x10) continue;  // a folder
    std::string name = data.cFileName;
    size_t dot = name.rfind('.');
    // A name such as ".ttf" has nothing before its dot that could serve as a face name.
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
    // Raster files always end up here, and so do TrueType files without a readable name:
    // "demo.fon" is listed as "demo".
    if (f.face.empty()) f.face = base;
    out.push_back(f);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return out;
}

}  // namespace

// Every offset read from the file is checked against its size (counted up to
// 64 MB): fonts are outside input. Only the pieces the name is found through
// are read: the headers, the table records and the name table.
std::string TrueTypeFullName(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  constexpr uint64_t kLimit = 64u << 20;
  // tellg gives -1 on failure. The size is then 0, every range check fails and the result is an
  // empty name.
  const uint64_t size = end > 0 ? std::min<uint64_t>(static_cast<uint64_t>(end), kLimit) : 0;
  // The sum cannot wrap: offsets and lengths come from 16-bit and 32-bit fields and are added in
  // 64 bits.
  auto fits = [&](uint64_t offset, uint64_t length) { return offset + length <= size; };
  // The bytes [offset, offset + length) of the file, which fit in it; null
  // when they cannot be read.
  std::vector<unsigned char> piece;
  // The pointer returned is into piece and lasts only until the next read, so records needed
  // longer are copied out. The extra byte keeps data() from being null when length is 0, which
  // counts as a successful read. clear() drops the error state of an earlier short read, which
  // would make this one fail too.
  auto read = [&](uint64_t offset, uint64_t length) -> const unsigned char* {
    piece.resize(static_cast<size_t>(length) + 1);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(length));
    return in.gcount() == static_cast<std::streamsize>(length) ? piece.data() : nullptr;
  };
  uint64_t font = 0;
  if (fits(0, 16)) {
    const unsigned char* head = read(0, 16);
    if (!head) return "";
    if (std::memcmp(head, "ttcf", 4) == 0) font = Be32(head + 12);  // first of a collection
  }
  if (!fits(font, 12)) return "";
  const unsigned char* header = read(font, 12);
  if (!header) return "";
  const uint32_t tables = Be16(header + 4);
  // The table records that lie in the file, up to the first that does not.
  uint32_t whole = 0;
  while (whole < tables && fits(font + 12 + 16ull * (whole + 1) - 16, 16)) ++whole;
  const unsigned char* records = read(font + 12, 16ull * whole);
  if (!records) return "";
  std::vector<unsigned char> directory(records, records + 16ull * whole);
  std::string mac, windows;
  for (uint32_t t = 0; t < tables; ++t) {
    // Reached only when no record before the cut was the name table.
    if (t == whole) return "";  // this record runs past the end
    const unsigned char* record = directory.data() + 16ull * t;
    if (std::memcmp(record, "name", 4) != 0) continue;
    uint64_t table = Be32(record + 8);
    if (!fits(table, 6)) return "";
    const unsigned char* top = read(table, 6);
    if (!top) return "";
    uint32_t count = Be16(top + 2);
    // Text offsets count from the storage area, whose own position is relative to the start of the
    // name table.
    uint64_t storage = table + Be16(top + 4);
    // The name records that lie in the file, up to the first that does not.
    uint32_t held = 0;
    while (held < count && fits(table + 6 + 12ull * held, 12)) ++held;
    const unsigned char* names = read(table + 6, 12ull * held);
    if (!names) return "";
    const std::vector<unsigned char> list(names, names + 12ull * held);
    for (uint32_t r = 0; r < held; ++r) {
      const unsigned char* rec = list.data() + 12ull * r;
      uint32_t platformId = Be16(rec);
      uint32_t language = Be16(rec + 4);
      uint32_t nameId = Be16(rec + 6);
      uint32_t length = Be16(rec + 8);
      uint64_t offset = storage + Be16(rec + 10);
      // Name 4 is the full font name. A record whose text runs past the end is skipped, and the
      // others still count.
      if (nameId != 4 || !fits(offset, length)) continue;
      if (platformId == 1 && mac.empty()) {
        const unsigned char* text = read(offset, length);
        if (!text) return "";
        mac.assign(reinterpret_cast<const char*>(text), length);
      } else if (platformId == 3 && (windows.empty() || language == 0x409)) {
        const unsigned char* text = read(offset, length);
        if (!text) return "";
        std::string name;
        // The text is UTF-16, high byte first: 00 41 becomes "A", while 20 AC does not fit in one
        // byte and becomes "?". An odd last byte is ignored.
        for (uint32_t i = 0; i + 1 < length; i += 2) {
          uint32_t u = Be16(text + i);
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
    // The copy is made before the lock is released; the slower folder scan below runs without it.
    std::lock_guard<std::mutex> lock(FamilyLock());
    if (Override()) return *Override();
  }
  std::vector<FontFamily> all = StandardFamilies();
  std::vector<FontFamily> files = FolderFamilies();
  // Nothing is merged, so a font file named Arial is listed in addition to the standard Arial.
  all.insert(all.end(), files.begin(), files.end());
  return all;
}

// Keeps its own copy. An empty list is still a replacement: no fonts are reported until the reset.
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

// Returns the callback's last value, or 1 when no face matches and it is never called. The lock is
// not held during callbacks, so a callback may itself set or reset the families.
extern "C" int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
  if (!dc || !LookupHandle(dc) || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int result = 1;
  for (const FontFamily& f : FontFamilies()) {
    // A null family lists every face.
    if (family && !EqualNoCase(f.face, family)) continue;
    ENUMLOGFONTA font = {};
    font.elfLogFont.lfHeight = 16;
    font.elfLogFont.lfWeight = FW_NORMAL;
    font.elfLogFont.lfCharSet = f.charSet;
    font.elfLogFont.lfOutPrecision = f.outPrecision;
    font.elfLogFont.lfClipPrecision = f.clipPrecision;
    font.elfLogFont.lfQuality = f.quality;
    font.elfLogFont.lfPitchAndFamily = f.pitchAndFamily;
    // The struct starts zeroed and one byte is left over, so a long name is cut but still ends in
    // a zero.
    std::strncpy(font.elfLogFont.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(font.elfFullName), f.face.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(font.elfStyle), "Regular", LF_FACESIZE - 1);
    TEXTMETRICA metric = {};
    // Every face reports the same nominal metrics; the height of 16 is the ascent 13 plus the
    // descent 3.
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
