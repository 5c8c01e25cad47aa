// A message exchange with the other side played by programs nobody here wrote: Dire Wolf over
// kiss-tcp (its own log of the frames it transmits is read back, and decode_aprs reads them),
// and an APRS-IS server.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/heard.h"
#include "core/timestamp.h"
#include "link/link_fixture.h"
#include "link/peers.h"
#include "messaging/message_reading.h"
#include "messaging/messages.h"
#include "platform/clock.h"
#include "platform/link/aprs_is.h"
#include "platform/link/connect.h"
#include "platform/link/open.h"
#include "tnc/ports.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro::linktest {
namespace {

using testing::DecodedMessage;

// The station with its own beacon and position kept out of the way.
void Start(LinkStation& s) {
  MakeTimeStamp(s.p);
  InitTnc(s.p);
  FlushTnc(s.p);
  s.p.transmit.NextBeaconTime = s.p.transmit.NextDeviceTxTime = 1e9;
}

// Runs the receive path on what the link brings.
void Receive(LinkStation& s) {
  // At most one RcvPkt call is made per pump turn, and none when nothing waits, so traffic that
  // needs several calls is taken over several turns.
  if (Waiting(s.p, kTncChannel) > 0) RcvPkt(s.p);
}

// The frames Dire Wolf logs as sent ("[0L] SOURCE>DEST,PATH:INFO"), as monitored lines.
std::vector<std::string> Transmitted(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with start 0 matches only at the beginning of the line. The tag is five characters
    // long, so "[0L] N0CALL-5>APZVNT:x" becomes "N0CALL-5>APZVNT:x", and received or diagnostic
    // lines are left out.
    if (line.rfind("[0L] ", 0) == 0) lines.push_back(line.substr(5));
  }
  return lines;
}

// Each test gets its own Dire Wolf in its own temporary directory. GoogleTest runs TearDown after
// a skipped or failed SetUp too, which is why the directory may still be empty there.
class DireWolfMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!DireWolf::Available(&why)) GTEST_SKIP() << "Dire Wolf tests skipped: " << why;
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array.
    char dir[] = "/tmp/vantro-dwm-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_TRUE(dw_.Start(dir_.string(), &why)) << why;
  }
  void TearDown() override {
    // Dire Wolf keeps its log open in this directory, so it is stopped before the directory is
    // removed.
    dw_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  DireWolf dw_;
};

TEST_F(DireWolfMessages, AMessageIsSentAckedAndAnsweredOverKissTcp) {
  LinkStation s;
  platform::SystemClock clock;
  std::string why;
  s.Attach(platform::OpenChannel("kiss-tcp:127.0.0.1:" + std::to_string(dw_.kiss_port), 9600,
                                 kTncBufferSize, clock, &why));
  ASSERT_TRUE(s.p.ports.tnc) << why;
  // The cast is unchecked and relies on the kiss-tcp channel being a LinkChannel. Start and the
  // messages wait until the link reports that it is connected.
  ASSERT_TRUE(PumpUntil(
      [&] { return static_cast<platform::link::LinkChannel&>(*s.p.ports.tnc).connected(); },
      {s.p.ports.tnc.get()}));
  Start(s);
  QueueMessage(s.p, "K1ABC", "Are you on the net tonight?");
  QueueMessage(s.p, "K1ABC", "Bring the antenna");
  // The log is read afresh on every call, and the whole line has to match: source, destination,
  // path and text. The addressee is padded to nine characters, so K1ABC is followed by four
  // spaces.
  auto sent = [&](const std::string& info) {
    const std::vector<std::string> lines = Transmitted(dw_.Log());
    return std::find(lines.begin(), lines.end(), "N0CALL-5>APZVNT,WIDE1-1,WIDE2-1:" + info) !=
           lines.end();
  };
  // No receive step runs here; only the first message has to be on the air before K1ABC's ack of
  // it is played.
  ASSERT_TRUE(PumpUntil([&] { return sent(":K1ABC    :Are you on the net tonight?{1"); },
                        {s.p.ports.tnc.get()}))
      << dw_.Log();

  // K1ABC answers over the air: its ack of our first, then a message with a 3-character
  // number, then the same again because it did not hear our ack.
  ASSERT_TRUE(dw_.Play({"K1ABC>APRS,WIDE1-1::N0CALL-5 :ack1",
                        "K1ABC>APRS,WIDE1-1::N0CALL-5 :Yes, 7pm on 146.52{001"},
                       &why))
      << why;
  // From here each turn also runs Receive; without it ack1 and the incoming message would stay
  // unread in the channel.
  ASSERT_TRUE(
      PumpUntil([&] { return sent(":K1ABC    :Bring the antenna{2") && sent(":K1ABC    :ack001"); },
                {s.p.ports.tnc.get()}, [&] { Receive(s); }))
      << dw_.Log();
  // Message slots count from 1. The 15 characters are the nine of the padded call and the six of
  // "*ACK* ", so this shows that ack1 was matched to the first message.
  EXPECT_EQ(Left(s.p.messaging.OutMsgTexts[1], 15), "K1ABC    *ACK* ");
  ASSERT_EQ(s.p.messaging.InMsgCount, 1);
  EXPECT_EQ(s.p.messaging.InMsgTexts[1], "K1ABC    :Yes, 7pm on 146.52{001");

  ASSERT_TRUE(dw_.Play({"K1ABC>APRS,WIDE1-1::N0CALL-5 :Yes, 7pm on 146.52{001"}, &why)) << why;
  // The repeat has the same sender, text and number 001, so it is expected to raise the duplicate
  // count of slot 1.
  ASSERT_TRUE(PumpUntil([&] { return s.p.messaging.InMsgDupCount[1] == 1; }, {s.p.ports.tnc.get()},
                        [&] { Receive(s); }))
      << dw_.Log();
  auto acks = [&] {
    const std::vector<std::string> lines = Transmitted(dw_.Log());
    return std::count(lines.begin(), lines.end(),
                      "N0CALL-5>APZVNT,WIDE1-1,WIDE2-1::K1ABC    :ack001");
  };
  // Two identical ack lines are expected, one for the first copy and one for the repeat: a
  // duplicate is acked again, or the sender would go on repeating it.
  ASSERT_TRUE(PumpUntil([&] { return acks() == 2; }, {s.p.ports.tnc.get()})) << dw_.Log();

  // An independent reader of what went on the air.
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  std::vector<std::string> ours;
  for (const std::string& line : Transmitted(dw_.Log()))
    if (line.rfind("N0CALL-5>", 0) == 0) ours.push_back(line);
  const DecodedMessage ack{"ack", "001", "K1ABC", ""};
  // The whole list is compared in order, so an extra retransmission, a missing ack or a swapped
  // pair fails the test. The decoder leaves the "{1" in the text and also gives the number
  // separately.
  EXPECT_EQ(testing::DecodeMessages(ours),
            (std::vector<DecodedMessage>{
                {"message", "1", "K1ABC", "Are you on the net tonight?{1"},
                {"message", "2", "K1ABC", "Bring the antenna{2"},
                ack,
                ack,
            }))
      << dw_.Log();
}

// The station on an APRS-IS server, logged in with `passcode`.
struct AprsIsStation {
  // The passcode is put into the settings before the protocol is made from them. The time lambdas
  // capture this, so the object must stay where it was built.
  explicit AprsIsStation(const std::string& passcode) {
    std::string error;
    settings.Take("APRSIS_PASSCODE=" + passcode, &error);
    s.Attach(std::make_unique<platform::link::LinkChannel>(
        "aprs-is",
        platform::link::MakeTcpConnector("127.0.0.1", std::to_string(server.port()),
                                         [this] { return now; }),
        platform::link::MakeAprsIsProtocol(settings), kTncBufferSize, [this] { return now; }));
    // The server looks at verify only when Pump answers a login, so setting it after the channel
    // is attached is early enough.
    server.verify = passcode != "-1";
    Start(s);
  }
  bool Until(const std::function<bool()>& done, double seconds = 15) {
    return PumpUntil(
        done, {s.p.ports.tnc.get()},
        [&] {
          server.Pump();
          Receive(s);
        },
        seconds);
  }
  // Pump has already removed the line end, so the line is given without one and must match
  // completely.
  bool ServerGot(const std::string& line) {
    return std::find(server.lines.begin(), server.lines.end(), line) != server.lines.end();
  }
  AprsIsServer server;
  platform::link::LinkSettings settings;
  // No test here moves this time, so for the link the clock stands still while PumpUntil counts
  // real seconds.
  double now = 5000;
  // Declared last so that it is destroyed first: its channel reads the time through this object,
  // and the members above must outlive it.
  LinkStation s;
};

TEST(AprsIsMessages, AMessageGoesToTheServerAndItsAnswersAreAcked) {
  AprsIsStation a("12345");
  ASSERT_TRUE(a.Until([&] { return !a.server.logins.empty(); }));
  // A condition that is never true turns Until into a plain wait that still pumps both sides. A
  // recorded login only shows that the server got the line, not that the station has read the
  // reply.
  a.Until([] { return false; }, 1);  // the server's answer to the login arrives
  QueueMessage(a.s.p, "K1ABC", "Are you on the net tonight?");
  QueueMessage(a.s.p, "K1ABC", "Bring the antenna");
  ASSERT_TRUE(a.Until([&] {
    return a.ServerGot("N0CALL-5>APZVNT,TCPIP*::K1ABC    :Are you on the net tonight?{1");
  })) << ::testing::PrintToString(a.server.lines);

  a.server.Send("K1ABC>APRS,TCPIP*,qAC,T2TEST::N0CALL-5 :ack1\r\n");
  a.server.Send("K1ABC>APRS,TCPIP*,qAC,T2TEST::N0CALL-5 :Yes, 7pm{AB12\r\n");
  // Both lines must arrive, in either order: the second message after ack1, and an ack that
  // repeats the four-character number AB12 unchanged.
  ASSERT_TRUE(a.Until([&] {
    return a.ServerGot("N0CALL-5>APZVNT,TCPIP*::K1ABC    :Bring the antenna{2") &&
           a.ServerGot("N0CALL-5>APZVNT,TCPIP*::K1ABC    :ackAB12");
  })) << ::testing::PrintToString(a.server.lines);
  EXPECT_EQ(a.s.p.messaging.InMsgTexts[1], "K1ABC    :Yes, 7pm{AB12");
}

TEST(AprsIsMessages, AReceiveOnlyLoginSendsNoMessageNorAck) {
  // With passcode -1 the server answers "unverified". Receiving must still work, which the wait
  // for InMsgCount checks.
  AprsIsStation a("-1");
  ASSERT_TRUE(a.Until([&] { return !a.server.logins.empty(); }));
  a.server.Send("K1ABC>APRS,TCPIP*,qAC,T2TEST::N0CALL-5 :Hello{5\r\n");
  ASSERT_TRUE(a.Until([&] { return a.s.p.messaging.InMsgCount == 1; }));
  QueueMessage(a.s.p, "K1ABC", "Not sent");
  a.Until([] { return false; }, 1);
  EXPECT_EQ(a.s.p.messaging.OutMsgCount, 1);
  // The message and the ack would both name K1ABC as addressee, so one search covers both. Login
  // lines are kept in logins and do not come up here.
  for (const std::string& line : a.server.lines) EXPECT_EQ(line.find("K1ABC"), std::string::npos);
}

}  // namespace
}  // namespace vantro::linktest
