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

namespace vantro {

struct Program;

struct DecodeState {
  // The 4-character code of the last parse result, echoed on the bottom row beside the line:
  // "Hrd:" heard, "To?" header being checked, "No>:" no usable source call, "My:" own packet
  // heard back, "Hdr?" header colon missing or misplaced, "ID: " ID beacon ignored, "Kld:"
  // kill of an unknown object, "APR:" being decoded, "Pos:" position accepted, "Add:" station
  // added, "BCN:" beacon text replaced, "New:" new beacon text logged, "Long" over-long line.
  std::string StatusCode = "Hrd:";
  PositRecord CandidateRecord;  // the position handed to StorePosition
  int PosAccepted = 0;          // -1: store CandidateRecord for the station's slot
  int LatestUpdate = 0;         // -1: replace the station's latest-beacon text
  int SameText = 0;             // -1: the new beacon text equals the stored one
  double OwnEchoTime = 0;       // when our own packet was last heard back (status line)
};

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
