// The main polling loop, the housekeeping pass and the object cycle.
#include "app/mainloop.h"
#include "app/heard.h"
#include "app/igate.h"

#include <algorithm>
#include <vector>

#include "app/keys.h"
#include "app/maintenance.h"
#include "core/channels.h"
#include "core/display.h"
#include "core/errors.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "df/df.h"
#include "dxcluster/dxcluster.h"
#include "messaging/bulletins.h"
#include "messaging/messages.h"
#include "nav/nmea.h"
#include "nav/streets.h"
#include "persistence/logs.h"
#include "plot/mouse.h"
#include "plot/phg.h"
#include "plot/plot.h"
#include "screens/lists.h"
#include "screens/status.h"
#include "stations/store.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"
#include "weather/alarms.h"
#include "weather/station.h"

namespace vantro {

namespace {

constexpr double kHousekeepingPeriod = 5;
constexpr double kFixCompletionTime = 2;  // a GGA/GLL fix waits this long for its VTG
constexpr int kTncLineThreshold = 9;      // more than this many waiting: a line to receive
constexpr int kMouseThreshold = 2;        // more than this: a mouse packet
constexpr int kGpsThreshold = 40;         // more than this: sentences worth a GPS read
constexpr int kGpsFlood = 500;            // above this a GPS read first discards ...
constexpr int kGpsDiscardBlock = 250;     // ... blocks of this many characters
constexpr double kGpsReadLimit = 3;       // seconds a GPS read may take
constexpr double kHspSwitchBack = 2;      // seconds the shared port stays with the GPS
constexpr double kScreenSaverDelay = 300;
constexpr double kChannelLoadPeriod = 15;
constexpr double kFadeOffLimit = 3600;
constexpr double kIdleSlice = 0.1;  // the longest sleep between turns
constexpr double kMinIdle = 0.01;   // the shortest, so a timer just short of due is not spun on
// After a turn that took lines from the TNC the port is left to gather this long before the
// next is taken: a feed of hundreds of lines a second then costs five wakings a second (each
// costs about as much as decoding a dozen lines), and a line is still on the screen within a
// fifth of a second, less than a packet takes on the air.  Keys and the other ports wake the
// wait as before.
constexpr double kGatherTime = 0.2;
constexpr int kNoticeColour = 10;
constexpr char kObjectType = '*';

// More than 9 characters on the port, or lines of a burst that the last turn read but left
// for this one, or lines kept while the station was sending.
bool TncLineWaiting(Program& p) {
  return IsOn(p.core.TncEnabled) && p.core.TncMode == "TNC" &&
         (Waiting(p, kTncChannel) > kTncLineThreshold || LinesHeldBack(p));
}

// A GGA or GLL fix that no VTG sentence completed within 2 seconds is stored as it is.  The
// test is a plain difference: a fix left before midnight waits for the next one.
void DeferredFix(Program& p) {
  NavState& g = p.nav;
  StationTables& t = p.tables;
  if (g.LastFixTime == 0 || Clock(p) - g.LastFixTime <= kFixCompletionTime) return;
  t.PositsIndex = t.OwnGpsIndex;
  t.OwnGpsIndex = kNone;
  g.LastFixTime = 0;
  if (t.PositsIndex < 0) return;  // the station was deleted while its fix waited
  RecordEcho(p, t.PositsList[t.PositsIndex].view(), " Pos", p.screens.PositsTop);
  StorePosition(p, g.PendingFix);
}

// Reads the own GPS when enough has arrived and the refresh period has passed; true when it
// read (the turn then ends).
bool GpsRead(Program& p) {
  CoreState& c = p.core;
  NavState& g = p.nav;
  // The oldest sentences are dropped between reads too: a full port buffer would keep the
  // old ones and lose the new, and a read must find where the receiver is now.
  while (Waiting(p, kDeviceChannel) > kGpsFlood) ReadChars(p, kDeviceChannel, kGpsDiscardBlock);
  if (Waiting(p, kDeviceChannel) <= kGpsThreshold ||
      Age(p, p.loop.LastDeviceReadTime) <= c.DeviceRefreshPeriod) {
    return false;
  }
  ShowNotice(p, " Getting NMEA fix... ", kNoticeColour);
  g.GoodFix = kOff;
  g.GpsDataSeen = kOff;
  const double start = Clock(p);
  while (Age(p, start) <= kGpsReadLimit && Waiting(p, kDeviceChannel) >= kGpsThreshold &&
         !IsOn(g.GoodFix)) {
    g.GpsSentence = ReadLine(p, kDeviceChannel);
    if (!g.GpsSentence.empty() && static_cast<unsigned char>(g.GpsSentence[0]) < ' ') {
      g.GpsSentence.erase(0, 1);
    }
    g.NmeaStart = 0;
    p.tables.PositsIndex = 0;
    p.rx.VtgSeen = kOff;
    p.rx.PreviousFixSlot = kNone;
    const std::string call(Field(p.tables.PositsList[0], kColCall, kColCallEnd));
    // The own fix is stored through the fix hand-over; nothing is handed back for slot 0.
    PositRecord unused;
    ParseNmea(p, g.GpsSentence, g.NmeaStart, call, g.GoodFix, g.GpsDataSeen, unused);
    StoreFixRequests(p);
  }
  // The next read waits a refresh period, whatever this one found.
  p.loop.LastDeviceReadTime = Clock(p);
  Housekeeping(p);
  return true;
}

void StreetsOutput(Program& p) {
  if (Age(p, p.loop.LastDeviceReadTime) <= p.core.DeviceRefreshPeriod) return;
  WriteStreetsFile(p);
  p.loop.LastDeviceReadTime = Clock(p);
}

// GPS and TNC on one port: dropping DTR hands the port to the GPS; it goes back to the TNC (DTR
// and RTS raised) no earlier than 2 seconds later.  Both tests use the register as read at the
// start, so one turn never switches both ways.
void SharedPortSwitch(Program& p) {
  LoopTimers& l = p.loop;
  const int mcr = ReadMcr(p);
  const bool dtr = (mcr & platform::kMcrDtr) != 0;
  if (dtr && Age(p, l.LastDeviceReadTime) > p.core.DeviceRefreshPeriod) {
    ShowNotice(p, " Toggling for NMEA...", kNoticeColour);
    WriteMcr(p, mcr & ~platform::kMcrDtr);
    l.HspSwitchTime = Clock(p);
  }
  if (!dtr && Age(p, l.HspSwitchTime) > kHspSwitchBack) {
    WriteMcr(p, mcr | platform::kMcrDtr | platform::kMcrRts);
    l.LastDeviceReadTime = Clock(p);
  }
}

void SensorPoll(Program& p) {
  LoopTimers& l = p.loop;
  l.SensorPollAge = Age(p, l.LastSensorPoll);
  if (Waiting(p, kDeviceChannel) <= 1 || l.SensorPollAge <= p.core.DeviceRefreshPeriod) return;
  l.LastSensorPoll = Clock(p);
  // The readers work on the own station's record, where the reading is stored.
  PositRecord record = p.tables.PositsList[0];
  if (IsOn(p.core.WxMode)) {
    ReadWxStation(p, record);
  } else {
    ReadDfDevice(p, record, l.SensorPollAge);
  }
  p.tables.PositsIndex = 0;
  StorePosition(p, record);
}

// Exactly one own-device duty per turn, chosen afresh from the modes in this precedence.
void OwnDevice(Program& p) {
  const CoreState& c = p.core;
  if (IsOn(c.GpsMode)) {
    GpsRead(p);
  } else if (IsOn(c.StreetsMode)) {
    StreetsOutput(p);
  } else if (IsOn(c.HspMode)) {
    SharedPortSwitch(p);
  } else if (IsOn(c.WxMode) || IsOn(c.DfMode)) {
    SensorPoll(p);
  }
}

}  // namespace

int ObjectCycleStep(Program& p) {
  LoopTimers& l = p.loop;
  StationTables& t = p.tables;
  // An age, not a plain difference, so that the cycle keeps stepping after midnight.
  if (l.CyclePointer == 0 || Age(p, l.LastCycleTime) <= l.CyclePeriod) return 0;
  if (++l.CyclePointer > t.PositsCount) l.CyclePointer = 1;
  int sent = 0;
  for (int slot = l.CyclePointer; slot <= t.PositsCount && slot < t.Slots(); ++slot) {
    if (t.PositsList[slot].at(kColType) == kObjectType) {
      SendOwnObject(p, '+', slot, Sending::Now);
      p.core.LastKey.clear();
      sent = slot;
      break;
    }
  }
  l.LastCycleTime = Clock(p);
  return sent;
}

namespace {

void ScreenSaver(Program& p) {
  if (!IsOn(p.core.ScreenSaverOn) || Age(p, p.core.LastKeyTime) <= kScreenSaverDelay) return;
  p.io.screen.Cls();
  p.io.screen.Print("ScrnSaved...");
}

bool HourChanged(const Program& p) {
  const StationTables& t = p.tables;
  if (t.HeardColumn < 0 || t.HeardColumn >= kHeardColumns) return true;
  return p.stamps.StationHour != t.HeardCounts[t.HeardColumn][0];
}

}  // namespace

void Housekeeping(Program& p) {
  CoreState& c = p.core;
  LoopTimers& l = p.loop;
  l.LastHousekeepingTime = Clock(p);
  MakeTimeStamp(p);
  p.io.random.Seed(Clock(p));
  if (IsOn(c.DxClusterMode)) SortDxMail(p);
  ObjectCycleStep(p);
  if (HourChanged(p)) {
    HourlyHeardTick(p);
    TrafficTick(p);
    CancelBeamHeading(p);
  }
  AlarmTick(p);
  ExpireLogFilesOnNewDay(p);
  ScreenSaver(p);
  TransmitPass(p);
  DrawTopStatus(p);
  p.transmit.HfDelayFactor = IsOn(c.HfMode) ? 2 : 1;
  if (IsOn(p.tables.BeaconLogSaveDue)) {
    p.tables.BeaconLogSaveDue = kOff;
    // The due save writes the beacon log only while logging is on, never on a left-over force.
    p.persist.ForceLogFiles = kOff;
    SaveBeaconLog(p);
  }
  if (Age(p, l.LastChannelLoadTime) > kChannelLoadPeriod)
    ShowChannelLoad(p, l.LastChannelLoadTime, c.PacketCount);
  if (Age(p, l.FadeOffTime) > kFadeOffLimit) c.FadeOn = kOn;
}

void MainLoopTurn(Program& p) {
  CoreState& c = p.core;
  c.ErrorFlag = 0;
  RunStep(p, [&] {
    if (Age(p, p.loop.LastHousekeepingTime) > kHousekeepingPeriod) Housekeeping(p);
  });
  RunStep(p, [&] { DeferredFix(p); });
  p.loop.Received = false;
  RunStep(p, [&] { IgateTurn(p); });
  RunStep(p, [&] {
    if (TncLineWaiting(p)) {
      p.loop.Received = true;
      RcvPkt(p);
    }
  });
  p.rx.HeardLine.clear();
  c.PendingInput.clear();
  RunStep(p, [&] {
    if (IsOn(c.MouseMode) && Waiting(p, kDeviceChannel) > kMouseThreshold) SerialMouseTurn(p);
  });
  // The desktop pointer drives the same cursor and buttons as the serial mouse.
  RunStep(p, [&] {
    if (p.io.mouse) DesktopMouseTurn(p, *p.io.mouse);
  });
  // Closing the window asks to quit as the quit key does.
  if (p.io.host.TakeCloseRequest()) c.PendingInput = "Q";
  RunStep(p, [&] { KeyboardDispatch(p); });
  RunStep(p, [&] { BulletinNotice(p); });
  RunStep(p, [&] { OwnDevice(p); });
  ShowHeldReport(p);
}

double IdleTimeout(Program& p) {
  if (TncLineWaiting(p)) return 0;
  const LoopTimers& l = p.loop;
  double timeout = l.Received ? kGatherTime : kIdleSlice;
  timeout = std::min(timeout, kHousekeepingPeriod - Age(p, l.LastHousekeepingTime));
  if (p.nav.LastFixTime != 0) {
    const double fix_due = p.nav.LastFixTime + kFixCompletionTime - Clock(p);
    if (fix_due >= 0) timeout = std::min(timeout, fix_due);
  }
  for (const auto* ch : {p.ports.tnc.get(), p.ports.device.get(), p.ports.internet.get()}) {
    if (l.Received && ch == p.ports.tnc.get()) continue;  // gathering
    if (ch && ch->NextEventIn() >= 0) timeout = std::min(timeout, ch->NextEventIn());
  }
  return std::max(timeout, kMinIdle);
}

void IdleUntilNextDuty(Program& p) {
  const double timeout = IdleTimeout(p);
  if (timeout <= 0) return;
  std::vector<int> fds;
  for (auto* ch : {p.ports.tnc.get(), p.ports.device.get(), p.ports.internet.get()}) {
    if (!ch) continue;
    // Take in what arrived, so a channel that no duty reads just now (its mode switched off,
    // fewer characters than a read needs) cannot keep the wait from sleeping.
    ch->Waiting();
    if (p.loop.Received && ch == p.ports.tnc.get()) continue;  // gathering
    if (ch->PollFd() >= 0) fds.push_back(ch->PollFd());
  }
  p.io.host.Idle(timeout, fds);
}

void MainLoop(Program& p) {
  for (;;) {
    MainLoopTurn(p);
    p.io.host.CheckEnd();  // a turn that never idles (a flood) still takes a signal
    IdleUntilNextDuty(p);
  }
}

void ObjectCycleSwitch(Program& p) {
  LoopTimers& l = p.loop;
  if (l.CyclePointer != 0) {
    l.CyclePointer = 0;
    BlankRow(p, p.core.ScreenRows - 1);
    return;
  }
  l.CyclePointer = 1;
  l.CyclePeriod = ValueOf(AskLine(p, "Enter cycle period"));
  ClearPromptLine(p);
}

}  // namespace vantro
