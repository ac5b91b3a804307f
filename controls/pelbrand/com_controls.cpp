// The check box, the button and the list box as ActiveX controls: each is a
// ControlBase of the platform with its dual interface, answered from a table
// whose calls reach the control's logic object.
#include <utility>

#include "check.h"
#include "il_button.h"
#include "il_list_box.h"
#include "pelbrand_com.h"

using namespace platform::com;

namespace pelbrand {

// Counts the live controls and property pages: their constructors add one and their destructors
// take it off. It is atomic, so objects made or destroyed on different threads do not lose a
// count.
std::atomic<int> g_objects{0};

namespace {

using Args = std::vector<Variant>;

// Values into and out of VARIANTs: BOOL properties cross as VARIANT_BOOL,
// colours as VT_UI4, BSTRs without a copy.
Variant Wrap(SHORT v, VARTYPE) { return Variant::Short(v); }
// BOOL and LONG both arrive here as int, so only vt can tell them apart. TabStop, whose getter
// gives -1 when set, becomes Bool(true); Tristate with VT_I4 keeps its number.
Variant Wrap(int v, VARTYPE vt) { return vt == VT_BOOL ? Variant::Bool(v != 0) : Variant::Long(v); }
Variant Wrap(OLE_COLOR v, VARTYPE) { return Variant::UInt(v); }
// The result takes over the string the getter made, so nobody else may free it. A null pointer
// stays a VT_BSTR without a string, which is how an empty caption reads; the pages tell that case
// from a failed get.
Variant Wrap(BSTR v, VARTYPE) {
  Variant out;
  out.v.vt = VT_BSTR;
  out.v.bstrVal = v;
  return out;
}
// Reads the union member directly, without conversion: the argument must already have the type the
// table entry declares, here VT_I2.
void Unwrap(const Variant& a, SHORT* v) { *v = a.v.iVal; }
// VARIANT_TRUE is -1 and comes out as 1, so put_TabStop gets 0 or 1 when called through the table.
// Other types are read as a long, for the LONG properties that share this overload.
void Unwrap(const Variant& a, int* v) { *v = a.v.vt == VT_BOOL ? (a.v.boolVal ? 1 : 0) : a.v.lVal; }
void Unwrap(const Variant& a, OLE_COLOR* v) { *v = a.v.ulVal; }
// The string is only lent: it still belongs to the argument, so a put must take its own copy of
// what it wants to keep and must not free this one.
void Unwrap(const Variant& a, BSTR* v) { *v = a.v.bstrVal; }

// A property get or put of the logic object, by its member function.
template <class Logic, class T>
DispatchEntry Get(DISPID id, const char* name, VARTYPE vt, HRESULT (Logic::*get)(T*)) {
  // Logic is deduced as the class that declares the getter, which may be a base: for the check
  // box's ForeColor it is CILCaptionControl. The cast from self therefore needs that base to begin
  // at the object's own address, as it does in CCheck's single line of bases.
  return {id, name, DISPATCH_PROPERTYGET, {}, vt, [get, vt](void* self, Args&, Variant* r) {
            // Zeroed first, because the result is written whatever the getter returns: a get that
            // fails without setting a value hands back 0 or a null string beside its error code.
            T value{};
            const HRESULT hr = (static_cast<Logic*>(self)->*get)(&value);
            *r = Wrap(value, vt);
            return hr;
          },
          ""};
}
template <class Logic, class T>
DispatchEntry Put(DISPID id, const char* name, VARTYPE vt, HRESULT (Logic::*put)(T)) {
  // The entry declares one parameter of type vt and no result, so a[0] is the new value. The
  // setter's code goes back unchanged, and an S_FALSE from put_ForeColor reaches the caller as
  // such.
  return {id, name, DISPATCH_PROPERTYPUT, {vt}, VT_EMPTY, [put](void* self, Args& a, Variant*) {
            T value{};
            Unwrap(a[0], &value);
            return (static_cast<Logic*>(self)->*put)(value);
          },
          ""};
}
// Both halves of a property.
template <class Logic, class T>
std::vector<DispatchEntry> Property(DISPID id, const char* name, VARTYPE vt, HRESULT (Logic::*get)(T*),
                                    HRESULT (Logic::*put)(T)) {
  // The two entries share id and name and differ in their get or put flag. T is deduced from both
  // functions, so a getter and setter whose types disagree do not compile.
  return {Get(id, name, vt, get), Put(id, name, vt, put)};
}

// An event of a dispinterface (no handler: the sinks answer it).
DispatchEntry Event(DISPID id, const char* name, std::vector<VARTYPE> params = {}) {
  // With a null handler the entry only describes the event, so it belongs in an events table and
  // not in one that answers calls.
  return {id, name, DISPATCH_METHOD, std::move(params), VT_EMPTY, nullptr, ""};
}

// Joins the groups in the order given, so that property pairs and single methods can be listed
// side by side. The groups are taken by value because their entries are moved out.
DispatchTable MakeTable(const IID& iid, const char* name, std::vector<std::vector<DispatchEntry>> groups) {
  DispatchTable t{iid, name, {}};
  for (auto& group : groups)
    for (auto& entry : group) t.entries.push_back(std::move(entry));
  return t;
}

// The properties every control has, with its own dispids.
template <class Logic>
std::vector<DispatchEntry> SharedProperties(const SharedDispids& ids) {
  // Three ids come from the caller, since a control numbers them itself (5, 9 and 10 for the check
  // box), while Enabled uses the stock id. The check box gives the same three, in the same order,
  // to its logic object's constructor, and the two lists must agree. Four properties make eight
  // entries.
  std::vector<DispatchEntry> out = Property(ids.languageId, "LanguageID", VT_I2, &Logic::get_LanguageID,
                                            &Logic::put_LanguageID);
  // Property returns a temporary vector; the range-for keeps it alive to the end of the loop, so
  // its entries can be moved out.
  for (auto& e : Property(ids.fontName, "FontName", VT_BSTR, &Logic::get_FontName, &Logic::put_FontName))
    out.push_back(std::move(e));
  for (auto& e : Property(ids.fontSize, "Fontsize", VT_I2, &Logic::get_Fontsize, &Logic::put_Fontsize))
    out.push_back(std::move(e));
  for (auto& e : Property(stockid::kEnabled, "Enabled", VT_BOOL, &Logic::get_Enabled, &Logic::put_Enabled))
    out.push_back(std::move(e));
  return out;
}

// A control of the module: the platform's control interfaces, the dual
// interface answered from the table, and the logic object's notices passed
// on to the container.
template <class Logic, class Interface>
class PelbrandControl : public TableControl<Interface>, public ControlNotices {
 public:
  // The table's handlers work on the logic object.
  explicit PelbrandControl(const ControlDescription& d)
      : TableControl<Interface>(d, &logic_), iid_(d.interface->iid) {
    // Bases are built before members, so TableControl received the address of a logic_ that did
    // not exist yet: its constructor may keep that pointer but not use it. The notices are
    // connected here, once both halves are built.
    logic_.SetNotices(this);
    ++g_objects;
  }
  ~PelbrandControl() override {
    // logic_ is destroyed only after this body has run, so it is first made to forget the control,
    // which by then can no longer take its calls.
    logic_.SetNotices(nullptr);
    --g_objects;
  }

  // ---- ControlBase ----
  HWND CreateControlWindow(HWND parent, const RECT& position) override {
    return logic_.CreateControlWindow(parent, position);
  }
  void OnDraw(HDC dc, const RECT& bounds) override { logic_.Draw(dc, bounds); }

  // ---- ControlNotices ----
  void PropertyChanged(LONG dispid) override { this->FireChanged(dispid); }
  // Asked before a value changes; the answer goes back to the logic, where false means that the
  // container refuses the edit.
  bool RequestEdit(LONG dispid) override { return this->FireRequestEdit(dispid); }
  // Data-change sinks get nothing: the controls offer no data formats.
  void DataChanged() override {}
  // The this-> is needed here and in the other notices: the base depends on the template
  // arguments, and an unqualified name would not be looked up in it.
  void ViewChanged() override { this->FireViewChange(); }
  void RaiseEvent(LONG dispid, const std::vector<LONG>& args) override {
    // Each LONG becomes one VT_I4 in the same order, so the check box's {x, y} arrives with x
    // first, as OnClick declares. An event without arguments is fired with an empty list.
    std::vector<Variant> values;
    for (LONG a : args) values.push_back(Variant::Long(a));
    this->FireEvent(dispid, values);
  }
  void FocusReceived() override { this->WindowFocused(true); }
  // The qualified name matters: a plain UserMode() would call this override again without end.
  bool UserMode() override { return ControlBase::UserMode(); }
  void ErrorInfo(const std::string& source, const std::string& description) override {
    ReportError(iid_, source, description);
  }

 protected:
  // Holds the control's state for both ways in: the table's handlers get its address and the dual
  // interface's methods call it by name, so a value put through one is read back through the
  // other.
  Logic logic_;

 private:
  // The id of the control's interface, taken from its dispatch table at construction; ErrorInfo
  // reports errors under it.
  IID iid_;
};

// PB_PUT and PB_GET forward members with one argument, and not only properties: SetCheck and
// SetCurSel use PB_PUT, GetCheck and GetCount use PB_GET. The override makes a name or type that
// differs from the interface a compile error.
#define PB_PUT(name, T) \
  HRESULT name(T v) override { return logic_.name(v); }
#define PB_GET(name, T) \
  HRESULT name(T* v) override { return logic_.name(v); }
// PB_PROPERTY(Caption, BSTR) gives put_Caption(BSTR) and get_Caption(BSTR*).
#define PB_PROPERTY(name, T) PB_PUT(put_##name, T) PB_GET(get_##name, T)

DWORD MiscStatus(bool button) {
  // Recompose on resize, cannot link inside, inside-out, activate when
  // visible, set client site first; the check box and button act like a
  // button.
  constexpr DWORD kActsLikeButton = 0x1000;
  // With the Windows values the common flags add up to 0x20191, which is the list box's status;
  // the check box and the button get 0x1000 more, 0x21191.
  return OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST | (button ? kActsLikeButton : 0u);
}

ControlDescription Describe(const CLSID& clsid, const char* name, const DispatchTable& table,
                            const DispatchTable& events, const PropertyMap& properties, std::vector<CLSID> pages,
                            bool button) {
  ControlDescription d;
  d.clsid = clsid;
  d.name = name;
  // Only the addresses of the two tables are kept, so the tables must outlive the control. The
  // table functions return function-local statics, which do.
  d.interface = &table;
  d.events = &events;
  d.properties = properties;
  d.pages = std::move(pages);
  d.miscStatus = MiscStatus(button);
  d.extent = {5080, 5080};
  return d;
}

// ---- The check box ----

const DispatchTable& CheckTable() {
  // Built once, at the first use, and shared by the check boxes: an entry holds no object, since
  // self comes with each call. SetCheck and the Check property set the same state, but only a put
  // of Check announces a change.
  static const DispatchTable t = MakeTable(
      IID_ICheck, "ICheck",
      {Property(stockid::kForeColor, "ForeColor", VT_UI4, &CCheck::get_ForeColor, &CCheck::put_ForeColor),
       Property(stockid::kTabStop, "TabStop", VT_BOOL, &CCheck::get_TabStop, &CCheck::put_TabStop),
       Property(stockid::kCaption, "Caption", VT_BSTR, &CCheck::get_Caption, &CCheck::put_Caption),
       Property(stockid::kAppearance, "Appearance", VT_I2, &CCheck::get_Appearance, &CCheck::put_Appearance),
       {{checkid::kSetCheck, "SetCheck", DISPATCH_METHOD, {VT_I2}, VT_EMPTY,
         [](void* s, Args& a, Variant*) { return static_cast<CCheck*>(s)->SetCheck(a[0].v.iVal); }, ""},
        {checkid::kGetCheck, "GetCheck", DISPATCH_METHOD, {}, VT_I2,
         [](void* s, Args&, Variant* r) {
           // GetCheck fills in the state with or without a window and answers S_FALSE when it took
           // the stored one, so the result is set in both cases and the code passed on beside it.
           SHORT state = 0;
           const HRESULT hr = static_cast<CCheck*>(s)->GetCheck(&state);
           *r = Variant::Short(state);
           return hr;
         },
         ""}},
       Property(checkid::kTristate, "Tristate", VT_I4, &CCheck::get_Tristate, &CCheck::put_Tristate),
       Property(checkid::kCheck, "Check", VT_I2, &CCheck::get_Check, &CCheck::put_Check),
       SharedProperties<CCheck>({checkid::kLanguageID, checkid::kFontName, checkid::kFontsize})});
  return t;
}

const DispatchTable& CheckEvents() {
  // OnClick has id 1, as the SetCheck method does; they do not clash because events and calls have
  // separate tables. Its two numbers are the x and y of the mouse press in the contained window's
  // client area.
  static const DispatchTable t{
      DIID__ICheckEvents, "_ICheckEvents", {Event(checkid::kOnClick, "OnClick", {VT_I4, VT_I4})}};
  return t;
}

// Callers of ICheck's own methods come in here, callers through IDispatch by way of CheckTable, so
// a new member has to be added in both places. A BOOL passes here as a plain int: a set TabStop
// reads as -1, where the table gives a VARIANT_BOOL.
class CheckControl final : public PelbrandControl<CCheck, ICheck> {
 public:
  CheckControl()
      : PelbrandControl(Describe(CLSID_Check, "Check", CheckTable(), CheckEvents(), CheckProperties(), {CLSID_CheckProp}, true)) {}
  PB_PROPERTY(ForeColor, OLE_COLOR)
  PB_PROPERTY(Enabled, BOOL)
  PB_PROPERTY(TabStop, BOOL)
  PB_PROPERTY(Caption, BSTR)
  PB_PROPERTY(Appearance, SHORT)
  PB_PUT(SetCheck, SHORT)
  PB_GET(GetCheck, SHORT)
  PB_PROPERTY(LanguageID, SHORT)
  PB_PROPERTY(Tristate, LONG)
  PB_PROPERTY(Check, SHORT)
  PB_PROPERTY(FontName, BSTR)
  PB_PROPERTY(Fontsize, SHORT)
};

// ---- The button ----

const DispatchTable& ButtonTable() {
  // Properties only: the button has no methods in its table. The ids for the shared ones come from
  // buttonid, not from checkid.
  static const DispatchTable t = MakeTable(
      IID_IILButton, "IILButton",
      {Property(stockid::kBackColor, "BackColor", VT_UI4, &CILButton::get_BackColor, &CILButton::put_BackColor),
       Property(stockid::kForeColor, "ForeColor", VT_UI4, &CILButton::get_ForeColor, &CILButton::put_ForeColor),
       Property(stockid::kAppearance, "Appearance", VT_I2, &CILButton::get_Appearance, &CILButton::put_Appearance),
       Property(stockid::kCaption, "Caption", VT_BSTR, &CILButton::get_Caption, &CILButton::put_Caption),
       SharedProperties<CILButton>({buttonid::kLanguageID, buttonid::kFontName, buttonid::kFontsize})});
  return t;
}

const DispatchTable& ButtonEvents() {
  // Script handlers are tied to events by name, so the spelling RecievedFocus is part of the
  // interface and has to stay. None of these events takes arguments.
  static const DispatchTable t{DIID__IILButtonEvents,
                               "_IILButtonEvents",
                               {Event(buttonid::kRecievedFocus, "RecievedFocus"),
                                Event(buttonid::kKillFocus, "KillFocus"),
                                Event(buttonid::kOnClicked, "OnClicked"),
                                Event(buttonid::kOnDoubleClicked, "OnDoubleClicked"),
                                Event(buttonid::kOnDisable, "OnDisable"),
                                Event(buttonid::kOnPushed, "OnPushed"),
                                Event(buttonid::kOnUnPushed, "OnUnPushed"),
                                Event(buttonid::kOnUnHilite, "OnUnHilite"),
                                Event(buttonid::kOnHilite, "OnHilite"),
                                Event(buttonid::kOnEnable, "OnEnable")}};
  return t;
}

class ButtonControl final : public PelbrandControl<CILButton, IILButton> {
 public:
  ButtonControl()
      : PelbrandControl(Describe(CLSID_ILButton, "ILButton", ButtonTable(), ButtonEvents(), ButtonProperties(),
                                 {CLSID_ILButtonPropPage, CLSID_StockColorPage}, true)) {}
  void OnQuickActivate(const QACONTAINER& c) override {
    // Takes the container's colours and appearance at quick activation; of the three controls only
    // the button does so. The foreground goes first, and dwAppearance is narrowed to the SHORT
    // that the property uses.
    logic_.QuickActivate(c.colorFore, c.colorBack, static_cast<SHORT>(c.dwAppearance));
  }
  PB_PROPERTY(BackColor, OLE_COLOR)
  PB_PROPERTY(ForeColor, OLE_COLOR)
  PB_PROPERTY(Enabled, BOOL)
  PB_PROPERTY(Appearance, SHORT)
  PB_PROPERTY(Caption, BSTR)
  PB_PROPERTY(LanguageID, SHORT)
  PB_PROPERTY(FontName, BSTR)
  PB_PROPERTY(Fontsize, SHORT)
};

// ---- The list box ----

DispatchEntry Method(DISPID id, const char* name, std::vector<VARTYPE> params, VARTYPE result,
                     std::function<HRESULT(CILListBox*, Args&, Variant*)> call) {
  // The closure owns the typed call and does the cast from self, so the list's entries can be
  // written against CILListBox itself. Methods declared with VT_EMPTY leave r alone.
  return {id, name, DISPATCH_METHOD, std::move(params), result,
          [call = std::move(call)](void* s, Args& a, Variant* r) { return call(static_cast<CILListBox*>(s), a, r); },
          ""};
}

// A member with a LONG or INT result: the result starts at 0, which members
// that need the window leave as it is when there is none.
template <class T, class F>
HRESULT WithResult(Variant* r, F&& f) {
  T value = 0;
  // The number is stored in r even when hr reports a failure, so a caller has to go by hr. INT and
  // LONG results both travel as VT_I4.
  const HRESULT hr = f(&value);
  *r = Variant::Long(value);
  return hr;
}

const DispatchTable& ListTable() {
  using L = CILListBox;
  // Handlers read their arguments in declared order, a[0] first, and each takes the union member
  // that its parameter list names: InsertString with {VT_I4, VT_BSTR} finds the index in lVal and
  // the text in bstrVal. Whoever changes a parameter list must change the handler with it.
  static const DispatchTable t = MakeTable(
      IID_IILListBox, "IILListBox",
      {Property(stockid::kBackColor, "BackColor", VT_UI4, &L::get_BackColor, &L::put_BackColor),
       Property(stockid::kBackStyle, "BackStyle", VT_I4, &L::get_BackStyle, &L::put_BackStyle),
       Property(stockid::kForeColor, "ForeColor", VT_UI4, &L::get_ForeColor, &L::put_ForeColor),
       Property(stockid::kTabStop, "TabStop", VT_BOOL, &L::get_TabStop, &L::put_TabStop),
       Property(stockid::kAppearance, "Appearance", VT_I2, &L::get_Appearance, &L::put_Appearance),
       Property(stockid::kBorderVisible, "BorderVisible", VT_BOOL, &L::get_BorderVisible, &L::put_BorderVisible),
       Property(listid::kText, "Text", VT_BSTR, &L::get_Text, &L::put_Text),
       Property(listid::kVScroll, "VScroll", VT_I4, &L::get_VScroll, &L::put_VScroll),
       Property(listid::kHScroll, "HScroll", VT_I4, &L::get_HScroll, &L::put_HScroll),
       Property(listid::kSort, "Sort", VT_I4, &L::get_Sort, &L::put_Sort),
       Property(listid::kNonIntHeight, "NonIntHeight", VT_I4, &L::get_NonIntHeight, &L::put_NonIntHeight),
       Property(listid::kColumnsVisible, "ColumnsVisible", VT_I4, &L::get_ColumnsVisible, &L::put_ColumnsVisible),
       Property(listid::kSelectStyle, "SelectStyle", VT_I2, &L::get_SelectStyle, &L::put_SelectStyle),
       SharedProperties<L>({listid::kLanguageID, listid::kFontName, listid::kFontsize}),
       {{listid::kList, "List", DISPATCH_PROPERTYGET, {VT_I4}, VT_BSTR,
         [](void* s, Args& a, Variant* r) {
           // List takes an index, which Get has no place for, so the entry is written out. If
           // get_List sets no item, the result is a null string.
           BSTR item = nullptr;
           const HRESULT hr = static_cast<L*>(s)->get_List(a[0].v.lVal, &item);
           *r = Wrap(item, VT_BSTR);
           return hr;
         },
         ""},
        {listid::kSelected, "Selected", DISPATCH_PROPERTYGET, {VT_I4}, VT_BOOL,
         [](void* s, Args& a, Variant* r) {
           // Selected is an indexed property: the get receives only the index, the put the index
           // first and the new value last.
           BOOL selected = 0;
           const HRESULT hr = static_cast<L*>(s)->get_Selected(a[0].v.lVal, &selected);
           *r = Variant::Bool(selected != 0);
           return hr;
         },
         ""},
        {listid::kSelected, "Selected", DISPATCH_PROPERTYPUT, {VT_I4, VT_BOOL}, VT_EMPTY,
         [](void* s, Args& a, Variant*) {
           // VARIANT_TRUE, which is -1, is turned into 1 before the logic sees it, as Unwrap does
           // for the plain BOOL properties.
           return static_cast<L*>(s)->put_Selected(a[0].v.lVal, a[1].v.boolVal ? 1 : 0);
         },
         ""},
        Method(listid::kAddString, "AddString", {VT_BSTR}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 // The text is lent for the call, as in Unwrap. The method's code becomes the
                 // HRESULT while its number goes into r.
                 return WithResult<LONG>(r, [&](LONG* v) { return l->AddString(a[0].v.bstrVal, v); });
               }),
        Method(listid::kDeleteString, "DeleteString", {VT_I4}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<LONG>(r, [&](LONG* v) { return l->DeleteString(a[0].v.lVal, v); });
               }),
        Method(listid::kInsertString, "InsertString", {VT_I4, VT_BSTR}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<LONG>(r,
                                         [&](LONG* v) { return l->InsertString(a[0].v.lVal, a[1].v.bstrVal, v); });
               }),
        Method(listid::kFindString, "FindString", {VT_I4, VT_BSTR}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<LONG>(r,
                                         [&](LONG* v) { return l->FindString(a[0].v.lVal, a[1].v.bstrVal, v); });
               }),
        Method(listid::kGetCount, "GetCount", {}, VT_I4,
               [](L* l, Args&, Variant* r) { return WithResult<LONG>(r, [&](LONG* v) { return l->GetCount(v); }); }),
        Method(listid::kSetCurSel, "SetCurSel", {VT_I4}, VT_EMPTY,
               [](L* l, Args& a, Variant*) { return l->SetCurSel(a[0].v.lVal); }),
        Method(listid::kGetCurSel, "GetCurSel", {}, VT_I4,
               [](L* l, Args&, Variant* r) { return WithResult<LONG>(r, [&](LONG* v) { return l->GetCurSel(v); }); }),
        Method(listid::kResetContent, "ResetContent", {}, VT_EMPTY, [](L* l, Args&, Variant*) { return l->ResetContent(); }),
        Method(listid::kRefresh, "Refresh", {}, VT_EMPTY, [](L* l, Args&, Variant*) { return l->Refresh(); }),
        Method(listid::kSetItemData, "SetItemData", {VT_I4, VT_I4}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 // Both arguments are VT_I4, so a swap would not show up as a type error: a[0] is
                 // the index and a[1] the data.
                 return WithResult<LONG>(r, [&](LONG* v) { return l->SetItemData(a[0].v.lVal, a[1].v.lVal, v); });
               }),
        Method(listid::kGetItemData, "GetItemData", {VT_I4}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<LONG>(r, [&](LONG* v) { return l->GetItemData(a[0].v.lVal, v); });
               }),
        Method(listid::kGetCaretIndex, "GetCaretIndex", {}, VT_I4,
               [](L* l, Args&, Variant* r) { return WithResult<INT>(r, [&](INT* v) { return l->GetCaretIndex(v); }); }),
        Method(listid::kSetCaretIndex, "SetCaretIndex", {VT_I4, VT_BOOL}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<INT>(
                     r, [&](INT* v) { return l->SetCaretIndex(a[0].v.lVal, a[1].v.boolVal ? 1 : 0, v); });
               }),
        Method(listid::kGetSelCount, "GetSelCount", {}, VT_I4,
               [](L* l, Args&, Variant* r) { return WithResult<INT>(r, [&](INT* v) { return l->GetSelCount(v); }); }),
        Method(listid::kSelItemRange, "SelItemRange", {VT_BOOL, VT_I4, VT_I4}, VT_I4,
               [](L* l, Args& a, Variant* r) {
                 return WithResult<INT>(r, [&](INT* v) {
                   // The select flag comes first, then the first and the last index, which only
                   // their order tells apart.
                   return l->SelItemRange(a[0].v.boolVal ? 1 : 0, a[1].v.lVal, a[2].v.lVal, v);
                 });
               }),
        Method(listid::kSetAnchorIndex, "SetAnchorIndex", {VT_I4}, VT_EMPTY,
               [](L* l, Args& a, Variant*) { return l->SetAnchorIndex(a[0].v.lVal); }),
        Method(listid::kGetAnchorIndex, "GetAnchorIndex", {}, VT_I4, [](L* l, Args&, Variant* r) {
          return WithResult<INT>(r, [&](INT* v) { return l->GetAnchorIndex(v); });
        })}});
  return t;
}

const DispatchTable& ListEvents() {
  // OnDblclick is the one event here with arguments. RaiseEvent passes on what it is given without
  // comparing it with this entry, so the logic must raise it with two numbers.
  static const DispatchTable t{DIID__IILListBoxEvents,
                               "_IILListBoxEvents",
                               {Event(listid::kOnSelchange, "OnSelchange"),
                                Event(listid::kOnKillfocus, "OnKillfocus"),
                                Event(listid::kOnSetfocus, "OnSetfocus"),
                                Event(listid::kOnDblclick, "OnDblclick", {VT_I4, VT_I4})}};
  return t;
}

// Pairs IILListBox's methods with ListTable as the check box does with its own table, and is the
// only one of the three controls that also steps into keyboard handling.
class ListControl final : public PelbrandControl<CILListBox, IILListBox> {
 public:
  ListControl()
      : PelbrandControl(Describe(CLSID_ILListBox, "ILListBox", ListTable(), ListEvents(), ListBoxProperties(), {CLSID_ListProp},
                                 false)) {}
  // The arrow keys stay with the list; other keys go to the site first.
  HRESULT OnTranslateAccelerator(MSG* msg) override {
    // S_FALSE tells the container that the key was not used here, so the message goes on to its
    // usual handling and can reach the list. A null message leaves the same way, before its fields
    // are read.
    if (!msg || CILListBox::KeepsKey(msg->message, msg->wParam)) return S_FALSE;
    if (!ControlSite()) return S_FALSE;
    DWORD modifiers = 0;
    // GetKeyState is negative while a key is down. The bits are the ones the control site expects:
    // 1 for Shift, 2 for Ctrl, 4 for Alt, so Ctrl and Shift held together give 3.
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= 1;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= 2;
    if (GetKeyState(VK_MENU) < 0) modifiers |= 4;
    // The site's answer becomes the control's own, so a key the site has used is reported as used
    // and is not handled a second time.
    return ControlSite()->TranslateAccelerator(msg, modifiers);
  }
  PB_PROPERTY(BackColor, OLE_COLOR)
  PB_PROPERTY(BackStyle, LONG)
  PB_PROPERTY(ForeColor, OLE_COLOR)
  PB_PROPERTY(Enabled, BOOL)
  PB_PROPERTY(TabStop, BOOL)
  PB_PROPERTY(Appearance, SHORT)
  PB_PROPERTY(BorderVisible, BOOL)
  PB_PROPERTY(LanguageID, SHORT)
  PB_PROPERTY(Text, BSTR)
  PB_PROPERTY(VScroll, LONG)
  PB_PROPERTY(HScroll, LONG)
  PB_PROPERTY(Sort, LONG)
  PB_PROPERTY(NonIntHeight, LONG)
  PB_PROPERTY(ColumnsVisible, LONG)
  PB_PROPERTY(FontName, BSTR)
  PB_PROPERTY(Fontsize, SHORT)
  PB_PROPERTY(SelectStyle, SHORT)
  HRESULT get_List(LONG index, BSTR* v) override { return logic_.get_List(index, v); }
  // Members with more than one argument do not fit the macros and are forwarded by hand.
  HRESULT get_Selected(LONG index, BOOL* v) override { return logic_.get_Selected(index, v); }
  // The BOOL goes on as the caller gave it; only the table's handler brings it to 0 or 1 first.
  HRESULT put_Selected(LONG index, BOOL v) override { return logic_.put_Selected(index, v); }
  HRESULT AddString(BSTR item, LONG* r) override { return logic_.AddString(item, r); }
  HRESULT DeleteString(LONG index, LONG* r) override { return logic_.DeleteString(index, r); }
  HRESULT InsertString(LONG index, BSTR item, LONG* r) override { return logic_.InsertString(index, item, r); }
  HRESULT FindString(LONG after, BSTR item, LONG* r) override { return logic_.FindString(after, item, r); }
  PB_GET(GetCount, LONG)
  PB_PUT(SetCurSel, LONG)
  PB_GET(GetCurSel, LONG)
  HRESULT ResetContent() override { return logic_.ResetContent(); }
  HRESULT Refresh() override { return logic_.Refresh(); }
  HRESULT SetItemData(LONG index, LONG data, LONG* r) override { return logic_.SetItemData(index, data, r); }
  HRESULT GetItemData(LONG index, LONG* r) override { return logic_.GetItemData(index, r); }
  PB_GET(GetCaretIndex, INT)
  HRESULT SetCaretIndex(INT index, BOOL scroll, INT* r) override { return logic_.SetCaretIndex(index, scroll, r); }
  PB_GET(GetSelCount, INT)
  HRESULT SelItemRange(BOOL select, INT first, INT last, INT* r) override {
    return logic_.SelItemRange(select, first, last, r);
  }
  PB_PUT(SetAnchorIndex, INT)
  PB_GET(GetAnchorIndex, INT)
};

}  // namespace

const PropertyMap& CheckProperties() {
  // Each type repeats what CheckTable declares for the same id, and the two must stay in step.
  // LangID is this map's name for the table's LanguageID; the dispid ties them together.
  static const PropertyMap m = {{"Caption", stockid::kCaption, VT_BSTR},  {"Enabled", stockid::kEnabled, VT_BOOL},
                                {"Appearance", stockid::kAppearance, VT_I2}, {"Tristate", checkid::kTristate, VT_I4},
                                {"Check", checkid::kCheck, VT_I2},       {"FontName", checkid::kFontName, VT_BSTR},
                                {"Fontsize", checkid::kFontsize, VT_I2}, {"LangID", checkid::kLanguageID, VT_I2}};
  return m;
}

const PropertyMap& ButtonProperties() {
  // Covers the same eight properties as ButtonTable, in an order of its own, again with LangID for
  // LanguageID.
  static const PropertyMap m = {
      {"Caption", stockid::kCaption, VT_BSTR},     {"Appearance", stockid::kAppearance, VT_I2},
      {"BackColor", stockid::kBackColor, VT_UI4},  {"Enabled", stockid::kEnabled, VT_BOOL},
      {"ForeColor", stockid::kForeColor, VT_UI4},  {"FontName", buttonid::kFontName, VT_BSTR},
      {"Fontsize", buttonid::kFontsize, VT_I2},    {"LangID", buttonid::kLanguageID, VT_I2}};
  return m;
}

const PropertyMap& ListBoxProperties() {
  // Two names differ from ListTable: NoIntHeight is NonIntHeight there, and LangID is LanguageID.
  // The ids are equal, so a lookup by name must use the spelling of the table it searches.
  static const PropertyMap m = {
      {"Appearance", stockid::kAppearance, VT_I2},        {"Text", listid::kText, VT_BSTR},
      {"Enabled", stockid::kEnabled, VT_BOOL},            {"VScroll", listid::kVScroll, VT_I4},
      {"HScroll", listid::kHScroll, VT_I4},               {"BorderVisible", stockid::kBorderVisible, VT_BOOL},
      {"Sort", listid::kSort, VT_I4},                     {"ColumnsVisible", listid::kColumnsVisible, VT_I4},
      {"NoIntHeight", listid::kNonIntHeight, VT_I4},      {"FontName", listid::kFontName, VT_BSTR},
      {"Fontsize", listid::kFontsize, VT_I2},             {"LangID", listid::kLanguageID, VT_I2},
      {"SelectStyle", listid::kSelectStyle, VT_I2}};
  return m;
}

// The control inherits IUnknown along several paths, through its dual interface and through the
// OLE ones, so a direct conversion would be ambiguous. Going through IOleObject picks one path,
// and the other two functions pick the same.
IUnknown* NewCheck() { return static_cast<IOleObject*>(new CheckControl); }
IUnknown* NewILButton() { return static_cast<IOleObject*>(new ButtonControl); }
IUnknown* NewILListBox() { return static_cast<IOleObject*>(new ListControl); }

}  // namespace pelbrand
