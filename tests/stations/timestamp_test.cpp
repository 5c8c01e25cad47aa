// The record and own-packet time stamps.
#include <gtest/gtest.h>

#include "common/time_zone.h"
#include "station_fixture.h"

namespace vantro {
namespace {

using testing::ScopedTimeZone;
using testing::TestStation;

// The machine's zone (TZ) and the set-up's TimeZone agree in every case, as on a station set
// up right.  A "z" stamp is UTC from the clock and its zone; "/" is the local time.
struct StampCase {
  const char* name;
  const char* tz;
  int month, day, hour, minute;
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
  ScopedTimeZone zone(c.tz);
  TestStation s;
  s.tp.clock.SetUtcOffset(std::nullopt);
  platform::CivilTime t = s.tp.clock.Now();
  t.month = c.month;
  t.day = c.day;
  t.hour = c.hour;
  t.minute = c.minute;
  s.tp.clock.Set(t);
  s.p.core.HfMode = c.hf_mode;
  s.p.core.ClockIsZulu = c.clock_is_zulu;
  s.p.core.TimeZone = c.time_zone;
  MakeTimeStamp(s.p);
  EXPECT_EQ(s.p.stamps.StationTime, c.station_time);
  EXPECT_EQ(s.p.stamps.StationStamp, std::string(c.station_time) + " ");
  EXPECT_EQ(s.p.stamps.OwnStampPrefix, c.own_prefix);
}

// A Zulu clock shows UTC and stamps it.  Before this, the machine's local time went out
// labelled "z" (five hours wrong in New York), and an HF station's "z" stamp kept the shown
// day's "32" or "00" on the air.
INSTANTIATE_TEST_SUITE_P(
    Clocks, MakeTimeStampTest,
    ::testing::Values(
        StampCase{"local", "EST5", 12, 5, 9, 7, 0, 0, -5, "050907", "@050907/"},
        StampCase{"zulu_clock", "EST5", 12, 5, 9, 7, 0, -1, -5, "051407", "@051407z"},
        StampCase{"zulu_clock_new_york_summer", "America/New_York", 7, 3, 13, 44, 0, -1, -4,
                  "031744", "@031744z"},
        StampCase{"zulu_clock_past_midnight_month_end", "America/New_York", 12, 31, 21, 30, 0, -1,
                  -5, "010230", "@010230z"},
        StampCase{"zulu_clock_east_before_midnight", "Asia/Tokyo", 3, 1, 2, 0, 0, -1, 9, "281700",
                  "@281700z"},
        StampCase{"zulu_clock_in_utc", "UTC", 12, 5, 9, 7, 0, -1, 0, "050907", "@050907z"},
        StampCase{"hf_moves_to_utc", "EST5", 12, 5, 9, 7, -1, 0, -5, "051407", "@051407z"},
        StampCase{"hf_past_midnight", "EST5", 12, 31, 21, 30, -1, 0, -5, "320230", "@010230z"},
        StampCase{"hf_before_midnight", "UTC-8", 12, 1, 2, 0, -1, 0, 8, "001800", "@301800z"},
        StampCase{"hf_on_zulu_clock", "EST5", 12, 5, 9, 7, -1, -1, -5, "051407", "@051407z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeTimeStamp, UtcTimeIsKeptForTheStampsSent) {
  ScopedTimeZone zone("America/New_York");
  TestStation s;
  s.tp.clock.SetUtcOffset(std::nullopt);
  platform::CivilTime t = s.tp.clock.Now();
  t.month = 12;
  t.day = 31;
  t.hour = 19;
  t.minute = 5;
  s.tp.clock.Set(t);
  MakeTimeStamp(s.p);
  EXPECT_EQ(s.p.stamps.UtcTime, "010005");
  EXPECT_EQ(s.p.stamps.UtcMonth, "01");
  EXPECT_EQ(s.p.stamps.OwnStampPrefix, "@311905/") << "a local clock's own stamps stay local";
}

TEST(MakeTimeStamp, StationHourFollowsTheStamp) {
  TestStation s;
  s.p.core.HfMode = -1;
  MakeTimeStamp(s.p);
  // The fake clock stands at 12:00 local time, so the hour kept is the shifted UTC one.
  EXPECT_EQ(s.p.stamps.StationHour, 17);
}

}  // namespace
}  // namespace vantro
