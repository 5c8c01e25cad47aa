// Weather alarms: the test of a report against the limits, the alarm raised by the alarm
// station's next change (tones in the sound log, the map centred once), and the Alarms menu.
#include "weather/alarms.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/mainloop.h"
#include "maps/maplist.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// A weather record near the map centre of the tests (42.6 N, 71.3 W), from column 18 on.
PositRecord Report(std::string_view weather, std::string_view position = "4236.00N/07118.00W") {
  return PositRecord("K1WX      201200 !******/" + std::string(position) + std::string(weather));
}

struct CheckCase {
  const char* name;
  const char* weather;  // from column 44
  const char* position;
  double low_limit;
  double wind_limit;
  int result;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

const CheckCase kChecks[] = {
    {"mild_weather", "_090/010/T070/R00", "4236.00N/07118.00W", -60, 99, 9},
    {"temperature_at_high_limit", "_090/010/T120", "4236.00N/07118.00W", -60, 99, 12},
    {"temperature_125", "_090/010/T125", "4236.00N/07118.00W", -60, 99, 12},
    {"below_low_limit", "_090/010/T-61", "4236.00N/07118.00W", -60, 99, 12},
    {"manual_negative_form", "_090/010/T -6", "4236.00N/07118.00W", 0, 99, 12},
    {"unknown_temperature_is_no_frost", "_.../.../T...", "4236.00N/07118.00W", 32, 99, 9},
    {"wind_at_limit", "_090/099/T070", "4236.00N/07118.00W", -60, 99, 12},
    {"wind_limit_0_never", "_090/150/T070", "4236.00N/07118.00W", -60, 0, 9},
    {"rain_at_limit", "_090/010/T070/R99/U-II(auto)", "4236.00N/07118.00W", -60, 99, 12},
    {"rain_after_column_63_untested", "_090/010/T070/D045/B132/R99/WX rept", "4236.00N/07118.00W",
     -60, 99, 9},
    {"2000_miles_away", "_090/010/T125", "0936.00N/07118.00W", -60, 99, 9},
    {"far_west", "_090/010/T125", "4236.00N/08618.00W", -60, 99, 12},  // 15 degrees: in 1024 mi
};

std::string CheckName(const ::testing::TestParamInfo<CheckCase>& info) {
  return info.param.name;
}

class AlarmCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AlarmCheck, ComparesWithTheLimitsWithinRange) {
  TestStation s;
  s.p.view.MapCenterLat = 42.6f;
  s.p.view.MapCenterLon = 71.3f;
  s.p.weather.LowTempLimit = GetParam().low_limit;
  s.p.weather.WindLimit = GetParam().wind_limit;
  EXPECT_EQ(WxAlarmCheck(s.p, Report(GetParam().weather, GetParam().position), 9),
            GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Reports, AlarmCheck, ::testing::ValuesIn(kChecks), CheckName);

TEST(AlarmCheck, RangeIsASquareOfTheAlarmRangeAroundTheCentre) {
  TestStation s;
  s.p.view.MapCenterLat = 42.6f;
  s.p.view.MapCenterLon = 71.3f;
  s.p.weather.AlarmRange = 60;  // one degree
  EXPECT_EQ(WxAlarmCheck(s.p, Report("_090/010/T125", "4330.00N/07118.00W"), 0), 12);
  EXPECT_EQ(WxAlarmCheck(s.p, Report("_090/010/T125", "4340.00N/07118.00W"), 0), 0);
}

class RaisedAlarm : public ::testing::Test {
 protected:
  // On the fixture maps of the bay, so that centring draws a map.
  RaisedAlarm() {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", s.tp.dir,
                          std::filesystem::copy_options::recursive);
    LoadMapList(s.p, true);
    s.p.view.MapCenterLat = 39.25f;
    s.p.view.MapCenterLon = 76.6f;
    s.p.core.DisplayPage = "MAP";
  }
  int AlarmTones() const {
    int n = 0;
    for (const auto& [frequency, ticks] : s.tp.speaker.tones) n += frequency == 2000 && ticks == 1;
    return n;
  }
  TestStation s;
};

// Storing the report that made the station the alarm station is already its change.
TEST_F(RaisedAlarm, AReportBeyondALimitSoundsAndCentresOnce) {
  s.Hear("K1HOT>APRS:!3910.00N/07625.00W_090/010g015t125r000h20b10100");
  ASSERT_EQ(s.p.tables.AlarmIndex, 1) << "a report beyond a limit marks its station";
  EXPECT_TRUE(IsOn(s.p.weather.AlarmRaised));
  s.tp.speaker.tones.clear();
  Housekeeping(s.p);
  EXPECT_EQ(AlarmTones(), 8);
  ASSERT_GE(s.tp.speaker.tones.size(), 16u);
  EXPECT_EQ(s.tp.speaker.tones[0].first, 2000);
  EXPECT_EQ(s.tp.speaker.tones[1].first, 0) << "a rest of a tenth of a second between tones";
  EXPECT_NEAR(s.tp.speaker.tones[1].second, 1.82, 1e-9);
  EXPECT_EQ(s.p.tables.HookedIndex, 1);
  EXPECT_NEAR(s.p.view.MapCenterLat, 39 + 10 / 60.0, 1e-4) << "centred on the alarm station";
  EXPECT_NEAR(s.p.view.MapCenterLon, 76 + 25 / 60.0, 1e-4);

  // The operator moves away: the alarm keeps sounding but does not pull the map back.
  s.p.view.MapCenterLat = 39.25f;
  s.p.view.MapCenterLon = 76.6f;
  s.tp.speaker.tones.clear();
  AlarmTick(s.p);
  EXPECT_EQ(AlarmTones(), 8);
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLat, 39.25f);

  // Cleared from the menu: silent, also through a repeat of the same report, until the next
  // change, which sounds without re-centring.
  s.tp.keyboard.Push("C");
  WeatherAlarmsMenu(s.p);
  s.Hear("K1HOT>APRS:!3910.00N/07625.00W_090/010g015t125r000h20b10100");
  s.tp.speaker.tones.clear();
  AlarmTick(s.p);
  EXPECT_EQ(AlarmTones(), 0);
  s.Hear("K1HOT>APRS:!3910.00N/07625.00W_090/014g020t127r000h20b10096");
  AlarmTick(s.p);
  EXPECT_EQ(AlarmTones(), 8);
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLat, 39.25f);
}

TEST_F(RaisedAlarm, NoTonesWithBeepsOffAndNoneFarAway) {
  s.p.core.BeepsOff = kOn;
  s.Hear("K1HOT>APRS:!3910.00N/07625.00W_090/010t125");
  s.Hear("K1HOT>APRS:!3910.00N/07625.00W_090/011t125");
  AlarmTick(s.p);
  EXPECT_EQ(AlarmTones(), 0);
  EXPECT_EQ(s.p.tables.HookedIndex, 1) << "the map still centres";

  TestStation far;
  far.Hear("K1FAR>APRS:!0930.00N/07300.00W_090/010t125");
  EXPECT_EQ(far.p.tables.AlarmIndex, kNone) << "2000 miles from the centre";
}

TEST_F(RaisedAlarm, MenuShowsTheLimitsAndChangesOne) {
  s.tp.keyboard.Push("H");
  s.tp.keyboard.PushText("130");
  s.tp.keyboard.Push("\r");
  WeatherAlarmsMenu(s.p);
  EXPECT_EQ(s.p.weather.HighTempLimit, 130);
  const std::string row = s.BottomRow();
  EXPECT_EQ(row.substr(0, 21), " WEATHER ALARMS:  130");
  EXPECT_EQ(row.substr(27, 4), "-60 ");
  EXPECT_EQ(row.substr(36, 3), " 99");
  EXPECT_EQ(row.substr(42, 3), " 99");
  EXPECT_EQ(row.substr(48, 5), " 1024");

  s.tp.keyboard.Push("W");
  s.tp.keyboard.Push("\r");  // an empty answer keeps the value
  WeatherAlarmsMenu(s.p);
  EXPECT_EQ(s.p.weather.WindLimit, 99);
}

}  // namespace
}  // namespace vantro
