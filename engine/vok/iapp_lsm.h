// CIAppLSM: the manager vok hands its clients. It loads the vendor libraries
// named in "vok.ini", asks them for script and language objects in a fixed
// order, and returns every object to the library that made it before that
// library is unloaded.
#pragma once

#include "app_lsm_base.h"
#include "brenvol_binding.h"
#include "common/ptr_array.h"
#include "converters.h"

class CIAppLSM : public CAppLSM_BASE<CLanguageEleEx, CScriptEleEx> {
 public:
  CIAppLSM() = default;
  ~CIAppLSM() override;

  // The process-wide vendor filters, copied at creation.
  void SetFilters(int onlyQel, int om) {
    onlyQelFilter_ = onlyQel;
    omFilter_ = om;
  }

  int SpellCheckWord(const char* text, int start, int end, int language, SpellCheckResult* result) override;
  void SpellInit(int language, const char* folder, const char* fileName) override;
  int SpellIgnoreWord(int language, const SpellIgnoreEntry* entry) override;
  int SpellReplaceWord(int language, const SpellWordEntry* entry) override;
  int SpellAddWord(int language, const SpellWordEntry* entry) override;
  void CloseSpellCheckers() override;
  void SetPreferredVendor(int vendorIndex) override { preferredVendor_ = vendorIndex; }
  int SC2UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength, int swapBytes,
            int language) override;
  int UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength, int swapBytes,
            int bengaliLanguage, int devanagariLanguage) override;
  int UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount,
              int* consumed) override;
  int UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength) override;
  char* PCISCII2ISCII(const char* src, char* dst) override;
  char* ISCII2PCISCII(const char* src, char* dst) override;
  int SEVENBITISCII2ISCII(const char* src, char* dst) override;
  int ISCII2SEVENBITISCII(const char* src, char* dst) override;
  int SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength, int* changed,
              int swapBytes, int language) override;
  int LoadLanguages(int language) override;
  int DestroyScriptElement(CScriptEleEx& element) override;
  void DestroyLanguageElement(CLanguageEleEx& element) override;

 protected:
  SC2FCTextProc TextConverterOf(CScript* object) override;

 private:
  int LoadVendors();
  void LoadVendor(int index, const CSmartString& path);
  int CreateScript(int script);
  int CreateLanguage(int language, VendorRecord* vendor);
  VendorRecord* Vendor(int i) const { return static_cast<VendorRecord*>(vendors_.GetAt(i)); }
  CSpellCheck* SpellChecker(int language);

  CPtrArrayEx vendors_;  // VendorRecord*, in load order
  int omFilter_ = 0;
  int onlyQelFilter_ = 0;
  int preferredVendor_ = 0;
  ISCIIAndUnicode* isciiUnicode_ = nullptr;
  CUnicodeUTF8* unicodeUtf8_ = nullptr;
  CBrenvolBinding brenvol_;
};

// vok's own folder, ending in a separator.
CSmartString GetModuleFolder();
