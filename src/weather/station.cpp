// The own weather station: the data line decoder, the rain history and the port reading.
#include "weather/station.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/channels.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "core/weather_text.h"
#include "weather/alarms.h"
#include "weather/readout.h"

namespace vantro {

namespace {

constexpr int kStationLineLength = 15;
constexpr int kLinesWaiting = 19;  // read while more than this waits on the port
constexpr int kMessageColour = 13;
constexpr std::string_view kGettingData = "     Getting WX station data      ";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // anything else counts 0
}

// Characters first..last (1-based) as one hexadecimal number.
int HexNumber(std::string_view line, int first, int last) {
  int value = 0;
  for (int i = first; i <= last; ++i) value = value * 16 + HexDigit(At(line, i));
  return value;
}

// A temperature in 3 characters: "077", "144", a negative one "-" and 2 digits ("-06").
std::string Temperature3(int degrees) {
  if (degrees < 0) return "-" + ZeroPadded(-degrees, 2);
  return ZeroPadded(degrees, 3);
}

// The history moved on to the present ten-minute mark, hour and day.  A new mark or hour
// takes over, as its base, the counter its cell held from an hour (a day) before, and keeps it
// for every reading until the next one.
void MoveRainHistory(WeatherState& w, int counter, const platform::CivilTime& now) {
  const int tens = now.minute / 10;
  if (w.RainTenMinute[kRainLastMark] == kRainNotStarted) {
    std::fill_n(w.RainTenMinute.begin(), 6, counter);
    std::fill_n(w.RainHourly.begin(), 25, counter);
    w.RainTenMinute[kRainLastMark] = tens;
    w.RainHourly[kRainLastHour] = now.hour;
    w.RainHourBase = w.RainDayBase = w.RainMidnightBase = counter;
    w.RainMidnightDay = now.day;
  }
  if (tens != w.RainTenMinute[kRainLastMark]) {
    w.RainHourBase = std::exchange(w.RainTenMinute[static_cast<size_t>(tens)], counter);
    w.RainTenMinute[kRainLastMark] = tens;
  }
  if (now.hour != w.RainHourly[kRainLastHour]) {
    w.RainDayBase = std::exchange(w.RainHourly[static_cast<size_t>(now.hour)], counter);
    w.RainHourly[kRainLastHour] = now.hour;
  }
  if (now.day != w.RainMidnightDay) {
    w.RainMidnightBase = counter;
    w.RainMidnightDay = now.day;
  }
}

// The rain fields from the counter: the last hour, the last 24 hours and since midnight, the
// last two only when not 0.  A counter that went back (the station restarted) gives 0 rather
// than a negative amount; the 2-digit fields stop at 99.
std::string RainFields(WeatherState& w, int counter, const platform::CivilTime& now) {
  MoveRainHistory(w, counter, now);
  const auto since = [counter](int base) { return std::clamp(counter - base, 0, 99); };
  std::string text = "/R" + ZeroPadded(since(w.RainHourBase), 2);
  if (since(w.RainDayBase) != 0) text += "/P" + ZeroPadded(since(w.RainDayBase), 2);
  if (since(w.RainMidnightBase) != 0) text += "/M" + ZeroPadded(since(w.RainMidnightBase), 2);
  return text;
}

// The own station's report goes out soon when its reading changed (past the wind) or the
// wind is beyond the alarm limit.
void HurryOwnReport(Program& p, const std::string& text) {
  WeatherState& w = p.weather;
  const int speed = static_cast<int>(ValueOf(Mid(text, 6, 3)));
  const bool changed = MidFrom(text, 10) != MidFrom(w.LastWxText, 10);
  const bool windy = w.WindLimit != 0 && speed > w.WindLimit;
  const double now = Clock(p);
  if ((changed || windy) && p.transmit.NextDeviceTxTime - now > p.core.DeviceTxPeriod) {
    p.transmit.NextDeviceTxTime = now;
  }
  w.LastWxText = text;
}

// A control character that framed the line (a line feed after the carriage return) is not
// part of it.
std::string WithoutControls(std::string line) {
  std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < ' '; });
  return line;
}

}  // namespace

std::string DecodeWxStationLine(Program& p, std::string_view line, double calibration) {
  int direction = static_cast<int>(std::floor(HexDigit(At(line, 3)) * 22.5));
  if (direction == 0) direction = 360;  // north
  int speed = HexNumber(line, 4, 5);
  if (At(line, 2) == '#') speed = static_cast<int>(std::floor(speed / 1.6));
  const int temperature = HexNumber(line, 6, 7) - 56;
  std::string text = "_" + ZeroPadded(direction, 3) + "/" + ZeroPadded(speed, 3) + "/T" +
                     Temperature3(temperature);
  if (calibration != 0 && calibration != kNoRainGauge) {
    const int counter = static_cast<int>(std::floor(10.0 * HexNumber(line, 12, 15) / calibration));
    text += RainFields(p.weather, counter, p.io.clock.Now());
  }
  return text + std::string(kOwnStationLabel);
}

void ReadWxStation(Program& p, PositRecord& record) {
  platform::Surface& s = p.io.screen;
  s.PrintAt(1, 17, kGettingData);
  std::string line;
  while (Waiting(p, kDeviceChannel) > kLinesWaiting) {
    line = WithoutControls(ReadLine(p, kDeviceChannel));
  }
  if (static_cast<int>(line.size()) == kStationLineLength) {
    const std::string text = DecodeWxStationLine(p, line, p.weather.RainCalibration);
    PutField(record, kColSymbol, kPositWidth, text);
    if (!IsOn(p.core.GridMode)) {
      PutField(record, kColStationTime, kColStationTimeEnd, p.stamps.StationTime);
    }
    HurryOwnReport(p, text);
    ShowWxReadout(p, record);
  } else if (!line.empty()) {
    // Over the whole notice it replaces, and no further than the clock at column 52.
    std::string shown = line.substr(0, std::min(line.size(), kGettingData.size()));
    shown.resize(kGettingData.size(), ' ');
    s.PrintAt(1, 17, shown);
    FrameTextRows(p, 1, 1, kMessageColour, 128, 128 + 8 * static_cast<int>(shown.size()) - 1);
  }
}

}  // namespace vantro
