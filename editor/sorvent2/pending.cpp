// Until the platform's menus and printing are in.
#include "halv_ocx_view.h"
void CHalvOcxView::ShowContextMenu(int, int) {}
void CHalvOcxView::PrintAll() {}
