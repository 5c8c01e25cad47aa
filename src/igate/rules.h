// The rules of a gateway between the radio and APRS-IS, as plain functions of heard packets:
// which packets the radio hears go to the internet and in what form, and which messages from
// the internet go out on the radio.  Nothing here sends or stores anything.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/ax25.h"

namespace vantro::igate {

using Heard = platform::link::Heard;

// A packet heard on the radio as its APRS-IS line:
// "SRC>DST,PATH,qAR,MYCALL:info" (qAO while the station does not gate to the radio), the path
// as heard, the information field cut at its first CR or LF.  Nothing when the packet is not
// gated: a path that holds TCPIP, TCPXX, NOGATE or RFONLY (of the packet, or of the packet a
// third-party packet carries), a query, an empty information field.
std::optional<std::string> RadioToInternet(const Heard& heard, std::string_view mycall,
                                           bool transmit_gating);

// The packet a third-party packet ("}SRC>DST,PATH:info") carries; nothing when `info` is not
// one or the inner header is broken.
std::optional<Heard> Unwrapped(std::string_view info);

// A monitored line ("W1IG>APRS,WIDE1-1:}K9XYZ>APRS,TCPIP,W1IG*:info") as the line of the
// packet it carries ("K9XYZ>APRS,TCPIP,W1IG*:info"), whose path shows the IGate that sent it;
// nothing when the line is no third-party packet.
std::optional<std::string> ThirdPartyLine(std::string_view line);

// A message's addressee ("N0CALL" of ":N0CALL   :text"), or empty when `info` is no message.
std::string MessageAddressee(std::string_view info);

// The third-party form of an internet packet for the radio:
// "}SRC>DST,TCPIP,MYCALL*:info".
std::string ThirdPartyText(const Heard& heard, std::string_view mycall);

// Limits on what goes out on the radio: at most `per_minute` in a minute and `per_five` in
// five minutes (three times as many for messages).
class RateLimit {
 public:
  RateLimit(int per_minute, int per_five) : per_minute_(per_minute), per_five_(per_five) {}
  // True (and counted) when one more packet may go now.
  bool Allow(double now, bool message);

 private:
  int per_minute_, per_five_;
  std::deque<double> sent_;
};

// When each call was last heard on the radio, and directly or through how many hops.
class RadioHeard {
 public:
  void Heard(std::string_view call, double now) { last_[std::string(call)] = now; }
  // True when `call` was heard on the radio within `seconds` before `now`.
  bool Within(std::string_view call, double now, double seconds) const;

 private:
  std::map<std::string, double, std::less<>> last_;
};

}  // namespace vantro::igate
