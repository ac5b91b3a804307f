// Halvik's exports: the text object's factory and destroyer, and the empty
// class, function and variable every build of the library has carried.
#include <new>

#include "halv_text_impl.h"

extern "C" {

VORPEL_EXPORT CHalvText* GetHalvText() { return new (std::nothrow) HalvText; }

VORPEL_EXPORT void FreeHalvText(CHalvText* text) { delete static_cast<HalvText*>(text); }

VORPEL_EXPORT int nHalvik = 0;

VORPEL_EXPORT int fnHalvik() { return 42; }
}

class VORPEL_EXPORT CHalvik {
 public:
  CHalvik();
};

CHalvik::CHalvik() = default;
