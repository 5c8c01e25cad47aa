// Settings and shared working state of the station core: identity and path, ports and
// devices, operating modes, screen geometry and the shared working values.  Flags are numbers
// used as booleans: on is -1, off is 0, any non-zero value counts as on.
#pragma once

#include <string>

namespace vantro {

constexpr int kOn = -1;
constexpr int kOff = 0;
inline bool IsOn(int flag) { return flag != 0; }

struct CoreState {
  // Identity and path.
  std::string MyCall = "NOCALL   ";  // upper case, blank-padded to 9 characters
  std::string ProgramVersion = "6.6";
  std::string UnprotoPath = "RELAY";  // "NONE" means no path
  std::string MyAlias;
  std::string ConfigFileName = "\\CFIG65D.VNT";
  std::string MapListName = "MAPLIST.VNT";
  std::string FileName;  // the file being opened, for error reports

  // Ports and devices.
  int TncEnabled = kOff;
  std::string TncPortName = "NONE";
  std::string TncBaud = "9600";
  std::string TncMode = "TNC";
  int TncIsAea = kOff;
  int TncIsKam = kOff;
  std::string DevicePortName = "NONE";
  std::string DeviceBaud = "4800";
  int GpsMode = kOff, WxMode = kOff, DfMode = kOff, MouseMode = kOff, StreetsMode = kOff,
      ArnavMode = kOff, LoranMode = kOff;
  int SinglePortMode = kOff;
  int HspMode = kOff;
  int DgpsMode = kOff;
  double DeviceRefreshPeriod = 30;
  double DeviceTxPeriod = 600;

  // Operating modes.
  int TransmitOn = kOn;
  int OtherPkts = kOff;
  int DxClusterMode = kOff;
  int IgnoreMode = kOff, SlaveMode = kOff, GridMode = kOff;
  int HfMode = kOff;
  int DeadReckoning = kOn, FadeOn = kOn, LogOn = kOn, UplinksOn = kOn;
  int PosFilter = kOff;
  int CwEnabled = kOff;
  double CwSpeed = 15;
  int BeepsOff = 0;  // -1 = no sounds
  int ScreenSaverOn = kOff;
  double TimeZone = -5;
  int ClockIsZulu = kOff;
  double MaxPacketPeriod = 0;  // 750 is set at start-up when below 300

  // Screen.
  std::string DisplayType = "EGA";
  int ScreenRows = 25;
  int MaxScreenRows = 43;
  int ScreenCenterY = 175;
  double VertScale = 1;
  int CharHeight = 14;
  int MonoGraphics = kOff;
  int SecondPage = kOff;
  std::string DisplayPage = "OTHR";
  int TextColour = 15, BackColour = 0;

  // Shared working state.
  std::string LastKey;
  std::string PendingInput;
  double LastKeyTime = 0;
  int ErrorFlag = 0;
  int ErrorCount = 0;
  std::string TraceText;
  long PacketCount = 0;
};

}  // namespace vantro
