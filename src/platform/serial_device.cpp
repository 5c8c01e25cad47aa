// A real serial device: raw 8-N-1 at the port's speed, no flow control, the DTR and RTS lines
// through the modem-control ioctls, and a device that goes away opened again when it is back.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// Opens and sets up the device: raw 8-N-1 at `speed`, no flow control.  Returns the
// non-blocking descriptor, or -1 with *why.
int OpenDeviceFd(const std::string& path, speed_t speed, std::string* why) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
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
      return -1;
    }
  } else if (errno != ENOTTY && errno != EINVAL) {
    *why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A device that went away (an unplugged USB adapter) is looked for again at once, then after
// 1, 2, 4 ... seconds, never more than a minute apart, and taken back when it is there.
constexpr double kFirstReopenDelay = 1;
constexpr double kLongestReopenDelay = 60;

class DeviceChannel : public FdChannel {
 public:
  DeviceChannel(int fd, std::string path, speed_t speed, size_t buffer_size, bool reopens)
      : FdChannel(fd, path, buffer_size),
        path_(std::move(path)),
        speed_(speed),
        reopens_(reopens) {}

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

  double NextEventIn() const override {
    return fd() >= 0 ? -1 : std::max(0.0, reopen_at_ - SteadyNow());
  }

 protected:
  void Pump() override {
    if (fd() < 0) Reopen();
    FdChannel::Pump();
  }

  // A hung-up line reads as nothing at all, an unplugged adapter as EIO: both mean it is gone,
  // for now.  Any other failure closes the channel.
  std::string LostText(int error_number) override {
    if (error_number == 0 || error_number == EIO) return label() + ": device disappeared";
    return FdChannel::LostText(error_number);
  }
  void Lost(int error_number) override {
    if (!reopens_ || (error_number != 0 && error_number != EIO)) {
      FdChannel::Lost(error_number);
      return;
    }
    CloseFd();
    reopen_at_ = SteadyNow();
    delay_ = kFirstReopenDelay;
    ReportIoError(label() + ": device disappeared, trying again");
  }

 private:
  void Reopen() {
    if (SteadyNow() < reopen_at_) return;
    std::string why;
    const int fd = OpenDeviceFd(path_, speed_, &why);
    if (fd < 0) {
      reopen_at_ = SteadyNow() + delay_;
      delay_ = std::min(delay_ * 2, kLongestReopenDelay);
      return;
    }
    AdoptFd(fd);
    WriteMcr(mcr_);  // the lines as the program left them
    ReportError(label() + ": back");
  }

  std::string path_;
  speed_t speed_;
  bool reopens_;
  double reopen_at_ = 0;
  double delay_ = kFirstReopenDelay;
};

}  // namespace

std::unique_ptr<SerialChannel> OpenDeviceChannel(const std::string& path, int baud,
                                                 size_t buffer_size, std::string* why,
                                                 bool reopens) {
  speed_t speed = B9600;
  if (!SpeedCode(baud, &speed)) {
    *why = "unsupported speed " + std::to_string(baud);
    return nullptr;
  }
  const int fd = OpenDeviceFd(path, speed, why);
  if (fd < 0) return nullptr;
  auto channel = std::make_unique<DeviceChannel>(fd, path, speed, buffer_size, reopens);
  // Both lines up, as an opened PC port leaves them.
  channel->WriteMcr(kMcrDtr | kMcrRts);
  return channel;
}

}  // namespace vantro::platform
