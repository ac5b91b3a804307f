// pelbrand.so: the language controls and their property pages.
#include "editor/halv_lsm_stub.h"
#include "pelbrand_module.h"

void pelbrand::FreeText(BSTR* text) { FreeBSTR(text); }
