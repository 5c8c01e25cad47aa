// Reading numbers out of record columns.
#include "core/record.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vantro {

template <int W>
void FixedRecord<W>::Assign(std::string_view text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(W));
  std::copy_n(text.data(), n, chars_.data());
  std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n), chars_.end(), ' ');
}

template class FixedRecord<80>;
template class FixedRecord<120>;

namespace {

std::string CoordinateField(double value, int degree_digits, char positive, char negative) {
  const char hemisphere = value < 0 ? negative : positive;
  // Far beyond the earth only by a runaway cursor; kept to three digits of degrees.
  const double a = std::min(std::fabs(value), 999.0);
  int degrees = static_cast<int>(std::floor(a));
  int hundredths = static_cast<int>(std::lround((a - degrees) * 6000));
  if (hundredths >= 6000) {  // 59.995 minutes and more round up to the next degree
    ++degrees;
    hundredths -= 6000;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%0*d%02d.%02d%c", degree_digits, degrees, hundredths / 100,
                hundredths % 100, hemisphere);
  return text;
}

}  // namespace

std::string LatitudeField(double lat) {
  return CoordinateField(lat, 2, 'N', 'S');
}

std::string LongitudeField(double lon) {
  return CoordinateField(lon, 3, 'W', 'E');
}

namespace {

// Degrees and minutes of "DDMM.mmH" (`degree_digits` 2) or "DDDMM.mmH" (3) against `most`
// degrees; `hemispheres` the two letters allowed.
bool PlausibleCoordinate(std::string_view field, int degree_digits, int most,
                         std::string_view hemispheres) {
  const size_t degrees_end = static_cast<size_t>(degree_digits);
  if (field.size() != degrees_end + 6 || field[degrees_end + 2] != '.') return false;
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(field.back())));
  if (hemispheres.find(hemisphere) == hemispheres.npos) return false;
  int degrees = 0;
  for (size_t i = 0; i < degrees_end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return false;
    degrees = degrees * 10 + (field[i] - '0');
  }
  int hundredths = 0;  // of a minute
  for (size_t i = degrees_end; i < degrees_end + 5; ++i) {
    if (i == degrees_end + 2) continue;
    const char c = field[i];
    if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c))) return false;
    hundredths = hundredths * 10 + (c == ' ' ? 0 : c - '0');
  }
  if (hundredths >= 6000) return false;
  return degrees < most || (degrees == most && hundredths == 0);
}

}  // namespace

bool PlausibleCoordinates(std::string_view latitude, std::string_view longitude) {
  return PlausibleCoordinate(latitude, 2, 90, "NS") && PlausibleCoordinate(longitude, 3, 180, "EW");
}

float ValueOf(std::string_view text) {
  // Blanks anywhere are passed over, as the classic VAL does ("602 .  " reads 602).
  double value = 0;
  double scale = 0;  // 0 before the decimal point, then 0.1, 0.01, ...
  bool negative = false;
  bool started = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (!started && (c == '-' || c == '+')) {
      negative = c == '-';
      started = true;
      continue;
    }
    if (c == '.' && scale == 0) {
      scale = 0.1;
      started = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    started = true;
    if (scale == 0) {
      value = value * 10 + (c - '0');
    } else {
      value += (c - '0') * scale;
      scale /= 10;
    }
  }
  // A field of dozens of digits from the air stays a number every caller can turn into an int.
  constexpr double kLargest = 1e9;
  value = std::min(value, kLargest);
  return static_cast<float>(negative ? -value : value);
}

namespace {

// A degrees or minutes field of a position: digits hidden by the sender (position ambiguity,
// "423 .  N") count as 0, so the position is the corner of the area it names.
float CoordinateValue(std::string_view field) {
  std::string digits(field);
  std::replace(digits.begin(), digits.end(), ' ', '0');
  return ValueOf(digits);
}

}  // namespace

void RecordToLatLon(const PositRecord& r, float& lat, float& lon) {
  lat = CoordinateValue(Field(r, kColLatitude, kColLatitude + 1)) +
        CoordinateValue(Field(r, kColLatitude + 2, kColLatitudeEnd - 1)) / 60;
  lon = CoordinateValue(Field(r, kColLongitude, kColLongitude + 2)) +
        CoordinateValue(Field(r, kColLongitude + 3, kColLongitudeEnd - 1)) / 60;
  if (std::toupper(static_cast<unsigned char>(r.at(kColLatitudeEnd))) == 'S') lat = -lat;
  if (std::toupper(static_cast<unsigned char>(r.at(kColLongitudeEnd))) == 'E') lon = -lon;
}

OwnFixComment SplitOwnFixComment(std::string_view comment) {
  OwnFixComment c;
  std::string_view rest = comment;
  if (rest.starts_with(kOwnFixSource)) {
    c.labelled = true;
    rest.remove_prefix(kOwnFixSource.size());
    for (std::string_view label : {"/GGA FIX", "/Last gps fix", "/PACCOMM 3.1 GGA ", "/RMC Fix",
                                   "/Last NMEA fix", "/Last LORAN fix"}) {
      if (rest.starts_with(label)) {
        rest.remove_prefix(label.size());
        break;
      }
    }
    if (rest.starts_with("/ALT=")) {
      rest.remove_prefix(5);
      const size_t end = std::min(rest.find(' '), rest.size());
      c.altitude_m = std::string(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    if (rest.starts_with(' ')) rest.remove_prefix(1);
  }
  c.text = std::string(RightTrimmed(rest));
  return c;
}

bool IsCourseSpeedPlaceholder(std::string_view field) {
  return field == "VTG/ERR" || (field.size() == 7 && field.substr(3) == "/NUL");
}

}  // namespace vantro
