// The time stamps put on records and own packets, refreshed by the housekeeping pass, the map
// redraw and once at start-up.
#pragma once

#include <string>

namespace vantro {

struct Program;

struct TimeStamps {
  std::string StationTime = "000000";       // DDHHMM: day of month, hour, minute
  int StationHour = 0;                      // the hour of StationTime as a number
  std::string StationStamp = "000000 ";     // StationTime and one blank
  std::string OwnStampPrefix = "@000000/";  // "@" DDHHMM "/" (local) or "z" (UTC)
};

// Refreshes the stamps from the clock.  HF stations on a local clock stamp in UTC: the hour is
// moved by TimeZone and the day follows without month arithmetic ("00" and "32" can occur).
void MakeTimeStamp(Program& p);

}  // namespace vantro
