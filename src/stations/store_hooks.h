// Where the station tables and StorePosition hand work to the screens, the plotting, the
// files and the alarms of other subsystems.
//
// Each function is the one place that work is reached from here.  Until the subsystem named
// on it exists the body does nothing; the subsystem wires itself in by calling its own
// operation from the body.
#pragma once

#include "stations/record.h"

namespace vantro {

struct Program;

namespace hooks {

// Station plotting: the previous position of a station about to be stored, drawn as a blue
// dot (plot mode 2) while the map is shown.
void PlotPreviousPosition(Program& p, const PositRecord& stored);
// Station plotting: after a store while the map is shown, re-centre on a tracked station
// (redrawing the map when the view moved) and plot the new record (plot mode 1).
void PlotStoredPosition(Program& p, int slot);

// List screens: the positions list row of a slot, refreshed while that list is shown.
void RefreshPositsRow(Program& p, int slot);
// List screens: the latest list row of a slot, redrawn while that list is shown.
void RedrawLatestRow(Program& p, int slot);
// List screens: the latest list after ZeroMem.
void ShowLatestScreen(Program& p);
// List screens: the last slot shown on the latest page stays within LatestCount.
void ClampLatestPage(Program& p);

// Track-history files: writes the full track history and starts it again.
void SaveTrackHistory(Program& p);

}  // namespace hooks
}  // namespace vantro
