// What the persistence code keeps between its operations: the backup and log file state, and
// the settings of the configuration file whose own subsystems do not keep them yet.
#pragma once

#include <array>
#include <string>

namespace vantro {

// The weather alarm limits in the order of their configuration line: high temperature, low
// temperature, rain in tenths, wind, metric-units flag, alarm range in miles.
constexpr int kAlarmSettingCount = 6;
using AlarmSettings = std::array<double, kAlarmSettingCount>;
constexpr AlarmSettings kDefaultAlarmSettings = {120, -60, 99, 99, 0, 1024};

struct PersistenceState {
  // The name (without its folder) of the last backup loaded whose name begins with "FREQ" or
  // "HF"; FILE-Save offers it as the default name.
  std::string LastFrequencyFile;
  // Makes the next track-history and beacon-log saves write their files even with LogOn off.
  int ForceLogFiles = 0;

  // Settings the configuration file carries for the weather, the weather alarms and the DX
  // cluster.  They are kept here so that a load followed by a save gives them back unchanged
  // until those subsystems keep them themselves.
  double RainCalibration = 0;  // 100 gauge in hundredths of an inch, 10 in tenths, 0 none
  AlarmSettings WxAlarmSettings = kDefaultAlarmSettings;
};

}  // namespace vantro
