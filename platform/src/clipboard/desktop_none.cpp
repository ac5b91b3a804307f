// Builds without a desktop: the clipboard stays within the process.
#include "clipboard/desktop.h"

namespace platform::desktop {
void Publish(const Contents&) {}
bool Fetch(Contents*) { return false; }
void Service() {}
bool Serving() { return false; }
}  // namespace platform::desktop
