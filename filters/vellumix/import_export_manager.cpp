/*
 * Finds filter libraries in a folder, keeps a table entry for each one that qualifies, and
 * creates, describes and destroys import and export objects through them. Init sets the folder,
 * LoadFilters fills the table, and lookups and creates work from it until UnInit empties it. A
 * filter id is the table position plus kFirstTableFilterId, while a format code picks an entry by
 * its file pattern. Each object is recorded with the library that made it, so that the same
 * library destroys it. Objects and strings taken from the table must not be used after UnInit.
 */
#include "import_export_manager.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "filter_log.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/module.h"

namespace {

// The file pattern of each format code, as the filters' GetExtension gives it.
const char* const kFormatPatterns[] = {"*.aci", "*.rtf", "*.htm", "*.txt"};

// Filter libraries are named FLT*.dll; the loader maps ".dll" to this system's
// ".so", and the search looks for the files as they lie.
constexpr const char* kFilterPattern = "filters\\FLT*.so";
constexpr const char* kAllFiles = "All Files (*.*)|*.*";

// Building a std::string from a null pointer is undefined, so text that may be null passes through
// here and becomes empty.
std::string Text(const char* s) { return s ? s : ""; }

// Gives an empty string when the path cannot be resolved, for example because it does not exist.
// Callers have to test for that before comparing results.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The folder a file really lies in, links followed.
std::string RealFolder(const std::string& path) {
  // For a link /a/filters/FLTX.so that points to /b/FLTX.so this gives "/b", the folder of the
  // target and not of the link.
  std::string real = RealPath(path);
  size_t k = real.rfind('/');
  return k == std::string::npos ? std::string() : real.substr(0, k);
}

}  // namespace

CImportExportMgr::CImportExportMgr() : discoveryLog_("Vellumix", 0) {}

// Does not call UnInit, so an owner that wants the libraries released calls UnInit first.
CImportExportMgr::~CImportExportMgr() = default;

// The folder needs its trailing separator, because LoadFilters appends to it directly: "/opt/app/"
// leads to "/opt/app/filters", but "/opt/app" to "/opt/appfilters". A null folder keeps the
// earlier one.
BOOL CImportExportMgr::Init(const char* folder) {
  if (folder) folder_ = folder;
  return 1;
}

// Destroy all filter objects before this call: their code lies in the libraries being freed, and
// with the table empty MakerOf can no longer name a library for them.
BOOL CImportExportMgr::UnInit() {
  for (FilterEntry& e : entries_)
    if (e.module) FreeLibrary(e.module);
  entries_.clear();
  makers_.clear();
  lastCreated_ = -1;
  // Lets the next LoadFilters search again; folder_ is kept, so Init need not be repeated.
  loaded_ = false;
  return 1;
}

FilterEntry* CImportExportMgr::Entry(unsigned filterId) {
  // The first test keeps the unsigned subtraction from wrapping below zero, and the second rejects
  // ids past the end of the table.
  if (filterId < kFirstTableFilterId || filterId - kFirstTableFilterId >= entries_.size()) return nullptr;
  return &entries_[filterId - kFirstTableFilterId];
}

// Fills the entry as it goes, so after a false result the entry may hold pointers into a library
// already freed and has to be discarded, as LoadFilters does.
bool CImportExportMgr::Probe(const std::string& path, FilterEntry& e) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return false;
  using platform::GetProc;
  e.createExport = GetProc<FilterCreateExportProc>(module, "CreateExport");
  e.destroyExport = GetProc<FilterDestroyExportProc>(module, "DestroyExport");
  e.createImport = GetProc<FilterCreateImportProc>(module, "CreateImport");
  e.destroyImport = GetProc<FilterDestroyImportProc>(module, "DestroyImport");
  e.createMemImport = GetProc<FilterCreateMemImportProc>(module, "CreateMemImport");
  e.createMemExport = GetProc<FilterCreateMemExportProc>(module, "CreateMemExport");
  e.createMemTextExport = GetProc<FilterCreateMemTextExportProc>(module, "CreateMemTextExport");
  e.isMyTypeEx = GetProc<FilterIsMyTypeExProc>(module, "IsMyTypeEx");
  auto getFormat = GetProc<FilterGetFormatProc>(module, "GetFormat");
  auto getExtension = GetProc<FilterGetExtensionProc>(module, "GetExtension");
  auto getCaps = GetProc<FilterGetCapsProc>(module, "GetCaps");
  auto getPriority = GetProc<FilterGetPriorityProc>(module, "GetPriority");
  auto getClipFormat = GetProc<FilterGetClipFormatProc>(module, "GetClipFormat");
  e.canExport = e.createExport && e.destroyExport;
  e.canImport = e.createImport && e.destroyImport;
  // A filter needs a complete create and destroy pair for at least one direction, plus the type
  // check and the four descriptive calls. The memory factories and GetClipFormat are optional:
  // Create tests a factory for null, and the clip code falls back to FORMAT_NONE.
  if (!(e.canExport || e.canImport) || !e.isMyTypeEx || !getFormat || !getExtension || !getCaps || !getPriority) {
    FreeLibrary(module);
    return false;
  }
  e.path = path;
  e.module = module;
  e.format = Text(getFormat());
  e.extension = Text(getExtension());
  e.caps = getCaps();
  e.clipCode = getClipFormat ? getClipFormat() : static_cast<int>(FORMAT_NONE);
  // Priority travels in the id field until the entry is placed.
  e.id = static_cast<unsigned>(getPriority());
  return true;
}

// A repeated call keeps the table it has: the filters stay loaded from the first
// discovery until UnInit.
BOOL CImportExportMgr::LoadFilters() {
  if (loaded_) return IsFiltersPresent();
  // Set before the search, so a search that finds nothing also counts, and a later call does not
  // look again until UnInit.
  loaded_ = true;
  std::string filters = RealPath(folder_ + "filters");
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder_ + kFilterPattern).c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // The real location is checked before Probe because loading a library already runs its
      // start-up code. The test for an empty filters path matters too: if neither path resolved,
      // two empty strings would compare equal.
      std::string path = folder_ + "filters/" + found.cFileName;
      // A link that leads out of the filters folder is not followed.
      if (filters.empty() || RealFolder(path) != filters) {
        FLT_LOG(discoveryLog_.GetLogger(), "CImportExportMgr::LoadFilters: %s lies outside the filters folder",
                found.cFileName);
        continue;
      }
      FilterEntry entry;
      if (!Probe(path, entry)) {
        FLT_LOG(discoveryLog_.GetLogger(), "CImportExportMgr::LoadFilters: %s is not a filter library",
                found.cFileName);
        continue;
      }
      // Such filters go to the front and are therefore asked first by GetImportFilterID. If A and
      // then B are both found with this priority, the order becomes B, A, while the others keep
      // the order of discovery.
      bool first = static_cast<int>(entry.id) == kFilterPriorityFirst;
      if (first) entries_.insert(entries_.begin(), entry);
      else entries_.push_back(entry);
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  // Ids are given only now, because an insertion at the front shifts the entries behind it. Entry
  // and Create depend on id minus kFirstTableFilterId being the table position.
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i].id = static_cast<unsigned>(i) + kFirstTableFilterId;
  return IsFiltersPresent();
}

// Makes an object through the factory of the entry at index (null when the
// library lacks it or makes nothing) and remembers the library that made it.
template <class T, class Factory>
T* CImportExportMgr::Create(int index, Factory FilterEntry::*factory, ILogMessage* log, const char* logText,
                            auto&&... arguments) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  Factory make = entries_[static_cast<size_t>(index)].*factory;
  if (!make) return nullptr;
  lastCreated_ = index;
  T* object = make(arguments...);
  if (!object) return nullptr;
  // The key is the address as an IImportBase or IExport pointer, so the destroy call must receive
  // the very pointer that was returned here.
  makers_[object] = index;
  if (log) {
    FLT_LOG(log, "%s", logText);
    object->SetLog(log);
  }
  return object;
}

// The library that made an object: the one recorded at its creation, else the
// last one a create went through; -1 when that names no entry.
int CImportExportMgr::MakerOf(const void* object) {
  auto it = makers_.find(object);
  int index = lastCreated_;
  if (it != makers_.end()) {
    index = it->second;
    // The record is used up by the lookup, so an address that is later reused for another object
    // does not find an outdated entry.
    makers_.erase(it);
  }
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? index : -1;
}

namespace {
constexpr const char* kImportLogText =
    "CImportExportMgr::CreateImportFilter: calling SetLog function of the IImportBase class";
constexpr const char* kMemImportLogText =
    "CImportExportMgr::CreateMemImport: calling SetLog function of the IImportBase class";
constexpr const char* kExportLogText = "CImportExportMgr::CreateMemExport: calling SetLog function of the IExport class";
}  // namespace

IImportBase* CImportExportMgr::CreateImportFilter(ILogMessage* log, const char* fileName, int filterId) {
  // The constant is cast to int so that an id below it gives a negative index, which Create
  // answers with null, instead of a wrapped unsigned number.
  return Create<IImportBase>(filterId - static_cast<int>(kFirstTableFilterId), &FilterEntry::createImport, log,
                             kImportLogText, fileName);
}

IExport* CImportExportMgr::CreateExportFilter(ILogMessage* log, const char* fileName, int filterId) {
  return Create<IExport>(filterId - static_cast<int>(kFirstTableFilterId), &FilterEntry::createExport, log,
                         kExportLogText, fileName);
}

IImportBase* CImportExportMgr::CreateImportFilterForFile(ILogMessage* log, CAppLSM* manager, const char* fileName) {
  unsigned id = GetImportFilterID(log, manager, fileName);
  // Neither of these ids stands for a filter to create from, so the caller gets null both when no
  // filter was found and when the file is native.
  if (id == kFilterIdNone || id == kFilterIdNative) return nullptr;
  return CreateImportFilter(log, fileName, static_cast<int>(id));
}

void CImportExportMgr::DestroyImportFilter(IImportBase* object) {
  if (!object) return;
  // Has to come first, since the object no longer exists once its library has destroyed it.
  object->PromptWarningOnImport();
  int index = MakerOf(object);
  if (index >= 0 && entries_[static_cast<size_t>(index)].destroyImport)
    entries_[static_cast<size_t>(index)].destroyImport(object);
}

void CImportExportMgr::DestroyExportFilter(IExport* object) {
  if (!object) return;
  int index = MakerOf(object);
  if (index >= 0 && entries_[static_cast<size_t>(index)].destroyExport)
    entries_[static_cast<size_t>(index)].destroyExport(object);
}

// Returns the callback's last answer, and a zero answer stops the walk: with answers 1 and 0, a
// third filter is not visited and the result is 0. It is also 0 when no entry qualifies. The
// callback must not call UnInit, which would clear the table during the loop.
int CImportExportMgr::Enumerate(BOOL FilterEntry::*can, EnumFiltersProc callback, long user) {
  int result = 0;
  if (!callback) return 0;
  for (const FilterEntry& e : entries_) {
    if (!(e.*can)) continue;
    result = callback(e.format.c_str(), e.extension.c_str(), e.id, user);
    if (!result) break;
  }
  return result;
}

int CImportExportMgr::EnumExportFilters(EnumFiltersProc callback, long user) {
  return Enumerate(&FilterEntry::canExport, callback, user);
}

int CImportExportMgr::EnumImportFilters(EnumFiltersProc callback, long user) {
  return Enumerate(&FilterEntry::canImport, callback, user);
}

// One entry has to offer both directions. A filter that only imports and another that only exports
// with the same clip code do not add up to a match.
BOOL CImportExportMgr::IsFilterPresent(unsigned clipCode) {
  for (const FilterEntry& e : entries_)
    if (e.canImport && e.canExport && static_cast<unsigned>(e.clipCode) == clipCode) return 1;
  return 0;
}

// Gives a table index for Create, not a filter id. Code 1, for example, stands for "*.rtf" and
// finds the first entry with that extension, ignoring case; codes from 4 upward give -1.
int CImportExportMgr::IndexOfFormat(unsigned formatCode) const {
  if (formatCode >= sizeof kFormatPatterns / sizeof kFormatPatterns[0]) return -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (strcasecmp(entries_[i].extension.c_str(), kFormatPatterns[formatCode]) == 0) return static_cast<int>(i);
  return -1;
}

IImportBase* CImportExportMgr::CreateMemImport(ILogMessage* log, unsigned formatCode, const char* data,
                                               unsigned long length) {
  return Create<IImportBase>(IndexOfFormat(formatCode), &FilterEntry::createMemImport, log, kMemImportLogText, data,
                             length);
}

IExport* CImportExportMgr::CreateMemExport(ILogMessage* log, unsigned formatCode, void** handle) {
  return Create<IExport>(IndexOfFormat(formatCode), &FilterEntry::createMemExport, log, kExportLogText, handle);
}

IExport* CImportExportMgr::CreateMemTextExport(ILogMessage* log, unsigned formatCode, char** text) {
  return Create<IExport>(IndexOfFormat(formatCode), &FilterEntry::createMemTextExport, log, kExportLogText, text);
}

unsigned CImportExportMgr::GetFilterCaps(unsigned filterId) {
  FilterEntry* e = Entry(filterId);
  // An unknown id gives 0, the same as a filter that reports no capabilities.
  return e ? static_cast<unsigned>(e->caps) : 0;
}

const char* CImportExportMgr::GetFilterFormat(const unsigned& filterId) {
  FilterEntry* e = Entry(filterId);
  // The pointer leads into the table entry, so copy the text if it is needed after UnInit.
  return e ? e->format.c_str() : nullptr;
}

BOOL CImportExportMgr::CanExport(unsigned filterId) {
  // The native id is answered before the table is consulted, so it needs no entry.
  if (filterId == kFilterIdNative) return 1;
  FilterEntry* e = Entry(filterId);
  return e ? e->canExport : 0;
}

BOOL CImportExportMgr::CanImport(unsigned filterId) {
  if (filterId == kFilterIdNative) return 1;
  FilterEntry* e = Entry(filterId);
  return e ? e->canImport : 0;
}

const char* CImportExportMgr::GetFilterExtension(unsigned filterId) {
  FilterEntry* e = Entry(filterId);
  return e ? e->extension.c_str() : nullptr;
}

// Appends to the text already in buffer, so a caller that wants only this list must pass an empty
// string. On failure the whole buffer is zeroed, including the text it came with.
BOOL CImportExportMgr::GetOpenFilterString(char* buffer, unsigned size) {
  if (!buffer || size == 0) return 0;
  // If there is no terminator within size bytes, length equals size and the call fails without
  // reading further.
  size_t length = strnlen(buffer, size);
  bool ok = length < size;
  for (const FilterEntry& e : entries_) {
    if (!ok || !e.canImport) continue;
    // The 2 counts the separators, and >= keeps a byte for the terminator. "RTF" with "*.rtf"
    // needs 3 + 5 + 2 = 10 bytes, so with length 0 a size of 10 fails and 11 fits.
    if (e.format.size() + e.extension.size() + 2 + length >= size) {
      ok = false;
      break;
    }
    std::string piece = e.format + "|" + e.extension + "|";
    std::memcpy(buffer + length, piece.c_str(), piece.size() + 1);
    length += piece.size();
  }
  // The closing entry has 19 characters and two bars follow it, so length + 21 must be less than
  // size. With no filters and an empty buffer, 22 bytes are the least that works.
  if (ok && length + 2 + std::strlen(kAllFiles) >= size) ok = false;
  if (!ok) {
    std::memset(buffer, 0, size);
    return 0;
  }
  std::string end = std::string(kAllFiles) + "||";
  std::memcpy(buffer + length, end.c_str(), end.size() + 1);
  return 1;
}

unsigned CImportExportMgr::GetExportFilterID(const char* extension) {
  if (!extension) return kFilterIdNone;
  // Compares the whole pattern exactly, case included: "*.rtf" matches an entry stored that way,
  // while "rtf" and "*.RTF" do not. canExport is not looked at, so the id may belong to a filter
  // that only imports.
  for (const FilterEntry& e : entries_)
    if (e.extension == extension) return e.id;
  return kFilterIdNone;
}

// Asks the filters in table order and takes the first that accepts the file, except that the ACII
// filter's yes is only provisional. If ACII and then RTF both accept, RTF wins; if ACII alone
// accepts, its id is kept.
unsigned CImportExportMgr::GetImportFilterID(ILogMessage* log, CAppLSM* manager, const char* fileName) {
  FLT_LOG(log, "CImportExportMgr::GetImportFilterID:Function started");
  FLT_LOG(log, "CImportExportMgr::GetImportFilterID:Not Native Format");
  FLT_LOG(log, "CImportExportMgr::GetImportFilterID:Number of filters %d", static_cast<int>(entries_.size()));
  unsigned textId = kFilterIdNone, aciiId = kFilterIdNone, result = kFilterIdNone;
  bool stopped = false;
  for (const FilterEntry& e : entries_) {
    // Both ids are noted before the canImport test, so a text filter that cannot import may still
    // be the fallback result. aciiId also has to be set before the comparison further down in the
    // same pass.
    if (e.extension == "*.txt") textId = e.id;
    if (e.extension == "*.aci") aciiId = e.id;
    if (!e.canImport) continue;
    FLT_LOG(log, "CImportExportMgr::GetImportFilterID:Looping...%s ", e.path.c_str());
    FLT_LOG(log, "CImportExportMgr::GetImportFilterID: Ele.m_szFormat %s", e.format.c_str());
    if (!e.isMyTypeEx(fileName, manager, log)) continue;
    result = e.id;
    // Every file without a byte-order mark is ACII: that answer holds only when
    // no later filter accepts the file.
    if (e.id != aciiId) {
      stopped = true;
      break;
    }
  }
  // Reached without a firm match. The ACII answer stands only if that filter accepted the file and
  // some entry with its clip code both imports and exports. Otherwise the text filter's id is
  // returned, or kFilterIdNone when no entry has "*.txt".
  if (!stopped && (!IsFilterPresent(FORMAT_ACII) || aciiId == kFilterIdNone || result != aciiId)) result = textId;
  FLT_LOG(log, "CImportExportMgr::GetImportFilterID:Function over");
  return result;
}

const char* CImportExportMgr::GetMailMessage(unsigned filterId) {
  FilterEntry* e = Entry(filterId);
  if (!e) return nullptr;
  // Looked up on each call because Probe does not store this export and does not require it; a
  // library without it gives null.
  auto get = platform::GetProc<FilterGetMailMessageProc>(e->module, "GetMailMessage");
  return get ? get() : nullptr;
}

BOOL CImportExportMgr::AskUserToContinueSaving(unsigned filterId, const char* fileName) {
  unsigned caps = GetFilterCaps(filterId);
  // Only a filter with exactly these two capabilities skips the question. An unknown id has caps
  // 0, so the user is asked, with both kinds of information named as lost and an empty format
  // name.
  if (caps == static_cast<unsigned>(kFilterCapsFormatting | kFilterCapsGraphics)) return 1;
  const char* lost = caps == kFilterCapsGraphics      ? "Text formating"
                     : caps == kFilterCapsFormatting ? "Graphics"
                                                     : "Text formating and Graphics";
  std::string question = std::string(lost) + "information will be lost if you save as " +
                         Text(GetFilterFormat(filterId)) + "format." +
                         "\nTo preserve the formatting,click on NO and select the native format from the file save "
                         "dialog before saving.\n\nContinue saving file" +
                         Text(fileName) + "?";
  return MessageBoxA(nullptr, question.c_str(), "Export Document", MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

BOOL CImportExportMgr::TellUserAboutTextFilter(unsigned, const char*) {
  // MB_DEFBUTTON2 makes No the default, so pressing Enter straight away does not continue the
  // save.
  int answer = MessageBoxA(nullptr,
                           "Saving as text will cause loss of formatting information such as Bold, etc. and "
                           "graphics.\nContinue Saving?",
                           "Export Document", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  return answer == IDNO ? 0 : 1;
}

// Takes the first entry with this clip code, whichever directions it supports, whereas
// IsFilterPresent asks for both. Entries without GetClipFormat hold FORMAT_NONE, so that code
// finds the first of them.
unsigned CImportExportMgr::GetFilterID(unsigned clipCode) {
  for (const FilterEntry& e : entries_)
    if (static_cast<unsigned>(e.clipCode) == clipCode) return e.id;
  return kFilterIdNone;
}
