// Opening a link's byte stream without ever blocking: a TCP connection (name lookup and
// connect run in the background and are looked at on each pump) or a serial device.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/serial.h"

namespace vantro::platform::link {

// Seconds on a clock that never jumps (the program's clock restarts at midnight).
using TimeSource = std::function<double()>;
double SteadySeconds();

// Bytes a stream keeps for the link between two pumps.
constexpr size_t kStreamBuffer = 64 * 1024;

class Connector {
 public:
  virtual ~Connector() = default;
  // Starts a new attempt.
  virtual void Begin() = 0;
  // Goes on with the attempt.  Returns the open stream when it is done; null while it goes on,
  // or when it failed, with *failure set to a short reason ("refused", "no host").
  virtual std::unique_ptr<SerialChannel> Continue(std::string* failure) = 0;
  // A descriptor that wakes the wait while the attempt goes on, or -1.
  virtual int PollFd() const { return -1; }
  // Abandons an attempt that goes on.
  virtual void Cancel() {}
};

std::unique_ptr<Connector> MakeTcpConnector(std::string host, std::string port, TimeSource now);
std::unique_ptr<Connector> MakeDeviceConnector(std::string path, int baud);

}  // namespace vantro::platform::link
