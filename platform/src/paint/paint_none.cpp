// This build has no painter (cairo, gdk-pixbuf or fontconfig was missing at
// configure time): nothing is drawn, screenshots fail.
#include <algorithm>

#include "paint/layout.h"

namespace platform::paint {
bool Available() { return false; }
Image PaintScreen(double) { return {}; }
void PaintScreenInto(Image& image, double) { image = {}; }
WholeText PaintWholeText(const forms::TextControl&) { return {}; }
// The screen size is still real without a painter: twips divided by twips per pixel, with any
// fraction cut off.
int ScreenPixelsX() { return forms::ScreenWidth() / forms::kTwipsPerPixel; }
int ScreenPixelsY() { return forms::ScreenHeight() / forms::kTwipsPerPixel; }
// Estimates the height by counting bytes, taking 0.6 of the font size as the width of one. With
// size 10 and widthPx 100, perLine is 16, so 40 bytes need (40 + 15) / 16 = 3 lines of 15 pixels,
// 45 in all.
int TextHeight(const std::string&, float size, bool, const std::string& text, int widthPx) {
  // Without fonts: a line per half an em of width per character.
  int perLine = std::max(1, static_cast<int>(widthPx / (size * 0.6f)));
  // The inner max gives empty text the height of one line. The division rounds up, so a partly
  // filled last line counts in full.
  return static_cast<int>(size * 1.5f) * std::max<int>(1, (static_cast<int>(text.size()) + perLine - 1) / perLine);
}
Rect ToolTipRect() { return {}; }
Rect NoteRect() { return {}; }
std::vector<CutText> CutTexts() { return {}; }
int ListRowAt(forms::ListBox&, int, int) { return -1; }
int ListScrollAt(forms::ListBox&, int, int) { return 0; }
ScrollBarPart ScrollBarPartAt(const forms::VScrollBar&, int, int) { return ScrollBarPart::Thumb; }
int ScrollBarThumbTop(const forms::VScrollBar&) { return 0; }
// Answers the value the bar already has, so a caller that stores the result moves nothing.
int ScrollBarValueAt(const forms::VScrollBar& bar, int) { return bar.Value(); }
int TextPositionAt(const forms::TextControl& box, int, int) { return box.SelStart(); }
void ScrollList(forms::ListBox&, int) {}
int ListThumbAt(forms::ListBox&, int, int) { return -1; }
void DragListThumb(forms::ListBox&, int) {}
void SetScreenLayer(ScreenLayer) {}
bool SavePng(const Image&, const std::string&) { return false; }
bool Screenshot(const std::string&, std::vector<CutText>*) { return false; }
Rect ScreenRect(const forms::Form&) { return {}; }
Rect ScreenRect(const forms::Control&) { return {}; }
forms::Control* ControlAt(int, int) { return nullptr; }
// Swaps the red and blue bytes and drops the top one: 0x112233 becomes 0x332211.
uint32_t ToRgb(forms::OLE_COLOR c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
std::string FontFile(const std::string&, bool) { return {}; }
Image DecodePicture(const forms::Picture&) { return {}; }
size_t PictureBytesHeld() { return 0; }
size_t PictureBytesBound() { return kDefaultPictureBytesBound; }
void SetPictureBytesBound(size_t) {}
}  // namespace platform::paint
