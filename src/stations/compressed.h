// The 13-character compressed position block of today's position reports, objects and items:
// symbol table or overlay (1), latitude (4), longitude (4), symbol code (1), course/speed,
// radio range or altitude (2) and the compression type (1), the numbers in base 91 (each
// character minus 33).
//
// The decoder turns the block into numbers; the text helpers turn those into the fields of a
// position record (DDMM.mmN, table, DDDMM.mmW, symbol, then "CCC/SSS", "RNGrrrr" or
// "/A=aaaaaa"), so that a compressed report is stored, plotted and listed like any other.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

constexpr int kCompressedLength = 13;

struct CompressedPosition {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, WEST positive, as everywhere in the program
  // "/" primary, "\" alternate, or the overlay character "0"-"9" / "A"-"Z" standing for the
  // alternate table with that overlay (an overlay digit travels as "a"-"j" and is turned
  // back into its digit here, so the field reads as in an uncompressed report).
  char symbol_table = '/';
  char symbol_code = ' ';
  bool has_course_speed = false;
  int course = 0;    // degrees, 0-356
  int speed = 0;     // knots, rounded
  double knots = 0;  // the speed before rounding
  bool has_range = false;
  int range = 0;  // radio range in miles, rounded
  bool has_altitude = false;
  int altitude = 0;  // feet, rounded
  int type = -1;     // the compression type byte minus 33, -1 when the block carries none
};

// True when `text` starts with a well-formed compressed block: a valid table or overlay
// character, base-91 digits for latitude and longitude, a position on the earth.  Fills `out`.
bool DecodeCompressed(std::string_view text, CompressedPosition& out);

// The record's position fields from a decoded block: latitude, table, longitude and symbol
// code, 19 characters ("4237.14N/07120.83W-").
std::string PositionFields(const CompressedPosition& pos);

// The data extension a decoded block carries, in the uncompressed notation: "CCC/SSS" for
// course and speed, "RNGrrrr" for a radio range, "/A=aaaaaa" for an altitude, else empty.
std::string ExtensionText(const CompressedPosition& pos);

// A weather station's wind, which travels in the course/speed bytes, as an uncompressed weather
// report starts: direction "/" speed in mph ("088/042"); empty when the block has no course.
std::string WindText(const CompressedPosition& pos);

}  // namespace vantro
