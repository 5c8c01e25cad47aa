// A recorded message exchange played through the emulated TNC of a KISS link: the heard
// packets go in as AX.25 frames, the station's answers come out as frames and are read back,
// and the whole timeline is compared with a reviewed expected file.  Dire Wolf's decode_aprs
// then reads every message and acknowledgement the station sent.
//
// After a deliberate change run the test with VANTRO_REBUILD_EXPECTED=1 to write the expected
// file again, read the diff, and commit it with the reason for the change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "common/reviewed.h"

#include "app/heard.h"
#include "common/session.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "link/link_fixture.h"
#include "messaging/message_reading.h"
#include "messaging/messages.h"
#include "platform/link/aprs_is.h"  // ParseServerPacket reads monitored lines
#include "platform/link/ax25.h"
#include "platform/link/kiss.h"
#include "tnc/ports.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro {
namespace {

namespace link = platform::link;
using testing::DecodedMessage;

const std::string kSessions = std::string(VANTRO_FIXTURES) + "/sessions/";

// A monitored line as the KISS frame a TNC would hand over; a "*" marks a digipeater that
// has repeated the packet.
std::string FrameOf(std::string_view monitored) {
  link::Heard heard;
  EXPECT_TRUE(link::ParseServerPacket(monitored, &heard)) << monitored;
  link::Address source, destination;
  EXPECT_TRUE(link::ParseAddress(heard.source, &source)) << monitored;
  EXPECT_TRUE(link::ParseAddress(heard.destination, &destination)) << monitored;
  std::vector<link::Address> path;
  std::vector<bool> repeated;
  for (std::string digi : heard.path) {
    repeated.push_back(!digi.empty() && digi.back() == '*');
    if (repeated.back()) digi.pop_back();
    path.emplace_back();
    EXPECT_TRUE(link::ParseAddress(digi, &path.back())) << monitored;
  }
  std::string frame = link::EncodeUi(source, destination, path, heard.info);
  for (size_t i = 0; i < repeated.size(); ++i) {
    if (repeated[i]) frame[7 * (2 + i) + 6] = static_cast<char>(frame[7 * (2 + i) + 6] | 0x80);
  }
  return link::KissEncode(0, link::kKissData, frame);
}

// The station on a KISS link, its own beacon and position kept out of the way so that the
// timeline holds the messages alone.
struct KissMessageStation : linktest::LinkStation {
  KissMessageStation() : link(link::MakeKissProtocol()) {
    p.ports.tnc = std::move(link.channel);
    MakeTimeStamp(p);
    InitTnc(p);
    p.transmit.NextBeaconTime = p.transmit.NextDeviceTxTime = 1e9;
  }
  platform::LoopbackChannel& stream() { return *link.shared.stream; }

  // The packets sent since the last call, as monitored lines.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> lines;
    decoder.Feed(stream().written, [&](int, std::string_view frame) {
      auto f = link::DecodeFrame(frame);
      lines.push_back(f ? link::MonitorText(link::HeardOf(*f), true) : "?");
    });
    stream().written.clear();
    return lines;
  }

  linktest::ScriptedLink link;
  link::KissDecoder decoder{link::kMaxFrame};
};

struct Timeline {
  std::string log;
  std::vector<std::string> sent;
  std::vector<double> sent_at;
};

// Plays the session: the heard lines at their times, a transmission pass every 5.1 seconds
// as the housekeeping pass runs it, and 60 quiet seconds after the last line.
Timeline Play(KissMessageStation& s, const std::string& session) {
  Timeline t;
  Program& p = s.p;
  const double start = Clock(p);
  auto note = [&](const char* what, const std::string& line) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%6.1f ", Clock(p) - start);
    t.log += stamp + std::string(what) + " " + line + "\n";
  };
  auto collect = [&] {
    for (const std::string& line : s.TakeSent()) {
      note("sent ", line);
      t.sent.push_back(line);
      t.sent_at.push_back(Clock(p) - start);
    }
  };
  QueueMessage(p, "K1ABC", "Are you on the net tonight?");
  QueueMessage(p, "K1ABC", "Bring the antenna");
  QueueMessage(p, "W1XYZ-9", "Meet at the hamfest");
  collect();

  const std::vector<testing::SessionLine> lines =
      testing::ParseSession(testing::ReadFixture(session));
  double next_pass = start + 5.1;
  double line_at = start;
  size_t next = 0;
  double end = 0;
  for (;;) {
    if (next < lines.size() && line_at + lines[next].delay <= Clock(p)) {
      line_at += lines[next].delay;
      note("heard", lines[next].line);
      s.stream().Inject(FrameOf(lines[next].line));
      RcvPkt(p);
      ++next;
      collect();
      if (next == lines.size()) end = Clock(p) + 60;
    }
    if (Clock(p) >= next_pass) {
      MakeTimeStamp(p);
      TransmitPass(p);
      next_pass += 5.1;
      collect();
    }
    if (next == lines.size() && Clock(p) >= end) break;
    s.tp.clock.Advance(0.1);
  }
  return t;
}

TEST(MessageExchange, ThroughTheTncAsReviewed) {
  KissMessageStation s;
  const Timeline t = Play(s, kSessions + "messages.tnc");
  const std::string expected_path = kSessions + "messages.expected";
  testing::ExpectAsReviewed(t.log, expected_path);

  // The first message until its ack: sent at once, then after gaps of 14, 23, 36.5 seconds.
  std::vector<double> first;
  for (size_t i = 0; i < t.sent.size(); ++i)
    if (t.sent[i].find("::K1ABC    :Are you") != std::string::npos) first.push_back(t.sent_at[i]);
  const std::vector<double> gaps = {14, 23, 36.5};
  ASSERT_EQ(first.size(), gaps.size() + 1);
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_GE(first[i + 1] - first[i], gaps[i]) << i;
    EXPECT_LT(first[i + 1] - first[i], gaps[i] + 5.1 + 0.5) << i;
  }
  EXPECT_EQ(s.p.messaging.MsgsPending, kOff);
}

TEST(MessageExchange, DecodeAprsReadsWhatTheStationSent) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  KissMessageStation s;
  const Timeline t = Play(s, kSessions + "messages.tnc");
  const std::vector<DecodedMessage> decoded = testing::DecodeMessages(t.sent);
  const DecodedMessage first{"message", "1", "K1ABC", "Are you on the net tonight?{1"};
  const DecodedMessage third{"message", "3", "W1XYZ-9", "Meet at the hamfest{3"};
  const DecodedMessage second{"message", "2", "K1ABC", "Bring the antenna{2"};
  const DecodedMessage ack001{"ack", "001", "K1ABC", ""};
  const std::vector<DecodedMessage> expected = {
      first,
      third,
      first,
      third,
      first,
      first,
      second,
      ack001,
      second,
      ack001,
      {"ack", "MM", "K1ABC", ""},
      {"ack", "7", "K1OLD", ""},
  };
  EXPECT_EQ(decoded, expected);
  EXPECT_EQ(decoded.size(), t.sent.size());
}

}  // namespace
}  // namespace vantro
