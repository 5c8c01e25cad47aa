// Work handed from the station tables to other subsystems.  A body that does nothing is a
// subsystem still to come; it is named on each function in store_hooks.h.
#include "stations/store_hooks.h"

#include "persistence/logs.h"
#include "plot/plot.h"
#include "screens/lists.h"

namespace vantro::hooks {

void PlotPreviousPosition(Program& p, const PositRecord& stored) {
  vantro::PlotPreviousPosition(p, stored);
}

void PlotStoredPosition(Program& p, int slot) {
  vantro::PlotStoredPosition(p, slot);
}

void RefreshPositsRow(Program& p, int slot) {
  vantro::RefreshPositsRow(p, slot);
}

void RedrawLatestRow(Program& p, int slot) {
  vantro::RedrawLatestRow(p, slot);
}

void ShowLatestScreen(Program& p) {
  ShowLatest(p);
}

void ClampLatestPage(Program& p) {
  vantro::ClampLatestPage(p);
}

void SaveTrackHistory(Program& p) {
  vantro::SaveTrackHistory(p);
}

}  // namespace vantro::hooks
