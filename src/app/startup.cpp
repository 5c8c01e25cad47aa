// Start-up: display probes with their fallbacks, built-in defaults, configuration, map list,
// ports, the first screen.
#include "app/startup.h"

#include <chrono>
#include "app/mainloop.h"
#include "app/quit.h"
#include "app/setup.h"

#include "core/display.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "messaging/messages.h"
#include "persistence/backup.h"
#include "persistence/config.h"
#include "persistence/logs.h"
#include "plot/mouse.h"
#include "screens/lists.h"
#include "screens/status.h"
#include "tnc/ports.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

using platform::GraphicsMode;

constexpr int kCursorColour = 14;
constexpr int kBannerColour = 12;
constexpr const char* kSuspendedBanner =
    " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**";

// A screen operation the display may lack.  During the probe the error recovery turns error 5
// into the probe's fallback; afterwards the general handler is back.
template <class Op>
void Probe(Program& p, ErrorPhase phase, Op&& op) {
  p.core.RecoveryPhase = phase;
  if (!op()) ErrorRecovery(p, kErrIllegalFunction);
  p.core.RecoveryPhase = ErrorPhase::General;
}

// A screen operation that is not a probe: a display that refuses it is an error the station
// does not know how to go on from.
void Require(Program& p, bool ok) {
  if (!ok) ErrorRecovery(p, kErrIllegalFunction);
}

void DetectDisplay(Program& p) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  Probe(p, ErrorPhase::ProbeEga, [&] { return s.SetGraphicsMode(GraphicsMode::Ega350); });
  if (c.DisplayType == "EGA") {
    c.MaxScreenRows = 43;
    Probe(p, ErrorPhase::ProbeRows43, [&] { return s.SetTextRows(43); });
    Require(p, s.SetTextRows(25));
    c.SecondPage = kOn;
    Probe(p, ErrorPhase::ProbeSecondPage, [&] { return s.SetPages(1, 1); });
    Require(p, s.SetPages(0, 0));
  } else {
    c.ScreenCenterY = 100;
    c.VertScale = 0.571429;
    c.CharHeight = 8;
    Probe(p, ErrorPhase::ProbeColour200,
          [&] { return s.SetGraphicsMode(GraphicsMode::Colour200); });
    if (IsOn(c.MonoGraphics)) Require(p, s.SetGraphicsMode(GraphicsMode::Mono200));
  }
  // The map cursor: a small yellow ring, kept as an image to put back by exclusive-or.
  s.Circle(4, 3, 4, kCursorColour);
  c.CursorImage = s.Get(0, 0, 8, 6);
}

// The settings a station starts with before its configuration is read.  The weather alarm
// limits, the symbol tables and the map constants start at their built-in values in their
// own subsystems' state.
void SetBuiltInDefaults(Program& p, std::string_view command_line) {
  CoreState& c = p.core;
  c.ConfigFileName = ConfigFileNameFor(command_line);
  c.TncMode = "TNC";
  p.transmit.BeaconInterval = 120;
  p.transmit.PositionInterval = 30;
  c.PosFilter = kOff;
  c.OtherPkts = kOff;
  c.TransmitOn = c.UplinksOn = c.DeadReckoning = c.FadeOn = c.LogOn = kOn;
  c.UnprotoPath = kNewStationPath;
  c.HfMode = c.IgnoreMode = kOff;
  c.DeviceRefreshPeriod = 30;
  c.DeviceTxPeriod = 600;
  if (c.MaxPacketPeriod < 300) c.MaxPacketPeriod = 750;
  p.transmit.QueryText = "?APRS?";
  ShowMessage(p, kSuspendedBanner, kBannerColour);
}

// The days from the date of `then` to the date of `now`.
int DaysBetween(const platform::CivilTime& then, const platform::CivilTime& now) {
  using namespace std::chrono;
  auto date = [](const platform::CivilTime& t) {
    return sys_days(year_month_day(year(t.year), month(static_cast<unsigned>(t.month)),
                                   day(static_cast<unsigned>(t.day))));
  };
  return static_cast<int>((date(now) - date(then)).count());
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string SavedWhenText(const platform::CivilTime& saved, const platform::CivilTime& now) {
  const std::string at = " at " + TwoDigits(saved.hour) + ":" + TwoDigits(saved.minute);
  const int days = DaysBetween(saved, now);
  if (days == 0) return "today" + at;
  if (days == 1) return "yesterday" + at;
  return "on " + std::to_string(saved.year) + "-" + TwoDigits(saved.month) + "-" +
         TwoDigits(saved.day) + at;
}

std::string BackupOfferText(const HeldBackup& held, const platform::CivilTime& now) {
  std::string text = held.name + " holds " + std::to_string(held.stations) +
                     (held.stations == 1 ? " station" : " stations") + " heard";
  if (held.saved) text += ", saved " + SavedWhenText(*held.saved, now);
  return text;
}

bool OfferNewestBackup(Program& p) {
  const std::optional<HeldBackup> held = NewestBackupWithStations(p);
  if (!held) return false;
  PromptNotice(p, BackupOfferText(*held, p.io.clock.Now()));
  const std::string answer = Menu(p, kBackupOfferQuestion);
  ClearPromptLine(p);
  if (answer == "N" || answer == "\x1b") return false;
  if (!ReadBackupFile(p, held->name, true)) return false;
  SelectAndDrawMap(p);
  RefreshMessageArea(p);
  return true;
}

std::string ConfigFileNameFor(std::string_view command_line) {
  std::string_view extension = "VNT";
  if (const size_t slash = command_line.find('/'); slash != std::string_view::npos) {
    extension = command_line.substr(slash + 1, 3);
  }
  return "\\CFIG65D." + std::string(extension);
}

void HandFloorDuties(Program& p) {
  p.duties.KeepHeardChars = KeepHeardChars;
  p.duties.SerialMouseKey = SerialMouseKey;
  p.duties.DesktopMouseKey = DesktopMouse;
}

void StartupSequence(Program& p, std::string_view command_line) {
  HandFloorDuties(p);
  CoreState& c = p.core;
  // 1. Build constants and the first screen state.  The station tables were made with the
  // program; tones always play in the background here.
  c.ProgramVersion = "6.6";
  p.io.screen.Cls();
  c.DisplayPage = "OTHR";
  c.MapListName = "MAPLIST.VNT";
  c.ScreenRows = 25;
  c.DisplayType = "EGA";
  c.ScreenCenterY = 175;
  c.VertScale = 1;
  c.CharHeight = 14;
  // 2-3. What the display offers; from here on every error goes to the general handler.
  DetectDisplay(p);
  // 4-5. Built-in defaults.
  SetBuiltInDefaults(p, command_line);
  c.CwSpeed = 15;
  p.tables.HeardColumn = 0;
  // 6-7. The configuration, or the first-time set-up when it cannot be read.
  MakeTimeStamp(p);
  c.ErrorFlag = 0;
  // Half-written files of a run that was killed in the middle of a save; the folders the
  // saved files go to, made when an operator's directory lacks them.
  p.io.files.RemoveStaleTemporaries();
  RecoverStagedBackup(p);
  for (std::string_view folder : {kBackupFolder, kHistoryFolder, kLogFolder}) {
    if (!p.io.files.Exists(folder)) p.io.files.MakeDir(folder);
  }
  RemoveExpiredLogFiles(p);
  LoadConfig(p);
  ContinueMessageNumbersFromQuitBackup(p);
  const bool set_up = c.ErrorFlag != 0;
  if (set_up) {
    c.ErrorFlag = 0;
    FirstTimeSetup(p);
  }
  // 8-9. The map list; nothing hooked.
  LoadMapList(p, p.view.MapCenterLat == 0 && p.view.MapCenterLon == 0);
  p.tables.HookedIndex = kNone;
  // 10. Ports and TNC, then the first screen.
  OpenPorts(p);
  if (c.DisplayType == "EGA") p.io.screen.Colour(15, 0);
  // The stations of an earlier session, when a backup holds any; then the first screen's
  // notices, over the map the backup may have moved.
  OfferNewestBackup(p);
  if (set_up) {
    ShowMapDefaultedNotice(p);
  } else {
    DrawStatusLine1(p);
  }
  // 11-12. Forget what the TNC said while it was set up (a link's heard packets, also those
  // of the offer's wait, go on to the receive path after the load); the operator's first key
  // is now.
  FlushTnc(p);
  StartPorts(p);  // a recorded session plays from its first line
  c.FileName = "COMM";
  c.LastKeyTime = Clock(p);
  ShowHeldReport(p);  // what went wrong on the way, over the first screen
}

void Startup(Program& p, std::string_view command_line) {
  StartupSequence(p, command_line);
  try {
    MainLoop(p);
  } catch (const platform::EndRequest&) {
    EndWithoutQuestions(p);
  }
}

}  // namespace vantro
