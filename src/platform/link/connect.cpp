// TCP and serial-device connectors.
#include "platform/link/connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/serial_fd.h"
#include "platform/serial_transports.h"

namespace vantro::platform::link {

// Makes the links' streams without blocking on connects, and keeps them up. StreamKeeper drives a
// Connector: Attempt calls Begin once per try, then Continue on each later call until it yields a
// stream or a failure, and a failure or a later Down schedules the next try through Retry. The TCP
// connector resolves the host in the background and tries its addresses in turn; the device
// connector opens its path in one step. Times come from a TimeSource, for which this steady clock,
// unaffected by changes to the wall clock, is one choice.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

constexpr double kConnectTimeout = 10;
// A peer that vanished without closing is found by TCP keep-alive probes after about
// a minute and a half of silence.
constexpr int kKeepIdle = 60;
constexpr int kKeepInterval = 10;
// Death is noticed after 60 s idle plus 3 probes 10 s apart: 60 + 3 * 10 = 90 s.
constexpr int kKeepCount = 3;

// Gives common errors a short text, since reports are cut to a narrow notice line; others use the
// system's wording.
std::string ShortReason(int error_number) {
  switch (error_number) {
    case ECONNREFUSED:
      return "refused";
    case ETIMEDOUT:
      return "timeout";
    case EHOSTUNREACH:
    case ENETUNREACH:
      return "unreachable";
    case ENOENT:
      return "no device";
    case EACCES:
      return "no permission";
    default:
      return std::strerror(error_number);
  }
}

void SetStreamOptions(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdle, sizeof kKeepIdle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepInterval, sizeof kKeepInterval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepCount, sizeof kKeepCount);
}

// A state machine advanced by Continue: idle, resolving (skipped for a numeric address),
// connecting, and failed. It owns the lookup results and the socket until Check hands the socket
// to a channel; Cancel releases whatever is held and returns to idle from any state.
class TcpConnector : public Connector {
 public:
  TcpConnector(std::string host, std::string port, TimeSource now)
      : host_(std::move(host)), port_(std::move(port)), now_(std::move(now)) {}
  ~TcpConnector() override { Cancel(); }

  void Begin() override {
    Cancel();
    failure_.clear();
    last_error_ = 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    // A numeric address needs no lookup at all.
    if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &numeric_) == 0) {
      next_ = numeric_;
      state_ = State::kConnecting;
      return;
    }
    // A failed lookup leaves no list to own, and Cancel frees whatever is non-null here.
    numeric_ = nullptr;
    hints_ = addrinfo{};
    hints_.ai_family = AF_UNSPEC;
    hints_.ai_socktype = SOCK_STREAM;
    request_ = gaicb{};
    // The background lookup reads these pointers after Begin returns, so the host, port and hints
    // must be members that stay unchanged until it ends.
    request_.ar_name = host_.c_str();
    request_.ar_service = port_.c_str();
    request_.ar_request = &hints_;
    gaicb* list[] = {&request_};
    sigevent none{};
    none.sigev_notify = SIGEV_NONE;
    if (::getaddrinfo_a(GAI_NOWAIT, list, 1, &none) != 0) {
      state_ = State::kFailed;
      failure_ = "no host";
      return;
    }
    state_ = State::kResolving;
  }

  std::unique_ptr<SerialChannel> Continue(std::string* failure) override {
    if (state_ == State::kResolving) {
      const int rc = ::gai_error(&request_);
      if (rc == EAI_INPROGRESS) return nullptr;
      // The lookup is over, so Cancel need not wait for it from here on; Fail overrides this state
      // if it found nothing.
      state_ = State::kConnecting;
      if (rc != 0) {
        Fail("no host");
      } else {
        next_ = request_.ar_result;
      }
    }
    if (state_ == State::kConnecting) {
      // No socket yet means the addresses have just arrived. A connect started here is checked in
      // the same call.
      if (fd_ < 0) StartNext();
      if (fd_ >= 0) {
        auto stream = Check();
        if (stream) return stream;
      }
    }
    // Tested last, so that a failure set by any step above is reported in this same call. The
    // reason is copied out before the reset to idle.
    if (state_ == State::kFailed) {
      *failure = failure_;
      Cancel();
    }
    return nullptr;
  }

  int PollFd() const override { return fd_; }

  // The order matters: the lookup must have ended before its result is freed, and next_ points
  // into one of the two lists, so it is cleared with them. Calling it again when idle does
  // nothing.
  void Cancel() override {
    if (state_ == State::kResolving && ::gai_cancel(&request_) == EAI_NOTCANCELED) {
      // The lookup is writing into the request: wait for it before letting go of it.
      const gaicb* list[] = {&request_};
      while (::gai_error(&request_) == EAI_INPROGRESS) ::gai_suspend(list, 1, nullptr);
    }
    if (request_.ar_result) ::freeaddrinfo(request_.ar_result);
    request_.ar_result = nullptr;
    if (numeric_) ::freeaddrinfo(numeric_);
    numeric_ = nullptr;
    next_ = nullptr;
    CloseFd();
    state_ = State::kIdle;
  }

 private:
  enum class State { kIdle, kResolving, kConnecting, kFailed };

  void Fail(std::string why) {
    failure_ = std::move(why);
    state_ = State::kFailed;
  }

  void CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Starts connecting to the next address; fails when none is left.
  void StartNext() {
    while (next_ != nullptr) {
      const addrinfo* ai = next_;
      // Advanced before the attempt, so that a failure, now or later in Check, moves on to the
      // following address.
      next_ = next_->ai_next;
      fd_ =
          ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
      if (fd_ < 0) {
        last_error_ = errno;
        continue;
      }
      // The timeout runs for each address, so a host with three silent addresses takes about 30 s
      // to fail.
      started_ = now_();
      // EINPROGRESS is the normal answer of a non-blocking socket; Check finds out how it ended.
      if (::connect(fd_, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) return;
      last_error_ = errno;
      CloseFd();
    }
    // The last address's error is reported; "refused" stands in when no error was recorded.
    Fail(ShortReason(last_error_ != 0 ? last_error_ : ECONNREFUSED));
  }

  // Looks whether the connection is made; returns the stream when it is.
  std::unique_ptr<SerialChannel> Check() {
    // A socket whose connect has finished polls as ready whether it succeeded or failed, so
    // SO_ERROR must tell the two apart. The zero timeout keeps this from waiting.
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready == 0) {
      if (now_() - started_ > kConnectTimeout) {
        last_error_ = ETIMEDOUT;
        CloseFd();
        StartNext();
      }
      return nullptr;
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (ready < 0) {
      error = errno;
    } else if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
      error = errno;
    }
    if (error != 0) {
      last_error_ = error;
      CloseFd();
      StartNext();
      return nullptr;
    }
    SetStreamOptions(fd_);
    const int fd = fd_;
    // Ownership passes to the channel: fd_ is cleared first, or Cancel would close the live
    // connection while freeing the address lists.
    fd_ = -1;
    Cancel();
    return std::make_unique<FdChannel>(fd, host_ + ":" + port_, kStreamBuffer);
  }

  std::string host_, port_;
  TimeSource now_;
  State state_ = State::kIdle;
  addrinfo hints_{};
  gaicb request_{};
  addrinfo* numeric_ = nullptr;
  const addrinfo* next_ = nullptr;
  int fd_ = -1;
  double started_ = 0;
  int last_error_ = 0;
  std::string failure_;
};

class DeviceConnector : public Connector {
 public:
  DeviceConnector(std::string path, int baud) : path_(std::move(path)), baud_(baud) {}
  void Begin() override {}
  // Opens the device in a single call, so each Continue is a complete attempt. The two usual
  // errors are recognised by their system text and shortened.
  std::unique_ptr<SerialChannel> Continue(std::string* failure) override {
    std::string why;
    auto stream = OpenDeviceChannel(path_, baud_, kStreamBuffer, &why);
    if (!stream) {
      if (why == std::strerror(ENOENT)) why = "no device";
      if (why == std::strerror(EACCES)) why = "no permission";
      *failure = why;
    }
    return stream;
  }

 private:
  std::string path_;
  int baud_;
};

}  // namespace

std::unique_ptr<Connector> MakeTcpConnector(std::string host, std::string port, TimeSource now) {
  return std::make_unique<TcpConnector>(std::move(host), std::move(port), std::move(now));
}

std::unique_ptr<Connector> MakeDeviceConnector(std::string path, int baud) {
  return std::make_unique<DeviceConnector>(std::move(path), baud);
}

namespace {

// While a connection is being made, how often to look whether it is done.
constexpr double kConnectPollPeriod = 0.05;

}  // namespace

StreamKeeper::StreamKeeper(std::string kind, std::unique_ptr<Connector> connector, TimeSource now,
                           ReportFn report)
    : kind_(std::move(kind)),
      connector_(std::move(connector)),
      now_(std::move(now)),
      report_(std::move(report)) {
  // Due at once, so the first Attempt does not wait.
  retry_at_ = now_();
}

StreamKeeper::~StreamKeeper() {
  stream_.reset();
  connector_->Cancel();
}

// Returns true only on the call that brings the stream up, which is the caller's cue to greet the
// peer. It returns false while a stream exists, before the retry time, and while connecting.
bool StreamKeeper::Attempt() {
  if (stream_) return false;
  if (!connecting_) {
    if (now_() < retry_at_) return false;
    connector_->Begin();
    connecting_ = true;
  }
  std::string failure;
  std::unique_ptr<SerialChannel> stream = connector_->Continue(&failure);
  if (stream) {
    connecting_ = false;
    stream_ = std::move(stream);
    up_since_ = now_();
    report_(kind_ + ": connected");
    return true;
  }
  // Neither a stream nor a reason means the attempt is still running; the next call continues it
  // without another Begin.
  if (!failure.empty()) {
    connecting_ = false;
    Retry(failure);
  }
  return false;
}

// Destroys the stream, so references to it are invalid afterwards. The delay starts over only if
// the connection lasted long enough; a peer that accepts and soon drops keeps facing growing
// delays.
void StreamKeeper::Down(const std::string& reason) {
  stream_.reset();
  if (now_() - up_since_ >= kSteadyConnection) delay_ = kFirstRetryDelay;
  Retry(reason);
}

// Uses the current delay, then doubles it for next time: a delay of 4 reports "retry 4s" and
// leaves 8, up to the cap.
void StreamKeeper::Retry(const std::string& reason) {
  retry_at_ = now_() + delay_;
  report_(kind_ + ": " + reason + ", retry " + std::to_string(static_cast<int>(delay_)) + "s");
  delay_ = std::min(delay_ * 2, kLongestRetryDelay);
}

int StreamKeeper::PollFd() const {
  if (stream_) return stream_->PollFd();
  return connecting_ ? connector_->PollFd() : -1;
}

// Meant for when there is no stream. A lookup in progress has no descriptor to poll, so connecting
// relies on a short timer instead; an overdue retry gives 0, not a negative time.
double StreamKeeper::WaitIn() const {
  if (connecting_) return kConnectPollPeriod;
  return std::max(0.0, retry_at_ - now_());
}

}  // namespace vantro::platform::link
