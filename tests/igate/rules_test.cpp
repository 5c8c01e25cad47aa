// What the gateway sends to APRS-IS for a packet heard on the radio, and what it lets through
// to the radio from APRS-IS.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "igate/rules.h"
#include "platform/link/aprs_is.h"

namespace vantro::igate {
namespace {

// A line that does not parse fails the test, but the Heard is still returned: a function with a
// result cannot use ASSERT_TRUE. The failure then names the line.
Heard Packet(const std::string& line) {
  Heard h;
  EXPECT_TRUE(platform::link::ParseServerPacket(line, &h)) << line;
  return h;
}

struct GateCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  std::string name;
  std::string heard;     // the packet as the radio heard it
  std::string expected;  // the line for APRS-IS, or empty when it is not gated
};

class RadioToInternetTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(RadioToInternetTest, GatesAsAnIgateDoes) {
  const GateCase& c = GetParam();
  // The last argument says whether the gate also transmits: false puts qAO in front of the gate's
  // call, true puts qAR.
  const std::optional<std::string> line = RadioToInternet(Packet(c.heard), "VE2TST-5", false);
  if (c.expected.empty()) {
    // The message is evaluated only when the check fails, that is when there is a line, so an
    // empty optional is not dereferenced.
    EXPECT_FALSE(line) << *line;
  } else {
    // ASSERT leaves the test here, before the next line would dereference an empty optional.
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioToInternetTest,
    ::testing::Values(
        GateCase{"Direct", "K1ABC>APRS:!4903.50N/07201.75W-Hi",
                 "K1ABC>APRS,qAO,VE2TST-5:!4903.50N/07201.75W-Hi"},
        GateCase{"PathAsHeardWithUnusedHops", "K1ABC-7>APRS,N0DIG*,WIDE2-1:>On the air",
                 "K1ABC-7>APRS,N0DIG*,WIDE2-1,qAO,VE2TST-5:>On the air"},
        GateCase{"InfoCutAtCarriageReturn", "K1ABC>APRS:>first\rsecond",
                 "K1ABC>APRS,qAO,VE2TST-5:>first"},
        GateCase{"InfoCutAtLineFeed", "K1ABC>APRS:>first\nsecond",
                 "K1ABC>APRS,qAO,VE2TST-5:>first"},
        GateCase{"NoGate", "K1ABC>APRS,NOGATE:>x", ""},
        GateCase{"RfOnly", "K1ABC>APRS,WIDE1-1,RFONLY:>x", ""},
        GateCase{"TcpIpUsed", "K1ABC>APRS,TCPIP*:>x", ""},
        GateCase{"TcpXx", "K1ABC>APRS,TCPXX*:>x", ""}, GateCase{"Query", "K1ABC>APRS:?APRS?", ""},
        GateCase{"IgateQuery", "K1ABC>APRS:?IGATE?", ""},
        GateCase{"EmptyInfo", "K1ABC>APRS,WIDE1-1:", ""},
        GateCase{"ThirdPartyFromTheInternet",
                 "W1IG>APRS,WIDE1-1:}K9XYZ>APRS,TCPIP,W1IG*:>from the net", ""},
        GateCase{"ThirdPartyInnerNoGate", "W1IG>APRS:}K9XYZ>APRS,NOGATE:>x", ""},
        GateCase{"ThirdPartyOuterRfOnly", "W1IG>APRS,RFONLY:}K9XYZ>APRS:>x", ""},
        GateCase{"ThirdPartyUnwrapped", "W1IG>APRS,WIDE1-1:}K9XYZ>APRS,WIDE2-1:>relayed",
                 "K9XYZ>APRS,WIDE2-1,qAO,VE2TST-5:>relayed"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

TEST(RadioToInternet, TransmitGatingSaysQar) {
  // The path as heard stays in front, with the star on N0DIG that marks the used hop.
  EXPECT_EQ(RadioToInternet(Packet("K1ABC>APRS,N0DIG*:>x"), "VE2TST-5", true),
            "K1ABC>APRS,N0DIG*,qAR,VE2TST-5:>x");
}

TEST(ThirdParty, CarriesTheInternetPacketWithTcpipAndTheGate) {
  // The internet path TCPIP*,qAC,T2TEST is replaced, not extended: TCPIP and the gate's call take
  // its place, and the star moves to the gate. The double colon is the end of the header followed
  // by the message's own first character.
  EXPECT_EQ(ThirdPartyText(Packet("K9XYZ>APRS,TCPIP*,qAC,T2TEST::K1ABC    :Hi{12"), "VE2TST-5"),
            "}K9XYZ>APRS,TCPIP,VE2TST-5*::K1ABC    :Hi{12");
}

TEST(ThirdPartyLine, IsTheCarriedPacketWithTheIgateInItsPath) {
  EXPECT_EQ(ThirdPartyLine("W1IG>APRS,WIDE1-1:}K9XYZ>APRS,TCPIP,W1IG*::VE2TST-5 :Hi{4"),
            "K9XYZ>APRS,TCPIP,W1IG*::VE2TST-5 :Hi{4");
  EXPECT_FALSE(ThirdPartyLine("W1IG>APRS,WIDE1-1:>status"));
  // The brace alone is not enough: what follows it must itself parse as a packet.
  EXPECT_FALSE(ThirdPartyLine("W1IG>APRS:}not a packet"));
}

TEST(MessageAddressee, IsTheNineColumnField) {
  EXPECT_EQ(MessageAddressee(":K1ABC-7  :Hello{3"), "K1ABC-7");
  // The call must be padded to nine columns: here the second colon comes in the eighth, so there
  // is no addressee.
  EXPECT_EQ(MessageAddressee(":K1ABC-7:Hello"), "");
  EXPECT_EQ(MessageAddressee("!4903.50N/07201.75W-"), "");
}

TEST(RateLimit, SixAMinuteTwentyInFiveAndThreeTimesForMessages) {
  RateLimit limit(6, 20);
  int sent = 0;
  for (int i = 0; i < 10; ++i) sent += limit.Allow(0, false);
  EXPECT_EQ(sent, 6);
  // Ten tries a minute pass 6 at 0, 6 at 60 and 6 at 120, which makes 18; at 180 the total of 20
  // leaves room for 2, and at 240 for none.
  for (int minute = 1; minute < 5; ++minute) {
    for (int i = 0; i < 10; ++i) sent += limit.Allow(minute * 60, false);
  }
  EXPECT_EQ(sent, 20);                   // the five-minute limit
  EXPECT_TRUE(limit.Allow(301, false));  // the first minute's have aged out

  RateLimit messages(6, 20);
  int messages_sent = 0;
  for (int i = 0; i < 30; ++i) messages_sent += messages.Allow(0, true);
  // Messages get three times the limit of 6 a minute: 18 of the 30 pass.
  EXPECT_EQ(messages_sent, 18);
}

TEST(RadioHeard, KnowsWhoWasHeardWithinAWindow) {
  RadioHeard heard;
  heard.Heard("K1ABC", 100);
  EXPECT_TRUE(heard.Within("K1ABC", 100 + 3600, 3600));
  // The window includes its far end: an age of 3600 seconds still counts, 3601 does not.
  EXPECT_FALSE(heard.Within("K1ABC", 101 + 3600, 3600));
  EXPECT_FALSE(heard.Within("K1DEF", 100, 3600));
}

}  // namespace
}  // namespace vantro::igate
