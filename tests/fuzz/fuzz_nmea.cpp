// NMEA sentences under the GPS settings the first byte chooses: each line read as the own GPS's
// (the device port's read), as the shared port's (GPS and TNC on one line), and heard in a packet
// ("$GP..." relayed by a station, or a GGA body without its head), the fix requests stored after
// each as the loops do.
#include "fuzz_station.h"
#include "nav/nmea.h"

namespace {

void OwnDevice(vantro::Program& p, std::string_view line) {
  p.tables.PositsIndex = 0;
  p.rx.VtgSeen = vantro::kOff;
  p.rx.PreviousFixSlot = vantro::kNone;
  int start = 0;
  const std::string call(
      vantro::Field(p.tables.PositsList[0], vantro::kColCall, vantro::kColCallEnd));
  vantro::PositRecord unused;
  vantro::ParseNmea(p, line, start, call, p.nav.GoodFix, p.nav.GpsDataSeen, unused);
  vantro::StoreFixRequests(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  if (size == 0) return 0;
  // The first byte chooses the GPS settings: every GGA shown, the clock locked to the next
  // GPS time, the shared port, a clock on UTC, a time zone east or west, the VIEW page.
  const uint8_t settings = data[0];
  using vantro::kOff;
  using vantro::kOn;
  s.p.nav.InfoGga = settings & 1 ? kOn : kOff;
  s.p.nav.TimeSyncPending = settings & 2 ? kOn : kOff;
  s.p.core.HspMode = settings & 4 ? kOn : kOff;
  s.p.core.ClockIsZulu = settings & 8 ? kOn : kOff;
  s.p.core.TimeZone = settings & 16 ? 10 : -5;
  if (settings & 32) s.p.core.DisplayPage = "VIEW";
  vantro::fuzz::ForEachLine(vantro::fuzz::Bytes(data + 1, size - 1), 300, 40,
                            [&](std::string_view line) {
                              OwnDevice(s.p, line);
                              s.p.core.SinglePortMode = vantro::kOff;
                              s.Hear("N3GPS-9>GPS:" + std::string(line));
                              vantro::StoreFixRequests(s.p);
                              s.p.core.SinglePortMode = vantro::kOn;
                              s.Hear(line);
                              vantro::StoreFixRequests(s.p);
                              s.tp.clock.Advance(1);
                            });
  return 0;
}
