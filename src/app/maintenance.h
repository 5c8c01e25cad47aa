// The operator's operations on the station tables: the commands on one station picked on the
// positions list (mark, track, alarm, uplink, kill, delete, move, show), the commands on a
// latest-list entry (show, all beacons, create a position, delete), the ordering of the lists
// by time, the hourly heard column, and the list cursor that picks the station.
#pragma once

namespace vantro {

struct Program;

// The Enter key: station commands on the positions list, latest-list commands on the LATEST,
// heard-log and digipeater lists, hooking on the map.
void EnterOnScreen(Program& p);
void StationCommands(Program& p);
void LatestCommands(Program& p);

// FILE OrderLsts: both lists sorted by the time received, latest last (slot 0 stays).
void OrderLists(Program& p);

// Once an hour: a new heard-count column stamped with the hour; the last 23 hours are kept.
void HourlyHeardTick(Program& p);

// The list cursor: a small circle over the rows of a list.  The slot under it is the page's
// top slot plus its row below row 6; only rows 6 to 22 hold slots (-1 elsewhere).
int ListCursorRow(const Program& p);
int ListCursorSlot(const Program& p, int top);
// Puts the cursor back on the list just drawn (row 6 the first time).
void PlaceListCursor(Program& p);
// Moves the cursor by whole rows, or sideways by pixels; it stays on the table rows.
void MoveListCursorRows(Program& p, int rows);
void MoveListCursorPixels(Program& p, int dx);
// The list cursor keys (arrows) on a list page; false elsewhere or for other keys.
bool ListCursorKey(Program& p, char scan_code);
// Whether the screen shown is a list the cursor works on (the positions and the LS lists).
bool ListCursorPage(const Program& p);

}  // namespace vantro
