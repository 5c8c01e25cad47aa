// The small vector-drawing language the symbol glyphs are written in, and the pen it draws
// with.
//
// A glyph string is a run of commands (letters in either case, decimal numbers):
//   u d l r n   move n pixels up, down, left, right, drawing (n defaults to 1)
//   e f g h n   move n pixels diagonally up-right, down-right, down-left, up-left
//   m x,y       move to (x, y); relative when x starts with "+" or "-"
//   b           prefix: the next move does not draw
//   n           prefix: the next move draws and the pen comes back
//   c n         further lines in colour n
//   ta n        every later move turned by n degrees (negative clockwise) until "ta0"
// The pen starts where the last drawing operation left it, in that operation's colour: a
// plotted point, the second corner of a line or box, the centre of a circle, the seed of a
// fill, the end of the previous string.  Steps are pixels both ways, without aspect correction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantro::platform {
class Surface;
}

namespace vantro {

// The overlay strings drawn in black over a filled overlay symbol: digits 0 to 9 (0..9), the
// plus cross (10), the letters A to J (11..20) and the diagonal cross (21).  Each begins at the
// point it is drawn from.
inline constexpr int kPlusCross = 10;
inline constexpr int kDiagonalCross = 21;
extern const std::array<std::string_view, 22> kOverlayGlyphs;

// Draws on a surface through the graphics operations a glyph needs and keeps the pen: the
// point and colour of the last operation, which the next string starts from.
class Pen {
 public:
  explicit Pen(platform::Surface& surface) : s_(surface) {}

  void PSet(int x, int y, int colour);
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, bool filled);
  void Circle(int cx, int cy, double radius, int colour, std::optional<double> start = {},
              std::optional<double> end = {}, std::optional<double> aspect = {});
  // A flood fill that keeps to the rectangle (left, top)-(right, bottom): a glyph never paints
  // beyond its own size, whatever lies on the map around it.
  void Fill(int x, int y, int fill, int border, int left, int top, int right, int bottom);
  // The surface's own flood fill, unbounded (area objects and range circles may be any size).
  void Paint(int x, int y, int fill, int border);

  // Puts the pen at (x, y) without drawing.
  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void SetColour(int colour) { colour_ = colour; }

  // Runs a glyph string from the pen.
  void Draw(std::string_view commands);

  int x() const;
  int y() const;
  int colour() const { return colour_; }
  double turn() const { return turn_; }

 private:
  void Move(double dx, double dy, bool relative_turned);

  platform::Surface& s_;
  double x_ = 0, y_ = 0;  // kept unrounded inside a string so turned moves do not drift
  int colour_ = 15;
  double turn_ = 0;  // "ta", degrees, counter-clockwise as seen
  bool blind_ = false, come_back_ = false;
};

}  // namespace vantro
