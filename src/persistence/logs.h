// Track-history files in "HSTS" (the position records of moving stations) and beacon-log
// files in "LOGS" (the rolling log of received beacons), and the choice of a track-history
// file to replay.
#pragma once

#include <optional>
#include <string>

namespace vantro {

struct Program;

// Writes TrackHistory to "TK" + StationTime + ".HST" when LogOn or ForceLogFiles is set, then
// starts the history again with a snapshot of the known positions: after a file, only those
// that changed since the history files last held them; with no file, every one.  Nothing
// happens while the history is empty.
void SaveTrackHistory(Program& p);

// Copies PositsList slot `slot` into the track history, saving a full history first.
void AddTrackHistory(Program& p, int slot);

// Writes the beacon log to "BL" (or "DX" in DX-cluster mode) + StationTime + ".LOG" when LogOn
// or ForceLogFiles is set, and blanks the line before the last one as the mark of the save.
// The first file of a session takes the whole log, later ones the lines since the last save.
void SaveBeaconLog(Program& p);

// Removes the history and beacon-log files (by the names the saves give, in HSTS and LOGS)
// last written more than LogKeepDays days ago, and notes today as done.  Returns how many went.
int RemoveExpiredLogFiles(Program& p);
// The same once the day has changed since it last ran (the housekeeping pass calls it).
void ExpireLogFilesOnNewDay(Program& p);

// FILE-Replay: lists the track histories and asks for one.  Returns the name (with its folder)
// of the file to replay, or nothing when it cannot be read ("FILE ERROR!" is shown).
std::optional<std::string> ChooseReplayFile(Program& p);

}  // namespace vantro
