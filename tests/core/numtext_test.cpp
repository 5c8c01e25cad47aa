// The numeric text form of numbers in files and status fields.
#include "core/numtext.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

struct Case {
  double value;
  const char* text;
};

TEST(NumText, WritesTheClassicForm) {
  const Case cases[] = {
      {0, " 0 "},
      {-0.0, " 0 "},
      {-1, "-1 "},
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {750, " 750 "},
      {15, " 15 "},
      {1024, " 1024 "},
      {-60, "-60 "},
      {39.5, " 39.5 "},
      {-76.52333, "-76.52333 "},
      {0.571429, " .571429 "},
      {1234567, " 1234567 "},
      {0.001, " .001 "},
      {8192, " 8192 "},
      // Seven significant digits of a single-precision number.
      {3.14159265358979, " 3.141593 "},
      {123.456789, " 123.4568 "},
      {1.0 / 3.0, " .3333333 "},
      {2.675, " 2.675 "},  // not 2.674999952316284 from the float's binary value
      {0.1, " .1 "},
      // Beyond seven digits before or after the point: the exponent form.
      {10000000, " 1E+07 "},
      {12345678, " 1.234568E+07 "},
      {-1.5e9, "-1.5E+09 "},
      {0.0000001, " .0000001 "},
      {0.00000001, " 1E-08 "},
      {0.000000012345, " 1.2345E-08 "},
  };
  for (const Case& c : cases) EXPECT_EQ(NumText(c.value), c.text) << c.value;
}

TEST(NumText, RoundingCarriesIntoTheNextDigit) {
  EXPECT_EQ(NumText(9.9999999), " 10 ");
  EXPECT_EQ(NumText(9999999.7), " 1E+07 ");
  EXPECT_EQ(NumText(-0.99999999), "-1 ");
}

}  // namespace
}  // namespace vantro
