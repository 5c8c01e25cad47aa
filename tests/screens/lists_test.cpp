// The list screens as a person sees them: text dumps of every list on its first and second
// page, with a recorded session played through the receive path, compared with reviewed
// expected dumps; and the paging, echo and layout rules that a dump alone does not show.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys.h"
#include "app/maintenance.h"
#include "platform/keyboard.h"
#include "screens/lists.h"
#include "screens/screen_fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::ExpectScreen;
using testing::TestStation;

// Page Down in the form RunKey takes it. The PageKey tests below skip that form and pass the bare
// character 'Q'.
const std::string kPgDn = platform::ExtendedKey(platform::scan::kPgDn);

// The bay session, with two hours of heard counts: an hour's column opened, the session
// played, the next hour's column opened and a few stations heard again.
void BusyAfternoon(TestStation& s) {
  // Slot 0 is the own station's; heard stations fill the slots from 1 up, which is why the tests
  // below look for slot 1 on row 7.
  s.p.tables.LatestList[0].Assign("N0CALL    201200 >VANTRO 6.6 on line.");
  HourlyHeardTick(s.p);
  testing::PlaySession(s, testing::kScreenFixtures + "bay_net.tnc");
  s.Advance(3600);
  HourlyHeardTick(s.p);
  // These packets come after the second HourlyHeardTick, so they fall in the newly opened hour and
  // not in the one the session was played in.
  for (int i = 0; i < 3; ++i) {
    s.Hear("K3BAY-9>APRS,W3ADO*,WIDE2-1:@201300z3917.10N/07633.50W>060/030/Bay Bridge run");
    s.Hear(
        "KB3FOX>APRS,N3HAR*:!3915.00N/07630.00W_000/000g009t053r000p000P000h60b10149 Fox Point WX");
  }
}

// Sets the screen and the program's own idea of it together, because the pixel checks work out
// their places from CharHeight. 43 rows of 8 pixels take 344 lines and 25 rows of 14 take 350; a
// count other than 43 gets the 14-pixel height. Call it before the list is drawn.
void UseRows(Program& p, int rows) {
  p.io.screen.SetTextRows(rows);
  p.core.ScreenRows = rows;
  p.core.CharHeight = rows == 43 ? 8 : 14;
}

// One screen to reach and compare. The name serves both as the test's suffix and as the dump
// ExpectScreen looks up, so it must be unique and made of letters, digits and underscores.
struct ScreenCase {
  std::string name;
  // Run through RunKey in this order, after the session has been played.
  std::vector<std::string> keys;
  int bar_colour;  // the title bar's colour, -1 for a screen without one
  int rows = 25;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// Holds no state, as each test builds its own TestStation. The plain tests further down share the
// name but form a separate suite, since the parameterised ones run as Pages/ListScreens.
class ListScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ListScreens, MatchReviewedDump) {
  const ScreenCase& c = GetParam();
  TestStation s;
  BusyAfternoon(s);
  // Must come before the keys, so that the list is laid out for this number of rows when it is
  // drawn.
  UseRows(s.p, c.rows);
  for (const std::string& key : c.keys) RunKey(s.p, key);
  ExpectScreen(s.tp.screen, c.name);
  if (c.bar_colour >= 0) {
    // Row 3 is left blank below the title, so the bar shows there.
    EXPECT_EQ(s.tp.screen.Point(600, 2 * s.p.core.CharHeight + 2), c.bar_colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ListScreens,
    ::testing::Values(ScreenCase{"latest_p1", {"L"}, 2}, ScreenCase{"latest_p2", {"L", kPgDn}, 2},
                      ScreenCase{"latest_whole", {">"}, 2}, ScreenCase{"posits_p1", {"P"}, 3},
                      ScreenCase{"posits_p2", {"P", kPgDn}, 3}, ScreenCase{"heard_p1", {"H"}, 4},
                      ScreenCase{"heard_p2", {"H", kPgDn}, 4}, ScreenCase{"digis_p1", {"D"}, 6},
                      ScreenCase{"digis_p2", {"D", kPgDn}, 6}, ScreenCase{"all_p1", {"A"}, 12},
                      ScreenCase{"all_p2", {"A", kPgDn}, 12}, ScreenCase{"view", {"V"}, -1},
                      ScreenCase{"posits_43", {"P"}, 3, 43},
                      ScreenCase{"heard_43", {"H", kPgDn}, 4, 43}),
    [](const auto& info) { return info.param.name; });

// ShowStationBeacons is not told which station to show; the FindLatest call before it makes that
// choice, so the two must stay in this order.
TEST(ListScreens, StationBeaconsShowOnlyThatStation) {
  TestStation s;
  BusyAfternoon(s);
  FindLatest(s.p, "KB3FOX");
  ShowStationBeacons(s.p);
  ExpectScreen(s.tp.screen, "station_beacons");
}

// "DoM" is the filter for mobiles whose symbols ShowJustMatch is tested with at the end. The
// filtered list goes under its own page name, POSITS-J, and not POSITS.
TEST(ListScreens, PositionsJustMobiles) {
  TestStation s;
  BusyAfternoon(s);
  ShowPositsJust(s.p, "DoM");
  ExpectScreen(s.tp.screen, "posits_just_mobiles");
  EXPECT_EQ(s.p.core.DisplayPage, "POSITS-J");
}

// In this mode ShowDigis reads DigiList as mail lines and names the page DXmsgs instead of LSD.
// Messages start at slot 1, which lands on row 7, and DxMailCount has to be set along with them.
TEST(ListScreens, DxMailInDxClusterMode) {
  TestStation s;
  s.p.core.DxClusterMode = kOn;
  s.p.tables.DigiList[1].Assign(
      "12345   1204  ALL       W3ABC 20-Dec 1130Z Contest this weekend  ");
  s.p.tables.DigiList[2].Assign("12346   88    N0CALL    K3DEF 20-Dec 1150Z Re: QSL card");
  s.p.screens.DxMailCount = 2;
  ShowDigis(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "DXmsgs");
  EXPECT_EQ(s.tp.screen.TextRow(2).substr(4, 38), " DX Active MAIL MESSAGES accumulated  ");
  EXPECT_EQ(s.tp.screen.TextRow(7).substr(0, 44), "12345   1204  ALL       W3ABC 20-Dec 1130Z C");
  EXPECT_EQ(s.tp.screen.TextRow(8).substr(0, 20), "12346   88    N0CALL");
}

// ---- Paging

struct PageCase {
  int count;
  // Passed to PageRange by reference, which corrects it in place to want_top.
  int top;
  int want_top;
  // The last slot on the page: top + 16, or the count if that is smaller. For 40 entries, top 16
  // gives 32 and top 32 gives 40.
  int want_last;
  std::string indicator;  // row 5 where the indicator starts, trailing blanks kept
};

// Pages step by 16, so the page number is top / 16 + 1 and the total is count / 16 + 1: top 160 of
// 200 entries gives page 11 of 13. A list of up to 16 entries shows no indicator, and a top below
// zero or beyond the count goes back to 0.
TEST(PageRange, FollowsTheCountAndTheTop) {
  const PageCase cases[] = {
      {16, 0, 0, 16, "          "},  // 16 entries: one page, no indicator
      {17, 0, 0, 16, "Pg 1 of 2 "},  // 17: slots 0..16 already on the first page
      {40, 16, 16, 32, "Pg 2 of 3 "},
      {40, 32, 32, 40, "Pg 3 of 3 "},
      {10, 16, 0, 10, "          "},  // the list shrank below its top: back to the start
      {30, -16, 0, 16, "Pg 1 of 2 "},
      // Longer numbers move the indicator left so that it ends at the last column.
      {2000, 1984, 1984, 2000, "Pg 125 of 126 "},
      {200, 160, 160, 176, "Pg 11 of 13 "},
  };
  for (const PageCase& c : cases) {
    TestStation s;
    int top = c.top;
    PageRange(s.p, top, c.count);
    EXPECT_EQ(top, c.want_top) << "count " << c.count << " top " << c.top;
    EXPECT_EQ(s.p.screens.PageLast, c.want_last) << "count " << c.count << " top " << c.top;
    const std::string row = s.tp.screen.TextRow(5);
    // The offset is 70 for indicators of up to ten characters and less for longer ones: "Pg 125 of
    // 126 " has 14, so it starts at 80 - 14 = 66.
    EXPECT_EQ(row.substr(std::min<size_t>(70, 80 - c.indicator.size())), c.indicator)
        << "count " << c.count;
  }
}

// PageKey picks the list from DisplayPage, moves that list's top by 16 and leaves the list's
// letter in LastKey. 'Q' is Page Down, 'I' Page Up and 'G' Home.
TEST(PageKey, MovesTheTopOfTheListShownAndNamesIt) {
  struct Case {
    std::string page;
    char key;
    std::string last_key;
    // Reads the top that the page uses. LSL, LSH and LSD share LatestTop, while the other two
    // pages have their own.
    std::function<int(const Program&)> top;
  };
  const Case cases[] = {
      {"LSL", 'Q', "L", [](const Program& p) { return p.screens.LatestTop; }},
      {"LSH", 'Q', "H", [](const Program& p) { return p.screens.LatestTop; }},
      {"LSD", 'Q', "D", [](const Program& p) { return p.screens.LatestTop; }},
      {"POSITS", 'Q', "P", [](const Program& p) { return p.screens.PositsTop; }},
      {"ALL", 'Q', "A", [](const Program& p) { return p.screens.AllTop; }},
  };
  for (const Case& c : cases) {
    TestStation s;
    // The session makes the lists long enough for a second page; on an empty list a top of 16
    // would lie beyond the count, which PageRange sends back to 0.
    BusyAfternoon(s);
    s.p.core.DisplayPage = c.page;
    ASSERT_TRUE(PageKey(s.p, c.key));
    EXPECT_EQ(s.p.core.LastKey, c.last_key) << c.page;
    EXPECT_EQ(c.top(s.p), 16) << c.page;
    // Page Up goes back; Home only redraws.
    PageKey(s.p, 'G');
    EXPECT_EQ(c.top(s.p), 16) << c.page;
    PageKey(s.p, 'I');
    EXPECT_EQ(c.top(s.p), 0) << c.page;
  }
  TestStation s;
  s.p.core.DisplayPage = "LSL";
  EXPECT_FALSE(PageKey(s.p, 'H'));  // Up is no paging key
}

// A station sized for an APRS-IS feed: every list pages through all 2,000 stations.
TEST(PageKey, LargeListsPageThroughEveryStation) {
  TestStation s;
  // The tables must be enlarged before the loop writes slots up to 2000.
  SetStationCapacity(s.p.tables, 2000);
  StationTables& t = s.p.tables;
  for (int i = 1; i <= 2000; ++i) {
    const std::string n = std::to_string(i);
    // Pads to ten characters, a nine-character call field and a blank, so that the time starts at
    // column 11: "S42" gets seven blanks and "S2000" five.
    const std::string call = "S" + n + std::string(9 - n.size(), ' ');
    t.LatestList[i].Assign(call + "201200 >status " + n);
    t.PositsList[i].Assign(call + "201200 !******/4237.14N/07120.83W-" + n);
    // The header carries the call without its padding, so only "S" and the digits are taken: slot
    // 42 becomes "*S42>APRS:".
    t.DigiList[i].Assign("*" + call.substr(0, n.size() + 1) + ">APRS:");
    t.BeaconLog[i].Assign(call + "201200 >status " + n);
  }
  t.LatestCount = t.PositsCount = t.BeaconLogCount = 2000;
  struct Case {
    std::function<void(Program&)> show;
    std::string page;
  } cases[] = {{ShowLatest, "LSL"},
               {ShowPosits, "POSITS"},
               {ShowDigis, "LSD"},
               {[](Program& p) { ShowAllBeacons(p, true); }, "ALL"},
               {ShowHeardLog, "LSH"}};
  for (const Case& c : cases) {
    // Three of the pages share LatestTop, so without this reset a later case would start where the
    // one before it stopped, at 1984.
    s.p.screens.LatestTop = s.p.screens.PositsTop = s.p.screens.AllTop = 0;
    c.show(s.p);
    ASSERT_EQ(s.p.core.DisplayPage, c.page);
    EXPECT_EQ(s.tp.screen.TextRow(5).substr(68), "Pg 1 of 126 ") << c.page;
    // 124 presses lead from page 1 to page 125, whose top is 124 * 16 = 1984. It therefore shows
    // slots 1984 to 2000, and S1983 belongs to the page before.
    for (int page = 1; page < 125; ++page) PageKey(s.p, 'Q');
    EXPECT_EQ(s.tp.screen.TextRow(5).substr(66), "Pg 125 of 126 ") << c.page;
    const std::string dump = s.tp.screen.TextDump();
    EXPECT_NE(dump.find("S1999 "), std::string::npos) << c.page;
    EXPECT_NE(dump.find("S2000 "), std::string::npos) << c.page;
    EXPECT_EQ(dump.find("S1983 "), std::string::npos) << c.page;
  }
}

// ---- Rows the dumps do not spell out

TEST(HeardLog, ShowsAtMost23HoursNewestFirst) {
  // The newest column, given to HeardColumn; the heading counts down from it to 1, and 0 means
  // that no hour has been opened yet.
  struct Case {
    int column;
    std::string heading;
  };
  const Case cases[] = {
      {3, "Time(Hrs)  3  2  1"},
      {23, "Time(Hrs) 23 22 21 20 19 18 17 16 15 14 13 12 11 10  9  8  7  6  5  4  3  2  1"},
      {0, "Time(Hrs)"},
  };
  for (const Case& c : cases) {
    TestStation s;
    // Slot 0 of a column holds the hour for the heading, not a station's count. At three
    // characters an hour, 23 of them after the nine of "Time(Hrs)" take 78 columns; a 24th would
    // need 81.
    for (int col = 1; col <= 23; ++col) s.p.tables.HeardCounts[col][0] = static_cast<int16_t>(col);
    s.p.tables.HeardColumn = c.column;
    ShowHeardLog(s.p);
    std::string row = s.tp.screen.TextRow(4);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, c.heading) << "column " << c.column;
  }
}

TEST(HeardLog, ZeroIsADotAndCountsAreTwoWide) {
  TestStation s;
  AddLatest(s.p, "K3ONE");
  s.p.tables.HeardColumn = 2;
  // The first index is the hour's column and the second the station's slot. Column 2 is the newer,
  // so its 99 is printed before the dot for column 1.
  s.p.tables.HeardCounts[2][1] = 99;
  s.p.tables.HeardCounts[1][1] = 0;
  ShowHeardLog(s.p);
  // The own station has no row: row 6 stays empty and slot 1 is on row 7.
  EXPECT_EQ(s.tp.screen.TextRow(6), std::string(80, ' '));
  EXPECT_EQ(s.tp.screen.TextRow(7).substr(0, 16), "K3ONE     99  . ");
}

TEST(LatestList, WholeRecordsRunOntoTheNextRow) {
  TestStation s;
  AddLatest(s.p, "K3LONG");
  // The beacon text starts at column 18, so 103 characters end the record at column 120. The last
  // four are replaced by a marker of equal length, which must then show at columns 37 to 40 of the
  // second row.
  std::string text(103, 'x');
  text.replace(text.size() - 4, 4, "-END");
  Put(s.p.tables.LatestList[1], kColBeaconText, text);
  // ShowLatest takes its layout from LastKey: ">" lets records run on to the next row, "L" cuts
  // them at 80 columns.
  s.p.core.LastKey = ">";
  ShowLatest(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(7).substr(0, 10), "K3LONG    ");
  EXPECT_EQ(s.tp.screen.TextRow(8).substr(36, 4), "-END");  // column 117..120 of the record
  s.p.core.LastKey = "L";
  ShowLatest(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(8), std::string(80, ' '));  // cut at 80, then the blank row
}

// The line feed and the carriage return each come out as one blank, so the text keeps its columns
// and the next row stays free.
TEST(LatestList, LineEndsHeardInABeaconStayOnItsRow) {
  TestStation s;
  AddLatest(s.p, "K3ODD");
  Put(s.p.tables.LatestList[1], kColBeaconText, "two\nlines\rhere");
  ShowLatest(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(7).substr(0, 32), "K3ODD     201200 two lines here ");
  EXPECT_EQ(s.tp.screen.TextRow(8), std::string(80, ' '));
}

// The call of a good record is padded so that ">" stands at column 11. A record without a header
// still takes up its row, which keeps slot and row in step.
TEST(DigiList, RecordWithoutHeaderGivesAnEmptyRow) {
  TestStation s;
  AddLatest(s.p, "K3ONE");
  AddLatest(s.p, "K3TWO");
  s.p.tables.DigiList[1].Assign("*K3ONE>APRS,WIDE2-1:");
  s.p.tables.DigiList[2].Assign(" no header here");
  ShowDigis(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(7).substr(0, 21), "*K3ONE    >APRS,WIDE2");
  EXPECT_EQ(s.tp.screen.TextRow(8), std::string(80, ' '));
  EXPECT_EQ(s.p.screens.DxMailCount, 2);
}

// The four stations take slots 1 to 4 and rows 7 to 10. Slot 1 is both tracked and marked and
// shows T, so tracking wins over the mark; slot 4 has neither and stays blank.
TEST(PositsList, MarkColumnShowsTrackedThenAlarmThenMarked) {
  TestStation s;
  for (const char* call : {"K3ONE", "K3TWO", "K3THR", "K3FOR"}) AddPosits(s.p, call);
  s.p.tables.TrackedIndex = 1;
  s.p.tables.AlarmIndex = 2;
  s.p.tables.PositsMark[1] = -1;
  s.p.tables.PositsMark[3] = -1;
  ShowPosits(s.p);
  std::string marks;
  for (int row = 7; row <= 10; ++row) marks += s.tp.screen.CharAt(row, 10);
  EXPECT_EQ(marks, "TA# ");
}

TEST(PositsList, FortyThreeRowsAreBoxedToTheMiddleOfRow23) {
  TestStation s;
  UseRows(s.p, 43);
  ShowPosits(s.p);
  const int bottom = static_cast<int>(22.5 * 8 + 0.5);
  EXPECT_EQ(s.tp.screen.Point(300, bottom), 3);
  EXPECT_EQ(s.tp.screen.Point(0, 120), 3);
  EXPECT_EQ(s.tp.screen.Point(300, bottom + 1), 0);
}

// ---- Echo of a changed record

TEST(RecordEcho, RefreshesItsRowWhenItsListIsShown) {
  TestStation s;
  for (const char* call : {"K3ONE", "K3TWO"}) AddPosits(s.p, call);
  ShowPosits(s.p);
  // RecordEcho finds the row through PositsIndex, not through the call in the text, so slot 2
  // means row 8.
  s.p.tables.PositsIndex = 2;
  RecordEcho(s.p, "K3TWO     CHANGED", " Pos", 0);
  EXPECT_EQ(s.tp.screen.TextRow(8).substr(0, 17), "K3TWO     CHANGED");
  EXPECT_EQ(s.tp.screen.TextRow(24).find("CHANGED"), std::string::npos);
}

TEST(RecordEcho, EchoesOnTheRowAboveTheBottomElsewhere) {
  TestStation s;
  ShowLatest(s.p);  // a " Pos" record is not this list's
  RecordEcho(s.p, "K3TWO     201200 @201200z3917.00N/07633.70W>", " Pos", 0);
  EXPECT_EQ(s.tp.screen.TextRow(24).substr(0, 20), " Pos:K3TWO     20120");
  EXPECT_EQ(s.tp.screen.Point(320, 23 * 14), 11);      // framed in the " Pos" colour
  RecordEcho(s.p, "K3TWO     new beacon", " Bcn", 0);  // LSL but not at LatestIndex
  EXPECT_EQ(s.tp.screen.Point(320, 23 * 14), 10);
}

// The view page keeps its text, and the echo leaves only a coloured line above row 24: at 306 for
// " Pos" and two lines lower, at 308, for " Bcn".
TEST(RecordEcho, OnTheViewPageOnlyMarksTheRow) {
  TestStation s;
  ShowView(s.p, false);
  const std::string before = s.tp.screen.TextRow(24);
  RecordEcho(s.p, "K3TWO     text", " Pos", 0);
  EXPECT_EQ(s.tp.screen.TextRow(24), before);
  EXPECT_EQ(s.tp.screen.Point(320, 22 * 14 - 2), 11);
  RecordEcho(s.p, "K3TWO     text", " Bcn", 0);
  EXPECT_EQ(s.tp.screen.Point(320, 22 * 14), 10);
}

// "DoM" and "DoW" each accept a group of symbols, whereas a filter of a single symbol accepts that
// symbol alone: ">" refuses 'k', though "DoM" takes both.
TEST(ShowJust, MatchRuleOfMobilesAndWeather) {
  struct Case {
    std::string filter;
    char symbol;
    bool match;
  };
  const Case cases[] = {{"DoM", '>', true}, {"DoM", 'k', true}, {"DoM", '-', false},
                        {"DoW", '_', true}, {"DoW", '"', true}, {"DoW", '>', false},
                        {">", '>', true},   {">", 'k', false},  {"DoL", '>', false}};
  for (const Case& c : cases)
    EXPECT_EQ(ShowJustMatch(c.filter, c.symbol), c.match) << c.filter << " " << c.symbol;
}

}  // namespace
}  // namespace vantro
