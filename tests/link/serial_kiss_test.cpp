// KISS over a serial device, on a pseudo-terminal the test holds the other end of: frames
// written to the "radio" arrive as monitored lines, the station's lines leave as frames, and
// the device going away is reported and looked for again.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "link/link_fixture.h"
#include "link/peers.h"
#include "platform/link/ax25.h"
#include "platform/link/channel.h"
#include "platform/link/kiss.h"

namespace vantro::linktest {
namespace {

using namespace platform::link;

Address A(std::string_view text) {
  Address a;
  EXPECT_TRUE(ParseAddress(text, &a)) << text;
  return a;
}

TEST(SerialKissTest, FramesBothWaysAndAnAdapterThatGoesAway) {
  int radio = -1, device = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&radio, &device, name, nullptr, nullptr), 0);
  ::close(device);  // the link opens it by its name, as a real port
  double now = 100;
  LinkChannel link("kiss", MakeDeviceConnector(name, 9600), MakeKissProtocol(), 2048,
                   [&] { return now; });
  ASSERT_TRUE(link.connected()) << Trimmed(link.TakeError());
  EXPECT_EQ(Trimmed(link.TakeError()), "kiss: connected");

  const std::string heard =
      KissEncode(0, kKissData, EncodeUi(A("N0ABC"), A("APRS"), {}, ">on air"));
  ASSERT_EQ(::write(radio, heard.data(), heard.size()), static_cast<ssize_t>(heard.size()));
  std::string got;
  PumpUntil([&] { return got.find('\r') != std::string::npos; }, {&link},
            [&] { got += link.Read(link.Waiting()); });
  EXPECT_EQ(got, "N0ABC>APRS:>on air\r");

  link.Write("\x03MYCALL N0CALL-7\rK\r>from the station\r");
  KissDecoder decoder(kMaxFrame);
  std::vector<std::string> sent;
  PumpUntil([&] { return !sent.empty(); }, {&link},
            [&] {
              char buffer[512];
              const ssize_t n = ::read(radio, buffer, sizeof buffer);
              if (n > 0) {
                decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)),
                             [&](int, std::string_view f) {
                               auto frame = DecodeFrame(f);
                               sent.push_back(frame ? MonitorText(HeardOf(*frame), true) : "?");
                             });
              }
            });
  EXPECT_EQ(sent, std::vector<std::string>{"N0CALL-7>APRS:>from the station"});

  // The adapter is pulled: reported, and looked for again after a second.
  ::close(radio);
  PumpUntil([&] { return !link.connected(); }, {&link});
  EXPECT_EQ(Trimmed(link.TakeError()), "kiss: device gone, retry 1s");
  now += 1.01;
  link.Waiting();
  EXPECT_EQ(Trimmed(link.TakeError()), "kiss: no device, retry 2s");
}

}  // namespace
}  // namespace vantro::linktest
