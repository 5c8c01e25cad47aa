// Today's position forms (compressed, Mic-E, "=" and "h" time stamps, overlay tables) heard
// through the real receive path: each becomes the one position record, and the record agrees
// with Dire Wolf's decode_aprs reading the same packet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/decode_aprs.h"
#include "station_fixture.h"
#include "stations/decode.h"

namespace vantro {
namespace {

using testing::TestStation;

struct FormCase {
  const char* name;
  const char* line;
  const char* posit;   // the station's PositsList record, right-trimmed
  const char* latest;  // its LatestList record, right-trimmed
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

// Written from the formats' public descriptions for places around Boston and a few abroad.
// The test clock stands at 12-20 12:00 local time, 17:00 UTC.
const FormCase kForms[] = {
    {"compressed_mobile", R"(W1XYZ-9>APRS,WIDE1-1:!/8wPp<K"=>7PGMobile on Rt 2)",
     "W1XYZ-9   201200 !******/4237.14N/07120.83W>088/036Mobile on Rt 2",
     "W1XYZ-9   201200 Mobile on Rt 2"},
    {"compressed_messaging_overlay_range", "G4ABC>APRS:=S4K!!NK6m#{5GLondon digi",
     "G4ABC     201200 !******/5130.00NS00007.20W#RNG0009London digi",
     "G4ABC     201200 London digi"},
    {"compressed_timed_altitude", "K1BLN-11>APZ123:@201155z/:E{b3x5<OP.SBalloon",
     "K1BLN-11  201200 @201155z3944.35N/10459.42WO/A=005279Balloon",
     "K1BLN-11  201200 @201155/Balloon"},
    {"compressed_no_course_south_east", R"(VK2DIG>APRS:!\_Xxjtak'#   Sydney digi)",
     "VK2DIG    201200 !******/3352.13S\\15112.56E#Sydney digi", "VK2DIG    201200 Sydney digi"},
    {"compressed_hms_time", R"(K1HMS-9>APRS:/165500h/8wPp<K"=>7PGSeconds stamp)",
     "K1HMS-9   201200 /201655z4237.14N/07120.83W>088/036Seconds stamp",
     "K1HMS-9   201200 /165500/Seconds stamp"},
    {"compressed_weather_symbol", R"(K1YZA>APRS:!/8wPp<K"=_  Gc220s004g010t045r000h50b10132)",
     "K1YZA     201200 !******/4237.14N/07120.83W_c220s004g010t045r000h50b10132",
     "K1YZA     201200 c220s004g010t045r000h50b10132"},
    {"compressed_weather_wind_in_course_speed", R"(K1YZB>APRS:!/8wPp<K"=_7PGg010t045h50b10132)",
     "K1YZB     201200 !******/4237.14N/07120.83W_088/042/T045/G010/H50/B132",
     "K1YZB     201200 g010t045h50b10132"},
    {"messaging_uncompressed", "K1VWX>APRS,WIDE2-1:=4235.00N/07110.00W-Messaging capable",
     "K1VWX     201200 !******/4235.00N/07110.00W-Messaging capable",
     "K1VWX     201200 Messaging capable"},
    {"overlay_uncompressed", "N1DEF>APN391:!4230.00NS07130.00W#PHG5360 W1 fill-in digi",
     "N1DEF     201200 !******/4230.00NS07130.00W#PHG5360 W1 fill-in digi",
     "N1DEF     201200 PHG5360 W1 fill-in digi"},
    {"hms_time_uncompressed", "K1ABC>APRS:@165500h4236.50N/07115.20W>088/036/Mobile",
     "K1ABC     201200 @201655z4236.50N/07115.20W>088/036/Mobile",
     "K1ABC     201200 @165500/Mobile"},
    {"hms_time_from_yesterday", "K1ABD>APRS:@235900h4236.50N/07115.20W>088/036/Late",
     "K1ABD     201200 @192359z4236.50N/07115.20W>088/036/Late", "K1ABD     201200 @235900/Late"},
    {"mic_e_kenwood", "W1XYZ-7>TR3W1T,WIDE1-1,WIDE2-1:`c0ooXt>/]Commuting=",
     "W1XYZ-7   201200 !******/4237.14N/07120.83W>088/036]Commuting=",
     "W1XYZ-7   201200 ]Commuting="},
    {"mic_e_old_form_altitude", "K1ABC-7>TR3W1T-2:'c0ooXt>/`\"4T}test",
     "K1ABC-7   201200 !******/4237.14N/07120.83W>088/036`\"4T}test",
     "K1ABC-7   201200 `\"4T}test"},
    {"mic_e_south_east_offset", "VK2XYZ-8>SSU2Q3,WIDE1-1:`O(Tm2Os/>Harbour",
     "VK2XYZ-8  201200 !******/3352.13S/15112.56Es251/012>Harbour", "VK2XYZ-8  201200 >Harbour"},
    {"mic_e_ambiguity", "K1AMB-9>TR3WLZ:`c0ooXt>/]x=",
     "K1AMB-9   201200 !******/4237.  N/07120.83W>088/036]x=", "K1AMB-9   201200 ]x="},
    {"mic_e_emergency", "K1EMR-9>423W1T:`c0ooXt>/]Help=",
     "K1EMR-9   201200 !******/4237.14N/07120.83W>088/036]Help=", "K1EMR-9   201200 ]Help="},
    {"mic_e_comment_looks_like_message", "K1MSG-9>TR3W1T:`c0ooXt>/:not a message",
     "K1MSG-9   201200 !******/4237.14N/07120.83W>088/036:not a message",
     "K1MSG-9   201200 :not a message"},
};

class TodaysForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(TodaysForms, BecomeThePositionRecord) {
  const FormCase& c = GetParam();
  TestStation s;
  s.Hear(c.line);
  const std::string call(Left(c.line, InStr(1, c.line, ">") - 1));
  EXPECT_EQ(s.Posit(call), c.posit);
  EXPECT_EQ(s.Latest(call), c.latest);
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, TodaysForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TodaysForms, AgreeWithDecodeAprs) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  std::vector<std::string> lines;
  for (const FormCase& c : kForms) lines.push_back(c.line);
  const std::vector<testing::AprsReading> theirs = testing::DecodeAprs(lines);
  ASSERT_EQ(theirs.size(), lines.size());
  constexpr double kHalfHundredth = 0.0051 / 60;  // half the record's last digit, in degrees
  constexpr double kKnotsToMph = 1.150779;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kForms[i].name);
    const testing::AprsReading& r = theirs[i];
    ASSERT_TRUE(r.has_position) << r.text;
    EXPECT_FALSE(r.invalid) << r.text;
    const PositRecord record(kForms[i].posit);
    EXPECT_NEAR(testing::RecordFieldDegrees(Field(record, kColLatitude, kColLatitudeEnd), 2),
                r.latitude, kHalfHundredth);
    EXPECT_NEAR(testing::RecordFieldDegrees(Field(record, kColLongitude, kColLongitudeEnd), 3),
                r.longitude, kHalfHundredth);
    const char table = record.at(kColSymbolTable);
    EXPECT_EQ(table == '/' || table == '\\' ? '\0' : table, r.overlay) << r.text;
    const bool course_speed = record.at(kColComment + 3) == '/' &&
                              std::isdigit(static_cast<unsigned char>(record.at(kColComment)));
    if (record.at(kColSymbol) == '_') {
      // A weather station: the field is its wind, direction and mph (a wind written in the
      // text, "c220s004", is the weather decoder's to read).
      if (course_speed) {
        ASSERT_TRUE(r.wind_mph && r.wind_direction) << r.text;
        EXPECT_EQ(ValueOf(Field(record, kColComment, kColComment + 2)), *r.wind_direction);
        EXPECT_NEAR(ValueOf(Field(record, kColComment + 4, kColCourseSpeedEnd)), *r.wind_mph, 0.5);
      }
      continue;
    }
    EXPECT_EQ(course_speed, r.course.has_value()) << r.text;
    if (course_speed && r.course && r.speed_mph) {
      EXPECT_EQ(static_cast<int>(ValueOf(Field(record, kColComment, kColComment + 2))), *r.course);
      EXPECT_NEAR(ValueOf(Field(record, kColComment + 4, kColCourseSpeedEnd)) * kKnotsToMph,
                  *r.speed_mph, 1.2);
    }
  }
}

TEST(TodaysForms, MicEIsTakenUnderBcnsFromAnyDestination) {
  TestStation s;
  ASSERT_EQ(s.p.core.OtherPkts, kOff);
  s.Hear("W1XYZ-7>TR3W1T,WIDE1-1:`c0ooXt>/]Commuting=");
  EXPECT_EQ(s.PositsCalls(), std::vector<std::string>{"W1XYZ-7"});
}

TEST(TodaysForms, AMovingMicEStationIsStoredAgainWithItsNewPosition) {
  TestStation s;
  s.Hear("W1XYZ-7>TR3W1T:`c0ooXt>/]Commuting=");
  s.Advance(60);
  // A little further east (minutes 20.67), now at 41 knots on course 90.
  s.Hear("W1XYZ-7>TR3W1T:`c0_p&v>/]Commuting=");
  EXPECT_EQ(s.Posit("W1XYZ-7"), "W1XYZ-7   201201 !******/4237.14N/07120.67W>090/041]Commuting=");
  EXPECT_EQ(s.p.decode.StatusCode, "Pos:");
}

// A report that looks like today's form but is broken is kept as beacon text, not guessed at.
TEST(TodaysForms, BrokenReportsAreBeaconTextOnly) {
  for (const char* line : {
           "K1BAD-9>TR3W1T:`c0o",                // Mic-E cut short
           "K1BAD-9>TR3W1T:`c0ooXt> ",           // Mic-E without a symbol table
           "K1BAD-9>APRS:!/8wPp<K \">7PG x",     // compressed with a blank in the longitude
           "K1BAD-9>APRS:=4235.00N*07110.00W-",  // uncompressed with a bad table
       }) {
    TestStation s;
    s.Hear(line);
    EXPECT_EQ(s.Posit("K1BAD-9"), "") << line;
    EXPECT_EQ(s.p.decode.StatusCode, "New:") << line;
  }
}

// Compressed and Mic-E bytes where older forms keep the object marker must not turn the report
// into an object kill.
TEST(TodaysForms, PositionBytesAreNotObjectMarkers) {
  TestStation s;
  s.Hear(R"(K1WXA>APRS:=/8wPp<K"=_  Gc220s004g010t045)");
  s.Hear(R"(K1WXB>APRS:!/8wPp<K"=*  G star)");
  EXPECT_EQ(s.PositsCalls(), (std::vector<std::string>{"K1WXA", "K1WXB"}));
  EXPECT_EQ(s.Posit("K1WXA"), "K1WXA     201200 !******/4237.14N/07120.83W_c220s004g010t045");
}

// A status is a status whatever its text holds: a ":" or "*" where the old message and object
// forms keep theirs does not make it traffic or an object.
TEST(TodaysForms, AStatusWithAColonOrStarIsAStatus) {
  struct {
    const char* line;
    const char* latest;
  } cases[] = {
      {"K1NET>APRS:>Net at 8:00pm tonight", "K1NET     201200 >Net at 8:00pm tonight"},
      {"K1NEU>APRS:>Net at 8*00 is on", "K1NEU     201200 >Net at 8*00 is on"},
      {"K1NEV>APRS:>Net at 8_00 is on", "K1NEV     201200 >Net at 8_00 is on"},
      {"K1NEW>APRS:>Net tonight", "K1NEW     201200 >Net tonight"},
  };
  for (const auto& c : cases) {
    TestStation s;
    s.Hear(c.line);
    EXPECT_EQ(s.p.messaging.TrafficIndex, 0) << c.line;
    EXPECT_EQ(s.PositsCalls(), std::vector<std::string>{}) << c.line;
    ASSERT_EQ(s.LatestCalls().size(), 1u) << c.line;
    EXPECT_EQ(s.p.tables.LatestList[1].Trimmed(), c.latest) << c.line;
  }
}

}  // namespace
}  // namespace vantro
