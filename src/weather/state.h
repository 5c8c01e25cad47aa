// What the weather subsystem keeps: the rain-gauge calibration and the alarm limits that the
// configuration file carries, the own station's rain history and last reading, and the state
// of a raised alarm.
#pragma once

#include <array>
#include <string>

namespace vantro {

// RainTenMinute cell 7 holds this until the first reading fills the history.
constexpr int kRainNotStarted = 9;
constexpr int kRainTenMinuteCells = 8;
constexpr int kRainHourlyCells = 27;
constexpr int kRainLastMark = 7;   // RainTenMinute: the last ten-minute mark written
constexpr int kRainLastHour = 26;  // RainHourly: the last clock hour written

struct WeatherState {
  // Rain gauge of the own station: 100 (hundredths of an inch) or 10 (tenths); 0 or 99 = no
  // rain fields.
  double RainCalibration = 0;

  // Alarm limits.  Temperatures in degrees F, rain in tenths of an inch, wind in mph (0 = no
  // wind alarm), range in miles around the map centre.
  double HighTempLimit = 120;
  double LowTempLimit = -60;
  double RainLimit = 99;
  double WindLimit = 99;
  double AlarmRange = 1024;
  // Set when the operator types a wind speed in km/h or a temperature in Celsius: hand-typed
  // temperatures are then taken as Celsius and the read-out shows km/h and Celsius.
  int MetricWx = 0;

  // Rain counter of the own station at each ten-minute mark of the hour (cells 0-5) and at
  // each clock hour (cells 0-23); see the kRainLast* cells.
  std::array<int, kRainTenMinuteCells> RainTenMinute{0, 0, 0, 0, 0, 0, 0, kRainNotStarted};
  std::array<int, kRainHourlyCells> RainHourly{};
  // What the readings count from, as a rain gauge keeps them: the counter an hour before the
  // present ten-minute mark, 24 hours before the present clock hour, and at the first reading
  // of the day (RainMidnightDay, the day of the month it was taken).
  int RainHourBase = 0;
  int RainDayBase = 0;
  int RainMidnightBase = 0;
  int RainMidnightDay = 0;
  std::string LastWxText;  // the own station's previous weather text

  int AlarmRaised = 0;   // while on, the main loop sounds the alarm
  int AlarmCentred = 0;  // the map has been centred on the current alarm

  int ReadoutSlot = -1;  // the station the N key showed last; -1 none
};

}  // namespace vantro
