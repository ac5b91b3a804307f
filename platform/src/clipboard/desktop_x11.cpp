// The desktop's clipboard under X11: the CLIPBOARD selection, served and read
// by a connection of our own while the SDL2 window is open (headless runs and
// tests never touch a desktop's clipboard). Text travels as UTF-8 (and
// Latin-1 for STRING) with LF line ends, HTML as text/html, the fragment of a
// CF_HTML block.
//
// Another program's clipboard is read as desktop programs read it: first the
// kinds it offers (TARGETS), then, when the process asks for the data, the
// richest text kind offered; HTML only where text/html is offered. Large data
// comes in pieces (INCR) and is taken whole. What cannot be read is reported
// as such: the process never falls back on what an earlier owner offered.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "clipboard/desktop.h"
#include "platform/utf8.h"
#include "platform/window.h"

namespace platform::desktop {
namespace {

namespace u8 = platform::utf8;

// How long one read of the owner's clipboard (its kinds, or its data with
// every piece of a large answer) may take before it counts as broken off:
// one deadline for the whole read, generous enough for a slow owner on a
// busy machine, so that a paste never waits on a stuck owner for longer.
constexpr auto kPatience = std::chrono::seconds(30);
using Deadline = std::chrono::steady_clock::time_point;
Deadline ReadDeadline() { return std::chrono::steady_clock::now() + kPatience; }
// The most we take in: more is refused whole rather than cut.
constexpr size_t kMostBytes = 64u << 20;

struct Bridge {
  std::recursive_mutex lock;  // every use of the connection
  Display* display = nullptr;
  Window window = 0;
  Atom clipboard, targets, utf8, text, textPlain, plain, html, incr, property;
  std::string text8, html8;  // what we serve (UTF-8)
  bool owned = false;
  bool replied = false;
  XEvent reply{};
  unsigned long newValues = 0;  // pieces announced on our property
  Window source = None;         // the owner that Look last saw
  std::vector<Atom> textKinds;  // the text kinds it offers, the richest first
  Window silent = None;         // an owner that did not answer: Look asks it no more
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
  b.source = b.silent = None;
}

// Text as Latin-1 (for STRING): a character beyond it is '?'.
std::string Latin1(const std::string& text) {
  std::string latin;
  for (size_t i = 0; i < text.size();) {
    const u8::Step st = u8::Decode(text, i);
    latin += st.cp < 0x100 ? static_cast<char>(st.cp) : '?';
    i += static_cast<size_t>(st.length);
  }
  return latin;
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
  // What fits in one request; larger data is refused rather than sent in
  // a request the server would refuse.
  long most = XExtendedMaxRequestSize(b.display);
  if (most == 0) most = XMaxRequestSize(b.display);
  const size_t room = static_cast<size_t>(most) * 4 - 1024;
  auto put = [&](Atom type, int format, const void* data, size_t n) {
    if (n * static_cast<size_t>(format / 8) > room) {
      out.property = None;
      return;
    }
    XChangeProperty(b.display, r.requestor, out.property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(n));
  };
  if (r.target == b.targets) {
    Atom list[] = {b.targets, b.utf8, b.textPlain, XA_STRING, b.text, b.html};
    const bool text = !b.text8.empty(), html = !b.html8.empty();
    std::vector<Atom> offered{b.targets};
    if (text) offered.insert(offered.end(), list + 1, list + 5);
    if (html) offered.push_back(b.html);
    put(XA_ATOM, 32, offered.data(), offered.size());
  } else if (!b.text8.empty() && (r.target == b.utf8 || r.target == b.textPlain || r.target == b.text)) {
    put(r.target == b.text ? b.utf8 : r.target, 8, b.text8.data(), b.text8.size());
  } else if (!b.text8.empty() && r.target == XA_STRING) {
    const std::string latin = Latin1(b.text8);
    put(XA_STRING, 8, latin.data(), latin.size());
  } else if (r.target == b.html && !b.html8.empty()) {
    put(b.html, 8, b.html8.data(), b.html8.size());
  } else {
    out.property = None;  // a kind we do not offer
  }
  XSendEvent(b.display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&out));
}

// Handles what the X server sent: requests for our clipboard, the loss of
// it, the answers to our own requests and the pieces of large ones.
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
    } else if (e.type == PropertyNotify && e.xproperty.window == b.window && e.xproperty.atom == b.property &&
               e.xproperty.state == PropertyNewValue) {
      ++b.newValues;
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
  // The pieces of a large answer are announced as changes of our property.
  XSelectInput(x, b.window, PropertyChangeMask);
  b.clipboard = XInternAtom(x, "CLIPBOARD", False);
  b.targets = XInternAtom(x, "TARGETS", False);
  b.utf8 = XInternAtom(x, "UTF8_STRING", False);
  b.text = XInternAtom(x, "TEXT", False);
  b.textPlain = XInternAtom(x, "text/plain;charset=utf-8", False);
  b.plain = XInternAtom(x, "text/plain", False);
  b.html = XInternAtom(x, "text/html", False);
  b.incr = XInternAtom(x, "INCR", False);
  b.property = XInternAtom(x, "VORPEL_CLIPBOARD", False);
  XFlush(x);
  return &b;
}

// Line ends: CR LF on the process's side, LF on the desktop's; a lone CR or
// LF is a line end on either side.
std::u16string ToCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      out += u"\r\n";
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string ToLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out += u'\n';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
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

// HTML as well-formed UTF-8 (the CF_HTML block's own code): some programs
// offer text/html in UTF-16, marked by its byte order mark. As for text,
// each ill-formed part (a lone surrogate, a byte sequence that is no UTF-8)
// and a zero inside it (which would end the block there and lose the rest)
// comes in as U+FFFD, and *repaired tells that any did.
std::string HtmlUtf8(std::string html, bool* repaired) {
  *repaired = false;
  while (!html.empty() && html.back() == '\0') html.pop_back();
  if (html.size() >= 2 && static_cast<unsigned char>(html[0]) == 0xFF && static_cast<unsigned char>(html[1]) == 0xFE) {
    std::u16string w((html.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < w.size(); ++i)
      w[i] = static_cast<char16_t>(static_cast<unsigned char>(html[2 + 2 * i]) |
                                   (static_cast<unsigned char>(html[3 + 2 * i]) << 8));
    while (!w.empty() && w.back() == u'\0') w.pop_back();
    for (size_t i = 0; i < w.size(); ++i) {
      const bool high = w[i] >= 0xD800 && w[i] < 0xDC00, low = w[i] >= 0xDC00 && w[i] < 0xE000;
      if (high && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) ++i;
      else if (high || low) *repaired = true;
    }
    html = u8::FromUtf16(w);
  } else if (html.size() >= 3 && html.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    html.erase(0, 3);
  }
  std::string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size();) {
    const u8::Step st = u8::Decode(html, i);
    if (!st.ok || st.cp == 0) {
      u8::Append(out, u8::kReplacement);
      *repaired = true;
    } else {
      out.append(html, i, static_cast<size_t>(st.length));
    }
    i += static_cast<size_t>(st.length);
  }
  return out;
}

// An answer of the clipboard's owner.
struct Reply {
  enum State { Got, Refused, Silent, TooLarge } state = Refused;
  Atom type = None;
  int format = 0;
  std::string bytes;                // format 8 and 16: the bytes
  std::vector<unsigned long> items;  // format 32: the items
  bool whole = true;                 // false: larger than we take in
};

// Waits for done() while serving the connection; false when the owner kept
// us waiting past the read's deadline.
template <class Done>
bool Await(Bridge& b, Deadline until, Done done) {
  while (true) {
    Drain(b);
    if (done()) return true;
    if (!b.display || std::chrono::steady_clock::now() >= until) return false;
    pollfd p{ConnectionNumber(b.display), POLLIN, 0};
    poll(&p, 1, 20);
  }
}

// Reads our property whole and deletes it (which, in a transfer in pieces,
// asks for the next piece); false when it is not there. A property larger
// than we take in is marked so, never cut.
bool TakeProperty(Bridge& b, Reply* r) {
  r->bytes.clear();
  r->items.clear();
  r->whole = true;
  long offset = 0;
  while (true) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(b.display, b.window, b.property, offset, 0x100000, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) != Success)
      return false;
    if (type == None) {
      if (data) XFree(data);
      return false;
    }
    r->type = type;
    r->format = format;
    const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    if (format == 32) {
      const auto* p = reinterpret_cast<const unsigned long*>(data);
      r->items.insert(r->items.end(), p, p + items);
    } else if (data) {
      r->bytes.append(reinterpret_cast<const char*>(data), items * unit);
    }
    if (data) XFree(data);
    // Offsets count 32-bit units of the property.
    offset += static_cast<long>(items * static_cast<unsigned long>(format) / 32);
    if (after == 0 || items == 0) break;
    if (r->bytes.size() + after > kMostBytes) {
      r->whole = false;
      break;
    }
  }
  XDeleteProperty(b.display, b.window, b.property);
  XFlush(b.display);
  return true;
}

// Asks the owner for one kind and takes its answer whole, a large one piece
// by piece.
Reply Ask(Bridge& b, Atom target, Deadline until) {
  Reply r;
  b.replied = false;
  XDeleteProperty(b.display, b.window, b.property);
  XConvertSelection(b.display, b.clipboard, target, b.property, b.window, CurrentTime);
  XFlush(b.display);
  // The answer to this request: one to an earlier request that came too
  // late is no answer to it.
  const bool answered = Await(b, until, [&] {
    if (b.replied && b.reply.xselection.target != target) b.replied = false;
    return b.replied;
  });
  if (!answered) {
    r.state = Reply::Silent;
    return r;
  }
  if (b.reply.xselection.property == None || !TakeProperty(b, &r)) return r;  // refused
  if (r.type != b.incr) {
    r.state = r.whole && r.bytes.size() <= kMostBytes ? Reply::Got : Reply::TooLarge;
    return r;
  }
  // In pieces: taking the INCR property asked for the first; each piece
  // taken asks for the next, and an empty one ends the transfer.
  b.newValues = 0;
  std::string whole;
  while (true) {
    if (!Await(b, until, [&] { return b.newValues > 0; })) {
      r.state = Reply::Silent;
      return r;
    }
    b.newValues = 0;
    Reply piece;
    if (!TakeProperty(b, &piece)) continue;  // a change that was no piece
    if (piece.bytes.empty() && piece.items.empty()) {
      r.type = piece.type;
      r.format = piece.format;
      r.bytes = std::move(whole);
      r.items.clear();
      r.state = Reply::Got;
      return r;
    }
    if (piece.format != 8 || !piece.whole || whole.size() + piece.bytes.size() > kMostBytes) {
      // Refused whole: the owner is left to end its transfer on its own.
      r.state = piece.format != 8 ? Reply::Refused : Reply::TooLarge;
      return r;
    }
    whole += piece.bytes;
  }
}

// The text of an answer, by the kind it came as; false for a kind that is
// not text we read. UTF-8 (UTF8_STRING, and text/plain, which programs that
// name no character set send as UTF-8 too) goes through the product's one
// decoder: each ill-formed sequence one U+FFFD. Zeros at the end are padding;
// a zero inside the text would end the process's text there (its blocks end
// at their first zero), so it comes in as U+FFFD too: nothing after it is
// lost. *repaired tells whether any U+FFFD was made.
bool DecodeText(const Bridge& b, const Reply& r, std::u16string* out, bool* repaired) {
  if (r.state != Reply::Got || r.format != 8) return false;
  std::string bytes = r.bytes;
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  bool clean = true;
  if (r.type == b.utf8 || r.type == b.textPlain || r.type == b.plain) {
    *out = u8::ToUtf16(bytes, &clean);
  } else if (r.type == XA_STRING) {
    out->clear();
    for (unsigned char c : bytes) *out += static_cast<char16_t>(c);  // Latin-1
  } else {
    return false;
  }
  for (char16_t& c : *out)
    if (c == 0) {
      c = static_cast<char16_t>(u8::kReplacement);
      clean = false;
    }
  *out = ToCrLf(*out);
  *repaired = !clean;
  return true;
}

// The owner's offer came from Look; the owner is asked again only if it is
// still the same program.
Bridge* Owner() {
  Bridge* b = Active();
  if (!b || b->owned || b->source == None) return nullptr;
  Drain(*b);
  if (b->owned || XGetSelectionOwner(b->display, b->clipboard) != b->source) return nullptr;
  return b;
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
  if (!Active()) return;
  b.text8 = u8::FromUtf16(ToLf(contents.unicode));
  b.html8 = contents.html.empty() ? "" : Fragment(contents.html);
  b.owned = true;
  b.source = None;
  XSetSelectionOwner(b.display, b.clipboard, b.window, CurrentTime);
  XFlush(b.display);
}

bool Look(Offer* offer) {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (!Active()) return false;
  Drain(b);
  if (b.owned) return false;  // ours
  Window owner = XGetSelectionOwner(b.display, b.clipboard);
  if (owner == b.window) return false;
  *offer = Offer();
  b.source = owner;
  b.textKinds.clear();
  if (owner == None) return true;  // nobody's: empty
  // An owner that names no kinds (as old programs do), or did not answer,
  // may still give text: a paste tries, and says so when it gets none.
  const std::vector<Atom> guess{b.utf8, static_cast<Atom>(XA_STRING)};
  if (owner == b.silent) {
    b.textKinds = guess;
    offer->text = true;
    return true;
  }
  b.silent = None;
  const Reply r = Ask(b, b.targets, ReadDeadline());
  if (r.state == Reply::Got && r.format == 32) {
    for (Atom kind : {b.utf8, b.textPlain, b.plain, static_cast<Atom>(XA_STRING)})
      for (unsigned long a : r.items)
        if (a == kind) {
          b.textKinds.push_back(kind);
          break;
        }
    for (unsigned long a : r.items) offer->html = offer->html || a == b.html;
  } else {
    if (r.state == Reply::Silent) b.silent = owner;
    b.textKinds = guess;
  }
  offer->text = !b.textKinds.empty();
  return true;
}

bool ReadText(std::u16string* text, bool* repaired, bool* tooLarge) {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  // The richest kind first; a kind refused is no reason to give up on the
  // next. A paste asks even an owner that kept Look waiting: it may answer
  // now.
  const std::vector<Atom> kinds = b.textKinds;
  const Deadline until = ReadDeadline();
  for (Atom kind : kinds) {
    if (!Owner()) return false;
    const Reply r = Ask(b, kind, until);
    if (r.state == Reply::Silent) {
      b.silent = b.source;
      return false;
    }
    // The same text in another kind is as large.
    if (r.state == Reply::TooLarge) {
      *tooLarge = true;
      return false;
    }
    if (DecodeText(b, r, text, repaired)) {
      if (b.silent == b.source) b.silent = None;
      return true;
    }
  }
  return false;
}

bool ReadHtml(std::string* cfHtml, bool* repaired, bool* tooLarge) {
  Bridge& b = B();
  std::lock_guard<std::recursive_mutex> g(b.lock);
  if (!Owner()) return false;
  const Reply r = Ask(b, b.html, ReadDeadline());
  if (r.state == Reply::Silent) b.silent = b.source;
  if (r.state == Reply::TooLarge) *tooLarge = true;
  if (r.state != Reply::Got || r.format != 8) return false;
  if (b.silent == b.source) b.silent = None;
  *cfHtml = CfHtml(HtmlUtf8(r.bytes, repaired));
  return true;
}

}  // namespace platform::desktop
