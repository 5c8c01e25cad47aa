// The own packets and their timing, end to end through the test TNC on the fake clock.
#include <gtest/gtest.h>

#include "common/case_name.h"
#include "core/channels.h"

#include <cmath>

#include "app/heard.h"
#include "messaging/object_report.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"
#include "tnc/transmit.h"

namespace vantro::test {
namespace {

using Lines = std::vector<std::string>;

// The packets of one kind that the TNC sent: the own position, the status beacon.
std::vector<SimTnc::Packet> Positions(const SimTnc& tnc) {
  std::vector<SimTnc::Packet> found;
  for (const SimTnc::Packet& p : tnc.sent) {
    // The longitude tells the own position from the rest: the test objects lie at 07631.00W and
    // the own status text carries no position. In grid mode the position text leaves the
    // coordinates out, so nothing would be found here.
    if (p.info.find("/07630.00W") != std::string::npos) found.push_back(p);
  }
  return found;
}
std::vector<SimTnc::Packet> Beacons(const SimTnc& tnc) {
  std::vector<SimTnc::Packet> found;
  for (const SimTnc::Packet& p : tnc.sent) {
    if (p.info.find("Testing the beacon") != std::string::npos) found.push_back(p);
  }
  return found;
}

// A station on the air: the TNC initialised, nothing pending from it.
struct OnAir : TncStation {
  OnAir() {
    InitTnc(p);
    FlushTnc(p);
  }
};

TEST(PacketTexts, AreTheRecordsAsSent) {
  OnAir st;
  Program& p = st.p;
  st.AddObject(1, "OBJ1", '+');
  // A standard status report: the record's time-stamp prefix stays off the air.
  EXPECT_EQ(StatusBeaconText(p), ">Testing the beacon");
  // The packet is the record from column 18 on: eight characters of stamp, the latitude, the
  // longitude, then the symbol code at column 44 and the comment.
  EXPECT_EQ(PositionText(p), "@201200/3930.00N/07630.00W-Fixed station");
  // The caller passes the object's mark, which goes between the name, filled with blanks to nine
  // places, and the stamp: '*' for a live object, '_' for a killed one.
  EXPECT_EQ(ObjectText(p, 1, '*'), ";OBJ1     *201200/3931.00N/07631.00W/Object OBJ1");
  EXPECT_EQ(ObjectText(p, 1, '_'), ";OBJ1     _201200/3931.00N/07631.00W/Object OBJ1");
  EXPECT_EQ(PingText(p), "Ping! (test pkt via WIDE1-1,WIDE2-1)");

  // Grid mode drops the coordinates and the symbol code as well, so the comment follows the stamp
  // directly.
  p.core.GridMode = kOn;
  EXPECT_EQ(PositionText(p), "@201200/Fixed station");
  p.core.GridMode = kOff;

  // The call is put into both own records, the position and the latest text, so that the two forms
  // agree. Each leaves out the dash: N0CALL-9 goes out as N0CALL9.
  Put(p.tables.PositsList[0], 1, "N0CALL-9");
  Put(p.tables.LatestList[0], 1, "N0CALL-9");
  EXPECT_EQ(AmtorPositionForm(p),
            "\rAPRS DE N0CALL9/201200/3930.00'07630.00(-Fixed station\x03T\x03E");
  EXPECT_EQ(AmtorStatusForm(p), "\rAPRS DE N0CALL9/201200 Testing the beacon\r\x03T\x03E");
  // Columns 26 to 43 hold both coordinates. The form omits the slash between them and turns the
  // hemisphere letters into marks: N an apostrophe, S a comma, W an opening bracket and E a
  // closing one.
  Put(p.tables.PositsList[0], 26, "3330.00S/01510.00E");
  EXPECT_EQ(AmtorPositionForm(p),
            "\rAPRS DE N0CALL9/201200/3330.00,01510.00)-Fixed station\x03T\x03E");
}

TEST(PacketTexts, QueryCarriesCursorAndRadius) {
  struct Case {
    float lat, lon, radius;
    bool negated;
    const char* text;
  };
  OnAir st;
  // Latitude and longitude fill fixed fields of 6 and 7 characters, sign place included, and are
  // cut rather than rounded: 105.678 gives 105.67. West is positive inside the program, so with
  // the sign negated 76.5 goes out as -76.5 and -151.25 as 151.25. The radius has no fixed width.
  for (const Case& k : {Case{39.5f, 76.5f, 64, true, "?APRS? 39.5 ,-76.5  , 64 "},
                        Case{39.5f, 76.5f, 64, false, "?APRS? 39.5 , 76.5  , 64 "},
                        Case{39.12345f, 105.678f, 4096, false, "?APRS? 39.12, 105.67, 4096 "},
                        Case{-33.5f, -151.25f, 8, true, "?APRS?-33.5 , 151.25, 8 "}}) {
    st.p.link.QueryLonNegated = k.negated ? kOn : kOff;
    EXPECT_EQ(QueryFormat(st.p, k.lat, k.lon, k.radius), k.text);
  }
}

TEST(TransmitPass, ChangedFixedStationIsRepeatedEverMoreRarely) {
  OnAir st;
  std::vector<double> position_intervals, beacon_intervals;
  st.RunPasses(2900, [&] {
    // When a new packet is seen here, the pass that sent it has already set the next wait. Element
    // k is therefore the wait after packet k, which the gap check below relies on.
    if (Positions(*st.tnc).size() > position_intervals.size())
      position_intervals.push_back(st.p.transmit.PositionInterval);
    if (Beacons(*st.tnc).size() > beacon_intervals.size())
      beacon_intervals.push_back(st.p.transmit.BeaconInterval);
  });
  // Each wait is twice the last plus 2, held at 750: 8, 18, 38 and so on to 638, where 1278 would
  // follow. The nine waits between the ten sends add up to 2756 seconds, so the run is long enough
  // to reach the ceiling three times.
  EXPECT_EQ(position_intervals, (std::vector<double>{8, 18, 38, 78, 158, 318, 638, 750, 750, 750}));
  // The same rule from a longer start: 242 * 2 + 2 = 486, then 974 is held at 750.
  EXPECT_EQ(beacon_intervals, (std::vector<double>{242, 486, 750, 750, 750}));

  // Each repeat goes at the first pass after it is due.
  const auto sent = Positions(*st.tnc);
  // The loop indexes both lists together. Two packets sent in one pass would add just one interval
  // and show up here as different sizes.
  ASSERT_EQ(sent.size(), position_intervals.size());
  for (size_t k = 0; k + 1 < sent.size(); ++k) {
    const double gap = sent[k + 1].time - sent[k].time;
    EXPECT_GE(gap, position_intervals[k]) << k;
    EXPECT_LT(gap, position_intervals[k] + 10) << k;
  }
  // The TNC put the header on: the own call, APRS and the path set by the initialisation.
  EXPECT_EQ(sent[0].source, "N0CALL");
  EXPECT_EQ(sent[0].destination, "APZVNT");
  EXPECT_EQ(sent[0].path, "WIDE1-1,WIDE2-1");
  // A fixed station is restamped at every send.
  EXPECT_EQ(sent.back().info.substr(0, 8), Field(st.p.tables.PositsList[0], 18, 25));
  EXPECT_NE(sent.back().info, sent[0].info);
  // Sending has to leave the TNC in converse mode, where a line is packet text and not a command.
  EXPECT_TRUE(st.tnc->converse());
  EXPECT_TRUE(st.tnc->unknown.empty());
}

TEST(TransmitPass, ChangeStartsTheFastRepeatsAgain) {
  struct Case {
    const char* name;
    int gps;
    double expected;
  };
  for (const Case& k : {Case{"fixed", kOff, 8}, Case{"gps", kOn, 600}}) {
    OnAir st;
    st.RunPasses(100);
    // The interval must have grown first, or the 8 expected below would prove nothing.
    ASSERT_GT(st.p.transmit.PositionInterval, 8) << k.name;
    st.p.core.GpsMode = k.gps;
    // Nothing but the record is changed, from column 45 where the comment starts, so the pass has
    // to notice the change by itself. Without GPS the repeats start again at 8; with GPS the
    // interval is 600.
    Put(st.p.tables.PositsList[0], 45, "Moved the comment");
    // A due time of 0 has passed at any hour of the clock, so the next pass sends.
    st.p.transmit.NextDeviceTxTime = 0;
    TransmitPass(st.p);
    EXPECT_EQ(st.p.transmit.PositionInterval, k.expected) << k.name;
    // The TNC's own beacon text follows the new position with the next status beacon.
    const std::string text = Positions(*st.tnc).back().info;
    // The first character of the packet text, '@', gives way to '/': a packet "@201200/..."
    // becomes the command "BT /201200/...".
    EXPECT_EQ(st.p.transmit.TncBeaconCommand, "BT /" + text.substr(1)) << k.name;
    st.p.transmit.NextBeaconTime = 0;
    TransmitPass(st.p);
    EXPECT_EQ(st.tnc->beacon_text, "/" + text.substr(1)) << k.name;
    // The command is emptied once it has gone to the TNC, so it is not pending for later beacons.
    EXPECT_EQ(st.p.transmit.TncBeaconCommand, "") << k.name;
  }
}

TEST(PositionReport, RestampsOnlyAStationThatStandsStill) {
  struct Case {
    const char* comment;  // from column 44: symbol code and comment
    int gps;
    bool restamped;
  };
  // A course and speed in the form 090/030 after the symbol code marks a moving station, whose
  // stamp belongs to its last fix and must stay. The form must be digits: 0%0 does not count, nor
  // does PHG5360. "(auto)" in the comment brings the restamp back, weather with 000/000 does not
  // get it, and GPS mode rules it out even for a plain fixed comment.
  for (const Case& k : {Case{"-Fixed station", kOff, true}, Case{">090/030 Mobile", kOff, false},
                        Case{">090/030 Mobile (auto)", kOff, true},
                        Case{">090/0%0 Moving", kOff, true}, Case{"_000/000 Weather", kOff, false},
                        Case{">PHG5360 Fixed", kOff, true}, Case{"-Fixed station", kOn, false}}) {
    OnAir st;
    PositRecord& own = st.p.tables.PositsList[0];
    PutField(own, 44, 80, k.comment);
    st.p.core.GpsMode = k.gps;
    // Stamps count in minutes, so three minutes make the old and the new one differ.
    st.tp.clock.Advance(180);
    // The stamps must be renewed before the report. With the old ones still in place, a record
    // left alone would match them and pass for restamped.
    MakeTimeStamp(st.p);
    PositionReport(st.p);
    // A restamp changes two places in the record: the time heard in columns 11 to 16 and the
    // packet's own prefix in columns 18 to 25. Both must be new to count.
    const bool restamped = Field(own, 11, 16) == st.p.stamps.StationTime &&
                           Field(own, 18, 25) == st.p.stamps.OwnStampPrefix;
    EXPECT_EQ(restamped, k.restamped) << k.comment << " gps " << k.gps;
    // Restamped or not, the packet carries the stamp that stands in the record.
    EXPECT_EQ(Positions(*st.tnc).back().info.substr(0, 8), Field(own, 18, 25)) << k.comment;
  }
}

TEST(TransmitPass, TransmitNowSendsEverythingOnceAndKeepsTheSchedule) {
  OnAir st;
  st.AddObject(1, "OBJ1", '+');
  // An object marked '*' was received from another station and must not appear among the packets
  // below.
  st.AddObject(2, "HEARD", '*');
  st.RunPasses(30);
  // With transmit off the schedule sends nothing, so each packet after the count taken below comes
  // from the forced pass.
  st.p.core.TransmitOn = kOff;
  st.RunPasses(60);
  const size_t before = st.tnc->sent.size();
  // This is a copy, taken so that the timers can be compared after the forced pass.
  const TransmitTimers t = st.p.transmit;
  const float object_interval = st.p.tables.PositsSendInterval[1];

  TransmitPass(st.p, Sending::Now);
  const std::vector<SimTnc::Packet> now(st.tnc->sent.begin() + before, st.tnc->sent.end());
  Lines infos;
  // Object packets are cut to 11 characters, which keeps the mark after the nine-place name. The
  // others are cut to 10, for the position the eight of the stamp and the first two of the
  // latitude.
  for (const auto& pk : now) infos.push_back(pk.info.substr(0, pk.info[0] == ';' ? 11 : 10));
  // The order is fixed too: status, position, then objects.
  EXPECT_EQ(infos, (Lines{">Testing t", st.p.stamps.OwnStampPrefix + "39", ";OBJ1     *"}));
  EXPECT_EQ(st.p.transmit.BeaconInterval, t.BeaconInterval);
  EXPECT_EQ(st.p.transmit.PositionInterval, t.PositionInterval);
  EXPECT_EQ(st.p.transmit.NextBeaconTime, t.NextBeaconTime);
  EXPECT_EQ(st.p.tables.PositsSendInterval[1], object_interval);
  EXPECT_EQ(st.p.core.LastKey, "");

  // Transmit off: nothing more goes on schedule.
  st.RunPasses(1000);
  EXPECT_EQ(st.tnc->sent.size(), before + now.size());
}

TEST(TransmitPass, OwnPositionNotYetKnownIsNeverSent) {
  OnAir st;
  // Zero latitude and longitude stand for a position not entered yet. Assign replaces the whole
  // record, so the coordinates of the test station are gone.
  st.p.tables.PositsList[0].Assign("N0CALL    201200 @201200/0000.00N/00000.00W/NewUser");
  st.RunPasses(200);
  EXPECT_EQ(st.tnc->SentStartingWith(">").size(), Beacons(*st.tnc).size());
  EXPECT_EQ(st.tnc->sent.size(), Beacons(*st.tnc).size()) << "only the status went out";
  for (const auto& pk : st.tnc->sent) EXPECT_EQ(pk.info.find("0000.00N"), std::string::npos);
  // Its interval grows all the same.
  EXPECT_EQ(st.p.transmit.PositionInterval, 158);
}

TEST(TransmitPass, MidnightRestartsEveryDueTime) {
  OnAir st;
  st.AddObject(1, "OBJ1", '+');
  st.p.tables.PositsSendInterval[1] = 14;
  // At 23:59:58 the clock stands at 86398, so this object is already due.
  st.p.tables.PositsSendTime[1] = 86390;
  // Transmit stays off so that no send lengthens the intervals or moves the due times. What
  // changes below is the work of midnight alone.
  st.p.core.TransmitOn = kOff;
  st.SetClock(12, 20, 2026, 23, 59, 58);
  st.p.transmit.BeaconInterval = 242;
  st.p.transmit.PositionInterval = 38;
  TransmitPass(st.p);
  const double before_midnight = st.p.transmit.NextBeaconTime;
  EXPECT_GT(before_midnight, 43000);  // nothing re-based before midnight
  // Five seconds take the clock from 86398 to 3. Due times from the old day would then lie most of
  // a day ahead, so each becomes its interval counted from midnight.
  st.tp.clock.Advance(5);
  TransmitPass(st.p);
  EXPECT_EQ(st.p.transmit.NextBeaconTime, 242);
  EXPECT_EQ(st.p.transmit.NextDeviceTxTime, 38);
  EXPECT_EQ(st.p.tables.PositsSendTime[1], 14);
}

TEST(StatusBeacon, ProbesCommandModeFirst) {
  OnAir st;
  // Drops what the initialisation wrote, so that the tokens are those of the beacon alone.
  st.tnc->written.clear();
  st.p.transmit.NextBeaconTime = 0;
  StatusBeacon(st.p);
  // The prompt comes after a line end, so the first answer is empty and asked again.
  EXPECT_EQ(Tokens(st.tnc->written),
            (Lines{"^C", "", "MYCALL N0CALL", "D", "conv", ">Testing the beacon"}));
  EXPECT_EQ(st.Row(1).substr(59), " Sending to TNC");
  // Row 2 is where a silent TNC is reported, so it stays empty when the call is answered.
  EXPECT_EQ(st.Row(2), "");
  EXPECT_EQ(Beacons(*st.tnc).size(), 1u);
}

TEST(StatusBeacon, SilentTncIsReportedAndStillPutBack) {
  OnAir st;
  // The TNC takes what is written but answers nothing. The sequence has to be the same as with a
  // live one, including the return to converse mode, or the TNC would be left in command mode.
  st.tnc->dead = true;
  st.tnc->written.clear();
  st.p.transmit.NextBeaconTime = 0;
  StatusBeacon(st.p);
  EXPECT_EQ(st.Row(2).substr(59), " *TNC not respondng*");
  // The empty answer is asked again with a carriage return; the rest goes all the same.
  EXPECT_EQ(Tokens(st.tnc->written),
            (Lines{"^C", "", "MYCALL N0CALL", "D", "conv", ">Testing the beacon"}));
}

TEST(StatusBeacon, AmtorFormNeedsNoCommandMode) {
  OnAir st;
  st.p.transmit.AmtorMode = kOn;
  st.tnc->written.clear();
  st.p.transmit.NextBeaconTime = 0;
  StatusBeacon(st.p);
  // The form is the whole output: no ^C before it and no "conv" after it. The interval still moves
  // on as for a packet.
  EXPECT_EQ(st.tnc->written, AmtorStatusForm(st.p));
  EXPECT_EQ(st.p.transmit.BeaconInterval, 242);
}

TEST(SendOwnObject, UplinkedAndKilledObjectsRepeatWithGrowingIntervals) {
  OnAir st;
  st.AddObject(1, "OBJ1", '+');
  // The marks decide: '+' is an own object and is sent as '*', '_' is a killed one and keeps its
  // mark, and '*' is a received one that the schedule leaves alone.
  st.AddObject(2, "GONE", '_');
  st.AddObject(3, "HEARD", '*');
  std::vector<float> intervals;
  size_t seen = 0;
  st.RunPasses(200, [&] {
    const auto sent = st.tnc->SentStartingWith(";OBJ1");
    if (sent.size() > seen) {
      seen = sent.size();
      // Read after the pass that sent the packet, so this is the wait until the next one.
      intervals.push_back(st.p.tables.PositsSendInterval[1]);
    }
  });
  // The resize below would fill a shorter list with zeros, so the length is settled first.
  ASSERT_GE(intervals.size(), 4u);
  intervals.resize(4);
  // Objects grow more slowly than the own position: half as much again plus 2, as in 14 * 1.5 + 2
  // = 23. The fourth send comes after about 73.5 seconds, well within the run.
  EXPECT_EQ(intervals, (std::vector<float>{14, 23, 36.5f, 56.75f}));
  EXPECT_EQ(st.tnc->SentStartingWith(";OBJ1").front().info.substr(0, 11), ";OBJ1     *");
  EXPECT_EQ(st.tnc->SentStartingWith(";GONE").front().info.substr(0, 11), ";GONE     _");
  EXPECT_TRUE(st.tnc->SentStartingWith(";HEARD").empty());
  EXPECT_TRUE(IsOn(st.p.transmit.ObjectsPending));
  // The "O" countdown shows the earliest own object.
  EXPECT_EQ(st.p.transmit.NextObjectTime,
            std::min(st.p.tables.PositsSendTime[1], st.p.tables.PositsSendTime[2]));
}

TEST(SendOwnObject, NothingWithUplinksOff) {
  OnAir st;
  st.AddObject(1, "OBJ1", '+');
  // With uplinks off an own object is neither sent nor counted as pending, though its record is
  // still in the list.
  st.p.core.UplinksOn = kOff;
  st.RunPasses(30);
  EXPECT_TRUE(st.tnc->SentStartingWith(";OBJ1").empty());
  EXPECT_FALSE(IsOn(st.p.transmit.ObjectsPending));
}

TEST(SendOwnObject, ObjectCycleSendsAReceivedObjectOnce) {
  OnAir st;
  st.AddObject(1, "HEARD", '*');
  // The due time lies beyond the end of any day, so the packet can go out only because it is
  // forced.
  st.p.tables.PositsSendTime[1] = 1e6;
  SendOwnObject(st.p, '+', 1, Sending::Now);
  ASSERT_EQ(st.tnc->SentStartingWith(";HEARD").size(), 1u);
  EXPECT_EQ(st.tnc->SentStartingWith(";HEARD")[0].info.substr(0, 11), ";HEARD    *");
  // An own object has 14 here after its first scheduled send. The 8 is one step earlier, as 8 *
  // 1.5 + 2 = 14, so the forced send did not lengthen the interval.
  EXPECT_EQ(st.p.tables.PositsSendInterval[1], 8);
}

struct WarningCase {
  const char* path;
  bool hf;
  int first_row_right;  // right edge of the red box, or 0 for no box
  const char* first_line;
  // Its name in test names and output.
  friend std::string CaseNameOf(const WarningCase& c) {
    // GoogleTest allows only letters, digits and underscores in the name of a parameterised test,
    // so a path with a comma cannot be used as it is. The suffix keeps cases with the same path on
    // HF and VHF apart.
    return ::vantro::testing::CaseName(c.path) + (c.hf ? "_hf" : "_vhf");
  }
  friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

// Inside vantro the plain name "testing" finds vantro::testing, so GoogleTest's own namespace
// needs the leading colons.
class PathWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(PathWarning, ShownWithEveryTransmission) {
  const WarningCase& k = GetParam();
  OnAir st;
  st.p.core.UnprotoPath = k.path;
  st.p.core.HfMode = k.hf ? kOn : kOff;
  // Leaves the sounds of the start out of the count below.
  st.tp.speaker.tones.clear();
  PingCommand(st.p);
  const int ch = st.p.core.CharHeight;
  platform::Surface& s = st.tp.screen;
  if (k.first_row_right == 0) {
    EXPECT_EQ(s.Point(122, 7 * ch), 0);
    EXPECT_EQ(st.Row(7), "");
    EXPECT_EQ(st.tp.speaker.tones.size(), 1u);  // the sending tick alone
    return;
  }
  // Positions are given in character heights. With a height of 14 the box starts at pixel 77, the
  // row above it is still black, and the right edge is probed at pixel 98.
  EXPECT_EQ(s.Point(120, static_cast<int>(5.5 * ch)), 12);
  EXPECT_EQ(s.Point(k.first_row_right, 7 * ch), 12);
  EXPECT_EQ(s.Point(k.first_row_right + 1, 7 * ch), 0);
  EXPECT_EQ(s.Point(122, static_cast<int>(5.5 * ch) - 1), 0);
  EXPECT_EQ(st.Row(7).substr(16), k.first_line);
  EXPECT_EQ(st.tp.speaker.tones.size(), 3u);  // tick, beep, beep
  EXPECT_EQ(st.tp.speaker.tones[0], std::make_pair(3000.0, 1.0));
  SaveScreen(s, std::string("tnc_warning_") + (k.hf ? "echo" : "gate"));
}

// The same word is right on one band and wrong on the other: GATE brings the box on VHF and not on
// HF, ECHO on HF and not on VHF. The HF box is 6 pixels wider.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathWarning,
    ::testing::Values(
        WarningCase{"RELAY,GATE", false, 526, " You have GATE included in your VHF path!  Every"},
        WarningCase{"GATE", true, 0, ""}, WarningCase{"ECHO", false, 0, ""},
        WarningCase{"ECHO,WIDE", true, 532, " You have  ECHO  included in your HF path!  Every"},
        WarningCase{"RELAY,WIDE", false, 0, ""}),
    ::vantro::testing::ByCaseName());

TEST(PathWarning, GateBoxAsSeen) {
  OnAir st;
  st.p.core.UnprotoPath = "RELAY,GATE";
  PingCommand(st.p);
  const Lines expected = {
      " You have GATE included in your VHF path!  Every ",
      " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
      " sends is being forced out onto HF via the local ",
      " GATEway.  HF is four times slower and a few VHF ",
      " stations with GATE set, will tie up the HF APRS ",
      " net nationwide!  GATE was designed for HF boats ",
      " and mobiles to relay their  movements back home ",
      " onto VHF.  The net will choke if VHFers use it. ",
  };
  // The eight lines fill text rows 7 to 14, from column 17 on and 49 characters wide.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(st.tp.screen.TextRow(7 + static_cast<int>(i)).substr(16, 49), expected[i]) << i;
  }
  // Red margins round the text, the box's lower edge below the last line.
  EXPECT_EQ(st.tp.screen.Point(124, 100), 12);
  // With 14-pixel rows the last text row ends at 196. Pixel 201 is still in the lower margin and
  // 204 is already outside the box.
  EXPECT_EQ(st.tp.screen.Point(300, 14 * 14 + 5), 12);
  EXPECT_EQ(st.tp.screen.Point(300, 204), 0);
}

struct QueryCase {
  const char* name;
  bool hf;
  const char* info;
  double least, most;  // the delay until the beacon and position report are due
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

class QueryDelay : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryDelay, PullsTheOwnPacketsForward) {
  const QueryCase& k = GetParam();
  std::vector<double> delays;
  // The delay is partly random, so one seed could land within the limits by chance. Forty seeds
  // test the limits and the spread.
  for (int seed = 1; seed <= 40; ++seed) {
    OnAir st;
    st.p.transmit.HfDelayFactor = k.hf ? 2 : 1;
    st.p.link.QueryLonNegated = kOn;
    // 57.296 turns degrees into radians. CosLat has to fit the latitude of the map centre, or
    // distances east and west come out wrong.
    st.p.view.CosLat = std::cos(39.5f / 57.296f);
    st.p.view.MapCenterLat = 39.5f;
    st.p.view.MapCenterLon = 76.5f;
    st.tp.random.Seed(seed * 7.5);
    // Both due times start far ahead, so that a delay within the limits can come only from the
    // answer.
    st.p.transmit.NextBeaconTime = st.p.transmit.NextDeviceTxTime = 1e6;
    const std::string line = std::string("W3XYZ>APRS:") + k.info;
    // The header "W3XYZ>APRS:" is 11 characters long, so 11 is the place of the colon, counted
    // from 1, and the query starts after it.
    QueryAnswer(st.p, line, 11, 1);
    const double delay = st.p.transmit.NextBeaconTime - Clock(st.p);
    EXPECT_EQ(st.p.transmit.NextDeviceTxTime, st.p.transmit.NextBeaconTime);
    EXPECT_GE(delay, k.least);
    EXPECT_LE(delay, k.most);
    EXPECT_EQ(delay, std::floor(delay));
    delays.push_back(delay);
  }
  const auto [low, high] = std::minmax_element(delays.begin(), delays.end());
  if (k.least == k.most) {
    EXPECT_EQ(*low, *high);
  } else {
    EXPECT_GT(*high - *low, (k.most - k.least) / 3);  // spread over the minute
  }
}

// The answer waits 4 seconds on VHF, plus 0 to 59 at random, which gives 4 to 63. HF doubles both
// parts: 8 plus 0 to 119. A query for a small area is answered after the fixed part alone, as few
// stations will reply.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryDelay,
    ::testing::Values(QueryCase{"VhfAll", false, "?APRS?", 4, 63},
                      QueryCase{"HfAll", true, "?APRS?", 8, 127},
                      QueryCase{"VhfSmallArea", false, "?APRS? 39.5 ,-76.5  , 5 ", 4, 4},
                      QueryCase{"HfSmallArea", true, "?APRS? 39.5 ,-76.5  , 50 ", 8, 8},
                      QueryCase{"VhfWideArea", false, "?APRS? 39.6 ,-76.4  , 100 ", 4, 63}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryAnswer, QueryOfAnotherAreaIsNotAnswered) {
  struct Case {
    const char* info;
    int negated;
  };
  // Each case lies outside 64 miles: 6 degrees north are 360 miles, and 4 degrees west at this
  // latitude about 185. In the last the longitude has no minus sign, which with negated longitudes
  // means east.
  for (const Case& k :
       {Case{"?APRS? 45.5 ,-76.5  , 64 ", kOn}, Case{"?APRS? 39.5 ,-80.5  , 64 ", kOn},
        Case{"?APRS? 39.5 , 76.5  , 64 ", kOn}}) {
    OnAir st;
    st.p.link.QueryLonNegated = k.negated;
    st.p.view.CosLat = std::cos(39.5f / 57.296f);
    const TransmitTimers before = st.p.transmit;
    QueryAnswer(st.p, std::string("W3XYZ>APRS:") + k.info, 11, 1);
    EXPECT_EQ(st.p.transmit.NextBeaconTime, before.NextBeaconTime) << k.info;
  }
  // Before the sign change every longitude was taken as west.
  OnAir st;
  st.p.link.QueryLonNegated = kOff;
  QueryAnswer(st.p, "W3XYZ>APRS:?APRS? 39.5 ,-76.5  , 5 ", 11, 1);
  EXPECT_EQ(st.p.transmit.NextBeaconTime, Clock(st.p) + 4);
}

TEST(QueryAnswer, OwnObjectsFollowInTurn) {
  OnAir st;
  st.AddObject(1, "OBJ1", '+');
  st.AddObject(2, "OBJ2", '+');
  st.p.tables.PositsSendTime[1] = static_cast<float>(Clock(st.p) + 500);
  st.p.tables.PositsSendTime[2] = static_cast<float>(Clock(st.p) + 3);
  QueryAnswer(st.p, "W3XYZ>APRS:?APRS? 39.5 ,-76.5  , 5 ", 11, 1);
  // A query can only bring an object forward. Slot 1, due in 500 seconds, moves to 9 ahead, while
  // slot 2, due in 3, keeps its time. Due times are floats, good to about 1/256 second at this
  // hour, hence the casts.
  EXPECT_FLOAT_EQ(st.p.tables.PositsSendTime[1], static_cast<float>(Clock(st.p) + 8 + 1));
  EXPECT_FLOAT_EQ(st.p.tables.PositsSendTime[2], static_cast<float>(Clock(st.p) + 3));
}

TEST(QueryCommand, AsksForTheRadius) {
  struct Case {
    const char* typed;
    bool hf;
    const char* query;
  };
  // An empty answer takes the default radius, 64 miles on VHF and 4096 on HF; a typed one is used
  // as it is.
  for (const Case& k : {Case{"", false, "?APRS? 39.5 ,-76.5  , 64 "},
                        Case{"100", false, "?APRS? 39.5 ,-76.5  , 100 "},
                        Case{"", true, "?APRS? 39.5 ,-76.5  , 4096 "}}) {
    OnAir st;
    st.p.core.HfMode = k.hf ? kOn : kOff;
    st.p.link.QueryLonNegated = kOn;
    st.p.view.CursorLat = 39.5f;
    st.p.view.CursorLon = 76.5f;
    // The command reads its answer from the keyboard while it runs, so the keys must be waiting
    // before the call.
    st.tp.keyboard.PushText(k.typed);
    st.tp.keyboard.Push("\r");
    QueryCommand(st.p);
    EXPECT_EQ(st.p.transmit.QueryText, k.query);
    EXPECT_EQ(st.p.transmit.QueryRepeats, 2);
  }
}

TEST(PingCommand, SentOnlyWhileTransmitting) {
  for (int on : {kOn, kOff}) {
    OnAir st;
    st.p.core.TransmitOn = on;
    // Moves the clock away from the start, so that an older send time cannot pass for the one set
    // by the command.
    st.tp.clock.Advance(30);
    PingCommand(st.p);
    EXPECT_EQ(st.tnc->SentStartingWith("Ping! (test pkt via WIDE1-1,WIDE2-1)").size(),
              on ? 1u : 0u);
    // The notice's time, just before its short pause.
    EXPECT_LE(st.p.transmit.LastSendTime, Clock(st.p) - 0.2) << on;
    // The time is set with transmit off as well, though no packet goes out then.
    EXPECT_GT(st.p.transmit.LastSendTime, Clock(st.p) - 0.5) << on;
  }
}

TEST(EnterBeaconText, NewTextGoesOutWithTheNextPass) {
  OnAir st;
  st.RunPasses(20);
  st.tp.keyboard.PushText("QRV on 146.52");
  st.tp.keyboard.Push("\r");
  EnterBeaconText(st.p);
  const std::string expected =
      "N0CALL    " + st.p.stamps.StationTime + " " + st.p.stamps.OwnStampPrefix + "QRV on 146.52";
  EXPECT_EQ(st.p.tables.LatestList[0].Trimmed(), expected);
  EXPECT_EQ(st.p.tables.BeaconLogCount, 1);
  // The log counts from 1, so the first text entered is in slot 1.
  EXPECT_EQ(st.p.tables.BeaconLog[1].Trimmed(), expected);
  // A new text starts the fast repeats again: 8 now, and 8 * 2 + 2 = 18 once the next pass has
  // sent it.
  EXPECT_EQ(st.p.transmit.BeaconInterval, 8);
  // The text is shown, then the new record is echoed over it.
  EXPECT_EQ(st.Row(st.p.core.ScreenRows - 1).substr(0, 5 + expected.size()), " Bcn:" + expected);
  st.tp.clock.Advance(1);
  TransmitPass(st.p);
  ASSERT_EQ(st.tnc->SentStartingWith(">QRV").size(), 1u);
  EXPECT_EQ(st.tnc->SentStartingWith(">QRV")[0].info, ">QRV on 146.52");
  EXPECT_EQ(st.p.transmit.BeaconInterval, 18);
}

TEST(EnterBeaconText, KeepsAGridSquarePrefixAndIgnoresAnEmptyAnswer) {
  OnAir st;
  // The bracketed square is 8 characters long, as long as a stamp prefix, so the text after it
  // starts at column 26 in either case.
  Put(st.p.tables.LatestList[0], 18, "[FM19ka]Old text");
  SetBeaconText(st.p, "");
  EXPECT_EQ(FieldFrom(st.p.tables.LatestList[0], 18).substr(0, 16), "[FM19ka]Old text");
  st.p.core.GridMode = kOn;
  SetBeaconText(st.p, "New text");
  EXPECT_EQ(RightTrimmed(FieldFrom(st.p.tables.LatestList[0], 18)), "[FM19ka]New text");
  // The new text also becomes the comment of the own position, which starts at column 45.
  EXPECT_EQ(RightTrimmed(FieldFrom(st.p.tables.PositsList[0], 45)), "New text");
  // On the air the square goes in the status report's locator form, with the own symbol.
  EXPECT_EQ(StatusBeaconText(st.p), ">FM19KA/- New text");
}

TEST(DeviceRates, PositionRateSetsTheSchedule) {
  struct Case {
    double asked, period, interval;
  };
  // The period asked for is raised to at least 10, and the interval is half of the result in whole
  // seconds: 5 gives 10 and then 5, 601 gives 300.
  for (const Case& k : {Case{5, 10, 5}, Case{601, 601, 300}}) {
    OnAir st;
    SetDeviceTxPeriod(st.p, k.asked);
    EXPECT_EQ(st.p.core.DeviceTxPeriod, k.period);
    EXPECT_EQ(st.p.transmit.PositionInterval, k.interval);
    EXPECT_EQ(st.p.transmit.NextDeviceTxTime, Clock(st.p));
  }
}

// A query heard on the air reaches the answer through the receive path, and the next pass
// after the answer's delay sends the station's own packets.
TEST(QueryAnswer, HeardQueryIsAnsweredThroughTheReceivePath) {
  OnAir st;
  st.p.view.CosLat = std::cos(39.5f / 57.296f);
  st.p.link.QueryLonNegated = kOn;
  // Far enough ahead that the due time can come near only through the answer.
  st.p.transmit.NextBeaconTime = st.p.transmit.NextDeviceTxTime = Clock(st.p) + 5000;
  st.tnc->Hear("W3XYZ>APRS,WIDE2-2:?APRS? 39.5 ,-76.5  , 5 ");
  const double heard = Clock(st.p);
  while (Waiting(st.p, kTncChannel) > 0) RcvPkt(st.p);
  // Reading the packet takes some time on the clock, so the 4 seconds are checked with a margin.
  EXPECT_NEAR(st.p.transmit.NextBeaconTime, heard + 4, 1.5);
  EXPECT_EQ(st.p.transmit.NextDeviceTxTime, st.p.transmit.NextBeaconTime);
}

}  // namespace
}  // namespace vantro::test
