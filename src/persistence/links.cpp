// The calls of the persistence code into subsystems that are not part of the program yet.
#include "persistence/links.h"

#include "core/program.h"

namespace vantro::persist {

// The magnetic variation is kept by the DF code once it is part of the program.
bool MagVarAvailable() {
  return false;
}
void SetMagVar(Program&, int) {}

// The GGA switch and the GPS time sync are the NMEA reader's once it is part of the program.
bool GpsOptionsAvailable() {
  return false;
}
void ToggleInfoGga(Program&) {}
void StartGpsTimeSync(Program&) {}

// The locator and the hook come from the grid-square and plotting code once they are part of
// the program.
bool GridSquareAvailable() {
  return false;
}
void HookOwnStation(Program&) {}
std::string OwnGridSquare(Program&) {
  return {};
}

}  // namespace vantro::persist
