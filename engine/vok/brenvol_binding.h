// The manager's binding of the rule-table converter Brenvol ("qel/BRENVOL.DLL"
// beside vok) for 7-bit ISCII. The conversions are not in place yet: each
// leaves an empty output.
#pragma once

#include "platform/api.h"

class CBrenvolBinding {
 public:
  CBrenvolBinding() = default;
  ~CBrenvolBinding() { Free(); }
  CBrenvolBinding(const CBrenvolBinding&) = delete;
  CBrenvolBinding& operator=(const CBrenvolBinding&) = delete;

  int IsLoaded() const { return module_ != nullptr; }
  void SEVENBITISCII2ISCII(const char* src, char* dst);
  void ISCII2SEVENBITISCII(const char* src, char* dst);
  // Releases the library when it was loaded.
  void Free();

 private:
  HMODULE module_ = nullptr;
};
