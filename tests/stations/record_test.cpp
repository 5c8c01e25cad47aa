// Numbers read out of record columns and received fields.
#include "core/record.h"

#include <gtest/gtest.h>

#include <string>

#include "station_fixture.h"

namespace vantro {
namespace {

TEST(ValueOf, ReadsAsTheClassicValDoes) {
  struct Case {
    const char* text;
    float value;
  };
  for (const Case& k : {Case{"602 .  ", 602}, Case{" -12.5", -12.5f}, Case{"045/", 45},
                        Case{"abc", 0}, Case{"", 0}, Case{"1 2 3", 123}}) {
    EXPECT_FLOAT_EQ(ValueOf(k.text), k.value) << k.text;
  }
}

TEST(ValueOf, EndlessDigitsStayAUsableNumber) {
  const std::string digits(60, '9');
  EXPECT_FLOAT_EQ(ValueOf(digits), 1e9f);
  EXPECT_FLOAT_EQ(ValueOf("-" + digits), -1e9f);
  EXPECT_GT(static_cast<int>(ValueOf(digits)), 0) << "fits an int";
}

// A mobile whose course and speed fields are absurd is stored without undefined behaviour
// (the test build traps it).
TEST(ValueOf, AbsurdFieldsFromTheAirAreStored) {
  testing::TestStation s;
  s.Hear("K1ABC-9>APRS:!4230.00N/07100.00W>999/999999999999999999999999999999 runaway");
  s.Hear("K1ABC-9>APRS:!4230.01N/07100.01W>999/999/A=99999999999999999999999999 high");
  EXPECT_EQ(s.PositsCalls(), (std::vector<std::string>{"K1ABC-9"}));
}

}  // namespace
}  // namespace vantro
