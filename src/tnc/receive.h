// The receive path's framing: monitored lines from the TNC port, each within its cap, the
// replies of the TNC in a command exchange, and the heard lines kept while the station waits.
// What a line is and what the station does with it is the acting step's (app/heard.h).
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "core/record.h"
#include "tnc/state.h"

namespace vantro {

struct Program;

// A connection notice, believed only on a line the TNC itself began.
bool IsConnectNotice(const ReceiveState& rx, std::string_view line);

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

// Takes what waits on the TNC port into TncLines, so that nothing is lost while the station
// waits (the transmit waits, a notice being read); the receive path reads it afterwards.
void KeepHeardChars(Program& p);

// Moves the complete heard lines of what the TNC has sent into HeldLines and drops the rest:
// a command exchange starts from a clean slate without losing a packet.
void HoldHeardLines(Program& p);

// The same at the end of the set-up of a link: the complete heard lines are held, and a heard
// line still arriving is left to the receive path to finish; the answers to the set-up go.
void KeepHeardAfterSetUp(Program& p);

// A received line or held line is ready for the receive path.
bool HeardLineWaiting(Program& p);

// The next heard line for the receive loop: a held line first, else the next line from the
// port, or the partial line once it has waited its second.  False when the turn that began at
// `turn_start` has used its time first.
bool NextHeardLine(Program& p, double turn_start, std::string& line);

// Lines read are still waiting in TncLines or HeldLines, for the main loop to call the receive
// loop again on its next turn.
bool LinesHeldBack(const Program& p);

}  // namespace vantro
