// The calls of the persistence code into subsystems that are not part of the program yet.
#include "persistence/links.h"

#include "core/program.h"

namespace vantro::persist {

// The GGA switch and the GPS time sync are the NMEA reader's once it is part of the program.
bool GpsOptionsAvailable() {
  return false;
}
void ToggleInfoGga(Program&) {}
void StartGpsTimeSync(Program&) {}

}  // namespace vantro::persist
