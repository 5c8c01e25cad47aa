// Opening the channels from the settings, and the port operations with their error reports.
#include "tnc/ports.h"

#include <gtest/gtest.h>

#include "common/station.h"
#include "core/errors.h"
#include "core/waits.h"

namespace vantro {
namespace {

using testing::Station;

TEST(OpenPorts, TncChannelAndItsModemControlAddress) {
  // Each address is the port's well-known base plus 4, the offset of a UART's modem control
  // register: COM1 at 1016 gives 1020, COM2 at 760 gives 764.
  const std::pair<const char*, int> cases[] = {
      {"COM1:", 1020}, {"COM2:", 764}, {"COM3:", 1004}, {"COM4:", 748}};
  for (const auto& [port, mcr] : cases) {
    Station st;
    st.p.core.TncEnabled = kOn;
    st.p.core.TncPortName = port;
    st.p.core.TncBaud = "1200";
    OpenPorts(st.p);
    EXPECT_EQ(st.p.ports.TncMcrPort, mcr) << port;
    ASSERT_EQ(st.tp.ports.opened.size(), 1u) << port;
    EXPECT_EQ(st.tp.ports.opened[0].first, port) << "each port reaches its own spec";
    EXPECT_EQ(st.tp.ports.bauds[0], 1200);
    EXPECT_TRUE(st.p.ports.tnc);
    EXPECT_FALSE(st.p.ports.device);
  }
}

// No channel object exists after this, so Waiting has to answer 0 for an empty slot; writing to
// and reading from an unopened channel are held to the same rule further down.
TEST(OpenPorts, NoTncPortOpensNothingAndTheReceivePathStaysIdle) {
  Station st;
  st.p.core.TncEnabled = kOff;
  st.p.core.TncPortName = "NONE";
  OpenPorts(st.p);
  EXPECT_TRUE(st.tp.ports.opened.empty());
  EXPECT_EQ(Waiting(st.p, kTncChannel), 0);
}

TEST(OpenPorts, DeviceChannelForEachDeviceKindAndLoranAt600) {
  struct Case {
    // A pointer to member lets each row switch on a different mode flag of a fresh station, so
    // exactly one device kind is set per case.
    int CoreState::*mode;
    const char* baud;
    // The baud the port must be opened with, where 0 means that no port may be opened. Loran is
    // the row where this differs from the setting: 4800 is configured, 600 is used.
    int opened_at;
  };
  const Case cases[] = {
      {&CoreState::GpsMode, "4800", 4800},  {&CoreState::WxMode, "2400", 2400},
      {&CoreState::DfMode, "300", 300},     {&CoreState::MouseMode, "1200", 1200},
      {&CoreState::LoranMode, "4800", 600}, {&CoreState::StreetsMode, "4800", 0},
  };
  for (const Case& c : cases) {
    Station st;
    st.p.core.*c.mode = kOn;
    st.p.core.DevicePortName = "COM2:";
    st.p.core.DeviceBaud = c.baud;
    OpenPorts(st.p);
    if (c.opened_at == 0) {
      EXPECT_TRUE(st.tp.ports.opened.empty()) << "street maps need no device port";
      // Leaves before the checks below, which read the first opened port and would fail on an
      // empty list.
      continue;
    }
    ASSERT_EQ(st.tp.ports.opened.size(), 1u);
    EXPECT_EQ(st.tp.ports.opened[0].first, "COM2:");
    EXPECT_EQ(st.tp.ports.bauds[0], c.opened_at) << c.baud;
    EXPECT_TRUE(st.p.ports.device);
  }
}

TEST(OpenPorts, PortThatDoesNotOpenIsReportedAndTheStationGoesOn) {
  Station st;
  st.p.core.TncEnabled = kOn;
  st.p.core.TncPortName = "COM1:";
  st.p.core.GpsMode = kOn;
  st.p.core.DevicePortName = "COM2:";
  st.tp.ports.missing = {"COM1:"};
  OpenPorts(st.p);
  EXPECT_FALSE(st.p.ports.tnc);
  EXPECT_TRUE(st.p.ports.device) << "the other port still opens";
  // TextRow counts rows from 1 but substr counts from 0, so offset 51 is screen column 52.
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 13), "COM1:-BadName");
  EXPECT_EQ(st.tp.screen.TextRow(25).substr(0, 20), " COM1: no such port ");
  // The modem control address comes from the port's name, so it is set even though the open
  // failed.
  EXPECT_EQ(st.p.ports.TncMcrPort, 1020);
}

TEST(OpenPorts, TheReasonIsFramedOnTheBottomRowInEitherGeometry) {
  const std::pair<platform::DisplayCaps, int> cases[] = {{{}, 14}, {{.ega = false}, 8}};
  for (const auto& [caps, char_height] : cases) {
    Station st({.caps = caps});
    if (!caps.ega) st.tp.screen.SetGraphicsMode(platform::GraphicsMode::Colour200);
    st.p.core.CharHeight = char_height;
    st.p.core.TncEnabled = kOn;
    st.p.core.TncPortName = "COM1:";
    st.tp.ports.missing = {"COM1:"};
    OpenPorts(st.p);
    const platform::Surface& s = st.tp.screen;
    const int top = 24 * char_height, bottom = 25 * char_height - 1;
    EXPECT_EQ(s.Point(0, top), 12);
    EXPECT_EQ(s.Point(639, bottom), 12);
    EXPECT_EQ(s.Point(320, bottom), 12);
    EXPECT_EQ(s.Point(320, top - 1), 0);
    EXPECT_EQ(bottom, s.height() - 1) << "the frame's bottom is the last line of the screen";
  }
}

TEST(OpenPorts, FirstBeaconAndPositionTwoSecondsOn) {
  Station st;
  OpenPorts(st.p);
  // The expected value reads the clock after the call, so this holds only while the test clock
  // stands still in between.
  EXPECT_DOUBLE_EQ(st.p.transmit.NextBeaconTime, Clock(st.p) + 2);
  EXPECT_DOUBLE_EQ(st.p.transmit.NextDeviceTxTime, Clock(st.p) + 2);
}

TEST(OpenPorts, SavesTheViewAsTheStartupView) {
  Station st;
  st.p.view.MapCenterLat = 39;
  st.p.view.MapCenterLon = 76.5;
  st.p.view.ViewRange = 32;
  OpenPorts(st.p);
  EXPECT_EQ(st.p.view.StartupView.Lat, 39);
  EXPECT_EQ(st.p.view.StartupView.Lon, 76.5);
  EXPECT_EQ(st.p.view.StartupView.Range, 32);
}

TEST(Ports, ReadLineTakesOnlyWhatWaits) {
  Station st;
  platform::LoopbackChannel& dev = st.AttachDevice();
  // The first read consumes the text up to and including the carriage return. The line feed stays
  // at the head of the channel and so leads the second result, which is why code that parses
  // sentences must cope with it.
  dev.Inject("$GPGLL,1\r\n$GPV");
  EXPECT_EQ(ReadLine(st.p, kDeviceChannel), "$GPGLL,1");
  EXPECT_EQ(ReadLine(st.p, kDeviceChannel), "\n$GPV") << "no carriage return: what waits";
  EXPECT_EQ(ReadLine(st.p, kDeviceChannel), "");
  EXPECT_EQ(st.tp.host.idled, 0) << "never waits";
}

TEST(Ports, WritesGoOutUnchangedOrWithACarriageReturn) {
  Station st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  WriteText(st.p, kTncChannel, "\x03");
  WriteLine(st.p, kTncChannel, "MYCALL N0CALL");
  EXPECT_EQ(tnc.written, "\x03MYCALL N0CALL\r");
  // Only the TNC channel is attached here, so the device slot is empty for this write and the read
  // after it.
  WriteLine(st.p, kDeviceChannel, "nothing open");  // swallowed
  EXPECT_EQ(ReadChars(st.p, kDeviceChannel, 5), "");
}

TEST(Ports, ModemControlOfTheTncPort) {
  Station st;
  EXPECT_EQ(ReadMcr(st.p), 0) << "no TNC port";
  st.AttachTnc();
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrDtr | platform::kMcrRts);
  // The value replaces the whole register instead of adding bits: writing RTS alone is what drops
  // DTR.
  WriteMcr(st.p, platform::kMcrRts);
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrRts);
}

TEST(Ports, OverflowIsReportedAndTheCountTakenAgain) {
  Station st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  // More than the channel's buffer holds. The one call to Waiting meets the overflow, reports it
  // and counts again, so it returns the 2048 that fit, with a single error noted.
  tnc.Inject(std::string(3000, 'x'));
  EXPECT_EQ(Waiting(st.p, kTncChannel), 2048);
  EXPECT_EQ(st.p.core.ErrorFlag, 69);
  EXPECT_EQ(st.p.core.ErrorCount, 1);
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 21), " Comm-buffer-overflow");
}

TEST(Ports, OverflowInTheTerminalModeSkipsTheReadOnce) {
  Station st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  // This text marks the terminal mode for the error handling. With it set, an overflow makes
  // Waiting return 0 instead of counting again, and the text is cleared, so the second call takes
  // the normal path and finds the 2048 characters still there.
  st.p.core.TraceText = "TNCcomms";
  tnc.Inject(std::string(3000, 'x'));
  EXPECT_EQ(Waiting(st.p, kTncChannel), 0);
  EXPECT_EQ(st.p.core.TraceText, "");
  EXPECT_EQ(Waiting(st.p, kTncChannel), 2048) << "nothing that waits is lost";
}

TEST(Ports, TransportTroubleIsShownOnTheBottomRow) {
  Station st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Close("peer closed");
  EXPECT_EQ(Waiting(st.p, kTncChannel), 0);
  // The row comes from ScreenRows, not a fixed 25, and the reason is shown with a space put before
  // it.
  EXPECT_EQ(st.tp.screen.TextRow(st.p.core.ScreenRows).substr(0, 12), " peer closed");
  EXPECT_EQ(st.p.core.ErrorCount, 0) << "a report, not an error to recover from";
}

// A channel whose device goes away once, as a pulled USB adapter does; the transport then
// tries to get it back by itself.
class LosingChannel : public platform::LoopbackChannel {
 public:
  LosingChannel() : LoopbackChannel(kTncBufferSize) {}
  bool lose = false;

 protected:
  void Pump() override {
    // The exchange clears the flag as it reads it, so only one pump reports the loss. Were it left
    // set, the retried count would meet the same error again.
    if (std::exchange(lose, false)) ReportIoError("/dev/ttyUSB0: device disappeared, trying again");
    LoopbackChannel::Pump();
  }
};

TEST(Ports, ALostDeviceIsAnIoGlitchThatIsRetriedAndReported) {
  Station st;
  auto channel = std::make_unique<LosingChannel>();
  // Taken before the move below, which hands over ownership but leaves the object where it is, so
  // the reference stays good as long as the program keeps the channel.
  LosingChannel& tnc = *channel;
  st.p.ports.tnc = std::move(channel);
  st.p.core.TncEnabled = kOn;
  tnc.Inject("abc");
  tnc.lose = true;
  EXPECT_EQ(Waiting(st.p, kTncChannel), 3) << "the retry counts again";
  EXPECT_EQ(st.p.core.ErrorFlag, kErrDeviceIo);
  EXPECT_EQ(st.p.core.ErrorCount, 1);
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 13), "  I/O-glitch-");
  const std::string report = " /dev/ttyUSB0: device disappeared, trying again";
  EXPECT_EQ(st.tp.screen.TextRow(st.p.core.ScreenRows).substr(0, report.size()), report);
  EXPECT_EQ(st.p.core.HeldReports.size(), 1u) << "kept until the operator has seen it";
}

}  // namespace
}  // namespace vantro
