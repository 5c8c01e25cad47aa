// Find: a station by the start of its call, or a map point by its grid locator.
#pragma once

namespace vantro {

struct Program;

// What Find found; the operations menu acts on it.
enum FindResult : int {
  kFindNothing = 0,
  kFindLatest = 1,      // show the latest list at the station's page
  kFindHeardLog = 2,    // the heard log
  kFindDigis = 3,       // the digipeater list
  kFindPosits = 4,      // the positions list
  kFindOnMap = 5,       // hook the station and centre on it
  kFindGridSquare = 6,  // the view moved to a grid square
  kFindShown = 7,       // a station without a position, shown on the map's bottom rows
};

// Asks "Enter CALLSIGN or [GridSquare" and looks.  `line` is the list row to put the list
// pointer on (4 to 24).  Leaves LatestIndex and PositsIndex on the last match of each list,
// and the list's first shown slot on the page that holds it.
int FindStation(Program& p, int& line);

// The operations menu's Find: FindStation, then the list, the hooked station or the grid
// square it found.
void FindCommand(Program& p);

}  // namespace vantro
