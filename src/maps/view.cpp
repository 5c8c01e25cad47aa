// The map view: projection, zoom, re-centring, fitting the stations, saved views, the cursor
// steps, the on-screen tests and the scale bar.
#include "maps/view.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "core/screen_text.h"
#include "maps/maplist.h"
#include "platform/keyboard.h"
#include "plot/cursor.h"

namespace vantro {

namespace {

constexpr float kMilesPerDegree = 60;
constexpr float kCourseRadiansPerDegree = 57.3f;  // the course offset's own constant
constexpr float kCursorStep = 5;                  // pixels, arrow keys
constexpr float kCursorJump = 20;                 // pixels, "8" "2" "4" "6"

float VertScale(const Program& p) {
  return static_cast<float>(p.core.VertScale);
}

}  // namespace

float LonDifference(float a, float b) {
  float d = a - b;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

float LonToX(const Program& p, float lon) {
  const MapView& v = p.view;
  return LonDifference(v.MapCenterLon, lon) * v.PixPerDeg * v.LonFactor + kScreenCenterX;
}

float LatToY(const Program& p, float lat) {
  const MapView& v = p.view;
  return (v.MapCenterLat - lat) * v.PixPerDeg * VertScale(p) + p.core.ScreenCenterY;
}

// Far-off points stay far off: the drawing operations clip, they only need the value to fit.
int ToPixel(float v) {
  if (std::isnan(v)) return -1000000000;
  return static_cast<int>(std::lrint(std::clamp(v, -1e9f, 1e9f)));
}

void CourseOffset(const Program& p, float course, float& distance, float& dLat, float& dLon) {
  const float longest = 4 * p.view.ViewRange;
  if (distance > longest) distance = longest;
  const float b = (90 - course) / kCourseRadiansPerDegree;
  dLat = std::sin(b) * distance / kMilesPerDegree;
  dLon = std::cos(b) / (p.view.CosLat * kMilesPerDegree) * distance;
}

float ClampRange(float range) {
  if (!(range >= kMinViewRange)) return kMinViewRange;  // also a range that is not a number
  return std::min(range, kMaxViewRange);
}

// A list's range of 0 or less would have no logarithm; it is taken as the smallest range.
float RoundRangeDown(float range) {
  return std::exp2(std::floor(std::log2(ClampRange(range))));
}

void PrepareRedraw(Program& p) {
  MapView& v = p.view;
  v.ViewRange = ClampRange(v.ViewRange);
  v.PixPerDeg = 10000 / v.ViewRange;
  v.LonFactor = kAspect350 * v.CosLat;
  v.PixPerDegY = v.PixPerDeg * VertScale(p);
}

void RecenterOnCursor(Program& p) {
  p.view.MapCenterLat = p.view.CursorLat;
  p.view.MapCenterLon = p.view.CursorLon;
  SelectAndDrawMap(p);
}

void ZoomBy(Program& p, float factor) {
  p.view.ViewRange *= factor;
  RecenterOnCursor(p);
}

bool MapZoomKey(Program& p, std::string_view key) {
  namespace scan = platform::scan;
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (key[1]) {
    case scan::kPgUp:
      ZoomBy(p, 2);
      return true;
    case scan::kPgDn:
      ZoomBy(p, 0.5f);
      return true;
    case scan::kCtrlPgUp:
      ZoomBy(p, 8);
      return true;
    case scan::kCtrlPgDn:
      ZoomBy(p, 0.125f);
      return true;
    case scan::kHome:
      ZoomBy(p, 1);
      return true;
    case scan::kEnd:
      p.view.MapCenterLat = p.view.StartupView.Lat;
      p.view.MapCenterLon = p.view.StartupView.Lon;
      p.view.ViewRange = p.view.StartupView.Range;
      SelectAndDrawMap(p);
      return true;
    default:
      return false;
  }
}

void OpenZoomBar(Program& p) {
  MapView& v = p.view;
  v.ZoomBarOpen = true;
  v.ZoomBarLat = v.CursorLat;
  v.ZoomBarLon = v.CursorLon;
  const int row = static_cast<int>(std::lrint(p.core.ScreenRows / 2.0));
  MapPrint(p, row, 27, "ZOOM .1 .2 .5  1  2  4  8  16");
  p.io.screen.Box(194, ToPixel(154 * VertScale(p)), 448, ToPixel(168 * VertScale(p)), 14, false);
}

// The labels ".1" ".2" ".5" stand for 1/8, 1/4 and 1/2; left of ".1" (on "ZOOM") divides by 16.
float ZoomBarFactor(float cursor_x) {
  struct Band {
    float up_to;  // inclusive upper edge
    float factor;
  };
  static constexpr Band kBands[] = {{296, 0.25f}, {320, 0.5f}, {344, 1},
                                    {368, 2},     {392, 4},    {416, 8}};
  if (cursor_x < 248) return 1.0f / 16;
  if (cursor_x <= 272) return 0.125f;
  for (const Band& band : kBands)
    if (cursor_x <= band.up_to) return band.factor;
  return 16;
}

std::string PickZoomBar(Program& p) {
  MapView& v = p.view;
  v.ZoomBarOpen = false;
  v.ViewRange *= ZoomBarFactor(v.CursorX);
  v.CursorLat = v.ZoomBarLat;
  v.CursorLon = v.ZoomBarLon;
  return platform::ExtendedKey(platform::scan::kHome);
}

namespace {

// The signed position of a record (north and west positive); false for a record without one
// (a blank slot, the "0000.00N/00000.00W" of a station not yet placed, text that is no number).
bool RecordPosition(std::string_view rec, float& lat, float& lon) {
  const std::string_view lat_text = Mid(rec, kColLatitude, 8);
  const std::string_view lon_text = Mid(rec, kColLongitude, 9);
  if (lat_text.size() < 8 || lon_text.size() < 9) return false;
  const char ns = lat_text[7], ew = lon_text[8];
  if ((ns != 'N' && ns != 'S') || (ew != 'W' && ew != 'E')) return false;
  for (std::string_view digits : {lat_text.substr(0, 4), lon_text.substr(0, 5)}) {
    for (char c : digits)
      if (c < '0' || c > '9') return false;
  }
  lat = ValueOf(lat_text.substr(0, 2)) + ValueOf(lat_text.substr(2, 5)) / 60;
  lon = ValueOf(lon_text.substr(0, 3)) + ValueOf(lon_text.substr(3, 5)) / 60;
  if (lat == 0 && lon == 0) return false;
  if (lat > 90 || lon > 180) return false;
  if (ns == 'S') lat = -lat;
  if (ew == 'E') lon = -lon;
  return true;
}

// The shortest stretch of longitude that holds every station, as its east end and its width
// (west positive): the stations may sit on both sides of the date line, where 179W and 179E
// are 2 degrees apart.
void LongitudeSpan(std::vector<float> lons, float& east, float& width) {
  std::sort(lons.begin(), lons.end());  // from the east, -180, to the west, 180
  // The widest gap between neighbours (round the globe from the last to the first) is the
  // part of the globe without stations; the span is the rest, beginning west of the gap.
  float widest = lons.front() + 360 - lons.back();
  east = lons.front();
  for (size_t i = 1; i < lons.size(); ++i) {
    const float gap = lons[i] - lons[i - 1];
    if (gap > widest) {
      widest = gap;
      east = lons[i];
    }
  }
  width = 360 - widest;
}

}  // namespace

bool FitViewToRecords(MapView& view, const std::vector<std::string_view>& records) {
  float max_lat = -90, min_lat = 90;
  std::vector<float> lons;
  for (std::string_view rec : records) {
    float lat = 0, lon = 0;
    if (!RecordPosition(rec, lat, lon)) continue;
    max_lat = std::max(max_lat, lat);
    min_lat = std::min(min_lat, lat);
    lons.push_back(lon);
  }
  if (lons.empty()) return false;
  float east = 0, width = 0;
  LongitudeSpan(lons, east, width);
  const float a = (max_lat - min_lat) / 2;
  const float d = width / 2;
  const float b = a * 1.3f >= d ? a * 60 + 1 : d * 42 + 1;
  view.ViewRange = std::exp2(std::floor(std::log2(b)) + 1);
  view.MapCenterLat = min_lat + a;
  // Across the date line the centre is brought back into -180..180.
  float centre = east + d;
  if (centre > 180) centre -= 360;
  view.MapCenterLon = centre;
  return true;
}

namespace {

// The position records of slots 1 to the count (the own station in slot 0 left out).
std::vector<std::string_view> StationRecords(const Program& p) {
  std::vector<std::string_view> records;
  for (int slot = 1; slot <= p.tables.PositsCount; ++slot)
    records.push_back(p.tables.PositsList[slot].view());
  return records;
}

}  // namespace

void FitAllStations(Program& p) {
  FitViewToRecords(p.view, StationRecords(p));
  SelectAndDrawMap(p);
}

bool SaveView(Program& p, std::string_view answer) {
  if (answer.size() != 1 || (answer != "3" && answer != "5" && answer != "7" && answer != "9"))
    return false;
  p.view.SavedViews[answer[0] - '0'] = {p.view.MapCenterLat, p.view.MapCenterLon, p.view.ViewRange};
  return true;
}

bool RecallView(Program& p, int n) {
  if (n < 1 || n > 9 || n % 2 == 0) return false;
  const ViewPoint& saved = p.view.SavedViews[n];
  if (saved.Lat == 0) return false;
  p.view.MapCenterLat = saved.Lat;
  p.view.MapCenterLon = saved.Lon;
  p.view.ViewRange = saved.Range;
  SelectAndDrawMap(p);
  return true;
}

// The horizontal step divides by PixPerDegY as the vertical one does.
void MoveCursorPixels(Program& p, float dx, float dy) {
  p.view.CursorLon -= dx / p.view.PixPerDegY;
  p.view.CursorLat -= dy / p.view.PixPerDegY;
  PlotCur(p);
}

bool MapCursorKey(Program& p, std::string_view key) {
  namespace scan = platform::scan;
  MapView& v = p.view;
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case scan::kRight:
        MoveCursorPixels(p, kCursorStep, 0);
        return true;
      case scan::kLeft:
        MoveCursorPixels(p, -kCursorStep, 0);
        return true;
      case scan::kUp:
        MoveCursorPixels(p, 0, -kCursorStep);
        return true;
      case scan::kDown:
        MoveCursorPixels(p, 0, kCursorStep);
        return true;
      default:
        return false;
    }
  }
  if (key.size() != 1) return false;
  const float jump = kCursorJump / v.PixPerDegY;
  switch (key[0]) {
    case '8':
      v.CursorLat += jump;
      break;
    case '2':
      v.CursorLat -= jump;
      break;
    case '4':
      v.CursorLon += jump;
      break;
    case '6':
      v.CursorLon -= jump;
      break;
    case 27:  // Escape
      v.CursorLat = v.MapCenterLat;
      v.CursorLon = v.MapCenterLon;
      break;
    default:
      return false;
  }
  PlotCur(p);
  return true;
}

bool CursorOnScreen(const Program& p) {
  const MapView& v = p.view;
  return v.CursorX > 4 && v.CursorX < 635 && v.CursorY > 3 && v.CursorY < 343 * VertScale(p);
}

bool StationInView(const Program& p, float lat, float lon) {
  const MapView& v = p.view;
  return std::fabs(LonDifference(v.MapCenterLon, lon)) <= v.ViewRange / 38 &&
         std::fabs(v.MapCenterLat - lat) <= v.ViewRange / 55;
}

void ShowOffScreenNote(Program& p) {
  const int row = p.core.ScreenRows;
  MapPrint(p, row, 1,
           " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ");
  FrameRows(p, row, row, 14);
}

void DrawScaleBar(Program& p) {
  const int row = p.core.ScreenRows;
  MapPrint(p, row, 16, "|<--" + NumText(p.view.ViewRange) + "Statute Mi -->");
  MapPrint(p, row, 40, "|");
  p.io.screen.Box(120, ToPixel(348 * VertScale(p)), 320, ToPixel(349 * VertScale(p)), 14, false);
}

std::string RangeReadout(const Program& p) {
  std::string value = NumText(p.view.ViewRange);
  value = value.substr(1, value.size() - 2);  // no sign blank, no trailing blank
  if (value.size() < 4) value.insert(0, 4 - value.size(), ' ');
  return " Rng" + value + " Miles  ";
}

}  // namespace vantro
