#include "scripts.h"

#include <cstring>

#include "common/log_message.h"
#include "engine/ids.h"
#include "platform/module.h"

namespace {

const char* const kScriptsSource = "alllangs";

const ScriptTraits kScriptTraits[] = {
    {kScriptDevanagari, "CDVScript", "Hindi", "HIN", "HINPLOX.DLL", "HNOBRKDLL", 16.0f, 14.0f, 0.8f, "boolean"},
    {kScriptMarathi, "CMRScript", "Marathi", "MAR", "MARPLOX.DLL", "MROBRKDLL", 16.0f, 13.0f, 0.8f, "boolen"},
    {kScriptGujarati, "CGJScript", "Gujarati", "GJR", "GJRPLOX.DLL", "GJOBRKDLL", 16.0f, 14.0f, 0.7f, "boolen"},
    {kScriptPunjabi, "CPNScript", "Punjabi", "PNJ", "PNJPLOX.DLL", "PNOBRKDLL", 20.0f, 15.0f, 1.0f, "boolen"},
    {kScriptSanskrit, "CSKScript", "Sanskrit", "SKT", "SKTPLOX.DLL", "SDOBRKDLL", 18.0f, 16.0f, 0.8f, "boolean"},
    {kScriptBengali, "CBNScript", "Bengali", "BNG", "BNGPLOX.DLL", "BNOBRKDLL", 20.0f, 14.0f, 1.1f, "boolean"},
    {kScriptTamil, "CTMScript", "Tamil", "TML", "TMLPLOX.DLL", "TMOBRKDLL", 16.0f, 13.0f, 0.5f, "boolean"},
    {kScriptAssamese, "CASScript", "Assamese", "ASM", "ASMPLOX.DLL", "ASOBRKDLL", 20.0f, 14.0f, 1.1f, "boolean"},
    {kScriptOriya, "CORScript", "Oriya", "ORI", "ORIPLOX.DLL", "OROBRKDLL", 20.0f, 17.0f, 1.1f, "boolean"},
    {kScriptMalayalam, "CMLScript", "Malayalam", "MLM", "MLMPLOX.DLL", "MLOBRKDLL", 14.0f, 14.0f, 0.5f, "boolean"},
    {kScriptKannada, "CKNScript", "Kannada", "KND", "KNDPLOX.DLL", "KNOBRKDLL", 20.0f, 15.0f, 1.0f, "boolean"},
    {kScriptTelugu, "CTLScript", "Telugu", "TLG", "TLGPLOX.DLL", "TLOBRKDLL", 16.0f, 15.0f, 1.0f, "boolean"},
};

}  // namespace

const ScriptTraits* FindScriptTraits(int id) {
  for (const ScriptTraits& t : kScriptTraits)
    if (t.id == id) return &t;
  return nullptr;
}

#define TARVO_SCRIPT_CONSTRUCTOR(Name, Id) \
  Name::Name() : CIndianScript(*FindScriptTraits(Id)) {}
TARVO_SCRIPT_CONSTRUCTOR(CDVScript, kScriptDevanagari)
TARVO_SCRIPT_CONSTRUCTOR(CMRScript, kScriptMarathi)
TARVO_SCRIPT_CONSTRUCTOR(CGJScript, kScriptGujarati)
TARVO_SCRIPT_CONSTRUCTOR(CPNScript, kScriptPunjabi)
TARVO_SCRIPT_CONSTRUCTOR(CSKScript, kScriptSanskrit)
TARVO_SCRIPT_CONSTRUCTOR(CBNScript, kScriptBengali)
TARVO_SCRIPT_CONSTRUCTOR(CTMScript, kScriptTamil)
TARVO_SCRIPT_CONSTRUCTOR(CASScript, kScriptAssamese)
TARVO_SCRIPT_CONSTRUCTOR(CORScript, kScriptOriya)
TARVO_SCRIPT_CONSTRUCTOR(CMLScript, kScriptMalayalam)
TARVO_SCRIPT_CONSTRUCTOR(CKNScript, kScriptKannada)
TARVO_SCRIPT_CONSTRUCTOR(CTLScript, kScriptTelugu)
#undef TARVO_SCRIPT_CONSTRUCTOR

int CIndianScript::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kScriptsSource, __LINE__, "tarvo::%s::Init started", traits_.className);
  if (!CILScript::Init(log, folder)) {
    LOG_TRACE(log, kScriptsSource, __LINE__, "tarvo::%s::Init FAILED call to CILScript::Init FAILED", traits_.className);
    return 0;
  }
  if (!LoadCodec(log, folder, traits_.className, traits_.codecLibrary, traits_.label, traits_.booleanWord)) return 0;
  // Our Devanagari codec's codes depend on a syllable's bytes alone; the other
  // scripts' codecs come from elsewhere and promise nothing of the kind.
  if (traits_.id == kScriptDevanagari) CacheSyllables();
  return 1;
}

int CARScript::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kScriptsSource, __LINE__, "tarvo::CARScript::Init started");
  return LoadCodec(log, folder, "CARScript", "AROBRK32.DLL", "AROBRKDLL", "boolean");
}

int CARScript::OwnsFont(const char* font, int* flag) {
  if (flag) *flag = 0;
  return font && std::strlen(font) > 4 && std::strncmp(font, "AR-", 3) == 0;
}

void CARScript::SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag,
                              int mode, const char* font) {
  if (!source || !output || !consumed || !outputLength) return;
  *outputLength = 0;
  *consumed = 0;
  if (flag) *flag = 0;
  if (codec_) codec_(source, output, consumed, outputLength, mode & 0xFFFF);
  if (*outputLength == 0) {
    int n = *consumed;
    if (n < 1 && source[0]) n = 1;
    std::memcpy(output, source, static_cast<size_t>(n));
    output[n] = '\0';
    *consumed = n;
    *outputLength = n;
  } else {
    *outputLength = static_cast<int>(strnlen(output, kSyllableOutputSize - 1));
    output[*outputLength] = '\0';
    if (*outputLength == 0) {
      output[0] = ' ';
      output[1] = '\0';
      *outputLength = 1;
    }
  }
  if (static_cast<unsigned char>(output[0]) == 0xFF) {
    int n = *outputLength;
    int cut = n < 4 ? n : 4;
    std::memmove(output, output + cut, static_cast<size_t>(n - cut + 1));
    *outputLength = n - cut;
  }
}
