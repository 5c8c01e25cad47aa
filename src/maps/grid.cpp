// Maidenhead locators, the grid-square overlay, the national grid reference and the CAP search
// grid.
#include "maps/grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "maps/draw.h"
#include "maps/view.h"
#include "morse/morse.h"
#include "platform/text.h"
#include "plot/cursor.h"

namespace vantro {

namespace {

constexpr int kGridColour = 1;
constexpr int kGridSquareBoxColour = 10;
constexpr int kNgrBoxColour = 11;
constexpr int kReadoutBoxColour = 12;
constexpr int kSearchLineColour = 13;
constexpr int kChartColour = 14;
constexpr uint16_t kDottedPattern = 4369;  // 0x1111
constexpr int kReadoutRight = 126;
constexpr float kFieldRange = 600;      // from here on the overlay shows fields, not squares
constexpr float kSearchLineRange = 64;  // the search grid's lines and cell numbers up to here
constexpr float kDottedRange = 16;
constexpr int kMaxGridLines = 400;  // both ways; far more than any view shows
constexpr float kFarOff = 9999;

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLocatorLetter(char c, char last) {
  return c >= 'A' && c <= last;
}

// An offset into a square of `size` degrees, kept inside it.
float Offset(float offset, float size) {
  return offset - size * std::floor(offset / size);
}

int KeyCode(std::string_view key, size_t i) {
  return i < key.size() ? static_cast<unsigned char>(key[i]) : ' ';
}

// Lines at every multiple of `step` across the screen, going out both ways from the one at
// `first`; `draw` gets the value and says whether its line is still on the screen.
template <class Draw>
void LinesOutward(float first, float step, Draw draw) {
  for (int k = 0; k < kMaxGridLines; ++k) {
    const bool a = draw(first - static_cast<float>(k) * step);
    const bool b = draw(first + static_cast<float>(k + 1) * step);
    if (!a && !b) break;
  }
}

bool OnScreenX(float x) {
  return x >= 0 && x <= 639;
}

bool OnScreenY(const Program& p, float y) {
  return y >= 0 && y <= 350 * static_cast<float>(p.core.VertScale);
}

// A floored remainder, never negative.
double Mod(double a, double m) {
  return a - m * std::floor(a / m);
}

std::string Digits3(long value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03ld",
                static_cast<long>(Mod(static_cast<double>(value), 1000)));
  return text;
}

// ---- The search-grid table

// One entry of the table: the fields its columns hold.
struct Chart {
  std::string name;
  float lat = 0, lon = 0;
  int columns = 0, rows = 0;
};

Chart ChartOf(std::string_view entry) {
  Chart c;
  c.name = std::string(Mid(entry, 1, 6));
  c.lat = ValueOf(Mid(entry, 8, 5));
  c.lon = ValueOf(Mid(entry, 14, 5));
  c.columns = static_cast<int>(ValueOf(Mid(entry, 20, 2)));
  c.rows = static_cast<int>(ValueOf(Mid(entry, 23, 2)));
  return c;
}

// Reads the table: one entry per text item (a line, or a comma-separated piece of one, quotes
// taken off).  A missing file is reported on the screen and leaves the table empty.
void LoadSearchGrid(Program& p) {
  GridState& g = p.grid;
  const std::optional<std::string> text = ReadTextFile(p, kSearchGridFile);
  if (!text) {
    PromptNotice(p, "No CAP search grid to draw: CAPGRID.dat is not in the VANTRO directory.");
    return;
  }
  size_t n = 0;
  for (std::string_view line : TextLines(*text)) {
    while (n < g.SearchGrid.size()) {
      const size_t comma = line.find(',');
      std::string_view item = Trim(line.substr(0, comma));
      if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        item = item.substr(1, item.size() - 2);
      if (!item.empty()) g.SearchGrid[n++] = std::string(item.substr(0, kSearchGridEntryWidth));
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
  }
  if (!g.SearchGridLoaded())
    PromptNotice(p, "CAPGRID.dat does not begin with the ALB chart: no CAP search grid drawn.");
}

void SearchGridLines(Program& p) {
  const MapView& v = p.view;
  const float range = v.ViewRange;
  const uint16_t fine = range <= kDottedRange ? kDottedPattern : 0;
  platform::Surface& s = p.io.screen;
  const int bottom = ToPixel(350 * static_cast<float>(p.core.VertScale));
  auto pattern = [&](float value) {
    const float quarters = value * 4;
    return std::fabs(quarters - std::round(quarters)) < 0.01f ? uint16_t{0xFFFF} : fine;
  };
  LinesOutward(std::round(v.MapCenterLon), 0.125f, [&](float lon) {
    const float x = LonToX(p, lon);
    if (!OnScreenX(x)) return false;
    if (const uint16_t pat = pattern(lon))
      s.Line(ToPixel(x), 0, ToPixel(x), bottom, kSearchLineColour, pat);
    return true;
  });
  LinesOutward(std::round(v.MapCenterLat), 0.125f, [&](float lat) {
    const float y = LatToY(p, lat);
    if (!OnScreenY(p, y)) return false;
    if (const uint16_t pat = pattern(lat))
      s.Line(0, ToPixel(y), 639, ToPixel(y), kSearchLineColour, pat);
    return true;
  });
}

// The chart's quarter-degree cells numbered row by row from the north-west, each number at the
// south-east corner of its cell.
void NumberCells(Program& p, const Chart& c) {
  int number = 0;
  for (int r = 0; r < c.rows; ++r)
    for (int col = 0; col < c.columns; ++col) {
      ++number;
      char text[16];
      std::snprintf(text, sizeof text, "%3d", number);
      const float lat = c.lat - static_cast<float>(r + 1) / 4;
      const float lon = c.lon - static_cast<float>(col + 1) / 4;
      DrawTextAt(p, LonToX(p, lon), LatToY(p, lat), text, 1);
    }
}

}  // namespace

// ---- Maidenhead locators

bool GridSquarePosition(std::string_view text, int s, std::string_view key, std::string& position,
                        int& range, std::string& symbol_comment) {
  const std::string t = Upper(text);
  const char c1 = At(t, s + 2), c2 = At(t, s + 3), d1 = At(t, s + 4), d2 = At(t, s + 5);
  // The square's west and south edges.
  float lon = 180 - 20 * static_cast<float>(c1 - 'A');
  float lat = 10 * static_cast<float>(c2 - 'A') - 90;
  bool valid = IsLocatorLetter(c1, 'R') && IsLocatorLetter(c2, 'R') && IsDigit(d1) && IsDigit(d2);
  if (valid) {
    lon -= 2 * static_cast<float>(d1 - '0');
    lat += static_cast<float>(d2 - '0');
  }
  const float k1 = static_cast<float>(KeyCode(key, 0)), k2 = static_cast<float>(KeyCode(key, 1));
  const float k3 = static_cast<float>(KeyCode(key, 2)), k4 = static_cast<float>(KeyCode(key, 3));
  // The key moves the point inside the square; an offset that would leave it comes round
  // from the other side, so the station stays in the square it sent.
  const bool six = At(t, s + 8) == ']';
  if (!six) {
    lon -= Offset(0.5f + (k3 + k4 - 96) / 32, 2);
    lat += Offset((k2 + k1 - 110) / 96, 1);
    range = 128;
    symbol_comment = "q" + std::string(MidFrom(text, s + 7));
  } else {
    const char e1 = At(t, s + 6), e2 = At(t, s + 7);
    valid = valid && IsLocatorLetter(e1, 'X') && IsLocatorLetter(e2, 'X');
    lon -= (5 * static_cast<float>(e1) - 325) / 60;  // 5 minutes a letter from "A"
    lat += (static_cast<float>(e2) - 65) * 2.5f / 60;
    lon -= Offset(0.02f + (k3 + k4 - 110) / 1200, 5.0f / 60);
    lat += Offset(0.01f + (k2 + k1 - 110) / 2400, 2.5f / 60);
    range = 8;
    symbol_comment = "?" + std::string(MidFrom(text, s + 9));
  }
  if (!(valid && std::fabs(lat) < 90 && std::fabs(lon) < 180)) {
    position.clear();
    symbol_comment = "c";
    return false;
  }
  position = "/" + LatitudeText(lat) + "/" + LongitudeText(lon);
  if (six) {
    position[7] = ' ';  // the last minute digit of each marks the sub-square's precision
    position[17] = ' ';
  } else {
    position.replace(5, 3, ".  ");  // whole minutes only: the point is somewhere in the square
    position.replace(15, 3, ".  ");
  }
  return true;
}

std::string GridSquareMorse(std::string_view text, int start) {
  return std::string(Mid(Upper(text), start + 2, 4));
}

bool parseGdSq(Program& p, std::string_view text, int start, std::string_view key,
               std::string& position, int& range, std::string& symbol_comment) {
  if (!GridSquarePosition(text, start, key, position, range, symbol_comment)) return false;
  if (IsOn(p.core.CwEnabled)) SendMorse(p, GridSquareMorse(text, start));
  return true;
}

std::string LocatorOf(float lat, float lon) {
  const double e = 180 - static_cast<double>(lon);  // degrees east of the date line
  const double n = static_cast<double>(lat) + 90;
  std::string loc(6, ' ');
  loc[0] = static_cast<char>('A' + std::clamp(static_cast<int>(std::floor(e / 20)), 0, 17));
  loc[1] = static_cast<char>('A' + std::clamp(static_cast<int>(std::floor(n / 10)), 0, 17));
  loc[2] = static_cast<char>('0' + std::clamp(static_cast<int>(std::floor(Mod(e, 20) / 2)), 0, 9));
  loc[3] = static_cast<char>('0' + std::clamp(static_cast<int>(std::floor(Mod(n, 10))), 0, 9));
  loc[4] = static_cast<char>('a' + std::clamp(static_cast<int>(std::floor(Mod(e, 2) * 12)), 0, 23));
  loc[5] = static_cast<char>('a' + std::clamp(static_cast<int>(std::floor(Mod(n, 1) * 24)), 0, 23));
  return loc;
}

std::string GridSquareOverlay(Program& p) {
  const MapView& v = p.view;
  platform::Surface& s = p.io.screen;
  const bool fields = v.ViewRange >= kFieldRange;
  const float lon_step = fields ? 20 : 2, lat_step = fields ? 10 : 1;
  const int bottom = ToPixel(350 * static_cast<float>(p.core.VertScale));
  LinesOutward(lon_step * std::floor(v.MapCenterLon / lon_step), lon_step, [&](float lon) {
    const float x = LonToX(p, lon);
    if (!OnScreenX(x) || std::fabs(x) > kFarOff) return false;
    s.Line(ToPixel(x), 0, ToPixel(x), bottom, kGridColour);
    return true;
  });
  LinesOutward(lat_step * std::floor(v.MapCenterLat / lat_step), lat_step, [&](float lat) {
    const float y = LatToY(p, lat);
    if (!OnScreenY(p, y) || std::fabs(y) > kFarOff) return false;
    s.Line(0, ToPixel(y), 639, ToPixel(y), kGridColour);
    return true;
  });
  const std::string locator = LocatorOf(v.CursorLat, v.CursorLon);
  PrintText(p, 4, 1, " Grid-SQ " + locator);
  const int ch = p.core.CharHeight;
  s.Box(0, 3 * ch, kReadoutRight, 4 * ch, kGridSquareBoxColour, false);
  return locator;
}

// ---- The national grid

void NationalGridEastNorth(double lat, double lon, double& easting, double& northing) {
  // The national grid in units of 100 metres.
  constexpr double aF0 = 63750.203125, bF0 = 63537.2265625;
  constexpr double e2 = 0.006670539733, n = 0.0016732203;
  constexpr double E0 = 4000, N0 = -1000;
  constexpr double rad = 3.14159265358979323846 / 180;
  const double phi0 = 49 * rad, lambda0 = -2 * rad;
  const double phi = lat * rad, lambda = -lon * rad;  // east positive

  const double n2 = n * n, n3 = n2 * n;
  const double dphi = phi - phi0, sphi = phi + phi0;
  const double M =
      bF0 * ((1 + n + 1.25 * n2 + 1.25 * n3) * dphi -
             (3 * n + 3 * n2 + 21.0 / 8 * n3) * std::sin(dphi) * std::cos(sphi) +
             (15.0 / 8 * n2 + 15.0 / 8 * n3) * std::sin(2 * dphi) * std::cos(2 * sphi) -
             35.0 / 24 * n3 * std::sin(3 * dphi) * std::cos(3 * sphi));
  const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2;
  const double nu = aF0 / std::sqrt(1 - e2 * s * s);
  const double rho = aF0 * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
  const double eta2 = nu / rho - 1;
  const double I = M + N0;
  const double II = nu / 2 * s * c;
  const double III = nu / 24 * s * c * c * c * (5 - t2 + 9 * eta2);
  const double IIIA = nu / 720 * s * std::pow(c, 5) * (61 - 58 * t2 + t4);
  const double IV = nu * c;
  const double V = nu / 6 * c * c * c * (nu / rho - t2);
  const double VI = nu / 120 * std::pow(c, 5) * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2);
  const double L = lambda - lambda0;
  northing = I + II * L * L + III * std::pow(L, 4) + IIIA * std::pow(L, 6);
  easting = E0 + IV * L + V * L * L * L + VI * std::pow(L, 5);
}

std::string NationalGridText(float lat, float lon) {
  if (!(lat >= 49 && lat <= 60 && lon >= -2 && lon <= 8)) return {};
  double e, n;
  NationalGridEastNorth(lat, lon, e, n);
  const long E = std::lround(e), N = std::lround(n);
  // The 500 km squares from the false origin, then the 100 km squares inside them; each 5 x 5
  // block is listed from its southern row upwards.
  constexpr std::string_view kLetters = "     VWXYZQRSTULMNOPFGHJKABCDE";
  const long first = 5 * (static_cast<long>(std::floor(N / 5000.0)) + 2) +
                     static_cast<long>(std::floor(E / 5000.0)) + 3;
  const long second = 5 * (static_cast<long>(Mod(std::floor(N / 1000.0), 5)) + 1) +
                      static_cast<long>(Mod(std::floor(E / 1000.0), 5)) + 1;
  if (first < 1 || first > 30 || second < 1 || second > 30) return {};
  std::string ref;
  ref += kLetters[static_cast<size_t>(first - 1)];
  ref += kLetters[static_cast<size_t>(second - 1)];
  return ref + " " + Digits3(E) + " " + Digits3(N);
}

void NationalGridRef(Program& p, float lat, float lon) {
  const int ch = p.core.CharHeight;
  platform::Surface& s = p.io.screen;
  const std::string ref = NationalGridText(lat, lon);
  if (ref.empty()) {
    // Only a row this read-out wrote is blanked: row 4 also carries the bearing and range of
    // the range rings and the mode label, which a moving cursor must not wipe.
    if (!p.plot.GridRefShown) return;
    p.plot.GridRefShown = false;
    PrintText(p, 4, 1, std::string(15, ' '));
    // The fourth row's frame goes with its text; the read-out keeps its three rows framed.
    s.Box(0, 3 * ch, kReadoutRight, 4 * ch, p.core.BackColour, false);
    s.Box(0, 0, kReadoutRight, 3 * ch, kReadoutBoxColour, false);
    return;
  }
  PrintText(p, 4, 1, " NGR " + ref);
  p.plot.GridRefShown = true;
  s.Box(0, 3 * ch, kReadoutRight, 4 * ch, kNgrBoxColour, false);
}

// ---- The CAP search grid

void SearchGridOverlay(Program& p) {
  if (!p.grid.SearchGridLoaded()) LoadSearchGrid(p);
  if (!p.grid.SearchGridLoaded()) return;
  const MapView& v = p.view;
  const bool close = v.ViewRange <= kSearchLineRange;
  if (close) SearchGridLines(p);
  platform::Surface& s = p.io.screen;
  int under_cursor = -1;
  for (int i = 0; i < kSearchGridEntries; ++i) {
    const Chart c = ChartOf(p.grid.SearchGrid[static_cast<size_t>(i)]);
    if (c.columns <= 0 || c.rows <= 0) continue;
    const float south = c.lat - static_cast<float>(c.rows) / 4;
    const float east = c.lon - static_cast<float>(c.columns) / 4;
    const float x1 = LonToX(p, c.lon), y1 = LatToY(p, c.lat);
    s.Box(ToPixel(x1), ToPixel(y1), ToPixel(LonToX(p, east)), ToPixel(LatToY(p, south)),
          kChartColour, false);
    if (v.CursorLat < c.lat && v.CursorLat > south && v.CursorLon < c.lon && v.CursorLon > east)
      under_cursor = i;
    if (!close) DrawTextAt(p, x1, y1, c.name, 1);
  }
  if (close && under_cursor >= 0)
    NumberCells(p, ChartOf(p.grid.SearchGrid[static_cast<size_t>(under_cursor)]));
}

}  // namespace vantro
