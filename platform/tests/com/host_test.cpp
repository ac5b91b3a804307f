// Swatch hosted in dialogs of the platform's windows: in-place activation,
// the template's initial properties, keys, ambient properties, drawing, and
// its property pages in the property frame. Headless on the virtual clock,
// with keys sent through the input queue as the real window sends them.
#include <gtest/gtest.h>

#include "com_fixture.h"
#include "lsan_suppressions.h"
#include "platform/dialog.h"
#include "platform/stdctl.h"
#include "wnd_fixture.h"

namespace {

using namespace comtest;
namespace wnd = platform::wnd;

DialogTemplate HostForm() {
  DialogTemplate t;
  t.caption = "Host";
  t.cx = 200;
  t.cy = 100;
  t.items = {
      {"EDIT", "", 101, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 8, 8, 80, 14, ""},
      {GuidText(CLSID_Swatch), "", 102, WS_VISIBLE | WS_TABSTOP, 0, 8, 28, 120, 40, "Caption=Hosted\nBackColor=255\n"},
      {"BUTTON", "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 140, 80, 50, 14, ""},
  };
  return t;
}

struct Hosted {
  Ref<ISwatch> swatch;
  HWND controlWindow = nullptr;
  std::string edit;
  std::u16string caption;
  LONG count = 0;
  std::vector<std::string> events;
  Sink* sink = nullptr;
  DWORD cookie = 0;
  Ref<IConnectionPoint> point;
};

HWND WindowOf(IUnknown* control) {
  Ref<IOleInPlaceObject> o;
  HWND h = nullptr;
  if (SUCCEEDED(control->QueryInterface(IID_IOleInPlaceObject, o.out()))) o->GetWindow(&h);
  return h;
}

INT_PTR HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* r = reinterpret_cast<Hosted*>(GetWindowLongPtrA(h, DWLP_USER));
  if (m == WM_INITDIALOG) {
    SetWindowLongPtrA(h, DWLP_USER, l);
    r = reinterpret_cast<Hosted*>(l);
    Ref<IUnknown> u;
    if (AtlAxGetControl(GetDlgItem(h, 102), &u.p) != S_OK) return TRUE;
    u->QueryInterface(IID_ISwatch, r->swatch.out());
    r->controlWindow = WindowOf(u.p);
    Ref<IConnectionPointContainer> c;
    u->QueryInterface(IID_IConnectionPointContainer, c.out());
    c->FindConnectionPoint(DIID_SwatchEvents, &r->point.p);
    if (r->sink) r->point->Advise(r->sink, &r->cookie);
    return TRUE;
  }
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    char text[64];
    GetDlgItemTextA(h, 101, text, sizeof text);
    r->edit = text;
    Variant v;
    GetProperty(r->swatch.p, kCaption, &v);
    r->caption = v.AsString();
    GetProperty(r->swatch.p, kCount, &v);
    r->count = v.AsLong();
    if (r->cookie) r->point->Unadvise(r->cookie);
    EndDialog(h, LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

using Hosting = ComTest;

TEST_F(Hosting, TheTemplatesControlIsActiveInPlaceWithItsProperties) {
  Hosted r;
  DialogTemplate t = HostForm();
  HWND d = CreateDialogIndirectParamA(nullptr, &t, nullptr, HostProc, reinterpret_cast<LPARAM>(&r));
  ASSERT_NE(d, nullptr);
  ASSERT_NE(r.swatch.p, nullptr);
  HWND host = GetDlgItem(d, 102);
  ASSERT_NE(r.controlWindow, nullptr);
  EXPECT_EQ(GetParent(r.controlWindow), host);
  RECT hostRect, controlRect;
  GetClientRect(host, &hostRect);
  GetClientRect(r.controlWindow, &controlRect);
  EXPECT_EQ(controlRect.right, hostRect.right);
  EXPECT_EQ(controlRect.bottom, hostRect.bottom);
  Variant v;
  GetProperty(r.swatch.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"Hosted");
  // The extent follows the host's size (HIMETRIC at 96 pixels an inch).
  Ref<IOleObject> o;
  r.swatch->QueryInterface(IID_IOleObject, o.out());
  SIZE extent{};
  o->GetExtent(DVASPECT_CONTENT, &extent);
  EXPECT_EQ(extent.cx, MulDiv(hostRect.right, 2540, 96));
  // The site's ambient user mode, and its change, reach the control.
  GetProperty(r.swatch.p, kUserMode, &v);
  EXPECT_EQ(v.v.boolVal, VARIANT_TRUE);
  SetAmbientUserMode(host, false);
  GetProperty(r.swatch.p, kUserMode, &v);
  EXPECT_EQ(v.v.boolVal, VARIANT_FALSE);

  // The control's window draws its colour (red, from the template).
  ShowWindow(d, SW_SHOW);
  wnd::PumpMessages();
  platform::Pixels p = wnd::Snapshot(r.controlWindow);
  ASSERT_GT(p.width, 4);
  EXPECT_EQ(p.At(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(p.At(p.width - 2, p.height - 2) & 0xFFFFFF, 0xFF0000u);
  // A property change repaints it.
  PutProperty(r.swatch.p, kBackColor, Variant::UInt(0xFF0000));  // blue as COLORREF
  wnd::PumpMessages();
  EXPECT_EQ(wnd::Snapshot(r.controlWindow).At(1, 1) & 0xFFFFFF, 0x0000FFu);

  // A click gives the control the focus and makes it UI-active: its
  // accelerator is offered first from then on.
  wnd::Click(r.controlWindow, 5, 5);
  wnd::PumpMessages();
  EXPECT_EQ(GetFocus(), r.controlWindow);
  MSG f5{r.controlWindow, WM_KEYDOWN, kSwatchAcceleratorKey, 0, 0, {}};
  EXPECT_TRUE(TranslateControlAccelerator(&f5));
  GetProperty(r.swatch.p, kCount, &v);
  EXPECT_EQ(v.AsLong(), 1);
  SetFocus(GetDlgItem(d, 101));
  EXPECT_FALSE(TranslateControlAccelerator(&f5));  // not while another control has the focus

  // The host lets its control go with it.
  Ref<IUnknown> kept;
  ASSERT_EQ(AtlAxGetControl(host, &kept.p), S_OK);
  DestroyWindow(d);
  EXPECT_EQ(WindowOf(kept.p), nullptr);  // no longer active in place
  IUnknown* none = nullptr;
  EXPECT_EQ(AtlAxGetControl(host, &none), E_FAIL);
}

TEST_F(Hosting, KeysReachTheControlAndItsAcceleratorFirst) {
  std::vector<std::string> log;
  Sink sink(&log, "S");
  Hosted r;
  r.sink = &sink;
  HWND focusAfterTab = nullptr;
  // "x" in the edit; Tab into the control; "ab" typed there; F5 taken by
  // the control before the dialog; Tab to OK, where F5 is nobody's; Enter.
  script.Do([&] {
    wnd::TypeKeys("x\tab");
    wnd::InputKey(kSwatchAcceleratorKey, true);
    wnd::InputKey(kSwatchAcceleratorKey, false);
  });
  script.Do([&] {
    focusAfterTab = GetFocus();
    wnd::TypeKeys("\t");
    wnd::InputKey(kSwatchAcceleratorKey, true);
    wnd::InputKey(kSwatchAcceleratorKey, false);
    wnd::TypeKeys("\r");
  });
  DialogTemplate t = HostForm();
  ASSERT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, HostProc, reinterpret_cast<LPARAM>(&r)), IDOK);
  EXPECT_EQ(focusAfterTab, r.controlWindow);
  EXPECT_EQ(r.edit, "x");
  EXPECT_EQ(r.caption, u"Hostedab");
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"S:2(97)", "S:2(98)", "S:1(1)"}));
}

TEST_F(Hosting, AHostWithoutItsControlStaysEmpty) {
  for (const char* name : {"VorpelTest.Nothing", "{00000000-0000-0000-0000-000000000001}"}) {
    HWND host = CreateWindowExA(0, "AtlAxWin", name, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    IUnknown* u = nullptr;
    EXPECT_EQ(AtlAxGetControl(host, &u), E_FAIL);
    DestroyWindow(host);
  }
  // By ProgID, without initial properties: a new object.
  HWND host = CreateWindowExA(0, "AtlAxWin", kSwatchProgId, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  Ref<IUnknown> u;
  ASSERT_EQ(AtlAxGetControl(host, &u.p), S_OK);
  Ref<IDispatch> d;
  u->QueryInterface(IID_IDispatch, d.out());
  Variant v;
  GetProperty(d.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"Swatch");
  DestroyWindow(host);
}

TEST_F(Hosting, TheControlDrawsIntoADeviceContext) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  PutProperty(s.p, kBackColor, Variant::UInt(RGB(0, 128, 0)));
  Ref<IViewObject2> view;
  ASSERT_EQ(s->QueryInterface(IID_IViewObject2, view.out()), S_OK);
  wndtest::Canvas canvas(80, 60);
  RECTL bounds{10, 10, 70, 50};
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc, &bounds, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(canvas.At(11, 11), 0x008000u);
  EXPECT_EQ(canvas.At(68, 48), 0x008000u);
  EXPECT_EQ(canvas.At(9, 9), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(70, 50), 0xFFFFFFu);
  // The caption is drawn inside the bounds.
  wndtest::Ink ink = wndtest::InkOf(canvas.Pixels(), 0x008000, 10, 10, 70, 50);
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(view->Draw(2, -1, nullptr, nullptr, nullptr, canvas.dc, &bounds, nullptr, nullptr, 0),
            static_cast<HRESULT>(0x8004006Bu));  // only the content aspect
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr, nullptr, 0),
            E_INVALIDARG);
}

// ---------------------------------------------------------------- the property frame

HWND FindDescendant(HWND root, const char* cls) {
  for (HWND h = GetWindow(root, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char name[32];
    GetClassNameA(h, name, sizeof name);
    if (std::strcmp(name, cls) == 0) return h;
    if (HWND inner = FindDescendant(h, cls)) return inner;
  }
  return nullptr;
}

TEST_F(Hosting, PropertyPagesEditTheControlInTheFrame) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  PutProperty(s.p, kBackColor, Variant::UInt(RGB(255, 0, 0)));
  bool applyBefore = true, applyAfter = false;
  std::string colours;
  std::string caption;
  // The frame opens with the focus in the Swatch page's caption box: the
  // text is replaced, Apply comes alive; Shift+Tab reaches the second tab,
  // Space shows the colour page; Enter is OK.
  script.Do([&] {
    HWND frame = FindWindowA("#32770", "Swatch Properties");
    ASSERT_NE(frame, nullptr);
    applyBefore = IsWindowEnabled(GetDlgItem(frame, 0x3021));
    wnd::TypeKeys("Renamed");
  });
  script.Do([&] {
    HWND frame = FindWindowA("#32770", "Swatch Properties");
    applyAfter = IsWindowEnabled(GetDlgItem(frame, 0x3021));
    wnd::InputKey(VK_SHIFT, true);
    wnd::TypeKeys("\t");
    wnd::InputKey(VK_SHIFT, false);
    wnd::TypeKeys(" ");
  });
  script.Do([&] {
    HWND frame = FindWindowA("#32770", "Swatch Properties");
    HWND list = FindDescendant(frame, "LISTBOX");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsWindowVisible(list));
    char line[128] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    colours = line;
    HWND edit = FindDescendant(frame, "EDIT");
    EXPECT_FALSE(IsWindowVisible(edit));  // the Swatch page is hidden meanwhile
    GetWindowTextA(edit, line, sizeof line);
    caption = line;
    wnd::TypeKeys("\r");
  });
  IUnknown* objects[] = {s.p};
  CLSID pages[] = {CLSID_SwatchPage, CLSID_StockColorPage};
  ASSERT_EQ(OleCreatePropertyFrame(nullptr, 10, 10, u"Swatch", 1, objects, 2, pages, 1033, 0, nullptr), S_OK);
  EXPECT_FALSE(applyBefore);
  EXPECT_TRUE(applyAfter);
  EXPECT_EQ(caption, "Renamed");  // the loaded text was selected, so typing replaced it
  EXPECT_EQ(colours, "BackColor: RGB(255, 0, 0)");
  Variant v;
  GetProperty(s.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"Renamed");  // applied by OK
  EXPECT_EQ(FindWindowA("#32770", "Swatch Properties"), nullptr);
}

TEST_F(Hosting, CancelAppliesNothingAndUnknownPagesAreLeftOut) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  script.Do([] { wnd::TypeKeys("Lost\x1b"); });
  IUnknown* objects[] = {s.p};
  CLSID unknown = CLSID_SwatchPage;
  unknown.Data1 ^= 1;
  CLSID pages[] = {unknown, CLSID_SwatchPage};
  ASSERT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"Swatch", 1, objects, 2, pages, 1033, 0, nullptr), S_OK);
  Variant v;
  GetProperty(s.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"Swatch");
  EXPECT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"Swatch", 1, objects, 1, &unknown, 1033, 0, nullptr),
            REGDB_E_CLASSNOTREG);
}

// The control's own Properties verb shows its pages.
TEST_F(Hosting, ThePropertiesVerbOpensTheFrame) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  std::string title;
  script.Do([&] {
    char text[64] = {};
    GetWindowTextA(GetFocus() ? GetAncestor(GetFocus(), GA_ROOT) : nullptr, text, sizeof text);
    title = text;
    wnd::TypeKeys("\x1b");
  });
  Ref<IOleObject> o;
  s->QueryInterface(IID_IOleObject, o.out());
  ASSERT_EQ(o->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
  EXPECT_EQ(title, "Swatch Properties");
}

}  // namespace
