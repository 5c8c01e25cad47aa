// The links against real peers: Dire Wolf on loopback, fed with audio made by gen_packets,
// and a small APRS-IS server.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/heard.h"
#include "core/channels.h"
#include "core/timestamp.h"
#include "link/link_fixture.h"
#include "link/peers.h"
#include "platform/clock.h"
#include "platform/link/aprs_is.h"
#include "platform/link/open.h"
#include "platform/serial.h"
#include "stations/tables.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro::linktest {
namespace {

// Opened as the program opens any port spec.
std::unique_ptr<platform::SerialChannel> Open(const std::string& spec) {
  platform::SystemClock clock;
  std::string why;
  auto channel = platform::OpenChannel(spec, 9600, kTncBufferSize, clock, &why);
  EXPECT_TRUE(channel) << spec << ": " << why;
  return channel;
}

bool Connected(platform::SerialChannel& ch) {
  return static_cast<platform::link::LinkChannel&>(ch).connected();
}

// Connected, and the peer has taken the link's first requests (AGW asks for raw frames).
bool Ready(platform::SerialChannel& ch) {
  return static_cast<platform::link::LinkChannel&>(ch).ready();
}

// Lines as the program reads them: up to each carriage return, the last prompt taken off.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c != '\r') {
      line += c;
      continue;
    }
    if (line.rfind("cmd:", 0) == 0) line.erase(0, 4);
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  return lines;
}

// Packets as they would be heard on the air: a mobile repeated by a first digipeater, a fixed
// station heard direct, a status with an SSID on the destination.
const std::vector<std::string> kOnAir = {
    "N0ABC-9>APRS,WIDE1-1*,WIDE2-1:!4905.10N/07204.60W>Mobile heading home",
    "N0DEF>APRS:!4904.20N/07203.10W-Fixed station on the hill",
    "N0GHI-2>APZ001-3,RELAY*:>Status text with ssid on destination",
};

class DireWolfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!DireWolf::Available(&why)) GTEST_SKIP() << "Dire Wolf tests skipped: " << why;
    // Dire Wolf takes configuration paths of at most 99 characters.
    char dir[] = "/tmp/vantro-dw-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_TRUE(dw_.Start(dir_.string(), &why)) << why;
  }

  void TearDown() override {
    dw_.Stop();
    // The log stays beside the other test output for a look after a failure.
    if (!dir_.empty()) {
      const auto name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::copy_file(dir_ / "direwolf.log",
                                 OutputPath(std::string("direwolf-") + name + ".log"),
                                 std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove_all(dir_);
    }
  }

  std::filesystem::path dir_;
  DireWolf dw_;
};

TEST_F(DireWolfTest, HeardPacketsArriveThroughKissTcpAndAgwAsMonitoredLines) {
  auto kiss = Open("kiss-tcp:127.0.0.1:" + std::to_string(dw_.kiss_port));
  auto agw = Open("agw:localhost:" + std::to_string(dw_.agw_port));
  ASSERT_TRUE(PumpUntil([&] { return Ready(*kiss) && Ready(*agw); }, {kiss.get(), agw.get()}));
  std::string why;
  ASSERT_TRUE(dw_.Play(kOnAir, &why)) << why;
  std::string from_kiss, from_agw;
  PumpUntil(
      [&] {
        return SplitLines(from_kiss).size() >= kOnAir.size() &&
               SplitLines(from_agw).size() >= kOnAir.size();
      },
      {kiss.get(), agw.get()},
      [&] {
        from_kiss += kiss->Read(kiss->Waiting());
        from_agw += agw->Read(agw->Waiting());
      });
  EXPECT_EQ(SplitLines(from_kiss), kOnAir) << dw_.Log();
  EXPECT_EQ(SplitLines(from_agw), kOnAir) << dw_.Log();
}

TEST_F(DireWolfTest, HeardStationsReachTheTables) {
  LinkStation s;
  s.Attach(Open("kiss-tcp:[::1]:" + std::to_string(dw_.kiss_port)));
  // Dire Wolf may listen on IPv4 only; then the link says so and the test goes on over IPv4.
  if (!PumpUntil([&] { return Connected(*s.p.ports.tnc); }, {s.p.ports.tnc.get()}, {}, 2))
    s.Attach(Open("kiss-tcp:127.0.0.1:" + std::to_string(dw_.kiss_port)));
  ASSERT_TRUE(PumpUntil([&] { return Connected(*s.p.ports.tnc); }, {s.p.ports.tnc.get()}));
  MakeTimeStamp(s.p);
  InitTnc(s.p);
  FlushTnc(s.p);
  std::string why;
  ASSERT_TRUE(dw_.Play(kOnAir, &why)) << why;
  auto found = [&](const char* call) {
    FindPosits(s.p, call);
    return s.p.tables.PositsIndex > 0;
  };
  EXPECT_TRUE(PumpUntil([&] { return found("N0ABC-9") && found("N0DEF"); }, {s.p.ports.tnc.get()},
                        [&] {
                          if (Waiting(s.p, kTncChannel) > 0) RcvPkt(s.p);
                        }))
      << dw_.Log();
}

TEST_F(DireWolfTest, OwnBeaconAndPositionAppearInTheTransmitLog) {
  for (const std::string kind : {"kiss-tcp", "agw"}) {
    LinkStation s;
    const int port = kind == "agw" ? dw_.agw_port : dw_.kiss_port;
    s.Attach(Open(kind + ":127.0.0.1:" + std::to_string(port)));
    s.p.tables.LatestList[0].Assign("N0CALL-5  201200 @201200/Beacon through " + kind);
    ASSERT_TRUE(PumpUntil([&] { return Connected(*s.p.ports.tnc); }, {s.p.ports.tnc.get()}));
    MakeTimeStamp(s.p);
    InitTnc(s.p);
    s.tp.clock.Advance(3);
    MakeTimeStamp(s.p);
    TransmitPass(s.p);
    // Dire Wolf logs each frame it sends as "[0L] SOURCE>DEST,PATH:INFO".
    const std::string beacon = "[0L] N0CALL-5>APZVNT,WIDE1-1,WIDE2-1:>Beacon through " + kind;
    const std::string position =
        "[0L] N0CALL-5>APZVNT,WIDE1-1,WIDE2-1:@201200/4903.50N/07201.75W-Test station";
    auto logged = [&](const std::string& text) {
      return dw_.Log().find(text + "\n") != std::string::npos;
    };
    EXPECT_TRUE(
        PumpUntil([&] { return logged(beacon) && logged(position); }, {s.p.ports.tnc.get()}))
        << kind << "\n"
        << dw_.Log();
  }
}

TEST_F(DireWolfTest, ARestartIsReportedAndHealsByItself) {
  auto kiss = Open("kiss-tcp:127.0.0.1:" + std::to_string(dw_.kiss_port));
  std::vector<std::string> reports;
  auto collect = [&] {
    const std::string r = Trimmed(kiss->TakeError());
    if (!r.empty()) reports.push_back(r);
  };
  ASSERT_TRUE(PumpUntil([&] { return Connected(*kiss); }, {kiss.get()}, collect));
  dw_.Stop();
  ASSERT_TRUE(PumpUntil([&] { return !Connected(*kiss); }, {kiss.get()}, collect));
  std::string why;
  ASSERT_TRUE(dw_.Start(dir_.string(), &why, true)) << why;
  ASSERT_TRUE(PumpUntil([&] { return Connected(*kiss); }, {kiss.get()}, collect));
  EXPECT_EQ(reports, (std::vector<std::string>{"kiss-tcp: connected", "kiss-tcp: lost, retry 1s",
                                               "kiss-tcp: connected"}));
  // And the link carries packets again.
  ASSERT_TRUE(dw_.Play({kOnAir[1]}, &why)) << why;
  std::string heard;
  PumpUntil([&] { return !SplitLines(heard).empty(); }, {kiss.get()},
            [&] { heard += kiss->Read(kiss->Waiting()); });
  EXPECT_EQ(SplitLines(heard), std::vector<std::string>{kOnAir[1]});
}

// An APRS-IS link on the test server, with a time the test moves for the retry delays.
struct AprsIsLink {
  explicit AprsIsLink(const std::string& passcode) {
    std::string error;
    settings.Take("APRSIS_PASSCODE=" + passcode, &error);
    channel = std::make_unique<platform::link::LinkChannel>(
        "aprs-is",
        platform::link::MakeTcpConnector("127.0.0.1", std::to_string(server.port()),
                                         [this] { return now; }),
        platform::link::MakeAprsIsProtocol(settings), kTncBufferSize, [this] { return now; });
    ch = channel.get();
  }
  // Pumps link and server until `done`, keeping every report of the link.
  bool Until(const std::function<bool()>& done, double seconds = 15) {
    return PumpUntil(
        done, {ch},
        [&] {
          server.Pump();
          const std::string r = Trimmed(ch->TakeError());
          if (!r.empty()) reports.push_back(r);
        },
        seconds);
  }
  AprsIsServer server;
  platform::link::LinkSettings settings;
  double now = 5000;
  std::unique_ptr<platform::link::LinkChannel> channel;  // until a station takes it
  platform::link::LinkChannel* ch = nullptr;
  std::vector<std::string> reports;
};

TEST(AprsIsServerTest, ReceiveOnlyLoginHearsPacketsButSendsNothing) {
  LinkStation s;
  AprsIsLink link("-1");
  platform::link::LinkChannel* ch = link.ch;
  s.Attach(std::move(link.channel));
  MakeTimeStamp(s.p);
  // No login before the program has given the call.
  ASSERT_TRUE(link.Until([&] { return link.server.has_client(); }));
  EXPECT_TRUE(link.server.logins.empty());
  InitTnc(s.p);
  ASSERT_TRUE(link.Until([&] { return !link.server.logins.empty(); }));
  EXPECT_EQ(link.server.logins,
            std::vector<std::string>{"user N0CALL-5 pass -1 vers VANTRO 6.6 filter m/100"});

  link.server.Send(
      "# keepalive 20 Dec 2026\r\n"
      "N0ABC-9>APRS,TCPIP*,qAC,T2TEST:!4905.10N/07204.60W>Mobile on the net\r\n"
      "*** CONNECTED to N0EVIL\r\n"
      "#N0DEF>APRS:!4904.20N/07203.10W-Comment line\r\n");
  auto found = [&] {
    FindPosits(s.p, "N0ABC-9");
    return s.p.tables.PositsIndex > 0;
  };
  ASSERT_TRUE(PumpUntil(found, {ch}, [&] {
    link.server.Pump();
    if (Waiting(s.p, kTncChannel) > 0) RcvPkt(s.p);
  }));
  for (const std::string& line : s.p.rx.RecentLines) {
    EXPECT_EQ(line.find('#'), std::string::npos) << line;
    EXPECT_EQ(line.find("***"), std::string::npos) << line;
  }

  // The beacon and the position go nowhere; the operator is told once.  The position makes the
  // filter follow the station.
  s.tp.clock.Advance(3);
  MakeTimeStamp(s.p);
  TransmitPass(s.p);
  ASSERT_TRUE(link.Until([&] { return !link.server.lines.empty(); }));
  link.Until([] { return false; }, 0.3);
  EXPECT_EQ(link.server.lines, std::vector<std::string>{"#filter r/49.06/-72.03/100"});
  EXPECT_EQ(ch->lost_sent(), 2);
}

TEST(AprsIsServerTest, VerifiedLoginSendsAndADroppedConnectionIsMadeAgain) {
  AprsIsLink link("12345");
  link.channel->SetOwnPosition(49.0583, -72.0292);
  link.channel->Write("\x03MYCALL N0CALL-5\rUN APRS VIA WIDE1-1\rK\r");
  link.server.verify = true;
  ASSERT_TRUE(link.Until([&] {
    return std::find(link.reports.begin(), link.reports.end(), "aprs-is: verified") !=
           link.reports.end();
  }));
  EXPECT_EQ(link.server.logins, std::vector<std::string>{"user N0CALL-5 pass 12345 vers VANTRO "
                                                         "6.6 filter r/49.06/-72.03/100"});
  link.channel->Write(">Status over the net\r");
  ASSERT_TRUE(link.Until([&] { return !link.server.lines.empty(); }));
  EXPECT_EQ(link.server.lines,
            std::vector<std::string>{"N0CALL-5>APRS,TCPIP*:>Status over the net"});

  // The server drops the client: reported, tried again after the first delay, logged in again.
  link.server.DropClient();
  ASSERT_TRUE(link.Until([&] { return !link.ch->connected(); }));
  link.now += 1.01;
  ASSERT_TRUE(link.Until([&] {
    return std::count(link.reports.begin(), link.reports.end(), "aprs-is: verified") == 2;
  }));
  EXPECT_EQ(link.server.logins.size(), 2u);
  EXPECT_EQ(link.server.connections, 2);

  // A server that goes quiet (no keep-alive) counts as lost.
  link.now += platform::link::kAprsIsSilence + 1;
  ASSERT_TRUE(link.Until([&] { return !link.ch->connected(); }));
  EXPECT_EQ(link.reports,
            (std::vector<std::string>{"aprs-is: connected", "aprs-is: verified",
                                      "aprs-is: lost, retry 1s", "aprs-is: connected",
                                      "aprs-is: verified", "aprs-is: silent, retry 1s"}));
  for (const std::string& r : link.reports) EXPECT_EQ(r.find("12345"), std::string::npos);
}

TEST(AprsIsServerTest, PortsFileSettingsReachTheLogin) {
  AprsIsServer server;
  const std::filesystem::path file = OutputPath("aprs-is-ports.cfg");
  std::ofstream(file) << "COM3=aprs-is:127.0.0.1:" << server.port() << "\n"
                      << "APRSIS_PASSCODE=12345\nAPRSIS_FILTER=b/N0ABC* t/m\n";
  platform::PortMap map;
  std::string error;
  ASSERT_TRUE(map.LoadFile(file.string(), &error)) << error;
  platform::SystemClock clock;
  platform::SystemPorts ports(map, clock);
  auto channel = ports.Open("COM3:", 9600, kTncBufferSize, &error);
  ASSERT_TRUE(channel) << error;
  channel->Write("\x03MYCALL N0CALL\rK\r");
  ASSERT_TRUE(
      PumpUntil([&] { return !server.logins.empty(); }, {channel.get()}, [&] { server.Pump(); }));
  EXPECT_EQ(server.logins,
            std::vector<std::string>{"user N0CALL pass 12345 vers VANTRO 6.6 filter b/N0ABC* t/m"});

  // A bad passcode line stops the start, and the message does not repeat it.
  std::ofstream(file) << "APRSIS_PASSCODE=9876x\n";
  platform::PortMap bad;
  EXPECT_FALSE(bad.LoadFile(file.string(), &error));
  EXPECT_NE(error.find("line 1: APRSIS_PASSCODE"), std::string::npos) << error;
  EXPECT_EQ(error.find("9876"), std::string::npos) << error;

  // A malformed link spec fails to open like any bad port.
  for (const char* spec : {"kiss-tcp:", "agw:host:notaport", "aprs-is:[::1", "kiss:@9600",
                           "kiss:/dev/null@fast", "kiss-tcp:host:70000"}) {
    std::string why;
    EXPECT_FALSE(platform::OpenChannel(spec, 9600, kTncBufferSize, clock, &why)) << spec;
    EXPECT_NE(why.find("expected"), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace vantro::linktest
