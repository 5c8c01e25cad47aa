// A command shell started from the program, returning to it.
#pragma once

namespace vantro::platform {

class Host;

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the user's shell in the terminal the program was started from and waits for it.
  // Returns its exit status, or -1 when no shell could be started.
  virtual int Run() = 0;
};

// No shell at all: a scripted run has nobody at the terminal to type into one.
class NoShell : public Shell {
 public:
  int Run() override { return -1; }
};

// $SHELL (or /bin/sh) in the program's own terminal, with the host stepped aside meanwhile.
class TerminalShell : public Shell {
 public:
  explicit TerminalShell(Host& host) : host_(host) {}
  int Run() override;

 private:
  Host& host_;
};

}  // namespace vantro::platform
