// The weather alarm test, the raised alarm and the Alarms menu.
#include "weather/alarms.h"

#include <cmath>

#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/weather_text.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "screens/status.h"

namespace vantro {

namespace {

constexpr double kAlarmTone = 2000;  // Hz
constexpr int kAlarmBeeps = 8;
constexpr double kBeepTicks = 1;
constexpr double kBeepGap = 0.1 * platform::kTicksPerSecond;
constexpr int kLimitsColour = 11;
constexpr std::string_view kAlarmsMenuText =
    "Change settings: HighTEMP, LowTEMP, Rain, Wind, rAnge, CLEAR-alarm";

constexpr int kRainFirst = 58;  // a rain letter counts only in columns 58 to 63
constexpr int kRainLast = 63;

// Tests temperature, wind and rain in turn; one hit is enough. A field without a digit is skipped,
// so a missing reading cannot pass for a temperature of 0. The high limit itself alarms but the
// low one does not: with limits 90 and 20, readings of 90 and 19 alarm and 20 does not.
bool BeyondLimit(const WeatherState& w, const PositRecord& r) {
  bool alarm = false;
  const std::string_view temp = Field(r, kColTemperature, kColTemperature + 2);
  if (r.at(kColTempLetter) == 'T' && HasDigit(temp)) {
    const float t = ValueOf(temp);
    alarm = alarm || t >= w.HighTempLimit || t < w.LowTempLimit;
  }
  const std::string_view speed = Field(r, kColWindSpeed, kColWindSpeed + 2);
  if (r.at(kColWindSlash) == '/' && HasDigit(speed)) {
    // A wind limit of 0 switches the wind test off.
    alarm = alarm || (w.WindLimit != 0 && ValueOf(speed) >= w.WindLimit);
  }
  // Just the first R from the weather fields on is looked at; if it stands outside the rain
  // columns, the rain test is skipped.
  const size_t r_at = FieldFrom(r, kColWeatherFields).find('R');
  if (r_at != std::string_view::npos) {
    const int col = kColWeatherFields + static_cast<int>(r_at);
    const std::string_view rain = Field(r, col + 1, col + 2);
    if (col >= kRainFirst && col <= kRainLast && HasDigit(rain)) {
      alarm = alarm || ValueOf(rain) >= w.RainLimit;
    }
  }
  return alarm;
}

// The limits line: " WEATHER ALARMS: " and the high limit, then the low limit, rain, wind and
// range from columns 28, 37, 43 and 49.
std::string LimitsLine(const WeatherState& w) {
  std::string line = " WEATHER ALARMS: " + NumText(w.HighTempLimit);
  // Pads with blanks or cuts the line to col - 1 characters, so the text starts exactly in col; an
  // overlong value before it loses its tail instead of shifting the columns.
  const auto at = [&line](size_t col, const std::string& text) {
    if (line.size() < col - 1) line.resize(col - 1, ' ');
    line.resize(col - 1);
    line += text;
  };
  at(28, NumText(w.LowTempLimit));
  at(37, NumText(w.RainLimit));
  at(43, NumText(w.WindLimit));
  at(49, NumText(w.AlarmRange));
  return line + std::string(26, ' ');
}

void ShowLimits(Program& p, int row) {
  PrintText(p, row, 1, LimitsLine(p.weather).substr(0, 80));
  FrameTextRows(p, row, row, kLimitsColour);
}

void AskLimit(Program& p, std::string_view prompt, double& limit) {
  // When the prompt yields no number, the old limit stays in force.
  if (const std::optional<double> v = AskNumber(p, prompt)) limit = *v;
  ClearPromptLine(p);
}

}  // namespace

int WxAlarmCheck(const Program& p, const PositRecord& r, int result) {
  const WeatherState& w = p.weather;
  float lat = 0, lon = 0;
  RecordToLatLon(r, lat, lon);
  // Miles to degrees at 60 to the degree: a range of 90 reaches 1.5 degrees each way. Longitude
  // uses the same figure, so the area is a box in degrees, not a circle. With a range of 0 no
  // report qualifies.
  const double reach = w.AlarmRange / 60;
  if (std::fabs(lat - p.view.MapCenterLat) >= reach ||
      std::fabs(lon - p.view.MapCenterLon) >= reach)
    return result;
  return BeyondLimit(w, r) ? kAlarmResult : result;
}

void RaiseAlarm(Program& p) {
  p.weather.AlarmRaised = kOn;
}

void ClearAlarm(Program& p) {
  p.weather.AlarmRaised = kOff;
  p.weather.AlarmCentred = kOff;
}

void AlarmTick(Program& p) {
  WeatherState& w = p.weather;
  if (!IsOn(w.AlarmRaised)) return;
  if (!IsOn(p.core.BeepsOff)) {
    for (int i = 0; i < kAlarmBeeps; ++i) {
      p.io.speaker.Tone(kAlarmTone, kBeepTicks);
      p.io.speaker.Tone(0, kBeepGap);
    }
  }
  const int slot = p.tables.AlarmIndex;
  // AlarmCentred lets this run once per alarm, so the map is not pulled back on every pass while
  // the tone goes on. Without a valid slot the flag stays off and the next pass tries again.
  if (!IsOn(w.AlarmCentred) && slot >= 0 && slot < p.tables.Slots()) {
    w.AlarmCentred = kOn;
    p.tables.HookedIndex = slot;
    CenterOnHooked(p);
  }
}

void WeatherAlarmsMenu(Program& p) {
  WeatherState& w = p.weather;
  // The menu takes the bottom row, so the limits stand on the row above it while it is open.
  const int above = MenuRow(p) - 1;
  ShowLimits(p, above);
  const std::string key = Menu(p, kAlarmsMenuText);
  if (key == "H") {
    AskLimit(p, "Enter High TEMP limit", w.HighTempLimit);
  } else if (key == "L") {
    AskLimit(p, "Enter Low TEMP limit", w.LowTempLimit);
  } else if (key == "R") {
    AskLimit(p, "Enter Rain limit in 10ths", w.RainLimit);
  } else if (key == "W") {
    AskLimit(p, "Enter Wind alarm threshold", w.WindLimit);
  } else if (key == "A") {
    AskLimit(p, "Enter Range in miles", w.AlarmRange);
  } else if (key == "C") {
    w.AlarmRaised = kOff;  // stays centred: the next alarm sounds without moving the map
  }
  DrawStatusLine2(p);
  // Drawn again on the menu's own row, with any value just entered.
  ShowLimits(p, MenuRow(p));
}

}  // namespace vantro
