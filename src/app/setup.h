// The first-time set-up that puts a new station on the air, the device rates questions, and
// the SETUP menu with its OTHER SETTINGS, GPS OPTIONS and MODE OPTIONS submenus.
//
// Every question is asked on the prompt line; the menus use the menu row.  The configuration
// file is written only by SETUP SAVE (the caller of SetupMenu runs SaveConfig).
#pragma once

#include <string>
#include <string_view>

#include "app/setup_links.h"

namespace vantro {

struct Program;

inline constexpr std::string_view kSetupMenuText =
    "SETUP:  GPS..., Links, Modes..., Other..., POSrate, SAVE, TNC";
inline constexpr std::string_view kOtherSettingsText =
    "OTHER SETTINGS:  Beeps,  MagVar,  ScreenSaver,  Zone";
inline constexpr std::string_view kGpsOptionsText =
    "GPS OPTIONS:  ARNAV, DGPS, HSP, InfoGGA, Klynas, No-GPS, SPM, Timesync";
inline constexpr std::string_view kModeOptionsText =
    "MODE OPTIONS:  Amtor,  Grid-square,  Ignore,  Slave,  WIDE";

// The questions asked when no configuration could be read: call sign, what the TNC is (and
// its device, speed, band and type, or the APRS-IS server), clock and time zone, what the
// device is.  Writes the links into ports.cfg and builds the own records.
void FirstTimeSetup(Program& p);

// POSrate: the device's screen refresh period and the transmit period of its packet.
void DeviceRatesDialog(Program& p);

// The SETUP command.  Returns "SAVE" when SAVE was chosen, "DoPos" when the positions list is
// to be shown (the grid-square mode switch), otherwise the key.
std::string SetupMenu(Program& p);

}  // namespace vantro
