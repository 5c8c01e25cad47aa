// The work of subsystems that are not part of the program yet, reached from one place each.
#include "core/later.h"

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/startup.h"
#include "core/waits.h"
#include "persistence/logs.h"

namespace vantro::later {

void SaveBeaconLog(Program& p) {
  // A full log is written only while logging is on.
  p.persist.ForceLogFiles = kOff;
  vantro::SaveBeaconLog(p);
}

}  // namespace vantro::later
