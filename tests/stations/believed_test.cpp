// Packets that name a place, heard through the real receive path: a sound one is stored as
// the position record, a corrupt one (a GPS sentence without a fix or cut short, a coordinate
// off the earth, Mic-E bytes outside their ranges, an object without degrees) leaves no entry
// on the position list at all.  Dire Wolf's decode_aprs, reading the same packets, agrees.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/aprs_is_feed.h"
#include "common/decode_aprs.h"
#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

struct BelievedCase {
  const char* name;
  const char* line;
  const char* posit;  // the position record, right-trimmed; "" for a packet not to be believed
  // decode_aprs reads a place out of this corrupt packet where the station refuses it.
  bool decode_aprs_reads_past_it = false;
  friend void PrintTo(const BelievedCase& c, std::ostream* os) { *os << c.name; }
};

// Written for this test from the formats' descriptions.  The test clock stands at 12-20
// 12:00 local time, 17:00 UTC.
const BelievedCase kCases[] = {
    {"rmc_fix", "K1RMC>GPS:$GPRMC,171206,A,4237.14,N,07120.83,W,012.0,180.0,201226,,*0B",
     "K1RMC     201200 @201712z4237.14N/07120.83W/180/012/raw*/RMC Fix"},
    {"rmc_without_checksum", "K1RMD>GPS:$GPRMC,171206,A,4237.14,N,07120.83,W,012.0,180.0,201226,,",
     "K1RMD     201200 @201712z4237.14N/07120.83W/180/012/raw*/RMC Fix"},
    {"rmc_bad_hour_keeps_no_time",
     "K1RME>GPS:$GPRMC,541206,A,4237.14,N,07120.83,W,012.0,180.0,201226,,*0C",
     "K1RME     201200 *******/4237.14N/07120.83W/180/012/raw*/RMC Fix"},
    {"north_pole", "K1POL>APRS:!9000.00N/00000.00E-At the pole",
     "K1POL     201200 !******/9000.00N/00000.00E-At the pole"},
    {"ambiguous_position", "K1AMB>APRS:!42  .  N/071  .  W-Somewhere near",
     "K1AMB     201200 !******/42  .  N/071  .  W-Somewhere near"},
    {"object", "K1OBJ>APRS:;LEADER   *201155z4237.50N/07120.75W>088/036Lead car",
     "LEADER    201200 *201155z4237.50N/07120.75W>088/036Lead car                <OBJ>"},
    {"mic_e", "W1XYZ-7>TR3W1T:`c0ooXt>/]Commuting=",
     "W1XYZ-7   201200 !******/4237.14N/07120.83W>088/036]Commuting="},
    {"rmc_no_fix", "K1NOF>GPS:$GPRMC,171206,V,4237.14,N,07120.83,W,,,201226,,*16", ""},
    {"rmc_empty_fields", "K1EMP>GPS:$GPRMC,,,,,,,,,,,", ""},
    {"rmc_too_few_fields", "K1FEW>GPS:$GPRMC,171206,A,4237.14,N,07120.83", ""},
    {"rmc_bad_hemisphere", "K1HEM>GPS:$GPRMC,171206,A,4237.14,X,07120.83,W,012.0,180.0,201226,,*1D",
     ""},
    {"gga_letter_in_latitude",
     "K1LET>GPS:$GPGGA,171206,42A7.14,N,07120.83,W,1,08,0.9,30.5,M,,,,*4D", "",
     true},  // it takes "42A7.14" for 42 degrees
    {"unknown_sentence", "K1UNK>GPS:$GPMY,171206,A,4237.14,N", ""},
    {"rmc_bad_checksum", "K1SUM>GPS:$GPRMC,171206,A,4237.14,N,07120.83,W,012.0,180.0,201226,,*00",
     ""},
    {"vtg_from_unplaced_station", "K1VTG>GPS:$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", ""},
    {"longitude_240_east", "K1FAR>APRS:!4237.14N/24000.00E-Too far east", ""},
    {"longitude_184", "K1FAS>APRS:!4237.14N/18400.00W-Past the date line", ""},
    {"latitude_90_49", "K1TOP>APRS:!9049.00N/07120.83W-Over the top", ""},
    {"minutes_75", "K1MIN>APRS:=4275.00N/07120.83W-Minutes past 60", ""},
    {"ambiguous_latitude_beyond_90", "K1AMC>APRS:!95  .  N/071  .  W-Hidden but impossible", ""},
    {"timed_longitude_190", "K1TIM>APRS:@201155z4237.14N/19000.00W>Timed", ""},
    {"object_without_position", "K1OBN>APRS:;GHOST    *201155z    .  N/     .  E-No degrees", ""},
    {"object_latitude_91", "K1OBL>APRS:;FARAWAY  *201155z9100.00N/07120.00W-Off the map", ""},
    {"item_longitude_181", "K1ITM>APRS:)FARITEM!4237.00N/18100.00W-Off the map", ""},
    {"mic_e_longitude_byte_below_range", "W1XYZ-8>TR3W1T:` 0ooXt>/]Corrupt", ""},
    {"mic_e_minutes_byte_above_range", "W1XYZ-9>TR3W1T:`czooXt>/]Corrupt", ""},
    {"mic_e_custom_bit_in_fourth_place", "W1XYZ-6>TR3A1T:`c0ooXt>/]Corrupt", ""},
    {"mic_e_latitude_minutes_past_60", "W1XYZ-5>TR7W1T:`c0ooXt>/]Corrupt", "",
     true},  // it carries 77 minutes over into the degrees
};

class Believed : public ::testing::TestWithParam<BelievedCase> {};

TEST_P(Believed, SoundPacketsAreStoredAndCorruptOnesLeaveNoEntry) {
  const BelievedCase& c = GetParam();
  TestStation s;
  s.Hear(c.line);
  const std::vector<std::string> calls = s.PositsCalls();
  if (*c.posit == '\0') {
    EXPECT_EQ(calls, std::vector<std::string>{}) << "a corrupt packet is not a position";
    return;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(s.Posit(calls[0]), c.posit);
}

INSTANTIATE_TEST_SUITE_P(Packets, Believed, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where decode_aprs finds a place in a packet the station stored, the two agree on it; where
// the station refused one, decode_aprs finds no place, reports an error, or reads a place off
// the earth (it does not check the ranges itself).
TEST(Believed, AgreesWithDecodeAprs) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  std::vector<std::string> lines;
  for (const BelievedCase& c : kCases) lines.push_back(c.line);
  const std::vector<testing::AprsReading> theirs = testing::DecodeAprs(lines);
  ASSERT_EQ(theirs.size(), lines.size());
  constexpr double kHalfHundredth = 0.0051 / 60;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const testing::AprsReading& r = theirs[i];
    if (*kCases[i].posit == '\0') {
      const bool off_earth = std::abs(r.latitude) > 90 || std::abs(r.longitude) > 180;
      const bool refused =
          !r.has_position || r.invalid || off_earth || r.text.find("Error") != std::string::npos;
      EXPECT_NE(refused, kCases[i].decode_aprs_reads_past_it) << r.text;
      continue;
    }
    if (!r.has_position) continue;
    const PositRecord record(kCases[i].posit);
    EXPECT_NEAR(testing::RecordFieldDegrees(Field(record, kColLatitude, kColLatitudeEnd), 2),
                r.latitude, kHalfHundredth);
    EXPECT_NEAR(testing::RecordFieldDegrees(Field(record, kColLongitude, kColLongitudeEnd), 3),
                r.longitude, kHalfHundredth);
  }
}

// A day of APRS-IS traffic around Paris, one line in five with a byte of its information
// field changed, and the corrupt packets above among it: every position the station holds at
// any time names a place on the earth, and none lies at 0/0 (no packet of the feed says so).
TEST(Believed, ADayOfTrafficLeavesOnlyPlacesOnTheEarth) {
  TestStation s;
  std::mt19937 rng(32);
  std::vector<std::string> lines = testing::Feed(20000);
  for (std::string& line : lines) {
    if (rng() % 5 != 0) continue;
    const size_t colon = line.find(':');
    line[colon + 1 + rng() % (line.size() - colon - 1)] = static_cast<char>(' ' + rng() % 95);
  }
  for (size_t i = 0; i < std::size(kCases); ++i) lines[i * 500] = kCases[i].line;
  int checked = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    s.Hear(lines[i]);
    if (i % 10 != 9) continue;
    for (int slot = 1; slot <= s.p.tables.PositsCount; ++slot) {
      const PositRecord& record = s.p.tables.PositsList[static_cast<size_t>(slot)];
      const std::string_view latitude = Field(record, kColLatitude, kColLatitudeEnd);
      const std::string_view longitude = Field(record, kColLongitude, kColLongitudeEnd);
      ASSERT_TRUE(PlausibleCoordinates(latitude, longitude))
          << record.Trimmed() << " after " << lines[i];
      ASSERT_FALSE(ValueOf(latitude) == 0 && ValueOf(longitude) == 0)
          << record.Trimmed() << " after " << lines[i];
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  RecordProperty("positions_checked", checked);
}

}  // namespace
}  // namespace vantro
