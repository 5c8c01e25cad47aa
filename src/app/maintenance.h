// The operator's operations on the station tables: the commands on one station picked on the
// positions list (mark, track, alarm, uplink, kill, delete, move, show), the commands on a
// latest-list entry (show, all beacons, create a position, delete), the ordering of the lists
// by time, and the hourly heard column.  The list cursor that picks the station is the screens'
// (screens/list_cursor.h).
#pragma once

namespace vantro {

struct Program;

// The Enter key: station commands on the positions list, latest-list commands on the LATEST,
// heard-log and digipeater lists, hooking on the map.
void EnterOnScreen(Program& p);
void StationCommands(Program& p);
void LatestCommands(Program& p);
// The operator's Delete of a positions-list station.  An uplinked object is refused with a
// notice on the bottom row and a beep, left up long enough to read.
void DeleteStation(Program& p, int slot);

// FILE OrderLsts: both lists sorted by the time received, latest last (slot 0 stays).
void OrderLists(Program& p);

// Once an hour: a new heard-count column stamped with the hour; the last 23 hours are kept.
void HourlyHeardTick(Program& p);

}  // namespace vantro
