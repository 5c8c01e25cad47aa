// Drawing the background map: polylines, labels, centre marks and border outlines, the status
// texts around the map, and the FEATURES menu.
#include "maps/draw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "core/screen_text.h"
#include "core/timestamp.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "plot/labels.h"
#include "plot/onscreen.h"
#include "plot/plot.h"
#include "plot/symbols.h"
#include "screens/status.h"

namespace vantro {

namespace {

constexpr int kTopFieldColumn = 52;  // the clock and the countdowns, to the end of row 1
constexpr int kLoadColumn = 53;  // the track memory and channel load share the bottom row from here
constexpr int kColumnsRight = 80;
constexpr int kReadoutRows = 4;  // the cursor read-out's corner of the map
constexpr int kReadoutColumns = 16;

float VertScale(const Program& p) {
  return static_cast<float>(p.core.VertScale);
}

void Toggle(int& flag) {
  flag = IsOn(flag) ? kOff : kOn;
}

MapSlot& DrawnSlot(Program& p) {
  const MapStore& m = p.maps;
  const int slot = m.MapLock != -1 ? m.MapLock : m.CurrentSlot;
  return p.maps.Slots[std::clamp(slot, 0, kMapSlots - 1)];
}

// Records 1..PointCount with the pen: a start record takes its colour and consumes the next
// record as the first point.  A hidden polyline draws nothing and leaves the pen alone.
void DrawPolylines(Program& p, const MapSlot& slot) {
  platform::Surface& s = p.io.screen;
  const MapView& v = p.view;
  const float sy = v.PixPerDeg / slot.UnitsPerDeg;
  const float sx = sy * v.LonFactor;
  const float ox = LonToX(p, slot.OriginLon);
  const float oy = LatToY(p, slot.OriginLat);
  auto px = [&](int i) { return ToPixel(slot.PtX[i] * sx + ox); };
  auto py = [&](int i) { return ToPixel(slot.PtY[i] * sy + oy); };

  int colour = 0;
  bool visible = false;  // nothing is drawn before the first start record
  uint16_t style = 0xFFFF;
  int pen_x = 0, pen_y = 0;
  for (int i = 1; i <= slot.PointCount; ++i) {
    if (slot.PtX[i] == 0) {
      colour = slot.PtY[i];
      visible = PolylineVisible(p, colour);
      style = colour == kDashedColour ? kDashPattern : 0xFFFF;
      if (++i > slot.PointCount) break;
      pen_x = px(i);
      pen_y = py(i);
      if (visible) s.PSet(pen_x, pen_y, colour);
    } else if (visible) {
      const int x = px(i), y = py(i);
      s.Line(pen_x, pen_y, x, y, colour, style);
      pen_x = x;
      pen_y = y;
    }
  }
}

void FeaturesOffNotice(Program& p) {
  const MapFeatures& f = p.drawing.Features;
  const struct {
    char letter;
    int flag;
  } switches[] = {{'A', f.All},    {'B', f.Borders}, {'C', f.Calls}, {'H', f.Headings},
                  {'L', f.Labels}, {'R', f.Roads},   {'W', f.Water}};
  std::string off;
  for (const auto& sw : switches) {
    if (IsOn(sw.flag)) continue;
    off += sw.letter;
    off += ' ';
  }
  if (off.empty()) return;
  MapPrint(p, 1, 18, " Features OFF = " + off);
  p.io.screen.Box(136, 0, 384, p.core.CharHeight - 1, 14, false);
}

void TrackMemoryNotice(Program& p) {
  const int row = p.core.ScreenRows;
  // The field is shared with the channel load read-out: clear it all first.
  MapPrint(p, row, kLoadColumn, std::string(kColumnsRight - kLoadColumn + 1, ' '));
  MapPrint(p, row, 54, "Track Memory is" + NumText(p.tables.TrackMemoryPercent()) + "% full.");
  FrameRows(p, row, row, 4, 416, 639);
}

int BorderColour(float range) {
  if (range > 256) return 13;
  if (range > 128) return 11;
  if (range > 64) return 12;
  if (range > 32) return 14;
  if (range > 16) return 10;
  if (range > 8) return 9;
  return 15;
}

// One pass over the map list: centre marks, and in border mode the boxes and names.
void BorderPass(Program& p, bool fill_pass) {
  MapDrawing& d = p.drawing;
  const MapView& v = p.view;
  platform::Surface& s = p.io.screen;
  const float vs = VertScale(p);
  for (int i = 1; i <= p.maps.MapCount; ++i) {
    const MapEntry& e = p.maps.MapEntries[i];
    const float r = e.Range;
    const float x = LonToX(p, e.Lon), y = LatToY(p, e.Lat);
    if (2 * r > v.ViewRange && v.ViewRange > r / 2) {
      const int cx = ToPixel(x), cy = ToPixel(y);
      const int colour = r >= v.ViewRange ? 14 : 15;
      s.Line(cx - 3, cy, cx + 3, cy, colour);
      s.Line(cx, cy - 3, cx, cy + 3, colour);
    }
    if (!IsOn(d.BorderMode)) continue;
    d.BorderThreshold = std::max(std::min(d.BorderThreshold, v.ViewRange / 2), 0.25f);
    const float hh = r * v.PixPerDeg * vs / 60;
    const float hw = hh / (vs * 400) * 640 * v.CosLat;
    if (r > d.BorderThreshold) {
      const bool filled = fill_pass && r < 4096;
      s.Box(ToPixel(x - hw), ToPixel(y - hh), ToPixel(x + hw), ToPixel(y + hh), BorderColour(r),
            filled);
    }
    if (!(v.ViewRange / 4 >= r)) DrawTextAt(p, x + hw, y + hh, RightTrimmed(e.Name), 1);
  }
}

}  // namespace

bool PolylineVisible(const Program& p, int& c) {
  const MapFeatures& f = p.drawing.Features;
  bool visible = true;
  if ((c == 12 || c == 4 || c == 7) && !IsOn(f.Roads)) visible = false;
  if (c == kWaterColour && !IsOn(f.Water)) visible = false;
  if (c == kBorderColour && !IsOn(f.Borders)) visible = false;
  if (c > 8 && (IsOn(f.Dim) || IsOn(p.drawing.BorderMode))) c -= 8;
  return visible;
}

int MapPage(const Program& p) {
  return IsOn(p.core.SecondPage) && p.io.screen.page_count() > 1 ? 1 : 0;
}

void PltLines(Program& p) {
  platform::Surface& s = p.io.screen;
  MapDrawing& d = p.drawing;
  if (!IsOn(d.OverlayFlag)) {
    // Draw on the map page while the old picture stays in view; RedrawMap shows the page when
    // the stations are on it too.  (With one page the front end still shows the screen only
    // while the program waits, so a redraw is never seen half done.)
    s.SetPages(MapPage(p), s.visual_page());
    s.Cls(p.core.BackColour);
    p.view.CursorX = 0;
    p.view.CursorY = 0;
  }
  d.OverlayFlag = kOff;
  ForgetStationsOnScreen(p);

  MapSlot& slot = DrawnSlot(p);
  PrepareRedraw(p);
  // The notice borrows the clock's field of the top row while the map is drawn.
  MapPrint(p, 1, kTopFieldColumn, std::string(kColumnsRight - kTopFieldColumn + 1, ' '));
  MapPrint(p, 1, 54, " ReDrawing " + slot.SlotName);
  DrawMapLabels(p);
  MakeTimeStamp(p);
  // A map drawn below the range its units allow is left blank (the lines would crowd).
  if (IsOn(d.Features.All) && 320 / slot.UnitsPerDeg <= p.view.ViewRange && !PlotModeActive(p))
    DrawPolylines(p, slot);
  slot.UseCount += 1;
  DrawScaleBar(p);
  FeaturesOffNotice(p);
  DrawMapBorders(p);
  // In border mode the two bottom rows carry the border notice; the track memory would cut it.
  if (!IsOn(d.BorderMode)) TrackMemoryNotice(p);
  // The map is drawn: the clock's field is given back.
  MapPrint(p, 1, kTopFieldColumn, std::string(kColumnsRight - kTopFieldColumn + 1, ' '));
  DrawTopClock(p);
  if (p.maps.MapLock != -1) s.Box(1, 1, 639, RowTop(p, p.core.ScreenRows), 15, false);
  KeepMapBackground(p);
}

void DrawMapLabels(Program& p) {
  if (!IsOn(p.drawing.Features.Labels)) return;
  const MapSlot& slot = DrawnSlot(p);
  for (int i = 1; i <= slot.LabelCount; ++i) {
    const MapLabel& label = slot.Labels[i];
    if (!(label.MaxRange >= p.view.ViewRange)) continue;
    DrawTextAt(p, LonToX(p, label.Lon), LatToY(p, label.Lat), RightTrimmed(label.Name), 0);
  }
}

void DrawTextAt(Program& p, float x, float y, std::string_view text, int up) {
  if (!text.empty() && text.front() == '$') {
    const char code = At(text, 2);
    const char digit = At(text, 3);
    const int colour =
        digit < 'A' ? static_cast<int>(ValueOf(std::string_view(&digit, 1))) : digit - 55;
    DrawSymbol(p, code, 0, 0, static_cast<float>(ToPixel(x)), static_cast<float>(ToPixel(y)),
               colour & 15);
    text = MidFrom(text, 4);
  }
  const float ch = static_cast<float>(p.core.CharHeight);
  const float len = static_cast<float>(text.size());
  if (!(2 * ch < y && y < ch * (p.core.ScreenRows - 1) && x < 632 && x > 8 * len + 8)) return;
  const int row = static_cast<int>(std::lrint(y / ch - up));
  const int col = static_cast<int>(std::lrint(x / 8 - len));
  // The cursor read-out holds the top left corner (rows 1 to 4, columns 1 to 16) and is printed
  // again whenever the cursor moves: a label there would be cut and leave its tail.
  if (row <= kReadoutRows && col <= kReadoutColumns) return;
  MapPrint(p, row, col, text);
  NoteMapLabel(p, row, col, static_cast<int>(text.size()));
}

void DrawMapBorders(Program& p) {
  if (IsOn(p.drawing.HierarchyFill)) BorderPass(p, true);
  BorderPass(p, false);
  if (!IsOn(p.drawing.BorderMode)) return;
  const int rows = p.core.ScreenRows;
  MapPrint(p, rows - 1, 1,
           " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
               NumText(p.drawing.BorderThreshold));
  MapPrint(p, rows, 1,
           " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  FrameRows(p, rows - 1, rows, 14);
}

void ShowMapBorders(Program& p) {
  p.drawing.BorderMode = kOn;
  p.drawing.HierarchyFill = kOff;
  DrawMapBorders(p);
}

void ShowMapHierarchy(Program& p) {
  p.drawing.BorderMode = kOn;
  p.drawing.HierarchyFill = kOn;
  DrawMapBorders(p);
}

void SmallerMapBorders(Program& p) {
  p.drawing.BorderThreshold /= 2;
  DrawMapBorders(p);
}

void LargerMapBorders(Program& p) {
  p.drawing.BorderThreshold *= 2;
  SelectAndDrawMap(p);
}

FeatureRedraw FeaturesAnswer(Program& p, std::string_view answer) {
  MapFeatures& f = p.drawing.Features;
  MapPrint(p, 1, 18, std::string(32, ' '));
  BlankRow(p, p.core.ScreenRows);

  const char key = answer.size() == 1
                       ? static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])))
                       : '\0';
  FeatureRedraw redraw = answer.empty() ? FeatureRedraw::kNothing : FeatureRedraw::kEverything;
  switch (key) {
    case 'D':
      Toggle(f.Dim);
      break;
    case 'W':
      Toggle(f.Water);
      break;
    case 'R':
      Toggle(f.Roads);
      break;
    case 'B':
      Toggle(f.Borders);
      break;
    case 'C':
    case 'H': {
      int& flag = key == 'C' ? f.Calls : f.Headings;
      Toggle(flag);
      if (IsOn(flag)) redraw = FeatureRedraw::kStations;
      break;
    }
    case 'L':
      Toggle(f.Labels);
      if (IsOn(f.Labels)) redraw = FeatureRedraw::kLabels;
      break;
    case 'T':
      if (p.core.DisplayType == "CGA") break;  // the light background needs the 16 colours
      Toggle(f.Tint);
      p.core.TextColour = IsOn(f.Tint) ? 8 : 15;
      p.core.BackColour = IsOn(f.Tint) ? 15 : 0;
      break;
    case 'A':
      Toggle(f.All);
      f.Roads = f.Water = f.Labels = f.All;
      if (IsOn(f.All)) {
        f.Borders = f.Calls = f.Headings = kOn;
        f.Dim = kOff;
      }
      break;
    default:
      break;
  }

  switch (redraw) {
    case FeatureRedraw::kEverything:
      SelectAndDrawMap(p);
      break;
    case FeatureRedraw::kStations:
      PlotAllStations(p);
      break;
    case FeatureRedraw::kLabels:
      DrawMapLabels(p);
      break;
    case FeatureRedraw::kNothing:
      break;
  }
  return redraw;
}

FeatureRedraw FeaturesMenu(Program& p) {
  return FeaturesAnswer(p, Menu(p, kFeaturesMenuText));
}

}  // namespace vantro
