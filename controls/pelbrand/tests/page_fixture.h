// What the property pages' tests stand on: a stand-in for the editor control
// registered in the process under the editor's class id (it writes down what
// the page asks of it and raises OnChar when told), and recording objects
// that answer the pages' gets from a table and write their puts down in
// order.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "com_fixture.h"
#include "pelbrand_com.h"

namespace pelbrandtest {

// ---- The editor's stand-in ----

class StandInEditor;
inline std::vector<std::string> g_editorLog;
inline StandInEditor* g_editor = nullptr;

class StandInEditor final : public ControlBase, public IDispatch {
 public:
  StandInEditor() : ControlBase(Describe()) { g_editor = this; }
  ~StandInEditor() override {
    if (g_editor == this) g_editor = nullptr;
  }
  static const DispatchTable& Table() {
    using Args = std::vector<Variant>;
    auto of = [](void* s) { return static_cast<StandInEditor*>(s); };
    static const DispatchTable t{
        pelbrand::IID_ISorventCtl2,
        "ISorventCtl2",
        {{pelbrand::editorid::kPlainISCII, "PlainISCII", DISPATCH_PROPERTYGET, {}, VT_BSTR,
          [of](void* s, Args&, Variant* r) { return *r = Variant::Text(of(s)->text), S_OK; }, ""},
         {pelbrand::editorid::kText, "Text", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY,
          [of](void* s, Args& a, Variant*) {
            of(s)->text = Narrow(a[0].AsString());
            g_editorLog.push_back("Text=" + of(s)->text);
            return S_OK;
          },
          ""},
         {pelbrand::editorid::kILanguage, "ILanguage", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY,
          [](void*, Args& a, Variant*) { return g_editorLog.push_back("ILanguage=" + Narrow(a[0].AsString())), S_OK; },
          ""},
         {pelbrand::editorid::kLanguage, "Language", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY,
          [](void*, Args& a, Variant*) { return g_editorLog.push_back("Language=" + Narrow(a[0].AsString())), S_OK; },
          ""},
         {pelbrand::editorid::kClearText, "ClearText", DISPATCH_METHOD, {}, VT_EMPTY,
          [of](void* s, Args&, Variant*) {
            of(s)->text.clear();
            return g_editorLog.push_back("ClearText"), S_OK;
          },
          ""}}};
    return t;
  }
  static const DispatchTable& Events() {
    static const DispatchTable t{
        pelbrand::DIID__ISorventCtl2Events,
        "_ISorventCtl2Events",
        {{pelbrand::editorid::kOnChar, "OnChar", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, ""}}};
    return t;
  }
  static ControlDescription Describe() {
    ControlDescription d;
    d.clsid = pelbrand::CLSID_SorventCtl2;
    d.name = "SorventCtl2";
    d.interface = &Table();
    d.events = &Events();
    return d;
  }
  // The user typed into the editor.
  void Typed(const std::string& more) {
    text += more;
    FireEvent(pelbrand::editorid::kOnChar);
  }

  HRESULT QueryInterface(REFIID iid, void** out) override { return InternalQueryInterface(iid, out); }
  ULONG AddRef() override { return InternalAddRef(); }
  ULONG Release() override { return InternalRelease(); }
  HRESULT GetTypeInfoCount(UINT* n) override { return n ? (*n = 1, S_OK) : E_POINTER; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return *info = TableTypeInfo(Table()), S_OK; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return TableGetIDsOfNames(Table(), names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* r, EXCEPINFO* x, UINT* e) override {
    return TableInvoke(Table(), this, id, flags, p, r, x, e);
  }
  IDispatch* Dispatch() override { return this; }
  HWND CreateControlWindow(HWND parent, const RECT& r) override {
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }

  std::string text;
};

// Registered in the process for the life of a test.
class EditorStandIn {
 public:
  EditorStandIn() {
    g_editorLog.clear();
    factory_ = NewClassFactory([]() -> IUnknown* { return static_cast<IOleObject*>(new StandInEditor); });
    CoRegisterClassObject(pelbrand::CLSID_SorventCtl2, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  ~EditorStandIn() {
    CoRevokeClassObject(cookie_);
    factory_->Release();
  }
  EditorStandIn(const EditorStandIn&) = delete;
  EditorStandIn& operator=(const EditorStandIn&) = delete;

 private:
  IClassFactory* factory_ = nullptr;
  DWORD cookie_ = 0;
};

// ---- Recording objects ----

// Answers gets from its values (puts leave them as they are); writes every
// put down as "name:dispid=value" and every method as "name:dispid()" in the
// shared log. A put of a dispid in failing fails with an error description.
class RecordingObject final : public StackDispatch {
 public:
  RecordingObject(std::string name, const IID& iid, std::vector<std::string>* log)
      : StackDispatch(iid), name_(std::move(name)), log_(log) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO* x, UINT*) override {
    if (flags & DISPATCH_PROPERTYGET) {
      auto it = values.find(id);
      if (it == values.end()) return DISP_E_MEMBERNOTFOUND;
      VariantCopy(result, &it->second.v);
      return S_OK;
    }
    if (flags & DISPATCH_PROPERTYPUT) {
      Variant v;
      VariantCopy(&v.v, &p->rgvarg[0]);
      if (failing.count(id)) {
        x->scode = static_cast<SCODE>(E_INVALIDARG);
        x->bstrDescription = SysAllocString(u"The value is out of range.");
        return DISP_E_EXCEPTION;
      }
      log_->push_back(name_ + ":" + std::to_string(id) + "=" + Narrow(v.AsString()));
      return S_OK;
    }
    log_->push_back(name_ + ":" + std::to_string(id) + "()");
    return S_OK;
  }
  std::map<DISPID, Variant> values;
  std::set<DISPID> failing;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A window of a dialog (or of its pages) by its control id.
inline HWND Descendant(HWND root, int id) {
  for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND found = Descendant(child, id)) return found;
  }
  return nullptr;
}

}  // namespace pelbrandtest
