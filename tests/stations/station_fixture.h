// A station for the tests: a fresh program on the fake platform, with a loopback TNC channel
// that lines are fed into and the real receive path reading them, and the list helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/station.h"
#include "stations/tables.h"

namespace vantro::testing {

class TestStation : public Station {
 public:
  // The own call is "N0CALL"; the fake clock stands at 12-20-2026 12:00:00.
  explicit TestStation(std::string_view own_call = "N0CALL")
      : Station({.dir = Dir::kEmpty, .loopback_tnc = true, .own_call = std::string(own_call)}) {}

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
};

}  // namespace vantro::testing
