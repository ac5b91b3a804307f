// Geometry the painter and the window back end share: where the rows of a
// list box and the groups and items of a list bar lie.
#pragma once

#include "platform/forms/controls.h"
#include "platform/paint/paint.h"

namespace platform::paint {

// The height of one row of a list box in pixels.
int ListRowHeight(const forms::Control& list);
// The entry of a list box under a point relative to its top-left, or -1.
int ListRowAt(forms::ListBox& list, int x, int y);
// The scroll bar of a list box whose entries do not all fit: what a click at
// a point relative to the list's top-left does to its TopIndex (-1 or +1 a
// line for the arrows, -rows or +rows a page on the track), 0 off the bar or
// when the list has no bar.
int ListScrollAt(forms::ListBox& list, int x, int y);
// A scroll bar control: which way a click at a point relative to its
// top-left moves it, -1 toward Min (its upper arrow, or the track above the
// thumb), +1 toward Max, as it is drawn.
int ScrollBarStepAt(const forms::VScrollBar& bar, int x, int y);
// Scrolls a list box by a number of entries, no further than its ends.
void ScrollList(forms::ListBox& list, int delta);
// A list bar: the group header or item under a point relative to its
// top-left. Returns false when there is none; item is -1 for a header.
bool ListBarHit(forms::ListBar& bar, int x, int y, int& group, int& item);

}  // namespace platform::paint
