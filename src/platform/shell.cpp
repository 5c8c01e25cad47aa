// The command shell: the user's own shell in the terminal the program was started from.
#include "platform/shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/host.h"

namespace vantro::platform {

int TerminalShell::Run() {
  // Without a terminal there is nobody to type into the shell.
  if (!::isatty(STDIN_FILENO)) return -1;
  const char* from_env = std::getenv("SHELL");
  std::string shell = from_env != nullptr && from_env[0] == '/' ? from_env : "/bin/sh";
  if (::access(shell.c_str(), X_OK) != 0) shell = "/bin/sh";
  const char* argv[] = {shell.c_str(), nullptr};

  host_.Suspend();
  // The shell owns Ctrl-C while it runs; the program must not end on it.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  int result = -1;
  if (pid > 0) {
    int status = 0;
    pid_t done;
    do {
      done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 127)
      result = WEXITSTATUS(status);
    else if (done == pid && WIFSIGNALED(status))
      result = 128 + WTERMSIG(status);
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  host_.Resume();
  return result;
}

}  // namespace vantro::platform
