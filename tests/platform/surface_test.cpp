// The graphics surface, its text layer and PNG files, checked by the pixels and characters a
// person would see.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/fonts.h"

namespace vantro::platform {
namespace {

constexpr double kPi = std::numbers::pi;

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(VANTRO_TEST_OUTPUT);
  return std::string(VANTRO_TEST_OUTPUT) + "/" + name;
}

// True when the 8-pixel-wide glyph `rows` (height h) is drawn at (x, y) in fg on bg.
::testing::AssertionResult GlyphAt(const Surface& s, int x, int y, const uint8_t* rows, int h,
                                   int fg, int bg) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < 8; ++c) {
      const int want = (rows[r] & (0x80 >> c)) ? fg : bg;
      if (s.Point(x + c, y + r) != want)
        return ::testing::AssertionFailure() << "pixel (" << x + c << "," << y + r << ") is "
                                             << s.Point(x + c, y + r) << ", want " << want;
    }
  return ::testing::AssertionSuccess();
}

// A text cell of the current text mode.
::testing::AssertionResult CellShows(const Surface& s, int row, int col, char ch, int fg, int bg) {
  const auto code = static_cast<unsigned char>(ch);
  const uint8_t* rows = s.char_height() == 14 ? kFont8x14[code] : kFont8x8[code];
  return GlyphAt(s, (col - 1) * 8, (row - 1) * s.char_height(), rows, s.char_height(), fg, bg);
}

int CountPixels(const Surface& s, int colour) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.Point(x, y) == colour;
  return n;
}

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The fonts are the PC console's: letters have shape, and the code page 437 line and block
// pieces sit where the program expects them.
TEST(Fonts, CodePage437GlyphsComeFromTheConsoleFont) {
  auto lit = [](const uint8_t* rows, int h) {
    int n = 0;
    for (int r = 0; r < h; ++r) n += __builtin_popcount(rows[r]);
    return n;
  };
  EXPECT_EQ(lit(kFont8x14[uint8_t{' '}], 14), 0);
  EXPECT_EQ(lit(kFont8x14[0], 14), 0);
  EXPECT_GT(lit(kFont8x14[uint8_t{'A'}], 14), 15);
  EXPECT_GT(lit(kFont8x8[uint8_t{'A'}], 8), 10);
  EXPECT_NE(std::vector<uint8_t>(kFont8x14[uint8_t{'A'}], kFont8x14[uint8_t{'A'}] + 14),
            std::vector<uint8_t>(kFont8x14[uint8_t{'B'}], kFont8x14[uint8_t{'B'}] + 14));
  for (int r = 0; r < 14; ++r) EXPECT_EQ(kFont8x14[0xDB][r], 0xFF) << "full block row " << r;
  for (int r = 0; r < 8; ++r) EXPECT_EQ(kFont8x8[0xDB][r], 0xFF) << "full block row " << r;
  // Horizontal line piece: one full row, vertical piece: the same column in every row.
  int full_rows = 0;
  for (int r = 0; r < 14; ++r) full_rows += kFont8x14[0xC4][r] == 0xFF;
  EXPECT_GE(full_rows, 1);
  for (int r = 1; r < 14; ++r) EXPECT_EQ(kFont8x14[0xB3][r], kFont8x14[0xB3][0]);
  EXPECT_NE(kFont8x14[0xB3][0], 0);
}

// Call signs hold zeros beside the letter O (N0CALL, W0OO): the zero is slashed, so it shows
// a stroke across the inside of the glyph on several rows where the O has none.
TEST(Surface, ZeroAndLetterODifferInBothFonts) {
  // Rows that show both sides of the outline (columns 0-1 and 5-6) and something between.
  auto inner_rows = [](const uint8_t* rows, int h) {
    int n = 0;
    for (int r = 0; r < h; ++r)
      n += (rows[r] & 0xC0) == 0xC0 && (rows[r] & 0x06) == 0x06 && (rows[r] & 0x38) != 0;
    return n;
  };
  EXPECT_GE(inner_rows(kFont8x14[uint8_t{'0'}], 14), 4);
  EXPECT_EQ(inner_rows(kFont8x14[uint8_t{'O'}], 14), 0);
  EXPECT_GE(inner_rows(kFont8x8[uint8_t{'0'}], 8), 3);
  EXPECT_EQ(inner_rows(kFont8x8[uint8_t{'O'}], 8), 0);
}

// Every primitive on one screen, saved as surface_primitives.png to look at, then checked pixel
// by pixel.
TEST(Surface, DrawsEveryPrimitive) {
  Surface s;
  ASSERT_TRUE(s.SetGraphicsMode(GraphicsMode::Ega350));

  // Text in 8 x 8 cells needs the 43-row mode, which clears the screen, so it is drawn first,
  // captured, and exclusive-or'ed back onto the cleared 25-row screen.
  ASSERT_TRUE(s.SetTextRows(43));
  EXPECT_EQ(s.char_height(), 8);
  s.Colour(11, 0);
  s.PrintAt(30, 1, "8x8 cells, 43 rows: The quick brown fox jumps over the lazy dog 0123456789");
  s.Colour(15, 4);
  s.PrintAt(31, 1,
            "\xDA\xC4\xC4\xBF \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE \x18\x19\x1A\x1B");
  EXPECT_EQ(s.TextRow(30), Padded("8x8 cells, 43 rows: The quick brown fox jumps over the lazy dog "
                                  "0123456789"));
  const Image small_text = s.Get(0, 29 * 8, 639, 31 * 8 - 1);
  ASSERT_TRUE(s.SetTextRows(25));
  EXPECT_EQ(s.char_height(), 14);
  EXPECT_EQ(CountPixels(s, 0), 640 * 350) << "switching text rows clears the screen";
  s.PutXor(0, 232, small_text);

  // Text in 8 x 14 cells: colours, wrapping past column 80, scrolling past the last row.
  s.Colour(14, 1);
  s.PrintAt(21, 1, "Colour 14 on 1");
  s.Colour(15, 0);
  s.PrintAt(22, 75, "WRAP-AROUND");
  EXPECT_EQ(s.cursor_row(), 23);
  s.PrintAt(25, 1, "bottom row\nscrolled up");
  EXPECT_EQ(s.TextRow(20), Padded("Colour 14 on 1")) << "scrolled up from row 21";
  EXPECT_EQ(s.TextRow(21), Padded(std::string(74, ' ') + "WRAP-A"));
  EXPECT_EQ(s.TextRow(22), Padded("ROUND"));
  EXPECT_EQ(s.TextRow(24), Padded("bottom row"));
  EXPECT_EQ(s.TextRow(25), Padded("scrolled up"));
  EXPECT_TRUE(CellShows(s, 20, 1, 'C', 14, 1));
  EXPECT_TRUE(CellShows(s, 24, 1, 'b', 15, 0));
  EXPECT_TRUE(CellShows(s, 25, 11, 'p', 15, 0));
  // The 8 x 8 text was scrolled up by one 14-pixel row too.
  EXPECT_TRUE(GlyphAt(s, 8, 232 - 14, kFont8x8[uint8_t{'x'}], 8, 11, 0));
  EXPECT_TRUE(GlyphAt(s, 0, 240 - 14, kFont8x8[0xDA], 8, 15, 4));

  // Lines: solid, and dashed with the pattern running along the line from its first pixel.
  s.Line(10, 20, 200, 100, 15);
  s.Line(10, 110, 200, 110, 14, 0xF0F0);
  s.Line(220, 20, 220, 120, 10, 0xAAAA);
  s.Line(330, 120, 230, 20, 12, 0xFF00);
  // Boxes: outlined, filled, outlined with a pattern.
  s.Box(350, 20, 450, 80, 11, false);
  s.Box(560, 80, 460, 20, 4, true);
  s.Box(570, 20, 630, 80, 13, false, 0xCCCC);
  // Circles: round at the default aspect, a quarter arc, a wedge from negative angles, an arc
  // wrapping past 2 pi, and two aspects.
  s.Circle(60, 170, 40, 15);
  s.Circle(160, 170, 40, 14, 0.0, kPi / 2);
  s.Circle(260, 170, 40, 12, -kPi / 6, -5 * kPi / 6);
  s.Circle(360, 170, 40, 10, 3 * kPi / 2, kPi / 2);
  s.Circle(460, 170, 40, 11, {}, {}, 2.0);
  s.Circle(570, 170, 50, 9, {}, {}, 0.3);
  // Fills inside the round circle and the wedge.
  s.Paint(60, 170, 1, 15);
  s.Paint(260, 155, 4, 12);
  // The start-up cursor image, put once by exclusive-or on a grey box and twice on another.
  s.Circle(404, 110, 4, 14);
  const Image cursor = s.Get(400, 107, 408, 113);
  s.Box(420, 100, 444, 118, 7, true);
  s.Box(460, 100, 484, 118, 7, true);
  s.PutXor(424, 107, cursor);
  s.PutXor(464, 107, cursor);
  s.PutXor(464, 107, cursor);
  s.Colour(15, 0);
  s.PrintAt(1, 1, "VANTRO surface: lines, boxes, circles, arcs, fill, XOR, text");

  ASSERT_TRUE(WritePng(s.Render(), OutputPath("surface_primitives.png"), true));
  ASSERT_TRUE(WritePng(s.Render(), OutputPath("surface_primitives_1to1.png")));

  // Solid line end points and a point on it.
  EXPECT_EQ(s.Point(10, 20), 15);
  EXPECT_EQ(s.Point(200, 100), 15);
  EXPECT_EQ(s.Point(105, 60), 15);
  // Dash phase: 0xF0F0 is four on, four off from x = 10.
  for (int x = 10; x < 30; ++x) EXPECT_EQ(s.Point(x, 110), (x - 10) % 8 < 4 ? 14 : 0) << x;
  for (int y = 20; y < 36; ++y) EXPECT_EQ(s.Point(220, y), (y - 20) % 2 == 0 ? 10 : 0) << y;
  // Drawn from (330,120) backwards: the first eight pixels from that end are on.
  EXPECT_EQ(s.Point(330, 120), 12);
  EXPECT_EQ(s.Point(323, 113), 12);
  EXPECT_EQ(s.Point(322, 112), 0);
  EXPECT_EQ(s.Point(315, 105), 0);
  EXPECT_EQ(s.Point(314, 104), 12);
  // Boxes.
  EXPECT_EQ(s.Point(350, 20), 11);
  EXPECT_EQ(s.Point(450, 80), 11);
  EXPECT_EQ(s.Point(400, 80), 11);
  EXPECT_EQ(s.Point(350, 50), 11);
  EXPECT_EQ(s.Point(400, 50), 0);
  EXPECT_EQ(s.Point(460, 20), 4);
  EXPECT_EQ(s.Point(510, 50), 4);
  EXPECT_EQ(s.Point(561, 50), 0);
  EXPECT_EQ(s.Point(570, 20), 13);
  EXPECT_EQ(s.Point(571, 20), 13);
  EXPECT_EQ(s.Point(572, 20), 0);
  EXPECT_EQ(s.Point(574, 20), 13);
  // Default aspect on 640 x 350 is 0.729: x radius 40, y radius 29; filled inside the outline.
  EXPECT_EQ(s.Point(100, 170), 15);
  EXPECT_EQ(s.Point(20, 170), 15);
  EXPECT_EQ(s.Point(60, 141), 15);
  EXPECT_EQ(s.Point(60, 199), 15);
  EXPECT_EQ(s.Point(60, 140), 0);
  EXPECT_EQ(s.Point(60, 170), 1);
  EXPECT_EQ(s.Point(95, 170), 1);
  EXPECT_EQ(s.Point(101, 170), 0);
  // Quarter arc 0 .. pi/2: east and north only.
  EXPECT_EQ(s.Point(200, 170), 14);
  EXPECT_EQ(s.Point(160, 141), 14);
  EXPECT_EQ(s.Point(120, 170), 0);
  EXPECT_EQ(s.Point(160, 199), 0);
  EXPECT_EQ(s.Point(188, 149), 14) << "45 degrees";
  // The wedge from 30 to 150 degrees with both radius lines, filled with colour 4.
  EXPECT_EQ(s.Point(260, 170), 12);
  EXPECT_EQ(s.Point(260, 141), 12);
  EXPECT_EQ(s.Point(260, 199), 0);
  EXPECT_EQ(s.Point(295, 155), 12) << "the 30 degree radius line's far end";
  EXPECT_EQ(s.Point(260, 155), 4);
  EXPECT_EQ(s.Point(260, 180), 0) << "the fill stays inside the wedge";
  EXPECT_EQ(s.Point(290, 170), 0);
  // The arc from 270 degrees round through 0 to 90: the east half.
  EXPECT_EQ(s.Point(400, 170), 10);
  EXPECT_EQ(s.Point(360, 141), 10);
  EXPECT_EQ(s.Point(360, 199), 10);
  EXPECT_EQ(s.Point(320, 170), 0);
  // Aspect 2: the radius is the y radius, x radius 20.  Aspect 0.3: x radius 50, y radius 15.
  EXPECT_EQ(s.Point(460, 130), 11);
  EXPECT_EQ(s.Point(460, 210), 11);
  EXPECT_EQ(s.Point(480, 170), 11);
  EXPECT_EQ(s.Point(440, 170), 11);
  EXPECT_EQ(s.Point(500, 170), 0);
  EXPECT_EQ(s.Point(620, 170), 9);
  EXPECT_EQ(s.Point(570, 155), 9);
  EXPECT_EQ(s.Point(570, 185), 9);
  // The cursor image: 9 x 7, the circle's east and west points on its middle row.
  ASSERT_EQ(cursor.width, 9);
  ASSERT_EQ(cursor.height, 7);
  EXPECT_EQ(cursor.pixels[3 * 9 + 0], 14);
  EXPECT_EQ(cursor.pixels[3 * 9 + 8], 14);
  EXPECT_EQ(cursor.pixels[3 * 9 + 4], 0);
  EXPECT_EQ(s.Point(432, 110), 14 ^ 7);
  EXPECT_EQ(s.Point(428, 110), 7);
  for (int y = 100; y <= 118; ++y)
    for (int x = 460; x <= 484; ++x)
      ASSERT_EQ(s.Point(x, y), 7) << "twice restores " << x << "," << y;
  // Title text.
  EXPECT_EQ(s.TextRow(1), Padded("VANTRO surface: lines, boxes, circles, arcs, fill, XOR, text"));
  EXPECT_TRUE(CellShows(s, 1, 1, 'V', 15, 0));
}

// A line cut at the page edges shows exactly the pixels the whole line would have there: the
// same line moved by an offset draws the same pixels moved by that offset.
TEST(Surface, ClippedLinesKeepTheirPixelsAndDashes) {
  struct Case {
    int x1, y1, x2, y2, dx, dy;
    uint16_t pattern;
  };
  const Case cases[] = {
      {100, 50, 500, 300, -300, 0, 0xFFFF}, {100, 50, 500, 300, 0, -200, 0xF0F0},
      {500, 10, 20, 340, 400, 100, 0xFFFF}, {20, 340, 500, 10, -350, -150, 0xE4E4},
      {300, 10, 320, 340, 0, 250, 0xFFFF},  {320, 10, 300, 340, -310, 0, 0xAAAA},
      {10, 200, 630, 201, -500, 0, 0xFFFF}, {10, 175, 630, 175, 400, 0, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2
                                      << " moved " << c.dx << "," << c.dy);
    Surface whole, moved;
    whole.Line(c.x1, c.y1, c.x2, c.y2, 7, c.pattern);
    moved.Line(c.x1 + c.dx, c.y1 + c.dy, c.x2 + c.dx, c.y2 + c.dy, 7, c.pattern);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        const int sx = x - c.dx, sy = y - c.dy;
        if (sx < 0 || sy < 0 || sx >= 640 || sy >= 350) {
          continue;
        }
        ASSERT_EQ(moved.Point(x, y), whole.Point(sx, sy)) << "at " << x << "," << y;
      }
  }
  // One dash pixel every 16 along a line from x = -3: on at 13, 29, ...
  Surface s;
  s.Line(-3, 10, 700, 10, 9, 0x8000);
  EXPECT_EQ(s.Point(12, 10), 0);
  EXPECT_EQ(s.Point(13, 10), 9);
  EXPECT_EQ(s.Point(14, 10), 0);
  EXPECT_EQ(s.Point(29, 10), 9);
  EXPECT_EQ(CountPixels(s, 9), 40);
  // A diagonal through the page from far outside meets the corner pixels exactly.
  Surface d;
  d.Line(-100000, -100000, 100000, 100000, 5);
  EXPECT_EQ(d.Point(0, 0), 5);
  EXPECT_EQ(d.Point(349, 349), 5);
  EXPECT_EQ(CountPixels(d, 5), 350);
}

// Drawing entirely off the page writes nothing and never faults, however far off it is.
TEST(Surface, DrawingFarOutsideWritesNothing) {
  Surface s;
  const uint64_t before = s.generation();
  s.PSet(-1, 0, 15);
  s.PSet(640, 349, 15);
  s.PSet(INT_MIN, INT_MAX, 15);
  s.Line(INT_MIN, INT_MIN, INT_MAX, INT_MIN, 15);
  s.Line(INT_MIN, 351, INT_MAX, INT_MAX, 15, 0x0F0F);
  s.Line(-5, -5, -5, 1000, 15);
  s.Line(INT_MAX, INT_MIN, INT_MAX - 1, INT_MAX, 15);
  s.Line(700, -50, 660, 400, 15);
  s.Box(INT_MIN, INT_MIN, -1, INT_MAX, 15, true);
  s.Box(640, -10, INT_MAX, 1000, 15, false);
  s.Circle(-2000, 100, 1000, 15);
  s.Circle(320, INT_MIN / 2, 1000000, 15);
  s.Circle(INT_MAX, INT_MAX, INT_MAX, 15, -1.0, -2.0);
  s.Paint(-1, -1, 15, 15);
  s.Paint(640, 0, 15, 15);
  Image block{3, 3, std::vector<uint8_t>(9, 15)};
  s.PutXor(-3, 0, block);
  s.PutXor(INT_MAX, INT_MAX, block);
  s.PutXor(INT_MIN, 10, block);
  s.PutXor(0, 0, Image{4, 4, {}});  // pixels missing: ignored
  EXPECT_EQ(CountPixels(s, 0), 640 * 350);
  EXPECT_GT(s.generation(), before);

  const Image outside = s.Get(INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5);
  EXPECT_EQ(outside.width, 6);
  EXPECT_EQ(outside.pixels, std::vector<uint8_t>(36, 0));
  const Image huge = s.Get(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(huge.width, 640);
  EXPECT_EQ(huge.height, 350);
  EXPECT_EQ(s.Point(-1, 0), -1);
  EXPECT_EQ(s.Point(0, 350), -1);

  // Partly on the page: only the part on it is drawn.
  s.Circle(0, 0, 10, 3, {}, {}, 1.0);
  EXPECT_EQ(s.Point(10, 0), 3);
  EXPECT_EQ(s.Point(0, 10), 3);
  s.PutXor(638, 348, block);
  EXPECT_EQ(s.Point(639, 349), 15);
  EXPECT_EQ(CountPixels(s, 15), 4);
}

// A fill of the whole page, and a fill through a long winding passage, both finish (no deep
// recursion) and stop exactly at the border colour.
TEST(Surface, PaintFillsLargeAndWindingRegions) {
  Surface s;
  s.Paint(320, 175, 2, 15);
  EXPECT_EQ(CountPixels(s, 2), 640 * 350);

  // A serpentine: walls every 4 pixels, each open at alternating ends.
  Surface m;
  for (int x = 3; x < 640; x += 4) {
    const bool open_top = (x / 4) % 2 == 0;
    m.Line(x, open_top ? 3 : 0, x, open_top ? 349 : 346, 15);
  }
  m.Paint(0, 0, 6, 15);
  const int walls = CountPixels(m, 15);
  EXPECT_EQ(CountPixels(m, 6) + walls, 640 * 350) << "every passage is reached";
  EXPECT_EQ(m.Point(638, 200), 6);

  // Pixels that already have the fill colour do not stop the fill; the border does.
  Surface f;
  f.Box(100, 100, 200, 200, 14, false);
  f.Line(101, 150, 199, 150, 5);
  f.Paint(150, 120, 5, 14);
  EXPECT_EQ(f.Point(150, 180), 5);
  EXPECT_EQ(f.Point(99, 150), 0);
  EXPECT_EQ(f.Point(100, 150), 14);
  // Starting on the border colour fills nothing.
  const uint64_t g = f.generation();
  f.Paint(100, 100, 3, 14);
  EXPECT_EQ(CountPixels(f, 3), 0);
  EXPECT_EQ(f.generation(), g);
}

// Mode probes fail without changing anything when the display lacks the mode.
TEST(Surface, ModeProbesFollowTheDisplay) {
  struct Case {
    const char* name;
    DisplayCaps caps;
    GraphicsMode mode;
    bool mode_ok;
    int width, height, pages, char_height;
    bool rows43_ok, page1_ok;
  };
  const DisplayCaps full{};
  const DisplayCaps one_page{true, true, false, true};
  const DisplayCaps no43{true, false, true, true};
  const DisplayCaps cga{false, false, false, true};
  const DisplayCaps mono{false, false, false, false};
  const Case cases[] = {
      {"ega", full, GraphicsMode::Ega350, true, 640, 350, 2, 14, true, true},
      {"ega one page", one_page, GraphicsMode::Ega350, true, 640, 350, 1, 14, true, false},
      {"ega no 43", no43, GraphicsMode::Ega350, true, 640, 350, 2, 14, false, true},
      {"ega colour200", full, GraphicsMode::Colour200, true, 640, 200, 1, 8, false, false},
      {"ega mono", full, GraphicsMode::Mono200, true, 640, 200, 1, 8, false, false},
      {"cga asks ega", cga, GraphicsMode::Ega350, false, 640, 200, 1, 8, false, false},
      {"cga colour200", cga, GraphicsMode::Colour200, true, 640, 200, 1, 8, false, false},
      {"mono asks colour", mono, GraphicsMode::Colour200, false, 640, 200, 1, 8, false, false},
      {"mono", mono, GraphicsMode::Mono200, true, 640, 200, 1, 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(c.caps);
    const GraphicsMode before = s.mode();
    s.PSet(5, 5, 9);
    EXPECT_EQ(s.SetGraphicsMode(c.mode), c.mode_ok);
    EXPECT_EQ(s.mode(), c.mode_ok ? c.mode : before);
    if (!c.mode_ok) {
      EXPECT_NE(s.Point(5, 5), 0) << "a failed probe leaves the screen alone";
    }
    EXPECT_EQ(s.width(), c.width);
    EXPECT_EQ(s.height(), c.height);
    EXPECT_EQ(s.page_count(), c.pages);
    EXPECT_EQ(s.char_height(), c.char_height);
    EXPECT_EQ(s.text_rows(), 25);
    EXPECT_EQ(s.SetPages(1, 1), c.page1_ok);
    EXPECT_EQ(s.active_page(), c.page1_ok ? 1 : 0);
    EXPECT_FALSE(s.SetPages(2, 0));
    EXPECT_FALSE(s.SetPages(0, -1));
    EXPECT_TRUE(s.SetPages(0, 0));
    EXPECT_EQ(s.SetTextRows(43), c.rows43_ok);
    EXPECT_EQ(s.text_rows(), c.rows43_ok ? 43 : 25);
    EXPECT_EQ(s.char_height(), c.rows43_ok ? 8 : c.char_height);
    EXPECT_FALSE(s.SetTextRows(30));
    EXPECT_TRUE(s.SetTextRows(25));
    EXPECT_EQ(s.char_height(), c.char_height);
    EXPECT_EQ(s.TextDump().size(), 25u * 81);
  }
}

// The two-colour screen draws any non-zero colour as white.
TEST(Surface, MonoScreenHasTwoColours) {
  Surface s(DisplayCaps{false, false, false, false});
  ASSERT_EQ(s.mode(), GraphicsMode::Mono200);
  s.Box(0, 0, 9, 9, 14, true);
  s.PSet(20, 0, 0);
  s.Colour(12, 0);
  s.PrintAt(2, 1, "M");
  EXPECT_EQ(s.Point(5, 5), 1);
  EXPECT_TRUE(CellShows(s, 2, 1, 'M', 1, 0));
  // Colours that both become white keep the text readable: black on white.
  s.Colour(14, 1);
  s.PrintAt(3, 1, "M");
  EXPECT_TRUE(CellShows(s, 3, 1, 'M', 0, 1));
  s.Colour(0, 0);
  s.PrintAt(4, 1, "M");
  EXPECT_TRUE(CellShows(s, 4, 1, 'M', 1, 0));
  s.Paint(50, 50, 9, 4);  // border 4 is white too: stops at the box
  EXPECT_EQ(s.Point(5, 5), 1);
  const Frame f = s.Render();
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(f.palette[0], 0x000000u);
  EXPECT_EQ(f.palette[1], 0xFFFFFFu);
  EXPECT_EQ(f.pixels[5 * 640 + 5], 1);
}

// Each page keeps its own pixels and character grid; the frame and the dump show the shown one.
TEST(Surface, PagesKeepTheirOwnPixelsAndText) {
  Surface s;
  s.PrintAt(1, 1, "page zero");
  ASSERT_TRUE(s.SetPages(1, 0));
  s.Cls(1);
  s.PrintAt(3, 5, "hidden redraw");
  EXPECT_EQ(s.TextRow(3), Padded("    hidden redraw"));
  EXPECT_EQ(s.TextDump().substr(0, 81), Padded("page zero") + "\n");
  EXPECT_EQ(s.Render().pixels[0], 0) << "the shown page is still page 0";
  const uint64_t g = s.generation();
  ASSERT_TRUE(s.SetPages(1, 1));
  EXPECT_GT(s.generation(), g);
  const std::string dump = s.TextDump();
  ASSERT_EQ(dump.size(), 25u * 81);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(dump[row * 81 + 80], '\n');
  EXPECT_EQ(dump.substr(2 * 81, 80), Padded("    hidden redraw"));
  EXPECT_EQ(dump.substr(0, 80), std::string(80, ' '));
  EXPECT_EQ(s.Render().pixels[0], 1);
  s.ClearPage(0, 0);
  ASSERT_TRUE(s.SetPages(0, 0));
  EXPECT_EQ(s.TextRow(1), std::string(80, ' '));
}

// The cursor: a full bottom row does not scroll; the next character does; "\r\n" is one line
// end; Locate keeps the cursor on the screen.
TEST(Surface, CursorWrapsAndScrollsAsTheTextLayerDoes) {
  Surface s;
  s.PrintAt(1, 1, "top");
  s.PrintAt(25, 1, std::string(80, '='));
  EXPECT_EQ(s.TextRow(1), Padded("top")) << "no scroll yet";
  EXPECT_EQ(s.cursor_row(), 25);
  s.Print("x");
  EXPECT_EQ(s.TextRow(24), std::string(80, '='));
  EXPECT_EQ(s.TextRow(25), Padded("x"));
  EXPECT_EQ(s.TextRow(1), std::string(80, ' '));

  s.Cls();
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  s.Print(std::string(80, 'a') + "\nb\r\nc\rd");
  EXPECT_EQ(s.TextRow(1), std::string(80, 'a'));
  EXPECT_EQ(s.TextRow(2), Padded("b"));
  EXPECT_EQ(s.TextRow(3), Padded("c"));
  EXPECT_EQ(s.TextRow(4), Padded("d"));

  s.Locate(0, 100);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 80);
  s.Locate(99, -4);
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.CharAt(0, 1), ' ');
  EXPECT_EQ(s.CharAt(1, 81), ' ');
  EXPECT_EQ(s.TextRow(26), std::string(80, ' '));
}

// A text printed in one call, in runs that stop at the row's end and at line ends, looks
// exactly as the same text printed a character at a time: grid, colours and pixels, over a
// drawing, across wraps, line ends and a scroll.
TEST(Surface, TextPrintedAtOnceLooksAsTextPrintedByCharacter) {
  const std::string text = std::string(75, 'a') + "bcdefghij\r\nCR LF\rCR\nLF\n\r" +
                           std::string(170, 'x') + "\xB3\xDB end";
  Surface whole, single;
  for (Surface* s : {&whole, &single}) {
    s->Box(0, 300, 639, 349, 4, true);
    s->Colour(14, 1);
    s->PrintAt(21, 70, "");
  }
  whole.Print(text);
  // (A CR LF pair is one line end only within one call, so each pair goes in one.)
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t n = text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    single.Print(std::string_view(text).substr(i, n));
    i += n - 1;
  }
  EXPECT_EQ(whole.TextDump(), single.TextDump());
  EXPECT_EQ(whole.cursor_row(), single.cursor_row());
  EXPECT_EQ(whole.cursor_col(), single.cursor_col());
  EXPECT_EQ(whole.Render().pixels, single.Render().pixels);
}

// Whether the rendered frame shows character ch in fg on bg at a 25-row text cell.
bool FrameCellShows(const Frame& f, int row, int col, char ch, int fg, int bg) {
  const uint8_t* rows = kFont8x14[static_cast<unsigned char>(ch)];
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c) {
      const int want = (rows[r] & (0x80 >> c)) ? fg : bg;
      const size_t at = static_cast<size_t>((row - 1) * 14 + r) * f.width + (col - 1) * 8 + c;
      if (f.pixels[at] != want) return false;
    }
  return true;
}

// Glyph pixels are drawn when they are needed, yet every way of reading the page sees text and
// drawing in the order they were made: drawing over text covers it, text over drawing covers
// that, a cell printed twice shows the last print, scrolling and captures carry the glyphs.
TEST(Surface, TextAndDrawingShowInTheOrderTheyWereMade) {
  Surface s;
  s.Colour(14, 1);
  s.PrintAt(2, 1, "AB");
  s.Box(0, 14, 3, 27, 4, true);  // over the left half of "A"
  Frame f = s.Render();
  EXPECT_EQ(f.pixels[14 * 640 + 0], 4);
  EXPECT_EQ(f.pixels[14 * 640 + 3], 4);
  EXPECT_TRUE(FrameCellShows(f, 2, 2, 'B', 14, 1));

  s.Box(0, 42, 639, 55, 2, true);  // row 4 green, then text over it
  s.Colour(15, 0);
  s.PrintAt(4, 10, "C");
  s.Colour(12, 3);
  s.PrintAt(4, 10, "D");  // the second print of the cell wins
  EXPECT_TRUE(CellShows(s, 4, 10, 'D', 12, 3)) << "read pixel by pixel";
  EXPECT_TRUE(FrameCellShows(s.Render(), 4, 10, 'D', 12, 3));
  EXPECT_EQ(s.Render().pixels[42 * 640 + 8 * 9 - 1], 2) << "the cell beside it stays green";

  s.Colour(11, 0);
  s.PrintAt(25, 80, "E");
  const Image captured = s.Get(632, 336, 639, 349);
  Surface blank;
  blank.PutXor(0, 0, captured);
  EXPECT_TRUE(CellShows(blank, 1, 1, 'E', 11, 0)) << "a capture holds the glyph";
  s.PrintAt(25, 1, std::string(80, 'F'));
  s.Print("G");  // scrolls
  f = s.Render();
  EXPECT_TRUE(FrameCellShows(f, 24, 80, 'F', 11, 0));
  EXPECT_TRUE(FrameCellShows(f, 25, 1, 'G', 11, 0));
  EXPECT_TRUE(FrameCellShows(f, 3, 10, 'D', 12, 3)) << "row 4 moved up with the scroll";

  ASSERT_TRUE(s.SetPages(1, 0));
  s.PrintAt(1, 1, "H");
  EXPECT_FALSE(FrameCellShows(s.Render(), 1, 1, 'H', 11, 0)) << "printed on the hidden page";
  ASSERT_TRUE(s.SetPages(1, 1));
  EXPECT_TRUE(FrameCellShows(s.Render(), 1, 1, 'H', 11, 0));
  s.PrintAt(1, 2, "I");
  s.ClearPage(1, 5);
  EXPECT_EQ(s.Render().pixels[8], 5) << "a cleared page forgets the glyphs still to be drawn";
}

TEST(Png, RoundTripsIndicesAndScalesToTheShownShape) {
  Surface s;
  for (int c = 0; c < 16; ++c) s.Box(c * 40, 0, c * 40 + 39, 349, c, true);
  s.Line(0, 0, 639, 349, 15);
  const Frame frame = s.Render();
  const std::string plain = OutputPath("png_plain.png"), scaled = OutputPath("png_scaled.png");
  ASSERT_TRUE(WritePng(frame, plain));
  ASSERT_TRUE(WritePng(frame, scaled, true));

  const std::optional<Frame> back = ReadPng(plain);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 640);
  EXPECT_EQ(back->height, 350);
  EXPECT_EQ(back->pixels, frame.pixels);
  EXPECT_EQ(back->palette, kPcPalette);

  const std::optional<Frame> big = ReadPng(scaled);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width, 640);
  EXPECT_EQ(big->height, 480);
  for (int y : {0, 1, 100, 479}) {
    const int source = y * 350 / 480;
    for (int x : {0, 39, 40, 320, 639})
      EXPECT_EQ(big->pixels[y * 640 + x], frame.pixels[source * 640 + x]) << x << "," << y;
  }

  EXPECT_FALSE(WritePng(frame, OutputPath("no-such-dir/x.png")));
  EXPECT_FALSE(WritePng(Frame{}, OutputPath("empty.png")));
  EXPECT_FALSE(ReadPng(OutputPath("missing.png")));
  const std::string junk = OutputPath("junk.png");
  std::ofstream(junk) << "\x89PNG\r\n\x1a\nnot really";
  EXPECT_FALSE(ReadPng(junk));
}

}  // namespace
}  // namespace vantro::platform

namespace vantro::platform {
namespace {

// Heard text on the screen may hold terminal controls (an escape sequence, a bell); the dump
// shows them as the glyphs the screen draws, so that showing it in a terminal runs nothing.
TEST(Surface, TheTextDumpShowsControlCodesAsTheirGlyphs) {
  Surface s;
  s.PrintAt(1, 1, std::string("\x1b[2J\x1b]0;owned\x07 deg\xf8 \x7f\x9b") + '\0');
  const std::string dump = s.TextDump();
  const std::string first = dump.substr(0, dump.find('\n'));
  EXPECT_TRUE(first.starts_with("\u2190[2J\u2190]0;owned\u2022 deg\u00b0 \u2302\u00a2 ")) << first;
  for (char c : dump) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (u >= 0x20 && u != 0x7F)) << "byte " << int(u) << " in the dump";
  }
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

}  // namespace
}  // namespace vantro::platform
