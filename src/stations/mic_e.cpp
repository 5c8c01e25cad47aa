// Decoding of Mic-E reports: the destination latitude and message bits, the information
// field's longitude, speed, course and symbol.
#include "stations/mic_e.h"

#include <array>
#include <cstdio>

#include "core/record.h"

namespace vantro {

namespace {

constexpr int kDestinationLength = 6;
constexpr int kByteOffset = 28;  // every number byte of the information field carries +28
// Information field positions, 1-based (1 is the data type).
constexpr int kLonDegrees = 2;
constexpr int kLonMinutes = 3;
constexpr int kLonHundredths = 4;
constexpr int kSpeedTens = 5;
constexpr int kSpeedCourse = 6;
constexpr int kCourseUnits = 7;
constexpr int kSymbolCode = 8;
constexpr int kSymbolTable = 9;

// One destination character: its latitude digit ('\0' for a hidden one), and its bit.
struct DestinationDigit {
  bool valid = false;
  char digit = '\0';
  bool bit = false;     // message bit / N / +100 / W
  bool custom = false;  // a custom message bit (A-K)
};

// Information field bytes as the format allows them: the longitude's degrees 38-127, its
// minutes 38-97, its hundredths and the speed and course bytes 28-127 (the last 28-125).
constexpr int kLeastDegreesByte = 38;
constexpr int kLeastMinutesByte = 38;
constexpr int kMostMinutesByte = 97;
constexpr int kMostCourseUnitsByte = 125;

DestinationDigit ReadDigit(char c) {
  DestinationDigit d;
  if (c >= '0' && c <= '9') {
    d = {true, c, false, false};
  } else if (c >= 'A' && c <= 'J') {
    d = {true, static_cast<char>('0' + (c - 'A')), true, true};
  } else if (c >= 'P' && c <= 'Y') {
    d = {true, static_cast<char>('0' + (c - 'P')), true, false};
  } else if (c == 'K') {
    d = {true, '\0', true, true};
  } else if (c == 'L') {
    d = {true, '\0', false, false};
  } else if (c == 'Z') {
    d = {true, '\0', true, false};
  }
  return d;
}

// The destination without its SSID.
std::string_view DestinationCall(std::string_view destination) {
  const size_t end = destination.find_first_of("-,:");
  return destination.substr(0, end);
}

std::string MessageCode(const std::array<DestinationDigit, kDestinationLength>& d) {
  static constexpr std::array<const char*, 8> kStandard = {"Emergency", "Priority",  "Special",
                                                           "Committed", "Returning", "In service",
                                                           "En route",  "Off duty"};
  const int bits = (d[0].bit ? 4 : 0) | (d[1].bit ? 2 : 0) | (d[2].bit ? 1 : 0);
  if (bits == 0) return kStandard[0];
  bool custom = false, standard = false;
  for (int i = 0; i < 3; ++i) {
    if (!d[i].bit) continue;
    (d[i].custom ? custom : standard) = true;
  }
  if (custom && standard) return "Unknown";
  if (standard) return kStandard[static_cast<size_t>(bits)];
  return "Custom-" + std::to_string(7 - bits);
}

// A number byte of the information field, or -1 when it is below the offset (a control code
// or a truncated field).
int Byte(std::string_view info, int pos) {
  const int v = static_cast<unsigned char>(At(info, pos));
  return v >= kByteOffset && v <= 127 ? v - kByteOffset : -1;
}

bool IsTable(char c) {
  return c == '/' || c == '\\' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsMicEDestination(std::string_view destination) {
  const std::string_view call = DestinationCall(destination);
  if (call.size() != kDestinationLength) return false;
  // Hidden digits are the last ones: no digit may follow a blank.
  bool hidden = false;
  for (size_t i = 0; i < call.size(); ++i) {
    const DestinationDigit d = ReadDigit(call[i]);
    if (!d.valid || (hidden && d.digit != '\0')) return false;
    // The custom message bits (A-K) are only in the first three places.
    if (i >= 3 && d.custom) return false;
    hidden = d.digit == '\0';
  }
  return true;
}

bool DecodeMicE(std::string_view destination, std::string_view info, MicEPosition& out) {
  out = MicEPosition();
  const char type = At(info, 1);
  if ((type != '`' && type != '\'') || info.size() < kMicEDataLength) return false;
  if (!IsMicEDestination(destination)) return false;
  const std::string_view call = DestinationCall(destination);
  std::array<DestinationDigit, kDestinationLength> d;
  for (int i = 0; i < kDestinationLength; ++i) d[static_cast<size_t>(i)] = ReadDigit(call[i]);

  // Latitude DDMM.hh: the hidden digits are the last ones; they are left blank.
  std::string lat;
  for (int i = 0; i < kDestinationLength; ++i) {
    const char digit = d[static_cast<size_t>(i)].digit;
    if (digit == '\0') ++out.ambiguity;
    lat += digit == '\0' ? ' ' : digit;
    if (i == 3) lat += '.';
  }
  lat += d[3].bit ? 'N' : 'S';
  if (lat[0] == ' ' || lat[1] == ' ' || lat[0] > '9' || (lat[0] == '9' && lat[1] != '0') ||
      (lat[2] != ' ' && lat[2] > '5')) {
    return false;
  }

  if (static_cast<unsigned char>(At(info, kLonDegrees)) < kLeastDegreesByte ||
      static_cast<unsigned char>(At(info, kLonMinutes)) < kLeastMinutesByte ||
      static_cast<unsigned char>(At(info, kLonMinutes)) > kMostMinutesByte ||
      static_cast<unsigned char>(At(info, kCourseUnits)) > kMostCourseUnitsByte)
    return false;
  int degrees = Byte(info, kLonDegrees);
  int minutes = Byte(info, kLonMinutes);
  const int hundredths = Byte(info, kLonHundredths);
  const int sp = Byte(info, kSpeedTens), dc = Byte(info, kSpeedCourse),
            se = Byte(info, kCourseUnits);
  if (degrees < 0 || minutes < 0 || hundredths < 0 || sp < 0 || dc < 0 || se < 0) return false;
  if (d[4].bit) degrees += 100;
  if (degrees >= 180 && degrees <= 189) {
    degrees -= 80;
  } else if (degrees >= 190 && degrees <= 199) {
    degrees -= 190;
  }
  if (minutes >= 60) minutes -= 60;
  if (degrees > 179 || minutes > 59 || hundredths > 99) return false;

  const char symbol = At(info, kSymbolCode), table = At(info, kSymbolTable);
  if (symbol < '!' || symbol > '~' || !IsTable(table)) return false;

  int speed = sp * 10 + dc / 10;
  int course = (dc % 10) * 100 + se;
  if (speed >= 800) speed -= 800;
  if (course >= 400) course -= 400;
  if (course > 360) return false;

  char lon[16];
  std::snprintf(lon, sizeof lon, "%03d%02d.%02d%c", degrees, minutes, hundredths,
                d[5].bit ? 'W' : 'E');
  out.latitude = lat;
  out.longitude = lon;
  out.symbol_table = table;
  out.symbol_code = symbol;
  out.speed = speed;
  out.course = course;
  out.message = MessageCode(d);
  return true;
}

}  // namespace vantro
