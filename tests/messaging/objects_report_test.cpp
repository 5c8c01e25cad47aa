// The own objects' packets as they go on the air, from their position list records.
#include <gtest/gtest.h>

#include "messaging/object_report.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

TEST(ObjectText, IsTodaysObjectFormOfTheRecord) {
  struct Case {
    const char* name;
    const char* record;
    char type;
    const char* text;
  };
  const Case cases[] = {
      {"live", "HAMFEST   201200 +201330z3915.50N/07636.25W-Swap meet   ", '*',
       ";HAMFEST  *201330z3915.50N/07636.25W-Swap meet"},
      {"killed", "HAMFEST   201200 _201330/3915.50N/07636.25W-Swap meet", '_',
       ";HAMFEST  _201330/3915.50N/07636.25W-Swap meet"},
      // An area is the "l" of the alternate table for today's stations.
      {"area", "FLOOD     201200 +201330z3915.50N/07636.25Wl4071212 Flood", '*',
       ";FLOOD    *201330z3915.50N\\07636.25Wl4071212 Flood"},
      {"alternate table kept", "STORM     201200 +201330z3915.50N\\07636.25W@Storm", '*',
       ";STORM    *201330z3915.50N\\07636.25W@Storm"},
      // A record without a time of its own (an item, a station without one) is sent with now,
      // in UTC (the test clock's 12:00 local is 17:00 UTC; a local "/" stamp went out before).
      {"no time", "EOC       201200 +******/3915.50N/07636.25Wh", '*',
       ";EOC      *201700z3915.50N/07636.25Wh"},
      // The owner noted for a heard object is no part of its comment.
      {"owner", "BALLOON   201200 +201330z3915.50N/07636.25WO                               <ABC>",
       '*', ";BALLOON  *201330z3915.50N/07636.25WO"},
      // A ten-character name goes with its first nine.
      {"long name", "ABCDEFGHIJ201200 +201330z3915.50N/07636.25W-", '*',
       ";ABCDEFGHI*201330z3915.50N/07636.25W-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStation s;
    s.p.tables.PositsList[1].Assign(c.record);
    s.p.tables.PositsCount = 1;
    EXPECT_EQ(ObjectText(s.p, 1, c.type), c.text);
  }
}

// What is sent is read back by the station's own decoder as the same object.
TEST(ObjectText, ReadsBackAsTheSameObject) {
  TestStation s;
  s.p.tables.PositsList[1].Assign("HAMFEST   201200 +201330z3915.50N/07636.25W-Swap meet");
  s.p.tables.PositsCount = 1;
  const std::string text = ObjectText(s.p, 1, '*');
  TestStation other("K3XYZ");
  other.Hear("N0CALL>APRS,WIDE2-1:" + text);
  std::string heard = other.Posit("HAMFEST");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.substr(17, 39), "*201330z3915.50N/07636.25W-Swap meet   ");
  EXPECT_EQ(heard.substr(75), "<ALL>");
}

}  // namespace
}  // namespace vantro
