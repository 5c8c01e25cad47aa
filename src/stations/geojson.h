// The station lists as GeoJSON (RFC 7946), for other tools: a web map, a dashboard.  One Point
// feature per station with a position, longitudes east-positive as GeoJSON has them, and the
// properties call, symbol, course, speed, heard (UTC, ISO 8601), comment and via ("rf" or "is").
#pragma once

#include <ctime>
#include <string>

namespace vantro {

struct Program;

// `now_utc` dates the lists' day-hour-minute stamps: a stamp later in the month than today is
// from the month before.
std::string StationsGeoJson(const Program& p, std::time_t now_utc);

}  // namespace vantro
