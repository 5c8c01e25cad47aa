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

constexpr double kFirstRetryDelay = 1;
constexpr double kLongestRetryDelay = 60;
// A connection that stayed up this long starts the retry delays afresh when it drops.
constexpr double kSteadyConnection = 30;

// Keeps a link's stream open: an attempt at once, and after a failure or a loss another after
// 1, 2, 4 ... seconds, at most a minute apart; each is reported ("kiss-tcp: refused, retry
// 2s", "gpsd: connected").  Nothing here ever waits.
class StreamKeeper {
 public:
  using ReportFn = std::function<void(const std::string&)>;
  // `kind` names the link in reports.
  StreamKeeper(std::string kind, std::unique_ptr<Connector> connector, TimeSource now,
               ReportFn report);
  ~StreamKeeper();
  StreamKeeper(const StreamKeeper&) = delete;
  StreamKeeper& operator=(const StreamKeeper&) = delete;

  // Goes on connecting when it is time; true when the stream came up in this call.
  bool Attempt();
  // The stream was lost: it is closed, the loss reported and the next attempt planned.
  void Down(const std::string& reason);

  SerialChannel* stream() const { return stream_.get(); }
  // The stream's descriptor, or the attempt's while one goes on, or -1.
  int PollFd() const;
  // While there is no stream: seconds until the keeper wants to be pumped again.
  double WaitIn() const;
  double now() const { return now_(); }

 private:
  void Retry(const std::string& reason);

  std::string kind_;
  std::unique_ptr<Connector> connector_;
  TimeSource now_;
  ReportFn report_;
  std::unique_ptr<SerialChannel> stream_;
  bool connecting_ = false;
  double retry_at_ = 0;
  double delay_ = kFirstRetryDelay;
  double up_since_ = 0;
};

}  // namespace vantro::platform::link
