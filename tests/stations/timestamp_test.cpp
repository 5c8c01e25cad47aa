// The record and own-packet time stamps.
#include <gtest/gtest.h>

#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// The two mode flags use -1 for on and 0 for off. time_zone is local time minus UTC in hours, so
// -5 means that UTC is five hours ahead.
struct StampCase {
  const char* name;
  int day, hour, minute;
  int hf_mode, clock_is_zulu;
  double time_zone;
  const char* station_time;
  const char* own_prefix;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }
};

class MakeTimeStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(MakeTimeStampTest, StampsDayHourMinute) {
  const StampCase& c = GetParam();
  TestStation s;
  platform::CivilTime t = s.tp.clock.Now();
  t.day = c.day;
  t.hour = c.hour;
  t.minute = c.minute;
  s.tp.clock.Set(t);
  s.p.core.HfMode = c.hf_mode;
  s.p.core.ClockIsZulu = c.clock_is_zulu;
  s.p.core.TimeZone = c.time_zone;
  // The fixture made a stamp when it was built, so a second one is needed after the clock and
  // modes change.
  MakeTimeStamp(s.p);
  EXPECT_EQ(s.p.stamps.StationTime, c.station_time);
  EXPECT_EQ(s.p.stamps.StationStamp, std::string(c.station_time) + " ");
  EXPECT_EQ(s.p.stamps.OwnStampPrefix, c.own_prefix);
}

// HF mode subtracts the zone unless the clock already runs on UTC: 9 - (-5) = 14. Crossing
// midnight moves the day number without regard to the month, so 21:30 on day 31 becomes 02:30 on
// day 32, and 02:00 on day 1 in zone 8 becomes 18:00 on day 0.
INSTANTIATE_TEST_SUITE_P(
    Clocks, MakeTimeStampTest,
    ::testing::Values(StampCase{"local", 5, 9, 7, 0, 0, -5, "050907", "@050907/"},
                      StampCase{"zulu_clock", 5, 9, 7, 0, -1, -5, "050907", "@050907z"},
                      StampCase{"hf_moves_to_utc", 5, 9, 7, -1, 0, -5, "051407", "@051407z"},
                      StampCase{"hf_past_midnight", 31, 21, 30, -1, 0, -5, "320230", "@320230z"},
                      StampCase{"hf_before_midnight", 1, 2, 0, -1, 0, 8, "001800", "@001800z"},
                      StampCase{"hf_on_zulu_clock", 5, 9, 7, -1, -1, -5, "050907", "@050907z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeTimeStamp, StationHourFollowsTheStamp) {
  TestStation s;
  s.p.core.HfMode = -1;
  MakeTimeStamp(s.p);
  // The fake clock stands at 12:00 local time, so the hour kept is the shifted UTC one.
  EXPECT_EQ(s.p.stamps.StationHour, 17);
}

}  // namespace
}  // namespace vantro
