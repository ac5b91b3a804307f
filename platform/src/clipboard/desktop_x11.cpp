// The desktop's clipboard under X11: the CLIPBOARD selection, served and read
// by a connection of our own while the SDL2 window is open (headless runs and
// tests never touch a desktop's clipboard). Text travels as UTF-8 (and
// Latin-1 for STRING), HTML as text/html, the fragment of a CF_HTML block.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "clipboard/desktop.h"
#include "platform/window.h"

namespace platform::desktop {
namespace {

struct Bridge {
  std::recursive_mutex lock;  // every use of the connection
  Display* display = nullptr;
  Window window = 0;
  Atom clipboard, targets, utf8, text, textPlain, html, incr, property;
  std::string text8, html8;  // what we serve (UTF-8)
  bool owned = false;
  bool replied = false;
  XEvent reply{};
  Contents seen;  // what another program offered when we last looked
};

Bridge& B() {
  static auto* b = new Bridge;
  return *b;
}

void Close() {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (!b.display) return;
  XCloseDisplay(b.display);
  b.display = nullptr;
  b.owned = false;
}

void Answer(Bridge& b, XSelectionRequestEvent& r) {
  XSelectionEvent out{};
  out.type = SelectionNotify;
  out.display = r.display;
  out.requestor = r.requestor;
  out.selection = r.selection;
  out.target = r.target;
  out.time = r.time;
  out.property = r.property ? r.property : r.target;
  auto put = [&](Atom type, int format, const void* data, int n) {
    XChangeProperty(b.display, r.requestor, out.property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), n);
  };
  if (r.target == b.targets) {
    Atom list[] = {b.targets, b.utf8, b.textPlain, XA_STRING, b.text, b.html};
    put(XA_ATOM, 32, list, b.html8.empty() ? 5 : 6);
  } else if (r.target == b.utf8 || r.target == b.textPlain || r.target == b.text) {
    put(r.target == b.text ? b.utf8 : r.target, 8, b.text8.data(), static_cast<int>(b.text8.size()));
  } else if (r.target == XA_STRING) {
    // Latin-1: characters beyond it become '?'.
    std::string latin;
    for (size_t i = 0; i < b.text8.size();) {
      unsigned char c = b.text8[i];
      int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      uint32_t u = c;
      if (len == 2 && i + 1 < b.text8.size()) u = ((c & 0x1Fu) << 6) | (b.text8[i + 1] & 0x3F);
      latin += u < 0x100 && len <= 2 ? static_cast<char>(u) : '?';
      i += static_cast<size_t>(len);
    }
    put(XA_STRING, 8, latin.data(), static_cast<int>(latin.size()));
  } else if (r.target == b.html && !b.html8.empty()) {
    put(b.html, 8, b.html8.data(), static_cast<int>(b.html8.size()));
  } else {
    out.property = None;  // a kind we do not offer
  }
  XSendEvent(b.display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&out));
}

// Handles what the X server sent: requests for our clipboard, the loss of
// it, and the answers to our own requests.
void Drain(Bridge& b) {
  while (b.display && XPending(b.display)) {
    XEvent e;
    XNextEvent(b.display, &e);
    if (e.type == SelectionClear) {
      b.owned = false;
    } else if (e.type == SelectionNotify) {
      b.reply = e;
      b.replied = true;
    } else if (e.type == SelectionRequest) {
      Answer(b, e.xselectionrequest);
    }
  }
  if (b.display) XFlush(b.display);
}

// The connection, open while the SDL2 window is: only a program with the
// window on a desktop shares the desktop's clipboard (headless runs and tests
// never touch one).
Bridge* Active() {
  Bridge& b = B();
  if (!window::IsOpen()) return nullptr;
  if (b.display) return &b;
  static bool registered = false;
  if (!registered) {
    registered = true;
    window::SetCloseListener(Close);  // before the display may go away
  }
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) return nullptr;
  b.display = XOpenDisplay(nullptr);
  if (!b.display) return nullptr;
  Display* x = b.display;
  b.window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  b.clipboard = XInternAtom(x, "CLIPBOARD", False);
  b.targets = XInternAtom(x, "TARGETS", False);
  b.utf8 = XInternAtom(x, "UTF8_STRING", False);
  b.text = XInternAtom(x, "TEXT", False);
  b.textPlain = XInternAtom(x, "text/plain;charset=utf-8", False);
  b.html = XInternAtom(x, "text/html", False);
  b.incr = XInternAtom(x, "INCR", False);
  b.property = XInternAtom(x, "VORPEL_CLIPBOARD", False);
  XFlush(x);
  return &b;
}

std::string ToUtf8(const std::u16string& w) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t u = w[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF)
      u = 0x10000 + ((u - 0xD800) << 10) + (w[++i] - 0xDC00);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 63));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 63));
      out += static_cast<char>(0x80 | (u & 63));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 63));
      out += static_cast<char>(0x80 | ((u >> 6) & 63));
      out += static_cast<char>(0x80 | (u & 63));
    }
  }
  return out;
}

std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    uint32_t u = 0xFFFD;
    if (len && i + len <= s.size()) {
      u = len == 1 ? c : c & (0x7F >> len);
      for (int k = 1; k < len; ++k) u = (u << 6) | (s[i + k] & 0x3F);
    } else {
      len = 1;
    }
    if (u >= 0x10000) {
      u -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (u >> 10));
      out += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
    } else {
      out += static_cast<char16_t>(u);
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

// The fragment of a CF_HTML block, by its offsets; the block itself when it
// has none.
std::string Fragment(const std::string& cf) {
  auto number = [&cf](const char* key) -> long {
    size_t at = cf.find(key);
    return at == std::string::npos ? -1 : std::strtol(cf.c_str() + at + std::strlen(key), nullptr, 10);
  };
  long s = number("StartFragment:"), e = number("EndFragment:");
  if (s < 0 || e < s || static_cast<size_t>(e) > cf.size()) {
    s = number("StartHTML:");
    e = number("EndHTML:");
  }
  if (s < 0 || e < s || static_cast<size_t>(e) > cf.size()) return cf;
  return cf.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
}

// A CF_HTML block around a fragment of HTML.
std::string CfHtml(const std::string& fragment) {
  const std::string before = "<html><body>\r\n<!--StartFragment-->", after = "<!--EndFragment-->\r\n</body>\r\n</html>";
  const char* header = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  char probe[256];
  size_t h = static_cast<size_t>(std::snprintf(probe, sizeof probe, header, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
  size_t startFragment = h + before.size(), endFragment = startFragment + fragment.size();
  size_t endHtml = endFragment + after.size();
  std::snprintf(probe, sizeof probe, header, h, endHtml, startFragment, endFragment);
  return probe + before + fragment + after;
}

// Asks the owner of the clipboard for one kind; false when it gives none (or
// does not answer within half a second).
bool Ask(Bridge& b, Atom target, std::string* out) {
  b.replied = false;
  XDeleteProperty(b.display, b.window, b.property);
  XConvertSelection(b.display, b.clipboard, target, b.property, b.window, CurrentTime);
  XFlush(b.display);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!b.replied && std::chrono::steady_clock::now() < until) {
    Drain(b);
    if (b.replied) break;
    pollfd p{ConnectionNumber(b.display), POLLIN, 0};
    poll(&p, 1, 20);
  }
  if (!b.replied || b.reply.xselection.property == None) return false;
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(b.display, b.window, b.property, 0, 0x1000000, True, AnyPropertyType, &type, &format,
                         &items, &after, &data) != Success)
    return false;
  bool ok = data && type != b.incr && format == 8;  // large transfers in pieces are not taken
  if (ok) out->assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  return ok;
}

}  // namespace

void Service() {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (b.display) Drain(b);
}

bool Serving() {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  return b.display && b.owned;
}

void Publish(const Contents& contents) {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (!Active() || (contents.unicode.empty() && contents.html.empty())) return;
  b.text8 = ToUtf8(contents.unicode);
  b.html8 = contents.html.empty() ? "" : Fragment(contents.html);
  b.owned = true;
  XSetSelectionOwner(b.display, b.clipboard, b.window, CurrentTime);
  XFlush(b.display);
}

bool Fetch(Contents* contents) {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (!Active()) return false;
  Drain(b);
  if (b.owned) return false;  // ours
  Window owner = XGetSelectionOwner(b.display, b.clipboard);
  if (owner == None || owner == b.window) return false;
  Contents in;
  std::string text8, html8;
  if (Ask(b, b.utf8, &text8) || Ask(b, XA_STRING, &text8)) in.unicode = FromUtf8(text8);
  if (Ask(b, b.html, &html8) && !html8.empty()) in.html = CfHtml(html8);
  if (in.unicode.empty() && in.html.empty()) return false;
  if (in.unicode == b.seen.unicode && in.html == b.seen.html) return false;  // nothing new
  b.seen = in;
  *contents = in;
  return true;
}

}  // namespace platform::desktop
