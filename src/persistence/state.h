// What the persistence code keeps between its operations: the backup and log file state, and
// the settings of the configuration file whose own subsystems do not keep them yet.
#pragma once

#include <array>
#include <string>
#include <unordered_set>

namespace vantro {

// The weather alarm settings as their configuration line carries them: high temperature, low
// temperature, rain in tenths, wind, metric-units flag, alarm range in miles.
constexpr int kAlarmSettingCount = 6;
using AlarmSettings = std::array<double, kAlarmSettingCount>;

constexpr int kDefaultLogKeepDays = 30;

struct PersistenceState {
  // The name (without its folder) of the last backup loaded whose name begins with "FREQ" or
  // "HF"; FILE-Save offers it as the default name.
  std::string LastFrequencyFile;
  // Makes the next track-history and beacon-log saves write their files even with LogOn off.
  int ForceLogFiles = 0;

  // The settings as last read from or written to the configuration file (SettingsText); empty
  // when they never were, as for a new station.  The quit compares them with the present ones.
  std::string SavedSettings;
  // The track-history file this run wrote last: a history saved again within the same minute
  // is added to it, so that one save never replaces another.
  std::string LastHistoryFile;
  std::string LastBeaconLogFile;  // the beacon-log file written last, to go on within a minute
  // The known stations whose present record (its time of reception aside) the history files
  // already hold, or the history held for the next file: the next history begins with the
  // others only.  Never more entries than the position list.
  std::unordered_set<size_t> FiledPositions;  // hashes of the records

  // How many days the history and beacon-log files are kept ("LOG_DAYS=" in ports.cfg); 0
  // keeps them all.  Older ones are removed at start-up and when the day changes.
  int LogKeepDays = kDefaultLogKeepDays;
  int RetentionDay = 0;  // the day of the month the old files were last removed, 0 never
};

}  // namespace vantro
