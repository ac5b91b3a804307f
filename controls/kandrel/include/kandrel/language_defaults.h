// CLanguageDefaults: how a host program should present one Indian language
// (its name and id, edit and display fonts and sizes, keyboard, keyboard-help
// and typing-example files, script name, default keyboard and font
// installer), read from the language's section of its "lsm.ini" and from the
// font list "font.ini". Kandrel exports the class for hosts; nothing in the
// suite calls it.
#pragma once

#include "common/ini_file.h"
#include "common/smart_string.h"
#include "platform/api.h"

class VORPEL_EXPORT CLanguageDefaults {
 public:
  CLanguageDefaults();
  CLanguageDefaults(const CLanguageDefaults& other);
  ~CLanguageDefaults();
  CLanguageDefaults& operator=(const CLanguageDefaults& other);

  // 1 when the language section holds every key and every file the section
  // named by "keyfilename" lists is in the language folder; font.ini is read
  // after that and never fails it.
  int Init(const char* folder, const char* section, CINIFile& lsm, CSmartString& fontFolder);
  int InitLanguageSection(const char* folder, const char* section, CINIFile& lsm);
  int InitFileSection(const char* folder, const char* section, CINIFile& lsm);
  int InitDefaultFontInfo(const char* fontFolder);
  void UnInit();

  short GetLangID() const;
  void GetLangname(CSmartString& out) const;
  void GetEditfont(CSmartString& out) const;
  void GetFontfile(CSmartString& out) const;
  void GetFontInstallExePath(CSmartString& out) const;
  void GetFontInstallExe(CSmartString& out) const;
  void GetPhonetichelpbmp(CSmartString& out) const;
  void GetButtoncharoflang(CSmartString& out) const;
  // The edit font comes from font.ini only.
  void SetEditfont(CSmartString& font);
  void GetEditfontsize(short& out) const;
  void GetDisplayfontsize(short& out) const;
  void GetKeyboard(short& out) const;
  void GetKbdhelpilfontsize(short& out) const;
  void GetKbdhelpheight(short& out) const;
  void GetKbdhelpwidth(short& out) const;
  int DoesFontInstallExeExist() const;
  int LangSupportsDigits() const;
  const char* GetSCName() const;
  const char* GetDefaultKeyboard() const;
  // The whole typing example file; the out string stays as it was when the
  // file is missing or empty.
  void GetTypingExamples(CSmartString& out) const;

  // 1 when folder and name, joined as they stand, name an existing file.
  static int IfFileExist(const char* folder, const char* name);
  // 1 for "Phonetic" in any letter case.
  static int KeyboardSupportsTypingHelp(const char* keyboardName);

  // By language name, without regard to case.
  int operator==(const CLanguageDefaults& other) const;
  int operator!=(const CLanguageDefaults& other) const;
  int operator>(const CLanguageDefaults& other) const;
  int operator<(const CLanguageDefaults& other) const;

 private:
  short languageId_;
  CSmartString languageName_;
  CSmartString editFont_;
  short editFontSize_;
  short displayFontSize_;
  short keyboardId_;
  CSmartString fontFile_;
  CSmartString installerPath_;
  CSmartString installerName_;
  int installerExists_;
  CSmartString phoneticHelpBitmap_;
  CSmartString buttonCharacters_;
  short keyboardHelpFontSize_;
  short keyboardHelpHeight_;
  short keyboardHelpWidth_;
  CSmartString typingExampleFile_;
  int supportsDigits_;
  CSmartString scriptName_;
  CSmartString defaultKeyboard_;
  CSmartString folder_;
};

