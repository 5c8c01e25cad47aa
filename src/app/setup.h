// The first-time set-up that puts a new station on the air, the device rates questions, and
// the SETUP menu with its OTHER SETTINGS, GPS OPTIONS and MODE OPTIONS submenus.
//
// Every question is asked on the prompt line; the menus use the menu row.  The configuration
// file is written only by SETUP SAVE (the caller of SetupMenu runs SaveConfig).
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

inline constexpr std::string_view kSetupMenuText =
    "SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC";
inline constexpr std::string_view kOtherSettingsText =
    "OTHER SETTINGS:  Beeps,  MagVar,  ScreenSaver,  Zone";
inline constexpr std::string_view kGpsOptionsText =
    "GPS OPTIONS:  ARNAV, DGPS, HSP, InfoGGA, Klynas, No-GPS, SPM, Timesync";
inline constexpr std::string_view kModeOptionsText =
    "MODE OPTIONS:  Amtor,  Grid-square,  Ignore,  Slave,  WIDE";

// The questions asked when no configuration could be read: call sign, TNC port, rate, band
// and type, clock and time zone, the device port and kind.  Builds the own records.
void FirstTimeSetup(Program& p);

// Whether a device on port number `device` (and name `device_name`) conflicts with the TNC on
// `tnc`: the same port, or two ports that share an interrupt (1 and 3, 2 and 4).
bool PortsConflict(std::string_view device_name, int device, std::string_view tnc_name, int tnc);

// POSrate: the device's screen refresh period and the transmit period of its packet.
void DeviceRatesDialog(Program& p);

// The SETUP command.  Returns "SAVE" when SAVE was chosen, "DoPos" when the positions list is
// to be shown (the grid-square mode switch), otherwise the key.
std::string SetupMenu(Program& p);

}  // namespace vantro
