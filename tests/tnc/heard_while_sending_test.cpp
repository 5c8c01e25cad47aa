// Packets heard while the station sends: an APRS-IS feed or a busy channel keeps delivering
// monitored lines through the transmit waits and the command-mode exchanges of the status
// beacon; every one of them goes through the receive path afterwards, and only the TNC's own
// replies are taken as replies.
#include <gtest/gtest.h>

#include "app/heard.h"
#include "core/program.h"
#include "platform/headless/fakes.h"
#include "stations/tables.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"
#include "tnc/transmit.h"

namespace vantro::test {
namespace {

// The test TNC with a steady feed: `per_step` monitored lines of new stations every `step`
// seconds of the fake clock, heard in converse and in command mode alike.
class BusyTnc : public SimTnc {
 public:
  BusyTnc(const platform::Clock& clock, double step, int per_step)
      : SimTnc(clock),
        clock_(clock),
        step_(step),
        per_step_(per_step),
        next_(clock.SecondsSinceMidnight()) {}

  // The feed begins when the program says it is ready for the port, or when a test says so.
  void Start() override {
    feeding = true;
    next_ = clock_.SecondsSinceMidnight();
  }

  int heard = 0;  // lines the TNC has put out
  bool feeding = false;
  bool silent = false;  // takes everything, answers nothing, hears on

 protected:
  void Send(std::string_view bytes) override {
    if (silent) {
      written += bytes;
      return;
    }
    SimTnc::Send(bytes);
  }
  void Pump() override {
    while (feeding && clock_.SecondsSinceMidnight() >= next_) {
      for (int i = 0; i < per_step_; ++i) {
        ++heard;
        Hear("ST" + std::to_string(heard) + ">APRS,WIDE2-1:>status text number " +
             std::to_string(heard));
      }
      next_ += step_;
    }
    SimTnc::Pump();
  }

 private:
  const platform::Clock& clock_;
  double step_;
  int per_step_;
  double next_;
};

struct BusyStation : TncStation {
  explicit BusyStation(bool dead_tnc = false) {
    auto busy = std::make_unique<BusyTnc>(tp.clock, 0.05, 10);  // 200 lines a second
    feed = busy.get();
    tnc = busy.get();
    p.ports.tnc = std::move(busy);
    SetStationCapacity(p.tables, 5000);
    InitTnc(p);
    FlushTnc(p);
    tnc->monitor = true;
    feed->silent = dead_tnc;
    feed->Start();
  }
  // The main loop's receive turns until everything kept has been taken.
  void ReceiveAll() {
    feed->feeding = false;
    for (int turn = 0; turn < 10000 && HeardLineWaiting(p); ++turn) RcvPkt(p);
  }
  BusyTnc* feed = nullptr;
};

// Everything the feed put out, one line of each station in the latest list.
void ExpectEveryLineKept(BusyStation& st) {
  const StationTables& t = st.p.tables;
  ASSERT_GT(st.feed->heard, 300) << "the feed ran through the whole pass";
  EXPECT_EQ(t.LatestCount, st.feed->heard);
  for (int i = 1; i <= t.LatestCount; ++i) {
    const std::string call = "ST" + std::to_string(i);
    ASSERT_EQ(Field(t.LatestList[i], 1, 10), call + std::string(10 - call.size(), ' ')) << i;
  }
}

TEST(HeardWhileSending, EveryLineOfAFullPassIsReceivedAfterwards) {
  BusyStation st;
  st.AddObject(1, "OBJECT1", '+');
  st.AddObject(2, "OBJECT2", '+');
  st.p.core.UplinksOn = kOn;
  st.p.core.TransmitOn = kOn;
  st.p.transmit.NextBeaconTime = st.p.transmit.NextDeviceTxTime = 0;
  st.tnc->written.clear();
  TransmitPass(st.p);
  // The TNC's own replies were still taken as replies: it answered, it is back in converse.
  EXPECT_EQ(st.Row(2), "") << "no \"TNC not responding\"";
  EXPECT_TRUE(st.tnc->converse());
  EXPECT_EQ(st.tnc->SentStartingWith(">").size(), 1u) << "the status beacon";
  EXPECT_EQ(st.tnc->SentStartingWith("@").size(), 1u) << "the position";
  EXPECT_EQ(st.tnc->SentStartingWith(";OBJECT").size(), 2u);
  st.ReceiveAll();
  ExpectEveryLineKept(st);
}

// A TNC that never answers (a replayed recording, a link with nothing behind it): the heard
// lines are not mistaken for its replies.
TEST(HeardWhileSending, LinesFromATncThatNeverRepliesAreNotTakenAsReplies) {
  BusyStation st(true);
  st.p.transmit.NextBeaconTime = 0;
  StatusBeacon(st.p);
  EXPECT_EQ(st.Row(2).substr(59), " *TNC not respondng*");
  st.ReceiveAll();
  ExpectEveryLineKept(st);
}

TEST(HeardWhileSending, PromptFollowedByAHeardLineIsBoth) {
  TncStation st;
  st.tnc->Hear("cmd:K1ABC>APRS:>heard right after the prompt");
  st.tnc->Hear("MYCALL was NOCALL");
  EXPECT_EQ(ReadTncReply(st.p, kLineTimeout), "cmd:");
  EXPECT_EQ(ReadTncReply(st.p, kLineTimeout), "MYCALL was NOCALL");
  st.tnc->Hear("W1AW>APRS,TCPIP*,qAC,T2TEST:>heard before the answer");
  st.tnc->Hear("*** CONNECTED to K1ABC");
  st.tnc->Hear("?EH");
  EXPECT_EQ(ReadTncReply(st.p, kLineTimeout), "?EH");
  // A heard line still arriving when the time is up is left to arrive.
  st.p.rx.TncLines.Take("cmd:N0CAL");
  EXPECT_EQ(ReadTncReply(st.p, kLineTimeout), "cmd:");
  EXPECT_EQ(st.p.rx.TncLines.Pending(), "N0CAL");
  ASSERT_EQ(st.p.rx.HeldLines.size(), 3u);
  EXPECT_EQ(st.p.rx.HeldLines[0], "K1ABC>APRS:>heard right after the prompt");
  EXPECT_EQ(st.p.rx.HeldLines[1], "W1AW>APRS,TCPIP*,qAC,T2TEST:>heard before the answer");
  EXPECT_EQ(st.p.rx.HeldLines[2], "*** CONNECTED to K1ABC");
}

// A feed that keeps coming while a reply is awaited: a line every millisecond of the fake clock
// for 0.3 seconds, then the TNC's prompt.  The channel can wake the host (it has a descriptor).
class MillisecondFeed : public platform::LoopbackChannel {
 public:
  explicit MillisecondFeed(const platform::Clock& clock)
      : LoopbackChannel(platform::kStreamBufferSize),
        clock_(clock),
        start_(clock.SecondsSinceMidnight()) {}
  int PollFd() const override { return 7; }
  int sent = 0;

 protected:
  void Pump() override {
    const double now = clock_.SecondsSinceMidnight() - start_;
    for (; sent < 300 && sent * 0.001 <= now; ++sent)
      Inject("ST" + std::to_string(sent + 1) + ">APRS,TCPIP*:>line " + std::to_string(sent) + "\r");
    if (sent == 300 && now >= 0.3) {
      Inject("cmd:");
      ++sent;
    }
    LoopbackChannel::Pump();
  }

 private:
  const platform::Clock& clock_;
  double start_;
};

// Each sleep right after heard lines were set aside leaves the port to gather, without its
// descriptor, rather than waking for every line; every heard line is kept and the prompt that
// comes after them is still the reply.
TEST(HeardWhileSending, AReplyWaitGathersABusyFeedAndStillTakesTheReply) {
  platform::TestPlatform tp;
  platform::RecordingHost host(tp.clock);
  platform::Platform platform = tp.WithHost(host);
  Program p(platform);
  p.ports.tnc = std::make_unique<MillisecondFeed>(tp.clock);
  EXPECT_EQ(ReadTncReply(p, kLineTimeout), "cmd:");
  ASSERT_EQ(p.rx.HeldLines.size(), 300u);
  EXPECT_EQ(p.rx.HeldLines.front(), "ST1>APRS,TCPIP*:>line 0");
  EXPECT_EQ(p.rx.HeldLines.back(), "ST300>APRS,TCPIP*:>line 299");
  // While the lines come (the last ones are taken at 0.3 s), each sleep follows heard lines; once
  // they stop (the prompt has no line end, it is taken when the time is up) the wait sleeps on
  // the port again.
  double slept = 0;
  for (const auto& [seconds, fds] : host.sleeps) {
    if (slept < 0.33) {
      EXPECT_TRUE(fds.empty()) << "a sleep after heard lines, at " << slept;
    } else {
      EXPECT_EQ(fds, std::vector<int>{7}) << "a sleep with nothing heard, at " << slept;
    }
    EXPECT_LE(seconds, 0.05);
    slept += seconds;
  }
  EXPECT_GE(slept, 0.9);
}

// The path command reads the TNC's answer too; what was heard meanwhile is kept.
TEST(HeardWhileSending, PathChangeKeepsWhatWasHeard) {
  BusyStation st;
  st.tp.keyboard.PushText("WIDE2-2");
  st.tp.keyboard.Push("\r");
  ChangeUnprotoPath(st.p);
  EXPECT_EQ(st.p.core.UnprotoPath, "WIDE2-2");
  st.ReceiveAll();
  ASSERT_GT(st.feed->heard, 0);
  EXPECT_EQ(st.p.tables.LatestCount, st.feed->heard);
}

}  // namespace
}  // namespace vantro::test
