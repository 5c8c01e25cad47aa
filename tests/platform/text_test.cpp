// The small text helpers shared by the whole program.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace vantro {
namespace {

// Every byte comes out as the C locale's toupper gives it: only "a" to "z" change.
TEST(Upper, ChangesOnlyTheLowerCaseLettersOfEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string upper = Upper(all);
  ASSERT_EQ(upper.size(), all.size());
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(static_cast<unsigned char>(upper[static_cast<size_t>(b)]), std::toupper(b))
        << "byte " << b;
  }
  EXPECT_EQ(Upper("k1abc-9>apRS:?aprs?"), "K1ABC-9>APRS:?APRS?");
}

}  // namespace
}  // namespace vantro
