// Station plotting and the plotting steps of a store.
#include "plot/plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/menu.h"
#include "core/program.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "persistence/logs.h"
#include "plot/labels.h"
#include "plot/onscreen.h"
#include "plot/phg.h"
#include "screens/lists.h"
#include "stations/store.h"
#include "weather/alarms.h"

namespace vantro {

namespace {

// Turns stored position records into marks on the map. PlotStation does the work: it picks a
// colour, applies the filter, reckons the station forward and then draws symbol, heading, bearing,
// label and range circle. The other plotting functions choose which records it gets and in which
// mode. PlotState carries the shared state: PlotMode selects what is drawn, and the LastPlot and
// LastVector fields remember the latest mark so that its vector can be erased. The recentring
// functions only move the view's centre and return true when the caller has to redraw.
constexpr int kColReceived = 10;  // 10-17: the stamp the fade age is taken from
constexpr int kColReceivedEnd = 17;
constexpr int kColRaw = 53;  // "raw" in 53-55: a position from a raw GPS packet
constexpr int kColWideAfter = 53;
constexpr int kColLabelEnd = 9;

constexpr int kOverflowColour = 11;  // erased, dead-reckoned
constexpr float kFadeHours = 2;
constexpr float kCourseRadians = 57.3f;
constexpr float kLongestBearing = 512;
// Colours of the DF signal levels 0 to 9.
constexpr std::string_view kLevelColours = " 8  1  9  7  3 11  5 13  4 12";

bool IsWide(std::string_view field) {
  if (field.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if ((field[i] & ~0x20) != "WIDE"[i]) return false;
  return true;
}

// The colour of a station by its kind and age (the fade age comes back through `age`).
int StationColour(Program& p, const PositRecord& rec, char& symbol, int mode, float& age) {
  int k;
  // This is tested before the record type, yet the weather, WIDE and fade rules below can still
  // replace the colour.
  if (mode == kPlotPrevious) {
    k = 1;
  } else if (Field(rec, kColRaw, kColRaw + 2) == "raw") {
    k = 7;
  } else {
    switch (rec.at(kColType)) {
      case '@':
      case '!':
      case 'z':
        k = 15;
        break;
      case '*':
        k = 13;
        break;
      case '[':
      case '/':
        k = 7;
        break;
      case '_':
        k = 6;
        break;
      case '+':
        k = 14;
        break;
      case '-':  // a killed station: nothing but its point is drawn
        k = 12;
        // `symbol` is a reference, so the blank reaches PlotStation and turns off dead reckoning,
        // the heading line and the label there.
        symbol = ' ';
        break;
      default:
        k = 12;
        break;
    }
  }
  // From here on each rule overrides the ones before it, so the order is a ranking: a faded
  // station is 8 even if it is a WIDE or a weather station.
  if (mode == kPlotOwnFix && IsOn(p.core.DxClusterMode)) k = 12;
  if (symbol == '_') k = WxAlarmCheck(p, rec, 9);
  if (IsWide(Field(rec, kColComment, kColComment + 3)) ||
      IsWide(Field(rec, kColWideAfter, kColWideAfter + 3)))
    k = 10;
  // The age is worked out even with fading off, because the dead reckoning and the label also use
  // it.
  age = AgeHours(p, Field(rec, kColReceived, kColReceivedEnd));
  if (IsOn(p.core.FadeOn) && age > kFadeHours) k = 8;
  return k;
}

// A non-zero mark always passes. An empty filter lets nothing through by itself, and "DoL" passes
// whatever has not faded to colour 8.
bool ShownByFilter(const Program& p, char symbol, int k, float mark, std::string_view filter) {
  if (p.core.LastKey == "*" || IsOn(p.screens.ShowAll) || mark != 0) return true;
  if (!filter.empty() && ShowJustMatch(filter, symbol)) return true;
  return filter == "DoL" && k != 8;
}

// A digit beyond the end of the text counts as 0.
float Digit(std::string_view text, size_t i) {
  return i < text.size() ? ValueOf(text.substr(i, 1)) : 0;
}

// The range circle of the plot modes; returns the range in miles.
float PlotRange(Program& p, const DataExtension& ext, float lat, float lon, float x, float y, int k,
                int df_level) {
  const std::string& phg = ext.PhgText;
  const bool dfs = phg.starts_with("DFS");
  const float pd = Digit(phg, 3), hd = Digit(phg, 4), gd = Digit(phg, 5), dd = Digit(phg, 6);
  // The power digit is the square root of the watts: 3 gives 9. Digit 0 is lifted to 0.8, which
  // also keeps the division below from dividing by zero.
  float power = pd * pd;
  if (power < 1) power = 0.8f;
  // During a level run a stronger signal gives a smaller circle: strength 1 gives 10, strength 5
  // gives 10 / 25 = 0.4. Otherwise a DFS report is drawn with a fixed power of 10.
  if (dfs) power = p.plot.PlotMode != kPlotDfRunning ? 10 : 10 / power;
  // Each step of the height digit doubles the height: 0 is 10 feet, 1 is 20, 5 is 320.
  const float height = 10 * std::exp2(hd);
  const float gain = std::pow(10.0f, gd / 10);
  const float directivity = std::min(45 * dd, 360.0f);
  // PHG3130 has 9 watts, a gain of about 2 and 20 feet: 9 * 2 / 20 = 0.9, its root 0.95, times 40
  // is 38, and the root of that is about 6.2 miles.
  const float range = std::sqrt(std::sqrt(power * gain / 20) * 2 * height);

  float cx = x, cy = y;
  if (directivity != 0) {
    // A favoured direction shifts the whole circle by a third of the range and leaves its radius
    // alone. Longitudes are positive to the west, hence the minus on `dlon`.
    float distance = range / 3, dlat = 0, dlon = 0;
    CourseOffset(p, directivity, distance, dlat, dlon);
    cx = LonToX(p, lon - dlon);
    cy = LatToY(p, lat + dlat);
  }
  const int radius = ToPixel(range * p.view.PixPerDeg / 51);
  platform::Surface& s = p.io.screen;
  if (p.plot.PlotMode != kPlotDfRunning) {
    // After a level run the filled discs stand for the DFS stations, so only PHG circles are still
    // drawn.
    if (!(dfs && p.plot.PlotMode == kPlotDfDone)) s.Circle(ToPixel(cx), ToPixel(cy), radius, k);
  } else {
    const int level = std::clamp(df_level, 0, 9);
    // Each colour takes two characters and a blank, so level 5 starts at 15 and reads "11".
    const int colour =
        static_cast<int>(ValueOf(kLevelColours.substr(static_cast<size_t>(3 * level), 2)));
    s.Circle(ToPixel(cx), ToPixel(cy), radius, colour);
    // The circle just drawn in the same colour is the border that stops the paint.
    s.Paint(ToPixel(cx), ToPixel(cy), colour, colour);
  }
  return range;
}

// The label: the call, or for a milepost the text between braces in the record.
std::string LabelText(const PositRecord& rec, char symbol) {
  if (symbol == 'm') {
    const std::string_view text = rec.view();
    const size_t open = text.find('{');
    // A missing opening brace is carried on as npos, so either brace missing falls back to the
    // call.
    const size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
    if (close != std::string_view::npos)
      return std::string(text.substr(open + 1, close - open - 1));
  }
  return std::string(Field(rec, kColCall, kColLabelEnd));
}

}  // namespace

namespace {

// An area is the "l" of the alternate table.  The operator's own areas keep the primary
// table in their records and go out on the alternate one; a heard "/l" is a laptop.
bool IsArea(const PositRecord& rec) {
  if (rec.at(kColSymbol) != 'l') return false;
  const char type = rec.at(kColType);
  return rec.at(kColSymbolTable) == '\\' || type == '+' || type == '_';
}

}  // namespace

float AgeHours(const Program& p, std::string_view stamp) {
  auto hours = [](std::string_view ddhhmm) {
    // Counts hours from the day of the month: 031430 gives 72 + 14 + 0.5 = 86.5.
    return 24 * ValueOf(Mid(ddhhmm, 1, 2)) + ValueOf(Mid(ddhhmm, 3, 2)) +
           ValueOf(Mid(ddhhmm, 5, 2)) / 60;
  };
  const float now = hours(Mid(p.stamps.OwnStampPrefix, 2, 6));
  float then = hours(Mid(stamp, 2, 6));
  const char type = At(stamp, 1), zone = At(stamp, 8);
  const float zone_hours = static_cast<float>(p.core.TimeZone);
  if (IsOn(p.core.ClockIsZulu)) {
    // Both times must be on the same clock before they are subtracted. The offset is what is added
    // to zulu to get local time, so it is taken off a local stamp here and added to a zulu stamp
    // below.
    if (type != 'Z' && zone != 'z' && (type == '@' || type == '*' || zone == '/'))
      then -= zone_hours;
  } else if (type == 'Z' || zone == 'z') {
    then += zone_hours;
  }
  float age = now - then;
  // 744 is 31 days. Noon on the 1st is 36 and noon on the 31st is 756, so -720 becomes 24. A
  // smaller negative difference is taken as a stamp slightly ahead and clamped to 0.
  if (age < -59) age += 744;  // the stamp is from last month
  return std::clamp(age, 0.0f, 48.0f);
}

namespace {

// Why a station is drawn: alone (taken off first, noted, labelled at once), as one of a whole
// list (noted, labelled after all symbols are down), or again over what was put back.
enum class Purpose { Single, Batch, Again, TrackAgain };

// A label waiting for its turn while a whole list is plotted.
struct LabelWish {
  int id, rank, slot;
  float age, x, y;
  char symbol;
  float mark;
  std::string text;
};

// Hooked station first, then the own station and own objects, then the rest.
int LabelRank(const Program& p, int slot, const PositRecord& rec) {
  if (slot >= 0 && slot == p.tables.HookedIndex) return 0;
  if (slot == 0 || rec.at(kColType) == '+') return 1;
  return 2;
}

// The label rules that do not depend on the room around it.
bool LabelAllowed(const Program& p, float x, float y, char symbol, float age, float mark) {
  const CoreState& c = p.core;
  const float ch = static_cast<float>(c.CharHeight);
  if (!(ch < y && y < ch * (c.ScreenRows - 1) && x > 8 && x < 616)) return false;
  const float range = p.view.ViewRange;
  if ((symbol == 'q' && range < 128) || (symbol == '?' && range < 8) ||
      ((symbol == 'i' || symbol == 'c') && range < 512) || symbol == ' ' ||
      (c.LastKey == "J" && age > kFadeHours))
    return false;
  return !(c.LastKey == "*" && mark == 0);
}

struct Drawing {
  Purpose purpose;
  int slot = -1;
  const std::vector<uint8_t>* free_rows = nullptr;
  std::vector<LabelWish>* wishes = nullptr;
};

using Extent = platform::Surface::Extent;

Extent Union(const Extent& a, const Extent& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// What a station's drawing covered: the symbol alone (labels keep off it), and everything.
struct Covered {
  Extent symbol, all;
};

// The symbol, dead-reckoned line, course vector and bearing line of a station at (x, y).
Covered DrawBody(Program& p, const PositRecord& rec, char symbol, int k, float lat, float lon,
                 float age, DataExtension& ext, float& x, float& y) {
  Covered covered;
  platform::Surface& s = p.io.screen;
  s.StartExtent();
  PlotState& ps = p.plot;
  const MapFeatures& features = p.drawing.Features;
  float course = ext.Course, speed = ext.Speed;
  const bool area = IsArea(rec);
  if (area) {  // an area: shape digit and extents in place of course and speed
    const float t = std::floor(course / 100), a = course - 100 * t;
    const float c = std::floor(speed / 100), b = speed - 100 * c;
    const float y2 = LatToY(p, lat + a * a / 6000);
    const float x2 = LonToX(p, t == 6 ? lon - b * b / 6000 : lon + b * b / 6000);
    k = static_cast<int>(t + 10 * c);
    course = y2;
    speed = x2;
  }

  // Dead reckoning.  Areas and killed stations do not move; a report without a time of its
  // own is reckoned from when it was heard.
  if (symbol != '_' && !area && symbol != ' ' && IsOn(p.core.DeadReckoning) && speed != 0 &&
      course != 0) {
    if (Field(rec, kColStationTime, kColStationTimeEnd) != "******")
      age = AgeHours(p, Field(rec, kColType, kColZone));
    float distance = speed * age, dlat = 0, dlon = 0;
    CourseOffset(p, course, distance, dlat, dlon);
    s.Circle(ToPixel(x), ToPixel(y), 3, 15);
    const float ex = LonToX(p, lon - dlon), ey = LatToY(p, lat + dlat);
    s.Line(ToPixel(x), ToPixel(y), ToPixel(ex), ToPixel(ey), 7);
    x = ex;
    y = ey;
    ps.LastPlotX = x;
    ps.LastPlotY = y;
    if (k != 6 && k != 8) k = kOverflowColour;
  }

  covered.all = s.TakeExtent();
  s.StartExtent();
  if (ps.PlotMode != kPlotDfRunning) {
    if (symbol == 'l' && !area) {
      DrawLaptop(p, x, y, k);
    } else {
      DrawSymbol(p, symbol, course, speed, x, y, k);
    }
  }
  covered.symbol = s.TakeExtent();
  s.StartExtent();

  ps.LastVectorX = x;
  ps.LastVectorY = y;
  if (IsOn(features.Headings) && course != 0 && speed >= 0) {
    const float length = 9 * std::log(speed + 2);
    const float a = (90 - course) / kCourseRadians;
    const float ex = x + std::cos(a) * length / p.view.CosLat;
    const float ey = y - std::sin(a) * length * static_cast<float>(p.core.VertScale);
    if (symbol != ' ' && !area) s.Line(ToPixel(x), ToPixel(y), ToPixel(ex), ToPixel(ey), 15);
    ps.LastVectorX = ex;
    ps.LastVectorY = ey;
  }

  if (symbol == '\\') {  // the DF bearing: dotted by its quality, solid when good
    const float bearing = ValueOf(ext.BearingText), q = ValueOf(ext.QualityText);
    if (bearing > 0 && q >= 1 && IsOn(features.Headings)) {
      const int v = static_cast<int>(q - 100 * std::floor(q / 100));
      const uint16_t pattern = v >= 8 ? 0xFFFF : static_cast<uint16_t>((1u << (2 * v)) - 1);
      float length = std::min(4 * p.view.ViewRange, kLongestBearing), dlat = 0, dlon = 0;
      CourseOffset(p, bearing, length, dlat, dlon);
      s.Line(ToPixel(x), ToPixel(y), ToPixel(LonToX(p, lon - dlon)), ToPixel(LatToY(p, lat + dlat)),
             14, pattern);
    }
  }
  covered.all = Union(Union(covered.all, covered.symbol), s.TakeExtent());
  return covered;
}

// The label of a drawn station: placed now, or wished for when a whole list is plotted.
void LabelStation(Program& p, const Drawing& how, int id, const PositRecord& rec, char symbol,
                  int k, float age, float mark) {
  PlotState& ps = p.plot;
  if (!IsOn(p.drawing.Features.Calls)) return;
  bool shown = true;
  if (symbol == 'm') {
    ps.LastPlotX -= 16;
    shown = p.view.ViewRange <= 32;
  }
  if (k == 8 || !shown || !LabelAllowed(p, ps.LastPlotX, ps.LastPlotY, symbol, age, mark)) return;
  std::string text = LabelText(rec, symbol);
  if (p.igate.HeardOnlyOnInternet(RightTrimmed(Field(rec, 1, 9))))
    text = std::string(RightTrimmed(text)) + kInternetMark;
  if (how.wishes) {
    how.wishes->push_back({id, LabelRank(p, how.slot, rec), how.slot, age, ps.LastPlotX,
                           ps.LastPlotY, symbol, mark, std::move(text)});
    return;
  }
  const LabelPlace place = PlaceLabel(p, id, ps.LastPlotX, ps.LastPlotY, text, *how.free_rows);
  if (id < 0) return;
  DrawnStation& d = ps.Drawn.stations[static_cast<size_t>(id)];
  d.label = place;
  d.label_x = ps.LastPlotX;
  d.label_y = ps.LastPlotY;
  d.label_text = std::move(text);
}

// A station drawn alone may land on labels already there: they move aside (or go).
void MoveLabelsUnder(Program& p, int id, const Extent& symbol,
                     const std::vector<uint8_t>& free_rows) {
  if (symbol.empty()) return;
  for (int other : LabelsUnder(p, symbol.left, symbol.top, symbol.right, symbol.bottom))
    if (other != id) MoveLabel(p, other, free_rows);
}

void DrawStation(Program& p, const PositRecord& rec, float& erase, float mark,
                 std::string_view filter, int df_level, int mode, const Drawing& how) {
  PlotState& ps = p.plot;
  platform::Surface& s = p.io.screen;
  char symbol = rec.at(kColSymbol);
  float age = 0;
  int k = StationColour(p, rec, symbol, mode, age);

  float lat, lon;
  RecordToLatLon(rec, lat, lon);
  if (lat == 0 && lon == 0) return;
  if (!ShownByFilter(p, symbol, k, mark, filter)) return;

  const std::string call(Field(rec, kColCall, kColCallEnd));
  const bool again = how.purpose == Purpose::Again || how.purpose == Purpose::TrackAgain;
  if (mode == kPlotPrevious) {  // the old place is a point of the track, not an icon
    AddTrackPoint(p, call, lat, lon);
    return;
  }
  if (!again) {
    const int before = DrawnId(p, call);
    if (before >= 0) {
      // Drawn before at another place: it moved, and that place starts its track.
      const DrawnStation& old = ps.Drawn.stations[static_cast<size_t>(before)];
      float old_lat, old_lon;
      RecordToLatLon(old.record, old_lat, old_lon);
      if ((old_lat != lat || old_lon != lon) && !FindTrack(p, call))
        AddTrackPoint(p, call, old_lat, old_lon);
      TakeOff(p, before);
    }
    // A whole list only adds to the tracks there are: a station that never moved needs none.
    if (how.purpose == Purpose::Single || FindTrack(p, call)) AddTrackPoint(p, call, lat, lon);
  }
  if (erase != 0 && !again) {
    k = kOverflowColour;
    s.Line(ToPixel(ps.LastPlotX), ToPixel(ps.LastPlotY), ToPixel(ps.LastVectorX),
           ToPixel(ps.LastVectorY), 0);
  }
  if (const Track* track = FindTrack(p, call); track && track->points.size() >= 2)
    DrawTrack(p, *track, k);
  if (how.purpose == Purpose::TrackAgain) return;

  float x = LonToX(p, lon), y = LatToY(p, lat);
  ps.LastPlotX = x;
  ps.LastPlotY = y;
  DataExtension ext = ParseDataExtension(rec, rec.at(kColSymbol));
  const Covered covered = DrawBody(p, rec, symbol, k, lat, lon, age, ext, x, y);
  if (again) return;

  const int id = NoteDrawn(p, rec, mark, mode, covered.all, covered.symbol);
  LabelStation(p, how, id, rec, symbol, k, age, mark);
  if (how.purpose == Purpose::Single) MoveLabelsUnder(p, id, covered.symbol, *how.free_rows);
  if (ps.PlotMode != kPlotNone) erase = PlotRange(p, ext, lat, lon, x, y, k, df_level);
}

void PlaceWishedLabels(Program& p, std::vector<LabelWish>& wishes,
                       const std::vector<uint8_t>& free_rows) {
  std::sort(wishes.begin(), wishes.end(), [](const LabelWish& a, const LabelWish& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.age != b.age) return a.age < b.age;
    return a.slot > b.slot;
  });
  OnScreen& o = p.plot.Drawn;
  for (const LabelWish& w : wishes) {
    DrawnStation& d = o.stations[static_cast<size_t>(w.id)];
    d.label = PlaceLabel(p, w.id, w.x, w.y, w.text, free_rows);
    d.label_x = w.x;
    d.label_y = w.y;
    d.label_text = w.text;
  }
}

}  // namespace

void PlotStation(Program& p, const PositRecord& rec, float& erase, float mark,
                 std::string_view filter, int df_level, int mode) {
  const std::vector<uint8_t> free_rows = FreeMapRows(p);
  MapClip clip(p, free_rows);
  DrawStation(p, rec, erase, mark, filter, df_level, mode, {Purpose::Single, -1, &free_rows});
}

void RedrawStationBody(Program& p, const PositRecord& rec, float mark, int mode, bool track_only) {
  PlotState& ps = p.plot;
  const float x = ps.LastPlotX, y = ps.LastPlotY, vx = ps.LastVectorX, vy = ps.LastVectorY;
  float erase = 0;
  DrawStation(p, rec, erase, mark, "", 0, mode,
              {track_only ? Purpose::TrackAgain : Purpose::Again});
  ps.LastPlotX = x;
  ps.LastPlotY = y;
  ps.LastVectorX = vx;
  ps.LastVectorY = vy;
}

void RedrawStation(Program& p, int slot) {
  if (slot < 0 || slot >= p.tables.Slots()) return;
  float erase = 0;
  PlotStation(p, p.tables.PositsList[static_cast<size_t>(slot)], erase,
              p.tables.PositsMark[static_cast<size_t>(slot)], p.screens.ShowJustFilter, 0,
              kPlotNormal);
}

void PlotAllStations(Program& p) {
  const StationTables& t = p.tables;
  const std::vector<uint8_t> free_rows = FreeMapRows(p);
  std::vector<LabelWish> wishes;
  {
    MapClip clip(p, free_rows);
    for (int slot = 0; slot <= t.PositsCount; ++slot) {
      float erase = 0;
      DrawStation(p, t.PositsList[static_cast<size_t>(slot)], erase,
                  t.PositsMark[static_cast<size_t>(slot)], p.screens.ShowJustFilter, 0, kPlotNormal,
                  {Purpose::Batch, slot, &free_rows, &wishes});
    }
  }
  PlaceWishedLabels(p, wishes, free_rows);
}

void PlotDfLevels(Program& p, int which) {
  const StationTables& t = p.tables;
  p.plot.PlotMode = kPlotDfRunning;
  // Level 10 stands for digit 0, the stations that heard nothing. `which` 0 plots those alone, 1
  // plots levels 1 to 9, and other values plot both, digit 0 last. Rising levels put the smaller
  // discs of strong signals on top of the larger weak ones.
  const int first = which == 0 ? 10 : 1;
  const int last = which == 1 ? 9 : 10;
  for (int level = first; level <= last; ++level) {
    const char digit = static_cast<char>('0' + level % 10);
    for (int slot = 0; slot <= t.PositsCount; ++slot) {
      const PositRecord& rec = t.PositsList[static_cast<size_t>(slot)];
      if (Field(rec, kColComment, kColComment + 2) != "DFS" || rec.at(kColComment + 3) != digit)
        continue;
      float erase = 0;
      PlotStation(p, rec, erase, t.PositsMark[static_cast<size_t>(slot)], "", level % 10,
                  kPlotNormal);
    }
  }
  // Must be set once the run ends, or PlotStation would go on leaving out the symbols.
  p.plot.PlotMode = kPlotDfDone;
}

void DrawCallLabel(Program& p, float x, float y, char symbol, float age, float mark,
                   std::string_view text) {
  if (!LabelAllowed(p, x, y, symbol, age, mark)) return;
  PlaceLabel(p, kNoOwner, x, y, text, FreeMapRows(p));
}

bool AutoRecenter(Program& p, int slot, bool force) {
  // `force` skips the test for the tracked station, but the slot must still be valid.
  if (slot != p.tables.TrackedIndex && !force) return false;
  if (slot < 0 || slot >= p.tables.Slots()) return false;
  float lat, lon;
  RecordToLatLon(p.tables.PositsList[static_cast<size_t>(slot)], lat, lon);
  return RecenterOnPosition(p, lat, lon);
}

bool RecenterOnPosition(Program& p, float lat, float lon) {
  if (lat == 0 && lon == 0) return false;  // no position to follow
  MapView& v = p.view;
  const float d = LonDifference(v.MapCenterLon, lon);
  const float u = v.ViewRange / (75 * v.CosLat);
  auto sign = [](float f) { return f > 0 ? 1.0f : (f < 0 ? -1.0f : 0.0f); };
  if (std::fabs(d) > u) {
    v.MapCenterLon = lon - 0.8f * u * sign(d);
    // Going past the date line brings the longitude back into -180 to 180.
    if (v.MapCenterLon > 180) v.MapCenterLon -= 360;
    if (v.MapCenterLon < -180) v.MapCenterLon += 360;
    v.MapCenterLat = lat;
    return true;
  }
  const float e = v.MapCenterLat - lat;
  const float w = 0.7f * v.ViewRange / 75;
  if (std::fabs(e) > w) {
    // The centre jumps beyond the station, leaving room ahead of it. With a range of 75, w is 0.7:
    // a centre at 40 and a station at 39 give 39 - 0.56 = 38.44.
    v.MapCenterLat = lat - 0.8f * w * sign(e);
    v.MapCenterLon = lon;
    return true;
  }
  return false;
}

void PlotPreviousPosition(Program& p, const PositRecord& stored) {
  const int slot = p.tables.PositsIndex;
  const float mark =
      slot >= 0 && slot < p.tables.Slots() ? p.tables.PositsMark[static_cast<size_t>(slot)] : 0;
  // The old place becomes a point of the station's track; no icon is left there.
  float erase = 0;
  PlotStation(p, stored, erase, mark, p.screens.ShowJustFilter, 0, kPlotPrevious);
  // A map kept on its own page while a list is shown still has the station at its old place.
  if (p.core.DisplayPage != "MAP") p.plot.KeptMapStale = true;
}

void StorePosition(Program& p, const PositRecord& candidate) {
  const PositionUpdate update = PreparePositionUpdate(p, candidate);
  if (!update.store) return;
  const bool map_shown = p.core.DisplayPage == "MAP";
  if (map_shown || IsOn(p.core.SecondPage))
    PlotPreviousPosition(p, p.tables.PositsList[update.slot]);
  ApplyPositionUpdate(p, update, candidate);
  if (update.changed) AddTrackHistory(p, update.slot);
  if (map_shown) PlotStoredPosition(p, update.slot);
  if (p.core.DisplayPage == "POSITS") RefreshPositsRow(p, update.slot);
}

void PlotStoredPosition(Program& p, int slot) {
  if (slot < 0 || slot >= p.tables.Slots()) return;
  // The redraw comes before the plot, so the station is drawn at its place in the new view.
  if (AutoRecenter(p, slot, false)) SelectAndDrawMap(p);
  float erase = 0;
  PlotStation(p, p.tables.PositsList[static_cast<size_t>(slot)], erase,
              p.tables.PositsMark[static_cast<size_t>(slot)], p.screens.ShowJustFilter, 0,
              kPlotOwnFix);
}

void PlotModesOff(Program& p) {
  // Only the state changes; circles already on the map stay until something redraws it.
  p.plot.PlotMode = kPlotNone;
  p.plot.DfPlotOn = kOff;
}

void DfSignalPlot(Program& p, int which) {
  p.plot.DfPlotOn = kOn;
  p.plot.DfPlotWhich = which;
  SelectAndDrawMap(p);
}

void PhgPlot(Program& p) {
  // The DF plot is switched off first, so the two plots are not both requested at the redraw.
  p.plot.DfPlotOn = kOff;
  p.plot.PlotMode = kPlotPhg;
  SelectAndDrawMap(p);
}

bool PlotModeActive(const Program& p) {
  // Both are tested because DfSignalPlot sets only DfPlotOn; PlotMode follows when PlotDfLevels
  // runs.
  return p.plot.PlotMode != kPlotNone || IsOn(p.plot.DfPlotOn);
}

}  // namespace vantro
