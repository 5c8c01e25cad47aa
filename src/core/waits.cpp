// The program's clock and its waits.
#include "core/waits.h"

#include <algorithm>
#include <cmath>

#include "core/program.h"

namespace vantro {

namespace {

// A wait sleeps in slices so that a clock set back by the GPS time lock is noticed soon.
constexpr double kWaitSlice = 0.25;
// With a TNC attached the slices are shorter: what it hears meanwhile is taken in after each
// one, so that a fast link cannot fill the port's buffer during a wait.
constexpr double kTncWaitSlice = 0.05;
// The least sleep asked of the host: the clock is single precision, and a wait must make
// progress even when the remaining time rounds to nothing.
constexpr double kMinSleep = 0.005;

}  // namespace

double Clock(const Program& p) {
  return static_cast<float>(p.io.clock.SecondsSinceMidnight());
}

double Age(const Program& p, double time) {
  return std::fabs(Clock(p) - time);
}

void Wait(Program& p, double seconds) {
  double start = Clock(p);
  for (;;) {
    const double now = Clock(p);
    if (now < start) start = now;  // midnight: start again from the new day's clock
    if (p.duties.KeepHeardChars) p.duties.KeepHeardChars(p);
    const double remaining = start + seconds - now;
    if (remaining < 0) return;
    // No channel descriptors: the wait must not end early for data nobody reads meanwhile.
    const double slice = p.ports.tnc ? kTncWaitSlice : kWaitSlice;
    p.io.host.Idle(std::clamp(remaining, kMinSleep, slice), {});
  }
}

double TncWaitFactor(std::string_view tnc_baud) {
  if (tnc_baud == "4800") return 2;
  if (tnc_baud == "2400") return 4;
  if (tnc_baud == "1200" || tnc_baud < std::string_view("1200")) return 8;
  return 1;
}

void TncWait(Program& p, double seconds) {
  if (seconds < 0.1) seconds *= TncWaitFactor(p.core.TncBaud);
  Wait(p, seconds);
}

}  // namespace vantro
