// The COM runtime: identifiers, task memory, error information, class
// objects and the registration of servers in the registry store.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "com_internal.h"
#include "platform/codepage.h"
#include "platform/module.h"
#include "platform/registry.h"

using platform::com::OleGuid;


// Implements in-process COM on top of a registry store and loadable modules. A class request looks
// first at the factories registered by running code, then at the library path stored under the
// class's CLSID key, and loaded libraries are cached until they agree to go. That process-wide
// state sits in one record behind a recursive lock, while the pending error object and the
// initialisation count belong to each thread. The registration functions write the same keys that
// the lookup functions read, so the two must change together. GUID text in its braced form links
// them, as it names the CLSID keys.
const GUID GUID_NULL = {};
const IID IID_IUnknown = OleGuid(0x00000000);
const IID IID_IClassFactory = OleGuid(0x00000001);
const IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

namespace platform::com {

// Yields 38 characters in upper-case hex, which with the terminator take 39 of the buffer's 40
// bytes. Registry paths are built from this text, so a change of format would lose existing
// registrations.
std::string GuidText(REFGUID g) {
  char s[40];
  std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return s;
}

// Accepts just the braced 38-character form, in either letter case. The target is written only
// after the whole text has parsed, so on failure the caller's GUID keeps its old value.
bool ParseGuid(const std::string& t, GUID* g) {
  if (t.size() != 38 || t[0] != '{' || t[37] != '}') return false;
  uint8_t bytes[16];
  int n = 0;
  for (size_t i = 1; i < 37;) {
    // With the brace at index 0, the groups of 8, 4, 4, 4 and 12 digits put the dashes at 9, 14,
    // 19 and 24. Every group has an even length, so reading digits in pairs never straddles a
    // dash, and the last pair ends at 36, just before the closing brace.
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (t[i] != '-') return false;
      ++i;
      continue;
    }
    auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = hex(t[i]), lo = hex(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  // The text shows the first three fields as numbers, highest byte first, so they are assembled by
  // shifting and do not depend on the machine's byte order: 1C F2 B1 20 becomes 0x1CF2B120. The
  // last eight bytes are a plain array and are copied as they stand.
  g->Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  g->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  g->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(g->Data4, bytes + 8, 8);
  return true;
}

// Code page 1252 uses one byte per character, so the result has as many units as the input has
// bytes and no measuring call is needed. Empty text returns early because the conversion call
// treats a zero length as an error.
std::u16string Wide(const std::string& text) {
  if (text.empty()) return {};
  std::u16string w(text.size(), u'\0');
  MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), w.data(), static_cast<int>(w.size()));
  return w;
}

// The first call only measures and the second fills a string of that size. Lengths are passed
// explicitly, so no terminator is counted in the result.
std::string Narrow(const std::u16string& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// Turns a null pointer into an empty string, which lets the setters of the error object and the
// text parsers take null without checks of their own. Copying stops at the first zero unit.
std::u16string Units(LPCOLESTR s) {
  std::u16string r;
  if (s)
    while (*s) r += *s++;
  return r;
}

// The caller owns the result and releases it with CoTaskMemFree. One extra unit is allocated for
// the terminator: the 38 characters of a GUID need 39 units, or 78 bytes.
LPOLESTR TaskString(const std::u16string& s) {
  auto* p = static_cast<LPOLESTR>(CoTaskMemAlloc((s.size() + 1) * sizeof(OLECHAR)));
  if (!p) return nullptr;
  std::memcpy(p, s.data(), s.size() * sizeof(OLECHAR));
  p[s.size()] = 0;
  return p;
}

// Any address inside a module will do, such as that of one of its functions. The returned length
// sets the size of the string, so a length of zero gives an empty path.
std::string ModulePath(const void* address) {
  char path[4096];
  DWORD n = GetModuleFileNameA(ModuleFromAddress(address), path, sizeof path);
  return std::string(path, n);
}

}  // namespace platform::com

using namespace platform::com;

// ---------------------------------------------------------------- strings

extern "C" int StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
  std::string s = GuidText(guid);
  // The size counts characters, not bytes, and must leave room for the terminator: 39 is the
  // smallest that works. The same 39 is returned on success, and 0 means nothing was written.
  if (!text || size < static_cast<int>(s.size()) + 1) return 0;
  for (size_t i = 0; i < s.size(); ++i) text[i] = static_cast<OLECHAR>(s[i]);
  text[s.size()] = 0;
  return static_cast<int>(s.size()) + 1;
}

// The text is allocated with the task allocator and passes to the caller, who frees it with
// CoTaskMemFree.
extern "C" HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (!text) return E_INVALIDARG;
  *text = TaskString(Wide(GuidText(clsid)));
  return *text ? S_OK : E_OUTOFMEMORY;
}

extern "C" HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!iid) return E_INVALIDARG;
  // Null text is not an error here: it stands for the null GUID.
  if (!text) {
    *iid = GUID_NULL;
    return S_OK;
  }
  return ParseGuid(Narrow(Units(text)), iid) ? S_OK : CO_E_CLASSSTRING;
}

extern "C" HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  // Text that does not begin with a brace is taken as a ProgID and looked up in the registry. Null
  // text must skip this test, since its first character cannot be read, and goes on to become the
  // null GUID.
  if (text && text[0] != u'{') return CLSIDFromProgID(text, clsid);
  return IIDFromString(text, clsid);
}

// ---------------------------------------------------------------- task memory

extern "C" void* CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
// The one-byte minimum matters more here, since a realloc to zero may free the block and leave the
// caller with a dead pointer. A null block makes this a fresh allocation.
extern "C" void* CoTaskMemRealloc(void* p, size_t bytes) { return std::realloc(p, bytes ? bytes : 1); }
extern "C" void CoTaskMemFree(void* p) { std::free(p); }

// ---------------------------------------------------------------- error information

namespace {

// One object serves both the writing side and the reading side of an error: the creator fills it
// through ICreateErrorInfo, then asks for IErrorInfo to hand it on. The count starts at 1 for the
// creator, and the object deletes itself when the count reaches zero.
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // The object has two IUnknown bases, so IUnknown is always answered through IErrorInfo. COM
    // compares IUnknown pointers to tell whether two interfaces belong to the same object, so this
    // choice must stay fixed.
    if (iid == IID_IUnknown || iid == IID_IErrorInfo) *out = static_cast<IErrorInfo*>(this);
    else if (iid == IID_ICreateErrorInfo) *out = static_cast<ICreateErrorInfo*>(this);
    else return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The new count is kept in a local because the member no longer exists after the delete.
    ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }
  HRESULT GetGUID(GUID* g) override { return g ? (*g = guid_, S_OK) : E_INVALIDARG; }
  HRESULT GetSource(BSTR* s) override { return Give(source_, s); }
  HRESULT GetDescription(BSTR* s) override { return Give(description_, s); }
  HRESULT GetHelpFile(BSTR* s) override { return Give(helpFile_, s); }
  HRESULT GetHelpContext(DWORD* c) override { return c ? (*c = context_, S_OK) : E_INVALIDARG; }
  HRESULT SetGUID(REFGUID g) override { return guid_ = g, S_OK; }
  HRESULT SetSource(LPOLESTR s) override { return source_ = Units(s), S_OK; }
  HRESULT SetDescription(LPOLESTR s) override { return description_ = Units(s), S_OK; }
  HRESULT SetHelpFile(LPOLESTR s) override { return helpFile_ = Units(s), S_OK; }
  HRESULT SetHelpContext(DWORD c) override { return context_ = c, S_OK; }

 private:
  // Each call allocates a new string that the caller must free with SysFreeString; the stored text
  // stays with the object.
  static HRESULT Give(const std::u16string& s, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return S_OK;
  }
  ULONG refs_ = 1;
  GUID guid_{};
  std::u16string source_, description_, helpFile_;
  DWORD context_ = 0;
};

// Holds one reference of its own to the thread's pending error, or null when there is none.
thread_local IErrorInfo* t_error = nullptr;
// Counts the nested initialisations of this thread; only the last matching CoUninitialize cleans
// up.
thread_local int t_inits = 0;

}  // namespace

extern "C" HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = new ErrorInfo;
  return S_OK;
}

extern "C" HRESULT SetErrorInfo(DWORD, IErrorInfo* info) {
  // The new object gains its reference before the old one is released. If both are the same
  // object, the reverse order could destroy it just before it is stored. Null simply clears the
  // slot.
  if (info) info->AddRef();
  if (t_error) t_error->Release();
  t_error = info;
  return S_OK;
}

// Hands the slot's reference to the caller and empties the slot, so an error is delivered once. A
// second call without a new error gives null and S_FALSE.
extern "C" HRESULT GetErrorInfo(DWORD, IErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = t_error;
  t_error = nullptr;
  return *info ? S_OK : S_FALSE;
}

namespace platform::com {
// Builds an error object and leaves it as the calling thread's pending error. Its count goes 1 on
// creation, 2 after QueryInterface and 3 once the slot holds it; the two releases at the end bring
// it back to 1, owned by the slot.
void ReportError(REFIID iid, const std::string& source, const std::string& description) {
  ICreateErrorInfo* c = nullptr;
  CreateErrorInfo(&c);
  std::u16string s = Wide(source), d = Wide(description);
  c->SetGUID(iid);
  c->SetSource(s.data());
  c->SetDescription(d.data());
  IErrorInfo* e = nullptr;
  c->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&e));
  SetErrorInfo(0, e);
  e->Release();
  c->Release();
}
}  // namespace platform::com

// ---------------------------------------------------------------- class objects

namespace {

// An entry exists only for a module that exports DllGetClassObject, so that pointer is not null.
// The unload query is optional and may be null. Each entry accounts for one LoadLibrary call.
struct Library {
  HMODULE module;
  DllGetClassObjectProc getClassObject;
  DllCanUnloadNowProc canUnloadNow;
};

// Holds a reference to the factory from registration until the cookie is revoked.
struct Registered {
  CLSID clsid;
  IUnknown* factory;
};

struct RuntimeRecord {
  // Recursive because foreign code runs while it is held: loading a library, its DllGetClassObject
  // or a factory's QueryInterface may call back into this runtime on the same thread, which would
  // deadlock on a plain mutex.
  std::recursive_mutex lock;
  std::map<std::string, Library> libraries;  // by the module's path as registered
  std::map<DWORD, Registered> registered;
  DWORD nextCookie = 1;
};

RuntimeRecord& RuntimeState() {
  static RuntimeRecord* s = new RuntimeRecord;  // outlives every static object that may still release a class object
  return *s;
}

// The text of a key's value (the default value for a null name); empty when
// there is none.
bool ReadRegistryText(HKEY root, const std::string& path, const char* name, std::string* out) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != 0) return false;
  char buffer[4096];
  // One byte is held back so that a terminator can always be added, since stored text need not end
  // in a zero. A value longer than 4095 bytes makes the query fail and the function return false,
  // with the output untouched.
  DWORD size = sizeof buffer - 1, type = 0;
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (rc != 0 || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  buffer[size] = 0;
  *out = buffer;
  return true;
}

// Creates the key with any missing parents, or opens it if it exists, then sets the value; a null
// name means the key's default value. The stored size includes the terminator, as REG_SZ data
// expects.
bool WriteText(const std::string& path, const char* name, const std::string& value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return false;
  LONG rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return rc == 0;
}

// Deletes a key with everything under it.
void DeleteTree(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != 0) return;
  // The names are collected before anything is deleted, because removing a key during the
  // enumeration would shift the indexes and skip some of its siblings.
  std::vector<std::string> children;
  for (DWORD i = 0;; ++i) {
    char name[512];
    // The call overwrites the size with the length of the name it found, so it must be reset on
    // each round.
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != 0) break;
    children.emplace_back(name, size);
  }
  RegCloseKey(key);
  // Children go first, since RegDeleteKey refuses a key that still has subkeys.
  for (const std::string& c : children) DeleteTree(root, path + "\\" + c);
  RegDeleteKeyA(root, path.c_str());
}

// Finds the library through the default value of the class's InprocServer32 key, loads it on first
// use and asks it for the class object. Classes registered with the same path share one cached
// entry and so one load.
HRESULT LibraryClassObject(REFCLSID clsid, REFIID iid, void** out) {
  std::string key = "CLSID\\" + GuidText(clsid), path;
  if (!ReadRegistryText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr, &path) || path.empty())
    return REGDB_E_CLASSNOTREG;
  RuntimeRecord& s = RuntimeState();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  auto it = s.libraries.find(path);
  if (it == s.libraries.end()) {
    HMODULE m = LoadLibraryA(path.c_str());
    if (!m) return CO_E_DLLNOTFOUND;
    auto get = platform::GetProc<DllGetClassObjectProc>(m, "DllGetClassObject");
    if (!get) {
      // A module without the entry point is not cached, so its load has to be undone here.
      FreeLibrary(m);
      return CO_E_ERRORINDLL;
    }
    it = s.libraries.emplace(path, Library{m, get, platform::GetProc<DllCanUnloadNowProc>(m, "DllCanUnloadNow")})
             .first;
  }
  return it->second.getClassObject(clsid, iid, out);
}

}  // namespace

// The first call on a thread gives S_OK and nested ones S_FALSE. Both are success codes, and each
// needs its own CoUninitialize.
extern "C" HRESULT CoInitializeEx(void*, DWORD) { return t_inits++ ? S_FALSE : S_OK; }
extern "C" HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
extern "C" HRESULT OleInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
extern "C" void OleUninitialize() { CoUninitialize(); }

extern "C" void CoUninitialize() {
  // Surplus calls are ignored and the count never drops below zero. The pending error is released
  // before the libraries are asked to unload, so an error object that lives in one of them no
  // longer holds it.
  if (t_inits > 0 && --t_inits == 0) {
    SetErrorInfo(0, nullptr);
    CoFreeUnusedLibraries();
  }
}

extern "C" HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Servers run only inside the process, so a request that allows neither in-process kind is
  // answered as if the class were not registered.
  if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  {
    RuntimeRecord& s = RuntimeState();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    // Registered factories win over the registry. If a class was registered twice, the lower
    // cookie, which is the earlier one, answers; should its QueryInterface fail, that result is
    // final and no library is tried.
    for (auto& [cookie, r] : s.registered)
      if (r.clsid == clsid) return r.factory->QueryInterface(iid, out);
  }
  return LibraryClassObject(clsid, iid, out);
}

// The class object is needed only for the creation and is released whether or not that succeeds.
// This function holds no lock while CreateInstance runs.
extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IClassFactory* f = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&f));
  if (FAILED(hr)) return hr;
  hr = f->CreateInstance(outer, iid, out);
  f->Release();
  return hr;
}

// The same class may be registered more than once; each call takes its own reference and cookie,
// and each cookie must be revoked separately. The context and flags are not used.
extern "C" HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD, DWORD, DWORD* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  RuntimeRecord& s = RuntimeState();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  factory->AddRef();
  *cookie = s.nextCookie++;
  s.registered[*cookie] = {clsid, factory};
  return S_OK;
}

extern "C" HRESULT CoRevokeClassObject(DWORD cookie) {
  // The entry is removed under the lock but the reference is dropped after it. The final Release
  // may run the factory's destructor, which should not happen with the lock held or with the entry
  // still in the map.
  IUnknown* f = nullptr;
  {
    RuntimeRecord& s = RuntimeState();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    auto it = s.registered.find(cookie);
    if (it == s.registered.end()) return E_INVALIDARG;
    f = it->second.factory;
    s.registered.erase(it);
  }
  f->Release();
  return S_OK;
}

// A library stays while it has live objects (DllCanUnloadNow answers S_FALSE)
// or cannot say (no DllCanUnloadNow): unloading it then would leave callers
// holding code that is gone.
extern "C" void CoFreeUnusedLibraries() {
  RuntimeRecord& s = RuntimeState();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  for (auto it = s.libraries.begin(); it != s.libraries.end();) {
    // FreeLibrary balances the single load made for the entry. Erasing it makes the next request
    // for the path load the library again, and erase returns the following element so the walk can
    // go on.
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      FreeLibrary(it->second.module);
      it = s.libraries.erase(it);
    } else {
      ++it;
    }
  }
}

extern "C" HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::string name = Narrow(Units(progId)), text;
  // A name without a CLSID key may point to its current version through CurVer, and one such step
  // is followed. "Calc.Doc" with CurVer "Calc.Doc.2" is looked up as "Calc.Doc.2" on the second
  // round, and the limit stops names that point at each other.
  for (int hop = 0; hop < 2 && !name.empty(); ++hop) {
    if (ReadRegistryText(HKEY_CLASSES_ROOT, name + "\\CLSID", nullptr, &text))
      return ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
    std::string next;
    if (!ReadRegistryText(HKEY_CLASSES_ROOT, name + "\\CurVer", nullptr, &next)) break;
    name = next;
  }
  return CO_E_CLASSSTRING;
}

// Reads the versioned name that RegisterServer stores under the class. The caller frees the text
// with CoTaskMemFree.
extern "C" HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::string text;
  if (!ReadRegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(clsid) + "\\ProgID", nullptr, &text))
    return REGDB_E_CLASSNOTREG;
  *progId = TaskString(Wide(text));
  return *progId ? S_OK : E_OUTOFMEMORY;
}

namespace platform::com {

// Writes the class key first, then the name keys that refer back to it, then the optional parts.
// The first failed write stops the rest, and keys written before it stay in place until
// UnregisterServer removes them.
HRESULT RegisterServer(const ServerRegistration& r) {
  std::string clsid = GuidText(r.clsid), key = "CLSID\\" + clsid;
  bool ok = WriteText(key, nullptr, r.description) && WriteText(key + "\\InprocServer32", nullptr, r.modulePath) &&
            WriteText(key + "\\InprocServer32", "ThreadingModel", "Apartment") &&
            WriteText(key + "\\Programmable", nullptr, "");
  if (ok && !r.progId.empty())
    ok = WriteText(key + "\\ProgID", nullptr, r.progId) && WriteText(r.progId, nullptr, r.description) &&
         WriteText(r.progId + "\\CLSID", nullptr, clsid);
  if (ok && !r.independentProgId.empty()) {
    ok = WriteText(key + "\\VersionIndependentProgID", nullptr, r.independentProgId) &&
         WriteText(r.independentProgId, nullptr, r.description) &&
         WriteText(r.independentProgId + "\\CLSID", nullptr, clsid);
    // Links the version-independent name to the versioned one, and so needs both. It is the value
    // CLSIDFromProgID follows when a name has no CLSID key of its own.
    if (ok && !r.progId.empty()) ok = WriteText(r.independentProgId + "\\CurVer", nullptr, r.progId);
  }
  if (ok && r.control)
    ok = WriteText(key + "\\Control", nullptr, "") && WriteText(key + "\\Insertable", nullptr, "") &&
         WriteText(key + "\\MiscStatus", nullptr, "0") &&
         WriteText(key + "\\MiscStatus\\1", nullptr, std::to_string(r.miscStatus));
  if (ok && !r.toolboxBitmap.empty()) ok = WriteText(key + "\\ToolboxBitmap32", nullptr, r.toolboxBitmap);
  // The null GUID means that the server has no type library.
  if (ok && r.typeLib != GUID_NULL) ok = WriteText(key + "\\TypeLib", nullptr, GuidText(r.typeLib));
  if (ok && !r.version.empty()) ok = WriteText(key + "\\Version", nullptr, r.version);
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const ServerRegistration& r) {
  DeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(r.clsid));
  // The empty test is essential: an empty path would open HKEY_CLASSES_ROOT itself, and DeleteTree
  // would then go through everything below it.
  if (!r.progId.empty()) DeleteTree(HKEY_CLASSES_ROOT, r.progId);
  if (!r.independentProgId.empty()) DeleteTree(HKEY_CLASSES_ROOT, r.independentProgId);
  return S_OK;
}

// Stops at the first failure and returns its code; servers registered before it remain registered.
HRESULT RegisterServers(const std::vector<ServerRegistration>& servers) {
  for (const ServerRegistration& r : servers)
    if (const HRESULT hr = RegisterServer(r); FAILED(hr)) return hr;
  return S_OK;
}

// Goes through the whole list. DeleteTree passes over keys that do not exist, so repeating the
// call does no harm.
HRESULT UnregisterServers(const std::vector<ServerRegistration>& servers) {
  for (const ServerRegistration& r : servers) UnregisterServer(r);
  return S_OK;
}

}  // namespace platform::com
