// The painter of the form toolkit: draws the shown forms and their controls
// into an image (cairo over an image surface), headless. Twips become pixels
// at 15 per pixel. A window back end shows the same image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace platform::forms {
class TextControl;
}

namespace platform::paint {

// Whether this build has the painter (cairo, gdk-pixbuf, fontconfig).
PLATFORM_API bool Available();

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// A painted screen: pixels as 0xAARRGGBB, row by row.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The screen in pixels: the toolkit's screen size.
PLATFORM_API int ScreenPixelsX();
PLATFORM_API int ScreenPixelsY();

// Paints every shown form (in load order, the active one on top) on a black
// screen, with the tool tip that shows now. A scale other than 1 draws the
// same screen larger or smaller (text and lines drawn at that size, pictures
// scaled); the image is the screen's pixel size times the scale.
PLATFORM_API Image PaintScreen(double scale = 1.0);
// The same into an image that is painted again and again (a window's frames):
// its buffer is reused when the size stays.
PLATFORM_API void PaintScreenInto(Image& image, double scale = 1.0);
// A text box painted alone as it paints on the screen, every line of its
// text laid out at its width (none scrolled out of sight): what each
// character's place shows, for checks of the marks drawn there. cells[i]:
// where character i lies in the image, its cell as high as its line and as
// wide as its advance and its ink.
struct WholeText {
  Image image;
  std::vector<Rect> cells;
};
PLATFORM_API WholeText PaintWholeText(const forms::TextControl& box);
// Another facility's windows drawn over the forms (the platform's own windows,
// wnd.h): called at the end of PaintScreen with the painted screen and its
// scale.
using ScreenLayer = void (*)(Image& screen, double scale);
PLATFORM_API void SetScreenLayer(ScreenLayer layer);
// Writes an image to a PNG file; false when it cannot be written.
PLATFORM_API bool SavePng(const Image& image, const std::string& path);

// Where a form and a control lie on the screen, in pixels.
PLATFORM_API Rect ScreenRect(const forms::Form& form);
PLATFORM_API Rect ScreenRect(const forms::Control& control);
// The topmost shown control of the active form under a screen point, or null.
PLATFORM_API forms::Control* ControlAt(int x, int y);

// An OLE colour (system colours included) as 0xRRGGBB.
PLATFORM_API uint32_t ToRgb(forms::OLE_COLOR color);
// The font file the painter draws a face with: registered fonts (the
// AddFontResourceA table) under their family names, the old Windows faces
// mapped to metric-compatible free ones.
PLATFORM_API std::string FontFile(const std::string& face, bool bold = false);

// A decoded picture (GIF, JPEG, BMP, ICO, CUR) as 0xAARRGGBB pixels, not
// premultiplied; empty when the bytes are not a picture. A picture that passed
// the check at loading and still cannot be decoded is told once by name, as
// a failed check is (while a screen is painted, after the painting).
PLATFORM_API Image DecodePicture(const forms::Picture& picture);

// What the painter holds of the pictures it drew (each decoded, and made at
// the size its place shows it on the device), bounded in bytes together: the
// least recently drawn is let go first, and a picture larger than its place
// is held only as large as the place shows it. The bound is far above what
// the largest screen shows at the largest scale a window is drawn at.
constexpr size_t kDefaultPictureBytesBound = size_t{256} << 20;
PLATFORM_API size_t PictureBytesHeld();
PLATFORM_API size_t PictureBytesBound();
PLATFORM_API void SetPictureBytesBound(size_t bytes);

// The height in pixels that a label of the font needs for the text, wrapped
// at its blanks to the width in pixels (lines ended by CR LF break too).
PLATFORM_API int TextHeight(const std::string& face, float size, bool bold, const std::string& text, int widthPx);

// A text that a control draws partly outside the part of the screen that
// shows it: its drawn ink (rounded out to whole pixels) against that part.
// Or a text, or a grid's cell (text "cell ROW,COLUMN"), that another
// control, painted after it, lies over: that control's area in shown, and
// the control in over.
struct CutText {
  const forms::Control* control = nullptr;
  std::string text;  // the line, UTF-8
  Rect shown, ink;
  const forms::Control* over = nullptr;
};
// The texts of the current screen that are cut or covered, found by painting
// it.
PLATFORM_API std::vector<CutText> CutTexts();
// The current screen to a PNG file. With cut, the texts that screen cuts or
// covers (as CutTexts) are found in the same painting.
PLATFORM_API bool Screenshot(const std::string& path, std::vector<CutText>* cut = nullptr);

// Where the tool tip of ToolTipControl lies on the screen, in pixels; empty
// when none shows.
PLATFORM_API Rect ToolTipRect();
// Where the notice of the text box that refused a key lies (NoteControl),
// in pixels; empty when none shows.
PLATFORM_API Rect NoteRect();

}  // namespace platform::paint
