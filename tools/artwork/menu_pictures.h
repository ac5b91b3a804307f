// The pictures of the lesson menus in Gra/Pi: the backgrounds of the three
// course menus, the special-character menus and the keypad menu, and the
// icons of their entries.
#pragma once

#include "style.h"
#include "text.h"

namespace artwork {

void WriteMenuPictures(Output& out, TextPainter& text);

// A one-image Windows icon (ICO, 32-bit pixels and an AND mask). Empty for a
// bad image or a side over 256.
std::string EncodeIco(const Image& image);

}  // namespace artwork
