// Backup files: a snapshot of the station lists, the messages, the traffic ring and the heard
// log in "BAKS", saved and loaded again (replacing the lists or adding to them).
//
// Each line of a backup starts with a one-letter type and a comma: "c" the view, "l" latest
// beacons (the own record first), "s" and "t" sent and received messages, "p" positions, "a"
// the beacon log, "r" the 23 traffic slots oldest first, "h" the heard log (the hour row, then
// one row per latest-list slot).  Lines end CR LF; numbers are in the numeric text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vantro {

struct Program;

// The text of a backup of the present tables.
std::string BackupText(const Program& p);

// Reads a backup text into the tables.  Replace mode empties the lists first and takes the
// messages, traffic and heard log too; add mode appends the backup's lists after the present
// ones and skips the rest.  Lines of unknown types are dropped; a full table keeps overwriting
// its last slot (the beacon log stops at 48 lines, sent messages at 8, received at 22, the
// traffic ring at 23, heard-log columns at 22).
void ReadBackupText(Program& p, std::string_view text, bool replace);
// Own message numbers go on from `number` (a backup's "n" line) unless they are past it.
void ContinueMessageNumbers(Program& p, std::string_view number);
// At start-up: the own message numbers go on from the last quit's backup, so that a station
// that heard our "{1" before the restart does not take the next message for a repeat.
void ContinueMessageNumbersFromQuitBackup(Program& p);

// The name a load answer stands for: "B" is "BACKUP.BK"; digits only are a frequency, "FREQ"
// in front (fewer than 5 digits, on VHF) or "HF" (fewer than 7, with HfMode on); ".BK" is added
// to a name without a "." from its second character on.  Upper case, no folder.
std::string BackupLoadName(std::string_view answer, bool hf_mode);

// The name a save answer stands for: empty keeps the default, anything else in upper case;
// ".BK" added to a name without a "." from its third character on.  No folder.
std::string BackupSaveName(std::string_view answer, std::string_view default_name);

// Asks for the name (NONE saves nothing) and writes the backup in "BAKS".  A name other than
// BACKUP.BK also writes the track history and the beacon log, even with LogOn off.  False
// when the backup could not be written (the files' last error says why).
bool SaveBackup(Program& p, std::string_view default_name);

// Writes BACKUP.BK without asking, as the quit does with its default answer.
bool SaveQuitBackup(Program& p);

// The quit backup is written whole as "BACKUP.NEW" before it takes its place.  A run killed
// in between left it there: at start-up, before anything else is written, a complete one is
// put in its place, the older backups moving down a generation as the quit would have moved
// them.
void RecoverStagedBackup(Program& p);

// The stations a backup text holds: its latest-list records after the first, which is the own
// station's.  The backup of a session that heard nothing holds none.
int BackupStations(std::string_view text);

// The newest quit backup that holds stations, with what it holds: BACKUP.BK, else the
// youngest of its older generations BACKUP1.BK to BACKUP9.BK that holds any.
struct HeldBackup {
  std::string name;  // "BACKUP.BK", "BACKUP1.BK" ...
  int stations = 0;
  std::optional<platform::CivilTime> saved;  // when the file was written, local time
};
std::optional<HeldBackup> NewestBackupWithStations(const Program& p);

// Reads the backup `name` of the backup folder into the tables (replacing the lists or adding
// to them, as ReadBackupText does); false when it cannot be read.  A backup other than
// BACKUP.BK turns fades off for an hour, so that its older stations are not shown faded.
bool ReadBackupFile(Program& p, std::string_view name, bool replace);

// FILE-Save: SaveBackup with the last frequency backup loaded as the default, or
// "BK" + StationTime + ".BK".
void FileSaveBackup(Program& p);

// FILE-Load and FILE-Append: lists the backups, asks which, reads it.  Replace puts the backup in
// place of the lists, Append adds it to them (a list that is empty is always replaced).
enum class BackupLoad { Replace, Append };
void LoadBackup(Program& p, BackupLoad mode);

}  // namespace vantro
