// The receive path: monitored lines from the TNC, framed, kept for the VIEW page, screened in
// a fixed order and handed to the decoders, then the positions they produced are stored.
//
// Entered from the main loop whenever more than 9 characters wait on the TNC port or lines of
// a burst are held back; it runs while characters (or complete lines) wait, up to a bound per
// call, so a burst is handled within a turn or two.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "core/record.h"
#include "tnc/state.h"

namespace vantro {

struct Program;

// A monitored packet: a source call, ">", a destination and path without blanks, ":".
bool IsMonitoredLine(std::string_view line);

// The next complete line from the TNC port (ended by a carriage return or a line feed), or
// whatever is pending once `timeout` seconds have passed without one.  Leading control
// characters are dropped; a line is never longer than kMostTncLineLength.
std::string ReadTncLine(Program& p, double timeout);

// The next reply of the TNC in a command exchange, as ReadTncLine reads it, except that heard
// lines (monitored packets, connection notices) are kept for the receive path instead: a
// prompt in front of a heard line is the reply, and a heard line still arriving when the time
// is up is left to arrive.
std::string ReadTncReply(Program& p, double timeout);

// Takes what waits on the TNC port into TncPending, so that nothing is lost while the station
// waits (the transmit waits, a notice being read); the receive path reads it afterwards.
void KeepHeardChars(Program& p);

// Moves the complete heard lines of what the TNC has sent into HeldLines and drops the rest:
// a command exchange starts from a clean slate without losing a packet.
void HoldHeardLines(Program& p);

// A received line or held line is ready for the receive path.
bool HeardLineWaiting(Program& p);

// The receive loop.  It takes a bounded helping of lines per call; true while lines it read
// are still waiting in TncPending or HeldLines, for the main loop to call it again on its
// next turn.
void RcvPkt(Program& p);
bool LinesHeldBack(const Program& p);

// Screens and dispatches one line; leaves CandidateRecord, PosAccepted and PositsIndex for the
// store requests and may hand back an ExtraLine.
void DoRcvPkt(Program& p, std::string line);

// Shows text on the bottom row from `column` (column > 2 blanks the row first), unless the row
// belongs to something else (a hooked station, the VIEW page, the map borders).
void BottomEcho(Program& p, int column, std::string_view text);

}  // namespace vantro
