// The ARNAV navigation unit, whose line-oriented output arrives on the TNC port: a line whose
// data begins with STX starts a report, and the lines that follow (latitude, longitude,
// course, speed, altitude, waypoint) are read until the port is quiet or another station's
// packet begins.
#pragma once

#include <string>

namespace vantro {

struct Program;

// Reads the report that starts in `line` (its data after position `start`) and rewrites the
// line into a timed position report from `start` on, "/ARNAV data" at its end, for the packet
// decoder.  A waypoint line gives `waypoint_packet`, a monitored line for the waypoint.
void ParseArnav(Program& p, std::string& line, int start, std::string& waypoint_packet);

}  // namespace vantro
