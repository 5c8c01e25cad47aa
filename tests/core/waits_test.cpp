// The clock and the waits: ages across midnight, the TNC wait stretching, never a spin.
#include "core/waits.h"

#include <gtest/gtest.h>

#include "common/station.h"

namespace vantro {
namespace {

using testing::Station;

TEST(TncWait, StretchesShortWaitsByTheRateText) {
  // Rates compare as text: "300" and "600" sort after "1200" and are not stretched.
  const std::pair<const char*, double> cases[] = {
      {"9600", 1}, {"19200", 1}, {"4800", 2}, {"2400", 4}, {"1200", 8},  {"1000", 8},
      {"110", 8},  {"", 8},      {"300", 1},  {"600", 1},  {"38400", 1},
  };
  for (const auto& [baud, factor] : cases) EXPECT_EQ(TncWaitFactor(baud), factor) << baud;
}

TEST(TncWait, WaitsTheStretchedTime) {
  struct Case {
    const char* baud;
    double asked, waited;
  };
  const Case cases[] = {
      {"9600", 0.02, 0.02}, {"1200", 0.02, 0.16},
      {"2400", 0.04, 0.16}, {"1200", 0.1, 0.1},  // a tenth of a second and more is never stretched
      {"1200", 0.4, 0.4},
  };
  for (const Case& c : cases) {
    Station st;
    st.p.core.TncBaud = c.baud;
    const double start = Clock(st.p);
    TncWait(st.p, c.asked);
    const double waited = Clock(st.p) - start;
    EXPECT_GT(waited, c.waited - 1e-3) << c.baud << " " << c.asked;
    EXPECT_LT(waited, c.waited + 0.02) << c.baud << " " << c.asked;
  }
}

TEST(Wait, SleepsThroughTheHostInFewSlices) {
  Station st;
  Wait(st.p, 1.2);
  EXPECT_GE(st.tp.host.idled, 1.2);
  EXPECT_LT(st.tp.host.idled, 1.25);
}

TEST(Wait, StartsAgainAtMidnight) {
  Station st;
  st.SetTime(23, 59, 59.5);
  Wait(st.p, 2);
  // Half a second to midnight, then the full two seconds of the new day.
  EXPECT_EQ(st.tp.clock.Now().day, 21);
  EXPECT_GT(Clock(st.p), 2.0);
  EXPECT_LT(Clock(st.p), 2.3);
}

TEST(Clock, AgesAcrossMidnight) {
  Station st;
  st.SetTime(0, 0, 10);
  EXPECT_DOUBLE_EQ(Clock(st.p), 10);
  EXPECT_DOUBLE_EQ(Age(st.p, 4), 6);
  EXPECT_DOUBLE_EQ(Age(st.p, 86395), 86385) << "a mark from before midnight is old";
}

}  // namespace
}  // namespace vantro
