// The glyphs of the symbol codes, the SSID symbols and the symbol chart.
#include "plot/symbols.h"

#include <cmath>
#include <string>

#include "core/menu.h"
#include "core/program.h"
#include "maps/view.h"
#include "plot/glyph.h"

namespace vantro {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Glyph fills never reach further than this from the symbol's point.
constexpr int kFillReach = 40;
// A glyph is skipped when its point is further than this off the screen.
constexpr int kGlyphReach = 64;

int Round(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

// The largest multiple of `step` not above v.
int FloorTo(int v, int step) {
  return static_cast<int>(std::floor(static_cast<double>(v) / step)) * step;
}

// The parts several glyphs share.
struct Glyph {
  Program& p;
  Pen& pen;
  int x, y, k;

  void Str(std::string_view s) { pen.Draw(s); }
  void Filled() { FillFrom(x, y - 1, k, k); }
  void FillFrom(int fx, int fy, int colour, int border) {
    pen.Fill(fx, fy, colour, border, x - kFillReach, y - kFillReach, x + kFillReach,
             y + kFillReach);
  }
  void Bar(int x1, int y1, int x2, int y2, int colour) { pen.Box(x1, y1, x2, y2, colour, true); }
  void Ring(int cx, int cy, double r, int colour) { pen.Circle(cx, cy, r, colour); }
  void Arc(int cx, int cy, double r, double from, double to, int colour) {
    pen.Circle(cx, cy, r, colour, from, to);
  }
  void FilledRing(int cx, int cy, double r, int colour) {
    pen.Circle(cx, cy, r, colour);
    FillFrom(cx, cy, colour, colour);
  }
  void Wheel(int cx, int cy) { Ring(cx, cy, 1, k); }
  // The overlay strings drawn from the pen's point as it is now.
  void Overlay(int index) { pen.Draw(kOverlayGlyphs[static_cast<size_t>(index)]); }
};

// Overlay symbols: a filled circle ("A".."J") or box ("0".."9") with a black letter or digit,
// drawn twice a pixel apart so it reads bold.
void DrawOverlay(Glyph& g, char code) {
  int index;
  if (code >= 'A' && code <= 'J') {
    g.pen.Circle(g.x, g.y, 5, g.k, {}, {}, 0.75 / g.p.core.VertScale);
    g.FillFrom(g.x, g.y, g.k, g.k);
    index = code - 54;
  } else {
    g.Bar(g.x - 4, g.y - 4, g.x + 5, g.y + 3, g.k);
    index = code - '0';
  }
  g.pen.MoveTo(g.x + 1, g.y);
  g.Overlay(index);
  g.pen.MoveTo(g.x, g.y);
  g.Overlay(index);
}

// The aircraft: the nose points along the course.
void DrawAircraft(Glyph& g, char code, float course) {
  if (!(std::fabs(course) <= 1000)) course = 0;  // no number or far past a turn: upright
  int a = static_cast<int>(-course);             // the integer part, towards zero
  if (a > 0 || a < -360) a = 0;
  g.Str("ta" + std::to_string(a));
  g.Str(code == '\'' ? "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6"
                     : "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
  g.Filled();
  g.Str("ta0");
}

// Cars, vans, trucks, trains and the bike: two wheels, then the body.
void DrawVehicle(Glyph& g, char code) {
  const int x = g.x, y = g.y;
  g.Wheel(x - 4, y + 3);
  g.Wheel(x + 4, y + 3);
  if (code == 'b') {
    g.Str("u6l2r2d2l9h1r2fg3r5e3");  // the frame, from the back wheel
    return;
  }
  g.Bar(x - 7, y, x + 7, y + 2, g.k);  // the strings below start at (x + 7, y + 2)
  switch (code) {
    case '>':
    case 'P':
      g.Str("m-12,-3e2r3d3u3r3f3");
      if (code == 'P') g.Str("c9l12dr12dl12");
      break;
    case 'v':
    case 'a':
      g.Str("m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      if (code == 'a') g.Str("c12bll11dr11");
      break;
    case '=':
      g.Str("m-14,-3u3l2r6d3r6u3r2d3");
      break;
    case 'j':
      g.Str("m-14,-3u3r5f3");
      break;
    case 'k':
    case 'f':
      g.Str("ru4r2f2d2l4u2");
      g.Wheel(x + 10, y + 3);
      if (code == 'f') g.Str("c12bm-4,-4l13dr13dl13");
      break;
    default:
      break;
  }
}

// The bus and the recreational vehicle.
void DrawBus(Glyph& g, char code) {
  const int x = g.x, y = g.y;
  g.Wheel(x - 8, y + 3);
  g.Wheel(x + 8, y + 3);
  g.Bar(x - 11, y - 1, x + 11, y + 2, g.k);
  g.Str("l22u6r4d3u3r4d3u3r4d3u3r4d3u3r3f3");
  if (code == 'R') {
    g.Bar(x - 3, y - 4, x + 7, y - 1, g.k);
    g.Bar(x + 1, y - 3, x + 2, y + 1, 0);  // the door
  }
}

// The cloud: five arcs, each the part of its circle that shows outside the others, closed by
// the two lines along its base.
void DrawCloud(Glyph& g) {
  struct Lobe {
    int dx, dy;
    double r, from, to;
  };
  static constexpr Lobe kLobes[] = {
      {-15, 0, 11, 1.61, 3.48}, {-8, -8, 8, 0.74, 3.20}, {5, -10, 8, 5.42, 2.82},
      {2, -2, 10, 0.22, 0.60},  {20, 0, 10, 6.20, 2.62},
  };
  for (const Lobe& l : kLobes) g.Arc(g.x + l.dx, g.y + l.dy, l.r, l.from, l.to, g.k);
  g.pen.Line(g.x - 26, g.y + 2, g.x + 11, g.y + 2, g.k);
  g.pen.Line(g.x - 8, g.y, g.x + 30, g.y, g.k);
}

// The sun in yellow: "$" the whole disc and all rays, "p" (under its cloud) the lower half.
void DrawSun(Glyph& g, char code) {
  const int x = g.x, y = g.y, c = 14;
  auto ray = [&](int x1, int y1, int x2, int y2) { g.pen.Line(x + x1, y + y1, x + x2, y + y2, c); };
  if (code == '$') {
    g.Ring(x, y, 11, c);
    ray(-16, -12, -11, -7);
    ray(16, -12, 11, -7);
    ray(0, -16, 0, -10);
  }
  g.Arc(x, y, 11, kPi, 2 * kPi, c);
  ray(-22, 0, -14, 0);
  ray(14, 0, 22, 0);
  ray(-16, 12, -11, 7);
  ray(16, 12, 11, 7);
  ray(0, 16, 0, 10);
}

void DrawRain(Glyph& g) {
  for (int i = -24; i <= 24; i += 8) g.pen.Line(g.x + i, g.y + 6, g.x + i + 4, g.y + 10, g.k);
}

void DrawSnow(Glyph& g) {
  for (int i = -20; i <= 16; i += 12) {
    g.pen.PSet(g.x + i, g.y, g.k);
    g.Overlay(kPlusCross);
    g.Overlay(kDiagonalCross);
  }
}

// The lightning bolt of the thunderstorm, outlined in white and filled in the station colour.
void DrawBolt(Glyph& g) {
  g.Str("c15l25u4g12m+10,-21f6m+12,-21m+8,4m-21,25");
  g.FillFrom(g.x + 6, g.y - 5, g.k, 15);
}

// The fire: burning ground, a tree with a glowing crown, flames round it.
void DrawFire(Glyph& g) {
  const int x = g.x, y = g.y;
  g.Bar(x - 12, y - 2, x + 12, y, 12);
  g.Bar(x - 1, y - 16, x + 3, y, 6);
  g.Ring(x + 1, y - 15, 6, 6);
  g.FillFrom(x - 3, y - 15, 6, 6);  // beside the trunk, which splits the crown below its top
  g.FilledRing(x + 1, y - 14, 3, 4);
  struct Flame {
    int dx, dy;
  };
  static constexpr Flame kFlames[] = {{-9, -4}, {10, -4}, {-6, -10}, {8, -10}, {-4, -20}, {6, -20}};
  for (const Flame& f : kFlames) g.Arc(x + f.dx, y + f.dy, 3, 0, kPi, 14);
}

// Glyphs drawn with circles, arcs and bars.
bool DrawShapes(Glyph& g, char code) {
  const int x = g.x, y = g.y, k = g.k;
  switch (code) {
    case '!':  // three vertical bars
      for (int i : {-5, -1, 3}) g.Bar(x + i, y - 3, x + i + 2, y + 3, k);
      return true;
    case 'z':  // three horizontal bars
      for (int i : {-5, -2, 1}) g.Bar(x - 4, y + i, x + 4, y + i + 1, k);
      return true;
    case ',':  // a J
      g.Bar(x - 5, y + 1, x + 3, y + 3, k);
      g.Bar(x, y - 3, x + 3, y + 3, k);
      return true;
    case '+':  // a cross
      g.Bar(x - 2, y - 3, x + 2, y + 3, k);
      g.Bar(x - 5, y - 1, x + 5, y + 1, k);
      return true;
    case 'Q':  // rings growing 1.7 times each, up to 42 pixels
      for (double r = 1; r <= 42; r *= 1.7) g.Ring(x, y, r, k);
      return true;
    case 'w':  // two rows of waves
      for (int i : {-10, 0, 10}) g.Arc(x + i, y, 5, 0, kPi, k);
      for (int i : {-15, -5, 5, 15}) g.Arc(x + i, y + 5, 5, 0, kPi, k);
      return true;
    case '{':  // fog
      for (int i = -20; i <= 40; i += 5)
        for (int j = -15; j <= 5; j += 5) g.pen.PSet(x + i, y + j, k);
      return true;
    case 't': {  // the tornado's funnel, widening upwards
      for (int i = 0; i <= 5; ++i) g.Ring(x + 2 + Round(2.6 * i), y - 2 - 4 * i, 1 + i, k);
      return true;
    }
    case ':':
      DrawFire(g);
      return true;
    case 'S':  // a satellite: body, orbit ring, panels
      g.pen.Circle(x, y, 4, k, {}, {}, 0.5);
      g.pen.Circle(x, y, 12, k, {}, {}, 0.2);
      g.pen.Line(x + 10, y - 6, x - 12, y + 5, k);
      g.pen.Line(x - 10, y - 6, x + 12, y + 5, k);
      return true;
    case '%':  // the DX cluster: three rings
      g.Ring(x, y - 2, 3, k);
      g.Ring(x - 3, y + 2, 3, k);
      g.Ring(x + 3, y + 2, 3, k);
      return true;
    case '@':  // the hurricane: three arms round a filled eye
      g.Arc(x - 5, y, 5, kPi / 2, 3 * kPi / 2, k);
      g.Arc(x + 4, y - 3, 5, 0, kPi, k);
      g.Arc(x + 4, y + 3, 5, kPi, 2 * kPi, k);
      g.Ring(x, y, 3, k);
      g.Filled();
      return true;
    default:
      return false;
  }
}

// Outlines that grow as the view zooms in, drawn only while they stay small, in the text
// foreground colour.
bool DrawScaledOutline(Glyph& g, char code) {
  const float range = g.p.view.ViewRange;
  const int fg = g.p.core.TextColour;
  if (code == 'c') {
    if (range > 256) {
      const double v = 32768 / range;
      g.Ring(Round(g.x + 0.6 * v), Round(g.y - 0.2 * v), v, fg);
    }
    return true;
  }
  if (code == 'q' || code == '?') {
    const bool square = code == 'q';
    if (square ? range > 64 : range > 4) {
      const double v = (square ? 8192 : 512) / range;
      g.pen.Box(Round(g.x - (square ? 2 : 1) * v), Round(g.y - 0.6 * v), Round(g.x + v),
                Round(g.y + 0.55 * v), fg, false);
    }
    return true;
  }
  return false;
}

// Area objects: k is the shape digit plus 10 x the colour; (x2, y2) the second corner.
void DrawArea(Pen& pen, int x, int y, int k, int x2, int y2) {
  const int shape = k % 10;
  const int c = (k - shape) / 10;
  switch (shape) {
    case 0:
    case 5:
      pen.Circle(x, y, std::abs(x2 - x), c);
      if (shape == 5) pen.Paint(x, y, c, c);
      break;
    case 1:
    case 6:
      pen.Line(x2, y2, x, y, c);
      break;
    case 3:
    case 8:
      pen.Line(x2, y2, x, y, c);
      pen.Line(x2, y2, 2 * x2 - x, y, c);
      pen.Line(2 * x2 - x, y, x, y, c);
      if (shape == 8) pen.Paint(x2, y - (y - y2) / 2, c, c);
      break;
    case 4:
    case 9:
      pen.Box(x2, y2, x, y, c, shape == 9);
      break;
    default:
      break;
  }
}

// The glyphs written in the drawing language, with their own fill where they are filled.
bool DrawStringGlyph(Glyph& g, char code) {
  const int x = g.x, y = g.y;
  switch (code) {
    case '-':  // house
      g.Str("br3d4l8u5g2e6f6h2u9d2ng1f1");
      g.Filled();
      return true;
    case 'y':  // house with a yagi
      g.Str("be3d4l8u5g2e6f6h2u7r4l7g1e2bd2bre2bd2bre2");
      g.Filled();
      return true;
    case '#':  // digipeater star
      g.Str("dg3lu3h3r3e3rf3r3g3d3lh4");
      g.Filled();
      return true;
    case '[':
    case ']':
      g.Str("bd4l5u8r10d8l5bu4");
      if (code == ']') g.Overlay(kDiagonalCross);
      if (code == '[') g.Filled();
      return true;
    case '&':
    case '}':
    case 'x':
      g.Str("bd5h5e5f5g5bu5");
      if (code == '}') g.Overlay(kPlusCross);
      if (code == '&') g.Filled();
      return true;
    case ';':  // tent
      g.Str("l5m+5,-10m+5,10lm-4,-9m-4,+9");
      return true;
    case '.':
      g.Overlay(kDiagonalCross);
      return true;
    case 'Z':
      g.Str("bdl2u4r4d4l2");
      g.Filled();
      return true;
    case 'Y':
    case 's':  // boats: the hull, then a sail or a cabin
      g.Str("l6d2r13e2l8");
      g.FillFrom(x, y + 1, g.k, g.k);  // the mast or cabin starts from the fill's point
      g.Str(code == 'Y' ? "r3u11m-8,8r13m-4,-4" : "l4u4r8f3h6");
      return true;
    case 'X':  // helicopter
      g.Ring(x + 5, y - 3, 5, g.k);
      g.Bar(x, y, x + 10, y + 1, g.k);
      g.Str("l10u2m-9,-2l2ng2ne2nh2nf2r2m+9,-2u4l10r22");
      return true;
    case 'O':  // balloon
      g.Ring(x, y - 8, 8, g.k);
      g.Bar(x - 3, y, x + 3, y + 3, g.k);
      g.FillFrom(x, y - 10, g.k, g.k);
      g.pen.Circle(x, y - 8, 7, 0, {}, {}, 2);
      return true;
    case 'i':  // island, only zoomed out
      if (g.p.view.ViewRange > 8) {
        g.pen.Circle(x, y, 15, g.k, {}, {}, 0.3);
        g.Str("r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7");
        g.Str("m+3,-6m-4,1m+5,-2h4m+6,+2d11m-2,+2lh6g7r7u7");
        g.FillFrom(x - 5, y - 2, g.k, g.k);
      }
      return true;
    case 'd':
    case 'K':  // fire station and school
      g.Str("lu6l4d6l3u7m+9,-4m+9,4d7l3u6l4d6l");
      if (code == 'K') g.Str("l16u7r30d7l16r10u16f3dh3");
      return true;
    case 'h':
      g.Str("l15u6r6u9r2d9r6u4r16d4l16r16d6l7u4l4d4l5");
      return true;
    case 'L':  // lighthouse and its beams
      g.Str("bl3m+2,-12u3r2d3l2r2m+2,12c10l9r12lbu14");
      g.Str("c14m+7,+3bu8m-7,3bl10m-7,-3bd8m+7,-3");
      return true;
    case 'N':  // buoy on the waves
      g.Str("l3m+2,-7m+4,+1m-2,7br11");
      g.Str("c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2");
      return true;
    case 'V':
      g.Str("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3");
      return true;
    case 'r':  // antenna mast
      g.Str("m-3,-12m+3,-12rm+3,+12l5r5m-3,+12u24d24r3d3l6u3r3");
      return true;
    case 'm':  // milepost sign round its label, only zoomed in
      if (g.p.view.ViewRange < 64) {
        g.pen.MoveTo(FloorTo(x + 4, 8), FloorTo(y + 7, 14));
        g.Str("l2u16r20d16l19");
      }
      return true;
    case 'n':
      g.Str("bdl3e4f4l4");
      return true;
    case 'M':
      g.Str("bg4u8f5e5d8lu6g4h4d6");
      return true;
    case '\\':  // direction finding
      g.Str("bd4l7e7f7l7");
      g.Filled();
      return true;
    default:
      return false;
  }
}

bool IsVehicle(char code) {
  return std::string_view("=>bvfjakP").find(code) != std::string_view::npos;
}

}  // namespace

void DrawSymbol(Program& p, char code, float course, float speed, float fx, float fy, int k) {
  platform::Surface& s = p.io.screen;
  Pen pen(s);
  const int x = ToPixel(fx), y = ToPixel(fy);
  if (code == 'l') {
    DrawArea(pen, x, y, k, ToPixel(speed), ToPixel(course));
    return;
  }
  const bool scaled = code == 'c' || code == 'q' || code == '?';
  if (!scaled && (x < -kGlyphReach || y < -kGlyphReach || x > s.width() + kGlyphReach ||
                  y > s.height() + kGlyphReach))
    return;

  Glyph g{p, pen, x, y, k};
  if ((code >= 'A' && code <= 'J') || (code >= '0' && code <= '9')) {
    DrawOverlay(g, code);
    return;
  }
  pen.PSet(x, y, k);
  if (DrawScaledOutline(g, code)) return;
  switch (code) {
    case '_':
    case 'W':
      g.Ring(x, y, 6, k);
      g.Filled();
      return;
    case '/':
      g.Ring(x, y, 3, k);
      g.Filled();
      return;
    case 'o':
      g.Ring(x, y, 4, k);
      return;
    case ')':
      g.Arc(x, y, 4, 0, kPi, k);
      return;
    case 'u':
      g.Arc(x, y, 4, kPi, 2 * kPi, k);
      return;
    case '\'':
    case '^':
      DrawAircraft(g, code, course);
      return;
    case 'U':
    case 'R':
      DrawBus(g, code);
      return;
    case '<':
    case 'g':  // storm pennants, one or two, in red
      g.Str("c12bm+5,+10m-10,-22r12g7");
      g.FillFrom(x, y - 9, 12, 12);
      if (code == 'g') {
        // The second pennant meets the pole with a pixel's gap at its tip, so its fill keeps
        // to the pennant's own rectangle instead of running out through it.
        g.Str("c12d5r11g7");
        pen.Fill(x + 3, y - 1, 12, 12, x, y - 4, x + 11, y + 3);
      }
      return;
    case '(':
    case '`':
    case 'T':
      DrawCloud(g);
      if (code == 'T') {
        DrawBolt(g);
        DrawRain(g);
      }
      return;
    case 'p':
      DrawCloud(g);
      DrawSun(g, code);
      return;
    case '$':
      DrawSun(g, code);
      return;
    case '"':
      DrawRain(g);
      return;
    case '*':
      DrawSnow(g);
      return;
    case 'e':
      DrawSnow(g);
      DrawRain(g);
      return;
    default:
      break;
  }
  if (IsVehicle(code)) {
    DrawVehicle(g, code);
    return;
  }
  if (DrawStringGlyph(g, code)) return;
  DrawShapes(g, code);
}

void DrawLaptop(Program& p, float fx, float fy, int k) {
  Pen pen(p.io.screen);
  const int x = ToPixel(fx), y = ToPixel(fy);
  pen.Box(x - 5, y - 7, x + 5, y - 1, k, false);  // the screen
  pen.Box(x - 7, y, x + 7, y + 1, k, true);       // the keyboard
}

char SsidSymbol(const Program& p, std::string_view call) {
  const size_t dash = call.find('-');
  if (dash == std::string_view::npos) return '/';
  const int n = static_cast<int>(ValueOf(call.substr(dash + 1, 2)));
  const std::string& table = p.plot.SsidSymbolTable;
  if (n < 1 || static_cast<size_t>(n) > table.size()) return '/';
  return table[static_cast<size_t>(n - 1)];
}

void SetSsidSymbolTable(Program& p, std::string_view table) {
  p.plot.SsidSymbolTable.assign(table);
}

void SymbolChart(Program& p) {
  platform::Surface& s = p.io.screen;
  if (IsOn(p.core.SecondPage) && s.page_count() > 1) s.SetPages(0, 0);
  s.Cls(p.core.BackColour);
  p.core.DisplayPage = "OTHR";
  PrintText(p, 1, 1, "ASCII ORDER OF ");
  PrintText(p, 2, 1, "APRS  SYMBOLS: ");
  const double vs = p.core.VertScale;
  for (int c = 32; c <= 126; ++c) {
    const int x = (c * 50 - 1500) % 550 + 30;
    const float y = static_cast<float>((3 * c - 60) * vs);
    DrawSymbol(p, static_cast<char>(c), 0, 0, static_cast<float>(x), y, 14);
  }
  s.Box(0, 0, 639, ToPixel(static_cast<float>(334 * vs)), 15, false);
}

}  // namespace vantro
