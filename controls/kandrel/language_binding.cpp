/*
 * Settles which script language a control uses and where that language's data files lie, by asking
 * the script engine's manager which languages are loaded and what they are called.
 */
#include "language_binding.h"

#include <strings.h>

#include "common/reg_ini.h"
#include "engine/app_lsm.h"

namespace {

constexpr int kFirstIndianLanguage = 1;
constexpr int kLastLanguage = 13;

}  // namespace

int ChooseUsableLanguage(CAppLSM* manager, int language) {
  if (!manager) return -1;
  // Tested before the loop, so a loaded language outside 1 to 13, such as 0, is also returned as
  // asked.
  if (manager->IsLanguageLoaded(language)) return language;
  for (int id = kFirstIndianLanguage; id <= kLastLanguage; ++id)
    if (manager->Init(id) && manager->IsLanguageLoaded(id)) return id;
  return -1;
}

int LanguageIdFromName(const char* name) {
  static const char* const names[] = {"Hindi",     "Marathi", "Bengali",  "Tamil",    "Telugu",  "Assamese",
                                      "Oriya",     "Kannada", "Malayalam", "Gujarati", "Punjabi", "Sanskrit"};
  if (!name) return -1;
  for (int i = 0; i < 12; ++i)
    if (strcasecmp(name, names[i]) == 0) return i + 1;
  return -1;
}

int GetLanguageDataFolder(CAppLSM* manager, int language, CSmartString& out, HMODULE self) {
  out.Empty();
  const CSmartString vok = GetComponentPath("VOK", "vok.dll", self);
  if (vok.IsEmpty()) return 0;
  // sizeof counts the closing zero, so 7 characters are cut and the separator before them stays.
  out = vok.Left(vok.GetLength() - static_cast<int>(sizeof("vok.dll") - 1));
  if (language == 0) {
    out += "eng";
  } else {
    const char* name = manager ? manager->GetLanguageName(language) : nullptr;
    if (!name) {
      // Clears the folder already stored, so a failure never hands back half a path.
      out.Empty();
      return 0;
    }
    out += "qel\\";
    out += name;
  }
  out += "\\";
  return 1;
}
