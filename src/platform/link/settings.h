// Settings of the network links that are not part of a port spec: the APRS-IS passcode and
// filter.  They come from lines of the ports file ("APRSIS_PASSCODE=12345",
// "APRSIS_FILTER=r/49.06/-72.03/50"), so that a secret never sits on a command line.
#pragma once

#include <string>
#include <string_view>

namespace vantro::platform::link {

// A text that must never be shown or logged.  It can only be read by asking for it by name.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  const std::string& Reveal() const { return value_; }

 private:
  std::string value_;
};

// APRS-IS passcodes are 15-bit numbers; -1 is the receive-only login.
bool ValidPasscode(std::string_view text);

struct LinkSettings {
  // -1 logs in receive-only: the server passes on nothing the station sends.
  Secret AprsIsPasscode{"-1"};
  // Empty: a range of AprsIsRangeKm around the station's own position.
  std::string AprsIsFilter;
  int AprsIsRangeKm = 100;

  // Takes one line of the ports file.  Returns false when the line is not a link setting;
  // true when it is, with *error set when its value is bad (the message never repeats the
  // value, which may be the passcode).
  bool Take(std::string_view line, std::string* error);
};

}  // namespace vantro::platform::link
