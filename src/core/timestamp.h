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
  std::string UtcTime = "000000";           // DDHHMM in UTC, for the "z" stamps sent
  std::string UtcMonth = "01";              // the month of UtcTime, two digits
};

// Refreshes the stamps from the clock.  The machine's clock and zone give both local time and
// UTC.  StationTime is what the operator is shown: UTC with a Zulu clock, else local time,
// where HF stations move the hour by TimeZone and the day follows without month arithmetic
// ("00" and "32" can occur).  The own-packet prefix is always true UTC when it says "z" and
// local time when it says "/".
void MakeTimeStamp(Program& p);

// "DDHHMMz": the UTC time stamp that objects carry on the air.
inline std::string UtcStamp(const TimeStamps& t) {
  return t.UtcTime + "z";
}

}  // namespace vantro
