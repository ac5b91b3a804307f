// Fonts realised for a device context, their metrics, and text output.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "gdi/gdi_internal.h"
#include "paint/fonts.h"
#include "platform/codepage.h"
#include "platform/errors.h"

namespace platform::gdi {
namespace {

// Guards the list returned by Drawn(). Take it before each read or write of that list, as DrawRun,
// TextOutA and FacesDrawn do.
std::mutex& DrawnLock() {
  static std::mutex m;
  return m;
}
// One face name is appended per run, in drawing order and with duplicates kept. The vector is
// created on first use and never deleted, so it can still be used while other statics are being
// destroyed.
std::vector<std::string>& Drawn() {
  static auto* v = new std::vector<std::string>;
  return *v;
}

// A font at one device size: metrics in device pixels.
struct Realized {
  cairo_scaled_font_t* font = nullptr;
  // Both tables are indexed by the byte value, so a char must go through unsigned char first.
  // Glyph index 0 means the font has no glyph for that byte.
  unsigned long glyph[256] = {};
  int advance[256] = {};
  int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0, aveWidth = 0, maxWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false;
  std::string face;
  int Height() const { return ascent + descent; }
};

// Built once on the first call and then shared by every scaled font made here, so measured
// advances and drawn glyphs use the same hinting and anti-aliasing settings.
cairo_font_options_t* ImageOptions() {
  // The options an image surface gives its text: the same as the painter's.
  static cairo_font_options_t* o = [] {
    cairo_font_options_t* opts = cairo_font_options_create();
    // The one-pixel surface exists only to be asked for its options. They are copied into opts, so
    // the surface can go at once.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_surface_get_font_options(s, opts);
    cairo_surface_destroy(s);
    return opts;
  }();
  return o;
}

// With an identity CTM, size is the em in device pixels, and the extents read from the result are
// pixels too.
cairo_scaled_font_t* Scaled(cairo_font_face_t* face, double size) {
  cairo_matrix_t m, ctm;
  cairo_matrix_init_scale(&m, size, size);
  cairo_matrix_init_identity(&ctm);
  return cairo_scaled_font_create(face, &m, &ctm, ImageOptions());
}

// Ascent and descent as GDI gives them: from the OS/2 table's Windows
// metrics, else the horizontal header, per em.
void DesignMetrics(cairo_scaled_font_t* sf, double* ascent, double* descent) {
  *ascent = 0.8;
  *descent = 0.2;
  // A null face leaves the 0.8 and 0.2 defaults in place and needs no unlock. Past this point the
  // lock must be matched by the unlock at the end.
  FT_Face face = cairo_ft_scaled_font_lock_face(sf);
  if (!face) return;
  double em = face->units_per_EM ? face->units_per_EM : 1000;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The results are fractions of the em: 1854 units in a font of 2048 units per em give an ascent
  // of about 0.905. FreeType's descender is normally negative, so the fallback branch flips its
  // sign to give a positive depth.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent / em;
    *descent = os2->usWinDescent / em;
  } else if (face->ascender - face->descender > 0) {
    *ascent = face->ascender / em;
    *descent = -face->descender / em;
  }
  cairo_ft_scaled_font_unlock_face(sf);
}

// Turns a logical font into a cached pixel-size font. The em size is settled first because it is
// part of the cache key; metrics and glyph tables are worked out only on a miss. The cache owns
// the result, and callers must not delete it.
Realized* Realize(const LOGFONTA& lf, double scaleY) {
  double h = lf.lfHeight * std::fabs(scaleY);
  // Weights collapse to two: 600 and up is bold, anything lower is normal. The weight reported
  // later is therefore FW_BOLD or FW_NORMAL, not the number requested.
  bool bold = lf.lfWeight >= 600;
  bool italic = lf.lfItalic != 0;
  cairo_font_face_t* face = paint::FaceFor(lf.lfFaceName, bold, italic);
  // The em size in pixels: a negative height is the em, a positive one the cell.
  int em;
  if (h < 0) {
    em = static_cast<int>(std::lround(-h));
  } else {
    // The probe's size of 100 does not matter, since DesignMetrics returns ratios. Dividing the
    // cell by their sum gives the em: a 20 pixel cell with ratios 0.9 and 0.3 gives 20 / 1.2,
    // rounded to 17.
    cairo_scaled_font_t* probe = Scaled(face, 100);
    double a, d;
    DesignMetrics(probe, &a, &d);
    cairo_scaled_font_destroy(probe);
    // A height of zero asks for the default size, taken here as a 16 pixel cell.
    double cell = h > 0 ? h : 16;
    em = static_cast<int>(std::lround(cell / (a + d)));
  }
  // A tiny height under a small scale can round to 0, and a font of size 0 cannot be realised, so
  // the em is at least 1.
  em = std::clamp(em, 1, 2000);

  static std::mutex m;
  static auto* cache = new std::map<std::string, std::unique_ptr<Realized>>;
  // Everything that changes the stored entry has to be in this key, or two different requests
  // would share one font. The face pointer separates equal names that resolve to different cairo
  // faces.
  std::string key = std::string(lf.lfFaceName) + '|' + std::to_string(em) + (bold ? "b" : "") + (italic ? "i" : "") +
                    (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "") + '|' +
                    std::to_string(reinterpret_cast<uintptr_t>(face));
  // Requests whose face names differ only in case share one entry, which keeps the spelling of the
  // first request.
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  // Held until the new entry is stored, so two threads asking for the same font cannot both build
  // it.
  std::lock_guard<std::mutex> g(m);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second.get();

  auto r = std::make_unique<Realized>();
  r->font = Scaled(face, em);
  r->weight = bold ? FW_BOLD : FW_NORMAL;
  r->italic = italic;
  r->underline = lf.lfUnderline != 0;
  r->strikeOut = lf.lfStrikeOut != 0;
  r->face = lf.lfFaceName;
  double a, d;
  DesignMetrics(r->font, &a, &d);
  r->ascent = static_cast<int>(std::lround(a * em));
  r->descent = static_cast<int>(std::lround(d * em));
  // Keeps the cell at least as tall as the em, so internal leading is never negative. With an em
  // of 20, ascent 14 and descent 4, the ascent becomes 16 and the leading 0.
  if (r->Height() < em) r->ascent = em - r->descent;
  r->internalLeading = r->Height() - em;
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(r->font, &fe);
  // The leading is whatever cairo's line height has beyond the cell, or 0 when the cell is already
  // as tall.
  r->externalLeading = std::max(0, static_cast<int>(std::lround(fe.height)) - r->Height());
  // Glyphs of the bytes: the code page 1252 character, else the symbol-font
  // private code a glyph-code font also answers to.
  FT_Face ft = cairo_ft_scaled_font_lock_face(r->font);
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    char16_t u = 0;
    MultiByteToWideChar(1252, 0, &byte, 1, &u, 1);
    // If the conversion or the lookup yields nothing, the byte is tried at 0xF000 plus its value,
    // so 0x41 is looked up again as 0xF041. Without a FreeType face every index stays 0.
    unsigned long gi = ft ? FT_Get_Char_Index(ft, u) : 0;
    if (!gi && ft) gi = FT_Get_Char_Index(ft, 0xF000 + b);
    r->glyph[b] = gi;
  }
  // Released before the extents are measured, because cairo loads glyphs through the same face.
  if (ft) cairo_ft_scaled_font_unlock_face(r->font);
  for (int b = 0; b < 256; ++b) {
    cairo_glyph_t glyph{r->glyph[b], 0, 0};
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(r->font, &glyph, 1, &te);
    // Advances are rounded to whole pixels here once. Measuring and drawing both add up these
    // integers, so a measured width equals the drawn one.
    r->advance[b] = static_cast<int>(std::lround(te.x_advance));
    r->maxWidth = std::max(r->maxWidth, r->advance[b]);
  }
  // The width of 'x' stands for the average character width. ExpandTabs also derives its tab stops
  // from it.
  r->aveWidth = r->advance[static_cast<unsigned char>('x')];
  // Taken before the move empties r. The object stays at this address when the map grows, since
  // the map holds only a pointer to it.
  Realized* out = r.get();
  (*cache)[key] = std::move(r);
  return out;
}

// Resolves the DC's current font on each call, so a newly selected font or a changed vertical
// scale takes effect at once. A DC without a valid font handle gets the default GUI font.
Realized* RealizedOf(Dc* d) {
  auto* f = HandleAs<Font>(d->st.font);
  LOGFONTA lf = f ? f->lf : DefaultGuiFont();
  return Realize(lf, ScaleY(d));
}

// Converts a length, not a position: the absolute scale keeps it positive on a mirrored axis. At
// scale 2, 15 pixels become 7.5, which rounds to 8.
int ToLogicalX(Dc* d, double px) { return static_cast<int>(std::lround(px / std::fabs(ScaleX(d)))); }
int ToLogicalY(Dc* d, double px) { return static_cast<int>(std::lround(px / std::fabs(ScaleY(d)))); }

void SetTextColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A cairo context on the DC's target in device coordinates, clipped (and to
// an extra device rectangle when given). Text keeps its anti-aliasing.
cairo_t* TextCanvas(Dc* d, Target* t, const RECT* clipDevice) {
  // On success the caller owns the returned context and must destroy it. On failure there is
  // nothing to release.
  if (!TargetOf(d, t)) return nullptr;
  cairo_t* cr = cairo_create(t->surface);
  cairo_scale(cr, t->scale, t->scale);
  int n = cairo_region_num_rectangles(t->clip);
  // The rectangles are gathered into one path, so the clip is their union. An empty region leaves
  // an empty path, and then nothing can be drawn.
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(t->clip, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  // The order matters: the region's rectangles are in the target's coordinates, before the origin
  // shift, while clipDevice and all later drawing are in the DC's device coordinates, after it.
  cairo_translate(cr, t->ox, t->oy);
  if (clipDevice) {
    cairo_rectangle(cr, clipDevice->left, clipDevice->top, clipDevice->right - clipDevice->left,
                    clipDevice->bottom - clipDevice->top);
    // A second clip intersects with the first, so the extra rectangle can only narrow the drawable
    // area.
    cairo_clip(cr);
  }
  return cr;
}

// Draws bytes with their left top (or baseline) at a device point; advances
// in device pixels. Fills the cell behind them when opaque.
void DrawRun(Dc* d, Realized* f, int x, int y, const unsigned char* text, size_t n, const std::vector<int>& adv,
             bool opaque, const RECT* clipDevice, const std::vector<bool>* underlined = nullptr) {
  {
    // Recorded before the canvas is requested, so the face is listed even when there is no target
    // to draw on.
    std::lock_guard<std::mutex> g(DrawnLock());
    Drawn().push_back(f->face);
  }
  Target t;
  cairo_t* cr = TextCanvas(d, &t, clipDevice);
  if (!cr) return;
  int width = 0;
  // The sum can be negative when the caller's advances are. The fill below then starts at x +
  // width and uses the absolute width.
  for (size_t i = 0; i < n; ++i) width += adv[i];
  if (opaque) {
    // The save and restore confine the disabled anti-aliasing to the cell fill; the glyphs drawn
    // next need it on.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetTextColour(cr, d->st.bk);
    cairo_rectangle(cr, std::min(x, x + width), y, std::abs(width), f->Height());
    cairo_fill(cr);
    cairo_restore(cr);
  }
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(n);
  int pen = x;
  for (size_t i = 0; i < n; ++i) {
    // y is the top of the cell, while cairo places glyphs by their baseline, so the ascent is
    // added.
    glyphs.push_back({f->glyph[text[i]], static_cast<double>(pen), static_cast<double>(y + f->ascent)});
    pen += adv[i];
  }
  cairo_set_scaled_font(cr, f->font);
  SetTextColour(cr, d->st.text);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  // Underline and strike-out lines, one pixel or more by size.
  int thick = std::max(1, (f->Height() - f->internalLeading) / 14);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (f->underline) {
    cairo_rectangle(cr, x, y + f->ascent + std::max(1, f->descent / 2), width, thick);
    cairo_fill(cr);
  }
  if (f->strikeOut) {
    cairo_rectangle(cr, x, y + f->ascent - (f->ascent - f->internalLeading) / 3, width, thick);
    cairo_fill(cr);
  }
  // Marks single characters, such as the ones named by '&' in DrawTextA. The vector needs an entry
  // for each of the n bytes, and px advances over unmarked ones too, to stay level with the
  // glyphs.
  if (underlined) {
    int px = x;
    for (size_t i = 0; i < n; ++i) {
      if ((*underlined)[i]) cairo_rectangle(cr, px, y + f->ascent + 1, adv[i], thick);
      px += adv[i];
    }
    cairo_fill(cr);
  }
  cairo_destroy(cr);
}

std::vector<int> TextAdvances(Realized* f, const unsigned char* text, size_t n) {
  std::vector<int> adv(n);
  for (size_t i = 0; i < n; ++i) adv[i] = f->advance[text[i]];
  return adv;
}

// Adds the same table entries as TextAdvances. Iterating as unsigned char keeps bytes above 127
// from becoming negative indexes.
int Width(Realized* f, const std::string& s) {
  int w = 0;
  for (unsigned char c : s) w += f->advance[c];
  return w;
}

// The device point where text whose run is w pixels wide starts, by the
// DC's alignment; updates the current position with TA_UPDATECP.
POINT PlaceText(Dc* d, Realized* f, int x, int y, int w) {
  UINT a = d->st.align;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts from the DC's current
  // position.
  POINT p = (a & TA_UPDATECP) ? ToDevice(d, d->st.pos.x, d->st.pos.y) : ToDevice(d, x, y);
  int left = p.x;
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared as a whole and tested first;
  // otherwise centred text would be treated as right-aligned.
  if ((a & TA_CENTER) == TA_CENTER)
    left = p.x - w / 2;
  else if (a & TA_RIGHT)
    left = p.x - w;
  int top = p.y;
  // TA_BASELINE likewise contains the TA_BOTTOM bit, hence the full comparison before the
  // single-bit test.
  if ((a & TA_BASELINE) == TA_BASELINE)
    top = p.y - f->ascent;
  else if (a & TA_BOTTOM)
    top = p.y - f->Height();
  if (a & TA_UPDATECP) {
    // With p.x at 100 and a run of 30, the position moves to 130 for left alignment and 70 for
    // right, and stays at 100 for centred text. The y stored is the reference point's, not the top
    // of the cell, so the next run lines up.
    int nx = (a & TA_CENTER) == TA_CENTER ? p.x : (a & TA_RIGHT) ? left : left + w;
    d->st.pos = ToLogical(d, nx, p.y);
  }
  return {left, top};
}

// Sorts the corners after conversion, since a flipped axis would otherwise swap left with right or
// top with bottom.
RECT DeviceRectOf(Dc* d, const RECT& r) {
  POINT a = ToDevice(d, r.left, r.top), b = ToDevice(d, r.right, r.bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace
}  // namespace platform::gdi

namespace platform {
// Returns a copy made while the lock is held, so the caller can read it while other threads go on
// drawing.
std::vector<std::string> FacesDrawn() {
  std::lock_guard<std::mutex> g(gdi::DrawnLock());
  return gdi::Drawn();
}
}  // namespace platform

using namespace platform;
using namespace platform::gdi;

// Measures the run first, because PlaceText needs its width for alignment, then draws it. Null
// text is accepted only with a length of 0.
extern "C" BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  Dc* d = DcOrFail(dc);
  if (!d || (!text && length > 0) || length < 0) return FALSE;
  if (d->kind == Dc::kInfo) {
    // Nothing is drawn: only the face is recorded, without realising it.
    auto* font = HandleAs<Font>(d->st.font);
    std::lock_guard<std::mutex> g(DrawnLock());
    Drawn().push_back(font ? font->lf.lfFaceName : "System");
    return TRUE;
  }
  Realized* f = RealizedOf(d);
  auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
  std::vector<int> adv = TextAdvances(f, bytes, length);
  int w = 0;
  for (int a : adv) w += a;
  POINT p = PlaceText(d, f, x, y, w);
  DrawRun(d, f, p.x, p.y, bytes, length, adv, d->st.bkMode == OPAQUE, nullptr);
  return TRUE;
}

// Fills the rectangle, then draws the run, optionally clipped to that rectangle and spaced by the
// caller's dx. As elsewhere, rect is logical and is converted to device pixels once.
extern "C" BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                            const int* dx) {
  Dc* d = DcOrFail(dc);
  if (!d || (!text && length > 0) || length > 0x7FFFFFF) return FALSE;
  Realized* f = RealizedOf(d);
  RECT clip{};
  bool clipped = (options & ETO_CLIPPED) && rect;
  if (rect) clip = DeviceRectOf(d, *rect);
  if ((options & ETO_OPAQUE) && rect) {
    Target t;
    if (cairo_t* cr = TextCanvas(d, &t, nullptr)) {
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      SetTextColour(cr, d->st.bk);
      cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
      cairo_fill(cr);
      cairo_destroy(cr);
    }
  }
  // Comes after the fill, so a call with ETO_OPAQUE and no text still paints its rectangle.
  if (length == 0) return TRUE;
  auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::vector<int> adv = TextAdvances(f, bytes, length);
  if (dx) {
    // The caller's advances are logical; the pen moves by their device sums
    // so rounding does not pile up.
    double scale = std::fabs(ScaleX(d));
    long sum = 0;
    int placed = 0;
    for (UINT i = 0; i < length; ++i) {
      sum += dx[i];
      // Each advance is the difference between two rounded running sums. At scale 1.5, three
      // advances of 1 reach 2, 3 and 5, giving 2, 1 and 2; rounding each one alone would give 2, 2
      // and 2, a pixel too wide.
      int to = static_cast<int>(std::lround(sum * scale));
      adv[i] = to - placed;
      placed = to;
    }
  }
  int w = 0;
  for (int a : adv) w += a;
  POINT p = PlaceText(d, f, x, y, w);
  // ETO_OPAQUE switches off the run's own cell fill, whatever the background mode is.
  DrawRun(d, f, p.x, p.y, bytes, length, adv, d->st.bkMode == OPAQUE && !(options & ETO_OPAQUE),
          clipped ? &clip : nullptr);
  return TRUE;
}

extern "C" BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  Dc* d = DcOrFail(dc);
  if (!d || !tm) return FALSE;
  Realized* f = RealizedOf(d);
  *tm = {};
  // Each pixel value is scaled and rounded separately, so tmHeight comes from the pixel height,
  // not from the sum of the two rounded parts.
  tm->tmAscent = ToLogicalY(d, f->ascent);
  tm->tmDescent = ToLogicalY(d, f->descent);
  tm->tmHeight = ToLogicalY(d, f->Height());
  tm->tmInternalLeading = ToLogicalY(d, f->internalLeading);
  tm->tmExternalLeading = ToLogicalY(d, f->externalLeading);
  tm->tmAveCharWidth = ToLogicalX(d, f->aveWidth);
  tm->tmMaxCharWidth = ToLogicalX(d, f->maxWidth);
  tm->tmWeight = f->weight;
  tm->tmDigitizedAspectX = d->dpiX;
  tm->tmDigitizedAspectY = d->dpiY;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->italic;
  tm->tmUnderlined = f->underline;
  tm->tmStruckOut = f->strikeOut;
  tm->tmPitchAndFamily = 0x06;  // variable pitch, TrueType
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

extern "C" BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths) {
  Dc* d = DcOrFail(dc);
  // The advance table has 256 entries, so last may be at most 255. The caller's array must hold
  // last - first + 1 values.
  if (!d || !widths || first > last || last > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Realized* f = RealizedOf(d);
  for (UINT c = first; c <= last; ++c) widths[c - first] = ToLogicalX(d, f->advance[c]);
  return TRUE;
}

extern "C" BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, int* widths) {
  return GetCharWidthA(dc, first, last, widths);
}

// Sums in device pixels and converts once at the end. At scale 2, three characters of 5 pixels
// give 15 / 2, rounded to 8, while adding their separately rounded widths from GetCharWidthA would
// give 9.
extern "C" BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  Dc* d = DcOrFail(dc);
  if (!d || !size || length < 0 || (!text && length > 0)) return FALSE;
  Realized* f = RealizedOf(d);
  int w = 0;
  for (int i = 0; i < length; ++i) w += f->advance[static_cast<unsigned char>(text[i])];
  size->cx = ToLogicalX(d, w);
  size->cy = ToLogicalY(d, f->Height());
  return TRUE;
}

extern "C" DWORD GetGlyphIndicesA(HDC dc, LPCSTR text, int count, WORD* indices, DWORD flags) {
  Dc* d = DcOrFail(dc);
  if (!d || count < 0 || (count > 0 && (!text || !indices))) return GDI_ERROR;
  Realized* f = RealizedOf(d);
  for (int i = 0; i < count; ++i) {
    const unsigned long glyph = f->glyph[static_cast<unsigned char>(text[i])];
    // A missing glyph is reported as 0xFFFF only when the flag asks for it, and otherwise as index
    // 0.
    indices[i] = glyph == 0 && (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : static_cast<WORD>(glyph);
  }
  return static_cast<DWORD>(count);
}

extern "C" BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, length, size);
}

extern "C" int GetTextFaceA(HDC dc, int size, LPSTR face) {
  Dc* d = DcOrFail(dc);
  if (!d) return 0;
  auto* font = HandleAs<Font>(d->st.font);
  std::string name = font ? font->lf.lfFaceName : "System";
  // A null buffer asks for the space needed, terminator included. When copying, the result
  // excludes the terminator: "System" into 5 bytes stores "Syst" and returns 4.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

namespace {

struct TextLine {
  std::string text;
  // Kept exactly as long as text, with one flag per byte, since DrawRun indexes both with the same
  // counter.
  std::vector<bool> underline;  // the character after an '&'
};

// Removes the '&' prefixes of a line, marking the character each one names.
TextLine Prefixed(const std::string& s, bool prefix) {
  TextLine l;
  for (size_t i = 0; i < s.size(); ++i) {
    // "&&" yields one plain '&', and a lone '&' at the end is dropped. So "&File && Co&" becomes
    // "File & Co" with the F marked. With prefix false every '&' is kept as text.
    if (prefix && s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        l.text += '&';
        l.underline.push_back(false);
        ++i;
      } else if (i + 1 < s.size()) {
        l.text += s[i + 1];
        l.underline.push_back(true);
        ++i;
      }
      continue;
    }
    l.text += s[i];
    l.underline.push_back(false);
  }
  return l;
}

std::string ExpandTabs(const std::string& s, Realized* f, bool expand) {
  if (!expand) return s;
  std::string out;
  // Stops lie every eight average widths. The lower bound of 1 prevents a division by zero.
  int stop = std::max(1, 8 * f->aveWidth), w = 0;
  for (char c : s) {
    if (c == '\t') {
      // The next stop is always beyond w, so a tab on a stop still adds space. With stops every 56
      // pixels, a tab at 60 runs to 112, which takes 13 blanks of 4 pixels.
      int next = (w / stop + 1) * stop;
      while (w < next) {
        out += ' ';
        // Counting at least 1 pixel per blank makes the loop end even if the font's blank has no
        // width.
        w += std::max(1, f->advance[' ']);
      }
    } else {
      out += c;
      w += f->advance[static_cast<unsigned char>(c)];
    }
  }
  return out;
}

// The lines of a text within a width (device pixels), broken at blanks when
// asked; a word wider than the line stays whole. A line is measured as it is
// drawn, without its '&' prefixes when they are taken.
std::vector<std::string> Lines(const std::string& text, UINT format, Realized* f, int width, bool prefix) {
  std::vector<std::string> paras;
  // Line breaks are removed rather than replaced by a blank, and the result is always one entry.
  if (format & DT_SINGLELINE) {
    std::string one;
    for (char c : text)
      if (c != '\r' && c != '\n') one += c;
    paras.push_back(one);
  } else {
    size_t start = 0;
    while (true) {
      size_t nl = text.find_first_of("\r\n", start);
      paras.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      // "\r\n" counts as one break, and a lone '\r' or '\n' as one each. Text ending in a break
      // yields an empty last entry, and empty text yields a single empty line.
      start = nl + (text.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
    }
  }
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paras;
  std::vector<std::string> lines;
  for (const std::string& para : paras) {
    std::string line;
    size_t i = 0;
    if (para.empty()) lines.push_back("");
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      // The word keeps its following blank so that joining words restores the spacing. The fit is
      // tested on a trimmed copy, so a trailing blank never forces a break.
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp + 1 - i);
      std::string trimmed = line + word;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      // The test for a non-empty line lets an overlong first word through. With 10 pixel
      // characters and a width of 50, "aa bb cc" breaks into "aa bb", which fits exactly, and
      // "cc".
      if (!line.empty() && Width(f, Prefixed(trimmed, prefix).text) > width) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line = word;
      } else {
        line += word;
      }
      i = sp == std::string::npos ? para.size() : sp + 1;
    }
    if (!para.empty()) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace

// Tabs are expanded first, then lines are broken, then '&' prefixes are removed for drawing. The
// same lines serve both measuring with DT_CALCRECT and drawing, so the two agree.
extern "C" int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  Dc* d = DcOrFail(dc);
  if (!d || !rect || (!text && length != 0)) return 0;
  // A negative length means the text ends at its terminating zero, so null text is accepted only
  // with a length of exactly 0.
  std::string s = length < 0 ? std::string(text) : std::string(text ? text : "", static_cast<size_t>(length));
  Realized* f = RealizedOf(d);
  RECT dev = DeviceRectOf(d, *rect);
  bool prefix = !(format & DT_NOPREFIX);
  std::vector<std::string> raw =
      Lines(ExpandTabs(s, f, format & DT_EXPANDTABS), format, f, dev.right - dev.left, prefix);
  std::vector<TextLine> lines;
  for (const std::string& r : raw) lines.push_back(Prefixed(r, prefix));
  int lh = f->Height();
  int total = lh * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, Width(f, l.text));
    POINT lt = ToDevice(d, rect->left, rect->top);
    // The size is added in device pixels and the corner converted back, so the result follows the
    // DC's origin and scale. Nothing is drawn on this path.
    POINT rb = ToLogical(d, lt.x + widest, lt.y + total);
    // One line, or no breaking: the width is the text's; several broken
    // lines keep the width given unless a word is wider.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || lines.size() == 1 || widest > dev.right - dev.left)
      rect->right = rb.x;
    rect->bottom = rb.y;
    return ToLogicalY(d, total);
  }
  int top = dev.top;
  // Vertical alignment applies to single-line text only; several lines always start at the top of
  // the rectangle.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = dev.top + (dev.bottom - dev.top - lh) / 2;
    else if (format & DT_BOTTOM)
      top = dev.bottom - lh;
  }
  // Text is clipped to the rectangle unless DT_NOCLIP is given, so lines past the bottom are still
  // processed but not visible.
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &dev;
  int y = top;
  for (const TextLine& l : lines) {
    auto* bytes = reinterpret_cast<const unsigned char*>(l.text.data());
    std::vector<int> adv = TextAdvances(f, bytes, l.text.size());
    int w = Width(f, l.text);
    int x = (format & DT_CENTER) ? dev.left + (dev.right - dev.left - w) / 2
            : (format & DT_RIGHT) ? dev.right - w
                                  : dev.left;
    bool anyUnderline = std::find(l.underline.begin(), l.underline.end(), true) != l.underline.end();
    DrawRun(d, f, x, y, bytes, l.text.size(), adv, d->st.bkMode == OPAQUE, clip,
            anyUnderline ? &l.underline : nullptr);
    y += lh;
  }
  // Measured from the top of the rectangle, so any vertical offset is included: a 20 pixel line
  // centred in 40 pixels ends at 30, and 30 is converted and returned.
  return ToLogicalY(d, y - dev.top);
}
