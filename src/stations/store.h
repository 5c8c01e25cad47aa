// Storing a new position into the position list, used by every position source (received
// reports, objects, the own GPS): the position-change filter, the track history of moving
// stations, and the redraw of the station.
#pragma once

#include "core/record.h"

namespace vantro {

struct Program;

// Stores `candidate` into PositsList slot PositsIndex (nothing when it is -1).  A candidate
// with "%" or "&" anywhere in columns 18-43 is not a position and is refused.
void StorePosition(Program& p, const PositRecord& candidate);

// True when the candidate moved from the stored record by more than the filter limit (0.04
// minutes, 0.005 with PosFilter on), changed symbol or comment, or is a weather or DF report
// while PosFilter is on.  A change of the alarm station raises the alarm.
bool PositionChanged(Program& p, const PositRecord& candidate, const PositRecord& stored, int slot);

}  // namespace vantro
