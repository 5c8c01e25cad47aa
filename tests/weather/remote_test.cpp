// Weather of other stations through the real receive path: remote raw data for a known weather
// station, today's positioned and positionless reports.
#include "weather/remote.h"

#include <gtest/gtest.h>

#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

constexpr std::string_view kPosition = "K1WX>APRS,WIDE2-1:!4238.00N/07119.00W_000/000/T045/WX";

std::string WeatherColumns(TestStation& s, std::string_view call) {
  const std::string rec = s.Posit(call);
  return rec.size() > 43 ? rec.substr(43) : "";
}

TEST(RemoteWx, RawDataIsStoredForAKnownWeatherStation) {
  TestStation s;
  s.Hear(kPosition);
  s.Advance(60);
  // km/h ("#"): direction digit C (270), 32 km/h = 20 mph, byte 0x64 = 44 F.
  s.Hear("K1WX>APRS:#C206400000000");
  EXPECT_EQ(s.p.decode.StatusCode, "WX:");
  const std::string rec = s.Posit("K1WX");
  const std::string& now = s.p.stamps.StationTime;
  EXPECT_EQ(rec.substr(10, 15), now + " @" + now + "/");
  EXPECT_EQ(rec.substr(25, 18), "4238.00N/07119.00W") << "the position stays";
  EXPECT_EQ(rec.substr(43), "_270/020/T044/U-II(remote)") << "no rain fields for remote data";

  // The 14-character "*" form, in mph.
  s.Hear("K1WX>APRS:*1055800000000");
  EXPECT_EQ(WeatherColumns(s, "K1WX"), "_022/005/T032/U-II(remote)");
}

TEST(RemoteWx, UnknownOrNonWeatherStationsKeepNothing) {
  TestStation s;
  s.Hear("K1NEW>APRS:#C206400000000");
  EXPECT_EQ(s.p.decode.StatusCode, "WX:");
  EXPECT_EQ(s.Posit("K1NEW"), "");
  s.Hear("K1CAR>APRS:!4238.00N/07119.00W>car");
  s.Hear("K1CAR>APRS:#C206400000000");
  EXPECT_EQ(WeatherColumns(s, "K1CAR"), ">car") << "not a weather station";
}

TEST(StandardReport, PositionedReportFillsTheWeatherColumns) {
  TestStation s;
  const std::string info = "!4238.00N/07119.00W_220/004g005t077r001p002P003h50b09900wRSW";
  s.Hear("K1WX>APRS,WIDE2-1:" + info);
  EXPECT_EQ(WeatherColumns(s, "K1WX"), "_220/004/T077/R00/G005/H50/B900");
  EXPECT_EQ(s.Latest("K1WX").substr(17), "220/004g005t077r001p002P003h50b09900wRSW")
      << "the latest list keeps the report's own text";
  // A timed report, with the older fixed-column form beside it left as sent.
  s.Hear("K1TW>APRS:@201200z4238.00N/07119.00W_180/012g020t050r010p020h99b10050");
  EXPECT_EQ(WeatherColumns(s, "K1TW"), "_180/012/T050/R01/P02/G020/H99/B050");
  s.Hear(kPosition);
  EXPECT_EQ(WeatherColumns(s, "K1WX"), "_000/000/T045/WX");
}

TEST(StandardReport, PositionlessReportUpdatesAStationWithAPosition) {
  TestStation s;
  s.Hear("K1WX>APRS:!4238.00N/07119.00W-Home");
  s.Advance(60);
  const std::string report = "_12201400c045s012g018t038r045p120h95b09987wRSW";
  s.Hear("K1WX>APRS:" + report);
  const std::string rec = s.Posit("K1WX");
  EXPECT_EQ(rec.substr(17, 8), "@201400z") << "the report's day, hour and minute";
  EXPECT_EQ(rec.substr(25, 18), "4238.00N/07119.00W");
  EXPECT_EQ(rec.substr(43), "_045/012/T038/R04/P12/G018/H95/B987")
      << "the station becomes a weather station";
  EXPECT_EQ(s.Latest("K1WX").substr(17), report);

  // A station with no position keeps only its latest-list entry.
  s.Hear("K1NOPOS>APRS:" + report);
  EXPECT_EQ(s.Posit("K1NOPOS"), "");
  EXPECT_EQ(s.Latest("K1NOPOS").substr(17), report);
  EXPECT_EQ(s.p.decode.StatusCode, "New:");
}

}  // namespace
}  // namespace vantro
