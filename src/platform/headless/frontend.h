// The headless front end: no window; keys come from a script, tones go to a log, and the host
// sleeps in poll() until a port has bytes, a script step is due or the timeout passes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/keyscript.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace vantro::platform {

class Surface;

// A keyboard nobody types on (headless without a script).
class SilentKeyboard : public Keyboard {
 public:
  std::string ReadKey() override { return {}; }
};

// Writes one line per tone, "FREQUENCY TICKS"; forwards to another speaker when given one.
class SoundLog : public Speaker {
 public:
  explicit SoundLog(Speaker* forward = nullptr) : forward_(forward) {}
  ~SoundLog() override;
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;
  // Opens the log file (replacing an old one); false when it cannot be created.
  bool Open(const std::string& path);
  void Tone(double frequency, double ticks) override;

 private:
  Speaker* forward_;
  std::FILE* file_ = nullptr;
};

// The formatted log line of one tone, without the newline.
std::string ToneLine(double frequency, double ticks);

// SIGINT and SIGTERM ask for the program's end with the quit's saving steps.  Installs the
// handlers once and returns a descriptor that becomes readable when a signal came, for hosts
// to wait on.  The hosts below throw EndRequest once per signal, so the waits of those steps
// still work (a second signal during them ends the program at once).
int InstallEndSignals();
// True once after a signal came (and empties the pipe).
bool TakeEndSignal();

// Waits in poll() on the program's descriptors; there is no window to present.
class HeadlessHost : public Host {
 public:
  void Idle(double seconds, const std::vector<int>& fds) override;
  void Present() override {}
};

// Wraps the host of either front end with what the command line adds: a key script whose next
// key or step wakes the wait, and SIGINT/SIGTERM asking for the program's end.
class ScriptHost : public Host {
 public:
  // `script` may be null; `signal_fd` (-1 for none) is waited on as well.
  ScriptHost(Host& inner, ScriptKeyboard* script, int signal_fd)
      : inner_(inner), script_(script), signal_fd_(signal_fd) {}
  void Idle(double seconds, const std::vector<int>& fds) override;
  void Present() override { inner_.Present(); }
  void CheckEnd() override;
  bool TakeCloseRequest() override { return inner_.TakeCloseRequest(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }

 private:
  Host& inner_;
  ScriptKeyboard* script_;
  int signal_fd_;
  uint64_t reads_at_early_return_ = ~uint64_t{0};
};

// The end-of-run files: the shown page as PNG and the text grid.  Empty names are skipped;
// problems are printed.  Returns false when one could not be written.
bool WriteScreenFiles(const Surface& screen, const std::string& png_path,
                      const std::string& dump_path);

}  // namespace vantro::platform
