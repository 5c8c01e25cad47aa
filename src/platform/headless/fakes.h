// The fakes that tests share: a clock the test advances, a scripted keyboard, a tone log,
// loopback serial channels, a host whose waits move the fake clock, and one bundle of them.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace vantro::platform {

class FakeClock : public Clock {
 public:
  FakeClock();  // 12-20-2026 12:00:00, a Sunday, local time five hours behind UTC
  CivilTime Now() const override { return now_; }
  CivilTime UtcNow() const override;
  void SetTimeOfDay(double seconds) override;
  void Set(const CivilTime& t) { now_ = t; }
  // Moves time on, rolling over midnight into the next day.
  void Advance(double seconds);
  // Local time is UTC plus this many hours (-5, as the set-up's default TimeZone), so that
  // tests read the same stamps on every machine; with none, the machine's zone (TZ) says.
  void SetUtcOffset(std::optional<double> hours) { utc_offset_ = hours; }

 private:
  CivilTime now_;
  std::optional<double> utc_offset_ = -5;
};

class ScriptedKeyboard : public Keyboard {
 public:
  std::string ReadKey() override;
  void Push(std::string key) { keys_.push_back(std::move(key)); }
  void PushText(std::string_view text);  // one key per character
  bool empty() const { return keys_.empty(); }

 private:
  std::deque<std::string> keys_;
};

class LogSpeaker : public Speaker {
 public:
  void Tone(double frequency, double ticks) override { tones.emplace_back(frequency, ticks); }
  std::vector<std::pair<double, double>> tones;
};

class FakeShell : public Shell {
 public:
  int Run() override {
    ++runs;
    return 0;
  }
  int runs = 0;
};

// A channel fed by the test; what the program writes is collected.
class LoopbackChannel : public SerialChannel {
 public:
  explicit LoopbackChannel(size_t buffer_size) : SerialChannel(buffer_size) {}
  void Inject(std::string_view bytes) { pending_ += bytes; }
  void Close(const std::string& why) { close_reason_ = why; }
  std::string written;

 protected:
  void Pump() override;
  void Send(std::string_view bytes) override { written += bytes; }

 private:
  std::string pending_;
  std::string close_reason_;
};

// Hands out loopback channels; the test keeps pointers to them by port name.
class FakePorts : public ChannelOpener {
 public:
  std::unique_ptr<SerialChannel> Open(const std::string& port_name, int baud, size_t buffer_size,
                                      std::string* error) override;
  // Port names that fail to open.
  std::vector<std::string> missing;
  // The channels opened so far (owned by the program), by port name, with their speeds.
  std::vector<std::pair<std::string, LoopbackChannel*>> opened;
  std::vector<int> bauds;
  LoopbackChannel* channel(const std::string& port_name) const;
  bool LocalServiceAnswers(int port) override {
    return std::find(answering.begin(), answering.end(), port) != answering.end();
  }
  std::vector<std::string> SerialDevices() override { return devices; }
  bool ReloadPortsFile(std::string* /*error*/) override {
    ++reloads;
    return true;
  }
  // The TCP ports of this machine that answer, and the serial devices present.
  std::vector<int> answering;
  std::vector<std::string> devices;
  int reloads = 0;
};

// Waiting advances the fake clock, so timed code runs at once in tests.
class FakeHost : public Host {
 public:
  explicit FakeHost(FakeClock& clock) : clock_(clock) {}
  void Idle(double seconds, const std::vector<int>& fds) override;
  void Present() override { ++presents; }
  bool TakeCloseRequest() override { return std::exchange(close_requested, false); }
  int presents = 0;
  double idled = 0;
  bool close_requested = false;

 private:
  FakeClock& clock_;
};

// A fake host that also notes what each sleep asked for: how long, and on which descriptors.
class RecordingHost : public FakeHost {
 public:
  using FakeHost::FakeHost;
  void Idle(double seconds, const std::vector<int>& fds) override {
    sleeps.emplace_back(seconds, fds);
    FakeHost::Idle(seconds, fds);
  }
  std::vector<std::pair<double, std::vector<int>>> sleeps;
};

// Every fake in one place, with a fresh temporary working directory removed at the end.
struct TestPlatform {
  explicit TestPlatform(DisplayCaps caps = {});
  ~TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  std::filesystem::path dir;
  Surface screen;
  ScriptedKeyboard keyboard;
  FakeClock clock;
  LogSpeaker speaker;
  Files files;
  FakeShell shell;
  FakeHost host;
  FakePorts ports;
  Random random;
  Platform platform;

  // The same parts behind another host (one that notes its sleeps, say).
  Platform WithHost(Host& other) {
    return Platform{screen, keyboard, clock, speaker, files, shell, other, ports, random};
  }
};

}  // namespace vantro::platform
