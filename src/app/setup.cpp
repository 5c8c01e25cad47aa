// First-time set-up, device rates and the SETUP menus.
#include "app/setup.h"

#include <cctype>
#include <cmath>

#include "core/display.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "maps/grid.h"
#include "nav/nmea.h"
#include "plot/cursor.h"
#include "screens/status.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro {

namespace {

constexpr int kSetupFrameColour = 14;
constexpr int kNewStationColour = 10;
constexpr int kCallWidth = 9;
constexpr double kDefaultTimeZone = -5;
constexpr double kNewStationRange = 8192;
constexpr int kStartupQueries = 2;

// The call sign question: fewer than 3 characters is "NOCALL"; upper case, 9 characters.
void AskCallSign(Program& p) {
  // A call sign holds no blanks: those typed around it do not count.
  const std::string typed = AskLine(p, "Enter your  CALLSIGN or USERID ?  ");
  const size_t first = typed.find_first_not_of(' ');
  std::string call(first == std::string::npos ? "" : RightTrimmed(typed.substr(first)));
  if (call.size() < 3) call = "NOCALL";
  p.core.MyCall = UpperKey(call.substr(0, kCallWidth));
  p.core.MyCall.resize(kCallWidth, ' ');
}

void AskClock(Program& p) {
  CoreState& c = p.core;
  c.TimeZone = kDefaultTimeZone;
  c.ClockIsZulu = kOff;
  if (UpperKey(AskLine(p, "PC clock in (Z)ulu or (L)ocal? (L)")) == "Z") c.ClockIsZulu = kOn;
  // A clock on UTC is zero hours from UTC: there is nothing to ask.
  if (IsOn(c.ClockIsZulu)) {
    c.TimeZone = 0;
    return;
  }
  // An empty answer keeps the default the question shows.
  const std::string answer = AskLine(p, "Enter Time Zone (-5 if EST, -8 if PST etc) [-5]");
  if (answer.empty()) return;
  const double zone = ValueOf(answer);
  if (zone > -12 && zone < 12) c.TimeZone = zone;
}

// The own records of a new station: no position yet, and the "on line" status text.
void NewOwnRecords(Program& p) {
  const std::string head =
      p.core.MyCall + " " + p.stamps.StationTime + " " + p.stamps.OwnStampPrefix;
  p.tables.PositsList[0].Assign(head + "0000.00N/00000.00W/NewUser");
  p.tables.LatestList[0].Assign(head + "VANTRO " + p.core.ProgramVersion + " on line.");
  // Every map redraw asks the new station to place itself until it has a position.
  p.plot.OwnPositionUnset = kOn;
}

void Toggle(int& flag) {
  flag = IsOn(flag) ? kOff : kOn;
}

// Columns 18 to 25 of both own records: the grid square form ("@" locator "]") or the time
// stamp form.
void OwnRecordsForGridMode(Program& p) {
  PositRecord& own = p.tables.PositsList[0];
  LatestRecord& beacon = p.tables.LatestList[0];
  if (IsOn(p.core.GridMode)) {
    const std::string form = "@" + GridSquareOverlay(p) + "]";
    PutField(own, kColType, kColZone, form);
    PutField(beacon, kColType, kColZone, form);
    // The beacon text goes with the grid square, as a position comment.
    Put(own, kColComment, FieldFrom(beacon, kColZone + 1));
  } else {
    PutField(own, kColType, kColZone, p.stamps.OwnStampPrefix);
    PutField(beacon, kColType, kColZone, p.stamps.OwnStampPrefix);
  }
}

// OTHER SETTINGS.
void OtherSettings(Program& p) {
  CoreState& c = p.core;
  const std::string key = Menu(p, kOtherSettingsText);
  if (key == "B") {
    Toggle(c.BeepsOff);
  } else if (key == "S") {
    Toggle(c.ScreenSaverOn);
  } else if (key == "M") {
    const double v = ValueOf(AskLine(p, "Enter your magnetic variation in degrees (W is -)"));
    p.df.MagVar = static_cast<int>(std::floor(std::fmax(-360, std::fmin(360, v))));
    PromptNotice(p, "MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All APRS is TRUE!");
  } else if (key == "Z") {
    c.TimeZone = ValueOf(AskLine(p, "Enter new time zone (-5 = EST)"));
  }
}

// GPS OPTIONS.
void GpsOptions(Program& p) {
  CoreState& c = p.core;
  const std::string key = Menu(p, kGpsOptionsText);
  if (key == "A") {
    c.ArnavMode = kOn;
  } else if (key == "D") {
    Toggle(c.DgpsMode);
  } else if (key == "I") {
    ToggleInfoGga(p);
  } else if (key == "T") {
    StartGpsTimeSync(p);
  } else if (key == "K") {
    c.StreetsMode = kOn;
  } else if (key == "H") {
    c.HspMode = c.SinglePortMode = kOn;
  } else if (key == "N") {
    c.HspMode = c.SinglePortMode = c.GpsMode = kOff;
  } else if (key == "S") {
    c.SinglePortMode = kOn;
  }
}

// MODE OPTIONS.  Sets `answer` to "DoPos" for the grid-square switch.
void ModeOptions(Program& p, std::string& answer) {
  CoreState& c = p.core;
  const std::string key = Menu(p, kModeOptionsText);
  if (key == "A") {
    Toggle(p.transmit.AmtorMode);
  } else if (key == "W") {
    SetWideAlias(p);
  } else if (key == "G") {
    Toggle(c.GridMode);
    p.screens.PositsTop = 0;
    answer = "DoPos";
    if (IsOn(c.GridMode)) {
      // Hooking the own station moves the cursor to it, where its locator is read.
      p.tables.HookedIndex = 0;
      ShowHooked(p, 0);
      c.OtherPkts = kOn;
    } else {
      c.OtherPkts = kOff;
    }
    OwnRecordsForGridMode(p);
  } else if (key == "S") {
    Toggle(c.SlaveMode);
  } else if (key == "I") {
    Toggle(c.IgnoreMode);
    if (IsOn(c.IgnoreMode)) c.DxClusterMode = c.OtherPkts = kOff;
    InitTnc(p);
    DrawStatusLine2(p);
  }
}

}  // namespace

void FirstTimeSetup(Program& p) {
  CoreState& c = p.core;
  // From column 52: the report of the missing configuration file starts there.
  PrintText(p, 1, 52, std::string(29, ' '));
  p.io.screen.Box(0, 0, 638, RowTop(p, c.ScreenRows - 3), kSetupFrameColour, false);

  // A missing configuration is what a new station has: say so instead of a red file error.
  if (!p.io.files.Exists(DiskName(c.ConfigFileName)))
    ShowMessage(p,
                " A new station: no " + DiskName(c.ConfigFileName).substr(1) +
                    " yet.  These questions set it up.",
                kNewStationColour);
  AskCallSign(p);
  c.TncBaud = "9600";
  c.TncMode = "TNC";
  c.UnprotoPath = kNewStationPath;
  PortsFileChanges ports_file;
  const int tnc_number = AskTncLink(p, ports_file);
  AskClock(p);
  AskDeviceLink(p, tnc_number, ports_file);
  // The ports opened next follow the answers: nobody has to edit ports.cfg by hand.
  WritePortsChanges(p, ports_file);

  c.DisplayPage = "MAP";
  PlotCur(p);
  NewOwnRecords(p);
  p.view.MapCenterLat = 0;
  p.view.MapCenterLon = 0;
  p.view.ViewRange = kNewStationRange;
  c.LogOn = kOff;
  p.transmit.QueryRepeats = kStartupQueries;
}

void DeviceRatesDialog(Program& p) {
  CoreState& c = p.core;
  if (!IsOn(c.SinglePortMode) || IsOn(c.HspMode)) {
    const std::string answer =
        AskLine(p, "Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                       NumText(c.DeviceRefreshPeriod) + ") ");
    if (!answer.empty()) c.DeviceRefreshPeriod = ValueOf(answer);
    if (c.DeviceRefreshPeriod < 1 && IsOn(c.DfMode)) c.DeviceRefreshPeriod = 1;
    if (c.DeviceRefreshPeriod < 5 && (IsOn(c.WxMode) || IsOn(c.GpsMode) || IsOn(c.StreetsMode)))
      c.DeviceRefreshPeriod = 5;
  }
  const std::string answer =
      AskLine(p, "Enter transmit period for your GPS/WX/DF packet in secs (" +
                     NumText(c.DeviceTxPeriod) + ") ");
  if (!answer.empty()) SetDeviceTxPeriod(p, ValueOf(answer));
  // A period below 10 seconds read from an old configuration is raised all the same.
  if (c.DeviceTxPeriod < 10) c.DeviceTxPeriod = 10;
  ClearPromptLine(p);
}

std::string SetupMenu(Program& p) {
  std::string answer = Menu(p, kSetupMenuText);
  if (answer == "T") {
    InitTnc(p);
  } else if (answer == "P") {
    DeviceRatesDialog(p);
  } else if (answer == "L") {
    ChangeLinks(p);
  } else if (answer == "S") {
    answer = "SAVE";
  } else if (answer == "O") {
    OtherSettings(p);
  } else if (answer == "G") {
    GpsOptions(p);
  } else if (answer == "M") {
    ModeOptions(p, answer);
  }
  BlankRow(p, MenuRow(p));
  DrawStatusLine1(p);
  return answer;
}

}  // namespace vantro
