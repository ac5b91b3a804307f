// CILLanguage: an Indian language with the keyboards listed in its lsm.ini, and
// the per-language classes that add its constants.
#pragma once

#include "language_base.h"

class ILogMessage;

class CILLanguage : public CLanguageBase {
 public:
  explicit CILLanguage(int languageId) : CLanguageBase(languageId) {}
  int Init(ILogMessage* log, const CSmartString& folder) override;
  const char* GetDefaultKeyboardName() override { return "Inscript"; }
  int LoadKeyboards(ILogMessage* log, const CSmartString& folder);
};

// One language's constants.
struct LanguageTraits {
  int languageId;
  const char* className;
  int scriptId;
  const char* data;  // the native name, ISCII
  int option;
  bool punctuationTest;
  const char* folder;
  const char* logName;
};

class CIndianLanguage : public CILLanguage {
 public:
  explicit CIndianLanguage(const LanguageTraits& traits);
  const char* GetLanguageData() override { return traits_.data; }
  int GetLanguageOption() override { return traits_.option; }
  int GetLanguageOptionFor(char ch) override;

 private:
  const LanguageTraits& traits_;
};

#define TARVO_LANGUAGE_CLASS(Name)        \
  class Name : public CIndianLanguage {   \
   public:                                \
    Name();                               \
  };
TARVO_LANGUAGE_CLASS(CDVLanguage)
TARVO_LANGUAGE_CLASS(CMRLanguage)
TARVO_LANGUAGE_CLASS(CBNLanguage)
TARVO_LANGUAGE_CLASS(CTMLanguage)
TARVO_LANGUAGE_CLASS(CTLLanguage)
TARVO_LANGUAGE_CLASS(CASLanguage)
TARVO_LANGUAGE_CLASS(CORLanguage)
TARVO_LANGUAGE_CLASS(CKNLanguage)
TARVO_LANGUAGE_CLASS(CMLLanguage)
TARVO_LANGUAGE_CLASS(CGJLanguage)
TARVO_LANGUAGE_CLASS(CPNLanguage)
TARVO_LANGUAGE_CLASS(CSKLanguage)
TARVO_LANGUAGE_CLASS(CARLanguage)
#undef TARVO_LANGUAGE_CLASS

const LanguageTraits* FindLanguageTraits(int languageId);
CILLanguage* MakeLanguage(int languageId);
