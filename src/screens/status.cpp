// Status lines, top row and CONTROLS.
#include "screens/status.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/channels.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "morse/morse.h"
#include "nav/nmea.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro {

namespace {

constexpr int kColumns = 80;
constexpr int kStatusColour = 12;
constexpr int kTrackColour = 14;
constexpr int kModeColour = 14;
constexpr int kXmtOnColour = 12;
constexpr int kXmtOffColour = 13;
constexpr int kDigiWarnColour = 12;

std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// The device field: the last kind of device that applies, in upper case.
std::string DeviceField(const CoreState& c) {
  std::string_view field = "| TNC ";
  if (IsOn(c.WxMode)) field = "| wx  ";
  if (IsOn(c.MouseMode)) field = "| T/M ";
  if (IsOn(c.DfMode)) field = "| df  ";
  if (IsOn(c.SinglePortMode)) field = "| spm ";
  if (IsOn(c.HspMode)) field = "| hsp ";
  if (IsOn(c.GpsMode)) field = "| gps ";
  if (IsOn(c.StreetsMode)) field = "|strts";
  if (IsOn(c.ArnavMode)) field = "|arnav";
  return UpperKey(field);
}

std::string PacketModeField(const CoreState& c) {
  if (IsOn(c.DxClusterMode)) return "| *DX* ";
  if (IsOn(c.OtherPkts)) return "| othr ";
  if (IsOn(c.IgnoreMode)) return "|*SPCL*";
  return "| BCNS ";
}

void PrintRow(Program& p, int row, std::string_view text) {
  PrintText(p, row, 1, text.substr(0, std::min<size_t>(text.size(), kColumns)));
}

void Toggle(int& flag) {
  flag = IsOn(flag) ? kOff : kOn;
}

// HF and VHF: the path follows the band; the TNC is set up again when it changed, and always
// on a KAM, whose two ports are switched by the initialisation.
void SetBand(Program& p, bool hf) {
  CoreState& c = p.core;
  c.HfMode = hf ? kOn : kOff;
  const std::string old_path = c.UnprotoPath;
  // The VHF paths of a new station (today's and the retired RELAY) give way to none on HF.
  if (hf && (c.UnprotoPath.starts_with("RELAY") || c.UnprotoPath == kNewStationPath)) {
    c.UnprotoPath = "NONE";
  }
  if (!hf && c.UnprotoPath.starts_with("NONE")) c.UnprotoPath = kNewStationPath;
  if (c.UnprotoPath != old_path || IsOn(c.TncIsKam)) InitTnc(p);
}

}  // namespace

std::string CountdownText(double v) {
  if (v < 99) {
    std::string digits = std::to_string(std::labs(static_cast<long>(v)));
    return digits.substr(0, 2);
  }
  if (v < 600) return std::to_string(static_cast<long>(std::floor(v / 60))).substr(0, 1) + "m";
  return ">9";
}

// "IG17", "IG999", then thousands: "IG12k".
std::string GatedField(long gated) {
  if (gated < 1000) return "IG" + std::to_string(gated);
  return "IG" + std::to_string(std::min(gated / 1000, 99L)) + "k";
}

std::string StatusLine1Text(const Program& p) {
  const CoreState& c = p.core;
  // Beside the TNC an internet link: the count of packets the radio heard and gated to it.
  std::string line = p.ports.internet ? Fit(GatedField(p.igate.Gated), 5) : std::string(5, ' ');
  line += DeviceField(c);
  line += IsOn(c.ScreenSaverOn) ? "| SCRNSVR " : "| ScrnSvr ";
  line += "|" + NumText(c.CwSpeed);
  line += "| P-rate" + NumText(c.DeviceRefreshPeriod) + "/" + NumText(c.DeviceTxPeriod);
  line += IsOn(c.DgpsMode) ? "|DGPS" : "|dgps";
  line += "| MYA " + Fit(c.MyAlias, 11);
  // The map list's extension, four columns wide: "MAPLIST.VNT" shows "VNT ".
  line += "| " + Fit(Mid(c.MapListName + "   ", 9, 4), 4);
  line += IsOn(c.BeepsOff) ? "| beeps " : "| BEEPS ";
  // A long alias or number cannot push the line onto status line 2.
  if (line.size() > kColumns) line.resize(kColumns);
  return line;
}

std::string StatusLine2Text(Program& p) {
  CoreState& c = p.core;
  if (!IsOn(c.TncEnabled)) c.TransmitOn = kOff;
  std::string line = IsOn(c.TransmitOn) ? " XMT " : " xmt ";
  line += IsOn(c.LogOn) ? "| LOG " : "| log ";
  line += IsOn(c.UplinksOn) ? "| UP " : "| up ";
  line += IsOn(c.DeadReckoning) ? "| DR " : "| dr ";
  if (IsOn(p.screens.CwDxFreqs))
    line += "|FREQ";
  else
    line += IsOn(c.CwEnabled) ? "| CW " : "| cw ";
  line += IsOn(c.PosFilter) ? "| pfl" : "| PFL";
  line += PacketModeField(c);
  line += IsOn(c.HfMode) ? "| HF  " : "| VHF ";
  line += IsOn(c.FadeOn) ? "|FADE" : "|fade";
  line += "| VIA " + Fit(c.UnprotoPath, 24);
  return line;
}

void DrawStatusLine1(Program& p) {
  const int row = p.core.ScreenRows - 2;
  PrintRow(p, row, StatusLine1Text(p));
  DrawStatusLine2(p);
  FrameRow(p, row, kStatusColour);
}

void DrawStatusLine2(Program& p) {
  const int row = p.core.ScreenRows - 1;
  PrintRow(p, row, StatusLine2Text(p));
  FrameRow(p, row, kStatusColour);
}

// The transmit countdowns and the clock, from column 52 to the end of row 1.
void DrawTopClock(Program& p) {
  CoreState& c = p.core;
  const double now = Clock(p);
  int box_colour = 0;
  if (IsOn(c.TncEnabled)) {
    const bool xmt = IsOn(c.TransmitOn);
    box_colour = xmt ? kXmtOnColour : kXmtOffColour;
    PrintText(p, 1, 60, std::string(xmt ? " ToGo:" : " OFF! ") + std::string(15, ' '));
    std::string counts = "B" + CountdownText(p.transmit.NextBeaconTime - now);
    counts += " P" + CountdownText(p.transmit.NextDeviceTxTime - now);
    counts += IsOn(p.transmit.ObjectsPending)
                  ? " O" + CountdownText(p.transmit.NextObjectTime - now)
                  : std::string(4, ' ');
    counts += IsOn(p.messaging.MsgsPending) ? " M" + CountdownText(p.messaging.NextMsgCheck - now)
                                            : std::string(4, ' ');
    PrintText(p, 1, 66, counts.substr(0, std::min<size_t>(counts.size(), kColumns - 65)));
  }
  std::string clock = "At " + std::string(MidFrom(p.stamps.StationTime, 3));
  clock += IsOn(c.ClockIsZulu) ? "z" : " ";
  PrintText(p, 1, 52, clock);
  p.io.screen.Box(404, 0, 639, RowBottom(p, 1), box_colour, false);
}

void DrawTopStatus(Program& p) {
  CoreState& c = p.core;
  const double now = Clock(p);
  DrawTopClock(p);
  // One query per refresh, until the count runs out.
  if (IsOn(c.TncEnabled) && p.transmit.QueryRepeats > 0) {
    SharedPortToTnc(p);
    SendingNotice(p);
    SendPacketLine(p, p.transmit.QueryText);
    p.transmit.QueryRepeats = std::max(p.transmit.QueryRepeats - 1, 0);
  }

  if (p.tables.TrackedIndex >= 0) {
    PrintText(p, 1, 23, " AUTO-TRACK MODE IS ON ");
    p.io.screen.Box(180, 0, 354, c.CharHeight, kTrackColour, false);
  }
  if (GpsTimeSyncWaiting(p)) PrintText(p, 1, 17, " WAITING FOR NEXT GPS TIME... ");
  if (IsOn(c.DxClusterMode)) PrintText(p, 1, 18, " DX CLUSTER MODE  IS ON  ");

  // The digipeat watch: once per transmission, a note when our packet was not heard back.
  // Over APRS-IS no digipeater repeats anything, so the note would be false every time.
  if (IsOn(c.TransmitOn) && IsOn(c.TncEnabled) && c.UnprotoPath.size() >= 3 && !TncIsAprsIs(p) &&
      now - p.transmit.LastSendTime > 12) {
    p.transmit.LastSendTime = now + 900;
    if (now - p.decode.OwnEchoTime > 18) {
      const int row = c.ScreenRows;
      // A message of the bottom row: it takes the whole row, so nothing that was there keeps
      // a piece beside it.
      PrintText(p, row, 1, " VANTRO did not see a DIGIpeat of your last packet...  ");
      PrintText(p, row, 56, std::string(kColumns - 55, ' '));
      FrameTextRows(p, row, row, kDigiWarnColour, 1, 408);
    }
  }

  std::string_view mode;
  if (p.transmit.AmtorMode != 0) mode = "AMTOR  ";
  if (IsOn(c.GridMode)) mode = "GridSQ ";
  if (IsOn(c.IgnoreMode)) mode = "IGNORE ";
  if (IsOn(c.SlaveMode)) mode = "Slave  ";
  if (!mode.empty() && c.DisplayPage == "MAP") {
    PrintText(p, 4, 1, " Mode    " + std::string(mode));
    p.io.screen.Box(0, RowTop(p, 4), 126, 4 * c.CharHeight, kModeColour, false);
  }
}

std::string ControlsMenu(Program& p) {
  DrawStatusLine2(p);
  const std::string key = Menu(p, kControlsMenuText);
  ControlsAnswer(p, key);
  DrawStatusLine2(p);
  return key;
}

void ControlsAnswer(Program& p, std::string_view key) {
  CoreState& c = p.core;
  if (key.size() != 1) return;
  switch (key[0]) {
    case 'B':
      c.OtherPkts = kOff;
      c.DxClusterMode = kOff;
      break;
    case 'D':
      SwitchDxClusterMode(p);
      break;
    case 'F':
      Toggle(c.FadeOn);
      // The main loop turns fading on again an hour later.
      if (!IsOn(c.FadeOn)) p.loop.FadeOffTime = Clock(p);
      break;
    case 'H':
      SetBand(p, true);
      break;
    case 'G':
      Toggle(c.LogOn);
      break;
    case 'O':
      c.OtherPkts = kOn;
      c.DxClusterMode = kOff;
      break;
    case 'P':
      Toggle(c.PosFilter);
      break;
    case 'R':
      Toggle(c.DeadReckoning);
      break;
    case 'X':
      Toggle(c.TransmitOn);
      break;
    case 'U':
      Toggle(c.UplinksOn);
      break;
    case 'V':
      SetBand(p, false);
      break;
    case 'W':
      CwMenu(p);
      break;
    default:
      break;
  }
}

void SwitchDxClusterMode(Program& p) {
  CoreState& c = p.core;
  MapView& v = p.view;
  if (IsOn(c.DxClusterMode)) {
    c.DxClusterMode = kOff;
    c.CwEnabled = kOff;
    c.OtherPkts = kOff;
    v.MapCenterLat = v.StartupView.Lat;
    v.MapCenterLon = v.StartupView.Lon;
    v.ViewRange = v.StartupView.Range;
    // The digipeater records held DX mail in this mode.
    for (int slot = 1; slot <= p.tables.LatestCount; ++slot) p.tables.DigiList[slot].Clear();
    return;
  }
  c.DxClusterMode = kOn;
  c.CwEnabled = kOn;
  // The digipeater records take the node's mail from the first one on.
  p.screens.DxMailCount = 0;
  c.OtherPkts = kOn;
  v.MapCenterLat = 15;
  v.MapCenterLon = 0;
  v.ViewRange = 8192;
}

void CwMenu(Program& p) {
  CoreState& c = p.core;
  const std::string key = Menu(p, kCwMenuText);
  if (key == "E") c.CwEnabled = kOn;
  if (key == "D") c.CwEnabled = kOff;
  if (key == "F" && IsOn(c.DxClusterMode)) Toggle(p.screens.CwDxFreqs);
  if (key == "S") {
    DrawStatusLine1(p);
    // An empty answer keeps the speed: a speed of 0 would make no Morse at all.
    if (std::optional<double> wpm = AskNumber(p, "Speed in WPM"); wpm && *wpm > 0) c.CwSpeed = *wpm;
    DrawStatusLine1(p);
  }
  if (key == "T") {
    const std::string call(RightTrimmed(Field(p.tables.PositsList[0], 1, 9)));
    SendMorse(p, "test de " + call);
  }
}

}  // namespace vantro
