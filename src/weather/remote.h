// Weather from other stations: a remote station's raw data line ("#..." or a 14-character
// "*..."), and today's positionless weather report ("_MMDDHHMM..."), each stored for a station
// whose position is already known.
#pragma once

#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

// The overwrite that marks remote data in the own-station label, from column 63.
constexpr std::string_view kRemoteLabel = "remote)       ";

// A remote station's data: StatusCode "WX:"; for a known weather station (PositsIndex above
// 0, symbol "_") `candidate` becomes its record with the new reading and PosAccepted is set.
void RemoteWx(Program& p, std::string_view line, int colon, PositRecord& candidate);

// A positionless weather report: false when the information field is not one.  Otherwise
// StatusCode "WX:", and for a known station (PositsIndex above 0) the candidate record
// becomes its record as a weather station with the report's reading and time, tested against
// the alarm limits, and PosAccepted is set.
bool PositionlessWx(Program& p, std::string_view line, int colon);

}  // namespace vantro
