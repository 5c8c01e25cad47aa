// A peer that sends as fast as the link allows: the waits still keep their time and the
// operating system's request to end is still taken, however much keeps arriving.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/mainloop.h"
#include "core/channels.h"
#include "core/program.h"
#include "core/waits.h"
#include "platform/headless/fakes.h"
#include "tnc/receive.h"

namespace vantro::test {
namespace {

// A feed of 100,000 lines a second of the fake clock, for `seconds`: every look at the port
// moves the clock on a millisecond and finds a hundred more lines.  Nothing ever has to sleep.
class Flood : public platform::LoopbackChannel {
 public:
  Flood(platform::FakeClock& clock, double seconds)
      : LoopbackChannel(1 << 20), clock_(clock), end_(clock.SecondsSinceMidnight() + seconds) {}

  // The next look at the port brings `lines` lines at once and takes `seconds` to read.
  void Pour(double seconds, int lines) {
    pour_seconds_ = seconds;
    pour_ = lines;
  }

 protected:
  void Pump() override {
    if (clock_.SecondsSinceMidnight() < end_) Bring(100, 0.001);
    if (pour_ > 0) Bring(std::exchange(pour_, 0), pour_seconds_);
    LoopbackChannel::Pump();
  }

 private:
  void Bring(int count, double seconds) {
    std::string lines;
    for (int i = 0; i < count; ++i, ++sent_)
      lines += "ST" + std::to_string(sent_ % 5000) + ">APRS,TCPIP*:>flood " +
               std::to_string(sent_) + "\r";
    Inject(lines);
    clock_.Advance(seconds);
  }

  platform::FakeClock& clock_;
  double end_;
  long sent_ = 0;
  int pour_ = 0;
  double pour_seconds_ = 0;
};

// A host on the fake clock whose signal arrives at `signal_at`: from then on a look at the
// signal (CheckEnd, or a sleep) ends the program as the real one does.
class SignalledHost : public platform::FakeHost {
 public:
  SignalledHost(platform::FakeClock& clock, double signal_at)
      : FakeHost(clock), clock_(clock), signal_at_(signal_at) {}
  void Idle(double seconds, const std::vector<int>& fds) override {
    CheckEnd();
    FakeHost::Idle(seconds, fds);
  }
  void CheckEnd() override {
    if (clock_.SecondsSinceMidnight() >= signal_at_) throw platform::EndRequest{};
  }

 private:
  platform::FakeClock& clock_;
  double signal_at_;
};

struct Flooded {
  explicit Flooded(double flood_seconds, double signal_in = 1e9)
      : start(tp.clock.SecondsSinceMidnight()),
        host(tp.clock, start + signal_in),
        platform(tp.WithHost(host)),
        p(platform) {
    p.ports.tnc = std::make_unique<Flood>(tp.clock, flood_seconds);
    p.core.TncEnabled = kOn;
  }
  double Seconds() const { return tp.clock.SecondsSinceMidnight() - start; }
  Flood& tnc() { return static_cast<Flood&>(*p.ports.tnc); }

  platform::TestPlatform tp;
  double start;
  SignalledHost host;
  platform::Platform platform;
  Program p;
};

// The wait for a TNC's reply ends at its time even while heard lines keep coming faster than
// they are set aside: once the time is up, the lines that arrived with the last read wait for
// the receive path instead of being sorted first.
TEST(Flood, AReplyWaitEndsOnTimeWhateverArrives) {
  Flooded f(0);
  f.tnc().Pour(0.2, 20000);
  EXPECT_EQ(ReadTncReply(f.p, 0.1), "");
  EXPECT_LT(f.Seconds(), 0.3);
  EXPECT_GT(f.p.rx.TncLines.Pending().size(), 10000u * 20) << "the late lines were sorted first";
}

// The operating system's request to end is taken within a turn, not once the flood stops.
TEST(Flood, ASignalEndsTheMainLoopWhileTheFloodGoesOn) {
  Flooded f(5, 0.5);
  f.p.loop.LastHousekeepingTime = Clock(f.p);  // no housekeeping pass (with its waits) yet
  EXPECT_THROW(MainLoop(f.p), platform::EndRequest);
  EXPECT_LT(f.Seconds(), 1.5);
}

}  // namespace
}  // namespace vantro::test
