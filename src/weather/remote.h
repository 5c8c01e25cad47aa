// Weather from other stations: a remote station's raw data line ("#..." or a 14-character
// "*..."), stored for a station whose position is already known.
#pragma once

#include <optional>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

// The overwrite that marks remote data in the own-station label, from column 63.
constexpr std::string_view kRemoteLabel = "remote)       ";

// A remote station's data: StatusCode "WX:"; for a known weather station (PositsIndex above
// 0, symbol "_") its record with the new reading, to be stored.  (A positionless weather
// report is read with the rest of a heard line.)
std::optional<PositRecord> RemoteWx(Program& p, std::string_view line, int colon);

}  // namespace vantro
