// The export FreeBSTR, kept apart from the C++ helper of the same name.
#include "pelbrand_module.h"

extern "C" VORPEL_EXPORT void FreeBSTR(BSTR* text) { pelbrand::FreeText(text); }
