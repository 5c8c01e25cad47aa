// Telemetry: frames ("T#...") and definition messages (PARM, UNIT, EQNS, BITS) heard from a
// station, then the telemetry screen that scales every frame of the beacon log by them.
#include "fuzz_station.h"
#include "telemetry/telemetry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  vantro::fuzz::ForEachLine(vantro::fuzz::Bytes(data, size), 300, 30, [&](std::string_view line) {
    (void)vantro::ParseTelemetryFrame(line);
    s.Hear("K3ABC>APRS:" + std::string(line));
  });
  vantro::ShowTelemetry(s.p);
  return 0;
}
