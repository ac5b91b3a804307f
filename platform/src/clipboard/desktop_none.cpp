// Builds without a desktop: the clipboard stays within the process.
#include "clipboard/desktop.h"

namespace platform::desktop {
void Publish(const Contents&) {}
bool Look(Offer*) { return false; }
bool ReadText(std::u16string*, bool*, bool*) { return false; }
bool ReadHtml(std::string*, bool*, bool*) { return false; }
void Service() {}
bool Serving() { return false; }
}  // namespace platform::desktop
