// Costs of the platform paths the receive loop and the file writers use on every packet: the
// receive buffer read a character at a time, and a DOS name looked up in a full folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/headless/fakes.h"

namespace vantro::platform {
namespace {

// One monitored line delivered and read back character by character, as the line reader does.
void BM_ReceiveLineByCharacter(benchmark::State& state) {
  LoopbackChannel channel(2048);
  const std::string line = "N0CALL-9>APRS,WIDE1-1,WIDE2-1*:!4903.50N/07201.75W>088/036 mobile\r";
  for (auto _ : state) {
    channel.Inject(line);
    int waiting = channel.Waiting();
    std::string got;
    for (int i = 0; i < waiting; ++i) got += channel.Read(1);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ReceiveLineByCharacter);

// A name found ignoring case in a folder of N files (a long-running station's HSTS folder).
void BM_ResolveInFullFolder(benchmark::State& state) {
  TestPlatform t;
  std::filesystem::create_directories(t.dir / "HSTS");
  for (int i = 0; i < state.range(0); ++i)
    std::ofstream(t.dir / "HSTS" / ("TK" + std::to_string(100000 + i) + ".HST")) << "x";
  for (auto _ : state) benchmark::DoNotOptimize(t.files.Resolve("hsts\\tk100000.hst"));
}
BENCHMARK(BM_ResolveInFullFolder)->Arg(10)->Arg(1000);

// The same name written exactly as it is on disk: no folder scan.
void BM_ResolveExactName(benchmark::State& state) {
  TestPlatform t;
  std::filesystem::create_directories(t.dir / "HSTS");
  for (int i = 0; i < 1000; ++i)
    std::ofstream(t.dir / "HSTS" / ("TK" + std::to_string(100000 + i) + ".HST")) << "x";
  for (auto _ : state) benchmark::DoNotOptimize(t.files.Resolve("HSTS\\TK100000.HST"));
}
BENCHMARK(BM_ResolveExactName);

}  // namespace
}  // namespace vantro::platform
