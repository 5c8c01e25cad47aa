// StorePosition and the position-change filter.
#include <gtest/gtest.h>

#include "plot/plot.h"
#include "station_fixture.h"
#include "stations/store.h"

namespace vantro {
namespace {

using testing::TestStation;

// The record is built by column: 25 characters up to the first slash, latitude in columns 26 to
// 33, a slash, longitude in 35 to 43, then symbol and comment. A latitude other than 8 characters
// long, or a longitude other than 9, would shift the fields after it.
PositRecord Report(std::string_view lat, std::string_view lon, std::string_view tail) {
  return PositRecord("K1ABC     201200 !******/" + std::string(lat) + "/" + std::string(lon) +
                     std::string(tail));
}

struct ChangeCase {
  const char* name;
  const char* lat;
  const char* lon;
  const char* tail;  // symbol and comment
  int pos_filter;
  bool changed;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class PositionChangedTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PositionChangedTest, ComparesMinutesAndTheTail) {
  const ChangeCase& c = GetParam();
  TestStation s;
  s.p.core.PosFilter = c.pos_filter;
  const PositRecord stored = Report("4237.14N", "07120.83W", "-Home");
  EXPECT_EQ(PositionChanged(s.p, Report(c.lat, c.lon, c.tail), stored, 1), c.changed);
}

// With the filter at 0, a move of 0.03 minute (.14 to .17) is no change and one of 0.05 (.14 to
// .19, or .83 to .78) is. At -1 even 0.01 counts, while an identical report still does not.
INSTANTIATE_TEST_SUITE_P(
    Reports, PositionChangedTest,
    ::testing::Values(
        ChangeCase{"same", "4237.14N", "07120.83W", "-Home", 0, false},
        ChangeCase{"three_hundredths", "4237.17N", "07120.83W", "-Home", 0, false},
        ChangeCase{"five_hundredths_lat", "4237.19N", "07120.83W", "-Home", 0, true},
        ChangeCase{"five_hundredths_lon", "4237.14N", "07120.78W", "-Home", 0, true},
        ChangeCase{"filter_one_hundredth", "4237.15N", "07120.83W", "-Home", -1, true},
        ChangeCase{"comment_changed", "4237.14N", "07120.83W", "-Portable", 0, true},
        ChangeCase{"trailing_blanks_only", "4237.14N", "07120.83W", "-Home   ", 0, false},
        ChangeCase{"weather_with_filter", "4237.14N", "07120.83W", "-Home", -1, false},
        ChangeCase{"weather_symbol_with_filter", "4237.14N", "07120.83W", "_Home", -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StorePosition, MovingStationGoesIntoTheTrackHistory) {
  TestStation s;
  s.Hear("K1ABC>APRS:!4237.14N/07120.83W>Mobile");
  const StationTables& t = s.p.tables;
  EXPECT_EQ(t.TrackHistoryCount, 1) << "the first report moves it from the template";
  s.Hear("K1ABC>APRS:!4237.15N/07120.83W>Mobile");
  EXPECT_EQ(t.TrackHistoryCount, 1) << "within the filter";
  // This is 0.40 minute from the first report and 0.39 from the second, so beyond the filter
  // whichever of them is stored.
  s.Hear("K1ABC>APRS:!4237.54N/07120.83W>Mobile");
  EXPECT_EQ(t.TrackHistoryCount, 2);
  // The count is also the slot of the newest history entry, which matches the station's current
  // record.
  EXPECT_EQ(t.TrackHistory[2], t.PositsList[1]);
  EXPECT_EQ(s.Posit("K1ABC"), "K1ABC     201200 !******/4237.54N/07120.83W>Mobile");
}

TEST(StorePosition, RecordMarkedAsNoPositionIsRefused) {
  TestStation s;
  // Makes entry 1 and leaves PositsIndex on it, the entry StorePosition() writes to.
  AddPosits(s.p, "K1ABC");
  const PositRecord before = s.p.tables.PositsList[1];
  // Refused for the percent signs in the latitude; the next one is refused for the & in column 18,
  // where the others have @.
  StorePosition(s.p, PositRecord("K1ABC     201200 @******/4237.%%N/07120.83W>x"));
  StorePosition(s.p, PositRecord("K1ABC     201200 &******/4237.14N/07120.83W>x"));
  EXPECT_EQ(s.p.tables.PositsList[1], before);
  StorePosition(s.p, PositRecord("K1ABC     201200 @******/4237.14N/07120.83W>100% sure"));
  EXPECT_NE(s.p.tables.PositsList[1], before) << "the comment may hold them";

  // With no entry selected there is nowhere to store. The zero latitude would show at once if
  // entry 1 were overwritten.
  s.p.tables.PositsIndex = kNone;
  StorePosition(s.p, PositRecord("K1ABC     201200 @******/0000.00N/00000.00W>x"));
  EXPECT_EQ(Field(s.p.tables.PositsList[1], kColLatitude, kColLatitudeEnd), "4237.14N");
}

}  // namespace
}  // namespace vantro
