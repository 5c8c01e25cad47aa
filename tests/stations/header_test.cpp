// The header check and the "APRS DE" rewrite.
#include <gtest/gtest.h>

#include "station_fixture.h"
#include "stations/decode.h"

namespace vantro {
namespace {

using testing::TestStation;

// A row sets the three mode switches, reads one line and states the verdict. Acceptance and code
// are separate fields because "To?" goes with accepted lines as well as with those refused for
// their destination.
struct HeaderCase {
  const char* name;
  const char* line;
  int other_pkts, ignore_mode, slave_mode;
  bool accepted;
  const char* status;  // StatusCode after the check
  // Blank-padded to ten columns; an empty string here means the call is not checked.
  const char* call;    // station call field (when the source was usable)
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

class HeaderCheckTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheckTest, AcceptsOrRefusesWithItsCode) {
  const HeaderCase& c = GetParam();
  TestStation s;
  // The modes must be in place before ReadHeader, since they decide which destinations pass and
  // whether the station's own call is refused.
  s.p.core.OtherPkts = c.other_pkts;
  s.p.core.IgnoreMode = c.ignore_mode;
  s.p.core.SlaveMode = c.slave_mode;
  Header h = ReadHeader(s.p, c.line);
  EXPECT_EQ(h.accepted, c.accepted);
  EXPECT_EQ(h.status, c.status);
  if (c.call[0] != '\0') {
    EXPECT_EQ(h.call, c.call);
  }
}

// Rows come in pairs around a limit. A source of 3 to 9 characters passes, while 2 and 10 give
// "No>:". The colon may not be as early as column 6 and needs three characters after it: "ab" is
// refused, "abc" passes. IgnoreMode refuses plain APRS but lets SPCL and acks through, and
// OtherPkts overrides it. The two DGPS rows are both 20 characters long and differ in the point.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeaderCheckTest,
    ::testing::Values(
        HeaderCase{"plain", "K1ABC-9>APRS,WIDE2-1:>hello", 0, 0, 0, true, "To?", "K1ABC-9   "},
        HeaderCase{"source_star_dropped", "K1ABC-9*>APRS:>hello", 0, 0, 0, true, "To?",
                   "K1ABC-9   "},
        HeaderCase{"source_of_2", "AB>APRS:hello world", 0, 0, 0, false, "No>:", ""},
        HeaderCase{"source_of_3", "K1A>APRS:>hello", 0, 0, 0, true, "To?", "K1A       "},
        HeaderCase{"source_of_9", "K1ABCD-15>APRS:>hello", 0, 0, 0, true, "To?", "K1ABCD-15 "},
        HeaderCase{"source_of_10", "K1ABCDE-15>APRS:>hello", 0, 0, 0, false, "No>:", ""},
        HeaderCase{"no_gt", "just some text: here", 0, 0, 0, false, "No>:", ""},
        HeaderCase{"own_call", "N0CALL>APRS:>echo", 0, 0, 0, false, "My:", ""},
        HeaderCase{"own_call_slave", "N0CALL>APRS:>echo", 0, 0, kOn, true, "To?", "N0CALL    "},
        HeaderCase{"colon_at_6", "ABC>D:hello world", 0, 0, 0, false, "Hdr?", ""},
        HeaderCase{"no_colon", "K1ABC>APRS>hello world", 0, 0, 0, false, "Hdr?", ""},
        HeaderCase{"colon_in_last_2", "K1ABC>APRS:ab", 0, 0, 0, false, "Hdr?", ""},
        HeaderCase{"colon_3_from_end", "K1ABC>APRS:abc", 0, 0, 0, true, "To?", "K1ABC     "},
        HeaderCase{"other_destination", "K1ABC>XYZ123:>hello", 0, 0, 0, false, "To?", ""},
        HeaderCase{"other_destination_othr", "K1ABC>XYZ123:>hello", kOn, 0, 0, true, "To?", ""},
        HeaderCase{"each_listed_prefix", "K1ABC>DRILL:>hello", 0, 0, 0, true, "To?", ""},
        HeaderCase{"ignore_refuses_aprs", "K1ABC>APRS:>hello", 0, kOn, 0, false, "To?", ""},
        HeaderCase{"ignore_takes_spcl", "K1ABC>SPCL:>hello", 0, kOn, 0, true, "To?", ""},
        HeaderCase{"ignore_takes_acks", "K1ABC>APRS:N0CALL   :ack4", 0, kOn, 0, true, "To?", ""},
        HeaderCase{"ignore_then_othr", "K1ABC>APRS:>hello", kOn, kOn, 0, true, "To?", ""},
        // Mic-E: the destination is the latitude; taken under Bcns, refused by Ignore.
        HeaderCase{"mic_e_under_bcns", "W1XYZ-9>TR3W1T,WIDE1-1:`c0ooXt>/]Commuting=", 0, 0, 0, true,
                   "To?", "W1XYZ-9   "},
        HeaderCase{"mic_e_old_form_with_ssid", "K1ABC-7>TR3W1T-2:'c0ooXt>/test", 0, 0, 0, true,
                   "To?", ""},
        HeaderCase{"mic_e_under_ignore", "W1XYZ-9>TR3W1T:`c0ooXt>/]x=", 0, kOn, 0, false, "To?",
                   ""},
        HeaderCase{"mic_e_digit_after_hidden_one", "K1ABC>XYZ123:`c0ooXt>/", 0, 0, 0, false, "To?",
                   ""},
        HeaderCase{"mic_e_destination_with_o", "K1ABC>TR3O1T:`c0ooXt>/", 0, 0, 0, false, "To?", ""},
        HeaderCase{"mic_e_destination_too_long", "K1ABC>TR3W1TX:`c0ooXt>/", 0, 0, 0, false, "To?",
                   ""},
        HeaderCase{"dgps_with_point", "K1ABC>DGPS:1234567890123456789.", 0, 0, 0, true, "To?", ""},
        HeaderCase{"dgps_without_point", "K1ABC>DGPS:12345678901234567890", 0, 0, 0, false, "To?",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The echo is refused as "My:", yet the time of hearing it is kept: 12:01:30 is 43290 seconds
// since midnight.
TEST(HeaderCheck, OwnPacketHeardBackNotesTheTime) {
  TestStation s;
  s.Advance(90);
  s.Hear("N0CALL>APRS,WIDE2-1:>echo");
  EXPECT_DOUBLE_EQ(s.p.decode.OwnEchoTime, 12 * 3600 + 90);
}

TEST(HeaderCheck, DgpsCorrectionsGoToTheGpsWhenAsked) {
  TestStation s;
  auto device = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
  // The raw pointer is taken before the move, which leaves device empty. The channel then belongs
  // to the station's ports, and the pointer is good for as long as they hold it.
  platform::LoopbackChannel* gps = device.get();
  s.p.ports.device = std::move(device);
  s.Hear("K1ABC>DGPS:no mode, no relay.");
  // With DgpsMode at its default the data is not passed on, but the notice on the screen appears
  // all the same.
  EXPECT_EQ(gps->written, "");
  EXPECT_EQ(s.tp.screen.TextRow(1).substr(59, 20), " DGPS ACTIVE ON FREQ");

  s.p.core.DgpsMode = -1;
  s.Hear("K1ABC>DGPS:correction data.");
  // What follows the header's colon goes out, ended by a carriage return. The earlier line is not
  // sent late when the mode comes on.
  EXPECT_EQ(gps->written, "correction data.\r");
}

// Pairs a line in the "APRS DE" form with the "CALL>APRS:" form that the rest of the receive path
// reads.
struct AprsDeCase {
  const char* name;
  const char* line;
  const char* rewritten;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const AprsDeCase& c, std::ostream* os) { *os << c.name; }
};

class AprsDeTest : public ::testing::TestWithParam<AprsDeCase> {};

TEST_P(AprsDeTest, RewritesIntoHeaderForm) {
  // A copy is needed because DecodeAprsDeLine rewrites its argument in place; it returns the new
  // length, which must match the string's own size.
  std::string line = GetParam().line;
  const int length = DecodeAprsDeLine(line);
  EXPECT_EQ(line, GetParam().rewritten);
  EXPECT_EQ(length, static_cast<int>(line.size()));
}

// The call takes six blank-padded columns and the digit after it becomes the SSID: "K1AB  5" gives
// "K1AB-5". The hemispheres arrive as punctuation: ' is N, a comma S, ( is W and ) is E, so
// "2610.50,02802.25)" becomes "2610.50S/02802.25E". A stamp with non-digits is dropped and the
// report becomes an untimed '!' one. When no position can be read, the text is kept whole behind
// the new stamp, its own time included. The truncated row shows that a line ending early still
// gives a result.
INSTANTIATE_TEST_SUITE_P(
    Lines, AprsDeTest,
    ::testing::Values(AprsDeCase{"timed_north_west",
                                 "APRS DE WB4APR9/201155/3859.11'07629.00(>Mobile on HF",
                                 "WB4APR-9>APRS:@201155z3859.11N/07629.00W>Mobile on HF"},
                      AprsDeCase{"south_east", "APRS DE ZS6XYZ0/201155/2610.50,02802.25)-Home",
                                 "ZS6XYZ-0>APRS:@201155z2610.50S/02802.25E-Home"},
                      AprsDeCase{"short_call", "APRS DE K1AB  5/201155/4237.14'07120.83(#",
                                 "K1AB-5>APRS:@201155z4237.14N/07120.83W#"},
                      AprsDeCase{"time_not_digits", "APRS DE WB4APR9/2011xx/3859.11'07629.00(>",
                                 "WB4APR-9>APRS:!3859.11N/07629.00W>"},
                      AprsDeCase{"untimed", "APRS DE WB4APR9!3859.11'07629.00(>Portable",
                                 "WB4APR-9>APRS:!3859.11N/07629.00W>Portable"},
                      AprsDeCase{"status_text", "APRS DE WB4APR9/201155 On the air tonight",
                                 "WB4APR-9>APRS:@201155z201155 On the air tonight"},
                      AprsDeCase{"bad_hemisphere", "APRS DE WB4APR9/201155/3859.11N07629.00W>",
                                 "WB4APR-9>APRS:@201155z201155/3859.11N07629.00W>"},
                      AprsDeCase{"truncated", "APRS DE", "->APRS:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantro
