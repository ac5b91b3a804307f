// Sorvent2: the editor control. The view and its parts are in sorvent2core;
// this module is what hosts load.
#include "halv_il_edit.h"
