// Font families of a device: the enumeration the suite uses to learn which
// faces are installed. The machine's fonts are the font files in the Windows
// folder's "Fonts" (face: the TrueType full name, else the file's base name)
// and a fixed set of standard faces that every installation has.
#pragma once
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/gdi.h"
#include "platform/messages.h"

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

typedef int (*FONTENUMPROCA)(const LOGFONTA* font, const TEXTMETRICA* metric, DWORD fontType, LPARAM data);

extern "C" {
// With a null family: one call per family. With a family: one call per font of
// that family (face compared without regard to case). Stops when the callback
// returns 0. Returns the last callback result, 1 when there was no call, and 0
// (error ERROR_INVALID_PARAMETER) for a dc that is not a live handle or a null
// callback.
PLATFORM_API int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA callback, LPARAM data);
}

namespace platform {

struct FontFamily {
  std::string face;
  DWORD fontType = TRUETYPE_FONTTYPE;
  BYTE charSet = ANSI_CHARSET;
  BYTE outPrecision = OUT_STROKE_PRECIS;
  BYTE clipPrecision = CLIP_STROKE_PRECIS;
  BYTE quality = PROOF_QUALITY;
  BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
};

// The families the enumeration reports now, in its order: the standard faces,
// then the font files of the Fonts folder by file name.
PLATFORM_API std::vector<FontFamily> FontFamilies();
// Makes the enumeration report exactly these families (tests).
PLATFORM_API void SetFontFamilies(const std::vector<FontFamily>& families);
// Back to the machine's own fonts.
PLATFORM_API void ResetFontFamilies();
// The full name (name 4) of a TrueType file, Macintosh or Windows record; "".
PLATFORM_API std::string TrueTypeFullName(const std::string& path);

}  // namespace platform
