// Decoding of today's standard weather reports into the records' weather text.
#include "stations/weather_report.h"

#include <algorithm>
#include <cctype>
#include "core/weather_text.h"

namespace vantro {

namespace {

enum class Form { Positioned, Positionless };

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// What a field's value characters say.
enum class Value { Number, Unknown, NotAField };

// Reads `width` characters as a field value: digits (a leading "-" allowed), or only dots and
// blanks for a reading the station does not have.
Value ReadValue(std::string_view text, size_t width, int& number) {
  if (text.size() < width) return Value::NotAField;
  const std::string_view v = text.substr(0, width);
  if (std::all_of(v.begin(), v.end(), [](char c) { return c == '.' || c == ' '; })) {
    return Value::Unknown;
  }
  const bool negative = v[0] == '-';
  const std::string_view digits = negative ? v.substr(1) : v;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return Value::NotAField;
  }
  number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  if (negative) number = -number;
  return Value::Number;
}

// The width of the value after a field letter, or 0 for a letter that starts no field.  In the
// positionless form "c" and "s" are the wind; after a position "s" is snow.
size_t FieldWidth(char letter, Form form) {
  switch (letter) {
    case 'c':
      return form == Form::Positionless ? 3 : 0;
    case 'h':
      return 2;
    case 'b':
      return 5;
    case 'g':
    case 't':
    case 'r':
    case 'p':
    case 'P':
    case 'L':
    case 'l':
    case 's':
    case '#':  // the raw rain counter, read and not kept
      return 3;
    default:
      return 0;
  }
}

void Store(WeatherReport& r, char letter, Form form, std::optional<int> value) {
  switch (letter) {
    case 'c':
      r.WindDirection = value;
      break;
    case 's':
      (form == Form::Positionless ? r.WindSpeed : r.Snow) = value;
      break;
    case 'g':
      r.Gust = value;
      break;
    case 't':
      r.Temperature = value;
      break;
    case 'r':
      r.RainHour = value;
      break;
    case 'p':
      r.Rain24Hours = value;
      break;
    case 'P':
      r.RainMidnight = value;
      break;
    case 'h':
      // "00" stands for 100 per cent.
      r.Humidity = value && *value == 0 ? std::optional<int>(100) : value;
      break;
    case 'b':
      r.Pressure = value;
      break;
    case 'L':
      r.Luminosity = value;
      break;
    case 'l':
      r.Luminosity = value ? std::optional<int>(*value + 1000) : value;
      break;
    default:
      break;
  }
}

// Reads letter-and-value fields from the start of `text` until something that is not one;
// returns how many were read and leaves the rest in `r.Rest`.
int ReadFields(std::string_view text, Form form, WeatherReport& r) {
  int fields = 0;
  size_t at = 0;
  while (at < text.size()) {
    const char letter = text[at];
    const size_t width = FieldWidth(letter, form);
    if (width == 0) break;
    int number = 0;
    const Value v = ReadValue(text.substr(at + 1), width, number);
    if (v == Value::NotAField) break;
    Store(r, letter, form, v == Value::Number ? std::optional<int>(number) : std::nullopt);
    ++fields;
    at += 1 + width;
  }
  r.Rest = std::string(text.substr(at));
  return fields;
}

std::string Digits(int value, int width) {
  return ZeroPadded(std::max(value, 0), width);
}

// A 3-character field, "..." when unknown.
std::string Three(std::optional<int> value) {
  if (!value) return "...";
  return Digits(std::min(*value, 999), 3);
}

// A temperature in 3 characters: "077", "-05", "..." when unknown.
std::string TemperatureText(std::optional<int> value) {
  if (!value) return "...";
  if (*value < 0) return "-" + Digits(std::min(-*value, 99), 2);
  return Digits(std::min(*value, 999), 3);
}

// Hundredths of an inch as tenths in 2 digits.
std::string Tenths(int hundredths) {
  return Digits(std::min(hundredths / 10, 99), 2);
}

}  // namespace

std::optional<WeatherReport> ParseWeatherFields(std::string_view text) {
  int direction = 0, speed = 0;
  if (text.size() < 7 || text[3] != '/') return std::nullopt;
  const Value d = ReadValue(text, 3, direction);
  const Value s = ReadValue(text.substr(4), 3, speed);
  if (d == Value::NotAField || s == Value::NotAField || direction < 0 || speed < 0) {
    return std::nullopt;
  }
  if (text.size() > 7 && text[7] == '/') return std::nullopt;  // the older fixed-column form
  WeatherReport r;
  if (d == Value::Number) r.WindDirection = direction;
  if (s == Value::Number) r.WindSpeed = speed;
  ReadFields(text.substr(7), Form::Positioned, r);
  return r;
}

WeatherReport ParseWeatherFieldsAfterWind(std::string_view text, std::optional<int> direction,
                                          std::optional<int> speed_mph) {
  WeatherReport r;
  r.WindDirection = direction;
  r.WindSpeed = speed_mph;
  ReadFields(text, Form::Positioned, r);
  return r;
}

std::optional<WeatherReport> ParsePositionlessWeather(std::string_view info, std::string& time) {
  if (info.size() < 9 || info[0] != '_') return std::nullopt;
  const std::string_view stamp = info.substr(1, 8);
  if (!std::all_of(stamp.begin(), stamp.end(), IsDigit)) return std::nullopt;
  WeatherReport r;
  if (ReadFields(info.substr(9), Form::Positionless, r) == 0) return std::nullopt;
  time = std::string(stamp);
  return r;
}

std::string WeatherText(const WeatherReport& r) {
  // The direction stays as sent: "000" with no wind is calm, not north.
  std::string text = "_" + Three(r.WindDirection) + "/" + Three(r.WindSpeed) + "/T" +
                     TemperatureText(r.Temperature);
  if (r.RainHour) text += "/R" + Tenths(*r.RainHour);
  if (r.Rain24Hours && *r.Rain24Hours / 10 != 0) text += "/P" + Tenths(*r.Rain24Hours);
  if (r.Snow) text += "/S" + Digits(std::min(*r.Snow, 99), 2);
  if (r.Gust) text += "/G" + Three(r.Gust);
  if (r.Humidity) text += "/H" + Digits(*r.Humidity % 100, 2);
  if (r.Pressure) text += "/B" + Digits(*r.Pressure % 1000, 3);
  return text;
}

namespace {

// The digits of `text` at [at, at + width) as a number, or nothing.
std::optional<int> NumberAt(std::string_view text, size_t at, size_t width) {
  int number = 0;
  if (at > text.size() || ReadValue(text.substr(at), width, number) != Value::Number) {
    return std::nullopt;
  }
  return number;
}

// A reading in the width of its field, dots when unknown.
std::string Sent(std::optional<int> value, int width) {
  if (!value) return std::string(static_cast<size_t>(width), '.');
  if (*value < 0) return "-" + Digits(-*value, width - 1);
  return Digits(*value, width);
}

}  // namespace

std::optional<WeatherReport> ReadWeatherText(std::string_view text) {
  if (text.size() < 13 || text[0] != '_' || text[4] != '/' || text.substr(8, 2) != "/T") {
    return std::nullopt;
  }
  WeatherReport r;
  r.WindDirection = NumberAt(text, 1, 3);
  r.WindSpeed = NumberAt(text, 5, 3);
  r.Temperature = NumberAt(text, 10, 3);
  const auto tenths = [](std::optional<int> v) { return v ? std::optional<int>(*v * 10) : v; };
  size_t at = 13;
  while (at + 1 < text.size() && text[at] == '/') {
    const char letter = text[at + 1];
    const size_t width = letter == 'G' || letter == 'B' || letter == 'D' ? 3 : 2;
    const std::optional<int> v = NumberAt(text, at + 2, width);
    if (!v) break;
    if (letter == 'R')
      r.RainHour = tenths(v);
    else if (letter == 'P')
      r.Rain24Hours = tenths(v);
    else if (letter == 'M')
      r.RainMidnight = tenths(v);
    else if (letter == 'S')
      r.Snow = v;
    else if (letter == 'G')
      r.Gust = v;
    else if (letter == 'H')
      r.Humidity = *v == 0 ? 100 : *v;
    else if (letter == 'B')
      r.Pressure = *v < 500 ? 10000 + *v : 9000 + *v;
    else if (letter != 'D')
      break;  // the dew point has no field of its own
    at += 2 + width;
  }
  return r;
}

std::string CompleteWeatherFields(const WeatherReport& r, bool positionless) {
  std::string text = positionless ? "c" + Sent(r.WindDirection, 3) + "s" + Sent(r.WindSpeed, 3)
                                  : Sent(r.WindDirection, 3) + "/" + Sent(r.WindSpeed, 3);
  text += "g" + Sent(r.Gust, 3) + "t" + Sent(r.Temperature, 3);
  text += "r" + Sent(r.RainHour, 3) + "p" + Sent(r.Rain24Hours, 3) + "P" + Sent(r.RainMidnight, 3);
  std::optional<int> humidity = r.Humidity;
  if (humidity && *humidity >= 100) humidity = 0;  // "00" is 100 per cent
  text += "h" + Sent(humidity, 2) + "b" + Sent(r.Pressure, 5);
  if (r.Snow && !positionless) text += "s" + Sent(r.Snow, 3);  // "s" is the wind there
  return text;
}

std::optional<std::string> StandardWeatherText(std::string_view after_symbol) {
  const std::optional<WeatherReport> r = ParseWeatherFields(after_symbol);
  if (!r) return std::nullopt;
  return WeatherText(*r);
}

}  // namespace vantro
