/*
 * Converts Hindi text between UTF-8, ISCII script code and the HINtarv0 font code through a
 * language manager taken from the suite's vok.dll. The constructor loads the library and fetches
 * the manager; a failed step leaves manager_ unset. The conversions use manager_ unchecked, so a
 * caller must know it was obtained.
 */
#include "engine.h"

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "platform/module.h"

namespace lessontexts {

Engine::Engine(const std::string& suite) {
  HMODULE vok = LoadLibraryA((suite + "/vok.dll").c_str());
  if (!vok) return;
  vok_ = vok;
  auto get = platform::GetProc<GetAppLSMProc>(vok, "GetAppLSM");
  free_ = platform::GetProc<FreeAppLSMProc>(vok, "FreeAppLSM");
  // The manager is taken only when its release function was found too, so the destructor can free
  // whatever it finds in manager_.
  if (get && free_) manager_ = get(kLangHindi);
}

// The manager goes first: free_ points into vok.dll and cannot be called once that is unloaded.
Engine::~Engine() {
  if (manager_) free_(manager_);
  if (vok_) FreeLibrary(static_cast<HMODULE>(vok_));
}

std::string Engine::ToIscii(const std::string& utf8) {
  std::vector<unsigned short> uc(utf8.size() + 1);
  int count = 0, consumed = 0;
  manager_->UTF82UC(utf8.c_str(), 0, static_cast<int>(utf8.size()), uc.data(), static_cast<int>(uc.size()), &count,
                    &consumed);
  std::vector<char> sc(static_cast<size_t>(count) * 4 + 8, 0);
  int length = 0;
  manager_->UC2SC(uc.data(), 0, count, sc.data(), static_cast<int>(sc.size()), &length, 0, kLangHindi, kLangHindi);
  std::string tagged(sc.data(), static_cast<size_t>(length));
  // StripAttributes reports no length here, so the zero-filled buffer has one byte over for the
  // end of the string.
  std::vector<char> plain(tagged.size() + 1, 0);
  manager_->StripAttributes(tagged.c_str(), plain.data());
  return plain.data();
}

std::string Engine::ToDisplay(const std::string& iscii) {
  std::vector<char> fc(iscii.size() * kAppLSMFontCodePerByte + 1, 0);
  manager_->SC2FC(kScriptDevanagari, iscii.c_str(), static_cast<int>(iscii.size()), fc.data(), "HINtarv0");
  return fc.data();
}

std::string Engine::ToUtf8(const std::string& iscii) {
  std::vector<unsigned short> uc(iscii.size() * 2 + 8);
  int count = 0;
  manager_->SC2UC(iscii.c_str(), 0, static_cast<int>(iscii.size()), uc.data(), static_cast<int>(uc.size()), &count, 0,
                  kLangHindi);
  std::vector<char> out(static_cast<size_t>(count) * 4 + 8, 0);
  int length = 0;
  manager_->UC2UTF8(uc.data(), 0, count, out.data(), static_cast<int>(out.size()), &length);
  return std::string(out.data(), static_cast<size_t>(length));
}

}  // namespace lessontexts
