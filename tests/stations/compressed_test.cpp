// The compressed position block, decoded here and by Dire Wolf's decode_aprs from the same
// packet: the two must agree to the record's precision (hundredths of a minute).
#include "stations/compressed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/decode_aprs.h"

namespace vantro {
namespace {

constexpr double kKnotsToMph = 1.150779;

struct BlockCase {
  const char* name;
  const char* block;   // the 13 characters, written from the format's description
  const char* fields;  // the record's position fields
  const char* extension;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

// Blocks made for known places: a mobile near Acton MA (course 88, 36 knots), a digipeater in
// Sydney with no course data, an overlay-S digipeater in London with a radio range, a balloon
// over Denver with a GGA altitude, an overlay-0 digipeater in Helsinki with course 268 and
// speed 0, and a house a few metres from 0/0.
const BlockCase kBlocks[] = {
    {"mobile_course_speed", R"(/8wPp<K"=>7PG)", "4237.14N/07120.83W>", "088/036"},
    {"alternate_table_south_east", R"(\_Xxjtak'#   )", "3352.13S\\15112.56E#", ""},
    {"overlay_letter_with_range", R"(S4K!!NK6m#{5G)", "5130.00NS00007.20W#", "RNG0009"},
    {"gga_altitude", R"(/:E{b3x5<OP.S)", "3944.35N/10459.42WO", "/A=005279"},
    {"overlay_digit_sent_as_letter", R"(a0(1jTiV'#d!G)", "6010.19N002456.30E#", "268/000"},
    {"near_zero_zero", R"(/NM{VNM{i-   )", "0000.01N/00000.01W-", ""},
};

class CompressedFields : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CompressedFields, DecodesToTheRecordFields) {
  const BlockCase& c = GetParam();
  CompressedPosition pos;
  ASSERT_TRUE(DecodeCompressed(c.block, pos));
  EXPECT_EQ(PositionFields(pos), c.fields);
  EXPECT_EQ(ExtensionText(pos), c.extension);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CompressedFields, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompressedBlock, AgreesWithDecodeAprs) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  std::vector<std::string> lines;
  for (const BlockCase& c : kBlocks) lines.push_back(std::string("K1ABC>APRS:!") + c.block + "x");
  const std::vector<testing::AprsReading> theirs = testing::DecodeAprs(lines);
  ASSERT_EQ(theirs.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kBlocks[i].name);
    const testing::AprsReading& r = theirs[i];
    CompressedPosition pos;
    ASSERT_TRUE(DecodeCompressed(kBlocks[i].block, pos));
    ASSERT_TRUE(r.has_position) << r.text;
    EXPECT_FALSE(r.invalid) << r.text;
    const std::string fields = PositionFields(pos);
    constexpr double kHalfHundredth = 0.0051 / 60;  // half the record's last digit, in degrees
    EXPECT_NEAR(testing::RecordFieldDegrees(fields.substr(0, 8), 2), r.latitude, kHalfHundredth);
    EXPECT_NEAR(testing::RecordFieldDegrees(fields.substr(9, 9), 3), r.longitude, kHalfHundredth);
    EXPECT_EQ(pos.symbol_table == '/' || pos.symbol_table == '\\' ? '\0' : pos.symbol_table,
              r.overlay);
    EXPECT_EQ(pos.has_course_speed, r.course.has_value());
    if (pos.has_course_speed) {
      EXPECT_EQ(pos.course, *r.course);
      EXPECT_NEAR(pos.speed * kKnotsToMph, *r.speed_mph, 1.2);
    }
    EXPECT_EQ(pos.has_altitude, r.altitude_feet.has_value());
    if (pos.has_altitude) {
      EXPECT_NEAR(pos.altitude, *r.altitude_feet, 1);
    }
    EXPECT_EQ(pos.has_range, r.range_miles.has_value());
    if (pos.has_range) {
      EXPECT_NEAR(pos.range, *r.range_miles, 0.5);
    }
  }
}

TEST(CompressedBlock, RefusesWhatIsNotABlock) {
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {
           Case{"too_short", "/8wPp<K\"=>7P"},
           Case{"bad_table", "*8wPp<K\"=>7PG"},
           Case{"overlay_beyond_j", "k8wPp<K\"=>7PG"},
           Case{"latitude_digit_not_base91", "/8w|p<K\"=>7PG"},
           Case{"longitude_digit_blank", "/8wPp<K \">7PG"},
           Case{"south_of_the_pole", "/{{{{<K\"=>7PG"},
           Case{"east_of_the_date_line", "/8wPp{{{{>7PG"},
           Case{"blank_symbol", "/8wPp<K\"= 7PG"},
           Case{"uncompressed_position", "4237.14N/07120.83W-"},
       }) {
    CompressedPosition pos;
    EXPECT_FALSE(DecodeCompressed(c.text, pos)) << c.name;
  }
}

TEST(CompressedBlock, WeatherWindIsDirectionAndMph) {
  CompressedPosition pos;
  ASSERT_TRUE(DecodeCompressed(R"(/8wPp<K"=_7PG)", pos));
  EXPECT_EQ(ExtensionText(pos), "088/036") << "knots, as a course and speed";
  EXPECT_EQ(WindText(pos), "088/042") << "36.2 knots are 41.7 mph";
  ASSERT_TRUE(DecodeCompressed(R"(/8wPp<K"=_  G)", pos));
  EXPECT_EQ(WindText(pos), "");
}

TEST(CompressedBlock, TypeByteOnlyCountsWhenCourseDataIsThere) {
  CompressedPosition pos;
  // A blank course byte: no cs data, whatever the type byte says.
  ASSERT_TRUE(DecodeCompressed(R"(/8wPp<K"=> 7S)", pos));
  EXPECT_FALSE(pos.has_course_speed || pos.has_altitude || pos.has_range);
  EXPECT_EQ(pos.type, -1);
  // The same bytes with a GGA-source type are an altitude, with an RMC-source one a course.
  ASSERT_TRUE(DecodeCompressed(R"(/8wPp<K"=>7PS)", pos));
  EXPECT_TRUE(pos.has_altitude);
  ASSERT_TRUE(DecodeCompressed(R"(/8wPp<K"=>7P[)", pos));
  EXPECT_TRUE(pos.has_course_speed);
}

}  // namespace
}  // namespace vantro
