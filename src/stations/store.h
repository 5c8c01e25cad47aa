// Storing a new position into the position list, used by every position source (received
// reports, objects, the own GPS): the position-change filter and the track history of moving
// stations.  Drawing the station is the caller's step.
#pragma once

#include "core/record.h"

namespace vantro {

struct Program;

// Storing a new position is two steps around the drawing (plot/plot.h StorePosition does
// all of it): the update is worked out, the caller draws the station where it was, the update
// is applied, the caller draws it where it is now.
struct PositionUpdate {
  bool store = false;  // the candidate goes into PositsList slot `slot`
  int slot = -1;
  bool changed = false;  // it moved or changed enough for the track history
};

// "%" or "&" anywhere in columns 18-43 marks a record that holds no position.
bool MarkedNotAPosition(const PositRecord& record);

// The update of PositsList slot PositsIndex by `candidate` (nothing when it is -1).  A
// candidate with "%" or "&" anywhere in columns 18-43 is not a position and is refused.  A
// change of the alarm station raises the alarm.
PositionUpdate PreparePositionUpdate(Program& p, const PositRecord& candidate);

// Writes the candidate into its slot and, when it changed, into the track history; the
// street-map file follows when it is kept.
void ApplyPositionUpdate(Program& p, const PositionUpdate& update, const PositRecord& candidate);

// True when the candidate moved from the stored record by more than the filter limit (0.04
// minutes, 0.005 with PosFilter on), changed symbol or comment, or is a weather or DF report
// while PosFilter is on.  A change of the alarm station raises the alarm.
bool PositionChanged(Program& p, const PositRecord& candidate, const PositRecord& stored, int slot);

}  // namespace vantro
