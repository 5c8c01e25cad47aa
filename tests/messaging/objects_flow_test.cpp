// The life of an own object as the operator makes it, with the keys: created at the cursor with
// AddOBJ, edited, sent at growing intervals, moved with Ins, killed with K; what the TNC gets
// at each step, and Dire Wolf's decoder reading the same packets.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/decode_aprs.h"
#include "messaging/object_report.h"
#include "messaging/objects.h"
#include "messaging/objects_fixture.h"

namespace vantro {
namespace {

using testing::ObjectStation;

const std::string kIns = platform::ExtendedKey(platform::scan::kIns);

// AddOBJ at the cursor: the cursor position kept, the name, a balloon, course 90 and speed 5,
// a comment, the time now, and "Y".
void AddBalloon(ObjectStation& st) {
  st.Key("A");             // INPUTS AddOBJ
  st.Answer("");           // latitude as the cursor has it
  st.Answer("");           // longitude too
  st.Answer("HAMFEST");    // the name
  st.Key("M");             // SYMBOLS: Mobiles
  st.Key("B");             // Balloon
  st.Answer("90");         // course
  st.Answer("5");          // speed
  st.Answer("Swap meet");  // comment
  st.Answer("");           // the time now
  st.Key("Y");
  st.Run("I");
}

// The intervals of slot 1 after each of its sends over `seconds` of housekeeping.
std::vector<float> IntervalsWhileSending(ObjectStation& st, double seconds,
                                         std::vector<std::string>& packets) {
  std::vector<float> intervals;
  st.RunPasses(seconds, [&] {
    for (const std::string& packet : st.SentObjects()) {
      packets.push_back(packet);
      intervals.push_back(st.p.tables.PositsSendInterval[1]);
    }
  });
  return intervals;
}

TEST(OwnObject, CreatedEditedSentMovedAndKilled) {
  ObjectStation st;
  st.Cursor(39.26f, 76.61f);
  AddBalloon(st);
  EXPECT_EQ(st.keys.starved, 0);
  ASSERT_EQ(st.p.tables.PositsCount, 1);
  EXPECT_EQ(st.Posit(1), "HAMFEST   201200 +201700z3915.60N/07636.60WO090/005/Swap meet");
  EXPECT_EQ(st.p.tables.PositsSendInterval[1], 5);
  // It stays hooked, as the screen says: before, the hook was dropped while the screen still
  // named the object, and K then killed a received message instead.
  EXPECT_EQ(st.p.tables.HookedIndex, 1);
  EXPECT_EQ(st.Row(st.p.core.ScreenRows - 3).substr(0, 15), " Hooked HAMFEST");
  EXPECT_EQ(st.Row(st.p.core.ScreenRows - 2).substr(0, 14), " Pos:+201700z3");

  // Sent at once, then ever more rarely: 1.5 x the interval + 2 after each send.
  std::vector<std::string> packets;
  std::vector<float> intervals = IntervalsWhileSending(st, 120, packets);
  ASSERT_GE(packets.size(), 4u);
  EXPECT_EQ(packets.front(), ";HAMFEST  *201700z3915.60N/07636.60WO090/005/Swap meet");
  intervals.resize(4);
  EXPECT_EQ(intervals, (std::vector<float>{9.5f, 16.25f, 26.375f, 41.5625f}));

  // Still hooked since it was placed, moved with the cursor and Ins: the position is the
  // cursor's, the symbol and course stay, and it is sent again at once.
  st.Cursor(39.26f, 76.61f);
  ASSERT_EQ(st.p.tables.HookedIndex, 1);
  st.Cursor(39.3f, 76.55f);
  st.Key("\r");    // SYMBOLS: none, the balloon stays
  st.Answer("");   // course stays
  st.Answer("");   // speed stays
  st.Answer("");   // comment stays
  st.Answer("S");  // time stays
  st.Key("Y");
  st.Run(kIns);
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.Posit(1), "HAMFEST   " + st.p.stamps.StationTime +
                             " +201700z3918.00N/07633.00WO090/005/Swap meet");
  EXPECT_EQ(st.p.tables.PositsSendInterval[1], 5);
  packets.clear();
  intervals = IntervalsWhileSending(st, 30, packets);
  ASSERT_GE(packets.size(), 2u);
  EXPECT_EQ(packets.front(), ";HAMFEST  *201700z3918.00N/07633.00WO090/005/Swap meet");
  EXPECT_EQ(intervals.front(), 9.5f);

  // Killed with K while hooked: sent as killed at once and then at growing intervals.
  st.Cursor(39.3f, 76.55f);
  ASSERT_EQ(st.p.tables.HookedIndex, 1);
  st.Run("K");
  EXPECT_EQ(st.p.tables.PositsList[1].at(kColType), '_');
  packets.clear();
  intervals = IntervalsWhileSending(st, 60, packets);
  ASSERT_GE(packets.size(), 3u);
  EXPECT_EQ(packets.front(), ";HAMFEST  _201700z3918.00N/07633.00WO090/005/Swap meet");
  EXPECT_EQ(std::vector<float>(intervals.begin(), intervals.begin() + 3),
            (std::vector<float>{14, 23, 36.5f}));
}

// Right after placing an object with a received message on screen, K kills the object the
// screen names, never the message.
TEST(OwnObject, KRightAfterPlacingKillsTheObjectNotAMessage) {
  ObjectStation st;
  st.Hear("K1ABC>APRS::N0CALL   :hello{7");
  ASSERT_EQ(st.p.messaging.InMsgCount, 1);
  st.Cursor(39.26f, 76.61f);
  AddBalloon(st);
  ASSERT_EQ(st.Row(st.p.core.ScreenRows - 3).substr(0, 15), " Hooked HAMFEST");
  st.Run("K");
  EXPECT_EQ(st.p.tables.PositsList[1].at(kColType), '_');
  EXPECT_EQ(st.p.messaging.InMsgCount, 1) << "the message \"hello\" stays";
}

TEST(OwnObject, DecodeAprsReadsWhatIsSent) {
  ObjectStation st;
  st.Cursor(39.26f, 76.61f);
  AddBalloon(st);
  std::vector<std::string> packets;
  IntervalsWhileSending(st, 6, packets);
  st.Run("K");
  IntervalsWhileSending(st, 6, packets);
  // An area, which today's stations know as the "l" of the alternate table.
  st.p.tables.PositsList[2].Assign(
      "FLOOD     201200 +201200/3916.00N/07637.00Wl407/312 Flood zone");
  st.p.tables.PositsCount = 2;
  packets.push_back(ObjectText(st.p, 2, '*'));
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[2], ";FLOOD    *201200/3916.00N\\07637.00Wl407/312 Flood zone");

  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  std::vector<std::string> monitored;
  for (const std::string& info : packets) monitored.push_back("N0CALL>APRS,WIDE2-1:" + info);
  const std::vector<testing::AprsReading> read = testing::DecodeAprs(monitored);
  ASSERT_EQ(read.size(), 3u);
  const testing::AprsReading &live = read[0], &killed = read[1], &area = read[2];
  EXPECT_NE(live.text.find("Object, \"HAMFEST\", Original Balloon"), std::string::npos)
      << live.text;
  EXPECT_NEAR(live.latitude, 39.26, 1e-4);
  EXPECT_NEAR(live.longitude, 76.61, 1e-4);
  EXPECT_EQ(live.course, 90);
  EXPECT_EQ(live.speed_mph, 6) << "5 knots";
  EXPECT_NE(killed.text.find("Killed Object, \"HAMFEST\", Original Balloon"), std::string::npos)
      << killed.text;
  EXPECT_NE(area.text.find("Object, \"FLOOD\", Areas"), std::string::npos) << area.text;
  EXPECT_NEAR(area.latitude, 39 + 16.0 / 60, 1e-4);
  EXPECT_NEAR(area.longitude, 76 + 37.0 / 60, 1e-4);
  for (const testing::AprsReading& r : read) {
    EXPECT_TRUE(r.has_position) << r.text;
    EXPECT_FALSE(r.invalid) << r.text;
    EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
  }
}

TEST(OwnObject, AnswerNLeavesTheListAsItWas) {
  ObjectStation st;
  st.Key("A");
  st.Answer("");
  st.Answer("");
  st.Answer("NOTME");
  st.Key("\r");
  for (int i = 0; i < 4; ++i) st.Answer("");
  st.Key("N");
  st.Run("I");
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.p.tables.PositsCount, 0);
  st.RunPasses(20, [] {});
  EXPECT_TRUE(st.SentObjects().empty());
}

TEST(OwnObject, ANameAlreadyInTheListIsThatEntry) {
  ObjectStation st;
  st.Hear("W3ABC>APRS:;HAMFEST  *201330z3915.50N/07636.25W-Swap meet");
  st.Hear("W3ABC>APRS:!3910.00N/07630.00W-Home");
  ASSERT_EQ(st.p.tables.PositsCount, 2);
  st.Cursor(39.26f, 76.61f);
  AddBalloon(st);
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.p.tables.PositsCount, 2) << "no second HAMFEST";
  EXPECT_EQ(st.Posit(1).substr(0, 44),
            "HAMFEST   " + st.p.stamps.StationTime + " +201700z3915.60N/07636.60WO");
}

TEST(OwnObject, AnEmptyNameAddsNothing) {
  ObjectStation st;
  st.Key("A");
  st.Answer("");
  st.Answer("");
  st.Answer("");
  st.Run("I");
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.p.tables.PositsCount, 0);
}

TEST(OwnObject, AddObjWorksOnlyOnTheMap) {
  ObjectStation st;
  st.Run("P");
  st.Key("A");
  st.Run("I");
  EXPECT_EQ(st.p.tables.PositsCount, 0);
  EXPECT_EQ(st.keys.starved, 0) << "nothing more is asked off the map";
}

TEST(OwnObject, MovingAReceivedStationMakesItAnUplinkedObject) {
  ObjectStation st;
  st.Hear("W3ABC>APRS:;BALLOON  *201330z3915.50N/07636.25WO");
  ASSERT_EQ(st.p.tables.PositsList[1].at(kColType), '*');
  st.Cursor(39.2583f, 76.6042f);
  st.Run("\r");
  ASSERT_EQ(st.p.tables.HookedIndex, 1);
  st.Cursor(39.3f, 76.5f);
  st.Key("\r");
  for (int i = 0; i < 3; ++i) st.Answer("");
  st.Answer("S");
  st.Key("Y");
  st.Run(kIns);
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.p.tables.PositsList[1].at(kColType), '+');
  st.RunPasses(6, [] {});
  const std::vector<std::string> sent = st.SentObjects();
  ASSERT_EQ(sent.size(), 1u);
  // The owner the list noted for it is no part of the comment that goes out.
  EXPECT_EQ(sent[0], ";BALLOON  *201330z3918.00N/07630.00WO");
}

TEST(OwnObject, QuitUplinkStopsSendingWithoutAKill) {
  ObjectStation st;
  AddBalloon(st);
  st.RunPasses(6, [] {});
  EXPECT_EQ(st.SentObjects().size(), 1u);
  st.Run("P");  // the positions list, cursor on the first row (the own station)
  st.Run(platform::ExtendedKey(platform::scan::kDown));
  st.Key("Q");
  st.Run("\r");
  EXPECT_EQ(st.p.tables.PositsList[1].at(kColType), '*');
  st.RunPasses(120, [] {});
  EXPECT_TRUE(st.SentObjects().empty());
}

TEST(OwnObject, DIsRefusedForAnUplinkedObjectButTakesAKilledOne) {
  ObjectStation st;
  st.Hear("W3ABC>APRS:!3910.00N/07630.00W-Home");
  st.Cursor(39.26f, 76.61f);
  AddBalloon(st);
  ASSERT_EQ(st.p.tables.PositsCount, 2);
  ASSERT_EQ(st.p.tables.HookedIndex, 2);
  const size_t tones = st.tp.speaker.tones.size();
  st.Run("D");
  EXPECT_EQ(st.p.tables.PositsCount, 2);
  EXPECT_EQ(st.tp.speaker.tones.size(), tones + 1) << "the refusal beeps";
  // The redraw hooks it again: K kills it, and then D takes it.
  ASSERT_EQ(st.p.tables.HookedIndex, 2);
  st.Run("K");
  EXPECT_EQ(st.p.tables.PositsList[2].at(kColType), '_');
  ASSERT_EQ(st.p.tables.HookedIndex, 2);
  st.Run("D");
  EXPECT_EQ(st.p.tables.PositsCount, 1) << "once killed, it may go";
}

TEST(OwnObject, KOnAStationThatIsNoOwnObjectChangesNothing) {
  ObjectStation st;
  st.Hear("W3ABC>APRS:;BALLOON  *201330z3915.50N/07636.25WO");
  EXPECT_FALSE(KillObject(st.p, 1));
  EXPECT_FALSE(KillObject(st.p, 0));
  EXPECT_EQ(st.p.tables.PositsList[1].at(kColType), '*');
}

TEST(ObjectCycle, ShowsTheNetconBannerAfterEveryKey) {
  ObjectStation st;
  st.Answer("30");
  st.Run(std::string(1, 14));  // Ctrl-N: the cycle on, every 30 seconds
  const int row = st.p.core.ScreenRows - 1;
  EXPECT_EQ(st.Row(row),
            "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
  const int ch = st.p.core.CharHeight;
  EXPECT_EQ(st.tp.screen.Point(320, (row - 1) * ch), 12) << "boxed in light red";
  st.Run("6");  // any key shows it again
  EXPECT_EQ(st.Row(row).substr(0, 16), "***  CAUTION !  ");
  st.Run(std::string(1, 14));  // off again: the row is blanked and stays so
  EXPECT_EQ(st.Row(row), "");
  st.Run("6");
  EXPECT_EQ(st.Row(row), "");

  // While on, a heard object is sent as if it were the operator's, one per step.
  st.Hear("W3ABC>APRS:;BALLOON  *201330z3915.50N/07636.25WO");
  st.Answer("10");
  st.Run(std::string(1, 14));
  st.Sent();
  st.RunPasses(30, [] {});
  const std::vector<std::string> sent = st.SentObjects();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], ";BALLOON  *201330z3915.50N/07636.25WO");
}

}  // namespace
}  // namespace vantro
