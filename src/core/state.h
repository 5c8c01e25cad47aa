// Settings and shared working state of the station core: identity and path, ports and
// devices, operating modes, screen geometry, the shared working values, the main loop's timers
// and the error recovery's state.  Flags are numbers used as booleans: on is -1, off is 0, any
// non-zero value counts as on.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "platform/surface.h"

namespace vantro {

namespace platform {
class Mouse;
}  // namespace platform

struct Program;

constexpr int kOn = -1;
constexpr int kOff = 0;
inline bool IsOn(int flag) {
  return flag != 0;
}

// Which handler the error recovery runs: one of the four display probes of the start-up, or
// the general handler for the rest of the run.
enum class ErrorPhase { General, ProbeEga, ProbeRows43, ProbeSecondPage, ProbeColour200 };

// The digipeater path of a new station: one fill-in hop, then one wide-area hop, as mobiles and
// portable stations use it today.  A saved configuration keeps its own path.
constexpr std::string_view kNewStationPath = "WIDE1-1,WIDE2-1";

struct CoreState {
  // Identity and path.
  std::string MyCall = "NOCALL   ";  // upper case, blank-padded to 9 characters
  std::string ProgramVersion = "6.6";
  std::string UnprotoPath{kNewStationPath};  // "NONE" means no path
  std::string MyAlias;
  std::string ConfigFileName = "\\CFIG65D.VNT";
  std::string MapListName = "MAPLIST.VNT";
  std::string FileName;  // the file being opened, for error reports; "COMM" after start-up

  // Ports and devices.
  int TncEnabled = kOff;
  std::string TncPortName = "NONE";
  std::string TncBaud = "9600";
  std::string TncMode = "TNC";  // the receive path runs only while it is "TNC"
  int TncIsAea = kOff;
  int TncIsKam = kOff;
  std::string DevicePortName = "NONE";
  std::string DeviceBaud = "4800";  // set by the first-time set-up; "600" forced for LORAN
  int GpsMode = kOff, WxMode = kOff, MouseMode = kOff, StreetsMode = kOff, ArnavMode = kOff,
      LoranMode = kOff;
  int DfMode = kOff;  // -1 the DFKIT unit, 99 a Doppler-type unit
  int SinglePortMode = kOff;
  int HspMode = kOff;
  int DgpsMode = kOff;
  double DeviceRefreshPeriod = 30;  // "P-rate": seconds between reads of the device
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
  double CwSpeed = 15;  // words per minute
  int BeepsOff = 0;     // -1 = no sounds
  int ScreenSaverOn = kOff;
  double TimeZone = -5;
  int ClockIsZulu = kOff;
  double MaxPacketPeriod = 0;  // 750 is set at start-up when below 300

  // Screen.  The probes of the start-up fill in what the display offers.
  std::string DisplayType = "EGA";
  int ScreenRows = 25;
  int MaxScreenRows = 0;  // 43 or 25 on EGA; on CGA only what the configuration says
  int ScreenCenterY = 175;
  double VertScale = 1;
  int CharHeight = 14;
  int MonoGraphics = kOff;
  int SecondPage = kOff;
  std::string DisplayPage = "OTHR";
  int TextColour = 15, BackColour = 0;
  platform::Image CursorImage;  // the 9 x 7 map cursor captured at start-up

  // Shared working state.
  std::string LastKey;
  std::string PendingInput;  // the next key, run before the keyboard is read again
  double LastKeyTime = 0;
  int ErrorFlag = 0;
  int ErrorCount = 0;
  std::string TraceText;
  long PacketCount = 0;
  std::string LastPathAnswer;  // the last digipeater path typed at a prompt

  ErrorPhase RecoveryPhase = ErrorPhase::General;

  // Reports the operator has not yet had a chance to read (core/display.h): the first is kept
  // on the bottom row until a key is pressed.
  std::deque<std::string> HeldReports;
};

// The main loop's timers (seconds since midnight, see core/waits.h) and the object cycle.
struct LoopTimers {
  double LastHousekeepingTime = 0;
  double LastDeviceReadTime = 0;  // own-device read, street-map output, shared port back to TNC
  double HspSwitchTime = 0;       // shared port last switched over to the GPS
  double LastSensorPoll = 0;      // last weather-station or DF-unit read
  double SensorPollAge = 0;       // age of LastSensorPoll when the read ran
  double LastCycleTime = 0;
  double CyclePeriod = 0;  // seconds between steps of the object cycle
  int CyclePointer = 0;    // 0 = object cycle off; else the PositsList slot it steps from
  double LastChannelLoadTime = 0;
  double FadeOffTime = 0;  // when FadeOn was last switched off; it comes back on an hour later
  // The last turn took lines from the TNC: the next sleep lets the next ones gather instead of
  // waking for each (a fast feed is taken in helpings, not a line at a time).
  bool Received = false;
};

// What the floor does while it waits that belongs to the subsystems above it: keeping the
// characters heard on the TNC port, and taking a mouse click as a menu answer.  The top hands
// them over at start-up; a duty not handed over is skipped.
struct FloorDuties {
  std::function<void(Program&)> KeepHeardChars;
  // A serial mouse packet waiting on the device port, as a key ("" for none).
  std::function<std::string(Program&)> SerialMouseKey;
  // The desktop pointer, polled, as a key ("" for none).
  std::function<std::string(Program&, platform::Mouse&)> DesktopMouseKey;
};

}  // namespace vantro
