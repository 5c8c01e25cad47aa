// The one place that acts on a heard line.  The receive loop takes the framed lines of the TNC
// port, keeps each for the VIEW page, screens it in a fixed order (the TNC's own notices, DX
// mail, GPS sentences on a shared port), has it read into its report (stations/decode.h), and
// then does what the report says, in the order the station always has: the station's entries,
// messages and their acks, weather, the position stored and drawn, the latest-beacon text with
// its log, Morse and tone, the echo on the bottom row.
//
// Entered from the main loop whenever more than 9 characters wait on the TNC port or lines of
// a burst are held back; it runs while characters (or complete lines) wait, up to a bound per
// call, so a burst is handled within a turn or two.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;
struct HeardReport;

// The receive loop.  It takes a bounded helping of lines per call; LinesHeldBack() tells the
// main loop whether lines it read are still waiting.
void RcvPkt(Program& p);

// One heard line through the whole receive path (kept for the VIEW page, acted on, its
// position stored), as if it came from the TNC port.
void HandleHeardLine(Program& p, std::string line);

// Screens, reads and acts on one line.  Returns a line to be handled next as if received (the
// waypoint an ARNAV unit's report gives), or an empty one.
std::string DoRcvPkt(Program& p, std::string line);

// Shows text on the bottom row from `column` (column > 2 blanks the row first), unless the row
// belongs to something else (a hooked station, the VIEW page, the map borders).
void BottomEcho(Program& p, int column, std::string_view text);

}  // namespace vantro
