// The work of subsystems that are not part of the program yet, reached from one place each.
#include "core/later.h"

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/startup.h"
#include "core/waits.h"
#include "persistence/config.h"
#include "persistence/logs.h"
#include "persistence/quit.h"
#include "persistence/setup.h"
#include "plot/mouse.h"
#include "plot/phg.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro::later {

void LoadConfig(Program& p) {
  vantro::LoadConfig(p);
}

void FirstTimeSetup(Program& p) {
  vantro::FirstTimeSetup(p);
}

void InitTnc(Program& p) {
  vantro::InitTnc(p);
}

void FlushTnc(Program& p) {
  vantro::FlushTnc(p);
}

void NetconBanner(Program&) {
  // Shown by the objects' code once it is part of the program.
}

void QuitSequence(Program& p) {
  vantro::QuitSequence(p);
}

void TransmitPass(Program& p) {
  vantro::TransmitPass(p);
}

void SendOwnObject(Program& p, char type, int slot) {
  vantro::SendOwnObject(p, type, slot);
}

void ReadMouse(Program& p) {
  SerialMouseTurn(p);
}

void ParseNmea(Program&, const std::string&) {
  // GPS sentences are decoded once the NMEA reader is part of the program.
}

void ReadWxStation(Program&, PositRecord&) {
  // The weather station is read once the weather code is part of the program.
}

void ReadDfDevice(Program&, PositRecord&, double) {
  // The direction finder is read once the DF code is part of the program.
}

void SortDxMail(Program&) {
  // Sorted once the DX cluster is part of the program.
}

void HourlyTrafficTick(Program&) {
  // The message traffic tick runs once messaging is part of the program.
}

void CancelBeamHeading(Program&) {
  // An own DF beam heading expires once DF is part of the program.
}

void AlarmTick(Program&) {
  // Sounded once the weather alarms are part of the program.
}

void SaveBeaconLog(Program& p) {
  // A full log is written only while logging is on.
  p.persist.ForceLogFiles = kOff;
  vantro::SaveBeaconLog(p);
}

void ShowChannelLoad(Program& p) {
  vantro::ShowChannelLoad(p, p.loop.LastChannelLoadTime, p.core.PacketCount);
}

}  // namespace vantro::later
