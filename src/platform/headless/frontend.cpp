// The headless front end.
#include "platform/headless/frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>

#include "platform/surface.h"

namespace vantro::platform {

namespace {

// The signal handler can only reach plain static data: a flag and the write end of a pipe.
volatile sig_atomic_t g_end_signalled = 0;
// -1 marks an end that is not open; the handler and the readers test for it.
int g_signal_pipe[2] = {-1, -1};

// May run between a failed call and the code that reads its errno, hence the save and restore. The
// flag carries the news and the byte only wakes a poll(), so a write refused by a full pipe loses
// nothing.
void OnEndSignal(int) {
  g_end_signalled = 1;
  if (g_signal_pipe[1] >= 0) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
    errno = saved;
  }
}

}  // namespace

std::string ToneLine(double frequency, double ticks) {
  char line[64];
  // %g drops trailing zeros, so 440.0 and 18.0 give "440 18".
  std::snprintf(line, sizeof line, "%g %g", frequency, ticks);
  return line;
}

SoundLog::~SoundLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SoundLog::Open(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void SoundLog::Tone(double frequency, double ticks) {
  if (file_ != nullptr) {
    std::fprintf(file_, "%s\n", ToneLine(frequency, ticks).c_str());
    // Flushed per tone, so the lines written so far are in the file even if the program ends
    // abruptly.
    std::fflush(file_);
  }
  if (forward_ != nullptr) forward_->Tone(frequency, ticks);
}

int InstallEndSignals() {
  if (g_signal_pipe[0] < 0) {
    // The pipe comes before the handlers, so a signal finds it ready. If it cannot be made, the
    // handlers still set the flag and -1 is returned.
    if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
      g_signal_pipe[0] = g_signal_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
  }
  return g_signal_pipe[0];
}

bool TakeEndSignal() {
  if (g_end_signalled == 0) return false;
  // Cleared before the pipe is drained: a signal that comes in between sets the flag again and is
  // seen by the next call, even if its byte is drained here.
  g_end_signalled = 0;
  char drain[64];
  while (g_signal_pipe[0] >= 0 && ::read(g_signal_pipe[0], drain, sizeof drain) > 0) {
  }
  return true;
}

void HeadlessHost::Idle(double seconds, const std::vector<int>& fds) {
  std::vector<pollfd> wanted;
  for (int fd : fds) {
    if (fd >= 0) wanted.push_back({fd, POLLIN, 0});
  }
  // Rounded up, so that 0.0004 seconds waits 1 ms instead of turning a loop of short waits into a
  // busy one. The cap of an hour keeps the product within an int.
  int timeout_ms = seconds <= 0 ? 0 : static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000));
  // A signal interrupts the wait (EINTR); the caller sees it through the signal descriptor.
  ::poll(wanted.data(), wanted.size(), timeout_ms);
}

void ScriptHost::CheckEnd() {
  if (TakeEndSignal()) throw EndRequest{};
}

// The signal is checked before the wait, so one already noted is not slept on, and again after it,
// so one that ended the wait acts at once.
void ScriptHost::Idle(double seconds, const std::vector<int>& fds) {
  if (TakeEndSignal()) throw EndRequest{};
  if (script_ != nullptr) {
    double next = script_->NextStepIn();
    if (next == 0) {
      // A key is ready: hand control back at once, but only once per look at the keyboard,
      // so a timed wait that reads no keys still sleeps.
      if (script_->reads() != reads_at_early_return_) {
        reads_at_early_return_ = script_->reads();
        return;
      }
    } else if (next > 0) {
      // The wait is cut to the script's next step; a negative value sets no limit.
      seconds = std::min(seconds, next);
    }
  }
  std::vector<int> all = fds;
  if (signal_fd_ >= 0) all.push_back(signal_fd_);
  inner_.Idle(seconds, all);
  if (TakeEndSignal()) throw EndRequest{};
}

bool WriteScreenFiles(const Surface& screen, const std::string& png_path,
                      const std::string& dump_path) {
  bool ok = true;
  if (!png_path.empty() && !WritePng(screen.Render(), png_path)) {
    std::fprintf(stderr, "vantro: cannot write the screenshot %s\n", png_path.c_str());
    ok = false;
  }
  if (!dump_path.empty()) {
    std::ofstream out(dump_path, std::ios::binary);
    out << screen.TextDump();
    // Closed before the check, because buffered text may reach the disk only now and a full disk
    // would show up here. A failed screenshot does not stop the dump from being tried.
    out.close();
    if (!out) {
      std::fprintf(stderr, "vantro: cannot write the text dump %s\n", dump_path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace vantro::platform
