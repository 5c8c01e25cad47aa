// The map list, the choice of map for the view, the four map slots, map file reading and the
// map commands.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "map_fixture.h"

namespace vantro::testing {
namespace {

TEST(MapListTest, TheFixtureListAndItsFirstView) {
  MapScreen s;
  s.LoadFixtureList();
  const MapStore& m = s.p.maps;
  ASSERT_EQ(m.MapCount, 4);  // the comment entry takes no place
  EXPECT_EQ(m.MapEntries[kWorld].Name, "WORLD.MAP   ");
  EXPECT_EQ(m.MapEntries[kRegion].Name, "REGION.MAP  ");
  EXPECT_FLOAT_EQ(m.MapEntries[kCity].Lat, 39.3f);
  EXPECT_FLOAT_EQ(m.MapEntries[kCity].Lon, 76.6f);
  EXPECT_FLOAT_EQ(m.MapEntries[kHarbor].Range, 8);

  EXPECT_FLOAT_EQ(s.p.view.MapCenterLat, 39);
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLon, 76.5f);
  EXPECT_FLOAT_EQ(s.p.view.ViewRange, 64);  // 96 in the list
  EXPECT_FALSE(m.DefaultList);
  EXPECT_EQ(m.CurrentEntry, kRegion);
  EXPECT_EQ(m.AltEntry, kWorld);
  EXPECT_EQ(m.Slots[0].SlotName, "REGION.MAP  ");
  EXPECT_EQ(s.p.core.DisplayPage, "MAP");
  // The redraw notice went when the map was drawn; the slot drawn is REGION.MAP's.
  EXPECT_EQ(s.Row(1).find("ReDrawing"), std::string::npos);
  EXPECT_EQ(s.p.maps.Slots[s.p.maps.CurrentSlot].SlotName, "REGION.MAP  ");
}

TEST(MapListTest, ADefaultListSaysDefaultFromThe15thCharacterOn) {
  const struct {
    std::string rest;
    bool is_default;
  } cases[] = {
      {" 1234567890123DEFAULT", true},                        // 15th character
      {" 123456789012DEFAULT", false},                        // 14th
      {" DEFAULT at the start, DEFAULT again later", false},  // the first one counts
      {" no such word", false},
      {" 1234567890123456 default", false},  // upper case only
  };
  for (const auto& c : cases) {
    MapScreen s;
    s.Write("MAPLIST.VNT", List({"REGION.MAP, 39, 76.5, 400"}, c.rest));
    LoadMapList(s.p, true);
    EXPECT_EQ(s.p.maps.DefaultList, c.is_default) << c.rest;
  }
}

TEST(MapListTest, BeginOnTheFourthLineAndItemsRunningAcrossLines) {
  MapScreen s;
  s.Write("MAPLIST.VNT",
          "39.0, lat\n76.5, lon\n64, range\n0,* BEGIN *\n"
          "REGION.MAP\n39\n76.5\n400, one item a line\n"
          "  CITY.MAP ,39.3 , 76.6,40\n");
  LoadMapList(s.p, true);
  ASSERT_EQ(s.p.maps.MapCount, 2);
  EXPECT_FLOAT_EQ(s.p.maps.MapEntries[1].Range, 400);
  EXPECT_EQ(s.p.maps.MapEntries[2].Name, "CITY.MAP    ");
  EXPECT_FLOAT_EQ(s.p.maps.MapEntries[2].Range, 40);
}

TEST(MapListTest, TheEntryCapAndTheTooManyMapsNotice) {
  const struct {
    int entries, kept;
    bool notice;
  } cases[] = {{167, 167, false}, {168, 168, true}, {175, 170, true}};
  for (const auto& c : cases) {
    MapScreen s;
    std::vector<std::string> entries(c.entries, "REGION.MAP, 39, 76.5, 400");
    entries.insert(entries.begin() + 5, "*comment, 0, 0, 0");
    s.Write("MAPLIST.VNT", List(entries));
    const double before = s.Now();
    LoadMapList(s.p, true);
    EXPECT_EQ(s.p.maps.MapCount, c.kept) << c.entries;
    EXPECT_EQ(s.Now() - before >= 4, c.notice) << c.entries;
    EXPECT_EQ(s.p.maps.CurrentEntry, c.kept);  // the last covering entry wins
  }
}

TEST(MapListTest, TheNoticeTextIsCentred) {
  MapScreen s;
  s.p.core.SecondPage = kOn;  // the map goes to page 1, the notice stays on page 0
  s.Write("MAPLIST.VNT", List(std::vector<std::string>(168, "REGION.MAP, 39, 76.5, 400")));
  LoadMapList(s.p, true);
  s.tp.screen.SetPages(0, 0);
  EXPECT_EQ(s.Row(12).substr(24, 33), "Too many MAPS in MAPLIST.map file");
  EXPECT_EQ(s.Row(14).substr(15, 53), "Remove mapnames for maps you dont need from the file.");
}

TEST(MapListTest, AListWithoutBeginListsNoMapsSaysSoAndDoesNotHang) {
  MapScreen s;
  s.LoadFixtureList();
  s.Write("MAPLIST.NOB", List({"REGION.MAP, 39, 76.5, 400"}, " lat", false));
  const double before = s.Now();
  ASSERT_TRUE(ChangeMapList(s.p, "nob"));
  EXPECT_EQ(s.p.maps.MapCount, 0);
  EXPECT_GE(s.Now() - before, 4 + 1);  // the notice, then the missing map's second
  EXPECT_EQ(s.p.maps.CurrentSlot, 0);  // the map in slot 0 is drawn instead
  EXPECT_EQ(s.p.maps.Slots[s.p.maps.CurrentSlot].SlotName, "REGION.MAP  ");

  // At start-up nothing has been loaded: the program cannot go on.
  MapScreen fresh;
  fresh.Write("MAPLIST.VNT", List({"REGION.MAP, 39, 76.5, 400"}, " lat", false));
  try {
    LoadMapList(fresh.p, true);
    ADD_FAILURE() << "the start went on";
  } catch (const platform::ExitRequest& stop) {
    EXPECT_NE(stop.code, 0);
  }
  EXPECT_EQ(fresh.Row(1).substr(0, 69),
            "Can't find MAPS!  Did you use PKUNZIP -d when you installed VANTRO???");
}

// A bad number in a list that leaves no map to draw ends the start with a message naming the
// file and the line, and a status that says it failed.
TEST(MapListTest, ABadNumberThatStopsTheStartNamesTheFileAndLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"latitude_of_the_first_entry", List({"REGION.MAP, 39, 7q6.5, 400"}), 6},
      {"range_after_a_comment", List({"*ONE, 0, 0, 0", "REGION.MAP, 39, 76.5, 4OO"}), 7},
  };
  for (const Case& c : cases) {
    MapScreen s;
    s.Write("MAPLIST.VNT", c.text);
    try {
      LoadMapList(s.p, true);
      ADD_FAILURE() << c.name << ": the start went on";
    } catch (const platform::ExitRequest& stop) {
      EXPECT_NE(stop.code, 0) << c.name;
    }
    const std::string expected = "MAPLIST.VNT line " + std::to_string(c.line) + ": not a number";
    EXPECT_EQ(s.Row(1).substr(0, expected.size()), expected) << c.name;
  }
}

TEST(MapListTest, AMissingListStopsAStartWithoutCentreOtherwiseKeepsTheOldList) {
  MapScreen start;
  start.tp.files.Remove("MAPLIST.VNT");
  EXPECT_THROW(LoadMapList(start.p, true), platform::ExitRequest);
  EXPECT_EQ(start.Row(1).substr(0, 35), "Can't run without MAPLIST.VNT file!");

  MapScreen s;
  s.LoadFixtureList();
  s.p.core.MapListName = "MAPLIST.ZZZ";
  LoadMapList(s.p, true);
  EXPECT_EQ(s.Row(1).substr(0, 14), "FILE NOT FOUND");
  EXPECT_EQ(s.p.core.MapListName, "MAPLIST.VNT");
  EXPECT_EQ(s.p.core.ErrorFlag, kErrFileNotFound);
}

TEST(MapListTest, ChangingTheListTakesItsCentre) {
  MapScreen s;
  s.LoadFixtureList();
  ChangeMapListPrompt(s.p);
  EXPECT_EQ(s.Row(23).substr(1, 56), "Current MAPLIST is MAPLIST.VNT.  Enter another extension");
  for (const char* answer : {"", "ABCD"}) EXPECT_FALSE(ChangeMapList(s.p, answer));
  EXPECT_EQ(s.p.core.MapListName, "MAPLIST.VNT");

  s.Write("MAPLIST.US",
          "39.3, lat\n76.6, lon\n16, range\n0\n* BEGIN *\n"
          "REGION.MAP, 39.0, 76.5, 400, region\nCITY.MAP, 39.3, 76.6, 40, city\n");
  s.View(10, 10, 1024);
  ASSERT_TRUE(ChangeMapList(s.p, "us"));
  EXPECT_EQ(s.p.core.MapListName, "MAPLIST.US ");
  EXPECT_EQ(s.p.maps.MapCount, 2);
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLat, 39.3f);
  EXPECT_FLOAT_EQ(s.p.view.ViewRange, 16);
  EXPECT_EQ(s.p.maps.CurrentEntry, 2);
}

// A new list that covers the view keeps its centre and range (it used to jump to the list's
// own view, range 1024 for the shipped lists).
TEST(MapListTest, ChangingToAListThatCoversTheViewKeepsIt) {
  MapScreen s;
  s.LoadFixtureList();
  s.Write("MAPLIST.US",
          "39, lat\n97, lon\n1024, range\n0\n* BEGIN *\n"
          "REGION.MAP, 39.0, 76.5, 400, region\nCITY.MAP, 39.3, 76.6, 40, city\n");
  s.View(39.25f, 76.6f, 8);
  ASSERT_TRUE(ChangeMapList(s.p, "us"));
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLat, 39.25f);
  EXPECT_FLOAT_EQ(s.p.view.MapCenterLon, 76.6f);
  EXPECT_FLOAT_EQ(s.p.view.ViewRange, 8);
  EXPECT_EQ(s.p.maps.CurrentEntry, 2);
}

TEST(MapSelectionTest, TheMostDetailedCoveringMapWins) {
  MapScreen s;
  s.LoadFixtureList();
  struct Case {
    float lat, lon, range;
    int current, alt;
  } cases[] = {
      {39, 76.5f, 64, kRegion, kWorld},
      {39.3f, 76.6f, 16, kCity, kRegion},
      {39.27f, 76.58f, 2, kHarbor, kCity},
      {39.3f, 76.6f, 40, kRegion, kWorld},  // exactly as large as needed: not covering
      {39.3f, 76.6f, 39.9f, kCity, kRegion},
      {39.3f + 40 / 60.0f, 76.6f, 8, kRegion, kWorld},  // off the city map to the north
      {-30, 170, 64, 1, kWorld},  // nothing covers: entry 1, the alternate stays
  };
  for (const Case& c : cases) {
    s.View(c.lat, c.lon, c.range);
    EXPECT_EQ(s.p.maps.CurrentEntry, c.current) << c.lat << " " << c.lon << " " << c.range;
    EXPECT_EQ(s.p.maps.AltEntry, c.alt) << c.lat << " " << c.lon << " " << c.range;
  }
}

TEST(MapSelectionTest, AMapExactlyAsLargeAsNeededDoesNotCover) {
  MapScreen s;
  s.Write("MAPLIST.VNT", List({"REGION.MAP, 39, 76.5, 400", "CITY.MAP, 39.5, 76.5, 40"}));
  LoadMapList(s.p, true);
  const struct {
    float lat, range;
    int entry;
  } cases[] = {
      {39.5f, 40, 1},                       // centred: 0 + 40 is not less than 40
      {39.5f, 39.5f, 2},  {39.75f, 25, 1},  // 15 miles north: 15 + 25 is not less than 40
      {39.75f, 24.5f, 2}, {39.25f, 25, 1},  // and south
  };
  for (const auto& c : cases) {
    s.View(c.lat, 76.5f, c.range);
    EXPECT_EQ(s.p.maps.CurrentEntry, c.entry) << c.lat << " " << c.range;
  }
}

TEST(MapSelectionTest, CoverageEastWestShrinksWithTheCosineOfTheCentre) {
  MapScreen s;
  s.LoadFixtureList();
  s.p.view.MapCenterLat = 39.3f;
  s.p.view.ViewRange = 16;
  s.p.view.CosLat = std::cos(39.3f / 57.296f);
  // 40 - 16 = 24 miles east-west is 24 / (60 x 0.774) = 0.517 degrees of longitude.
  s.p.view.MapCenterLon = 76.6f - 0.51f;
  EXPECT_TRUE(EntryCoversView(s.p, kCity));
  s.p.view.MapCenterLon = 76.6f - 0.53f;
  EXPECT_FALSE(EntryCoversView(s.p, kCity));
}

TEST(MapStoreTest, AFifthMapReplacesTheLeastDrawnSlotAndASixthTheSlotAfterIt) {
  MapScreen s;
  std::vector<std::string> entries;
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "M" + std::to_string(i) + ".MAP";
    entries.push_back(name + ", 39, 76.5, 400");
    s.Write("MAPS\\" + name, Map("0,0,14,line\n10,10\n20,20\n"));
  }
  s.Write("MAPLIST.VNT", List(entries));
  LoadMapList(s.p, true);  // M6 covers last and is loaded first
  MapStore& m = s.p.maps;
  auto draw = [&](int entry) {
    m.CurrentEntry = entry;
    RedrawMap(s.p);
    return m.CurrentSlot;
  };
  EXPECT_EQ(m.CurrentSlot, 0);
  EXPECT_EQ(draw(1), 1);
  EXPECT_EQ(draw(2), 2);
  EXPECT_EQ(draw(3), 3);
  // Draws so far: M6 1, M1 1, M2 1, M3 1.  Draw M6, M2 and M3 once more: M1 is least drawn.
  EXPECT_EQ(draw(6), 0);
  EXPECT_EQ(draw(2), 2);
  EXPECT_EQ(draw(3), 3);
  EXPECT_EQ(draw(4), 1);
  EXPECT_EQ(m.Slots[1].SlotName, "M4.MAP      ");
  for (const MapSlot& slot : m.Slots) EXPECT_GE(slot.UseCount, 1);
  EXPECT_EQ(draw(5), 2);  // the slot after the replaced one, whatever its use
  EXPECT_EQ(m.Slots[2].SlotName, "M5.MAP      ");
  EXPECT_EQ(draw(1), 3);  // M1 went with the replacement and comes back into slot 3
  EXPECT_EQ(draw(6), 0);  // still held
}

TEST(MapStoreTest, AMapDrawnThousandsOfTimesIsStillReplacedSafely) {
  MapScreen s;
  std::vector<std::string> entries;
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "M" + std::to_string(i) + ".MAP";
    entries.push_back(name + ", 39, 76.5, 400");
    s.Write("MAPS\\" + name, Map("0,0,14,line\n10,10\n20,20\n"));
  }
  s.Write("MAPLIST.VNT", List(entries));
  LoadMapList(s.p, true);
  MapStore& m = s.p.maps;
  for (int e = 1; e <= 3; ++e) {  // M5 went into slot 0, M1 to M3 fill the others
    m.CurrentEntry = e;
    RedrawMap(s.p);
  }
  for (MapSlot& slot : m.Slots) slot.UseCount = 20000;  // a long session of redraws
  m.CurrentEntry = 4;
  RedrawMap(s.p);
  EXPECT_EQ(m.CurrentSlot, 0);
  EXPECT_EQ(m.NextSlot, 1);
}

TEST(MapStoreTest, AMissingMapFileDrawsSlotZeroAfterASecond) {
  MapScreen s;
  s.LoadFixtureList();
  s.Write("MAPLIST.VNT", List({"REGION.MAP, 39, 76.5, 400", "NOSUCH.MAP, 39, 76.5, 100"}));
  LoadMapList(s.p, true);
  const double before = s.Now();
  s.View(39, 76.5f, 32);
  EXPECT_EQ(s.p.maps.CurrentEntry, 2);
  EXPECT_EQ(s.p.maps.CurrentSlot, 0);
  EXPECT_EQ(s.p.core.ErrorFlag, kErrFileNotFound);
  EXPECT_EQ(s.p.core.FileName, "MAPS\\NOSUCH.MAP");
  EXPECT_GE(s.Now() - before, 1);
  EXPECT_EQ(s.p.maps.Slots[s.p.maps.CurrentSlot].SlotName, "REGION.MAP  ");
}

TEST(MapStoreTest, MapNamesFindTheirFilesInsideTheWorkingDirectoryOnly) {
  const struct {
    std::string name;
    bool loads;
    int error;
  } cases[] = {
      {"PLAIN.MAP", true, 0},  // in MAPS
      {"\\TOP.MAP", true, 0},  // from the working directory itself
      {".\\TOP.MAP", true, 0},
      {"..\\UP.MAP", false, kErrBadFileName},
      {"C:DRIVE.MAP", false, kErrBadFileName},
      {"plain.map", true, 0},  // names are found whatever their case
  };
  for (const auto& c : cases) {
    MapScreen s;
    s.LoadFixtureList();  // slot 0 holds REGION
    s.Write("MAPS\\PLAIN.MAP", Map("0,0,14,line\n10,10\n"));
    s.Write("TOP.MAP", Map("0,0,14,line\n10,10\n"));
    s.Write("MAPLIST.VNT", List({c.name + ", 39, 76.5, 400"}));
    s.p.core.ErrorFlag = 0;
    LoadMapList(s.p, true);
    EXPECT_EQ(s.p.maps.CurrentSlot != 0, c.loads) << c.name;
    EXPECT_EQ(s.p.core.ErrorFlag, c.error) << c.name;
  }
}

TEST(MapFileTest, RecordsColoursAndLabelsOfTheFixtureRegion) {
  for (Geometry g : {Geometry::k350, Geometry::k200}) {
    MapScreen s(g);
    s.LoadFixtureList();
    const MapSlot& slot = s.p.maps.Slots[0];
    const bool tall = g == Geometry::k350;
    EXPECT_FLOAT_EQ(slot.OriginLat, 41);
    EXPECT_FLOAT_EQ(slot.OriginLon, 79.5f);
    EXPECT_FLOAT_EQ(slot.UnitsPerDeg, 100);
    EXPECT_EQ(slot.PointCount, 25);
    // A start record keeps its colour; points keep x and take y times the vertical scale.
    EXPECT_EQ(slot.PtX[1], 0);
    EXPECT_EQ(slot.PtY[1], 3);
    EXPECT_EQ(slot.PtX[2], 310);
    EXPECT_EQ(slot.PtY[2], tall ? 140 : 80);   // 140 x 0.571429
    EXPECT_EQ(slot.PtY[3], tall ? 180 : 103);  // 102.857 rounded
    EXPECT_EQ(slot.PtY[8], 12);                // the highway's colour
    ASSERT_EQ(slot.LabelCount, 4);
    EXPECT_EQ(slot.Labels[2].Name, "Harborton   ");
    EXPECT_FLOAT_EQ(slot.Labels[2].MaxRange, 64);
    EXPECT_EQ(slot.Labels[4].Name, "$/CLight    ");
  }
}

TEST(MapFileTest, FaultyMapsKeepWhatFitsAndAreReported) {
  std::string huge = "0,0,14,long line\n";
  for (int i = 1; i <= 3004; ++i) huge += std::to_string(i) + ",5\n";
  huge += "0,-1,15,labels\n";
  for (int i = 1; i <= 105; ++i) huge += "L" + std::to_string(i) + ", 39, 76, 64\n";

  const struct {
    const char* what;
    std::string body;
    int points, labels, error;
  } cases[] = {
      {"too many records and labels", huge, 3000, 99, kErrSyntax},
      {"cut off after x", "0,0,14,a\n10,10\n20,20\n30", 3, 0, 0},
      {"cut off before the colour", "0,0,14,a\n10,10\n0,5", 2, 0, 0},
      {"a label cut off", "0,0,14,a\n10,10\n0,-1,15,l\nTown, 39, 76", 2, 0, 0},
      {"a bad number", "0,0,14,a\n10,10\n20,2O\n30,30\n", 2, 0, kErrSyntax},
      {"a value beyond 16 bits", "0,0,14,a\n10,10\n40000,5\n", 2, 0, kErrSyntax},
      {"a header cut off", "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    MapScreen s;
    s.Write("MAPS\\BIG.MAP",
            std::string(c.what) == "a header cut off" ? "40, a\n77, b\n100, c\n" : Map(c.body));
    s.Write("MAPLIST.VNT", List({"BIG.MAP, 39, 76.5, 400"}));
    LoadMapList(s.p, true);
    const MapSlot& slot = s.p.maps.Slots[0];
    EXPECT_EQ(slot.PointCount, c.points) << c.what;
    EXPECT_EQ(slot.LabelCount, c.labels) << c.what;
    EXPECT_EQ(s.p.core.ErrorFlag, c.error) << c.what;
    if (c.error) {
      EXPECT_EQ(s.p.core.FileName, "MAPS\\BIG.MAP") << c.what;
    }
    EXPECT_TRUE(s.p.maps.MapLoadedOnce) << c.what;
  }
}

TEST(MapCommandsTest, AltmapAndOverlayShowThePreviousCoveringMap) {
  MapScreen s;
  s.LoadFixtureList();  // the region, with the continent as the alternate
  const MapSlot& region = s.Drawn();
  const int state_line = s.MapPoint(region, 200, 128);  // on the region's state line
  ASSERT_EQ(state_line, 6);

  AltMap(s.p);
  EXPECT_EQ(s.p.maps.CurrentEntry, kWorld);
  EXPECT_EQ(s.p.maps.AltEntry, kRegion);
  EXPECT_EQ(s.Drawn().SlotName, "WORLD.MAP   ");
  EXPECT_EQ(s.MapPoint(s.p.maps.Slots[0], 200, 128), 0);  // cleared first

  AltMap(s.p);      // back to the region
  OverlayMap(s.p);  // the continent over the region: the region's lines stay
  EXPECT_EQ(s.Drawn().SlotName, "WORLD.MAP   ");
  EXPECT_EQ(s.MapPoint(s.p.maps.Slots[0], 200, 128), 6);
  EXPECT_EQ(s.p.drawing.OverlayFlag, kOff);
}

TEST(MapCommandsTest, ALockedMapStaysWhateverTheView) {
  // The frame is looked at on its left side: the cursor read-out covers the top left corner.
  MapScreen s;
  s.LoadFixtureList();
  ToggleMapLock(s.p);
  EXPECT_EQ(s.p.maps.MapLock, 0);
  EXPECT_EQ(s.Pixel(1, 200), 15);
  EXPECT_EQ(s.Pixel(639, 336), 15);

  s.View(39.3f, 76.6f, 16);             // the city would be chosen
  EXPECT_EQ(s.p.maps.CurrentEntry, 1);  // no choice is made while locked
  EXPECT_EQ(s.Drawn().SlotName, "REGION.MAP  ");
  EXPECT_EQ(s.p.maps.NextSlot, 1);  // and nothing is loaded for it
  EXPECT_EQ(s.Pixel(1, 200), 15);
  EXPECT_EQ(s.Pixel(639, 336), 15);  // the frame ends at the top of the bottom row

  ToggleMapLock(s.p);
  EXPECT_EQ(s.p.maps.MapLock, -1);
  EXPECT_EQ(s.Pixel(1, 200), 0);
  s.View(39.3f, 76.6f, 16);
  EXPECT_EQ(s.p.maps.CurrentEntry, kCity);
}

TEST(MapCommandsTest, TheMapIsDrawnOnTheSecondPageAndShownWhenDone) {
  MapScreen s;
  s.p.core.SecondPage = kOn;
  s.tp.screen.SetPages(0, 0);
  s.tp.screen.PrintAt(5, 5, "a list screen");
  s.LoadFixtureList();
  EXPECT_EQ(s.tp.screen.visual_page(), 1);
  EXPECT_EQ(s.tp.screen.active_page(), 1);
  s.tp.screen.SetPages(0, 0);
  EXPECT_EQ(s.Row(5).substr(4, 13), "a list screen");  // the list page was left alone
}

}  // namespace
}  // namespace vantro::testing
