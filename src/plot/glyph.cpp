// The glyph language and the pen.
#include "plot/glyph.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/surface.h"

namespace vantro {

// Interprets short drawing strings and turns them into line segments on a surface. Draw takes one
// command at a time, ReadNumber consumes the digits after it, and Move does the turning, drawing
// and stepping. The shape operations hand their work to the surface and then leave the pen at the
// point and in the colour the next string starts from. Fill is different: it runs its own span
// fill, pixel by pixel, so that it can stop at a rectangle.
const std::array<std::string_view, 22> kOverlayGlyphs = {
    "c0bm-3,-2er3fd3gl3hu2",         // 0
    "c0u3ged5rl2",                   // 1
    "c0bm-3,-2er3fgm-4,2dr5",        // 2
    "c0bm-3,-2er3fglrfdgl3h",        // 3
    "c0bm+1,-3g5r6bm-1,-2d3",        // 4
    "c0bm+2,-3l5d2r4fdgl3h",         // 5
    "c0bm+2,-2hl3gd3fr3eu1hl3",      // 6
    "c0bm-2,-2ur5g4d",               // 7
    "c0bul2her3fgl3gdfr3euh",        // 8
    "c0bm-3,1fr3eu3hl3gfr4",         // 9
    "nl4nr4nu4nd4",                  // plus cross
    "c0bm-3,+2u3e2f2d3bm-4,-2c0r3",  // A
    "c0bm-3,+2u5r3fgl3r3fdgl3",      // B
    "c0bm+1,-2hl2gd3fr2e",           // C
    "c0bm-3,+1u4r3fd3gl3",           // D
    "c0bm+1,-3l4d5r4bm-1,-3l2",      // E
    "c0bm+1,-3l4d5u2r3",             // F
    "c0bm+1,-2hl2gd3fr2eul",         // G
    "c0bm+1,-3d5u3l4u2d5",           // H
    "c0bm-1,0u3rl2rd5rl2r",          // I
    "c0bm+1,-3l2r2ld5l3hu",          // J
    "ne4nf4ng4nh4",                  // diagonal cross
};

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int Round(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

// A number in a glyph string at `i`: optional sign, digits.  `had_sign` tells whether a sign
// was written (it makes an "m" move relative).
struct Number {
  double value = 0;
  bool present = false;
  bool had_sign = false;
};

// Advances `i` past whatever it reads. Without digits the value is 0 and `present` stays false, so
// the caller can choose its own default. The sign is kept apart from the value because "+0" and
// "0" mean different things to "m".
Number ReadNumber(std::string_view s, size_t& i) {
  Number n;
  double sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    n.had_sign = true;
    if (s[i] == '-') sign = -1;
    ++i;
  }
  double v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    n.present = true;
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  n.value = sign * v;
  return n;
}

}  // namespace

int Pen::x() const {
  return Round(x_);
}
int Pen::y() const {
  return Round(y_);
}

void Pen::PSet(int x, int y, int colour) {
  s_.PSet(x, y, colour);
  MoveTo(x, y);
  colour_ = colour;
}

void Pen::Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  s_.Line(x1, y1, x2, y2, colour, pattern);
  MoveTo(x2, y2);
  colour_ = colour;
}

void Pen::Box(int x1, int y1, int x2, int y2, int colour, bool filled) {
  s_.Box(x1, y1, x2, y2, colour, filled);
  MoveTo(x2, y2);
  colour_ = colour;
}

void Pen::Circle(int cx, int cy, double radius, int colour, std::optional<double> start,
                 std::optional<double> end, std::optional<double> aspect) {
  s_.Circle(cx, cy, Round(radius), colour, start, end, aspect);
  MoveTo(cx, cy);
  colour_ = colour;
}

void Pen::Paint(int x, int y, int fill, int border) {
  s_.Paint(x, y, fill, border);
  MoveTo(x, y);
  colour_ = fill;
}

void Pen::Fill(int x, int y, int fill, int border, int left_edge, int top_edge, int right_edge,
               int bottom_edge) {
  MoveTo(x, y);
  colour_ = fill;
  // The two-colour screen keeps only "ink" and "no ink", so the border is compared as that.
  const bool mono = s_.mode() == platform::GraphicsMode::Mono200;
  const int edge = mono ? (border != 0) : (border & 15);
  const int x0 = left_edge, y0 = top_edge;
  const int width = right_edge - left_edge + 1, height = bottom_edge - top_edge + 1;
  if (width <= 0 || height <= 0) return;
  auto open = [&](int px, int py, const std::vector<char>& done) {
    if (px < x0 || py < y0 || px >= x0 + width || py >= y0 + height) return false;
    // A row the drawing is kept off counts as a border: the outline is missing there, and the
    // fill would run out through the gap.
    if (!s_.RowDrawable(py)) return false;
    const int here = s_.Point(px, py);
    return here >= 0 && here != edge && !done[static_cast<size_t>((py - y0) * width + (px - x0))];
  };
  // One buffer for every fill: a crowded map fills thousands of glyphs in a redraw.
  static thread_local std::vector<char> done;
  done.assign(static_cast<size_t>(width) * height, 0);
  if (!open(x, y, done)) return;
  // Span fill: each seed fills its run on one row and pushes the runs it touches above and
  // below.
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!open(seed.x, seed.y, done)) continue;
    int left = seed.x, right = seed.x;
    while (open(left - 1, seed.y, done)) --left;
    while (open(right + 1, seed.y, done)) ++right;
    for (int px = left; px <= right; ++px) {
      s_.PSet(px, seed.y, fill);
      done[static_cast<size_t>((seed.y - y0) * width + (px - x0))] = 1;
    }
    for (int ny : {seed.y - 1, seed.y + 1}) {
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny, done);
        if (o && !in_run) stack.push_back({px, ny});
        in_run = o;
      }
    }
  }
}

void Pen::Move(double dx, double dy, bool turned) {
  if (turned && turn_ != 0) {
    const double a = turn_ * kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    // Counter-clockwise as seen, with y growing down the screen.
    const double tx = dx * c + dy * s;
    // With a turn of 90, a step right (1, 0) becomes (0, -1), which is up on the screen.
    const double ty = -dx * s + dy * c;
    dx = tx;
    dy = ty;
  }
  const double nx = x_ + dx, ny = y_ + dy;
  if (!blind_) s_.Line(Round(x_), Round(y_), Round(nx), Round(ny), colour_);
  // With the "n" prefix the pen keeps its place, which is how "nl4nr4nu4nd4" draws four arms from
  // one centre.
  if (!come_back_) {
    x_ = nx;
    y_ = ny;
  }
  blind_ = come_back_ = false;
}

void Pen::Draw(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
    switch (c) {
      case 'B':
        blind_ = true;
        break;
      case 'N':
        come_back_ = true;
        break;
      case 'U':
      case 'D':
      case 'L':
      case 'R':
      case 'E':
      case 'F':
      case 'G':
      case 'H': {
        const Number n = ReadNumber(s, i);
        // A bare letter moves 1, but a written 0 stays 0.
        const double k = n.present ? n.value : 1;
        int dx = 0, dy = 0;
        if (c == 'U' || c == 'E' || c == 'H') dy = -1;
        if (c == 'D' || c == 'F' || c == 'G') dy = 1;
        if (c == 'R' || c == 'E' || c == 'F') dx = 1;
        if (c == 'L' || c == 'G' || c == 'H') dx = -1;
        Move(dx * k, dy * k, true);
        break;
      }
      case 'M': {
        const Number mx = ReadNumber(s, i);
        if (i < s.size() && s[i] == ',') ++i;
        const Number my = ReadNumber(s, i);
        // The sign on x alone decides: "m+3,2" is relative and turned, "m3,+2" is absolute. An
        // absolute target is passed on as a difference from the pen and is not turned.
        if (mx.had_sign) {
          Move(mx.value, my.value, true);
        } else {
          Move(mx.value - x_, my.value - y_, false);
        }
        break;
      }
      case 'C': {
        const Number n = ReadNumber(s, i);
        colour_ = static_cast<int>(n.value);
        break;
      }
      case 'T': {
        if (i < s.size() && std::toupper(static_cast<unsigned char>(s[i])) == 'A') ++i;
        // The turn outlives the string, unlike the prefixes, so it also applies to later strings
        // until another "ta" changes it.
        turn_ = ReadNumber(s, i).value;
        break;
      }
      default:
        break;  // blanks, separators and anything unknown
    }
  }
  // A prefix left dangling at the end of a string does not carry into the next one.
  blind_ = come_back_ = false;
}

}  // namespace vantro
