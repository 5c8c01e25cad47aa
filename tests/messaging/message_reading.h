// What decode_aprs (tests/common/decode_aprs.h) says of a message, an ack or a reject the
// station sent, taken apart: (kind, number, addressee, text).
#pragma once

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "common/decode_aprs.h"

namespace vantro::testing {

struct DecodedMessage {
  std::string kind;  // "message", "ack" or "rej"; empty when it was not read as one
  std::string number;
  std::string addressee;
  std::string text;  // the text line decode_aprs prints after a message

  bool operator==(const DecodedMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DecodedMessage& m) {
  return out << m.kind << " " << m.number << " for " << m.addressee << ": " << m.text;
}

inline DecodedMessage ReadMessage(const AprsReading& reading) {
  static const std::regex head(
      R"re((APRS Message|ACK message|REJ message) (\S*) ?for "([^"]*)"[^\n]*\n?([^\n]*))re");
  DecodedMessage d;
  std::smatch m;
  if (!std::regex_search(reading.text, m, head)) return d;
  d.kind = m[1] == "APRS Message" ? "message" : m[1] == "ACK message" ? "ack" : "rej";
  d.number = m[2];
  d.addressee = m[3];
  if (d.kind == "message") d.text = m[4];
  return d;
}

// decode_aprs run once over the lines; what it read of each.
inline std::vector<DecodedMessage> DecodeMessages(const std::vector<std::string>& lines) {
  std::vector<DecodedMessage> found;
  for (const AprsReading& r : DecodeAprs(lines)) found.push_back(ReadMessage(r));
  return found;
}

}  // namespace vantro::testing
