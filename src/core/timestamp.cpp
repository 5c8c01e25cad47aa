// Time stamps for records and own packets.
#include "core/timestamp.h"

#include <cstdio>

#include "core/program.h"
#include "core/record.h"
#include "platform/clock.h"

namespace vantro {

namespace {

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string DayHourMinute(int day, int hour, int minute) {
  // The remainders keep each part to two digits, so the stamp stays six characters long.
  return TwoDigits(day % 100) + TwoDigits(hour % 100) + TwoDigits(minute % 100);
}

}  // namespace

void MakeTimeStamp(Program& p) {
  const platform::CivilTime local = p.io.clock.Now();
  const platform::CivilTime utc = p.io.clock.UtcNow();
  TimeStamps& t = p.stamps;
  t.UtcTime = DayHourMinute(utc.day, utc.hour, utc.minute);
  t.UtcMonth = TwoDigits(utc.month % 100);

  const bool zulu = IsOn(p.core.ClockIsZulu);
  const platform::CivilTime& shown = zulu ? utc : local;
  int day = shown.day % 100;
  t.StationHour = shown.hour % 100;
  if (!zulu && IsOn(p.core.HfMode)) {
    // Subtracting a TimeZone of -5 adds five hours: 22 on the 31st becomes 27, then 3 with day 32.
    // The cast drops any fraction of an hour, and one wrap covers offsets of up to 24 hours.
    t.StationHour -= static_cast<int>(p.core.TimeZone);
    if (t.StationHour < 0) {
      t.StationHour += 24;
      --day;
    } else if (t.StationHour >= 24) {
      t.StationHour -= 24;
      ++day;
    }
  }
  t.StationTime = DayHourMinute(day, t.StationHour, shown.minute);
  t.StationStamp = t.StationTime + " ";
  const bool utc_prefix = zulu || IsOn(p.core.HfMode);
  // UtcTime comes from the clock, not from the shifted StationTime, so with HfMode the two can
  // differ: after a month's end one reads day 01, the other 32.
  t.OwnStampPrefix = utc_prefix ? "@" + t.UtcTime + "z"
                                : "@" + DayHourMinute(local.day, local.hour, local.minute) + "/";
}

}  // namespace vantro
