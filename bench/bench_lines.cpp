// The cost of one heard line as the lists grow: a station sized for 78, 2,000 or 20,000
// stations, its lists filled first, then fed APRS-IS lines from a third more stations than it
// holds (so the oldest keep going and new ones keep coming), through the one place that acts
// on a heard line.  The mix: positions (plain, compressed, Mic-E), objects, weather, status,
// messages and telemetry, with APRS-IS paths.  The ratio of the large lists' cost to the
// 78-slot cost is what the lists add per line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/heard.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "platform/headless/fakes.h"
#include "stations/tables.h"

namespace vantro {
namespace {

// A line of station `s`, of the kind its number gives.
std::string LineOf(int s, std::mt19937& rng) {
  char info[160];
  const double lat = 48.5 + (s * 37 % 1001) / 1000.0;
  const double lon = 2.0 + (s * 53 % 1003) / 1000.0;
  const int lat_d = static_cast<int>(lat), lon_d = static_cast<int>(lon);
  const double lat_m = (lat - lat_d) * 60, lon_m = (lon - lon_d) * 60;
  switch (s % 8) {
    case 0:
    case 1:
      std::snprintf(info, sizeof info, "!%02d%05.2fN/%03d%05.2fE-Home %d", lat_d, lat_m, lon_d,
                    lon_m, s);
      break;
    case 2:
      std::snprintf(info, sizeof info, "=/5L!!<*e7>7P[Mobile %u",
                    static_cast<unsigned>(rng() % 90));
      break;
    case 3:
      std::snprintf(info, sizeof info, "`(_fn\"Oj/]Mic-E %d", s);
      break;
    case 4:
      std::snprintf(info, sizeof info, ";OBJ%05d  *201200z%02d%05.2fN/%03d%05.2fEoObject", s, lat_d,
                    lat_m, lon_d, lon_m);
      break;
    case 5:
      std::snprintf(info, sizeof info, "_10090556c220s004g005t077r000p000P000h50b09900wRSW");
      break;
    case 6:
      std::snprintf(info, sizeof info, ">Status number %u", static_cast<unsigned>(rng() % 50));
      break;
    default:
      std::snprintf(info, sizeof info, ":F%04dXYZ :Hello %u{%u", s % 9999,
                    static_cast<unsigned>(rng() % 90), static_cast<unsigned>(rng() % 99));
  }
  const int digit = s % 10;
  const int q = s / 10;
  std::string call = "F" + std::to_string(digit) + static_cast<char>('A' + q % 26) +
                     static_cast<char>('A' + q / 26 % 26) + static_cast<char>('A' + q / 676 % 26);
  if (q >= 17576) call += "-" + std::to_string(q / 17576 % 16);
  const char* dest = s % 8 == 3 ? "S32U6T" : "APRS";
  return call + ">" + dest + ",TCPIP*,qAC,T2PARIS:" + info;
}

void BM_HeardLine(benchmark::State& state) {
  const int capacity = static_cast<int>(state.range(0));
  const int calls = capacity + capacity / 3;
  platform::TestPlatform tp;
  Program p(tp.platform);
  SetStationCapacity(p.tables, capacity);
  p.core.MyCall = "N0CALL   ";
  p.core.LogOn = kOff;
  p.tables.PositsList[0].Assign("N0CALL    201200 @201200/4851.00N/00221.00E-Home");
  MakeTimeStamp(p);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, calls - 1);
  std::vector<std::string> lines;
  for (int i = 0; i < 4096; ++i) lines.push_back(LineOf(pick(rng), rng));
  for (int s = 0; s < calls; ++s) DoRcvPkt(p, LineOf(s, rng));  // the lists full
  size_t i = 0;
  for (auto _ : state) {
    DoRcvPkt(p, lines[i++ & 4095]);
  }
  state.counters["stations"] = p.tables.PositsCount;
  state.counters["latest"] = p.tables.LatestCount;
}
BENCHMARK(BM_HeardLine)->Arg(78)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantro
