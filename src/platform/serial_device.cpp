// A real serial device: raw 8-N-1 at the port's speed, no flow control, and the DTR and RTS
// lines through the modem-control ioctls.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial_fd.h"
#include "platform/serial_transports.h"

namespace vantro::platform {

namespace {

bool SpeedCode(int baud, speed_t* code) {
  static const struct {
    int baud;
    speed_t code;
  } kSpeeds[] = {{50, B50},       {75, B75},        {110, B110},   {134, B134},     {150, B150},
                 {200, B200},     {300, B300},      {600, B600},   {1200, B1200},   {1800, B1800},
                 {2400, B2400},   {4800, B4800},    {9600, B9600}, {19200, B19200}, {38400, B38400},
                 {57600, B57600}, {115200, B115200}};
  for (const auto& s : kSpeeds) {
    if (s.baud == baud) {
      *code = s.code;
      return true;
    }
  }
  return false;
}

class DeviceChannel : public FdChannel {
 public:
  using FdChannel::FdChannel;

  int ReadMcr() override {
    int lines = 0;
    if (fd() < 0 || ::ioctl(fd(), TIOCMGET, &lines) != 0) return mcr_;
    return ((lines & TIOCM_DTR) ? kMcrDtr : 0) | ((lines & TIOCM_RTS) ? kMcrRts : 0);
  }

  void WriteMcr(int value) override {
    mcr_ = value;
    int lines = 0;
    if (fd() < 0 || ::ioctl(fd(), TIOCMGET, &lines) != 0) return;  // a pty has no such lines
    lines = (value & kMcrDtr) ? (lines | TIOCM_DTR) : (lines & ~TIOCM_DTR);
    lines = (value & kMcrRts) ? (lines | TIOCM_RTS) : (lines & ~TIOCM_RTS);
    ::ioctl(fd(), TIOCMSET, &lines);
  }

 protected:
  // A hung-up line reads as nothing at all, an unplugged adapter as EIO: both mean it is gone.
  std::string LostText(int error_number) override {
    if (error_number == 0 || error_number == EIO) return label() + ": device disappeared";
    return FdChannel::LostText(error_number);
  }
};

}  // namespace

std::unique_ptr<SerialChannel> OpenDeviceChannel(const std::string& path, int baud,
                                                 size_t buffer_size, std::string* why) {
  speed_t speed = B9600;
  if (!SpeedCode(baud, &speed)) {
    *why = "unsupported speed " + std::to_string(baud);
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return nullptr;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) == 0) {
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // One byte makes a read complete; with O_NONBLOCK an empty line gives EAGAIN, so a read of
    // nothing means the line was hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
      *why = std::strerror(errno);
      ::close(fd);
      return nullptr;
    }
  } else if (errno != ENOTTY && errno != EINVAL) {
    *why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  auto channel = std::make_unique<DeviceChannel>(fd, path, buffer_size);
  // Both lines up, as an opened PC port leaves them.
  channel->WriteMcr(kMcrDtr | kMcrRts);
  return channel;
}

}  // namespace vantro::platform
