// The map cursor with its read-out, hooking, and the own-position prompt.
#include <gtest/gtest.h>

#include "plot/cursor.h"
#include "plot_fixture.h"

namespace vantro {
namespace {

using testing::PlotScreen;
using testing::Record;

// Latitude is positive to the north but longitude is positive to the west, so -151.2 prints as
// 15112.00E. Minutes are the fraction of a degree times 60: 0.8675 * 60 = 52.05.
TEST(CoordinateText, DegreesMinutesAndHemisphere) {
  EXPECT_EQ(LatitudeText(39.25f), "3915.00N");
  EXPECT_EQ(LongitudeText(76.6f), "07636.00W");
  EXPECT_EQ(LatitudeText(-33.8675f), "3352.05S");
  EXPECT_EQ(LongitudeText(-151.2f), "15112.00E");
  // Rounding has to carry into the degrees; otherwise this would print 60.00 minutes under 39
  // degrees.
  EXPECT_EQ(LatitudeText(39.99999f), "4000.00N");  // 59.9994 minutes round up
  // Zero has no sign to choose a hemisphere by, and it counts as west.
  EXPECT_EQ(LongitudeText(0), "00000.00W");
}

TEST(Cursor, GlyphMovesAndTheReadOutShowsWhereItIs) {
  PlotScreen s;
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  EXPECT_EQ(PlotCur(s.p), "3915.00N/07636.00W");
  // The view is centred on this position, so the cursor falls on (320, 175) and a ring of radius 4
  // reaches x = 324.
  EXPECT_EQ(s.At(324, 175), 14);  // the ring's right edge
  EXPECT_EQ(s.At(320, 175), 0);   // hollow
  EXPECT_EQ(s.Row(1).substr(0, 16), " Rng  16 Miles  ");
  EXPECT_EQ(s.Row(2).substr(0, 16), " Lat  39 15.00N ");
  EXPECT_EQ(s.Row(3).substr(0, 16), " Lon 076 36.00W ");
  EXPECT_EQ(s.At(126, 20), 12);  // the read-out's frame
  EXPECT_EQ(s.At(60, 42), 12);

  s.p.view.CursorLon = 76.5f;  // east: the glyph moves right and leaves nothing behind
  PlotCur(s.p);
  EXPECT_EQ(s.At(324, 175), 0);
  // The expected column comes from the plot's own projection, so the check does not depend on the
  // scale of the view.
  const int x = ToPixel(LonToX(s.p, 76.5f));
  EXPECT_EQ(s.At(x + 4, 175), 14);
  EXPECT_EQ(s.Row(3).substr(0, 16), " Lon 076 30.00W ");
}

// Latitude 45 lies far north of the view. Counting colour 14 over the whole screen also catches a
// glyph clamped to an edge.
TEST(Cursor, GlyphIsNotDrawnOffTheScreen) {
  PlotScreen s;
  s.p.view.CursorLat = 45;
  s.p.view.CursorLon = 76.6f;
  PlotCur(s.p);
  EXPECT_EQ(s.Count(14).count, 0);
}

TEST(Cursor, ReadOutWaitsForTheKeysToPause) {
  PlotScreen s;
  // A key time equal to the clock's present time makes the keys look busy, so PlotCur holds the
  // read-out back and leaves it pending.
  s.p.core.LastKeyTime = s.tp.clock.SecondsSinceMidnight();
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  PlotCur(s.p);
  EXPECT_TRUE(CursorReadoutPending(s.p));
  EXPECT_EQ(s.Row(2), std::string(80, ' '));
  // Time alone prints nothing: PlotCur has to be called again once the pause is long enough, and
  // that call clears the pending state.
  s.tp.clock.Advance(0.2);
  PlotCur(s.p);
  EXPECT_FALSE(CursorReadoutPending(s.p));
  EXPECT_EQ(s.Row(2).substr(0, 8), " Lat  39");
}

class Hooking : public ::testing::Test {
 protected:
  // Slot 0 holds the own station and the others start at 1, so PositsCount = 3 is the highest slot
  // in use, not the number of records. Slots 1 and 2 are 0.01 minute apart, both within reach of
  // the cursor; slot 3 is well outside the view.
  Hooking() {
    StationTables& t = s.p.tables;
    t.PositsList[0] = DefaultOwnRecord("N0CALL");
    t.PositsList[1] = Record(s.p, "W3ABC-9", '@', "******/", "3915.00N", "07636.00W", '>', "Car");
    t.PositsList[2] = Record(s.p, "KB3WX", '!', "******/", "3915.01N", "07636.01W", '_', "Wx");
    t.PositsList[3] = Record(s.p, "K3FAR", '!', "******/", "4000.00N", "07500.00W", '-', "Far");
    t.PositsCount = 3;
    t.LatestList[1] = LatestRecord(CallField("W3ABC-9") + "201200 >Going home");
    t.LatestCount = 1;
    // The first index of HeardCounts is the column. The station line starts at HeardColumn and
    // goes back, so these values read 5, then 12.
    t.HeardColumn = 2;
    t.HeardCounts[2][1] = 5;
    t.HeardCounts[1][1] = 12;
    s.p.view.CursorLat = 39.25f;
    s.p.view.CursorLon = 76.6f;
  }
  PlotScreen s;
};

TEST_F(Hooking, HookTakesTheLastStationUnderTheCursorAndASecondPressUnhooksIt) {
  HookAtCursor(s.p);
  EXPECT_EQ(s.p.tables.HookedIndex, 2);  // the higher slot of the two in reach
  EXPECT_EQ(s.Row(22).substr(0, 17), " Hooked KB3WX    ");
  // The circle has a radius of 20 pixels, so its right edge is at 320 + 20 = 340.
  EXPECT_EQ(s.At(340, 175), 9) << "the hook circle of a weather station is blue";

  HookAtCursor(s.p);
  EXPECT_EQ(s.p.tables.HookedIndex, kNone);
  EXPECT_EQ(s.Row(22).substr(0, 17), " Cursr@ KB3WX    ");
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
}

TEST_F(Hooking, HookedStationShowsItsRecordsAndTheHookedCommands) {
  // 0.01 / 60 * 30 is 0.005 degrees, which puts the cursor 0.3 minutes south of the car and still
  // within reach of it.
  s.p.view.CursorLat = 39.25f - 0.01f / 60 * 30;  // off the weather station, on the car
  // Slot 2 would win over slot 1 if both were in reach, so it is moved 5 minutes north.
  s.p.tables.PositsList[2] = Record(s.p, "KB3WX", '!', "******/", "3920.00N", "07636.00W", '_');
  HookAtCursor(s.p);
  ASSERT_EQ(s.p.tables.HookedIndex, 1);
  EXPECT_EQ(s.Row(22).substr(0, 17), " Hooked W3ABC-9  ");
  EXPECT_EQ(s.Row(23).substr(0, 35), " Pos:@******/3915.00N/07636.00W>Car");
  EXPECT_EQ(s.Row(24).substr(0, 20), " Bcn:>Going home    ");
  EXPECT_NE(s.Row(24).find(" Heard:  5 12  . "), std::string::npos) << s.Row(24);
  const std::string commands =
      " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ";
  EXPECT_EQ(s.Row(25).substr(0, commands.size()), commands);
  EXPECT_EQ(s.At(340, 175), 14);  // the hook circle round the station, 20 pixels across
  EXPECT_EQ(s.p.view.CursorY, 175);
}

TEST_F(Hooking, HookCircleMovesWithTheHook) {
  HookAtCursor(s.p);
  const float first = s.p.plot.HookCircleX;
  // StepHook counts on from HookStep, so setting it to 2 makes the next step land on slot 3.
  s.p.plot.HookStep = 2;
  StepHook(s.p, 1);  // slot 3, far off
  EXPECT_NE(s.p.plot.HookCircleX, first);
  EXPECT_EQ(s.At(ToPixel(first) + 20, 175), 0) << "the old circle is erased";
}

TEST_F(Hooking, NothingUnderTheCursor) {
  // A hook left from earlier must not survive a press that finds nothing. The cursor is 15 minutes
  // north of the nearest stations.
  s.p.tables.HookedIndex = 1;
  s.p.view.CursorLat = 39.5f;
  HookAtCursor(s.p);
  EXPECT_EQ(s.Row(22).substr(0, 16), "Nothing found...");
  EXPECT_EQ(s.p.tables.HookedIndex, kNone);
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
  EXPECT_EQ(s.At(128, 300), 10);  // its frame
}

// Slot 0 takes part in the round, so with PositsCount = 3 the steps run 1, 2, 3, 0, and a step
// back from 0 gives 3.
TEST_F(Hooking, StepHookWrapsRoundTheListAndNotesAStationOffTheScreen) {
  StepHook(s.p, 1);
  EXPECT_EQ(s.p.tables.HookedIndex, 1);
  StepHook(s.p, 1);
  StepHook(s.p, 1);
  EXPECT_EQ(s.p.tables.HookedIndex, 3);
  EXPECT_EQ(s.Row(25).substr(0, 31), " NOTE:  STATION IS OFF SCREEN. ");
  StepHook(s.p, 1);
  EXPECT_EQ(s.p.tables.HookedIndex, 0);
  StepHook(s.p, -1);
  EXPECT_EQ(s.p.tables.HookedIndex, 3);
}

TEST(OwnPosition, PromptAndTheDefaultListNotice) {
  PlotScreen s;
  OwnPositionPrompt(s.p, false);
  // Today's keys: no NumLock or Shift+arrows to explain, and the short way to place oneself.
  EXPECT_EQ(s.Row(3).substr(50, 29), "Move the cursor to your QTH  ");
  EXPECT_EQ(s.Row(4).substr(50, 29), "with the arrows (PgDn zooms) ");
  EXPECT_EQ(s.Row(5).substr(50, 29), "then I, H puts your station  ");
  EXPECT_EQ(s.Row(19).substr(64, 15), "Use F1 for HELP");
  // Text cells are 8 pixels wide, so the text at offset 50 starts at x = 400 and this pixel lies 4
  // to the left of it. The pixels at 508 and 12 sit the same way beside offsets 64 and 2.
  EXPECT_EQ(s.At(396, 40), 10);
  EXPECT_EQ(s.At(508, 260), 15);
  EXPECT_EQ(s.Row(20), std::string(80, ' '));
  // The flag only adds the map list notice, which is why row 20 is checked blank before this
  // second call.
  OwnPositionPrompt(s.p, true);
  EXPECT_EQ(s.Row(20).substr(2, 25), "Using Default MAPLIST.usa");
  EXPECT_EQ(s.At(12, 272), 14);
}

}  // namespace
}  // namespace vantro
