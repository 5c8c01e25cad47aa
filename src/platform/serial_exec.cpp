// A child process on a pseudo-terminal: what it prints arrives, what the program writes reaches
// its input.  The command is the operator's own (command line or ports file), run by /bin/sh.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial_fd.h"
#include "platform/serial_transports.h"

namespace vantro::platform {

namespace {

class ExecChannel : public FdChannel {
 public:
  ExecChannel(int fd, pid_t pid, std::string label, size_t buffer_size)
      : FdChannel(fd, std::move(label), buffer_size), pid_(pid) {}

  ~ExecChannel() override {
    CloseFd();  // the child sees its terminal hang up
    Stop();
  }

 protected:
  std::string LostText(int error_number) override {
    // The pty master reads EIO (or nothing) once the child and all its descendants let go.
    if (error_number == EIO || error_number == 0) {
      std::string text = label() + ": program ended";
      int status = 0;
      if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        if (WIFEXITED(status)) text += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        if (WIFSIGNALED(status)) text += " (signal " + std::to_string(WTERMSIG(status)) + ")";
      }
      return text;
    }
    return FdChannel::LostText(error_number);
  }

 private:
  // Asks the child's process group to end, then insists; always reaps it.
  void Stop() {
    if (pid_ <= 0) return;
    if (::kill(-pid_, SIGTERM) != 0) ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return;
      }
      timespec pause{0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
    if (::kill(-pid_, SIGKILL) != 0) ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  pid_t pid_;
};

}  // namespace

std::unique_ptr<SerialChannel> OpenExecChannel(const std::string& command, size_t buffer_size,
                                               std::string* why) {
  if (command.empty()) {
    *why = "no command given";
    return nullptr;
  }
  // A raw terminal: no echo, no line editing, no CR/LF changes, so bytes pass unchanged.
  termios tio{};
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, &tio, nullptr);
  if (pid < 0) {
    *why = std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::execv("/bin/sh", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  return std::make_unique<ExecChannel>(master, pid, "exec:" + command, buffer_size);
}

}  // namespace vantro::platform
