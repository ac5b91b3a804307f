#include "brenvol_binding.h"

#include "platform/module.h"

void CBrenvolBinding::SEVENBITISCII2ISCII(const char* src, char* dst) {
  if (src && *src && dst) dst[0] = '\0';
}

void CBrenvolBinding::ISCII2SEVENBITISCII(const char* src, char* dst) {
  if (src && *src && dst) dst[0] = '\0';
}

void CBrenvolBinding::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}
