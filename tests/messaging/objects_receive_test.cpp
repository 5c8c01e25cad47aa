// Objects and items heard on the air, through the real receive path: today's object and item
// forms and the old form each land as a position list entry under the object's name with its
// owner, kills mark the entry killed, and the sender keeps its own latest-list entry.
#include <gtest/gtest.h>

#include <string>

#include "messaging/object_report.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

struct HeardCase {
  std::string name;  // the case, as the test list shows it
  std::string line;  // the monitored line
  std::string call;  // the entry it must land under
  std::string record;
};
// The case's name where the test list shows its value.
void PrintTo(const HeardCase& c, std::ostream* os) {
  *os << c.name;
}

class HeardObject : public ::testing::TestWithParam<HeardCase> {};

TEST_P(HeardObject, LandsUnderItsNameWithItsOwner) {
  const HeardCase& c = GetParam();
  TestStation s;
  s.Hear(c.line);
  EXPECT_EQ(s.Posit(c.call), c.record);
  // The sender itself gets no position from it, but keeps its latest-list entry.
  EXPECT_EQ(s.Posit("W3ABC"), "");
  EXPECT_EQ(s.LatestCalls(), std::vector<std::string>{"W3ABC"});
  EXPECT_EQ(s.p.decode.StatusCode.substr(0, 3), "New");
}

// A received object's record: its text, then the owner in columns 76-80 ("<" + the last three
// characters of the sender + ">").
std::string Owned(std::string text) {
  text.resize(75, ' ');
  return text + "<ABC>";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HeardObject,
    ::testing::Values(
        HeardCase{"StandardObject",
                  "W3ABC>APRS,WIDE2-1:;HAMFEST  *201330z3915.50N/07636.25W-Swap meet", "HAMFEST",
                  Owned("HAMFEST   201200 *201330z3915.50N/07636.25W-Swap meet")},
        HeardCase{"StandardObjectLocalTime",
                  "W3ABC>APRS:;HAMFEST  *201330/3915.50N/07636.25W-Swap meet", "HAMFEST",
                  Owned("HAMFEST   201200 *201330/3915.50N/07636.25W-Swap meet")},
        HeardCase{"StandardObjectSecondsTime",
                  "W3ABC>APRS:;HAMFEST  *133015h3915.50N/07636.25W-Swap meet", "HAMFEST",
                  Owned("HAMFEST   201200 *201330z3915.50N/07636.25W-Swap meet")},
        HeardCase{"StandardObjectAlternateTable",
                  "W3ABC>APRS:;STORM    *201330z3915.50N\\07636.25W@Hurricane", "STORM",
                  Owned("STORM     201200 *201330z3915.50N\\07636.25W@Hurricane")},
        HeardCase{"StandardArea", "W3ABC>APRS:;FLOOD    *201330z3915.50N\\07636.25Wl407/312 zone",
                  "FLOOD", Owned("FLOOD     201200 *201330z3915.50N\\07636.25Wl407/312 zone")},
        HeardCase{"ItemOfNineCharacters", "W3ABC>APRS:)AIDSTAT09!3915.50N/07636.25W+First aid",
                  "AIDSTAT09", Owned("AIDSTAT09 201200 *******/3915.50N/07636.25W+First aid")},
        HeardCase{"ItemOfThreeCharacters", "W3ABC>APRS:)EOC!3915.50N/07636.25Wh", "EOC",
                  Owned("EOC       201200 *******/3915.50N/07636.25Wh")},
        // Compressed positions are written out as the records keep them, with course and
        // speed (88 degrees, 36 knots here) in front of the comment.
        HeardCase{"CompressedObject", "W3ABC>APRS:;LEADER   *201330z/5L!!<*e7>7P[Leader", "LEADER",
                  Owned("LEADER    201200 *201330z4930.00N/07245.00W>088/036Leader")},
        HeardCase{"CompressedItem", "W3ABC>APRS:)CAR!/5L!!<*e7>7P[Car", "CAR",
                  Owned("CAR       201200 *******/4930.00N/07245.00W>088/036Car")},
        HeardCase{"CompressedWithoutCourse", "W3ABC>APRS:;SHELTER  *201330z\\5L!!<*e7h  TOpen",
                  "SHELTER", Owned("SHELTER   201200 *201330z4930.00N\\07245.00WhOpen")},
        // An overlay stands for the alternate table with that character on the symbol.
        HeardCase{"StandardObjectOverlay", "W3ABC>APRS:;DIGI     *201330z3915.50N507636.25W#Digi",
                  "DIGI", Owned("DIGI      201200 *201330z3915.50N507636.25W#Digi")},
        HeardCase{"CompressedOverlay", "W3ABC>APRS:;NODE     *201330zA5L!!<*e7#  TNode", "NODE",
                  Owned("NODE      201200 *201330z4930.00NA07245.00W#Node")},
        HeardCase{"OldForm", "W3ABC>APRS:HAMFEST  *201330z3915.50N/07636.25W-Swap meet", "HAMFEST",
                  Owned("HAMFEST   201200 *201330z3915.50N/07636.25W-Swap meet")}),
    [](const auto& info) { return info.param.name; });

TEST(HeardObject, AnUpdateMovesTheSameEntry) {
  TestStation s;
  s.Hear("W3ABC>APRS:;BALLOON  *201330z3915.50N/07636.25WO");
  s.Advance(60);
  s.Hear("W3ABC>APRS:;BALLOON  *201331z3920.00N/07630.00WO");
  EXPECT_EQ(s.PositsCalls(), std::vector<std::string>{"BALLOON"});
  EXPECT_EQ(s.Posit("BALLOON").substr(17, 26), "*201331z3920.00N/07630.00W");
}

TEST(HeardObject, AKillOfAKnownObjectMarksItKilled) {
  struct Case {
    const char* form;
    const char* name;
    const char* live;
    const char* kill;
  };
  for (const Case& c :
       {Case{"standard", "HAMFEST", "W3ABC>APRS:;HAMFEST  *201330z3915.50N/07636.25W-Swap",
             "W3ABC>APRS:;HAMFEST  _201345z3915.50N/07636.25W-Swap"},
        Case{"item", "EOC", "W3ABC>APRS:)EOC!3915.50N/07636.25Wh",
             "W3ABC>APRS:)EOC_3915.50N/07636.25Wh"},
        Case{"old form", "HAMFEST", "W3ABC>APRS:HAMFEST  *201330z3915.50N/07636.25W-Swap",
             "W3ABC>APRS:HAMFEST  _201345z3915.50N/07636.25W-Swap"}}) {
    SCOPED_TRACE(c.form);
    TestStation s;
    s.Hear(c.live);
    const std::string name = c.name;
    ASSERT_EQ(s.Posit(name).at(17), '*');
    s.Hear(c.kill);
    EXPECT_EQ(s.Posit(name).at(17), '-');
    EXPECT_EQ(s.PositsCalls().size(), 1u);
  }
}

TEST(HeardObject, AKillOfAnUnknownObjectOnlyNotesIt) {
  for (const char* kill : {"W3ABC>APRS:;NOSUCH   _201345z3915.50N/07636.25W-Gone",
                           "W3ABC>APRS:NOSUCH   _201345z3915.50N/07636.25W-Gone"}) {
    SCOPED_TRACE(kill);
    TestStation s;
    s.Hear(kill);
    EXPECT_EQ(s.p.decode.StatusCode, "Kld:");
    EXPECT_TRUE(s.PositsCalls().empty());
    EXPECT_TRUE(s.LatestCalls().empty()) << "a kill from a new sender creates nothing";
  }
}

TEST(HeardObject, ASenderWithAPositionKeepsIt) {
  TestStation s;
  s.Hear("W3ABC>APRS:!3910.00N/07630.00W-Home");
  s.Hear("W3ABC>APRS:;HAMFEST  *201330z3915.50N/07636.25W-Swap meet");
  EXPECT_EQ(s.PositsCalls(), (std::vector<std::string>{"W3ABC", "HAMFEST"}));
  EXPECT_EQ(s.Posit("W3ABC").substr(17, 26), "!******/3910.00N/07630.00W");
  EXPECT_EQ(s.LatestCalls(), std::vector<std::string>{"W3ABC"});
}

TEST(HeardObject, OtherTablesAndMalformedReportsAreNoObjects) {
  // The old form takes only the primary table; a report without a whole time or position is none,
  // and an item's name has 3 to 9 characters.
  for (const char* line :
       {"W3ABC>APRS:STORM    *201330z3915.50N\\07636.25W@Hurricane",
        "W3ABC>APRS:;STORM    *2013z3915.50N/07636.25W-Short time",
        "W3ABC>APRS:;STORM    *201330z3915.50N/0763",
        "W3ABC>APRS:;STORM    x201330z3915.50N/07636.25W-No mark",
        "W3ABC>APRS:;STORM    *201330z/5L!!<*e", "W3ABC>APRS:)AB!3915.50N/07636.25W-Name too short",
        "W3ABC>APRS:)TENLETTERS!3915.50N/07636.25W-Name too long"}) {
    SCOPED_TRACE(line);
    TestStation s;
    s.Hear(line);
    // A "!" with a position after it is still the sender's own untimed position.
    for (const std::string& call : s.PositsCalls()) EXPECT_EQ(call, "W3ABC");
    EXPECT_EQ(s.LatestCalls(), std::vector<std::string>{"W3ABC"});
  }
}

TEST(OldFormObjectReport, LeavesOtherLinesAlone) {
  TestStation s;
  for (const char* text : {"W3ABC>APRS:!3910.00N/07630.00W-Home", "W3ABC>APRS::N0CALL   :Hi{1",
                           "W3ABC>APRS:;", "W3ABC>APRS:)"}) {
    std::string line = text;
    EXPECT_FALSE(OldFormObjectReport(line, 11)) << text;
    EXPECT_EQ(line, text);
  }
}

}  // namespace
}  // namespace vantro
