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
