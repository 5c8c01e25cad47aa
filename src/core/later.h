// Where the start-up, the main loop and the housekeeping pass reach the work of other
// subsystems, some of which are not part of the program yet.
//
// Each function is the one place that work is called from here.  Until its subsystem exists
// the body does nothing, or the least that keeps the station usable, as said on it.  A
// subsystem that lands wires itself in by calling its own operation from the body, or from
// the caller directly once the stand-in has nothing left to do.
#pragma once

#include <string>
#include <string_view>

#include "stations/record.h"

namespace vantro {

struct Program;

namespace later {

// Housekeeping duties.
void SaveBeaconLog(Program& p);

}  // namespace later
}  // namespace vantro
