// Position decoding, the per-station bookkeeping and the latest-beacon update, seen through
// the receive path as a heard line.
#include <gtest/gtest.h>

#include "station_fixture.h"
#include "stations/decode.h"

namespace vantro {
namespace {

using testing::TestStation;

// A row gives one received line and the traces it must leave: the sender's position record, its
// latest-text record, the four-character status code and whether the text was logged. The test
// runs a row against a fresh TestStation, so counts start at zero and no row depends on another.
struct ReportCase {
  const char* name;
  const char* line;
  const char* posit;   // the station's PositsList record, right-trimmed; "" for none
  const char* latest;  // its LatestList record, right-trimmed; "" for none
  // Compared with the status cell at the left of the bottom screen row, so it is what the operator
  // sees after the line was handled.
  const char* status;
  bool logged;  // the latest record went into the beacon log
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ReportTest : public ::testing::TestWithParam<ReportCase> {};

// Works from the outside: the line goes in through Hear, and the tables, the bottom row and the
// beacon log are then read back. The tables are looked up by the sender's call, so in the object
// kill row the lookup is for K9OBJ and not for EVENT.
TEST_P(ReportTest, DecodesIntoTheTables) {
  const ReportCase& c = GetParam();
  TestStation s;
  s.Hear(c.line);
  // InStr counts from 1: in "K1ABC>APRS" the '>' is at 6, so Left takes the 5 characters of the
  // call.
  const std::string call(Left(c.line, InStr(1, c.line, ">") - 1));
  EXPECT_EQ(s.Posit(call), c.posit);
  EXPECT_EQ(s.Latest(call), c.latest);
  std::string status(c.status);
  // The screen cell is four characters wide, so the expected code is blank-padded to the same
  // width before the comparison.
  status.resize(4, ' ');
  EXPECT_EQ(s.BottomRow().substr(1, 4), status);
  EXPECT_EQ(s.p.tables.BeaconLogCount, c.logged ? 1 : 0);
  if (c.logged) {
    // The log is filled from index 1, and its entry is the same text as the latest record, stamp
    // included.
    EXPECT_EQ(s.p.tables.BeaconLog[1].Trimmed(), c.latest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReportTest,
    ::testing::Values(
        ReportCase{"untimed_fixed", "K1ABC>APRS,WIDE2-1:!4237.14N/07120.83W-Home QTH in Acton",
                   "K1ABC     201200 !******/4237.14N/07120.83W-Home QTH in Acton",
                   "K1ABC     201200 Home QTH in Acton", "New:", true},
        ReportCase{"free_text_before_position",
                   "K1DEF>BEACON:Club station!4237.50N/07121.00W#PHG5360 Hilltop digi",
                   "K1DEF     201200 !******/4237.50N/07121.00W#PHG5360 Hilltop digi",
                   "K1DEF     201200 PHG5360 Hilltop digi", "New:", true},
        ReportCase{"timed_with_course_speed",
                   "W1XYZ-9>APRS:@201155z4236.50N/07115.20W>088/036/A=000120 Commuting",
                   "W1XYZ-9   201200 @201155z4236.50N/07115.20W>088/036/A=000120 Commuting",
                   "W1XYZ-9   201200 @201155/A=000120 Commuting", "New:", true},
        ReportCase{"untimed_with_course_speed",
                   "W1XYZ-7>APRS:!4236.50N/07115.20W>270/045/Heading west",
                   "W1XYZ-7   201200 !******/4236.50N/07115.20W>270/045/Heading west",
                   "W1XYZ-7   201200 Heading west", "New:", true},
        ReportCase{"old_zulu_type", "K1JKL>APRS:z201155/4237.14N/07120.83W-Old style",
                   "K1JKL     201200 z201155/4237.14N/07120.83W-Old style",
                   "K1JKL     201200 z201155/Old style", "New:", true},
        ReportCase{"lower_case_hemisphere", "K1ABC>APRS:!4237.14N/07120.83w-x",
                   "K1ABC     201200 !******/4237.14N/07120.83w-x", "K1ABC     201200 x",
                   "New:", true},
        ReportCase{"no_comment", "K1ABC>APRS:!4237.14N/07120.83W-",
                   "K1ABC     201200 !******/4237.14N/07120.83W-", "K1ABC     201200",
                   "New:", true},
        ReportCase{"bad_zone_is_beacon_text", "W1XYZ-9>APRS:@201155x4236.50N/07115.20W>088/036", "",
                   "W1XYZ-9   201200 @201155x4236.50N/07115.20W>088/036", "New:", true},
        ReportCase{"bad_symbol_table", "K1ABC>APRS:!4237.14N*07120.83W-Home", "",
                   "K1ABC     201200 !4237.14N*07120.83W-Home", "New:", true},
        ReportCase{"type_not_a_position", "K1MNO>APRS:x201155z4237.14N/07120.83W-Text", "",
                   "K1MNO     201200 x201155z4237.14N/07120.83W-Text", "New:", true},
        ReportCase{"status_beacon", "K1GHI>APRS:>Net tonight 8pm on 146.52", "",
                   "K1GHI     201200 >Net tonight 8pm on 146.52", "New:", true},
        ReportCase{"grid_square", "K1PQR>APRS:[FN42]Grid station",
                   "K1PQR     201200 [FN42]Gr4208.  N/07128.  WqGrid station",
                   "K1PQR     201200 Grid station", "New:", true},
        ReportCase{"grid_square_six_characters", "K1PQR>APRS:[FN42ab]Grid station",
                   "K1PQR     201200 [FN42ab]4203.4 N/07156.2 W?Grid station",
                   "K1PQR     201200 Grid station", "New:", true},
        ReportCase{"grid_square_not_a_locator", "K1PQR>APRS:[FNXX]Grid station", "",
                   "K1PQR     201200 [FNXX]Grid station", "New:", true},
        ReportCase{"message_goes_to_messages", "K1ABC>APRS::W1XYZ    :Hello there{1", "",
                   "K1ABC     201200 NEW", "Msg:", false},
        ReportCase{"relayed_nmea", "K1ABC>GPS:$GPRMC,120000,A,4237.14,N,07120.83,W,0,0,201226,,*01",
                   "K1ABC     201200 @201200z4237.14N/07120.83W/000/000/raw*/RMC Fix",
                   "K1ABC     201200 NEW", "RMC:", false},
        ReportCase{"kill_of_unknown_object_from_unknown_sender",
                   "K9OBJ>APRS:EVENT    _201200z4237.00N/07120.00W-", "", "", "Kld:", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sameness is judged on the text and not on the path: the repeat arrives through K1RPT and still
// counts as the same beacon.
TEST(LatestBeacon, RepeatedStatusRefreshesTimeAndLogsNothing) {
  TestStation s;
  s.Hear("K1GHI>APRS:>Net tonight 8pm");
  s.Advance(60);
  // Has to be asked before the next Hear, while the stored record is still the one from the first
  // hearing.
  EXPECT_TRUE(ReadHeardLine(s.p, "K1GHI>APRS,K1RPT*:>Net tonight 8pm").same_text);
  s.Hear("K1GHI>APRS,K1RPT*:>Net tonight 8pm");
  EXPECT_EQ(s.p.decode.StatusCode, "BCN:");
  // The stamp moved on by the 60 seconds advanced, from 201200 to 201201, while the log and the
  // tone count stay at one.
  EXPECT_EQ(s.Latest("K1GHI"), "K1GHI     201201 >Net tonight 8pm");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  EXPECT_EQ(s.tp.speaker.tones.size(), 1u);

  s.Hear("K1GHI>APRS:>Net moved to 9pm");
  EXPECT_EQ(s.p.decode.StatusCode, "New:");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 2);
}

// Both texts lose something when stored: the first its trailing blanks once trimmed, the second
// its tail. Comparing the raw line with the stored record would make every repeat look new and log
// it again.
TEST(LatestBeacon, RepeatEndingInBlanksOrRunningPastTheRecordIsTheSameText) {
  TestStation s;
  s.Hear("K1GHI>APRS:>Net tonight 8pm  ");
  s.Hear("K1GHI>APRS:>Net tonight 8pm  ");
  // This is 111 characters. Call, stamp and blank take 17 columns, so the full record would need
  // 128 and is cut to 120, which keeps 103 characters of the text.
  const std::string long_text = ">" + std::string(110, 'x');
  s.Hear("K1LNG>APRS:" + long_text);
  s.Hear("K1LNG>APRS:" + long_text);
  // One entry per station; the two repeats added none.
  EXPECT_EQ(s.p.tables.BeaconLogCount, 2);
  EXPECT_EQ(s.Latest("K1LNG").size(), 120u);
}

// The position table and the latest table part ways here. A moved position with an unchanged
// comment refreshes the latest stamp; a changed comment goes into the position record and leaves
// the latest record alone, stamp and text both.
TEST(LatestBeacon, PositionOnlyStationKeepsItsFirstText) {
  TestStation s;
  s.Hear("K1ABC>APRS:!4237.14N/07120.83W-Home QTH");
  s.Advance(600);
  s.Hear("K1ABC>APRS:!4237.15N/07120.83W-Home QTH");
  EXPECT_EQ(s.p.decode.StatusCode, "Pos:");
  EXPECT_EQ(s.Latest("K1ABC"), "K1ABC     201210 Home QTH");

  s.Advance(600);
  s.Hear("K1ABC>APRS:!4237.15N/07120.83W-Portable today");
  // Still 201210, the stamp of the second hearing, although the third came at 201220.
  EXPECT_EQ(s.Latest("K1ABC"), "K1ABC     201210 Home QTH");
  EXPECT_EQ(s.Posit("K1ABC"), "K1ABC     201220 !******/4237.15N/07120.83W-Portable today");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
}

// A packet to an unlisted destination that OtherPkts lets in is stored as "BCN:" even when its
// text is new, so it neither logs nor sounds.
TEST(LatestBeacon, OtherDestinationsAreNotLoggedAndBeepsCanBeOff) {
  TestStation s;
  s.p.core.OtherPkts = kOn;
  s.Hear("K1ABC>XYZ:>status text");
  EXPECT_EQ(s.p.decode.StatusCode, "BCN:");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 0);

  s.p.core.OtherPkts = kOff;
  s.p.core.BeepsOff = -1;
  s.Hear("K1ABC>APRS:>another text");
  EXPECT_EQ(s.p.decode.StatusCode, "New:");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  // Covers both lines: the first made no tone although beeps were still on, the second because
  // BeepsOff was set.
  EXPECT_TRUE(s.tp.speaker.tones.empty());
}

TEST(LatestBeacon, NewTextSoundsTheShortTone) {
  TestStation s;
  s.Hear("K1GHI>APRS:>Net tonight 8pm");
  // Asserted and not just expected, because the next line indexes the list.
  ASSERT_EQ(s.tp.speaker.tones.size(), 1u);
  EXPECT_EQ(s.tp.speaker.tones[0], std::make_pair(1200.0, 3.0));
}

// An ID beacon is stored when the station is unknown. Once it has a record, a later ID text
// changes nothing, even when it differs, and gives the code "ID: ", whose trailing blank is part
// of the four characters.
TEST(LatestBeacon, IdBeaconOfAKnownStationIsIgnored) {
  TestStation s;
  s.Hear("K1STU>ID:K1STU/R WIDE/D K1STU-1/B");
  EXPECT_EQ(s.p.decode.StatusCode, "New:");
  s.Hear("K1STU>ID:K1STU/R WIDE/D K1STU-1/B changed");
  EXPECT_EQ(s.p.decode.StatusCode, "ID: ");
  EXPECT_EQ(s.Latest("K1STU"), "K1STU     201200 K1STU/R WIDE/D K1STU-1/B");
}

// Column one of the digi record is the direct mark, blank or '*'; the rest is the last header
// heard, up to and including its colon.
TEST(Bookkeeping, DigipeaterHeaderAndDirectMark) {
  TestStation s;
  s.Hear("K1ABC>APRS,K1RPT-1*,WIDE2-1:>via a digi");
  FindLatest(s.p, "K1ABC");
  // FindLatest leaves the station's slot in LatestIndex. The reference stays bound to that slot,
  // so the later checks see what the following Hear calls write there.
  const PositRecord& digi = s.p.tables.DigiList[s.p.tables.LatestIndex];
  EXPECT_EQ(digi.Trimmed(), " K1ABC>APRS,K1RPT-1*,WIDE2-1:");

  s.Hear("K1ABC>APRS,WIDE2-2:>direct");
  // No call in the path carries a star, so no digipeater had relayed the packet: it was heard
  // directly.
  EXPECT_EQ(digi.Trimmed(), "*K1ABC>APRS,WIDE2-2:");
  s.Hear("K1ABC>APRS,K1RPT-1*:>via the digi again");
  EXPECT_EQ(digi.Trimmed(), "*K1ABC>APRS,K1RPT-1*:") << "heard directly once stays marked";
}

// Repeats of an unchanged text still count as hearings, and the count goes to the column
// HeardColumn selects. Of 150 lines the last 51 must leave it at 99.
TEST(Bookkeeping, HeardCountStopsAt99) {
  TestStation s;
  s.p.tables.HeardColumn = 3;
  for (int i = 0; i < 150; ++i) s.Hear("K1ABC>APRS:>beacon");
  FindLatest(s.p, "K1ABC");
  EXPECT_EQ(s.p.tables.HeardCounts[3][s.p.tables.LatestIndex], 99);
}

TEST(Bookkeeping, SatfacStationsAreNoted) {
  TestStation s;
  s.Advance(30);
  s.Hear("SATFAC-1>APRS:>hello");
  // Seconds since midnight: the noon start plus the 30 advanced is 43230.
  EXPECT_DOUBLE_EQ(s.p.rx.SatfacHeardTime, 12 * 3600 + 30);
}

// The counterpart of the kill row in the table above: there an unknown sender leaves no records,
// here a sender already listed has its heard count raised to 2 although the object EVENT is
// unknown.
TEST(Bookkeeping, KillFromAKnownSenderStillUpdatesTheSender) {
  TestStation s;
  s.Hear("K9OBJ>APRS:>object keeper");
  s.Hear("K9OBJ>APRS:EVENT    _201200z4237.00N/07120.00W-");
  EXPECT_EQ(s.p.decode.StatusCode, "Kld:");
  FindLatest(s.p, "K9OBJ");
  EXPECT_EQ(s.p.tables.HeardCounts[0][s.p.tables.LatestIndex], 2);
}

}  // namespace
}  // namespace vantro
