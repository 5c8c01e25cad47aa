// Where the start-up, the main loop and the housekeeping pass reach the work of other
// subsystems, some of which are not part of the program yet.
//
// Each function is the one place that work is called from here.  Where the subsystem exists
// the body calls its operation (the TNC set-up and the transmission pass); until then the body
// does nothing, or the least that keeps the station usable, as said on it.  A subsystem that
// lands wires itself in by calling its own operation from the body.
#pragma once

#include <string>
#include <string_view>

#include "stations/record.h"

namespace vantro {

struct Program;

namespace later {

// Configuration file: loads ConfigFileName.  A missing file is reported (ErrorFlag 53).
void LoadConfig(Program& p);
// First-time set-up: the questions that put a new station on the air.
void FirstTimeSetup(Program& p);

// TNC: the full initialisation, and discarding what the TNC has sent so far.
void InitTnc(Program& p);
void FlushTnc(Program& p);

// Objects: the NETCON banner shown while the object cycle runs.
void NetconBanner(Program& p);
// Quit: asks first; on Q restores the TNC, saves the backup, closes everything and ends.
// Returns when the operator goes back to the program.
void QuitSequence(Program& p);

// Own packets: the transmission pass and one own object's send.
void TransmitPass(Program& p);
void SendOwnObject(Program& p, char type, int slot);

// Own devices.
void ReadMouse(Program& p);
void ParseNmea(Program& p, const std::string& line);
// The weather station and the direction finder read into `record`, which is then stored.
void ReadWxStation(Program& p, PositRecord& record);
void ReadDfDevice(Program& p, PositRecord& record, double poll_age);

// Housekeeping duties.
void SortDxMail(Program& p);
// The hourly duties besides the heard-count column: the message traffic tick, and the expiry
// of an own DF beam heading after three hours.
void HourlyTrafficTick(Program& p);
void CancelBeamHeading(Program& p);
void AlarmTick(Program& p);
void SaveBeaconLog(Program& p);
void ShowChannelLoad(Program& p);

}  // namespace later
}  // namespace vantro
