// The station lists as GeoJSON for other tools.
#include "stations/geojson.h"

#include <gtest/gtest.h>

#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// 2026-03-15 12:00 UTC.
constexpr std::time_t kNow = 1773576000;

// Cuts one station's feature out of the collection, so that a match cannot come from another
// station. It finds the call, goes back to the feature's opening and forward to the first "}}",
// adding 2 to take in both braces. A call that is not listed gives an empty string.
std::string Feature(const std::string& json, const std::string& call) {
  const size_t at = json.find("\"call\":\"" + call + "\"");
  if (at == std::string::npos) return {};
  const size_t start = json.rfind("{\"type\":\"Feature\"", at);
  return json.substr(start, json.find("}}", at) + 2 - start);
}

TEST(StationsGeoJson, APositionBecomesAPointFeatureWithEastPositiveLongitude) {
  TestStation s;
  s.p.core.ClockIsZulu = kOn;
  s.Hear("N0CALL-9>APRS,WIDE1-1:!4903.50N/07201.75W>088/036 going home");
  // Sets the stamp to day 10, 15:30, in place of the fixture's day 20, so that it falls before
  // kNow in the same month.
  Put(s.p.tables.PositsList[1], kColTime, "101530");
  const std::string json = StationsGeoJson(s.p, kNow);
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // starts-with check.
  EXPECT_EQ(json.rfind(R"({"type":"FeatureCollection","features":[)", 0), 0u) << json;
  const std::string f = Feature(json, "N0CALL-9");
  ASSERT_FALSE(f.empty()) << json;
  // Longitude comes first in GeoJSON. 72 degrees 01.75 minutes west is -(72 + 1.75/60) =
  // -72.02917.
  EXPECT_NE(f.find(R"("coordinates":[-72.02917,49.05833])"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("symbol":"/>")"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("course":88,"speed":36)"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("comment":"going home")"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("via":"rf")"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("heard":"2026-03-10T15:30:00Z")"), std::string::npos) << f;
}

// A station on a local clock: its stamps are moved to UTC by the configured zone.
TEST(StationsGeoJson, InternetStationsAndOddTextAreMarked) {
  TestStation s;
  s.p.core.ClockIsZulu = kOff;
  s.p.core.HfMode = kOff;
  s.p.core.TimeZone = -5;
  s.Hear("K1ABC>APRS,TCPIP*,qAC,T2TEST:=3351.50S/15112.00E-say \"hi\"\\now");
  const std::string f = Feature(StationsGeoJson(s.p, kNow), "K1ABC");
  ASSERT_FALSE(f.empty());
  EXPECT_NE(f.find(R"("coordinates":[151.20000,-33.85833])"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("via":"is")"), std::string::npos) << f;
  // Without a course and speed in the packet the values are null, so they cannot be taken for a
  // real course 0 and speed 0.
  EXPECT_NE(f.find(R"("course":null,"speed":null)"), std::string::npos) << f;
  EXPECT_NE(f.find(R"(say \"hi\"\\now)"), std::string::npos) << f;
  // 22:30 on the 10th at five hours behind UTC is 03:30 on the 11th, so the day has to roll over
  // as well.
  Put(s.p.tables.PositsList[1], kColTime, "102230");
  EXPECT_NE(Feature(StationsGeoJson(s.p, kNow), "K1ABC").find(R"("heard":"2026-03-11T03:30:00Z")"),
            std::string::npos);
}

TEST(StationsGeoJson, AStampLaterThanTodayIsFromLastMonth) {
  TestStation s;
  s.p.core.ClockIsZulu = kOn;
  s.Hear("N0CALL-9>APRS:!4903.50N/07201.75W>");
  // A stamp holds day, hour and minute but no month. Day 28 has not come yet on 15 March, so it is
  // placed in February.
  Put(s.p.tables.PositsList[1], kColTime, "281530");
  const std::string f = Feature(StationsGeoJson(s.p, kNow), "N0CALL-9");
  EXPECT_NE(f.find(R"("heard":"2026-02-28T15:30:00Z")"), std::string::npos) << f;
}

}  // namespace
}  // namespace vantro
