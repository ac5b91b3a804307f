// kandrel.so as an in-process COM server: its registration, the two controls
// made by class id and hosted by ProgID, their dispatch interfaces, events,
// property-change notices, persistence and drawing while not started.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "bytes.h"
#include "com_client.h"
#include "kandrel/kandrel_com.h"
#include "kandrel_fixture.h"
#include "platform/com/control.h"

namespace {

using namespace platform::com;

// The directory comes from a macro that the build has to define as a string literal.
const std::string kServer = std::string(VORPEL_STAGE_DIR) + "/suite/kandrel.so";

using testsupport::Ref;
using testsupport::RegText;

// Events written down as "event dispid".
class Sink final : public testsupport::StackDispatch {
 public:
  // The log is borrowed, and several sinks can share it, so its entries show the order of calls
  // across them.
  Sink(const IID& events, std::vector<std::string>* log) : StackDispatch(events), log_(log) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    log_->push_back("event " + std::to_string(id));
    return S_OK;
  }

 private:
  std::vector<std::string>* log_;
};

// Records property changes in the same log. The fixture holds it as a member, so the reference
// counts are constants and Release never deletes.
class Notices final : public IPropertyNotifySink {
 public:
  explicit Notices(std::vector<std::string>* log) : log_(log) {}
  // One pointer serves both interfaces, as IPropertyNotifySink derives from IUnknown. No AddRef is
  // needed because counting has no effect here.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IPropertyNotifySink ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT OnChanged(DISPID id) override { return log_->push_back("changed " + std::to_string(id)), S_OK; }
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }

 private:
  std::vector<std::string>* log_;
};

HRESULT CallServer(const char* name) { return testsupport::CallServerAt(kServer, name); }

// Registers the server anew for each test, hosts controls in windows and collects what they report
// in log_.
class KandrelServer : public kandreltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // S_OK, not merely success: S_FALSE would mean that COM was already initialised on this
    // thread, for example by a test that did not balance its calls.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    // The hosts go first, so that their controls are released while COM is still running. The Ref
    // objects in a test body are already gone by then.
    for (HWND host : hosts_) DestroyWindow(host);
    CoUninitialize();
    WindowTest::TearDown();
  }
  // A control hosted by its ProgID in the frame, with initial properties.
  IDispatch* Host(const char* progId, const RECT& r, const std::string& properties = "") {
    // The window is given the address of this string. A list keeps that address valid when a later
    // host adds its own, which a vector would not.
    initial_.push_back(properties);
    HWND host = CreateWindowExA(0, "AtlAxWin", progId, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, frame_, nullptr, nullptr,
                                properties.empty() ? nullptr : &initial_.back());
    hosts_.push_back(host);
    platform::wnd::PumpMessages();
    Ref<IUnknown> control;
    // Null tells the test that no control was made, for instance because the ProgID is unknown.
    if (AtlAxGetControl(host, &control.p) != S_OK) return nullptr;
    IDispatch* d = nullptr;
    // This adds a reference that the caller owns; the tests put the result into a Ref, which
    // releases it.
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    return d;
  }
  static HWND WindowOf(IUnknown* control) {
    Ref<IOleInPlaceObject> o;
    HWND h = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleInPlaceObject, o.out()))) o->GetWindow(&h);
    return h;
  }
  // Returns void because the ASSERT macros require it. A failed assertion leaves only this helper,
  // and the calling test goes on.
  static void Connect(IUnknown* control, const IID& iid, IUnknown* sink) {
    Ref<IConnectionPointContainer> c;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, c.out()), S_OK);
    Ref<IConnectionPoint> point;
    ASSERT_EQ(c->FindConnectionPoint(iid, &point.p), S_OK);
    // The cookie is dropped and Unadvise is never called, so the connection lasts as long as the
    // control; the sink has to live at least that long.
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  }
  static std::string SavedProperties(IUnknown* control) {
    Ref<IPersistPropertyBag> persist;
    if (control->QueryInterface(IID_IPersistPropertyBag, persist.out()) != S_OK) return "<no persistence>";
    Ref<IPropertyBag> bag;
    bag.p = NewPropertyBag();
    // The second TRUE asks for all properties, so values still at their defaults appear in the
    // text as well.
    persist->Save(bag.p, TRUE, TRUE);
    return PropertyBagText(bag.p);
  }
  static std::string Text(IDispatch* d, DISPID id) {
    Variant v;
    GetProperty(d, id, &v);
    return Narrow(v.AsString());
  }

  std::vector<HWND> hosts_;
  // The hosts' initial properties, alive while the hosts are made.
  std::list<std::string> initial_;
  // What the controls tell their sinks; the sinks outlive the controls.
  std::vector<std::string> log_;
  Sink mapSink_{DIID__IKeyboardMapEvents, &log_};
  Sink comboSink_{DIID__IKeyComboEvents, &log_};
  Notices notices_{&log_};
};

TEST_F(KandrelServer, Registration) {
  const std::string map = "CLSID\\" + GuidText(CLSID_KeyboardMap), combo = "CLSID\\" + GuidText(CLSID_KeyCombo);
  EXPECT_EQ(GuidText(CLSID_KeyboardMap), "{1AC30D29-009C-11D5-9CCA-00902761BD36}");
  EXPECT_EQ(RegText(map), "KeyboardMap Class");
  EXPECT_EQ(RegText(map + "\\ProgID"), "Kandrel.KeyboardMap.1");
  EXPECT_EQ(RegText(map + "\\VersionIndependentProgID"), "Kandrel.KeyboardMap");
  EXPECT_EQ(RegText(map + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(RegText(map + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(RegText(map + "\\TypeLib"), "{18EE7DD0-DAEF-11D4-9C20-00902761BD36}");
  EXPECT_EQ(RegText(map + "\\Version"), "1.0");
  // Only the resource number after the comma is compared, as the path before it depends on where
  // the module lies.
  EXPECT_NE(RegText(map + "\\ToolboxBitmap32").find(", 105"), std::string::npos);
  EXPECT_EQ(RegText("Kandrel.KeyboardMap\\CurVer"), "Kandrel.KeyboardMap.1");
  // Only the presence of the key counts, since its value may be empty.
  EXPECT_NE(RegText("Kandrel.KeyboardMap.1\\Insertable"), "<missing>");
  EXPECT_EQ(RegText(combo), "KeyCombo Class");
  EXPECT_EQ(RegText(combo + "\\ProgID"), "Kandrel.KeyCombo.1");
  EXPECT_EQ(RegText("Kandrel.KeyCombo\\CurVer"), "Kandrel.KeyCombo.1");
  EXPECT_NE(RegText(combo + "\\ToolboxBitmap32").find(", 107"), std::string::npos);
  for (const std::string& key : {map, combo})
    for (const char* sub : {"\\Control", "\\Insertable", "\\Programmable"}) EXPECT_NE(RegText(key + sub), "<missing>");

  // Taking the server out of the registry here does not disturb other tests, because SetUp
  // registers it again.
  ASSERT_EQ(CallServer("DllUnregisterServer"), S_OK);
  EXPECT_EQ(RegText(map), "<missing>");
  EXPECT_EQ(RegText("Kandrel.KeyboardMap.1\\Insertable"), "<missing>");
}

TEST_F(KandrelServer, MadeByClassIdWithTheirExtentAndStatus) {
  for (const CLSID& clsid : {CLSID_KeyboardMap, CLSID_KeyCombo}) {
    Ref<IOleObject> o;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, o.out()), S_OK);
    DWORD status = 0;
    o->GetMiscStatus(DVASPECT_CONTENT, &status);
    // The same number that Registration finds under MiscStatus\1, so the object and the registry
    // must be changed together.
    EXPECT_EQ(status, 131473u);
    SIZE extent{};
    o->GetExtent(DVASPECT_CONTENT, &extent);
    // Extents are in hundredths of a millimetre, 2540 to the inch, so 5080 is two inches.
    EXPECT_EQ(extent.cx, 5080);
    EXPECT_EQ(extent.cy, 5080);
    Ref<IProvideClassInfo2> info;
    ASSERT_EQ(o->QueryInterface(IID_IProvideClassInfo2, info.out()), S_OK);
    GUID events{};
    info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events);
    // Each class has to name its own event interface, which is how a container learns what to
    // connect to.
    EXPECT_EQ(events, clsid == CLSID_KeyboardMap ? DIID__IKeyboardMapEvents : DIID__IKeyComboEvents);
    // Not in place: the container draws the frame and the control's name.
    platform::Pixels p;
    ASSERT_EQ(testsupport::DrawnByContainer(o.p, RECTL{0, 0, 120, 40}, &p), S_OK);
    // The rectangle is 120 wide with an exclusive right edge, so columns 0 and 119 are the two
    // sides of the frame.
    EXPECT_EQ(p.At(0, 20), kandreltest::Argb(RGB(0, 0, 0))) << "the frame";
    EXPECT_EQ(p.At(119, 20), kandreltest::Argb(RGB(0, 0, 0)));
    // The area starts 2 pixels in, which keeps the frame out of the count. A low threshold is used
    // because the exact number depends on the font.
    EXPECT_GT(kandreltest::Count(p, RECT{2, 2, 80, 16}, RGB(0, 0, 0)), 10) << "the name";
  }
  // Has to follow the loop: each round's Ref objects are released at its end, and a live object
  // would give S_FALSE.
  EXPECT_EQ(CallServer("DllCanUnloadNow"), S_OK) << "no object lives";
}

TEST_F(KandrelServer, TheKeyboardMapHosted) {
  Ref<IDispatch> map;
  map.p = Host("Kandrel.KeyboardMap", RECT{10, 10, 510, 310}, "ILFontSize=20\nTipBgcolor=65280\n");
  ASSERT_NE(map.p, nullptr);
  Variant v;
  GetProperty(map.p, 8, &v);
  EXPECT_EQ(v.AsLong(), 1) << "IsOK";
  GetProperty(map.p, 2, &v);
  EXPECT_EQ(v.AsLong(), 20) << "from the initial properties";
  // Connected after the control is made, so setting the initial properties leaves nothing in the
  // log.
  Connect(map.p, DIID__IKeyboardMapEvents, &mapSink_);
  Connect(map.p, IID_IPropertyNotifySink, &notices_);

  // The value is refused quietly: the call succeeds and a change notice is sent, yet ILanguage is
  // still 1 in the saved text below.
  EXPECT_EQ(PutProperty(map.p, 5, Variant::Short(14)), S_OK) << "an ignored language";
  // Stored as 1 + 2 * 256 + 3 * 65536 = 197121, the OddRowColor expected below.
  EXPECT_EQ(PutProperty(map.p, 12, Variant::UInt(RGB(1, 2, 3))), S_OK);
  EXPECT_EQ(testsupport::Hex(Text(map.p, 7)), "A4") << "before a click: the top-left letter";
  platform::wnd::Click(WindowOf(map.p), 40, 10);  // the second vowel
  platform::wnd::PumpMessages();
  EXPECT_EQ(testsupport::Hex(Text(map.p, 7)), "A5");
  // The whole log is compared, so an extra notice or a different order fails as well. The click
  // adds one event and no property change.
  EXPECT_EQ(log_, (std::vector<std::string>{"changed 5", "changed 12", "event 1"}));

  // The extent follows from the 500 by 300 pixel host at 96 dots per inch: 500 * 2540 / 96 is
  // 13229 and 300 * 2540 / 96 rounds to 7938.
  EXPECT_EQ(SavedProperties(map.p),
            "_cx=13229\n_cy=7938\nILFont=\nILFontSize=20\nEngFont=\nEngFontSize=10\nILanguage=1\nILKeyboard=\n"
            "ILFontFilename=\nTipBgcolor=65280\nTipTextColor=0\nOddRowColor=197121\nEvenRowColor=16777215\n"
            "TextColor=0\nWindowColor=16777215\n");
}

TEST_F(KandrelServer, TheKeyComboHosted) {
  Ref<IDispatch> combo;
  // The language is given in lower case on purpose: the control has to find it and report its own
  // spelling, "Hindi", here and when saving.
  combo.p = Host("Kandrel.KeyCombo", RECT{10, 320, 310, 400}, "FontSize=18\nLanguage=hindi\n");
  ASSERT_NE(combo.p, nullptr);
  EXPECT_EQ(Text(combo.p, 5), "Hindi") << "the name of the language taken";
  Connect(combo.p, DIID__IKeyComboEvents, &comboSink_);
  // नमस्ते: the strip goes to ते; a click at its left edge takes that entry.
  EXPECT_EQ(Call(combo.p, 2, DISPATCH_METHOD, {Variant::Text("\xC6\xCC\xD7\xE8\xC2\xE1")}, nullptr), S_OK);
  platform::wnd::Click(WindowOf(combo.p), 4, 10);
  platform::wnd::PumpMessages();
  EXPECT_EQ(log_, (std::vector<std::string>{"event 1"}));
  // The entry taken is the last two of the six bytes passed in above.
  EXPECT_EQ(testsupport::Hex(Text(combo.p, 6)), "C2 E1");
  // The 300 by 80 pixel host gives 7938 and 80 * 2540 / 96, rounded to 2117.
  EXPECT_EQ(SavedProperties(combo.p),
            "_cx=7938\n_cy=2117\nFont=\nFontSize=18\nLanguage=Hindi\nKeyComboBGColor=14144432\nKeyComboTextColor=0\n")
      << "EngFontSize is not saved";
}

}  // namespace
