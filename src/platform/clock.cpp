// The program's clock texts and the machine's clock with the program's own offset.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vantro::platform {

double Clock::SecondsSinceMidnight() const {
  CivilTime t = Now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

std::string Clock::DateText() const {
  CivilTime t = Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

std::string Clock::TimeText() const {
  CivilTime t = Now();
  int second = static_cast<int>(std::floor(t.second));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, second % 100);
  return text;
}

namespace {

CivilTime FromParts(const tm& parts, double fraction) {
  CivilTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec + fraction;
  t.weekday = parts.tm_wday;
  return t;
}

}  // namespace

CivilTime Clock::UtcNow() const {
  const CivilTime local = Now();
  tm parts{};
  parts.tm_year = local.year - 1900;
  parts.tm_mon = local.month - 1;
  parts.tm_mday = local.day;
  parts.tm_hour = local.hour;
  parts.tm_min = local.minute;
  const double whole = std::floor(local.second);
  parts.tm_sec = static_cast<int>(whole);
  parts.tm_isdst = -1;  // the zone's rules say whether summer time applies
  const time_t secs = mktime(&parts);
  tm utc{};
  gmtime_r(&secs, &utc);
  return FromParts(utc, local.second - whole);
}

namespace {

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The program reads its clock many times a second; the civil time of a whole second is worked
// out (time zone and all) once, and reused for the other reads within that same second.
CivilTime SystemClock::LocalTimeAt(double epoch_seconds) const {
  double whole = std::floor(epoch_seconds);
  time_t secs = static_cast<time_t>(whole);
  if (secs != cached_second_) {
    localtime_r(&secs, &cached_parts_);
    cached_second_ = secs;
  }
  return FromParts(cached_parts_, epoch_seconds - whole);
}

CivilTime SystemClock::Now() const {
  return LocalTimeAt(WallSeconds() + offset_);
}

CivilTime SystemClock::UtcNow() const {
  const double now = WallSeconds() + offset_;
  const double whole = std::floor(now);
  const time_t secs = static_cast<time_t>(whole);
  tm parts{};
  gmtime_r(&secs, &parts);
  return FromParts(parts, now - whole);
}

void SystemClock::SetTimeOfDay(double seconds) {
  // Only the time of day moves: the offset brings today's clock to `seconds` after midnight.
  CivilTime real = LocalTimeAt(WallSeconds());
  double real_seconds = real.hour * 3600.0 + real.minute * 60.0 + real.second;
  offset_ = seconds - real_seconds;
}

}  // namespace vantro::platform
