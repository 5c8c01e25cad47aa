// The map cursor, its read-out, hooking and the own-position prompt.
#include "plot/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "maps/grid.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "plot/labels.h"
#include "plot/onscreen.h"
#include "plot/plot.h"

namespace vantro {

namespace {

constexpr double kReadoutPause = 0.15;  // seconds without a key before the read-out is printed
constexpr int kCursorColour = 14;
constexpr int kReadoutColour = 12;
constexpr int kHookRadius = 20;
constexpr int kHookedColour = 14;
constexpr int kCursorStationColour = 10;
constexpr int kWeatherHookColour = 9;
constexpr float kHookReach = 0.0008f;  // degrees per mile of range
constexpr int kPosColumns = 75;
constexpr int kHeardShown = 8;  // hours of heard counts in the hooked summary

// The cursor ring: the image captured at start-up, or the same ring made here.
const platform::Image& CursorGlyph(Program& p) {
  // A reference, so a ring made here is kept in p.core and made only once; width 0 means there is
  // none yet. Its centre is at (4, 3), the offset XorCursorGlyph subtracts.
  platform::Image& image = p.core.CursorImage;
  if (image.width == 0) {
    platform::Surface scratch;
    scratch.Circle(4, 3, 4, kCursorColour);
    image = scratch.Get(0, 0, 8, 6);
  }
  return image;
}

void PrintReadout(Program& p, const std::string& lat, const std::string& lon) {
  PrintText(p, 1, 1, RangeReadout(p));
  // Splits degrees from minutes: "4530.25N" prints as "45 30.25N". The extra blank after Lat lines
  // its two degree digits up with the three of Lon.
  PrintText(p, 2, 1, " Lat  " + lat.substr(0, 2) + " " + std::string(Right(lat, 6)));
  PrintText(p, 3, 1, " Lon " + lon.substr(0, 3) + " " + std::string(Right(lon, 6)));
  p.io.screen.Box(0, 0, 126, 3 * p.core.CharHeight, kReadoutColour, false);
  NationalGridRef(p, p.view.CursorLat, p.view.CursorLon);
}

// Cuts or pads to exactly `width` characters; the blanks wipe what a longer text left on the row.
std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

void PrintIn(Program& p, int row, int col, std::string_view text, int colour) {
  p.io.screen.Colour(colour, p.core.BackColour);
  p.io.screen.PrintAt(row, col, text);
}

// Exactly 0/0 stands for no position; a station on the equator at any other longitude still has
// one.
bool HasPosition(float lat, float lon) {
  return !(lat == 0 && lon == 0);
}

}  // namespace

// Drawing twice at the same place restores the map, so CursorX and CursorY must not change between
// putting the glyph on and taking it off.
void XorCursorGlyph(Program& p) {
  if (!CursorOnScreen(p)) return;
  p.io.screen.PutXor(ToPixel(p.view.CursorX) - 4, ToPixel(p.view.CursorY) - 3, CursorGlyph(p));
}

int LatestSlotOf(const Program& p, std::string_view call10) {
  const StationTables& t = p.tables;
  // LatestCount is the index of the last slot in use, not a count, hence the <=.
  for (int i = 0; i <= t.LatestCount; ++i)
    if (Field(t.LatestList[static_cast<size_t>(i)], kColCall, kColCallEnd) == call10) return i;
  return -1;
}

std::string LatestSummary(const Program& p, std::string_view call10) {
  const StationTables& t = p.tables;
  const int slot = LatestSlotOf(p, call10);
  if (slot < 0) return {};
  std::string heard = " Heard: ";
  // Keeps the index inside the table. With newest at 3 the loop below shows columns 3, 2, 1 and 0,
  // so fewer than eight cells.
  const int newest = std::min(t.HeardColumn, kHeardColumns - 1);
  for (int col = newest; col >= 0 && col > newest - kHeardShown; --col) {
    const int n = t.HeardCounts[static_cast<size_t>(col)][static_cast<size_t>(slot)];
    char cell[8];
    std::snprintf(cell, sizeof cell, n == 0 ? " ." : "%2d", n);
    heard += std::string(cell) + " ";
  }
  // The 5 is " Bcn:". Eight two-character cells with their blanks make heard 8 + 24 = 32 long,
  // which leaves 43 for the beacon text; a count of 100 or more takes its extra character from
  // there.
  const size_t room = 80 - heard.size() - 5;
  const std::string_view beacon =
      RightTrimmed(FieldFrom(t.LatestList[static_cast<size_t>(slot)], kColBeaconText));
  return " Bcn:" + Fit(beacon, room) + heard;
}

std::string LatitudeText(float lat) {
  return LatitudeField(lat);
}

std::string LongitudeText(float lon) {
  return LongitudeField(lon);
}

std::string PlotCur(Program& p) {
  MapView& v = p.view;
  // The glyph and the read-out are the map's: on a list or text page they would sit over the
  // text.  The glyph left on the map's page stays where it is until the map is shown again.
  if (p.core.DisplayPage != "MAP")
    return LatitudeText(v.CursorLat) + "/" + LongitudeText(v.CursorLon);
  // Takes the glyph off at the old pixels, so it must run before CursorX and CursorY change;
  // otherwise the old ring stays on the map and a second one appears.
  XorCursorGlyph(p);
  v.CursorX = LonToX(p, v.CursorLon);
  v.CursorY = LatToY(p, v.CursorLat);
  XorCursorGlyph(p);
  const std::string lat = LatitudeText(v.CursorLat), lon = LongitudeText(v.CursorLon);
  if (Age(p, p.core.LastKeyTime) > kReadoutPause) {
    PrintReadout(p, lat, lon);
    p.plot.ReadoutPending = false;
  } else {
    // Keeps fast cursor movement from printing at each key; the flag asks for another call once
    // the keys pause.
    p.plot.ReadoutPending = true;
  }
  return lat + "/" + lon;
}

bool CursorReadoutPending(const Program& p) {
  return p.plot.ReadoutPending;
}

void ShowHooked(Program& p, int slot) {
  StationTables& t = p.tables;
  if (slot < 0 || slot >= p.tables.Slots()) return;
  const PositRecord& rec = t.PositsList[static_cast<size_t>(slot)];
  MapView& v = p.view;
  float lat, lon;
  RecordToLatLon(rec, lat, lon);
  // A station without a position puts the cursor at the map centre instead of at 0/0.
  v.CursorLat = HasPosition(lat, lon) ? lat : v.MapCenterLat;
  v.CursorLon = HasPosition(lat, lon) ? lon : v.MapCenterLon;
  // The cursor, its read-out and the hook circle belong to the map: on a list screen they
  // would cover the title and the headings.
  const bool on_map = p.core.DisplayPage == "MAP";
  // Also sets CursorX and CursorY, which the hook circle below is drawn from.
  if (on_map) PlotCur(p);

  // The slot shown need not be hooked: HookSearch sets HookedIndex first, so a station just
  // unhooked is shown as " Cursr@ ".
  const bool hooked = slot == t.HookedIndex;
  int colour = hooked ? kHookedColour : kCursorStationColour;
  if (rec.at(kColSymbol) == '_') colour = kWeatherHookColour;
  const int rows = p.core.ScreenRows;
  PrintIn(p, rows - 3, 1, hooked ? " Hooked " : " Cursr@ ", colour);

  platform::Surface& s = p.io.screen;
  PlotState& ps = p.plot;
  if (on_map) {
    // The old ring is taken off by putting back what it covered; the new one keeps off the
    // text rows.
    if (ps.HookCircleShown) {
      ps.HookCircleShown = false;
      const int x = ToPixel(ps.HookCircleX), y = ToPixel(ps.HookCircleY);
      PutBackBox(p, {x - kHookRadius, y - kHookRadius, x + kHookRadius, y + kHookRadius});
    }
    {
      // The clip lasts for this block only; the text rows printed below need the screen without
      // it.
      MapClip clip(p);
      s.Circle(ToPixel(v.CursorX), ToPixel(v.CursorY), kHookRadius, colour);
    }
    // Remembers where the ring went, since the cursor may have moved by the time it has to be
    // taken off.
    ps.HookCircleX = v.CursorX;
    ps.HookCircleY = v.CursorY;
    ps.HookCircleShown = true;
    ps.HookCircleColour = colour;
  }

  PrintText(p, rows - 3, 9, std::string(Field(rec, kColCall, 9)) + std::string(24, ' '));
  // Five characters of label and 75 of record fill the 80 columns.
  PrintText(p, rows - 2, 1, " Pos:" + Fit(FieldFrom(rec, kColType), kPosColumns));
  const std::string summary = LatestSummary(p, Field(rec, kColCall, kColCallEnd));
  if (!summary.empty()) PrintText(p, rows - 1, 1, Fit(summary, 80));
  if (hooked) {
    PrintText(p, rows, 1,
              " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ");
    FrameTextRows(p, rows, rows, kHookedColour);
  } else {
    BlankRow(p, rows);
  }
}

namespace {

// The hook search from the last slot down; `toggle` unhooks a station that is hooked already.
void HookSearch(Program& p, bool toggle) {
  StationTables& t = p.tables;
  const MapView& v = p.view;
  // At a range of 32 the reach is 0.0256 degrees, applied to latitude and longitude separately, so
  // the search area is a box in degrees.
  const float reach = v.ViewRange * kHookReach;
  // Counts down from the last used slot and stops at the first match, so among close stations the
  // highest slot wins, not the nearest.
  for (int slot = t.PositsCount; slot >= 0; --slot) {
    float lat, lon;
    RecordToLatLon(t.PositsList[static_cast<size_t>(slot)], lat, lon);
    if (std::fabs(lat - v.CursorLat) < reach && std::fabs(lon - v.CursorLon) < reach) {
      // Set before ShowHooked, which compares the slot with HookedIndex to choose its label,
      // colour and command row.
      t.HookedIndex = toggle && slot == t.HookedIndex ? kNone : slot;
      ShowHooked(p, slot);
      return;
    }
  }
  const int row = p.core.ScreenRows - 3;
  PrintText(p, row, 1, "Nothing found...");
  FrameTextRows(p, row, row, kCursorStationColour, 0, 128);
  t.HookedIndex = kNone;
  BlankRow(p, p.core.ScreenRows);
}

}  // namespace

void HookAtCursor(Program& p) {
  HookSearch(p, true);
}

void RehookAfterRedraw(Program& p) {
  p.plot.HookCircleShown = false;  // the redraw took the old circle away
  // Without toggling: a redraw that finds the same station again must not unhook it.
  if (p.tables.HookedIndex > kNone) HookSearch(p, false);
}

void StepHook(Program& p, int step) {
  StationTables& t = p.tables;
  PlotState& ps = p.plot;
  // HookStep is separate from HookedIndex, so stepping goes on from the last step, not from a
  // station hooked at the cursor.
  ps.HookStep += step;
  // Wraps at both ends: with PositsCount 9, a step from 9 goes to 0 and a step back from 0 goes to
  // 9.
  if (ps.HookStep > t.PositsCount) ps.HookStep = 0;
  if (ps.HookStep < 0) ps.HookStep = t.PositsCount;
  t.HookedIndex = ps.HookStep;
  ShowHooked(p, ps.HookStep);
  float lat, lon;
  RecordToLatLon(t.PositsList[static_cast<size_t>(ps.HookStep)], lat, lon);
  if (!StationInView(p, lat, lon)) ShowOffScreenNote(p);
}

void CenterOnHooked(Program& p) {
  const int slot = p.tables.HookedIndex;
  if (slot < 0 || slot >= p.tables.Slots()) return;
  const bool on_map = p.core.DisplayPage == "MAP";
  // Coming from another page, a range wider than 32 is brought down to 32; a closer one is kept.
  if (!on_map) p.view.ViewRange = std::min(p.view.ViewRange, 32.0f);
  float lat, lon;
  RecordToLatLon(p.tables.PositsList[static_cast<size_t>(slot)], lat, lon);
  if (HasPosition(lat, lon)) {
    p.view.CursorLat = lat;
    p.view.CursorLon = lon;
  }
  // On the map, G as the last key leaves the view where it is and only shows the station.
  if (p.core.LastKey != "G" || !on_map) RecenterOnCursor(p);
  ShowHooked(p, slot);
}

void OwnPositionPrompt(Program& p, bool default_list) {
  platform::Surface& s = p.io.screen;
  PrintText(p, 3, 51, "Move the cursor to your QTH");
  PrintText(p, 4, 51, "with the arrows (PgDn zooms)");
  PrintText(p, 5, 51, "then I, H puts your station");
  // Frames start four pixels left of their text: with eight-pixel columns, column 51 begins at 400
  // and the frame at 396.
  s.Box(396, RowTop(p, 3), 639, RowTop(p, 6), 10, false);
  const int rows = p.core.ScreenRows;
  PrintText(p, rows - 6, 65, "Use F1 for HELP");
  s.Box(508, RowTop(p, rows - 6), 639, RowTop(p, rows - 5), 15, false);
  if (default_list) {
    PrintText(p, rows - 5, 3, "Using Default MAPLIST.usa");
    s.Box(12, RowTop(p, rows - 5), 220, RowTop(p, rows - 4), 14, false);
  }
}

}  // namespace vantro
