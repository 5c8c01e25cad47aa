// The manual weather entry.
#include "weather/entry.h"

#include <cmath>

#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "core/weather_text.h"
#include "platform/text.h"
#include "weather/readout.h"

namespace vantro {

namespace {

constexpr std::string_view kReportLabel = "/WX rept                          ";

// Floor rounds negatives down too: -5.3 becomes -6, where a plain cast would give -5.
std::string WholeText(double value) {
  return std::to_string(static_cast<long>(std::floor(value)));
}

bool EndsWithLetter(std::string_view text, char letter) {
  return !text.empty() && std::toupper(static_cast<unsigned char>(text.back())) == letter;
}

std::string Ask(Program& p, std::string_view prompt) {
  return std::string(Trim(AskLine(p, prompt)));
}

// The direction right-aligned to 3 digits; one above 360, or not a number, counts as empty.
std::string EnteredDirection(std::string_view answer) {
  std::string digits = RightZeros(answer, 3);
  // With three digits on both sides, comparing the text orders them as numbers: 45 becomes 045 and
  // is kept, 361 becomes 000.
  if (answer.size() > 3 || answer.find_first_not_of("0123456789") != answer.npos || digits > "360")
    digits = "000";
  return digits;
}

}  // namespace

// A final K converts to miles per hour, rounded to the nearest: 100K gives 62.1 and so 062. It
// also turns metric on, and an answer without K does not turn it off.
std::string EnteredSpeed(std::string_view answer, int& metric) {
  double value = ValueOf(answer);
  if (EndsWithLetter(answer, 'K')) {
    metric = kOn;
    value = std::floor(value / 1.61 + 0.5);
  }
  return RightZeros(WholeText(value), 3);
}

std::string EnteredTemperature(std::string_view answer, int& metric) {
  if (EndsWithLetter(answer, 'C')) metric = kOn;
  double value = ValueOf(answer);
  // The 0.5 on top of 32 makes the floor below round to the nearest degree: -21 C gives -5.3, then
  // -6.
  if (IsOn(metric)) value = value * 1.8 + 32.5;
  std::string field = RightZeros(WholeText(value), 3);
  if (field[1] == '-') field[0] = ' ';  // "0-6" reads " -6"
  return field;
}

// The order of the questions matters: speed and temperatures share MetricWx, so a speed ending in
// K makes a temperature typed without C count as Celsius.
void EnterWx(Program& p) {
  WeatherState& w = p.weather;
  std::string text = "_" + EnteredDirection(Ask(p, "Enter Wind direction"));
  text += "/" + EnteredSpeed(Ask(p, "Enter Wind speed in MPH (end with K if KPH)"), w.MetricWx);
  text += "/T" +
          EnteredTemperature(Ask(p, "Enter Temperature in F (end with C if Celsius)"), w.MetricWx);
  std::string further;
  if (const std::string dew = Ask(p, "Enter DewPoint"); !dew.empty()) {
    further += "/D" + EnteredTemperature(dew, w.MetricWx);
  }
  std::string rain =
      Ask(p, "Enter Rain (10ths) in the last hour (If SNOW then INCHES & end with S)");
  std::string rain_field;
  if (!rain.empty()) {
    const bool snow = EndsWithLetter(rain, 'S');
    // The S is dropped before the padding, so 3S becomes /S03.
    if (snow) rain.pop_back();
    rain_field = (snow ? "/S" : "/R") + RightZeros(Trim(rain), 2);
  }
  const std::string pressure = Ask(p, "Barometric Pressure in tenths of Millibars (last 3 digits)");
  if (!pressure.empty()) further += "/B" + RightZeros(pressure, 3);
  // Rain is asked before pressure but stored after it.
  further += rain_field;

  StationTables& t = p.tables;
  PositRecord& own = t.PositsList[0];
  PutField(own, kColSymbol, kColWeatherFields - 1, text);
  PutField(own, kColWeatherFields, kPositWidth, further + std::string(kReportLabel));

  const std::string other = AskLine(p, "Enter any other WX conditions");
  ClearPromptLine(p);
  LatestRecord& beacon = t.LatestList[0];
  const std::string& now = p.stamps.StationTime;
  // An empty answer still replaces the earlier beacon text.
  beacon.Assign(std::string(Field(own, kColCall, kColCallEnd)) + now + " @" + now + "/" + other);

  TransmitTimers& tx = p.transmit;
  // The beacon is due at once; after that send StatusBeacon raises the interval to 2 + 2 x 15 = 32
  // seconds, or to MaxPacketPeriod if that is less.
  tx.BeaconInterval = 15;
  tx.NextBeaconTime = Clock(p);
  tx.ScheduleReport(Clock(p), 15);
  ShowWxReadout(p, own);
}

}  // namespace vantro
