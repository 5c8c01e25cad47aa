// The weather text of a record, as every source writes it and the read-out, the alarms and
// the plotting read it: from column 44, "_", the wind direction (45-47), "/", the wind speed
// (49-51), "/T" and the temperature (54-56), then further fields, each "/" + a letter + digits,
// and a source label.  Small helpers for writing its numbers.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

constexpr int kColWindDirection = 45;  // 45-47
constexpr int kColWindSlash = 48;
constexpr int kColWindSpeed = 49;  // 49-51
constexpr int kColTempLetter = 53;
constexpr int kColTemperature = 54;  // 54-56
constexpr int kColWeatherFields = 57;

// Whether a field holds a reading at all ("..." or blanks do not).
inline bool HasDigit(std::string_view text) {
  return text.find_first_of("0123456789") != text.npos;
}

// A number of at least `width` digits, zeros in front.
inline std::string ZeroPadded(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// A text right-aligned to `width` with zeros in front, or its last `width` characters.
inline std::string RightZeros(std::string_view text, size_t width) {
  const std::string s = std::string(width, '0') + std::string(text);
  return s.substr(s.size() - width);
}

}  // namespace vantro
