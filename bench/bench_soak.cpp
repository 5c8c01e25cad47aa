// A simulated day at full feed: an APRS-IS-like stream of a few hundred lines a second from
// thousands of distinct stations, fed through the receive path and the main loop's turns for
// 24 hours on the program's clock, with the station capacity raised.  Each simulated hour it
// prints the resident memory, the CPU time that hour took, the table counts and the files the
// program keeps (track histories, beacon logs: how many, and their megabytes), so that a
// memory that keeps growing or files that never roll over or never stop growing show at a
// glance.
//
// SOAK_HOURS (24), SOAK_RATE (lines per simulated second, 300), SOAK_STATIONS (distinct
// stations, 5000) and SOAK_CAPACITY (station capacity, 10000) change the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/heard.h"
#include "app/mainloop.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "platform/headless/fakes.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro {
namespace {

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double CpuSeconds() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A call for station number n: "K" + a digit + three letters, SSID -9 on every third.
std::string CallOf(int n) {
  std::string call = "K";
  call += static_cast<char>('0' + n % 10);
  n /= 10;
  for (int i = 0; i < 3; ++i, n /= 26) call += static_cast<char>('A' + n % 26);
  return call;
}

// One line of the feed, as an APRS-IS server writes it: positions (the mobiles moving),
// status texts, weather reports and messages.
class Feed {
 public:
  explicit Feed(int stations) : stations_(stations) {}
  std::string Next() {
    const int n = Pick(stations_);
    std::string call = CallOf(n);
    if (n % 3 == 0) call += "-9";
    const std::string head = call + ">APRS,TCPIP*,qAC,T2SOAK:";
    char text[200];
    switch (Pick(8)) {
      case 0:
        std::snprintf(text, sizeof text, ">On the air, line %d", Pick(1000));
        break;
      case 1:
        std::snprintf(text, sizeof text, "_%03d/%03dg%03dt%03dr000p000P000h50b10132", Pick(360),
                      Pick(30), Pick(40), 20 + Pick(60));
        break;
      case 2:
        std::snprintf(text, sizeof text, ":%-9s:Hello number %d{%d",
                      CallOf(Pick(stations_)).c_str(), Pick(100), Pick(99) + 1);
        break;
      default: {
        // Fixed stations keep their place; mobiles (every third) move a little each time.
        const int wander = n % 3 == 0 ? Pick(100) : 0;
        std::snprintf(text, sizeof text, "!%02d%02d.%02dN/%03d%02d.%02dW%c%03d/%03d soak station",
                      30 + n % 20, (n / 20) % 60, wander, 70 + n % 50, (n / 7) % 60, wander,
                      n % 3 == 0 ? '>' : '-', Pick(360), Pick(60));
      }
    }
    return head + text;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int stations_;
  std::mt19937 rng_{25};
};

int FilesIn(const platform::TestPlatform& tp, const char* folder) {
  int count = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(tp.dir / folder, ec), end; !ec && it != end;
       it.increment(ec))
    ++count;
  return count;
}

// What the files of a folder hold together, in megabytes.
double MegabytesIn(const platform::TestPlatform& tp, const char* folder) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(tp.dir / folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code size_ec;
    const std::uintmax_t size = it->file_size(size_ec);
    if (!size_ec) bytes += size;
  }
  return static_cast<double>(bytes) / 1048576.0;
}

void BM_SimulatedDay(benchmark::State& state) {
  const int hours = Setting("SOAK_HOURS", 24);
  const int rate = Setting("SOAK_RATE", 300);
  const int stations = Setting("SOAK_STATIONS", 5000);
  const int capacity = Setting("SOAK_CAPACITY", 10000);
  for (auto _ : state) {
    platform::TestPlatform tp;
    Program p(tp.platform);
    SetStationCapacity(p.tables, capacity);
    auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    platform::LoopbackChannel* tnc = channel.get();
    p.ports.tnc = std::move(channel);
    p.core.MyCall = "N0CALL   ";
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    p.core.TncEnabled = kOn;
    p.core.TncMode = "TNC";
    // What start-up sets: without it every pass would send the beacons again, and the test
    // TNC, which never answers, would hold each pass in the command exchange for seconds.
    p.core.MaxPacketPeriod = 750;
    for (const char* folder : {"BAKS", "HSTS", "LOGS"}) tp.files.MakeDir(folder);
    MakeTimeStamp(p);

    Feed feed(stations);
    long lines = 0;
    std::printf("%4s %10s %9s %8s %8s %8s %6s %6s %8s %8s\n", "hour", "lines", "rss_MB", "cpu_s",
                "posits", "latest", "HSTS", "LOGS", "HSTS_MB", "LOGS_MB");
    for (int hour = 1; hour <= hours; ++hour) {
      const double cpu_start = CpuSeconds();
      for (int second = 0; second < 3600; ++second) {
        std::string read;
        for (int i = 0; i < rate; ++i, ++lines) {
          const std::string line = feed.Next();
          if (read.size() + line.size() + 2 > kTncBufferSize) {
            tnc->Inject(read);
            while (Waiting(p, kTncChannel) > 0 || LinesHeldBack(p)) RcvPkt(p);
            read.clear();
          }
          read += line + "\r\n";
        }
        tnc->Inject(read);
        while (Waiting(p, kTncChannel) > 0 || LinesHeldBack(p)) RcvPkt(p);
        tp.clock.Advance(1);
        MainLoopTurn(p);
        // What the program sent to the TNC and the tones it sounded are kept by the fakes, not
        // the program: cleared, so that they do not count as its memory.
        tnc->written.clear();
        tp.speaker.tones.clear();
      }
      std::printf("%4d %10ld %9.1f %8.2f %8d %8d %6d %6d %8.1f %8.1f\n", hour, lines,
                  ResidentMegabytes(), CpuSeconds() - cpu_start, p.tables.PositsCount,
                  p.tables.LatestCount, FilesIn(tp, "HSTS"), FilesIn(tp, "LOGS"),
                  MegabytesIn(tp, "HSTS"), MegabytesIn(tp, "LOGS"));
      std::fflush(stdout);
    }
    // The program's own clock at the end: a simulated hour is an hour of the program's time.
    const platform::CivilTime end = tp.clock.Now();
    std::printf("program clock at the end: day %d %02d:%02d:%02.0f\n", end.day, end.hour,
                end.minute, end.second);
    // The names the rolled-over files got, first and last of each folder.
    for (const char* folder : {"HSTS", "LOGS"}) {
      const std::vector<std::string> names = tp.files.List(std::string(folder) + "\\*.*");
      std::printf("%s: %zu files", folder, names.size());
      if (!names.empty()) std::printf(", %s .. %s", names.front().c_str(), names.back().c_str());
      std::printf("\n");
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["rss_MB"] = ResidentMegabytes();
  }
}
BENCHMARK(BM_SimulatedDay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vantro
