// Mic-E position reports, the compact form every Kenwood and Yaesu APRS radio sends: the
// latitude, the message code and two flags travel in the six characters of the destination
// address; the information field ("`" current, "'" old form) carries the longitude, speed
// and course, the symbol, then the radio's type byte, altitude, telemetry and status text.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct MicEPosition {
  // The record's position fields, written straight from the digits as sent: latitude
  // DDMM.mmN with blanks where the sender hid digits (position ambiguity), longitude
  // DDDMM.mmW.
  std::string latitude;
  std::string longitude;
  char symbol_table = '/';  // "/", "\" or an overlay character "0"-"9" / "A"-"Z"
  char symbol_code = ' ';
  int course = 0;  // degrees, 0 = not known
  int speed = 0;   // knots
  // The message code of the three message bits: "Off duty", "En route", "In service",
  // "Returning", "Committed", "Special", "Priority", "Emergency", or "Custom-0".."Custom-6".
  std::string message;
  int ambiguity = 0;  // latitude digits left blank, 0-4
};

constexpr int kMicEDataLength = 9;  // data type, 3 longitude, 3 speed/course, symbol, table

// The destination address field of a monitored header (up to the first "," or ":"), without
// its SSID, when it is a Mic-E latitude: six characters, each a valid Mic-E digit.
bool IsMicEDestination(std::string_view destination);

// Decodes a Mic-E report from its destination (as in the header, an SSID is allowed) and its
// information field (starting with the data type).  False when either is not Mic-E.
bool DecodeMicE(std::string_view destination, std::string_view info, MicEPosition& out);

}  // namespace vantro
