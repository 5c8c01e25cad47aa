// The manual weather entry and the weather read-out.
#include "weather/entry.h"

#include <gtest/gtest.h>

#include "stations/station_fixture.h"
#include "weather/readout.h"

namespace vantro {
namespace {

using testing::TestStation;

// Queues all the answers before the entry runs, each closed by Return. An empty string therefore
// leaves a lone Return, which is how a question is skipped.
void Answer(TestStation& s, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) {
    s.tp.keyboard.PushText(a);
    s.tp.keyboard.Push("\r");
  }
}

TEST(EnterWx, ImperialEntryFillsTheOwnRecordsAndSendsSoon) {
  TestStation s;
  s.Advance(30);
  // The order of the questions: direction, speed, temperature, dew point, rain, pressure, status
  // text. The record holds pressure before rain, so 5 and 132 change places in it, and the skipped
  // dew point leaves no field.
  Answer(s, {"90", "12", "-6", "", "5", "132", "Light snow"});
  EnterWx(s.p);
  const PositRecord& own = s.p.tables.PositsList[0];
  EXPECT_EQ(Field(own, 44, 56), "_090/012/T -6");
  EXPECT_EQ(RightTrimmed(FieldFrom(own, 57)), "/B132/R05/WX rept")
      << "dew point, pressure, then rain";
  const std::string& t = s.p.stamps.StationTime;
  EXPECT_EQ(s.p.tables.LatestList[0].Trimmed(), "N0CALL    " + t + " @" + t + "/Light snow");
  EXPECT_EQ(s.p.transmit.BeaconInterval, 15);
  EXPECT_EQ(s.p.transmit.PositionInterval, 15);
  // Both packets are due at the present second, and the interval of 15 applies from there.
  EXPECT_EQ(s.p.transmit.NextBeaconTime, s.tp.clock.SecondsSinceMidnight());
  EXPECT_EQ(s.p.transmit.NextDeviceTxTime, s.tp.clock.SecondsSinceMidnight());
  EXPECT_FALSE(IsOn(s.p.weather.MetricWx));
  EXPECT_EQ(RightTrimmed(s.tp.screen.TextRow(1).substr(16, 34)), " N0CALL 090@12mph -6F R0.5\"");
}

TEST(EnterWx, MetricAnswersAreConvertedAndSwitchMetricOn) {
  TestStation s;
  // A K or C on an answer converts it and switches metric on for the rest. -20C is -20 * 9 / 5 +
  // 32 = -4, and the dew point of 10, with no letter, is then read as Celsius and gives 50. The S
  // makes the amount snow, stored as S03 in place of rain.
  Answer(s, {"400", "20K", "-20C", "10", "3S", "", ""});
  EnterWx(s.p);
  const PositRecord& own = s.p.tables.PositsList[0];
  EXPECT_EQ(Field(own, 44, 56), "_000/012/T -4") << "above 360 counts as empty; 20 km/h is 12 mph";
  EXPECT_EQ(RightTrimmed(FieldFrom(own, 57)), "/D050/S03/WX rept") << "the dew point in Celsius";
  EXPECT_TRUE(IsOn(s.p.weather.MetricWx));
  // The speed is turned back from the stored 12 mph, so it shows 19 and not the 20 typed.
  EXPECT_EQ(RightTrimmed(s.tp.screen.TextRow(1).substr(16, 34)), " N0CALL 000@19kph -20C")
      << "the read-out in km/h and Celsius";
}

struct FieldCase {
  const char* name;
  const char* answer;
  int metric_before;
  const char* field;
  int metric_after;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

// Metric is 0 for off and -1 for on. 25C becomes 25 * 9 / 5 + 32 = 77, and a plain 0 with metric
// already on becomes 32. An empty answer gives 000, not a blank field.
const FieldCase kTemperatures[] = {
    {"plain", "77", 0, "077", 0},
    {"negative_short", "-6", 0, " -6", 0},
    {"negative_long", "-15", 0, "-15", 0},
    {"celsius_sets_metric", "25C", 0, "077", -1},
    {"metric_stays_on", "0", -1, "032", -1},
    {"empty", "", 0, "000", 0},
};

std::string FieldName(const ::testing::TestParamInfo<FieldCase>& info) {
  return info.param.name;
}

class EnteredTemperatureOf : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EnteredTemperatureOf, IsThreeCharacters) {
  // The function changes this variable through its argument, so a local copy is needed to check
  // the state afterwards.
  int metric = GetParam().metric_before;
  EXPECT_EQ(EnteredTemperature(GetParam().answer, metric), GetParam().field);
  EXPECT_EQ(metric, GetParam().metric_after);
}

INSTANTIATE_TEST_SUITE_P(Answers, EnteredTemperatureOf, ::testing::ValuesIn(kTemperatures),
                         FieldName);

TEST(EnteredSpeed, KilometresPerHourAreRounded) {
  int metric = 0;
  // The plain number comes first, while metric is still off. 20 km/h is 12.4 mph, hence 012.
  EXPECT_EQ(EnteredSpeed("20", metric), "020");
  EXPECT_EQ(metric, 0);
  EXPECT_EQ(EnteredSpeed("20K", metric), "012");
  EXPECT_EQ(metric, -1);
}

// The car is passed over because its symbol is not the weather one. Unknown direction and speed
// stay as dots in the read-out, and a step past the last station blanks the row before the round
// starts again.
TEST(NextWxStation, StepsThroughTheWeatherStationsAndBlanksAfterTheLast) {
  TestStation s;
  s.Hear("K1CAR>APRS:!4238.00N/07119.00W>car");
  s.Hear("K1WX>APRS:!4238.00N/07119.00W_220/004g005t077r011");
  s.Hear("K2WX>APRS:!4238.00N/07119.00W_.../...t-05");
  const auto readout = [&] {
    return std::string(RightTrimmed(s.tp.screen.TextRow(1).substr(16, 34)));
  };
  NextWxStationKey(s.p);
  EXPECT_EQ(readout(), " K1WX 220@4mph 77F R0.1\"");
  NextWxStationKey(s.p);
  EXPECT_EQ(readout(), " K2WX ...@... -5F");
  NextWxStationKey(s.p);
  EXPECT_EQ(readout(), "") << "after the last one the read-out is blanked";
  NextWxStationKey(s.p);
  EXPECT_EQ(readout(), " K1WX 220@4mph 77F R0.1\"") << "and starts again";
}

}  // namespace
}  // namespace vantro
