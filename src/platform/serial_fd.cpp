// Reading and writing a non-blocking descriptor for the channel transports.
#include "platform/serial_fd.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vantro::platform {

namespace {
// Output kept for a peer that stops reading; beyond this it is dropped.
constexpr size_t kMaxUnsent = 1 << 20;
// What one pump takes in at most, so a flooding peer cannot hold the program.
constexpr size_t kMaxPumpBytes = 64 * 1024;
}  // namespace

FdChannel::FdChannel(int fd, std::string label, size_t buffer_size)
    : SerialChannel(buffer_size), fd_(fd), label_(std::move(label)) {
  struct stat info {};
  is_socket_ = fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISSOCK(info.st_mode);
}

FdChannel::~FdChannel() {
  CloseFd();
}

void FdChannel::CloseFd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string FdChannel::LostText(int error_number) {
  if (error_number == 0) return label_ + ": connection closed by the other side";
  if (error_number == EIO) return label_ + ": device disappeared";
  return label_ + ": " + std::strerror(error_number);
}

void FdChannel::Lose(int error_number) {
  unsent_.clear();  // nothing waits for a descriptor that is gone
  Lost(error_number);
}

void FdChannel::Lost(int error_number) {
  std::string text = LostText(error_number);
  CloseFd();
  MarkClosed(text);
}

void FdChannel::AdoptFd(int fd) {
  CloseFd();
  fd_ = fd;
}

void FdChannel::Pump() {
  if (fd_ < 0) return;
  Flush();
  char chunk[4096];
  size_t taken = 0;
  while (fd_ >= 0 && taken < kMaxPumpBytes) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      Deliver(std::string_view(chunk, static_cast<size_t>(n)));
      taken += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) {
      Lose(0);
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Lose(errno);
    }
    break;
  }
}

void FdChannel::Send(std::string_view bytes) {
  if (fd_ < 0) return;
  if (unsent_.size() + bytes.size() <= kMaxUnsent) unsent_.append(bytes);
  Flush();
}

void FdChannel::Flush() {
  while (fd_ >= 0 && !unsent_.empty()) {
    // A socket whose peer left must not raise SIGPIPE; other descriptors report EIO instead.
    ssize_t n = is_socket_ ? ::send(fd_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL)
                           : ::write(fd_, unsent_.data(), unsent_.size());
    if (n > 0) {
      unsent_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;  // the rest goes out on a later pump
    } else {
      Lose(n < 0 ? errno : 0);
    }
  }
}

}  // namespace vantro::platform
