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
// The parts of a scroll bar control, as it is drawn.
enum class ScrollBarPart { UpArrow, UpTrack, Thumb, DownTrack, DownArrow };
// The part under a point relative to the bar's top-left.
ScrollBarPart ScrollBarPartAt(const forms::VScrollBar& bar, int x, int y);
// The top of the thumb, relative to the bar's top, and the value a thumb
// dragged to a top shows.
int ScrollBarThumbTop(const forms::VScrollBar& bar);
int ScrollBarValueAt(const forms::VScrollBar& bar, int thumbTop);
// The character position of a text box nearest a point relative to its
// top-left, as its text is drawn (laid out and scrolled).
int TextPositionAt(const forms::TextControl& box, int x, int y);
// Where a point relative to a list box's top-left lies below the top of
// its bar's thumb, or -1 when it is not on the thumb (or there is no bar).
int ListThumbAt(forms::ListBox& list, int x, int y);
// Scrolls a list box as far as its thumb dragged to a top (relative to the
// list's top) shows, no further than its ends.
void DragListThumb(forms::ListBox& list, int thumbTop);
// Scrolls a list box by a number of entries, no further than its ends.
void ScrollList(forms::ListBox& list, int delta);
// A list bar: the group header or item under a point relative to its
// top-left. Returns false when there is none; item is -1 for a header.
bool ListBarHit(forms::ListBar& bar, int x, int y, int& group, int& item);

}  // namespace platform::paint
