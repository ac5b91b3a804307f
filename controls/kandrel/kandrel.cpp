// kandrel.so: the typing assistant's in-process COM server. It serves the
// keyboard map ("Kandrel.KeyboardMap") and the key-combination strip
// ("Kandrel.KeyCombo"): each a COM control of the platform's runtime around
// the control object that carries its window and properties. The logic lives
// in kandrelcore, linked in whole, so that the exported CLanguageDefaults is
// part of the library.
#include <atomic>
#include <string>
#include <vector>

#include "kandrel/kandrel_com.h"
#include "key_combo.h"
#include "keyboard_map.h"
#include "platform/com/control.h"
#include "platform/module.h"
#include "platform/registry.h"

using namespace platform::com;

namespace {

// Counts the live control objects of both classes: CKandrelObject's constructor adds one, its
// destructor takes one away, and DllCanUnloadNow answers from it. It is atomic because objects may
// come and go on different threads.
std::atomic<int> g_objects{0};

using Args = std::vector<Variant>;

// Property values in and out of the dispatch calls, by their type.
template <class T>
VARTYPE VtOf();
// The general VtOf and Load are declared but have no body, so a property of a type without its own
// specialisation fails the build instead of getting a wrong variant type.
template <>
VARTYPE VtOf<BSTR>() { return VT_BSTR; }
template <>
VARTYPE VtOf<SHORT>() { return VT_I2; }
template <>
VARTYPE VtOf<LONG>() { return VT_I4; }
template <>
VARTYPE VtOf<OLE_COLOR>() { return VT_UI4; }

void Store(Variant* r, BSTR value) {
  r->v.vt = VT_BSTR;
  r->v.bstrVal = value;  // the variant owns it now
}
void Store(Variant* r, SHORT value) { *r = Variant::Short(value); }
void Store(Variant* r, LONG value) { *r = Variant::Long(value); }
void Store(Variant* r, OLE_COLOR value) { *r = Variant::UInt(value); }

// Reads the variant's field for T without looking at vt, so the argument must already have the
// type the dispatch entry declares. A BSTR is only borrowed here: the variant still owns it, and
// the put must not free it.
template <class T>
T Load(const Variant& a);
template <>
BSTR Load<BSTR>(const Variant& a) { return a.v.bstrVal; }
template <>
SHORT Load<SHORT>(const Variant& a) { return a.v.iVal; }
template <>
LONG Load<LONG>(const Variant& a) { return a.v.lVal; }
template <>
OLE_COLOR Load<OLE_COLOR>(const Variant& a) { return a.v.ulVal; }

template <class I, class T>
DispatchEntry Getter(DISPID id, const char* name, HRESULT (I::*get)(T*)) {
  return {id, name, DISPATCH_PROPERTYGET, {}, VtOf<T>(),
          [get](void* self, Args&, Variant* result) {
            // Starts at null or 0 and is stored whatever the getter returns, so a getter that
            // leaves its output alone still gives a defined result.
            // CKeyComboGrid::get_LastClickedCellText, for one, returns S_FALSE before the start
            // without writing, and the caller then sees a null string.
            T value{};
            const HRESULT hr = (static_cast<I*>(self)->*get)(&value);
            Store(result, value);
            return hr;
          },
          ""};
}

// The counterpart of Getter: one declared argument of the property's type and no result. The
// lambda reads a[0] unchecked, so it relies on being called with that one argument.
template <class I, class T>
DispatchEntry Putter(DISPID id, const char* name, HRESULT (I::*put)(T)) {
  return {id, name, DISPATCH_PROPERTYPUT, {VtOf<T>()}, VT_EMPTY,
          [put](void* self, Args& a, Variant*) { return (static_cast<I*>(self)->*put)(Load<T>(a[0])); }, ""};
}

// The get and the put share one dispid and are told apart by their PROPERTYGET and PROPERTYPUT
// flags. A null put leaves out the second entry, which makes the property read-only.
template <class I, class T>
void Property(std::vector<DispatchEntry>& entries, DISPID id, const char* name, HRESULT (I::*get)(T*),
              HRESULT (I::*put)(T)) {
  entries.push_back(Getter(id, name, get));
  if (put) entries.push_back(Putter(id, name, put));
}

// Built on the first call and kept until the library goes, because Description() hands out its
// address. The dispids are what clients call by, so a property keeps its number once it is in use.
const DispatchTable& KeyboardMapTable() {
  static const DispatchTable table = [] {
    using I = IKeyboardMap;
    DispatchTable t{IID_IKeyboardMap, "IKeyboardMap", {}};
    auto& e = t.entries;
    Property(e, 1, "ILFont", &I::get_ILFont, &I::put_ILFont);
    Property(e, 2, "ILFontSize", &I::get_ILFontSize, &I::put_ILFontSize);
    Property(e, 3, "EngFont", &I::get_EngFont, &I::put_EngFont);
    Property(e, 4, "EngFontSize", &I::get_EngFontSize, &I::put_EngFontSize);
    Property(e, 5, "ILanguage", &I::get_ILanguage, &I::put_ILanguage);
    Property(e, 6, "ILKeyboard", &I::get_ILKeyboard, &I::put_ILKeyboard);
    // The template arguments are spelled out because T cannot be deduced from a nullptr put.
    Property<I, BSTR>(e, 7, "LastClickedCellText", &I::get_LastClickedCellText, nullptr);
    Property<I, LONG>(e, 8, "IsOK", &I::get_IsOK, nullptr);
    Property(e, 9, "ILFontFilename", &I::get_ILFontFilename, &I::put_ILFontFilename);
    Property(e, 10, "TipBgcolor", &I::get_TipBgcolor, &I::put_TipBgcolor);
    Property(e, 11, "TipTextColor", &I::get_TipTextColor, &I::put_TipTextColor);
    Property(e, 12, "OddRowColor", &I::get_OddRowColor, &I::put_OddRowColor);
    Property(e, 13, "EvenRowColor", &I::get_EvenRowColor, &I::put_EvenRowColor);
    Property(e, 14, "TextColor", &I::get_TextColor, &I::put_TextColor);
    Property(e, 15, "WindowColor", &I::get_WindowColor, &I::put_WindowColor);
    return t;
  }();
  return table;
}

// The ids here have to equal the kDisp values in CKeyComboGrid, which its puts report: FontSize,
// for example, is 4 in both, and EngFontSize is 9.
const DispatchTable& KeyComboTable() {
  static const DispatchTable table = [] {
    using I = IKeyCombo;
    DispatchTable t{IID_IKeyCombo, "IKeyCombo", {}};
    auto& e = t.entries;
    // A method with an argument fits neither Getter nor Putter, so its entry is written out. The
    // string stays the variant's; ShowHelpFor only reads it.
    e.push_back({2, "ShowHelpFor", DISPATCH_METHOD, {VT_BSTR}, VT_EMPTY,
                 [](void* self, Args& a, Variant*) { return static_cast<I*>(self)->ShowHelpFor(a[0].v.bstrVal); },
                 ""});
    Property(e, 3, "Font", &I::get_Font, &I::put_Font);
    Property(e, 4, "FontSize", &I::get_FontSize, &I::put_FontSize);
    Property(e, 5, "Language", &I::get_Language, &I::put_Language);
    Property<I, BSTR>(e, 6, "LastClickedCellText", &I::get_LastClickedCellText, nullptr);
    Property(e, 7, "KeyComboBGColor", &I::get_KeyComboBGColor, &I::put_KeyComboBGColor);
    Property(e, 8, "KeyComboTextColor", &I::get_KeyComboTextColor, &I::put_KeyComboTextColor);
    Property(e, 9, "EngFontSize", &I::get_EngFontSize, &I::put_EngFontSize);
    return t;
  }();
  return table;
}

// Events go out from the control to its listeners, so these entries describe the calls and carry
// no function to run.
const DispatchTable& KeyboardMapEvents() {
  static const DispatchTable t{DIID__IKeyboardMapEvents,
                               "_IKeyboardMapEvents",
                               {{kKandrelClick, "Click", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, ""},
                                {kKandrelTest, "Test", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, ""}}};
  return t;
}

const DispatchTable& KeyComboEvents() {
  static const DispatchTable t{DIID__IKeyComboEvents,
                               "_IKeyComboEvents",
                               {{kKandrelClick, "Click", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, ""}}};
  return t;
}

// Both controls: always in a window of their own, 2 x 2 inches.
constexpr DWORD kMiscStatus = 131473;
// COM extents are in units of 0.01 mm: 5080 is 50.8 mm, which is 2 inches of 25.4 mm.
constexpr SIZE kExtent{5080, 5080};

// A COM control around one of Kandrel's control objects: its dual interface
// answered from the table, its window, its drawing while not started, and
// the object's property puts, clicks and focus passed on to the runtime.
template <class Interface, class Control>
class CKandrelObject : public TableControl<Interface> {
 public:
  // The callbacks capture this, which is sound because control_ is a member: it is destroyed
  // before the TableControl base, so a callback raised while its window is being torn down still
  // finds the base it calls into.
  explicit CKandrelObject(const ControlDescription& description) : TableControl<Interface>(description) {
    ++g_objects;
    // A put both names the changed property and asks for a fresh view, since a new colour or font
    // also changes what a container shows of the control.
    control_.onChanged = [this](DISPID id) {
      this->FireChanged(id);
      this->FireViewChange();
    };
    control_.onClick = [this] { this->FireEvent(kKandrelClick); };
    control_.onFocus = [this](bool got) { this->WindowFocused(got); };
  }
  ~CKandrelObject() override { --g_objects; }

  HWND CreateControlWindow(HWND parent, const RECT& position) override {
    return control_.CreateControlWindow(parent, position);
  }

 protected:
  Control control_;
};

// Overrides an interface member by calling the member of the same name on control_. The override
// keyword makes the compiler reject a name or type that differs from the interface, and one macro
// serves both gets, with a pointer type, and puts.
#define KANDREL_FORWARD(member, type) \
  HRESULT member(type value) override { return control_.member(value); }

class CKeyboardMapObject final : public CKandrelObject<IKeyboardMap, CKeyboardMapControl> {
 public:
  // Description() has to be static: it runs before the base class and control_ exist.
  CKeyboardMapObject() : CKandrelObject(Description()) {}

  static ControlDescription Description() {
    ControlDescription d;
    d.clsid = CLSID_KeyboardMap;
    d.name = "KeyboardMap";
    d.interface = &KeyboardMapTable();
    d.events = &KeyboardMapEvents();
    // Names, ids and types repeat KeyboardMapTable and must change together with it. The read-only
    // properties, 7 and 8, are left out, as there is no put to give a value back through.
    d.properties = {{"ILFont", 1, VT_BSTR},         {"ILFontSize", 2, VT_I2},      {"EngFont", 3, VT_BSTR},
                    {"EngFontSize", 4, VT_I2},      {"ILanguage", 5, VT_I2},       {"ILKeyboard", 6, VT_BSTR},
                    {"ILFontFilename", 9, VT_BSTR}, {"TipBgcolor", 10, VT_UI4},    {"TipTextColor", 11, VT_UI4},
                    {"OddRowColor", 12, VT_UI4},    {"EvenRowColor", 13, VT_UI4},  {"TextColor", 14, VT_UI4},
                    {"WindowColor", 15, VT_UI4}};
    d.pages = {CLSID_StockColorPage};
    d.miscStatus = kMiscStatus;
    d.extent = kExtent;
    return d;
  }

  void OnDraw(HDC dc, const RECT& bounds) override {
    if (!control_.View().Started()) CControlWindow::DrawNotStarted(dc, bounds, "KeyboardMap");
  }

  KANDREL_FORWARD(get_ILFont, BSTR*)
  KANDREL_FORWARD(put_ILFont, BSTR)
  KANDREL_FORWARD(get_ILFontSize, SHORT*)
  KANDREL_FORWARD(put_ILFontSize, SHORT)
  KANDREL_FORWARD(get_EngFont, BSTR*)
  KANDREL_FORWARD(put_EngFont, BSTR)
  KANDREL_FORWARD(get_EngFontSize, SHORT*)
  KANDREL_FORWARD(put_EngFontSize, SHORT)
  KANDREL_FORWARD(get_ILanguage, SHORT*)
  KANDREL_FORWARD(put_ILanguage, SHORT)
  KANDREL_FORWARD(get_ILKeyboard, BSTR*)
  KANDREL_FORWARD(put_ILKeyboard, BSTR)
  KANDREL_FORWARD(get_LastClickedCellText, BSTR*)
  KANDREL_FORWARD(get_IsOK, LONG*)
  KANDREL_FORWARD(get_ILFontFilename, BSTR*)
  KANDREL_FORWARD(put_ILFontFilename, BSTR)
  KANDREL_FORWARD(get_TipBgcolor, OLE_COLOR*)
  KANDREL_FORWARD(put_TipBgcolor, OLE_COLOR)
  KANDREL_FORWARD(get_TipTextColor, OLE_COLOR*)
  KANDREL_FORWARD(put_TipTextColor, OLE_COLOR)
  KANDREL_FORWARD(get_OddRowColor, OLE_COLOR*)
  KANDREL_FORWARD(put_OddRowColor, OLE_COLOR)
  KANDREL_FORWARD(get_EvenRowColor, OLE_COLOR*)
  KANDREL_FORWARD(put_EvenRowColor, OLE_COLOR)
  KANDREL_FORWARD(get_TextColor, OLE_COLOR*)
  KANDREL_FORWARD(put_TextColor, OLE_COLOR)
  KANDREL_FORWARD(get_WindowColor, OLE_COLOR*)
  KANDREL_FORWARD(put_WindowColor, OLE_COLOR)
};

class CKeyComboObject final : public CKandrelObject<IKeyCombo, CKeyComboGrid> {
 public:
  CKeyComboObject() : CKandrelObject(Description()) {}

  static ControlDescription Description() {
    ControlDescription d;
    d.clsid = CLSID_KeyCombo;
    d.name = "KeyCombo";
    d.interface = &KeyComboTable();
    d.events = &KeyComboEvents();
    // FontSize is a LONG in this interface and so VT_I4, where the keyboard map's sizes are SHORT
    // and VT_I2.
    d.properties = {{"Font", 3, VT_BSTR},
                    {"FontSize", 4, VT_I4},
                    {"Language", 5, VT_BSTR},
                    {"KeyComboBGColor", 7, VT_UI4},
                    {"KeyComboTextColor", 8, VT_UI4}};
    d.pages = {CLSID_StockColorPage};
    d.miscStatus = kMiscStatus;
    d.extent = kExtent;
    return d;
  }

  // Once started, the strip is painted by WM_PAINT in CKeyComboGrid::WindowProc, so there is
  // nothing to draw here.
  void OnDraw(HDC dc, const RECT& bounds) override {
    if (!control_.Started()) CControlWindow::DrawNotStarted(dc, bounds, "KeyCombo");
  }

  KANDREL_FORWARD(ShowHelpFor, BSTR)
  KANDREL_FORWARD(get_Font, BSTR*)
  KANDREL_FORWARD(put_Font, BSTR)
  KANDREL_FORWARD(get_FontSize, LONG*)
  KANDREL_FORWARD(put_FontSize, LONG)
  KANDREL_FORWARD(get_Language, BSTR*)
  KANDREL_FORWARD(put_Language, BSTR)
  KANDREL_FORWARD(get_LastClickedCellText, BSTR*)
  KANDREL_FORWARD(get_KeyComboBGColor, OLE_COLOR*)
  KANDREL_FORWARD(put_KeyComboBGColor, OLE_COLOR)
  KANDREL_FORWARD(get_KeyComboTextColor, OLE_COLOR*)
  KANDREL_FORWARD(put_KeyComboTextColor, OLE_COLOR)
  KANDREL_FORWARD(get_EngFontSize, LONG*)
  KANDREL_FORWARD(put_EngFontSize, LONG)
};

#undef KANDREL_FORWARD

// The object reaches IUnknown through several interfaces, so a direct conversion would be
// ambiguous; going through IOleObject picks one of them.
IUnknown* NewKeyboardMap() { return static_cast<IOleObject*>(new CKeyboardMapObject); }
IUnknown* NewKeyCombo() { return static_cast<IOleObject*>(new CKeyComboObject); }

const char kMapProgId[] = "Kandrel.KeyboardMap.1";

// Looks the path up from the address of this very function, which gives the library's own file and
// not the host program's. With the library at /x/kandrel.so the first resource string becomes
// "/x/kandrel.so, 105". The status bits are the same constant that Description() uses, so registry
// and live object agree.
std::vector<ServerRegistration> Registrations() {
  const std::string path = ModulePath(reinterpret_cast<const void*>(&Registrations));
  return {
      {CLSID_KeyboardMap, "KeyboardMap Class", kMapProgId, "Kandrel.KeyboardMap", path, true, kMiscStatus,
       path + ", 105", LIBID_KANDRELLib, "1.0"},
      {CLSID_KeyCombo, "KeyCombo Class", "Kandrel.KeyCombo.1", "Kandrel.KeyCombo", path, true, kMiscStatus,
       path + ", 107", LIBID_KANDRELLib, "1.0"},
  };
}

}  // namespace

// Picks the function that creates the object; for any other class id ServeClassObject gets a null
// one.
extern "C" VORPEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return ServeClassObject(clsid == CLSID_KeyboardMap ? NewKeyboardMap : clsid == CLSID_KeyCombo ? NewKeyCombo : nullptr,
                          iid, out);
}

// Both counts matter: a client may hold a server lock while no object is alive, and unloading then
// would pull the code from under it.
extern "C" VORPEL_EXPORT HRESULT DllCanUnloadNow() { return g_objects == 0 && ServerLocks() == 0 ? S_OK : S_FALSE; }

extern "C" VORPEL_EXPORT HRESULT DllRegisterServer() {
  if (const HRESULT hr = RegisterServers(Registrations()); FAILED(hr)) return hr;
  // The keyboard map's versioned ProgID is marked insertable too.
  HKEY key = nullptr;
  // The key marks the class by existing and needs no value, so it is closed at once.
  // RegCreateKeyExA opens a key that is already there, so registering again passes this step.
  const std::string insertable = std::string(kMapProgId) + "\\Insertable";
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, insertable.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  RegCloseKey(key);
  return S_OK;
}

// The subkey goes first because RegDeleteKeyA refuses a key that still has subkeys. Its result is
// ignored, so a missing mark does not stop the rest.
extern "C" VORPEL_EXPORT HRESULT DllUnregisterServer() {
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kMapProgId) + "\\Insertable").c_str());
  return UnregisterServers(Registrations());
}

// The controls' window class goes with the code of its procedure.
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_DETACH) UnregisterControlClass();
  return TRUE;
}
