// The pictures of the lesson menus in Gra/Pi: the backgrounds of the three
// course menus, the special-character menus and the keypad menu, and the
// icons of their entries.
#pragma once

#include "style.h"
#include "text.h"

namespace artwork {

void WriteMenuPictures(Output& out, TextPainter& text);

}  // namespace artwork
