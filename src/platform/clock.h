// The program's clock: seconds since midnight and the date and time texts.
//
// Setting the time of day moves only the program's own clock (an offset), never the system's.
#pragma once

#include <ctime>
#include <string>

namespace vantro::platform {

struct CivilTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
  double second = 0;  // with fractions
  int weekday = 0;    // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local civil time now, with the program's offset applied.
  virtual CivilTime Now() const = 0;
  // The same moment in UTC.  By default Now() is read as the local time of the machine's
  // time zone (TZ) and turned into UTC.
  virtual CivilTime UtcNow() const;
  // Moves the program's clock so that the time of day is now `seconds` after midnight.
  virtual void SetTimeOfDay(double seconds) = 0;

  double SecondsSinceMidnight() const;
  std::string DateText() const;  // "MM-DD-YYYY"
  std::string TimeText() const;  // "HH:MM:SS"
};

// The machine's clock, local time, with an offset set by SetTimeOfDay.
class SystemClock : public Clock {
 public:
  CivilTime Now() const override;
  CivilTime UtcNow() const override;
  void SetTimeOfDay(double seconds) override;

 private:
  CivilTime LocalTimeAt(double epoch_seconds) const;

  double offset_ = 0;
  mutable time_t cached_second_ = -1;  // the whole second cached_parts_ describes
  mutable tm cached_parts_{};
};

}  // namespace vantro::platform
