// The Mic-E decoder on its own: the message bits of the destination, checked against
// decode_aprs, and any bytes at all in the information field.
#include "stations/mic_e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "common/decode_aprs.h"

namespace vantro {
namespace {

constexpr const char* kInfo = "`c0ooXt>/]x=";

struct MessageCase {
  const char* destination;  // the latitude 42 37.14 N, 071 W, with the message bits set
  const char* message;
};

const MessageCase kMessages[] = {
    {"TRSW1T", "Off duty"},  {"TR3W1T", "En route"},  {"T2SW1T", "In service"},
    {"T23W1T", "Returning"}, {"4RSW1T", "Committed"}, {"4R3W1T", "Special"},
    {"42SW1T", "Priority"},  {"423W1T", "Emergency"}, {"ECDW1T", "Custom-0"},
    {"EC3W1T", "Custom-1"},  {"E2DW1T", "Custom-2"},  {"TC3W1T", "Unknown"},
};

TEST(MicE, MessageBitsAsDecodeAprsNamesThem) {
  std::vector<std::string> lines;
  for (const MessageCase& c : kMessages) {
    MicEPosition pos;
    ASSERT_TRUE(DecodeMicE(c.destination, kInfo, pos)) << c.destination;
    EXPECT_EQ(pos.message, c.message) << c.destination;
    EXPECT_EQ(pos.latitude, "4237.14N") << c.destination;
    lines.push_back(std::string("K1ABC-9>") + c.destination + ":" + kInfo);
  }
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  const std::vector<testing::AprsReading> theirs = testing::DecodeAprs(lines);
  ASSERT_EQ(theirs.size(), lines.size());
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(lower(theirs[i].text).find(lower(kMessages[i].message)), std::string::npos)
        << lines[i] << "\n"
        << theirs[i].text;
  }
}

TEST(MicE, DestinationsThatAreNotLatitudes) {
  for (const char* d : {"APRS", "TR3W1", "TR3W1TX", "TR3O1T", "TR3W1t", "TRZW1T", "LLLLLL-1"}) {
    EXPECT_EQ(IsMicEDestination(d), std::string(d) == "LLLLLL-1") << d;
  }
  MicEPosition pos;
  EXPECT_FALSE(DecodeMicE("TR3W1T", "`c0", pos)) << "cut short";
  EXPECT_FALSE(DecodeMicE("TR3W1T", "!c0ooXt>/", pos)) << "not a Mic-E data type";
  EXPECT_FALSE(DecodeMicE("APRS", kInfo, pos));
}

// Random bytes after a Mic-E data type: either refused or a record whose fields have their
// widths and whose numbers stay in range.
TEST(MicE, AnyBytesGiveAPositionOrNothing) {
  std::mt19937 rng(20);
  const std::string digits = "0123456789ABCDEFGHIJKLPQRSTUVWXYZ";
  int decoded = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string destination;
    for (int i = 0; i < 6; ++i) destination += digits[rng() % digits.size()];
    std::string info(1, n % 2 ? '`' : '\'');
    const int length = static_cast<int>(rng() % 16);
    // Half the bytes from the range the format uses, so that some packets decode.
    for (int i = 0; i < length; ++i)
      info += static_cast<char>(rng() % 2 ? rng() % 256 : 28 + rng() % 100);
    MicEPosition pos;
    if (!DecodeMicE(destination, info, pos)) continue;
    ++decoded;
    ASSERT_EQ(pos.latitude.size(), 8u) << destination;
    ASSERT_EQ(pos.longitude.size(), 9u) << destination;
    ASSERT_GE(pos.speed, 0);
    ASSERT_LE(pos.course, 360);
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace vantro
