// Map drawing as the operator sees it: polylines through the feature filter, labels, centre
// marks and borders, the texts around the map and the FEATURES menu; and screenshots of the
// fixture maps.
#include <gtest/gtest.h>

#include "map_fixture.h"
#include "stations/tables.h"

namespace vantro::testing {
namespace {

// Horizontal lines from x = 20 to 120 units, one per colour, on a map whose origin is the view
// centre (39 N 76.5 W at 100 units per degree), and one label at the centre.
constexpr int kLineColours[] = {3, 4, 6, 7, 8, 11, 12, 14};

std::string LinesMap() {
  std::string body;
  int y = -60;
  for (int c : kLineColours) {
    body += "0,0," + std::to_string(c) + ",line\n20," + std::to_string(y) + "\n120," +
            std::to_string(y) + "\n";
    y += 15;
  }
  return Map(body + "0,-1,15,labels\nCentre, 39, 76.5, 64\n", "39, 76.5, 100");
}

class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Write("MAPS\\LINES.MAP", LinesMap());
    s.Write("MAPLIST.VNT", List({"LINES.MAP, 39, 76.5, 400"}));
    LoadMapList(s.p, true);
  }
  // The colour of line `i` at its first point and `dx` pixels to the right of it.
  int LineAt(int i, int dx = 0) const {
    const MapSlot& slot = s.Drawn();
    const float y = -60.0f + 15 * i;
    const float x = 20 + dx / (s.p.view.PixPerDeg / slot.UnitsPerDeg * s.p.view.LonFactor);
    return s.MapPoint(slot, x, y);
  }
  MapScreen s;
};

TEST_F(LinesTest, TheFeatureFilterHidesAndDimsWholeLines) {
  struct Case {
    const char* what;
    void (*set)(Program&);
    int colours[8];  // what each line shows at its first point (0: nothing)
  } cases[] = {
      {"all on", [](Program&) {}, {3, 4, 6, 7, 8, 11, 12, 14}},
      {"roads off",
       [](Program& p) { p.drawing.Features.Roads = kOff; },
       {3, 0, 6, 0, 8, 11, 0, 14}},
      {"water off",
       [](Program& p) { p.drawing.Features.Water = kOff; },
       {0, 4, 6, 7, 8, 11, 12, 14}},
      {"borders off",
       [](Program& p) { p.drawing.Features.Borders = kOff; },
       {3, 4, 0, 7, 8, 11, 12, 14}},
      {"dim", [](Program& p) { p.drawing.Features.Dim = kOn; }, {3, 4, 6, 7, 8, 3, 4, 6}},
      {"border mode", [](Program& p) { p.drawing.BorderMode = kOn; }, {3, 4, 6, 7, 8, 3, 4, 6}},
      {"all off", [](Program& p) { p.drawing.Features.All = kOff; }, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    s.p.drawing = MapDrawing{};
    c.set(s.p);
    SelectAndDrawMap(s.p);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(LineAt(i), c.colours[i]) << c.what << ", line of colour " << kLineColours[i];
      EXPECT_EQ(LineAt(i, 40), c.colours[i]) << c.what << ", colour " << kLineColours[i];
    }
  }
}

TEST_F(LinesTest, ColourEightIsDashedEverythingElseSolid) {
  // The dash pattern starts with eight pixels off, then eight on.
  s.p.drawing.Features.Dim = kOn;
  SelectAndDrawMap(s.p);
  EXPECT_EQ(LineAt(4, 0), 8);  // the first point is always plotted
  EXPECT_EQ(LineAt(4, 3), 0);
  EXPECT_EQ(LineAt(4, 10), 8);
  EXPECT_EQ(LineAt(4, 19), 0);
  EXPECT_EQ(LineAt(5, 3), 3);  // colour 11 dimmed to 3, and solid
  EXPECT_EQ(LineAt(5, 10), 3);
}

TEST_F(LinesTest, ADetailedMapBelowItsRangeIsLeftBlank) {
  // 10 units per degree: the lines need a range of at least 320 / 10 = 32.
  s.Write("MAPS\\COARSE.MAP", Map("0,0,14,line\n1,0\n3,0\n", "39, 76.5, 10"));
  s.Write("MAPLIST.VNT", List({"COARSE.MAP, 39, 76.5, 400"}));
  LoadMapList(s.p, true);
  s.View(39, 76.5f, 16);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 1, 0), 0);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 2, 0), 0);
  s.View(39, 76.5f, 32);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 1, 0), 14);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 2, 0), 14);
}

TEST_F(LinesTest, ASinglePointPolylineIsADotAndRecordsBeforeAnyStartDrawNothing) {
  s.Write("MAPS\\DOTS.MAP",
          Map("50,50\n60,60\n0,0,13,dot\n30,-30\n0,0,10,last start\n", "39, 76.5, 100"));
  s.Write("MAPLIST.VNT", List({"DOTS.MAP, 39, 76.5, 400"}));
  LoadMapList(s.p, true);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 50, 50), 0);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 60, 60), 0);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 30, -30), 13);
  EXPECT_EQ(s.MapPoint(s.Drawn(), 31, -30), 0);
}

TEST(LabelsTest, LabelsEndLeftOfTheirPointWithinTheMapArea) {
  for (Geometry g : {Geometry::k350, Geometry::k200}) {
    MapScreen s(g);
    // At 39 N 76.5 W, range 64: 166.5 pixels per degree of longitude, 156.25 of latitude.
    s.Write("MAPS\\TOWNS.MAP",
            Map("0,0,14,line\n1,1\n0,-1,15,labels\n"
                "Centre, 39, 76.5, 64\n"
                "Faraway, 39.3, 76.5, 32\n"   // only at range 32 and below
                "West, 39, 78.24, 512\n"      // x = 30: would start left of column 1
                "North, 39.992, 76.5, 512\n"  // in the top two rows
                "$/CDot, 38.5, 76.5, 512\n",  // a symbol in colour 12, then the text
                "39, 76.5, 100"));
    s.Write("MAPLIST.VNT", List({"TOWNS.MAP, 39, 76.5, 400"}));
    LoadMapList(s.p, true);
    const Program& p = s.p;
    const float ch = static_cast<float>(p.core.CharHeight);
    auto row_of = [&](float lat) { return static_cast<int>(std::lrint(LatToY(p, lat) / ch)); };

    EXPECT_EQ(s.Row(row_of(39)).substr(33, 6), "Centre") << "the centre, row " << row_of(39);
    EXPECT_EQ(s.Row(row_of(39)).substr(39, 1), " ");
    EXPECT_EQ(s.Row(row_of(39.3f)).find("Faraway"), std::string::npos);
    EXPECT_EQ(s.Row(row_of(39)).find("West"), std::string::npos);
    EXPECT_EQ(s.tp.screen.TextDump().find("North"), std::string::npos);
    EXPECT_EQ(s.Row(row_of(38.5f)).substr(36, 4), "Dot ");
    EXPECT_EQ(s.Pixel(320, LatToY(p, 38.5f)), 12);

    s.View(39, 76.5f, 32);
    EXPECT_EQ(s.Row(row_of(39.3f)).substr(32, 7), "Faraway");
    s.View(39, 76.5f, 128);
    EXPECT_EQ(s.Row(row_of(39)).find("Centre"), std::string::npos);  // above its range

    s.p.drawing.Features.Labels = kOff;
    s.View(39, 76.5f, 64);
    EXPECT_EQ(s.tp.screen.TextDump().find("Centre"), std::string::npos);
  }
}

TEST_F(LinesTest, TheFeaturesOffNoticeNamesWhatIsOff) {
  struct Case {
    MapFeatures f;
    const char* notice;  // from row 1, column 18; "" for none
  } cases[] = {
      {{}, ""},
      {{.Dim = kOn, .Tint = kOn}, ""},  // dim and tint are not listed
      {{.Borders = kOff, .Roads = kOff}, " Features OFF = B R "},
      {{.All = kOff,
        .Borders = kOff,
        .Calls = kOff,
        .Headings = kOff,
        .Labels = kOff,
        .Roads = kOff,
        .Water = kOff},
       " Features OFF = A B C H L R W "},
  };
  for (const Case& c : cases) {
    s.p.drawing.Features = c.f;
    s.p.core.TextColour = 15;
    s.p.core.BackColour = 0;
    SelectAndDrawMap(s.p);
    const std::string notice = c.notice;
    if (notice.empty()) {
      EXPECT_EQ(s.Row(1).substr(17, 16), std::string(16, ' ')) << "no notice";
      EXPECT_NE(s.Pixel(136, 5), 14);
    } else {
      EXPECT_EQ(s.Row(1).substr(17, notice.size()), notice);
      EXPECT_EQ(s.Pixel(136, 5), 14);
      EXPECT_EQ(s.Pixel(384, 13), 14);
    }
  }
}

TEST_F(LinesTest, TrackMemoryAndScaleBarShareTheBottomRow) {
  s.p.tables.TrackHistoryCount = 101;
  SelectAndDrawMap(s.p);
  EXPECT_EQ(s.Row(25).substr(53, 26), "Track Memory is 50 % full.");
  EXPECT_EQ(s.Pixel(416, 340), 4);
  EXPECT_EQ(s.Pixel(639, 349), 4);
  EXPECT_EQ(s.Row(25).substr(15, 4), "|<--");

  // With the lists raised for APRS-IS the history holds more: the share is of its own size.
  SetStationCapacity(s.p.tables, 2000);
  s.p.tables.TrackHistoryCount = s.p.tables.TrackSlots() / 4;
  SelectAndDrawMap(s.p);
  EXPECT_EQ(s.Row(25).substr(53, 26), "Track Memory is 25 % full.");
}

class BordersTest : public ::testing::Test {
 protected:
  void SetUp() override { s.LoadFixtureList(); }  // 39 N 76.5 W, range 64
  // Where an entry's box and name go.
  struct Box {
    float x, y, hw, hh;
  };
  Box BoxOf(int entry) const {
    const MapEntry& e = s.p.maps.MapEntries[entry];
    const float hh = e.Range * s.p.view.PixPerDeg / 60;
    return {LonToX(s.p, e.Lon), LatToY(s.p, e.Lat), hh / 400 * 640 * s.p.view.CosLat, hh};
  }
  MapScreen s;
};

TEST_F(BordersTest, CentreMarksOfMapsOfAboutThisScale) {
  // At range 64 only the city (range 40: 80 > 64 > 20) is of about this scale; it is smaller
  // than the view, so its cross is white.
  const Box city = BoxOf(kCity);
  EXPECT_EQ(s.Pixel(city.x + 3, city.y), 15);
  EXPECT_EQ(s.Pixel(city.x, city.y - 3), 15);
  const Box region = BoxOf(kRegion);
  EXPECT_NE(s.Pixel(region.x + 3, region.y), 15);
  s.View(39.3f, 76.6f, 32);  // now the city is at least as large as the view: yellow
  const Box city32 = BoxOf(kCity);
  EXPECT_EQ(s.Pixel(city32.x + 3, city32.y), 14);
}

TEST_F(BordersTest, BorderModeOutlinesTheLargerMapsAndNamesAllButTheSmallest) {
  ShowMapBorders(s.p);
  EXPECT_FLOAT_EQ(s.p.drawing.BorderThreshold, 32);  // 256 lowered to half the range
  const Box city = BoxOf(kCity);
  EXPECT_EQ(s.Pixel(city.x - city.hw, city.y), 14);  // range above 32: yellow
  EXPECT_EQ(s.Pixel(city.x, city.y - city.hh), 14);
  EXPECT_EQ(s.Pixel(city.x - city.hw + 5, city.y + 20), 0);  // an outline only
  const int name_row = static_cast<int>(std::lrint((city.y + city.hh) / 14 - 1));
  const int name_col = static_cast<int>(std::lrint((city.x + city.hw) / 8 - 8));
  EXPECT_EQ(s.Row(name_row).substr(name_col - 1, 8), "CITY.MAP");
  EXPECT_EQ(s.tp.screen.TextDump().find("HARBOR.MAP"), std::string::npos);  // range 16 or less
  const Box harbor = BoxOf(kHarbor);
  EXPECT_NE(s.Pixel(harbor.x - harbor.hw, harbor.y), 15);  // range 8: no box
  EXPECT_EQ(s.Row(24).substr(0, 78),
            " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than 32 ");
  EXPECT_EQ(s.Row(25).substr(0, 80),
            " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  EXPECT_EQ(s.Pixel(0, 330), 14);

  SmallerMapBorders(s.p);  // F3: 16
  SmallerMapBorders(s.p);  // 8: the harbour is still not larger
  EXPECT_NE(s.Pixel(harbor.x - harbor.hw, harbor.y), 15);
  SmallerMapBorders(s.p);  // 4
  EXPECT_EQ(s.Pixel(harbor.x - harbor.hw, harbor.y), 15);

  const float drawn = s.Drawn().UseCount;
  LargerMapBorders(s.p);  // F4 doubles the threshold and redraws
  EXPECT_FLOAT_EQ(s.Drawn().UseCount, drawn + 1);
  EXPECT_FLOAT_EQ(s.p.drawing.BorderThreshold, 8);
  EXPECT_EQ(s.p.drawing.BorderMode, kOn);  // border mode stays across redraws
}

TEST_F(BordersTest, HierarchyFillsTheBoxesLargestFirst) {
  ShowMapHierarchy(s.p);
  const Box city = BoxOf(kCity);
  EXPECT_EQ(s.Pixel(city.x - city.hw + 5, city.y + 20), 14);  // the city's fill
  EXPECT_EQ(s.Pixel(20, 300), 13);  // the region's (range above 256), under the city's
  EXPECT_EQ(s.p.drawing.HierarchyFill, kOn);
}

TEST_F(LinesTest, FeaturesAnswersToggleAndRedrawWhatChanged) {
  struct Case {
    const char* answers;  // answered in turn; the last one is checked
    FeatureRedraw redraw;
    int MapFeatures::*changed;
    int value;
  } cases[] = {
      {"d", FeatureRedraw::kEverything, &MapFeatures::Dim, kOn},
      {"W", FeatureRedraw::kEverything, &MapFeatures::Water, kOff},
      {"R", FeatureRedraw::kEverything, &MapFeatures::Roads, kOff},
      {"B", FeatureRedraw::kEverything, &MapFeatures::Borders, kOff},
      {"C", FeatureRedraw::kEverything, &MapFeatures::Calls, kOff},
      {"CC", FeatureRedraw::kStations, &MapFeatures::Calls, kOn},
      {"HH", FeatureRedraw::kStations, &MapFeatures::Headings, kOn},
      {"LL", FeatureRedraw::kLabels, &MapFeatures::Labels, kOn},
      {"T", FeatureRedraw::kEverything, &MapFeatures::Tint, kOn},
      {"Z", FeatureRedraw::kEverything, &MapFeatures::Tint, kOff},
  };
  for (const Case& c : cases) {
    s.p.drawing.Features = {};
    FeatureRedraw redraw = FeatureRedraw::kNothing;
    for (const char* a = c.answers; *a; ++a) redraw = FeaturesAnswer(s.p, std::string(1, *a));
    EXPECT_EQ(redraw, c.redraw) << c.answers;
    EXPECT_EQ(s.p.drawing.Features.*c.changed, c.value) << c.answers;
  }
  s.p.drawing.Features = {};
  s.p.core.TextColour = 15;
  s.p.core.BackColour = 0;
}

TEST_F(LinesTest, AllSwitchesTheOthersWithIt) {
  MapFeatures& f = s.p.drawing.Features;
  f.Dim = kOn;
  FeaturesAnswer(s.p, "A");  // off: roads, water and labels go with it
  EXPECT_EQ(f.All, kOff);
  EXPECT_EQ(f.Roads, kOff);
  EXPECT_EQ(f.Water, kOff);
  EXPECT_EQ(f.Labels, kOff);
  EXPECT_EQ(f.Borders, kOn);
  EXPECT_EQ(f.Calls, kOn);
  EXPECT_EQ(f.Headings, kOn);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LineAt(i), 0) << "colour " << kLineColours[i];
  EXPECT_EQ(s.tp.screen.TextDump().find("Centre"), std::string::npos);
  EXPECT_EQ(s.Row(1).substr(17, 24), " Features OFF = A L R W ");

  f.Borders = kOff;
  FeaturesAnswer(s.p, "a");  // on: everything on again, dim off
  EXPECT_EQ(f.All, kOn);
  EXPECT_EQ(f.Borders, kOn);
  EXPECT_EQ(f.Labels, kOn);
  EXPECT_EQ(f.Dim, kOff);
  EXPECT_EQ(LineAt(6), 12);
}

TEST_F(LinesTest, TintLightensTheMapExceptOnTheShortScreen) {
  FeaturesAnswer(s.p, "T");
  EXPECT_EQ(s.p.core.TextColour, 8);
  EXPECT_EQ(s.p.core.BackColour, 15);
  EXPECT_EQ(s.Pixel(10, 200), 15);  // the map's background
  FeaturesAnswer(s.p, "T");
  EXPECT_EQ(s.p.core.BackColour, 0);
  EXPECT_EQ(s.Pixel(10, 200), 0);

  MapScreen cga(Geometry::k200);
  cga.LoadFixtureList();
  EXPECT_EQ(FeaturesAnswer(cga.p, "T"), FeatureRedraw::kEverything);
  EXPECT_EQ(cga.p.drawing.Features.Tint, kOff);
  EXPECT_EQ(cga.p.core.BackColour, 0);
}

TEST_F(LinesTest, AnEmptyAnswerRedrawsNothingButClearsTheMenuRows) {
  const float drawn = s.Drawn().UseCount;
  EXPECT_EQ(FeaturesAnswer(s.p, ""), FeatureRedraw::kNothing);
  EXPECT_FLOAT_EQ(s.Drawn().UseCount, drawn);
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
  EXPECT_EQ(s.Row(1).substr(17, 32), std::string(32, ' '));
}

TEST_F(LinesTest, TheFeaturesMenuAsksOnTheBottomRowAndWaitsAtMostTwentySeconds) {
  s.tp.keyboard.Push("r");
  EXPECT_EQ(FeaturesMenu(s.p), FeatureRedraw::kEverything);
  EXPECT_EQ(s.p.drawing.Features.Roads, kOff);
  EXPECT_EQ(s.p.core.LastKey, "R");

  const double before = s.Now();
  EXPECT_EQ(FeaturesMenu(s.p), FeatureRedraw::kNothing);
  EXPECT_GE(s.Now() - before, 20);
  EXPECT_LT(s.Now() - before, 21);
}

TEST(TextRowsTest, FortyThreeRowsMoveTheBottomTextsAndTheLabels) {
  MapScreen s;
  ASSERT_TRUE(s.tp.screen.SetTextRows(43));
  s.p.core.ScreenRows = 43;
  s.p.core.CharHeight = 8;
  s.LoadFixtureList();
  EXPECT_EQ(s.Row(43).substr(15, 4), "|<--");
  EXPECT_EQ(s.Row(43).substr(53, 15), "Track Memory is");
  EXPECT_EQ(s.Pixel(416, 340), 4);
  const int row = static_cast<int>(std::lrint(LatToY(s.p, 39.29f) / 8));  // Harborton
  EXPECT_NE(s.Row(row).find("Harborton"), std::string::npos) << row;
  s.Screenshot("region_64_43_rows");
}

// Screenshots of the fixture maps for a person to look at.
TEST(MapScreenshots, FixtureMapsAtSeveralRangesAndModes) {
  MapScreen s;
  s.LoadFixtureList();
  s.Screenshot("region_64");
  s.View(38, 96, 2048);
  EXPECT_EQ(s.p.maps.CurrentEntry, kWorld);
  s.Screenshot("world_2048");
  s.View(39, 76.5f, 128);
  s.Screenshot("region_128");
  s.View(39.3f, 76.6f, 8);
  EXPECT_EQ(s.p.maps.CurrentEntry, kCity);
  s.Screenshot("city_8");
  s.View(39.27f, 76.58f, 2);
  EXPECT_EQ(s.p.maps.CurrentEntry, kHarbor);
  s.Screenshot("harbor_2");

  s.View(39, 76.5f, 64);
  s.p.drawing.Features.Roads = kOff;
  s.p.drawing.Features.Water = kOff;
  SelectAndDrawMap(s.p);
  s.Screenshot("region_64_roads_water_off");
  FeaturesAnswer(s.p, "A");
  s.Screenshot("region_64_all_off");
  FeaturesAnswer(s.p, "A");

  ShowMapBorders(s.p);
  s.Screenshot("region_64_borders");
  ShowMapHierarchy(s.p);
  s.Screenshot("region_64_hierarchy");
  s.p.drawing.HierarchyFill = kOff;
  s.View(39, 76.5f, 512);
  s.Screenshot("region_512_borders");
  s.p.drawing.HierarchyFill = kOn;
  s.View(39, 76.5f, 1024);
  s.Screenshot("region_1024_hierarchy");
  s.p.drawing.BorderMode = s.p.drawing.HierarchyFill = kOff;
  s.View(39, 76.5f, 64);
  FeaturesAnswer(s.p, "T");
  s.Screenshot("region_64_tint");

  MapScreen cga(Geometry::k200);
  cga.LoadFixtureList();
  cga.Screenshot("cga_region_64");
  cga.View(39.3f, 76.6f, 8);
  cga.Screenshot("cga_city_8");
  ShowMapHierarchy(cga.p);
  cga.Screenshot("cga_city_8_hierarchy");
}

}  // namespace
}  // namespace vantro::testing
