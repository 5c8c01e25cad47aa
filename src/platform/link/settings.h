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

  // A second link beside the TNC ("APRSIS=aprs-is:rotate.aprs2.net"): the station hears both
  // at once and gates between them.  Empty: the TNC port is the only link.
  std::string InternetLink;
  // Gating from the internet to the radio ("IGATE_TX=ON"); off unless asked for.
  bool IgateTx = false;
  // At most this many packets gated to the radio in a minute and in five minutes; messages
  // may use three times as many.
  int IgateTxPerMinute = 6;
  int IgateTxPerFiveMinutes = 20;

  // True when the station may gate what the radio hears: a passcode other than the
  // receive-only one.  (The call is checked where it is known.)
  bool CanGate() const { return !InternetLink.empty() && AprsIsPasscode.Reveal() != "-1"; }

  // Takes one line of the ports file.  Returns false when the line is not a link setting;
  // true when it is, with *error set when its value is bad (the message never repeats the
  // value, which may be the passcode).
  bool Take(std::string_view line, std::string* error);

 private:
  bool TakeIgate(const std::string& key, std::string_view value, std::string* error);
};

}  // namespace vantro::platform::link
