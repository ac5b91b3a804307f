// The per-script classes: constants, font-name prefix and codec library.
#pragma once

#include "il_script.h"

// One Indian script: the constants of its row and its codec library.
struct ScriptTraits {
  int id;
  const char* className;
  const char* folder;
  const char* prefix;
  const char* codecLibrary;
  const char* label;
  float size;
  float uiSize;
  float ratio;
  const char* booleanWord;  // as the class writes it in its last log line
};

class CIndianScript : public CILScript {
 public:
  explicit CIndianScript(const ScriptTraits& traits) : traits_(traits) {}
  int Init(ILogMessage* log, const CSmartString& folder) override;
  int GetScriptFontFlag() override { return 1; }
  char GetScriptMarkChar() override { return 0x25; }
  float GetDefaultFontSize() override { return traits_.size; }
  float GetDefaultUIFontSize() override { return traits_.uiSize; }
  float GetFontSizeRatio() override { return traits_.ratio; }
  const ScriptTraits& Traits() const { return traits_; }

 protected:
  const char* FontPrefix() const override { return traits_.prefix; }

 private:
  const ScriptTraits& traits_;
};

#define TARVO_SCRIPT_CLASS(Name)                                      \
  class Name : public CIndianScript {                                 \
   public:                                                            \
    Name();                                                           \
  };
TARVO_SCRIPT_CLASS(CDVScript)
TARVO_SCRIPT_CLASS(CMRScript)
TARVO_SCRIPT_CLASS(CGJScript)
TARVO_SCRIPT_CLASS(CPNScript)
TARVO_SCRIPT_CLASS(CSKScript)
TARVO_SCRIPT_CLASS(CBNScript)
TARVO_SCRIPT_CLASS(CTMScript)
TARVO_SCRIPT_CLASS(CASScript)
TARVO_SCRIPT_CLASS(CORScript)
TARVO_SCRIPT_CLASS(CMLScript)
TARVO_SCRIPT_CLASS(CKNScript)
TARVO_SCRIPT_CLASS(CTLScript)
#undef TARVO_SCRIPT_CLASS

// Arabic: an outside font adapter, no lsm.ini and no reverse converter.
class CARScript : public CILScript {
 public:
  int Init(ILogMessage* log, const CSmartString& folder) override;
  int OwnsFont(const char* font, int* flag) override;
  int GetScriptFontFlag() override { return 0; }
  char GetScriptMarkChar() override { return 0x40; }
  float GetDefaultFontSize() override { return 12.0f; }
  float GetDefaultUIFontSize() override { return 10.0f; }
  float GetFontSizeRatio() override { return 1.0f; }
  void SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag, int mode,
                     const char* font) override;

 protected:
  const char* FontPrefix() const override { return "AR-"; }
};

// The traits of a script id, or null when tarvo has no Indian class for it.
const ScriptTraits* FindScriptTraits(int id);
