// What the station sends, read back by Dire Wolf's decode_aprs: every packet must be the report
// type it is meant to be, and nothing in it may read as "Invalid".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/decode_aprs.h"
#include "core/record.h"
#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"
#include "tnc/transmit.h"

namespace vantro::test {
namespace {

struct OwnStation {
  const char* name;
  std::function<void(TncStation&)> setup;
  std::vector<std::string> kinds;  // decode_aprs's first words for each packet, in order
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const OwnStation& c, std::ostream* os) { *os << c.name; }
};

class SentPackets : public ::testing::TestWithParam<OwnStation> {};

TEST_P(SentPackets, ReadBackAsTheirReportTypes) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  const OwnStation& c = GetParam();
  TncStation st;
  InitTnc(st.p);
  c.setup(st);
  // Transmit now: status, position and objects once.
  TransmitPass(st.p, Sending::Now);

  std::vector<std::string> lines;
  for (const SimTnc::Packet& pk : st.tnc->sent) {
    std::string header = pk.source + ">" + pk.destination;
    if (!pk.path.empty()) header += "," + pk.path;
    lines.push_back(header + ":" + pk.info);
  }
  ASSERT_EQ(lines.size(), c.kinds.size());
  const std::vector<testing::AprsReading> theirs = testing::DecodeAprs(lines);
  ASSERT_EQ(theirs.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_FALSE(theirs[i].invalid) << theirs[i].text;
    EXPECT_EQ(theirs[i].text.find("Error"), std::string::npos) << theirs[i].text;
    EXPECT_EQ(theirs[i].text.rfind(c.kinds[i], 0), 0u) << theirs[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stations, SentPackets,
    ::testing::Values(
        OwnStation{
            "fixed_local_clock", [](TncStation&) {}, {"Status Report", "Position with time"}},
        OwnStation{"mobile_zulu_clock",
                   [](TncStation& st) {
                     st.p.core.ClockIsZulu = kOn;
                     MakeTimeStamp(st.p);
                     st.p.tables.PositsList[0].Assign(
                         "N0CALL    201200 @201200z3930.00N/07630.00W>088/036/A=000420 Mobile");
                   },
                   {"Status Report", "Position with time"}},
        OwnStation{"grid_square_status",
                   [](TncStation& st) {
                     Put(st.p.tables.LatestList[0], kColBeaconText, "[FM19ka]QRV from the square");
                   },
                   {"Status Report", "Position with time"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantro::test
