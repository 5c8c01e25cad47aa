// Reading numbers out of record columns.
#include "core/record.h"

#include <algorithm>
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

}  // namespace vantro
