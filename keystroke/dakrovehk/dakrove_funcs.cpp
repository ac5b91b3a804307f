/*
 * Finds, loads and binds the keystroke engine for the hook library, then forwards calls to it.
 * Init works out the folder, checks it, loads the library and looks up its exports; bound_ becomes
 * 1 only once the whole set is found. The forwarding methods pass through Ready, so after a failed
 * Init or an UninitKbd they log and do nothing instead of calling a stale pointer. UninitKbd
 * undoes Init, and a later Init can bind again.
 */
#include "dakrove_funcs.h"

#include <iterator>

#include "common/file_helpers.h"
#include "common/log_message.h"
#include "common/reg_ini.h"
#include "platform/module.h"
#include "platform/paths.h"

namespace {

const char* const kSource = "DakroveFuncs";
// Serves both as the key read from the ini pair and as the file name appended to the folder.
const char kDakrove[] = "dakrove.dll";

// The folder this library was loaded from: the installed suite.
CSmartString SuiteFolder() {
  // Its address lies inside this library's image, so the lookup yields this library and not the
  // host program.
  static const int anchor = 0;
  char own[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(platform::ModuleFromAddress(&anchor), own, sizeof own);
  CSmartString folder;
  // A return equal to the buffer size means the path was cut short. An empty result makes Init
  // refuse to load.
  if (n == 0 || n >= sizeof own || !GetFolderFromPath(own, folder)) folder.Empty();
  return folder;
}

}  // namespace

CDakroveFuncs::~CDakroveFuncs() {
  if (module_) FreeLibrary(module_);
}

// Forgets the handle without freeing it, so callers call FreeLibrary first or the reference is
// lost.
void CDakroveFuncs::Reset() {
  module_ = nullptr;
  setKeyboardType_ = nullptr;
  setFont_ = nullptr;
  setLanguage_ = nullptr;
  uninitDakrove_ = nullptr;
  getGlyphWord_ = nullptr;
  convertKeystroke_ = nullptr;
  getGlyphWordSize_ = nullptr;
  clearBuffers_ = nullptr;
  setState_ = nullptr;
  getAllLanguages_ = nullptr;
  getKeyboards_ = nullptr;
  getFontcodeBuffer_ = nullptr;
  setLogPtr_ = nullptr;
  loadILComp_ = nullptr;
  bound_ = 0;
}

// Dakrove's folder comes from the ini pair, which anyone who can write the
// Windows folder can change, and the library it names runs in every hooked
// process. So only an absolute folder inside the suite is taken; an empty value
// means the suite itself, and the library search path is never used.
int CDakroveFuncs::Init() {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CDakroveFuncs::Init");
  // A second LoadLibraryA would add a reference that the single FreeLibrary in UninitKbd does not
  // give back.
  if (bound_) return 1;
  CSmartString suite = SuiteFolder();
  CSmartString folder = ReadPathsIniValue("DAKROVE", kDakrove);
  if (folder.IsEmpty()) folder = suite;
  CSmartString path(folder);
  path += kDakrove;
  // The joined path is tested, not just the folder. If both suite and ini value were empty, path
  // would be the bare "dakrove.dll", which LoadLibraryA would search for.
  if (suite.IsEmpty() || !IsAbsoluteFolder(folder) || !platform::PathWithin(path, suite) ||
      path.GetLength() >= MAX_PATH) {
    LOG_TRACE(logger_, kSource, __LINE__,
              "\tCDakroveFuncs::Init - FAILED dakrove dll folder %s is not an absolute folder inside the suite",
              static_cast<const char*>(folder));
    LOG_TRACE(logger_, kSource, __LINE__, "Leaving CDakroveFuncs::Init");
    return 0;
  }
  LOG_TRACE(logger_, kSource, __LINE__, "\tCDakroveFuncs::Init - Dakrove dll path=%s", static_cast<const char*>(path));
  module_ = LoadLibraryA(path);
  if (!module_) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tCDakroveFuncs::Init - dakrove dll FAILED to load");
    LOG_TRACE(logger_, kSource, __LINE__, "Leaving CDakroveFuncs::Init");
    return 0;
  }
  // Looked up in this order, stopping at the first that is missing.
  static const char* const kExports[] = {"SetKeyboardType", "SetFont",          "SetLanguage",      "UninitDakrove",
                                         "GetGlyphWord",    "ConvertKeystroke", "GetGlyphWordSize", "ClearBuffers",
                                         "SetState",        "GetAllLanguages",  "GetKeyboards",     "GetFontcodeBuffer",
                                         "SetLogPtr",       "LoadILComp"};
  // Results wait here until the lookup is complete, so the members are never left partly bound.
  FARPROC found[std::size(kExports)] = {};
  bool all = true;
  for (size_t i = 0; i < std::size(kExports) && all; ++i) {
    found[i] = GetProcAddress(module_, kExports[i]);
    if (!found[i]) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tCDakroveFuncs::Init - FAILED to find %s", kExports[i]);
      all = false;
    }
  }
  if (all) {
    // Indexes follow kExports, for example found[3] is "UninitDakrove". The casts are unchecked:
    // reordering one list alone still compiles but calls through the wrong signature.
    setKeyboardType_ = reinterpret_cast<SetKeyboardTypeProc>(found[0]);
    setFont_ = reinterpret_cast<SetFontProc>(found[1]);
    setLanguage_ = reinterpret_cast<SetLanguageProc>(found[2]);
    uninitDakrove_ = reinterpret_cast<UninitDakroveProc>(found[3]);
    getGlyphWord_ = reinterpret_cast<GetGlyphWordProc>(found[4]);
    convertKeystroke_ = reinterpret_cast<ConvertKeystrokeProc>(found[5]);
    getGlyphWordSize_ = reinterpret_cast<GetGlyphWordSizeProc>(found[6]);
    clearBuffers_ = reinterpret_cast<ClearBuffersProc>(found[7]);
    setState_ = reinterpret_cast<SetStateProc>(found[8]);
    getAllLanguages_ = reinterpret_cast<GetAllLanguagesProc>(found[9]);
    getKeyboards_ = reinterpret_cast<GetKeyboardsProc>(found[10]);
    getFontcodeBuffer_ = reinterpret_cast<GetFontcodeBufferProc>(found[11]);
    setLogPtr_ = reinterpret_cast<SetLogPtrProc>(found[12]);
    loadILComp_ = reinterpret_cast<LoadILCompProc>(found[13]);
    bound_ = 1;
    LOG_TRACE(logger_, kSource, __LINE__, "\tCDakroveFuncs::Init - Success");
  } else {
    // Must precede Reset, which clears the handle; bound_ is then 0 and becomes the return value.
    FreeLibrary(module_);
    Reset();
  }
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CDakroveFuncs::Init");
  return bound_;
}

// F takes the type of whichever export pointer is passed, which is only tested for null. The name
// logged is the wrapper's, so "SetKbd" stands for the SetKeyboardType export.
template <class F>
bool CDakroveFuncs::Ready(F bound, const char* wrapper) {
  if (module_ && bound) return true;
  LOG_TRACE(logger_, kSource, __LINE__, "CDakroveFuncs::%s - FAILED dakrove dll not loaded", wrapper);
  return false;
}

int CDakroveFuncs::SetLanguage(const char* language) {
  return Ready(setLanguage_, "SetLanguage") ? setLanguage_(language) : 0;
}

// A 0 can also be Dakrove's own refusal of the name; only the log line tells the two apart.
int CDakroveFuncs::SetKbd(const char* keyboard) {
  return Ready(setKeyboardType_, "SetKbd") ? setKeyboardType_(keyboard) : 0;
}

int CDakroveFuncs::SetFont(const char* font) { return Ready(setFont_, "SetFont") ? setFont_(font) : 0; }

int CDakroveFuncs::UninitKbd() {
  if (!Ready(uninitDakrove_, "UninitKbd")) return 0;
  int result = uninitDakrove_();
  // Dakrove may stay loaded for another client of the process: it gives back
  // the logger it was handed, which goes with this library (after its own
  // uninit, so that it makes no new manager without it).
  if (setLogPtr_) setLogPtr_(nullptr);
  // Comes after the last call into Dakrove, since the pointers may lead to unmapped code from here
  // on.
  FreeLibrary(module_);
  Reset();
  return result;
}

// No size is passed, so the caller must provide the room: KeyboardProc allocates GetFCBuffSize() +
// 1 bytes. When Dakrove is not loaded, buffer and count stay untouched.
int CDakroveFuncs::GetFCForCurrWord(char* buffer, int* count) {
  return Ready(getGlyphWord_, "GetFCForCurrWord") ? getGlyphWord_(buffer, count) : 0;
}

// KeyboardProc swallows the key on a nonzero answer, so the 0 given without Dakrove lets keys
// reach the window unconverted.
int CDakroveFuncs::ConvertKeystroke(int virtualKey, int keyFlags) {
  return Ready(convertKeystroke_, "ConvertKeystroke") ? convertKeystroke_(virtualKey, keyFlags) : 0;
}

int CDakroveFuncs::GetFCBuffSize() { return Ready(getGlyphWordSize_, "GetFCBuffSize") ? getGlyphWordSize_() : 0; }

void CDakroveFuncs::ClearBuffers() {
  if (Ready(clearBuffers_, "ClearBuffers")) clearBuffers_();
}

// InstallHook passes its local argument: 1 from UStart, 0 from StartGlobal.
void CDakroveFuncs::SetState(int value) {
  if (Ready(setState_, "SetState")) setState_(value);
}

int CDakroveFuncs::GetAllLanguages(char* buffer, int size, int* needed) {
  return Ready(getAllLanguages_, "GetAllLanguages") ? getAllLanguages_(buffer, size, needed) : 0;
}

// With too small a size Dakrove answers 0 and sets needed to the list's length plus one for the
// terminator. Without Dakrove needed is not written.
int CDakroveFuncs::GetKeyboards(const char* language, char* buffer, int size, int* needed) {
  return Ready(getKeyboards_, "GetKeyboards") ? getKeyboards_(language, buffer, size, needed) : 0;
}

// Must be repeated after each new Init, as StartHooks does, because UninitKbd takes the logger
// back.
int CDakroveFuncs::SetLogPtr(ILogMessage* logger) { return Ready(setLogPtr_, "SetLogPtr") ? setLogPtr_(logger) : 0; }

// StartHooks treats 0 as a failed start and removes the hooks it has just set.
int CDakroveFuncs::LoadILComp() { return Ready(loadILComp_, "LoadILComp") ? loadILComp_() : 0; }
