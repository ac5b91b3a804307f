// The small part of the graphics interface the suite calls without a display:
// font resources, information contexts and fonts. Drawing itself is recorded
// only; the painter of the form toolkit draws for real.
#pragma once
#include <string>
#include <vector>

#include "platform/api.h"

typedef void* HDC;
typedef void* HFONT;
typedef void* HGDIOBJ;

#define ANSI_CHARSET 0
#define FW_NORMAL 400
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0

extern "C" {
// Adds a font file to the session's font table; answers the number of fonts
// added (1), or 0 when the file does not exist.
PLATFORM_API int AddFontResourceA(LPCSTR fileName);
PLATFORM_API BOOL RemoveFontResourceA(LPCSTR fileName);
PLATFORM_API HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
PLATFORM_API BOOL DeleteDC(HDC dc);
PLATFORM_API HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                               DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                               DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
}

namespace platform {
// The font files added to the session's font table, in order (native paths).
PLATFORM_API std::vector<std::string> FontResources();
// The face name of a font object, or "".
PLATFORM_API std::string FontFace(HFONT font);
// The faces of every font used for drawing text since the process started.
PLATFORM_API std::vector<std::string> FacesDrawn();
}  // namespace platform
