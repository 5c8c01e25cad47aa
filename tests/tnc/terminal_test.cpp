// The terminal modes: talking to the TNC and to the device, and how they end.
#include <gtest/gtest.h>

#include "core/channels.h"
#include "platform/keyboard.h"
#include "tnc/terminal.h"
#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"

namespace vantro::test {
namespace {

using Lines = std::vector<std::string>;

// What must end the written bytes when Escape or the timeout closes the TNC terminal. CONV comes
// last because the TNC sends lines as packets only in converse mode.
const Lines kPutBack = {"^C", "Echo OFF", "FLOW off", "MCON off", "D", "CONV"};
const std::string kAltX = platform::ExtendedKey(0x2D);

// A TNC that also keeps the modem-control values written to it.
class McrTnc : public SimTnc {
 public:
  using SimTnc::SimTnc;
  // Passes each value on after noting it, so the channel underneath still gets it.
  void WriteMcr(int value) override {
    mcr_writes.push_back(value);
    SimTnc::WriteMcr(value);
  }
  std::vector<int> mcr_writes;
};

// The size check has to come first: with fewer lines than the tail, lines.end() - tail.size()
// would point before the start of the list.
bool EndsWith(const Lines& lines, const Lines& tail) {
  return lines.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), lines.end() - tail.size());
}

TEST(TncTerminal, OperatorTalksToTheTncAndEscapePutsItBack) {
  TncStation st;
  InitTnc(st.p);
  // InitTnc has already written its own sequence, which also opens with Ctrl-C. Clearing it makes
  // the first token below the terminal's own.
  st.tnc->written.clear();
  // TncTerminal returns only when the terminal ends, so all keys are queued before the call.
  st.tp.keyboard.PushText("MYCALL\r");
  st.tp.keyboard.Push("\x1b");
  TncTerminal(st.p, "T", "Entering CMD: mode...");

  const Lines sent = Tokens(st.tnc->written);
  const Lines flow = {"^C", "FLOW on", "BK off", "Echo ON"};
  // An ASSERT, because the std::equal below reads flow.size() elements of sent without checking
  // where sent ends.
  ASSERT_GE(sent.size(), flow.size());
  EXPECT_TRUE(std::equal(flow.begin(), flow.end(), sent.begin()));
  EXPECT_NE(std::find(sent.begin(), sent.end(), "MYCALL"), sent.end());
  EXPECT_TRUE(EndsWith(sent, kPutBack));
  EXPECT_TRUE(st.tnc->converse());
  EXPECT_FALSE(st.tnc->echo);
  EXPECT_EQ(st.p.core.TraceText, "TNCcomms");
  // The screen left behind says that the station runs again.
  EXPECT_EQ(st.Row(1), "VANTRO HAS RESUMED PROCESSING...");
  EXPECT_EQ(st.Row(st.p.core.ScreenRows - 2), "Enter next VANTRO command...");
}

TEST(TncTerminal, ShowsWhatTheTncSays) {
  TncStation st;
  InitTnc(st.p);
  st.tp.keyboard.PushText("MYCALL\r");
  st.tp.keyboard.Push("\x1b");
  TncTerminal(st.p, "T", "Entering CMD: mode...");
  // The screen while the terminal waited for the Escape key.
  const std::string& screen = st.keys.seen.back();
  // A row takes 81 characters in the saved text, 80 columns and one more, so row 2 counted from
  // zero starts at character 162.
  EXPECT_EQ(screen.substr(0, 22), "Entering CMD: mode... ");
  EXPECT_EQ(screen.substr(2 * 81, 7), "MYCALL ");          // the TNC's echo of the typed command
  EXPECT_EQ(screen.substr(3 * 81, 14), "MYCALL N0CALL ");  // and its answer
  EXPECT_EQ(screen.substr(24 * 81, 80),
            "****** VANTRO monitoring is disabled.      To return to VANTRO, hit ESCAPE  ****");
  // The conversation in white on blue.
  const platform::Frame& f = st.keys.last_frame;
  // Pixels lie row by row, so this index is x 4, y 42: the top line of text row 3 counted from
  // zero, at 14 lines a row.
  EXPECT_EQ(f.pixels[static_cast<size_t>(3 * 14 * f.width + 4)], 1);
  platform::WritePng(f, OutputPath("tnc_terminal.png").string());
}

TEST(TncTerminal, AltXLeavesTheTncAsItIs) {
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  st.tp.keyboard.Push("K");
  st.tp.keyboard.Push(kAltX);
  TncTerminal(st.p, "T", "Entering CMD: mode...");
  const Lines sent = Tokens(st.tnc->written);
  // Had the put-back sequence been sent, its Ctrl-C would have closed the unfinished K in Tokens,
  // and Echo OFF and CONV would stand as tokens of their own.
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "Echo OFF"), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "CONV"), sent.end());
  EXPECT_EQ(st.Row(1), "VANTRO HAS RESUMED PROCESSING...");
}

// With no key queued, only the timeout can end the call. The HF delay factor of 2 lengthens it
// from 240 to 360 seconds, not to double.
TEST(TncTerminal, EndsByItselfWithoutKeys) {
  for (bool hf : {false, true}) {
    TncStation st;
    st.p.transmit.HfDelayFactor = hf ? 2 : 1;
    InitTnc(st.p);
    st.tnc->written.clear();
    const double start = Clock(st.p);
    TncTerminal(st.p, "T", "Entering CMD: mode...");
    const double took = Clock(st.p) - start;
    const double timeout = hf ? 360 : 240;
    EXPECT_GE(took, timeout);
    EXPECT_LT(took, timeout + 1);
    EXPECT_TRUE(EndsWith(Tokens(st.tnc->written), kPutBack));
  }
}

TEST(TncTerminal, KeysKeepItOpen) {
  TncStation st;
  InitTnc(st.p);
  const double start = Clock(st.p);
  // A key every 200 seconds: the terminal stays open until 240 seconds after the last one.
  int typed = 0;
  st.keys.source = [&]() -> std::string {
    // The comma operator counts the key before returning it, so one key each falls due at 200, 400
    // and 600 seconds.
    if (typed < 3 && Clock(st.p) - start >= 200.0 * (typed + 1)) return ++typed, "A";
    return "";
  };
  TncTerminal(st.p, "T", "");
  // If only the first key restarted the timeout, the terminal would close at about 440 seconds
  // instead of 840.
  EXPECT_GE(Clock(st.p) - start, 600 + 240);
  EXPECT_LT(Clock(st.p) - start, 600 + 241);
}

TEST(TncTerminal, ConnectionNoticeSoundsAndTalksOnTheConnection) {
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  st.tp.keyboard.Push("\x1b");
  TncTerminal(st.p, "T", "*** CONNECTED to W3XYZ");
  EXPECT_EQ(st.tp.speaker.tones.size(), 9u);
  EXPECT_EQ(st.tp.speaker.tones[1], std::make_pair(700.0, 3.0));
  const Lines sent = Tokens(st.tnc->written);
  // Tokens 0 to 3 are the opening Ctrl-C, FLOW, BK and Echo commands; K then enters converse mode.
  EXPECT_EQ(sent.at(4), "K");
}

TEST(TncTerminal, SharedPortGoesToTheGpsAndBack) {
  TncStation st;
  auto tnc = std::make_unique<McrTnc>(st.tp.clock);
  McrTnc* sim = tnc.get();
  // This drops the station's first SimTnc, so st.tnc must not be used from here on; sim points to
  // the new one.
  st.p.ports.tnc = std::move(tnc);
  st.tp.keyboard.Push("\x1b");
  TncTerminal(st.p, "G", "Entering HSP: mode...");
  ASSERT_EQ(sim->mcr_writes.size(), 2u);
  // The first write only has to lower DTR, whatever its other bits; the second must be exactly DTR
  // and RTS.
  EXPECT_EQ(sim->mcr_writes[0] & platform::kMcrDtr, 0);
  EXPECT_EQ(sim->mcr_writes[1], platform::kMcrDtr | platform::kMcrRts);
}

// No key is queued, so the call has to return by itself. The trace text is expected even so.
TEST(TncTerminal, NothingWithoutATnc) {
  TncStation st;
  st.p.core.TncEnabled = kOff;
  TncTerminal(st.p, "T", "Entering CMD: mode...");
  EXPECT_EQ(st.tnc->written, "");
  EXPECT_EQ(st.p.core.TraceText, "TNCcomms");
}

TEST(DeviceTerminal, TalksToTheDeviceUntilEscape) {
  TncStation st;
  st.p.core.GpsMode = kOn;
  auto device = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
  platform::LoopbackChannel* gps = device.get();
  st.p.ports.device = std::move(device);
  gps->Inject("$GPRMC,120000,A\r\n");
  st.tp.keyboard.PushText("ab\r");
  st.tp.keyboard.Push("\x1b");
  DeviceTerminal(st.p);
  // The typed CR goes out as CR LF, and neither the Escape nor the injected sentence is sent to
  // the device.
  EXPECT_EQ(gps->written, "ab\r\n");
  EXPECT_EQ(st.Row(1), "Enter next VANTRO command...");
}

// The station starts without a device channel, so the terminal must report that and return without
// waiting for a key.
TEST(DeviceTerminal, NeedsADevice) {
  TncStation st;
  DeviceTerminal(st.p);
  EXPECT_NE(st.Row(st.p.core.ScreenRows - 2).find("COMM port not activated for that device..."),
            std::string::npos);
}

}  // namespace
}  // namespace vantro::test
