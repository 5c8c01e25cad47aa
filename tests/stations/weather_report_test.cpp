// Today's standard weather reports: the readings decoded from a table of reports agree with
// Dire Wolf's decode_aprs, and the readings become the records' weather text.
#include "stations/weather_report.h"

#include "common/decode_aprs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vantro {
namespace {

struct Report {
  const char* name;
  const char* info;  // the information field
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const Report& c, std::ostream* os) { *os << c.name; }
};

// Positioned reports (after an uncompressed position) and positionless ones, with missing,
// unknown and negative fields, and a station tag after the fields.
const Report kReports[] = {
    {"full_positioned", "!4903.50N/07201.75W_220/004g005t077r001p002P003h50b09900wRSW"},
    {"timed_with_comment", "/092345z4903.50N/07201.75W_180/012g020t050r010p020P030h99b10050Davis"},
    {"negative_humidity_100", "!4903.50N/07201.75W_090/010t-05h00b10132"},
    {"snow_and_luminosity", "!4903.50N/07201.75W_090/010g020t101r125p999s050L123"},
    {"high_luminosity", "=4903.50N/07201.75W_270/025g040t085l045"},
    {"calm", "@201200z4238.00N/07119.00W_000/000g000t032r000p000P000h80b10210"},
    {"unknown_fields", "!4903.50N/07201.75W_.../...g...t045r...p...P...h..b....."},
    {"positionless_full", "_10090556c220s004g005t-07r000p000P000h50b09900wRSW"},
    {"positionless_unknown_wind", "_01011200c...s...g...t045"},
    {"positionless_rain", "_12201400c045s012g018t038r045p120h95b09987"},
};

std::string NameOf(const ::testing::TestParamInfo<Report>& info) {
  return info.param.name;
}

// What decode_aprs said about one report's weather: its "name value" pairs.
using Readings = std::map<std::string, double>;

// decode_aprs's readings of every report, in the order of the table.
std::vector<Readings> DecodeAprsReadings() {
  std::vector<std::string> lines;
  for (const Report& r : kReports) lines.push_back(std::string("N0CALL>APRS:") + r.info);
  std::vector<Readings> all;
  for (const testing::AprsReading& reading : testing::DecodeAprs(lines)) {
    // The readings line: "wind 4.6 mph, direction 220, gust 5, temperature 77, ...".
    static const std::regex kPair(
        R"((wind|direction|gust|temperature|humidity|barometer) (-?[0-9.]+))"
        R"(|rain ([0-9.]+) (in last hour|in last 24 hours|since midnight))"
        R"(|([0-9.]+) snow in 24 hours|([0-9]+) watts/m\^2)");
    Readings& d = all.emplace_back();
    const std::string& text = reading.text;
    for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
      const std::smatch& m = *it;
      if (m[1].matched) d[m[1]] = std::stod(m[2]);
      if (m[3].matched) d["rain " + m[4].str()] = std::stod(m[3]);
      if (m[5].matched) d["snow"] = std::stod(m[5]);
      if (m[6].matched) d["luminosity"] = std::stod(m[6]);
    }
  }
  return all;
}

std::optional<WeatherReport> Decode(const std::string& info) {
  if (info[0] == '_') {
    std::string time;
    return ParsePositionlessWeather(info, time);
  }
  // The weather fields follow the symbol code of the 19-character position.
  const size_t symbol = info.find('_');
  return ParseWeatherFields(std::string_view(info).substr(symbol + 1));
}

class AgainstDecodeAprs : public ::testing::TestWithParam<Report> {};

TEST_P(AgainstDecodeAprs, ReadingsAgree) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  static const std::vector<Readings> theirs = DecodeAprsReadings();
  size_t index = 0;
  while (std::string(kReports[index].name) != GetParam().name) ++index;
  ASSERT_EQ(theirs.size(), std::size(kReports));
  const Readings& d = theirs[index];
  const std::string info = GetParam().info;
  const std::optional<WeatherReport> ours = Decode(info);
  ASSERT_TRUE(ours) << info;

  const auto expect = [&](const char* key, std::optional<int> mine, auto convert) {
    auto it = d.find(key);
    if (!mine) {
      EXPECT_EQ(it, d.end()) << key << ": decode_aprs has a value we call unknown";
      return;
    }
    ASSERT_NE(it, d.end()) << key << ": decode_aprs has none, we have " << *mine;
    EXPECT_EQ(convert(it->second), *mine) << key;
  };
  const auto same = [](double v) { return static_cast<int>(std::lround(v)); };
  expect("direction", ours->WindDirection, same);
  // decode_aprs takes the "DDD/SSS" speed after a position for knots and shows mph; the
  // weather format sends mph there, as in the positionless "s" field.
  const bool positioned = info[0] != '_';
  expect("wind", ours->WindSpeed,
         [&](double mph) { return same(positioned ? mph / 1.15078 : mph); });
  expect("gust", ours->Gust, same);
  expect("temperature", ours->Temperature, same);
  expect("humidity", ours->Humidity, same);
  const auto hundredths = [](double inches) { return static_cast<int>(std::lround(inches * 100)); };
  expect("rain in last hour", ours->RainHour, hundredths);
  expect("rain in last 24 hours", ours->Rain24Hours, hundredths);
  expect("rain since midnight", ours->RainMidnight, hundredths);
  expect("snow", ours->Snow, same);
  expect("luminosity", ours->Luminosity, same);
  // Pressure: decode_aprs shows inches of mercury to 2 decimals.
  auto b = d.find("barometer");
  if (!ours->Pressure) {
    EXPECT_EQ(b, d.end());
  } else {
    ASSERT_NE(b, d.end());
    EXPECT_NEAR(b->second * 338.639, *ours->Pressure, 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, AgainstDecodeAprs, ::testing::ValuesIn(kReports), NameOf);

struct TextCase {
  const char* name;
  const char* info;
  const char* text;  // record columns 44 onwards
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

const TextCase kTexts[] = {
    {"full", "!4903.50N/07201.75W_220/004g005t077r001p002P003h50b09900wRSW",
     "_220/004/T077/R00/G005/H50/B900"},
    {"rain_in_tenths", "!4903.50N/07201.75W_180/012g020t050r010p020P030h99b10050Davis",
     "_180/012/T050/R01/P02/G020/H99/B050"},
    {"negative_and_humidity_100", "!4903.50N/07201.75W_090/010t-05h00b10132",
     "_090/010/T-05/H00/B132"},
    {"rain_above_99_tenths_stops", "!4903.50N/07201.75W_090/010t101r995p999s050",
     "_090/010/T101/R99/P99/S50"},
    {"calm_stays_000", "!4903.50N/07201.75W_000/000t032", "_000/000/T032"},
    {"unknown_readings", "!4903.50N/07201.75W_.../...g...t...r...h..b.....", "_.../.../T..."},
    {"blanks_are_unknown", "!4903.50N/07201.75W_   /   t 56", "_.../.../T..."},
    {"wind_only_with_comment", "!4903.50N/07201.75W_045/010 Hilltop weather", "_045/010/T..."},
    {"positionless", "_10090556c220s004g005t-07r000p000P000h50b09900wRSW",
     "_220/004/T-07/R00/G005/H50/B900"},
    {"very_cold", "_01010600c360s020t-10", "_360/020/T-10"},
};

std::string TextName(const ::testing::TestParamInfo<TextCase>& info) {
  return info.param.name;
}

class WeatherTextOf : public ::testing::TestWithParam<TextCase> {};

TEST_P(WeatherTextOf, ReadingsGoInTheirColumns) {
  const std::optional<WeatherReport> r = Decode(GetParam().info);
  ASSERT_TRUE(r);
  EXPECT_EQ(WeatherText(*r), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Reports, WeatherTextOf, ::testing::ValuesIn(kTexts), TextName);

TEST(StandardWeather, OlderFixedColumnFormAndNonWeatherAreLeftAlone) {
  EXPECT_FALSE(StandardWeatherText("220/004/T077/R00/U-II(auto)"));
  EXPECT_FALSE(StandardWeatherText("Weather station on the hill"));
  EXPECT_FALSE(StandardWeatherText("22/004g005"));
  EXPECT_TRUE(StandardWeatherText("220/004"));
}

TEST(StandardWeather, FieldsStopAtTheStationTag) {
  const std::optional<WeatherReport> r = ParseWeatherFields("220/004g005t077hello world");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Temperature, 77);
  EXPECT_EQ(r->Rest, "hello world") << "an 'h' that is no humidity field ends the fields";
}

TEST(PositionlessWeather, NeedsItsTimeAndAField) {
  std::string time;
  EXPECT_TRUE(ParsePositionlessWeather("_12201400c045s012", time));
  EXPECT_EQ(time, "12201400");
  EXPECT_FALSE(ParsePositionlessWeather("_1220140", time)) << "short time";
  EXPECT_FALSE(ParsePositionlessWeather("_12201400 just text", time));
  EXPECT_FALSE(ParsePositionlessWeather("_122014x0c045s012", time));
}

TEST(CompressedWeather, WindComesFromTheCourseAndSpeedBytes) {
  const WeatherReport r = ParseWeatherFieldsAfterWind("g005t077r000p000P000h50b09900wRSW", 88, 42);
  EXPECT_EQ(WeatherText(r), "_088/042/T077/R00/G005/H50/B900");
  EXPECT_EQ(r.Rest, "wRSW");
  EXPECT_EQ(WeatherText(ParseWeatherFieldsAfterWind("t050", std::nullopt, std::nullopt)),
            "_.../.../T050");
}

}  // namespace
}  // namespace vantro
