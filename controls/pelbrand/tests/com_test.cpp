// The controls as COM objects of pelbrand.so: registration, creation by
// class id and ProgID, persistence with each control's properties in their
// set order, dispatch with the list box's error, property notices, and a
// check box hosted in a dialog and clicked by the user.
#include "check.h"
#include "com_fixture.h"
#include "control_fixture.h"
#include "il_list_box.h"
#include "lsan_suppressions.h"
#include "platform/dialog.h"

namespace pelbrandtest {
namespace {

// These tests reach the controls and their property pages through the COM runtime, as an outside
// client would. The class tables drive the registry and creation checks, and the later tests make
// a fresh, initialised control and work it through its interfaces. Property values travel out
// through a save and back through a load, while errors, property notices and events come back
// through dispatch and connected sinks. A sink must be connected before the calls it is to record,
// and is disconnected before it goes out of scope. The last test puts a check box in a dialog and
// follows real clicks through to its events.
struct Class {
  CLSID clsid;
  const char* progId;
  const char* description;
  const char* bitmap;
  const char* misc;
};
const Class kControls[] = {{CLSID_Check, "Pelbrand.Check", "Check Class", "101", "135569"},
                           {CLSID_ILButton, "Pelbrand.ILButton", "ILButton Class", "500", "135569"},
                           {CLSID_ILListBox, "Pelbrand.ILListBox", "ILListBox Class", "116", "131473"}};
// Property pages have no toolbox bitmap, and the null there makes the registration test skip the
// bitmap, MiscStatus and Version keys for them.
const Class kPages[] = {{CLSID_CheckProp, "Pelbrand.CheckProp", "CheckProp Class", nullptr, nullptr},
                        {CLSID_ListProp, "Pelbrand.ListProp", "ListProp Class", nullptr, nullptr},
                        {CLSID_ILButtonPropPage, "Pelbrand.ILButtonPropPage", "ILButtonPropPage Class", nullptr,
                         nullptr}};

using PelbrandCom = ComTest;

TEST_F(PelbrandCom, RegisteredAndMadeByClassIdAndProgId) {
  // Both tables must have the same number of entries: the list holds pointers to whole arrays, so
  // tables of different lengths would have different types and would not compile.
  for (const auto* set : {&kControls, &kPages})
    for (const Class& c : *set) {
      const std::string key = "CLSID\\" + GuidText(c.clsid);
      EXPECT_EQ(RegText(key), c.description);
      // ProgID holds the versioned name, such as Pelbrand.Check.1, and the key after it the bare
      // one, Pelbrand.Check.
      EXPECT_EQ(RegText(key + "\\ProgID"), std::string(c.progId) + ".1");
      EXPECT_EQ(RegText(key + "\\VersionIndependentProgID"), c.progId);
      EXPECT_EQ(RegText(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
      if (c.bitmap) {
        // The expected path is taken from the class's own InprocServer32 entry, so the check holds
        // wherever the server is staged.
        EXPECT_EQ(RegText(key + "\\ToolboxBitmap32"), RegText(key + "\\InprocServer32") + ", " + c.bitmap);
        EXPECT_EQ(RegText(key + "\\MiscStatus\\1"), c.misc);
        EXPECT_EQ(RegText(key + "\\Version"), "1.0");
      }
      CLSID found{};
      EXPECT_EQ(CLSIDFromProgID(Wide(c.progId).c_str(), &found), S_OK) << c.progId;
      EXPECT_EQ(found, c.clsid);
      Ref<IUnknown> object;
      // Creation uses the id looked up from the ProgID, not the one in the table, so the whole way
      // from name to object is tried.
      EXPECT_EQ(CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out()), S_OK);
    }
}

// The names a property bag holds, in the order they were written.
std::vector<std::string> BagNames(IUnknown* control) {
  Ref<IPersistPropertyBag> persist;
  control->QueryInterface(IID_IPersistPropertyBag, persist.out());
  Ref<IPropertyBag> bag;
  bag.p = NewPropertyBag();
  // The last TRUE asks for all properties, so those still at their defaults are written and listed
  // too.
  EXPECT_EQ(persist->Save(bag.p, TRUE, TRUE), S_OK);
  std::vector<std::string> names;
  const std::string text = PropertyBagText(bag.p);
  for (size_t at = 0; at < text.size();) {
    // The last line may lack a line break. The search then gives npos, substr cuts the oversized
    // length to what is left, and the position moves to the end of the text to stop the loop.
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    names.push_back(line.substr(0, line.find('=')));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return names;
}

TEST_F(PelbrandCom, PropertyBagNamesInOrder) {
  const struct {
    CLSID clsid;
    std::vector<std::string> names;
  } cases[] = {
      {CLSID_Check, {"_cx", "_cy", "Caption", "Enabled", "Appearance", "Tristate", "Check", "FontName", "Fontsize",
                     "LangID"}},
      {CLSID_ILButton, {"_cx", "_cy", "Caption", "Appearance", "BackColor", "Enabled", "ForeColor", "FontName",
                        "Fontsize", "LangID"}},
      {CLSID_ILListBox, {"_cx", "_cy", "Appearance", "Text", "Enabled", "VScroll", "HScroll", "BorderVisible", "Sort",
                         "ColumnsVisible", "NoIntHeight", "FontName", "Fontsize", "LangID", "SelectStyle"}},
  };
  for (const auto& c : cases) {
    Ref<IUnknown> control;
    control.p = New<IUnknown>(c.clsid, IID_IUnknown);
    // Comparing whole vectors makes a missing, added or moved property fail, not just a wrong
    // name.
    EXPECT_EQ(BagNames(control.p), c.names) << GuidText(c.clsid);
  }
}

TEST_F(PelbrandCom, SavedPropertiesLoadBackEqual) {
  Ref<ICheck> check;
  check.p = New<ICheck>(CLSID_Check, IID_ICheck);
  Bstr caption(Iscii("कमल")), font("Arial");
  check->put_Caption(caption);
  check->put_FontName(font);
  check->put_Fontsize(21);
  check->put_Check(2);
  check->put_Tristate(1);
  check->put_Appearance(0);
  check->put_Enabled(0);
  // Each pass loads into a new copy, so values from the stream pass cannot hide a property that
  // the bag pass fails to load.
  for (bool stream : {true, false}) {
    Ref<ICheck> copy;
    copy.p = New<ICheck>(CLSID_Check, IID_ICheck);
    if (stream) {
      Ref<IPersistStreamInit> from, to;
      check->QueryInterface(IID_IPersistStreamInit, from.out());
      copy->QueryInterface(IID_IPersistStreamInit, to.out());
      Ref<IStream> s;
      ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s.p), S_OK);
      ASSERT_EQ(from->Save(s.p, TRUE), S_OK);
      // Saving leaves the stream's position after the data, so it must go back to the start or
      // Load would find nothing to read.
      s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
      ASSERT_EQ(to->Load(s.p), S_OK);
    } else {
      Ref<IPersistPropertyBag> from, to;
      check->QueryInterface(IID_IPersistPropertyBag, from.out());
      copy->QueryInterface(IID_IPersistPropertyBag, to.out());
      Ref<IPropertyBag> bag;
      bag.p = NewPropertyBag();
      ASSERT_EQ(from->Save(bag.p, TRUE, TRUE), S_OK);
      ASSERT_EQ(to->Load(bag.p, nullptr), S_OK);
    }
    BSTR out = nullptr;
    copy->get_Caption(&out);
    EXPECT_EQ(Text(out), Iscii("कमल")) << stream;
    // Text frees the string it is given, so the same variable can take the next one without a
    // leak.
    copy->get_FontName(&out);
    EXPECT_EQ(Text(out), "Arial");
    SHORT s = 0;
    copy->get_Fontsize(&s);
    EXPECT_EQ(s, 21);
    copy->get_Check(&s);
    EXPECT_EQ(s, 2);
    copy->get_Appearance(&s);
    EXPECT_EQ(s, 0);
    // Starts at 1 so that a getter that writes nothing fails the check below.
    BOOL enabled = 1;
    copy->get_Enabled(&enabled);
    EXPECT_FALSE(enabled);
  }
}

TEST_F(PelbrandCom, ListIndexErrorThroughDispatch) {
  Ref<IDispatch> list;
  list.p = New<IDispatch>(CLSID_ILListBox, IID_IDispatch);
  // The names of the type information give the members' ids.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"List")};
  DISPID id = 0;
  ASSERT_EQ(list->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, listid::kList);
  // The new list has no items, so even index 0 has no item behind it.
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I4;
  index.lVal = 0;
  DISPPARAMS params{&index, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO error{};
  // DISP_E_EXCEPTION only says that the details are in the EXCEPINFO; the control's own error code
  // is in scode.
  EXPECT_EQ(list->Invoke(listid::kList, GUID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, &error, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, static_cast<SCODE>(0x800A017D));
  EXPECT_EQ(Text(error.bstrDescription), kItemIndexErrorText);
  EXPECT_EQ(Text(error.bstrSource), "Pelbrand.ILListBox.1");
  // The caller owns the strings in EXCEPINFO. Text has already freed the description and source,
  // which leaves the help file.
  SysFreeString(error.bstrHelpFile);
  Ref<ISupportErrorInfo> support;
  list->QueryInterface(IID_ISupportErrorInfo, support.out());
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IILListBox), S_OK);
}

TEST_F(PelbrandCom, PutsAnnounceTheirDispidsAndStockPutsAskFirst) {
  Ref<IILButton> button;
  button.p = New<IILButton>(CLSID_ILButton, IID_IILButton);
  Ref<IConnectionPointContainer> container;
  button->QueryInterface(IID_IConnectionPointContainer, container.out());
  Ref<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &point.p), S_OK);
  NotifySink sink;
  DWORD cookie = 0;
  point->Advise(&sink, &cookie);
  Ref<IPersistStreamInit> persist;
  button->QueryInterface(IID_IPersistStreamInit, persist.out());
  Bstr caption("x");
  button->put_Caption(caption);
  button->put_LanguageID(1);
  button->put_Fontsize(12);
  // The ids come in the order of the puts. Caption uses the stock id -518, yet like the other two
  // it is announced without asking first.
  EXPECT_EQ(sink.changed, (std::vector<DISPID>{-518, 5, 8}));
  EXPECT_TRUE(sink.asked.empty());
  EXPECT_EQ(persist->IsDirty(), S_OK);
  sink.refuse = true;
  // S_FALSE is a success code, so a caller testing only for failure would miss the refusal; the
  // colour read back shows that the old one stayed.
  EXPECT_EQ(button->put_BackColor(0x808080), S_FALSE);
  OLE_COLOR back = 0;
  button->get_BackColor(&back);
  EXPECT_EQ(back, 0xFFFFFFu);
  EXPECT_EQ(sink.asked, std::vector<DISPID>{-501});
  // The sink is a local that is destroyed before the connection point's reference, so it must be
  // disconnected first.
  point->Unadvise(cookie);
}

// A form of the platform hosting a check box from its template, as a
// container shows one.
INT_PTR FormProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(PelbrandCom, HostedCheckBoxDrawsItsCaptionConvertedAndCyclesOnClicks) {
  DialogTemplate form;
  form.style |= WS_VISIBLE;
  form.caption = "Form";
  form.cx = 200;
  form.cy = 80;
  // The class id stands where a window class name would, and the last string gives the starting
  // properties as name=value lines.
  form.items = {{GuidText(CLSID_Check), "", 100, WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 150, 20,
                 "Caption=" + Iscii("कमल") + "\nLangID=1\n"}};
  HWND dialog = CreateDialogIndirectParamA(nullptr, &form, nullptr, FormProc, 0);
  ASSERT_NE(dialog, nullptr);
  Ref<IUnknown> control;
  ASSERT_EQ(AtlAxGetControl(GetDlgItem(dialog, 100), &control.p), S_OK);
  Ref<ICheck> check;
  control->QueryInterface(IID_ICheck, check.out());
  Ref<IOleInPlaceObject> inPlace;
  control->QueryInterface(IID_IOleInPlaceObject, inPlace.out());
  HWND window = nullptr;
  inPlace->GetWindow(&window);
  ASSERT_NE(window, nullptr);
  // The control's own window only wraps the real check box, which is its first child; text, font
  // and clicks belong to that child.
  HWND button = GetWindow(window, GW_CHILD);
  EXPECT_EQ(WindowText(button), Display("कमल"));
  EXPECT_STRCASEEQ(FontOf(button).lfFaceName, "HINtarv0");

  // The events' sink reads the state when the press is announced.
  Sink sink(DIID__ICheckEvents);
  std::vector<SHORT> seen;
  sink.onCall = [&](DISPID) {
    SHORT state = -1;
    check->get_Check(&state);
    seen.push_back(state);
  };
  Ref<IConnectionPointContainer> container;
  control->QueryInterface(IID_IConnectionPointContainer, container.out());
  Ref<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID__ICheckEvents, &point.p), S_OK);
  DWORD cookie = 0;
  point->Advise(&sink, &cookie);
  std::vector<SHORT> after;
  for (int i = 0; i < 3; ++i) {
    // The clicks land 12 pixels apart, at x = 4, 16 and 28, so that no two make a double click.
    platform::wnd::Click(button, 4 + 12 * i, 6);
    platform::wnd::PumpMessages();
    SHORT state = -1;
    check->get_Check(&state);
    after.push_back(state);
  }
  EXPECT_EQ(after, (std::vector<SHORT>{1, 2, 0}));
  // The event comes before the box changes, so each value seen is one step behind: the first click
  // reports 0 and leaves 1.
  EXPECT_EQ(seen, (std::vector<SHORT>{0, 1, 2}));
  ASSERT_FALSE(sink.log.empty());
  EXPECT_EQ(sink.log.front(), "1(4,6)");
  point->Unadvise(cookie);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace pelbrandtest
