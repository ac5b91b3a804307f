#include "platform/paint/paint.h"

#include "platform/data_file.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <zlib.h>
#include <fontconfig/fontconfig.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "little_endian.h"
#include "paint/fonts.h"
#include "paint/layout.h"
#include "platform/cp1252.h"
#include "platform/forms/controls.h"
#include "platform/gdi.h"
#include "platform/machine.h"
#include "platform/utf8.h"
#include "text_case.h"

namespace platform::paint {

using namespace platform::forms;

namespace {

constexpr int kTw = kTwipsPerPixel;
int Px(int twips) { return static_cast<int>(std::floor(twips / static_cast<double>(kTw) + 0.5)); }

// ---- Colours ---------------------------------------------------------------

void SetColor(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}
void Fill(cairo_t* cr, const Rect& r, uint32_t rgb) {
  SetColor(cr, rgb);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_fill(cr);
}
constexpr uint32_t kWhiteRgb = 0xFFFFFF, kShadowRgb = 0x808080, kDarkRgb = 0x404040, kFaceRgb = 0xC0C0C0;

// A 3-D edge: raised (light top-left) or sunken.
void Bevel(cairo_t* cr, const Rect& r, bool raised) {
  cairo_set_line_width(cr, 1);
  auto line = [&](double x1, double y1, double x2, double y2, uint32_t c) {
    SetColor(cr, c);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
  };
  double l = r.x + 0.5, t = r.y + 0.5, rr = r.x + r.w - 0.5, b = r.y + r.h - 0.5;
  uint32_t tl = raised ? kWhiteRgb : kShadowRgb, br = raised ? kDarkRgb : kWhiteRgb;
  line(l, b, l, t, tl);
  line(l, t, rr, t, tl);
  line(rr, t, rr, b, br);
  line(l, b, rr, b, br);
}

// ---- Text ------------------------------------------------------------------

// The 8-bit text is the Windows ANSI page; the old fonts map it the same way.
std::string ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char ch : s) platform::utf8::Append(out, platform::cp1252::ToUnit(ch));
  return out;
}

// The Windows faces that screens name, each drawn with the free face of its
// kind that is installed with the program: a face left to fontconfig falls
// back to whatever default the machine has, often of another kind. Tahoma
// has no metric twin; DejaVu Sans shares its open, wide-spaced design.
std::string MapFamily(const std::string& face) {
  std::string f = Lower(face);
  if (f == "arial" || f == "ms sans serif" || f == "microsoft sans serif" || f == "system" || f.empty())
    return "Liberation Sans";
  if (f == "times new roman") return "Liberation Serif";
  if (f == "courier new" || f == "courier") return "Liberation Mono";
  if (f == "tahoma") return "DejaVu Sans";
  return face;
}

std::mutex& FontLock() {
  static auto* m = new std::mutex;
  return *m;
}

// Fonts added with AddFontResourceA become application fonts of fontconfig;
// a removed one leaves them again (fontconfig can only drop them all, so the
// rest are added back). The answer changes whenever the set does, so that
// faces matched before are looked up afresh.
// dropMissing: a font whose file is gone (added from a folder since deleted)
// leaves too, so that a face it has is matched from another file.
size_t SyncFontResources(bool dropMissing = false) {
  static auto* added = new std::vector<std::string>;
  static size_t generation = 0;
  std::vector<std::string> now = platform::FontResources();
  if (dropMissing) {
    std::error_code ec;
    now.erase(std::remove_if(now.begin(), now.end(),
                             [&](const std::string& path) { return !std::filesystem::is_regular_file(path, ec); }),
              now.end());
  }
  bool removed = std::any_of(added->begin(), added->end(), [&](const std::string& path) {
    return std::find(now.begin(), now.end(), path) == now.end();
  });
  if (removed) {
    FcConfigAppFontClear(FcConfigGetCurrent());
    added->clear();
    ++generation;
  }
  for (const std::string& path : now)
    if (std::find(added->begin(), added->end(), path) == added->end()) {
      FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()));
      added->push_back(path);
      ++generation;
    }
  return generation;
}

// The fonts installed in the machine's Fonts folder, by family and by full
// name in lower case: a system draws with them from its start, not only with
// the fonts a program adds with AddFontResourceA (those come first where
// both have a face). The folder is read again only when it changed; the
// version counts the readings that found a change. Under the font lock.
struct InstalledFonts {
  std::map<std::string, std::string> files;
  size_t version = 0;
};
const InstalledFonts& Installed() {
  static auto* installed = new InstalledFonts;
  static auto* folder = new std::string;
  static std::filesystem::file_time_type stamp;
  const std::string now = platform::WindowsFolder() + "/Fonts";
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(now, ec);
  if (ec ? folder->empty() : (now == *folder && time == stamp)) return *installed;
  *folder = ec ? "" : now;
  stamp = time;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(now, ec)) {
    const std::string ext = Lower(entry.path().extension().string());
    if ((ext == ".ttf" || ext == ".otf" || ext == ".ttc") && entry.is_regular_file(ec)) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::map<std::string, std::string> files;
  for (const std::string& path : paths) {
    int count = 0;
    FcPattern* q = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!q) continue;  // no font
    FcChar8* name = nullptr;
    for (const char* field : {FC_FAMILY, FC_FULLNAME})
      for (int i = 0; FcPatternGetString(q, field, i, &name) == FcResultMatch; ++i)
        files.emplace(Lower(reinterpret_cast<const char*>(name)), path);
    FcPatternDestroy(q);
  }
  if (files != installed->files) {
    installed->files = std::move(files);
    ++installed->version;
  }
  return *installed;
}

FcPattern* MatchFont(const std::string& face, bool bold, bool italic, const InstalledFonts& installed) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(MapFamily(face).c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  if (italic) FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ITALIC);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  // A face that no font of the session has may be installed in the folder.
  const std::string wanted = Lower(MapFamily(face));
  bool found = false;
  FcChar8* family = nullptr;
  for (int i = 0; m && !found && FcPatternGetString(m, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    found = Lower(reinterpret_cast<const char*>(family)) == wanted;
  auto file = installed.files.find(wanted);
  if (!found && file != installed.files.end()) {
    int count = 0;
    if (FcPattern* q = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file->second.c_str()), 0, nullptr, &count)) {
      if (m) FcPatternDestroy(m);
      m = FcFontRenderPrepare(nullptr, p, q);
      FcPatternDestroy(q);
    }
  }
  FcPatternDestroy(p);
  return m;
}

// Whether text can be drawn with a face: its font opens.
bool Usable(cairo_font_face_t* f) {
  cairo_matrix_t size, device;
  cairo_matrix_init_scale(&size, 12, 12);
  cairo_matrix_init_identity(&device);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(f, &size, &device, options);
  const bool usable = cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS;
  cairo_scaled_font_destroy(scaled);
  cairo_font_options_destroy(options);
  return usable;
}

}  // namespace

cairo_font_face_t* FaceFor(const std::string& face, bool bold, bool italic) {
  std::lock_guard<std::mutex> lock(FontLock());
  size_t generation = SyncFontResources();
  static auto* cache = new std::map<std::string, cairo_font_face_t*>;
  const InstalledFonts& installed = Installed();
  std::string key = Lower(face) + (bold ? "|b" : "|r") + (italic ? "i|" : "|") + std::to_string(generation) + '|' +
                    std::to_string(installed.version);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  // A face whose file is gone or unreadable (a font added from a folder
  // since deleted) would put every drawing after its first text in error: it
  // is matched again without the fonts whose files are gone, and where none
  // is left the plain face stands in for it.
  cairo_font_face_t* f = nullptr;
  for (int attempt = 0; attempt < 2 && !f; ++attempt) {
    if (attempt > 0) SyncFontResources(true);
    FcPattern* m = MatchFont(face, bold, italic, installed);
    f = m ? cairo_ft_font_face_create_for_pattern(m) : nullptr;
    if (m) FcPatternDestroy(m);
    if (f && !Usable(f)) {
      cairo_font_face_destroy(f);
      f = nullptr;
    }
  }
  if (!f)
    f = cairo_toy_font_face_create("sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  (*cache)[key] = f;
  return f;
}

namespace {

struct Font {
  std::string face;
  float size = 8.25f;
  bool bold = false;
};
Font FontOf(const Control& c) { return {c.FontName(), c.FontSize(), c.FontBold()}; }

void UseFont(cairo_t* cr, const Font& f) {
  cairo_set_font_face(cr, FaceFor(f.face, f.bold));
  cairo_set_font_size(cr, f.size * 96.0 / 72.0);
}

double LineHeight(cairo_t* cr) {
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  return std::ceil(fe.height);
}
double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  return te.x_advance;
}

std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find_first_of("\r\n", start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp + 1 - i);
      std::string trial = line + word;
      if (!line.empty() && TextWidth(cr, ToUtf8(trial)) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      // A word wider than a whole line (a long file name) is broken where the
      // line fills, after a folder's separator where one falls there, rather
      // than cut at the label's edge.
      auto inked = [&](size_t n) {
        std::string part = line.substr(0, n);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        return TextWidth(cr, ToUtf8(part));
      };
      while (line.size() > 1 && inked(line.size()) > width) {
        size_t fits = 1, over = line.size();  // inked(fits) fits or is one character
        while (over - fits > 1) {
          const size_t mid = fits + (over - fits) / 2;
          (inked(mid) <= width ? fits : over) = mid;
        }
        const size_t separator = line.find_last_of("/\\", fits - 1);
        if (separator != std::string::npos && separator > 0) fits = separator + 1;
        lines.push_back(line.substr(0, fits));
        line.erase(0, fits);
      }
      i = sp == std::string::npos ? para.size() : sp + 1;
    }
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + (text.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

enum class VAlign { Top, Middle };

// Where a blank of width w that starts at x shows in the box in: a blank
// past the box's edge (the line broke after it) at the edge, or at the box's
// left where the box is narrower than the blank.
double BlankAtTheEdge(double x, double w, const Rect& in) {
  return x + w > in.x + in.w ? std::max(in.x + 0.0, in.x + in.w - w) : x;
}

Rect Intersect(const Rect& a, const Rect& b) {
  int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

// While the text check runs (CutTexts): the control being painted, the part
// of the screen it shows, and the texts whose ink falls outside it.
struct TextCheck {
  const Control* control = nullptr;
  Rect shown;
  std::vector<CutText>* cut = nullptr;
  // In the order painted: each control's area on the screen (a label without
  // a ground of its own covers only its ink) and each drawn line's ink.
  struct Drawn {
    const Control* control;
    Rect area;
    std::string text;  // empty for a control's area
    bool ink = false;  // the ink of a drawn line (not a control's area or a grid's cell)
  };
  std::vector<Drawn> drawn;
};
TextCheck g_check;

// Rounded out to whole pixels, the ink of a drawn line against the part of
// the screen that shows it.
void CheckInk(cairo_t* cr, const std::string& utf8, double x, double y, const Rect& box) {
  if (!g_check.cut || !g_check.control) return;
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  if (te.width <= 0 || te.height <= 0) return;
  Rect shown = Intersect(g_check.shown, box);
  int x1 = static_cast<int>(std::floor(x + te.x_bearing)), y1 = static_cast<int>(std::floor(y + te.y_bearing));
  int x2 = static_cast<int>(std::ceil(x + te.x_bearing + te.width));
  int y2 = static_cast<int>(std::ceil(y + te.y_bearing + te.height));
  // Anti-aliasing spreads a glyph's edge over a pixel it hardly touches: one
  // pixel is allowed on each side.
  g_check.drawn.push_back({g_check.control, Intersect(shown, {x1, y1, x2 - x1, y2 - y1}), utf8, true});
  if (x1 + 1 >= shown.x && y1 + 1 >= shown.y && x2 - 1 <= shown.x + shown.w && y2 - 1 <= shown.y + shown.h) return;
  for (const CutText& c : *g_check.cut)
    if (c.control == g_check.control && c.text == utf8) return;
  g_check.cut->push_back({g_check.control, utf8, shown, {x1, y1, x2 - x1, y2 - y1}});
}

// Text inside a rectangle, clipped to it. align: 0 left, 1 right, 2 centre.
void DrawText(cairo_t* cr, const std::string& text, const Rect& r, const Font& font, uint32_t rgb, int align,
              VAlign valign, bool wrap) {
  if (text.empty() || r.w <= 0 || r.h <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  UseFont(cr, font);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double lh = std::ceil(fe.height);
  std::vector<std::string> lines = wrap ? Wrap(cr, text, r.w) : std::vector<std::string>{text};
  double top = valign == VAlign::Top ? r.y : r.y + (r.h - lh * lines.size()) / 2;
  struct Line {
    std::string utf8;
    double x, y;
  };
  std::vector<Line> laid;
  // The ink of all lines: a face whose marks reach above its ascent or below
  // its descent (vowel signs over and under a Devanagari letter) would lose
  // them at the box's edge although the box has room for them.
  double inkTop = 1e9, inkBottom = -1e9, inkLeft = 1e9, inkRight = -1e9;
  double y = top;
  for (const std::string& line : lines) {
    std::string u = ToUtf8(line);
    double w = TextWidth(cr, u);
    double x = std::floor(align == 1 ? r.x + r.w - w : align == 2 ? r.x + (r.w - w) / 2 : r.x);
    double base = std::floor(y + fe.ascent);
    cairo_text_extents_t te;
    cairo_text_extents(cr, u.c_str(), &te);
    if (te.width > 0 && te.height > 0) {
      inkTop = std::min(inkTop, base + te.y_bearing);
      inkBottom = std::max(inkBottom, base + te.y_bearing + te.height);
      inkLeft = std::min(inkLeft, x + te.x_bearing);
      inkRight = std::max(inkRight, x + te.x_bearing + te.width);
    }
    laid.push_back({std::move(u), x, base});
    y += lh;
  }
  // Moved into the box, as far as the box lets it, when the ink leaves it.
  auto nudge = [](double from, double to, double lo, double hi) {
    if (from < lo && to < hi) return std::ceil(std::min(lo - from, hi - to));
    if (to > hi && from > lo) return -std::ceil(std::min(to - hi, from - lo));
    return 0.0;
  };
  double dy = inkTop <= inkBottom ? nudge(inkTop, inkBottom, r.y, r.y + r.h) : 0;
  double dx = inkLeft <= inkRight ? nudge(inkLeft, inkRight, r.x, r.x + r.w) : 0;
  SetColor(cr, rgb);
  for (const Line& l : laid) {
    cairo_move_to(cr, l.x + dx, l.y + dy);
    cairo_show_text(cr, l.utf8.c_str());
    CheckInk(cr, l.utf8, l.x + dx, l.y + dy, r);
  }
  cairo_restore(cr);
}

// ---- Pictures --------------------------------------------------------------

// What the painter holds of pictures: each picture decoded, and made at the
// size a place shows it on the device, in one cache bounded in bytes
// together; the least recently drawn is let go first. A picture larger than
// its place is held only as large as the place shows it: a stretched one is
// decoded at that size, and of one at its own size only the part the place
// shows is kept. Every surface is known by the picture's path and the digest
// taken at its loading, so that a file written again is decoded again.
class PictureCache {
 public:
  // The surface held under key, with a reference for the caller, or null.
  cairo_surface_t* Take(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second.place);
    return cairo_surface_reference(it->second.surface);
  }
  // Holds the surface under key (the cache's own reference), then lets go of
  // the least recently drawn until the bound holds: a surface larger than the
  // bound alone is not kept.
  void Keep(const std::string& key, cairo_surface_t* s) {
    Drop(key);
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(s)) *
                         static_cast<size_t>(cairo_image_surface_get_height(s));
    order_.push_front(key);
    entries_[key] = {cairo_surface_reference(s), bytes, order_.begin()};
    held_ += bytes;
    while (held_ > bound_ && !order_.empty()) Drop(order_.back());
  }
  void Bound(size_t bytes) {
    bound_ = bytes;
    while (held_ > bound_ && !order_.empty()) Drop(order_.back());
  }
  size_t Bound() const { return bound_; }
  size_t Held() const { return held_; }

  // The size each picture decodes to (0 x 0: it cannot be decoded), by key:
  // a few bytes a picture, learnt at its first decoding (and forgotten all
  // together past a number no program's pictures reach).
  struct Size {
    int w = 0, h = 0;
  };
  std::map<std::string, Size> sizes;
  void Learn(const std::string& key, Size size) {
    if (sizes.size() >= 65536) sizes.clear();
    sizes[key] = size;
  }

 private:
  struct Entry {
    cairo_surface_t* surface;
    size_t bytes;
    std::list<std::string>::iterator place;
  };
  void Drop(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    held_ -= it->second.bytes;
    cairo_surface_destroy(it->second.surface);
    order_.erase(it->second.place);
    entries_.erase(it);
  }
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> order_;  // most recently drawn first
  size_t held_ = 0, bound_ = kDefaultPictureBytesBound;
};

std::mutex& PictureLock() {
  static auto* m = new std::mutex;
  return *m;
}
PictureCache& Pictures() {
  static auto* cache = new PictureCache;
  return *cache;
}

std::string PictureKey(const Picture& p) { return p.Path() + '\n' + std::to_string(p.Digest()); }

// The picture decoded by the decoder of the format the check read, scaled
// down as it is read to the size fit gives for its own size (which fit
// receives; fit may be empty), with what the decoder said when it failed.
// Only a picture that passes the check is decoded: the decoder would
// otherwise allocate whatever a damaged header claims, take as long as its
// scans or frames make it, or take the bytes for another format whose fields
// were never checked. Null when it cannot be decoded; one that passed the
// check and still cannot be decoded is told once by name, as a failed check
// is told at loading.
using FitSize = std::function<void(int w, int h, int* fitW, int* fitH)>;
GdkPixbuf* DecodePixbuf(const Picture& p, const FitSize& fit) {
  // Told at loading: nothing to read, or what the check refused.
  if (p.Bytes().empty()) return nullptr;
  const PictureCheck check = CheckPicture(p.Bytes());
  if (!check.fault.empty()) return nullptr;
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(PictureDecoderType(check.format), &error);
  // A picture that passed the check and still cannot be decoded is told
  // once by name, with what the decoder said: where no decoder of its kind
  // is installed, and where the decoder refuses it or gives no pixels.
  const auto undecodable = [&p](GError* said) {
    std::string what = "its decoder cannot read it";
    if (said && said->message && *said->message) what += std::string(" (") + said->message + ")";
    if (said) g_error_free(said);
    TellDataFault(p.Path(), what);
  };
  if (!loader) {
    undecodable(error);
    return nullptr;
  }
  if (fit) {
    void (*prepared)(GdkPixbufLoader*, int, int, gpointer) = [](GdkPixbufLoader* l, int w, int h, gpointer data) {
      int fw = w, fh = h;
      (*static_cast<const FitSize*>(data))(w, h, &fw, &fh);
      if (fw > 0 && fh > 0 && (fw < w || fh < h)) gdk_pixbuf_loader_set_size(l, fw, fh);
    };
    g_signal_connect(loader, "size-prepared", G_CALLBACK(prepared), const_cast<FitSize*>(&fit));
  }
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(p.Bytes().data()), p.Bytes().size(),
                                    &error);
  ok = gdk_pixbuf_loader_close(loader, error ? nullptr : &error) && ok;
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pb && gdk_pixbuf_get_width(pb) > 0 && gdk_pixbuf_get_height(pb) > 0) {
    g_object_ref(pb);
    if (error) g_error_free(error);
  } else {
    pb = nullptr;
    undecodable(error);
  }
  g_object_unref(loader);
  return pb;
}

// The pixels of a decoded picture as a cairo surface (premultiplied); a
// picture with no transparent pixel is copied, not blended, when drawn.
cairo_surface_t* SurfaceOfPixbuf(GdkPixbuf* pb) {
  const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  const bool alpha = gdk_pixbuf_get_has_alpha(pb);
  const guchar* data = gdk_pixbuf_read_pixels(pb);
  bool opaque = true;
  for (int y = 0; alpha && opaque && y < h; ++y)
    for (int x = 0; opaque && x < w; ++x) opaque = data[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n + 3] == 255;
  cairo_surface_t* s = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* out = cairo_image_surface_get_data(s);
  if (!out) return s;
  const int outStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * outStride);
    for (int x = 0; x < w; ++x) {
      const guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
      const uint32_t a = alpha ? q[3] : 255;
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(q[0]) << 16) | (pm(q[1]) << 8) | pm(q[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// The picture at its own size, held (with a reference for the caller), or
// null when it cannot be decoded.
cairo_surface_t* WholePicture(const Picture& p) {
  if (p.Empty() || p.Bytes().empty()) return nullptr;
  PictureCache& cache = Pictures();
  const std::string key = PictureKey(p);
  {
    std::lock_guard<std::mutex> lock(PictureLock());
    if (cairo_surface_t* s = cache.Take(key)) return s;
    if (auto it = cache.sizes.find(key); it != cache.sizes.end() && it->second.w == 0) return nullptr;
  }
  // Decoded outside the lock: a picture that cannot be decoded is told.
  GdkPixbuf* pb = DecodePixbuf(p, {});
  cairo_surface_t* s = pb ? SurfaceOfPixbuf(pb) : nullptr;
  if (pb) g_object_unref(pb);
  std::lock_guard<std::mutex> lock(PictureLock());
  cache.Learn(key, {s ? cairo_image_surface_get_width(s) : 0, s ? cairo_image_surface_get_height(s) : 0});
  if (s) cache.Keep(key, s);
  return s;
}

// The size the picture decodes to, decoding it when that is not known yet
// (scaled down to a pixel as it is read: only its size is kept); 0 x 0 when
// it cannot be decoded.
PictureCache::Size PictureSize(const Picture& p) {
  if (p.Empty() || p.Bytes().empty()) return {};
  const std::string key = PictureKey(p);
  {
    std::lock_guard<std::mutex> lock(PictureLock());
    if (auto it = Pictures().sizes.find(key); it != Pictures().sizes.end()) return it->second;
  }
  PictureCache::Size size;
  GdkPixbuf* pb = DecodePixbuf(p, [&](int w, int h, int* fitW, int* fitH) {
    size = {w, h};
    *fitW = *fitH = 1;
  });
  if (pb) {
    // A decoder that takes no size from the loader gives its own.
    if (gdk_pixbuf_get_width(pb) > 1 || gdk_pixbuf_get_height(pb) > 1)
      size = {gdk_pixbuf_get_width(pb), gdk_pixbuf_get_height(pb)};
    g_object_unref(pb);
  } else {
    size = {};
  }
  std::lock_guard<std::mutex> lock(PictureLock());
  Pictures().Learn(key, size);
  return size;
}

// Where a picture of w x h lies when drawn into r (at its own size from the
// corner or centred, or stretched over it) on a device of the matrix's scale:
// the whole picture's place on the device (left, top, width, height in device
// pixels), and the part of the picture the place shows (in its own pixels).
struct PicturePlace {
  long left = 0, top = 0;
  int width = 0, height = 0;
  Rect part;
};
PicturePlace PlaceOf(int w, int h, const Rect& r, bool stretch, bool centre, const cairo_matrix_t& m) {
  double x = r.x, y = r.y, pw = w, ph = h;
  if (stretch) {
    pw = r.w;
    ph = r.h;
  } else if (centre) {
    x = r.x + (r.w - w) / 2;
    y = r.y + (r.h - h) / 2;
  }
  PicturePlace place;
  place.left = std::lround(x * m.xx + m.x0);
  place.top = std::lround(y * m.yy + m.y0);
  place.width = static_cast<int>(std::lround((x + pw) * m.xx + m.x0 - place.left));
  place.height = static_cast<int>(std::lround((y + ph) * m.yy + m.y0 - place.top));
  if (stretch) {
    place.part = {0, 0, w, h};
  } else {
    const int left = std::clamp(static_cast<int>(std::floor(r.x - x)), 0, w);
    const int top = std::clamp(static_cast<int>(std::floor(r.y - y)), 0, h);
    const int right = std::clamp(static_cast<int>(std::ceil(r.x + r.w - x)), left, w);
    const int bottom = std::clamp(static_cast<int>(std::ceil(r.y + r.h - y)), top, h);
    place.part = {left, top, right - left, bottom - top};
  }
  return place;
}

// The device pixels the part a place shows of a picture of w x h covers,
// from the corner of the whole picture's place.
Rect ShownArea(int w, int h, const PicturePlace& place) {
  const double fx = place.width / static_cast<double>(w), fy = place.height / static_cast<double>(h);
  const int left = static_cast<int>(std::floor(place.part.x * fx)), top = static_cast<int>(std::floor(place.part.y * fy));
  const int right = static_cast<int>(std::ceil((place.part.x + place.part.w) * fx));
  const int bottom = static_cast<int>(std::ceil((place.part.y + place.part.h) * fy));
  return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

// Those device pixels, made from the picture as decoded: src holds the part
// `from` of the picture of w x h (in the picture's pixels; the whole of it,
// maybe scaled down as it was read, or a part of it at its own size): the
// pixels the whole picture scaled over its place has there.
cairo_surface_t* ShownPixels(cairo_surface_t* src, const Rect& from, int w, int h, const Rect& area,
                             const PicturePlace& place) {
  cairo_surface_t* out = cairo_image_surface_create(cairo_image_surface_get_format(src), area.w, area.h);
  cairo_t* c = cairo_create(out);
  cairo_translate(c, -area.x, -area.y);
  cairo_scale(c, place.width / static_cast<double>(w), place.height / static_cast<double>(h));
  cairo_translate(c, from.x, from.y);
  cairo_scale(c, from.w / static_cast<double>(cairo_image_surface_get_width(src)),
              from.h / static_cast<double>(cairo_image_surface_get_height(src)));
  cairo_set_source_surface(c, src, 0, 0);
  // The edge pixels go on past the edge, so filtering does not fade a scaled
  // picture into what lies beneath it.
  cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_surface_flush(out);
  return out;
}

// A picture at its own size from the corner of r (or centred in it), or
// stretched over r, clipped to r: drawn from the device pixels of the part r
// shows, made once and held.
void DrawPicture(cairo_t* cr, const Picture& p, const Rect& r, bool stretch, bool centre = false) {
  // An empty area: a scale of 0 would leave cairo in an error state that
  // stops everything painted after it.
  if (p.Empty() || p.Bytes().empty() || r.w <= 0 || r.h <= 0) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  if (!(m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0)) {
    // Turned or skewed (no screen is): the picture as it is, through the matrix.
    if (cairo_surface_t* s = WholePicture(p)) {
      const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      if (stretch) {
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.w / static_cast<double>(w), r.h / static_cast<double>(h));
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      } else {
        cairo_set_source_surface(cr, s, centre ? r.x + (r.w - w) / 2 : r.x, centre ? r.y + (r.h - h) / 2 : r.y);
      }
      cairo_paint(cr);
      cairo_surface_destroy(s);
    }
    cairo_restore(cr);
    return;
  }
  const std::string key = PictureKey(p);
  PictureCache& cache = Pictures();
  // The surface drawn: the picture at its own size where the place shows it
  // whole at that size, else the device pixels of the part it shows (held
  // under the picture's key with that part and size).
  PicturePlace place;
  Rect area;
  bool ownSize = false;
  std::string shownKey;
  const auto placeIn = [&](int w, int h) {
    place = PlaceOf(w, h, r, stretch, centre, m);
    area = ShownArea(w, h, place);
    ownSize = place.part.w == w && place.part.h == h && place.width == w && place.height == h;
    shownKey = ownSize ? key
                       : key + '\n' + std::to_string(place.width) + 'x' + std::to_string(place.height) + ' ' +
                             std::to_string(place.part.x) + ',' + std::to_string(place.part.y) + ' ' +
                             std::to_string(place.part.w) + 'x' + std::to_string(place.part.h);
    return place.part.w > 0 && place.part.h > 0 && place.width > 0 && place.height > 0;
  };
  cairo_surface_t* shown = nullptr;
  cairo_surface_t* src = nullptr;
  bool drawable = true;
  {
    std::lock_guard<std::mutex> lock(PictureLock());
    if (auto it = cache.sizes.find(key); it != cache.sizes.end()) {
      drawable = it->second.w > 0 && placeIn(it->second.w, it->second.h);
      if (drawable && !(shown = cache.Take(shownKey))) src = cache.Take(key);
    }
  }
  if (drawable && !shown) {
    int w = 0, h = 0;
    bool scaled = false;
    Rect from;  // what src holds of the picture, in its pixels
    if (!src) {
      // Decoded anew; a picture larger than the place shows it is scaled down
      // as it is read when the place shows it whole, and of one the place
      // shows a part of only that part (and a margin for the filter of a
      // scaled screen) is made a surface. It is held at its own size only when
      // the place shows it whole.
      GdkPixbuf* pb = DecodePixbuf(p, [&](int naturalW, int naturalH, int* fitW, int* fitH) {
        w = naturalW, h = naturalH;
        if (placeIn(w, h) && place.part.w == w && place.part.h == h && (place.width < w || place.height < h)) {
          *fitW = std::min(w, place.width), *fitH = std::min(h, place.height);
          scaled = true;
        }
      });
      const bool decoded = pb != nullptr;
      drawable = decoded;
      if (pb) {
        // Not scaled as it was read: its own size is what the decoder gave.
        if (!scaled) w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
        drawable = placeIn(w, h);
        from = {0, 0, w, h};
        if (drawable && !scaled && (place.part.w < w || place.part.h < h)) {
          const int margin = 2 + static_cast<int>(std::ceil(std::max(w / static_cast<double>(place.width),
                                                                     h / static_cast<double>(place.height))));
          const int left = std::max(0, place.part.x - margin), top = std::max(0, place.part.y - margin);
          from = {left, top, std::min(w, place.part.x + place.part.w + margin) - left,
                  std::min(h, place.part.y + place.part.h + margin) - top};
          GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(pb, from.x, from.y, from.w, from.h);
          g_object_unref(pb);
          pb = part;
        }
        if (drawable && pb) src = SurfaceOfPixbuf(pb);
        drawable = src != nullptr;
        if (pb) g_object_unref(pb);
      }
      std::lock_guard<std::mutex> lock(PictureLock());
      cache.Learn(key, decoded ? PictureCache::Size{w, h} : PictureCache::Size{});
      if (drawable && !scaled && from.w == w && from.h == h) cache.Keep(key, src);
    } else {
      w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
      from = {0, 0, w, h};
    }
    if (drawable) {
      if (ownSize && !scaled && from.w == w && from.h == h) {
        shown = cairo_surface_reference(src);
      } else {
        shown = ShownPixels(src, from, w, h, area, place);
        std::lock_guard<std::mutex> lock(PictureLock());
        cache.Keep(shownKey, shown);
      }
    }
  }
  if (src) cairo_surface_destroy(src);
  if (shown) {
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, shown, static_cast<double>(place.left + area.x), static_cast<double>(place.top + area.y));
    cairo_paint(cr);
    cairo_surface_destroy(shown);
  }
  cairo_restore(cr);
}

// ---- Controls --------------------------------------------------------------

bool IsSystem(OLE_COLOR c) { return (c & 0x80000000u) != 0; }
uint32_t Back(const Control& c, uint32_t systemDefault) {
  OLE_COLOR b = c.BackColor();
  return b == 0x80000005u ? systemDefault : ToRgb(b);
}
uint32_t TextColour(const Control& c) { return c.Reachable() ? ToRgb(c.ForeColor()) : kShadowRgb; }

Rect Inset(const Rect& r, int d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

bool Focused(const Control& c) { return c.HasFocus() && App().ActiveForm() == &c.Parent(); }

// The advance of every byte in a font, measured once per font.
const std::array<double, 256>& Advances(cairo_t* cr, const Font& f) {
  static auto* cache = new std::map<std::string, std::array<double, 256>>;
  std::string key = Lower(f.face) + '|' + std::to_string(f.size) + (f.bold ? "b" : "r");
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  std::array<double, 256> a{};
  for (int b = 1; b < 256; ++b) a[static_cast<size_t>(b)] = TextWidth(cr, ToUtf8(std::string(1, static_cast<char>(b))));
  return (*cache)[key] = a;
}

// Where the characters of a text box lie: x from the left edge and the line,
// for every character and the end. Laid out again only from the line before
// the first character that changed since the box was last drawn (a long
// typed text costs no more than a short one at each key).
struct TextLayout {
  std::string text, font;
  bool multi = false;
  double width = 0;
  std::vector<double> x;
  std::vector<int> line;
  std::vector<int> lineStarts;
};

const TextLayout& LayOut(const TextControl& t, const std::string& text, const Font& font,
                        const std::array<double, 256>& adv, bool multi, double width) {
  static auto* cache = new std::map<const TextControl*, TextLayout>;
  TextLayout& L = (*cache)[&t];
  const std::string fontKey = Lower(font.face) + '|' + std::to_string(font.size) + (font.bold ? "b" : "r");
  const int n = static_cast<int>(text.size());
  int from = 0;
  if (L.font == fontKey && L.multi == multi && L.width == width && !L.lineStarts.empty()) {
    const size_t same = static_cast<size_t>(
        std::mismatch(L.text.begin(), L.text.begin() + std::min(L.text.size(), text.size()), text.begin()).first -
        L.text.begin());
    const int changedLine = L.line[std::min(same, L.text.size())];
    // A change may pull the first word of its line back onto the line before.
    const int resume = std::max(0, changedLine - 1);
    from = L.lineStarts[static_cast<size_t>(resume)];
    L.lineStarts.resize(static_cast<size_t>(resume) + 1);
  } else {
    L.lineStarts.assign(1, 0);
  }
  L.text = text;
  L.font = fontKey;
  L.multi = multi;
  L.width = width;
  L.x.resize(static_cast<size_t>(n) + 1);
  L.line.resize(static_cast<size_t>(n) + 1);
  int lineNo = static_cast<int>(L.lineStarts.size()) - 1, lineStart = from, lastBlank = -1;
  double x = 0;
  auto put = [&](int i) {
    L.x[static_cast<size_t>(i)] = x;
    L.line[static_cast<size_t>(i)] = lineNo;
  };
  auto newLine = [&](int start) {
    x = 0;
    ++lineNo;
    lineStart = start;
    lastBlank = -1;
    L.lineStarts.push_back(start);
  };
  for (int i = from; i < n; ++i) {
    char ch = text[static_cast<size_t>(i)];
    put(i);
    if (ch == '\r' || ch == '\n') {
      if (multi && (ch == '\n' || i + 1 >= n || text[static_cast<size_t>(i) + 1] != '\n')) newLine(i + 1);
      continue;
    }
    double w = adv[static_cast<unsigned char>(ch)];
    if (multi && x + w > width && x > 0 && ch != ' ') {
      // The line breaks after its last blank; a word longer than the line
      // breaks where it overflows.
      int start = lastBlank >= lineStart ? lastBlank + 1 : i;
      newLine(start);
      for (int j = start; j < i; ++j) {
        put(j);
        x += adv[static_cast<unsigned char>(text[static_cast<size_t>(j)])];
      }
      put(i);
    }
    // A blank after a blank that hangs past the line's end begins the next
    // line: blanks typed there show (the first one hangs, as it always has).
    if (multi && ch == ' ' && x >= width && x > 0 && i > lineStart && text[static_cast<size_t>(i) - 1] == ' ') {
      newLine(i);
      put(i);
    }
    if (ch == ' ') lastBlank = i;
    x += w;
  }
  put(n);
  return L;
}

// A text box lays its characters out from the start; it scrolls as little as
// needed to keep the caret in view (down for a box of several lines, to the
// left for one line), and draws only what shows.
void PaintText(cairo_t* cr, const TextControl& t, const Rect& r, const RichTextBox* rich) {
  Fill(cr, r, Back(t, kWhiteRgb));
  Bevel(cr, r, false);
  Rect in = Inset(r, 2);
  cairo_save(cr);
  cairo_rectangle(cr, in.x, in.y, in.w, in.h);
  cairo_clip(cr);
  Font font = FontOf(t);
  UseFont(cr, font);
  const std::array<double, 256>& adv = Advances(cr, font);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const std::string& text = t.Text();
  const int n = static_cast<int>(text.size());
  int selA = t.SelStart(), selB = selA + t.SelLength();
  bool multi = t.MultiLine() || rich;
  const double left = in.x + 1, lh = std::ceil(fe.height);
  const TextLayout& layout = LayOut(t, text, font, adv, multi, in.w - 1);
  struct Pos {
    double x, y;
  };
  auto at = [&](int i) {
    return Pos{left + layout.x[static_cast<size_t>(i)], in.y + lh * layout.line[static_cast<size_t>(i)]};
  };
  const Pos caret = at(std::clamp(selA, 0, n));
  double dx = 0, dy = 0;
  if (multi) {
    // Scrolled by whole lines, so that the top line shows whole.
    dy = std::ceil(std::max(0.0, caret.y + lh - (in.y + in.h)) / lh) * lh;
  } else {
    dx = std::max(0.0, caret.x + 1 - (in.x + in.w));
  }
  const bool showSelection = Focused(t) || !t.HideSelection();
  const uint32_t fore = TextColour(t);
  const std::vector<uint16_t>* marks = rich ? &rich->Marks() : nullptr;
  const uint32_t markRgb = rich ? ToRgb(rich->MarkColor()) : 0;
  // Only the lines that show are drawn.
  const int lines = static_cast<int>(layout.lineStarts.size());
  const int firstLine = std::clamp(static_cast<int>(dy / lh), 0, lines - 1);
  const int lastLine = std::clamp(static_cast<int>((dy + in.h) / lh) + 1, 0, lines);
  const int first = layout.lineStarts[static_cast<size_t>(firstLine)];
  const int end = lastLine >= lines ? n : layout.lineStarts[static_cast<size_t>(lastLine)];
  // The selection's ground is laid first, as wide as the ink of its
  // characters, and every character drawn over it: a character whose strokes
  // reach over its neighbour's cell (the signs of a syllable of the display
  // fonts) is never cut by the ground laid after it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = first; i < end; ++i) {
      char ch = text[static_cast<size_t>(i)];
      if (ch == '\r' || ch == '\n') continue;
      Pos p = at(i);
      p.x -= dx;
      p.y -= dy;
      double w = adv[static_cast<unsigned char>(ch)];
      const uint16_t mark = marks && static_cast<size_t>(i) < marks->size() ? (*marks)[static_cast<size_t>(i)] : 0;
      // A marked blank that ends a line past the box's edge (the line broke
      // after it) shows at the edge.
      if (multi && mark && ch == ' ') p.x = BlankAtTheEdge(p.x, w, in);
      // A code the font gives no width (a vowel sign drawn over the letter
      // before it) shows where its ink is: at the end of a full line its pen
      // stands on the box's edge, its ink inside.
      double inkFrom = p.x, inkTo = p.x + w;
      if (w < 1) {
        cairo_text_extents_t ink;
        cairo_text_extents(cr, ToUtf8(std::string(1, ch)).c_str(), &ink);
        if (ink.width > 0) inkFrom = p.x + ink.x_bearing, inkTo = inkFrom + ink.width;
      }
      // (A code with no ink that ends a full line stands on the box's edge:
      // a wedge after it still shows, drawn within the line.)
      const bool wedgeAtEdge = multi && (mark & RichTextBox::kMarkGapAfter) && p.x <= in.x + in.w;
      if (p.y + lh <= in.y || p.y >= in.y + in.h || std::max(p.x + w, inkTo) <= in.x ||
          (std::min(p.x, inkFrom) >= in.x + in.w && !wedgeAtEdge))
        continue;
      // Only whole lines show (the first always, in a box lower than a line).
      if (multi && p.y + lh > in.y + in.h && p.y > in.y) continue;
      bool selected = i >= selA && i < selB && showSelection;
      std::string u = ToUtf8(std::string(1, ch));
      if (pass == 0) {
        if (!selected && !(mark & RichTextBox::kMarkBack)) continue;
        cairo_text_extents_t ink;
        cairo_text_extents(cr, u.c_str(), &ink);
        double from = p.x, to = p.x + w;
        if (ink.width > 0) from = std::min(from, p.x + ink.x_bearing), to = std::max(to, p.x + ink.x_bearing + ink.width);
        SetColor(cr, selected ? 0x000080 : markRgb);
        cairo_rectangle(cr, from, p.y, to - from, lh);
        cairo_fill(cr);
        continue;
      }
      uint32_t colour = selected ? kWhiteRgb : rich ? ToRgb(rich->CharColor(i)) : fore;
      // On its mark's ground a character of the mark's colour shows white.
      if (!selected && (mark & RichTextBox::kMarkBack) && colour == markRgb) colour = kWhiteRgb;
      SetColor(cr, colour);
      cairo_move_to(cr, p.x, std::floor(p.y + fe.ascent));
      cairo_show_text(cr, u.c_str());
      if (!(mark & ~RichTextBox::kMarkBack)) continue;
      // The marks below the line: a line under the character (or the room
      // of a blank after it), a wedge pointing up where it begins or ends.
      SetColor(cr, markRgb);
      // (Within the line's own cell: a face whose height is less than its
      // ascent and descent would draw them on the line below.)
      const double base = std::floor(p.y + fe.ascent),
                   below = std::max(1.0, std::min(std::max(2.0, std::floor(fe.descent)), std::floor(p.y + lh) - 2 - base));
      const double thick = std::max(1.0, std::round(lh / 12));
      // The extent under character k (on the line of i): a code the font
      // gives no width (a vowel sign drawn over the letter before it) is
      // underlined where it shows, under its ink and the letter of its line
      // it is drawn with.
      // A marked blank that hangs past the line's end is underlined at the
      // edge, where it shows.
      auto underExtent = [&](int k) {
        const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(k)]);
        const double cw = adv[c];
        double x = at(k).x - dx;
        if (multi && c == ' ') x = BlankAtTheEdge(x, cw, in);
        double from = x, to = x + cw;
        if (cw < 1) {
          cairo_text_extents_t ink;
          cairo_text_extents(cr, ToUtf8(std::string(1, static_cast<char>(c))).c_str(), &ink);
          if (ink.width > 0) from = std::floor(x + ink.x_bearing), to = std::ceil(x + ink.x_bearing + ink.width);
          for (int b = k - 1; b >= 0 && at(b).y == at(k).y; --b) {
            const unsigned char bc = static_cast<unsigned char>(text[static_cast<size_t>(b)]);
            if (adv[bc] < 1) continue;
            from = std::min(from, at(b).x - dx);
            to = std::max(to, at(b).x - dx + adv[bc]);
            break;
          }
        }
        return std::pair{from, to};
      };
      auto markOf = [&](int k) -> uint16_t { return static_cast<size_t>(k) < marks->size() ? (*marks)[static_cast<size_t>(k)] : 0; };
      // A count on a run under the line: drawn by its first character.
      bool inCountedRun = false;
      if ((mark & RichTextBox::kMarkUnder) && !(mark & RichTextBox::kMarkUnderCount))
        for (int k = i - 1; k >= 0 && at(k).y == at(i).y && (markOf(k) & RichTextBox::kMarkUnder); --k)
          if (markOf(k) & RichTextBox::kMarkUnderCount) {
            inCountedRun = true;
            break;
          }
      if ((mark & RichTextBox::kMarkUnder) && (mark & RichTextBox::kMarkUnderCount)) {
        const int count = RichTextBox::CountOf(mark, RichTextBox::kUnderCountShift);
        auto [from, to] = underExtent(i);
        for (int k = i + 1; k < n && at(k).y == at(i).y && (markOf(k) & RichTextBox::kMarkUnder) &&
                            !(markOf(k) & RichTextBox::kMarkUnderCount);
             ++k) {
          const auto [f, t] = underExtent(k);
          from = std::min(from, f), to = std::max(to, t);
        }
        // As many dashes, each at least a pixel, a gap of two between.
        const double gap = 2, dash = std::max(1.0, (to - from - gap * (count - 1)) / count);
        for (int d = 0; d < count; ++d) cairo_rectangle(cr, from + d * (dash + gap), base + below - thick, dash, thick);
      } else if ((mark & RichTextBox::kMarkUnder) && !inCountedRun) {
        const auto [from, to] = underExtent(i);
        cairo_rectangle(cr, from, base + below - thick, to - from, thick);
      }
      // (The room after a character at the line's end, or after a blank that
      // hangs past it, is drawn within the line, where it shows.)
      if (mark & RichTextBox::kMarkUnderAfter)
        cairo_rectangle(cr, std::min(p.x + w, in.x + in.w - adv[' ']), base + below - thick, adv[' '], thick);
      cairo_fill(cr);
      const double half = std::max(3.0, std::round(lh / 5));
      // A wedge ends two rows above the next line's cell: the display fonts
      // draw the signs above a line (the I and E signs, the reph) from the
      // very top of its cell, and a wedge reaching that far reads as
      // touching them.
      const double wedgeFoot = std::min(base + below + 1, std::floor(p.y + lh) - 2),
                   wedgeTip = std::min(base + 1, wedgeFoot - 3);
      for (const uint16_t side : {RichTextBox::kMarkGapBefore, RichTextBox::kMarkGapAfter}) {
        if (!(mark & side)) continue;
        const bool before = side == RichTextBox::kMarkGapBefore;
        const int count =
            RichTextBox::CountOf(mark, before ? RichTextBox::kGapBeforeCountShift : RichTextBox::kGapAfterCountShift);
        // A count of wedges side by side, narrower, centred on the place, and
        // all within the box: at a line's start or end the place is the box's
        // edge, and a wedge cut in half there would hardly show.
        const double each = count == 1 ? half : std::max(2.0, std::round(half * 2 / (count + 1))),
                     reach = (count - 1) / 2.0 * (2 * each + 1) + each,
                     place = std::round(before ? p.x : p.x + w), lo = std::ceil(in.x + reach),
                     hi = std::floor(in.x + in.w - reach),
                     x = lo <= hi ? std::clamp(place, lo, hi) : place;
        for (int k = 0; k < count; ++k) {
          const double cx = std::round(x + (k - (count - 1) / 2.0) * (2 * each + 1));
          cairo_move_to(cr, cx, wedgeTip);
          cairo_line_to(cr, cx + each, wedgeFoot);
          cairo_line_to(cr, cx - each, wedgeFoot);
          cairo_close_path(cr);
        }
        cairo_fill(cr);
      }
    }
  }
  if (Focused(t) && t.SelLength() == 0) {
    SetColor(cr, 0);
    cairo_rectangle(cr, std::floor(caret.x - dx), caret.y - dy, 1, lh);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

constexpr int kScrollBarWidth = 16;

// A list's rows, and whether it needs a scroll bar for them.
struct ListRows {
  int rowHeight, rows, first;
  bool bar;
};
ListRows LayoutList(ListBox& l, int heightPx) {
  ListRows lr;
  lr.rowHeight = ListRowHeight(l);
  lr.rows = std::max(1, (heightPx - 4) / lr.rowHeight);
  lr.bar = l.ListCount() > lr.rows;
  lr.first = l.FirstShown(lr.rows);
  return lr;
}

// The mark of the control that has the keys: a dotted rectangle, as the
// desktop draws it, in black or in the colour given (on a dark selection).
void FocusMark(cairo_t* cr, const Rect& r, uint32_t rgb = 0) {
  if (r.w < 3 || r.h < 3) return;
  cairo_save(cr);
  SetColor(cr, rgb);
  cairo_set_line_width(cr, 1);
  const double dash = 1;
  cairo_set_dash(cr, &dash, 1, 0);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A scroll bar's two arrow buttons, a high each at its ends, with their
// glyphs: triangles pointing up and down, as large as the buttons allow.
void PaintArrows(cairo_t* cr, const Rect& r, int a) {
  Rect up{r.x, r.y, r.w, a}, down{r.x, r.y + r.h - a, r.w, a};
  for (const Rect& b : {up, down}) {
    Fill(cr, b, kFaceRgb);
    Bevel(cr, b, true);
  }
  SetColor(cr, 0);
  const double half = std::clamp(std::min(r.w - 6, 2 * (a - 4)) / 2.0, 1.5, 4.0);
  for (int dir : {-1, 1}) {
    const Rect& b = dir < 0 ? up : down;
    double cx = b.x + b.w / 2.0, cy = b.y + b.h / 2.0;
    cairo_move_to(cr, cx - half, cy - half / 2 * dir);
    cairo_line_to(cr, cx + half, cy - half / 2 * dir);
    cairo_line_to(cr, cx, cy + half / 2 * dir);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void PaintScrollBar(cairo_t* cr, const Rect& r, double from, double to) {
  Fill(cr, r, 0xE0E0E0);
  int a = std::min(r.w, r.h / 3);
  PaintArrows(cr, r, a);
  double track = r.h - 2 * a;
  Rect thumb{r.x, r.y + a + static_cast<int>(from * track), r.w,
             std::max(6, static_cast<int>((to - from) * track))};
  Fill(cr, thumb, kFaceRgb);
  Bevel(cr, thumb, true);
}

void PaintList(cairo_t* cr, ListBox& l, const Rect& r) {
  Fill(cr, r, Back(l, kWhiteRgb));
  Bevel(cr, r, false);
  Rect in = Inset(r, 2);
  ListRows lr = LayoutList(l, r.h);
  int n = l.ListCount();
  if (lr.bar) {
    in.w -= kScrollBarWidth;
    PaintScrollBar(cr, {in.x + in.w, in.y, kScrollBarWidth, in.h}, lr.first / static_cast<double>(n),
                   std::min(n, lr.first + lr.rows) / static_cast<double>(n));
  }
  for (int i = lr.first; i < n && i < lr.first + lr.rows; ++i) {
    Rect row{in.x, in.y + (i - lr.first) * lr.rowHeight, in.w, lr.rowHeight};
    bool sel = i == l.ListIndex();
    if (sel) Fill(cr, row, 0x000080);
    DrawText(cr, l.List(i), {row.x + 2, row.y, row.w - 2, row.h}, FontOf(l), sel ? kWhiteRgb : TextColour(l), 0,
             VAlign::Middle, false);
    if (sel && Focused(l)) FocusMark(cr, row, kWhiteRgb);
  }
  if (Focused(l) && (l.ListIndex() < lr.first || l.ListIndex() >= lr.first + lr.rows)) FocusMark(cr, in);
}

// Option and check marks: a circle or a square with its state.
void PaintMark(cairo_t* cr, const Rect& r, bool round, bool on) {
  int d = 13;
  double x = r.x + 1, y = r.y + (r.h - d) / 2;
  cairo_set_line_width(cr, 1);
  if (round) {
    cairo_arc(cr, x + d / 2.0, y + d / 2.0, d / 2.0 - 0.5, 0, 2 * M_PI);
    SetColor(cr, kWhiteRgb);
    cairo_fill_preserve(cr);
    SetColor(cr, kShadowRgb);
    cairo_stroke(cr);
    if (on) {
      SetColor(cr, 0);
      cairo_arc(cr, x + d / 2.0, y + d / 2.0, 2.5, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  } else {
    Rect box{static_cast<int>(x), static_cast<int>(y), d, d};
    Fill(cr, box, kWhiteRgb);
    Bevel(cr, box, false);
    if (on) {
      SetColor(cr, 0);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, x + 3, y + 6.5);
      cairo_line_to(cr, x + 5.5, y + 9.5);
      cairo_line_to(cr, x + 10, y + 3.5);
      cairo_stroke(cr);
    }
  }
}

constexpr int kMarkWidth = 18;

struct BarLayout {
  int header = 0, item = 0, itemsTop = 0, itemsBottom = 0;
};
BarLayout LayoutBar(ListBar& bar, const Rect& r) {
  BarLayout b;
  b.header = ListRowHeight(bar) + 6;
  b.item = ListRowHeight(bar) * 2;
  int n = bar.GroupCount(), cur = std::clamp(bar.CurrentGroup(), 0, std::max(0, n - 1));
  b.itemsTop = r.y + (cur + 1) * b.header;
  b.itemsBottom = r.y + r.h - (n - cur - 1) * b.header;
  return b;
}

void PaintListBar(cairo_t* cr, ListBar& bar, const Rect& r) {
  Fill(cr, r, Back(bar, kShadowRgb));
  BarLayout b = LayoutBar(bar, r);
  int n = bar.GroupCount(), cur = std::clamp(bar.CurrentGroup(), 0, std::max(0, n - 1));
  for (int g = 0; g < n; ++g) {
    int y = g <= cur ? r.y + g * b.header : b.itemsBottom + (g - cur - 1) * b.header;
    Rect h{r.x, y, r.w, b.header};
    Fill(cr, h, kFaceRgb);
    Bevel(cr, h, true);
    DrawText(cr, bar.GroupAt(g).caption, h, FontOf(bar), 0, 2, VAlign::Middle, false);
  }
  if (n == 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, b.itemsTop, r.w, std::max(0, b.itemsBottom - b.itemsTop));
  cairo_clip(cr);
  auto& items = bar.GroupAt(cur).items;
  for (size_t i = 0; i < items.size(); ++i) {
    Rect row{r.x + 4, b.itemsTop + 4 + static_cast<int>(i) * b.item, r.w - 8, b.item - 2};
    if (items[i].marked) Fill(cr, row, ToRgb(bar.SecondColor()));
    DrawText(cr, items[i].caption, row, FontOf(bar), TextColour(bar), 2, VAlign::Middle, true);
    if (Focused(bar) && static_cast<int>(i) == bar.CurrentItem()) FocusMark(cr, row);
  }
  cairo_restore(cr);
}

// A cell shows one line, which must be read whole: a text whose ink is
// taller or wider than the cell is drawn smaller, at the largest size (in
// quarter points) whose ink fits, so a descender (g j p q y) or a mark above
// or below a letter is never cut at the cell's edge.
void FitCellFont(cairo_t* cr, const std::string& text, const Rect& box, Font& f) {
  if (text.empty() || box.w <= 0 || box.h <= 0) return;
  const std::string u = ToUtf8(text);
  cairo_save(cr);
  for (; f.size > 1.0f; f.size = std::max(1.0f, f.size - 0.25f)) {
    UseFont(cr, f);
    cairo_text_extents_t te;
    cairo_text_extents(cr, u.c_str(), &te);
    if (te.height <= box.h && te.width <= box.w) break;
  }
  cairo_restore(cr);
}

void PaintGrid(cairo_t* cr, const Grid& g, const Rect& r) {
  Fill(cr, r, kWhiteRgb);
  const int cwTw = g.ColWidth() > 0 ? g.ColWidth() : 64 * kTw;
  const int rhTw = g.RowHeight() > 0 ? g.RowHeight() : 17 * kTw;
  int cw = std::max(1, Px(cwTw)), rh = std::max(1, Px(rhTw));
  // Only the cells that start inside the grid; the counts stay small however
  // many rows and columns it has.
  int rows = std::min(g.MaxRow(), r.h / rh + 1), cols = std::min(g.MaxCol(), r.w / cw + 1);
  // Each cell's edges are its twips rounded, not a rounded size repeated: a
  // size rounded up would add up down the grid and push its last rows out of
  // their place (under what lies below the grid).
  auto edge = [](int count, int sizeTw) { return std::max(count, Px(count * sizeTw)); };
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= cols; ++col) {
      int x0 = edge(col - 1, cwTw), y0 = edge(row - 1, rhTw);
      Rect cell{r.x + x0, r.y + y0, edge(col, cwTw) - x0, edge(row, rhTw) - y0};
      const Grid::Cell& c = g.At(row, col);
      // Each cell, filled or not, is checked as a text is: a control lying
      // over it hides a key the grid may show there.
      if (g_check.cut && g_check.control == &g) {
        Rect shown = Intersect(g_check.shown, cell);
        if (shown.w > 0 && shown.h > 0)
          g_check.drawn.push_back({&g, shown, "cell " + std::to_string(row) + "," + std::to_string(col)});
      }
      if (c.solid) Fill(cr, cell, ToRgb(c.fill));
      SetColor(cr, kFaceRgb);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, cell.x + 0.5, cell.y + 0.5, cell.w, cell.h);
      cairo_stroke(cr);
      Font f{c.fontName.empty() ? g.FontName() : c.fontName, c.fontSize > 0 ? c.fontSize : g.FontSize(), c.bold};
      const Rect box = Inset(cell, 2);
      FitCellFont(cr, c.text, box, f);
      DrawText(cr, c.text, box, f, ToRgb(c.fontColor), c.centred ? 2 : 0, VAlign::Middle, false);
    }
}

void PaintChart(cairo_t* cr, const Chart& c, const Rect& r) {
  Fill(cr, r, kWhiteRgb);
  Font f = FontOf(c);
  int title = c.Title().empty() ? 0 : ListRowHeight(c) + 4, label = ListRowHeight(c) + 4;
  DrawText(cr, c.Title(), {r.x, r.y, r.w, title}, f, 0, 2, VAlign::Middle, false);
  auto height = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  static const uint32_t kBars[2] = {0x0000C0, 0xC00000};
  const bool ownScales = c.BarScale(1) > 0 && c.BarScale(2) > 0;
  if (!ownScales) {
    // Only positive, finite values stand up; the taller bar fills the plot.
    double top = std::max({height(c.BarValue(1)), height(c.BarValue(2)), 1e-9});
    Rect plot{r.x + 10, r.y + title + 4, r.w - 20, std::max(0, r.h - title - label - 8)};
    for (int i = 0; i < 2; ++i) {
      int slot = plot.w / 2, bw = slot / 2;
      int h = static_cast<int>(plot.h * std::min(1.0, height(c.BarValue(i + 1)) / top));
      Fill(cr, {plot.x + i * slot + (slot - bw) / 2, plot.y + plot.h - h, bw, h}, kBars[i]);
      DrawText(cr, c.BarLabel(i + 1), {plot.x + i * slot, plot.y + plot.h + 2, slot, label}, f, 0, 2, VAlign::Middle,
               false);
    }
    return;
  }
  // Each bar in its half, on its own axis: the axis at the half's left with
  // its marks and their numbers, the bar right of it, its value over it.
  auto number = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.15g", std::round(v * 100) / 100);
    return std::string(b);
  };
  const int row = ListRowHeight(c) + 2;
  Rect plot{r.x + 4, r.y + title + row + 4, r.w - 8, std::max(0, r.h - title - row - label - 10)};
  UseFont(cr, f);
  for (int i = 0; i < 2; ++i) {
    const int bar = i + 1;
    const double top = c.BarScale(bar), value = c.BarValue(bar);
    const std::string unit = c.BarUnit(bar).empty() ? "" : " " + c.BarUnit(bar);
    const std::string marks[3] = {"0", number(top / 2), number(top) + unit};
    int axisWidth = 0;
    for (const std::string& m : marks) axisWidth = std::max(axisWidth, static_cast<int>(std::ceil(TextWidth(cr, ToUtf8(m)))));
    const int slot = plot.w / 2, left = plot.x + i * slot, axisX = left + axisWidth + 4;
    SetColor(cr, 0);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, axisX + 0.5, plot.y);
    cairo_line_to(cr, axisX + 0.5, plot.y + plot.h + 0.5);
    cairo_line_to(cr, left + slot - 4, plot.y + plot.h + 0.5);
    for (int k = 0; k < 3; ++k) {
      const int y = plot.y + plot.h - plot.h * k / 2;
      cairo_move_to(cr, axisX - 3, y + 0.5);
      cairo_line_to(cr, axisX + 0.5, y + 0.5);
    }
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
      const int y = plot.y + plot.h - plot.h * k / 2;
      DrawText(cr, marks[k], {left, y - row / 2, axisWidth + 1, row}, f, 0, 1, VAlign::Middle, false);
    }
    // The bar: its value against its own top, cut off at the top.
    const int room = left + slot - 4 - axisX, bw = std::max(4, room / 2), bx = axisX + (room - bw) / 2;
    const int h = static_cast<int>(plot.h * std::min(1.0, height(value) / top));
    Fill(cr, {bx, plot.y + plot.h - h, bw, h}, kBars[i]);
    // The value over its bar, with its unit where that fits.
    std::string shown = number(value) + unit;
    if (TextWidth(cr, ToUtf8(shown)) > room) shown = number(value);
    DrawText(cr, shown, {axisX + 1, plot.y + plot.h - h - row, room, row}, f, 0, 2, VAlign::Middle, false);
    DrawText(cr, c.BarLabel(bar), {left, plot.y + plot.h + 4, slot, label}, f, 0, 2, VAlign::Middle, false);
  }
}

// The scroll bar's arrows (a high each) and the top of its thumb, relative
// to its top.
void ScrollBarParts(const VScrollBar& s, const Rect& r, int* a, int* thumbTop) {
  *a = std::min(r.w, r.h / 3);
  // In double: Min and Max may lie far apart, or either way round.
  double span = static_cast<double>(s.Max()) - s.Min(), track = r.h - 3 * *a;
  double pos = span == 0 ? 0 : std::clamp((static_cast<double>(s.Value()) - s.Min()) / span, 0.0, 1.0);
  *thumbTop = *a + static_cast<int>(pos * track);
}

void PaintScroll(cairo_t* cr, const VScrollBar& s, const Rect& r) {
  Fill(cr, r, 0xE0E0E0);
  int a = 0, top = 0;
  ScrollBarParts(s, r, &a, &top);
  PaintArrows(cr, r, a);
  Rect thumb{r.x, r.y + top, r.w, a};
  Fill(cr, thumb, kFaceRgb);
  Bevel(cr, thumb, true);
  if (Focused(s)) FocusMark(cr, Inset(thumb, 2));
}

void PaintControl(cairo_t* cr, Control& c, const Rect& r) {
  if (auto* l = dynamic_cast<Label*>(&c)) {
    // A label shows the picture below it unless the screen gave it a colour.
    if (!IsSystem(l->BackColor())) Fill(cr, r, ToRgb(l->BackColor()));
    DrawText(cr, l->Caption(), r, FontOf(c), TextColour(c), l->Alignment() == 1 ? 1 : l->Alignment() == 2 ? 2 : 0,
             VAlign::Top, !l->AutoSize());
  } else if (auto* b = dynamic_cast<PictureButton*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    // Held down, its face moves a pixel in under a sunken edge.
    const Rect face = b->Down() ? Rect{r.x + 3, r.y + 3, r.w - 4, r.h - 4} : Inset(r, 2);
    DrawPicture(cr, b->ButtonPicture(), face, false, true);
    DrawText(cr, b->Caption(), face, FontOf(c), TextColour(c), 2, VAlign::Middle, true);
    Bevel(cr, r, !b->Down());
    if (Focused(c)) FocusMark(cr, Inset(r, 3));
  } else if (auto* o = dynamic_cast<OptionButton*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    PaintMark(cr, r, true, o->Value());
    int x = r.x + kMarkWidth;
    if (const int w = PictureSize(o->OptionPicture()).w; w > 0) {
      DrawPicture(cr, o->OptionPicture(), {x, r.y, std::min(w, r.x + r.w - x), r.h}, false, true);
      x += w + 2;
    }
    DrawText(cr, o->Caption(), {x, r.y, r.x + r.w - x, r.h}, FontOf(c), TextColour(c), 0, VAlign::Middle, false);
    if (Focused(c)) FocusMark(cr, {r.x + kMarkWidth - 2, r.y + 1, r.w - kMarkWidth + 1, r.h - 2});
  } else if (auto* k = dynamic_cast<CheckBox*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    PaintMark(cr, r, false, k->Value() != 0);
    DrawText(cr, k->Caption(), {r.x + kMarkWidth, r.y, r.w - kMarkWidth, r.h}, FontOf(c), TextColour(c), 0,
             VAlign::Middle, false);
    if (Focused(c)) FocusMark(cr, {r.x + kMarkWidth - 2, r.y + 1, r.w - kMarkWidth + 1, r.h - 2});
  } else if (auto* f = dynamic_cast<Frame*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    DrawPicture(cr, f->PanelPicture(), r, false);
    int th = ListRowHeight(c);
    Rect edge{r.x, r.y + th / 2, r.w, r.h - th / 2};
    Bevel(cr, edge, false);
    Bevel(cr, Inset(edge, 1), true);
    if (!f->Caption().empty()) {
      cairo_save(cr);
      UseFont(cr, FontOf(c));
      int w = static_cast<int>(TextWidth(cr, ToUtf8(f->Caption()))) + 4;
      cairo_restore(cr);
      Rect cap{r.x + 8, r.y, std::min(w, r.w - 8), th};
      Fill(cr, cap, Back(c, kFaceRgb));
      DrawText(cr, f->Caption(), cap, FontOf(c), TextColour(c), 2, VAlign::Middle, false);
    }
  } else if (auto* p = dynamic_cast<Panel3D*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    DrawPicture(cr, p->PanelPicture(), r, false);
    Bevel(cr, r, true);
    // A doubled ampersand stands for one, as in the captions of buttons.
    std::string caption = p->Caption();
    for (size_t at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at + 1)) caption.erase(at, 1);
    DrawText(cr, caption, Inset(r, 2), FontOf(c), TextColour(c), 2, VAlign::Middle, true);
  } else if (auto* rt = dynamic_cast<RichTextBox*>(&c)) {
    PaintText(cr, *rt, r, rt);
  } else if (auto* t = dynamic_cast<TextControl*>(&c)) {
    PaintText(cr, *t, r, nullptr);
  } else if (auto* pb = dynamic_cast<PictureBox*>(&c)) {
    Fill(cr, r, Back(c, kFaceRgb));
    DrawPicture(cr, pb->BoxPicture(), r, false);
    if (pb->BorderStyle() == 1) Bevel(cr, r, false);
  } else if (auto* im = dynamic_cast<forms::Image*>(&c)) {
    DrawPicture(cr, im->ImagePicture(), r, im->Stretch());
  } else if (auto* lb = dynamic_cast<ListBox*>(&c)) {
    PaintList(cr, *lb, r);
  } else if (auto* sb = dynamic_cast<VScrollBar*>(&c)) {
    PaintScroll(cr, *sb, r);
  } else if (auto* bar = dynamic_cast<ListBar*>(&c)) {
    PaintListBar(cr, *bar, r);
  } else if (auto* pr = dynamic_cast<ProgressBar*>(&c)) {
    Fill(cr, r, Back(c, kWhiteRgb));
    Bevel(cr, r, false);
    // Min and Max may be moved past the value afterwards: the bar then shows
    // empty or full, never outside its edge.
    double span = static_cast<double>(pr->Max()) - pr->Min();
    double part = span > 0 ? (pr->Value() - static_cast<double>(pr->Min())) / span : 0;
    part = std::isfinite(part) ? std::clamp(part, 0.0, 1.0) : 0;
    Rect in = Inset(r, 2);
    Fill(cr, {in.x, in.y, static_cast<int>(in.w * part), in.h}, 0x000080);
  } else if (auto* ch = dynamic_cast<Chart*>(&c)) {
    PaintChart(cr, *ch, r);
  } else if (auto* g = dynamic_cast<Grid*>(&c)) {
    PaintGrid(cr, *g, r);
  }
}

// The controls of a form in painting order (containers before what they
// hold), each with its rectangle and the clip of its containers.
struct Placed {
  Control* control;
  Rect rect, clip;
};


// A label that sizes itself is as large as its caption: one line, or its
// lines when it holds line ends.
void AutoSize(const Label& l, Rect& r) {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  UseFont(cr, FontOf(l));
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double lh = LineHeight(cr);
  // As wide and as high as the lines' advance and their ink, whichever is
  // larger: marks that reach past the face's ascent or descent stay inside.
  double w = 0, inkTop = 0, inkBottom = 0;
  int lines = 0;
  for (const std::string& line : Wrap(cr, l.Caption(), 1e9)) {
    std::string u = ToUtf8(line);
    cairo_text_extents_t te;
    cairo_text_extents(cr, u.c_str(), &te);
    w = std::max({w, te.x_advance, te.x_bearing + te.width});
    if (te.height > 0) {
      double base = lines * lh + std::floor(fe.ascent);
      inkTop = std::min(inkTop, base + te.y_bearing);
      inkBottom = std::max(inkBottom, base + te.y_bearing + te.height);
    }
    ++lines;
  }
  r.w = static_cast<int>(std::ceil(w)) + 2;
  r.h = static_cast<int>(std::ceil(std::max(lh * std::max(1, lines), inkBottom - inkTop)));
}

void Place(Form& f, Control* container, const Rect& origin, const Rect& clip, std::vector<Placed>& out) {
  for (Control* c : f.Controls()) {
    if (c->Container() != container || !c->Visible() || dynamic_cast<Timer*>(c)) continue;
    Rect r{origin.x + Px(c->Left()), origin.y + Px(c->Top()), Px(c->Width()), Px(c->Height())};
    if (auto* l = dynamic_cast<Label*>(c); l && l->AutoSize()) AutoSize(*l, r);
    out.push_back({c, r, clip});
    Place(f, c, r, Intersect(clip, r), out);
  }
}

std::vector<Placed> Layout(Form& f) {
  std::vector<Placed> out;
  Rect fr = ScreenRect(f);
  Place(f, nullptr, fr, fr, out);
  return out;
}

std::vector<Form*> ShownForms() {
  std::vector<Form*> forms;
  for (Form* f : App().LoadedForms())
    if (f->Visible() && f != App().ActiveForm()) forms.push_back(f);
  if (App().ActiveForm() && App().ActiveForm()->Visible()) forms.push_back(App().ActiveForm());
  return forms;
}

void PaintForm(cairo_t* cr, Form& f) {
  Rect fr = ScreenRect(f);
  Fill(cr, fr, ToRgb(f.BackColor()));
  DrawPicture(cr, f.FormPicture(), fr, false);
  for (const Placed& p : Layout(f)) {
    // A control paints inside its own rectangle only, as a window does.
    Rect clip = Intersect(p.clip, p.rect);
    cairo_save(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
    cairo_clip(cr);
    g_check.control = p.control;
    g_check.shown = clip;
    if (g_check.cut) {
      auto* l = dynamic_cast<const Label*>(p.control);
      if (!(l && IsSystem(l->BackColor())) && clip.w > 0 && clip.h > 0) g_check.drawn.push_back({p.control, clip, {}});
    }
    PaintControl(cr, *p.control, p.rect);
    g_check.control = nullptr;
    cairo_restore(cr);
  }
  // A window with a border that does not fill the screen (a dialog box) is
  // framed, so it stands out from the screen below it.
  if (f.BorderStyle() != 0 && f.WindowState() != vbMaximized) {
    Bevel(cr, fr, true);
    Bevel(cr, Inset(fr, 1), true);
  }
}

}  // namespace

bool Available() { return true; }

uint32_t ToRgb(OLE_COLOR c) {
  if (IsSystem(c)) {
    switch (c & 0xFF) {
      case 1: return 0x008080;   // desktop
      case 2: return 0x000080;   // active caption
      case 5: case 14: case 20: return kWhiteRgb;  // window, highlight text, 3-D light
      case 13: return 0x000080;  // highlight
      case 16: case 17: return kShadowRgb;  // button shadow, grey text
      case 7: case 8: case 9: case 18: case 19: case 21: return 0;  // texts, dark shadow
      default: return kFaceRgb;
    }
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::string FontFile(const std::string& face, bool bold) {
  std::lock_guard<std::mutex> lock(FontLock());
  SyncFontResources();
  FcPattern* m = MatchFont(face, bold, false, Installed());
  std::string file;
  FcChar8* s = nullptr;
  if (m && FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<const char*>(s);
  if (m) FcPatternDestroy(m);
  return file;
}

Image DecodePicture(const Picture& p) {
  Image im;
  GdkPixbuf* pb = DecodePixbuf(p, {});
  if (!pb) return im;
  im.width = gdk_pixbuf_get_width(pb);
  im.height = gdk_pixbuf_get_height(pb);
  const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  const bool alpha = gdk_pixbuf_get_has_alpha(pb);
  const guchar* data = gdk_pixbuf_read_pixels(pb);
  im.pixels.resize(static_cast<size_t>(im.width) * im.height);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
      const uint32_t a = alpha ? q[3] : 255;
      im.pixels[static_cast<size_t>(y) * im.width + x] = (a << 24) | (q[0] << 16) | (q[1] << 8) | q[2];
    }
  g_object_unref(pb);
  return im;
}

size_t PictureBytesHeld() {
  std::lock_guard<std::mutex> lock(PictureLock());
  return Pictures().Held();
}

size_t PictureBytesBound() {
  std::lock_guard<std::mutex> lock(PictureLock());
  return Pictures().Bound();
}

void SetPictureBytesBound(size_t bytes) {
  std::lock_guard<std::mutex> lock(PictureLock());
  Pictures().Bound(bytes);
}

int ScreenPixelsX() { return ScreenWidth() / kTw; }
int ScreenPixelsY() { return ScreenHeight() / kTw; }

Rect ScreenRect(const Form& f) {
  if (!f.IsLoaded()) return {};
  int w = Px(f.Width()), h = Px(f.Height());
  if (f.WindowState() == vbMaximized) return {0, 0, ScreenPixelsX(), ScreenPixelsY()};
  if (f.Centred()) return {(ScreenPixelsX() - w) / 2, (ScreenPixelsY() - h) / 2, w, h};
  return {Px(f.Left()), Px(f.Top()), w, h};
}

Rect ScreenRect(const Control& c) {
  if (!c.Parent().IsLoaded()) return {};
  Rect origin = c.Container() ? ScreenRect(*c.Container()) : ScreenRect(c.Parent());
  return {origin.x + Px(c.Left()), origin.y + Px(c.Top()), Px(c.Width()), Px(c.Height())};
}

Control* ControlAt(int x, int y) {
  Form* f = App().ActiveForm();
  if (!f || !f->Visible()) return nullptr;
  std::vector<Placed> placed = Layout(*f);
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    if (Intersect(it->rect, it->clip).Contains(x, y)) return it->control;
  return nullptr;
}

namespace {

const Font kToolTipFont{"MS Sans Serif", 8.25f, false};
constexpr int kToolTipPad = 3;

ScreenLayer g_layer = nullptr;

}  // namespace

void SetScreenLayer(ScreenLayer layer) { g_layer = layer; }

Rect ToolTipRect() {
  Control* c = App().ToolTipControl();
  if (!c) return {};
  Rect cr = ScreenRect(*c);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cx = cairo_create(s);
  UseFont(cx, kToolTipFont);
  int w = static_cast<int>(std::ceil(TextWidth(cx, ToUtf8(c->ToolTipText())))) + 2 * kToolTipPad;
  int h = static_cast<int>(LineHeight(cx)) + 2 * kToolTipPad;
  cairo_destroy(cx);
  cairo_surface_destroy(s);
  // Below the pointer, as far as the screen lets it.
  int x = cr.x + Px(static_cast<int>(App().HoverX())), y = cr.y + Px(static_cast<int>(App().HoverY())) + 20;
  x = std::clamp(x, 0, std::max(0, ScreenPixelsX() - w));
  if (y + h > ScreenPixelsY()) y = std::max(0, y - 20 - h - 4);
  return {x, y, w, h};
}

namespace {

// The notice of a text box that refused a key: its own words, or the limit
// in English.
std::string NoteText(const TextControl& t) {
  if (!t.LimitNote().empty()) return t.LimitNote();
  return "No more than " + std::to_string(t.MaxLength()) + " characters fit in this box.";
}

}  // namespace

Rect NoteRect() {
  const auto* t = dynamic_cast<const TextControl*>(App().NoteControl());
  if (!t) return {};
  Rect cr = ScreenRect(*t);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cx = cairo_create(s);
  UseFont(cx, FontOf(*t));
  int w = static_cast<int>(std::ceil(TextWidth(cx, ToUtf8(NoteText(*t))))) + 2 * kToolTipPad;
  int h = static_cast<int>(LineHeight(cx)) + 2 * kToolTipPad;
  cairo_destroy(cx);
  cairo_surface_destroy(s);
  // Under the box, from its left edge, as far as the screen lets it; above
  // it when there is no room below.
  int x = std::clamp(cr.x, 0, std::max(0, ScreenPixelsX() - w)), y = cr.y + cr.h + 2;
  if (y + h > ScreenPixelsY()) y = std::max(0, cr.y - h - 2);
  return {x, y, w, h};
}

void PaintScreenInto(Image& im, double scale) {
  const DataFaultsAfterPainting painting;
  if (!(scale > 0)) scale = 1;
  const int width = std::max(1, static_cast<int>(std::lround(ScreenPixelsX() * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(ScreenPixelsY() * scale)));
  im.width = width;
  im.height = height;
  im.pixels.resize(static_cast<size_t>(width) * height);
  // Drawn straight into the image's pixels, which a caller that paints again
  // and again keeps: no screen-sized allocation per drawing.
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(im.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(s);
  SetColor(cr, 0);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  for (Form* f : ShownForms()) PaintForm(cr, *f);
  if (Control* tip = App().ToolTipControl()) {
    Rect r = ToolTipRect();
    Fill(cr, r, 0xFFFFE1);
    SetColor(cr, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    cairo_stroke(cr);
    DrawText(cr, tip->ToolTipText(), Inset(r, kToolTipPad), kToolTipFont, 0, 0, VAlign::Top, false);
  }
  if (const auto* t = dynamic_cast<const TextControl*>(App().NoteControl())) {
    Rect r = NoteRect();
    Fill(cr, r, 0xFFFFE1);
    SetColor(cr, 0xC00000);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    cairo_stroke(cr);
    DrawText(cr, NoteText(*t), Inset(r, kToolTipPad), FontOf(*t), 0xC00000, 0, VAlign::Top, false);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  if (g_layer) g_layer(im, scale);
}

// The screen painted for a check or a screenshot, kept from one to the next:
// a screen's worth of pixels is not allocated afresh each time.
namespace {
Image& ScratchScreen() {
  thread_local Image im;
  return im;
}

// The screen painted into im, and the texts it cuts or covers found in the
// same painting.
std::vector<CutText> PaintChecked(Image& im) {
  std::vector<CutText> cut;
  g_check.cut = &cut;
  g_check.drawn.clear();
  PaintScreenInto(im);
  g_check.cut = nullptr;
  // A line (or a grid's cell) is covered when a control painted after it,
  // other than its own, lies over its ink (a pixel of anti-aliasing allowed
  // on each side), and so is a line whose ink runs into the ink of another
  // control's line painted after it: two transparent labels drawn into each
  // other read as one text (a pixel of anti-aliasing allowed between them,
  // so that inks two pixels into each other are told).
  const auto& drawn = g_check.drawn;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto& t = drawn[i];
    if (t.text.empty() || t.area.w <= 2 || t.area.h <= 2) continue;
    Rect ink{t.area.x + 1, t.area.y + 1, t.area.w - 2, t.area.h - 2};
    auto inside = [](const Control* c, const Control* container) {
      for (; c; c = c->Container())
        if (c == container) return true;
      return false;
    };
    // A line also lies wrongly over a control painted before it, other than
    // a ground that controls stand on (a picture, a panel or a frame).
    auto ground = [](const Control* c) {
      return dynamic_cast<const PictureBox*>(c) || dynamic_cast<const forms::Image*>(c) ||
             dynamic_cast<const Panel3D*>(c) || dynamic_cast<const Frame*>(c);
    };
    for (size_t j = 0; j < drawn.size(); ++j) {
      const auto& over = drawn[j];
      if (j == i || over.control == t.control) continue;
      if (!over.text.empty() && (j < i || !over.ink || !t.ink)) continue;
      if (&t.control->Parent() != &over.control->Parent()) continue;
      if (j < i && (inside(t.control, over.control) || ground(over.control))) continue;
      Rect both = Intersect(ink, over.area);
      if (both.w <= 0 || both.h <= 0) continue;
      cut.push_back({t.control, t.text, over.area, t.area, over.control});
      break;
    }
  }
  g_check.drawn.clear();
  return cut;
}
}  // namespace

std::vector<CutText> CutTexts() { return PaintChecked(ScratchScreen()); }

Image PaintScreen(double scale) {
  Image im;
  PaintScreenInto(im, scale);
  return im;
}

WholeText PaintWholeText(const TextControl& box) {
  WholeText out;
  const Rect shown = ScreenRect(box);
  if (shown.w <= 4) return out;
  // The lines it lays the text out in at its width, measured first.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* pc = cairo_create(probe);
  const Font font = FontOf(box);
  UseFont(pc, font);
  const std::array<double, 256>& adv = Advances(pc, font);
  cairo_font_extents_t fe;
  cairo_font_extents(pc, &fe);
  const double lh = std::ceil(fe.height);
  const std::string& text = box.Text();
  const Rect in = Inset(Rect{0, 0, shown.w, shown.h}, 2);
  const TextLayout& layout = LayOut(box, text, font, adv, true, in.w - 1);
  const int lines = static_cast<int>(layout.lineStarts.size());
  // Every line and the marks below the last.
  const int height = std::max(shown.h, static_cast<int>(lh) * (lines + 1) + 4);
  out.cells.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    double x = in.x + 1 + layout.x[i];
    const double y = in.y + lh * layout.line[i];
    // (A blank past the edge shows at the edge when it is marked.)
    if (text[i] == ' ') x = BlankAtTheEdge(x, adv[' '], in);
    double from = x, to = x + adv[static_cast<unsigned char>(text[i])];
    cairo_text_extents_t ink;
    const std::string u = ToUtf8(std::string(1, text[i]));
    cairo_text_extents(pc, u.c_str(), &ink);
    if (ink.width > 0) from = std::min(from, x + ink.x_bearing), to = std::max(to, x + ink.x_bearing + ink.width);
    out.cells[i] = {static_cast<int>(std::floor(from)), static_cast<int>(y), static_cast<int>(std::ceil(to - std::floor(from))),
                    static_cast<int>(lh)};
  }
  cairo_destroy(pc);
  cairo_surface_destroy(probe);
  out.image.width = shown.w;
  out.image.height = height;
  out.image.pixels.assign(static_cast<size_t>(shown.w) * height, 0);
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.image.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, shown.w, height, shown.w * 4);
  cairo_t* cr = cairo_create(s);
  PaintText(cr, box, Rect{0, 0, shown.w, height}, dynamic_cast<const RichTextBox*>(&box));
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  return out;
}

int TextHeight(const std::string& face, float size, bool bold, const std::string& text, int widthPx) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  UseFont(cr, {face, size, bold});
  int lines = static_cast<int>(Wrap(cr, text, widthPx).size());
  int h = static_cast<int>(LineHeight(cr)) * std::max(1, lines);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return h;
}

namespace {
// PNG's numbers are 32 bits, most significant byte first.
void PutBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

// A PNG chunk: length, kind, body and the CRC of kind and body.
void PutChunk(std::string& png, const char* kind, const std::string& body) {
  PutBig32(png, static_cast<uint32_t>(body.size()));
  const size_t from = png.size();
  png.append(kind, 4);
  png += body;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(png.data() + from), static_cast<uInt>(png.size() - from));
  PutBig32(png, static_cast<uint32_t>(crc));
}
}  // namespace

bool SavePng(const Image& im, const std::string& path) {
  if (im.width <= 0 || im.height <= 0 || im.pixels.size() < static_cast<size_t>(im.width) * im.height) return false;
  // 8-bit RGB where every pixel is opaque (a screen always is), else RGBA
  // with the colours taken out of their premultiplied form. Each row is
  // stored unfiltered and the whole compressed quickly: the screen's flat
  // colours compress well as they are, and a reader has no filter to undo.
  const uint32_t* px = im.pixels.data();
  const size_t count = static_cast<size_t>(im.width) * im.height;
  const bool opaque = std::all_of(px, px + count, [](uint32_t p) { return (p >> 24) == 0xFF; });
  const size_t channels = opaque ? 3 : 4, stride = 1 + channels * im.width;
  std::string raw(stride * im.height, '\0');
  for (int y = 0; y < im.height; ++y) {
    char* out = raw.data() + stride * y + 1;  // after the row's filter byte, 0 (none)
    const uint32_t* row = px + static_cast<size_t>(y) * im.width;
    for (int x = 0; x < im.width; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (!opaque && a != 0xFF) {
        if (a == 0) {
          r = g = b = 0;
        } else {
          r = (r * 255 + a / 2) / a;
          g = (g * 255 + a / 2) / a;
          b = (b * 255 + a / 2) / a;
        }
      }
      *out++ = static_cast<char>(r);
      *out++ = static_cast<char>(g);
      *out++ = static_cast<char>(b);
      if (!opaque) *out++ = static_cast<char>(a);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string header;
  PutBig32(header, static_cast<uint32_t>(im.width));
  PutBig32(header, static_cast<uint32_t>(im.height));
  header += static_cast<char>(8);                  // bits a channel
  header += static_cast<char>(opaque ? 2 : 6);     // RGB or RGBA
  header += std::string(3, '\0');                  // deflate, the standard filters, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool Screenshot(const std::string& path, std::vector<CutText>* cut) {
  Image& im = ScratchScreen();
  if (cut)
    *cut = PaintChecked(im);
  else
    PaintScreenInto(im);
  return SavePng(im, path);
}

int ListRowHeight(const Control& c) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  UseFont(cr, FontOf(c));
  int h = static_cast<int>(LineHeight(cr));
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return std::max(h, 1);
}

int ListRowAt(ListBox& l, int x, int y) {
  ListRows lr = LayoutList(l, Px(l.Height()));
  int row = (y - 2) / lr.rowHeight;
  if (y < 2 || row >= lr.rows) return -1;
  if (lr.bar && x >= Px(l.Width()) - 2 - kScrollBarWidth) return -1;
  int i = lr.first + row;
  return i < l.ListCount() ? i : -1;
}

void ScrollList(ListBox& l, int delta) {
  ListRows lr = LayoutList(l, Px(l.Height()));
  l.TopIndex(std::clamp(lr.first + delta, 0, std::max(0, l.ListCount() - lr.rows)));
}

ScrollBarPart ScrollBarPartAt(const VScrollBar& bar, int, int y) {
  Rect r{0, 0, Px(bar.Width()), Px(bar.Height())};
  int a = 0, top = 0;
  ScrollBarParts(bar, r, &a, &top);
  if (y < a) return ScrollBarPart::UpArrow;
  if (y >= r.h - a) return ScrollBarPart::DownArrow;
  if (y < top) return ScrollBarPart::UpTrack;
  return y < top + a ? ScrollBarPart::Thumb : ScrollBarPart::DownTrack;
}

int ScrollBarValueAt(const VScrollBar& bar, int thumbTop) {
  Rect r{0, 0, Px(bar.Width()), Px(bar.Height())};
  int a = 0, top = 0;
  ScrollBarParts(bar, r, &a, &top);
  const double track = r.h - 3 * a, span = static_cast<double>(bar.Max()) - bar.Min();
  const double pos = track <= 0 ? 0 : std::clamp((thumbTop - a) / track, 0.0, 1.0);
  return static_cast<int>(std::lround(bar.Min() + pos * span));
}

int ScrollBarThumbTop(const VScrollBar& bar) {
  Rect r{0, 0, Px(bar.Width()), Px(bar.Height())};
  int a = 0, top = 0;
  ScrollBarParts(bar, r, &a, &top);
  return top;
}

int TextPositionAt(const TextControl& t, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  Font font = FontOf(t);
  UseFont(cr, font);
  const std::array<double, 256>& adv = Advances(cr, font);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  // The same layout and scrolling as the box is drawn with.
  Rect in = Inset(Rect{0, 0, Px(t.Width()), Px(t.Height())}, 2);
  const std::string& text = t.Text();
  const int n = static_cast<int>(text.size());
  const bool multi = t.MultiLine() || dynamic_cast<const RichTextBox*>(&t);
  const double left = in.x + 1, lh = std::ceil(fe.height);
  const TextLayout& layout = LayOut(t, text, font, adv, multi, in.w - 1);
  const int caret = std::clamp(t.SelStart(), 0, n);
  const double caretX = left + layout.x[static_cast<size_t>(caret)],
               caretY = in.y + lh * layout.line[static_cast<size_t>(caret)];
  const double dx = multi ? 0.0 : std::max(0.0, caretX + 1 - (in.x + in.w));
  const double dy = multi ? std::max(0.0, caretY + lh - (in.y + in.h)) : 0.0;
  const int lines = static_cast<int>(layout.lineStarts.size());
  const int line = std::clamp(static_cast<int>(std::floor((y + dy - in.y) / lh)), 0, lines - 1);
  const int from = layout.lineStarts[static_cast<size_t>(line)];
  const int to = line + 1 < lines ? layout.lineStarts[static_cast<size_t>(line) + 1] : n;
  // The boundary nearest the point among those on its line (never between
  // the two characters of a line break).
  int best = from;
  double bestDistance = 1e18;
  for (int i = from; i <= to; ++i) {
    if (layout.line[static_cast<size_t>(i)] != line) continue;
    if (i > 0 && text[static_cast<size_t>(i) - 1] == '\r' && i < n && text[static_cast<size_t>(i)] == '\n') continue;
    const double d = std::abs(left + layout.x[static_cast<size_t>(i)] - dx - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int ListScrollAt(ListBox& l, int x, int y) {
  int w = Px(l.Width()), h = Px(l.Height());
  ListRows lr = LayoutList(l, h);
  Rect bar{w - 2 - kScrollBarWidth, 2, kScrollBarWidth, h - 4};
  if (!lr.bar || !bar.Contains(x, y)) return 0;
  int a = std::min(bar.w, bar.h / 3);
  if (y < bar.y + a) return -1;
  if (y >= bar.y + bar.h - a) return 1;
  int n = l.ListCount();
  double track = bar.h - 2 * a;
  int thumbTop = bar.y + a + static_cast<int>(lr.first / static_cast<double>(n) * track);
  return y < thumbTop ? -lr.rows : lr.rows;
}

// The list's bar and the top and height of its thumb, as PaintList draws them.
struct ListBarGeometry {
  Rect bar;
  int arrow, track, thumbTop, thumbHeight;
};
ListBarGeometry ListBarOf(ListBox& l, const ListRows& lr) {
  int w = Px(l.Width()), h = Px(l.Height()), n = std::max(1, l.ListCount());
  ListBarGeometry g;
  g.bar = {w - 2 - kScrollBarWidth, 2, kScrollBarWidth, h - 4};
  g.arrow = std::min(g.bar.w, g.bar.h / 3);
  g.track = g.bar.h - 2 * g.arrow;
  g.thumbTop = g.bar.y + g.arrow + static_cast<int>(lr.first / static_cast<double>(n) * g.track);
  g.thumbHeight =
      std::max(6, static_cast<int>((std::min(n, lr.first + lr.rows) - lr.first) / static_cast<double>(n) * g.track));
  return g;
}

int ListThumbAt(ListBox& l, int x, int y) {
  ListRows lr = LayoutList(l, Px(l.Height()));
  if (!lr.bar) return -1;
  ListBarGeometry g = ListBarOf(l, lr);
  if (!g.bar.Contains(x, y) || y < g.thumbTop || y >= g.thumbTop + g.thumbHeight) return -1;
  return y - g.thumbTop;
}

void DragListThumb(ListBox& l, int thumbTop) {
  ListRows lr = LayoutList(l, Px(l.Height()));
  if (!lr.bar || l.ListCount() == 0) return;
  ListBarGeometry g = ListBarOf(l, lr);
  const double at = g.track <= 0 ? 0 : (thumbTop - g.bar.y - g.arrow) / static_cast<double>(g.track);
  const int top = static_cast<int>(std::lround(at * l.ListCount()));
  l.TopIndex(std::clamp(top, 0, std::max(0, l.ListCount() - lr.rows)));
}

bool ListBarHit(ListBar& bar, int x, int y, int& group, int& item) {
  Rect r{0, 0, Px(bar.Width()), Px(bar.Height())};
  if (!r.Contains(x, y) || bar.GroupCount() == 0) return false;
  BarLayout b = LayoutBar(bar, r);
  int n = bar.GroupCount(), cur = std::clamp(bar.CurrentGroup(), 0, n - 1);
  item = -1;
  if (y < b.itemsTop) return group = y / b.header, true;
  if (y >= b.itemsBottom) return group = cur + 1 + (y - b.itemsBottom) / b.header, group < n;
  group = cur;
  int i = (y - b.itemsTop - 4) / b.item;
  if (y < b.itemsTop + 4 || i >= static_cast<int>(bar.GroupAt(cur).items.size())) return false;
  item = i;
  return true;
}

}  // namespace platform::paint
