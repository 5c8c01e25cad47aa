// Where the TNC set-up and the own-packet code reach the work of subsystems that are not part
// of the program yet: the status lines, station plotting, the list screens' record echo, the
// the map's record-to-position transform.
//
// Each function is the one place that work is called from here.  Until its subsystem exists
// the body does the least that keeps the station usable (said on each); the subsystem wires
// itself in by calling its own operation from the body in own_hooks.cpp.
#pragma once

namespace vantro {

struct Program;

namespace hooks {

// Status lines: redraws status line 2, which shows the path (DrawStatusLine2).  Status line 1
// is left alone: it is the prompt line, where the path commands leave their answers.
void RedrawPathStatus(Program& p);

// Station plotting: redraws the station of PositsList slot `slot` at its dead-reckoned place
// (PlotStation); the record is not changed.
void PlotOwnStation(Program& p, int slot);

// List screens: the echo of the own status record (LatestList slot 0) with the tag " Bcn".
void EchoOwnBeacon(Program& p);

// Map view: the own position (PositsList slot 0) in degrees, longitude positive west.
void OwnLatLon(const Program& p, float& lat, float& lon);

}  // namespace hooks
}  // namespace vantro
