// The HINtarv0 glyph codes of ISCII text as vok itself gives them (its own
// SC2FC), not through Dakrove: what a test of typed keys expects to see.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dakrove_support.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"

namespace dakrovetest {

inline std::string FontCode(const std::string& iscii) {
  HMODULE vok = LoadLibraryA((kSuite + "vok.dll").c_str());
  EXPECT_NE(vok, nullptr);
  if (!vok) return "";
  auto get = platform::GetProc<GetAppLSMProc>(vok, "GetAppLSM");
  auto release = platform::GetProc<FreeAppLSMProc>(vok, "FreeAppLSM");
  CAppLSM* manager = get ? get(kLangHindi) : nullptr;
  EXPECT_NE(manager, nullptr);
  std::string out;
  if (manager) {
    std::vector<char> fc(iscii.size() * kAppLSMFontCodePerByte + 1, 0);
    manager->SC2FC(kScriptDevanagari, iscii.c_str(), static_cast<int>(iscii.size()), fc.data(), "HINtarv0");
    out = fc.data();
    release(manager);
  }
  FreeLibrary(vok);
  return out;
}

}  // namespace dakrovetest
