// The command shell: the user's shell runs in the program's terminal and its status returns.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/shell.h"

namespace vantro::platform {
namespace {

class CountingHost : public Host {
 public:
  void Idle(double, const std::vector<int>&) override {}
  void Present() override {}
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  int suspends = 0;
  int resumes = 0;
};

// Puts `fd` in place of standard input for the life of the object.
class StdinSwap {
 public:
  explicit StdinSwap(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StdinSwap() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(TerminalShellTest, RunsTheUsersShellInTheTerminalAndReturnsItsStatus) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // What the user will type, waiting in the terminal before the shell starts.
  ASSERT_EQ(::write(master, "exit 7\n", 7), 7);

  const char* old_shell = ::getenv("SHELL");
  std::string saved_shell = old_shell ? old_shell : "";
  ::setenv("SHELL", "/bin/sh", 1);
  CountingHost host;
  TerminalShell shell(host);
  int status;
  {
    StdinSwap swap(slave);
    status = shell.Run();
  }
  if (old_shell)
    ::setenv("SHELL", saved_shell.c_str(), 1);
  else
    ::unsetenv("SHELL");
  ::close(slave);
  ::close(master);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(host.suspends, 1);
  EXPECT_EQ(host.resumes, 1);
}

TEST(TerminalShellTest, NoTerminalMeansNoShell) {
  int null_fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(null_fd, 0);
  CountingHost host;
  TerminalShell shell(host);
  {
    StdinSwap swap(null_fd);
    EXPECT_EQ(shell.Run(), -1);
  }
  ::close(null_fd);
  EXPECT_EQ(host.suspends, 0);
  EXPECT_EQ(NoShell().Run(), -1);
}

}  // namespace
}  // namespace vantro::platform
