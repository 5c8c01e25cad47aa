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

// DF: the magnetic variation that corrects magnetic DF beam headings.
bool MagVarAvailable();
void SetMagVar(Program& p, int degrees);

// NMEA GPS: the GGA information switch and the wait for the next GPS time.
bool GpsOptionsAvailable();
void ToggleInfoGga(Program& p);
void StartGpsTimeSync(Program& p);

// Grid squares and hooking: the grid-square mode switch hooks the own station, which moves the
// cursor to it, and takes the operator's locator from the grid overlay drawn there.
bool GridSquareAvailable();
void HookOwnStation(Program& p);
std::string OwnGridSquare(Program& p);

}  // namespace persist
}  // namespace vantro
