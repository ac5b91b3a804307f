/*
 * Stands in for the font side of GDI without painting anything: text output only records which
 * face was selected. A font and a device context are objects behind handles, joined by
 * SelectObject, and TextOutA follows the context to its font to find the face. The registered font
 * files and the drawn faces are process-wide lists, read and changed under one mutex.
 */
#include "platform/gdi.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/paths.h"

namespace platform {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Never deleted, so the list is still there while other statics are destroyed at exit.
std::vector<std::string>& Resources() {
  static auto* v = new std::vector<std::string>;
  return *v;
}
std::vector<std::string>& Drawn() {
  static auto* v = new std::vector<std::string>;
  return *v;
}

class DcObject : public Object {
 public:
  HGDIOBJ font = nullptr;
};
class FontObject : public Object {
 public:
  std::string face;
};

}  // namespace

std::vector<std::string> FontResources() {
  std::lock_guard<std::mutex> lock(Lock());
  return Resources();
}

std::string FontFace(HFONT font) {
  FontObject* f = HandleAs<FontObject>(font);
  return f ? f->face : std::string();
}

std::vector<std::string> FacesDrawn() {
  std::lock_guard<std::mutex> lock(Lock());
  return Drawn();
}

}  // namespace platform

using namespace platform;

// A folder or a missing file is refused. The same file added twice is listed twice, and each
// removal takes out one entry.
extern "C" int AddFontResourceA(LPCSTR fileName) {
  std::string path = ResolvePath(fileName);
  struct stat st;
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
    if (*it == path) {
      r.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

extern "C" HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (!driver) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return RegisterHandle(new DcObject);
}

// The type check comes first, so a font's handle passed here is not closed.
extern "C" BOOL DeleteDC(HDC dc) { return HandleAs<DcObject>(dc) ? CloseHandle(dc) : FALSE; }

extern "C" HFONT CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                             LPCSTR face) {
  auto* f = new FontObject;
  f->face = face ? face : "";
  return RegisterHandle(f);
}

// Null means failure, so the first selection returns the new font itself: selecting A and then B
// returns A both times.
extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcObject* d = HandleAs<DcObject>(dc);
  if (!d || !HandleAs<FontObject>(object)) return nullptr;
  HGDIOBJ previous = d->font;
  d->font = object;
  // A context starts with the system font, which has no object of ours.
  return previous ? previous : object;
}

extern "C" BOOL DeleteObject(HGDIOBJ object) { return HandleAs<FontObject>(object) ? CloseHandle(object) : FALSE; }

// Null text is accepted when the length is not positive, and such a call is recorded too. With no
// font selected the recorded face is empty.
extern "C" BOOL TextOutA(HDC dc, int, int, LPCSTR text, int length) {
  DcObject* d = HandleAs<DcObject>(dc);
  if (!d || (!text && length > 0)) return FALSE;
  std::string face = FontFace(d->font);
  std::lock_guard<std::mutex> lock(Lock());
  Drawn().push_back(face);
  return TRUE;
}
