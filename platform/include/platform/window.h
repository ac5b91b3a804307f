// The window back end: one borderless, maximised desktop window that shows
// the form stack as the painter draws it and feeds the form toolkit with the
// keys and mouse actions of the user, on the real clock.
#pragma once

#include <string>

#include "platform/api.h"

namespace platform::window {

// Opens the window on the display and makes it the input source of the form
// toolkit (App().SetInput). False, with the reason in *error, when there is no
// display or this build has no window back end. The toolkit's 800 x 600
// screen is scaled to fit the window and centred in it.
PLATFORM_API bool Open(std::string* error = nullptr);
// Closes the window; the toolkit has no input source afterwards.
PLATFORM_API void Close();
PLATFORM_API bool IsOpen();
// Shows the current form stack now (the window does so by itself while it
// waits for input).
PLATFORM_API void Present();

}  // namespace platform::window
