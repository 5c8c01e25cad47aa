// The receive path against streams no TNC should send: line feeds for line ends, lines with
// no end at all, and a feed that never pauses.  The keyboard keeps its turn and memory stays
// bounded whatever arrives.
#include <gtest/gtest.h>

#include <algorithm>

#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// A host whose TNC keeps sending: every wait brings more characters, with no line end.
class FloodingHost : public platform::Host {
 public:
  FloodingHost(platform::FakeClock& clock) : clock_(clock) {}
  void Idle(double seconds, const std::vector<int>&) override {
    const double step = std::min(seconds, 0.01);
    clock_.Advance(step > 0 ? step : 0.001);
    if (channel) channel->Inject(std::string(120, 'x'));
  }
  void Present() override {}
  platform::LoopbackChannel* channel = nullptr;

 private:
  platform::FakeClock& clock_;
};

TEST(ReceiveLimits, LineFeedEndsALineAsACarriageReturnDoes) {
  TestStation s;
  s.Inject("K1ABC>APRS:>first\nK1DEF>APRS:>second\nK1GHI>APRS:>third\r\n");
  EXPECT_EQ(s.p.core.PacketCount, 3);
  EXPECT_EQ(s.p.rx.RecentLines[0], "K1ABC>APRS:>first");
  EXPECT_EQ(s.p.rx.RecentLines[1], "K1DEF>APRS:>second");
  EXPECT_EQ(s.p.rx.RecentLines[2], "K1GHI>APRS:>third");
  s.Inject("\nK1JKL>APRS:>fourth\r");
  EXPECT_EQ(s.p.core.PacketCount, 4) << "a CR LF pair is one line end, not an empty line";
  EXPECT_EQ(s.p.rx.RecentLines[3], "K1JKL>APRS:>fourth");
}

TEST(ReceiveLimits, AnOverlongLineIsCutAndTheRestDroppedAndCounted) {
  TestStation s;
  s.Inject(std::string(1500, 'y') + "\rK1ABC>APRS:>after it\r");
  EXPECT_EQ(s.p.core.PacketCount, 2);
  EXPECT_EQ(s.p.rx.RecentLines[0], std::string(kMostTncLineLength, 'y'));
  EXPECT_EQ(s.p.rx.RecentLines[1], "K1ABC>APRS:>after it");
  EXPECT_EQ(s.p.rx.TncLines.cut_lines(), 1);
  EXPECT_EQ(s.p.rx.TncLines.dropped_characters(), 1500 - kMostTncLineLength);
}

// A line with no end is delivered a second after it began, however many turns that takes.
TEST(ReceiveLimits, ALineWithoutAnEndIsDeliveredAfterOneSecond) {
  TestStation s;
  const double before = s.tp.clock.SecondsSinceMidnight();
  s.tnc->Inject(std::string(2000, 'x'));
  while (s.p.core.PacketCount == 0 && s.tp.clock.SecondsSinceMidnight() - before < 5) {
    RcvPkt(s.p);
    if (!LinesHeldBack(s.p)) s.tp.clock.Advance(0.1);  // the main loop's idle slice
  }
  EXPECT_EQ(s.p.core.PacketCount, 1);
  EXPECT_EQ(s.p.rx.RecentLines[0].size(), size_t(kMostTncLineLength));
  EXPECT_EQ(s.p.decode.StatusCode, "Long");
  const double waited = s.tp.clock.SecondsSinceMidnight() - before;
  EXPECT_GE(waited, 1.0);
  EXPECT_LT(waited, 1.5);
}

// The clock starts again at midnight: a wait for a line that spans it still ends.
TEST(ReceiveLimits, AWaitAcrossMidnightEnds) {
  TestStation s;
  s.tp.clock.Advance(12 * 3600 - 0.5);  // 23:59:59.5
  s.tnc->Inject("K1ABC>APRS:>no end yet");
  EXPECT_EQ(ReadTncLine(s.p, kLineTimeout), "K1ABC>APRS:>no end yet");
  s.tnc->Inject("K1ABC>APRS:>partial");
  for (int turn = 0; turn < 20 && s.p.core.PacketCount == 0; ++turn) {
    RcvPkt(s.p);
    s.tp.clock.Advance(0.1);
  }
  EXPECT_EQ(s.p.core.PacketCount, 1);
}

// A stream with no line ends that never pauses: each turn gives the keyboard back within a
// fraction of a second, and nothing grows without bound.
TEST(ReceiveLimits, AStreamWithoutLineEndsNeverHoldsTheKeyboard) {
  platform::TestPlatform tp;
  FloodingHost host(tp.clock);
  platform::Platform io{tp.screen, tp.keyboard, tp.clock, tp.speaker, tp.files,
                        tp.shell,  host,        tp.ports, tp.random};
  Program p(io);
  auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
  host.channel = channel.get();
  p.ports.tnc = std::move(channel);
  MakeTimeStamp(p);
  host.channel->Inject(std::string(200, 'x'));

  for (int turn = 0; turn < 40; ++turn) {
    const double start = tp.clock.SecondsSinceMidnight();
    RcvPkt(p);
    EXPECT_LE(tp.clock.SecondsSinceMidnight() - start, 0.3) << "turn " << turn;
    EXPECT_LE(p.rx.TncLines.Pending().size(), size_t(kMostTncLineLength));
  }
  for (const std::string& line : p.rx.RecentLines) {
    EXPECT_LE(line.size(), size_t(kMostTncLineLength));
  }
  EXPECT_GT(p.rx.TncLines.dropped_characters(), 0);
}

}  // namespace
}  // namespace vantro

namespace vantro {
namespace {

// The three-note call of a connection, sounded as the terminal opens.
bool ConnectTones(const TestStation& s) {
  const auto& t = s.tp.speaker.tones;
  return std::find(t.begin(), t.end(), std::make_pair(700.0, 3.0)) != t.end();
}

// Heard text that holds a line end (a carriage return or a lone line feed) and a connect
// report is the packet's text: only the TNC's own line, after a line end it wrote, opens the
// terminal.
struct InsideTextCase {
  const char* name;
  const char* line_end;
};

class ConnectReportInsideText : public ::testing::TestWithParam<InsideTextCase> {};

TEST_P(ConnectReportInsideText, IsNotTakenForTheTnc) {
  TestStation s;
  s.p.core.TncEnabled = kOn;
  s.Inject(std::string("K1ABC>APRS:>hello") + GetParam().line_end + "*** CONNECTED to N0ABC\r");
  EXPECT_FALSE(ConnectTones(s)) << "the terminal opened";
  EXPECT_EQ(s.p.core.TncMode, "TNC");
  EXPECT_EQ(s.p.core.PacketCount, 2);
  EXPECT_EQ(s.p.rx.RecentLines[1], "*** CONNECTED to N0ABC");
}

// The same text arriving while the station waits for a reply of the TNC's is not held for
// the receive path as a notice either.
TEST_P(ConnectReportInsideText, ReadInACommandExchangeIsNotTakenForTheTnc) {
  TestStation s;
  s.p.core.TncEnabled = kOn;
  s.tnc->Inject(std::string("K1ABC>APRS:>hello") + GetParam().line_end +
                "*** CONNECTED to N0ABC\rcmd:");
  EXPECT_EQ(ReadTncReply(s.p, kLineTimeout), "cmd:");
  while (LinesHeldBack(s.p)) RcvPkt(s.p);
  EXPECT_FALSE(ConnectTones(s)) << "the terminal opened";
  EXPECT_EQ(s.p.core.TncMode, "TNC");
  EXPECT_EQ(s.p.rx.RecentLines[0], "K1ABC>APRS:>hello");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ConnectReportInsideText,
                         ::testing::Values(InsideTextCase{"carriage_return", "\r"},
                                           InsideTextCase{"line_feed", "\n"}),
                         [](const ::testing::TestParamInfo<InsideTextCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ConnectReport, TheTncsOwnLineOpensTheTerminal) {
  TestStation s;
  s.p.core.TncEnabled = kOn;
  s.Hear("K1ABC>APRS:>hello");
  s.tp.keyboard.Push("\x1b");
  s.Hear("*** CONNECTED to N0ABC");
  EXPECT_TRUE(ConnectTones(s)) << "the terminal did not open";
}

}  // namespace
}  // namespace vantro
