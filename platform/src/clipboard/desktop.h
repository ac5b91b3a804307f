// The bridge between the process's clipboard and the desktop's: text and HTML
// go out when the process places them, and what another program placed comes
// in. Without a desktop both do nothing.
#pragma once
#include <string>

namespace platform::desktop {

struct Contents {
  std::u16string unicode;  // text, without terminator; empty: none
  std::string html;        // the "HTML Format" block (CF_HTML description); empty: none
};

// Offers our contents to the desktop's clipboard (nothing when both are empty).
void Publish(const Contents& contents);
// True, with the contents, when another program has placed something on the
// desktop's clipboard since our last Publish or Fetch.
bool Fetch(Contents* contents);
// Answers other programs' requests for what we placed (called by the message
// loop).
void Service();
// True while we own the desktop's clipboard: other programs may ask for it
// at any time, so the message loop looks for their requests regularly.
bool Serving();

}  // namespace platform::desktop
