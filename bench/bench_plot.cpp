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
#include "plot/cursor.h"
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

// Stations of the mix spread over a view of the bay at range 16: `count` of them, on a grid of
// `spread` steps each way over `lon_width` degrees of longitude from `west_edge`.
struct Plotted {
  Plotted(int count, int spread, float west_edge, float lon_width) : p(tp.platform) {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
    if (count > kDefaultCapacity) SetStationCapacity(p.tables, count);
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    LoadMapList(p, true);
    p.view.MapCenterLat = 39.27f;
    p.view.MapCenterLon = 76.57f;
    p.view.ViewRange = 16;
    SelectAndDrawMap(p);
    MakeTimeStamp(p);
    StationTables& t = p.tables;
    const float steps = static_cast<float>(spread);
    for (int i = 1; i <= count; ++i) {
      const Kind& k = kKinds[static_cast<size_t>(i) % std::size(kKinds)];
      const float lat = 39.12f + 0.3f * static_cast<float>((i * 37) % spread) / steps;
      const float lon = west_edge + lon_width * static_cast<float>((i * 53) % spread) / steps;
      const std::string time = k.type == '@' ? "201655z" : "******/";
      t.PositsList[static_cast<size_t>(i)] =
          PositRecord(CallField("K3S" + std::to_string(i)) + p.stamps.StationTime + " " +
                      std::string(1, k.type) + time + LatitudeText(lat) + "/" + LongitudeText(lon) +
                      std::string(1, k.symbol) + k.comment);
    }
    t.PositsCount = count;
  }
  platform::TestPlatform tp;
  Program p;
};

struct Evening : Plotted {
  Evening() : Plotted(kDefaultCapacity, 78, 76.30f, 0.55f) {}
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

// A crowded view: 5,000 stations of the same mix spread over one 16-mile view, every one drawn
// and its label given a place where it overprints nothing (most find none), as a map redraw
// plots them.  Reported as CPU time per pass of PlotAllStations.
struct Crowd : Plotted {
  static constexpr int kStations = 5000;
  Crowd() : Plotted(kStations, 997, 76.25f, 0.65f) {}
};

void BM_PlotCrowdedView(benchmark::State& state) {
  Crowd c;
  for (auto _ : state) {
    state.PauseTiming();
    PltLines(c.p);
    state.ResumeTiming();
    PlotAllStations(c.p);
  }
  state.SetItemsProcessed(state.iterations() * (Crowd::kStations + 1));
}
BENCHMARK(BM_PlotCrowdedView)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A moving station heard again and again in that crowd: its old icon and label are taken off,
// what they covered drawn again, its track extended and the new place drawn.  Reported per
// position heard; 300 a second must stay well under a tenth of a core.
void BM_MoveInCrowdedView(benchmark::State& state) {
  Crowd c;
  PlotAllStations(c.p);
  int step = 0;
  for (auto _ : state) {
    const float lat = 39.15f + 0.0005f * static_cast<float>(step % 400);
    const float lon = 76.30f + 0.0010f * static_cast<float>(step % 400);
    ++step;
    const PositRecord rec(CallField("K3MOVE-9") + c.p.stamps.StationTime + " !******/" +
                          LatitudeText(lat) + "/" + LongitudeText(lon) + ">045/030/Mobile");
    float erase = 0;
    PlotStation(c.p, rec, erase, 0, "", 0, kPlotOwnFix);
  }
}
BENCHMARK(BM_MoveInCrowdedView)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace vantro
