/*
 * Loads one language's settings from a section of an ini file and hands them out through plain
 * getters. Init works in a fixed order: the language's own keys, then the check that its listed
 * files exist, then the optional font details, which are looked up under the language name read in
 * the first step. The getters copy whatever the members hold, so before Init and after UnInit they
 * give the cleared values. Comparison goes by language name alone.
 */
#include "kandrel/language_defaults.h"

#include <strings.h>

#include <cstring>
#include <type_traits>

#include <vector>

#include "common/file_helpers.h"
#include "common/reg_ini.h"
#include "platform/find.h"
#include "platform/profile.h"

// The numbers start out as UnInit leaves them, so a host that reads an object
// it never initialised gets -1 rather than noise.
CLanguageDefaults::CLanguageDefaults() : installerExists_(0) { UnInit(); }

// Copying goes through assignment, so a field added to the class has to be added to operator= and
// nowhere else.
CLanguageDefaults::CLanguageDefaults(const CLanguageDefaults& other) { *this = other; }

CLanguageDefaults::~CLanguageDefaults() = default;

CLanguageDefaults& CLanguageDefaults::operator=(const CLanguageDefaults& other) {
  if (this == &other) return *this;
  languageId_ = other.languageId_;
  languageName_ = other.languageName_;
  editFont_ = other.editFont_;
  editFontSize_ = other.editFontSize_;
  displayFontSize_ = other.displayFontSize_;
  keyboardId_ = other.keyboardId_;
  fontFile_ = other.fontFile_;
  installerPath_ = other.installerPath_;
  installerName_ = other.installerName_;
  installerExists_ = other.installerExists_;
  phoneticHelpBitmap_ = other.phoneticHelpBitmap_;
  buttonCharacters_ = other.buttonCharacters_;
  keyboardHelpFontSize_ = other.keyboardHelpFontSize_;
  keyboardHelpHeight_ = other.keyboardHelpHeight_;
  keyboardHelpWidth_ = other.keyboardHelpWidth_;
  typingExampleFile_ = other.typingExampleFile_;
  supportsDigits_ = other.supportsDigits_;
  scriptName_ = other.scriptName_;
  defaultKeyboard_ = other.defaultKeyboard_;
  folder_ = other.folder_;
  return *this;
}

// The two section readers decide the result; the font step cannot fail Init. A failure leaves the
// values read so far in the object until UnInit or another Init replaces them.
int CLanguageDefaults::Init(const char* folder, const char* section, CINIFile& lsm, CSmartString& fontFolder) {
  // A null folder keeps the one stored earlier, which GetTypingExamples goes on using.
  if (folder) folder_ = folder;
  if (!InitLanguageSection(folder, section, lsm)) return 0;
  if (!InitFileSection(folder, section, lsm)) return 0;
  InitDefaultFontInfo(fontFolder);
  return 1;
}

int CLanguageDefaults::InitLanguageSection(const char*, const char* section, CINIFile& lsm) {
  const CSmartString file = lsm.GetFileName();
  // Each key in turn; the first that is missing (-1 or empty) fails the section.
  auto number = [&](const char* key, auto& field) {
    // -1 is the default for a missing key, so a key that really holds -1 also counts as missing.
    const int value = static_cast<int>(GetPrivateProfileIntA(section, key, -1, file));
    // The cast fits the value to the type of the field, while the test on the next line still sees
    // the full int.
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    return value != -1;
  };
  auto text = [&](const char* key, CSmartString& field) {
    field = lsm.GetString(section, key);
    return !field.IsEmpty();
  };
  // The chain stops at the first failure: that field holds -1 or an empty string, and the fields
  // after it keep their former values.
  return number("idlang", languageId_) && text("langname", languageName_) &&
         number("editfontsize", editFontSize_) && number("displayfontsize", displayFontSize_) &&
         number("idkeyboard", keyboardId_) && text("phonetichelpbmp", phoneticHelpBitmap_) &&
         text("buttoncharoflang", buttonCharacters_) && number("kbdhelpfontsize", keyboardHelpFontSize_) &&
         number("kbdhelpheight", keyboardHelpHeight_) && number("kbdhelpwidth", keyboardHelpWidth_) &&
         text("typingexamplefile", typingExampleFile_) && number("LangSupportsDigits", supportsDigits_) &&
         text("SCName", scriptName_) && text("DefaultKeyboard", defaultKeyboard_);
}

// Goes through two levels: keyfilename names another section of the same ini file, and the value
// of each key in that section is a file that must exist in folder. One empty value or absent file
// fails the whole check.
int CLanguageDefaults::InitFileSection(const char* folder, const char* section, CINIFile& lsm) {
  const CSmartString files = lsm.GetString(section, "keyfilename");
  if (files.IsEmpty()) return 0;
  const CSmartString lsmFile = lsm.GetFileName();
  std::vector<char> keys(32767);
  // With a null key the call returns the names of the section's keys, each ended by a zero byte
  // and the list by one more. A missing or empty section leaves the first byte zero.
  GetPrivateProfileStringA(files, nullptr, "", keys.data(), static_cast<DWORD>(keys.size()), lsmFile);
  if (!keys[0]) return 0;
  CSmartString base(folder ? folder : "");
  // IfFileExist joins its two arguments as they are, so the separator has to be added here.
  base += "\\";
  // Steps over each name and its zero: for "a", 0, "bc", 0, 0 the key starts at 0, then 2, and
  // stops at 5.
  for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
    const CSmartString name = lsm.GetString(files, key);
    if (name.IsEmpty() || !IfFileExist(base, name)) return 0;
  }
  return 1;
}

// Returns 1 on every path, because a language without font.ini or without an installer is still
// usable.
int CLanguageDefaults::InitDefaultFontInfo(const char* fontFolder) {
  if (!fontFolder || !*fontFolder) return 1;
  CINIFile fonts;
  if (!fonts.OpenFile(fontFolder, "font.ini")) return 1;
  // The font name read here is itself the key for the font file on the next line, so the two reads
  // cannot be swapped.
  editFont_ = fonts.GetString(languageName_, "default");
  fontFile_ = fonts.GetString(languageName_, editFont_);
  installerName_ = fonts.GetString(languageName_, "InstallExe");
  const CSmartString regSection = fonts.GetString(languageName_, "Tarvoreg");
  if (!installerName_.IsEmpty() && !regSection.IsEmpty()) {
    const CSmartString installerFolder = ReadPathsIniValue(regSection, installerName_);
    if (!installerFolder.IsEmpty()) {
      installerPath_ = installerFolder;
      // The name is appended directly, so the folder has to come back with its closing separator.
      installerPath_ += installerName_;
      // The path is kept only when the file is there; installerName_ stays set either way.
      if (FileExists(installerPath_))
        installerExists_ = 1;
      else
        installerPath_.Empty();
    }
  }
  fonts.Close();
  return 1;
}

// Uses the same -1 and empty strings that InitLanguageSection takes as missing, so a cleared
// object cannot be mistaken for a loaded one.
void CLanguageDefaults::UnInit() {
  languageId_ = editFontSize_ = displayFontSize_ = keyboardId_ = -1;
  keyboardHelpFontSize_ = keyboardHelpHeight_ = keyboardHelpWidth_ = -1;
  supportsDigits_ = 0;
  for (CSmartString* s : {&languageName_, &editFont_, &fontFile_, &installerPath_, &installerName_,
                          &phoneticHelpBitmap_, &buttonCharacters_, &typingExampleFile_, &scriptName_,
                          &defaultKeyboard_, &folder_})
    s->Empty();
}

void CLanguageDefaults::SetEditfont(CSmartString&) {}
short CLanguageDefaults::GetLangID() const { return languageId_; }
void CLanguageDefaults::GetLangname(CSmartString& out) const { out = languageName_; }
void CLanguageDefaults::GetEditfont(CSmartString& out) const { out = editFont_; }
void CLanguageDefaults::GetFontfile(CSmartString& out) const { out = fontFile_; }
void CLanguageDefaults::GetFontInstallExePath(CSmartString& out) const { out = installerPath_; }
void CLanguageDefaults::GetFontInstallExe(CSmartString& out) const { out = installerName_; }
void CLanguageDefaults::GetPhonetichelpbmp(CSmartString& out) const { out = phoneticHelpBitmap_; }
void CLanguageDefaults::GetButtoncharoflang(CSmartString& out) const { out = buttonCharacters_; }
void CLanguageDefaults::GetEditfontsize(short& out) const { out = editFontSize_; }
void CLanguageDefaults::GetDisplayfontsize(short& out) const { out = displayFontSize_; }
void CLanguageDefaults::GetKeyboard(short& out) const { out = keyboardId_; }
void CLanguageDefaults::GetKbdhelpilfontsize(short& out) const { out = keyboardHelpFontSize_; }
void CLanguageDefaults::GetKbdhelpheight(short& out) const { out = keyboardHelpHeight_; }
void CLanguageDefaults::GetKbdhelpwidth(short& out) const { out = keyboardHelpWidth_; }
int CLanguageDefaults::DoesFontInstallExeExist() const { return installerExists_; }
int CLanguageDefaults::LangSupportsDigits() const { return supportsDigits_; }
// The pointer is borrowed from the member string; copy the text if it must outlast a reload,
// UnInit or the object.
const char* CLanguageDefaults::GetSCName() const { return scriptName_; }
const char* CLanguageDefaults::GetDefaultKeyboard() const { return defaultKeyboard_; }

// Leaves out untouched when the file is absent, empty or unreadable, so the caller should set it
// beforehand.
void CLanguageDefaults::GetTypingExamples(CSmartString& out) const {
  CSmartString path(folder_);
  path += "\\";
  path += typingExampleFile_;
  const int size = GetFileSizeByName(path);
  if (size <= 0) return;
  // The extra byte stays zero and ends the text when the file has no zero byte of its own.
  std::vector<char> data(static_cast<size_t>(size) + 1, '\0');
  if (!ReadFileToBuffer(path, size, data.data())) return;
  out = data.data();  // the text ends at its first zero byte
}

// Looks the path up as a search pattern, so a folder of that name counts as found too.
int CLanguageDefaults::IfFileExist(const char* folder, const char* name) {
  CSmartString path(folder ? folder : "");
  path += name ? name : "";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return 1;
}

int CLanguageDefaults::KeyboardSupportsTypingHelp(const char* keyboardName) {
  return keyboardName && strcasecmp(keyboardName, "Phonetic") == 0 ? 1 : 0;
}

// Two objects with the same name in different letter case are equal even if their ids, fonts or
// folders differ. The order operators compare in the same way, so they agree with this one.
int CLanguageDefaults::operator==(const CLanguageDefaults& other) const {
  return languageName_.CompareNoCase(other.languageName_) == 0;
}
int CLanguageDefaults::operator!=(const CLanguageDefaults& other) const { return !(*this == other); }
int CLanguageDefaults::operator>(const CLanguageDefaults& other) const {
  return languageName_.CompareNoCase(other.languageName_) > 0;
}
int CLanguageDefaults::operator<(const CLanguageDefaults& other) const {
  return languageName_.CompareNoCase(other.languageName_) < 0;
}
