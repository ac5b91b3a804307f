// This build has no painter (cairo, gdk-pixbuf or fontconfig was missing at
// configure time): nothing is drawn, screenshots fail.
#include "paint/layout.h"

namespace platform::paint {
bool Available() { return false; }
Image PaintScreen() { return {}; }
bool SavePng(const Image&, const std::string&) { return false; }
bool Screenshot(const std::string&) { return false; }
Rect ScreenRect(const forms::Form&) { return {}; }
Rect ScreenRect(const forms::Control&) { return {}; }
forms::Control* ControlAt(int, int) { return nullptr; }
uint32_t ToRgb(forms::OLE_COLOR c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
std::string FontFile(const std::string&, bool) { return {}; }
Image DecodePicture(const forms::Picture&) { return {}; }
}  // namespace platform::paint
