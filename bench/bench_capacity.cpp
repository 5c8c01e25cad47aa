// A station sized for 2,000 stations through a simulated day of an APRS-IS feed: the main loop
// on the fake clock takes 200 lines a second (VANTRO_DAY_RATE) from 2,600 stations that come
// and go, across midnight, transmitting as it goes.  The resident memory is sampled every hour
// and must stay flat once the lists are full.  After the day: the time to page through every
// list, a backup written and loaded back into another station of the same size, and all 2,000
// stations plotted over the map.
//
// Counters: lines, stations (latest and positions), rss_first_hour_kb, rss_last_kb,
// rss_growth_kb (last hour less the first full hour), held_lines (left over), page_all_ms,
// backup_kb, backup_round_trip_ms, backup_stations_back, plot_all_ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/heard.h"
#include "app/mainloop.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "persistence/backup.h"
#include "platform/headless/fakes.h"
#include "plot/plot.h"
#include "screens/lists.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro {
namespace {

constexpr int kStations = 2000;
constexpr int kCalls = 2600;  // more than the lists hold: the oldest keep making room
constexpr double kDay = 86400;

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

std::string Coordinate(double value, int degree_digits, char hemisphere) {
  const int degrees = static_cast<int>(value);
  char text[20];
  std::snprintf(text, sizeof text, "%0*d%05.2f%c", degree_digits, degrees, (value - degrees) * 60,
                hemisphere);
  return text;
}

// One line of the feed: station `s` at its place round the map centre, some of them moving.
class FeedLines {
 public:
  std::string Next() {
    const int s = pick_(rng_);
    const double lat = 39.05 + (s * 37 % 101) / 200.0 + (s % 4 == 1 ? jitter_(rng_) : 0);
    const double lon = 76.30 + (s * 53 % 103) / 200.0 + (s % 4 == 1 ? jitter_(rng_) : 0);
    char info[160];
    const std::string position = Coordinate(lat, 2, 'N') + "/" + Coordinate(lon, 3, 'W');
    switch (s % 4) {
      case 0:
        std::snprintf(info, sizeof info, "!%s-Home %d", position.c_str(), s);
        break;
      case 1:
        std::snprintf(info, sizeof info, "@201200z%s>%03d/%03dMobile", position.c_str(),
                      s * 7 % 360, s % 70);
        break;
      case 2:
        std::snprintf(info, sizeof info, ">Status number %d", static_cast<int>(rng_() % 50));
        break;
      default:
        std::snprintf(info, sizeof info, "=%s_090/005g010t050r000p000P000h50b10150",
                      position.c_str());
    }
    return "S" + std::to_string(s) + ">APRS,TCPIP*,qAC,T2TEST:" + info + "\r";
  }

 private:
  std::mt19937 rng_{11};
  std::uniform_int_distribution<int> pick_{0, kCalls - 1};
  std::uniform_real_distribution<double> jitter_{-0.005, 0.005};
};

struct BigStation {
  BigStation() : p(tp.platform) {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
    SetStationCapacity(p.tables, kStations);
    auto channel = std::make_unique<platform::LoopbackChannel>(platform::kStreamBufferSize);
    tnc = channel.get();
    p.ports.tnc = std::move(channel);
    CoreState& c = p.core;
    c.MyCall = "N0CALL   ";
    c.TncEnabled = kOn;
    c.TncMode = "TNC";
    c.TransmitOn = kOn;
    c.MaxPacketPeriod = 600;
    c.LogOn = kOff;
    p.tables.PositsList[0].Assign("N0CALL    201200 @201200/3915.00N/07634.00W-Home");
    p.tables.LatestList[0].Assign("N0CALL    201200 @201200/Listening to APRS-IS");
    LoadMapList(p, true);
    p.view.MapCenterLat = 39.3f;
    p.view.MapCenterLon = 76.55f;
    p.view.ViewRange = 32;
    SelectAndDrawMap(p);
    c.DisplayPage = "MAP";
    MakeTimeStamp(p);
  }
  platform::TestPlatform tp;
  Program p;
  platform::LoopbackChannel* tnc = nullptr;
};

void BM_TwoThousandStationsThroughADay(benchmark::State& state) {
  const char* rate_text = std::getenv("VANTRO_DAY_RATE");
  const double rate = rate_text != nullptr && std::atof(rate_text) > 0 ? std::atof(rate_text) : 200;
  for (auto _ : state) {
    BigStation st;
    Program& p = st.p;
    FeedLines feed;
    double fed_until = 0;
    long lines = 0;
    std::vector<long> rss;  // at the end of each hour
    double next_sample = 3600;
    while (st.tp.host.idled < kDay) {
      // The lines that arrived while the loop slept.
      const double now = st.tp.host.idled;
      std::string bytes;
      for (; fed_until < now; fed_until += 1 / rate, ++lines) bytes += feed.Next();
      st.tnc->Inject(bytes);
      MainLoopTurn(p);
      IdleUntilNextDuty(p);
      if (st.tp.host.idled >= next_sample) {
        rss.push_back(ResidentKb());
        next_sample += 3600;
        // The test channel and speaker keep what the station sent and sounded.
        st.tnc->written.clear();
        st.tp.speaker.tones.clear();
      }
    }
    while (HeardLineWaiting(p)) RcvPkt(p);
    const StationTables& t = p.tables;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["latest_stations"] = t.LatestCount;
    state.counters["posits_stations"] = t.PositsCount;
    state.counters["held_lines"] = static_cast<double>(p.rx.HeldLines.size());
    state.counters["rss_first_hour_kb"] = static_cast<double>(rss.front());
    state.counters["rss_last_kb"] = static_cast<double>(rss.back());
    state.counters["rss_growth_kb"] = static_cast<double>(rss.back() - rss[1]);

    // Every list paged through from its first page to its last.
    auto start = std::chrono::steady_clock::now();
    int pages = 0;
    ShowLatest(p);
    for (const char* page : {"LSL", "POSITS", "LSH", "LSD", "ALL"}) {
      p.core.DisplayPage = page;
      p.screens.LatestTop = p.screens.PositsTop = p.screens.AllTop = 0;
      for (int i = 0; i < kStations / 16; ++i, ++pages) PageKey(p, 'Q');
    }
    state.counters["page_all_ms"] = Ms(start);
    state.counters["pages"] = pages;

    // A backup of the whole station, loaded back into another of the same size.
    start = std::chrono::steady_clock::now();
    const std::string text = BackupText(p);
    BigStation other;
    other.p.tables.LatestList[0] = t.LatestList[0];
    other.p.tables.PositsList[0] = t.PositsList[0];
    ReadBackupText(other.p, text, true);
    state.counters["backup_round_trip_ms"] = Ms(start);
    state.counters["backup_kb"] = static_cast<double>(text.size()) / 1024;
    state.counters["backup_stations_back"] = other.p.tables.LatestCount;
    state.counters["backup_posits_back"] = other.p.tables.PositsCount;

    // All of them plotted over the bare map.
    p.core.DisplayPage = "MAP";
    PltLines(p);
    start = std::chrono::steady_clock::now();
    PlotAllStations(p);
    state.counters["plot_all_ms"] = Ms(start);

    std::printf("rss by hour (kB):");
    for (long kb : rss) std::printf(" %ld", kb);
    std::printf("\n");
  }
}
BENCHMARK(BM_TwoThousandStationsThroughADay)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace vantro
