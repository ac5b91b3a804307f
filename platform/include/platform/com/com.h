// The COM runtime of the platform: in-process servers only, apartment
// threading only, nothing crosses a process.
//
// What it does:
// - Class registration in the platform's registry store (HKEY_CLASSES_ROOT):
//   a server's DllRegisterServer writes CLSID\{...} with InprocServer32 (the
//   module's path), ProgID, VersionIndependentProgID and the rest, and the
//   ProgID keys (RegisterServer below writes the standard set).
// - CoCreateInstance/CoGetClassObject by class id: the module named by
//   InprocServer32 is loaded (LoadLibraryA) and asked through its
//   DllGetClassObject; it stays loaded until CoFreeUnusedLibraries finds its
//   DllCanUnloadNow answering S_OK, or CoUninitialize. Classes can also be
//   registered in the process (CoRegisterClassObject). CLSIDFromProgID
//   follows CurVer for a version-independent ProgID.
// - GUID strings, task memory, error information (SetErrorInfo,
//   GetErrorInfo, CreateErrorInfo), OleInitialize/CoInitialize(Ex) with a
//   count per thread.
// Not supported: marshalling, out-of-process and remote servers, free
// threading, monikers, running object tables, type library files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/bstr.h"

typedef int32_t HRESULT;
typedef uint32_t ULONG;
typedef int32_t SCODE;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef DWORD LCID;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002u))
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#define E_ABORT (static_cast<HRESULT>(0x80004004u))
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFFu))
#define E_ACCESSDENIED (static_cast<HRESULT>(0x80070005u))
#define E_HANDLE (static_cast<HRESULT>(0x80070006u))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111u))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154u))
#define REGDB_E_READREGDB (static_cast<HRESULT>(0x80040150u))
#define CO_E_NOTINITIALIZED (static_cast<HRESULT>(0x800401F0u))
#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3u))
#define CO_E_DLLNOTFOUND (static_cast<HRESULT>(0x800401F8u))
#define CO_E_ERRORINDLL (static_cast<HRESULT>(0x800401F9u))
#define SELFREG_E_CLASS (static_cast<HRESULT>(0x80040201u))
#define CONNECT_E_NOCONNECTION (static_cast<HRESULT>(0x80040200u))
#define CONNECT_E_ADVISELIMIT (static_cast<HRESULT>(0x80040201u))
#define CONNECT_E_CANNOTCONNECT (static_cast<HRESULT>(0x80040202u))
#define STG_E_INVALIDFUNCTION (static_cast<HRESULT>(0x80030001u))
#define STG_E_FILENOTFOUND (static_cast<HRESULT>(0x80030002u))
#define STG_E_READFAULT (static_cast<HRESULT>(0x8003001Eu))
#define STG_E_INVALIDPARAMETER (static_cast<HRESULT>(0x80030057u))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define MAKE_HRESULT(sev, fac, code) \
  (static_cast<HRESULT>((static_cast<uint32_t>(sev) << 31) | (static_cast<uint32_t>(fac) << 16) | static_cast<uint32_t>(code)))

#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_ALL 0x17u
#define COINIT_APARTMENTTHREADED 0x2u
#define REGCLS_MULTIPLEUSE 1u

// The interfaces are abstract classes whose virtual functions are the
// interface's slots in the system's order (after IUnknown's three).
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* guid) = 0;
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* file) = 0;
  virtual HRESULT GetHelpContext(DWORD* context) = 0;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFGUID guid) = 0;
  virtual HRESULT SetSource(LPOLESTR source) = 0;
  virtual HRESULT SetDescription(LPOLESTR description) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR file) = 0;
  virtual HRESULT SetHelpContext(DWORD context) = 0;
};

struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

// The standard interfaces' ids (public constants of the system).
PLATFORM_API extern const IID IID_IUnknown;
PLATFORM_API extern const IID IID_IClassFactory;
PLATFORM_API extern const IID IID_IErrorInfo;
PLATFORM_API extern const IID IID_ICreateErrorInfo;
PLATFORM_API extern const IID IID_ISupportErrorInfo;
PLATFORM_API extern const GUID GUID_NULL;

typedef HRESULT (*DllGetClassObjectProc)(REFCLSID clsid, REFIID iid, void** out);
typedef HRESULT (*DllCanUnloadNowProc)();
typedef HRESULT (*DllRegisterServerProc)();

extern "C" {
PLATFORM_API HRESULT CoInitialize(void* reserved);
PLATFORM_API HRESULT CoInitializeEx(void* reserved, DWORD model);
PLATFORM_API void CoUninitialize();
PLATFORM_API HRESULT OleInitialize(void* reserved);
PLATFORM_API void OleUninitialize();
PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);
PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server, REFIID iid, void** out);
PLATFORM_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags,
                                           DWORD* cookie);
PLATFORM_API HRESULT CoRevokeClassObject(DWORD cookie);
PLATFORM_API void CoFreeUnusedLibraries();
PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
PLATFORM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", case ignored.
PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
PLATFORM_API HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// 39 characters with the terminator; 0 when the buffer is smaller.
PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
PLATFORM_API HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
PLATFORM_API void* CoTaskMemAlloc(size_t bytes);
PLATFORM_API void* CoTaskMemRealloc(void* p, size_t bytes);
PLATFORM_API void CoTaskMemFree(void* p);
PLATFORM_API HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
// Takes the thread's error information (it is cleared); S_FALSE when none.
PLATFORM_API HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);
PLATFORM_API HRESULT CreateErrorInfo(ICreateErrorInfo** info);
}

namespace platform::com {

// "{...}" of a GUID in the 8-bit text the registry holds.
PLATFORM_API std::string GuidText(REFGUID guid);
// false when the text is no GUID.
PLATFORM_API bool ParseGuid(const std::string& text, GUID* guid);
// UTF-16 from and to code page 1252, as the suite's BSTR helpers convert.
PLATFORM_API std::u16string Wide(const std::string& text);
PLATFORM_API std::string Narrow(const std::u16string& text);

// The keys a control's or page's self-registration writes.
struct ServerRegistration {
  CLSID clsid;
  std::string description;        // CLSID's default value
  std::string progId;             // versioned, e.g. "Sorvent2.SorventCtl2.1"
  std::string independentProgId;  // e.g. "Sorvent2.SorventCtl2"
  std::string modulePath;         // InprocServer32
  bool control = false;           // "Control", "Insertable", MiscStatus
  DWORD miscStatus = 0;           // MiscStatus\1
  std::string toolboxBitmap;      // "ToolboxBitmap32", e.g. "<path>, 101"
  GUID typeLib = {};              // "TypeLib" when not null
  std::string version;            // "Version"
};
// Writes the keys under HKEY_CLASSES_ROOT; SELFREG_E_CLASS when they cannot
// be written.
PLATFORM_API HRESULT RegisterServer(const ServerRegistration& r);
// Removes them again (S_OK also when they were not there).
PLATFORM_API HRESULT UnregisterServer(const ServerRegistration& r);
// A server's classes in order: registering stops at the first failure and
// answers it; unregistering removes them all.
PLATFORM_API HRESULT RegisterServers(const std::vector<ServerRegistration>& servers);
PLATFORM_API HRESULT UnregisterServers(const std::vector<ServerRegistration>& servers);
// The path of the module that holds an address of its code (for the
// registration's InprocServer32).
PLATFORM_API std::string ModulePath(const void* address);

// Sets the thread's error information from a description and a source.
PLATFORM_API void ReportError(REFIID iid, const std::string& source, const std::string& description);

}  // namespace platform::com
