// Text for the pictures: fonts found through fontconfig, shaped with HarfBuzz
// (Devanagari needs its reordering and conjuncts) and drawn as cairo glyphs.
#pragma once

#include <cairo.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace artwork {

enum class Weight { Regular, Bold };

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Finds the Latin face (Liberation Sans, else DejaVu Sans) and Noto Sans
  // Devanagari; false with a message when one is missing.
  bool Load(std::string* error);

  // Text with any Devanagari letter goes to the Devanagari face, the rest to the
  // Latin one; a text the first face lacks a glyph for tries the other.
  double Width(Weight weight, double size, const std::string& utf8);
  // Draws from x at the baseline with the context's current source.
  void Draw(cairo_t* cr, Weight weight, double size, double x, double baseline, const std::string& utf8);
  void DrawCentred(cairo_t* cr, Weight weight, double size, double centre_x, double baseline,
                   const std::string& utf8);
  // Splits at blanks into lines no wider than width (a longer word stands alone).
  std::vector<std::string> Wrap(Weight weight, double size, const std::string& utf8, double width);

  // The display font file whose 8-bit codes Codes* draw (HINtarv0); false with
  // a message when it cannot be read.
  bool LoadDisplayFont(const std::string& path, std::string* error);
  // Text in the display font's code, one byte a glyph, drawn as the tutor's
  // screens draw it: each code's glyph at the advance of the one before.
  double CodesWidth(double size, const std::string& codes);
  void DrawCodes(cairo_t* cr, double size, double x, double baseline, const std::string& codes);

 private:
  struct Face;
  struct Shaped;
  Shaped Shape(Weight weight, double size, const std::string& utf8);
  Shaped ShapeWith(Face* face, double size, const std::string& utf8);
  void DrawShaped(cairo_t* cr, Shaped shaped, double size, double x, double baseline);
  std::vector<std::pair<bool, std::string>> CodeRuns(const std::string& codes);
  static std::unique_ptr<Face> OpenFace(const std::string& file, int index, std::string* error);
  std::vector<std::unique_ptr<Face>> faces_;  // Latin regular, bold; Devanagari regular, bold
  std::unique_ptr<Face> display_;
};

}  // namespace artwork
