/*
 * Starts the vendor libraries, collects the script and language objects they make, and gives those
 * objects back at the end. LoadLanguages drives start-up: LoadVendors fills the vendor array, then
 * CreateScript asks each vendor in turn while CreateLanguage asks a single one. Script objects
 * refer to their vendor by its place in that array, so the array must keep its order and its
 * records until the last object is destroyed. Spell and Unicode calls are passed on to the
 * language's checker or to a converter, and give zero when there is none.
 */
#include "iapp_lsm.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/vendor_list.h"
#include "engine/ids.h"
#include "lsm_tables.h"
#include "platform/module.h"

namespace {

const char* const kIAppLsmSource = "AppLSM";

}  // namespace

// ---- stop ------------------------------------------------------------------------

CIAppLSM::~CIAppLSM() {
  delete isciiUnicode_;
  isciiUnicode_ = nullptr;
  delete unicodeUtf8_;
  unicodeUtf8_ = nullptr;
  // Must run before the language elements are destroyed, because DestroyLanguageElement clears the
  // checker pointers this call walks through.
  CloseSpellCheckers();
  // Needs vendors_ still filled: the place stored in each object is looked up there to find the
  // DestroyScript to call.
  for (int i = 0; i < scripts_.GetSize(); ++i) DestroyScriptElement(scripts_[i]);
  scripts_.RemoveAll();
  for (int i = 0; i < languages_.GetSize(); ++i) DestroyLanguageElement(languages_[i]);
  languages_.RemoveAll();
  // Every object is back with its vendor: the libraries can go.
  for (int i = 0; i < vendors_.GetSize(); ++i) {
    VendorRecord* record = Vendor(i);
    // The record holds the module handle and the vendor's function pointers, so it is deleted
    // after the library is released and is not used again.
    FreeLibrary(record->module);
    delete record;
  }
  vendors_.RemoveAll();
  brenvol_.Free();
}

// A script object carries its vendor as the record's place in the vendor array,
// counted from 1: the vendor interface holds an int, too narrow for a pointer.
int CIAppLSM::DestroyScriptElement(CScriptEleEx& element) {
  // Works from the stored vendor place, since one element can hold objects of several vendors.
  int count = element.GetObjectCount();
  for (int i = 0; i < count; ++i) {
    CScript* object = element.GetObject(i);
    // Read before it is cleared on the next line. Places start at 1, so 0 means that the object
    // has no vendor.
    int place = object->GetVendor();
    object->SetVendor(0);
    if (place >= 1 && place <= vendors_.GetSize()) {
      Vendor(place - 1)->DestroyScript(object);
    } else {
      // Better left alone than handed to a library that did not make it.
      LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::DestroyScriptElement FAILED script %d has no vendor",
                element.id);
    }
  }
  // Empties the element so that a second call on it finds no objects and destroys nothing twice.
  // Copies of the element share the same objects and must not be used after this.
  element.objects.RemoveAll();
  // Counts what the element held at entry, including objects skipped for lack of a vendor.
  return count;
}

// The object carries its vendor's place, as for DestroyScriptElement.
SC2FCTextProc CIAppLSM::TextConverterOf(CScript* object) {
  // With two vendors loaded, place 2 picks Vendor(1), while 0 and 3 are out of range and give
  // null. Null also comes back when the vendor does not export SC2FCText, so callers must test the
  // result.
  int place = object->GetVendor();
  return place >= 1 && place <= vendors_.GetSize() ? Vendor(place - 1)->SC2FCText : nullptr;
}

// A spell checker whose vendor has no DestroySpellCheck was closed by
// CloseSpellCheckers and stays with its library.
void CIAppLSM::DestroyLanguageElement(CLanguageEleEx& element) {
  // A language element points straight at its vendor record, so no place lookup is needed, but the
  // record must still exist here.
  if (element.vendor) {
    if (element.language) element.vendor->DestroyLanguage(element.language);
    if (element.spellCheck && element.vendor->DestroySpellCheck) element.vendor->DestroySpellCheck(element.spellCheck);
  }
  // Clearing the three pointers makes a repeated call on the same element do nothing.
  element.language = nullptr;
  element.vendor = nullptr;
  element.spellCheck = nullptr;
}

// ---- start-up --------------------------------------------------------------------

void CIAppLSM::LoadVendor(int index, const CSmartString& path) {
  HMODULE module = LoadLibraryA(path);
  // A library that does not load is passed over, and LoadVendors goes on with the next entry.
  // VendorsStart later judges whether those that did load are enough.
  if (!module) return;
  auto* record = new VendorRecord;
  record->index = index;
  record->path = path;
  record->module = module;
  // Checked before the record joins the array, so that each record in vendors_ has the required
  // exports and the callers can use them without a null test.
  for (const char* required : kVendorRequiredExports)
    if (!GetProcAddress(module, required)) {
      FreeLibrary(module);
      delete record;
      return;
    }
  record->CreateScript = platform::GetProc<CreateScriptProc>(module, "CreateScript");
  record->DestroyScript = platform::GetProc<DestroyScriptProc>(module, "DestroyScript");
  record->CreateLanguage = platform::GetProc<CreateLanguageProc>(module, "CreateLanguage");
  record->DestroyLanguage = platform::GetProc<DestroyLanguageProc>(module, "DestroyLanguage");
  // The three optional pointers can be null. CreateLanguage and DestroyLanguageElement test the
  // spell ones before calling them, and TextConverterOf passes a null SC2FCText on to its caller.
  record->CreateSpellCheck = platform::GetProc<CreateSpellCheckProc>(module, "CreateSpellCheck");
  record->DestroySpellCheck = platform::GetProc<DestroySpellCheckProc>(module, "DestroySpellCheck");
  record->SC2FCText = platform::GetProc<SC2FCTextProc>(module, "SC2FCText");
  // From here the array owns the record, and its position fixes the place that script objects will
  // carry. Inserting or removing records later would send objects to the wrong library.
  vendors_.Add(record);
}

int CIAppLSM::LoadVendors() {
  // Vendors are loaded once. A later LoadLanguages call for another language uses the same array,
  // which keeps the places held by existing script objects valid.
  if (vendors_.GetSize() > 0) return 1;
  // The reader takes the om filter first and the onlyQel filter second, the reverse of SetFilters.
  for (const VendorListEntry& entry :
       ReadVendorList(static_cast<const char*>(GetModuleFolder()), omFilter_ != 0, onlyQelFilter_ != 0)) {
    // An empty path marks an entry that the list reader refused; the remaining entries are still
    // tried.
    if (entry.path.empty()) {
      LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadVendors FAILED V%d refused: vendors load from vok's folder only",
                entry.index);
      continue;
    }
    LoadVendor(entry.index, entry.path.c_str());
  }
  std::vector<int> loaded;
  // These are the numbers from the "V<index>" keys, not array positions. The two differ as soon as
  // one listed library is not loaded.
  for (int i = 0; i < vendors_.GetSize(); ++i) loaded.push_back(Vendor(i)->index);
  if (!VendorsStart(loaded)) return 0;
  // Keeps the client's preference if that vendor was loaded, otherwise takes the first one that
  // was. With 1 and 3 loaded, a preference of 3 stays and a preference of 2 becomes 1. front()
  // counts on a non-empty list, so VendorsStart has to turn down an empty one.
  for (int index : loaded)
    if (index == preferredVendor_) return 1;
  preferredVendor_ = loaded.front();
  return 1;
}

// Gathers an object from each vendor that can make the script, in vendor order, and stores the
// element only if at least one did. Returns 1 or 0 accordingly.
int CIAppLSM::CreateScript(int script) {
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::started");
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::creating element for %d", script);
  CScriptEleEx element;
  element.id = script;
  const char* name = ScriptNameOf(script);
  // ScriptNameOf gives null for an id outside its table, so an empty name is stored instead.
  element.name = name ? name : "";
  for (int i = 0; i < vendors_.GetSize(); ++i) {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::asking vendor %d to create script %d", i, script);
    CScript* object = Vendor(i)->CreateScript(logger_, script);
    if (!object) continue;
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::vendor %d created script %d", i, script);
    // Counted from 1, so that 0 can mean no vendor: the object of vendor 0 carries 1.
    // DestroyScriptElement and TextConverterOf subtract the 1 again.
    object->SetVendor(i + 1);
    element.objects.Add(object);
  }
  int created = element.GetObjectCount() > 0;
  if (created) {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::script %d created successfully", script);
    // The array takes a copy that shares the object pointers, so the objects outlive the local
    // element.
    scripts_.Add(element);
  } else {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::FAILED creating script %d", script);
  }
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateScript::finished");
  return created;
}

// Unlike a script, a language comes from the one vendor the caller chose; if that vendor returns
// null, no other is asked and nothing is stored.
int CIAppLSM::CreateLanguage(int language, VendorRecord* vendor) {
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateLanguage::started");
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateLanguage::ask vendor to create language %d", language);
  CLanguage* object = vendor->CreateLanguage(logger_, language);
  if (!object) {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateLanguage::FAILED could not add language %d", language);
    return 0;
  }
  CLanguageEleEx element;
  element.language = object;
  element.vendor = vendor;
  // Asked for only once the language object exists, from the same vendor, which is also the one
  // that gets it back. Null is a normal value here, and SpellChecker passes it on.
  element.spellCheck = vendor->CreateSpellCheck ? vendor->CreateSpellCheck(language) : nullptr;
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateLanguage::could add language %d", language);
  languages_.Add(element);
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::CreateLanguage::finished");
  return 1;
}

// Can be called again for a further language: scripts and languages already loaded are skipped.
// When it returns 0, whatever was created before stays in the arrays and goes back to its vendors
// in the destructor.
int CIAppLSM::LoadLanguages(int requested) {
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Started");
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Loading Vendor DLLs");
  if (!LoadVendors()) {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::FAILED could not load vendor dlls");
    return 0;
  }
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Loaded the Vendor dlls");

  // A request for Hindi selects Hindi and English; kAllLanguages selects each entry of the
  // creation orders.
  auto wanted = [requested](int language) {
    return language == kLangEnglish || language == requested || requested == kAllLanguages;
  };
  // English is always attempted, but its failure stops start-up only when English
  // itself was asked for: a vendor that fails (a damaged English keyboard file,
  // say) loses its own languages, not every other vendor's too.
  bool englishNeeded = requested == kLangEnglish;
  for (int script : kScriptCreationOrder) {
    if (!wanted(GetScriptLanguage(script)) || IsScriptLoaded(script)) continue;
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Creating Script %d", script);
    // CreateScript stands first in the condition so that it runs whatever the other two say.
    // Another script that fails is simply left out.
    if (!CreateScript(script) && script == kScriptEnglish && englishNeeded) {
      LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::FAILED English script not loaded");
      return 0;
    }
  }

  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Getting the prefered vendor pointer");
  // Stands in when no loaded vendor has the preferred index. LoadVendors settles the preference
  // only when it loads the libraries, so SetPreferredVendor may since have named one that is not
  // there.
  VendorRecord* preferred = Vendor(0);
  for (int i = 0; i < vendors_.GetSize(); ++i) {
    if (Vendor(i)->index == preferredVendor_) {
      preferred = Vendor(i);
      break;
    }
  }
  // English is always the last vendor's, the library of key V3.
  VendorRecord* last = Vendor(vendors_.GetSize() - 1);
  for (int language : kLanguageCreationOrder) {
    if (!wanted(language) || IsLanguageLoaded(language)) continue;
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::Creating Language %d", language);
    // As with scripts, the creation must come first in the condition, or languages other than
    // English would never be created.
    if (!CreateLanguage(language, language == kLangEnglish ? last : preferred) && language == kLangEnglish &&
        englishNeeded) {
      LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::FAILED English language not loaded");
      return 0;
    }
  }

  // One test guards both converters, so a later call for another language does not replace them.
  if (!isciiUnicode_) {
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::creating the ISCIIAndUnicode class");
    isciiUnicode_ = new ISCIIAndUnicode;
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::initializing the ISCIIAndUnicode class");
    if (!isciiUnicode_->Init()) {
      LOG_TRACE(logger_, kIAppLsmSource, __LINE__,
                "CIAppLSM::LoadLanguages::FAILED::initilializing the ISCIIAndUnicode class");
      return 0;
    }
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__,
              "CIAppLSM::LoadLanguages::successfully initialized the ISCIIAndUnicode class");
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::creating the CUnicodeUTF8 class");
    unicodeUtf8_ = new CUnicodeUTF8;
    LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::created the CUnicodeUTF8 class");
  }
  LOG_TRACE(logger_, kIAppLsmSource, __LINE__, "CIAppLSM::LoadLanguages::finished");
  return 1;
}

// ---- spell checking --------------------------------------------------------------

CSpellCheck* CIAppLSM::SpellChecker(int language) {
  // Null means either that the language is not loaded or that its vendor supplied no checker. The
  // element keeps ownership of the result.
  CLanguageEleEx* element = FindLanguageElement(language);
  return element ? element->spellCheck : nullptr;
}

void CIAppLSM::SpellInit(int language, const char* folder, const char* fileName) {
  if (CSpellCheck* checker = SpellChecker(language)) checker->SetUserDictionary(folder, fileName);
}

int CIAppLSM::SpellCheckWord(const char* text, int start, int end, int language, SpellCheckResult* result) {
  CSpellCheck* checker = SpellChecker(language);
  // Returns before result is written. A return of 0 therefore covers both a check that could not
  // run and one that ended with status 0.
  if (!checker || !text || !result) return 0;
  checker->CheckWords(text, start, end, result);
  return result->status != 0;
}

int CIAppLSM::SpellIgnoreWord(int language, const SpellIgnoreEntry* entry) {
  CSpellCheck* checker = SpellChecker(language);
  // A missing checker or a null entry gives 0 without a call, as in the two methods below;
  // otherwise the checker's own answer is returned.
  return checker && entry ? checker->IgnoreWord(entry) : 0;
}

int CIAppLSM::SpellReplaceWord(int language, const SpellWordEntry* entry) {
  CSpellCheck* checker = SpellChecker(language);
  return checker && entry ? checker->ReplaceWord(entry) : 0;
}

int CIAppLSM::SpellAddWord(int language, const SpellWordEntry* entry) {
  CSpellCheck* checker = SpellChecker(language);
  return checker && entry ? checker->AddWord(entry) : 0;
}

// Closes the checkers but leaves their pointers in place, since DestroyLanguageElement still has
// to hand them back. The destructor calls this again even if a client already has.
void CIAppLSM::CloseSpellCheckers() {
  for (int i = 0; i < languages_.GetSize(); ++i)
    if (languages_[i].spellCheck) languages_[i].spellCheck->Close();
}

// ---- converters ------------------------------------------------------------------

int CIAppLSM::SC2UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                    int swapBytes, int language) {
  // The caller does not want the changed flag, so it goes into a local that is dropped.
  int changed = 0;
  return SC2UCEx(src, start, end, dst, dstSize, dstLength, &changed, swapBytes, language);
}

int CIAppLSM::SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                      int* changed, int swapBytes, int language) {
  // Without its tables the converter writes nothing.
  if (!isciiUnicode_) {
    if (changed) *changed = 0;
    if (dstLength) *dstLength = 0;
    return 0;
  }
  return isciiUnicode_->SC2UCEx(src, start, end, dst, dstSize, dstLength, changed, swapBytes, language);
}

int CIAppLSM::UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength,
                    int swapBytes, int bengaliLanguage, int devanagariLanguage) {
  // Zeroing the length keeps a caller from reading an old count as converted text; dst itself is
  // not touched.
  if (!isciiUnicode_) {
    if (dstLength) *dstLength = 0;
    return 0;
  }
  return isciiUnicode_->UC2SC(src, start, end, dst, dstSize, dstLength, swapBytes, bengaliLanguage,
                              devanagariLanguage);
}

int CIAppLSM::UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount,
                      int* consumed) {
  // This converter is created after the other one has initialized, so it needs its own null test.
  if (!unicodeUtf8_) {
    if (dstCount) *dstCount = 0;
    if (consumed) *consumed = 0;
    return 0;
  }
  return unicodeUtf8_->UTF82UC(src, start, end, dst, dstSize, dstCount, consumed);
}

int CIAppLSM::UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength) {
  if (!unicodeUtf8_) {
    if (dstLength) *dstLength = 0;
    return 0;
  }
  return unicodeUtf8_->UC2UTF8(src, start, end, dst, dstSize, dstLength);
}

// The leading :: picks the free function; without it the method would call itself without end.
char* CIAppLSM::PCISCII2ISCII(const char* src, char* dst) { return ::PCISCII2ISCII(src, dst); }

char* CIAppLSM::ISCII2PCISCII(const char* src, char* dst) { return ::ISCII2PCISCII(src, dst); }

// brenvol_ is a member object, so no null test is needed here; the destructor frees it after the
// vendors.
int CIAppLSM::SEVENBITISCII2ISCII(const char* src, char* dst) { return brenvol_.SEVENBITISCII2ISCII(src, dst); }

int CIAppLSM::ISCII2SEVENBITISCII(const char* src, char* dst) { return brenvol_.ISCII2SEVENBITISCII(src, dst); }
