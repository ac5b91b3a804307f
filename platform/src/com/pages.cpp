// Property pages: the base class of a page made from a dialog template, the
// property frame that shows pages, and the stock colour page.
#include <algorithm>
#include <memory>

#include "com_internal.h"
#include "platform/com/control.h"
#include "platform/module.h"
#include "platform/stdctl.h"

namespace platform::com {

// ---------------------------------------------------------------- page base

PropertyPageBase::PropertyPageBase(HMODULE module, int dialogId, const std::string& title)
    : module_(module), dialogId_(dialogId), title_(title) {}

PropertyPageBase::~PropertyPageBase() {
  // The window may already have gone with its parent, so the stored handle is checked before it is
  // destroyed.
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  for (IUnknown* o : objects_) o->Release();
  if (site_) site_->Release();
}

HRESULT PropertyPageBase::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IPropertyPage || iid == IID_IPropertyPage2)
    return Give(static_cast<IPropertyPage2*>(this), out);
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG PropertyPageBase::AddRef() { return ++refs_; }

ULONG PropertyPageBase::Release() {
  ULONG r = --refs_;
  if (!r) delete this;
  return r;
}

HRESULT PropertyPageBase::SetPageSite(IPropertyPageSite* site) {
  // The new site is counted before the old one is released, so passing the site already held
  // cannot drop its last reference in between. Null just lets the old site go.
  if (site) site->AddRef();
  if (site_) site_->Release();
  site_ = site;
  return S_OK;
}

// The creation parameter is the page itself. WM_INITDIALOG stores it in DWLP_USER, where later
// messages find it; messages that arrive earlier, such as WM_SETFONT, see null there and answer
// FALSE.
INT_PTR PropertyPageBase::Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, l);
    reinterpret_cast<PropertyPageBase*>(l)->dialog_ = dialog;
  }
  auto* page = reinterpret_cast<PropertyPageBase*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return page ? page->OnMessage(dialog, message, w, l) : FALSE;
}

// The template is made a child dialog of the frame whatever its own style.
HRESULT PropertyPageBase::Activate(HWND parent, LPCRECT rect, BOOL) {
  if (dialog_) return S_OK;
  const DialogTemplate* t = FindDialogTemplate(module_, dialogId_);
  if (!t || !parent) return E_FAIL;
  DialogTemplate child = *t;
  // WS_CHILD and WS_POPUP exclude each other, and without WS_VISIBLE the page stays hidden until
  // Show. DS_CONTROL lets the frame's dialog handling tab into the page's controls. The work is
  // done on a copy, so the registered template keeps its style.
  child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME)) | WS_CHILD |
                DS_CONTROL;
  child.x = child.y = 0;
  HWND d = CreateDialogIndirectParamA(module_, &child, parent, Proc, reinterpret_cast<LPARAM>(this));
  if (!d) return E_FAIL;
  dialog_ = d;
  if (rect) MoveWindow(d, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, FALSE);
  return S_OK;
}

HRESULT PropertyPageBase::Deactivate() {
  HWND d = dialog_;
  // Cleared before the window is destroyed, so a Show or Move that arrives meanwhile answers
  // E_UNEXPECTED instead of using a dying handle.
  dialog_ = nullptr;
  if (d && IsWindow(d)) DestroyWindow(d);
  return S_OK;
}

HRESULT PropertyPageBase::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  const DialogTemplate* t = FindDialogTemplate(module_, dialogId_);
  if (!t) return E_FAIL;
  info->cb = sizeof *info;
  info->pszTitle = TaskString(Wide(title_));
  info->size = DialogTemplateSize(*t);
  info->pszDocString = info->pszHelpFile = nullptr;
  info->dwHelpContext = 0;
  return S_OK;
}

// The new list replaces the old one. A count of zero with a null list is valid and empties the
// page, which is how the frame lets go of the objects; null entries are skipped, so objects_ can
// be shorter than count. OnObjects runs in each of these cases.
HRESULT PropertyPageBase::SetObjects(ULONG count, IUnknown** objects) {
  if (count && !objects) return E_POINTER;
  for (IUnknown* o : objects_) o->Release();
  objects_.clear();
  for (ULONG i = 0; i < count; ++i)
    if (objects[i]) {
      objects[i]->AddRef();
      objects_.push_back(objects[i]);
    }
  OnObjects();
  return S_OK;
}

HRESULT PropertyPageBase::Show(UINT command) {
  if (!dialog_) return E_UNEXPECTED;
  ShowWindow(dialog_, static_cast<int>(command));
  return S_OK;
}

HRESULT PropertyPageBase::Move(LPCRECT rect) {
  if (!rect) return E_POINTER;
  if (!dialog_) return E_UNEXPECTED;
  MoveWindow(dialog_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
  return S_OK;
}

HRESULT PropertyPageBase::Apply() {
  HRESULT hr = OnApply();
  if (SUCCEEDED(hr)) SetDirty(false);
  return hr;
}

HRESULT PropertyPageBase::TranslateAccelerator(MSG* msg) {
  return dialog_ && msg && IsDialogMessageA(dialog_, msg) ? S_OK : S_FALSE;
}

void PropertyPageBase::SetDirty(bool dirty) {
  if (dirty_ == dirty) return;
  dirty_ = dirty;
  if (site_) site_->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE : PROPPAGESTATUS_CLEAN);
}

// ---------------------------------------------------------------- stock colour page

namespace {

constexpr int kColorPageId = 0x7EBD;

// ASCII capitals are lowered by adding 32 ('C' is 67, 'c' is 99), and both spellings are looked
// for anywhere in the name, so "BackColor" and "COLOURS" match.
bool HasColor(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return n.find("color") != std::string::npos || n.find("colour") != std::string::npos;
}

// Lists the colour properties of the first object (the properties its type
// information names with "Color" that answer a get) with their values; it
// changes nothing, so Apply has nothing to do.
class StockColorPage final : public PropertyPageBase {
 public:
  StockColorPage() : PropertyPageBase(Module(), kColorPageId, "Color") {}

  // The first call registers the template and later calls return the same handle. The constructor
  // calls it to fill the base class, so the template is known before Activate or GetPageInfo looks
  // for it.
  static HMODULE Module() {
    static HMODULE m = [] {
      HMODULE self = ModuleFromAddress(reinterpret_cast<const void*>(&StockColorPage::Module));
      DialogTemplate t;
      t.style = WS_CHILD | DS_CONTROL;
      t.cx = 200;
      t.cy = 110;
      t.items = {{"STATIC", "&Colour properties:", -1, WS_VISIBLE | SS_LEFT, 0, 6, 6, 188, 10, ""},
                 {"LISTBOX", "", 100, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 0, 6, 18, 188, 86, ""}};
      RegisterDialogTemplate(self, kColorPageId, t);
      return self;
    }();
    return m;
  }

  // The list is filled once, when the dialog is created, so the objects must be set before
  // Activate. Returning TRUE leaves the initial focus to the dialog manager.
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM, LPARAM) override {
    if (message != WM_INITDIALOG) return FALSE;
    for (const std::string& line : Lines())
      SendDlgItemMessageA(dialog, 100, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    return TRUE;
  }

 private:
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    if (Objects().empty()) return lines;
    IDispatch* d = nullptr;
    if (FAILED(Objects()[0]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) return lines;
    ITypeInfo* info = nullptr;
    if (SUCCEEDED(d->GetTypeInfo(0, 0, &info)) && info) {
      for (DISPID id : TableIds(info)) {
        BSTR name = nullptr;
        UINT n = 0;
        if (FAILED(info->GetNames(id, &name, 1, &n)) || !n) continue;
        std::string text = Narrow(Units(name));
        SysFreeString(name);
        Variant v;
        // The name is tested first, so the getter runs just for colour names; a property whose get
        // fails is left out of the list.
        if (!HasColor(text) || FAILED(GetProperty(d, id, &v))) continue;
        char line[128];
        // A COLORREF keeps red in the low byte: 0x000080FF gives RGB(255, 128, 0). A longer text
        // is cut to the 127 characters the buffer holds.
        auto c = static_cast<DWORD>(v.AsLong());
        std::snprintf(line, sizeof line, "%s: RGB(%u, %u, %u)", text.c_str(), static_cast<unsigned>(c & 0xFF),
                      static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
        lines.push_back(line);
      }
      info->Release();
    }
    d->Release();
    return lines;
  }
};

}  // namespace

// ---------------------------------------------------------------- the frame

namespace {

// A tab's control id is this base plus the page's index, so the third page has 0x3102, and
// FrameProc subtracts the base to get the index back. kApply lies below the range and cannot
// collide with a tab.
constexpr int kTabBase = 0x3100;
constexpr int kApply = 0x3021;
constexpr int kPageMargin = 7, kButtonW = 75, kButtonH = 23, kGap = 6;

struct PageFrame;

// The link from a page back to the frame. A page may keep its reference longer than the frame
// lives, so frame_ is a plain pointer that Forget cuts; after that a status change is accepted and
// ignored.
class PageSite final : public CountedInterface<IPropertyPageSite> {
 public:
  PageSite(PageFrame* frame, LCID lcid) : CountedInterface(IID_IPropertyPageSite), frame_(frame), lcid_(lcid) {}
  void Forget() { frame_ = nullptr; }
  HRESULT OnStatusChange(DWORD flags) override;
  HRESULT GetLocaleID(LCID* lcid) override { return lcid ? (*lcid = lcid_, S_OK) : E_POINTER; }
  HRESULT GetPageContainer(IUnknown** c) override { return c ? (*c = nullptr, E_NOTIMPL) : E_POINTER; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

 private:
  PageFrame* frame_;
  LCID lcid_;
};

// Holds one reference to the page and one to the site as plain pointers, so copying a Page into
// the vector changes no counts; OleCreatePropertyFrame releases both at its end.
struct Page {
  IPropertyPage* page;
  PageSite* site;
  std::string title;
  SIZE size;
  bool active = false;
  HWND window = nullptr;  // the page's dialog once activated
};

struct PageFrame {
  std::vector<Page> pages;
  std::u16string caption;
  POINT at{};
  HWND owner = nullptr;
  HWND dialog = nullptr;
  size_t current = 0;
  RECT area{};

  void EnableApply(bool on) {
    if (dialog) EnableWindow(GetDlgItem(dialog, kApply), on);
  }
  // Applies every dirty page; false when one refuses.
  bool ApplyAll() {
    // The first refusal stops the loop: pages before it stay applied, the ones after it are not
    // asked, and the Apply button keeps its state. With OK the frame then stays open.
    for (Page& p : pages)
      if (p.page->IsPageDirty() == S_OK && FAILED(p.page->Apply())) return false;
    EnableApply(false);
    return true;
  }
  // Pages are activated the first time they are shown and merely hidden afterwards, so edits on a
  // page survive a change of tab. A page whose Activate fails keeps active false, and the next
  // click on its tab tries again.
  void ShowPage(size_t i) {
    if (i >= pages.size()) return;
    if (current < pages.size() && pages[current].active && current != i) pages[current].page->Show(SW_HIDE);
    current = i;
    Page& p = pages[i];
    if (!p.active) {
      // IPropertyPage has no call that tells its window, so the child windows are listed before
      // and after Activate; the one that is new belongs to the page.
      std::vector<HWND> before = Children();
      if (SUCCEEDED(p.page->Activate(dialog, &area, TRUE))) {
        p.active = true;
        // The page's window goes after the tabs, so Tab reaches its controls
        // before the buttons below.
        HWND lastTab = GetDlgItem(dialog, kTabBase + static_cast<int>(pages.size()) - 1);
        for (HWND h : Children())
          if (std::find(before.begin(), before.end(), h) == before.end()) {
            p.window = h;
            SetWindowPos(h, lastTab, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
          }
      }
    }
    if (p.active) p.page->Show(SW_SHOW);
    for (size_t k = 0; k < pages.size(); ++k)
      SendDlgItemMessageA(dialog, kTabBase + static_cast<int>(k), BM_SETCHECK, k == i ? BST_CHECKED : BST_UNCHECKED,
                          0);
  }
  std::vector<HWND> Children() const {
    std::vector<HWND> all;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) all.push_back(h);
    return all;
  }
  // The order matters: the tabs are measured and made first, which gives the width; area and the
  // button row follow from the page sizes; ShowPage comes last because Activate needs area.
  // Creation order is also the order in which Tab visits the controls.
  void Build() {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    LONG pageW = 0, pageH = 0, x = kPageMargin;
    for (size_t i = 0; i < pages.size(); ++i) {
      SIZE text{};
      GetTextExtentPoint32A(dc, pages[i].title.c_str(), static_cast<int>(pages[i].title.size()), &text);
      LONG w = std::max<LONG>(60, text.cx + 16);
      HWND tab = CreateWindowExA(0, "BUTTON", pages[i].title.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE |
                                     (i == 0 ? WS_GROUP : 0),
                                 x, kPageMargin, w, kButtonH, dialog,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabBase + static_cast<int>(i))),
                                 nullptr, nullptr);
      SendMessageA(tab, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      x += w + 2;
      pageW = std::max(pageW, pages[i].size.cx);
      pageH = std::max(pageH, pages[i].size.cy);
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    // One tab 60 wide and a 200 by 150 page: x ends at 69, the tabs need 62, the buttons 237, so
    // width is 237 + 14 = 251. area becomes 7, 34, 207, 184, the buttons sit at 190 and height is
    // 220.
    LONG width = std::max<LONG>({pageW, x - kPageMargin, 3 * kButtonW + 2 * kGap}) + 2 * kPageMargin;
    area = RECT{kPageMargin, kPageMargin + kButtonH + 4, kPageMargin + pageW, kPageMargin + kButtonH + 4 + pageH};
    LONG buttonsY = area.bottom + kGap;
    LONG height = buttonsY + kButtonH + kPageMargin;
    struct {
      int id;
      const char* text;
      DWORD style;
    } buttons[] = {{IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP},
                   {IDCANCEL, "Cancel", BS_PUSHBUTTON},
                   {kApply, "&Apply", BS_PUSHBUTTON}};
    LONG bx = width - kPageMargin - 3 * kButtonW - 2 * kGap;
    for (auto& b : buttons) {
      HWND h = CreateWindowExA(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style, bx, buttonsY,
                               kButtonW, kButtonH, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(b.id)),
                               nullptr, nullptr);
      SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      bx += kButtonW + kGap;
    }
    EnableApply(false);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    POINT origin = at;
    if (owner) ClientToScreen(owner, &origin);
    SetWindowPos(dialog, nullptr, origin.x, origin.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    std::string title = Narrow(caption);
    title += title.empty() ? "Properties" : " Properties";
    SetWindowTextA(dialog, title.c_str());
    ShowPage(0);
  }
  void Close() {
    // Runs from WM_DESTROY, which a parent gets before its children are destroyed, so each active
    // page still has its window when Deactivate is called.
    for (Page& p : pages)
      if (p.active) {
        p.page->Deactivate();
        p.active = false;
      }
  }
};

HRESULT PageSite::OnStatusChange(DWORD flags) {
  if (frame_ && (flags & PROPPAGESTATUS_DIRTY)) frame_->EnableApply(true);
  return S_OK;
}

INT_PTR FrameProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  auto* f = reinterpret_cast<PageFrame*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, l);
      f = reinterpret_cast<PageFrame*>(l);
      f->dialog = dialog;
      f->Build();
      // The focus starts in the first page's first control.
      if (!f->pages.empty() && f->pages[0].window)
        if (HWND first = GetNextDlgTabItem(f->pages[0].window, nullptr, FALSE)) {
          SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
          return FALSE;
        }
      return TRUE;
    case WM_COMMAND: {
      if (!f) return FALSE;
      int id = LOWORD(w);
      if (id >= kTabBase && id < kTabBase + static_cast<int>(f->pages.size()) && HIWORD(w) == BN_CLICKED) {
        f->ShowPage(static_cast<size_t>(id - kTabBase));
      } else if (id == IDOK) {
        if (f->ApplyAll()) EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      } else if (id == kApply) {
        f->ApplyAll();
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case WM_DESTROY:
      if (f) f->Close();
      return FALSE;
    default: return FALSE;
  }
}

// The stock page is made directly, without registration; other classes come from in-process
// servers. The caller owns the reference returned, and null means the page could not be made.
IPropertyPage* NewPage(REFCLSID clsid) {
  if (clsid == CLSID_StockColorPage) return new StockColorPage;
  IPropertyPage* p = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, reinterpret_cast<void**>(&p))))
    return nullptr;
  return p;
}

}  // namespace

}  // namespace platform::com

using namespace platform::com;

// Pages that cannot be made are left out; with none at all the frame is not
// shown and the failure is answered.
extern "C" HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objects,
                                          IUnknown** objectList, ULONG pages, const CLSID* pageList, LCID lcid,
                                          DWORD, void*) {
  if ((objects && !objectList) || (pages && !pageList)) return E_POINTER;
  PageFrame f;
  f.caption = Units(caption);
  f.at = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  f.owner = owner;
  // Stays E_FAIL when the list is empty; once a page cannot be made it is REGDB_E_CLASSNOTREG,
  // whatever the cause.
  HRESULT failure = E_FAIL;
  for (ULONG i = 0; i < pages; ++i) {
    IPropertyPage* p = NewPage(pageList[i]);
    if (!p) {
      failure = REGDB_E_CLASSNOTREG;
      continue;
    }
    auto* site = new PageSite(&f, lcid);
    p->SetPageSite(site);
    p->SetObjects(objects, objectList);
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    Page page{p, site, "", {200, 150}};
    if (SUCCEEDED(p->GetPageInfo(&info))) {
      page.title = Narrow(Units(info.pszTitle));
      page.size = info.size;
      CoTaskMemFree(info.pszTitle);
      CoTaskMemFree(info.pszDocString);
      CoTaskMemFree(info.pszHelpFile);
    }
    f.pages.push_back(page);
  }
  HRESULT hr = failure;
  if (!f.pages.empty()) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, FrameProc, reinterpret_cast<LPARAM>(&f));
    hr = r == -1 ? E_FAIL : S_OK;
  }
  // Forget comes first because f is about to go out of scope and a page may still call its site
  // while it drops its objects, or later if others hold it. Each page then gives up objects and
  // site before the two references are released.
  for (Page& p : f.pages) {
    p.site->Forget();
    p.page->SetObjects(0, nullptr);
    p.page->SetPageSite(nullptr);
    p.page->Release();
    p.site->Release();
  }
  return hr;
}
