// The editor control as a COM object: its tables, the put rule, and what it
// adds to the view.
#include "sorvent_ctl2.h"

#include <iterator>

#include "resources.h"

using platform::com::DispatchEntry;
using platform::com::DispatchTable;
using platform::com::Variant;

namespace {

using Args = std::vector<Variant>;

// A getter's value as the dispatch result; a getter without a value leaves
// the result empty.
template <typename T, typename Get>
HRESULT Result(Variant* r, Get get) {
  // Zero-initialised, so a getter that fails without writing its out parameter still leaves
  // something definite to store: a null BSTR, or 0 for the numeric types.
  T value{};
  // The lambda in the table row supplies the object and the member, so this template only has to
  // know the value's type. The code in hr is kept for the end and not tested here: whatever the
  // getter wrote is stored below, even when it reports a failure.
  const HRESULT hr = get(&value);
  // Frees what the result held and sets it to VT_EMPTY. This has to come before the branches
  // below, which write straight into the union: a BSTR left in r from before would lose its only
  // pointer and leak. The variant must already be initialised, since VariantClear reads its vt,
  // and r must not be null, so a getter's row needs a result variant from whoever calls it.
  VariantClear(&r->v);
  // The branch is picked at compile time, as it has to be: a BSTR is a pointer and would not
  // compile as an assignment to lVal. OLE_COLOR is an unsigned long and so a different type from
  // long, which lets colours have a branch of their own.
  if constexpr (std::is_same_v<T, BSTR>) {
    // The string is handed over, not copied: from here the variant owns it, and clearing the
    // variant frees it, so value must not be freed here as well. The comma puts both assignments
    // under the one if. A null string leaves the VT_EMPTY set above, while a string of length zero
    // that is not null still comes back as VT_BSTR.
    if (value) r->v.vt = VT_BSTR, r->v.bstrVal = value;
  } else if constexpr (std::is_same_v<T, short>) {
    // The tag must agree with the union member written and with the result type in the table row.
    // SwitchKey, ScrollBars and Appearance are the short properties, and their rows say VT_I2.
    r->v.vt = VT_I2, r->v.iVal = value;
  } else if constexpr (std::is_same_v<T, OLE_COLOR>) {
    // Unsigned because system colours have the top bit set. 0x80000005, the window background,
    // stays 2147483653 as VT_UI4; as VT_I4 a script would see -2147483643. BGColor and TextColor
    // are the rows that come through here.
    r->v.vt = VT_UI4, r->v.ulVal = value;
  } else {
    // Takes whatever type the tests above did not, which in this table is long alone. A row with a
    // new type, such as double, would also land here and be converted to long without an error, so
    // give such a type its own branch first. A number has no null: 0 is stored as a VT_I4 of 0,
    // and only the BSTR branch can leave the result empty.
    r->v.vt = VT_I4, r->v.lVal = value;
  }
  // Passed on exactly as the getter gave it, so a success code other than S_OK also reaches the
  // caller. The code and the stored value are independent of each other: check this one before
  // relying on the result.
  return hr;
}

}  // namespace

// The 88 members in the type library's order, each calling the member of the
// dual interface of the object it is given.
const DispatchTable& CSorventCtl2::InterfaceShape() {
  // A row holds the dispid, name, kind of call, argument types, result type, the call itself and a
  // help text. A property that can be read and written has two rows with one dispid, told apart by
  // the kind. Each call casts s straight from void*, which adjusts nothing, so s must have been
  // made from an ISorventCtl2*, as Dispatch() returns; a pointer to another base would be misread.
  // The calls read a[0] and a[1] without checking count or vt, so the arguments must already match
  // the row's types.
  static const DispatchTable table{IID_ISorventCtl2, "ISorventCtl2", {
      {0, "Text", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_Text(out); }); }, "property Text"},
      {0, "Text", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Text(a[0].v.bstrVal); }, "property Text"},
      {1, "Static", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Static(out); }); }, "property Static"},
      {1, "Static", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Static(a[0].v.lVal); }, "property Static"},
      {3, "ASCII2VARNIP", DISPATCH_PROPERTYGET, {VT_BSTR}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_ASCII2VARNIP(a[0].v.bstrVal, out); }); }, "property ASCII2VARNIP"},
      {5, "EngFontSize", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_EngFontSize(out); }); }, "property EngFontSize"},
      {5, "EngFontSize", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_EngFontSize(a[0].v.lVal); }, "property EngFontSize"},
      {6, "ILanguage", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_ILanguage(out); }); }, "property ILanguage"},
      {6, "ILanguage", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ILanguage(a[0].v.lVal); }, "property ILanguage"},
      {7, "ILFont", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_ILFont(out); }); }, "property ILFont"},
      {7, "ILFont", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ILFont(a[0].v.bstrVal); }, "property ILFont"},
      {8, "EngFont", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_EngFont(out); }); }, "property EngFont"},
      {8, "EngFont", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_EngFont(a[0].v.bstrVal); }, "property EngFont"},
      {9, "ILFontSize", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_ILFontSize(out); }); }, "property ILFontSize"},
      {9, "ILFontSize", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ILFontSize(a[0].v.lVal); }, "property ILFontSize"},
      {10, "HRef", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_HRef(out); }); }, "property HRef"},
      {10, "HRef", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_HRef(a[0].v.bstrVal); }, "property HRef"},
      {11, "SingleLine", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_SingleLine(out); }); }, "property SingleLine"},
      {11, "SingleLine", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_SingleLine(a[0].v.lVal); }, "property SingleLine"},
      {12, "BGColor", DISPATCH_PROPERTYGET, {}, VT_UI4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<OLE_COLOR>(r, [&](auto* out) { return c->get_BGColor(out); }); }, "property BGColor"},
      {12, "BGColor", DISPATCH_PROPERTYPUT, {VT_UI4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_BGColor(a[0].v.ulVal); }, "property BGColor"},
      {13, "SwitchKey", DISPATCH_PROPERTYGET, {}, VT_I2, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<short>(r, [&](auto* out) { return c->get_SwitchKey(out); }); }, "property SwitchKey"},
      {13, "SwitchKey", DISPATCH_PROPERTYPUT, {VT_I2}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_SwitchKey(a[0].v.iVal); }, "property SwitchKey"},
      {14, "ToggleLanguage", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_ToggleLanguage(out); }); }, "property ToggleLanguage"},
      {14, "ToggleLanguage", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ToggleLanguage(a[0].v.lVal); }, "property ToggleLanguage"},
      {15, "TestErrorEvent", DISPATCH_METHOD, {}, VT_EMPTY, [](void* s, Args&, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->TestErrorEvent(); }, "method TestErrorEvent"},
      {16, "DefLanguage", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_DefLanguage(out); }); }, "property DefLanguage"},
      {16, "DefLanguage", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_DefLanguage(a[0].v.lVal); }, "property DefLanguage"},
      {17, "Border", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Border(out); }); }, "property Border"},
      {17, "Border", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Border(a[0].v.lVal); }, "property Border"},
      {18, "SetSize", DISPATCH_METHOD, {VT_I4, VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->SetSize(a[0].v.lVal, a[1].v.lVal); }, "method SetSize"},
      {19, "Language", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Language(out); }); }, "property Language"},
      {19, "Language", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Language(a[0].v.lVal); }, "property Language"},
      {20, "CurrWord", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_CurrWord(out); }); }, "property CurrWord"},
      {20, "CurrWord", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_CurrWord(a[0].v.bstrVal); }, "property CurrWord"},
      {21, "CurrWordPhonetic", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_CurrWordPhonetic(out); }); }, "property CurrWordPhonetic"},
      {22, "CurrSyllable", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_CurrSyllable(out); }); }, "property CurrSyllable"},
      {23, "ILKeyboard", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_ILKeyboard(out); }); }, "property ILKeyboard"},
      {23, "ILKeyboard", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ILKeyboard(a[0].v.bstrVal); }, "property ILKeyboard"},
      {24, "HTMLText", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_HTMLText(out); }); }, "property HTMLText"},
      {24, "HTMLText", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_HTMLText(a[0].v.lVal); }, "property HTMLText"},
      {25, "GetSelectedText", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_GetSelectedText(out); }); }, "property GetSelectedText"},
      {26, "ILFontFilename", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_ILFontFilename(out); }); }, "property ILFontFilename"},
      {26, "ILFontFilename", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ILFontFilename(a[0].v.bstrVal); }, "property ILFontFilename"},
      {27, "IsOK", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_IsOK(out); }); }, "property IsOK"},
      {27, "IsOK", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_IsOK(a[0].v.lVal); }, "property IsOK"},
      {28, "HasIL", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_HasIL(out); }); }, "property HasIL"},
      {28, "HasIL", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_HasIL(a[0].v.lVal); }, "property HasIL"},
      {29, "InsertText", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_InsertText(a[0].v.bstrVal); }, "property InsertText"},
      {30, "PersistFilename", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PersistFilename(out); }); }, "property PersistFilename"},
      {30, "PersistFilename", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_PersistFilename(a[0].v.bstrVal); }, "property PersistFilename"},
      {31, "Print", DISPATCH_METHOD, {}, VT_EMPTY, [](void* s, Args&, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->Print(); }, "method Print"},
      {32, "ClearText", DISPATCH_METHOD, {}, VT_EMPTY, [](void* s, Args&, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->ClearText(); }, "method ClearText"},
      {33, "RightPrintHeader", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_RightPrintHeader(out); }); }, "property RightPrintHeader"},
      {33, "RightPrintHeader", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_RightPrintHeader(a[0].v.bstrVal); }, "property RightPrintHeader"},
      {34, "LeftPrintHeader", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_LeftPrintHeader(out); }); }, "property LeftPrintHeader"},
      {34, "LeftPrintHeader", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_LeftPrintHeader(a[0].v.bstrVal); }, "property LeftPrintHeader"},
      {35, "HTML", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_HTML(out); }); }, "property HTML"},
      {35, "HTML", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_HTML(a[0].v.bstrVal); }, "property HTML"},
      {36, "PhoneticText", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PhoneticText(out); }); }, "property PhoneticText"},
      {36, "PhoneticText", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_PhoneticText(a[0].v.bstrVal); }, "property PhoneticText"},
      {37, "TextColor", DISPATCH_PROPERTYGET, {}, VT_UI4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<OLE_COLOR>(r, [&](auto* out) { return c->get_TextColor(out); }); }, "property TextColor"},
      {37, "TextColor", DISPATCH_PROPERTYPUT, {VT_UI4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_TextColor(a[0].v.ulVal); }, "property TextColor"},
      {38, "Keyboards", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_Keyboards(out); }); }, "property Keyboards"},
      {39, "Numeric", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Numeric(out); }); }, "property Numeric"},
      {39, "Numeric", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Numeric(a[0].v.lVal); }, "property Numeric"},
      {40, "MaxLength", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_MaxLength(out); }); }, "property MaxLength"},
      {40, "MaxLength", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_MaxLength(a[0].v.lVal); }, "property MaxLength"},
      {41, "Unicode", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_Unicode(out); }); }, "property Unicode"},
      {41, "Unicode", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Unicode(a[0].v.bstrVal); }, "property Unicode"},
      {42, "Enabled", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Enabled(out); }); }, "property Enabled"},
      {42, "Enabled", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Enabled(a[0].v.lVal); }, "property Enabled"},
      {43, "Locked", DISPATCH_PROPERTYGET, {}, VT_I4, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<long>(r, [&](auto* out) { return c->get_Locked(out); }); }, "property Locked"},
      {43, "Locked", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Locked(a[0].v.lVal); }, "property Locked"},
      {44, "RTF", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_RTF(out); }); }, "property RTF"},
      {44, "RTF", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_RTF(a[0].v.bstrVal); }, "property RTF"},
      {45, "ScrollBars", DISPATCH_PROPERTYGET, {}, VT_I2, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<short>(r, [&](auto* out) { return c->get_ScrollBars(out); }); }, "property ScrollBars"},
      {45, "ScrollBars", DISPATCH_PROPERTYPUT, {VT_I2}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_ScrollBars(a[0].v.iVal); }, "property ScrollBars"},
      {46, "Appearance", DISPATCH_PROPERTYGET, {}, VT_I2, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<short>(r, [&](auto* out) { return c->get_Appearance(out); }); }, "property Appearance"},
      {46, "Appearance", DISPATCH_PROPERTYPUT, {VT_I2}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_Appearance(a[0].v.iVal); }, "property Appearance"},
      {47, "PCISCII", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PCISCII(out); }); }, "property PCISCII"},
      {47, "PCISCII", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_PCISCII(a[0].v.bstrVal); }, "property PCISCII"},
      {48, "SevenBitISCII", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_SevenBitISCII(out); }); }, "property SevenBitISCII"},
      {48, "SevenBitISCII", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY, [](void* s, Args& a, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->put_SevenBitISCII(a[0].v.bstrVal); }, "property SevenBitISCII"},
      {49, "PrintText", DISPATCH_METHOD, {}, VT_EMPTY, [](void* s, Args&, Variant*) { auto* c = static_cast<ISorventCtl2*>(s); return c->PrintText(); }, "method PrintText"},
      {50, "PlainSevenBitIscii", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PlainSevenBitIscii(out); }); }, "property PlainSevenBitISCII"},
      {51, "PlainISCII", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PlainISCII(out); }); }, "property PlainISCII"},
      {52, "PlainPCISCII", DISPATCH_PROPERTYGET, {}, VT_BSTR, [](void* s, Args& a, Variant* r) { auto* c = static_cast<ISorventCtl2*>(s); return Result<BSTR>(r, [&](auto* out) { return c->get_PlainPCISCII(out); }); }, "property PlainPCISCII"},
  }};
  // The table is built on the first call and then shared by every object, which works because the
  // lambdas capture nothing and get their object as an argument. The calls are virtual, so a put
  // made by a script follows the same path as one made through the interface. Setting BGColor, for
  // example, finds the put row of dispid 12, passes a[0].v.ulVal to put_BGColor, and ends in
  // Changed(12, ...). The rows for HTML and RTF reach puts that go directly to the view without
  // Changed, and a put of Unicode, row 41, is announced as dispid 0.
  return table;
}

// The events run the other way from the members above: the control is the caller and the
// container's sinks do the work. The rows therefore only describe each event. Their numbers are a
// separate set from the interface's dispids: 1 is OnClick here and Static in InterfaceShape.
const DispatchTable& CSorventCtl2::EventShape() {
  // The call in each row is null, so this table must not be given to code that carries out calls
  // through its rows. Sinks of a dispinterface are reached by number through IDispatch::Invoke, so
  // the dispids and the argument order are a contract with containers already built against them:
  // add new events under new numbers and leave these as they are. OnClick alone has arguments, two
  // longs; the others are declared without any.
  static const DispatchTable table{DIID__ISorventCtl2Events, "_ISorventCtl2Events", {
      {1, "OnClick", DISPATCH_METHOD, {VT_I4, VT_I4}, VT_EMPTY, nullptr, "method OnClick"},
      {2, "OnError", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method OnError"},
      {3, "LanguageChanged", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method LanguageChanged"},
      {4, "ReceivedFocus", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method ReceivedFocus"},
      {5, "OnChar", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method OnChar"},
      {6, "OnSetPersistFilename", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method OnSetPersistFilename"},
      {7, "OnEnter", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method OnEnter"},
      {8, "OnLostFocus", DISPATCH_METHOD, {}, VT_EMPTY, nullptr, "method OnLostFocus"},
  }};
  // Built once and kept until the module goes, so Description can hand out its address.
  return table;
}

// What the control persists, in the order of the stream, each through its own
// get and put.
const platform::com::PropertyMap& CSorventCtl2::Persisted() {
  // The order is part of the saved format, because a stream holds values by position: a row put in
  // before EngFontSize would make older streams give their font size to the wrong property. Each
  // dispid and type must match a property in InterfaceShape that has both a get and a put row;
  // ScrollBars, for instance, is 45 and VT_I2 in both. InsertText could not be listed, having no
  // get, nor could Keyboards, having no put. Properties left out, such as SwitchKey, Language and
  // HTML, are not kept by this map.
  static const platform::com::PropertyMap map = {
      {"Text", 0, VT_BSTR},
      {"EngFontSize", 5, VT_I4},
      {"ILanguage", 6, VT_I4},
      {"ILFontSize", 9, VT_I4},
      {"MaxLength", 40, VT_I4},
      {"Static", 1, VT_I4},
      {"SingleLine", 11, VT_I4},
      {"Border", 17, VT_I4},
      {"Numeric", 39, VT_I4},
      {"Enabled", 42, VT_I4},
      {"ScrollBars", 45, VT_I2},
      {"ILFont", 7, VT_BSTR},
      {"ILKeyboard", 23, VT_BSTR},
      {"BGColor", 12, VT_UI4},
      {"TextColor", 37, VT_UI4},
      {"DefLanguage", 16, VT_I4},
      {"PersistFilename", 30, VT_BSTR},
      {"EngFont", 8, VT_BSTR},
      {"Locked", 43, VT_I4},
  };
  // The same map serves every object. It holds names, numbers and types but no values; those stay
  // in the object and are reached through the dispids.
  return map;
}

// Gathers the class's identity, tables and status bits into one value. It needs no instance, so
// the class can be described before any control exists. The first call also builds whichever of
// the three tables has not been built yet.
platform::com::ControlDescription CSorventCtl2::Description() {
  // A field not assigned below keeps whatever ControlDescription itself starts it with, so a field
  // added to that type needs a look here too.
  platform::com::ControlDescription d;
  // Containers create the control by this id and saved documents refer to it, so changing it would
  // cut existing documents off from the control.
  d.clsid = CLSID_SorventCtl2;
  d.name = "SorventCtl2";
  // An address can be kept here because InterfaceShape returns a reference to a static table. The
  // description does not own it, and copies of the description point to the same table.
  d.interface = &InterfaceShape();
  // Both pointers lead to a DispatchTable, so the compiler would not notice them being exchanged.
  // Calls would then be looked up in the event rows, where there is no function to run.
  d.events = &EventShape();
  // The dispids in this map are to be read against the interface table set above, not the event
  // table, whose numbers overlap with them.
  d.properties = Persisted();
  // The control's own property page comes first, then the colour page that the system supplies.
  // The colour properties are BGColor and TextColor.
  d.pages = {CLSID_SorventPropPage, CLSID_StockColorPage};
  // This is the value for the class as a whole, where no object exists to ask whether it is
  // read-only, so the editable form is used: 0x1 + 0x10 + 0x80 + 0x100 + 0x20000 = 0x20191. The
  // read-only form adds 0x2000 and 0x4000, giving 0x26191. A live object has CurrentMiscStatus for
  // its own answer.
  d.miscStatus = kMiscStatus;
  // Returned by value, so each caller has its own description to keep or alter. The tables behind
  // the two pointers are still shared and outlast it.
  return d;
}
