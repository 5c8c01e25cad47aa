// The ARNAV unit's report on the TNC port: a packet whose text begins with STX, then the
// unit's lines (latitude, longitude, course, speed, altitude, waypoint) read until the port is
// quiet, rewritten into a position report and a waypoint station.
#include "app/heard.h"
#include "fuzz_station.h"
#include "tnc/receive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  const std::string_view bytes = vantro::fuzz::Bytes(data, std::min<size_t>(size, 2000));
  s.tnc->Inject("N3AIR>APRS:\x02");
  s.tnc->Inject(bytes);
  for (int turn = 0; turn < 8; ++turn) {
    vantro::RcvPkt(s.p);
    if (!vantro::LinesHeldBack(s.p) && s.tnc->Waiting() == 0) break;
  }
  s.tp.clock.Advance(2);
  vantro::RcvPkt(s.p);
  return 0;
}
