// The map view: centre, range, the projection to screen pixels, the cursor's geographic
// position, zooming, re-centring, fitting the stations, saved views, the on-screen tests and
// the scale bar.
//
// Coordinates are degrees as single-precision floats, latitude positive north and longitude
// positive WEST (76°30' W is +76.5, 2° E is -2.0).  Distances on the map count 60 miles to a
// degree of latitude.  The projection is plain latitude/longitude centred on the view centre.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "maps/state.h"

namespace vantro {

struct Program;

// How far longitude a lies west of b, the short way round: -180..180 (179W is 2 degrees west
// of 179E).
float LonDifference(float a, float b);

// The two transforms from the earth to screen pixels (not clipped, not rounded).  ToPixel
// rounds a result to the nearest pixel for the drawing operations, which clip.  A view near
// the date line shows the stations on both sides of it.
float LonToX(const Program& p, float lon);
float LatToY(const Program& p, float lat);
int ToPixel(float v);

// The offset in degrees of the point `distance` miles away on true course `course`.  A
// distance beyond four times the range is shortened to that, in place.  The end point of a
// vector from (lat, lon) is (lat + dLat, lon - dLon): dLon grows towards the east.
void CourseOffset(const Program& p, float course, float& distance, float& dLat, float& dLon);

// The range kept within 0.125 .. 8192 miles.
float ClampRange(float range);
// The largest power of two not above the range, as a map list's range is taken.
float RoundRangeDown(float range);
// Clamps the range and derives PixPerDeg, LonFactor and PixPerDegY for a redraw.
void PrepareRedraw(Program& p);

void RecenterOnCursor(Program& p);
void ZoomBy(Program& p, float factor);
// The zoom keys on the map: PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, Home (re-centre) and End (back to
// the start-up view).  False when `key` is none of them.
bool MapZoomKey(Program& p, std::string_view key);

// The mouse zoom bar.  Opening it remembers the cursor and shows the factor scale; picking
// multiplies the range by the factor under CursorX, puts the cursor back and gives the key to
// run next (Home, which re-centres and redraws).
void OpenZoomBar(Program& p);
float ZoomBarFactor(float cursor_x);
std::string PickZoomBar(Program& p);

// Fit-all-stations over the position records of slots 1 onwards (the own station excluded),
// wherever they are on the globe: the view takes the smallest stretch of longitude that holds
// them all, across the date line when that is shorter.  Records without a position do not
// count.  False, and the view left as it was, when none counts.
bool FitViewToRecords(MapView& view, const std::vector<std::string_view>& records);
void FitAllStations(Program& p);

// The quick-recall views.  SaveView stores the view for an answer of 3, 5, 7 or 9; RecallView
// recalls entry 1, 3, 5, 7 or 9 unless its latitude is 0.  Each says whether it acted.
constexpr std::string_view kSaveViewPrompt = "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9";
bool SaveView(Program& p, std::string_view answer);
bool RecallView(Program& p, int n);

// Moves the cursor by screen pixels (dx > 0 east, dy > 0 south) and redraws it.
void MoveCursorPixels(Program& p, float dx, float dy);
// The cursor keys on the map: arrows (5 pixels), "8" "2" "4" "6" (20 pixels) and Escape (back
// to the view centre).  False when `key` is none of them.
bool MapCursorKey(Program& p, std::string_view key);

// The cursor glyph is drawn only inside this area.
bool CursorOnScreen(const Program& p);
// Whether a station lies inside the view closely enough to count as on screen.
bool StationInView(const Program& p, float lat, float lon);
// The bottom-row note that the hooked station is off the screen.
void ShowOffScreenNote(Program& p);

// The scale bar and range read-out on the bottom row.
void DrawScaleBar(Program& p);
// The range as the cursor read-out shows it: " Rng", the range right-aligned in 4 characters,
// " Miles  ".
std::string RangeReadout(const Program& p);

}  // namespace vantro
