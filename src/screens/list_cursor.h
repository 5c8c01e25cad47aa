// The list cursor on the positions and latest-type lists.
#pragma once

namespace vantro {

struct Program;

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

// Takes the cursor off the screen (the next move or placing draws it again).
void HideListCursor(Program& p);

}  // namespace vantro
