// A full map redraw as zooming and panning cause it: the screen cleared, a map of 3000 vector
// records with 99 labels drawn, the centre marks of a 40-entry map list, the scale bar and the
// notices.  Reported as time per redraw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/program.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "platform/headless/fakes.h"

namespace vantro {
namespace {

// 3000 records: polylines of 30 records (a start and 29 points) in the map colours, wandering
// over about four by three degrees round 39 N 76.5 W at 100 units per degree; then 99 labels.
std::string BigMap() {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> step(-12, 12);
  const int colours[] = {3, 4, 6, 7, 8, 11, 12, 14, 2, 9};
  std::string text =
      "40.5, origin latitude\r\n78.5, origin longitude\r\n100, units per degree\r\n"
      "0, a\r\n0, b\r\n0, c\r\n0, d\r\nBenchmark map\r\n";
  for (int line = 0; line < 100; ++line) {
    text += "0,0," + std::to_string(colours[line % 10]) + ",line\r\n";
    int x = 20 + (line * 37) % 360, y = 20 + (line * 53) % 260;
    for (int i = 0; i < 29; ++i) {
      x = std::clamp(x + step(rng), 1, 400);
      y = std::clamp(y + step(rng), 1, 300);
      text += std::to_string(x) + "," + std::to_string(y) + "\r\n";
    }
  }
  text += "0,-1,15,labels\r\n";
  for (int i = 0; i < 99; ++i) {
    const float lat = 40.4f - 0.03f * static_cast<float>(i % 33) * 3;
    const float lon = 78.3f - 0.04f * static_cast<float>(i / 33) * 30;
    text += "Town" + std::to_string(i) + ", " + std::to_string(lat) + ", " + std::to_string(lon) +
            ", 256\r\n";
  }
  return text;
}

// The big map first; then 39 maps of about the view's scale round it (their centre marks are
// drawn), none of which covers the view.
std::string BigList() {
  std::string text = "39, lat\r\n76.5, lon\r\n64, range\r\n0\r\n* BEGIN *\r\n";
  text += "BIG.MAP, 39, 76.5, 400, the big map\r\n";
  const int ranges[] = {40, 48, 64, 96};
  for (int i = 0; i < 39; ++i) {
    text += "OTHER" + std::to_string(i) + ".MAP, " + (i % 2 ? "38.1" : "39.9") + ", " +
            std::to_string(75 + (i / 2) * 0.15) + ", " + std::to_string(ranges[i % 4]) +
            ", other\r\n";
  }
  return text;
}

struct Station {
  Station() : p(tp.platform) {
    tp.files.MakeDir("MAPS");
    tp.files.WriteAtomic("MAPS\\BIG.MAP", BigMap());
    tp.files.WriteAtomic("MAPLIST.VNT", BigList());
    LoadMapList(p, true);
  }
  platform::TestPlatform tp;
  Program p;
};

void BM_FullRedraw(benchmark::State& state) {
  Station s;
  s.p.maps.CurrentEntry = 1;
  if (s.p.maps.Slots[s.p.maps.CurrentSlot].PointCount != kMaxSlotPoints) {
    state.SkipWithError("the benchmark map did not load in full");
    return;
  }
  for (auto _ : state) {
    s.p.maps.CurrentEntry = 1;
    RedrawMap(s.p);
    benchmark::DoNotOptimize(s.tp.screen.Point(320, 175));
  }
  state.counters["records"] = s.p.maps.Slots[s.p.maps.CurrentSlot].PointCount;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The same with the outlines of all listed maps filled in, the busiest map screen there is.
void BM_RedrawWithHierarchy(benchmark::State& state) {
  Station s;
  s.p.drawing.BorderMode = kOn;
  s.p.drawing.HierarchyFill = kOn;
  for (auto _ : state) {
    s.p.maps.CurrentEntry = 1;
    RedrawMap(s.p);
    benchmark::DoNotOptimize(s.tp.screen.Point(320, 175));
  }
}
BENCHMARK(BM_RedrawWithHierarchy)->Unit(benchmark::kMillisecond);

// Zooming out and in again: the choice of map, then the redraw.
void BM_ZoomKeyRedraw(benchmark::State& state) {
  Station s;
  float factor = 2;
  for (auto _ : state) {
    ZoomBy(s.p, factor);
    factor = 1 / factor;
  }
}
BENCHMARK(BM_ZoomKeyRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantro
