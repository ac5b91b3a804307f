// The manager's binding of the rule-table converter Brenvol ("qel/BRENVOL.DLL"
// beside vok) for 7-bit ISCII: the two walks that cut mixed text into words
// and hand the Indian-language ones to Brenvol with "pruv.fff" (7-bit to ISCII)
// or "pruv.ffr" (ISCII to 7-bit), both in vok's own folder.
#pragma once

#include <string>

#include "platform/api.h"

class CBrenvolBinding {
 public:
  typedef int (*BrenvolProc)(const char* text, int length, char* out, int outSize, const char* tableFile);

  CBrenvolBinding() = default;
  ~CBrenvolBinding() { Free(); }
  CBrenvolBinding(const CBrenvolBinding&) = delete;
  CBrenvolBinding& operator=(const CBrenvolBinding&) = delete;

  int IsLoaded() const { return module_ != nullptr; }

  // The manager's slots carry no destination size, so they keep to the room
  // their contract promises: four bytes per source byte and one towards ISCII
  // (a word's ISCII may be longer than its spelling: "xstrI" is six bytes),
  // and four bytes per source byte, two per converted run and one towards
  // 7-bit ISCII. A marked word whose ISCII does not fit stays as it was
  // written; a run whose 7-bit form does not fit is left out. Result 1 when every unit converted, 0 when
  // one did not, and when Brenvol or the direction's table file is missing
  // (then the output is empty: there is no fallback conversion). Nothing
  // happens for a null or empty source (result 0 and 1).
  int SEVENBITISCII2ISCII(const char* src, char* dst);
  int ISCII2SEVENBITISCII(const char* src, char* dst);

  // Releases the library when it was loaded.
  void Free();

 private:
  // Loads Brenvol on first use; true when its export is at hand.
  bool Bind();
  // True when Brenvol makes an engine of the table file.
  bool HasTable(const std::string& table);

  HMODULE module_ = nullptr;
  BrenvolProc brenvol_ = nullptr;
};
