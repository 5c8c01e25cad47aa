// The glyph language, the symbol glyphs and the symbol chart, by the pixels they leave.
#include <gtest/gtest.h>

#include "common/case_name.h"

#include <set>
#include <utility>

#include "plot/glyph.h"
#include "plot/symbols.h"
#include "plot_fixture.h"

namespace vantro {
namespace {

using testing::Ink;
using testing::PlotScreen;

using Points = std::vector<std::pair<int, int>>;

struct PenCase {
  const char* commands;
  Points on;   // pixels drawn in the pen's colour (5), relative to the start (100, 100)
  Points off;  // pixels left blank
  std::pair<int, int> end;
  // Its name in test names and output.
  friend std::string CaseNameOf(const PenCase& c) {
    return "pen_" + ::vantro::testing::CaseName(c.commands);
  }
  friend void PrintTo(const PenCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class LanguageTest : public ::testing::TestWithParam<PenCase> {};

TEST_P(LanguageTest, DrawsAndEndsWhereTheCommandsSay) {
  PlotScreen s;
  Pen pen(s.tp.screen);
  pen.PSet(100, 100, 5);
  pen.Draw(GetParam().commands);
  for (auto [dx, dy] : GetParam().on) EXPECT_EQ(s.At(100 + dx, 100 + dy), 5) << dx << "," << dy;
  for (auto [dx, dy] : GetParam().off) EXPECT_EQ(s.At(100 + dx, 100 + dy), 0) << dx << "," << dy;
  EXPECT_EQ(std::make_pair(pen.x() - 100, pen.y() - 100), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LanguageTest,
    ::testing::Values(PenCase{"u3", {{0, -1}, {0, -3}}, {{0, -4}, {1, 0}}, {0, -3}},
                      PenCase{"d2l2", {{0, 2}, {-2, 2}}, {{0, -1}}, {-2, 2}},
                      PenCase{"e2", {{1, -1}, {2, -2}}, {{1, 0}, {0, -1}}, {2, -2}},
                      PenCase{"f1g1h1", {{1, 1}, {0, 2}, {-1, 1}}, {{-1, 0}}, {-1, 1}},
                      PenCase{"r", {{1, 0}}, {{2, 0}}, {1, 0}},  // no count is 1
                      PenCase{"R2U2", {{2, 0}, {2, -2}}, {}, {2, -2}},
                      // "b": the move does not draw; "n": it draws and the pen comes back.
                      PenCase{"br3d2", {{3, 0}, {3, 2}}, {{1, 0}, {2, 0}}, {3, 2}},
                      PenCase{"nr3u2", {{3, 0}, {0, -2}}, {{3, -2}}, {0, -2}},
                      PenCase{"bnr3u1", {{0, -1}}, {{1, 0}, {3, 0}}, {0, -1}},
                      // "m": absolute, or relative when x carries a sign.
                      PenCase{"m110,100", {{5, 0}, {10, 0}}, {}, {10, 0}},
                      PenCase{"m+5,-5", {{5, -5}, {2, -2}}, {}, {5, -5}},
                      PenCase{"bm-4,+3r1", {{-3, 3}}, {{-2, 2}}, {-3, 3}},
                      // "ta": turned moves, counter-clockwise for positive angles, until "ta0".
                      PenCase{"ta90u3", {{-1, 0}, {-3, 0}}, {{0, -2}}, {-3, 0}},
                      PenCase{"ta-90u3", {{3, 0}}, {{0, -3}}, {3, 0}},
                      PenCase{"ta180e2ta0u1", {{-1, 1}, {-2, 1}}, {{1, -1}}, {-2, 1}},
                      PenCase{"ta90m+0,-4", {{-4, 0}}, {}, {-4, 0}}),
    ::vantro::testing::ByCaseName());

TEST(Language, ColourCommandColoursTheLinesThatFollow) {
  PlotScreen s;
  Pen pen(s.tp.screen);
  pen.PSet(100, 100, 5);
  pen.Draw("r2C9r2");
  EXPECT_EQ(s.At(101, 100), 5);
  EXPECT_EQ(s.At(103, 100), 9);
  EXPECT_EQ(s.At(104, 100), 9);
  EXPECT_EQ(pen.colour(), 9);
}

TEST(Language, PenCarriesFromTheLastOperationAndBetweenStrings) {
  PlotScreen s;
  Pen pen(s.tp.screen);
  pen.Circle(200, 100, 3, 6);  // a circle leaves the pen at its centre, in its colour
  pen.Draw("br10");
  pen.Draw("r2");  // the next string goes on from where the last one ended
  EXPECT_EQ(s.At(211, 100), 6);
  EXPECT_EQ(s.At(212, 100), 6);
  pen.Box(10, 10, 20, 20, 3, false);  // a box leaves it at its second corner
  pen.Draw("d2");
  EXPECT_EQ(s.At(20, 22), 3);
}

// The glyph of `code` drawn alone at the centre of a cleared screen.
Ink DrawAlone(PlotScreen& s, char code, int colour = 14, float course = 0) {
  s.Clear();
  DrawSymbol(s.p, code, course, 0, 320, 175, colour);
  return s.Count(-1);
}

TEST(Symbols, OverlayLetterIsBlackInAFilledCircle) {
  PlotScreen s;
  const Ink ink = DrawAlone(s, 'C', 13);
  EXPECT_EQ(s.At(324, 175), 13);  // inside the circle, right of the letter
  EXPECT_EQ(s.At(320, 175), 13);  // the letter's opening
  EXPECT_EQ(s.At(318, 175), 0);   // its back, drawn twice a pixel apart
  EXPECT_EQ(s.At(317, 175), 0);
  EXPECT_EQ(s.At(319, 172), 0);  // its top
  EXPECT_LE(ink.right - ink.left, 10);
  EXPECT_LE(ink.bottom - ink.top, 8);
}

TEST(Symbols, OverlayDigitIsBlackInAFilledBox) {
  PlotScreen s;
  const Ink ink = DrawAlone(s, '7', 10);
  EXPECT_EQ(std::make_pair(ink.left, ink.top), std::make_pair(316, 171));
  EXPECT_EQ(std::make_pair(ink.right, ink.bottom), std::make_pair(325, 178));
  EXPECT_EQ(s.At(316, 171), 10);
  EXPECT_EQ(s.At(317, 177), 10);
  for (auto [x, y] : Points{{322, 172}, {323, 172}, {320, 177}, {319, 177}, {321, 175}})
    EXPECT_EQ(s.At(x, y), 0) << x << "," << y;
}

// The pixels of the glyph as (dx, dy) from its point.
std::set<std::pair<int, int>> Shape(PlotScreen& s, char code, float course) {
  DrawAlone(s, code, 14, course);
  std::set<std::pair<int, int>> shape;
  for (int y = 135; y <= 215; ++y)
    for (int x = 280; x <= 360; ++x)
      if (s.At(x, y) != 0) shape.insert({x - 320, y - 175});
  return shape;
}

TEST(Symbols, AircraftTurnsWithTheCourseAndOnlyWithinAFullTurn) {
  PlotScreen s;
  for (char code : {'\'', '^'}) {
    const auto north = Shape(s, code, 0);
    std::set<std::pair<int, int>> turned;  // a quarter turn clockwise: up becomes right
    for (auto [dx, dy] : north) turned.insert({-dy, dx});
    EXPECT_EQ(Shape(s, code, 90), turned) << code;
    EXPECT_NE(Shape(s, code, 45), north) << code;
    EXPECT_EQ(Shape(s, code, -10), north) << code;
    EXPECT_EQ(Shape(s, code, 400), north) << code;
  }
}

TEST(Symbols, AircraftFillStaysInsideAtEveryCourse) {
  PlotScreen s;
  for (char code : {'\'', '^'}) {
    const int upright = DrawAlone(s, code, 14, 0).count;
    for (int course = 0; course < 360; course += 3) {
      const Ink ink = DrawAlone(s, code, 14, static_cast<float>(course));
      EXPECT_LT(ink.count, upright * 3 / 2) << code << " at " << course;
      EXPECT_LE(std::max(ink.right - 320, 320 - ink.left), 11) << code << " at " << course;
    }
  }
}

TEST(Symbols, CodesWithoutAGlyphShowOnlyTheirPoint) {
  PlotScreen s;
  for (char code : {' ', '|', '~'}) {
    const Ink ink = DrawAlone(s, code, 12);
    EXPECT_EQ(ink.count, 1) << code;
    EXPECT_EQ(s.At(320, 175), 12) << code;
  }
}

// How far each glyph may reach from its point (left, right, up, down).  The sizes follow
// the glyph strings and the centres given for the drawn-by-circle glyphs; a leaking fill
// would break them at once.
struct Reach {
  char code;
  int left, right, up, down;
  // Its name in test names and output.
  friend std::string CaseNameOf(const Reach& c) {
    return "glyph_" + ::vantro::testing::CharName(c.code);
  }
  friend void PrintTo(const Reach& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class GlyphSizeTest : public ::testing::TestWithParam<Reach> {};

TEST_P(GlyphSizeTest, StaysWithinItsSize) {
  PlotScreen s;
  const Reach r = GetParam();
  const Ink ink = DrawAlone(s, r.code);
  EXPECT_GE(ink.left, 320 - r.left) << r.code;
  EXPECT_LE(ink.right, 320 + r.right) << r.code;
  EXPECT_GE(ink.top, 175 - r.up) << r.code;
  EXPECT_LE(ink.bottom, 175 + r.down) << r.code;
  EXPECT_GT(ink.count, 1) << r.code;
}

INSTANTIATE_TEST_SUITE_P(
    EveryGlyph, GlyphSizeTest,
    ::testing::Values(Reach{'!', 5, 5, 3, 3}, Reach{'"', 24, 28, 0, 10}, Reach{'#', 7, 7, 5, 5},
                      Reach{'$', 22, 22, 16, 16}, Reach{'%', 6, 6, 5, 5}, Reach{'&', 5, 5, 5, 5},
                      Reach{'\'', 7, 7, 6, 7}, Reach{'(', 26, 30, 16, 2}, Reach{')', 4, 4, 3, 0},
                      Reach{'*', 24, 20, 4, 4}, Reach{'+', 5, 5, 3, 3}, Reach{',', 5, 3, 3, 3},
                      Reach{'-', 7, 5, 10, 4}, Reach{'.', 4, 4, 4, 4}, Reach{'/', 3, 3, 3, 3},
                      Reach{':', 13, 13, 24, 0}, Reach{';', 5, 5, 10, 0}, Reach{'<', 5, 7, 12, 10},
                      Reach{'=', 9, 7, 4, 4}, Reach{'>', 7, 7, 3, 4}, Reach{'@', 10, 9, 7, 7},
                      Reach{'K', 14, 16, 16, 0}, Reach{'L', 12, 12, 19, 0}, Reach{'M', 4, 6, 4, 4},
                      Reach{'N', 10, 12, 7, 5}, Reach{'O', 8, 8, 15, 3}, Reach{'P', 7, 7, 3, 4},
                      Reach{'Q', 41, 41, 30, 30}, Reach{'R', 11, 11, 4, 4},
                      Reach{'S', 12, 12, 6, 5}, Reach{'T', 26, 30, 28, 10},
                      Reach{'U', 11, 11, 4, 4}, Reach{'V', 9, 9, 6, 6}, Reach{'W', 6, 6, 5, 5},
                      Reach{'X', 13, 12, 9, 2}, Reach{'Y', 6, 9, 10, 2}, Reach{'Z', 2, 2, 3, 1},
                      Reach{'[', 5, 5, 4, 4}, Reach{'\\', 7, 7, 3, 4}, Reach{']', 5, 5, 4, 4},
                      Reach{'^', 6, 6, 5, 9}, Reach{'_', 6, 6, 5, 5}, Reach{'`', 26, 30, 16, 2},
                      Reach{'a', 7, 7, 3, 4}, Reach{'b', 6, 5, 3, 4}, Reach{'d', 8, 10, 11, 0},
                      Reach{'e', 24, 28, 4, 10}, Reach{'f', 7, 13, 3, 4}, Reach{'g', 5, 11, 12, 10},
                      Reach{'h', 15, 15, 15, 0}, Reach{'i', 15, 15, 16, 5}, Reach{'j', 7, 7, 4, 4},
                      Reach{'k', 7, 13, 3, 4}, Reach{'m', 2, 22, 9, 7}, Reach{'n', 3, 5, 3, 1},
                      Reach{'o', 4, 4, 3, 3}, Reach{'p', 26, 30, 16, 16}, Reach{'r', 3, 4, 24, 3},
                      Reach{'s', 6, 9, 6, 2}, Reach{'t', 0, 21, 26, 2}, Reach{'u', 4, 4, 0, 3},
                      Reach{'v', 7, 7, 3, 4}, Reach{'w', 20, 20, 4, 5}, Reach{'x', 5, 5, 5, 5},
                      Reach{'y', 7, 7, 12, 4}, Reach{'z', 4, 4, 5, 2}, Reach{'{', 20, 40, 15, 5},
                      Reach{'}', 5, 5, 5, 5}),
    ::vantro::testing::ByCaseName());

TEST(Symbols, RainShowsOnlyItsStreaksBelowThePoint) {
  PlotScreen s;
  const Ink ink = DrawAlone(s, '"', 11);
  EXPECT_EQ(s.Count(11, 0, 0, 639, 180).count, 1);  // the point itself
  EXPECT_EQ(ink.count, 1 + 7 * 5);                  // seven streaks of five pixels
  for (int i = -24; i <= 24; i += 8) {
    EXPECT_EQ(s.At(320 + i, 181), 11) << i;
    EXPECT_EQ(s.At(324 + i, 185), 11) << i;
  }
}

TEST(Symbols, ZoomedGlyphsShowOnlyTheirPointOutsideTheirRanges) {
  PlotScreen s;
  struct Case {
    char code;
    float range;
    bool drawn;
  };
  for (const Case c :
       {Case{'i', 8, false}, Case{'i', 16, true}, Case{'m', 64, false}, Case{'m', 32, true}}) {
    s.View(39.25f, 76.6f, c.range);
    EXPECT_EQ(DrawAlone(s, c.code).count > 1, c.drawn) << c.code << " at " << c.range;
  }
}

TEST(Symbols, GridSquareOutlineGrowsWithTheViewOnlyWhenZoomedOut) {
  PlotScreen s;
  s.View(39.25f, 76.6f, 64);
  EXPECT_EQ(DrawAlone(s, 'q', 10).count, 1);
  s.View(39.25f, 76.6f, 128);  // V = 64: from x - 128 to x + 64
  DrawAlone(s, 'q', 10);
  const Ink box = s.Count(s.p.core.TextColour);
  EXPECT_EQ(box.left, 320 - 128);
  EXPECT_EQ(box.right, 320 + 64);
  EXPECT_EQ(box.right - box.left, 192);
  EXPECT_EQ(box.top, 175 - 38);
  EXPECT_EQ(box.bottom, 175 + 35);
}

TEST(Symbols, AreaTriangleHasItsApexAtTheSecondCornerAndFills) {
  PlotScreen s;
  s.Clear();
  DrawSymbol(s.p, 'l', /*y2=*/160, /*x2=*/320, 300, 200, 128);  // filled triangle, colour 12
  EXPECT_EQ(s.At(320, 160), 12);                                // apex
  EXPECT_EQ(s.At(300, 200), 12);                                // the reported point
  EXPECT_EQ(s.At(340, 200), 12);                                // mirrored base corner
  EXPECT_EQ(s.At(320, 185), 12);                                // filled
  EXPECT_EQ(s.At(320, 150), 0);
  EXPECT_EQ(s.At(302, 165), 0);
  EXPECT_EQ(s.Count(12).right, 340);
}

TEST(Symbols, AreaBoxInColourZeroIsAnOutlineOverTheMap) {
  PlotScreen s;
  s.tp.screen.Cls(7);  // a grey "map" so that black shows
  DrawSymbol(s.p, 'l', 160, 320, 300, 200, 4);
  EXPECT_EQ(s.At(300, 200), 0);
  EXPECT_EQ(s.At(320, 160), 0);
  EXPECT_EQ(s.At(310, 160), 0);
  EXPECT_EQ(s.At(310, 180), 7);  // not filled
  EXPECT_EQ(s.Count(0).count, 2 * 21 + 2 * 39);
}

TEST(Symbols, AreaFilledCircleFillsFromItsCentre) {
  PlotScreen s;
  s.Clear();
  DrawSymbol(s.p, 'l', 0, 330, 300, 200, 95);  // shape 5, colour 9, radius 30
  EXPECT_EQ(s.At(300, 200), 9);
  EXPECT_EQ(s.At(320, 200), 9);
  EXPECT_EQ(s.At(300, 230), 0);  // the round screen aspect flattens it
  EXPECT_EQ(s.Count(9).right, 330);
}

TEST(Symbols, SsidSymbols) {
  PlotScreen s;
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC-9"), '>');
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC-15"), 'v');
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC-1"), 'a');
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC-0"), '/');
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC"), '/');
  SetSsidSymbolTable(s.p, "abcdefghijklmnopq");
  EXPECT_EQ(SsidSymbol(s.p, "W3ABC-9"), 'i');
}

TEST(Symbols, ChartShowsEveryCodeInYellowInsideAWhiteFrame) {
  PlotScreen s;
  SymbolChart(s.p);
  EXPECT_EQ(s.Row(1).substr(0, 15), "ASCII ORDER OF ");
  EXPECT_EQ(s.Row(2).substr(0, 15), "APRS  SYMBOLS: ");
  EXPECT_EQ(s.At(0, 200), 15);
  EXPECT_EQ(s.At(639, 334), 15);
  EXPECT_EQ(s.At(130, 36), 14);   // the point of the blank code, the first on the chart
  EXPECT_EQ(s.At(430, 318), 14);  // and of "~", the last
  s.Screenshot("symbol_chart");
  s.Zoom("symbol_chart_zoom_left", 0, 20, 320, 340, 3);
  s.Zoom("symbol_chart_zoom_right", 320, 20, 639, 340, 3);
}

// Every glyph on its own, enlarged in a grid with its code above it, for a person to inspect.
TEST(Symbols, GlyphSheetForInspection) {
  PlotScreen s;
  constexpr int kCell = 72, kCols = 5, kRows = 5, kScale = 3, kPerSheet = kCols * kRows;
  platform::Frame sheet;
  sheet.width = kCols * kCell * kScale;
  sheet.height = kRows * kCell * kScale;
  sheet.display_aspect = static_cast<double>(sheet.width) / sheet.height;
  for (int c = 32; c <= 126; ++c) {
    const int i = (c - 32) % kPerSheet;
    if (i == 0) sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0);
    s.Clear();
    DrawSymbol(s.p, static_cast<char>(c), 0, 0, 320, 175, 14);
    s.tp.screen.Colour(15, 1);
    s.tp.screen.PrintAt(11, 37, std::string(1, static_cast<char>(c)));  // at (288, 140)
    const platform::Frame f = s.tp.screen.Render();
    const int cx = (i % kCols) * kCell * kScale, cy = (i / kCols) * kCell * kScale;
    for (int y = 0; y < kCell * kScale; ++y)
      for (int x = 0; x < kCell * kScale; ++x) {
        const int sx = 320 - kCell / 2 + x / kScale, sy = 175 - kCell / 2 + y / kScale;
        const bool edge = x == 0 || y == 0;
        sheet.pixels[static_cast<size_t>(cy + y) * sheet.width + cx + x] =
            edge ? 8 : f.pixels[static_cast<size_t>(sy) * f.width + sx];
      }
    if (i == kPerSheet - 1 || c == 126) {
      const std::string name = "glyph_sheet_" + std::to_string((c - 32) / kPerSheet + 1) + ".png";
      EXPECT_TRUE(platform::WritePng(sheet, (PlotScreen::OutputDir() / name).string()));
    }
  }
}

}  // namespace
}  // namespace vantro
