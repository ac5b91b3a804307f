// CTables: the engine of one rule file: its step letters and the rule tables
// those steps use.
#pragma once

#include <memory>

#include "common/smart_string.h"
#include "iscii_class.h"
#include "platform/api.h"
#include "rule_table.h"

namespace brenvol {

class CConverter;

class CTables {
 public:
  explicit CTables(const char* path);
  ~CTables();
  CTables(const CTables&) = delete;
  CTables& operator=(const CTables&) = delete;

  // Reads and checks the rule file and builds the tables its steps need.
  BOOL Init();
  // Row of the bytes in the table, or -1 (also for a table that is not built).
  int Lookup(const CRuleTable* table, const char* bytes, int length) const;

  const CSmartString& GetPath() const { return path_; }
  const CSmartString& GetSteps() const { return steps_; }
  // The converter of this engine's calls: its working texts are kept from call
  // to call (the suite calls Brenvol from one thread at a time).
  CConverter& Converter();

 private:
  friend class CConverter;  // runs the steps over the tables

  BOOL Parse(const char* file);
  bool BuildTable(const CRuleFile& file, CRuleTable*& table, const char* tag);

  // Null until a step needs the table.
  CRuleTable* direct_ = nullptr;
  CRuleTable* glyphReorder_ = nullptr;
  CRuleTable* glyphReorderMid_ = nullptr;
  CRuleTable* nullFilter_ = nullptr;
  CRuleTable* pseudo_ = nullptr;
  CRuleTable* prePseudo_ = nullptr;
  CRuleTable* mReplace_ = nullptr;
  CRuleTable* glyphPseudoReorder_ = nullptr;
  CRuleTable* halfConsConjGlyph_ = nullptr;
  CRuleTable* fullConsConjGlyph_ = nullptr;
  CRuleTable* repeatMatra_ = nullptr;
  CSmartString path_;
  CSmartString steps_;
  std::unique_ptr<CConverter> converter_;
  CIsciiClass iscii_;  // the ISCII class tests of the steps (stateless)
};

}  // namespace brenvol
