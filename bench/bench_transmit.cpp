// The own-packet code at full speed: the answer to a heard query (run for every "?APRS?" line
// the receive path sees) with full tables, and a forced transmission pass sending the status
// beacon, the position report and twenty own objects to a loopback TNC.  The pass's waits run
// on the fake clock, so what is measured is the program's own work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/program.h"
#include "core/timestamp.h"
#include "platform/headless/fakes.h"
#include "tnc/ports.h"
#include "tnc/transmit.h"

namespace vantro {
namespace {

struct BenchStation {
  BenchStation() : p(tp.platform) {
    auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    tnc = channel.get();
    p.ports.tnc = std::move(channel);
    p.core.TncEnabled = -1;
    p.core.MyCall = "N0CALL   ";
    p.core.MaxPacketPeriod = 750;
    p.tables.PositsList[0].Assign("N0CALL    201200 @201200/3930.00N/07630.00W-Fixed station");
    p.tables.LatestList[0].Assign("N0CALL    201200 @201200/Testing the beacon");
    char rec[96];
    for (int slot = 1; slot <= 78; ++slot) {
      // Twenty own objects, the rest heard stations.
      std::snprintf(rec, sizeof rec, "OBJ%-7d201200 %c201200/3931.00N/07631.00W/Object %d", slot,
                    slot <= 20 ? '+' : '@', slot);
      p.tables.PositsList[slot].Assign(rec);
      p.tables.PositsSendTime[slot] = 1e6f;
      p.tables.PositsSendInterval[slot] = 8;
    }
    p.tables.PositsCount = 78;
    p.view.CosLat = 0.77f;
    MakeTimeStamp(p);
  }
  platform::TestPlatform tp;
  Program p;
  platform::LoopbackChannel* tnc = nullptr;
};

void BM_QueryAnswer(benchmark::State& state) {
  BenchStation st;
  const std::string line = "W3XYZ>APRS,WIDE2-1:?APRS? 39.5 ,-76.5  , 100 ";
  for (auto _ : state) {
    QueryAnswer(st.p, line, 19, 1);
    benchmark::DoNotOptimize(st.p.transmit.NextBeaconTime);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueryAnswer);

void BM_ForcedTransmitPass(benchmark::State& state) {
  BenchStation st;
  for (auto _ : state) {
    TransmitPass(st.p, Sending::Now);
    st.tnc->written.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForcedTransmitPass);

}  // namespace
}  // namespace vantro
