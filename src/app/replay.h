// Track replay: stored positions played back on the map one after another, from a track-history
// file (FILE Replay) or from the track history in memory (OPERATIONS ReplayTrks, AUTOTRACK),
// for every station or for the calls that start with a filter.
//
// While it runs: C toggles the call labels, F/M/S set the pace (0.1, 0.4, 1.6 seconds a
// record), P pauses, G shows the grid overlay, the space bar redraws the map, the zoom keys
// work as on the map and Q stops.
#pragma once

#include <optional>
#include <string>

namespace vantro {

struct Program;

// Replays the file `file` (a name as ChooseReplayFile returns it), or the in-memory track
// history when there is none.
void TrackReplay(Program& p, const std::optional<std::string>& file);

// FILE Replay: the file is chosen, then replayed.
void ReplayFile(Program& p);

}  // namespace vantro
