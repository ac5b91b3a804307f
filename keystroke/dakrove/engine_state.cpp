#include "engine_state.h"

#include <cstring>
#include <string>

#include "common/reg_ini.h"
#include "common/smart_string.h"
#include "engine/ids.h"
#include "platform/memory.h"
#include "platform/module.h"

namespace {

// Copies a list into a caller's buffer of size bytes when it fits there with
// its terminator, else reports the size needed. Nothing past size is touched.
int CopyList(const std::string& list, char* buffer, int size, int* needed) {
  if (list.empty() || !buffer) return 0;
  if (static_cast<int>(list.size()) < size) {
    if (IsBadWritePtr(buffer, static_cast<UINT>(list.size() + 1))) return 0;
    std::memcpy(buffer, list.c_str(), list.size() + 1);
    return 1;
  }
  *needed = static_cast<int>(list.size() + 1);
  return 0;
}

struct ListContext {
  CAppLSM* manager;
  std::string* list;
};

int AddLanguage(int id, const char* name, void* context) {
  auto* c = static_cast<ListContext*>(context);
  if (name && *name && c->manager->IsILLanguageID(id)) {
    *c->list += name;
    *c->list += ';';
  }
  return 1;
}

int AddKeyboard(const char* name, int, void* context) {
  auto* c = static_cast<ListContext*>(context);
  if (name && *name) {
    *c->list += name;
    *c->list += ';';
  }
  return 1;
}

int EqualNoCase(const char* a, const char* b) { return CSmartString(a).CompareNoCase(b) == 0; }

}  // namespace

EngineBinding::EngineBinding() = default;

EngineBinding::~EngineBinding() = default;

bool EngineBinding::SharedSettingsLost() { return shared_.TakeLost(); }

bool EngineBinding::SharedSettingsFollowed() { return shared_.TakeFollowed(); }

// ---- settings ----------------------------------------------------------------------

namespace {

// Values that no selection here can store: found in the shared section, they
// were written by something else, or are left over from a damaged file.
bool Plausible(const EngineSettings& s) {
  return EngineBinding::IsSupportedLanguage(s.language) && s.keyboard >= 0 && s.font[0] != '\0' &&
         std::memchr(s.font, '\0', kFontNameSize) != nullptr;
}

}  // namespace

// One copy of all three values, so that a reading is one whole set even while
// another process writes the shared section. Shared contents that are not
// plausible are reset to the initial values rather than trusted.
EngineSettings EngineBinding::Read() {
  if (keyDepth_ > 0) return key_;
  if (state_.perProcess) return state_.own;
  EngineSettings& shared = shared_.Use();
  EngineSettings s;
  std::memcpy(&s, &shared, sizeof s);
  if (!Plausible(s)) {
    s = kInitialSettings;
    std::memcpy(&shared, &s, sizeof s);
    shared_.Stored();
  }
  return s;
}

void EngineBinding::Stored() {
  if (!state_.perProcess) shared_.Stored();
}

int EngineBinding::GetLanguage() { return Read().language; }

void EngineBinding::SetLanguageId(int id) {
  Current().language = id;
  Stored();
}

int EngineBinding::GetKeyboard() { return Read().keyboard; }

void EngineBinding::SetKeyboardId(int id) {
  Current().keyboard = id;
  Stored();
}

const char* EngineBinding::GetFont() {
  fontRead_ = Read();
  return fontRead_.font;
}

// Names are checked to fit by SetFont. The whole field is written, and its last
// byte is never anything but 0, so a reader in another process always finds a
// terminator inside the field.
void EngineBinding::SetFontName(const char* name) {
  char* font = Current().font;
  std::strncpy(font, name ? name : "", kFontNameSize - 1);
  font[kFontNameSize - 1] = '\0';
  Stored();
}

int EngineBinding::SetState(int value) {
  state_.perProcess = value;
  return value;
}

// ---- binding -----------------------------------------------------------------------

int EngineBinding::LoadILComp() {
  if (bound_) return 1;
  module_ = nullptr;
  manager_ = nullptr;
  // vok's folder from the installation ini pair; Dakrove's own folder (the
  // suite's) when the value is empty or not absolute.
  CSmartString path = GetComponentPath("VOK", "vok.dll", platform::ModuleFromAddress(&kInitialSettings));
  if (path.IsEmpty()) return 0;
  module_ = LoadLibraryA(path);
  if (!module_) return 0;
  auto factory = platform::GetProc<GetAppLSMLogOnlyQelProc>(module_, "GetAppLSMLogOnlyQel");
  int language = GetLanguage();
  if (factory && language != -1) manager_ = factory(logger_, language);
  if (manager_) {
    bound_ = 1;
    return 1;
  }
  FreeLibrary(module_);
  module_ = nullptr;
  return 0;
}

void EngineBinding::SetLogger(ILogMessage* logger) {
  ILogMessage* was = logger_;
  logger_ = logger;
  if (bound_ && was && !logger) {
    UninitDakrove();
    LoadILComp();
  }
}

int EngineBinding::UninitDakrove() {
  if (!bound_) return 0;
  bound_ = 0;
  if (auto release = platform::GetProc<FreeAppLSMProc>(module_, "FreeAppLSM")) release(manager_);
  BOOL freed = FreeLibrary(module_);
  module_ = nullptr;
  manager_ = nullptr;
  return freed;
}

int EngineBinding::GetLanguageIdOf(const char* name) {
  if (!module_ || !name) return -1;
  auto lookup = platform::GetProc<GetLanguageIDProc>(module_, "GetLanguageID");
  return lookup ? lookup(name) : -1;
}

// Hindi to Punjabi: English, Sanskrit and Arabic are never selected.
int EngineBinding::IsSupportedLanguage(int id) { return id >= kLangHindi && id <= kLangPunjabi; }

int EngineBinding::EnsureLanguageLoaded() {
  CAppLSM* m = Manager();
  if (!m) return 0;
  int language = GetLanguage();
  return m->IsLanguageLoaded(language) || (m->Init(language) && m->IsLanguageLoaded(language));
}

// ---- selections --------------------------------------------------------------------

// A language is selected only when the manager loads it and its script's
// default display font is known, so 1 means the language and its font are in
// place; otherwise nothing changes.
int EngineBinding::SetLanguage(const char* name) {
  if (!LoadILComp()) return 0;
  int id = GetLanguageIdOf(name);
  if (!IsSupportedLanguage(id)) return 0;
  if (!manager_->Init(id) || !manager_->IsLanguageLoaded(id)) return 0;
  int script = manager_->GetLanguageScript(id);
  const char* font = manager_->GetDefaultUIFont(script);
  if (!font || std::strlen(font) >= static_cast<size_t>(kFontNameSize) || !manager_->IsFontOfScript(script, font))
    return 0;
  SetLanguageId(id);
  SetFontName(font);
  return 1;
}

int EngineBinding::SetKeyboardType(const char* name) {
  if (!LoadILComp()) return 0;
  if (!name || !EnsureLanguageLoaded()) return 0;
  int language = GetLanguage();
  int keyboard = manager_->GetKeyboardID(language, name);
  if (!manager_->IsKeyboardValid(language, keyboard)) return 0;
  const char* found = manager_->GetKeyboardName(language, keyboard);
  if (!found || !EqualNoCase(found, name)) return 0;
  SetKeyboardId(keyboard);
  return 1;
}

int EngineBinding::SetFont(const char* name) {
  if (!LoadILComp()) return 0;
  // A name that does not fit the settings is refused rather than cut.
  if (!name || std::strlen(name) >= static_cast<size_t>(kFontNameSize) || !EnsureLanguageLoaded()) return 0;
  int script = manager_->GetLanguageScript(GetLanguage());
  if (!manager_->IsFontOfScript(script, name)) return 0;
  SetFontName(name);
  return 1;
}

// ---- lists -------------------------------------------------------------------------

int EngineBinding::GetAllLanguages(char* buffer, int size, int* needed) {
  if (!needed || IsBadWritePtr(needed, sizeof *needed)) return 0;
  *needed = 0;
  if (!LoadILComp() || !manager_->Init(kAllLanguages)) return 0;
  std::string list;
  ListContext context = {manager_, &list};
  manager_->EnumLanguages(AddLanguage, &context);
  return CopyList(list, buffer, size, needed);
}

int EngineBinding::GetKeyboards(const char* language, char* buffer, int size, int* needed) {
  if (!needed || IsBadWritePtr(needed, sizeof *needed)) return 0;
  *needed = 0;
  if (!LoadILComp() || !manager_->Init(kAllLanguages)) return 0;
  int id = GetLanguageIdOf(language);
  // A language without data is not loaded, and vok would answer with another.
  if (!IsSupportedLanguage(id) || !manager_->IsLanguageLoaded(id)) return 0;
  std::string list;
  ListContext context = {manager_, &list};
  manager_->EnumKeyboards(id, AddKeyboard, &context);
  return CopyList(list, buffer, size, needed);
}
