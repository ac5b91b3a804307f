// The Swatch control and its property page, an in-process server for the
// COM runtime's tests, written as the suite's controls are: a ControlBase
// with a dual interface answered from its table.
#include "swatch.h"

#include <atomic>
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/stdctl.h"

using namespace platform::com;

namespace {

// Counts live Swatch and SwatchPage objects together: both constructors add one, both destructors
// take one away. DllCanUnloadNow relies on it, so a new class served from here must keep it too.
std::atomic<int> g_objects{0};

// Finds the module by the address of a function inside it, so the window class and the dialog
// template belong to this library and not to the program that loaded it.
HMODULE Self() { return platform::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

class Swatch;
LRESULT SwatchWindowProc(HWND h, UINT m, WPARAM w, LPARAM l);

// The handlers are null because events go outward through FireEvent and are not invoked here.
// Their DISPIDs are numbered apart from ISwatch's: 1 is Bumped here and Caption there.
const DispatchTable& Events() {
  static const DispatchTable t{DIID_SwatchEvents,
                               "_SwatchEvents",
                               {{kBumped, "Bumped", DISPATCH_METHOD, {VT_I4}, VT_EMPTY, nullptr, ""},
                                {kKeyTyped, "KeyTyped", DISPATCH_METHOD, {VT_I2}, VT_EMPTY, nullptr, ""}}};
  return t;
}

// Declared ahead because Description() needs its address, while the table's handlers need the
// complete Swatch class.
const DispatchTable& Table();

// One object reached by two routes: ISwatch's virtual methods and the handlers in Table(). Both
// end in the same members, so a rule put into SetCaption or Bump holds for either kind of caller.
class Swatch final : public TableControl<ISwatch> {
 public:
  Swatch() : TableControl(Description()) { ++g_objects; }
  ~Swatch() override { --g_objects; }

  // Static so that Registrations() can read miscStatus without creating a Swatch, which would also
  // disturb the object count.
  static ControlDescription Description() {
    ControlDescription d;
    d.clsid = CLSID_Swatch;
    d.name = "Swatch";
    d.interface = &Table();
    d.events = &Events();
    // Count and UserMode are left out; Table() gives them a get but no put.
    d.properties = {{"Caption", kCaption, VT_BSTR},
                    {"BackColor", kBackColor, VT_UI4},
                    {"Enabled", kEnabled, VT_BOOL},
                    {"Size", kSize, VT_I2}};
    d.pages = {CLSID_SwatchPage, CLSID_StockColorPage};
    d.miscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                   OLEMISC_RECOMPOSEONRESIZE;
    d.extent = {5080, 2540};
    return d;
  }

  // ---- ISwatch ----
  HRESULT get_Caption(BSTR* value) override {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(caption_.data(), static_cast<UINT>(caption_.size()));
    return S_OK;
  }
  // The length comes from the BSTR itself, so embedded zero characters are kept. A null BSTR has
  // length 0 and is taken as empty text.
  HRESULT put_Caption(BSTR value) override { return SetCaption(std::u16string(value, SysStringLen(value))); }
  // A negative step is refused before anything changes; zero is accepted and still raises the
  // event. Bumped carries the new total, not the step: with count_ at 2, Bump(3) sends 5.
  HRESULT Bump(LONG by) override {
    if (by < 0) {
      ReportError(IID_ISwatch, "Swatch", "A bump cannot be negative.");
      return E_INVALIDARG;
    }
    count_ += by;
    FireEvent(kBumped, {Variant::Long(count_)});
    return S_OK;
  }

  // Put, Place and typing all change the caption through here. The sinks are asked before the text
  // is stored and told after it, so one that reads the caption on the change notice finds the new
  // text. A refusal leaves the old caption and gives S_FALSE, which SUCCEEDED still counts as
  // success.
  HRESULT SetCaption(const std::u16string& text) {
    if (!FireRequestEdit(kCaption)) return S_FALSE;
    caption_ = text;
    FireChanged(kCaption);
    FireViewChange();
    return S_OK;
  }

  // ---- ControlBase ----
  HWND CreateControlWindow(HWND parent, const RECT& r) override {
    WNDCLASSA wc{};
    // The class is registered by the first Swatch that needs a window; later ones find it, since
    // registering the same name again for this module would fail.
    if (!GetClassInfoA(static_cast<HINSTANCE>(Self()), "VorpelSwatch", &wc)) {
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = SwatchWindowProc;
      wc.hInstance = static_cast<HINSTANCE>(Self());
      wc.lpszClassName = "VorpelSwatch";
      if (!RegisterClassA(&wc)) return nullptr;
    }
    // The last argument carries the object to SwatchWindowProc, which picks it up at WM_NCCREATE.
    return CreateWindowExA(0, "VorpelSwatch", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, nullptr, static_cast<HINSTANCE>(Self()),
                           this);
  }
  void OnDraw(HDC dc, const RECT& bounds) override { Paint(dc, bounds, false); }
  // S_FALSE hands the message back as not taken. Only the key's down message counts, so its
  // release does not bump a second time.
  HRESULT OnTranslateAccelerator(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == kSwatchAcceleratorKey) return Bump(1);
    return S_FALSE;
  }
  // Tells the container that Return belongs to the control while it has the focus, instead of
  // pressing the default button.
  void GetControlInfoOf(CONTROLINFO* info) override { info->dwFlags = CTRLINFO_EATS_RETURN; }
  // Paint uses this remembered value, while the UserMode property asks UserMode() on each get.
  void OnAmbientChanged(DISPID id) override {
    if (id == DISPID_AMBIENT_USERMODE) userModeSeen_ = UserMode();
  }
  HRESULT OnInitNew() override {
    caption_ = u"Swatch";
    // A COLORREF is laid out 0x00BBGGRR, so this is red C0, green FF, blue C0: a pale green.
    back_ = 0x00C0FFC0;
    return S_OK;
  }

  // Serves both OnDraw and WM_PAINT. All positions derive from r, because bounds handed to OnDraw
  // need not start at 0,0.
  void Paint(HDC dc, const RECT& r, bool focused) {
    HBRUSH b = CreateSolidBrush(back_);
    FillRect(dc, &r, b);
    // The brush is made anew for each paint and has to be deleted, or every repaint would leak a
    // GDI object.
    DeleteObject(b);
    std::string text = Narrow(caption_);
    // The suffix goes into the drawn copy only; caption_ and the Caption property never contain
    // it.
    if (userModeSeen_ == false) text += " (design)";
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT t = r;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
      RECT f{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      DrawFocusRect(dc, &f);
    }
  }
  // The key is reported whatever SetCaption returned, so KeyTyped is raised even when a sink
  // refuses the new caption.
  void Typed(char16_t c) {
    SetCaption(caption_ + c);
    FireEvent(kKeyTyped, {Variant::Short(static_cast<SHORT>(c))});
  }

  std::u16string caption_;
  COLORREF back_ = 0;
  bool enabled_ = true;
  SHORT size_ = 0;
  LONG count_ = 0;
  // Starts true, so no "(design)" is drawn until an ambient change reports design mode.
  bool userModeSeen_ = true;
};

// Handlers get the object as its ISwatch.
Swatch* Of(void* self) { return static_cast<Swatch*>(static_cast<ISwatch*>(self)); }

// A get and a put share one DISPID and are told apart by their DISPATCH_ kind. The short handlers
// use the comma operator to store the result and then yield S_OK.
const DispatchTable& Table() {
  using Args = std::vector<Variant>;
  static const DispatchTable t{
      IID_ISwatch,
      "ISwatch",
      {
          {kCaption, "Caption", DISPATCH_PROPERTYGET, {}, VT_BSTR,
           [](void* s, Args&, Variant* r) { return *r = Variant::String(Of(s)->caption_), S_OK; }, "The caption."},
          {kCaption, "Caption", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY,
           [](void* s, Args& a, Variant*) { return Of(s)->SetCaption(a[0].AsString()); }, ""},
          {kBackColor, "BackColor", DISPATCH_PROPERTYGET, {}, VT_UI4,
           [](void* s, Args&, Variant* r) { return *r = Variant::UInt(Of(s)->back_), S_OK; }, ""},
          {kBackColor, "BackColor", DISPATCH_PROPERTYPUT, {VT_UI4}, VT_EMPTY,
           [](void* s, Args& a, Variant*) {
             COLORREF c;
             // An OLE_COLOR may name a system colour, such as 0x80000005 for the window
             // background. It is resolved to plain RGB here because CreateSolidBrush needs that,
             // so a later get returns the resolved colour. A value that cannot be translated
             // changes nothing.
             if (FAILED(OleTranslateColor(a[0].v.ulVal, nullptr, &c))) return E_INVALIDARG;
             Of(s)->back_ = c;
             Of(s)->FireChanged(kBackColor);
             Of(s)->FireViewChange();
             return S_OK;
           },
           ""},
          {kCount, "Count", DISPATCH_PROPERTYGET, {}, VT_I4,
           [](void* s, Args&, Variant* r) { return *r = Variant::Long(Of(s)->count_), S_OK; }, ""},
          {kEnabled, "Enabled", DISPATCH_PROPERTYGET, {}, VT_BOOL,
           [](void* s, Args&, Variant* r) { return *r = Variant::Bool(Of(s)->enabled_), S_OK; }, ""},
          {kEnabled, "Enabled", DISPATCH_PROPERTYPUT, {VT_BOOL}, VT_EMPTY,
           [](void* s, Args& a, Variant*) {
             // Compared with VARIANT_FALSE and not VARIANT_TRUE, which is -1, so a caller passing
             // 1 also gets true.
             Of(s)->enabled_ = a[0].v.boolVal != VARIANT_FALSE;
             Of(s)->FireChanged(kEnabled);
             return S_OK;
           },
           ""},
          {kSize, "Size", DISPATCH_PROPERTYGET, {}, VT_I2,
           [](void* s, Args&, Variant* r) { return *r = Variant::Short(Of(s)->size_), S_OK; }, ""},
          {kSize, "Size", DISPATCH_PROPERTYPUT, {VT_I2}, VT_EMPTY,
           [](void* s, Args& a, Variant*) {
             Of(s)->size_ = a[0].v.iVal;
             Of(s)->FireChanged(kSize);
             return S_OK;
           },
           ""},
          {kUserMode, "UserMode", DISPATCH_PROPERTYGET, {}, VT_BOOL,
           [](void* s, Args&, Variant* r) { return *r = Variant::Bool(Of(s)->UserMode()), S_OK; }, ""},
          {kBump, "Bump", DISPATCH_METHOD, {VT_I4}, VT_EMPTY,
           [](void* s, Args& a, Variant*) { return Of(s)->Bump(a[0].v.lVal); }, ""},
          {kPlace, "Place", DISPATCH_METHOD, {VT_I2, VT_BSTR}, VT_EMPTY,
           [](void* s, Args& a, Variant*) {
             // Arguments stand in declared order, the short first. Place(3, "box") makes the
             // caption "box@3", and a sink can refuse it like any other caption.
             std::u16string x = Variant::Short(a[0].v.iVal).AsString();
             return Of(s)->SetCaption(a[1].AsString() + u"@" + x);
           },
           ""},
      }};
  return t;
}

// Messages can arrive before WM_NCCREATE has stored the object, so s may be null and each use
// checks it. WM_NCCREATE itself goes on to DefWindowProcA, whose result lets the creation proceed.
LRESULT SwatchWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE)
    SetWindowLongPtrA(h, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams));
  auto* s = reinterpret_cast<Swatch*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even without an object: they validate the window, and without
      // them WM_PAINT would keep coming back.
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      if (s) s->Paint(dc, r, GetFocus() == h);
      EndPaint(h, &ps);
      return 0;
    }
    // Claims the background as erased. Paint fills the whole client area anyway, so erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    // Asks the dialog for characters only; Tab and the arrow keys still move between controls.
    case WM_GETDLGCODE: return DLGC_WANTCHARS;
    case WM_CHAR:
      // Codes below 32, such as Backspace (8) and Return (13), are dropped. The rest are widened
      // from one byte, so 0xE9 becomes U+00E9.
      if (s && w >= 32) s->Typed(static_cast<char16_t>(static_cast<unsigned char>(w)));
      return 0;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (s) s->WindowFocused(m == WM_SETFOCUS);
      // Paint draws the focus rectangle only while the window has the focus, so gaining or losing
      // it needs a repaint.
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    default: return DefWindowProcA(h, m, w, l);
  }
}

// ---- The property page: the caption in an edit box ----

constexpr int kPageTemplate = 300;

// Loads the caption from the first selected object, but Apply writes the edited text to every
// selected object that has an IDispatch.
class SwatchPage final : public PropertyPageBase {
 public:
  SwatchPage() : PropertyPageBase(Self(), kPageTemplate, "Swatch") {
    // A function-local static runs its initializer once, so the first page registers the template
    // and later pages reuse it.
    static bool registered = [] {
      DialogTemplate t;
      t.style = WS_CHILD | DS_CONTROL;
      t.cx = 180;
      t.cy = 60;
      // The label stands directly before the edit box because its mnemonic, Alt+C, moves the focus
      // to the next control that can take it.
      t.items = {{"STATIC", "&Caption:", -1, WS_VISIBLE | SS_LEFT, 0, 8, 10, 40, 10, ""},
                 {"EDIT", "", kSwatchPageEdit, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 8, 120, 14, ""}};
      platform::RegisterDialogTemplate(Self(), kPageTemplate, t);
      return true;
    }();
    (void)registered;
    ++g_objects;
  }
  ~SwatchPage() override { --g_objects; }

  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM) override {
    if (message == WM_INITDIALOG) {
      // Setting the edit box's text sends EN_CHANGE before the call returns. The flag keeps that
      // from marking the page dirty when the user has changed nothing.
      loading_ = true;
      Variant caption;
      IDispatch* d = First();
      if (d && SUCCEEDED(GetProperty(d, kCaption, &caption)))
        SetDlgItemTextA(dialog, kSwatchPageEdit, Narrow(caption.AsString()).c_str());
      if (d) d->Release();
      loading_ = false;
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(w) == kSwatchPageEdit && HIWORD(w) == EN_CHANGE && !loading_) {
      SetDirty(true);
      return TRUE;
    }
    return FALSE;
  }
  HRESULT OnApply() override {
    // Room for 255 characters and the terminator; GetDlgItemTextA cuts longer text to fit.
    char text[256];
    GetDlgItemTextA(Dialog(), kSwatchPageEdit, text, sizeof text);
    for (IUnknown* o : Objects()) {
      IDispatch* d = nullptr;
      if (FAILED(o->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) continue;
      PutProperty(d, kCaption, Variant::Text(text));
      d->Release();
    }
    return S_OK;
  }

 private:
  // Returns a reference the caller must release, or null when no object is selected or the first
  // has no IDispatch.
  IDispatch* First() {
    IDispatch* d = nullptr;
    if (!Objects().empty()) Objects()[0]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    return d;
  }
  bool loading_ = false;
};

// Swatch inherits IUnknown through several interfaces, so the cast names the one to go through; a
// direct conversion would be ambiguous.
IUnknown* NewSwatch() { return static_cast<IOleObject*>(new Swatch); }
IUnknown* NewPage() { return new SwatchPage; }

// Registering and unregistering use this same list, so what is removed matches what was added. The
// page has no ProgIDs, being created by CLSID alone.
std::vector<ServerRegistration> Registrations() {
  std::string path = ModulePath(reinterpret_cast<const void*>(&Self));
  ServerRegistration control{CLSID_Swatch, "Swatch Control", kSwatchProgId, kSwatchIndependentProgId, path, true,
                             Swatch::Description().miscStatus, path + ", 1", {}, "1.0"};
  ServerRegistration page{CLSID_SwatchPage, "Swatch Property Page", "", "", path, false, 0, "", {}, ""};
  return {control, page};
}

}  // namespace

extern "C" VORPEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return ServeClassObject(clsid == CLSID_Swatch ? NewSwatch : clsid == CLSID_SwatchPage ? NewPage : nullptr, iid, out);
}

// Unloading is allowed only when no object lives and no server lock is held; a single open
// property page is enough to give S_FALSE.
extern "C" VORPEL_EXPORT HRESULT DllCanUnloadNow() {
  return g_objects == 0 && ServerLocks() == 0 ? S_OK : S_FALSE;
}

extern "C" VORPEL_EXPORT HRESULT DllRegisterServer() { return RegisterServers(Registrations()); }

extern "C" VORPEL_EXPORT HRESULT DllUnregisterServer() { return UnregisterServers(Registrations()); }

// The window class goes with the code of its procedure.
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_DETACH) UnregisterClassA("VorpelSwatch", static_cast<HINSTANCE>(module));
  return TRUE;
}

// How many Swatch objects and pages live (tests check the server's count).
extern "C" VORPEL_EXPORT int SwatchObjects() { return g_objects; }
