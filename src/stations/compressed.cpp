// Decoding of the 13-character compressed position block.
#include "stations/compressed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/record.h"

namespace vantro {

namespace {

constexpr int kBase = 91;
constexpr int kFirstDigit = '!';            // base-91 digit 0
constexpr int kLastDigit = '{';             // base-91 digit 90
constexpr double kLatitudeUnits = 380926;   // per degree of latitude
constexpr double kLongitudeUnits = 190463;  // per degree of longitude
// Columns of the block, 1-based.
constexpr int kTable = 1;
constexpr int kLatitude = 2;
constexpr int kLongitude = 6;
constexpr int kSymbol = 10;
constexpr int kCourse = 11;  // "c": course, range marker or altitude high part
constexpr int kSpeed = 12;   // "s"
constexpr int kType = 13;    // "T"
constexpr int kRangeMarker = '{';
constexpr int kGgaSource = 2;  // NMEA source bits of the type byte: altitude from a GGA fix

int Digit(char c) {
  const int v = static_cast<unsigned char>(c);
  return v >= kFirstDigit && v <= kLastDigit ? v - kFirstDigit : -1;
}

// Four base-91 digits as one number; -1 when a character is not a digit.
long FourDigits(std::string_view text) {
  long value = 0;
  for (char c : text) {
    const int d = Digit(c);
    if (d < 0) return -1;
    value = value * kBase + d;
  }
  return value;
}

// The table or overlay character as the record keeps it; '\0' when it is not one.
char TableCharacter(char c) {
  if (c == '/' || c == '\\' || (c >= 'A' && c <= 'Z')) return c;
  if (c >= 'a' && c <= 'j') return static_cast<char>('0' + (c - 'a'));
  return '\0';
}

// The course/speed, range or altitude bytes and the type byte.
void DecodeExtension(std::string_view block, CompressedPosition& out) {
  const char c = At(block, kCourse);
  if (c == ' ') return;  // no cs data, and the type byte means nothing either
  const int cd = Digit(c);
  const int sd = Digit(At(block, kSpeed));
  out.type = Digit(At(block, kType));
  if (cd < 0 || sd < 0) return;
  const bool gga = out.type >= 0 && ((out.type >> 3) & 3) == kGgaSource;
  if (gga) {
    out.has_altitude = true;
    out.altitude = static_cast<int>(std::lround(std::pow(1.002, cd * kBase + sd)));
  } else if (c == kRangeMarker) {
    out.has_range = true;
    out.range = static_cast<int>(std::lround(2 * std::pow(1.08, sd)));
  } else if (cd <= 89) {
    out.has_course_speed = true;
    out.course = cd * 4;
    out.knots = std::pow(1.08, sd) - 1;
    out.speed = static_cast<int>(std::lround(out.knots));
  }
}

}  // namespace

bool DecodeCompressed(std::string_view text, CompressedPosition& out) {
  out = CompressedPosition();
  if (text.size() < kCompressedLength) return false;
  const std::string_view block = text.substr(0, kCompressedLength);
  const char table = TableCharacter(At(block, kTable));
  const long y = FourDigits(Mid(block, kLatitude, 4));
  const long x = FourDigits(Mid(block, kLongitude, 4));
  const char symbol = At(block, kSymbol);
  if (table == '\0' || y < 0 || x < 0 || symbol < '!' || symbol > '~') return false;
  const double lat = 90 - static_cast<double>(y) / kLatitudeUnits;
  const double east = -180 + static_cast<double>(x) / kLongitudeUnits;
  if (lat < -90 || lat > 90 || east < -180 || east > 180) return false;
  out.latitude = lat;
  out.longitude = -east;
  out.symbol_table = table;
  out.symbol_code = symbol;
  DecodeExtension(block, out);
  return true;
}

std::string PositionFields(const CompressedPosition& pos) {
  return LatitudeField(pos.latitude) + pos.symbol_table + LongitudeField(pos.longitude) +
         pos.symbol_code;
}

std::string ExtensionText(const CompressedPosition& pos) {
  char text[32] = "";
  if (pos.has_course_speed) {
    std::snprintf(text, sizeof text, "%03d/%03d", pos.course, std::min(pos.speed, 999));
  } else if (pos.has_range) {
    std::snprintf(text, sizeof text, "RNG%04d", std::min(pos.range, 9999));
  } else if (pos.has_altitude) {
    std::snprintf(text, sizeof text, "/A=%06d", std::min(pos.altitude, 999999));
  }
  return text;
}

std::string WindText(const CompressedPosition& pos) {
  constexpr double kMphPerKnot = 1.150779;
  if (!pos.has_course_speed) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%03d/%03d", pos.course,
                std::min(static_cast<int>(std::lround(pos.knots * kMphPerKnot)), 999));
  return text;
}

}  // namespace vantro
