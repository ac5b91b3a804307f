/*
 * Describes each supported language in a table, creates the language object for an id and fills it
 * with keyboards listed in lsm.ini. MakeLanguage picks the class, whose constructor fetches its
 * table row through FindLanguageTraits. Init comes afterwards and hands over to LoadKeyboards,
 * which reads the list line by line, builds a keyboard of the kind each line names and keeps it if
 * its Valid accepts the files. A new language needs a table row, a constructor line and a case in
 * MakeLanguage, all with the same id.
 */
#include "languages.h"

#include <cstring>

#include "common/file_helpers.h"
#include "common/ini_file.h"
#include "common/log_message.h"
#include "engine/ids.h"
#include "keyboards.h"

namespace {

const char* const kLanguagesSource = "ilcommon";

// The rows are found by language id, not by position, so their order is free. Each id should occur
// once, since the search stops at the first match.
const LanguageTraits kLanguageTraits[] = {
    {kLangHindi, "CDVLanguage", kScriptDevanagari, "\xD8\xDB\xA2\xC4\xDC", 1, false, "Hindi", "Hindi"},
    {kLangMarathi, "CMRLanguage", kScriptMarathi, "\xCC\xCF\xDA\xBE\xDC", 1, false, "Marathi", "Marathi"},
    {kLangBengali, "CBNLanguage", kScriptBengali, "\xCA\xDA\xA2\xD1\xDA", 1, true, "Bengali", "Bengali"},
    {kLangTamil, "CTMLanguage", kScriptTamil, "\xC2\xCC\xDB\xD3", 0, false, "Tamil", "Tamil"},
    {kLangTelugu, "CTLLanguage", kScriptTelugu, "\xC2\xE0\xD1\xDD\xB5\xDE", 0, false, "Telugu", "Telugu"},
    {kLangAssamese, "CASLanguage", kScriptAssamese, "\xA4\xD7\xCC\xDC\xCD\xDA", 1, true, "Assamese", "Assamese"},
    {kLangOriya, "CORLanguage", kScriptOriya, "\xB0\xBF\xDB\xA5", 1, false, "Oriya", "Oriya"},
    {kLangKannada, "CKNLanguage", kScriptKannada, "\xB3\xC6\xE8\xC6\xBF", 1, false, "Kannada", "Kannada"},
    {kLangMalayalam, "CMLLanguage", kScriptMalayalam, "\xCC\xD1\xCD\xDA\xD2\xA2", 0, false, "Malayalam",
     "Malayalam"},
    {kLangGujarati, "CGJLanguage", kScriptGujarati, "\xB5\xDD\xBA\xCF\xDA\xC2\xDC", 1, false, "Gujarati",
     "Gujarati"},
    {kLangPunjabi, "CPNLanguage", kScriptPunjabi, "\xC8\xA2\xBA\xDA\xCA\xDC", 1, false, "Punjabi", "Punjabi"},
    {kLangSanskrit, "CSKLanguage", kScriptSanskrit, "\xD7\xA2\xD7\xE8\xB3\xDF\xC2", 1, false, "Sanskrit",
     "Sanskrit"},
    {kLangArabic, "CARLanguage", kScriptArabic, "Arabic", 0, false, "Arabic", "Ararbic"},
};

}  // namespace

// The pointer leads into the static table: it stays valid for the whole run and is not the
// caller's to delete. An unknown id gives null.
const LanguageTraits* FindLanguageTraits(int languageId) {
  for (const LanguageTraits& t : kLanguageTraits)
    if (t.languageId == languageId) return &t;
  return nullptr;
}

CIndianLanguage::CIndianLanguage(const LanguageTraits& traits) : CILLanguage(traits.languageId), traits_(traits) {
  scriptId_ = traits.scriptId;
}

int CIndianLanguage::GetLanguageOptionFor(char ch) {
  // Languages without the punctuation test answer 1 for every character.
  if (!traits_.punctuationTest) return 1;
  // strchr also finds the string's terminator, so without the test for 0 a null character would
  // count as punctuation. With the test on, '?' gives 1 and 'a' gives 0.
  return ch != 0 && std::strchr("\t!\"'(),-./:;?", ch) != nullptr;
}

// The row is dereferenced without a null check, so each Id used below must have a row in
// kLanguageTraits.
#define TARVO_LANGUAGE_CONSTRUCTOR(Name, Id) \
  Name::Name() : CIndianLanguage(*FindLanguageTraits(Id)) {}
TARVO_LANGUAGE_CONSTRUCTOR(CDVLanguage, kLangHindi)
TARVO_LANGUAGE_CONSTRUCTOR(CMRLanguage, kLangMarathi)
TARVO_LANGUAGE_CONSTRUCTOR(CBNLanguage, kLangBengali)
TARVO_LANGUAGE_CONSTRUCTOR(CTMLanguage, kLangTamil)
TARVO_LANGUAGE_CONSTRUCTOR(CTLLanguage, kLangTelugu)
TARVO_LANGUAGE_CONSTRUCTOR(CASLanguage, kLangAssamese)
TARVO_LANGUAGE_CONSTRUCTOR(CORLanguage, kLangOriya)
TARVO_LANGUAGE_CONSTRUCTOR(CKNLanguage, kLangKannada)
TARVO_LANGUAGE_CONSTRUCTOR(CMLLanguage, kLangMalayalam)
TARVO_LANGUAGE_CONSTRUCTOR(CGJLanguage, kLangGujarati)
TARVO_LANGUAGE_CONSTRUCTOR(CPNLanguage, kLangPunjabi)
TARVO_LANGUAGE_CONSTRUCTOR(CSKLanguage, kLangSanskrit)
TARVO_LANGUAGE_CONSTRUCTOR(CARLanguage, kLangArabic)
#undef TARVO_LANGUAGE_CONSTRUCTOR

CILLanguage* MakeLanguage(int languageId) {
  // The caller receives a new object, or null for an unknown id. It still needs Init to get its
  // keyboards from the folder.
  switch (languageId) {
    case kLangHindi: return new CDVLanguage;
    case kLangMarathi: return new CMRLanguage;
    case kLangBengali: return new CBNLanguage;
    case kLangTamil: return new CTMLanguage;
    case kLangTelugu: return new CTLLanguage;
    case kLangAssamese: return new CASLanguage;
    case kLangOriya: return new CORLanguage;
    case kLangKannada: return new CKNLanguage;
    case kLangMalayalam: return new CMLLanguage;
    case kLangGujarati: return new CGJLanguage;
    case kLangPunjabi: return new CPNLanguage;
    case kLangSanskrit: return new CSKLanguage;
    case kLangArabic: return new CARLanguage;
    default: return nullptr;
  }
}

// Answers what LoadKeyboards answers: 0 when the list cannot be opened or leaves the language
// without a keyboard.
int CILLanguage::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::Init started");
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::Init calling LoadKeyboards");
  int ok = LoadKeyboards(log, folder);
  if (ok)
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::Init finished successfully");
  else
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::Init FAILED LoadKeyboards failed");
  return ok;
}

namespace {
// The text before the first comma (all of it when there is none) and the rest.
void SplitAtComma(const CSmartString& text, CSmartString& head, CSmartString& rest) {
  int comma = 0;
  text.Find(",", comma, 1);
  // For "DL, Inscript, a.bin" the comma is at 2: head becomes "DL" and rest becomes " Inscript,
  // a.bin".
  head = text.Left(comma);
  head.TrimLeft();
  head.TrimRight();
  // Skips the comma itself. The rest keeps its outer blanks, which are trimmed when the caller
  // splits or trims it further.
  rest = text.Mid(comma + 1);
}
}  // namespace

// Each list line has the form category, name, layout file, extra file, for example
// "DLCP,Phonetic,p.bin,p.dll". A line whose keyboard is refused is passed over and does not end
// the load.
int CILLanguage::LoadKeyboards(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards started");
  CSmartString iniPath(folder);
  // File names are appended directly, here and for the keyboards below, so the folder must end
  // with its separator.
  iniPath += "lsm.ini";
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards check if ini file (%s) exists",
            static_cast<const char*>(iniPath));
  if (!FileExists(iniPath)) {
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards FAILED ini file (%s) not found",
              static_cast<const char*>(iniPath));
    return 0;
  }
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards calling CINIFile::OpenFile");
  CINIFile ini(log);
  if (!ini.OpenFile(folder, "lsm.ini")) {
    LOG_TRACE(log, kLanguagesSource, __LINE__,
              "tarvo::CILLanguage::LoadKeyboards FAILED CINIFile::OpenFile could not open INI");
    return 0;
  }
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards CINIFile::OpenFile succeeded");
  // A keyboard's id is its line's number, also when a line before it was
  // refused: a refused line leaves a hole, so that the ids a program keeps
  // (keyboard 1 for Inscript) never name another keyboard.
  int nextId = KeyboardCount();
  // The list has no stated length: K0, K1 and so on are read until a key is missing or empty. A
  // gap therefore ends it, and with K0, K1 and K3 present K3 is not reached.
  for (int n = 0;; ++n) {
    char key[32];
    // The longest key is K and ten digits, well within the 32 bytes.
    std::snprintf(key, sizeof key, "K%d", n);
    CSmartString info = ini.GetString("KEYBOARDS", key);
    if (info.IsEmpty()) {
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards Keyboards sections over");
      break;
    }
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards szKeyboardInfo = %s",
              static_cast<const char*>(info));
    CSmartString category, name, rest, data1, data2;
    SplitAtComma(info, category, rest);
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards Category = %s",
              static_cast<const char*>(category));
    CSmartString afterName;
    SplitAtComma(rest, name, afterName);
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards kbd Name = %s",
              static_cast<const char*>(name));
    int comma = 0;
    // Only the first comma splits here, so any later one stays in data2. Without a comma data2
    // stays empty.
    if (afterName.Find(",", comma, 1)) {
      data1 = afterName.Left(comma);
      data2 = afterName.Mid(comma + 1);
    } else {
      data1 = afterName;
    }
    data1.TrimLeft();
    data1.TrimRight();
    data2.TrimLeft();
    data2.TrimRight();
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards kbd Data1 = %s",
              static_cast<const char*>(data1));
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards kbd Data2 = %s",
              static_cast<const char*>(data2));
    CSmartString layout(folder);
    layout += data1;
    // With no fourth field this is just the folder path. That does no harm to an Inscript
    // keyboard, which is not given it.
    CSmartString extra(folder);
    extra += data2;
    CKeyboard* keyboard;
    // "DL" is Inscript and "DLCP" phonetic; any other category, a misspelt one included, is tried
    // as a typewriter keyboard and has to pass that class's check of its rule file.
    if (category == "DL") {
      keyboard = new CInscriptKeyboard(layout, name, nextId);
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards created inscript kbd");
    } else if (category == "DLCP") {
      keyboard = new CPhoneticKeyboard(layout, name, nextId, extra);
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards created phonetic kbd");
    } else {
      keyboard = new CTypewriterKeyboard(layout, name, nextId, extra);
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards created typewriter kbd");
    }
    LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards checking if kbd is valid");
    // This call also gives the keyboard its log, so it has to come before the keyboard's own Load
    // for that to be traced.
    if (keyboard->Valid(log)) {
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards kbd is valid, adding it to language");
      AddKeyboard(keyboard);
    } else {
      LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards kbd is invalid");
      // A refused keyboard was not added to the language, so nothing else would release it.
      delete keyboard;
    }
    // Counts refused lines too. Starting from 1, if K1 is refused, K0 has id 1 and K2 has id 3,
    // with 2 left unused.
    ++nextId;
  }
  // One keyboard is enough for success, however many lines were refused.
  int ok = KeyboardCount() > 0;
  if (!ok) LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards FAILED, could not find a sinle kbd");
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards calling CINIFile::Close");
  ini.Close();
  LOG_TRACE(log, kLanguagesSource, __LINE__, "tarvo::CILLanguage::LoadKeyboards finished returning bSuccess = %d", ok);
  return ok;
}
