#include "halv_text_impl.h"

// Bound to the import and export manager once its interface is in place.
CHalvImportExportManagerStub* CreateEngineStub(HalvText*) { return nullptr; }
void EngineStubDeleter::operator()(CHalvImportExportManagerStub*) const {}
