// Device contexts drawing into images (cairo), and the font resources of the
// session.
//
// Kinds of device context:
// - window DCs (GetDC, GetWindowDC, BeginPaint; wnd.h) draw into the image of
//   their top-level window, clipped to the window's visible area;
// - memory DCs (CreateCompatibleDC) draw into the bitmap selected into them
//   (a 1 x 1 bitmap at first); bitmaps are 24-bit colour images, also the
//   "compatible" bitmap of a memory DC (never monochrome);
// - information DCs (CreateICA) measure and never draw (drawing is recorded
//   only: FacesDrawn);
// - printer DCs (print.h) draw pages into a PDF file.
// Coordinates are logical and go through the mapping mode: MM_TEXT,
// MM_ANISOTROPIC, MM_ISOTROPIC and the fixed metric and English modes, with
// window and viewport origins and extents, rounded to device pixels as GDI
// does. Drawing is not anti-aliased, so figures hit whole pixels: rectangles
// and fills cover [left, right) x [top, bottom), a line leaves out its end
// point. InvertRect, DrawFocusRect, PatBlt(DSTINVERT/PATINVERT) and the
// inverting raster operations are true XOR and undo themselves.
//
// Fonts are realised from LOGFONTA through fontconfig: the fonts added with
// AddFontResourceA (the suite's display fonts) by their family names, the old
// Windows faces mapped to metric-compatible free ones, as the form painter
// does. A negative height is the em height, a positive one the cell height
// (ascent + descent), 0 a 16-pixel cell; heights are logical units scaled to
// device pixels by the mapping. Glyphs are placed at whole-pixel advances, the
// widths GetCharWidthA answers, so measuring and drawing agree. 8-bit text is
// code page 1252 (a display font maps its glyph codes there).
//
// Not supported: rotated text (escapement), world transforms, paths, metafiles,
// palettes beyond the identity, hatch and pattern brushes (drawn solid), pens
// wider than one pixel other than solid, regions other than unions of
// rectangles, the raster operations not named below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"

typedef void* HDC;
typedef void* HFONT;
typedef void* HGDIOBJ;
typedef void* HBITMAP;
typedef void* HBRUSH;
typedef void* HPEN;
typedef void* HRGN;
typedef void* HPALETTE;
typedef DWORD COLORREF;
typedef HMODULE HINSTANCE;

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef const RECT* LPCRECT;

#define RGB(r, g, b) \
  (static_cast<COLORREF>(((BYTE)(r)) | (static_cast<DWORD>((BYTE)(g)) << 8) | (static_cast<DWORD>((BYTE)(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>((c)&0xFF))
#define GetGValue(c) (static_cast<BYTE>(((c) >> 8) & 0xFF))
#define GetBValue(c) (static_cast<BYTE>(((c) >> 16) & 0xFF))
#define CLR_INVALID 0xFFFFFFFFu

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define SYMBOL_CHARSET 2
#define OUT_STRING_PRECIS 1
#define OUT_STROKE_PRECIS 3
#define CLIP_STROKE_PRECIS 2
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

// What the enumeration hands its callback through the LOGFONTA pointer.
struct ENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};


struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  uintptr_t lbHatch;
};

// Device-independent bitmaps: 24 or 32 bits per pixel (BI_RGB), or 8 bits
// with a colour table when drawn; bottom-up for a positive height.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
#define BI_RGB 0u
#define DIB_RGB_COLORS 0u

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Pens and brushes.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2

// GetObjectType.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Mapping modes.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Background modes, text alignment, ExtTextOut options.
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

// GetGlyphIndicesA.
#define GGI_MARK_NONEXISTING_GLYPHS 0x0001u
#define GDI_ERROR 0xFFFFFFFFu

// DrawTextA formats.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_EDITCONTROL 0x00002000u
#define DT_END_ELLIPSIS 0x00008000u

// Raster operations of BitBlt and PatBlt, and the binary ones of pens.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define DSTINVERT 0x00550009u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOP 11
#define R2_COPYPEN 13
#define R2_WHITE 16

// Regions.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// GetDeviceCaps.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 1

// Escape.
#define QUERYESCSUPPORT 8

extern "C" {
// ---- Font resources (the session's font table) ----
// Adds a font file; answers the number of fonts added (1), or 0 when the file
// does not exist.
PLATFORM_API int AddFontResourceA(LPCSTR fileName);
PLATFORM_API BOOL RemoveFontResourceA(LPCSTR fileName);

// ---- Device contexts ----
// "DISPLAY" gives a screen DC (CreateDCA) or an information DC (CreateICA); a
// printer DC comes from print.h.
PLATFORM_API HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
PLATFORM_API HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
// A memory DC with a 1 x 1 bitmap, the font, pen and brush defaults and the
// resolution of dc (the screen's for null).
PLATFORM_API HDC CreateCompatibleDC(HDC dc);
// For memory, information, screen and printer DCs; a window DC is released
// with ReleaseDC. The objects selected into it are not deleted.
PLATFORM_API BOOL DeleteDC(HDC dc);
PLATFORM_API int SaveDC(HDC dc);
// level > 0: that saved state; < 0: relative to the latest (-1 the latest).
PLATFORM_API BOOL RestoreDC(HDC dc, int level);
PLATFORM_API int GetDeviceCaps(HDC dc, int index);
// Only QUERYESCSUPPORT is known, and no escape is supported: 0.
PLATFORM_API int Escape(HDC dc, int code, int inSize, LPCSTR in, void* out);

// ---- Objects ----
PLATFORM_API HGDIOBJ GetStockObject(int index);
// Answers the object it replaces. A bitmap goes only into a memory DC (and
// into one DC at a time); a region selects a copy as the clip region and
// answers its complexity. Null for a bad DC or object.
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects are never deleted. An object still selected in a DC is
// deleted when it is deselected (its handle can no longer be selected).
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API DWORD GetObjectType(HGDIOBJ object);
// LOGFONTA, LOGPEN, LOGBRUSH or BITMAP by the kind of object.
PLATFORM_API int GetObjectA(HGDIOBJ object, int size, void* out);
PLATFORM_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
PLATFORM_API HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                               DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                               DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
PLATFORM_API HFONT CreateFontIndirectA(const LOGFONTA* font);
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF color);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of the given bits (1 or 32 bits per pixel, rows word-aligned for
// 1 bit, null bits: white). Other depths are refused.
PLATFORM_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// ---- Regions and clipping ----
PLATFORM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateRectRgnIndirect(const RECT* rect);
PLATFORM_API BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
PLATFORM_API int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
PLATFORM_API int OffsetRgn(HRGN region, int dx, int dy);
PLATFORM_API BOOL PtInRegion(HRGN region, int x, int y);
PLATFORM_API BOOL RectInRegion(HRGN region, const RECT* rect);
PLATFORM_API int GetRgnBox(HRGN region, RECT* box);
PLATFORM_API BOOL EqualRgn(HRGN a, HRGN b);
// The region is in device units; a null region removes the clip region.
PLATFORM_API int SelectClipRgn(HDC dc, HRGN region);
PLATFORM_API int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// Logical bounds of what can be drawn now.
PLATFORM_API int GetClipBox(HDC dc, RECT* box);

// ---- Mapping ----
PLATFORM_API int SetMapMode(HDC dc, int mode);
PLATFORM_API int GetMapMode(HDC dc);
PLATFORM_API BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* previous);
PLATFORM_API BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* previous);
PLATFORM_API BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous);
PLATFORM_API BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
PLATFORM_API BOOL GetWindowOrgEx(HDC dc, POINT* out);
PLATFORM_API BOOL GetWindowExtEx(HDC dc, SIZE* out);
PLATFORM_API BOOL GetViewportOrgEx(HDC dc, POINT* out);
PLATFORM_API BOOL GetViewportExtEx(HDC dc, SIZE* out);
PLATFORM_API BOOL DPtoLP(HDC dc, POINT* points, int count);
PLATFORM_API BOOL LPtoDP(HDC dc, POINT* points, int count);
// a * b / c rounded half away from zero; -1 when c is 0 or the result does
// not fit.
PLATFORM_API int MulDiv(int a, int b, int c);

// ---- Colours and modes ----
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF color);
PLATFORM_API COLORREF GetTextColor(HDC dc);
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF color);
PLATFORM_API COLORREF GetBkColor(HDC dc);
PLATFORM_API int SetBkMode(HDC dc, int mode);
PLATFORM_API int GetBkMode(HDC dc);
PLATFORM_API UINT SetTextAlign(HDC dc, UINT align);
PLATFORM_API UINT GetTextAlign(HDC dc);
// R2_COPYPEN, R2_NOT, R2_XORPEN, R2_NOP, R2_BLACK, R2_WHITE for pen lines.
PLATFORM_API int SetROP2(HDC dc, int mode);
PLATFORM_API int GetROP2(HDC dc);

// ---- Drawing ----
PLATFORM_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL LineTo(HDC dc, int x, int y);
PLATFORM_API BOOL Polyline(HDC dc, const POINT* points, int count);
PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The ellipse inside the rectangle, filled with the brush, outlined with the pen.
PLATFORM_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_API BOOL InvertRect(HDC dc, const RECT* rect);
PLATFORM_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
PLATFORM_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
PLATFORM_API BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
PLATFORM_API BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                             DWORD rop);
PLATFORM_API COLORREF GetPixel(HDC dc, int x, int y);
// A bitmap's rows as a DIB of 24 or 32 bits. Null bits with biBitCount 0 fill
// in the header. The rows copied, 0 for bad arguments.
PLATFORM_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
PLATFORM_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                           UINT usage);
// A DIB drawn (scaled) onto a DC; SRCCOPY. The rows drawn.
PLATFORM_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                               const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
PLATFORM_API int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT start,
                                   UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// A bitmap a module registered (RegisterBitmapResource), as a new bitmap.
PLATFORM_API HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
// Palettes are kept and selected but colours are never mapped through them
// (every device here has true colour).
PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* palette);
PLATFORM_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
PLATFORM_API UINT RealizePalette(HDC dc);
PLATFORM_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// ---- Text ----
PLATFORM_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// dx: the advance of each character (logical), or null for the font's own.
PLATFORM_API BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                              const int* dx);
// length -1: up to the terminator. Answers the height of the text drawn
// (logical); DT_CALCRECT measures into rect and draws nothing. '&' marks the
// next character's underline ("&&" is one '&') unless DT_NOPREFIX.
PLATFORM_API int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
PLATFORM_API BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
PLATFORM_API BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths);
PLATFORM_API BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, int* widths);
PLATFORM_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
PLATFORM_API BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size);
PLATFORM_API int GetTextFaceA(HDC dc, int size, LPSTR face);
// The glyph each code of the text is drawn with in the DC's font (its code
// page 1252 character, else the private code a symbol font answers to): a
// code the font has no glyph for gets 0xFFFF with GGI_MARK_NONEXISTING_GLYPHS,
// else 0 (the font's missing glyph, an empty box). Answers count, GDI_ERROR
// for a bad DC or arguments.
PLATFORM_API DWORD GetGlyphIndicesA(HDC dc, LPCSTR text, int count, WORD* indices, DWORD flags);
}

namespace platform {
// The font files added to the session's font table, in order (native paths).
PLATFORM_API std::vector<std::string> FontResources();
// The face name of a font object, or "".
PLATFORM_API std::string FontFace(HFONT font);
// The faces of every font used for drawing text since the process started.
PLATFORM_API std::vector<std::string> FacesDrawn();

// The screen's resolution in dots per inch (96 unless a test sets another).
PLATFORM_API int ScreenDpi();
PLATFORM_API void SetScreenDpi(int dpi);

// The pixels of a bitmap (0xAARRGGBB, alpha 0xFF), row by row; empty for a
// bad handle. DC-independent, for tests and for handing images on.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
PLATFORM_API Pixels BitmapPixels(HBITMAP bitmap);
// The pictures of a module's bitmap resources (LoadBitmapA).
PLATFORM_API void RegisterBitmapResource(HMODULE module, int id, const Pixels& picture);
}  // namespace platform
