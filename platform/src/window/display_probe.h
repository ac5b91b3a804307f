// Whether an X display answers, asked before the window library opens it:
// the library waits for a display's answer as long as it takes, a display
// that takes the connection and never answers (a hung server, a remote
// display dropped on the way) would hold the program for ever, deaf to the
// signals that ask it to end.
#pragma once

#include <chrono>
#include <string>

namespace platform::window {

enum class DisplayAnswer {
  kAnswers,   // the server answered the connection's setup
  kRefuses,   // nothing takes the connection, or it is dropped without a word
  kSilent,    // taken, and nothing came back within the time given
  kStopped,   // stop() said to give up the wait
  kUnknown,   // a name this does not read: left to the library
};

// Connects to the display named as DISPLAY names one ("[host]:N[.S]", "unix:N"),
// sends the X connection's setup and waits at most `patience` in all for the
// server's first byte, looking at stop() every few milliseconds. When `kept`
// is given and the server answered, the connection is left open in it for the
// caller to close once its own connection is made: a server whose last client
// leaves starts over (as a virtual display does unless told not to), and a
// connection made while it does is dropped.
DisplayAnswer AskDisplay(const std::string& name, std::chrono::milliseconds patience, bool (*stop)(),
                         int* kept = nullptr);

}  // namespace platform::window
