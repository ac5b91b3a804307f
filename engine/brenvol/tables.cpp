#include "tables.h"

#include "converter.h"

#include "common/file_helpers.h"
#include "common/ini_file.h"
#include "common/log.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "rule_file.h"
#include "rule_marker.h"

namespace brenvol {

CTables::CTables(const char* path) : path_(path) {}

CConverter& CTables::Converter() {
  if (!converter_) converter_ = std::make_unique<CConverter>(this);
  return *converter_;
}

CTables::~CTables() {
  for (CRuleTable* t : {direct_, glyphReorder_, glyphReorderMid_, nullFilter_, pseudo_, prePseudo_, mReplace_,
                        glyphPseudoReorder_, halfConsConjGlyph_, fullConsConjGlyph_, repeatMatra_})
    delete t;
}

// The file is deciphered when it is enciphered (keyed with its own name);
// otherwise it is read as it stands, marker or not, and must pass the checks
// of its tags.
BOOL CTables::Init() {
  CSmartString key;
  GetFileNameFromPath(path_, key);
  CFileScrambler scrambler(key, kRuleMarker);
  CSmartString plain;
  int result = scrambler.DecryptToTemp(path_, plain);
  BOOL ok;
  if (!(result & kScrambleConverted)) {
    ok = Parse(path_);
  } else {
    struct Remove {  // the deciphered copy goes, whatever happens
      const char* path;
      ~Remove() { DeleteFileA(path); }
    } remove{plain};
    ok = Parse(plain);
  }
  // A rule file the engine cannot use is told by name, once (a fault of
  // reading has been told with its own words already).
  if (!ok) platform::TellDataFault(static_cast<const char*>(path_), platform::DataFault::Damaged);
  return ok;
}

BOOL CTables::Parse(const char* fileName) {
  // The shared data-file rule: a regular file within the rule-file cap. A rule
  // file that cannot be used is told by its stored name, once.
  std::string bytes;
  platform::DataFault fault = platform::ReadDataFile(fileName, platform::DataKind::RuleFile, &bytes);
  if (fault != platform::DataFault::None) {
    platform::TellDataFault(static_cast<const char*>(path_), fault);
    return FALSE;
  }
  CSmartString content(bytes.c_str());  // the text ends at its first zero byte
  CRuleFile file(std::string(content, static_cast<size_t>(content.GetLength())));
  if (!file.IsValid()) {
    LogWriteFormat("CTables :: Init() : Invalid data file %s", static_cast<const char*>(path_));
    return FALSE;
  }

  CRuleTag stepsTag;
  std::string stepsText;
  size_t after = 0;
  if (file.FindTag("STEPS", 0, file.GetLength(), stepsTag))
    file.ElementText(stepsTag, file.GetLength(), stepsText, after);
  steps_ = stepsText.c_str();
  steps_.RemoveExtraSpaces();
  if (steps_.IsEmpty()) {
    LogWrite(" Corrupt data file : Steps tag not found ");
    return FALSE;
  }

  for (int i = 0; i < steps_.GetLength(); ++i) {
    bool ok = true;
    switch (steps_[i]) {
      case 'D':
        ok = BuildTable(file, direct_, "DIRECT");
        if (ok) direct_->BuildShortKeys();
        break;
      case 'E':
        ok = BuildTable(file, prePseudo_, "PRE_PSEUDO");
        break;
      case 'G':
        ok = BuildTable(file, glyphReorder_, "GLYPHREORDER") && BuildTable(file, glyphReorderMid_, "GLYPHREORDER_MID");
        break;
      case 'M':
        ok = BuildTable(file, mReplace_, "MREPLACE");
        break;
      case 'N':
        ok = BuildTable(file, nullFilter_, "NULLFILTER");
        break;
      case 'P':
        ok = BuildTable(file, pseudo_, "PSEUDO");
        break;
      case 'R':
        ok = BuildTable(file, glyphPseudoReorder_, "GLYPH_PSEUDO_REORDER") &&
             BuildTable(file, halfConsConjGlyph_, "HALF_CONS_CONJ_GLYPH") &&
             BuildTable(file, fullConsConjGlyph_, "FULL_CONS_CONJ_GLYPH");
        break;
      case 'm':
        ok = BuildTable(file, repeatMatra_, "REPEATMATRA");
        break;
      default:
        break;  // a step that needs no table
    }
    if (!ok) return FALSE;
  }
  return TRUE;
}

bool CTables::BuildTable(const CRuleFile& file, CRuleTable*& table, const char* tag) {
  if (table) return true;  // an earlier step built it
  auto* t = new CRuleTable;
  if (!t->Read(file, tag)) {
    delete t;
    return false;
  }
  table = t;
  return true;
}

int CTables::Lookup(const CRuleTable* table, const char* bytes, int length) const {
  if (!table || length <= 0) return -1;
  return table->Find(reinterpret_cast<const unsigned char*>(bytes), static_cast<size_t>(length));
}

}  // namespace brenvol
