// The station tables: positions, latest beacons with digipeater paths and heard counts, the
// beacon log, and the shared station indexes.
#pragma once

namespace vantro {

struct StationTables {};

}  // namespace vantro
