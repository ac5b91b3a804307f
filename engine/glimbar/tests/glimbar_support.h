// Loads glimbar.so by name through the platform loader, as tarvo does, and
// calls its exports with output buffers of exactly the size they honour
// (4 bytes per input byte, at least 1), so that the sanitizer sees any overrun.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/module.h"

namespace glimbartest {

struct GlimbarApi {
  HMODULE module = nullptr;
  int (*make_iscii)(const char*, char*) = nullptr;
  int (*ReverseConvert)(const char*, int, int, char*) = nullptr;
  int (*make_phonetic)(const char*, char*) = nullptr;
  void (*GetPhonetic)(const char*, char*, int*, int*) = nullptr;
  int (*IsOK)() = nullptr;

  GlimbarApi() = default;
  GlimbarApi(const GlimbarApi&) = delete;
  GlimbarApi& operator=(const GlimbarApi&) = delete;
  ~GlimbarApi() { Unload(); }

  void Unload() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }

  // path names the library the way tarvo does, e.g. ".../glimbar.dll".
  bool Load(const std::string& path) {
    Unload();
    module = LoadLibraryA(path.c_str());
    if (!module) return false;
    make_iscii = platform::GetProc<decltype(make_iscii)>(module, "make_iscii");
    ReverseConvert = platform::GetProc<decltype(ReverseConvert)>(module, "ReverseConvert");
    make_phonetic = platform::GetProc<decltype(make_phonetic)>(module, "make_phonetic");
    GetPhonetic = platform::GetProc<decltype(GetPhonetic)>(module, "GetPhonetic");
    IsOK = platform::GetProc<decltype(IsOK)>(module, "IsOK");
    return make_iscii && ReverseConvert && make_phonetic && GetPhonetic && IsOK;
  }

  static size_t Room(size_t inputLength) { return std::max<size_t>(1, 4 * inputLength); }

  std::string Iscii(const std::string& phonetic, int* result = nullptr) const {
    std::vector<char> out(Room(phonetic.size()), '\x7F');
    int r = make_iscii(phonetic.c_str(), out.data());
    if (result) *result = r;
    return out.data();
  }

  std::string Reverse(const std::string& iscii, int first, int last, int* result = nullptr) const {
    std::vector<char> out(Room(last >= first ? static_cast<size_t>(last - first + 1) : 0), '\x7F');
    int r = ReverseConvert(iscii.c_str(), first, last, out.data());
    if (result) *result = r;
    return out.data();
  }

  std::string Phonetic(const std::string& iscii, int* result = nullptr) const {
    std::vector<char> out(Room(iscii.size()), '\x7F');
    int r = make_phonetic(iscii.c_str(), out.data());
    if (result) *result = r;
    return out.data();
  }
};

// Bytes as hex, so that a failed comparison of ISCII text is readable.
inline std::string Hex(const std::string& s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (!r.empty()) r += ' ';
    r += digits[c >> 4];
    r += digits[c & 15];
  }
  return r;
}

}  // namespace glimbartest
