#include "window/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace platform::window {

namespace {

using Clock = std::chrono::steady_clock;
// How often a wait looks at stop().
constexpr int kSliceMs = 25;

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

// Waits for events on fd until the deadline: 1 when they came, 0 when the
// deadline passed, -1 when stop() said so.
int WaitFor(int fd, short events, Clock::time_point deadline, bool (*stop)()) {
  for (;;) {
    if (stop && stop()) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
    if (n > 0) return 1;
    // A signal ends the poll early: the next look at stop() sees what it asked.
    if (n < 0 && errno != EINTR) return 1;
  }
}

// Connects without waiting longer than the deadline.
DisplayAnswer Connect(Socket& s, int family, const sockaddr* address, socklen_t size, Clock::time_point deadline,
                      bool (*stop)()) {
  s.fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.fd < 0) return DisplayAnswer::kUnknown;
  if (connect(s.fd, address, size) == 0) return DisplayAnswer::kAnswers;
  if (errno != EINPROGRESS && errno != EAGAIN) return DisplayAnswer::kRefuses;
  switch (WaitFor(s.fd, POLLOUT, deadline, stop)) {
    case -1: return DisplayAnswer::kStopped;
    case 0: return DisplayAnswer::kSilent;
    default: break;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return DisplayAnswer::kRefuses;
  return DisplayAnswer::kAnswers;
}

// The local server's socket: the abstract name first, then the file, as the
// X library looks for them.
DisplayAnswer ConnectLocal(Socket& s, int number, Clock::time_point deadline, bool (*stop)()) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  DisplayAnswer answer = DisplayAnswer::kRefuses;
  for (bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    std::memcpy(address.sun_path + at, path.c_str(), path.size());
    socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
    Socket attempt;
    answer = Connect(attempt, AF_UNIX, reinterpret_cast<sockaddr*>(&address), size, deadline, stop);
    if (answer != DisplayAnswer::kRefuses) {
      std::swap(s.fd, attempt.fd);
      return answer;
    }
  }
  return answer;
}

DisplayAnswer ConnectTcp(Socket& s, const std::string& host, int number, Clock::time_point deadline,
                         bool (*stop)()) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + number);
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return DisplayAnswer::kRefuses;
  DisplayAnswer answer = DisplayAnswer::kRefuses;
  for (addrinfo* a = found; a; a = a->ai_next) {
    Socket attempt;
    answer = Connect(attempt, a->ai_family, a->ai_addr, a->ai_addrlen, deadline, stop);
    if (answer != DisplayAnswer::kRefuses) {
      std::swap(s.fd, attempt.fd);
      break;
    }
  }
  freeaddrinfo(found);
  return answer;
}

}  // namespace

DisplayAnswer AskDisplay(const std::string& name, std::chrono::milliseconds patience, bool (*stop)(), int* kept) {
  // "[protocol/][host]:number[.screen]"; a path of a socket, a DECnet name
  // ("host::0") and the like are left to the library.
  std::string rest = name, protocol;
  if (size_t slash = rest.find('/'); slash != std::string::npos && slash > 0 && slash < rest.rfind(':')) {
    protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos || rest.empty() || rest[0] == '/') return DisplayAnswer::kUnknown;
  std::string host = rest.substr(0, colon);
  if (!host.empty() && host.back() == ':') return DisplayAnswer::kUnknown;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int number = 0;
  size_t i = colon + 1;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && number < 100000; ++i) number = number * 10 + (rest[i] - '0');
  if (i == colon + 1 || (i < rest.size() && rest[i] != '.')) return DisplayAnswer::kUnknown;
  const bool local = protocol == "unix" || protocol == "local" || (protocol.empty() && (host.empty() || host == "unix"));
  if (!local && host.empty()) host = "localhost";

  const Clock::time_point deadline = Clock::now() + patience;
  Socket s;
  DisplayAnswer answer =
      local ? ConnectLocal(s, number, deadline, stop) : ConnectTcp(s, host, number, deadline, stop);
  if (answer != DisplayAnswer::kAnswers) return answer;
  // The connection's setup, byte order first, protocol 11.0, no authorisation:
  // any server answers it (with its setup, or a refusal saying why).
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // A server turns a connection down with a reply saying why; one that drops
  // it without a word is starting over (its last client left), and is asked
  // again rather than handed to the library in the middle of it.
  if (send(s.fd, setup, sizeof setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof setup))
    return DisplayAnswer::kRefuses;
  switch (WaitFor(s.fd, POLLIN, deadline, stop)) {
    case -1: return DisplayAnswer::kStopped;
    case 0: return DisplayAnswer::kSilent;
    default: break;
  }
  unsigned char first = 0;
  if (recv(s.fd, &first, 1, MSG_PEEK | MSG_DONTWAIT) != 1) return DisplayAnswer::kRefuses;
  if (kept) std::swap(*kept, s.fd);
  return DisplayAnswer::kAnswers;
}

}  // namespace platform::window
