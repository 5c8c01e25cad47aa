// The work of other subsystems as the TNC set-up and the own-packet code reach it.
#include "tnc/own_hooks.h"

#include "core/program.h"
#include "screens/lists.h"
#include "screens/status.h"

namespace vantro::hooks {

void RedrawPathStatus(Program& p) {
  DrawStatusLine2(p);
}

void PlotOwnStation(Program& p, int slot) {
  if (slot < 0 || slot >= p.tables.Slots()) return;
  float erase = 0;
  PlotStation(p, p.tables.PositsList[static_cast<size_t>(slot)], erase,
              p.tables.PositsMark[static_cast<size_t>(slot)], p.screens.ShowJustFilter, 0,
              kPlotNormal);
}

void EchoOwnBeacon(Program& p) {
  RecordEcho(p, p.tables.LatestList[0].view(), " Bcn", p.screens.LatestTop);
}

void OwnLatLon(const Program& p, float& lat, float& lon) {
  RecordToLatLon(p.tables.PositsList[0], lat, lon);
}

}  // namespace vantro::hooks
