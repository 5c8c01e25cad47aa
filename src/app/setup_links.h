// What the TNC and the device are, asked in today's words, and written into ports.cfg by the
// program itself: Dire Wolf on this machine, a KISS radio or TNC on a serial device, a TNC-2
// style TNC on a serial device, APRS-IS, or none; a GPS through gpsd, a GPS on a serial
// device, a weather station, or none.  A port number (1 to 4) keeps the classic questions and
// the port specs ports.cfg already has.
//
// The first-time set-up asks these; SETUP Links asks them again later and keeps every other
// setting.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantro {

struct Program;

// The lines of ports.cfg the answers change: KEY and VALUE ("COM1", "kiss-tcp:localhost");
// an empty value removes the line.
using PortsFileChanges = std::vector<std::pair<std::string, std::string>>;

// The well-known TCP ports the set-up looks for on this machine.
inline constexpr int kDireWolfKissPort = 8001;
inline constexpr int kGpsdPort = 2947;

// The TNC questions.  Returns the TNC's port number (0 without a TNC).
int AskTncLink(Program& p, PortsFileChanges& changes);

// The device questions; `tnc_number` is the TNC's port, which the device does not take.
void AskDeviceLink(Program& p, int tnc_number, PortsFileChanges& changes);

// Writes the changes into ports.cfg (readable by its owner alone when it holds a passcode) and
// has the port names follow the file from now on.  Nothing is written without changes.
void WritePortsChanges(Program& p, const PortsFileChanges& changes);

// SETUP Links: the TNC, the device or both asked again, ports.cfg written and the changed ports
// opened again.  Everything else (the call, the status text, the other settings) stays.
void ChangeLinks(Program& p);

// Whether a device on port number `device` (and name `device_name`) conflicts with the TNC on
// `tnc`: the same port, or two ports that share an interrupt (1 and 3, 2 and 4).
bool PortsConflict(std::string_view device_name, int device, std::string_view tnc_name, int tnc);

}  // namespace vantro
