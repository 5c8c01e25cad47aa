// The map list and the four memory slots of loaded map files: reading the list, choosing the
// most detailed map that covers the view, loading a map file into a slot, and the map commands
// that act on the list (alternate map, overlay, lock, change of list).
//
// The map list "MAPLIST.VNT" starts with the default centre latitude, longitude and range and a
// fourth line, then any lines up to "* BEGIN *", then one entry per line: name, centre
// latitude, centre longitude (west positive), range in miles from the centre.  It is ordered
// from the largest map to the most detailed one.
//
// A map file has seven header values (origin latitude, origin longitude, units per degree and
// four more), a title line, then vector records "x, y": a record with x = 0 starts a polyline
// and carries its colour ("0, y, colour, name"); any other record is a point x units east and
// y units south of the origin.  A start record with y = -1 ends the vectors; labels follow,
// each "name, latitude, longitude, largest range shown".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/state.h"

namespace vantro {

struct Program;

// Reads MapListName and draws the map.  With use_list_centre (at start-up when no centre was
// configured, and after the operator changed the list) the list's first three lines give the
// centre and range, unless keep_covered_view is set and a map of the new list covers the view
// as it is (a list changed by the operator keeps a view it can draw).  A missing list at
// start-up without a centre ends the program.
void LoadMapList(Program& p, bool use_list_centre, bool keep_covered_view = false);
// True when an entry of the list covers the present view.
bool AnyEntryCoversView(Program& p);
// The start-up notice that the map shows the list's default centre.
void ShowMapDefaultedNotice(Program& p);
// Chooses the entry for the view (unless a map is locked) and redraws.  Every operation that
// changes the centre or the range ends here.
void SelectAndDrawMap(Program& p);
// Draws the map of CurrentEntry, loading it when no slot holds it, then the station layer.
void RedrawMap(Program& p);
// Reads one map file into NextSlot (replacing the least drawn slot once all four are used).
void LoadMapFile(Program& p);
// Whether entry `i` covers the whole view (strictly).
bool EntryCoversView(const Program& p, int i);

// Map commands.
void AltMap(Program& p);         // the previous covering map
void OverlayMap(Program& p);     // the previous map drawn over the present one
void ToggleMapLock(Program& p);  // lock the map drawn now, or unlock
// The file command that changes the map list: the prompt, and the answer (1 to 3 characters
// become the list's extension; anything else changes nothing).
void ChangeMapListPrompt(Program& p);
bool ChangeMapList(Program& p, std::string_view extension);

}  // namespace vantro
