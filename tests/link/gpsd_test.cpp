// The gpsd: port spec against a small gpsd stand-in on loopback: the watch request, the NMEA
// sentences handed on as from a serial GPS (and nothing of gpsd's JSON), a lost connection
// made again, a gpsd not there reported and retried.
#include <gtest/gtest.h>

#include "peers.h"
#include "platform/headless/fakes.h"
#include "platform/link/gpsd.h"
#include "platform/link/open.h"
#include "platform/serial.h"

namespace vantro::platform {
namespace {

using linktest::AprsIsServer;
using linktest::PumpUntil;

constexpr size_t kDeviceBuffer = 1024;

std::unique_ptr<SerialChannel> OpenGpsd(const std::string& spec, std::string* error) {
  FakeClock clock;
  return OpenChannel(spec, 4800, kDeviceBuffer, clock, error);
}

// A spec that opens has been parsed, not connected; connecting comes later, so no gpsd need be
// running. Brackets keep the colons of an IPv6 address apart from the port, and port 0 is refused.
TEST(GpsdSpec, HostAndPortAreOptional) {
  struct Case {
    std::string spec;
    bool opens;
  };
  const Case cases[] = {
      {"gpsd:", true},           {"gpsd:localhost", true},  {"gpsd:127.0.0.1:2948", true},
      {"gpsd:[::1]:2947", true}, {"gpsd:host:port", false}, {"gpsd:host:0", false}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(OpenGpsd(c.spec, &error) != nullptr, c.opens) << c.spec << " " << error;
    if (!c.opens) {
      EXPECT_NE(error.find("expected gpsd:[HOST[:PORT]]"), std::string::npos);
    }
  }
}

TEST(GpsdChannel, AsksForNmeaAndHandsOnOnlyTheSentences) {
  AprsIsServer gpsd;  // accepts, sends a "#" banner line, keeps what the client sends
  std::string error;
  auto ch = OpenGpsd("gpsd:127.0.0.1:" + std::to_string(gpsd.port()), &error);
  ASSERT_NE(ch, nullptr) << error;
  // Channel and server are driven by the same loop, so each wait has to pump both. Waiting for the
  // request also makes sure the connection stands before anything is sent on it.
  ASSERT_TRUE(PumpUntil([&] { return !gpsd.lines.empty(); }, {ch.get()}, [&] { gpsd.Pump(); }));
  EXPECT_EQ(gpsd.lines.front(), "?WATCH={\"enable\":true,\"nmea\":true}");
  // TakeError hands out status texts as well as failures, so a good connection is reported here
  // too.
  EXPECT_EQ(ch->TakeError().substr(0, 15), "gpsd: connected");

  gpsd.Send("{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n");
  gpsd.Send("$GPGGA,171206,3904.5000,N,07631.2500,W,1,07,1.1,18.0,M,,,,*4C\r\n");
  // This piece ends inside a sentence, at "07631.", and the next begins with "250". The channel
  // has to hold the half line and join it, while the JSON line in the same piece is dropped.
  gpsd.Send("{\"class\":\"TPV\",\"mode\":3}\r\n$GPRMC,171206,A,3904.500,N,07631.");
  gpsd.Send("250,W,007.4,312.8,201226,,,A*7A\r\n");
  std::string got;
  ASSERT_TRUE(PumpUntil(
      [&] {
        got += ch->Read(ch->Waiting());
        return got.find("*7A\r\n") != std::string::npos;
      },
      {ch.get()}, [&] { gpsd.Pump(); }));
  EXPECT_EQ(got,
            "$GPGGA,171206,3904.5000,N,07631.2500,W,1,07,1.1,18.0,M,,,,*4C\r\n"
            "$GPRMC,171206,A,3904.500,N,07631.250,W,007.4,312.8,201226,,,A*7A\r\n");
}

TEST(GpsdChannel, AReaderThatFellBehindFindsTheNewestSentences) {
  AprsIsServer gpsd;
  std::string error;
  auto ch = OpenGpsd("gpsd:127.0.0.1:" + std::to_string(gpsd.port()), &error);
  ASSERT_TRUE(PumpUntil([&] { return !gpsd.lines.empty(); }, {ch.get()}, [&] { gpsd.Pump(); }));
  std::string burst;
  // Each sentence is 63 bytes, so 200 make 12600, while 1024 bytes have room for 16 whole ones.
  // The times run from 171000 to 171199, which tells the oldest from the newest.
  for (int i = 0; i < 200; ++i)
    burst += "$GPGGA,17" + std::to_string(1000 + i) +
             ",3904.5000,N,07631.2500,W,1,07,1.1,18.0,M,,,,*00\r\n";
  gpsd.Send(burst);
  ASSERT_TRUE(PumpUntil([&] { return ch->Waiting() > 900; }, {ch.get()}, [&] { gpsd.Pump(); }));
  // Take in everything sent, then read as the GPS read does after a pause.
  PumpUntil([] { return false; }, {ch.get()}, [&] { gpsd.Pump(); }, 0.3);
  std::string all;
  for (int n = ch->Waiting(); n > 0; n = ch->Waiting()) all += ch->Read(n);
  EXPECT_NE(all.find("$GPGGA,171199,"), std::string::npos) << "the last sentence is kept";
  EXPECT_EQ(all.find("$GPGGA,171000,"), std::string::npos) << "the first ones were dropped";
  // Dropping old sentences is the intended behaviour here, so it must not be reported as an
  // overflow.
  EXPECT_FALSE(ch->TakeOverflow());
}

TEST(GpsdChannel, ALostGpsdIsReportedAndConnectedAgain) {
  AprsIsServer gpsd;
  std::string error;
  auto ch = OpenGpsd("gpsd:127.0.0.1:" + std::to_string(gpsd.port()), &error);
  ASSERT_TRUE(PumpUntil([&] { return gpsd.connections == 1 && !gpsd.lines.empty(); }, {ch.get()},
                        [&] { gpsd.Pump(); }));
  // Takes away the "connected" text, so that the first report caught below is the one about the
  // loss.
  ch->TakeError();
  gpsd.DropClient();
  std::string report;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // Taking the text also clears it, and reconnecting brings further ones, so the first that
        // is not empty is kept.
        const std::string e = ch->TakeError();
        if (!e.empty() && report.empty()) report = e;
        // Two lines are needed because the watch request has to be sent again on the new
        // connection.
        return gpsd.connections == 2 && gpsd.lines.size() >= 2;
      },
      {ch.get()}, [&] { gpsd.Pump(); }));
  EXPECT_EQ(report.substr(0, 24), "gpsd: lost, retry 1s    ");
}

TEST(GpsdChannel, AGpsdThatIsNotThereIsReportedAndTriedAgain) {
  std::string error;
  auto ch = OpenGpsd("gpsd:127.0.0.1:" + std::to_string(linktest::FreePort()), &error);
  ASSERT_NE(ch, nullptr) << "the port opens; the gpsd is looked for in the background";
  std::string report;
  // The result is not checked: if the time runs out, `report` stays empty and the comparison below
  // fails.
  PumpUntil(
      [&] {
        report = ch->TakeError();
        return !report.empty();
      },
      {ch.get()});
  EXPECT_EQ(report.substr(0, 25), "gpsd: refused, retry 1s  ");
  // Zero or more means that a further event, the retry, is scheduled.
  EXPECT_GE(ch->NextEventIn(), 0);
  EXPECT_EQ(ch->Waiting(), 0);
}

}  // namespace
}  // namespace vantro::platform
