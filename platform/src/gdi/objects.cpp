// GDI objects, device contexts, their state and mapping.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "gdi/gdi_internal.h"
#include "platform/errors.h"
#include "platform/paint/paint.h"
#include "platform/paths.h"
#include "platform/print.h"

namespace platform {
namespace {

// Makes and frees GDI pens, brushes, fonts, bitmaps, regions and device contexts, and keeps each
// context's drawing state. Selections of pens, brushes, fonts and bitmaps are counted in uses, for
// saved states too; DeleteObject on an object in use marks it doomed, and the Unuse that drops the
// last use closes it. Drawing code asks TargetOf for the surface, origin and clip of the moment
// and converts logical points with ToDevice; both read the State that the selection, clip and
// mapping calls change. The list of font files stands apart from the contexts and is what the lock
// here guards.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Allocated once and not destroyed, so the list stays usable while other statics are torn down at
// exit. Callers hold Lock() for as long as they use the reference.
std::vector<std::string>& Resources() {
  static auto* v = new std::vector<std::string>;
  return *v;
}
// Read by NewDc, which copies it into the DC, so a change reaches only DCs made afterwards.
// DefaultGuiFont reads it afresh on every call.
int g_dpi = 96;

}  // namespace

// Returns a copy made under the lock, so the caller can walk it while other threads add or remove
// files.
std::vector<std::string> FontResources() {
  std::lock_guard<std::mutex> lock(Lock());
  return Resources();
}

int ScreenDpi() { return g_dpi; }
void SetScreenDpi(int dpi) { g_dpi = dpi > 0 ? dpi : 96; }

namespace gdi {

Bitmap::~Bitmap() {
  if (surface) cairo_surface_destroy(surface);
}
Region::~Region() {
  if (rgn) cairo_region_destroy(rgn);
}
// Frees the clip regions the DC owns. The printer page and the use counts are left to FreeDc,
// which also clears the clips first, so that nothing is destroyed twice when it closes the handle.
Dc::~Dc() {
  if (paintClip) cairo_region_destroy(paintClip);
  if (st.clip) cairo_region_destroy(st.clip);
  for (State& s : saved)
    if (s.clip) cairo_region_destroy(s.clip);
}
Target::~Target() {
  if (clip) cairo_region_destroy(clip);
}

namespace {

// Until a hook is set, TargetOf reports that window DCs draw nowhere.
WindowTargetFn g_windowTarget = nullptr;

// Looks up a handle but hides an object whose deletion is pending: to the API it is already gone,
// although a DC may still draw with it.
template <class T>
T* Live(HGDIOBJ h) {
  T* o = HandleAs<T>(h);
  return o && !o->doomed ? o : nullptr;
}

cairo_surface_t* NewImage(int w, int h) {
  // A cairo image of zero size would hold no pixel, so each side is at least 1: a request for 0 x
  // 5 gives a 1 x 5 image.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, w), std::max(1, h));
  // New bitmaps are black, as a fresh screen-compatible bitmap reads.
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

Bitmap* NewBitmap(int w, int h) {
  auto* b = new Bitmap;
  b->surface = NewImage(w, h);
  // Registered only after cairo has delivered the surface, so a failure needs no more than a plain
  // delete; the destructor gives the error surface back.
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) {
    delete b;
    return nullptr;
  }
  RegisterHandle(b);
  return b;
}

// The stock objects, made once.
struct Stock {
  // Indexed by the stock constants. Slots that are not filled below stay null, and GetStockObject
  // returns that null as it is.
  HGDIOBJ objects[20] = {};
  HGDIOBJ bitmap = nullptr;  // the 1 x 1 bitmap of a new memory DC
};

Font* MakeFont(const LOGFONTA& lf) {
  auto* f = new Font;
  f->lf = lf;
  RegisterHandle(f);
  return f;
}

LOGFONTA Logfont(LONG height, LONG weight, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  // The struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long face
  // name is cut and still ends in a zero.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

Stock& Stocks() {
  // The static initialiser runs once, on the first call, even when threads race for it. The
  // objects live until the process ends; their stock flag makes DeleteObject report success
  // without freeing them.
  static Stock* s = [] {
    auto* st = new Stock;
    auto brush = [](UINT style, COLORREF c) {
      auto* b = new Brush;
      b->style = style;
      b->color = c;
      b->stock = true;
      return RegisterHandle(b);
    };
    auto pen = [](int style, COLORREF c) {
      auto* p = new Pen;
      p->style = style;
      p->color = c;
      p->stock = true;
      return RegisterHandle(p);
    };
    st->objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    st->objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    st->objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    st->objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    st->objects[BLACK_BRUSH] = brush(BS_SOLID, 0);
    st->objects[NULL_BRUSH] = brush(BS_NULL, 0);
    st->objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    st->objects[BLACK_PEN] = pen(PS_SOLID, 0);
    st->objects[NULL_PEN] = pen(PS_NULL, 0);
    const struct {
      int index;
      LOGFONTA lf;
    } fonts[] = {
        {OEM_FIXED_FONT, Logfont(12, FW_NORMAL, "Courier New")},
        {ANSI_FIXED_FONT, Logfont(12, FW_NORMAL, "Courier New")},
        {ANSI_VAR_FONT, Logfont(-11, FW_NORMAL, "MS Sans Serif")},
        {SYSTEM_FONT, Logfont(16, FW_BOLD, "System")},
        {DEVICE_DEFAULT_FONT, Logfont(16, FW_BOLD, "System")},
        {SYSTEM_FIXED_FONT, Logfont(16, FW_NORMAL, "Courier New")},
        {DEFAULT_GUI_FONT, Logfont(-11, FW_NORMAL, "MS Sans Serif")},
    };
    for (const auto& f : fonts) {
      Font* font = MakeFont(f.lf);
      font->stock = true;
      st->objects[f.index] = font;
    }
    // Kept outside the indexed table, so GetStockObject can't return it. All memory DCs start with
    // this one bitmap, which is why SelectObject exempts stock bitmaps from the rule of one DC at
    // a time.
    Bitmap* b = NewBitmap(1, 1);
    b->stock = true;
    st->bitmap = b;
    auto* pal = new Palette;
    pal->stock = true;
    st->objects[DEFAULT_PALETTE] = RegisterHandle(pal);
    return st;
  }();
  return *s;
}

// Every Use needs a matching Unuse. A missing Unuse keeps a deleted object alive for good; a
// surplus one can free an object that another state still holds.
void Use(HGDIOBJ h) {
  if (auto* o = HandleAs<GdiObject>(h)) ++o->uses;
}
void Unuse(HGDIOBJ h, HDC from) {
  auto* o = HandleAs<GdiObject>(h);
  if (!o) return;
  if (--o->uses <= 0) {
    o->uses = 0;
    // The owner is cleared only at the last use. A bitmap selected, saved with SaveDC and then
    // replaced still has one use, so it stays tied to this DC and no other DC can take it before
    // RestoreDC.
    if (auto* b = dynamic_cast<Bitmap*>(o); b && b->selectedInto == from) b->selectedInto = nullptr;
    // Completes a DeleteObject that came while the object was selected. The object is gone after
    // this line.
    if (o->doomed) CloseHandle(h);
  }
}

cairo_region_t* CopyRegion(const cairo_region_t* r) { return r ? cairo_region_copy(r) : nullptr; }

int Complexity(const cairo_region_t* r) {
  // A null region means "no clip", which callers report as one simple rectangle, unlike an empty
  // region, which lets nothing through.
  if (!r) return SIMPLEREGION;
  int n = cairo_region_num_rectangles(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Everything a region can hold: stands for "no clip region" in combinations.
cairo_region_t* Everything() {
  // Spans -0x4000000 to 0x4000000 on both axes. That is far beyond any surface here, yet leaves
  // room in an int for the region to be translated by an origin.
  cairo_rectangle_int_t all{-0x4000000, -0x4000000, 0x8000000, 0x8000000};
  return cairo_region_create_rectangle(&all);
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
// towards zero and make the pixels around the origin uneven.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void SetWindowTargetFn(WindowTargetFn fn) { g_windowTarget = fn; }

Dc* AsDc(HDC dc) { return HandleAs<Dc>(dc); }

Dc* DcOrFail(HDC dc) {
  Dc* d = AsDc(dc);
  if (!d) SetLastError(ERROR_INVALID_HANDLE);
  return d;
}

HBITMAP MakeBitmap(int width, int height) { return NewBitmap(width, height); }

// Builds the default state from the stock objects and counts a use for each, to be given back by
// ReleaseState. Only a memory DC gets a bitmap, since the other kinds draw on surfaces that
// TargetOf finds elsewhere.
Dc* NewDc(Dc::Kind kind) {
  Stock& s = Stocks();
  auto* d = new Dc;
  d->kind = kind;
  d->dpiX = d->dpiY = ScreenDpi();
  d->width = paint::ScreenPixelsX();
  d->height = paint::ScreenPixelsY();
  d->st.pen = s.objects[BLACK_PEN];
  d->st.brush = s.objects[WHITE_BRUSH];
  d->st.font = s.objects[SYSTEM_FONT];
  RegisterHandle(d);
  if (kind == Dc::kMemory) {
    d->st.bitmap = s.bitmap;
    Use(d->st.bitmap);
  }
  Use(d->st.pen);
  Use(d->st.brush);
  Use(d->st.font);
  return d;
}

namespace {
// Gives back what one State holds: its four counted selections and its clip. Clearing the pointer
// keeps ~Dc from destroying the same region again.
void ReleaseState(State& st, HDC dc) {
  for (HGDIOBJ h : {st.pen, st.brush, st.font, st.bitmap}) Unuse(h, dc);
  if (st.clip) cairo_region_destroy(st.clip);
  st.clip = nullptr;
}
}  // namespace

void FreeDc(Dc* d) {
  if (!d) return;
  // Finishing the surface makes cairo write out what the page holds before the reference is
  // dropped.
  if (d->page) {  // a document never ended
    cairo_surface_finish(d->page);
    cairo_surface_destroy(d->page);
    d->page = nullptr;
  }
  ReleaseState(d->st, d);
  // Saved states hold uses of their own, so a DC freed without RestoreDC must return those as
  // well, or objects deleted meanwhile would never be closed.
  for (State& s : d->saved) ReleaseState(s, d);
  d->saved.clear();
  CloseHandle(d);
}

LOGFONTA DefaultGuiFont() {
  // A negative height asks for a character height instead of a cell height. At 96 dpi, 8 * 96 / 72
  // = 10.67 rounds to 11, giving -11 as in the stock GUI font; at 120 dpi it is -13.
  return Logfont(-MulDiv(8, ScreenDpi(), 72), FW_NORMAL, "MS Sans Serif");
}

// In MM_TEXT both extents are 1, so this is 1. DeviceLine uses the magnitude to turn a logical pen
// width into pixels.
double ScaleX(const Dc* d) {
  return static_cast<double>(d->st.vExt.cx) / d->st.wExt.cx;
}
double ScaleY(const Dc* d) {
  return static_cast<double>(d->st.vExt.cy) / d->st.wExt.cy;
}

POINT ToDevice(const Dc* d, int x, int y) {
  const State& s = d->st;
  // Text mode is a pure shift in integers; the extents play no part.
  if (s.mapMode == MM_TEXT)
    return {static_cast<LONG>(x - s.wOrg.x + s.vOrg.x), static_cast<LONG>(y - s.wOrg.y + s.vOrg.y)};
  // Multiplies before dividing, in double, so neither overflow nor an early cut spoils the result.
  // In MM_TWIPS at 96 dpi with zero origins, x = 1440 gives 1440 * 96 / 1440 = 96, and y = 720
  // gives 720 * -96 / 1440 = -48. Only the scaled part is rounded, so moving the viewport origin
  // shifts a drawing without changing its shape.
  return {static_cast<LONG>(Round((static_cast<double>(x) - s.wOrg.x) * s.vExt.cx / s.wExt.cx) + s.vOrg.x),
          static_cast<LONG>(Round((static_cast<double>(y) - s.wOrg.y) * s.vExt.cy / s.wExt.cy) + s.vOrg.y)};
}

POINT ToLogical(const Dc* d, int x, int y) {
  const State& s = d->st;
  if (s.mapMode == MM_TEXT)
    return {static_cast<LONG>(x - s.vOrg.x + s.wOrg.x), static_cast<LONG>(y - s.vOrg.y + s.wOrg.y)};
  // The inverse of ToDevice, with window and viewport swapped. Rounding happens both ways, so a
  // point need not come back exactly when several logical units share a pixel.
  return {static_cast<LONG>(Round((static_cast<double>(x) - s.vOrg.x) * s.wExt.cx / s.vExt.cx) + s.wOrg.x),
          static_cast<LONG>(Round((static_cast<double>(y) - s.vOrg.y) * s.wExt.cy / s.vExt.cy) + s.wOrg.y)};
}

// The screen DC draws into an image of the screen's size that nothing shows.
cairo_surface_t* ScreenSurface() {
  static cairo_surface_t* s = nullptr;
  int w = paint::ScreenPixelsX(), h = paint::ScreenPixelsY();
  // A change of screen size replaces the image and drops what was drawn on it. The surface pointer
  // is therefore good for the current operation and not for keeping.
  if (!s || cairo_image_surface_get_width(s) != w || cairo_image_surface_get_height(s) != h) {
    if (s) cairo_surface_destroy(s);
    s = NewImage(w, h);
  }
  return s;
}

// Narrows the clip in a fixed order: the window's visible part, the paint region and the DC's clip
// in device coordinates, then a shift to the surface, then the surface's bounds. The caller passes
// a fresh Target, because clip is overwritten without destroying an older one; ~Target frees the
// result.
bool TargetOf(Dc* d, Target* out) {
  cairo_region_t* clip = nullptr;
  switch (d->kind) {
    case Dc::kInfo:
      return false;
    case Dc::kScreen:
      out->surface = ScreenSurface();
      break;
    case Dc::kMemory: {
      auto* b = HandleAs<Bitmap>(d->st.bitmap);
      // Without a live bitmap there is no surface to draw on, so the operation is dropped like one
      // on an information DC.
      if (!b) return false;
      out->surface = b->surface;
      break;
    }
    case Dc::kWindow: {
      WindowTarget w;
      if (!g_windowTarget || !g_windowTarget(d->window, d->wholeWindow, &w) || !w.surface) {
        // The hook may have filled in the visible region even when it reports no target. The
        // region belongs to this function from then on, so it has to be destroyed on this path
        // too.
        if (w.visible) cairo_region_destroy(w.visible);
        return false;
      }
      out->surface = w.surface;
      out->ox = w.ox;
      out->oy = w.oy;
      clip = w.visible;  // device coordinates
      // Drawing between BeginPaint and EndPaint is confined to the update region. The hook's
      // region can be changed in place because it was handed over.
      if (clip && d->paintClip) cairo_region_intersect(clip, d->paintClip);
      break;
    }
    case Dc::kPrinter:
      // No page is open, so there is nothing to draw on.
      if (!d->page) return false;
      out->surface = d->page;
      // The page is measured in points, 72 to the inch: at 300 dpi one device pixel is 0.24
      // points. Canvas applies this scale before it sets the clip, so for printers the origin and
      // the clip stay in device pixels.
      out->scale = 72.0 / d->dpiX;
      out->ox = d->offsetX;  // device (0, 0) is the corner of the printable area
      out->oy = d->offsetY;
      break;
  }
  // Without a visible region the clip starts as everything, so the steps below only have to narrow
  // it.
  if (!clip) {
    cairo_rectangle_int_t all{-0x4000000, -0x4000000, 0x8000000, 0x8000000};
    clip = cairo_region_create_rectangle(&all);
  }
  if (d->st.clip) cairo_region_intersect(clip, d->st.clip);
  // The regions above are in device coordinates and the bounds below in surface coordinates, so
  // the shift belongs between them. With ox = 10, device columns 0 to 50 become surface columns 10
  // to 60.
  cairo_region_translate(clip, out->ox, out->oy);
  cairo_rectangle_int_t bounds{0, 0, d->kind == Dc::kPrinter ? d->physWidth : d->width,
                               d->kind == Dc::kPrinter ? d->physHeight : d->height};
  // For an image its real size counts, whatever the DC claims. ForRows and GetPixel index the
  // pixel memory straight from this clip, so a rectangle reaching past the image would make them
  // touch memory outside it.
  if (cairo_surface_get_type(out->surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    bounds.width = cairo_image_surface_get_width(out->surface);
    bounds.height = cairo_image_surface_get_height(out->surface);
  }
  cairo_region_intersect_rectangle(clip, &bounds);
  out->clip = clip;
  return true;
}

}  // namespace gdi
}  // namespace platform

using namespace platform;
using namespace platform::gdi;

// ---- Font resources --------------------------------------------------------

extern "C" int AddFontResourceA(LPCSTR fileName) {
  std::string path = ResolvePath(fileName);
  struct stat st;
  // Only an existing regular file is accepted; its contents are not looked at here. The path is
  // stored as resolved, which is the form RemoveFontResourceA compares with.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::lock_guard<std::mutex> lock(Lock());
  Resources().push_back(path);
  return 1;
}

extern "C" BOOL RemoveFontResourceA(LPCSTR fileName) {
  std::string path = ResolvePath(fileName);
  std::lock_guard<std::mutex> lock(Lock());
  auto& r = Resources();
  for (auto it = r.begin(); it != r.end(); ++it) {
    // Removes one entry per call. A file added twice is listed twice and needs two removals.
    if (*it == path) {
      r.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Device contexts -------------------------------------------------------

extern "C" HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (!driver) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Any non-null driver name is accepted. TargetOf refuses this kind, so the DC answers questions
  // about sizes and capabilities but draws nothing.
  return NewDc(Dc::kInfo);
}

extern "C" HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (driver && strcasecmp(driver, "WINSPOOL") == 0) return CreatePrinterDC(false);
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Draws into the image from ScreenSurface, so pixels can be read back although they do not reach
  // a window.
  return NewDc(Dc::kScreen);
}

extern "C" HDC CreateCompatibleDC(HDC dc) {
  // A null DC is valid and asks for a memory DC like the screen; only a non-null handle that is no
  // DC is an error.
  Dc* from = dc ? AsDc(dc) : nullptr;
  if (dc && !from) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Dc* d = NewDc(Dc::kMemory);
  if (from && from->kind == Dc::kPrinter) {
    // SetMapMode derives the fixed modes from the resolution, so a memory DC that prepares printer
    // output must share the printer's dpi for inches and millimetres to come out the same size.
    d->dpiX = from->dpiX;
    d->dpiY = from->dpiY;
  }
  return d;
}

extern "C" BOOL DeleteDC(HDC dc) {
  Dc* d = DcOrFail(dc);
  if (!d || d->kind == Dc::kWindow) return FALSE;  // a window DC goes back with ReleaseDC
  FreeDc(d);
  return TRUE;
}

extern "C" int SaveDC(HDC dc) {
  Dc* d = DcOrFail(dc);
  if (!d) return 0;
  State copy = d->st;
  // Copying a State copies only the region pointer. Without a region of its own the saved state
  // would change along with the current clip, and both would later destroy the same region.
  copy.clip = CopyRegion(d->st.clip);
  for (HGDIOBJ h : {copy.pen, copy.brush, copy.font, copy.bitmap}) Use(h);
  d->saved.push_back(copy);
  // The level is the depth of the stack, starting at 1, so 0 is free to mean failure. RestoreDC
  // takes this number.
  return static_cast<int>(d->saved.size());
}

extern "C" BOOL RestoreDC(HDC dc, int level) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  int n = static_cast<int>(d->saved.size());
  // A negative level counts back from the newest: with three saved states, -1 means 3 and -3 means
  // 1. A positive level names the state directly.
  int target = level < 0 ? n + level + 1 : level;
  // Checked before anything is released, so a bad level leaves the DC and its saved states as they
  // were.
  if (level == 0 || target < 1 || target > n) return FALSE;
  // Drops the states saved after the wanted one. With three saved and target 1, levels 3 and 2 are
  // released and level 1 is restored below.
  while (static_cast<int>(d->saved.size()) > target) {
    ReleaseState(d->saved.back(), d);
    d->saved.pop_back();
  }
  // The current state's uses and clip go back first, because the assignment below overwrites the
  // only pointers to them.
  ReleaseState(d->st, d);
  // Moves the saved state's uses and clip to the current one: no Use and no region copy, since
  // popping a State frees nothing.
  d->st = d->saved.back();
  d->saved.pop_back();
  if (auto* b = HandleAs<Bitmap>(d->st.bitmap)) b->selectedInto = d;
  return TRUE;
}

extern "C" int GetDeviceCaps(HDC dc, int index) {
  Dc* d = DcOrFail(dc);
  if (!d) return 0;
  bool printer = d->kind == Dc::kPrinter;
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return d->width;
    case VERTRES: return d->height;
    // Millimetres are pixels * 25.4 / dpi, written as 254 over dpi * 10 to stay in integers: 800
    // pixels at 96 dpi give 203200 / 960, rounded to 212.
    case HORZSIZE: return MulDiv(d->width, 254, d->dpiX * 10);
    case VERTSIZE: return MulDiv(d->height, 254, d->dpiY * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // By GDI's convention -1 stands for more colours than a palette count can express.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT;
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case SIZEPALETTE: return 0;
    case PHYSICALWIDTH: return printer ? d->physWidth : 0;
    case PHYSICALHEIGHT: return printer ? d->physHeight : 0;
    case PHYSICALOFFSETX: return printer ? d->offsetX : 0;
    case PHYSICALOFFSETY: return printer ? d->offsetY : 0;
    default: return 0;
  }
}

extern "C" int Escape(HDC dc, int code, int, LPCSTR, void*) {
  if (!DcOrFail(dc)) return 0;
  (void)code;
  return 0;  // no escape is supported; QUERYESCSUPPORT answers "not supported"
}

// ---- Objects ---------------------------------------------------------------

extern "C" HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 20) return nullptr;
  return Stocks().objects[index];
}

extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  Dc* d = AsDc(dc);
  auto* o = HandleAs<GdiObject>(object);
  if (!d || !o || o->doomed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ* slot = nullptr;
  switch (o->Type()) {
    case OBJ_PEN: slot = &d->st.pen; break;
    case OBJ_BRUSH: slot = &d->st.brush; break;
    case OBJ_FONT: slot = &d->st.font; break;
    // The DC takes a copy of the region, so no use is counted and the caller may delete the region
    // at once. The return value is a region complexity in the guise of a handle, not a previous
    // object.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dc, object)));
    case OBJ_BITMAP: {
      auto* b = static_cast<Bitmap*>(o);
      // Bitmaps go into memory DCs only, and an ordinary one into a single DC at a time. The
      // refusal returns null without setting the last error.
      if (d->kind != Dc::kMemory || (b->selectedInto && b->selectedInto != dc && !b->stock)) return nullptr;
      slot = &d->st.bitmap;
      if (!b->stock) b->selectedInto = dc;
      break;
    }
    default: return nullptr;
  }
  HGDIOBJ previous = *slot;
  // Selecting the current object again changes nothing, so its use count must not move either.
  if (previous == object) return previous;
  Use(object);
  *slot = object;
  // If the previous object was doomed and this was its last use, it is closed here, and the handle
  // returned below then no longer names an object.
  Unuse(previous, dc);
  return previous;
}

extern "C" BOOL DeleteObject(HGDIOBJ object) {
  auto* o = HandleAs<GdiObject>(object);
  if (!o || o->doomed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success and keeps the object, since programs commonly delete what they got from
  // GetStockObject.
  if (o->stock) return TRUE;
  if (o->uses > 0) {
    o->doomed = true;  // freed when the last DC lets go of it
    return TRUE;
  }
  return CloseHandle(object);
}

extern "C" DWORD GetObjectType(HGDIOBJ object) {
  // DCs are not GdiObjects, so they have to be tried separately from the lookup below.
  if (Dc* d = AsDc(object)) return d->kind == Dc::kMemory ? OBJ_MEMDC : OBJ_DC;
  auto* o = Live<GdiObject>(object);
  return o ? o->Type() : 0;
}

extern "C" int GetObjectA(HGDIOBJ object, int size, void* out) {
  auto* o = Live<GdiObject>(object);
  if (!o) return 0;
  // A null buffer asks for the size needed. A buffer that is too small gets nothing, rather than a
  // cut-off struct.
  auto give = [&](const void* data, int n) {
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, data, n);
    return n;
  };
  switch (o->Type()) {
    case OBJ_FONT: return give(&static_cast<Font*>(o)->lf, sizeof(LOGFONTA));
    case OBJ_PEN: {
      auto* p = static_cast<Pen*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
      return give(&lp, sizeof lp);
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<Brush*>(o);
      LOGBRUSH lb{b->style, b->color, static_cast<uintptr_t>(b->hatch)};
      return give(&lb, sizeof lb);
    }
    case OBJ_BITMAP: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmWidth = cairo_image_surface_get_width(b->surface);
      bm.bmHeight = cairo_image_surface_get_height(b->surface);
      // Surfaces are stored with 4 bytes per pixel, so a bitmap created with 1 bit per pixel also
      // reports 32 bits here.
      bm.bmWidthBytes = bm.bmWidth * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = 32;
      return give(&bm, sizeof bm);
    }
    default: return 0;
  }
}

extern "C" HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  Dc* d = DcOrFail(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->st.bitmap;
    default: return nullptr;
  }
}

extern "C" HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTA lf = *font;
  // The caller's array may be full without a terminator, and FontFace later reads it as a C
  // string.
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return MakeFont(lf);
}

extern "C" HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                             DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                             DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* p = new Pen;
  p->style = style;
  // A width of 0 or 1 is the cosmetic pen: DeviceLine draws it one pixel wide whatever the mapping
  // scale, and dashes apply to it alone.
  p->width = width < 0 ? 0 : width;
  // Drops the high byte, which carries flags in a COLORREF and is no part of the colour.
  p->color = color & 0xFFFFFF;
  return RegisterHandle(p);
}

extern "C" HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new Brush;
  b->color = color & 0xFFFFFF;
  return RegisterHandle(b);
}

extern "C" HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  auto* b = new Brush;
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return RegisterHandle(b);
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // The product is taken in 64 bits so that it can't wrap round below the limit. 1 << 26 pixels at
  // 4 bytes each is 256 MB. The DC is merely checked: the format is the same for all kinds.
  if (!AsDc(dc) || width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 26)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewBitmap(width, height);
}

extern "C" HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) ||
      static_cast<int64_t>(width) * height > (1 << 26)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bitmap* b = NewBitmap(width, height);
  if (!b) return nullptr;
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  auto* in = static_cast<const unsigned char*>(bits);
  // Rows of 1-bit input are padded to 16 bits: a width of 17 takes (32 / 16) * 2 = 4 bytes. Rows
  // of 32-bit input have no gaps.
  int rowBytes = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : width * 4;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint32_t px = 0xFFFFFF;
      // The leftmost pixel is the top bit: x = 9 reads byte 1 shifted down by 6. A set bit becomes
      // white and a clear one black; with no input the pixel keeps the white set above.
      if (in && bitsPerPixel == 1) px = (in[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
      // Copied bytewise because the caller's buffer need not be aligned for 32-bit reads.
      if (in && bitsPerPixel == 32) std::memcpy(&px, in + y * rowBytes + x * 4, 4);
      row[x] = px & 0xFFFFFF;
    }
  }
  // Tells cairo that the pixels changed behind its back. The flush before the loop is the other
  // half of the pair.
  cairo_surface_mark_dirty(b->surface);
  return b;
}

// ---- Regions ---------------------------------------------------------------

namespace {
// Cairo wants an origin and a size that isn't negative, so swapped corners are put in order: (10,
// 0, 4, 5) gives x 4, y 0, width 6, height 5.
cairo_rectangle_int_t Rect(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return {l, t, r - l, b - t};
}
// Takes ownership of the cairo region; ~Region destroys it.
HRGN NewRegion(cairo_region_t* r) {
  auto* g = new Region;
  g->rgn = r;
  return RegisterHandle(g);
}
}  // namespace

extern "C" HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  cairo_rectangle_int_t r = Rect(left, top, right, bottom);
  return NewRegion(cairo_region_create_rectangle(&r));
}

extern "C" HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

extern "C" BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto* g = Live<Region>(region);
  if (!g) return FALSE;
  cairo_region_destroy(g->rgn);
  cairo_rectangle_int_t r = Rect(left, top, right, bottom);
  g->rgn = cairo_region_create_rectangle(&r);
  return TRUE;
}

extern "C" int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto* d = Live<Region>(dest);
  auto* ra = Live<Region>(a);
  // RGN_COPY ignores the second source, so it isn't even looked up and may be any value.
  auto* rb = mode == RGN_COPY ? nullptr : Live<Region>(b);
  if (!d || !ra || (mode != RGN_COPY && !rb) || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Works on a copy and replaces the destination last, so dest may be the same region as a or b.
  cairo_region_t* r = cairo_region_copy(ra->rgn);
  switch (mode) {
    case RGN_AND: cairo_region_intersect(r, rb->rgn); break;
    case RGN_OR: cairo_region_union(r, rb->rgn); break;
    case RGN_XOR: cairo_region_xor(r, rb->rgn); break;
    case RGN_DIFF: cairo_region_subtract(r, rb->rgn); break;
    default: break;
  }
  cairo_region_destroy(d->rgn);
  d->rgn = r;
  return Complexity(r);
}

extern "C" int OffsetRgn(HRGN region, int dx, int dy) {
  auto* g = Live<Region>(region);
  if (!g) return ERROR;
  cairo_region_translate(g->rgn, dx, dy);
  return Complexity(g->rgn);
}

extern "C" BOOL PtInRegion(HRGN region, int x, int y) {
  auto* g = Live<Region>(region);
  return g && cairo_region_contains_point(g->rgn, x, y);
}

extern "C" BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto* g = Live<Region>(region);
  if (!g || !rect) return FALSE;
  cairo_rectangle_int_t r = Rect(rect->left, rect->top, rect->right, rect->bottom);
  // Touching part of the region is enough; the rectangle need not lie wholly inside.
  return cairo_region_contains_rectangle(g->rgn, &r) != CAIRO_REGION_OVERLAP_OUT;
}

extern "C" int GetRgnBox(HRGN region, RECT* box) {
  auto* g = Live<Region>(region);
  if (!g || !box) return ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(g->rgn, &e);
  *box = {e.x, e.y, e.x + e.width, e.y + e.height};
  return Complexity(g->rgn);
}

extern "C" BOOL EqualRgn(HRGN a, HRGN b) {
  auto* ra = Live<Region>(a);
  auto* rb = Live<Region>(b);
  return ra && rb && cairo_region_equal(ra->rgn, rb->rgn);
}

extern "C" int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  Dc* d = DcOrFail(dc);
  if (!d) return ERROR;
  auto* g = region ? Live<Region>(region) : nullptr;
  if (region && !g) return ERROR;
  if (mode == RGN_COPY || (!g && mode != RGN_COPY)) {
    // A null region has a meaning only with RGN_COPY, where it removes the clip. With the other
    // modes the call fails before the old clip is touched.
    if (!g && mode != RGN_COPY) return ERROR;
    if (d->st.clip) cairo_region_destroy(d->st.clip);
    // The DC keeps a copy in device coordinates, so later changes to the region or to the mapping
    // do not move the clip.
    d->st.clip = g ? cairo_region_copy(g->rgn) : nullptr;
    return Complexity(d->st.clip);
  }
  // No clip counts as everything, so RGN_DIFF on an unclipped DC leaves all but the region. An
  // existing clip is changed in place; a new one belongs to the DC once it is assigned below.
  cairo_region_t* current = d->st.clip ? d->st.clip : Everything();
  switch (mode) {
    case RGN_AND: cairo_region_intersect(current, g->rgn); break;
    case RGN_OR: cairo_region_union(current, g->rgn); break;
    case RGN_XOR: cairo_region_xor(current, g->rgn); break;
    case RGN_DIFF: cairo_region_subtract(current, g->rgn); break;
    default:
      // The temporary region hasn't been handed to the DC yet, so it must be freed here. The DC's
      // own clip has to stay.
      if (!d->st.clip) cairo_region_destroy(current);
      return ERROR;
  }
  d->st.clip = current;
  return Complexity(current);
}

extern "C" int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

namespace {
int ClipRect(HDC dc, int left, int top, int right, int bottom, int mode) {
  Dc* d = DcOrFail(dc);
  if (!d) return ERROR;
  // The corners are logical and are converted now, with the mapping of the moment. Modes with y
  // growing upwards turn the rectangle over, which Rect puts right.
  POINT a = ToDevice(d, left, top), b = ToDevice(d, right, bottom);
  cairo_rectangle_int_t r = Rect(a.x, a.y, b.x, b.y);
  cairo_region_t* current = d->st.clip ? d->st.clip : Everything();
  if (mode == RGN_AND)
    cairo_region_intersect_rectangle(current, &r);
  else
    cairo_region_subtract_rectangle(current, &r);
  d->st.clip = current;
  return Complexity(current);
}
}  // namespace

extern "C" int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipRect(dc, left, top, right, bottom, RGN_AND);
}

extern "C" int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipRect(dc, left, top, right, bottom, RGN_DIFF);
}

extern "C" int GetClipBox(HDC dc, RECT* box) {
  Dc* d = DcOrFail(dc);
  if (!d || !box) return ERROR;
  Target t;
  // The answer for a DC that draws nowhere, such as an information DC: its whole area.
  cairo_rectangle_int_t e{0, 0, d->width, d->height};
  int kind = SIMPLEREGION;
  if (TargetOf(d, &t)) {
    cairo_region_get_extents(t.clip, &e);
    // The target's clip is in surface coordinates, so its origin is taken off again before the
    // conversion to logical units. The corners are sorted afterwards because a negative extent
    // swaps them.
    e.x -= t.ox;
    e.y -= t.oy;
    kind = Complexity(t.clip);
  }
  POINT a = ToLogical(d, e.x, e.y), b = ToLogical(d, e.x + e.width, e.y + e.height);
  *box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return kind;
}

// ---- Mapping ---------------------------------------------------------------

extern "C" int SetMapMode(HDC dc, int mode) {
  Dc* d = DcOrFail(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int previous = d->st.mapMode;
  State& s = d->st;
  s.mapMode = mode;
  // Fixed modes: logical units per inch, y growing upwards.
  int perInch = 0;
  switch (mode) {
    // Extents of 1 make ScaleX and ScaleY give 1, in step with the plain shift that ToDevice does
    // in this mode.
    case MM_TEXT: s.wExt = {1, 1}; s.vExt = {1, 1}; break;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default: break;  // isotropic and anisotropic keep their extents
  }
  if (perInch) {
    // One inch of logical units maps to one inch of pixels: MM_TWIPS at 96 dpi has a window of
    // 1440 and a viewport of 96 by -96. The origins are left as they were.
    s.wExt = {perInch, perInch};
    s.vExt = {d->dpiX, -d->dpiY};
  }
  return previous;
}

extern "C" int GetMapMode(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.mapMode : 0;
}

namespace {
// Isotropic mapping keeps one unit square: the viewport extent gives way.
void Isotropic(State& s) {
  if (s.mapMode != MM_ISOTROPIC) return;
  double sx = std::fabs(static_cast<double>(s.vExt.cx) / s.wExt.cx);
  double sy = std::fabs(static_cast<double>(s.vExt.cy) / s.wExt.cy);
  // The axis with the larger scale shrinks to match the other, so the picture stays inside the
  // viewport asked for; its sign, and so its direction, is kept. Window 100 x 100 with viewport
  // 200 x 50 has scales 2 and 0.5, so the viewport becomes 50 x 50. The size asked for isn't
  // remembered, so a window extent set later starts from the shrunk one.
  if (sx < sy) {
    long v = std::lround(std::fabs(static_cast<double>(s.wExt.cy)) * sx);
    s.vExt.cy = s.vExt.cy < 0 ? -v : v;
  } else if (sy < sx) {
    long v = std::lround(std::fabs(static_cast<double>(s.wExt.cx)) * sy);
    s.vExt.cx = s.vExt.cx < 0 ? -v : v;
  }
}
bool Scalable(const State& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }
}  // namespace

extern "C" BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->st.wOrg;
  d->st.wOrg = {x, y};
  return TRUE;
}

extern "C" BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->st.vOrg;
  d->st.vOrg = {x, y};
  return TRUE;
}

extern "C" BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  return SetWindowOrgEx(dc, d->st.wOrg.x + dx, d->st.wOrg.y + dy, previous);
}

extern "C" BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  return SetViewportOrgEx(dc, d->st.vOrg.x + dx, d->st.vOrg.y + dy, previous);
}

extern "C" BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->st.wExt;
  if (!Scalable(d->st)) return TRUE;  // fixed modes ignore it
  // The window extent is the divisor in ScaleX, ScaleY and ToDevice. The previous extent has
  // already been handed out by now, even though the call fails.
  if (cx == 0 || cy == 0) return FALSE;
  d->st.wExt = {cx, cy};
  Isotropic(d->st);
  return TRUE;
}

extern "C" BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* previous) {
  Dc* d = DcOrFail(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->st.vExt;
  if (!Scalable(d->st)) return TRUE;
  // The viewport extent is the divisor in ToLogical.
  if (cx == 0 || cy == 0) return FALSE;
  d->st.vExt = {cx, cy};
  Isotropic(d->st);
  return TRUE;
}

extern "C" BOOL GetWindowOrgEx(HDC dc, POINT* out) {
  Dc* d = DcOrFail(dc);
  if (!d || !out) return FALSE;
  *out = d->st.wOrg;
  return TRUE;
}
extern "C" BOOL GetWindowExtEx(HDC dc, SIZE* out) {
  Dc* d = DcOrFail(dc);
  if (!d || !out) return FALSE;
  *out = d->st.wExt;
  return TRUE;
}
extern "C" BOOL GetViewportOrgEx(HDC dc, POINT* out) {
  Dc* d = DcOrFail(dc);
  if (!d || !out) return FALSE;
  *out = d->st.vOrg;
  return TRUE;
}
extern "C" BOOL GetViewportExtEx(HDC dc, SIZE* out) {
  Dc* d = DcOrFail(dc);
  if (!d || !out) return FALSE;
  *out = d->st.vExt;
  return TRUE;
}

extern "C" BOOL DPtoLP(HDC dc, POINT* points, int count) {
  Dc* d = DcOrFail(dc);
  // Null points are fine as long as the count is 0. The points are converted in place.
  if (!d || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(d, points[i].x, points[i].y);
  return TRUE;
}

extern "C" BOOL LPtoDP(HDC dc, POINT* points, int count) {
  Dc* d = DcOrFail(dc);
  if (!d || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(d, points[i].x, points[i].y);
  return TRUE;
}

extern "C" int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // Two ints multiplied in 64 bits can't overflow, which is the reason to use this instead of a *
  // b / c.
  int64_t p = static_cast<int64_t>(a) * b;
  // Round half away from zero, on the magnitudes.
  bool negative = (p < 0) != (c < 0);
  uint64_t up = static_cast<uint64_t>(p < 0 ? -p : p), uc = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
  // Adding half the divisor rounds to nearest: -5 * 1 / 2 gives (5 + 1) / 2 = 3, and then -3 with
  // the sign put back.
  uint64_t q = (up + uc / 2) / uc;
  // The negative side reaches one further, to -2147483648. Beyond the range the result is -1, as
  // for a zero divisor, so -1 alone does not tell an error from a true quotient.
  if (q > 0x7FFFFFFFu + (negative ? 1u : 0u)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

// ---- Colours and modes -----------------------------------------------------

extern "C" COLORREF SetTextColor(HDC dc, COLORREF color) {
  Dc* d = DcOrFail(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->st.text;
  // With the high byte cleared, no stored colour can equal CLR_INVALID, which these calls return
  // for a bad DC.
  d->st.text = color & 0xFFFFFF;
  return previous;
}
extern "C" COLORREF GetTextColor(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.text : CLR_INVALID;
}
extern "C" COLORREF SetBkColor(HDC dc, COLORREF color) {
  Dc* d = DcOrFail(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->st.bk;
  d->st.bk = color & 0xFFFFFF;
  return previous;
}
extern "C" COLORREF GetBkColor(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.bk : CLR_INVALID;
}
extern "C" int SetBkMode(HDC dc, int mode) {
  Dc* d = DcOrFail(dc);
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = d->st.bkMode;
  d->st.bkMode = mode;
  return previous;
}
extern "C" int GetBkMode(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.bkMode : 0;
}
extern "C" UINT SetTextAlign(HDC dc, UINT align) {
  Dc* d = DcOrFail(dc);
  // Failure needs a value other than 0 here, because TA_LEFT | TA_TOP is 0 and so a valid previous
  // alignment.
  if (!d) return 0xFFFFFFFFu;
  UINT previous = d->st.align;
  d->st.align = align;
  return previous;
}
extern "C" UINT GetTextAlign(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.align : 0xFFFFFFFFu;
}
extern "C" int SetROP2(HDC dc, int mode) {
  Dc* d = DcOrFail(dc);
  // The modes start at R2_BLACK, which is 1, so 0 can serve as the failure value. The mode takes
  // effect in DeviceLine, when a line is drawn.
  if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int previous = d->st.rop2;
  d->st.rop2 = mode;
  return previous;
}
extern "C" int GetROP2(HDC dc) {
  Dc* d = DcOrFail(dc);
  return d ? d->st.rop2 : 0;
}

namespace platform {

std::string FontFace(HFONT font) {
  auto* f = HandleAs<gdi::Font>(font);
  return f ? f->lf.lfFaceName : std::string();
}

// Hands out a copy with the rows packed tightly, without cairo's stride. A handle that is no
// bitmap gives the default Pixels.
Pixels BitmapPixels(HBITMAP bitmap) {
  Pixels p;
  auto* b = HandleAs<gdi::Bitmap>(bitmap);
  if (!b) return p;
  cairo_surface_flush(b->surface);
  p.width = cairo_image_surface_get_width(b->surface);
  p.height = cairo_image_surface_get_height(b->surface);
  const unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  // Sized in size_t so that width * height isn't computed in int. The loop below sets the top byte
  // to 255, since RGB24 leaves it undefined and a reader of the result would take it for alpha.
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.pixels[static_cast<size_t>(y) * p.width + x] =
          0xFF000000u | (reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] & 0xFFFFFF);
  return p;
}

}  // namespace platform
