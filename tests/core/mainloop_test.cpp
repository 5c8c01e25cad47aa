// The main loop's turn in its order, the housekeeping pass across midnight, the deferred GPS
// fix, the own-device duties, the object cycle, the screen saver and the idle sleep.
#include "app/mainloop.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/screen_output.h"
#include "common/station.h"
#include "core/display.h"
#include "core/errors.h"
#include "core/waits.h"
#include "tnc/ports.h"

namespace vantro {
namespace {

using testing::SaveScreen;
using testing::Station;

std::string Notice(const platform::Surface& s) {
  return s.TextRow(1).substr(59, 21);
}

// One turn with the housekeeping pass (and its transmissions) kept out of the way.
void TurnWithoutHousekeeping(Program& p) {
  p.loop.LastHousekeepingTime = Clock(p);
  MainLoopTurn(p);
}

TEST(MainLoopTurn, ReceivesOnlyWhenMoreThanNineCharactersWait) {
  struct Case {
    const char* waiting;
    const char* mode;
    int enabled;
    int left;
  };
  const Case cases[] = {
      {"N0CALL>A\r", "TNC", kOn, 9},    // 9: nothing is read
      {"N0CALL>AP\r", "TNC", kOn, 0},   // 10: the receive path takes the line
      {"N0CALL>AP\r", "CMD", kOn, 10},  // only in the TNC mode
      {"N0CALL>AP\r", "TNC", kOff, 10},
  };
  for (const Case& c : cases) {
    Station st;
    platform::LoopbackChannel& tnc = st.AttachTnc();
    st.p.core.TncEnabled = c.enabled;
    st.p.core.TncMode = c.mode;
    tnc.Inject(c.waiting);
    TurnWithoutHousekeeping(st.p);
    EXPECT_EQ(tnc.Waiting(), c.left) << c.waiting << " " << c.mode << " " << c.enabled;
  }
}

// A burst bigger than one helping of the receive path: what the first turn read but could not
// handle waits in the line buffer, not on the port, and the very next turn takes it.
TEST(MainLoopTurn, TheRestOfABurstIsTakenOnTheNextTurn) {
  Station st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  std::string burst;
  for (int i = 0; i < 60; ++i) burst += "K1A" + std::to_string(i) + ">APRS:>status\r";
  tnc.Inject(burst);
  TurnWithoutHousekeeping(st.p);
  EXPECT_LT(st.p.core.PacketCount, 60) << "one helping is bounded";
  EXPECT_EQ(IdleTimeout(st.p), 0) << "the loop must not sleep on lines it already holds";
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(st.p.core.PacketCount, 60);
  EXPECT_EQ(st.p.tables.LatestCount, 60);
}

// Reports the operator has not yet had a chance to read stay on the bottom row through the
// redraws of the turns that follow, until a key is pressed.
struct HeldReportCase {
  const char* name;
  std::function<void(Station&)> make;
  const char* shown;
  friend void PrintTo(const HeldReportCase& c, std::ostream* os) { *os << c.name; }
};

class HeldReportTest : public ::testing::TestWithParam<HeldReportCase> {};

TEST_P(HeldReportTest, StaysOnTheBottomRowUntilTheNextKey) {
  const HeldReportCase& c = GetParam();
  Station st;
  c.make(st);
  const std::string shown(c.shown);
  for (int turn = 0; turn < 3; ++turn) {
    ShowMessage(st.p, " VANTRO did not see a DIGIpeat of your last packet...", 12);
    st.tp.clock.Advance(6);  // a housekeeping pass every turn
    MainLoopTurn(st.p);
    EXPECT_EQ(st.tp.screen.TextRow(25).substr(0, shown.size()), shown) << "turn " << turn;
  }
  st.tp.keyboard.Push("\x1b");
  MainLoopTurn(st.p);
  ShowMessage(st.p, " after the key", 12);
  MainLoopTurn(st.p);
  EXPECT_EQ(st.tp.screen.TextRow(25).substr(0, 14), " after the key");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, HeldReportTest,
    ::testing::Values(HeldReportCase{"port_that_cannot_open",
                                     [](Station& st) {
                                       st.p.core.TncEnabled = kOn;
                                       st.p.core.TncPortName = "COM1:";
                                       st.tp.ports.missing = {"COM1:"};
                                       OpenPorts(st.p);
                                     },
                                     " COM1: no such port"},
                      HeldReportCase{"buffer_overflow",
                                     [](Station& st) { ErrorRecovery(st.p, kErrBufferOverflow); },
                                     " Comm-buffer-overflow"},
                      HeldReportCase{"file_not_found",
                                     [](Station& st) {
                                       FileError(st.p, "\\BAKS\\FREQ1479.BK", kErrFileNotFound);
                                     },
                                     "\\BAKS\\FREQ1479.BK-NotFound"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keyboard notes how much waits on the TNC port when the program asks it for a key.
TEST(MainLoopTurn, ServesTheTncBeforeTheKeyboard) {
  Station st({.dir = testing::Dir::kEmpty});
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Inject("N0CALL>APRS:>on the air\r");
  std::vector<int> waiting_when_asked;
  st.keys.on_ask = [&] { waiting_when_asked.push_back(tnc.Waiting()); };
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(waiting_when_asked, std::vector<int>{0});
}

TEST(MainLoopTurn, ClearsTheErrorFlagAndThePendingLine) {
  Station st;
  st.p.core.ErrorFlag = 53;
  st.p.core.PendingInput = "a line from the TNC";
  st.p.rx.HeardLine = "a line from the TNC";
  MainLoopTurn(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, 0);
  EXPECT_EQ(st.p.core.PendingInput, "");
  EXPECT_EQ(st.p.rx.HeardLine, "");
}

TEST(MainLoop, HousekeepingKeepsRunningAcrossMidnight) {
  Station st;
  st.SetTime(23, 59, 40);
  st.p.core.TransmitOn = kOff;  // the loop's timing alone, without the sends' own waits
  std::vector<double> passes;
  while (st.tp.clock.Now().day == 20 || Clock(st.p) < 30) {
    const double before = st.p.loop.LastHousekeepingTime;
    MainLoopTurn(st.p);
    // The pass notes its start; its transmissions may take a moment after that.
    if (st.p.loop.LastHousekeepingTime != before) passes.push_back(st.p.loop.LastHousekeepingTime);
    IdleUntilNextDuty(st.p);
  }
  // Every five seconds (the test is "more than 5"), before and after midnight alike; at
  // midnight the last pass of the day is old at once, so the first of the new day comes early.
  ASSERT_GE(passes.size(), 10u);
  int midnights = 0;
  for (size_t i = 1; i < passes.size(); ++i) {
    const double gap = passes[i] - passes[i - 1];
    if (gap < 0) {
      ++midnights;
      EXPECT_LT(gap + 86400, 5.2) << i;
      continue;
    }
    EXPECT_GT(gap, 5.0) << i;
    EXPECT_LT(gap, 5.2) << i;
  }
  EXPECT_EQ(midnights, 1);
  EXPECT_GT(passes.front(), 86000);
  EXPECT_LT(passes.back(), 30);
}

TEST(MainLoopTurn, DeferredFixIsStoredTwoSecondsOnButNotAcrossMidnight) {
  struct Case {
    double fix_time, now;
    int own_gps;
    bool stored;
  };
  const Case cases[] = {
      {43000, 43001.5, 0, false},
      {43000, 43002.5, 0, true},
      {86399, 1, 0, false},        // a plain difference: negative after midnight, it waits
      {43000, 43002.5, -1, true},  // the station went meanwhile: dropped, nothing stored
  };
  for (const Case& c : cases) {
    Station st;
    st.p.tables.PositsList[0].Assign("N0CALL    201200 @201200/3900.00N/07630.00W-");
    st.p.nav.LastFixTime = c.fix_time;
    st.p.nav.PendingFix.Assign("N0CALL    201200 @201200/3901.00N/07630.00W-");
    st.p.tables.OwnGpsIndex = c.own_gps;
    st.p.loop.LastHousekeepingTime = c.now;  // keep the pass out of this turn
    st.tp.clock.SetTimeOfDay(c.now);
    MainLoopTurn(st.p);
    EXPECT_EQ(st.p.nav.LastFixTime, c.stored ? 0 : c.fix_time) << c.now;
    EXPECT_EQ(st.p.tables.OwnGpsIndex, c.stored ? -1 : c.own_gps) << c.now;
    const bool moved = st.p.tables.PositsList[0].view().find("3901.00N") != std::string::npos;
    EXPECT_EQ(moved, c.stored && c.own_gps == 0) << c.now;
  }
}

TEST(MainLoopTurn, SharedPortGoesToTheGpsAndBackNoEarlierThanTwoSeconds) {
  Station st;
  st.AttachTnc();
  st.p.core.HspMode = kOn;
  const int both = platform::kMcrDtr | platform::kMcrRts;

  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrRts) << "DTR dropped: the GPS has the port";
  EXPECT_EQ(Notice(st.tp.screen), " Toggling for NMEA...");
  EXPECT_EQ(st.p.loop.HspSwitchTime, Clock(st.p));

  st.tp.clock.Advance(1.9);
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrRts);

  st.tp.clock.Advance(0.2);
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(ReadMcr(st.p), both) << "back to the TNC";
  EXPECT_EQ(st.p.loop.LastDeviceReadTime, Clock(st.p));

  st.tp.clock.Advance(29);
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(ReadMcr(st.p), both) << "the refresh period has not passed";
  st.tp.clock.Advance(1.1);
  TurnWithoutHousekeeping(st.p);
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrRts);
}

TEST(MainLoopTurn, GpsReadDiscardsAFloodAndReadsWhileSentencesWait) {
  Station st;
  platform::LoopbackChannel& gps = st.AttachDevice();
  st.p.core.GpsMode = kOn;
  st.p.core.TransmitOn = kOff;  // the pass after the read sends nothing over the notice
  // 14 sentences of 50 characters each with CR LF.
  const std::string sentence = "$GPGLL,3900.000,N,07630.000,W,120000,A,A*0000000\r\n";
  ASSERT_EQ(sentence.size(), 50u);
  for (int i = 0; i < 14; ++i) gps.Inject(sentence);
  st.p.loop.LastHousekeepingTime = Clock(st.p);  // the pass after the read is the read's

  MainLoopTurn(st.p);
  EXPECT_EQ(Notice(st.tp.screen), " Getting NMEA fix... ");
  EXPECT_LT(gps.Waiting(), 40) << "read until fewer than 40 wait";
  EXPECT_EQ(st.p.nav.GpsSentence, sentence.substr(0, 48)) << "the line feed is dropped";
  EXPECT_EQ(st.p.loop.LastHousekeepingTime, Clock(st.p)) << "housekeeping follows the read";
  // 700 waiting: one block of 250 goes, then nine sentences are read, leaving the last LF.
  EXPECT_EQ(gps.Waiting(), 1);
}

TEST(MainLoopTurn, NothingWaitingOnTheDeviceCostsNothing) {
  Station st;
  st.AttachDevice();
  st.p.core.GpsMode = kOn;
  st.p.loop.LastHousekeepingTime = Clock(st.p);
  MainLoopTurn(st.p);
  EXPECT_EQ(Notice(st.tp.screen), std::string(21, ' '));
  EXPECT_EQ(st.tp.host.idled, 0);
}

TEST(Housekeeping, ScreenSaverBlanksOnlyWhenOnAndDue) {
  struct Case {
    int on;
    double key_age;
    bool blanked;
  };
  const Case cases[] = {{kOn, 301, true}, {kOn, 299, false}, {kOff, 5000, false}};
  for (const Case& c : cases) {
    Station st;
    st.tp.screen.PrintAt(10, 10, "MAP");
    st.p.core.ScreenSaverOn = c.on;
    st.p.core.LastKeyTime = Clock(st.p) - c.key_age;
    Housekeeping(st.p);
    const platform::Surface& s = st.tp.screen;
    EXPECT_EQ(s.TextRow(1).substr(0, 12) == "ScrnSaved...", c.blanked) << c.key_age;
    EXPECT_EQ(s.TextRow(10).substr(9, 3) == "MAP", !c.blanked) << c.key_age;
  }
}

TEST(Housekeeping, FadingComesBackAnHourAfterItWasSwitchedOff) {
  const std::pair<double, int> cases[] = {{100, kOff}, {3601, kOn}};
  for (const auto& [age, fade] : cases) {
    Station st;
    st.p.core.FadeOn = kOff;
    st.p.loop.FadeOffTime = Clock(st.p) - age;
    Housekeeping(st.p);
    EXPECT_EQ(st.p.core.FadeOn, fade) << age;
  }
}

TEST(Housekeeping, HfDoublesTheDelayFactor) {
  Station st;
  st.p.core.HfMode = kOn;
  Housekeeping(st.p);
  EXPECT_EQ(st.p.transmit.HfDelayFactor, 2);
  st.p.core.HfMode = kOff;
  Housekeeping(st.p);
  EXPECT_EQ(st.p.transmit.HfDelayFactor, 1);
}

TEST(Housekeeping, RefreshesTheTimeStamps) {
  Station st;
  st.SetTime(13, 7, 0);
  st.p.core.TransmitOn = kOff;
  Housekeeping(st.p);
  EXPECT_EQ(st.p.stamps.StationTime, "201307");
  EXPECT_EQ(st.p.loop.LastHousekeepingTime, Clock(st.p));
}

TEST(ObjectCycle, StepsOnePointerAtATimeAndWrapsToSlotOne) {
  Station st;
  StationTables& t = st.p.tables;
  const char* types = " * -*@";  // slots 1..5: object, blank, killed, object, station
  t.PositsCount = 5;
  for (int slot = 1; slot <= 5; ++slot) {
    t.PositsList[slot].Assign("OBJ" + std::to_string(slot));
    t.PositsList[slot].data()[17] = types[slot];
  }
  platform::LoopbackChannel& tnc = st.AttachTnc();
  st.p.loop.CyclePointer = 1;
  st.p.loop.CyclePeriod = 10;
  // Each step moves the pointer by one and sends the first object from there, once, as "*".
  const std::pair<int, int> steps[] = {{2, 4}, {3, 4}, {4, 4}, {5, 0}, {1, 1}, {2, 4}};
  for (const auto& [pointer, sent] : steps) {
    st.tp.clock.Advance(10.5);
    tnc.written.clear();
    EXPECT_EQ(ObjectCycleStep(st.p), sent) << pointer;
    EXPECT_EQ(st.p.loop.CyclePointer, pointer);
    EXPECT_EQ(st.p.core.LastKey, "");
    const std::string object = sent ? ";OBJ" + std::to_string(sent) + "     *" : "";
    EXPECT_EQ(tnc.written.substr(0, object.size()), object) << pointer;
    EXPECT_EQ(tnc.written.empty(), sent == 0) << pointer;
  }
  EXPECT_EQ(ObjectCycleStep(st.p), 0) << "the period has not passed";
  EXPECT_EQ(st.p.loop.CyclePointer, 2);
}

TEST(ObjectCycle, KeepsSteppingAfterMidnight) {
  Station st;
  st.p.tables.PositsCount = 1;
  st.p.tables.PositsList[1].Assign("OBJ1              ");
  st.p.tables.PositsList[1].data()[17] = '*';
  st.p.loop.CyclePointer = 1;
  st.p.loop.CyclePeriod = 30;
  st.p.loop.LastCycleTime = 86390;
  st.tp.clock.SetTimeOfDay(5);
  EXPECT_EQ(ObjectCycleStep(st.p), 1);
  EXPECT_GE(st.p.loop.LastCycleTime, 5) << "taken after the send";
  EXPECT_LT(st.p.loop.LastCycleTime, 10);
}

TEST(ObjectCycle, SwitchGoesOnWithAPeriodAndOff) {
  Station st;
  st.tp.keyboard.PushText("45\r");
  ObjectCycleSwitch(st.p);
  EXPECT_EQ(st.p.loop.CyclePointer, 1);
  EXPECT_EQ(st.p.loop.CyclePeriod, 45);

  st.tp.screen.PrintAt(24, 1, "NETCON banner");
  ObjectCycleSwitch(st.p);
  EXPECT_EQ(st.p.loop.CyclePointer, 0);
  EXPECT_EQ(st.tp.screen.TextRow(24), std::string(80, ' '));
}

class FdChannel : public platform::LoopbackChannel {
 public:
  explicit FdChannel(int fd) : LoopbackChannel(kTncBufferSize), fd_(fd) {}
  int PollFd() const override { return fd_; }

 private:
  int fd_;
};

TEST(IdleUntilNextDuty, SleepsShortlyOnTheChannelsAndNeverPastTheNextPass) {
  platform::TestPlatform tp;
  platform::RecordingHost host(tp.clock);
  platform::Platform platform = tp.WithHost(host);
  Program p(platform);
  auto tnc = std::make_unique<FdChannel>(7);
  FdChannel& line = *tnc;
  p.ports.tnc = std::move(tnc);
  p.ports.device = std::make_unique<FdChannel>(9);
  p.core.TncEnabled = kOn;

  p.loop.LastHousekeepingTime = Clock(p);
  IdleUntilNextDuty(p);
  ASSERT_EQ(host.sleeps.size(), 1u);
  EXPECT_DOUBLE_EQ(host.sleeps[0].first, 0.1);
  EXPECT_EQ(host.sleeps[0].second, (std::vector<int>{7, 9}));

  p.loop.LastHousekeepingTime = Clock(p) - 4.97;
  EXPECT_NEAR(IdleTimeout(p), 0.03, 1e-3);

  line.Inject("N0CALL>APRS:>hi\r");
  EXPECT_EQ(IdleTimeout(p), 0) << "a line waits: the next turn comes at once";

  // After a turn that took lines, the TNC's port gathers the next ones for a moment: the
  // sleep does not wake for it.
  host.sleeps.clear();
  p.loop.LastHousekeepingTime = Clock(p);
  MainLoopTurn(p);
  EXPECT_TRUE(p.loop.Received);
  IdleUntilNextDuty(p);
  ASSERT_EQ(host.sleeps.size(), 1u);
  EXPECT_DOUBLE_EQ(host.sleeps[0].first, 0.2);
  EXPECT_EQ(host.sleeps[0].second, (std::vector<int>{9}));
  MainLoopTurn(p);
  EXPECT_FALSE(p.loop.Received) << "nothing more came: the next sleep is the usual one";
}

}  // namespace
}  // namespace vantro
