// Today's standard weather reports: the fields after a weather station's position
// ("DDD/SSSgGGGtTTTrRRRpPPPPPPhHHbBBBBB...") and the positionless report
// ("_MMDDHHMMcDDDsSSSgGGGtTTT..."), turned into the weather text that records carry from
// column 44 on, so that the read-out, the lists, the colours and the alarms read them as they
// read the readings of the own station.
//
// Any field may be missing or sent as dots or blanks ("..."); such a field is unknown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantro {

// The readings of one report; an unknown reading is empty.
struct WeatherReport {
  std::optional<int> WindDirection;  // degrees
  std::optional<int> WindSpeed;      // sustained, miles per hour
  std::optional<int> Gust;           // miles per hour
  std::optional<int> Temperature;    // degrees Fahrenheit
  std::optional<int> RainHour;       // hundredths of an inch in the last hour
  std::optional<int> Rain24Hours;    // in the last 24 hours
  std::optional<int> RainMidnight;   // since midnight
  std::optional<int> Humidity;       // percent, 1 to 100
  std::optional<int> Pressure;       // tenths of hPa (millibars)
  std::optional<int> Luminosity;     // watts per square metre
  std::optional<int> Snow;           // inches in the last 24 hours
  std::string Rest;                  // what follows the fields: a station tag or comment
};

// The fields of a positioned report: `text` is what follows the symbol code "_".  Nothing when
// the text does not start with the wind field "DDD/SSS", or is the older fixed-column form
// ("DDD/SSS/T..."), which records keep as it is.
std::optional<WeatherReport> ParseWeatherFields(std::string_view text);

// The same for a report whose wind came in the course/speed bytes of a compressed position:
// `text` is what follows those bytes, the direction in degrees and the speed in miles per hour
// (a compressed position gives knots: the caller converts; either is empty when the bytes
// carry no course and speed).
WeatherReport ParseWeatherFieldsAfterWind(std::string_view text, std::optional<int> direction,
                                          std::optional<int> speed_mph);

// A positionless report: `info` is the information field from its "_".  Nothing unless it is
// "_" + 8 digits (month, day, hour, minute) followed by at least one weather field; `time`
// then holds the 8 digits.
std::optional<WeatherReport> ParsePositionlessWeather(std::string_view info, std::string& time);

// The weather text of a record from column 44: "_", direction (3, as sent), "/",
// speed (3), "/T", temperature (3), then "/R" rain of the last hour in tenths (2), "/P" rain of
// the last 24 hours in tenths when not 0, "/S" snow in inches, "/G" gust, "/H" humidity
// (2 digits, "00" for 100) and "/B" the last 3 digits of the pressure in tenths of hPa, each
// only when known.  An unknown direction, speed or temperature is written "...".
std::string WeatherText(const WeatherReport& report);

// The text after the symbol code of a positioned weather report turned into the record's text
// from column 44, or nothing when it is not a standard report.  The uncompressed and the
// compressed position decoders both call this (the compressed one through
// ParseWeatherFieldsAfterWind and WeatherText).
std::optional<std::string> StandardWeatherText(std::string_view after_symbol);

// A record's weather text from column 44 (the form WeatherText writes, as the own station,
// the manual entry and the heard reports all keep it) read back into readings: "/R", "/P" and
// "/M" (since midnight) in tenths, "/S" snow, "/G" gust, "/H" humidity, "/B" the last three
// digits of the pressure in tenths of hPa (taken as 950.0 to 1049.9).  Nothing when the text
// is not in that form.
std::optional<WeatherReport> ReadWeatherText(std::string_view text);

// Today's complete weather report as the station sends it: after a position with the weather
// symbol "DDD/SSSgGGGtTTTrRRRpPPPPPPhHHbBBBBB", or for the positionless report (after
// "_MMDDHHMM") "cDDDsSSSgGGGtTTTrRRRpPPPPPPhHHbBBBBB"; an unknown reading is sent as dots.
std::string CompleteWeatherFields(const WeatherReport& report, bool positionless);

}  // namespace vantro
