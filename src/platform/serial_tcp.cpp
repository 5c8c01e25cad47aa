// A TCP byte stream to HOST:PORT, non-blocking, with Nagle off so short lines go out at once.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial_fd.h"
#include "platform/serial_transports.h"

namespace vantro::platform {

namespace {

// How long opening waits for the peer to accept.
constexpr int kConnectTimeoutMs = 5000;

// "host:port" or "[v6addr]:port".
bool SplitHostPort(const std::string& text, std::string* host, std::string* port) {
  // The last colon divides the text, so the colons inside a v6 address stay with the host:
  // "[::1]:4001" gives "[::1]" and "4001", and the brackets come off below.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  *host = text.substr(0, colon);
  *port = text.substr(colon + 1);
  if (host->size() >= 2 && host->front() == '[' && host->back() == ']')
    *host = host->substr(1, host->size() - 2);
  // "[]:4001" passes the checks above and is refused here, its host being empty once unbracketed.
  return !host->empty();
}

// Connects one address within the timeout; returns the descriptor or -1 with errno set.
int ConnectOne(const addrinfo* ai, int timeout_ms = kConnectTimeoutMs) {
  // Non-blocking from the start, so that connect returns at once and poll can bound the wait;
  // FdChannel needs the descriptor that way too.
  int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      // close may change errno, which the caller reads for its report.
      int saved = errno;
      ::close(fd);
      errno = saved;
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    // This value stands when poll runs out of time and returns 0. A writable socket may also mean
    // a refused connection, so SO_ERROR decides: it overwrites this with 0 on success or with the
    // reason for the failure.
    int error = ETIMEDOUT;
    socklen_t len = sizeof error;
    if (ready > 0) ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
    if (ready < 0) error = errno;
    if (error != 0) {
      ::close(fd);
      errno = error;
      return -1;
    }
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

std::unique_ptr<SerialChannel> OpenTcpChannel(const std::string& host_port, size_t buffer_size,
                                              std::string* why) {
  std::string host, port;
  if (!SplitHostPort(host_port, &host, &port)) {
    *why = "expected tcp:HOST:PORT";
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Failures here come back as getaddrinfo's own codes, hence gai_strerror rather than strerror.
  int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    *why = ::gai_strerror(rc);
    return nullptr;
  }
  int fd = -1;
  int error = 0;
  // Addresses are tried in turn until one connects, each with its own timeout: three silent ones
  // take about 15 seconds. If none connects, the last one's error is reported.
  for (addrinfo* ai = found; ai != nullptr && fd < 0; ai = ai->ai_next) {
    fd = ConnectOne(ai);
    if (fd < 0) error = errno;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    *why = std::strerror(error);
    return nullptr;
  }
  // The channel owns the descriptor from here on.
  return std::make_unique<FdChannel>(fd, "tcp:" + host_port, buffer_size);
}

bool TcpServiceAnswers(const std::string& host, int port, int timeout_ms) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  int fd = -1;
  // As above, timeout_ms applies to each address separately, and the name lookup is outside it.
  for (addrinfo* ai = found; ai != nullptr && fd < 0; ai = ai->ai_next)
    fd = ConnectOne(ai, timeout_ms);
  ::freeaddrinfo(found);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace vantro::platform
