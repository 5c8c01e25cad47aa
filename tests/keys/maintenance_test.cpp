// The station and latest-list commands picked with the list cursor, the ordering of the lists
// and the hourly heard column.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys.h"
#include "app/maintenance.h"
#include "core/program.h"
#include "maps/maplist.h"
#include "platform/keyboard.h"
#include "screens/list_cursor.h"
#include "screens/lists.h"
#include "screens/screen_fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::TestStation;

// Four received stations and one own uplinked object, on the positions list, with the cursor
// on the row of `slot`.
void PositsWithCursorOn(TestStation& s, int slot) {
  // The own station holds slot 0, so these take slots 1 to 4 in this order and MEETING takes slot
  // 5.
  for (const char* call : {"K3ONE", "K3TWO", "K3THR", "K3FOR"}) AddPosits(s.p, call);
  AddPosits(s.p, "MEETING");
  // The type column decides what a command may do: a plus is an uplinked object, an at sign a
  // received station.
  Put(s.p.tables.PositsList[5], kColType, "+");
  ShowPosits(s.p);
  // The cursor starts on row 6, the row of slot 0, so moving it down by the slot number puts it on
  // that slot: slot 3 is on row 9.
  MoveListCursorRows(s.p, slot);
}

std::string Calls(const Program& p) {
  std::string calls;
  // Starts at 1 to leave out the own station in slot 0. The result shows order and number at once,
  // as in "K3ONE K3THR ".
  for (int i = 1; i <= p.tables.PositsCount; ++i)
    calls += std::string(RightTrimmed(Field(p.tables.PositsList[i], 1, 10))) + " ";
  return calls;
}

struct CommandCase {
  std::string name;
  int slot;
  std::string keys;  // the CMDS menu answer
  // Runs once the cursor is placed and before the list is drawn again, so that the screen shows
  // the state it sets.
  std::function<void(Program&)> set;
  std::function<void(const TestStation&)> check;
};

TEST(StationCommands, EachAnswerActsOnTheStationUnderTheCursor) {
  const double now = 43200;
  const CommandCase cases[] = {
      {"track", 2, "t", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.TrackedIndex, 2); }},
      {"track twice clears", 2, "t", [](Program& p) { p.tables.TrackedIndex = 2; },
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.TrackedIndex, kNone); }},
      {"track another moves it", 3, "t", [](Program& p) { p.tables.TrackedIndex = 2; },
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.TrackedIndex, 3); }},
      {"alarm", 1, "a", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.AlarmIndex, 1); }},
      {"alarm twice clears", 1, "a", [](Program& p) { p.tables.AlarmIndex = 1; },
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.AlarmIndex, kNone); }},
      {"mark", 4, "#", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsMark[4], -1); }},
      {"mark twice clears", 4, "#", [](Program& p) { p.tables.PositsMark[4] = -1; },
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsMark[4], 0); }},
      {"kill a received station changes nothing", 2, "k", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsList[2].at(kColType), '@'); }},
      {"kill an uplinked object", 5, "k", [](Program&) {},
       [now](const TestStation& s) {
         EXPECT_EQ(s.p.tables.PositsList[5].at(kColType), '_');
         // Killing also starts a new schedule: the interval goes to 8 and the send time to the
         // present, noon in seconds.
         EXPECT_EQ(s.p.tables.PositsSendInterval[5], 8);
         EXPECT_EQ(s.p.tables.PositsSendTime[5], now);
       }},
      {"quit uplinking", 5, "q", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsList[5].at(kColType), '*'); }},
      {"quit a received station changes nothing", 1, "q", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsList[1].at(kColType), '@'); }},
      {"uplink", 3, "u", [](Program& p) { p.tables.PositsSendInterval[3] = 99; },
       [now](const TestStation& s) {
         EXPECT_EQ(s.p.tables.PositsList[3].at(kColType), '+');
         // The 99 set beforehand proves that uplinking resets the interval to 8 rather than
         // finding it there.
         EXPECT_EQ(s.p.tables.PositsSendInterval[3], 8);
         EXPECT_EQ(s.p.tables.PositsSendTime[3], now);
       }},
      {"uplink with uplinks off is not scheduled", 3, "u",
       [](Program& p) {
         p.core.UplinksOn = kOff;
         p.tables.PositsSendInterval[3] = 99;
       },
       [](const TestStation& s) {
         EXPECT_EQ(s.p.tables.PositsList[3].at(kColType), '+');
         // With uplinks off the type still changes to a plus, but the interval keeps its 99.
         EXPECT_EQ(s.p.tables.PositsSendInterval[3], 99);
       }},
      {"delete", 2, "d", [](Program& p) { p.tables.TrackedIndex = 4; },
       [](const TestStation& s) {
         EXPECT_EQ(Calls(s.p), "K3ONE K3THR K3FOR MEETING ");
         // K3FOR was tracked in slot 4. Deleting slot 2 moves it up to slot 3, and the index must
         // follow or it would point at MEETING.
         EXPECT_EQ(s.p.tables.TrackedIndex, 3);
         // The rows moved up; the cursor stays on the row, which holds the next station.
         EXPECT_EQ(s.tp.screen.TextRow(8).substr(0, 10), "K3THR     ");
         EXPECT_EQ(s.tp.screen.TextRow(10).substr(0, 10), "MEETING   ");
         // Five stations ran from row 7 to row 11; the row freed at the end must be blanked, or
         // MEETING would be seen twice.
         EXPECT_EQ(s.tp.screen.TextRow(11), std::string(80, ' '));
         EXPECT_EQ(ListCursorSlot(s.p, 0), 2);
       }},
      {"delete the own station does nothing", 0, "d", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(Calls(s.p), "K3ONE K3TWO K3THR K3FOR MEETING "); }},
      {"delete an uplinked object is refused", 5, "d", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsCount, 5); }},
      {"no answer", 2, "\r", [](Program&) {},
       [](const TestStation& s) { EXPECT_EQ(ListCursorSlot(s.p, 0), 3); }},
  };
  for (const CommandCase& c : cases) {
    TestStation s;
    PositsWithCursorOn(s, c.slot);
    c.set(s.p);
    ShowPosits(s.p);  // the marks as they now are
    // Drawing the list again must not move the cursor; if it did, the command would act on another
    // station and the case would prove nothing.
    ASSERT_EQ(ListCursorSlot(s.p, 0), c.slot) << c.name;
    s.tp.keyboard.PushText(c.keys);
    EnterOnScreen(s.p);
    c.check(s);
    // Holds for the refused commands as well: the menu is offered and its answer taken, and the
    // refusal comes after that.
    EXPECT_TRUE(s.tp.keyboard.empty()) << c.name;
  }
}

TEST(StationCommands, TheRowShowsTheNewMarkAndTheCursorMovesDown) {
  TestStation s;
  PositsWithCursorOn(s, 3);
  s.tp.keyboard.PushText("t");
  // The T is already waiting, because the menu that Enter opens reads its answer within this call.
  RunKey(s.p, "\r");
  // The mark stands in the tenth column, the last of the call's field, and the row is redrawn
  // without drawing the whole list again.
  EXPECT_EQ(s.tp.screen.TextRow(9).substr(0, 10), "K3THR    T");
  // After a command the cursor goes down one row, here from slot 3 to 4, so the next Enter acts on
  // the next station.
  EXPECT_EQ(ListCursorSlot(s.p, 0), 4);
  testing::SavePng(s.tp.screen, "posits_tracked");
}

TEST(StationCommands, NothingOnTheFilteredListOrBelowTheTable) {
  TestStation s;
  PositsWithCursorOn(s, 2);
  ShowPositsJust(s.p, "DoM");
  // The key serves as the probe: if a menu were offered it would be read, so a key still waiting
  // shows that the command returned before asking.
  s.tp.keyboard.PushText("t");
  StationCommands(s.p);
  EXPECT_EQ(s.p.tables.TrackedIndex, kNone);
  EXPECT_FALSE(s.tp.keyboard.empty()) << "no menu was offered";

  TestStation t;
  PositsWithCursorOn(t, 8);  // row 14: below the last station
  t.tp.keyboard.PushText("t");
  StationCommands(t.p);
  EXPECT_EQ(t.p.tables.TrackedIndex, kNone);
  EXPECT_FALSE(t.tp.keyboard.empty());
}

TEST(ListCursor, StaysOnTheTableRows) {
  TestStation s;
  ShowLatest(s.p);
  EXPECT_EQ(ListCursorRow(s.p), 6);
  // Moves past either end stop at the edge: 6 - 3 stays at 6, and below 6 + 40 stops at 22.
  MoveListCursorRows(s.p, -3);
  EXPECT_EQ(ListCursorRow(s.p), 6);
  MoveListCursorRows(s.p, 40);
  EXPECT_EQ(ListCursorRow(s.p), 22);
  // The second argument is the slot shown on the first table row: the cursor is 16 rows below row
  // 6, so 16 + 16 = 32.
  EXPECT_EQ(ListCursorSlot(s.p, 16), 32);
  // The arrows move it on a list, and it is drawn by exclusive-or: moving it leaves no trace.
  RunKey(s.p, platform::ExtendedKey(platform::scan::kUp));
  EXPECT_EQ(ListCursorRow(s.p), 21);
  RunKey(s.p, platform::ExtendedKey(platform::scan::kDown));
  // Nothing is left where it stood on row 21; it is drawn on row 22.
  int left = 0, drawn = 0;
  for (int y = -3; y <= 3; ++y) {
    for (int x = -4; x <= 4; ++x) {
      left += s.tp.screen.Point(131 + x, 20 * 14 + 7 + y) != 0;
      drawn += s.tp.screen.Point(131 + x, 21 * 14 + 7 + y) == 14;
    }
  }
  EXPECT_EQ(left, 0);
  // Asks for more than 10 of the 63 points in colour 14, so the exact shape of the cursor is left
  // open.
  EXPECT_GT(drawn, 10);
}

// ---- Latest-list commands

struct LatestCase {
  std::string name;
  std::string keys;
  // Whether K3TWO is already on the positions list, which decides if the create command has a
  // position to add.
  bool with_position;
  std::function<void(const TestStation&)> check;
};

TEST(LatestCommands, ActOnTheStationUnderTheCursor) {
  const LatestCase cases[] = {
      {"delete", "d", false,
       [](const TestStation& s) {
         EXPECT_EQ(s.p.tables.LatestCount, 2);
         // K3TWO was on row 8; the station after it has moved up into its place, and the page is
         // still the latest list.
         EXPECT_EQ(s.tp.screen.TextRow(8).substr(0, 10), "K3THR     ");
         EXPECT_EQ(s.p.core.DisplayPage, "LSL");
       }},
      {"all beacons", "a", false,
       [](const TestStation& s) {
         EXPECT_EQ(s.tp.screen.TextRow(2).substr(17, 28), "ONLY FROM THE STATION K3TWO ");
         // The row comes from the beacon log, not from the latest list: the text "hello 2" is what
         // the loop below logged for K3TWO.
         EXPECT_EQ(s.tp.screen.TextRow(6).substr(0, 24), "K3TWO     201200 hello 2");
       }},
      {"create a position", "c", false,
       [](const TestStation& s) {
         EXPECT_EQ(s.p.tables.PositsCount, 1);
         EXPECT_EQ(Field(s.p.tables.PositsList[1], 1, 10), "K3TWO     ");
       }},
      {"create with a position only centres on it", "c", true,
       [](const TestStation& s) { EXPECT_EQ(s.p.tables.PositsCount, 1); }},
  };
  for (const LatestCase& c : cases) {
    TestStation s;
    for (const char* call : {"K3ONE", "K3TWO", "K3THR"}) AddLatest(s.p, call);
    for (int i = 1; i <= 3; ++i) {
      Put(s.p.tables.LatestList[i], kColBeaconText, "hello " + std::to_string(i));
      // The all-beacons command reads the log, so each entry is written there too; the numbered
      // texts tell the stations apart.
      AppendBeaconLog(s.p, s.p.tables.LatestList[i].view());
    }
    if (c.with_position) AddPosits(s.p, "K3TWO");
    testing::InstallTestMaps(s);  // the map the commands switch to
    ShowLatest(s.p);
    // The list is on row 6 at the start, so two rows down is row 8 with K3TWO, the second station.
    MoveListCursorRows(s.p, 2);
    s.tp.keyboard.PushText(c.keys);
    EnterOnScreen(s.p);
    c.check(s);
  }
}

// ---- Ordering

TEST(OrderLists, LatestLastWithEverythingThatBelongsToAStationMoving) {
  TestStation s;
  Program& p = s.p;
  const char* calls[] = {"K3AAA", "K3BBB", "K3CCC", "K3DDD"};
  // Day, hour and minute: K3DDD's 191500 is on the 19th and so the oldest, although its hour is
  // the latest. Sorting by hour alone would put it last.
  const char* times[] = {"201230", "201100", "201200", "191500"};
  for (int i = 0; i < 4; ++i) {
    AddPosits(p, calls[i]);
    Put(p.tables.PositsList[i + 1], kColTime, times[i]);
    AddLatest(p, calls[i]);
    Put(p.tables.LatestList[i + 1], kColTime, times[i]);
    // The digipeater list and the heard counts share the latest list's slot numbers, so a sort
    // that left them behind would give them to other stations.
    p.tables.DigiList[i + 1].Assign(std::string(" ") + calls[i] + ">APRS:");
    p.tables.HeardCounts[0][i + 1] = static_cast<int16_t>(10 + i);
  }
  // These are slot numbers, not calls, so the sort has to rewrite them; the call that each must go
  // on meaning is noted beside it.
  p.tables.TrackedIndex = 1;    // K3AAA
  p.tables.AlarmIndex = 4;      // K3DDD
  p.tables.OwnGpsIndex = 2;     // K3BBB
  p.tables.PositsMark[3] = -1;  // K3CCC
  OrderLists(p);

  EXPECT_EQ(Calls(p), "K3DDD K3BBB K3CCC K3AAA ");
  // Slot 0 is kept out of the sort: the own station must stay there whatever its time.
  EXPECT_EQ(Field(p.tables.PositsList[0], 1, 10), "N0CALL    ");
  // K3AAA, the newest, went from slot 1 to 4, and K3DDD, the oldest, from 4 to 1. K3BBB and K3CCC
  // keep slots 2 and 3, so their index and mark do not change.
  EXPECT_EQ(p.tables.TrackedIndex, 4);
  EXPECT_EQ(p.tables.AlarmIndex, 1);
  EXPECT_EQ(p.tables.OwnGpsIndex, 2);
  EXPECT_EQ(p.tables.PositsMark[3], -1);
  const char* latest_order[] = {"K3DDD", "K3BBB", "K3CCC", "K3AAA"};
  // Each count was 10 plus the old place in the list, so K3DDD's 13 now comes first and K3AAA's 10
  // last.
  const int heard[] = {13, 11, 12, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RightTrimmed(Field(p.tables.LatestList[i + 1], 1, 10)), latest_order[i]);
    EXPECT_EQ(p.tables.DigiList[i + 1].Trimmed(), std::string(" ") + latest_order[i] + ">APRS:");
    EXPECT_EQ(p.tables.HeardCounts[0][i + 1], heard[i]);
  }
  EXPECT_EQ(s.tp.screen.TextRow(2),
            "Now ordering POSITS list with latest last." + std::string(38, ' '));
}

TEST(OrderLists, FromTheFileMenuShowsTheLatestList) {
  TestStation s;
  s.tp.keyboard.PushText("fo");
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "LSL");
}

// ---- The hourly heard column

TEST(HourlyHeardTick, KeepsThe23NewestHours) {
  TestStation s;
  Program& p = s.p;
  AddLatest(p, "K3ONE");
  // The clock starts at noon, so the first tick is at 13:00 and the 24th at 12:00 the next day,
  // one more than the 23 columns hold.
  for (int tick = 1; tick <= 24; ++tick) {
    s.Advance(3600);
    HourlyHeardTick(p);
    // Written after the tick, because the tick chooses the column for the new hour. Index 0 of a
    // column is its hour, and index 1 is the count for the first station.
    p.tables.HeardCounts[p.tables.HeardColumn][1] = static_cast<int16_t>(tick);
  }
  // Once the last column is reached the index stays at 23, and the older columns move down to make
  // room.
  EXPECT_EQ(p.tables.HeardColumn, 23);
  // The first hour (13:00, count 1) dropped off; 14:00 (count 2) is now the oldest column.
  EXPECT_EQ(p.tables.HeardCounts[1][0], 14);
  EXPECT_EQ(p.tables.HeardCounts[1][1], 2);
  EXPECT_EQ(p.tables.HeardCounts[23][0], 12);
  EXPECT_EQ(p.tables.HeardCounts[23][1], 24);
}

TEST(HourlyHeardTick, AColumnOutsideTheGridIsBroughtBack) {
  TestStation s;
  s.p.tables.HeardColumn = 40;  // as a damaged backup file could leave it
  HourlyHeardTick(s.p);
  EXPECT_EQ(s.p.tables.HeardColumn, 23);
  // The hour is written into the corrected column 23, not into column 40, which would be outside
  // the array. The clock has not moved, so it is still 12.
  EXPECT_EQ(s.p.tables.HeardCounts[23][0], 12);
}

}  // namespace
}  // namespace vantro
