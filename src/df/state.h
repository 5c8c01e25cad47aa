// State of direction finding: the magnetic variation, the temporary hand bearing, the fade-point
// counters.
#pragma once

namespace vantro {

// DfMode 99 is the Doppler-type unit; any other non-zero value the DFKIT unit.
constexpr int kDopplerUnit = 99;

struct DfState {
  // Magnetic variation in degrees, west negative: turns a magnetic hand bearing into a true one.
  int MagVar = 0;
  // When a temporary hand bearing was set (seconds since midnight); 0 when none is pending.
  double BeamHeadingTime = 0;
  // The counters that name fade points: pass letter "A" + FadePass, point digit FadePoint.
  int FadePass = 0;
  int FadePoint = 0;
};

}  // namespace vantro
