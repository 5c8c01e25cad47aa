// Time stamps for records and own packets.
#include "core/timestamp.h"

#include <cstdio>

#include "core/program.h"
#include "stations/record.h"

namespace vantro {

namespace {

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

void MakeTimeStamp(Program& p) {
  const std::string date = p.io.clock.DateText();  // "MM-DD-YYYY"
  const std::string time = p.io.clock.TimeText();  // "HH:MM:SS"
  std::string day(Mid(date, 4, 2));
  std::string hour(Mid(time, 1, 2));
  const std::string minute(Mid(time, 4, 2));
  TimeStamps& t = p.stamps;
  t.StationHour = static_cast<int>(ValueOf(hour));

  if (!IsOn(p.core.ClockIsZulu) && IsOn(p.core.HfMode)) {
    int day_number = static_cast<int>(ValueOf(day));
    t.StationHour -= static_cast<int>(p.core.TimeZone);
    if (t.StationHour < 0) {
      t.StationHour += 24;
      --day_number;
    } else if (t.StationHour >= 24) {
      t.StationHour -= 24;
      ++day_number;
    }
    hour = TwoDigits(t.StationHour);
    day = TwoDigits(day_number);
  }

  t.StationTime = day + hour + minute;
  t.StationStamp = t.StationTime + " ";
  const bool utc = IsOn(p.core.ClockIsZulu) || IsOn(p.core.HfMode);
  t.OwnStampPrefix = "@" + t.StationTime + (utc ? "z" : "/");
}

}  // namespace vantro
