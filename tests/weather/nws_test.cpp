// NWS sites within range of the cursor, the hourly NWS data written into them, and both drawn
// on the map.
#include "weather/nws.h"
#include "maps/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/keys.h"
#include "common/screen_output.h"
#include "maps/maplist.h"
#include "plot/plot.h"
#include "screens/lists.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

const std::filesystem::path kFixtures = std::filesystem::path(VANTRO_FIXTURES) / "weather";

class NwsSites : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the sites are loaded.
  void WriteSites(const std::string& text) { std::ofstream(s.tp.dir / "NWSposns.dat") << text; }
  void CopyFixture(const std::string& name) {
    std::filesystem::copy_file(kFixtures / name, s.tp.dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The cursor at 39 N 76 W with a range of 60 miles and CosLat 0.5: the bounds are exactly
  // 40 N, 38 N, 78 W and 74 W.
  void ExactBounds() {
    s.p.view.CursorLat = 39;
    s.p.view.CursorLon = 76;
    s.p.view.ViewRange = 60;
    // 60 miles are one degree of latitude and, divided by 0.5, two degrees of longitude. These
    // values are exact in a float, so no rounding can push a site on a bound to either side.
    s.p.view.CosLat = 0.5f;
  }
  std::string Record(int slot) const {
    return std::string(s.p.tables.PositsList[static_cast<size_t>(slot)].Trimmed());
  }
  TestStation s;
};

TEST_F(NwsSites, SitesStrictlyInsideTheBoundsAreLoaded) {
  // The fields are call, latitude and longitude in degrees and minutes, and place. A site exactly
  // on a bound is left out, while one a single minute inside on both axes is taken. A line whose
  // latitude is not a number is skipped and the load goes on.
  WriteSites(
      "KIN1   3900 07600  Inside\n"
      "KNTH   4000 07600  On the north bound\n"
      "KSTH   3800 07600  On the south bound\n"
      "KWST   3900 07800  On the west bound\n"
      "KEST   3900 07400  On the east bound\n"
      "KIN2   3959 07759  Just inside the corner\n"
      "KBAD   39x0 07600  Not a number\n");
  ExactBounds();
  LoadNwsSites(s.p);
  EXPECT_EQ(s.PositsCalls(), (std::vector<std::string>{"KIN1", "KIN2"}));
  const std::string& t = s.p.stamps.StationTime;
  // The file gives whole minutes, so two blanks stand where the hundredths would be. This keeps
  // the longitude and the '_' symbol code in their usual columns. Loaded sites start at slot 1, as
  // slot 0 is the own station.
  EXPECT_EQ(Record(1), "KIN1      " + t + " *" + t + "/3900.  N/07600.  W_NWS in Inside");
  EXPECT_EQ(std::string(s.p.tables.LatestList[1].Trimmed()),
            "KIN1      " + t + " *" + t + "/Inside");
  // 60 lies between the limits of 32 and 256, so the range is left as it was.
  EXPECT_EQ(s.p.view.ViewRange, 60);

  LoadNwsSites(s.p);
  EXPECT_EQ(s.p.tables.PositsCount, 2) << "a second load adds no copies";
}

TEST_F(NwsSites, RangeIsHeldBetween32And256Miles) {
  WriteSites("KIN1   3900 07600  Inside\n");
  ExactBounds();
  // The load writes the limited range back into the view, so the map scale itself changes: 8
  // becomes 32 and 2048 becomes 256.
  s.p.view.ViewRange = 8;
  LoadNwsSites(s.p);
  EXPECT_EQ(s.p.view.ViewRange, 32);
  s.p.view.ViewRange = 2048;
  LoadNwsSites(s.p);
  EXPECT_EQ(s.p.view.ViewRange, 256);
}

TEST_F(NwsSites, FullListsOverwriteTheLastSlot) {
  WriteSites("KIN1   3900 07600  First\nKIN2   3901 07601  Second\n");
  ExactBounds();
  // Slot 79 is the last. The counts are set without any records, so a slot that is still empty was
  // not touched by the load.
  s.p.tables.PositsCount = 79;
  s.p.tables.LatestCount = 79;
  LoadNwsSites(s.p);
  EXPECT_EQ(s.p.tables.PositsCount, 79);
  EXPECT_EQ(s.p.tables.LatestCount, 79);
  // Both sites went into slot 79 one after the other, and the later one stays.
  EXPECT_TRUE(Record(79).starts_with("KIN2")) << Record(79);
  EXPECT_TRUE(Record(78).empty()) << "slot 78 was never written";
}

TEST_F(NwsSites, AMissingFileIsReportedAndAddsNothing) {
  ExactBounds();
  LoadNwsSites(s.p);
  EXPECT_EQ(s.p.tables.PositsCount, 0);
  const std::string shown = s.tp.screen.TextDump();
  EXPECT_NE(shown.find("NWSposns.dat-NotFound"), std::string::npos) << shown;
  EXPECT_EQ(s.BottomRow(), std::string(80, ' ')) << "the loading notice goes";
}

TEST(NwsData, LinesBecomeTheWeatherText) {
  // The reading is in the groups between slashes. The second and third are temperature and dew
  // point. The fourth holds the wind, direction in tens of degrees and then speed: 2310 gives
  // 230/010. The last goes behind B.
  EXPECT_EQ(NwsWeatherText("KBWISA 1250 250 SCT E100 OVC 7 172/56/45/2310/014"),
            "230/010/T056/D045/B014/NWS data");
  // Numbers are filled with zeros on the left to three places, before the sign too: -2 becomes
  // 0-2.
  EXPECT_EQ(NwsWeatherText("KXXXSA 1250 CLR 172/5/-2/0503/990"), "050/003/T005/D0-2/B990/NWS data");
  // The wind group 9999 would mean 990 degrees. One impossible value rejects the whole line, and
  // the notice is filled up with blanks, which the checks below cut off.
  EXPECT_EQ(NwsWeatherText("KAPGSA 1250 CLR 15 190/67/62/9999/018"),
            "NWS Wx garbled...                   ")
      << "direction 990";
  EXPECT_EQ(NwsWeatherText("KHOTSA 1250 CLR 15 190/131/62/2010/018").substr(0, 17),
            "NWS Wx garbled...")
      << "temperature 131";
  EXPECT_EQ(NwsWeatherText("KWETSA 1250 CLR 15 190/67/140/2010/018").substr(0, 17),
            "NWS Wx garbled...")
      << "dew point 140";
  // A line without the slash groups ends in the same notice.
  EXPECT_EQ(NwsWeatherText("KDCASA 1250 VISIBILITY AND CEILING MISSING").substr(0, 17),
            "NWS Wx garbled...");
}

TEST_F(NwsSites, DataFileFillsTheSitesRecords) {
  CopyFixture("NWSposns.dat");
  CopyFixture("NWSDATA.TXT");
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  s.p.view.ViewRange = 32;
  s.p.view.CosLat = std::cos(39.25f / 57.296f);
  // The sites must be loaded before the data, which is written into records already in the list.
  LoadNwsSites(s.p);
  EXPECT_EQ(s.PositsCalls(),
            (std::vector<std::string>{"KBWI", "KMTN", "KNAK", "KADW", "KDCA", "KAPG"}));

  s.tp.keyboard.Push("\r");  // the default file name
  LoadNwsData(s.p);
  const std::string bwi = s.Posit("KBWI");
  // Offsets count from 0 and record columns from 1, so offset 18 is column 19. The file gives hour
  // and minute only; the day comes from the station's own time.
  EXPECT_EQ(bwi.substr(18, 6), s.p.stamps.StationTime.substr(0, 2) + "1250")
      << "the observation time";
  // The data leaves the position in columns 26 to 43 as the site list gave it.
  EXPECT_EQ(bwi.substr(25, 18), "3911.  N/07640.  W");
  EXPECT_EQ(bwi.substr(43), "_230/010/T056/D045/B014/NWS data");
  EXPECT_EQ(s.Posit("KNAK").substr(43), "_180/005/T052/D050/B015/NWS data");
  EXPECT_EQ(s.Posit("KAPG").substr(43), "_NWS Wx garbled...");
  EXPECT_EQ(s.Posit("KDCA").substr(43), "_NWS Wx garbled...");
  // The original line is kept with its time moved to the front: "SA 1250 250 SCT" becomes "1250/SA
  // 250 SCT", behind the day.
  EXPECT_EQ(s.Latest("KBWI").substr(20), "1250/SA 250 SCT E100 OVC 7 172/56/45/2310/014");
  EXPECT_EQ(s.Posit("KXYZ"), "") << "a site not loaded is left out";
}

TEST_F(NwsSites, AnotherFileCanBeNamedAndAMissingOneIsReported) {
  CopyFixture("NWSposns.dat");
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  s.p.view.ViewRange = 32;
  LoadNwsSites(s.p);
  // The default file is not copied into the directory, so the reading below can come only from the
  // file named.
  std::filesystem::copy_file(kFixtures / "NWSDATA.TXT", s.tp.dir / "HOUR13.TXT");
  s.tp.keyboard.PushText("HOUR13.TXT");
  s.tp.keyboard.Push("\r");
  LoadNwsData(s.p);
  EXPECT_EQ(s.Posit("KMTN").substr(43), "_200/008/T058/D044/B012/NWS data");

  s.tp.keyboard.PushText("NOFILE.TXT");
  s.tp.keyboard.Push("\r");
  LoadNwsData(s.p);
  const std::string shown = s.tp.screen.TextDump();
  EXPECT_NE(shown.find("NOFILE.TXT-"), std::string::npos) << shown;
}

// The sites and their readings on the fixture map of the bay, as the operator sees them.
TEST_F(NwsSites, SitesAndDataAreDrawnOnTheMap) {
  std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", s.tp.dir,
                        std::filesystem::copy_options::recursive);
  CopyFixture("NWSposns.dat");
  CopyFixture("NWSDATA.TXT");
  LoadMapList(s.p, true);
  s.p.core.DisplayPage = "MAP";
  s.p.view.MapCenterLat = 39.2f;
  s.p.view.MapCenterLon = 76.6f;
  s.p.view.ViewRange = 64;
  SelectAndDrawMap(s.p);
  s.p.view.CursorLat = 39.2f;
  s.p.view.CursorLon = 76.6f;
  LoadNwsSites(s.p);
  s.tp.keyboard.Push("\r");
  LoadNwsData(s.p);
  // The map is drawn again because the sites and their readings were added after the first
  // drawing.
  SelectAndDrawMap(s.p);
  testing::SaveScreen(s.tp.screen, "weather_nws_sites");

  for (const char* call : {"KBWI", "KMTN", "KNAK", "KADW", "KDCA", "KAPG"}) {
    FindPosits(s.p, CallField(call));
    // The search leaves its result in PositsIndex, which is used as an index below, so a site not
    // found must stop the test here.
    ASSERT_GT(s.p.tables.PositsIndex, 0) << call;
    float lat, lon;
    RecordToLatLon(s.p.tables.PositsList[static_cast<size_t>(s.p.tables.PositsIndex)], lat, lon);
    const int x = ToPixel(LonToX(s.p, lon)), y = ToPixel(LatToY(s.p, lat));
    // Counts the pixels of colour 9 in a box 13 wide and 9 high round the site, 117 in all. More
    // than 30 means a filled symbol and not a stray line of the map.
    int blue = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -6; dx <= 6; ++dx) blue += s.tp.screen.Point(x + dx, y + dy) == 9;
    EXPECT_GT(blue, 30) << call << " is a weather station, drawn as a blue disc";
  }
}

// ShowNWSsites lists just the loaded sites on the positions page, with their readings once the
// data file is read; other weather stations and objects are left out.
TEST_F(NwsSites, ShowNwsSitesListsJustTheSites) {
  CopyFixture("NWSposns.dat");
  CopyFixture("NWSDATA.TXT");
  // A weather station and a weather object, both with the symbol code '_' that the NWS sites have
  // too, so the list cannot go by the symbol alone.
  s.Hear("W3ADO-1>APRS:!3858.00N/07630.00W_090/005g010t050");
  s.Hear("K3WX>APRS:;BAYWX    *201200z3901.00N/07631.00W_180/003g005t055");
  // Makes sure that both are stored; otherwise their absence from the list would prove nothing.
  ASSERT_EQ(s.PositsCalls(), (std::vector<std::string>{"W3ADO-1", "BAYWX"}));
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  s.p.view.ViewRange = 32;
  s.p.view.CosLat = std::cos(39.25f / 57.296f);
  LoadNwsSites(s.p);
  s.tp.keyboard.Push("\r");
  LoadNwsData(s.p);
  s.tp.keyboard.Push("S");
  WxMenu(s.p);
  testing::SaveScreen(s.tp.screen, "weather_show_nws_sites");

  std::vector<std::string> listed;
  for (int row = kListFirstRow; row <= kListLastRow; ++row) {
    const std::string text = s.tp.screen.TextRow(row);
    // Rows without text are passed over, so the list holds just the calls shown, in their order on
    // the page.
    if (text.find_first_not_of(' ') != std::string::npos) listed.push_back(text.substr(0, 4));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"KBWI", "KMTN", "KNAK", "KADW", "KDCA", "KAPG"}));
  EXPECT_NE(s.tp.screen.TextRow(kListFirstRow).find("230/010/T056/D045/B014/NWS data"),
            std::string::npos)
      << s.tp.screen.TextRow(kListFirstRow);
  EXPECT_EQ(s.tp.screen.TextRow(s.p.core.ScreenRows - 1).substr(0, 39),
            "Just the NWS weather sites are shown...");
  EXPECT_EQ(s.p.core.DisplayPage, "POSITS-J");
}

TEST_F(NwsSites, ShowNwsSitesWithNoneLoadedSaysHowToLoadThem) {
  s.Hear("W3ADO-1>APRS:!3858.00N/07630.00W_090/005g010t050");
  // Kept for the last check: with nothing to list, the page the operator was on must stay.
  const std::string page = s.p.core.DisplayPage;
  s.tp.keyboard.Push("S");
  WxMenu(s.p);
  const std::string shown = s.tp.screen.TextDump();
  EXPECT_NE(shown.find("No NWS sites loaded: GetNWSsites loads those in range of the cursor"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Not yet implemented"), std::string::npos);
  EXPECT_EQ(s.p.core.DisplayPage, page);
}

}  // namespace
}  // namespace vantro
