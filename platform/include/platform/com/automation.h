// Automation: VARIANTs, IDispatch answered from a table of members, type
// information made from the same tables, connection points for events and
// property-change notices.
//
// A control's dual interface keeps its own vtable methods; its IDispatch half
// is a DispatchTable of entries {dispid, name, kind, argument types, result
// type, handler}. Invoke takes the arguments in reverse order as the system
// passes them, converts each to the declared type (VariantChangeType), and
// answers DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH
// (with the argument's position), DISP_E_PARAMNOTOPTIONAL, or, when a handler
// fails after setting error information, DISP_E_EXCEPTION with the
// EXCEPINFO filled in. Names compare without case.
//
// Connection points call every sink in the order they connected (cookies
// count from 1): the event's dispid through the sink's IDispatch, arguments
// in declaration order given, passed reversed; IPropertyNotifySink sinks get
// OnChanged/OnRequestEdit.
//
// VariantChangeType converts between the integer types, BOOL, the reals and
// BSTR (decimal text); others give DISP_E_TYPEMISMATCH.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/com.h"

typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef DWORD OLE_COLOR;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_USERDEFINED = 29,
  VT_BYREF = 0x4000,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    struct IDispatch* pdispVal;
    char cVal;
    USHORT uiVal;
    ULONG ulVal;
    LONGLONG llVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    VARIANT* pvarVal;
    void* byref;
  };
};
typedef VARIANT VARIANTARG;

struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_DISPLAYNAME (-702)
#define DISPID_AMBIENT_FONT (-703)
#define DISPID_AMBIENT_FORECOLOR (-704)
#define DISPID_AMBIENT_LOCALEID (-705)
#define DISPID_AMBIENT_MESSAGEREFLECT (-706)
#define DISPID_AMBIENT_USERMODE (-709)
#define DISPID_AMBIENT_UIDEAD (-710)
#define DISPID_AMBIENT_SHOWGRABHANDLES (-711)
#define DISPID_AMBIENT_SHOWHATCHING (-712)
#define DISPID_AMBIENT_APPEARANCE (-716)
#define DISPID_BACKCOLOR (-501)
#define DISPID_FORECOLOR (-513)
#define DISPID_ENABLED (-514)
#define DISPID_TABSTOP (-516)
#define DISPID_CAPTION (-518)
#define DISPID_APPEARANCE (-520)
#define DISP_E_UNKNOWNINTERFACE (static_cast<HRESULT>(0x80020001u))
#define DISP_E_MEMBERNOTFOUND (static_cast<HRESULT>(0x80020003u))
#define DISP_E_PARAMNOTFOUND (static_cast<HRESULT>(0x80020004u))
#define DISP_E_TYPEMISMATCH (static_cast<HRESULT>(0x80020005u))
#define DISP_E_UNKNOWNNAME (static_cast<HRESULT>(0x80020006u))
#define DISP_E_NONAMEDARGS (static_cast<HRESULT>(0x80020007u))
#define DISP_E_BADVARTYPE (static_cast<HRESULT>(0x80020008u))
#define DISP_E_EXCEPTION (static_cast<HRESULT>(0x80020009u))
#define DISP_E_OVERFLOW (static_cast<HRESULT>(0x8002000Au))
#define DISP_E_BADINDEX (static_cast<HRESULT>(0x8002000Bu))
#define DISP_E_PARAMNOTOPTIONAL (static_cast<HRESULT>(0x8002000Fu))
#define DISP_E_BADPARAMCOUNT (static_cast<HRESULT>(0x8002000Eu))
#define TYPE_E_ELEMENTNOTFOUND (static_cast<HRESULT>(0x8002802Bu))

// Type information, as much as containers ask of it: the attributes, the
// names and documentation of members, and a coclass's implemented
// interfaces (its default interface and default source).
enum TYPEKIND { TKIND_ENUM, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS, TKIND_ALIAS,
                TKIND_UNION };
struct TYPEATTR {
  GUID guid;
  LCID lcid;
  DWORD dwReserved;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  LPOLESTR lpstrSchema;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;
  WORD cbAlignment;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
};
typedef DWORD HREFTYPE;
#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2

struct ITypeInfo : IUnknown {
  virtual HRESULT GetTypeAttr(TYPEATTR** attr) = 0;
  virtual HRESULT GetTypeComp(void** comp) = 0;
  virtual HRESULT GetFuncDesc(UINT index, void** desc) = 0;
  virtual HRESULT GetVarDesc(UINT index, void** desc) = 0;
  virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) = 0;
  virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) = 0;
  virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
  virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excep, UINT* argErr) = 0;
  virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) = 0;
  virtual HRESULT GetDllEntry(MEMBERID id, int kind, BSTR* dll, BSTR* name, WORD* ordinal) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) = 0;
  virtual HRESULT AddressOfMember(MEMBERID id, int kind, void** address) = 0;
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT GetMops(MEMBERID id, BSTR* mops) = 0;
  virtual HRESULT GetContainingTypeLib(void** lib, UINT* index) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* attr) = 0;
  virtual void ReleaseFuncDesc(void* desc) = 0;
  virtual void ReleaseVarDesc(void* desc) = 0;
};

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excep, UINT* argErr) = 0;
};

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1
struct IProvideClassInfo : IUnknown {
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;
};
struct IProvideClassInfo2 : IProvideClassInfo {
  virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;
};

struct IConnectionPointContainer;
struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};
struct IEnumConnections : IUnknown {
  virtual HRESULT Next(ULONG count, CONNECTDATA* out, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** out) = 0;
};
struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** out) = 0;
};
struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT Next(ULONG count, IConnectionPoint** out, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** out) = 0;
};
struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) = 0;
};
struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID id) = 0;
  virtual HRESULT OnRequestEdit(DISPID id) = 0;
};

PLATFORM_API extern const IID IID_IDispatch;
PLATFORM_API extern const IID IID_ITypeInfo;
PLATFORM_API extern const IID IID_IProvideClassInfo;
PLATFORM_API extern const IID IID_IProvideClassInfo2;
PLATFORM_API extern const IID IID_IConnectionPoint;
PLATFORM_API extern const IID IID_IConnectionPointContainer;
PLATFORM_API extern const IID IID_IEnumConnections;
PLATFORM_API extern const IID IID_IEnumConnectionPoints;
PLATFORM_API extern const IID IID_IPropertyNotifySink;

extern "C" {
PLATFORM_API void VariantInit(VARIANT* v);
PLATFORM_API HRESULT VariantClear(VARIANT* v);
PLATFORM_API HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
PLATFORM_API HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt);
}

namespace platform::com {

// An owned VARIANT.
class PLATFORM_API Variant {
 public:
  Variant() { VariantInit(&v); }
  Variant(const Variant& o) { VariantInit(&v), VariantCopy(&v, &o.v); }
  Variant& operator=(const Variant& o) {
    if (this != &o) VariantCopy(&v, &o.v);
    return *this;
  }
  ~Variant() { VariantClear(&v); }
  static Variant Long(LONG x);
  static Variant Short(SHORT x);
  static Variant Bool(bool x);
  static Variant UInt(ULONG x);
  static Variant String(const std::u16string& s);
  static Variant Text(const std::string& s);  // from code page 1252
  // The value converted, or the fallback when it does not convert.
  LONG AsLong(LONG fallback = 0) const;
  std::u16string AsString() const;
  bool operator==(const Variant& o) const;
  VARIANT v;
};

// A member of a dispatch table.
struct DispatchEntry {
  DISPID id;
  std::string name;
  WORD kind;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
  std::vector<VARTYPE> params;  // in declaration order (a put's value last)
  VARTYPE result = VT_EMPTY;    // a get's or method's value
  // The object the call is for (what TableInvoke was given), the arguments
  // converted and in declaration order; result VT_EMPTY on entry.
  std::function<HRESULT(void* self, std::vector<Variant>& args, Variant* result)> call;
  std::string help;
};

// A dispinterface or a dual interface's dispatch half: its id, name and
// members (events are tables without handlers).
struct DispatchTable {
  IID iid;
  std::string name;
  std::vector<DispatchEntry> entries;
};

// Answers IDispatch calls from a table (a static one of the class; self is
// the object, handed to the entry's call).
PLATFORM_API HRESULT TableGetIDsOfNames(const DispatchTable& t, LPOLESTR* names, UINT count, DISPID* ids);
PLATFORM_API HRESULT TableInvoke(const DispatchTable& t, void* self, DISPID id, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* excep, UINT* argErr);
// Type information of an interface table; of a coclass with its default
// interface and (optional) default source. It refers to the tables, which
// must outlive it (tables are static data of the class's module).
PLATFORM_API ITypeInfo* TableTypeInfo(const DispatchTable& t);
PLATFORM_API ITypeInfo* CoclassTypeInfo(REFCLSID clsid, const std::string& name, const DispatchTable& defaultInterface,
                                        const DispatchTable* defaultSource);
// The IDispatch half of a dual interface answered from its table: a class
// derives from TableDispatch<Interface> in place of Interface and keeps the
// interface's own methods. Handlers get the object as an Interface*, or the
// target given (an object the class keeps its logic in).
template <class Interface>
class TableDispatch : public Interface {
 public:
  explicit TableDispatch(const DispatchTable& table, void* target = nullptr) : table_(table), target_(target) {}
  // QueryInterface's part for the interface: the table's iid and IDispatch
  // answer it (with a reference); false for any other iid.
  bool QueryDispatch(REFIID iid, void** out) {
    if (iid != table_.iid && iid != IID_IDispatch) return false;
    *out = static_cast<Interface*>(this);
    this->AddRef();
    return true;
  }
  HRESULT GetTypeInfoCount(UINT* count) override { return count ? (*count = 1, S_OK) : E_POINTER; }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    if (index) return DISP_E_BADINDEX;
    *info = TableTypeInfo(table_);
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return TableGetIDsOfNames(table_, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override {
    void* self = target_ ? target_ : static_cast<Interface*>(this);
    return TableInvoke(table_, self, id, flags, params, result, excep, argErr);
  }

 private:
  const DispatchTable& table_;
  void* target_;
};

// Calls one member through any IDispatch with its arguments in declaration
// order (the call reverses them); flags DISPATCH_*.
PLATFORM_API HRESULT Call(IDispatch* d, DISPID id, WORD flags, const std::vector<Variant>& args, Variant* result);
PLATFORM_API HRESULT GetProperty(IDispatch* d, DISPID id, Variant* result);
PLATFORM_API HRESULT PutProperty(IDispatch* d, DISPID id, const Variant& value);

// A connection point of an object: sinks in connection order.
class PLATFORM_API ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer* owner, REFIID iid) : owner_(owner), iid_(iid) {}
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  // Lives as long as its container: references go to the container.
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** out) override;

  const IID& Iid() const { return iid_; }
  // An event to every sink, in connection order.
  void Fire(DISPID id, const std::vector<Variant>& args = {});
  // Property-change notices (for an IPropertyNotifySink point). OnRequestEdit
  // answers false when a sink refuses.
  void FireChanged(DISPID id);
  bool FireRequestEdit(DISPID id);
  size_t Count() const { return sinks_.size(); }

 private:
  IConnectionPointContainer* owner_;
  IID iid_;
  std::vector<std::pair<DWORD, IUnknown*>> sinks_;
  DWORD next_ = 1;
};

// Finds a point among an object's points, and enumerates them.
PLATFORM_API HRESULT FindPoint(const std::vector<ConnectionPoint*>& points, REFIID iid, IConnectionPoint** out);
PLATFORM_API HRESULT EnumPoints(const std::vector<ConnectionPoint*>& points, IEnumConnectionPoints** out);

}  // namespace platform::com
