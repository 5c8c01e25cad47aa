// The receive path's framing: monitored lines from the TNC port, each within its cap, the
// replies of the TNC in a command exchange, and the heard lines kept while the station waits.
// What a line is and what the station does with it is the acting step's (app/heard.h).
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "platform/line_framer.h"
#include "core/record.h"

namespace vantro {

struct Program;

constexpr int kRecentLines = 13;    // RecentLines slots 0..12
constexpr double kLineTimeout = 1;  // seconds ReadTncLine waits for a line end
// A turn of the receive path gives the keyboard back after this long, whatever keeps coming.
constexpr double kMostSecondsPerTurn = 0.25;
// No monitored packet is longer (a full AX.25 frame with eight digipeaters and its time stamp
// is well under this); the rest of a longer line is dropped and counted.
constexpr int kMostTncLineLength = 512;
// The text kept from the TNC port is bounded, so a peer that floods faster than the station
// decodes cannot make the program's memory grow: beyond this the channel's own buffer fills and
// its overflow is reported as on a serial port.
constexpr size_t kMostPendingChars = 4 << 20;

struct ReceiveState {
  // Characters read that are not yet handed out as lines, each line cut at its cap (the
  // framer counts the lines cut and the characters dropped).
  platform::LineFramer TncLines{
      {.most_line = kMostTncLineLength, .most_pending = kMostPendingChars}};
  double PendingSince = 0;  // when the partial line at the end of TncLines began
  // A line end inside a monitored packet's text: the line after it is that packet's text,
  // never a notice of the TNC's own.
  bool TextFollows = false;
  bool InsidePacketText = false;
  // Heard lines that arrived while the station waited for the TNC's replies; they go through
  // the receive path before anything read later.
  std::deque<std::string> HeldLines;
  std::array<std::string, kRecentLines> RecentLines;  // the last lines, for the VIEW page
  int RecentLineIndex = 0;                            // next slot of RecentLines to write
  double SatfacHeardTime = 0;  // a "SATFAC..." station was last heard (status line)

  // Store requests of the GPS decoder, taken after each line: a fix that was still waiting
  // for its VTG sentence when the next fix came, and a fix completed by a VTG sentence.
  PositRecord PreviousFix;
  int PreviousFixSlot = -1;
  int VtgSeen = 0;
};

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
