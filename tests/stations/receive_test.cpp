// The receive path: line framing, the screening order, and the bottom-row echo.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "platform/surface.h"
#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// --- Framing -----------------------------------------------------------------------------

TEST(ReadTncLine, TwoLinesInOneReadAreBothHandled) {
  TestStation s;
  s.Inject("K1ABC>APRS:>first\r\nK1DEF>APRS:>second\r\n");
  EXPECT_EQ(s.p.core.PacketCount, 2);
  EXPECT_EQ(s.p.rx.RecentLines[0], "K1ABC>APRS:>first");
  EXPECT_EQ(s.p.rx.RecentLines[1], "K1DEF>APRS:>second");
  EXPECT_EQ(s.LatestCalls(), (std::vector<std::string>{"K1ABC", "K1DEF"}));
  // The carriage return ends a line at once, without a look at what follows. The line feed stays
  // pending and goes with the leading control characters of the next line, so a CR LF pair makes
  // no empty packet.
  EXPECT_EQ(s.p.rx.TncLines.Pending(), "\n") << "the line feed waits for the next line";
}

// A feed that never pauses is taken in bounded helpings, so the keyboard gets its turn; the
// rest waits and is taken by the next calls.
TEST(RcvPkt, ABurstIsTakenInHelpingsAndNothingIsLost) {
  TestStation s;
  std::string burst;
  for (int i = 0; i < 60; ++i) burst += "K1ABC>APRS:>status " + std::to_string(i) + "\r";
  // s.Inject() would run the receive path itself. Feeding the channel directly lets the test make
  // each RcvPkt() call and see its share: 40 of the 60 lines, then the other 20.
  s.tnc->Inject(burst);
  RcvPkt(s.p);
  EXPECT_EQ(s.p.core.PacketCount, 40);
  RcvPkt(s.p);
  EXPECT_EQ(s.p.core.PacketCount, 60);
}

TEST(ReadTncLine, LeadingControlCharactersAreDropped) {
  TestStation s;
  // Line feed (10) and 0x01 lie below a blank (32) and are dropped; 0x7f is 127, so it stays and
  // ends the stripping.
  s.Inject(std::string("\n\x01\x7f") + "K1ABC>APRS:>hi there\r");
  EXPECT_EQ(s.p.rx.RecentLines[0], "\x7fK1ABC>APRS:>hi there") << "only codes below a blank";
  s.Inject("\n\n\tK1ABC>APRS:>hi there\r");
  EXPECT_EQ(s.p.rx.RecentLines[1], "K1ABC>APRS:>hi there");
}

// A host that delivers the rest of a line while the reader waits for its end.
class DribblingHost : public platform::Host {
 public:
  DribblingHost(platform::FakeClock& clock) : clock_(clock) {}
  void Idle(double seconds, const std::vector<int>&) override {
    // A long wait passes in steps of at most a quarter second, so one call cannot use up a whole
    // line timeout while chunks are still due.
    const double step = std::min(seconds, 0.25);
    clock_.Advance(step);
    ++idles;
    // The host exists before the channel does, so the pointer is null until the test sets it.
    if (!chunks.empty() && channel) {
      channel->Inject(chunks.front());
      chunks.pop_front();
    }
  }
  void Present() override {}
  std::deque<std::string> chunks;
  // Not owned: the program's TNC port owns the channel, so this is good for as long as the program
  // keeps it.
  platform::LoopbackChannel* channel = nullptr;
  int idles = 0;

 private:
  platform::FakeClock& clock_;
};

TEST(ReadTncLine, LineSplitAcrossReadsIsJoined) {
  platform::TestPlatform tp;
  DribblingHost host(tp.clock);
  platform::Platform io{tp.screen, tp.keyboard, tp.clock, tp.speaker, tp.files,
                        tp.shell,  host,        tp.ports, tp.random};
  Program p(io);
  auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
  // Taken before the move below, which leaves the unique_ptr empty.
  host.channel = channel.get();
  p.ports.tnc = std::move(channel);
  MakeTimeStamp(p);

  // The split falls between latitude and longitude, and the last piece alone has a line end, so
  // the single packet and its stored position depend on all three pieces being joined.
  host.chunks = {"07120.83W-Home", " QTH\r"};
  host.channel->Inject("K1ABC>APRS:!4237.14N/");
  // The main loop calls again while characters wait; the line is not cut at a pause.
  for (int turn = 0; turn < 4 && p.core.PacketCount == 0; ++turn) RcvPkt(p);
  EXPECT_EQ(p.core.PacketCount, 1);
  EXPECT_EQ(p.rx.RecentLines[0], "K1ABC>APRS:!4237.14N/07120.83W-Home QTH");
  EXPECT_EQ(p.tables.PositsCount, 1);
}

TEST(RcvPkt, RecentLinesRingWrapsAfter13) {
  TestStation s;
  for (int i = 1; i <= 15; ++i) s.Hear("K1ABC>APRS:>line " + std::to_string(i));
  EXPECT_EQ(s.p.rx.RecentLineIndex, 2);
  EXPECT_EQ(s.p.rx.RecentLines[0], "K1ABC>APRS:>line 14");
  EXPECT_EQ(s.p.rx.RecentLines[1], "K1ABC>APRS:>line 15");
  EXPECT_EQ(s.p.rx.RecentLines[2], "K1ABC>APRS:>line 3");
  EXPECT_EQ(s.p.rx.HeardLine, "K1ABC>APRS:>line 15");
}

// Both stations start at the same fake time, so their stamps match and whole lists can be
// compared.
TEST(RcvPkt, PromptInFrontIsRemoved) {
  TestStation plain, prompted;
  plain.Hear("K1ABC>APRS:!4237.14N/07120.83W-Home");
  prompted.Hear("cmd:K1ABC>APRS:!4237.14N/07120.83W-Home");
  EXPECT_EQ(prompted.p.tables.PositsList, plain.p.tables.PositsList);
  EXPECT_EQ(prompted.p.tables.LatestList, plain.p.tables.LatestList);
  EXPECT_EQ(prompted.p.decode.StatusCode, "New:");
}

// --- Screening order ---------------------------------------------------------------------

struct DispatchCase {
  const char* name;
  std::string line;
  int single_port;
  const char* status;
  bool decoded;  // the sender reached the packet decoder (it has a latest-list entry)
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, GoesWhereItBelongs) {
  const DispatchCase& c = GetParam();
  TestStation s;
  s.p.core.SinglePortMode = c.single_port;
  s.Hear(c.line);
  EXPECT_EQ(s.p.decode.StatusCode, c.status);
  // The station starts with an empty latest list, so a count of 1 comes from this line's sender.
  EXPECT_EQ(s.p.tables.LatestCount, c.decoded ? 1 : 0);
}

// Eleven characters, which the lengths below build on: 11 + 1 + 116 is 128, with 117 it is 129,
// and with 499 it is 511.
const std::string kHeader = "K1ABC>APRS:";

// The 33 letters of the DX mail case put the Z in column 46. The star cases count the text after
// the header: 14 characters are taken as remote weather, 15 go on to the decoder. The ARNAV
// literal is in two pieces because A is a hex digit and would otherwise be read as part of the
// \x02 escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, DispatchTest,
    ::testing::Values(
        DispatchCase{"connect_notice", "*** CONNECTED to K1ABC", 0, "Hrd:", false},
        DispatchCase{"exactly_128", kHeader + ">" + std::string(116, 'a'), 0, "New:", true},
        DispatchCase{"129_is_read", kHeader + ">" + std::string(117, 'a'), 0, "New:", true},
        DispatchCase{"511_is_long", kHeader + ">" + std::string(499, 'a'), 0, "Long", false},
        DispatchCase{"dx_mail_column_not_stored", kHeader + ">" + std::string(33, 'a') + "Z status",
                     0, "New:", true},
        DispatchCase{"query_any_case", kHeader + "?aprs?", 0, "To?", false},
        DispatchCase{"weather_query", kHeader + "?WX?", 0, "To?", false},
        DispatchCase{"weather_query_lower_case_is_text", kHeader + "?wx?", 0, "New:", true},
        DispatchCase{"ping", kHeader + "Ping! (test pkt via RELAY)", 0, "To?", false},
        DispatchCase{"ping_without_blank", kHeader + "Ping!(test)", 0, "New:", true},
        DispatchCase{"ssid_table_goes_on", kHeader + "!APRS1<abcdefghijklmnopq", 0, "New:", true},
        DispatchCase{"remote_weather", kHeader + "#WX 123 456", 0, "WX:", false},
        DispatchCase{"remote_weather_star_14", kHeader + "*1234567890123", 0, "WX:", false},
        DispatchCase{"star_15_is_decoded", kHeader + "*12345678901234", 0, "New:", true},
        DispatchCase{"arnav_goes_on", kHeader + "\x02" + "ARNAV 1234", 0, "New:", true},
        DispatchCase{"gga_without_shared_port",
                     "$GPGGA,120000,4237.14,N,07120.83,W,1,05,1.5,30.0,M,,,*00", 0, "No>:", false},
        DispatchCase{"gga_on_shared_port",
                     "$GPGGA,120000,4237.14,N,07120.83,W,1,05,1.5,30.0,M,,,*00", -1, "No>:", false},
        DispatchCase{"vtg_with_no_fix_waiting", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", 0,
                     "LN2:", false},
        DispatchCase{"header_refused", "K1ABC>XYZ:>not for us", 0, "To?", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dispatch, WeatherQueryBringsTheOwnReportWithin10Seconds) {
  TestStation s;
  const double now = s.tp.clock.SecondsSinceMidnight();
  s.Hear("K1ABC>APRS:?WX?");
  // The clock starts at noon, so the ten-second window does not cross midnight and plain
  // comparisons hold.
  EXPECT_GE(s.p.transmit.NextDeviceTxTime, now);
  EXPECT_LE(s.p.transmit.NextDeviceTxTime, now + 10);
}

// --- Bottom-row echo ---------------------------------------------------------------------

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(BottomEcho, ShowsCodeAndLine) {
  TestStation s;
  const std::string line = "K1ABC>APRS,WIDE2-1:!4237.14N/07120.83W-Home QTH in Acton, MA";
  s.Hear(line);
  EXPECT_EQ(s.BottomRow(), Padded(" New:" + line));

  const std::string long_line = "K1ABC>APRS:>" + std::string(100, 'z');
  s.Hear(long_line);
  // The blank and the code take 5 columns and 74 characters of the line follow, so column 80 stays
  // blank.
  EXPECT_EQ(s.BottomRow(), Padded(" New:" + long_line.substr(0, 74)));

  std::filesystem::create_directories(VANTRO_TEST_OUTPUT);
  ASSERT_TRUE(platform::WritePng(s.tp.screen.Render(),
                                 std::string(VANTRO_TEST_OUTPUT) + "/bottom_echo.png", true));
  // The glyphs are drawn: the code's first letter has lit pixels in its cell.
  const int top = (s.p.core.ScreenRows - 1) * s.p.core.CharHeight;
  // Text rows count from 1 and pixels from 0, hence the - 1 above. The code starts in column 2,
  // after a blank, so its first letter covers pixels 8 to 15.
  int lit = 0;
  for (int y = top; y < top + s.p.core.CharHeight; ++y) {
    for (int x = 8; x < 16; ++x) lit += s.tp.screen.Point(x, y) != 0;
  }
  EXPECT_GT(lit, 10);
}

TEST(BottomEcho, ShortLinesAreNotEchoed) {
  TestStation s;
  s.Hear("K1A>APRS:>ab");  // 12 characters
  EXPECT_EQ(s.BottomRow(), std::string(80, ' '));
}

TEST(BottomEcho, WithoutDtrOnlyTheCodeIsShown) {
  TestStation s;
  // Writes the whole register with RTS alone, which clears DTR.
  s.tnc->WriteMcr(platform::kMcrRts);
  s.Hear("K1ABC>APRS:>status text");
  EXPECT_EQ(s.BottomRow(), Padded(" New:"));
}

TEST(BottomEcho, RowBelongsToHookedStationViewPageAndBorders) {
  TestStation hooked;
  // Slot 0 already counts as hooked; the value for no station is kNone, which is negative.
  hooked.p.tables.HookedIndex = 0;
  hooked.Hear("K1ABC>APRS:>status text");
  EXPECT_EQ(hooked.BottomRow(), std::string(80, ' '));

  TestStation borders;
  borders.p.drawing.BorderMode = kOn;
  borders.Hear("K1ABC>APRS:>status text");
  EXPECT_EQ(borders.BottomRow(), std::string(80, ' '));

  TestStation view;
  view.p.core.DisplayPage = "VIEW";
  const std::string line = "K1ABC>APRS:>" + std::string(90, 'v');
  view.Hear(line);
  EXPECT_EQ(view.BottomRow(), std::string(80, ' '));
  // The VIEW page shows the line one row higher and without the code: a blank, then the first 78
  // characters.
  EXPECT_EQ(view.tp.screen.TextRow(view.p.core.ScreenRows - 1), Padded(" " + line.substr(0, 78)));
}

// A line feed ends a line; none reaches the screen as a cursor move.
TEST(BottomEcho, LineFeedsEndLinesAndDoNotScrollTheScreen) {
  TestStation s;
  s.tp.screen.PrintAt(1, 1, "top row stays");
  s.Hear("K1ABC>APRS:>one\ntwo\nthree");
  EXPECT_EQ(s.tp.screen.TextRow(1), Padded("top row stays"));
  // The lines "two" and "three" are counted but too short to be echoed, so the row still shows the
  // first.
  EXPECT_EQ(s.BottomRow(), Padded(" New:K1ABC>APRS:>one"));
  EXPECT_EQ(s.p.core.PacketCount, 3);
}

}  // namespace
}  // namespace vantro
