// What the configuration and set-up code needs from subsystems that are not part of the
// program yet: the settings and operations some SETUP choices reach.
//
// Each function is the one place that work is reached from here.  Until its subsystem exists
// the body does the least that keeps the station whole ("not available"), as
// said on it; the subsystem that lands replaces the body with a call to its own operation.
#pragma once

#include <string>

namespace vantro {

struct Program;

namespace persist {

// NMEA GPS: the GGA information switch and the wait for the next GPS time.
bool GpsOptionsAvailable();
void ToggleInfoGga(Program& p);
void StartGpsTimeSync(Program& p);

}  // namespace persist
}  // namespace vantro
