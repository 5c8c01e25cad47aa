// The work of other subsystems as the TNC set-up and the own-packet code reach it.
#include "tnc/own_hooks.h"

#include "core/program.h"
#include "screens/lists.h"
#include "screens/status.h"

namespace vantro::hooks {

void RedrawPathStatus(Program& p) {
  DrawStatusLine2(p);
}

void PlotOwnStation(Program&, int) {
  // Drawn by the station plotting once it is part of the program.
}

bool DfSignalPlotRunning(const Program&) {
  return false;
}

void EchoOwnBeacon(Program& p) {
  RecordEcho(p, p.tables.LatestList[0].view(), " Bcn", p.screens.LatestTop);
}

void MessageSendPass(Program&) {
  // Outgoing messages are sent by the messaging code once it is part of the program.
}

void RebaseMessageDueTimes(Program&) {}

void PullMessagesForward(Program&, double, double) {}

void OwnLatLon(const Program& p, float& lat, float& lon) {
  // Read here from the record's text until the map view's RecordToLatLon is part of the
  // program: DDMM.mmN in columns 26-33, DDDMM.mmW in columns 35-43.
  const PositRecord& own = p.tables.PositsList[0];
  const std::string_view la = Field(own, kColLatitude, kColLatitudeEnd);
  const std::string_view lo = Field(own, kColLongitude, kColLongitudeEnd);
  lat = ValueOf(la.substr(0, 2)) + ValueOf(la.substr(2, 5)) / 60;
  lon = ValueOf(lo.substr(0, 3)) + ValueOf(lo.substr(3, 5)) / 60;
  if (la[7] == 'S') lat = -lat;
  if (lo[8] == 'E') lon = -lon;
}

}  // namespace vantro::hooks
