// Persistence: streams over global memory, property bags, storages made of
// streams, and the saving and loading of a control's property map.
//
// A property map is saved through the object's own get and put (by dispid),
// in the map's order. The stream holds a 16-bit version (0x0300), the extent
// (two 32-bit HIMETRIC values), then every property as a typed value: the
// 16-bit VARTYPE, then the value (2 bytes for VT_I2 and VT_BOOL, 4 for VT_I4,
// VT_UI4 and VT_R4, 8 for VT_R8; a BSTR as a 32-bit byte length counting the
// terminator, the UTF-16 text and the terminator; length 0 for a null one).
// A property bag stores each property under its name.
//
// The storage is made of named streams in memory (IPersistStorage keeps the
// same stream as "Contents"). Not supported: compound files on disk,
// transactions, storage enumeration beyond the names of streams.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/com/automation.h"
#include "platform/gdi.h"
#include "platform/global_memory.h"

struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULONGLONG cbSize;
  FILETIME mtime, ctime, atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};
union LARGE_INTEGER {
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  ULONGLONG QuadPart;
};
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STGM_READ 0x0u
#define STGM_WRITE 0x1u
#define STGM_READWRITE 0x2u
#define STGM_SHARE_EXCLUSIVE 0x10u
#define STGM_CREATE 0x1000u
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

struct ISequentialStream : IUnknown {
  virtual HRESULT Read(void* out, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;
};
struct IStream : ISequentialStream {
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT CopyTo(IStream* to, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** out) = 0;
};

struct IStorage : IUnknown {
  virtual HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** out) = 0;
  virtual HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2, IStream** out) = 0;
  virtual HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** out) = 0;
  virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, void* exclude, DWORD reserved,
                              IStorage** out) = 0;
  virtual HRESULT CopyTo(DWORD count, const IID* exclude, void* snb, IStorage* to) = 0;
  virtual HRESULT MoveElementTo(LPCOLESTR name, IStorage* to, LPCOLESTR newName, DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, void** out) = 0;
  virtual HRESULT DestroyElement(LPCOLESTR name) = 0;
  virtual HRESULT RenameElement(LPCOLESTR from, LPCOLESTR to) = 0;
  virtual HRESULT SetElementTimes(LPCOLESTR name, const FILETIME* c, const FILETIME* a, const FILETIME* m) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
};
struct IPersistStream : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
};
struct IPersistStreamInit : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  virtual HRESULT InitNew() = 0;
};
struct IErrorLog : IUnknown {
  virtual HRESULT AddError(LPCOLESTR property, EXCEPINFO* excep) = 0;
};
struct IPropertyBag : IUnknown {
  virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
  virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;
};
struct IPersistPropertyBag : IPersist {
  virtual HRESULT InitNew() = 0;
  virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
  virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) = 0;
};
struct IPersistStorage : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;
  virtual HRESULT HandsOffStorage() = 0;
};

PLATFORM_API extern const IID IID_ISequentialStream;
PLATFORM_API extern const IID IID_IStream;
PLATFORM_API extern const IID IID_IStorage;
PLATFORM_API extern const IID IID_IPersist;
PLATFORM_API extern const IID IID_IPersistStream;
PLATFORM_API extern const IID IID_IPersistStreamInit;
PLATFORM_API extern const IID IID_IPropertyBag;
PLATFORM_API extern const IID IID_IPersistPropertyBag;
PLATFORM_API extern const IID IID_IPersistStorage;
PLATFORM_API extern const IID IID_IErrorLog;

extern "C" {
// A stream over a movable global block (a new one for null), growing as it
// is written; the block is freed with the stream when asked.
PLATFORM_API HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out);
PLATFORM_API HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);
}

namespace platform::com {

// A property bag in memory: names (without case) to values.
PLATFORM_API IPropertyBag* NewPropertyBag();
// The same bag read from and written as text: one "name=value" a line, the
// values' text in code page 1252 (how dialog templates give hosted controls
// their initial properties).
PLATFORM_API IPropertyBag* PropertyBagFromText(const std::string& text);
PLATFORM_API std::string PropertyBagText(IPropertyBag* bag);
PLATFORM_API IStorage* NewStorage();

struct PropertyMapEntry {
  std::string name;
  DISPID id;
  VARTYPE vt;
};
using PropertyMap = std::vector<PropertyMapEntry>;

// Saves and loads through the object's own properties.
PLATFORM_API HRESULT SaveProperties(IDispatch* object, const PropertyMap& map, const SIZE& extent, IStream* to);
PLATFORM_API HRESULT LoadProperties(IDispatch* object, const PropertyMap& map, SIZE* extent, IStream* from);
PLATFORM_API HRESULT SavePropertiesToBag(IDispatch* object, const PropertyMap& map, IPropertyBag* bag);
// Names the bag lacks are left as they are.
PLATFORM_API HRESULT LoadPropertiesFromBag(IDispatch* object, const PropertyMap& map, IPropertyBag* bag,
                                           IErrorLog* log);
// One typed value in the stream layout above.
PLATFORM_API HRESULT WriteVariant(IStream* to, const VARIANT& value);
PLATFORM_API HRESULT ReadVariant(IStream* from, VARIANT* value);

}  // namespace platform::com
