// A station for the tests: a fresh program on the fake platform, with a loopback TNC channel
// that lines are fed into and the real receive path reading them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "core/timestamp.h"
#include "platform/headless/fakes.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro::testing {

class TestStation {
 public:
  // The own call is "N0CALL"; the fake clock stands at 12-20-2026 12:00:00.
  explicit TestStation(std::string_view own_call = "N0CALL") : p(tp.platform) {
    auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    tnc = channel.get();
    p.ports.tnc = std::move(channel);
    p.core.MyCall = std::string(own_call);
    p.core.MyCall.resize(9, ' ');
    p.tables.PositsList[0] = DefaultOwnRecord(own_call);
    MakeTimeStamp(p);
  }

  // Sends text as the TNC would and lets the receive path run, turn after turn as the main
  // loop does, until every complete line is taken.
  void Inject(std::string_view bytes) {
    tnc->Inject(bytes);
    do {
      RcvPkt(p);
    } while (LinesHeldBack(p));
  }
  // One monitored line with its carriage return.
  void Hear(std::string_view line) { Inject(std::string(line) + "\r"); }

  // Moves the clock on and refreshes the time stamps, as the housekeeping pass does.
  void Advance(double seconds) {
    tp.clock.Advance(seconds);
    MakeTimeStamp(p);
  }

  // The call fields (columns 1-10) of the live entries of a list, right-trimmed.
  std::vector<std::string> PositsCalls() const {
    std::vector<std::string> calls;
    for (int i = 1; i <= p.tables.PositsCount; ++i) calls.push_back(Call(p.tables.PositsList[i]));
    return calls;
  }
  std::vector<std::string> LatestCalls() const {
    std::vector<std::string> calls;
    for (int i = 1; i <= p.tables.LatestCount; ++i) calls.push_back(Call(p.tables.LatestList[i]));
    return calls;
  }
  template <int W>
  static std::string Call(const FixedRecord<W>& record) {
    return std::string(RightTrimmed(Field(record, kColCall, kColCallEnd)));
  }

  // The record of a station in PositsList, right-trimmed ("" when it is not there).
  std::string Posit(std::string_view call) {
    FindPosits(p, call);
    return p.tables.PositsIndex < 0
               ? std::string()
               : std::string(p.tables.PositsList[p.tables.PositsIndex].Trimmed());
  }
  std::string Latest(std::string_view call) {
    FindLatest(p, call);
    return p.tables.LatestIndex < 0
               ? std::string()
               : std::string(p.tables.LatestList[p.tables.LatestIndex].Trimmed());
  }

  // The bottom text row as shown.
  std::string BottomRow() const { return tp.screen.TextRow(p.core.ScreenRows); }

  platform::TestPlatform tp;
  Program p;
  platform::LoopbackChannel* tnc = nullptr;
};

}  // namespace vantro::testing
