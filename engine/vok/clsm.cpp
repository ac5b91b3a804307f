/*
 * Gives a manager a view of the fonts on one device, kept as a name-sorted map in which an entry
 * with an empty substitute draws as itself and any other entry through a substitute. Init first
 * fills the map from the device, then adds each script's default fonts, finding a substitute where
 * the script does not own one or the device lacks it. The font queries read that map, while
 * questions about scripts go to the manager, which must therefore outlive the view. Without a
 * device context the map stays empty and every font counts as installed.
 */
#include "clsm.h"

#include <cstring>
#include <new>

#include "iapp_lsm.h"
#include "lsm_tables.h"

namespace {

// Stored as the substitute when GetFontFace finds no face for a script; GetFontEntry answers such
// an entry with the map's default face.
const char* const kNoSubstitute = "-3";

// Folds only A to Z, whatever the locale, and compares bytes as unsigned. Find and Insert must
// share this order, or the binary search would miss entries. Neither name may be null.
int CompareNoCaseAscii(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto x = static_cast<unsigned char>(*a);
    auto y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y || !x) return x < y ? -1 : x > y ? 1 : 0;
  }
}

// False only when the entry names another face to draw with.
bool Usable(const CSmartString& substitute) {
  return substitute.IsEmpty() || std::strcmp(substitute, kNoSubstitute) == 0;
}

}  // namespace

// ---- CFontMap ---------------------------------------------------------------------

int CFontMap::Find(const char* name) const {
  if (!name) return -1;
  int low = 0, high = static_cast<int>(entries_.size()) - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = CompareNoCaseAscii(name, entries_[static_cast<size_t>(mid)].name);
    if (c == 0) return mid;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

// A name already present, in any case, keeps its old entry and only its index comes back, so a
// change must be made on the entry itself. Otherwise low ends at the sorted place: "Courier"
// between "Arial" and "Mangal" goes in at 1.
int CFontMap::Insert(const FontEntry& entry) {
  int low = 0, high = static_cast<int>(entries_.size()) - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = CompareNoCaseAscii(entry.name, entries_[static_cast<size_t>(mid)].name);
    if (c == 0) return mid;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  entries_.insert(entries_.begin() + low, entry);
  return low;
}

// ---- CILSM ------------------------------------------------------------------------

int CILSM::Init(CAppLSM* manager, HDC dc, int value) {
  // Set before the enumeration below, whose callback reaches the manager through this member.
  manager_ = manager;
  value_ = value;
  // Comes before the scripts' fonts: LoadFontMap empties the map, and AddFont has to know which
  // faces the device has.
  if (dc)
    LoadFontMap(dc);
  else
    map_.noDevice = 1;
  manager_->EnumScripts(
      [](int script, const char*, void* context) {
        auto* self = static_cast<CILSM*>(context);
        self->AddFont(script, self->manager_->GetDefaultFont(script));
        self->AddFont(script, self->manager_->GetDefaultUIFont(script));
        return 1;
      },
      this);
  return 1;
}

int CILSM::LoadFontMap(HDC dc) {
  map_.RemoveAll();
  EnumFontFamiliesA(
      dc, nullptr,
      [](const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM data) {
        auto* map = reinterpret_cast<CFontMap*>(data);
        if (font && font->lfFaceName[0]) {
          // One byte longer than the field, so the name ends in a zero even if it fills all
          // LF_FACESIZE bytes.
          char face[LF_FACESIZE + 1] = {};
          std::memcpy(face, font->lfFaceName, LF_FACESIZE);
          FontEntry entry;
          entry.name = face;
          entry.fontType = static_cast<int>(fontType);
          map->Insert(entry);
        }
        return 1;
      },
      reinterpret_cast<LPARAM>(&map_));
  return 1;
}

const char* CILSM::GetScriptName(int script) { return ScriptNameOf(script); }

// Picks the face a script draws with: its default font if usable, else the first face in name
// order that the script owns and that needs no substitute, so substitutes are not chained. A null
// default font is simply not found.
CSmartString CILSM::GetFontFace(int script) {
  const char* f = manager_->GetDefaultFont(script);
  int i = map_.Find(f);
  if (script == 0) {
    // English draws with the system face when its own is not on the device.
    if (i < 0 || !Usable(map_[i].substitute)) return CSmartString("System");
    return CSmartString(f);
  }
  if (i >= 0 && Usable(map_[i].substitute)) return CSmartString(f);
  for (int k = 0; k < map_.GetSize(); ++k) {
    if (map_[k].substitute.IsEmpty() && manager_->IsFontOfScript(script, map_[k].name)) {
      return CSmartString(static_cast<const char*>(map_[k].name));
    }
  }
  return CSmartString(kNoSubstitute);
}

// A font the script owns and the map has needs no change. One it owns but the map lacks is added
// with a substitute; one it does not own gets a substitute and is then offered to the script.
int CILSM::AddFont(int script, const char* font) {
  if (map_.noDevice) return 1;
  if (!font || !manager_->IsScriptLoaded(script)) return 0;
  int owned = IsFontOfScript(script, font);
  int present = IsFontInstalled(font);
  if (!owned) {
    FontEntry entry;
    entry.name = font;
    entry.substitute = GetFontFace(script);
    int i = map_.Find(font);
    if (present && i >= 0) {
      // Changed in place because Insert would leave the existing entry as it is.
      map_[i].substitute = entry.substitute;
      map_[i].fontType = 0;
    } else {
      map_.Insert(entry);
    }
    // The script is asked to take the font as one of its own.
    if (!manager_->IsFontOfScript(script, font)) {
      // Script elements are reached only through CIAppLSM; with any other manager the font stays
      // in the map but is not handed to a script.
      auto* full = dynamic_cast<CIAppLSM*>(manager_);
      CScriptEleEx* element = full ? full->FindScriptElement(script) : nullptr;
      if (element && element->GetObjectCount() > 0) element->GetObject(0)->AddExtraFont(font);
    }
  } else if (!present) {
    FontEntry entry;
    entry.name = font;
    entry.substitute = GetFontFace(script);
    map_.Insert(entry);
  }
  return 1;
}

// Returns the callback's last result, or 0 if no font belonged to the script; a callback ends the
// walk by returning 0.
int CILSM::EnumFonts(int script, EnumFontsProc callback, void* context) {
  if (!callback) return 0;
  int result = 0;
  // By index and on a copy: a callback may add fonts to the map.
  for (int k = 0; k < map_.GetSize(); ++k) {
    FontEntry entry = map_[k];
    int belongs = 0;
    if (script == kCLSMAllScripts) {
      // The lambda captures nothing, so it can serve as a plain callback; its inputs and its
      // answer travel through this struct. It returns 0 at the first owning script, since one is
      // enough.
      struct Search {
        CAppLSM* manager;
        const char* name;
        int found;
      } search = {manager_, entry.name, 0};
      manager_->EnumScripts(
          [](int id, const char*, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            if (s->manager->IsFontOfScript(id, s->name)) {
              s->found = 1;
              return 0;
            }
            return 1;
          },
          &search);
      belongs = search.found;
    } else {
      belongs = IsFontOfScript(script, entry.name);
    }
    if (!belongs) continue;
    // The second argument is 1 for a face that draws as itself, 0 for one that has a substitute.
    result = callback(entry.name, entry.substitute.IsEmpty() ? 1 : 0, entry.fontType, context);
    if (result == 0) break;
  }
  return result;
}

// The caller's buffer must hold the mapped name, as no size is passed on. A name the map lacks is
// blanked, so dst is never left with a font that cannot be used.
int CILSM::MapFontName(int script, const char* font, char* dst) {
  if (!dst) return 0;
  manager_->MapFontName(script, font, dst);
  int installed = IsFontInstalled(dst);
  if (!installed) dst[0] = '\0';
  return installed;
}

const char* CILSM::GetKeyboardFile(int keyboard, int language) {
  auto* full = dynamic_cast<CIAppLSM*>(manager_);
  CLanguageEleEx* element = full ? full->FindLanguageElement(language) : nullptr;
  if (!element || !element->language) return nullptr;
  CKeyboard* board = element->language->GetKeyboard(keyboard);
  return board ? board->GetDataFile() : nullptr;
}

void CILSM::FillLogFont(HDC dc, LOGFONTA* font) {
  if (map_.noDevice || !font) return;
  // A copy, because the callback writes into the same LOGFONTA that supplied the name. Size,
  // weight and face name stay the caller's, and if no face matches, nothing changes.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, font->lfFaceName, LF_FACESIZE);
  EnumFontFamiliesA(
      dc, face,
      [](const LOGFONTA* found, const TEXTMETRICA*, DWORD, LPARAM data) {
        auto* out = reinterpret_cast<LOGFONTA*>(data);
        out->lfCharSet = found->lfCharSet;
        out->lfOutPrecision = found->lfOutPrecision;
        out->lfClipPrecision = found->lfClipPrecision;
        out->lfQuality = found->lfQuality;
        out->lfPitchAndFamily = found->lfPitchAndFamily;
        return 0;  // the first one is enough
      },
      reinterpret_cast<LPARAM>(font));
}

// Means known to the map, which includes fonts that draw through a substitute.
int CILSM::IsFontInstalled(const char* font) {
  if (map_.noDevice) return 1;
  return map_.Find(font) >= 0 ? 1 : 0;
}

// Resolves a name to the face to draw with. The result may point into the map, so use it before
// more fonts are added.
const char* CILSM::GetFontEntry(const char* font) {
  if (map_.noDevice) return font;
  int i = map_.Find(font);
  if (i < 0) return map_.defaultFace;
  FontEntry& entry = map_[i];
  if (entry.substitute.IsEmpty()) return entry.name;
  if (std::strcmp(entry.substitute, kNoSubstitute) == 0) return map_.defaultFace;
  return entry.substitute;
}

// ---- exports ----------------------------------------------------------------------

// A view needs a manager to forward to: without one there is no view.
extern "C" VORPEL_EXPORT CLSM* GetCLSM(CAppLSM* manager, HDC dc, int value) {
  if (!manager) return nullptr;
  // Failure to allocate, here or inside Init, becomes a null result, so that bad_alloc does not
  // cross the C interface.
  CILSM* view = new (std::nothrow) CILSM;
  if (!view) return nullptr;
  try {
    view->Init(manager, dc, value);
  } catch (const std::bad_alloc&) {
    delete view;
    return nullptr;
  }
  return view;
}

// Deletes as the type GetCLSM created, so only its views may be passed; null does nothing.
extern "C" VORPEL_EXPORT void FreeCLSM(CLSM* view) { delete static_cast<CILSM*>(view); }
