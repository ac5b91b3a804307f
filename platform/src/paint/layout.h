// Geometry the painter and the window back end share: where the rows of a
// list box and the groups and items of a list bar lie.
#pragma once

#include "platform/forms/controls.h"
#include "platform/paint/paint.h"

namespace platform::paint {

// The height of one row of a list box in pixels.
int ListRowHeight(const forms::Control& list);
// The entry of a list box under a point relative to its top-left, or -1.
int ListRowAt(const forms::ListBox& list, int y);
// A list bar: the group header or item under a point relative to its
// top-left. Returns false when there is none; item is -1 for a header.
bool ListBarHit(forms::ListBar& bar, int x, int y, int& group, int& item);

}  // namespace platform::paint
