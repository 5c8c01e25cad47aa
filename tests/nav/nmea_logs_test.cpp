// Each recorded NMEA log played from the own GPS on the device port, one sentence every half
// second, each read as it arrives: every sentence beside what it caused (the own record it left,
// a list entry it changed, or nothing), compared with the reviewed file beside the log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "common/reviewed.h"
#include "nav/nav_fixture.h"

namespace vantro {
namespace {

using testing::NavStation;

const std::string kLogs = std::string(VANTRO_FIXTURES) + "/nmea/";

// The records of the list, the own one first, right-trimmed.
std::vector<std::string> Records(const Program& p) {
  std::vector<std::string> records;
  for (int i = 0; i <= p.tables.PositsCount; ++i)
    records.emplace_back(p.tables.PositsList[static_cast<size_t>(i)].Trimmed());
  return records;
}

// What changed between two looks at the list: "own |record|", "list N |record|", or "nothing".
std::string Changes(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::string text;
  for (size_t i = 0; i < after.size(); ++i) {
    if (i < before.size() && before[i] == after[i]) continue;
    if (!text.empty()) text += "  ";
    text += (i == 0 ? std::string("own") : "list " + std::to_string(i)) + " |" + after[i] + "|";
  }
  return text.empty() ? "nothing" : text;
}

// The log played line by line; its "#" lines are kept as they stand.
std::string Play(const std::string& log) {
  NavStation st;
  platform::LoopbackChannel& gps = st.GpsOnDevice(0);
  std::ifstream in(kLogs + log, std::ios::binary);
  EXPECT_TRUE(in) << log;
  std::ostringstream out;
  std::vector<std::string> before = Records(st.p);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || line[0] == '#') {
      out << line << "\n";
      continue;
    }
    gps.Inject(line + "\r\n");
    st.tp.clock.Advance(0.5);
    MainLoopTurn(st.p);
    std::vector<std::string> after = Records(st.p);
    out << line << "  ->  " << Changes(before, after) << "\n";
    before = std::move(after);
  }
  // A fix that waited for a VTG is stored once no VTG came.
  st.Turns(3);
  out << "(3 seconds later)  ->  " << Changes(before, Records(st.p)) << "\n";
  return out.str();
}

class NmeaLogPlayed : public ::testing::TestWithParam<std::string> {};

TEST_P(NmeaLogPlayed, LeavesWhatWasReviewed) {
  const std::string name = GetParam();
  testing::ExpectAsReviewed(Play(name + ".nmea"), kLogs + name + ".expected");
}

INSTANTIATE_TEST_SUITE_P(Logs, NmeaLogPlayed,
                         ::testing::Values("after_midnight", "drive", "gga_vtg", "gll", "loran",
                                           "rmc", "rmc_void", "two_gga"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace vantro
