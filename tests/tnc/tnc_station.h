// A station for the TNC tests: a fresh program on the fake platform with the test TNC as its
// TNC channel, a fixed own station with a position, and the housekeeping rhythm of the main
// loop (a transmission pass every five seconds) on the fake clock.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_output.h"
#include "common/station.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "tnc/sim_tnc.h"
#include "tnc/transmit.h"

namespace vantro::test {

// Own position record of a fixed station at 39°30'N 76°30'W ("-" is a house).
constexpr std::string_view kFixedOwnRecord =
    "N0CALL    201200 @201200/3930.00N/07630.00W-Fixed station";
// Own status record: call, time, the own prefix and the beacon text.
constexpr std::string_view kOwnStatusRecord = "N0CALL    201200 @201200/Testing the beacon";

// The station's noting keyboard keeps the screen as it was when each key was taken, so a test
// can look at a dialog while it waits for its answer.
class TncStation : public testing::Station {
 public:
  TncStation() : Station({.dir = testing::Dir::kEmpty}) {
    auto sim = std::make_unique<SimTnc>(tp.clock);
    tnc = sim.get();
    p.ports.tnc = std::move(sim);
    CoreState& c = p.core;
    c.TncEnabled = kOn;
    c.MyCall = "N0CALL   ";
    c.MaxPacketPeriod = 750;
    c.DisplayPage = "OTHR";
    p.tables.PositsList[0].Assign(kFixedOwnRecord);
    p.tables.LatestList[0].Assign(kOwnStatusRecord);
    MakeTimeStamp(p);
    // As the start-up leaves them.
    p.transmit.NextBeaconTime = p.transmit.NextDeviceTxTime = Clock(p) + 2;
  }

  // Runs the transmission pass every five seconds (as the housekeeping pass does) for
  // `seconds` of fake time, calling `after` after each pass.
  template <class After>
  void RunPasses(double seconds, After after) {
    const double end = Clock(p) + seconds;
    while (Clock(p) < end) {
      const double start = Clock(p);
      MakeTimeStamp(p);
      TransmitPass(p);
      after();
      const double used = Clock(p) - start;
      if (used < 5.1) tp.clock.Advance(5.1 - used);
    }
  }
  void RunPasses(double seconds) {
    RunPasses(seconds, [] {});
  }

  // Puts an own object in a slot: name, type ("+" uplinked, "_" killed, "*" received), due now.
  void AddObject(int slot, std::string_view name, char type) {
    std::string rec(name);
    rec.resize(10, ' ');
    rec += "201200 ";
    rec += type;
    rec += "201200/3931.00N/07631.00W/Object " + std::string(name);
    p.tables.PositsList[slot].Assign(rec);
    p.tables.PositsSendTime[slot] = static_cast<float>(Clock(p));
    p.tables.PositsSendInterval[slot] = 8;
    if (p.tables.PositsCount < slot) p.tables.PositsCount = slot;
  }

  // The simulated TNC, in the place of the station's loopback one.
  SimTnc* tnc = nullptr;
};

// The program's bytes to the TNC as a list: "^C" for each Ctrl-C, each line without its CR.
inline std::vector<std::string> Tokens(std::string_view written) {
  std::vector<std::string> tokens;
  std::string line;
  for (char c : written) {
    if (c == 3) {
      if (!line.empty()) tokens.push_back(line), line.clear();
      tokens.push_back("^C");
    } else if (c == '\r') {
      tokens.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) tokens.push_back(line);
  return tokens;
}

using testing::OutputPath;
using testing::SaveScreen;

}  // namespace vantro::test
