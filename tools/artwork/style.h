// The tutor's one drawing style, shared by every picture the tool draws: the
// palette, the paper behind the screens, cards, decoration, the round picture
// buttons, and how a drawing becomes a GIF or a file of the program folder.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing.h"
#include "picture_files.h"

namespace artwork {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The palette: calm blue-green paper, deep teal ink, one warm accent.
constexpr uint32_t kPaperTop = 0xEEF5F6;
constexpr uint32_t kPaperBottom = 0xD6E7EB;
constexpr uint32_t kInk = 0x1F4F57;
constexpr uint32_t kSoftInk = 0x4D6A73;
constexpr uint32_t kTeal = 0x2F7F86;
constexpr uint32_t kAccent = 0xE3963E;
constexpr uint32_t kLine = 0xB4CBD1;
// The typing boxes' colour, RGB(255, 231, 179), which the screens give their
// text boxes; pictures that frame them use it too.
constexpr uint32_t kBoxColour = 0xFFE7B3;
// The main screen keeps its top band one flat colour, so the Close button's
// bitmap, which has no transparency, can carry the same colour round its disc.
constexpr uint32_t kMainTop = 0xE9F3F5;

class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() { return cr_; }
  Image Take() { return ToImage(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The screens' paper: a soft vertical gradient from `top` at from_y.
void Paper(cairo_t* cr, double from_y = 0, uint32_t top = kPaperTop);
void Circle(cairo_t* cr, double x, double y, double r, uint32_t rgb, double alpha);
// A light card with a soft shadow, for text the program draws in black.
void Card(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.9);
// A row of blank keycaps, those at the tinted indexes in the home-key tint.
void KeycapRow(cairo_t* cr, double x, double y, int count, double size, const std::vector<int>& tinted);
// A stylised keyboard with no labels, for decoration.
void BlankKeyboard(cairo_t* cr, double x, double y, double unit);
// The short accent bar under a heading.
void AccentBar(cairo_t* cr, double x, double y, double w);

// Paints a picture of ours with its top-left corner at (x, y).
void PaintImage(cairo_t* cr, const Image& image, double x, double y);

// ---- Buttons -----------------------------------------------------------------

enum class Symbol { Next, Back, Tick, Cross };

// A round 28 x 28 button; lit, it is brighter and wears a warm halo. With a
// background colour the corners carry it (for formats without transparency).
Image DrawButton(Symbol symbol, uint32_t light, uint32_t dark, bool lit, const uint32_t* background);

// The button kinds the screens use, by the first part of their file names.
struct ButtonKind {
  const char* name;
  Symbol symbol;
  uint32_t light, dark;
};
extern const ButtonKind kNextButton, kBackButton, kCancelButton, kOkButton;

// ---- Files -------------------------------------------------------------------

// A GIF has one transparent colour and no partial alpha: edge pixels are laid
// on the background they will sit on, faint ones dropped.
Image ForGif(const Image& image, uint32_t background = kPaperTop);

// Writes the program folder's pictures, sounds and documents. Every file goes
// through a temporary file and a rename; the first failure is kept and later
// writes are skipped, so one check at the end tells whether all went well.
class Output {
 public:
  explicit Output(std::string program_folder) : root_(std::move(program_folder)) {}
  // name is relative to the program folder, folders separated by '/'.
  void Bytes(const std::string& name, const std::string& bytes);
  void Gif(const std::string& name, const Image& image);
  void Bmp(const std::string& name, const Image& image);
  void Jpeg(const std::string& name, const Image& image, int quality = 92);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(const std::string& error) {
    if (error_.empty()) error_ = error;
  }

 private:
  std::string root_;
  std::string error_;
};

}  // namespace artwork
