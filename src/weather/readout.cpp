// The weather read-out and the stepping through the weather stations.
#include "weather/readout.h"

#include <cmath>
#include <cstdio>

#include "core/menu.h"
#include "core/program.h"
#include "core/weather_text.h"

namespace vantro {

namespace {

constexpr int kReadoutColumn = 17;
constexpr int kReadoutColour = 9;  // the weather stations' colour on the map
// The read-out's box: columns 17 to 50.
constexpr int kReadoutLeft = (kReadoutColumn - 1) * 8;
constexpr int kReadoutRight = kReadoutLeft + kReadoutWidth * 8 - 1;

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Rain of the last hour in tenths, from the first "/R" of the further fields, as inches.
std::string RainText(const PositRecord& r) {
  const std::string_view further = FieldFrom(r, kColWeatherFields);
  const size_t at = further.find("/R");
  if (at == further.npos || !HasDigit(further.substr(at + 2, 2))) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, " R%.1f\"", ValueOf(further.substr(at + 2, 2)) / 10.0);
  return buf;
}

}  // namespace

std::string WxReadoutText(const Program& p, const PositRecord& r) {
  const bool metric = IsOn(p.weather.MetricWx);
  std::string text = " " + std::string(RightTrimmed(Field(r, kColCall, kColCallEnd - 1))) + " ";
  if (r.at(kColWindSlash) != '/' || r.at(kColTempLetter) != 'T') {
    // Not the weather layout: what the station has there ("NWS Wx garbled...").
    return Padded(text + std::string(RightTrimmed(FieldFrom(r, kColWindDirection))), kReadoutWidth);
  }
  char buf[64];
  const std::string_view dir = Field(r, kColWindDirection, kColWindDirection + 2);
  const std::string_view speed = Field(r, kColWindSpeed, kColWindSpeed + 2);
  if (HasDigit(speed)) {
    const double mph = ValueOf(speed);
    const long shown = metric ? std::lround(mph * 1.61) : std::lround(mph);
    std::snprintf(buf, sizeof buf, "%.3s@%ld%s", std::string(dir).c_str(), shown,
                  metric ? "kph" : "mph");
  } else {
    std::snprintf(buf, sizeof buf, "%.3s@...", std::string(dir).c_str());
  }
  text += buf;
  const std::string_view temp = Field(r, kColTemperature, kColTemperature + 2);
  if (HasDigit(temp)) {
    const double f = ValueOf(temp);
    const long shown = metric ? std::lround((f - 32) / 1.8) : std::lround(f);
    std::snprintf(buf, sizeof buf, " %ld%s", shown, metric ? "C" : "F");
    text += buf;
  } else {
    text += " ...";
  }
  return Padded(text + RainText(r), kReadoutWidth);
}

void ShowWxReadout(Program& p, const PositRecord& record) {
  p.io.screen.PrintAt(1, kReadoutColumn, WxReadoutText(p, record));
  FrameTextRows(p, 1, 1, kReadoutColour, kReadoutLeft, kReadoutRight);
}

void BlankWxReadout(Program& p) {
  p.io.screen.PrintAt(1, kReadoutColumn, std::string(kReadoutWidth, ' '));
  FrameTextRows(p, 1, 1, p.core.BackColour, kReadoutLeft, kReadoutRight);
}

int NextWxStation(Program& p, int from) {
  const StationTables& t = p.tables;
  for (int slot = std::max(from, 0); slot <= t.PositsCount && slot < t.Slots(); ++slot) {
    const PositRecord& r = t.PositsList[static_cast<size_t>(slot)];
    if (r.at(kColSymbol) == '_') {
      ShowWxReadout(p, r);
      return slot;
    }
  }
  BlankWxReadout(p);
  return -1;
}

void NextWxStationKey(Program& p) {
  WeatherState& w = p.weather;
  // After the last one the read-out is blanked, and the next press starts again at the top.
  w.ReadoutSlot = NextWxStation(p, w.ReadoutSlot + 1);
}

}  // namespace vantro
