// The line framer that the TNC receive path, the APRS-IS and gpsd links and the emulated TNC
// share: where lines end, how over-long lines are cut or dropped, and what is counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_framer.h"

namespace vantro::platform {
namespace {

using Cut = LineLimits::LongLine;

// The counters default to 0, so a row that stops after the pending text also asserts that nothing
// was cut or dropped.
struct FramingCase {
  const char* name;
  LineLimits limits;
  std::vector<std::string> chunks;  // fed one after another
  std::vector<std::string> lines;   // the complete lines handed out
  std::string pending;              // what is left
  int cut = 0;
  int dropped_lines = 0;
  long dropped_characters = 0;
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, HandsOutTheLinesAndKeepsTheRest) {
  const FramingCase& c = GetParam();
  LineFramer f(c.limits);
  std::vector<std::string> lines;
  // The framer is drained after each chunk, so a CR LF split across two chunks has its line handed
  // out before the LF arrives.
  for (const std::string& chunk : c.chunks) {
    f.Take(chunk);
    for (std::string line; f.Next(line);) lines.push_back(line);
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(f.Pending(), c.pending);
  EXPECT_EQ(f.cut_lines(), c.cut);
  EXPECT_EQ(f.dropped_lines(), c.dropped_lines);
  EXPECT_EQ(f.dropped_characters(), c.dropped_characters);
}

// Only the cap is set here; the rows below show what the defaults do: cut a long line, and ignore
// a line feed at the start of a line.
constexpr LineLimits kTnc{.most_line = 8};
constexpr LineLimits kServer{
    .most_line = 8, .long_line = Cut::kDrop, .lf_at_start_ends_nothing = false};

// With the cap at 8, "0123456" and "789abc" make 13 characters: "01234567" is handed out and the
// other 5 are counted as dropped, with one line cut. Under the server limits the 10 characters of
// "0123456789" go as a whole with their CR, and the LF after it then ends an empty line, hence the
// "" before "ok". A final "\n" can stay pending because the CR alone has already ended its line.
INSTANTIATE_TEST_SUITE_P(
    Lines, Framing,
    ::testing::Values(
        FramingCase{"cr_lf_is_one_end", kTnc, {"one\r\ntwo\r\n"}, {"one", "two"}, "\n"},
        FramingCase{"lf_alone_ends_a_line", kTnc, {"one\ntwo\r"}, {"one", "two"}, ""},
        FramingCase{"blank_lines_of_line_feeds_end_nothing", kTnc, {"\n\n\none\r"}, {"one"}, ""},
        FramingCase{"cr_cr_is_an_empty_line", kTnc, {"one\r\rtwo"}, {"one", ""}, "two"},
        FramingCase{"end_split_across_reads", kTnc, {"on", "e\r", "\ntw"}, {"one"}, "\ntw"},
        FramingCase{"long_line_cut_at_the_cap",
                    kTnc,
                    {"0123456", "789abc\rnext\r"},
                    {"01234567", "next"},
                    "",
                    1,
                    0,
                    5},
        FramingCase{"server_lines_end_at_every_cr_and_lf",
                    kServer,
                    {"one\r\ntwo\n"},
                    {"one", "", "two"},
                    ""},
        FramingCase{"server_long_line_dropped_whole_with_its_end",
                    kServer,
                    {"0123", "456789\r\nok\r"},
                    {"", "ok"},
                    "",
                    0,
                    1,
                    10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineFramer, TellsWhetherTextFollowedTheCarriageReturnAtOnce) {
  LineFramer f;
  f.Take("A>B:one\rrest\r\nC>D:x\r");
  std::string line;
  bool follows = false;
  ASSERT_TRUE(f.Next(line, &follows));
  EXPECT_TRUE(follows);
  ASSERT_TRUE(f.Next(line, &follows));
  EXPECT_EQ(line, "rest");
  EXPECT_FALSE(follows) << "a line feed came next";
  ASSERT_TRUE(f.Next(line, &follows));
  EXPECT_FALSE(follows) << "nothing came next yet";
}

TEST(LineFramer, RoomShrinksToTheCapAndLinesTakenFreeIt) {
  // The cap counts line ends too: "abc\r" and "defg\r" hold 4 + 5 = 9 of 10 characters, so 1 is
  // left.
  LineFramer f({.most_line = 8, .most_pending = 10});
  f.Take("abc\rdefg\r");
  EXPECT_EQ(f.Room(), 1u);
  f.Take("hi");
  // Both characters are kept although only one fitted, so 11 are held and the room stops at 0
  // instead of wrapping below it.
  EXPECT_EQ(f.Room(), 0u);
  std::string line;
  ASSERT_TRUE(f.Next(line));
  // Taking "abc\r" leaves "defg\rhi", 7 characters, so 10 - 7 = 3.
  EXPECT_EQ(f.Room(), 3u);
}

TEST(LineFramer, PutBackRuboutAndDropFrontWorkOnWhatIsKept) {
  LineFramer f;
  f.Take("cmd:K1AB");
  EXPECT_TRUE(f.Rubout());
  EXPECT_EQ(f.Pending(), "cmd:K1A");
  f.DropFront(4);
  EXPECT_EQ(f.Pending(), "K1A");
  // Text put back goes in front of the kept "K1A", so it is the next line out and "K1A" still
  // waits behind it.
  f.PutBack("W1AW>APRS:>x\r");
  std::string line;
  ASSERT_TRUE(f.Next(line));
  EXPECT_EQ(line, "W1AW>APRS:>x");
  EXPECT_EQ(f.TakeAll(), "K1A");
  EXPECT_TRUE(f.Empty());
  // With nothing kept there is no character to rub out, which the return value reports.
  EXPECT_FALSE(f.Rubout());
}

// Many lines taken from one large read come out whole and in order, and the framer keeps no
// more than what still waits.
TEST(LineFramer, ALargeReadComesOutLineByLine) {
  std::string burst;
  for (int i = 0; i < 20000; ++i) burst += "ST" + std::to_string(i) + ">APRS:>text\r\n";
  LineFramer f;
  f.Take(burst);
  std::string line;
  int n = 0;
  while (f.Next(line)) {
    // An assertion that ends the test at the first wrong line, so one slip does not report
    // thousands of failures.
    ASSERT_EQ(line, "ST" + std::to_string(n) + ">APRS:>text");
    ++n;
  }
  EXPECT_EQ(n, 20000);
  // The last CR ended the last line, so its LF is still waiting.
  EXPECT_EQ(f.Pending(), "\n");
}

}  // namespace
}  // namespace vantro::platform
