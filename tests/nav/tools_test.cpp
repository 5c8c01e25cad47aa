// The other position device and the track tools: ARNAV reports on the TNC port, the street-map
// file, track replay and AUTOTRACK, and Find.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/find.h"
#include "app/replay.h"
#include "common/screen_output.h"
#include "core/numtext.h"
#include "nav/nav_fixture.h"
#include "nav/streets.h"
#include "platform/text.h"
#include "screens/list_cursor.h"

namespace vantro {
namespace {

using testing::NavStation;

// A position record as the receive path stores it.
PositRecord Record(std::string_view call, std::string_view position, char symbol,
                   std::string_view rest = "") {
  // The fixed text between call and position keeps the columns right: ten for the call, 11-17 for
  // "201212 ", 18-25 for the stamp, so the position fills 26-43, the symbol sits in 44 and rest
  // begins at 45. A position that is not 18 characters long would shift what follows it.
  return PositRecord(CallField(call) + "201212 @201712z" + std::string(position) + symbol +
                     std::string(rest));
}

// AddPosits chooses the slot and leaves its number in PositsIndex, so the index is read right
// after that call. The record is then replaced whole by the text from Record, and the caller gets
// the slot. AddLatestText does the same on the latest list.
int AddStation(NavStation& st, std::string_view call, std::string_view position, char symbol,
               std::string_view rest = "") {
  AddPosits(st.p, CallField(call));
  const int slot = st.p.tables.PositsIndex;
  st.p.tables.PositsList[static_cast<size_t>(slot)] = Record(call, position, symbol, rest);
  return slot;
}

void AddLatestText(NavStation& st, std::string_view call, std::string_view text) {
  AddLatest(st.p, CallField(call));
  st.p.tables.LatestList[static_cast<size_t>(st.p.tables.LatestIndex)] =
      LatestRecord(CallField(call) + "201212 " + std::string(text));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- ARNAV

TEST(Arnav, AReportOnTheTncPortBecomesAPositionAndItsWaypointAStation) {
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  // The literal is broken after \x02 because a hex escape takes in every hex digit that follows,
  // and the A of AN is one. Each line of the report ends in CR: the position in two lines, course,
  // speed, altitude, a waypoint, then a line that must be skipped.
  tnc.Inject(
      "N3AIR>APRS:\x02"
      "AN 39 0412\r"
      "BW 076 3050\rC---\rD045\r@b 01234\rWHOME1 N 39 0500 W 076 3100\rX ignored\r");
  st.Turns(2);

  const PositRecord* air = st.StationRecord("N3AIR");
  ASSERT_NE(air, nullptr);
  EXPECT_EQ(Field(*air, 26, 43), "3904.12N/07630.50W");
  EXPECT_EQ(air->at(kColSymbol), '\'') << "an aircraft";
  EXPECT_EQ(Field(*air, 45, 51), "000/045") << "a course of --- is 000";
  EXPECT_EQ(RightTrimmed(FieldFrom(*air, 52)), "/ALT=01234/ARNAV data");

  const PositRecord* home = st.StationRecord("HOME1");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Field(*home, 26, 43), "3905.00N/07631.00W");
  EXPECT_EQ(home->at(kColSymbol), 'o');
  EXPECT_EQ(RightTrimmed(FieldFrom(*home, 45)), "WayPoint");
  EXPECT_EQ(tnc.Waiting(), 0) << "the rest of the report is dropped";
}

// A packet from the air can begin with STX as well: what follows it on a busy port is other
// stations' packets, which stay packets, and the report ends where they begin.
TEST(Arnav, PacketsHeardAfterTheReportAreNotTakenForItsLines) {
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  std::string feed =
      "N3AIR>APRS:\x02"
      "AN 39 0412\rBW 076 3050\r";
  // Each of these lines starts with W, as a waypoint line in a report does, so a reader that went
  // by the first letter alone would swallow packets as waypoints.
  for (int i = 0; i < 40; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "W3S%02d>APRS:!3914.%02dN/07635.00W-station %d\r", i, i, i);
    feed += line;
  }
  tnc.Inject(feed);
  st.Turns(30);

  const PositRecord* air = st.StationRecord("N3AIR");
  ASSERT_NE(air, nullptr);
  EXPECT_EQ(Field(*air, 26, 43), "3904.12N/07630.50W");
  EXPECT_EQ(st.p.tables.PositsCount, 41) << "the report and the 40 stations, no waypoint";
  for (int i = 0; i < 40; ++i) {
    char call[8];
    std::snprintf(call, sizeof call, "W3S%02d", i);
    EXPECT_NE(st.StationRecord(call), nullptr) << call;
  }
}

// ---- The street-map file

TEST(StreetsFile, TheLastFiftyStationsWithAPositionThroughATemporaryFile) {
  NavStation st;
  // S10, S20 and so on to S120 get a slot but no position. With W3EAST there are 121 calls; the
  // newest fifty would be S72 to S120 and W3EAST, five of them without a position, which leaves 45
  // lines.
  for (int i = 1; i <= 120; ++i) {
    const std::string call = "S" + std::to_string(i);
    if (i % 10 == 0) {
      AddPosits(st.p, CallField(call));  // heard, but no position yet
    } else {
      AddStation(st, call, "3900.00N/07630.00W", '>');
    }
  }
  AddStation(st, "W3EAST", "3854.30S/01530.00E", '-');

  WriteStreetsFile(st.p);

  EXPECT_FALSE(std::filesystem::exists(st.tp.dir / "temp.pos"));
  const std::string text = ReadFile(st.tp.dir / "STREETS.GPS");
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_LE(lines.size(), 50u);
  EXPECT_GE(lines.size(), 44u) << "50 slots, a few without a position";
  EXPECT_EQ(text.find("S110 "), std::string::npos) << "a station without a position";
  EXPECT_EQ(text.find("S5 "), std::string::npos) << "long gone from the list";
  // West and south come out negative: 07630.00W is -(76 + 30/60) = -76.5, and 3854.30S below is
  // -(38 + 54.30/60) = -38.905. The \r is still there because getline strips just the newline.
  EXPECT_NE(text.find(" 39           -76.5          Type> S119     \r"), std::string::npos);
  EXPECT_EQ(lines.back(), "-38.905        15.5          Type- W3EAST   \r");
  EXPECT_NE(st.tp.screen.TextRow(1).find(" *** outputing STREETS.GPS *** "), std::string::npos);
}

TEST(StreetsFile, EveryStoreRewritesItInStreetsMode) {
  NavStation st;
  st.p.core.StreetsMode = kOn;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Inject("K3BAY-9>APRS:!3915.60N/07634.81W>050/035\r");
  st.Turns(1);
  EXPECT_NE(ReadFile(st.tp.dir / "STREETS.GPS").find("Type> K3BAY-9"), std::string::npos);
}

// ---- Track replay

class Replay : public ::testing::Test {
 protected:
  Replay() {
    // Western longitudes are positive in the view: 76.6 is 76 + 36/60, so the car's first
    // position, 3915.00N/07636.00W, is the centre of the map.
    st.ShowMapAt(39.25f, 76.6f, 8);
    // A car driving north-east out of the view, a fixed station, another car.
    const char* car[] = {"3915.00N/07636.00W", "3918.00N/07632.00W", "3922.00N/07626.00W",
                         "3926.00N/07620.00W", "3930.00N/07614.00W"};
    StationTables& t = st.p.tables;
    // Slots are filled from 1, since n is raised before use. Car and fixed station alternate, so
    // K3BAY-9 has the odd slots 1 to 9, N3HAR the even ones 2 to 10, and N3CAR comes last in slot
    // 11.
    int n = 0;
    for (const char* position : car) {
      t.TrackHistory[static_cast<size_t>(++n)] = Record("K3BAY-9", position, '>', "045/040");
      t.TrackHistory[static_cast<size_t>(++n)] = Record("N3HAR", "3914.00N/07635.00W", '#');
    }
    t.TrackHistory[static_cast<size_t>(++n)] = Record("N3CAR", "3913.00N/07637.00W", '>');
    t.TrackHistoryCount = n;
  }

  // Puts a typed line into the key queue, so it has to run before the replay that reads it.
  // Several calls queue up in the order of the questions, and an empty text is a bare Enter, which
  // filters nothing.
  void Answer(const std::string& text) {
    st.tp.keyboard.PushText(text);
    st.tp.keyboard.Push("\r");
  }
  std::string Bottom() { return st.tp.screen.TextRow(st.p.core.ScreenRows); }

  NavStation st;
};

TEST_F(Replay, AFilterOfOneLetterShowsEveryCallStartingWithItWithoutMovingTheView) {
  // A lower-case n lets through N3HAR and N3CAR. The last match is slot 11, so N3CAR must be left
  // on the bottom row.
  Answer("n");
  TrackReplay(st.p, std::nullopt);
  EXPECT_TRUE(StartsWith(Bottom(), "N3CAR     201212 @201712z3913.00N/07637.00W>")) << Bottom();
  EXPECT_FLOAT_EQ(st.p.view.MapCenterLat, 39.25f);
  EXPECT_FLOAT_EQ(st.p.view.MapCenterLon, 76.6f);
  EXPECT_EQ(st.p.core.DeadReckoning, kOn) << "given back";
  EXPECT_EQ(st.p.tables.PositsCount, 0) << "a replay stores nothing";
}

TEST_F(Replay, AFullCallFollowsTheStationWhenItLeavesTheView) {
  Answer("K3BAY-9");
  TrackReplay(st.p, std::nullopt);
  EXPECT_TRUE(StartsWith(Bottom(), "K3BAY-9   201212 @201712z3930.00N/07614.00W")) << Bottom();
  EXPECT_GT(st.p.view.MapCenterLat, 39.35f) << "the view went north-east with the car";
  EXPECT_LT(st.p.view.MapCenterLon, 76.45f);
  testing::SaveScreen(st.tp.screen, "replay_autotrack");
}

TEST_F(Replay, CommandsSetThePaceAndQuitStops) {
  // With no filter the second record is slot 2, N3HAR; the f is taken up first and the Q stops the
  // replay there.
  Answer("");
  st.tp.keyboard.Push("f");
  st.tp.keyboard.Push("Q");
  TrackReplay(st.p, std::nullopt);
  EXPECT_DOUBLE_EQ(st.p.nav.ReplayDelay, 0.1);
  EXPECT_TRUE(StartsWith(Bottom(), "N3HAR")) << "stopped at the second record: " << Bottom();
}

TEST_F(Replay, FileReplayPlaysATrackHistoryFile) {
  std::filesystem::create_directory(st.tp.dir / "HSTS");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before ReplayFile opens it.
  std::ofstream(st.tp.dir / "HSTS" / "TK201200.HST")
      << Record("W3OLD", "3914.00N/07635.00W", '-').Trimmed() << "\r\n"
      << Record("W3OLD", "3914.50N/07634.00W", '-').Trimmed() << "\r\n";
  Answer("TK201200");
  Answer("");
  ReplayFile(st.p);
  EXPECT_TRUE(StartsWith(Bottom(), "W3OLD     201212 @201712z3914.50N/07634.00W-")) << Bottom();
  EXPECT_EQ(st.p.core.DisplayPage, "MAP");
}

// A car replayed over 20 positions eastward: at the end one symbol and one label, at its last
// place, and the places before it joined by the line of its track in the car's colour.
TEST_F(Replay, AMovingStationShowsAsItsTrackWithOneSymbolAndLabel) {
  StationTables& t = st.p.tables;
  t.TrackHistoryCount = 0;
  for (int i = 0; i < 20; ++i) {
    char lon[16];
    // Minutes go from 44.0 down by 0.4 to 44.0 - 0.4 * 19 = 36.4, the value used for last below;
    // %05.2f keeps them five characters wide, as the position's columns require.
    std::snprintf(lon, sizeof lon, "076%05.2fW", 44.0 - 0.4 * i);
    t.TrackHistory[static_cast<size_t>(++t.TrackHistoryCount)] =
        Record("K3MOVE-9", std::string("3915.00N/") + lon, '>');
  }
  Answer("");
  const platform::Surface& screen = st.tp.screen;
  const platform::Frame map = screen.Render();
  auto changed = [&](int x, int y) {
    return screen.Point(x, y) != map.pixels[static_cast<size_t>(y) * map.width + x];
  };
  TrackReplay(st.p, std::nullopt);
  int labels = 0;
  // The rows left out at the top and bottom carry text; the bottom row names the replayed call as
  // well and would be counted as a label.
  for (int row = 4; row <= st.p.core.ScreenRows - 3; ++row)
    labels += screen.TextRow(row).find("K3MOVE-9") != std::string::npos;
  EXPECT_EQ(labels, 1);
  const float lat = 39.25f;
  const float first = LonToX(st.p, 76 + 44.0f / 60), last = LonToX(st.p, 76 + 36.4f / 60);
  const int y = ToPixel(LatToY(st.p, lat));
  ASSERT_GT(last - first, 100) << "a track across the view";
  int on_line = 0, beside = 0;
  // Stops 12 pixels short of the last place, where the car's symbol may cover the line. The rows
  // four and five pixels above and below the line are where leftover symbols would show.
  for (int x = ToPixel(first); x < ToPixel(last) - 12; ++x) {
    on_line += screen.Point(x, y) == 11;
    for (int dy : {-5, -4, 4, 5}) beside += changed(x, y + dy);
  }
  EXPECT_GE(on_line, ToPixel(last) - 12 - ToPixel(first) - 1) << "an unbroken line";
  EXPECT_EQ(beside, 0) << "no old icons along it";
  int car = 0;
  for (int x = ToPixel(last) - 8; x <= ToPixel(last) + 8; ++x)
    for (int dy : {-3, -2, 2, 3}) car += changed(x, y + dy);
  EXPECT_GT(car, 3) << "the car at the end";
  testing::SaveScreen(st.tp.screen, "replay_track");
}

TEST_F(Replay, AZoomKeyBringsTheReplayNoticeAndCommandsBack) {
  Answer("");
  // The length is given because a string built from "\0I" alone would end at the NUL and be empty.
  st.tp.keyboard.Push(std::string("\0I", 2));  // PgUp
  st.tp.keyboard.Push("Q");
  TrackReplay(st.p, std::nullopt);
  // The command row is blanked when the replay ends; the notice on the top row stays.
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(50, 27), " **** REPLAYING TRACKS *** ");
}

// ---- Find

class Find : public ::testing::Test {
 protected:
  Find() {
    // The W3S calls and K3BAY-9 go into the positions, the W3L calls and N3LAT into the latest
    // list alone, so a find must tell a station on the map from one merely heard. Slots follow the
    // order added: W3S18 is position 18, N3LAT latest 19.
    st.ShowMapAt(39.25f, 76.6f, 8);
    for (int i = 1; i <= 20; ++i)
      AddStation(st, "W3S" + std::to_string(i), "3914.00N/07635.00W", '-');
    AddStation(st, "K3BAY-9", "3930.00N/07614.00W", '>');
    for (int i = 1; i <= 18; ++i) AddLatestText(st, "W3L" + std::to_string(i), ">on the air");
    AddLatestText(st, "N3LAT", ">Net control tonight");
  }
  int Run(const std::string& answer, int& line) {
    st.tp.keyboard.PushText(answer);
    st.tp.keyboard.Push("\r");
    return FindStation(st.p, line);
  }
  NavStation st;
};

TEST_F(Find, ResultsByPageAndList) {
  struct Case {
    std::string page, answer;
    int result, line, top;
  };
  // On the list pages the row is slot - top + 6: 18 - 16 + 6 = 8 for W3S18, 19 - 16 + 6 = 9 for
  // N3LAT, 2 - 0 + 6 = 8 for W3L2. A top of -1 marks a case in which no list's top is compared.
  const Case cases[] = {
      {"MAP", "k3bay", kFindOnMap, 4, -1},
      {"POSITS", "W3S18", kFindPosits, 8, 16},  // slot 18 on the page from 16
      {"LSL", "N3LAT", kFindLatest, 9, 16},     // latest slot 19
      {"LSH", "N3LAT", kFindHeardLog, 9, 16},
      {"LSD", "W3L2", kFindDigis, 8, 0},
      {"MAP", "N3LAT", kFindShown, 4, -1},
      {"MAP", "ZZ9ZZ", kFindNothing, 4, -1},
  };
  for (const Case& c : cases) {
    st.p.core.DisplayPage = c.page;
    int line = 0;
    EXPECT_EQ(Run(c.answer, line), c.result) << c.page << " " << c.answer;
    EXPECT_EQ(line, c.line) << c.page << " " << c.answer;
    if (c.result == kFindPosits) {
      EXPECT_EQ(st.p.screens.PositsTop, c.top);
    }
    if (c.result >= kFindLatest && c.result <= kFindDigis) {
      EXPECT_EQ(st.p.screens.LatestTop, c.top) << c.answer;
    }
  }
}

TEST_F(Find, ByCallOnTheMapHooksAndCentresOnTheStation) {
  st.tp.keyboard.PushText("K3BAY-9");
  st.tp.keyboard.Push("\r");
  FindCommand(st.p);
  EXPECT_EQ(Field(st.p.tables.PositsList[static_cast<size_t>(st.p.tables.HookedIndex)], 1, 10),
            "K3BAY-9   ");
  EXPECT_NEAR(st.p.view.MapCenterLat, 39.5f, 0.01f);
  EXPECT_NEAR(st.p.view.MapCenterLon, 76.2333f, 0.01f);
  EXPECT_TRUE(StartsWith(st.tp.screen.TextRow(st.p.core.ScreenRows - 3), " Hooked K3BAY-9"));
  testing::SaveScreen(st.tp.screen, "find_by_call");
}

TEST_F(Find, OnAListThePointerGoesToTheStationsRow) {
  st.p.core.DisplayPage = "POSITS";
  st.tp.keyboard.PushText("W3S18");
  st.tp.keyboard.Push("\r");
  FindCommand(st.p);
  EXPECT_EQ(st.p.core.DisplayPage, "POSITS");
  // ListCursorY is in pixels from the top; dividing by the row height and adding 1 gives the text
  // row, 8 for slot 18 as in the table of cases above.
  EXPECT_EQ(st.p.screens.ListCursorY / st.p.core.CharHeight + 1, 8);
  EXPECT_TRUE(StartsWith(st.tp.screen.TextRow(8), "W3S18")) << st.tp.screen.TextRow(8);
}

TEST_F(Find, AStationOnlyHeardShowsItsBeaconAndCounts) {
  st.p.core.DisplayPage = "MAP";
  int line = 0;
  ASSERT_EQ(Run("N3LAT", line), kFindShown);
  const int rows = st.p.core.ScreenRows;
  EXPECT_TRUE(StartsWith(st.tp.screen.TextRow(rows - 3), " CALL:  N3LAT    "));
  EXPECT_TRUE(StartsWith(st.tp.screen.TextRow(rows - 1), " Bcn:>Net control tonight"));
}

TEST_F(Find, AGridLocatorCentresTheMapOnItsSquare) {
  struct Case {
    float range_before, range_after;
  };
  // A range of 8 is raised to 64, one of 2048 is lowered to 512, and 256, which lies between,
  // stays. The fixture's centre of 39.25 N is outside the square, so the first pass also proves
  // that the map moved.
  for (const Case& c : {Case{8, 64}, Case{256, 256}, Case{2048, 512}}) {
    st.p.view.ViewRange = c.range_before;
    st.tp.keyboard.PushText("[FM18");
    st.tp.keyboard.Push("\r");
    FindCommand(st.p);
    // FM18 spans 38 to 39 N and 76 to 78 W.
    EXPECT_GT(st.p.view.MapCenterLat, 38.0f);
    EXPECT_LT(st.p.view.MapCenterLat, 39.0f);
    EXPECT_GT(st.p.view.MapCenterLon, 76.0f);
    EXPECT_LT(st.p.view.MapCenterLon, 78.0f);
    EXPECT_FLOAT_EQ(st.p.view.ViewRange, c.range_after) << c.range_before;
  }
  testing::SaveScreen(st.tp.screen, "find_grid_square");
}

TEST_F(Find, NothingFoundSaysSoOnThePromptRow) {
  st.p.core.DisplayPage = "MAP";
  int line = 0;
  ASSERT_EQ(Run("zz9zz", line), kFindNothing);
  EXPECT_TRUE(
      StartsWith(st.tp.screen.TextRow(st.p.core.ScreenRows - 2), " STATION ZZ9ZZ NOT FOUND!"));
  EXPECT_FALSE(st.tp.speaker.tones.empty()) << "and a bell";
}

}  // namespace
}  // namespace vantro
