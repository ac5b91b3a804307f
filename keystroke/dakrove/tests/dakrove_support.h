// Binding Dakrove from the staged suite by name, a machine root whose
// installation ini pair points at that suite, and the US keyboard's keys as the
// tutor turns characters into key messages.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "keystroke/dakrove_api.h"
#include "platform/module.h"

namespace dakrovetest {

inline const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";

// The installation ini pair in root's Windows folder: vok and Dakrove in the
// given folder, the log folder root/logs/.
inline void WriteIniPair(const std::string& root, const std::string& vokFolder = kSuite) {
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/logs");
  auto write = [](const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  };
  write(root + "/windows/tarvoregex.ini", "[VOK]\r\nVOKINI=\r\n[DAKROVE]\r\nDAKROVEINI=\r\n[Paths]\r\nPathsINI=\r\n");
  write(root + "/windows/tarvoreg.ini", "[VOK]\r\nvok.dll=" + vokFolder + "\r\n[DAKROVE]\r\ndakrove.dll=" + kSuite +
                                            "\r\n[Paths]\r\nLogs=" + root + "/logs/\r\n");
}

// All fifteen exports, bound by name.
struct DakroveApi {
  HMODULE module = nullptr;
  GetAllLanguagesProc GetAllLanguages = nullptr;
  GetKeyboardsProc GetKeyboards = nullptr;
  InitDakroveProc InitDakrove = nullptr;
  UninitDakroveProc UninitDakrove = nullptr;
  SetLanguageProc SetLanguage = nullptr;
  SetKeyboardTypeProc SetKeyboardType = nullptr;
  GetGlyphWordProc GetGlyphWord = nullptr;
  GetGlyphWordSizeProc GetGlyphWordSize = nullptr;
  ConvertKeystrokeProc ConvertKeystroke = nullptr;
  ClearBuffersProc ClearBuffers = nullptr;
  GetFontcodeBufferProc GetFontcodeBuffer = nullptr;
  LoadILCompProc LoadILComp = nullptr;
  SetFontProc SetFont = nullptr;
  SetLogPtrProc SetLogPtr = nullptr;
  SetStateProc SetState = nullptr;

  // True when the library loads and every export is found.
  bool Load(const std::string& path = kSuite + "dakrove.dll") {
    module = LoadLibraryA(path.c_str());
    if (!module) return false;
    using platform::GetProc;
    GetAllLanguages = GetProc<GetAllLanguagesProc>(module, "GetAllLanguages");
    GetKeyboards = GetProc<GetKeyboardsProc>(module, "GetKeyboards");
    InitDakrove = GetProc<InitDakroveProc>(module, "InitDakrove");
    UninitDakrove = GetProc<UninitDakroveProc>(module, "UninitDakrove");
    SetLanguage = GetProc<SetLanguageProc>(module, "SetLanguage");
    SetKeyboardType = GetProc<SetKeyboardTypeProc>(module, "SetKeyboardType");
    GetGlyphWord = GetProc<GetGlyphWordProc>(module, "GetGlyphWord");
    GetGlyphWordSize = GetProc<GetGlyphWordSizeProc>(module, "GetGlyphWordSize");
    ConvertKeystroke = GetProc<ConvertKeystrokeProc>(module, "ConvertKeystroke");
    ClearBuffers = GetProc<ClearBuffersProc>(module, "ClearBuffers");
    GetFontcodeBuffer = GetProc<GetFontcodeBufferProc>(module, "GetFontcodeBuffer");
    LoadILComp = GetProc<LoadILCompProc>(module, "LoadILComp");
    SetFont = GetProc<SetFontProc>(module, "SetFont");
    SetLogPtr = GetProc<SetLogPtrProc>(module, "SetLogPtr");
    SetState = GetProc<SetStateProc>(module, "SetState");
    return GetAllLanguages && GetKeyboards && InitDakrove && UninitDakrove && SetLanguage && SetKeyboardType &&
           GetGlyphWord && GetGlyphWordSize && ConvertKeystroke && ClearBuffers && GetFontcodeBuffer && LoadILComp &&
           SetFont && SetLogPtr && SetState;
  }
  void Unload() {
    if (!module) return;
    UninitDakrove();
    FreeLibrary(module);
    module = nullptr;
  }
};

// A key of the US layout: virtual-key code, scan code, Shift.
struct UsKey {
  int vk = 0;
  int scan = 0;
  bool shift = false;
};

// The US layout as VkKeyScanA and MapVirtualKeyA give it. '\b' is Backspace.
inline UsKey UsKeyOf(char c) {
  static const char* const kRows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
  static const char* const kShiftRows[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}|", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
  static const int kScans[4][13] = {{0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D},
                                    {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x2B},
                                    {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28},
                                    {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35}};
  static const struct {
    char c;
    int vk;
  } kOem[] = {{'`', 0xC0}, {'-', 0xBD}, {'=', 0xBB}, {'[', 0xDB}, {']', 0xDD}, {'\\', 0xDC},
              {';', 0xBA}, {'\'', 0xDE}, {',', 0xBC}, {'.', 0xBE}, {'/', 0xBF}};
  if (c == ' ') return {0x20, 0x39, false};
  if (c == '\b') return {0x08, 0x0E, false};
  for (int r = 0; r < 4; ++r) {
    for (bool shifted : {false, true}) {
      const char* row = shifted ? kShiftRows[r] : kRows[r];
      const char* at = std::strchr(row, c);
      if (!at || c == '\0') continue;
      size_t col = static_cast<size_t>(at - row);
      char base = kRows[r][col];
      UsKey key;
      key.scan = kScans[r][col];
      key.shift = shifted;
      if (std::isalnum(static_cast<unsigned char>(base))) {
        key.vk = std::toupper(static_cast<unsigned char>(base));
      } else {
        for (const auto& o : kOem)
          if (o.c == base) key.vk = o.vk;
      }
      return key;
    }
  }
  return {};
}

// The key-message word of a key press as the tutor makes it.
inline int KeyWord(int scan) { return (scan << 16) + 1; }

}  // namespace dakrovetest
