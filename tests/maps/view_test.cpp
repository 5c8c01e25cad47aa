// The map view: transforms, course offsets, zoom with its clamps, range rounding, fitting the
// stations, saved views, cursor steps, the on-screen tests and the scale bar.
#include <cmath>

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "platform/keyboard.h"

namespace vantro::testing {
namespace {

namespace scan = platform::scan;
using platform::ExtendedKey;

TEST(ViewTransformTest, WestIsLeftNorthIsUpAndLongitudeShrinksWithLatitude) {
  MapScreen s;
  Program& p = s.p;
  p.view.ViewRange = 100;
  PrepareRedraw(p);                // CosLat 1 at the equator: 100 pixels per degree, x by 1.3714286
  EXPECT_GT(LonToX(p, -10), 320);  // 10 degrees east lies right of the centre
  EXPECT_LT(LonToX(p, 10), 320);   // 10 degrees west lies left of it
  EXPECT_FLOAT_EQ(LonToX(p, -1), 320 + 137.14286f);
  EXPECT_FLOAT_EQ(LatToY(p, 1), 175 - 100);
  EXPECT_FLOAT_EQ(LatToY(p, -1), 175 + 100);

  p.view.MapCenterLat = 60;
  p.view.CosLat = std::cos(60 / 57.296f);
  PrepareRedraw(p);
  EXPECT_NEAR(p.view.LonFactor, 1.3714286f / 2, 1e-4);
  EXPECT_NEAR(LonToX(p, -1) - 320, 137.14286f / 2, 0.02);
}

// A view on the date line shows both sides of it: 179.5E is one degree west of 179.5W.
TEST(ViewTransformTest, TheDateLineIsCrossedTheShortWay) {
  MapScreen s;
  Program& p = s.p;
  p.view.ViewRange = 100;
  p.view.MapCenterLon = 179.5f;
  PrepareRedraw(p);
  EXPECT_NEAR(LonToX(p, -179.5f), 320 - 137.14286f, 0.05);
  EXPECT_NEAR(LonToX(p, 178.5f), 320 + 137.14286f, 0.05);
  EXPECT_FLOAT_EQ(LonDifference(-179, 179), 2);
  EXPECT_FLOAT_EQ(LonDifference(179, -179), -2);
  EXPECT_FLOAT_EQ(LonDifference(10, -10), 20);
}

TEST(ViewTransformTest, TheShortScreenScalesRowsButNotColumns) {
  MapScreen s(Geometry::k200);
  Program& p = s.p;
  p.view.ViewRange = 100;
  PrepareRedraw(p);
  EXPECT_NEAR(LatToY(p, 1), 100 - 57.1429f, 1e-3);
  EXPECT_FLOAT_EQ(LonToX(p, -1), 320 + 137.14286f);
  EXPECT_NEAR(p.view.PixPerDegY, 57.1429f, 1e-3);
}

TEST(CourseOffsetTest, CoursesAndTheFourRangeLimit) {
  MapScreen s;
  Program& p = s.p;
  p.view.ViewRange = 64;
  p.view.CosLat = 0.5f;
  struct Case {
    float course, distance;
    float dlat, dlon, distance_after;
  } cases[] = {
      {0, 60, 1, 0, 60},               // north: one degree of latitude
      {90, 30, 0, 1, 30},              // east: dLon positive, stretched by 1 / CosLat
      {180, 60, -1, 0, 60},            // south
      {270, 30, 0, -1, 30},            // west
      {0, 1000, 256 / 60.0f, 0, 256},  // longer than 4 x range: shortened, written back
  };
  for (const Case& c : cases) {
    float distance = c.distance, dlat = 0, dlon = 0;
    CourseOffset(p, c.course, distance, dlat, dlon);
    EXPECT_NEAR(dlat, c.dlat, 1e-3) << c.course << " " << c.distance;
    EXPECT_NEAR(dlon, c.dlon, 1e-3) << c.course << " " << c.distance;
    EXPECT_FLOAT_EQ(distance, c.distance_after);
  }
}

TEST(RangeTest, ListRangesRoundDownToAPowerOfTwo) {
  const struct {
    float in, out;
  } cases[] = {{100, 64},     {96, 64},         {64, 64},    {65, 64},     {63.9f, 32},
               {0.3f, 0.25f}, {0.125f, 0.125f}, {0, 0.125f}, {-5, 0.125f}, {20000, 8192}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RoundRangeDown(c.in), c.out) << c.in;
}

class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override { s.LoadFixtureList(); }
  MapScreen s;
};

TEST_F(ZoomTest, ZoomKeysMultiplyTheRangeAndTheRedrawClampsIt) {
  struct Case {
    float range;
    char key;
    float after;
  } cases[] = {
      {64, scan::kPgUp, 128},    {64, scan::kPgDn, 32},           {64, scan::kCtrlPgUp, 512},
      {64, scan::kCtrlPgDn, 8},  {64, scan::kHome, 64},           {0.125f, scan::kPgDn, 0.125f},
      {8192, scan::kPgUp, 8192}, {0.5f, scan::kCtrlPgDn, 0.125f},
  };
  for (const Case& c : cases) {
    s.p.view.ViewRange = c.range;
    ASSERT_TRUE(MapZoomKey(s.p, ExtendedKey(c.key)));
    EXPECT_FLOAT_EQ(s.p.view.ViewRange, c.after) << c.range << " key " << int(c.key);
  }
  EXPECT_FALSE(MapZoomKey(s.p, "A"));
  EXPECT_FALSE(MapZoomKey(s.p, ExtendedKey(scan::kF3)));
}

TEST_F(ZoomTest, ZoomingCentresOnTheCursorAndEndReturnsToTheStartupView) {
  Program& p = s.p;
  p.view.StartupView = {39, 76.5f, 64};
  p.view.CursorLat = 39.3f;
  p.view.CursorLon = 76.6f;
  MapZoomKey(p, ExtendedKey(scan::kPgDn));
  EXPECT_FLOAT_EQ(p.view.MapCenterLat, 39.3f);
  EXPECT_FLOAT_EQ(p.view.MapCenterLon, 76.6f);
  EXPECT_FLOAT_EQ(p.view.ViewRange, 32);
  // The redraw puts the cursor back on the new centre and derives the factors again.
  EXPECT_FLOAT_EQ(p.view.CursorLat, 39.3f);
  EXPECT_FLOAT_EQ(p.view.PixPerDeg, 10000 / 32.0f);
  EXPECT_FLOAT_EQ(p.view.CosLat, std::cos(39.3f / 57.296f));

  MapZoomKey(p, ExtendedKey(scan::kEnd));
  EXPECT_FLOAT_EQ(p.view.MapCenterLat, 39);
  EXPECT_FLOAT_EQ(p.view.MapCenterLon, 76.5f);
  EXPECT_FLOAT_EQ(p.view.ViewRange, 64);
}

TEST_F(ZoomTest, MouseZoomBarFactorsByCursorColumn) {
  const struct {
    float x, factor;
  } cases[] = {{100, 1 / 16.0f}, {247.9f, 1 / 16.0f},
               {248, 0.125f},    {272, 0.125f},
               {272.5f, 0.25f},  {296, 0.25f},
               {310, 0.5f},      {320, 0.5f},
               {321, 1},         {344, 1},
               {360, 2},         {380, 4},
               {416, 8},         {416.5f, 16},
               {639, 16}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ZoomBarFactor(c.x), c.factor) << c.x;
}

TEST_F(ZoomTest, TheZoomBarShowsItsScaleAndPuttingTheCursorBackGivesHome) {
  Program& p = s.p;
  p.view.CursorLat = 39.2f;
  p.view.CursorLon = 76.7f;
  OpenZoomBar(p);
  EXPECT_EQ(s.Row(12).substr(26, 29), "ZOOM .1 .2 .5  1  2  4  8  16");
  EXPECT_EQ(s.Pixel(194, 160), 14);  // the frame's left edge
  p.view.CursorLat = 38;             // the mouse moved the cursor onto the bar
  p.view.CursorX = 360;
  EXPECT_EQ(PickZoomBar(p), ExtendedKey(scan::kHome));
  EXPECT_FLOAT_EQ(p.view.ViewRange, 128);
  EXPECT_FLOAT_EQ(p.view.CursorLat, 39.2f);
  EXPECT_FLOAT_EQ(p.view.CursorLon, 76.7f);
  EXPECT_FALSE(p.view.ZoomBarOpen);
}

// A position record with the latitude and longitude fields filled in.
std::string Station(const char* lat, const char* lon) {
  std::string rec = "N0CALL    201200 @201200/" + std::string(lat) + "/" + lon + ">";
  rec.resize(80, ' ');
  return rec;
}

TEST(FitStationsTest, CentreAndRangeFromTheStationsThatCount) {
  struct Case {
    std::vector<std::string> records;
    bool fitted;
    float lat, lon, range;
  } cases[] = {
      // One station: a span of nothing gives b = 1, the next power of two above it.
      {{Station("3900.00N", "07630.00W")}, true, 39, 76.5f, 2},
      // Taller than wide: b = A x 60 + 1 = 61 -> 64; centre half way.
      {{Station("3800.00N", "07600.00W"), Station("4000.00N", "07620.00W")},
       true,
       39,
       76 + 1 / 6.0f,
       64},
      // Wider than tall: b = D x 42 + 1 = 43 -> 64.
      {{Station("3900.00N", "07600.00W"), Station("3910.00N", "07800.00W")},
       true,
       39 + 1 / 12.0f,
       77,
       64},
      // A power of two still goes to the next one: b = 0.25 x 60 + 1 = 16 -> 32.
      {{Station("3900.00N", "07600.00W"), Station("3930.00N", "07600.00W")}, true, 39.25f, 76, 32},
      // Anywhere on the globe: Europe, east of Greenwich (negative longitude); b = 234 -> 256.
      {{Station("4850.00N", "00220.00E"), Station("5230.00N", "01325.00E")},
       true,
       50 + 40 / 60.0f,
       -7.875f,
       256},
      // South and east: Sydney and Melbourne; b = D x 42 + 1 = 132 -> 256.
      {{Station("3352.00S", "15112.00E"), Station("3749.00S", "14458.00E")},
       true,
       -(33 + 52 / 60.0f + 37 + 49 / 60.0f) / 2,
       -(151 + 12 / 60.0f + 144 + 58 / 60.0f) / 2,
       256},
      // Across the date line: Fiji and Samoa are 9.8 degrees apart, not 350; the centre is
      // west of the line, between them.
      {{Station("1808.00S", "17826.00E"), Station("1350.00S", "17145.00W")},
       true,
       -(18 + 8 / 60.0f + 13 + 50 / 60.0f) / 2,
       171.75f + (360 - 178 - 26 / 60.0f - 171.75f) / 2,
       256},
      // The Aleutians: 177E and 175W, 8 degrees apart; the centre at 179W.
      {{Station("5200.00N", "17700.00E"), Station("5100.00N", "17500.00W")}, true, 51.5f, 179, 256},
      // Records without a position count for nothing; with nothing else, nothing fits.
      {{Station("0000.00N", "00000.00W"), std::string(80, ' '),
        std::string("K1ABC     201200 @******/ABCD.EFN/0760X.00W-")},
       false,
       1,
       2,
       4},
  };
  for (const Case& c : cases) {
    MapView view;
    view.MapCenterLat = 1;
    view.MapCenterLon = 2;
    view.ViewRange = 4;
    std::vector<std::string_view> records(c.records.begin(), c.records.end());
    EXPECT_EQ(FitViewToRecords(view, records), c.fitted);
    EXPECT_NEAR(view.MapCenterLat, c.lat, 1e-4) << c.records[0];
    EXPECT_NEAR(view.MapCenterLon, c.lon, 1e-4) << c.records[0];
    EXPECT_FLOAT_EQ(view.ViewRange, c.range) << c.records[0];
  }
}

TEST_F(ZoomTest, FitAllStationsLeavesOutTheOwnStation) {
  Program& p = s.p;
  p.tables.PositsList[0].Assign(Station("4500.00N", "09000.00W"));
  p.tables.PositsList[1].Assign(Station("3918.00N", "07636.00W"));
  p.tables.PositsCount = 1;
  FitAllStations(p);
  EXPECT_FLOAT_EQ(p.view.MapCenterLat, 39.3f);
  EXPECT_FLOAT_EQ(p.view.MapCenterLon, 76.6f);
  EXPECT_FLOAT_EQ(p.view.ViewRange, 2);
  EXPECT_EQ(p.maps.CurrentEntry, kHarbor);
}

TEST_F(ZoomTest, SavedViewsStoreOnOddAnswersAndRecallUnlessEmpty) {
  Program& p = s.p;
  s.View(39.3f, 76.6f, 16);
  for (const char* answer : {"1", "2", "4", "", "33", "X"}) EXPECT_FALSE(SaveView(p, answer));
  EXPECT_TRUE(SaveView(p, "7"));
  EXPECT_FLOAT_EQ(p.view.SavedViews[7].Lat, 39.3f);
  EXPECT_FLOAT_EQ(p.view.SavedViews[7].Range, 16);
  EXPECT_FLOAT_EQ(p.view.SavedViews[1].Lat, 39);  // the USA view is never overwritten

  s.View(39, 76.5f, 64);
  EXPECT_FALSE(RecallView(p, 5));  // empty: latitude 0
  EXPECT_FALSE(RecallView(p, 4));
  EXPECT_FLOAT_EQ(p.view.ViewRange, 64);
  EXPECT_TRUE(RecallView(p, 7));
  EXPECT_FLOAT_EQ(p.view.MapCenterLat, 39.3f);
  EXPECT_FLOAT_EQ(p.view.ViewRange, 16);
  EXPECT_EQ(p.maps.CurrentEntry, kCity);
}

TEST_F(ZoomTest, CursorStepsMoveInDegreesOfTheVerticalScale) {
  Program& p = s.p;
  const float step = 5 / p.view.PixPerDegY, jump = 20 / p.view.PixPerDegY;
  struct Case {
    std::string key;
    float dlat, dlon;
  } cases[] = {
      {ExtendedKey(scan::kRight), 0, -step},
      {ExtendedKey(scan::kLeft), 0, step},
      {ExtendedKey(scan::kUp), step, 0},
      {ExtendedKey(scan::kDown), -step, 0},
      {"8", jump, 0},
      {"2", -jump, 0},
      {"4", 0, jump},
      {"6", 0, -jump},
  };
  for (const Case& c : cases) {
    p.view.CursorLat = 39;
    p.view.CursorLon = 76.5f;
    ASSERT_TRUE(MapCursorKey(p, c.key));
    EXPECT_FLOAT_EQ(p.view.CursorLat, 39 + c.dlat);
    EXPECT_FLOAT_EQ(p.view.CursorLon, 76.5f + c.dlon);
  }
  MapCursorKey(p, "\x1b");
  EXPECT_FLOAT_EQ(p.view.CursorLat, p.view.MapCenterLat);
  EXPECT_FLOAT_EQ(p.view.CursorLon, p.view.MapCenterLon);
  EXPECT_FALSE(MapCursorKey(p, "5"));
  // Moving the cursor does not redraw the map: the view stays where it was.
  MapCursorKey(p, "8");
  EXPECT_FLOAT_EQ(p.view.MapCenterLat, 39);
}

TEST(OnScreenTest, CursorAreaInBothGeometries) {
  struct Case {
    Geometry g;
    float x, y;
    bool inside;
  } cases[] = {
      {Geometry::k350, 320, 175, true},     {Geometry::k350, 4, 175, false},
      {Geometry::k350, 5, 4, true},         {Geometry::k350, 635, 175, false},
      {Geometry::k350, 320, 3, false},      {Geometry::k350, 320, 342.9f, true},
      {Geometry::k350, 320, 343, false},    {Geometry::k200, 320, 196, true},
      {Geometry::k200, 320, 196.1f, false},
  };
  for (const Case& c : cases) {
    MapScreen s(c.g);
    s.p.view.CursorX = c.x;
    s.p.view.CursorY = c.y;
    EXPECT_EQ(CursorOnScreen(s.p), c.inside) << c.x << "," << c.y;
  }
}

TEST(OnScreenTest, StationInViewAndTheOffScreenNote) {
  MapScreen s;
  Program& p = s.p;
  p.view.MapCenterLat = 39;
  p.view.MapCenterLon = 76.5f;
  p.view.ViewRange = 76;  // 2 degrees of longitude, 76 / 55 of latitude
  EXPECT_TRUE(StationInView(p, 39, 78.5f));
  EXPECT_FALSE(StationInView(p, 39, 78.6f));
  EXPECT_TRUE(StationInView(p, 39 - 76 / 55.0f + 0.001f, 76.5f));
  EXPECT_FALSE(StationInView(p, 40.5f, 76.5f));

  ShowOffScreenNote(p);
  EXPECT_EQ(s.Row(25).substr(0, 79),
            " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ");
  EXPECT_EQ(s.Pixel(0, 340), 14);
  EXPECT_EQ(s.Pixel(639, 340), 14);
}

TEST_F(ZoomTest, ScaleBarOnTheBottomRow) {
  EXPECT_EQ(s.Row(25).substr(15, 25), "|<-- 64 Statute Mi -->  |");
  // 200 pixels between the two bars are underlined.
  EXPECT_EQ(s.Pixel(120, 348), 14);
  EXPECT_EQ(s.Pixel(320, 349), 14);
  EXPECT_EQ(s.Pixel(220, 349), 14);

  s.View(39, 76.5f, 0.125f);
  EXPECT_EQ(s.Row(25).substr(15, 25), "|<-- .125 Statute Mi -->|");
}

TEST(ScaleBarTest, TheCursorReadOutShowsTheRangeInFourColumns) {
  MapScreen s;
  const struct {
    float range;
    const char* text;
  } cases[] = {{64, " Rng  64 Miles  "},
               {8192, " Rng8192 Miles  "},
               {0.125f, " Rng.125 Miles  "},
               {0.25f, " Rng .25 Miles  "}};
  for (const auto& c : cases) {
    s.p.view.ViewRange = c.range;
    EXPECT_EQ(RangeReadout(s.p), c.text);
  }
}

TEST(ScaleBarTest, TheShortScreenPutsTheUnderlineOnItsLastLine) {
  MapScreen s(Geometry::k200);
  s.LoadFixtureList();
  EXPECT_EQ(s.Row(25).substr(15, 4), "|<--");
  EXPECT_EQ(s.Pixel(200, 199), 14);
}

}  // namespace
}  // namespace vantro::testing
