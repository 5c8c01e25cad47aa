// A heard line read into its report: what it is, and that reading it changes nothing.
#include <gtest/gtest.h>

#include "station_fixture.h"
#include "stations/decode.h"

namespace vantro {
namespace {

using testing::TestStation;

// A row says how ReadHeardLine classifies one line on a station that has heard nothing yet, so no
// text counts as a repeat and new beacons are marked for logging.
struct ReadCase {
  const char* name;
  const char* line;
  HeardKind kind;
  // The code as reading leaves it. Messages and relayed NMEA still show "To?" from the header
  // check here; "Msg:" and "RMC:" appear once the line is actually heard.
  const char* status;
  const char* call;       // the report's call, right-trimmed (an object's name)
  const char* record;     // the position record, right-trimmed; "" for none
  const char* addressee;  // a message's
  // What follows the '{' in a message, so "Hello there{12" gives "12"; empty for the other kinds.
  const char* message_id;
  bool log_beacon;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

// Calls the reading step alone, without Hear, and compares the returned report field by field.
TEST_P(ReadTest, SaysWhatTheLineIs) {
  const ReadCase& c = GetParam();
  TestStation s;
  const HeardReport r = ReadHeardLine(s.p, c.line);
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(RightTrimmed(r.call), c.call);
  // The record is looked at when the report has a position; otherwise an empty string stands in
  // for it, so rows without a position expect "".
  EXPECT_EQ(r.position ? std::string(r.record.Trimmed()) : std::string(), c.record);
  EXPECT_EQ(r.addressee, c.addressee);
  EXPECT_EQ(r.message_id, c.message_id);
  EXPECT_EQ(r.log_beacon, c.log_beacon);
}

// Compressed and Mic-E positions come out in the same record layout as plain text ones, which lets
// later code treat them alike. An object is reported under its own name, EVENT, with the last
// letters of its sender K1ABC added at the end as <ABC>. Lines that are not decoded still carry
// the source call, as the own packet and the one without a colon show.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadTest,
    ::testing::Values(
        ReadCase{"position", "K1ABC>APRS,WIDE2-1:!4237.14N/07120.83W-Home", HeardKind::kReport,
                 "New:", "K1ABC", "K1ABC     201200 !******/4237.14N/07120.83W-Home", "", "", true},
        ReadCase{"compressed", "K1ABC>APRS:!/5L!!<*e7>7P[", HeardKind::kReport, "New:", "K1ABC",
                 "K1ABC     201200 !******/4930.00N/07245.00W>088/036", "", "", true},
        ReadCase{"mic_e", "W1XYZ-9>TR3W1T,WIDE1-1:`c0ooXt>/]Commuting=", HeardKind::kReport,
                 "New:", "W1XYZ-9",
                 "W1XYZ-9   201200 !******/4237.14N/07120.83W>088/036]Commuting=", "", "", true},
        ReadCase{"message_with_number", "K1ABC>APRS::N0CALL   :Hello there{12", HeardKind::kMessage,
                 "To?", "K1ABC", "", "N0CALL", "12", false},
        ReadCase{"object", "K1ABC>APRS:;EVENT    *201200z4237.00N/07120.00W-Field day",
                 HeardKind::kReport, "New:", "EVENT",
                 "EVENT     201200 *201200z4237.00N/07120.00W-Field day                      <ABC>",
                 "", "", true},
        ReadCase{"kill_of_unknown_object", "K9OBJ>APRS:EVENT    _201200z4237.00N/07120.00W-",
                 HeardKind::kUnknownKill, "Kld:", "EVENT", "", "", "", false},
        ReadCase{"status", "K1GHI>APRS:>Net tonight", HeardKind::kReport, "New:", "K1GHI", "", "",
                 "", true},
        ReadCase{"relayed_nmea", "K1ABC>GPS:$GPRMC,120000,A,4237.14,N,07120.83,W,0,0,201226,,*01",
                 HeardKind::kNmea, "To?", "K1ABC", "", "", "", false},
        ReadCase{"query", "K1DEF>APRS:?APRS?", HeardKind::kQuery, "To?", "K1DEF", "", "", "",
                 false},
        ReadCase{"own_packet", "N0CALL>APRS:>echo", HeardKind::kNotDecoded, "My:", "N0CALL", "", "",
                 "", false},
        ReadCase{"no_colon", "K1JKL>APRS,WIDE2-1 lost it", HeardKind::kNotDecoded, "Hdr?", "K1JKL",
                 "", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadHeardLine, WeatherStationReportCarriesItsReadings) {
  TestStation s;
  const HeardReport r =
      ReadHeardLine(s.p, "K1YZA>APRS:!4238.00N/07119.00W_090/005g010t045r000p000P000h50b10132");
  // Asserted because the lines below dereference it.
  ASSERT_TRUE(r.weather);
  EXPECT_EQ(r.weather->WindDirection, 90);
  EXPECT_EQ(r.weather->Temperature, 45);
  // The digits after 'b' are kept as sent, in tenths of a hectopascal: 10132 stands for 1013.2.
  EXPECT_EQ(r.weather->Pressure, 10132);
  // The weather symbol stays in the position record, so the station is both a position and a set
  // of readings.
  EXPECT_EQ(r.record.at(kColSymbol), '_');
}

// Reading is a question: asked twice it answers the same, and nothing is stored, drawn,
// sounded or sent.  Only hearing the line (the acting step) does those.
TEST(ReadHeardLine, ReadingTwiceGivesTheSameReportAndNoEffect) {
  TestStation s;
  s.p.core.CwEnabled = kOn;
  // A mix chosen by kind: a position, a message to this station, a grid square, a query and a DGPS
  // line. Several of them would draw, sound or transmit if they were heard.
  const std::vector<std::string> lines = {"K1ABC>APRS:!4237.14N/07120.83W-Home",
                                          "K1ABC>APRS::N0CALL   :Hello{7", "K1PQR>APRS:[FN42]Grid",
                                          "K1DEF>APRS:?APRS?", "K1ABC>DGPS:1234567890123456789."};
  // Taken before the first reading, so the comparison after the loop shows whether the bottom row
  // or row 1 was touched.
  const std::string screen = s.tp.screen.TextRow(s.p.core.ScreenRows) + s.tp.screen.TextRow(1);
  for (const std::string& line : lines) {
    const HeardReport first = ReadHeardLine(s.p, line);
    const HeardReport second = ReadHeardLine(s.p, line);
    EXPECT_EQ(first.kind, second.kind) << line;
    EXPECT_EQ(first.status, second.status) << line;
    EXPECT_EQ(first.record, second.record) << line;
    EXPECT_EQ(first.line, second.line) << line;
    EXPECT_EQ(first.log_beacon, second.log_beacon) << line;
  }
  // The station started empty, so a count above zero would mean that a reading had stored
  // something.
  EXPECT_EQ(s.p.tables.PositsCount, 0);
  EXPECT_EQ(s.p.tables.LatestCount, 0);
  EXPECT_EQ(s.p.tables.BeaconLogCount, 0);
  EXPECT_TRUE(s.tp.speaker.tones.empty());
  EXPECT_EQ(s.tnc->written, "");
  EXPECT_EQ(s.tp.screen.TextRow(s.p.core.ScreenRows) + s.tp.screen.TextRow(1), screen);

  // Heard, the message is acked and the position stored.
  s.Hear("K1ABC>APRS::N0CALL   :Hello{7");
  // Proves that the checks above can fail: the same message, once heard, does write to the TNC and
  // sound a tone. The number after '{' comes back in the ack, so "{7" is answered with "ack7".
  EXPECT_NE(s.tnc->written.find("ack7"), std::string::npos);
  EXPECT_FALSE(s.tp.speaker.tones.empty());
}

// A repeat is recognised against the stored text: the second reading after the first was heard
// is the same text, logged no more.
TEST(ReadHeardLine, ARepeatAfterHearingIsTheSameText) {
  TestStation s;
  const std::string line = "K1GHI>APRS:>Net tonight";
  EXPECT_FALSE(ReadHeardLine(s.p, line).same_text);
  // A second reading before the line is heard must still call it new; had the first one stored the
  // text, this would be false.
  EXPECT_TRUE(ReadHeardLine(s.p, line).log_beacon);
  s.Hear(line);
  // Hear has now stored the text, so the same line reads as a repeat: the code turns from "New:"
  // to "BCN:" and the log mark is gone.
  const HeardReport again = ReadHeardLine(s.p, line);
  EXPECT_TRUE(again.same_text);
  EXPECT_FALSE(again.log_beacon);
  EXPECT_EQ(again.status, "BCN:");
}

}  // namespace
}  // namespace vantro
