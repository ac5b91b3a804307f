// The bridge between the process's clipboard and the desktop's: what the
// process places goes out as text and HTML, and what another program places
// comes in, read as desktop programs read it: the kinds it offers first, its
// data only when asked for. Without a desktop all of it does nothing.
#pragma once
#include <string>

namespace platform::desktop {

struct Contents {
  std::u16string unicode;  // text, without terminator (CR LF line ends); empty: none
  std::string html;        // the "HTML Format" block (CF_HTML description); empty: none
};

// What another program offers on the desktop's clipboard.
struct Offer {
  bool text = false;
  bool html = false;
};

// Makes the process the owner of the desktop's clipboard, with these contents
// (either may be empty: then the desktop's clipboard offers no text).
void Publish(const Contents& contents);
// True, with what is offered, while the desktop's clipboard is another
// program's or nobody's: the process's clipboard then holds that offer and
// nothing older. False while the process's own contents stand (no desktop,
// or the process owns the desktop's clipboard).
bool Look(Offer* offer);
// The offered text (CR LF line ends) or HTML (a CF_HTML block, UTF-8) of the
// owner that Look last saw; false when it cannot be read (refused, broken
// off, not answered, or too large: then *tooLarge), and then nothing at all.
// *repaired: the text was not all well-formed (each ill-formed part, and a
// zero inside it, came in as U+FFFD).
bool ReadText(std::u16string* text, bool* repaired, bool* tooLarge);
bool ReadHtml(std::string* cfHtml, bool* repaired, bool* tooLarge);
// Answers other programs' requests for what we placed (called by the message
// loop).
void Service();
// True while we own the desktop's clipboard: other programs may ask for it
// at any time, so the message loop looks for their requests regularly.
bool Serving();

}  // namespace platform::desktop
