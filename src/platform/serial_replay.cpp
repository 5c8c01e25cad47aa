// A recorded stream played back on the program's clock: one line per received line, each
// "[DELAY<TAB>]LINE", delivered with a CR DELAY seconds after the one before it, from the
// moment the program starts the channel.  What the program writes is dropped.
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_transports.h"

namespace vantro::platform {

namespace {

// An hour of a full APRS-IS feed recorded is about a hundred megabytes; the whole recording
// is held in memory while it plays, so a few hours are the most taken.
constexpr std::uintmax_t kMostReplayBytes = 512u << 20;

struct ReplayLine {
  double due = 0;    // seconds after the channel was started
  std::string text;  // with its CR
};

// A leading number followed by a tab is the delay; anything else is all text.
ReplayLine ParseLine(std::string line, double* at) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t tab = line.find('\t');
  if (tab != std::string::npos && tab > 0) {
    std::string number = line.substr(0, tab);
    char* end = nullptr;
    double delay = std::strtod(number.c_str(), &end);
    if (end == number.c_str() + number.size() && delay >= 0) {
      *at += delay;
      return {*at, line.substr(tab + 1)};
    }
  }
  return {*at, line};
}

class ReplayChannel : public SerialChannel {
 public:
  ReplayChannel(std::vector<ReplayLine> lines, size_t buffer_size, const Clock& clock)
      : SerialChannel(buffer_size),
        lines_(std::move(lines)),
        clock_(clock),
        last_reading_(clock.SecondsSinceMidnight()),
        timer_fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    ArmTimer();
  }
  ~ReplayChannel() override {
    if (timer_fd_ >= 0) ::close(timer_fd_);
  }

  // A timer that fires when the next line is due, so a host waiting on descriptors wakes for
  // it; it goes quiet after the last line.
  int PollFd() const override { return timer_fd_; }

  // The times of the lines count from here, so that the first ones are not discarded with what
  // a TNC says while the program sets it up.
  void Start() override {
    if (started_) return;
    started_ = true;
    last_reading_ = clock_.SecondsSinceMidnight();
    elapsed_ = 0;
    armed_for_ = static_cast<size_t>(-1);  // set for the first line whatever was set before
    ArmTimer();
  }

  double NextEventIn() const override {
    if (!started_ || next_ >= lines_.size()) return -1;
    double wait = lines_[next_].due - Elapsed();
    return wait > 0 ? wait : 0;
  }

 protected:
  void Pump() override {
    if (!started_) return;
    double now = Elapsed();
    while (next_ < lines_.size() && lines_[next_].due <= now) {
      Deliver(lines_[next_].text);
      ++next_;
    }
    ArmTimer();
  }
  void Send(std::string_view) override {}

 private:
  // Seconds since opening, carried over midnight, where the time of day starts again at 0.
  double Elapsed() const {
    double reading = clock_.SecondsSinceMidnight();
    double step = reading - last_reading_;
    if (step < -43200) step += 86400;
    if (step > 0) elapsed_ += step;
    last_reading_ = reading;
    return elapsed_;
  }

  // Only when the next line is another one: a look at the buffer that delivered nothing
  // leaves the timer running as it was, and costs no system call.  A timer that went off
  // before the program's clock made its line due (the clock was set back) is set again, so
  // that it does not keep waking the host.
  void ArmTimer() {
    if (timer_fd_ < 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (next_ == armed_for_ && (next_ >= lines_.size() || now < fires_at_)) return;
    armed_for_ = next_;
    // Setting the timer also clears a firing that was not read, so the descriptor goes quiet
    // until the new time.
    itimerspec when{};
    double wait = NextEventIn();
    if (wait >= 0) {
      // A line already due fires at once (the smallest non-zero time; zero would disarm).
      long nanos = static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9);
      when.it_value.tv_sec = static_cast<time_t>(wait);
      when.it_value.tv_nsec = nanos;
      if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(timer_fd_, 0, &when, nullptr);
    fires_at_ = now + std::chrono::nanoseconds(static_cast<long long>(std::max(wait, 0.0) * 1e9));
  }

  std::vector<ReplayLine> lines_;
  size_t next_ = 0;
  size_t armed_for_ = static_cast<size_t>(-1);  // the line the timer is set for
  std::chrono::steady_clock::time_point fires_at_;
  bool started_ = false;
  const Clock& clock_;
  mutable double last_reading_;
  mutable double elapsed_ = 0;
  int timer_fd_;
};

}  // namespace

std::unique_ptr<SerialChannel> OpenReplayChannel(const std::string& path, size_t buffer_size,
                                                 const Clock& clock, std::string* why) {
  // The recording is read whole here: a device or a pipe in its place would never end (or
  // never start), so only a regular file of a sensible size is taken.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status)) {
      *why = "not a regular file";
      return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMostReplayBytes) {
      *why = "too large for a recorded session (more than " + std::to_string(kMostReplayBytes) +
             " bytes)";
      return nullptr;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = std::strerror(errno != 0 ? errno : ENOENT);
    return nullptr;
  }
  std::vector<ReplayLine> lines;
  std::string line;
  double at = 0;
  while (std::getline(in, line)) {
    lines.push_back(ParseLine(std::move(line), &at));
    lines.back().text += '\r';
  }
  return std::make_unique<ReplayChannel>(std::move(lines), buffer_size, clock);
}

}  // namespace vantro::platform
