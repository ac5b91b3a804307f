/*
 * Keeps the process's clipboard as a list of formats with global memory blocks, shared by all
 * threads behind one lock. A writer calls OpenClipboard, EmptyClipboard, SetClipboardData and
 * CloseClipboard in that order; opening takes in what another desktop program offers, and closing
 * after a change publishes text and HTML to the desktop. An entry may have no data until
 * GetClipboardData asks for it, and then comes from the owner window or the desktop. CF_TEXT and
 * CF_UNICODETEXT are made from each other when only one is there. Window messages go out with the
 * lock released, so entries must be looked up again afterwards.
 */
#include "platform/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clipboard/desktop.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "text_case.h"

namespace platform {
namespace {

// One format on the clipboard. The clipboard owns the block in data and frees it when the entry is
// replaced or the clipboard emptied.
struct Entry {
  UINT format;
  HGLOBAL data;  // null: delayed rendering
  // Made here from the other text format, not placed by a program; the next SetClipboardData drops
  // it, since its source may have changed.
  bool synthesized;
  bool desktop = false;  // delayed: another program offers it on the desktop
};

struct Clipboard {
  // Recursive because ImportDesktop calls RegisterClipboardFormatA, which takes the lock again.
  std::recursive_mutex lock;
  bool open = false;
  // Meaningful only while open is true: the clipboard is held by a thread, not just by a window.
  std::thread::id opener;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  bool changed = false;       // contents changed while open
  bool repaired = false;      // another program's text came in with parts that were no text
  // A counter rather than a flag, so that a render started inside another does not end the outer
  // one.
  int rendering = 0;          // inside WM_RENDERFORMAT / WM_RENDERALLFORMATS
  std::thread::id renderer;
  std::vector<Entry> entries;
  // Moves on when contents may have changed: on an import, a close after changes, a reset, a
  // failed desktop read, or a render outside an open session. It may move although the contents
  // are the same.
  DWORD sequence = 1;
  std::map<std::string, UINT> byName;  // lower-case name
  std::vector<std::string> names;      // index = format - 0xC000
};

Clipboard& Board() {
  // Never deleted, so the clipboard outlives static destructors that may still use it.
  static auto* c = new Clipboard;
  return *c;
}

bool OpenedByCaller(const Clipboard& c) { return c.open && c.opener == std::this_thread::get_id(); }
// Lets a window that is handling a render message call SetClipboardData without opening the
// clipboard. It holds only on the thread that sent the message.
bool RenderingByCaller(const Clipboard& c) { return c.rendering > 0 && c.renderer == std::this_thread::get_id(); }

// The pointer leads into the vector, so it is good only until an entry is added or erased or the
// lock is released.
Entry* FindEntry(Clipboard& c, UINT format) {
  for (Entry& e : c.entries)
    if (e.format == format) return &e;
  return nullptr;
}

void DropSynthesized(Clipboard& c) {
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (it->synthesized) {
      GlobalFree(it->data);
      it = c.entries.erase(it);
    } else {
      ++it;
    }
  }
}

void FreeAll(Clipboard& c) {
  for (Entry& e : c.entries)
    if (e.data) GlobalFree(e.data);
  c.entries.clear();
}

// The 0 serves its callers as FALSE, as "no format" or as a length of nothing.
int ClipboardFail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The bytes of a block up to its first terminator (of `unit` bytes), never
// past its size.
std::string BlockText(HGLOBAL h, size_t unit) {
  size_t size = GlobalSize(h);
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return {};
  size_t n = 0;
  // A trailing part of a unit is left out: with a unit of 2 and 5 bytes without a terminator, the
  // loop stops at n = 4 because 4 + 2 > 5.
  while (n + unit <= size) {
    bool zero = true;
    for (size_t i = 0; i < unit; ++i) zero = zero && p[n + i] == 0;
    if (zero) break;
    n += unit;
  }
  std::string out(p, n);
  GlobalUnlock(h);
  return out;
}

// Copies bytes into a new movable block that the caller owns; null when there is no memory.
HGLOBAL NewBlock(const void* data, size_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!h) return nullptr;
  if (void* p = GlobalLock(h)) {
    std::memcpy(p, data, bytes);
    GlobalUnlock(h);
  }
  return h;
}

// The stand-in of a text format from the other one.
HGLOBAL Synthesize(UINT format, HGLOBAL source) {
  if (format == CF_UNICODETEXT) {
    std::string text = BlockText(source, 1);
    // Code page 1252 has one byte per character, so n bytes need n units, plus one that stays zero
    // as the terminator: "Hi" becomes 3 units, a block of 6 bytes.
    std::u16string wide(text.size() + 1, u'\0');
    if (!text.empty())
      MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          static_cast<int>(text.size()));
    return NewBlock(wide.data(), wide.size() * 2);
  }
  std::string raw = BlockText(source, 2);
  std::u16string wide(raw.size() / 2, u'\0');
  std::memcpy(wide.data(), raw.data(), wide.size() * 2);
  // One byte per unit is enough for code page 1252; the extra byte stays zero and ends the text.
  std::string text(wide.size() + 1, '\0');
  if (!wide.empty())
    WideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                        static_cast<int>(wide.size()), nullptr, nullptr);
  return NewBlock(text.data(), text.size());
}

// The other text format, or 0 for a format that has none; callers use the 0 as "nothing to
// synthesize".
UINT Partner(UINT format) {
  return format == CF_TEXT ? CF_UNICODETEXT : format == CF_UNICODETEXT ? CF_TEXT : 0;
}

// While another program (or none) holds the desktop's clipboard, the
// process's clipboard holds what it offers and nothing older: its kinds now,
// their data when asked for.
void ImportDesktop(Clipboard& c) {
  desktop::Offer offer;
  // False means that the process's own contents stand, so they must not be freed.
  if (!desktop::Look(&offer)) return;
  FreeAll(c);
  c.owner = nullptr;
  c.repaired = false;
  // Offered as Unicode text only; a request for CF_TEXT is met through its partner in
  // GetClipboardData.
  if (offer.text) c.entries.push_back({CF_UNICODETEXT, nullptr, false, true});
  if (offer.html) c.entries.push_back({RegisterClipboardFormatA("HTML Format"), nullptr, false, true});
  ++c.sequence;
}

// The data of a kind another program offers, read from it when first asked
// for. Data that cannot be read leaves nothing of that program on the
// clipboard, and the call fails with why (ERROR_INVALID_DATA: not read from
// its owner; ERROR_NOT_ENOUGH_MEMORY): a paste never quietly brings in
// anything older. Telling the user is the paste command's part: the caller
// may be no person (a test, a conversion, a host).
bool ReadDesktop(Clipboard& c, Entry& e) {
  bool ok = false, repaired = false, tooLarge = false;
  if (e.format == CF_UNICODETEXT) {
    std::u16string text;
    ok = desktop::ReadText(&text, &repaired, &tooLarge);
    text.push_back(0);
    // If the read worked but no block could be made, ok stays true with data null, which is how
    // the error below tells lack of memory from a failed read.
    if (ok) e.data = NewBlock(text.data(), text.size() * 2);
  } else {
    std::string html;
    ok = desktop::ReadHtml(&html, &repaired, &tooLarge);
    if (ok) e.data = NewBlock(html.c_str(), html.size() + 1);
  }
  if (e.data) {
    c.repaired = repaired;
    return true;
  }
  // This erases e itself, so neither this function nor its caller may use the entry after a
  // failure.
  c.entries.erase(std::remove_if(c.entries.begin(), c.entries.end(), [](const Entry& x) { return x.desktop; }),
                  c.entries.end());
  ++c.sequence;
  SetLastError(ok ? ERROR_NOT_ENOUGH_MEMORY : tooLarge ? ERROR_FILE_TOO_LARGE : ERROR_INVALID_DATA);
  return false;
}

// Hands our text and HTML to the desktop's clipboard.
void ExportDesktop(Clipboard& c) {
  desktop::Contents out;
  // Unicode text wins, since CF_TEXT can hold only code page 1252. Entries still waiting for
  // delayed rendering have no data and are passed over: nothing is rendered for the export.
  if (Entry* u = FindEntry(c, CF_UNICODETEXT); u && u->data) {
    std::string raw = BlockText(u->data, 2);
    out.unicode.resize(raw.size() / 2);
    std::memcpy(out.unicode.data(), raw.data(), out.unicode.size() * 2);
  } else if (Entry* t = FindEntry(c, CF_TEXT); t && t->data) {
    std::string text = BlockText(t->data, 1);
    out.unicode.resize(text.size());
    if (!text.empty())
      MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), out.unicode.data(),
                          static_cast<int>(text.size()));
  }
  // Looked up rather than registered, so an export adds no format; the key is in lower case, as
  // RegisterClipboardFormatA stores it.
  auto it = c.byName.find("html format");
  if (it != c.byName.end())
    if (Entry* h = FindEntry(c, it->second); h && h->data) out.html = BlockText(h->data, 1);
  // Even with no text the process now holds the desktop's clipboard: what
  // another program placed before is no longer on it.
  desktop::Publish(out);
}

// Asks the owner window for one delayed format and returns when it has handled the message. The
// window answers through SetClipboardData, so success shows only in the entry, which the caller
// must look up anew. The calling thread must hold the lock exactly once: being recursive, it would
// otherwise stay locked through the unlock.
void Render(Clipboard& c, UINT format, std::unique_lock<std::recursive_mutex>& held) {
  HWND owner = c.owner;
  if (!owner) return;
  ++c.rendering;
  c.renderer = std::this_thread::get_id();
  held.unlock();
  SendMessageA(owner, WM_RENDERFORMAT, format, 0);
  held.lock();
  --c.rendering;
}

}  // namespace

// Gives a dying owner window its last chance to supply delayed data, so it has to be called while
// the window can still handle messages. Data already rendered stays on the clipboard without an
// owner.
void ClipboardOwnerDestroyed(HWND window) {
  Clipboard& c = Board();
  std::unique_lock<std::recursive_mutex> g(c.lock);
  if (!window || c.owner != window) return;
  bool delayed = std::any_of(c.entries.begin(), c.entries.end(), [](const Entry& e) { return !e.data; });
  if (delayed) {
    ++c.rendering;
    c.renderer = std::this_thread::get_id();
    g.unlock();
    SendMessageA(window, WM_RENDERALLFORMATS, 0, 0);
    g.lock();
    --c.rendering;
    // What the window did not render has no source any more. These entries hold no block, so there
    // is nothing to free.
    c.entries.erase(std::remove_if(c.entries.begin(), c.entries.end(), [](const Entry& e) { return !e.data; }),
                    c.entries.end());
  }
  c.owner = nullptr;
}

// Returns null for errors that are no read failure, such as the ERROR_INVALID_PARAMETER that
// GetClipboardData sets for a format that is not there.
const char* ClipboardReadFailure(DWORD error) {
  if (error == ERROR_INVALID_DATA) return "The text on the clipboard could not be read from the program that placed it there.";
  if (error == ERROR_NOT_ENOUGH_MEMORY) return "There is not enough memory for the text on the clipboard.";
  // The figure has to match kMostBytes in desktop_x11.cpp, 64u << 20 bytes.
  if (error == ERROR_FILE_TOO_LARGE) return "The text on the clipboard is too large to paste (more than 64 MB).";
  return nullptr;
}

// Speaks of the latest successful read from another program; a new import, EmptyClipboard and a
// reset clear it.
bool ClipboardTextRepaired() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  return c.repaired;
}

const char* const kClipboardTextRepaired =
    "Some of the text on the clipboard was not readable text; each such part was pasted as a \"?\".";

// Registered format names are kept, so numbers handed out earlier stay valid, and the sequence
// moves on instead of starting again.
void ResetClipboard() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  FreeAll(c);
  c.open = false;
  c.openWindow = c.owner = nullptr;
  c.changed = false;
  c.repaired = false;
  c.rendering = 0;
  ++c.sequence;
}

}  // namespace platform

using namespace platform;

extern "C" UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) return ClipboardFail(ERROR_INVALID_PARAMETER);
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Names match without regard to case, while names keeps the spelling of the first registration.
  std::string key = Lower(name);
  auto it = c.byName.find(key);
  if (it != c.byName.end()) return it->second;
  // Ends the numbers at 0xC000 + 0x3FFE = 0xFFFE.
  if (c.names.size() >= 0x3FFF) return ClipboardFail(ERROR_NOT_ENOUGH_MEMORY);
  // Names are never removed, so the count is also the next free index: the first name gets 0xC000,
  // the second 0xC001.
  UINT id = 0xC000u + static_cast<UINT>(c.names.size());
  c.names.push_back(name);
  c.byName[key] = id;
  return id;
}

extern "C" int GetClipboardFormatNameA(UINT format, LPSTR name, int size) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!name || size <= 0) return ClipboardFail(ERROR_INVALID_PARAMETER);
  if (format < 0xC000u || format - 0xC000u >= c.names.size()) return ClipboardFail(ERROR_INVALID_PARAMETER);
  const std::string& n = c.names[format - 0xC000u];
  // Leaves room for the terminator and cuts what does not fit: "HTML Format" with a size of 5
  // gives "HTML" and returns 4.
  size_t len = std::min(n.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, n.data(), len);
  name[len] = 0;
  return static_cast<int>(len);
}

extern "C" BOOL OpenClipboard(HWND window) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (c.open) {
    // Opening again from the same thread and window succeeds but does not nest: one CloseClipboard
    // ends it, and nothing is imported a second time.
    if (OpenedByCaller(c) && c.openWindow == window) return TRUE;
    return ClipboardFail(ERROR_ACCESS_DENIED);
  }
  c.open = true;
  c.opener = std::this_thread::get_id();
  c.openWindow = window;
  c.changed = false;
  ImportDesktop(c);
  return TRUE;
}

extern "C" BOOL CloseClipboard() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!OpenedByCaller(c)) return ClipboardFail(ERROR_CLIPBOARD_NOT_OPEN);
  c.open = false;
  c.openWindow = nullptr;
  // A session that only read publishes nothing and leaves the other program in possession of the
  // desktop's clipboard. The changes of one session move the sequence once.
  if (c.changed) {
    ++c.sequence;
    ExportDesktop(c);
  }
  c.changed = false;
  return TRUE;
}

extern "C" BOOL EmptyClipboard() {
  Clipboard& c = Board();
  std::unique_lock<std::recursive_mutex> g(c.lock);
  if (!OpenedByCaller(c)) return ClipboardFail(ERROR_CLIPBOARD_NOT_OPEN);
  HWND previous = c.owner;
  if (previous && previous != c.openWindow) {
    // The window's handler may call clipboard functions, and other threads should not wait on it.
    g.unlock();
    SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
    g.lock();
  }
  FreeAll(c);
  // Null when the clipboard was opened without a window; delayed formats then have nobody to
  // render them.
  c.owner = c.openWindow;
  c.changed = true;
  c.repaired = false;
  return TRUE;
}

// On success the block belongs to the clipboard, and the caller must not free it. Null data
// promises the format for later: the owner window is asked for it when someone reads it.
extern "C" HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!OpenedByCaller(c) && !RenderingByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // Only memory blocks: a handle that is no live global block is refused
  // rather than freed or read later.
  if (format == 0 || (data && (GlobalFlags(data) & GMEM_INVALID_HANDLE))) {
    SetLastError(format == 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Done before the search, so that placing a format that was only synthesized adds a genuine
  // entry, and so that the pointer found is not moved by the erasing.
  DropSynthesized(c);
  if (Entry* e = FindEntry(c, format)) {
    // Setting the same handle again must not free the block that is being kept.
    if (e->data && e->data != data) GlobalFree(e->data);
    e->data = data;
  } else {
    c.entries.push_back({format, data, false});
  }
  // Also set by a render during an open session, so that closing publishes the data that has just
  // come in.
  c.changed = true;
  // Outside an open session of this thread, its CloseClipboard will not count the change, so it is
  // counted here.
  if (RenderingByCaller(c) && !OpenedByCaller(c)) ++c.sequence;
  return data;
}

// Looks for the format itself, then for its text partner, filling a delayed entry on the way. The
// handle returned still belongs to the clipboard and is freed when the contents are replaced, so
// callers copy the data and do not free it.
extern "C" HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Board();
  std::unique_lock<std::recursive_mutex> g(c.lock);
  if (!OpenedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // Delayed data comes from its owner: this process's window, or another
  // program on the desktop.
  DWORD unread = ERROR_SUCCESS;  // why another program's data did not come in
  auto fill = [&](Entry* e) {
    if (!e->desktop)
      Render(c, e->format, g);
    else if (!ReadDesktop(c, *e))
      unread = GetLastError();
  };
  Entry* e = FindEntry(c, format);
  if (e && !e->data) {
    fill(e);
    // Filling may have added or erased entries, here or in a window's handler, so the old pointer
    // cannot be used.
    e = FindEntry(c, format);
  }
  // Only for a format with no entry at all: one that was promised but not delivered is not
  // replaced by a conversion.
  if (!e && Partner(format)) {
    Entry* other = FindEntry(c, Partner(format));
    if (other && !other->data) {
      fill(other);
      other = FindEntry(c, Partner(format));
    }
    if (other && other->data) {
      HGLOBAL made = Synthesize(format, other->data);
      // Kept as an entry, so asking again returns the same block and the clipboard has an owner
      // for it.
      if (made) c.entries.push_back({format, made, true});
      e = FindEntry(c, format);
    }
  }
  if (!e || !e->data) {
    SetLastError(unread != ERROR_SUCCESS ? unread : ERROR_INVALID_PARAMETER);  // unreadable, or not on the clipboard
    return nullptr;
  }
  return e->data;
}

extern "C" BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Not while open: an import frees the blocks that the opener may have got from GetClipboardData.
  if (!c.open) ImportDesktop(c);
  // An entry without data counts too; nothing is rendered or read to answer this.
  if (FindEntry(c, format)) return TRUE;
  return Partner(format) && FindEntry(c, Partner(format)) ? TRUE : FALSE;
}

extern "C" int CountClipboardFormats() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  int n = 0;
  for (const Entry& e : c.entries)
    if (!e.synthesized) ++n;
  for (UINT f : {CF_TEXT, CF_UNICODETEXT})
    if (!FindEntry(c, f) && FindEntry(c, Partner(f))) ++n;
  return n;
}

extern "C" UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!OpenedByCaller(c)) return ClipboardFail(ERROR_CLIPBOARD_NOT_OPEN);
  std::vector<UINT> order;
  // Synthesized entries are left out and the missing partner added below, so the order does not
  // change when a conversion is made halfway through an enumeration.
  for (const Entry& e : c.entries)
    if (!e.synthesized) order.push_back(e.format);
  // With only CF_UNICODETEXT placed, the caller gets CF_UNICODETEXT, then CF_TEXT, then 0.
  for (UINT f : {CF_TEXT, CF_UNICODETEXT})
    if (std::find(order.begin(), order.end(), f) == order.end() &&
        std::find(order.begin(), order.end(), Partner(f)) != order.end())
      order.push_back(f);
  // Lets the caller tell the 0 at the end of the list from the 0 of a failure.
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return order.empty() ? 0 : order[0];
  auto it = std::find(order.begin(), order.end(), format);
  if (it == order.end() || ++it == order.end()) return 0;
  return *it;
}

extern "C" HWND GetClipboardOwner() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Null as well while the contents come from another program, since an import clears the owner.
  return c.owner;
}

extern "C" HWND GetOpenClipboardWindow() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Null does not prove that the clipboard is closed: it may have been opened without a window.
  return c.open ? c.openWindow : nullptr;
}

extern "C" DWORD GetClipboardSequenceNumber() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  return c.sequence;
}
