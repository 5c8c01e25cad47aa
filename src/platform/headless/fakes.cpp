// The fakes that tests share.
#include "platform/headless/fakes.h"

#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <system_error>

namespace vantro::platform {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` runs from 1 to 12; anything else would read outside the table.
int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Goes one day at a time, so month ends and leap days need no special arithmetic, at a cost that
// grows with the distance. The time of day is untouched.
void StepDays(CivilTime& t, long days) {
  for (; days > 0; --days) {
    t.weekday = (t.weekday + 1) % 7;
    if (++t.day > DaysInMonth(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  for (; days < 0; ++days) {
    // Adding 6 is one day back modulo 7 without a negative remainder: Sunday, 0, becomes 6.
    t.weekday = (t.weekday + 6) % 7;
    if (--t.day < 1) {
      if (--t.month < 1) {
        t.month = 12;
        --t.year;
      }
      // The month must be stepped first, since its length gives the day: from January 1, 2027 this
      // reaches December 31, 2026.
      t.day = DaysInMonth(t.year, t.month);
    }
  }
}

// Makes spellings of a port comparable: "com1:" and "COM 1" both become "COM1".
std::string PortKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != ':' && !std::isspace(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantro-test-XXXXXX").string();
  // mkdtemp fills in the X's in place. An empty path reports failure, and ~TestPlatform checks for
  // it before removing anything.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

// The weekday is set by hand and not worked out from the date, so the two must be changed
// together.
FakeClock::FakeClock() {
  now_.year = 2026;
  now_.month = 12;
  now_.day = 20;
  now_.hour = 12;
  now_.minute = 0;
  now_.second = 0;
  now_.weekday = 0;
}

// Changes the time only, never the date; a value outside one day wraps, so -3600 gives 23:00 of
// the same date.
void FakeClock::SetTimeOfDay(double seconds) {
  seconds = std::fmod(seconds, 86400.0);
  if (seconds < 0) seconds += 86400.0;
  now_.hour = static_cast<int>(seconds / 3600);
  now_.minute = static_cast<int>((seconds - now_.hour * 3600.0) / 60);
  now_.second = seconds - now_.hour * 3600.0 - now_.minute * 60.0;
}

void FakeClock::Advance(double seconds) {
  double total = now_.hour * 3600.0 + now_.minute * 60.0 + now_.second + seconds;
  // floor, not truncation, keeps the remainder from being negative. At 12:00, going back 46800
  // seconds gives a total of -3600, hence day -1 and 82800 seconds: 23:00 the day before.
  double days = std::floor(total / 86400.0);
  StepDays(now_, static_cast<long>(days));
  SetTimeOfDay(total - days * 86400.0);
}

// The shift is made on a second clock, so asking for the time does not move this one. With -5
// hours it advances 18000 seconds, and 12:00 reads as 17:00; the date rolls over when needed.
CivilTime FakeClock::UtcNow() const {
  if (!utc_offset_) return Clock::UtcNow();
  FakeClock utc;
  utc.Set(now_);
  utc.utc_offset_ = utc_offset_;
  utc.Advance(-*utc_offset_ * 3600);
  return utc.now_;
}

// An empty string means that no key is waiting.
std::string ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void ScriptedKeyboard::PushText(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
}

// Bytes go out before the close, so what a test injected ahead of Close still arrives. Taking the
// reason out reports each close once.
void LoopbackChannel::Pump() {
  if (!pending_.empty()) {
    Deliver(pending_);
    pending_.clear();
  }
  if (!close_reason_.empty()) MarkClosed(std::exchange(close_reason_, std::string()));
}

std::unique_ptr<SerialChannel> FakePorts::Open(const std::string& port_name, int baud,
                                               size_t buffer_size, std::string* error) {
  for (const std::string& name : missing) {
    if (PortKey(name) == PortKey(port_name)) {
      if (error) *error = port_name + " no such port";
      return nullptr;
    }
  }
  auto channel = std::make_unique<LoopbackChannel>(buffer_size);
  // The caller owns the channel and the list keeps a bare pointer, good only while the caller
  // keeps the channel alive. `bauds` grows in step, so equal indexes belong together.
  opened.emplace_back(port_name, channel.get());
  bauds.push_back(baud);
  return channel;
}

LoopbackChannel* FakePorts::channel(const std::string& port_name) const {
  // Searched from the newest, so a port opened again yields its latest channel.
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
    if (PortKey(it->first) == PortKey(port_name)) return it->second;
  }
  return nullptr;
}

// Returns at once without looking at the descriptors; a zero or negative wait leaves the clock
// still.
void FakeHost::Idle(double seconds, const std::vector<int>& /*fds*/) {
  if (seconds <= 0) return;
  idled += seconds;
  clock_.Advance(seconds);
}

// Members are built in the order the struct declares them: `dir` has to come before `files`,
// `clock` before `host`, and `platform` after all the parts it bundles.
TestPlatform::TestPlatform(DisplayCaps caps)
    : dir(MakeTempDir()), screen(caps), files(dir), host(clock), platform{screen, keyboard,
                                                                          clock,  speaker,
                                                                          files,  shell,
                                                                          host,   ports,
                                                                          random} {}

TestPlatform::~TestPlatform() {
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

}  // namespace vantro::platform
