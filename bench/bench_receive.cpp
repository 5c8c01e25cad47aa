// The receive path at full speed: RcvPkt on a loopback TNC channel over a few thousand lines
// of realistic traffic, the bottom-row echo included.  Reported as lines per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/heard.h"
#include "common/session.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "platform/headless/fakes.h"
#include "platform/line_framer.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro {
namespace {

// The lines of the recorded evening session, without their delays and notes.
std::vector<std::string> SessionLines() {
  std::ifstream in(std::string(VANTRO_FIXTURES) + "/sessions/evening_net.tnc");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  for (const testing::SessionLine& l : testing::ParseSession(text.str())) lines.push_back(l.line);
  return lines;
}

// Four base-91 digits of a compressed position.
std::string Base91(long value) {
  std::string digits(4, '!');
  for (int i = 3; i >= 0; --i, value /= 91)
    digits[static_cast<size_t>(i)] = static_cast<char>(33 + value % 91);
  return digits;
}

// A Mic-E mobile near Boston, "En route": latitude 42 MM.hh N in the destination, longitude
// 071 mm.hh W and speed/course in the information field (bytes chosen to stay printable).
std::string MicELine(int station, int lat_min, int lat_hund, int lon_min, int lon_hund, int speed,
                     int course) {
  const char dest[] = {'T',
                       'R',
                       static_cast<char>('0' + lat_min / 10),
                       static_cast<char>('P' + lat_min % 10),
                       static_cast<char>('0' + lat_hund / 10),
                       static_cast<char>('P' + lat_hund % 10),
                       '\0'};
  std::string info = "`";
  info += static_cast<char>(71 + 28);
  info += static_cast<char>(lon_min + 28);
  info += static_cast<char>(lon_hund + 28);
  info += static_cast<char>(speed / 10 + 108);
  info += static_cast<char>((speed % 10) * 10 + course / 100 + 28);
  info += static_cast<char>(course % 100 + 28);
  info += ">/]Mobile=";
  return "K" + std::to_string(station) + "MC-9>" + dest + ",WIDE1-1,WIDE2-1:" + info;
}

// A compressed position of a fixed station near Boston, messaging capable.
std::string CompressedLine(int station, double lat, double lon_west) {
  const long y = static_cast<long>(380926 * (90 - lat));
  const long x = static_cast<long>(190463 * (180 - lon_west));
  return "N" + std::to_string(station) + "CP>APDW16,WIDE2-1:=/" + Base91(y) + Base91(x) +
         "-   Home station " + std::to_string(station);
}

// A few thousand lines: the session's stations and a crowd of others (more than the lists
// hold, so the oldest entries keep dropping out), mobiles moving (uncompressed and Mic-E),
// fixed stations in compressed form, status texts changing.
std::vector<std::string> Traffic(int count) {
  std::vector<std::string> lines = SessionLines();
  std::mt19937 rng(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  char text[160];
  while (static_cast<int>(lines.size()) < count) {
    const int station = pick(120);
    const int kind = pick(6);
    if (kind == 0) {
      std::snprintf(text, sizeof text,
                    "W%dXY-9>APRS,K1RPT-1*,WIDE2-1:@2012%02dz42%02d.%02dN/071%02d.%02dW>%03d/%03d/"
                    "A=000120 Mobile",
                    station, pick(60), pick(60), pick(100), pick(60), pick(100), pick(360),
                    pick(80));
    } else if (kind == 1) {
      std::snprintf(text, sizeof text,
                    "K%dABC>APRS,WIDE2-1:!42%02d.14N/071%02d.83W-Home QTH of station %d", station,
                    station % 60, station % 60, station);
    } else if (kind == 2) {
      std::snprintf(text, sizeof text, "N%dDEF>APRS,K1RPT-1*:>Net tonight at %d on 146.97", station,
                    1900 + pick(4) * 30);
    } else if (kind == 3) {
      lines.push_back(MicELine(station, 10 + pick(50), 4 + pick(95), 10 + pick(50), 4 + pick(95),
                               pick(8) * 10 + 1 + pick(9), pick(360)));
      continue;
    } else if (kind == 4) {
      lines.push_back(CompressedLine(station, 42 + (station % 60) / 60.0, 71 + station / 200.0));
      continue;
    } else {
      lines.push_back(lines[static_cast<size_t>(pick(static_cast<int>(lines.size())))]);
      continue;
    }
    lines.push_back(text);
  }
  return lines;
}

// The whole traffic as TNC output, in reads that fit the channel's receive buffer.
std::vector<std::string> Reads(const std::vector<std::string>& lines) {
  std::vector<std::string> reads(1);
  for (const std::string& line : lines) {
    if (reads.back().size() + line.size() + 2 > kTncBufferSize) reads.emplace_back();
    reads.back() += line + "\r\n";
  }
  return reads;
}

void BM_RcvPkt(benchmark::State& state) {
  platform::TestPlatform tp;
  Program p(tp.platform);
  auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
  platform::LoopbackChannel* tnc = channel.get();
  p.ports.tnc = std::move(channel);
  p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
  MakeTimeStamp(p);
  // A working directory as a new station gets it, and logging off as the first-time set-up
  // leaves it: full track histories start again without a file each time.
  for (const char* folder : {"BAKS", "HSTS", "LOGS"}) tp.files.MakeDir(folder);
  p.core.LogOn = kOff;

  const std::vector<std::string> lines = Traffic(static_cast<int>(state.range(0)));
  const std::vector<std::string> reads = Reads(lines);
  for (auto _ : state) {
    for (const std::string& read : reads) {
      tnc->Inject(read);
      RcvPkt(p);
    }
  }
  benchmark::DoNotOptimize(p.tables.PositsCount);
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(lines.size()),
      benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RcvPkt)->Arg(4000)->Unit(benchmark::kMillisecond);

// Framing alone: one read of `range(0)` megabytes of 60-character lines taken line by line.
// The time per line stays the same however large the read (a flood of 24 MB is framed as
// fast per line as 1 MB).
void BM_FrameLines(benchmark::State& state) {
  const std::string line(58, 'x');
  std::string burst;
  while (burst.size() < static_cast<size_t>(state.range(0)) << 20) burst += line + "\r\n";
  int64_t lines = 0;
  for (auto _ : state) {
    platform::LineFramer framer;
    framer.Take(burst);
    std::string out;
    while (framer.Next(out)) ++lines;
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(lines);
}

BENCHMARK(BM_FrameLines)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantro
