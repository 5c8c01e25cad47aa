// The list screens and status lines as often as the operator pages: the full positions and
// latest lists drawn from scratch, the heard log's grid, the status lines and the top row
// (redrawn by every housekeeping pass).  Reported as screens per second.
#include <benchmark/benchmark.h>

#include <string>

#include "screens/lists.h"
#include "screens/status.h"
#include "stations/station_fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::TestStation;

// Full tables: 78 stations with positions and beacon texts, a full beacon log and 23 hours of
// heard counts.
void Fill(TestStation& s) {
  Program& p = s.p;
  for (int i = 1; i <= kDefaultCapacity; ++i) {
    const std::string call = "K3S" + std::to_string(i);
    AddPosits(p, call);
    Put(p.tables.PositsList[i], kColLatitude, "3917.00N/07633.00W>090/030/Moving along");
    AddLatest(p, call);
    Put(p.tables.LatestList[i], kColBeaconText, ">Status text of station " + call);
    p.tables.DigiList[i].Assign("*" + call + ">APRS,WIDE2-1,K3RPT*:");
    AppendBeaconLog(p, p.tables.LatestList[i].view());
  }
  p.tables.HeardColumn = 23;
  for (int col = 1; col <= 23; ++col) {
    p.tables.HeardCounts[col][0] = static_cast<int16_t>(col);
    for (int slot = 1; slot <= kDefaultCapacity; ++slot)
      p.tables.HeardCounts[col][slot] = static_cast<int16_t>((col * slot) % 100);
  }
}

template <void (*Draw)(Program&)>
void BM_Screen(benchmark::State& state) {
  TestStation s;
  Fill(s);
  for (auto _ : state) {
    Draw(s.p);
    benchmark::DoNotOptimize(s.tp.screen.generation());
  }
  state.SetItemsProcessed(state.iterations());
}

void Posits(Program& p) {
  ShowPosits(p);
}
void Latest(Program& p) {
  ShowLatest(p);
}
void Heard(Program& p) {
  ShowHeardLog(p);
}
void Digis(Program& p) {
  ShowDigis(p);
}
void AllBeacons(Program& p) {
  ShowAllBeacons(p, true);
}
void StatusAndTop(Program& p) {
  DrawStatusLine1(p);
  DrawTopStatus(p);
}

BENCHMARK(BM_Screen<Posits>)->Name("ShowPosits");
BENCHMARK(BM_Screen<Latest>)->Name("ShowLatest");
BENCHMARK(BM_Screen<Heard>)->Name("ShowHeardLog");
BENCHMARK(BM_Screen<Digis>)->Name("ShowDigis");
BENCHMARK(BM_Screen<AllBeacons>)->Name("ShowAllBeacons");
BENCHMARK(BM_Screen<StatusAndTop>)->Name("StatusLinesAndTopRow");

}  // namespace
}  // namespace vantro
