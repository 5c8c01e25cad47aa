// A command shell started from the program, returning to it.
#pragma once

namespace vantro::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the user's shell in the terminal the program was started from and waits for it.
  // Returns its exit status, or -1 when no shell could be started.
  virtual int Run() = 0;
};

}  // namespace vantro::platform
