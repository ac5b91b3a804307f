// The phonetic keyboard engine: rules read from "ptoac.ini" and "glimbar.ini",
// phonetic Roman text to ISCII and back.
#pragma once

#include <string>
#include <string_view>

#include "rule_table.h"

// The key text of enciphered rule files.
extern const char kSuiteKeySentence[];

class CGlimbarEngine {
 public:
  CGlimbarEngine();

  // Reads both rule files from the folder (which may end without a separator).
  void Load(const std::string& folder);
  int LoadState() const { return loadState_; }

  std::string ToIscii(std::string_view phonetic) const;
  // The phonetic text of the ISCII bytes; last receives the byte the answer of
  // ReverseConvert reports.
  std::string ToPhonetic(std::string_view iscii, int& last) const;

 private:
  bool LoadFirstFile(const std::string& path);
  bool LoadSecondFile(const std::string& path);
  bool MatchPiece(std::string_view piece, bool autocorrect, std::string& result) const;
  bool FromCommon(std::string_view key, std::string& result) const;
  const char* ReverseKey(std::string_view piece) const;

  int pureConsonants_;
  CRuleTable disabled_;
  CRuleTable special_;
  CRuleTable alternative_;
  CRuleTable autocorrect_;
  CRuleTable rational_;
  CRuleTable common_;
  int loadState_;
};
