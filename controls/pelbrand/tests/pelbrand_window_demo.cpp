// A form with the three language controls in Hindi, hosted by the platform's
// container in the real window, for the session under a virtual display
// (pelbrand_window_test.sh). It prints where the controls lie on the screen,
// writes a screenshot on SIGUSR1, prints the controls' state on SIGUSR2 and
// ends on SIGTERM.
//
// With "page KIND" first (check, list or button), it shows that control's
// property page in the platform's property frame instead, as the first page
// the process makes: it prints the page's tab title and, for each label, where
// it lies and how wide its text is in the label's font; then it waits.
#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "il_button.h"
#include "il_list_box.h"
#include "lsan_suppressions.h"
#include "pelbrand/pelbrand.h"
#include "platform/com/control.h"
#include "platform/dialog.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/window.h"
#include "window_demo.h"

using namespace platform::com;

namespace {

// What the events told: the check state at each OnClick, and the button's clicks.
std::string g_seen;
int g_clicks = 0;

enum : int { kCheckItem = 100, kButtonItem = 101, kListItem = 102 };

IDispatch* ControlOf(HWND dialog, int item) {
  IUnknown* u = nullptr;
  IDispatch* d = nullptr;
  if (AtlAxGetControl(GetDlgItem(dialog, item), &u) == S_OK) {
    u->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    u->Release();
  }
  return d;
}

LONG Number(HWND dialog, int item, DISPID id, WORD kind = DISPATCH_PROPERTYGET) {
  IDispatch* d = ControlOf(dialog, item);
  Variant v;
  if (d) Call(d, id, kind, {}, &v), d->Release();
  return v.AsLong(-99);
}

// The contained standard window of a hosted control.
HWND Contained(HWND dialog, int item) {
  HWND window = testsupport::HostedWindow(GetDlgItem(dialog, item));
  return window ? GetWindow(window, GW_CHILD) : nullptr;
}

class Events final : public IDispatch {
 public:
  Events(HWND dialog, bool check) : dialog_(dialog), check_(check) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__ICheckEvents || iid == DIID__IILButtonEvents) {
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (check_ && id == checkid::kOnClick) g_seen += std::to_string(Number(dialog_, kCheckItem, checkid::kCheck));
    if (!check_ && id == buttonid::kOnClicked) ++g_clicks;
    return S_OK;
  }

 private:
  HWND dialog_;
  bool check_;
};

void Advise(HWND dialog, int item, const IID& events, IDispatch* sink) {
  IUnknown* u = nullptr;
  if (AtlAxGetControl(GetDlgItem(dialog, item), &u) != S_OK) return;
  IConnectionPointContainer* c = nullptr;
  if (SUCCEEDED(u->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&c)))) {
    IConnectionPoint* p = nullptr;
    DWORD cookie = 0;
    if (SUCCEEDED(c->FindConnectionPoint(events, &p))) p->Advise(sink, &cookie), p->Release();
    c->Release();
  }
  u->Release();
}

INT_PTR Proc(HWND h, UINT m, WPARAM, LPARAM) {
  static bool told = false;
  static Events* checkEvents = nullptr;
  static Events* buttonEvents = nullptr;
  switch (m) {
    case WM_INITDIALOG:
      checkEvents = new Events(h, true);
      buttonEvents = new Events(h, false);
      Advise(h, kCheckItem, DIID__ICheckEvents, checkEvents);
      Advise(h, kButtonItem, DIID__IILButtonEvents, buttonEvents);
      SetTimer(h, 1, 100, nullptr);
      return TRUE;
    case WM_TIMER:
      if (!told && IsWindowVisible(h)) {
        told = true;
        testsupport::PrintRect("check", Contained(h, kCheckItem));
        testsupport::PrintRect("button", Contained(h, kButtonItem));
        testsupport::PrintRect("list", Contained(h, kListItem));
        RECT item{};
        SendMessageA(Contained(h, kListItem), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        std::printf("itemheight %d\nready\n", static_cast<int>(item.bottom - item.top));
      }
      testsupport::ShootIfAsked();
      if (testsupport::TakeStateRequest()) {
        std::printf("check=%ld seen=%s clicks=%d selected=%ld\n", static_cast<long>(Number(h, kCheckItem, checkid::kCheck)),
                    g_seen.c_str(), g_clicks, static_cast<long>(Number(h, kListItem, listid::kGetCurSel, DISPATCH_METHOD)));
        static int states = 0;
        std::printf("state %d\n", ++states);
      }
      std::fflush(stdout);
      if (testsupport::Requests().end.exchange(false)) EndDialog(h, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

// The labels of a window and its descendants: "label width height
// neededwidth neededheight text" each, the room the label has and the room
// its text takes, laid out in the label's width and font as the label lays it
// out (words wrapped); the text without its mnemonic mark.
void PrintLabels(HWND parent) {
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char kind[64] = {}, text[256] = {};
    GetClassNameA(h, kind, sizeof kind);
    GetWindowTextA(h, text, sizeof text);
    if ((std::string(kind) == "Static" || std::string(kind) == "STATIC") && *text) {
      RECT room{};
      GetClientRect(h, &room);
      RECT needed{0, 0, room.right, 0};
      HDC dc = GetDC(h);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(h, WM_GETFONT, 0, 0)));
      DrawTextA(dc, text, -1, &needed, DT_WORDBREAK | DT_CALCRECT);
      SelectObject(dc, old);
      ReleaseDC(h, dc);
      std::string shown;
      for (const char* c = text; *c; ++c)
        if (*c != '&') shown += *c;
      std::printf("label %ld %ld %ld %ld %s\n", static_cast<long>(room.right), static_cast<long>(room.bottom),
                  static_cast<long>(needed.right - needed.left), static_cast<long>(needed.bottom - needed.top),
                  shown.c_str());
    }
    PrintLabels(h);
  }
}

// While the frame is up: its tab's title and its labels (once), the
// screenshots and the end.
void PageTick(HWND, UINT, UINT_PTR, DWORD) {
  testsupport::ShootIfAsked();
  HWND frame = FindWindowA("#32770", "Pelbrand Properties");
  if (testsupport::Requests().end.exchange(false) && frame) PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
  static bool told = false;
  if (told || !frame || !IsWindowVisible(frame)) return;
  told = true;
  constexpr int kFirstTab = 0x3100;  // the frame's tab of the first page
  char title[256] = {};
  GetWindowTextA(GetDlgItem(frame, kFirstTab), title, sizeof title);
  std::printf("title %s\n", title);
  testsupport::PrintRect("frame", frame);
  PrintLabels(frame);
  std::printf("ready\n");
  std::fflush(stdout);
}

// The control of the kind and its property page, made in this order; the
// frame shows until it is closed.
int ShowPage(const std::string& kind, const char* server, const char* editor) {
  const CLSID* control = kind == "check" ? &CLSID_Check : kind == "list" ? &CLSID_ILListBox : &CLSID_ILButton;
  const CLSID* page = kind == "check" ? &CLSID_CheckProp : kind == "list" ? &CLSID_ListProp : &CLSID_ILButtonPropPage;
  if (kind != "check" && kind != "list" && kind != "button") return 2;
  // The page hosts the editor control, whose server registers itself too.
  if (!testsupport::RegisterServerAt(server) || !testsupport::RegisterServerAt(editor)) {
    std::fprintf(stderr, "cannot register the servers\n");
    return 1;
  }
  CoInitialize(nullptr);
  IUnknown* object = nullptr;
  if (FAILED(CoCreateInstance(*control, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&object))))
    return 1;
  // Hindi for the page's editor to show: a caption (kamal), or the list's
  // items (man, namak, kamal, ghar) one a line.
  IDispatch* d = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) {
    if (kind == "list")
      PutProperty(d, listid::kText, Variant::Text("\xCC\xC6\r\n\xC6\xCC\xB3\r\n\xB3\xCC\xD1\r\n\xB6\xCF"));
    else
      PutProperty(d, stockid::kCaption, Variant::Text("\xB3\xCC\xD1"));
    d->Release();
  }
  SetTimer(nullptr, 0, 100, PageTick);
  const HRESULT hr = OleCreatePropertyFrame(nullptr, 0, 0, u"Pelbrand", 1, &object, 1, page, 1033, 0, nullptr);
  object->Release();
  CoUninitialize();
  return SUCCEEDED(hr) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "page") {
    testsupport::WatchRequests(argv[3]);
    if (!testsupport::OpenDemoWindow()) return 77;
    const int result = ShowPage(argv[2], argv[4], argv[5]);
    platform::window::Close();
    std::printf("end\n");
    std::fflush(stdout);
    return result;
  }
  if (argc < 3) return 2;
  testsupport::WatchRequests(argv[1]);
  // The server registers itself in the machine root the session chose.
  if (!testsupport::RegisterServerAt(argv[2])) {
    std::fprintf(stderr, "cannot register %s\n", argv[2]);
    return 1;
  }
  CoInitialize(nullptr);
  if (!testsupport::OpenDemoWindow()) return 77;
  // Hindi in ISCII: kamal (lotus), namaste, and four words for the list:
  // man, namak, kamal, ghar.
  const std::string kamal = "\xB3\xCC\xD1", namaste = "\xC6\xCC\xD7\xE8\xC2\xE1";
  // The template's property text writes CR LF as \r\n.
  const std::string words = "\xCC\xC6\\r\\n\xC6\xCC\xB3\\r\\n\xB3\xCC\xD1\\r\\n\xB6\xCF\\r\\n";
  DialogTemplate t;
  t.style |= WS_VISIBLE;
  t.caption = "Pelbrand";
  t.x = 10;
  t.y = 10;
  t.cx = 220;
  t.cy = 140;
  t.items = {
      {GuidText(CLSID_Check), "", kCheckItem, WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 90, 16,
       "Caption=" + kamal + "\nLangID=1\n"},
      {GuidText(CLSID_ILButton), "", kButtonItem, WS_VISIBLE | WS_TABSTOP, 0, 10, 40, 90, 22,
       "Caption=" + namaste + "\nLangID=1\n"},
      {GuidText(CLSID_ILListBox), "", kListItem, WS_VISIBLE | WS_TABSTOP, 0, 120, 10, 90, 110,
       "Text=" + words + "\nLangID=1\nSort=1\nVScroll=1\n"},
  };
  const INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, nullptr, Proc, 0);
  std::printf("result=%ld\nend\n", static_cast<long>(r));
  std::fflush(stdout);
  platform::window::Close();
  CoUninitialize();
  return r == IDOK ? 0 : 1;
}
