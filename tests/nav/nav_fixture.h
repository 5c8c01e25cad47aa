// A station on the test fakes for the navigation tests: the fixture maps, the own call, the
// recorded NMEA logs of tests/fixtures/nmea, and a device port and TNC to play them into.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "common/station.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "plot/plot.h"
#include "stations/tables.h"

namespace vantro::testing {

// The sentences of a log, without its "#" header lines and line ends.
inline std::vector<std::string> NmeaLog(const std::string& name) {
  std::ifstream in(std::string(VANTRO_FIXTURES) + "/nmea/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

struct NavStation : Station {
  NavStation() {
    p.core.MyCall = "N0CALL   ";
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    // 12:12 local, five hours behind the 17:12 UTC of the logs.
    SetTime(12, 12, 0);
    MakeTimeStamp(p);
    // Nothing is sent unless a test asks: with no TNC behind it a status beacon waits for
    // answers that never come.
    p.core.TransmitOn = kOff;
  }

  // The own GPS on the device port, read every `refresh` seconds.
  platform::LoopbackChannel& GpsOnDevice(double refresh = 30) {
    p.core.GpsMode = kOn;
    p.core.DeviceRefreshPeriod = refresh;
    return AttachDevice();
  }

  // Main-loop turns for `seconds` of fake time, half a second apart.
  void Turns(double seconds) {
    for (double t = 0; t < seconds; t += 0.5) {
      MainLoopTurn(p);
      tp.clock.Advance(0.5);
    }
  }

  // The map of the fixture maps, centred on the bay, shown.
  void ShowMapAt(float lat, float lon, float range) {
    LoadMapList(p, true);
    p.view.MapCenterLat = lat;
    p.view.MapCenterLon = lon;
    p.view.ViewRange = range;
    p.core.DisplayPage = "MAP";
    SelectAndDrawMap(p);
  }

  const PositRecord& Own() const { return p.tables.PositsList[0]; }
  std::string OwnField(int first, int last) const { return std::string(Field(Own(), first, last)); }

  const PositRecord* StationRecord(std::string_view call) {
    FindPosits(p, CallField(call));
    if (p.tables.PositsIndex < 0) return nullptr;
    return &p.tables.PositsList[static_cast<size_t>(p.tables.PositsIndex)];
  }
};

}  // namespace vantro::testing
