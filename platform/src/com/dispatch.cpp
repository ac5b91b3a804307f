// IDispatch answered from tables, type information made from the same
// tables, and connection points.
#include <algorithm>
#include <memory>

#include "com_internal.h"
#include "platform/com/automation.h"

using platform::com::OleControlGuid;
using platform::com::OleGuid;

// OleGuid and OleControlGuid take just the first field of an id; the other ids are spelled out in
// full.
const IID IID_IDispatch = OleGuid(0x00020400);
const IID IID_ITypeInfo = OleGuid(0x00020401);
const IID IID_IProvideClassInfo = OleControlGuid(0xB196B283);
const IID IID_IProvideClassInfo2 = {0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IConnectionPointContainer = OleControlGuid(0xB196B284);
const IID IID_IEnumConnectionPoints = OleControlGuid(0xB196B285);
const IID IID_IConnectionPoint = OleControlGuid(0xB196B286);
const IID IID_IEnumConnections = OleControlGuid(0xB196B287);
const IID IID_IPropertyNotifySink = {0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

namespace platform::com {

namespace {

// Folds only A to Z, so "Caption" matches "CAPTION" while other characters must match exactly. The
// cast to unsigned char keeps a byte above 127 from being sign-extended.
bool SameName(const std::string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = static_cast<unsigned char>(a[i]), y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Selects by id and by kind of call, because a property can have separate read and write entries
// under one id. Either put flag selects an entry of kind DISPATCH_PROPERTYPUT. Otherwise kind and
// flags must share a bit: flags 3 (method or get) against a get entry of kind 2 leaves 2, a match.
// The first match in table order wins.
const DispatchEntry* FindDispatchEntry(const DispatchTable& t, DISPID id, WORD flags) {
  for (const DispatchEntry& e : t.entries) {
    if (e.id != id) continue;
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) ? e.kind == DISPATCH_PROPERTYPUT
                                                                   : (e.kind & flags & ~DISPATCH_PROPERTYPUT))
      return &e;
  }
  return nullptr;
}

// Zeroes the structure first, so fields stay null when the thread has no error information. The
// strings then belong to whoever receives the EXCEPINFO; Call frees them.
void FillException(EXCEPINFO* x, HRESULT hr) {
  std::memset(x, 0, sizeof *x);
  x->scode = hr;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) == S_OK) {
    info->GetSource(&x->bstrSource);
    info->GetDescription(&x->bstrDescription);
    info->GetHelpFile(&x->bstrHelpFile);
    info->GetHelpContext(&x->dwHelpContext);
    info->Release();
  }
}

}  // namespace

// With count above 1 the answer is DISP_E_UNKNOWNNAME even when names[0] was found, but ids[0]
// still holds its id.
HRESULT TableGetIDsOfNames(const DispatchTable& t, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  std::u16string name = Units(names[0]);
  HRESULT hr = DISP_E_UNKNOWNNAME;
  ids[0] = DISPID_UNKNOWN;
  for (const DispatchEntry& e : t.entries)
    if (SameName(e.name, name)) {
      ids[0] = e.id;
      hr = S_OK;
      break;
    }
  // The members have no named parameters.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// A failing handler makes DISP_E_EXCEPTION with its HRESULT and the thread's
// error information in the EXCEPINFO; without an EXCEPINFO the handler's
// HRESULT is answered as it is.
HRESULT TableInvoke(const DispatchTable& t, void* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excep, UINT* argErr) {
  if (!params) return E_INVALIDARG;
  const DispatchEntry* e = FindDispatchEntry(t, id, flags);
  if (!e || !e->call) return DISP_E_MEMBERNOTFOUND;
  // A put must name exactly one argument, the new value, as DISPID_PROPERTYPUT; a get or a method
  // must name none.
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  if (put ? params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
                params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
          : params->cNamedArgs != 0)
    return put ? DISP_E_PARAMNOTFOUND : DISP_E_NONAMEDARGS;
  // The count must match exactly. An omitted argument still takes a place, as VT_ERROR with
  // DISP_E_PARAMNOTFOUND, and passes only where the parameter is VT_VARIANT.
  if (params->cArgs != e->params.size()) return DISP_E_BADPARAMCOUNT;
  if (params->cArgs && !params->rgvarg) return E_INVALIDARG;
  std::vector<Variant> args(e->params.size());
  for (size_t i = 0; i < e->params.size(); ++i) {
    // With three parameters, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]. argErr reports the
    // same position, an index into the caller's own array.
    UINT position = static_cast<UINT>(e->params.size() - 1 - i);  // the caller passes them reversed
    const VARIANT& given = params->rgvarg[position];
    if (given.vt == VT_ERROR && given.scode == DISP_E_PARAMNOTFOUND && e->params[i] != VT_VARIANT) {
      if (argErr) *argErr = position;
      return DISP_E_PARAMNOTOPTIONAL;
    }
    // Converting into separate copies gives the handler the types the table declares and leaves
    // the caller's array unchanged.
    HRESULT hr = e->params[i] == VT_VARIANT ? VariantCopy(&args[i].v, &given)
                                            : VariantChangeType(&args[i].v, &given, 0, e->params[i]);
    if (FAILED(hr)) {
      if (argErr) *argErr = position;
      return hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    }
  }
  Variant value;
  // Drops error information left by an earlier call; otherwise FillException could attach it to a
  // failure of this handler.
  SetErrorInfo(0, nullptr);
  HRESULT hr = e->call(self, args, &value);
  if (FAILED(hr)) {
    if (!excep) return hr;
    FillException(excep, hr);
    return DISP_E_EXCEPTION;
  }
  // Ownership moves by a plain copy: result takes over the string or object in value, and
  // VariantInit empties value so that it is not released twice. The caller must pass an
  // initialised VARIANT, since VariantClear reads it first.
  if (result && !put && e->result != VT_EMPTY) {
    VariantClear(result);
    *result = value.v;
    VariantInit(&value.v);
  }
  return hr;
}

// ---------------------------------------------------------------- type information

namespace {

// Answers ITypeInfo from a dispatch table in one of two roles, told apart by name_: empty for an
// interface, non-empty for a coclass. The tables are held by plain pointer and must outlive the
// object, while the class id and name are copied.
class TableType final : public CountedInterface<ITypeInfo> {
 public:
  // An interface (its table), or a coclass with its default interface and
  // source.
  TableType(const DispatchTable* table, REFCLSID clsid, const std::string& name, const DispatchTable* source)
      : CountedInterface(IID_ITypeInfo), table_(table), clsid_(clsid), name_(name), source_(source) {}
  bool Coclass() const { return !name_.empty(); }
  const DispatchTable& Table() const { return *table_; }

  HRESULT GetTypeAttr(TYPEATTR** attr) override {
    if (!attr) return E_INVALIDARG;
    auto* a = static_cast<TYPEATTR*>(CoTaskMemAlloc(sizeof(TYPEATTR)));
    std::memset(a, 0, sizeof *a);
    a->guid = Coclass() ? clsid_ : table_->iid;
    a->lcid = 0;
    a->memidConstructor = a->memidDestructor = DISPID_UNKNOWN;
    a->typekind = Coclass() ? TKIND_COCLASS : TKIND_DISPATCH;
    // A coclass lists no functions, only its interfaces. For an interface each table entry counts,
    // so a property with separate get and put entries counts twice.
    a->cFuncs = Coclass() ? 0 : static_cast<WORD>(table_->entries.size());
    a->cImplTypes = Coclass() ? (source_ ? 2 : 1) : 0;
    // Seven slots are the three of IUnknown and the four of IDispatch, 56 bytes with 8-byte
    // pointers.
    a->cbSizeVft = 7 * sizeof(void*);
    a->cbAlignment = sizeof(void*);
    a->wMajorVerNum = 1;
    *attr = a;
    return S_OK;
  }
  void ReleaseTypeAttr(TYPEATTR* attr) override { CoTaskMemFree(attr); }
  // Gives at most one name, whatever max is, because parameters have no names in the table. The
  // caller frees the string.
  HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
    if (!names || !count) return E_INVALIDARG;
    *count = 0;
    for (const DispatchEntry& e : table_->entries)
      if (e.id == id && max > 0) {
        std::u16string w = Wide(e.name);
        names[0] = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
        *count = 1;
        return S_OK;
      }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    return TableGetIDsOfNames(*table_, names, count, ids);
  }
  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override {
    if (!instance) return E_INVALIDARG;
    // instance must be the object's IDispatch pointer itself, because a cast from void* adjusts
    // nothing. The call goes through the object's own Invoke, not through table_.
    return static_cast<IDispatch*>(instance)->Invoke(id, GUID_NULL, 0, flags, params, result, excep, argErr);
  }
  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
    std::string n, d;
    // DISPID_UNKNOWN asks about the type itself. Any other id is a member, which for a coclass is
    // looked up in its default interface's table.
    if (id == DISPID_UNKNOWN) {
      n = Coclass() ? name_ : table_->name;
    } else {
      auto it = std::find_if(table_->entries.begin(), table_->entries.end(),
                             [&](const DispatchEntry& e) { return e.id == id; });
      if (it == table_->entries.end()) return TYPE_E_ELEMENTNOTFOUND;
      n = it->name;
      d = it->help;
    }
    auto give = [](const std::string& s) {
      std::u16string w = Wide(s);
      return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    };
    if (name) *name = give(n);
    if (doc) *doc = give(d);
    if (context) *context = 0;
    if (file) *file = nullptr;
    return S_OK;
  }
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override {
    if (!ref) return E_INVALIDARG;
    // A handle is the index plus one: the default interface is index 0 and handle 1, the source
    // index 1 and handle 2, present only when source_ is set. GetRefTypeInfo reverses this
    // mapping, so the two must change together.
    if (!Coclass() || index >= (source_ ? 2u : 1u)) return TYPE_E_ELEMENTNOTFOUND;
    *ref = index + 1;
    return S_OK;
  }
  HRESULT GetImplTypeFlags(UINT index, INT* flags) override {
    if (!flags) return E_INVALIDARG;
    if (!Coclass() || index >= (source_ ? 2u : 1u)) return TYPE_E_ELEMENTNOTFOUND;
    *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
    return S_OK;
  }
  HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    if (!Coclass() || ref < 1 || ref > (source_ ? 2u : 1u)) return TYPE_E_ELEMENTNOTFOUND;
    *info = TableTypeInfo(ref == 1 ? *table_ : *source_);
    return S_OK;
  }
  HRESULT GetTypeComp(void**) override { return E_NOTIMPL; }
  HRESULT GetFuncDesc(UINT, void**) override { return E_NOTIMPL; }
  HRESULT GetVarDesc(UINT, void**) override { return E_NOTIMPL; }
  HRESULT GetDllEntry(MEMBERID, int, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  HRESULT AddressOfMember(MEMBERID, int, void**) override { return E_NOTIMPL; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!Coclass()) return E_NOTIMPL;
    return CoCreateInstance(clsid_, outer, CLSCTX_INPROC_SERVER, iid, out);
  }
  HRESULT GetMops(MEMBERID, BSTR* mops) override { return mops ? (*mops = nullptr, S_OK) : E_INVALIDARG; }
  HRESULT GetContainingTypeLib(void**, UINT*) override { return E_NOTIMPL; }
  void ReleaseFuncDesc(void*) override {}
  void ReleaseVarDesc(void*) override {}

 private:
  const DispatchTable* table_;
  CLSID clsid_;
  std::string name_;
  const DispatchTable* source_;
};

}  // namespace

// Works only for type information made by TableType; for another implementation, or null, the cast
// fails and the list is empty. Ids that occur in several entries are repeated.
std::vector<DISPID> TableIds(ITypeInfo* info) {
  std::vector<DISPID> ids;
  if (auto* t = dynamic_cast<TableType*>(info))
    for (const DispatchEntry& e : t->Table().entries) ids.push_back(e.id);
  return ids;
}

ITypeInfo* TableTypeInfo(const DispatchTable& t) { return new TableType(&t, GUID_NULL, "", nullptr); }

ITypeInfo* CoclassTypeInfo(REFCLSID clsid, const std::string& name, const DispatchTable& defaultInterface,
                           const DispatchTable* defaultSource) {
  // Coclass() tests for a non-empty name, so an empty one would turn this into an interface; hence
  // the substitute.
  return new TableType(&defaultInterface, clsid, name.empty() ? "Class" : name, defaultSource);
}

// ---------------------------------------------------------------- calling

HRESULT Call(IDispatch* d, DISPID id, WORD flags, const std::vector<Variant>& args, Variant* result) {
  if (!d) return E_POINTER;
  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->v);  // borrowed, not copied
  // The name applies to rgvarg[0], which after the reversal is the last element of args: {index,
  // value} is sent as {value, index}, and value is the one named.
  DISPID named = DISPID_PROPERTYPUT;
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS p{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  EXCEPINFO x{};
  UINT argErr = 0;
  HRESULT hr = d->Invoke(id, GUID_NULL, 0, flags, &p, result ? &result->v : nullptr, &x, &argErr);
  if (hr == DISP_E_EXCEPTION) {
    // Hands the error back as the thread's error information and the
    // member's own HRESULT.
    if (x.pfnDeferredFillIn) x.pfnDeferredFillIn(&x);
    if (x.bstrDescription || x.bstrSource) {
      ReportError(GUID_NULL, Narrow(Units(x.bstrSource)), Narrow(Units(x.bstrDescription)));
    }
    SysFreeString(x.bstrSource);
    SysFreeString(x.bstrDescription);
    SysFreeString(x.bstrHelpFile);
    // Reverses what TableInvoke does: a handler's E_FAIL travels as DISP_E_EXCEPTION with scode
    // E_FAIL and comes out as E_FAIL again. With an scode of 0, DISP_E_EXCEPTION stays.
    if (x.scode) hr = x.scode;
  }
  return hr;
}

HRESULT GetProperty(IDispatch* d, DISPID id, Variant* result) {
  return Call(d, id, DISPATCH_PROPERTYGET, {}, result);
}

HRESULT PutProperty(IDispatch* d, DISPID id, const Variant& value) {
  return Call(d, id, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

// ---------------------------------------------------------------- connection points

namespace {

// A snapshot enumerator: the items as they were when it was made, each with
// a reference held for its lifetime.
template <class Interface, class Item, class Out>
class Snapshot final : public CountedInterface<Interface> {
 public:
  // Takes the references that the destructor gives back. Clone depends on this, since its copied
  // vector holds bare pointers.
  Snapshot(const IID& iid, std::vector<Item> items) : CountedInterface<Interface>(iid), items_(std::move(items)) {
    for (auto& i : items_) Object(i)->AddRef();
  }
  ~Snapshot() override {
    for (auto& i : items_) Object(i)->Release();
  }
  // Items handed out carry a further reference, which the caller releases. With three items,
  // Next(2) fills two and answers S_OK; a second Next(2) fills one and answers S_FALSE.
  HRESULT Next(ULONG count, Out* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG n = 0;
    for (; n < count && at_ < items_.size(); ++n, ++at_) {
      Object(items_[at_])->AddRef();
      out[n] = Hand(items_[at_]);
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    at_ = std::min(items_.size(), at_ + count);
    return at_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override { return at_ = 0, S_OK; }
  HRESULT Clone(Interface** out) override {
    if (!out) return E_POINTER;
    auto* c = new Snapshot(this->Iid(), items_);
    c->at_ = at_;
    *out = c;
    return S_OK;
  }

 private:
  // These overloads let one template serve both item types: Object finds what to count, Hand
  // builds what the caller receives. A stored pair has the cookie first, CONNECTDATA the pointer
  // first.
  static IUnknown* Object(const std::pair<DWORD, IUnknown*>& c) { return c.second; }
  static IUnknown* Object(ConnectionPoint* p) { return p; }
  static CONNECTDATA Hand(const std::pair<DWORD, IUnknown*>& c) { return {c.second, c.first}; }
  static IConnectionPoint* Hand(ConnectionPoint* p) { return p; }
  std::vector<Item> items_;
  size_t at_ = 0;
};

using Connections = Snapshot<IEnumConnections, std::pair<DWORD, IUnknown*>, CONNECTDATA>;
using Points = Snapshot<IEnumConnectionPoints, ConnectionPoint*, IConnectionPoint*>;
}  // namespace

// Gives up the references of sinks that were not disconnected through Unadvise.
ConnectionPoint::~ConnectionPoint() {
  for (auto& [cookie, sink] : sinks_) sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) return Give(static_cast<IConnectionPoint*>(this), out);
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  return Give(owner_, reinterpret_cast<void**>(out));
}

// The sink must speak the point's interface (an event sink answers for the
// events' dispinterface with its IDispatch).
HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  IUnknown* p = nullptr;
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&p))) || !p) return CONNECT_E_CANNOTCONNECT;
  *cookie = next_++;
  // Keeps the reference QueryInterface returned, so no AddRef is needed. p is the sink's iid_
  // interface stored as IUnknown, which the casts in Fire and FireChanged rely on.
  sinks_.emplace_back(*cookie, p);
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& s) { return s.first == cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IUnknown* p = it->second;
  // The entry leaves the list before the release, because Release may destroy the sink and run
  // code that calls back into this point.
  sinks_.erase(it);
  p->Release();
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) {
  if (!out) return E_POINTER;
  *out = new Connections(IID_IEnumConnections, sinks_);
  return S_OK;
}

namespace {
// Tells every sink, on a copy of the list with references held, so a sink
// may disconnect (itself or another) while it is told.
template <class F>
void EachSink(const std::vector<std::pair<DWORD, IUnknown*>>& sinks, F tell) {
  // The snapshot lives on the stack, and its destructor drops the references. A sink disconnected
  // during the loop is still told; one connected meanwhile is not.
  Connections snapshot(IID_IEnumConnections, sinks);
  CONNECTDATA c;
  while (snapshot.Next(1, &c, nullptr) == S_OK) {
    tell(c.pUnk);
    c.pUnk->Release();
  }
}
}  // namespace

// Only for a point whose iid_ is a dispatch interface, as the cast is unchecked. Results are
// ignored, so a failing sink does not stop the others.
void ConnectionPoint::Fire(DISPID id, const std::vector<Variant>& args) {
  EachSink(sinks_, [&](IUnknown* s) { Call(static_cast<IDispatch*>(s), id, DISPATCH_METHOD, args, nullptr); });
}

// Needs a point whose iid_ is IID_IPropertyNotifySink, as does FireRequestEdit.
void ConnectionPoint::FireChanged(DISPID id) {
  EachSink(sinks_, [&](IUnknown* s) { static_cast<IPropertyNotifySink*>(s)->OnChanged(id); });
}

// The sinks are asked until one refuses.
bool ConnectionPoint::FireRequestEdit(DISPID id) {
  bool allowed = true;
  EachSink(sinks_, [&](IUnknown* s) {
    // Only S_FALSE refuses; an error code counts as consent. After a refusal the loop runs on, but
    // allowed keeps further sinks from being asked.
    if (allowed && static_cast<IPropertyNotifySink*>(s)->OnRequestEdit(id) == S_FALSE) allowed = false;
  });
  return allowed;
}

HRESULT FindPoint(const std::vector<ConnectionPoint*>& points, REFIID iid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (ConnectionPoint* p : points)
    if (p && p->Iid() == iid) return Give(static_cast<IConnectionPoint*>(p), reinterpret_cast<void**>(out));
  return CONNECT_E_NOCONNECTION;
}

HRESULT EnumPoints(const std::vector<ConnectionPoint*>& points, IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  // Null entries must be left out, because Snapshot calls AddRef on each item.
  std::vector<ConnectionPoint*> present;
  for (ConnectionPoint* p : points)
    if (p) present.push_back(p);
  *out = new Points(IID_IEnumConnectionPoints, present);
  return S_OK;
}

}  // namespace platform::com
