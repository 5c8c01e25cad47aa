// PHG and DFS entry, the data-extension decoder, range rings and channel load.
#include "plot/phg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/channels.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/waits.h"
#include "maps/view.h"

namespace vantro {

namespace {

constexpr int kColSlash = 48;  // "/" (or "@", "1") when a course/speed field is present
constexpr int kColSpeed = 49;
constexpr float kMilesPerDegreeFlat = 73;  // the range rings' flat approximation
constexpr uint16_t kRingLinePattern = 0x00FF;
constexpr int kRingColour = 7;

float FieldValue(std::string_view text) {
  return text.find('%') != std::string_view::npos ? 0 : ValueOf(text);
}

std::string Text3(float value, std::string_view text) {
  return value == 0 ? std::string("000") : std::string(text);
}

// A number's digits without the blank or sign in front, as the code digits are written.
std::string Digits(int n) {
  return std::to_string(n < 0 ? -n : n);
}

}  // namespace

DataExtension ParseDataExtension(const PositRecord& r, char symbol) {
  DataExtension e;
  const char slash = r.at(kColSlash);
  const std::string_view three = Field(r, kColComment, kColComment + 2);
  if (slash == '/' || slash == '@' || slash == '1') {
    e.CommentStart = kColAfterExtension;
    e.PhgText = "PHG3020";
    const std::string_view course = three;
    const std::string_view speed = Field(r, kColSpeed, kColCourseSpeedEnd);
    e.Course = FieldValue(course);
    e.Speed = FieldValue(speed) + (slash == '1' ? 1000 : 0);
    e.CourseText = Text3(e.Course, course);
    e.SpeedText = Text3(e.Speed, speed);
  }
  if (symbol != '\\') {
    if (symbol == '_') {
      e.PhgText = "PHG3130";
    } else if (three == "Pwr") {
      e.CommentStart = kColAfterExtension;
      e.PhgText = "PHG" + std::string(Field(r, kColSlash, kColCourseSpeedEnd));
    } else if (three == "PHG") {
      e.CommentStart = kColAfterExtension;
      e.PhgText = std::string(Field(r, kColComment, kColCourseSpeedEnd));
    }
  } else {
    e.BearingText = std::string(Field(r, kColBearing, kColBearing + 2));
    e.QualityText = std::string(Field(r, kColQuality, kColQuality + 2));
    e.CommentStart = kColAfterExtension;
    e.PhgText = three == "DFS" ? std::string(Field(r, kColComment, kColCourseSpeedEnd)) : "PHG5230";
  }
  return e;
}

std::string PhgDigitText(const PhgDigits& d) {
  return Digits(d.p) + Digits(d.h) + Digits(d.g) + Digits(d.d);
}

void EnterPhg(Program& p, PositRecord& record, bool signal_mode) {
  PhgDigits d;
  // Every code is one digit, so an answer past the scale is held at 9 and the field keeps its
  // columns.
  if (!signal_mode) {
    if (auto watts = AskNumber(p, "Enter your transmitter power in watts (10)")) {
      d.p = *watts < 0 ? -1 : std::min(static_cast<int>(std::floor(std::sqrt(*watts))), 9);
    }
  } else {
    const auto strength = AskNumber(p, "Enter relative signal strength 0-9 (0 means not heard)");
    d.p = std::clamp(static_cast<int>(std::floor(strength.value_or(0))), 0, 9);
  }
  if (auto feet = AskNumber(p, "Enter your antenna Height-Above-Average-Terrain in feet (20)")) {
    d.h =
        *feet > 0
            ? std::min(static_cast<int>(std::floor(std::log(*feet / 10) / std::log(2.0) + 0.5)), 9)
            : 0;
  }
  if (auto gain = AskNumber(p, "Enter your antenna GAIN in dB (3)")) {
    d.g = std::min(static_cast<int>(std::floor(*gain)), 9);
  }
  if (auto dir =
          AskNumber(p, "Enter the direction of your best horizon (0=omni, 360=north, etc)")) {
    d.d = std::min(static_cast<int>(std::floor(*dir / 45 + 0.5)), 9);
  }
  if (d.p < 0) d.p = 1;
  if (d.g < 1) d.g = 0;
  if (d.d < 1) d.d = 0;
  d.h = std::max(d.h, -9);  // written without its sign, so one digit either way

  if (record.at(kColSymbol) != 'l') {
    const std::string_view three = Field(record, kColComment, kColComment + 2);
    if (three != "PHG" && three != "DFS" && record.at(kColSlash) != '/') {
      const std::string comment(FieldFrom(record, kColComment));
      Put(record, kColAfterExtension, comment);
    }
    PutField(record, kColComment, kColExtensionEnd,
             (signal_mode ? "DFS" : "PHG") + PhgDigitText(d) + "/");
  }
  ClearPromptLine(p);
}

void BearingAndRange(const Program& p, int& bearing, int& range) {
  const MapView& v = p.view;
  const float dlat = v.CursorLat - v.MapCenterLat;
  const float dlon = (v.CursorLon - v.MapCenterLon) * v.CosLat;
  range = static_cast<int>(std::floor(std::sqrt(dlon * dlon + dlat * dlat) * kMilesPerDegreeFlat));
  if (dlon == 0) {
    bearing = dlat >= 0 ? 0 : 180;
  } else {
    bearing = static_cast<int>(std::floor(std::atan(dlat / dlon) * 57.3f));
    bearing += dlon > 0 ? 270 : 90;  // west of the centre, or east of it
  }
}

void PlotRangeRings(Program& p) {
  platform::Surface& s = p.io.screen;
  const MapView& v = p.view;
  const int cy = p.core.ScreenCenterY;
  s.Circle(kScreenCenterX, cy, ToPixel(v.PixPerDeg * v.ViewRange / 51), kRingColour);
  s.Circle(kScreenCenterX, cy, ToPixel(v.PixPerDeg * v.ViewRange / 102), kRingColour);
  int bearing = 0, range = 0;
  BearingAndRange(p, bearing, range);
  if (v.ViewRange >= 512) return;
  char degrees[8];
  std::snprintf(degrees, sizeof degrees, "%03d", std::clamp(bearing, 0, 999));
  PrintText(p, 4, 1, " B/R " + std::string(degrees) + NumText(range) + "mi");
  s.Box(0, 0, 126, 4 * p.core.CharHeight, 9, false);
  s.Line(kScreenCenterX, cy, ToPixel(v.CursorX), ToPixel(v.CursorY), kRingColour, kRingLinePattern);
}

void ShowChannelLoad(Program& p, double& last_time, long& packet_count) {
  const double now = Clock(p);
  const double elapsed = now - last_time;
  // Over midnight the difference goes negative; a zero interval has no load to show.
  if (elapsed > 0 && elapsed < 600) {
    const double load = std::floor(packet_count * 200 / elapsed);
    const int colour = load > 90 ? 12 : (load > 60 ? 14 : 10);
    // An APRS-IS feed is the whole internet's traffic, not the load of a radio channel.
    if (load > 30 && !TncIsAprsIs(p)) {
      const int row = p.core.ScreenRows;
      // The field is shared with the track memory note: clear it all first.
      PrintText(p, row, 53, std::string(28, ' '));
      PrintText(p, row, 53, " Channel Load is at" + NumText(load) + "% ");
      FrameTextRows(p, row, row, colour, 416, 639);
    }
  }
  last_time = now;
  packet_count = 0;
}

}  // namespace vantro
