// The TNC channel (1) and the device channel (2): opening them from the settings.  The port
// operations on them are the floor's (core/channels.h).
#pragma once

#include <string_view>

#include "core/channels.h"
#include "tnc/state.h"

namespace vantro {

struct Program;

// The modem-control register address of "COM1:".."COM4:" (1020, 764, 1004, 748); 0 otherwise.
int McrAddress(std::string_view port_name);

// Opens the TNC channel and initialises the TNC, then the device channel ("600" baud for a
// LORAN receiver), and schedules the first beacon and position report 2 seconds from now.  A
// port that does not open is reported ("COM1:-BadName", and the reason on the bottom row) and
// the station goes on without it.
void OpenPorts(Program& p);
// The TNC's or the device's channel closed and opened again from the present settings (after
// SETUP Links changed them), the TNC initialised, the channel started.
void ReopenTnc(Program& p);
void ReopenDevice(Program& p);

// The end of the start-up: the ports may now deliver (a recorded stream starts playing).
void StartPorts(Program& p);

}  // namespace vantro
