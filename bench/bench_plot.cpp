// Plotting a full position list over a drawn map: 78 stations of mixed symbols (houses, cars
// moving and reckoned, digipeaters with PHG, weather stations, DF reports with their bearing
// lines, boats, aircraft, overlays), each with its label, as every map redraw plots them.
// The map is drawn again outside the timing before each pass, so every pass draws and fills
// its glyphs over the bare map.  Reported as time per pass of PlotAllStations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/timestamp.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "platform/headless/fakes.h"
#include "plot/plot.h"
#include "stations/tables.h"

namespace vantro {
namespace {

struct Kind {
  char type;
  char symbol;
  const char* comment;
};

// A mix like a busy evening: fixed stations, mobiles with course and speed, digipeaters,
// weather, DF, objects.
constexpr Kind kKinds[] = {
    {'!', '-', "Home"},
    {'@', '>', "045/032/Mobile"},
    {'!', '#', "PHG5360/Digi"},
    {'!', '_', "000/000g005t052r000p000P000h61b10152"},
    {'=', 'k', "270/045/Truck"},
    {'!', 'Y', "120/005/Sloop"},
    {'@', '\'', "300/120/Flight"},
    {'!', '\\', "000/000/135/850/DF"},
    {'*', ';', "Event"},
    {'!', 'C', "Overlay"},
    {'@', 'v', "180/025/Van"},
    {'!', '&', "Gate"},
    {'!', 'y', "Yagi QTH"},
};

std::string Minutes(float value, int degree_digits, char hemisphere) {
  const int degrees = static_cast<int>(value);
  const float minutes = (value - static_cast<float>(degrees)) * 60;
  char text[16];
  std::snprintf(text, sizeof text, "%0*d%05.2f%c", degree_digits, degrees, minutes, hemisphere);
  return text;
}

struct Evening {
  Evening() : p(tp.platform) {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    LoadMapList(p, true);
    p.view.MapCenterLat = 39.27f;
    p.view.MapCenterLon = 76.57f;
    p.view.ViewRange = 16;
    SelectAndDrawMap(p);
    MakeTimeStamp(p);
    StationTables& t = p.tables;
    for (int i = 1; i <= kDefaultCapacity; ++i) {
      const Kind& k = kKinds[static_cast<size_t>(i) % std::size(kKinds)];
      const float lat = 39.12f + 0.3f * static_cast<float>((i * 37) % 78) / 78;
      const float lon = 76.30f + 0.55f * static_cast<float>((i * 53) % 78) / 78;
      const std::string time = k.type == '@' ? "201655z" : "******/";
      t.PositsList[static_cast<size_t>(i)] =
          PositRecord(CallField("K3S" + std::to_string(i)) + p.stamps.StationTime + " " +
                      std::string(1, k.type) + time + Minutes(lat, 2, 'N') + "/" +
                      Minutes(lon, 3, 'W') + std::string(1, k.symbol) + k.comment);
    }
    t.PositsCount = kDefaultCapacity;
  }
  platform::TestPlatform tp;
  Program p;
};

void BM_PlotAllStations(benchmark::State& state) {
  Evening e;
  for (auto _ : state) {
    state.PauseTiming();
    PltLines(e.p);  // the bare map again
    state.ResumeTiming();
    PlotAllStations(e.p);
  }
  state.SetItemsProcessed(state.iterations() * (kDefaultCapacity + 1));
}
BENCHMARK(BM_PlotAllStations)->Unit(benchmark::kMicrosecond);

// The range-circle plot of the same evening: every station with its power-height-gain circle.
void BM_PlotAllStationsPhg(benchmark::State& state) {
  Evening e;
  e.p.plot.PlotMode = kPlotPhg;
  for (auto _ : state) {
    state.PauseTiming();
    PltLines(e.p);
    state.ResumeTiming();
    PlotAllStations(e.p);
  }
}
BENCHMARK(BM_PlotAllStationsPhg)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantro
