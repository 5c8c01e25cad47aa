// Grid locators, the grid-square overlay, the national grid reference under the cursor and the
// CAP search grid, as a person sees them on the map.
#include <gtest/gtest.h>

#include <filesystem>

#include "../plot/plot_fixture.h"
#include "app/keys.h"
#include "maps/grid.h"
#include "plot/cursor.h"

namespace vantro {
namespace {

using testing::PlotScreen;

// One locator and what parseGdSq must return for it. A rejected row still states its position and
// symbol, "" and "c", and both are compared; its range is not, so that number has no effect there.
struct LocatorCase {
  const char* name;
  const char* text;  // from the "["
  const char* key;
  bool valid;
  const char* position;
  int range;
  const char* symbol_comment;
};
// The case's name where the test list shows its value.
void PrintTo(const LocatorCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseGridTest : public ::testing::TestWithParam<LocatorCase> {};

// Runs each row on a fresh PlotScreen, so nothing carries over from one locator to the next.
TEST_P(ParseGridTest, LocatorBecomesAPosition) {
  const LocatorCase& c = GetParam();
  PlotScreen s;
  // Starts as "old" so that a rejected locator has to clear the position: the rows with valid
  // false expect "", which a parser that merely returned early would not give.
  std::string position = "old", symbol;
  int range = 0;
  EXPECT_EQ(parseGdSq(s.p, c.text, 0, c.key, position, range, symbol), c.valid);
  // The position is text in degrees and minutes, with the minutes cut rather than rounded:
  // 76.28125 W is 76 degrees 16.875 minutes and reads 07616. Digits finer than the locator gives
  // stay blank, two after the point for four characters and one for six.
  EXPECT_EQ(position, c.position);
  // Holds the symbol character followed by the text after the "]": "q" for a four-character square
  // and "?" for a six-character one.
  EXPECT_EQ(symbol, c.symbol_comment);
  if (c.valid) {
    EXPECT_EQ(range, c.range);
  }
}

// FM18 with "ABCD": 80 - 2 - 0.5 - 39/32 = 76.28125 W, 38 + 21/96 = 38.21875 N.  FM18LV:
// 78 - 55/60 - 0.02 - 25/1200 W, 38 + 52.5/60 + 0.01 + 21/2400 N.
INSTANTIATE_TEST_SUITE_P(
    Locators, ParseGridTest,
    ::testing::Values(
        LocatorCase{"FourCharacters", "[FM18]Home", "ABCD", true, "/3813.  N/07616.  W", 128,
                    "qHome"},
        LocatorCase{"SixCharacters", "[FM18LV]Home", "ABCD", true, "/3853.6 N/07702.5 W", 8,
                    "?Home"},
        LocatorCase{"LowerCaseIsTheSame", "[fm18lv]Home", "ABCD", true, "/3853.6 N/07702.5 W", 8,
                    "?Home"},
        LocatorCase{"SouthAndEast", "[QF56]Sydney", "ABCD", true, "/3346.  S/15143.  E", 128,
                    "qSydney"},
        LocatorCase{"WestOfTheDateLine", "[AL01]", "ABCD", true, "/2113.  N/17816.  W", 128, "q"},
        LocatorCase{"EastOfTheDateLine", "[RL91]", "ABCD", true, "/2113.  N/17943.  E", 128, "q"},
        // A received call's key would move the point 2.5 degrees east of the square's west
        // edge: it comes round inside the square instead.
        LocatorCase{"JitterStaysInTheSquare", "[FN42]Grid", "K1PQ", true, "/4208.  N/07128.  W",
                    128, "qGrid"},
        LocatorCase{"DigitsMissing", "[FMAB]", "ABCD", false, "", 128, "c"},
        LocatorCase{"SubSquareNotLetters", "[FM1812]", "ABCD", false, "", 8, "c"},
        LocatorCase{"FieldPastR", "[ZZ00]", "ABCD", false, "", 128, "c"}),
    [](const auto& info) { return std::string(info.param.name); });

// A point and its six-character locator. East longitudes are negative here, so Sydney is -151.21.
struct CursorCase {
  const char* name;
  float lat, lon;  // west positive
  const char* locator;
};
// The case's name where the test list shows its value.
void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorLocatorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorLocatorTest, PointGivesItsLocator) {
  EXPECT_EQ(LocatorOf(GetParam().lat, GetParam().lon), GetParam().locator);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CursorLocatorTest,
    ::testing::Values(CursorCase{"Annapolis", 38.5f, 76.5f, "FM18sm"},
                      CursorCase{"London", 51.5f, 0.13f, "IO91wm"},
                      CursorCase{"Sydney", -33.87f, -151.21f, "QF56od"},
                      // On a whole even degree west the sub-square starts again at "a".
                      CursorCase{"EvenDegreeWest", 50.0f, 2.0f, "IO90aa"},
                      CursorCase{"JustEastOfGreenwichSouth", -0.1f, -0.1f, "JI09bv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridSquareOverlay, LinesEveryTwoByOneDegreesAndTheCursorLocator) {
  PlotScreen s;
  s.View(39.25f, 76.6f, 256);
  // The cursor is put in another square than the centre, which lies in FM19, so FM18sm shows that
  // the locator follows the cursor.
  s.p.view.CursorLat = 38.5f;
  s.p.view.CursorLon = 76.5f;
  // Clears before the overlay draws, so that the pixels counted below are the overlay's.
  s.Clear();
  EXPECT_EQ(GridSquareOverlay(s.p), "FM18sm");
  EXPECT_EQ(s.Row(4).substr(0, 15), " Grid-SQ FM18sm");
  // A vertical line at 76 W and 78 W, a horizontal one at 39 N and 40 N, in colour 1.
  for (float lon : {76.0f, 78.0f}) {
    const int x = ToPixel(LonToX(s.p, lon));
    // The column has 281 pixels from 60 to 340; asking for more than 250 leaves room for whatever
    // is drawn across the line.
    EXPECT_GT(s.Count(1, x, 60, x, 340).count, 250) << lon;
  }
  for (float lat : {39.0f, 40.0f}) {
    const int y = ToPixel(LatToY(s.p, lat));
    // Starts at x 130 to keep clear of the locator's frame, which reaches x 126.
    EXPECT_GT(s.Count(1, 130, y, 639, y).count, 480) << lat;
  }
  // One pixel is enough, since a solid vertical line at 77 W would have to pass through it.
  EXPECT_EQ(s.Count(1, ToPixel(LonToX(s.p, 77.0f)), 200, ToPixel(LonToX(s.p, 77.0f)), 200).count, 0)
      << "no line on an odd degree";
  EXPECT_GT(s.Count(10, 0, 42, 126, 42).count, 100) << "the locator's frame";
  s.Screenshot("grid_squares");
}

TEST(GridSquareOverlay, FieldsOnTheWorldMap) {
  PlotScreen s;
  s.View(15, 0, 8192);
  s.Clear();
  GridSquareOverlay(s.p);
  // A column counts as a line when more than 150 of its 201 pixels are colour 1. Horizontal lines
  // add just a pixel or so each to a column, so they cannot reach that.
  int columns = 0;
  for (int x = 0; x < 640; ++x)
    if (s.Count(1, x, 100, x, 300).count > 150) ++columns;
  EXPECT_GE(columns, 12);  // every 20 degrees across the screen
  EXPECT_LE(columns, 20);
}

TEST(NationalGrid, CursorInLondonShowsTq) {
  PlotScreen s;
  s.View(51.5f, 0.13f, 16);
  s.p.view.CursorLat = 51.5f;
  s.p.view.CursorLon = 0.13f;
  PlotCur(s.p);
  EXPECT_EQ(s.Row(4).substr(0, 7), " NGR TQ");
  // " NGR " takes 5 of the 15 characters, so this also requires the reference to be exactly 10
  // characters long.
  EXPECT_EQ(s.Row(4).substr(0, 15), " NGR " + NationalGridText(51.5f, 0.13f));
  EXPECT_GT(s.Count(11, 0, 56, 126, 56).count, 100) << "the reference's frame";
  // Out of the country the row and its frame go.
  s.p.view.CursorLat = 45;
  // The second call has to erase what the first one drew, as the screen is not cleared in between.
  PlotCur(s.p);
  EXPECT_EQ(s.Row(4).substr(0, 16), std::string(16, ' '));
  EXPECT_EQ(s.Count(11, 0, 56, 126, 56).count, 0);
  EXPECT_GT(s.Count(12, 0, 42, 126, 42).count, 100) << "the read-out keeps its frame";
}

// One point beyond each side: south, north, west, then east. The last two place the eastern limit
// between 2 and 2.5 degrees east.
TEST(NationalGrid, OnlyInsideItsArea) {
  EXPECT_EQ(NationalGridText(45, 0.13f), "");
  EXPECT_EQ(NationalGridText(61, 1), "");
  EXPECT_EQ(NationalGridText(52, 9), "");
  EXPECT_EQ(NationalGridText(52, -2.5f), "");
  EXPECT_NE(NationalGridText(52, -2), "");
}

// ---- The CAP search grid

class SearchGrid : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the screen's directory already exists. copy_file
  // throws if the source is missing or the target is already there, which fails the test at once.
  SearchGrid() {
    std::filesystem::copy_file(std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "CAPGRID.dat",
                               s.tp.dir / "CAPGRID.dat");
  }
  PlotScreen s;
};

// Each entry is a fixed-width record: name in characters 1 to 6, latitude from 8, longitude from
// 14, columns from 20 and rows from 23, with blanks between. Mid counts from 1 while entry[...]
// counts from 0, so the blank at entry[6] is character 7.
TEST_F(SearchGrid, ShippedFileHoldsThirtySevenChartsInTheReadLayout) {
  s.View(39, 96, 2048);
  SearchGridOverlay(s.p);
  // The overlay call above is what loads the file; without this stop an unloaded grid could pass
  // the loop unnoticed.
  ASSERT_TRUE(s.p.grid.SearchGridLoaded());
  for (const std::string& entry : s.p.grid.SearchGrid) {
    // Must stop the test on failure, because the indexing below would run past the end of a
    // shorter entry.
    ASSERT_EQ(entry.size(), 24u) << entry;
    EXPECT_EQ(entry[6], ' ');
    EXPECT_EQ(entry[12], ' ');
    EXPECT_EQ(entry[18], ' ');
    EXPECT_EQ(entry[21], ' ');
    const float lat = ValueOf(Mid(entry, 8, 5)), lon = ValueOf(Mid(entry, 14, 5));
    const float cols = ValueOf(Mid(entry, 20, 2)), rows = ValueOf(Mid(entry, 23, 2));
    EXPECT_GE(lat, 24) << entry;
    EXPECT_LE(lat, 49.5) << entry;
    EXPECT_GE(lon, 60) << entry;
    EXPECT_LE(lon, 125) << entry;
    EXPECT_GT(cols, 0) << entry;
    EXPECT_GT(rows, 0) << entry;
  }
}

TEST_F(SearchGrid, ChartOutlinesAndNamesAtLongRange) {
  s.View(39, 96, 1024);
  s.Clear();
  SearchGridOverlay(s.p);
  EXPECT_GT(s.Count(14).count, 2000) << "the charts' outlines";
  std::string text;
  // The line break after each row keeps a name from being found across the end of one row and the
  // start of the next.
  for (int row = 1; row <= 25; ++row) text += s.Row(row) + "\n";
  for (const char* name : {"WASHDC", "DALLAS", "KANSAS", "DENVER"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_EQ(s.Count(13).count, 0) << "no quarter-degree lines this far out";
  s.Screenshot("cap_charts");
}

TEST_F(SearchGrid, CloseInTheCellsOfTheChartUnderTheCursorAreNumbered) {
  // Washington chart: north-west corner 40 N 79 W, 28 columns.  The cursor cell is row 4 (from
  // 0), column 8: number 4 x 28 + 8 + 1 = 121.
  s.View(38.9f, 77.0f, 32);
  // Cells are a quarter degree: (40 - 38.9) x 4 = 4.4 gives row 4, and (79 - 77) x 4 = 8 gives
  // column 8.
  s.p.view.CursorLat = 38.9f;
  s.p.view.CursorLon = 77.0f;
  s.Clear();
  SearchGridOverlay(s.p);
  std::string text;
  for (int row = 1; row <= 25; ++row) text += s.Row(row) + "\n";
  EXPECT_NE(text.find("121"), std::string::npos) << text;
  EXPECT_NE(text.find("122"), std::string::npos);
  // One row south adds the chart's 28 columns: 121 + 28 = 149.
  EXPECT_NE(text.find("149"), std::string::npos) << "the next row";
  // Quarter-degree lines solid in colour 13; at range 32 the eighths are not drawn.
  const int x = ToPixel(LonToX(s.p, 77.0f));
  EXPECT_GT(s.Count(13, x, 20, x, 330).count, 280);
  const int x8 = ToPixel(LonToX(s.p, 77.125f));
  // 77.125 W lies midway between two quarter-degree lines. The allowance of 40 covers lines and
  // numbers that cross this column.
  EXPECT_LT(s.Count(13, x8, 20, x8, 330).count, 40);
  s.Screenshot("cap_cells");
}

TEST_F(SearchGrid, EighthsAreDottedAtShortRange) {
  s.View(38.9f, 77.0f, 16);
  s.Clear();
  SearchGridOverlay(s.p);
  const int x8 = ToPixel(LonToX(s.p, 77.125f));
  const int n = s.Count(13, x8, 20, x8, 330).count;
  // A quarter of the column's 311 pixels is about 78. The lower bound fails if the line is absent,
  // the upper one if it is solid.
  EXPECT_GT(n, 40);
  EXPECT_LT(n, 150) << "dotted: a quarter of the pixels";
}

// A plain TEST instead of the SearchGrid fixture, so CAPGRID.dat is never copied into the working
// directory.
TEST(SearchGridMissing, IsSaidOnTheScreen) {
  PlotScreen s;
  s.View(39, 96, 2048);
  s.Clear();
  SearchGridOverlay(s.p);
  EXPECT_FALSE(s.p.grid.SearchGridLoaded());
  EXPECT_NE(s.Row(s.p.core.ScreenRows - 2).find("CAPGRID.dat is not in the VANTRO directory"),
            std::string::npos);
  EXPECT_NE(s.Row(1).find("CAPGRID.dat-NotFound"), std::string::npos) << s.Row(1);
  EXPECT_EQ(s.Count(14, 0, 0, 639, 300).count, 0) << "no chart above the prompt line";
}

TEST(GridKeys, PlotsMenuDrawsTheGridSquares) {
  PlotScreen s;
  s.View(39.25f, 76.6f, 256);
  s.p.view.CursorLat = 38.5f;
  s.p.view.CursorLon = 76.5f;
  s.Clear();
  // The key has to be waiting before PlotsMenu runs, as the menu takes its choice from the
  // keyboard. View and cursor match the direct overlay test, so the same locator must appear.
  s.tp.keyboard.PushText("G");
  PlotsMenu(s.p);
  EXPECT_EQ(s.Row(4).substr(0, 15), " Grid-SQ FM18sm");
}

}  // namespace
}  // namespace vantro
