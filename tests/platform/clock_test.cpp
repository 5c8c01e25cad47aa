// Clock texts, the fake clock's calendar, the system clock's offset, random numbers and the
// fakes' own behaviour.
#include <chrono>
#include <cmath>
#include <ctime>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless/fakes.h"
#include "platform/random.h"

namespace vantro::platform {
namespace {

TEST(FakeClockTest, StartsOnTheTwentiethOfDecember2026AtNoon) {
  FakeClock clock;
  EXPECT_EQ(clock.DateText(), "12-20-2026");
  EXPECT_EQ(clock.TimeText(), "12:00:00");
  // Weekdays count from 0 for Sunday.
  EXPECT_EQ(clock.Now().weekday, 0);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 43200);
}

TEST(FakeClockTest, AdvanceRollsOverMidnightMonthsYearsAndLeapDays) {
  struct Case {
    CivilTime start;
    // May be negative: going back 60 seconds from 00:00:30 on 1 January lands on 23:59:30 of the
    // year before.
    double seconds;
    const char* date;
    const char* time;
    // Follows from the starting weekday and the days passed: 40 days from a Sunday is 40 mod 7 =
    // 5, a Friday. The years also test the leap rule: 2028 has a 29 February, 2100 has none, as a
    // century not divisible by 400.
    int weekday;
  } cases[] = {
      {{2026, 12, 20, 12, 0, 0, 0}, 12 * 3600.0, "12-21-2026", "00:00:00", 1},
      {{2026, 12, 31, 23, 59, 59.5, 4}, 1.0, "01-01-2027", "00:00:00", 5},
      {{2028, 2, 28, 23, 0, 0, 1}, 3600, "02-29-2028", "00:00:00", 2},
      {{2027, 2, 28, 23, 0, 0, 0}, 3600, "03-01-2027", "00:00:00", 1},
      {{2100, 2, 28, 12, 0, 0, 0}, 86400, "03-01-2100", "12:00:00", 1},
      {{2026, 12, 20, 12, 0, 0, 0}, 40 * 86400.0 + 61, "01-29-2027", "12:01:01", 5},
      {{2027, 1, 1, 0, 0, 30, 5}, -60, "12-31-2026", "23:59:30", 4},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    clock.Set(c.start);
    clock.Advance(c.seconds);
    EXPECT_EQ(clock.DateText(), c.date) << c.date;
    EXPECT_EQ(clock.TimeText(), c.time) << c.date;
    EXPECT_EQ(clock.Now().weekday, c.weekday) << c.date;
  }
}

TEST(FakeClockTest, FractionsOfSecondsAreKeptButNotShown) {
  FakeClock clock;
  clock.Advance(59.75);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 43259.75);
  // The text cuts the fraction off and does not round: 59.75 seconds shows as 59.
  EXPECT_EQ(clock.TimeText(), "12:00:59");
  // 3723.5 is one hour (3600), two minutes (120) and 3.5 seconds. Only the time of day changes, so
  // the date below must stay.
  clock.SetTimeOfDay(3723.5);
  EXPECT_EQ(clock.TimeText(), "01:02:03");
  EXPECT_EQ(clock.DateText(), "12-20-2026");
}

TEST(SystemClockTest, TextsHaveTheirShapesAndSettingTheTimeMovesOnlyTheOffset) {
  SystemClock clock;
  EXPECT_TRUE(std::regex_match(clock.DateText(), std::regex(R"(\d\d-\d\d-\d{4})")));
  EXPECT_TRUE(std::regex_match(clock.TimeText(), std::regex(R"(\d\d:\d\d:\d\d)")));
  double now = clock.SecondsSinceMidnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
  clock.SetTimeOfDay(3600);
  // The same instant read back, give or take the moments between the two calls.
  EXPECT_NEAR(clock.SecondsSinceMidnight(), 3600, 5);
  // A second clock still shows the machine's time, so the offset belongs to one object and the
  // computer's own clock was not set.
  SystemClock untouched;
  EXPECT_NEAR(untouched.SecondsSinceMidnight(), now, 5);
}

// The civil time of a second is worked out once and reused within that second: a read after a
// wait of more than a second must still be the time now, and every read the machine's local
// time of its instant.
TEST(SystemClockTest, AReadAfterAWaitIsFreshAndEveryReadIsTheLocalTime) {
  SystemClock clock;
  // The second may turn while the clock is being read, so the machine's time is taken on both
  // sides and a match with either one counts.
  auto matches_machine = [&] {
    const time_t before = std::time(nullptr);
    const CivilTime t = clock.Now();
    const time_t after = std::time(nullptr);
    for (time_t at : {before, after}) {
      tm parts{};
      localtime_r(&at, &parts);
      // The C library counts years from 1900 and months from 0.
      if (t.year == parts.tm_year + 1900 && t.month == parts.tm_mon + 1 && t.day == parts.tm_mday &&
          t.hour == parts.tm_hour && t.minute == parts.tm_min &&
          static_cast<int>(t.second) == parts.tm_sec && t.weekday == parts.tm_wday) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(matches_machine());
  const double first = clock.SecondsSinceMidnight();
  EXPECT_NEAR(clock.SecondsSinceMidnight(), first, 0.2);  // from the same second, or the next
  // Longer than one second, so a stored civil time can no longer be valid.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  const double later = clock.SecondsSinceMidnight();
  // Adding a day before the remainder covers midnight: from 86399.5 to 0.8 the difference is
  // -86398.7, which becomes 1.3.
  EXPECT_NEAR(std::fmod(later - first + 86400, 86400), 1.3, 0.3);
  EXPECT_TRUE(matches_machine());
}

TEST(RandomTest, UniformOnZeroToOneAndRepeatableFromASeed) {
  Random a, b;
  a.Seed(43200.5);
  b.Seed(43200.5);
  double sum = 0;
  std::set<double> seen;
  for (int i = 0; i < 10000; ++i) {
    double x = a.Next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    // ASSERT ends the test at the first difference; EXPECT could report thousands.
    ASSERT_EQ(x, b.Next());
    sum += x;
    seen.insert(x);
  }
  // The mean of 10000 uniform draws strays by about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  // A few repeated values are allowed, but a short cycle would fail.
  EXPECT_GT(seen.size(), 9990u);
  // Clock readings a moment apart give different sequences.
  Random c;
  c.Seed(43200.6);
  // Seeded again because this generator is 10000 draws ahead; both first draws must be compared.
  a.Seed(43200.5);
  EXPECT_NE(a.Next(), c.Next());
}

TEST(FakesTest, HostWaitsMoveTheFakeClockAndPortsHandOutLoopbacks) {
  TestPlatform t;
  t.host.Idle(2.5, {});
  // A negative wait must count for nothing: the total stays 2.5 and the clock stands at 12:00:02.
  t.host.Idle(-1, {});
  EXPECT_DOUBLE_EQ(t.host.idled, 2.5);
  EXPECT_EQ(t.clock.TimeText(), "12:00:02");

  t.ports.missing = {"COM2:"};
  std::string error;
  // The name matches with or without its colon, both here and when a channel is looked up.
  EXPECT_FALSE(t.platform.ports.Open("COM2", 4800, 1024, &error));
  EXPECT_FALSE(error.empty());
  auto channel = t.platform.ports.Open("COM1:", 9600, 2048, &error);
  ASSERT_TRUE(channel);
  EXPECT_EQ(t.ports.channel("COM1"), channel.get());
  // The failed attempt at 4800 leaves no entry.
  EXPECT_EQ(t.ports.bauds, std::vector<int>{9600});
  // Injected text plays the far end and is read back through the channel; what the program writes
  // is kept apart in written.
  t.ports.channel("COM1:")->Inject("N0CALL>APRS:hi\r");
  EXPECT_EQ(channel->Read(channel->Waiting()), "N0CALL>APRS:hi\r");
  channel->Write("CONV\r");
  EXPECT_EQ(t.ports.channel("COM1:")->written, "CONV\r");

  t.keyboard.PushText("ab");
  t.keyboard.Push(ExtendedKey(scan::kF1));
  EXPECT_EQ(t.platform.keyboard.ReadKey(), "a");
  EXPECT_EQ(t.platform.keyboard.ReadKey(), "b");
  // The length is given because the key starts with a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(t.platform.keyboard.ReadKey(), std::string("\0;", 2));
  // An empty queue gives an empty string at once.
  EXPECT_EQ(t.platform.keyboard.ReadKey(), "");
  EXPECT_TRUE(std::filesystem::is_directory(t.dir));
  EXPECT_EQ(t.files.working_dir(), t.dir);
}

TEST(FakesTest, TheTemporaryWorkingDirectoryGoesAwayAtTheEnd) {
  // Copied out of the block, since the platform is destroyed at its end and the path is needed
  // afterwards.
  std::filesystem::path dir;
  {
    TestPlatform t;
    dir = t.dir;
    ASSERT_TRUE(t.files.WriteAtomic("FILE.TXT", "x"));
    // With a file and a subdirectory inside, removing only an empty directory would not be enough.
    ASSERT_TRUE(t.files.MakeDir("SUB"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace vantro::platform
