// Grid systems besides latitude and longitude: Maidenhead locators (decoded from grid-square
// reports, and shown for the cursor with the grid-line overlay), the British national grid
// reference shown under the cursor read-out inside Great Britain, and the search grid of
// "CAPGRID.dat" drawn over the map.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "maps/state.h"

namespace vantro {

struct Program;

// Decodes "[" + 4 or 6 locator characters + "]" + comment, where `start` is the position just
// before the "[" (1-based).  `jitter_key` (4 characters) moves the point inside the square so
// that stations of one square do not sit on one another.  True with `position` = "/" + DDMM.mmN
// + "/" + DDDMM.mmW, blanks marking the precision, `range` 128 (4 characters) or 8 (6), and
// `symbol_comment` = "q" or "?" + the comment; false with an empty position and "c".
// The locator is sent in Morse when Morse is on.
bool parseGdSq(Program& p, std::string_view text, int start, std::string_view jitter_key,
               std::string& position, int& range, std::string& symbol_comment);
// The same without the Morse.
bool GridSquarePosition(std::string_view text, int start, std::string_view jitter_key,
                        std::string& position, int& range, std::string& symbol_comment);
// The locator's 4 characters as the Morse sends them.
std::string GridSquareMorse(std::string_view text, int start);

// The 6-character locator of a point (latitude north, longitude west positive): two field
// letters, two digits, two sub-square letters in lower case.
std::string LocatorOf(float lat, float lon);

// Draws the grid-square lines over the map and shows the cursor's locator in row 4; returns it.
std::string GridSquareOverlay(Program& p);

// The national grid position of a point in units of 100 metres (not rounded): the Ordnance
// Survey transverse Mercator on the Airy 1830 ellipsoid, without a datum shift.
void NationalGridEastNorth(double lat, double lon, double& easting, double& northing);
// The 100-metre reference ("TQ 301 804") of a point inside 49..60 N, 2 E..8 W; empty outside.
std::string NationalGridText(float lat, float lon);
// The cursor read-out's fourth row: " NGR " and the reference inside Great Britain, blank
// elsewhere.
void NationalGridRef(Program& p, float lat, float lon);

// The CAP search grid: the charts' outlines and names, and at close range the quarter-degree
// lines and the cell numbers of the chart under the cursor.
void SearchGridOverlay(Program& p);

}  // namespace vantro
