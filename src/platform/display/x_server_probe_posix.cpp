// SPDX-License-Identifier: GPL-3.0-or-later
// The X server probe with POSIX sockets: the local socket of the display
// (Linux's abstract name first, then the file in /tmp/.X11-unix) or TCP port
// 6000 + N, a non-blocking connect, the 12-byte connection set-up of the X
// protocol (no authorisation: a server that refuses it still answers), and
// poll for the reply, all within one deadline.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/display/x_server_probe.h"

namespace vpc {
namespace {

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until `fd` is ready for `events` or the deadline passes: true when ready.
bool WaitUntil(int fd, short events, int64_t deadline_ms) {
  for (;;) {
    const int64_t left = deadline_ms - NowMs();
    if (left <= 0) return false;
    pollfd waiting{fd, events, 0};
    const int ready = poll(&waiting, 1, int(left));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Connects `fd` to `address` by the deadline: kAnswers meaning "connected".
XServerAnswer ConnectBy(int fd, const sockaddr* address, socklen_t length, int64_t deadline_ms) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (connect(fd, address, length) == 0) return XServerAnswer::kAnswers;
  if (errno != EINPROGRESS && errno != EAGAIN) return XServerAnswer::kNoServer;
  if (!WaitUntil(fd, POLLOUT, deadline_ms)) return XServerAnswer::kSilent;
  int failure = 0;
  socklen_t size = sizeof failure;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
    return XServerAnswer::kNoServer;
  return XServerAnswer::kAnswers;
}

// Sends the connection set-up on the connected `fd` and waits for a reply.
XServerAnswer AskForReply(int fd, int64_t deadline_ms) {
  // Little-endian byte order, protocol 11.0, no authorisation name or data.
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) != ssize_t(sizeof setup))
    return XServerAnswer::kNoServer;
  if (!WaitUntil(fd, POLLIN, deadline_ms)) return XServerAnswer::kSilent;
  unsigned char first = 0;
  // A server that closes the connection at once is not one to use either.
  return recv(fd, &first, 1, 0) == 1 ? XServerAnswer::kAnswers : XServerAnswer::kNoServer;
}

// Connects to the socket at `address` and asks it; the socket is closed again.
XServerAnswer ProbeAddress(int family, const sockaddr* address, socklen_t length,
                           int64_t deadline_ms) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return XServerAnswer::kNoServer;
  XServerAnswer answer = ConnectBy(fd, address, length, deadline_ms);
  if (answer == XServerAnswer::kAnswers) answer = AskForReply(fd, deadline_ms);
  close(fd);
  return answer;
}

// The local socket of display `number`: the abstract name, then the file.
XServerAnswer ProbeLocal(const std::string& number, int64_t deadline_ms) {
  const std::string path = "/tmp/.X11-unix/X" + number;
  XServerAnswer answer = XServerAnswer::kNoServer;
  for (bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return XServerAnswer::kUnknown;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    answer =
        ProbeAddress(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline_ms);
    if (answer != XServerAnswer::kNoServer) return answer;
  }
  return answer;
}

// TCP port 6000 + `number` of `host`, each of its addresses in turn.
XServerAnswer ProbeTcp(const std::string& host, const std::string& number, int64_t deadline_ms) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + std::stoi(number));
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return XServerAnswer::kNoServer;
  XServerAnswer answer = XServerAnswer::kNoServer;
  for (const addrinfo* entry = found; entry && answer == XServerAnswer::kNoServer;
       entry = entry->ai_next) {
    answer = ProbeAddress(entry->ai_family, entry->ai_addr, entry->ai_addrlen, deadline_ms);
  }
  freeaddrinfo(found);
  return answer;
}

}  // namespace

XServerAnswer ProbeXServer(const std::string& display, int wait_ms) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return XServerAnswer::kUnknown;
  std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.size() > 4 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return XServerAnswer::kUnknown;
  // "host::0" is DECnet, "/path:0" a launchd socket: left to the library.
  if (!host.empty() && (host.back() == ':' || host.front() == '/')) return XServerAnswer::kUnknown;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const int64_t deadline_ms = NowMs() + wait_ms;
  if (host.empty() || host == "unix") return ProbeLocal(number, deadline_ms);
  return ProbeTcp(host, number, deadline_ms);
}

}  // namespace vpc
