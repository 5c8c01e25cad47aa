// The header check, the per-station bookkeeping of every accepted packet and the decoding of
// position reports into a candidate position record.
//
// The line is the monitored text line: SOURCE>DEST,DIGI*,...:information.  Positions are
// 1-based; `colon` is the position of the ":" that ends the header, so info position k is line
// position colon + k.  A malformed line is never an error: it ends with a StatusCode naming
// the stage that refused it.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"
#include "stations/state.h"

namespace vantro {

struct Program;

// What the header check found.
struct Header {
  bool accepted = false;
  std::string call;         // station call field, 10 characters
  int gt = 0;               // length of the source field (position of ">" minus 1)
  int colon = 0;            // position of the ":" that ends the header
  std::string destination;  // the first 2 characters of the destination
};

// Rewrites a line that begins "APRS DE" (the AMTOR/HF form) into the normal header form and
// returns its new length.
int DecodeAprsDeLine(std::string& line);

// Decides whether a line's header is acceptable; sets StatusCode when it is refused.
Header HeaderCheck(Program& p, std::string_view line);

// Runs the per-station bookkeeping and the routing for an accepted line and decodes its
// position; leaves CandidateRecord, PosAccepted, PositsIndex and StatusCode for the store
// requests of the receive loop.  PositsIndex must already be set by FindPosits.
void DecodePacket(Program& p, std::string& line, Header& header);

}  // namespace vantro
