// The front end that runs the program: presents the shown page and waits for something to do.
#pragma once

#include <string>
#include <vector>

namespace vantro::platform {

// Thrown to end the program at once through its normal end (files closed, screenshot and
// text dump written): by ProgramEnd, and by a key script's <quit>.
struct ExitRequest {
  int code = 0;
  std::string message;  // for the error output when not empty: why the end is not clean
};

// Thrown by the host when the operating system asks the program to end (SIGINT, SIGTERM): the
// program then saves what its quit saves, without the quit's questions, and ends.
struct EndRequest {};

class Host {
 public:
  virtual ~Host() = default;
  // Waits up to `seconds` for a key, new bytes on one of `fds`, or a window event; presents
  // the shown page when it changed.  Returns at once when a key is already waiting.  This is
  // the only place the program sleeps, so an idle program costs no CPU.
  virtual void Idle(double seconds, const std::vector<int>& fds) = 0;
  // Shows the current page now (after a redraw that must be seen before a wait).
  virtual void Present() = 0;
  // Throws EndRequest when the operating system has asked the program to end, as Idle does.
  // Cheap: a wait that is kept busy (a flood of input) calls it instead of sleeping, so that a
  // signal is taken however much arrives.
  virtual void CheckEnd() {}
  // True once after the user closed the window: the program asks to quit as the quit key does.
  virtual bool TakeCloseRequest() { return false; }
  // Called before and after the command shell so a window can step aside.
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace vantro::platform
