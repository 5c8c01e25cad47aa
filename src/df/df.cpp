// DF bearings from the unit and by hand, their expiry, fade points and the FadeDF plot.
#include "df/df.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/channels.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "maps/view.h"
#include "platform/text.h"
#include "plot/cursor.h"
#include "plot/phg.h"
#include "plot/plot.h"
#include "stations/store.h"
#include "stations/tables.h"

namespace vantro {

namespace {

// Compass bearings become angles from east, counter-clockwise: offset - bearing / 57.3.  The
// offset lies a hair below a right angle, which the sample cases of the units rely on.
constexpr float kCompassOffset = 1.57068f;
constexpr float kDegreesPerRadian = 57.3f;
constexpr float kDfkitStep = 0.39267f;  // one DFKIT letter, about 22.5 degrees
constexpr float kRejected = 361;        // Doppler values from here on are not bearings
constexpr int kQualityCap = 8;

constexpr int kFullBuffer = 254;  // a device buffer this full loses its oldest data
constexpr int kDiscardPiece = 80;
constexpr int kFewSamples = 8;  // fewer waiting: give the unit a second to send more
constexpr int kDopplerNumberLength = 6;

constexpr int kColDfField = 52;    // "/" bearing "/" hits range quality
constexpr int kColFrequency = 71;  // right after "/DF-BRG/QAL"
constexpr char kDfSymbol = '\\';
constexpr double kBeamHeadingLife = 3 * 3600;
constexpr double kDay = 24 * 3600;
constexpr double kHandBearingInterval = 5;

constexpr int kDfNoticeColour = 13;
constexpr int kFadeCircleColour = 15;
constexpr int kFadeLineColour = 9;
constexpr int kMidpointColour = 10;
constexpr int kBisectorColour = 15;
constexpr uint16_t kBisectorPattern = 0x0FF0;
constexpr float kBisectorHalfLength = 200;
constexpr int kLastPass = 26;
constexpr int kLastPoint = 9;

std::string ThreeDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", std::clamp(n, 0, 999));
  return text;
}

int HitDigit(int hits, int per_second, double refresh_period) {
  const double period = refresh_period > 0 ? refresh_period : 1;
  return std::min(static_cast<int>(std::floor(hits * per_second / period)), kQualityCap);
}

// One Doppler number: the characters up to a comma, carriage return, line feed or blank.
std::string ReadDopplerNumber(Program& p) {
  std::string number;
  while (Waiting(p, kDeviceChannel) > 0) {
    const std::string c = ReadChars(p, kDeviceChannel, 1);
    if (c.empty() || c == "," || c == "\r" || c == "\n" || c == " ") break;
    number += c;
  }
  return number;
}

bool HasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

float OwnCourse(const Program& p) {
  return ValueOf(Field(p.tables.PositsList[0], kColComment, kColComment + 2));
}

void ShowDfNotice(Program& p, const std::string& text) {
  PrintText(p, 1, 17, std::string(34, ' '));
  PrintText(p, 1, 17, " DF Bearing/Hits-Quality = " + text);
  p.io.screen.Box(132, 0, 402, p.core.CharHeight, kDfNoticeColour, false);
}

// The WX report and a DF bearing share the own record; a bearing switches the WX report off.
void WxReportOff(Program& p) {
  if (!IsOn(p.core.WxMode)) return;
  p.core.WxMode = kOff;
  Beep(p);
  PromptNotice(p,
               "Your WX reporting is NOW OFF.  You must ReSTART VANTRO to resume WX reporting...");
  Beep(p);
}

// A one-key question on the prompt line.
std::string AskKey(Program& p, std::string_view text) {
  PromptNotice(p, text);
  return ReadMenuKey(p);
}

// The hand bearing in whole degrees from the typed answer: a trailing R adds the own course, a
// trailing M the magnetic variation.  Kept within 0 .. 360 (360 is north, 0 is none).
int HandBearing(const Program& p, const PositRecord& record, const std::string& answer) {
  const char suffix = static_cast<char>(std::toupper(static_cast<unsigned char>(answer.back())));
  const float number = ValueOf(std::string_view(answer).substr(0, answer.size() - 1));
  float bearing;
  if (suffix == 'R') {
    bearing = number + ValueOf(Field(record, kColComment, kColComment + 2));
  } else if (suffix == 'M') {
    bearing = number + static_cast<float>(p.df.MagVar);
  } else {
    bearing = ValueOf(answer);
  }
  if (bearing > 360) bearing -= 360;
  // A magnetic bearing just west of north comes out below 0: it is the same bearing from 360.
  if (bearing < 0) bearing += 360;
  return static_cast<int>(std::floor(bearing));
}

// The end of the operator's base call in the own record: the first blank from column 4, or a
// "-" at column 5, 6 or 7.
int BaseCallEnd(const PositRecord& own) {
  const std::string_view text = own.view();
  int end = InStr(4, text, " ");
  const int dash = InStr(4, text, "-");
  if (dash >= 5 && dash <= 7) end = dash;
  return end > 3 ? end : 4;
}

// Screen offsets of one screen pixel in ground terms: east and north distances are x / fx and
// y / fy in the same unit, because the longitude factor already carries the cosine of the
// latitude.
void GroundFactors(const Program& p, float& fx, float& fy) {
  const MapView& v = p.view;
  fx = v.CosLat != 0 ? v.LonFactor / v.CosLat : v.LonFactor;
  fy = static_cast<float>(p.core.VertScale);
  if (fy == 0) fy = 1;
}

void FadeScreenPoint(const Program& p, const PositRecord& rec, float& x, float& y) {
  float lat, lon;
  RecordToLatLon(rec, lat, lon);
  x = LonToX(p, lon);
  y = LatToY(p, lat);
}

bool IsFadePoint(const PositRecord& rec) {
  return rec.at(1) == '(' && rec.at(5) == ')';
}

// The line between two fade points of one pass, its midpoint and the perpendicular bisector
// through it: the transmitter lies somewhere on that bisector.
void DrawBisector(Program& p, float x1, float y1, float x2, float y2) {
  platform::Surface& s = p.io.screen;
  s.Line(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), kFadeLineColour);
  float dx = x2 - x1;
  if (dx == 0) dx = 0.001f;
  const float dy = y2 - y1;
  const float mx = x1 + dx / 2, my = y1 + dy / 2;
  s.Circle(ToPixel(mx), ToPixel(my), 4, kMidpointColour);
  float fx, fy;
  GroundFactors(p, fx, fy);
  const float a = std::atan((dy / fy) / (dx / fx)) - 1.5707f;
  const float ox = std::cos(a) * kBisectorHalfLength * fx;
  const float oy = std::sin(a) * kBisectorHalfLength * fy;
  s.Line(ToPixel(mx), ToPixel(my), ToPixel(mx + ox), ToPixel(my + oy), kBisectorColour,
         kBisectorPattern);
  s.Line(ToPixel(mx), ToPixel(my), ToPixel(mx - ox), ToPixel(my - oy), kBisectorColour,
         kBisectorPattern);
}

}  // namespace

void AddSample(BearingSums& sums, float angle) {
  sums.SumNorth += std::sin(angle);
  sums.SumEast += std::cos(angle);
  ++sums.Hits;
}

int AveragedBearing(const BearingSums& sums) {
  if (sums.Hits == 0) return 0;
  float bearing;
  if (sums.SumEast == 0) {
    bearing = sums.SumNorth < 0 ? 180 : 0;
  } else {
    // 57.3 is a hair more than the degrees in a radian, so right beside north a branch can
    // overshoot the circle: the result stays in the half the vector lies in, 0 just east of
    // north and 359 just west of it.
    const float b = std::atan(sums.SumNorth / sums.SumEast);
    if (sums.SumEast > 0) {
      bearing = std::max(90 - b * kDegreesPerRadian, 0.0f);
    } else {
      bearing = std::min(270 - b * kDegreesPerRadian, 359.5f);
    }
  }
  return static_cast<int>(std::floor(bearing));
}

int BearingQuality(const BearingSums& sums) {
  if (sums.Hits == 0) return 0;
  const float n = static_cast<float>(sums.Hits);
  const float q = (sums.SumNorth * sums.SumNorth + sums.SumEast * sums.SumEast) / (n * n) * 8;
  // Samples that all point the same way give sin squared plus cos squared, which floating
  // point puts a hair below 1: that must still read as the full 8.
  constexpr float kRoundingSlack = 1e-4f;
  return std::min(static_cast<int>(std::floor(q + kRoundingSlack)), kQualityCap);
}

bool DfkitAngle(char c, float& angle) {
  const int code = static_cast<unsigned char>(c);
  if (code >= '@' && code <= 'O') {
    angle = kCompassOffset - static_cast<float>(code - 64) * kDfkitStep;
    return true;
  }
  if (code >= '`' && code <= 'o') {
    angle = kCompassOffset - static_cast<float>(112 - code) * kDfkitStep;
    return true;
  }
  return false;
}

bool DopplerAngle(float degrees, float& angle) {
  if (degrees >= kRejected) return false;
  angle = kCompassOffset - degrees / kDegreesPerRadian;
  return true;
}

void ReadDfDevice(Program& p, PositRecord& record, double elapsed) {
  const CoreState& c = p.core;
  p.tables.PositsList[0] = record;
  while (Waiting(p, kDeviceChannel) >= kFullBuffer) ReadChars(p, kDeviceChannel, kDiscardPiece);
  if (Waiting(p, kDeviceChannel) < kFewSamples) Wait(p, 1);

  BearingSums sums;
  float angle = 0;
  const bool doppler = c.DfMode == kDopplerUnit;
  int hit_digit = 0;
  if (doppler) {
    while (Waiting(p, kDeviceChannel) >= kDopplerNumberLength) {
      const std::string number = ReadDopplerNumber(p);
      // Line feeds and doubled separators leave empty pieces: they are no sample of north.
      if (!HasDigit(number)) continue;
      if (DopplerAngle(ValueOf(Trim(number)), angle)) AddSample(sums, angle);
    }
    hit_digit = HitDigit(sums.Hits, 4, c.DeviceRefreshPeriod);
  } else {
    const std::string letters = ReadChars(p, kDeviceChannel, Waiting(p, kDeviceChannel));
    for (char ch : letters)
      if (DfkitAngle(ch, angle)) AddSample(sums, angle);
    hit_digit = HitDigit(sums.Hits, 1, c.DeviceRefreshPeriod);
  }
  if (sums.Hits == 0) return;  // nothing usable: the record stays as it was

  int bearing = AveragedBearing(sums);
  if (IsOn(c.GpsMode)) {
    bearing += static_cast<int>(OwnCourse(p));
    if (bearing > 360) bearing -= 360;
  }
  const std::string text = ThreeDigits(bearing) + "/" + std::to_string(hit_digit) + "0" +
                           std::to_string(BearingQuality(sums));
  Put(record, kColSymbol, std::string(1, kDfSymbol));
  Put(record, kColDfField, "/" + text + (doppler ? "/DSInc DF" : "/DFKIT DF"));
  ShowDfNotice(p, text);
  if (elapsed > c.DeviceTxPeriod) p.transmit.NextDeviceTxTime = Clock(p);
}

void EnterDfBearing(Program& p, PositRecord& record) {
  const std::string answer(
      Trim(AskLine(p, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)")));
  if (answer.empty() || answer == "0") {
    // An omni report: the signal strength in the DFS field, no bearing.  The DF symbol goes
    // with it, so that the report is drawn as a DF signal and not as a power-height-gain.
    EnterPhg(p, record, true);
    Put(record, kColSymbol, std::string(1, kDfSymbol));
    Put(record, kColDfField, "/000/000/");
    ClearPromptLine(p);
    return;
  }
  const std::string bearing = ThreeDigits(HandBearing(p, record, answer));
  if (bearing != "000") {
    const std::string q = AskKey(p, "Enter 1 to 8 Quality (8)? _");
    std::string field = "000";
    if (q.empty()) field = "908";
    if (q.size() == 1 && q[0] >= '1' && q[0] <= '8') field = "90" + q;
    Put(record, kColSymbol, std::string(1, kDfSymbol));
    Put(record, kColDfField, "/" + bearing + "/" + field + "/DF-BRG/QAL");
    const std::string kind = AskKey(p, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
    // A time of 0 means no bearing is pending, so a bearing set on the stroke of midnight is
    // taken as set a moment later.
    if (kind != "P") p.df.BeamHeadingTime = std::max(Clock(p), 0.01);
    p.transmit.ScheduleReport(Clock(p), kHandBearingInterval);
    const std::string frequency(Trim(AskLine(p, "What frequency")));
    if (!frequency.empty()) Put(record, kColFrequency, " on " + frequency);
    ClearPromptLine(p);
  }
  WxReportOff(p);
}

void CancelBeamHeading(Program& p) {
  DfState& d = p.df;
  if (d.BeamHeadingTime == 0) return;
  // The time since the bearing was set, across midnight too.
  double since = Clock(p) - d.BeamHeadingTime;
  if (since < 0) since += kDay;
  if (since <= kBeamHeadingLife) return;
  PutField(p.tables.PositsList[0], kColComment, kPositWidth, "Beam heading canceled after 3 hours");
  d.BeamHeadingTime = 0;
}

PositRecord MakeFadePoint(Program& p, std::string_view position) {
  DfState& d = p.df;
  const std::string answer(Trim(AskLine(p, "New pass configuration (Y/N)?  (N)")));
  if (!answer.empty() && std::toupper(static_cast<unsigned char>(answer[0])) == 'Y') {
    d.FadePass = d.FadePass + 1 > kLastPass ? 1 : d.FadePass + 1;
    d.FadePoint = 0;
  }
  d.FadePoint = d.FadePoint + 1 > kLastPoint ? 0 : d.FadePoint + 1;
  ClearPromptLine(p);

  const PositRecord& own = p.tables.PositsList[0];
  const int end = BaseCallEnd(own);
  const std::string suffix(Field(own, end - 3, end - 1));
  std::string name = "(" + suffix + ")" + std::string(1, static_cast<char>('A' + d.FadePass)) +
                     std::to_string(d.FadePoint);
  name = CallField(name);
  return PositRecord(name + p.stamps.StationTime + " +" + UtcStamp(p.stamps) +
                     std::string(position) + "oFade point");
}

void FadePointAtCursor(Program& p) {
  StationTables& t = p.tables;
  const std::string position =
      LatitudeText(p.view.CursorLat) + "/" + LongitudeText(p.view.CursorLon);
  const PositRecord rec = MakeFadePoint(p, position);
  const std::string name(Field(rec, kColCall, kColCallEnd));
  FindPosits(p, name);
  if (t.PositsIndex == kNone) AddPosits(p, name);
  const int slot = t.PositsIndex;
  if (slot < 1 || slot >= t.Slots()) return;
  // An own object, sent by the next transmission pass.
  t.PositsSendInterval[static_cast<size_t>(slot)] = 5;
  t.PositsSendTime[static_cast<size_t>(slot)] = static_cast<float>(Clock(p));
  StorePosition(p, rec);
}

void PlotFades(Program& p) {
  const StationTables& t = p.tables;
  const int last = std::min(t.PositsCount, t.Slots() - 1);
  for (int i = 1; i <= last; ++i) {
    const PositRecord& a = t.PositsList[static_cast<size_t>(i)];
    if (!IsFadePoint(a)) continue;
    float x1, y1;
    FadeScreenPoint(p, a, x1, y1);
    p.io.screen.Circle(ToPixel(x1), ToPixel(y1), 8, kFadeCircleColour);
    for (int j = i + 1; j <= last; ++j) {
      const PositRecord& b = t.PositsList[static_cast<size_t>(j)];
      if (Field(b, 1, 6) != Field(a, 1, 6)) continue;
      float x2, y2;
      FadeScreenPoint(p, b, x2, y2);
      DrawBisector(p, x1, y1, x2, y2);
    }
  }
}

}  // namespace vantro
