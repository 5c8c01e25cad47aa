// Work handed from the station tables to other subsystems.  A body that does nothing is a
// subsystem still to come; it is named on each function in store_hooks.h.
#include "stations/store_hooks.h"

namespace vantro::hooks {

void PlotPreviousPosition(Program&, const PositRecord&) {}

void PlotStoredPosition(Program&, int) {}

void RefreshPositsRow(Program&, int) {}

void RedrawLatestRow(Program&, int) {}

void ShowLatestScreen(Program&) {}

void ClampLatestPage(Program&) {}

void WriteStreetsFile(Program&) {}

void SaveTrackHistory(Program&) {}

void RaiseAlarm(Program&) {}

void ClearTrafficList(Program&) {}

}  // namespace vantro::hooks
