// Speed of the drawing the map redraw and the screens lean on.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/surface.h"

namespace {

using vantro::platform::Surface;

struct Segment {
  int x1, y1, x2, y2, colour;
};

// Map-like vectors: short segments end to end, some running off the page.
std::vector<Segment> MapSegments(int count) {
  // The fixed seed gives the same segments on every run, so timings from different runs can be
  // compared.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> step(-30, 30), colour(1, 15), start_x(-100, 740),
      start_y(-50, 400);
  std::vector<Segment> out;
  int x = 320, y = 175;
  for (int i = 0; i < count; ++i) {
    // Every 50 segments a new chain starts at a random point, so 3000 segments make 60 chains.
    // This also happens at i = 0, which replaces the starting values of x and y.
    if (i % 50 == 0) x = start_x(rng), y = start_y(rng);
    const int nx = x + step(rng), ny = y + step(rng);
    out.push_back({x, y, nx, ny, colour(rng)});
    x = nx, y = ny;
  }
  return out;
}

// A full map redraw: clear the hidden page and draw 3000 segments.
void BM_Redraw3000Lines(benchmark::State& state) {
  Surface s;
  // Built before the timed loop, so the random numbers do not count in the result.
  const auto segments = MapSegments(3000);
  for (auto _ : state) {
    s.ClearPage(1);
    s.SetPages(1, 0);
    for (const auto& g : segments) s.Line(g.x1, g.y1, g.x2, g.y2, g.colour);
    // Reading a pixel back gives the drawing a visible result, so the optimiser cannot drop it.
    benchmark::DoNotOptimize(s.Point(320, 175));
  }
}
BENCHMARK(BM_Redraw3000Lines)->Unit(benchmark::kMicrosecond);

void BM_Redraw3000DashedLines(benchmark::State& state) {
  Surface s;
  const auto segments = MapSegments(3000);
  for (auto _ : state) {
    s.ClearPage(0);
    // The pattern 0xF0F0 has four bits set and four clear, twice over its 16 bits.
    for (const auto& g : segments) s.Line(g.x1, g.y1, g.x2, g.y2, g.colour, 0xF0F0);
    benchmark::DoNotOptimize(s.Point(320, 175));
  }
}
BENCHMARK(BM_Redraw3000DashedLines)->Unit(benchmark::kMicrosecond);

void BM_FullScreenLines(benchmark::State& state) {
  Surface s;
  // Each line runs from row y at the left edge to row 349 - y at the right: y = 0 crosses the
  // whole page, y = 175 ends at 174 and is almost level.
  for (auto _ : state)
    for (int y = 0; y < 350; ++y) s.Line(0, y, 639, 349 - y, y & 15);
}
BENCHMARK(BM_FullScreenLines)->Unit(benchmark::kMicrosecond);

void BM_FilledBoxes(benchmark::State& state) {
  Surface s;
  // The boxes shrink by one pixel on each side; the last, i = 99, still spans (99, 99) to (540,
  // 250).
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) s.Box(i, i, 639 - i, 349 - i, i & 15, true);
}
BENCHMARK(BM_FilledBoxes)->Unit(benchmark::kMicrosecond);

void BM_RangeCircles(benchmark::State& state) {
  Surface s;
  for (auto _ : state)
    for (int r = 10; r <= 400; r += 10) s.Circle(320, 175, r, 14);
}
BENCHMARK(BM_RangeCircles)->Unit(benchmark::kMicrosecond);

void BM_PaintWholePage(benchmark::State& state) {
  Surface s;
  int colour = 1;
  for (auto _ : state) {
    s.Paint(320, 175, colour, 15);
    // Runs through 1 to 14 and back to 1 (14 % 14 + 1), so each pass paints a new colour and never
    // 15, the boundary colour passed to Paint.
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMicrosecond);

void BM_PrintFullScreen(benchmark::State& state) {
  Surface s;
  const std::string line(80, 'W');
  for (auto _ : state)
    for (int row = 1; row <= 25; ++row) s.PrintAt(row, 1, line);
}
BENCHMARK(BM_PrintFullScreen)->Unit(benchmark::kMicrosecond);

void BM_Render(benchmark::State& state) {
  Surface s;
  for (auto _ : state) benchmark::DoNotOptimize(s.Render());
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

}  // namespace
