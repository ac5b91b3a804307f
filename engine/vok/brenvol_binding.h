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

  // The manager's slots carry no destination size, so they honour the room
  // their contract promises: the source length + 1 towards ISCII (what the
  // editor gives) and four bytes per source byte + 1 towards 7-bit ISCII.
  // Nothing happens for a null or empty source.
  void SEVENBITISCII2ISCII(const char* src, char* dst);
  void ISCII2SEVENBITISCII(const char* src, char* dst);

  // The walks with an explicit capacity. The output is zero-terminated and
  // holds whole units only (a converted word, a copied word or a separator):
  // the first unit that does not fit ends it. Result 1 when the whole text
  // converted and fitted, 0 otherwise. Without Brenvol or the direction's
  // table file the output is empty: there is no fallback conversion.
  int SevenBitToIscii(const char* src, char* dst, int dstSize);
  int IsciiToSevenBit(const char* src, char* dst, int dstSize);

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
