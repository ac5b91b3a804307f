#include "text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <sstream>

namespace artwork {

struct TextPainter::Face {
  std::string file;
  cairo_font_face_t* cairo = nullptr;
  hb_font_t* hb = nullptr;

  ~Face() {
    if (hb) hb_font_destroy(hb);
    if (cairo) cairo_font_face_destroy(cairo);
  }
};

struct TextPainter::Shaped {
  Face* face = nullptr;
  std::vector<cairo_glyph_t> glyphs;  // from x 0 at baseline 0
  double width = 0;
  bool missing = false;  // a character the face has no glyph for
};

namespace {

// The file of the family's face, or "" when fontconfig substitutes another family.
std::string FindFont(const char* family, bool bold, int* index) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  std::string file;
  FcChar8* got_family = nullptr;
  FcChar8* got_file = nullptr;
  if (m && FcPatternGetString(m, FC_FAMILY, 0, &got_family) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(got_family)) == family &&
      FcPatternGetString(m, FC_FILE, 0, &got_file) == FcResultMatch) {
    file = reinterpret_cast<const char*>(got_file);
    if (FcPatternGetInteger(m, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  if (m) FcPatternDestroy(m);
  return file;
}

bool HasDevanagari(const std::string& utf8) {
  // U+0900..U+097F is E0 A4 80 .. E0 A5 BF in UTF-8.
  for (size_t i = 0; i + 1 < utf8.size(); ++i)
    if (static_cast<unsigned char>(utf8[i]) == 0xE0 &&
        (static_cast<unsigned char>(utf8[i + 1]) == 0xA4 || static_cast<unsigned char>(utf8[i + 1]) == 0xA5))
      return true;
  return false;
}

}  // namespace

TextPainter::TextPainter() = default;

TextPainter::~TextPainter() {
  faces_.clear();
  display_.reset();
  // Leave no cached fonts behind for the leak checker.
  cairo_debug_reset_static_data();
  FcFini();
}

std::unique_ptr<TextPainter::Face> TextPainter::OpenFace(const std::string& file, int index, std::string* error) {
  auto face = std::make_unique<Face>();
  face->file = file;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
  FcPatternAddInteger(p, FC_INDEX, index);
  face->cairo = cairo_ft_font_face_create_for_pattern(p);
  FcPatternDestroy(p);
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* hb_face = hb_face_create(blob, static_cast<unsigned>(index));
  face->hb = hb_font_create(hb_face);
  hb_face_destroy(hb_face);
  hb_blob_destroy(blob);
  if (cairo_font_face_status(face->cairo) != CAIRO_STATUS_SUCCESS ||
      hb_face_get_glyph_count(hb_font_get_face(face->hb)) == 0) {
    *error = "cannot read the font " + file;
    return nullptr;
  }
  return face;
}

bool TextPainter::Load(std::string* error) {
  if (!FcInit()) {
    *error = "fontconfig cannot start";
    return false;
  }
  struct Want {
    std::vector<const char*> families;
    bool bold;
  } const wants[] = {{{"Liberation Sans", "DejaVu Sans"}, false},
                     {{"Liberation Sans", "DejaVu Sans"}, true},
                     {{"Noto Sans Devanagari"}, false},
                     {{"Noto Sans Devanagari"}, true}};
  faces_.clear();
  for (const Want& want : wants) {
    std::string file;
    int index = 0;
    for (const char* family : want.families) {
      file = FindFont(family, want.bold, &index);
      if (!file.empty()) break;
    }
    if (file.empty()) {
      *error = std::string("font not found: ") + want.families[0] + (want.bold ? " Bold" : "");
      return false;
    }
    auto face = OpenFace(file, index, error);
    if (!face) return false;
    faces_.push_back(std::move(face));
  }
  return true;
}

bool TextPainter::LoadDisplayFont(const std::string& path, std::string* error) {
  display_ = OpenFace(path, 0, error);
  return display_ != nullptr;
}

TextPainter::Shaped TextPainter::ShapeWith(Face* face, double size, const std::string& utf8) {
  Shaped shaped{face, {}, 0};
  const int scale = static_cast<int>(size * 64);
  hb_font_set_scale(face->hb, scale, scale);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face->hb, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  double x = 0, y = 0;
  for (unsigned i = 0; i < count; ++i) {
    shaped.missing = shaped.missing || info[i].codepoint == 0;
    shaped.glyphs.push_back({info[i].codepoint, x + pos[i].x_offset / 64.0, y - pos[i].y_offset / 64.0});
    x += pos[i].x_advance / 64.0;
    y -= pos[i].y_advance / 64.0;
  }
  shaped.width = x;
  hb_buffer_destroy(buffer);
  return shaped;
}

TextPainter::Shaped TextPainter::Shape(Weight weight, double size, const std::string& utf8) {
  Shaped shaped;
  if (faces_.size() != 4) return shaped;
  const size_t bold = weight == Weight::Bold ? 1 : 0;
  const size_t first = HasDevanagari(utf8) ? 2 : 0;
  for (size_t attempt = 0; attempt < 2; ++attempt) {
    shaped = ShapeWith(faces_[(attempt == 0 ? first : 2 - first) + bold].get(), size, utf8);
    if (!shaped.missing) break;
  }
  return shaped;
}

double TextPainter::Width(Weight weight, double size, const std::string& utf8) {
  return Shape(weight, size, utf8).width;
}

void TextPainter::DrawShaped(cairo_t* cr, Shaped shaped, double size, double x, double baseline) {
  if (!shaped.face || shaped.glyphs.empty()) return;
  for (cairo_glyph_t& g : shaped.glyphs) {
    g.x += x;
    g.y += baseline;
  }
  cairo_save(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  // HarfBuzz placed the glyphs at unhinted advances; hinting would move them.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_font_face(cr, shaped.face->cairo);
  cairo_set_font_size(cr, size);
  cairo_show_glyphs(cr, shaped.glyphs.data(), static_cast<int>(shaped.glyphs.size()));
  cairo_restore(cr);
}

void TextPainter::Draw(cairo_t* cr, Weight weight, double size, double x, double baseline, const std::string& utf8) {
  DrawShaped(cr, Shape(weight, size, utf8), size, x, baseline);
}

void TextPainter::DrawCentred(cairo_t* cr, Weight weight, double size, double centre_x, double baseline,
                              const std::string& utf8) {
  Draw(cr, weight, size, centre_x - Width(weight, size, utf8) / 2, baseline, utf8);
}

namespace {

// A display code b is the font's character U+F000 + b, as a symbol font maps it.
std::string CodePoints(const std::string& codes) {
  std::string utf8;
  for (char c : codes) {
    const unsigned u = 0xF000 + static_cast<unsigned char>(c);
    utf8 += static_cast<char>(0xE0 | (u >> 12));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  }
  return utf8;
}

}  // namespace

// Runs of codes that the display font draws, and runs it has no glyph for,
// which a legacy 8-bit font would leave to the system's face: the Latin one.
std::vector<std::pair<bool, std::string>> TextPainter::CodeRuns(const std::string& codes) {
  std::vector<std::pair<bool, std::string>> runs;
  for (char c : codes) {
    hb_codepoint_t glyph = 0;
    const bool drawn = display_ && hb_font_get_nominal_glyph(display_->hb, 0xF000 + static_cast<unsigned char>(c), &glyph);
    if (runs.empty() || runs.back().first != drawn) runs.push_back({drawn, ""});
    runs.back().second += c;
  }
  return runs;
}

double TextPainter::CodesWidth(double size, const std::string& codes) {
  double width = 0;
  for (const auto& [drawn, run] : CodeRuns(codes))
    width += drawn ? ShapeWith(display_.get(), size, CodePoints(run)).width : Width(Weight::Regular, size, run);
  return width;
}

void TextPainter::DrawCodes(cairo_t* cr, double size, double x, double baseline, const std::string& codes) {
  for (const auto& [drawn, run] : CodeRuns(codes)) {
    Shaped shaped = drawn ? ShapeWith(display_.get(), size, CodePoints(run)) : Shape(Weight::Regular, size, run);
    const double width = shaped.width;
    DrawShaped(cr, std::move(shaped), size, x, baseline);
    x += width;
  }
}

std::vector<std::string> TextPainter::Wrap(Weight weight, double size, const std::string& utf8, double width) {
  std::vector<std::string> lines;
  std::istringstream words(utf8);
  std::string word, line;
  while (words >> word) {
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && Width(weight, size, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace artwork
