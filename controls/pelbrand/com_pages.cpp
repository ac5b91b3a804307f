// The three property pages as COM objects: the platform's page base shows
// the page's dialog; the hosted editor and the selected objects are reached
// through IDispatch.
#include <memory>

#include "pelbrand_com.h"
#include "prop_pages.h"

using namespace platform::com;

namespace pelbrand {
namespace {

std::string Text8(const Variant& v) { return Narrow(v.AsString()); }

// A selected object through its dispatch interface.
class DispatchObject final : public PageObject {
 public:
  explicit DispatchObject(IDispatch* d) : d_(d) { d_->AddRef(); }
  ~DispatchObject() override { d_->Release(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  bool GetNumber(LONG id, LONG* value) override {
    Variant v;
    if (FAILED(GetProperty(d_, id, &v))) return false;
    *value = v.AsLong();
    return true;
  }
  bool GetText(LONG id, std::string* value, bool* isNull) override {
    Variant v;
    if (FAILED(GetProperty(d_, id, &v))) return false;
    *isNull = v.v.vt == VT_BSTR && !v.v.bstrVal;
    *value = Text8(v);
    return true;
  }
  bool PutNumber(LONG id, LONG value) override { return SUCCEEDED(PutProperty(d_, id, Variant::Long(value))); }
  bool PutText(LONG id, const std::string& value) override {
    return SUCCEEDED(PutProperty(d_, id, Variant::Text(value)));
  }
  bool Call(LONG id) override { return SUCCEEDED(platform::com::Call(d_, id, DISPATCH_METHOD, {}, nullptr)); }
  std::string ErrorDescription() override {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return std::string();
    BSTR description = nullptr;
    info->GetDescription(&description);
    info->Release();
    std::string text = Narrow(std::u16string(description ? description : u"", SysStringLen(description)));
    SysFreeString(description);
    return text;
  }

 private:
  IDispatch* d_;
};

// The editor control hosted in a page.
class DispatchEditor final : public PageEditor {
 public:
  explicit DispatchEditor(IDispatch* d) : PageEditor(d), d_(d) {}
  ~DispatchEditor() override { d_->Release(); }

  // The editor's text is ACII: its language switches and attribute escapes
  // would reach a caption or the list's items as bytes drawn as glyphs and
  // sorted with the letters, so the pages take its plain ISCII.
  bool GetText(std::string* text) override {
    Variant v;
    if (FAILED(GetProperty(d_, editorid::kPlainISCII, &v))) return false;
    *text = Text8(v);
    return true;
  }
  bool PutText(const std::string& text) override {
    return SUCCEEDED(PutProperty(d_, editorid::kText, Variant::Text(text)));
  }
  bool ClearText() override { return SUCCEEDED(Call(d_, editorid::kClearText, DISPATCH_METHOD, {}, nullptr)); }
  bool PutLanguage(LONG id) override {
    const bool il = SUCCEEDED(PutProperty(d_, editorid::kILanguage, Variant::Long(id)));
    return SUCCEEDED(PutProperty(d_, editorid::kLanguage, Variant::Long(id))) && il;
  }

 private:
  IDispatch* d_;
};

// A string of the module's table, registered (with the pages' dialogs) first:
// the first page a process makes reads its title before anything else of it.
std::string LoadedString(UINT id) {
  pageres::Register(Module());
  char text[256] = {};
  LoadStringA(static_cast<HINSTANCE>(Module()), id, text, sizeof text);
  return text;
}

// A page of the module: the platform's page base around the page's logic.
template <class Page>
class PelbrandPropPage final : public PropertyPageBase, public Page {
 public:
  PelbrandPropPage(int dialogId, UINT title, const IID& objectIid)
      : PropertyPageBase(Module(), dialogId, LoadedString(title)),
        objectIid_(objectIid) {
    ++g_objects;
  }
  ~PelbrandPropPage() override { --g_objects; }

  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) override {
    return Page::OnMessage(dialog, message, w, l);
  }
  HRESULT OnApply() override { return Page::OnApply(); }
  HRESULT EditProperty(DISPID id) override { return Page::EditProperty(id); }
  void OnObjects() override { objects_.clear(); }

  std::unique_ptr<PageEditor> BindEditor(HWND dialog, int itemId) override {
    IDispatch* editor = nullptr;
    void** out = reinterpret_cast<void**>(&editor);
    if (FAILED(CILPropPage::GetHostedEditor(dialog, itemId, IID_ISorventCtl2, out)) || !editor) return nullptr;
    return std::make_unique<DispatchEditor>(editor);
  }
  size_t ObjectCount() override {
    Gather();
    return objects_.size();
  }
  PageObject* Object(size_t index) override {
    Gather();
    return index < objects_.size() ? objects_[index].get() : nullptr;
  }
  void SetPageDirty(bool dirty) override { SetDirty(dirty); }

 private:
  // The selected objects that answer the control's interface, in order.
  void Gather() {
    if (!objects_.empty()) return;
    for (IUnknown* o : Objects()) {
      IDispatch* d = nullptr;
      if (FAILED(o->QueryInterface(objectIid_, reinterpret_cast<void**>(&d))) || !d) continue;
      objects_.push_back(std::make_unique<DispatchObject>(d));
      d->Release();
    }
  }

  IID objectIid_;
  std::vector<std::unique_ptr<DispatchObject>> objects_;
};

}  // namespace

IUnknown* NewCheckProp() {
  return static_cast<IPropertyPage2*>(
      new PelbrandPropPage<CheckProp>(pageres::kCheckDialog, pageres::kCheckTitle, IID_ICheck));
}
IUnknown* NewListProp() {
  return static_cast<IPropertyPage2*>(
      new PelbrandPropPage<ListProp>(pageres::kListDialog, pageres::kListTitle, IID_IILListBox));
}
IUnknown* NewILButtonPropPage() {
  return static_cast<IPropertyPage2*>(
      new PelbrandPropPage<ILButtonPropPage>(pageres::kButtonDialog, pageres::kButtonTitle, IID_IILButton));
}

}  // namespace pelbrand
