// The station's own packets and the transmission pass.
#include "tnc/transmit.h"
#include "platform/text.h"
#include "stations/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/channels.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/waits.h"
#include "messaging/messages.h"
#include "messaging/object_report.h"
#include "plot/plot.h"
#include "screens/lists.h"
#include "stations/weather_report.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

constexpr std::string_view kAmtorKeys = "\x03T\x03E";  // the KAM's transmit, then end
constexpr std::string_view kSendingNotice = " Sending to TNC      ";
constexpr std::string_view kNotResponding = " *TNC not respondng*";
constexpr int kNoticeColour = 14;
constexpr int kWarningColour = 12;
constexpr int kWarningRow = 7;
constexpr int kWarningColumn = 17;
constexpr double kObjectSpacing = 600;  // the "O" countdown's horizon when no object is due
constexpr std::string_view kNoPosition = "0000.00";
constexpr double kFeetPerMetre = 3.28084;

// Own status record (LatestList slot 0): call, blank, time, blank in 1-17, the own time-stamp
// prefix in 18-25 (a grid square in brackets when column 25 is "]"), the beacon text from 26.
constexpr int kColStatusCallEnd = 17;
constexpr int kColStatusPrefixEnd = 25;
constexpr int kColStatusText = 26;
// Own position record: the speed of a course/speed comment, and the columns of a comment that
// holds a power-height-gain text instead.
constexpr int kColSpeed = 49;
constexpr int kColSpeedEnd = 51;

constexpr std::string_view kGateWarning[] = {
    " You have GATE included in your VHF path!  Every ",
    " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
    " sends is being forced out onto HF via the local ",
    " GATEway.  HF is four times slower and a few VHF ",
    " stations with GATE set, will tie up the HF APRS ",
    " net nationwide!  GATE was designed for HF boats ",
    " and mobiles to relay their  movements back home ",
    " onto VHF.  The net will choke if VHFers use it. ",
};
constexpr std::string_view kEchoWarning[] = {
    " You have  ECHO  included in your HF path!  Every ",
    " single packet from your station will be REPEATED ",
    " by EVERY other station on frequency  Nationwide! ",
    " On a good day YOU ARE TOTALLY BLOCKING THE FREQ ",
    " FOR EVERYONE ELSE!  Is your EGO that BIG ?????? ",
};

// The next interval of the status beacon and the position report.
double Doubled(const Program& p, double interval) {
  return std::min(2 + 2 * interval, p.core.MaxPacketPeriod);
}

template <size_t N>
void ShowWarning(Program& p, const std::string_view (&lines)[N], int right, double bottom_rows) {
  const int ch = p.core.CharHeight;
  p.io.speaker.Beep();
  p.io.screen.Box(120, static_cast<int>(5.5 * ch), right, static_cast<int>(bottom_rows * ch),
                  kWarningColour, true);
  int row = kWarningRow;
  for (std::string_view line : lines) p.io.screen.PrintAt(row++, kWarningColumn, line);
  p.io.speaker.Beep();
}

// The own call's first six characters and its SSID character, as the AMTOR forms carry them.
template <int W>
std::string AmtorCall(const FixedRecord<W>& rec) {
  return std::string(Field(rec, 1, 6)) + rec.at(8);
}

}  // namespace

std::string StatusBeaconText(const Program& p) {
  // A status report is ">" and the text.  The record's own time-stamp prefix stays off the air:
  // a local time has no place in a status report, and receivers read "@DDHHMM/" as a broken
  // position.  A grid square kept in brackets goes out in the status report's locator form,
  // with the own symbol.
  const LatestRecord& status = p.tables.LatestList[0];
  const std::string text(RightTrimmed(FieldFrom(status, kColStatusText)));
  if (status.at(kColBeaconText) == '[' && status.at(kColStatusPrefixEnd) == ']') {
    const PositRecord& own = p.tables.PositsList[0];
    return ">" + Upper(Field(status, kColBeaconText + 1, kColStatusPrefixEnd - 1)) +
           own.at(kColSymbolTable) + own.at(kColSymbol) + " " + text;
  }
  return ">" + text;
}

namespace {

// The own weather report in today's complete form; the positionless one ("_" and the UTC
// month, day, hour and minute) while the station has no position.  Nothing when the own
// record holds no weather text.
std::optional<std::string> OwnWeatherText(const Program& p, const PositRecord& own) {
  if (own.at(kColSymbol) != '_') return std::nullopt;
  const std::optional<WeatherReport> r = ReadWeatherText(FieldFrom(own, kColSymbol));
  if (!r) return std::nullopt;
  if (Field(own, kColLatitude, kColLatitudeEnd - 1) == kNoPosition) {
    return "_" + p.stamps.UtcMonth + p.stamps.UtcTime + CompleteWeatherFields(*r, true);
  }
  return std::string(Field(own, kColType, kColSymbol)) + CompleteWeatherFields(*r, false);
}

// An own GPS fix as receivers read it: its course and speed once known, the altitude as
// "/A=" and six digits of feet, then the operator's comment.  Nothing when the record holds
// no fix the program wrote.
std::optional<std::string> OwnFixText(const PositRecord& own) {
  const OwnFixComment fix = SplitOwnFixComment(FieldFrom(own, kColCourseSpeedEnd + 1));
  if (!fix.labelled) return std::nullopt;
  std::string extension;
  const std::string_view course_speed = Field(own, kColComment, kColCourseSpeedEnd);
  if (!IsCourseSpeedPlaceholder(course_speed)) extension += course_speed;
  const bool number = !fix.altitude_m.empty() &&
                      fix.altitude_m.find_first_not_of("-.0123456789") == std::string::npos;
  if (number) {
    char feet[16];
    const long value = std::lround(ValueOf(fix.altitude_m) * kFeetPerMetre);
    std::snprintf(feet, sizeof feet, "/A=%06ld", std::clamp(value, -99999L, 999999L));
    extension += feet;
  }
  if (!fix.text.empty()) extension += (extension.empty() ? "" : " ") + fix.text;
  return std::string(RightTrimmed(std::string(Field(own, kColType, kColSymbol)) + extension));
}

}  // namespace

std::string PositionText(const Program& p) {
  const PositRecord& own = p.tables.PositsList[0];
  if (IsOn(p.core.GridMode)) {
    // The time-stamp prefix and the comment, which then holds the beacon text.
    return std::string(RightTrimmed(std::string(Field(own, kColType, kColZone)) +
                                    std::string(FieldFrom(own, kColComment))));
  }
  if (std::optional<std::string> wx = OwnWeatherText(p, own)) return *wx;
  if (std::optional<std::string> fix = OwnFixText(own)) return *fix;
  return std::string(RightTrimmed(FieldFrom(own, kColType)));
}

std::string AmtorPositionForm(const Program& p) {
  const PositRecord& own = p.tables.PositsList[0];
  std::string form = "\rAPRS DE " + AmtorCall(own) + "/";
  form += Field(own, kColStationTime, kColStationTimeEnd);
  form += "/";
  form += Field(own, kColLatitude, kColLatitudeEnd - 1);
  form += own.at(kColLatitudeEnd) == 'N' ? "'" : ",";
  form += Field(own, kColLongitude, kColLongitudeEnd - 1);
  form += own.at(kColLongitudeEnd) == 'W' ? "(" : ")";
  form += RightTrimmed(FieldFrom(own, kColSymbol));
  form += kAmtorKeys;
  return form;
}

std::string AmtorStatusForm(const Program& p) {
  const LatestRecord& status = p.tables.LatestList[0];
  std::string form = "\rAPRS DE " + AmtorCall(status) + "/";
  form += Field(status, kColStationTime, kColStationTimeEnd);
  form += " ";
  form += RightTrimmed(FieldFrom(status, kColStatusText));
  form += "\r";
  form += kAmtorKeys;
  return form;
}

std::string PingText(const Program& p) {
  return "Ping! (test pkt via " + p.core.UnprotoPath + ")";
}

std::string QueryFormat(const Program& p, float lat, float lon, float radius) {
  if (IsOn(p.link.QueryLonNegated)) lon = -lon;
  return "?APRS?" + std::string(Left(NumText(lat), 6)) + "," +
         std::string(Left(NumText(lon) + "  ", 7)) + "," + NumText(radius);
}

void StampOwnRecord(Program& p) {
  PositRecord& own = p.tables.PositsList[0];
  PutField(own, kColTime, kColTimeEnd, p.stamps.StationTime);
  PutField(own, kColType, kColZone, p.stamps.OwnStampPrefix);
}

void TransmitPass(Program& p, Sending when) {
  const bool now = when == Sending::Now;
  TransmitTimers& t = p.transmit;
  StationTables& tb = p.tables;
  if (Clock(p) < t.LastPassTime) {
    // Midnight: the clock started again from 0, so every due time restarts from 0 too.
    t.NextBeaconTime = t.BeaconInterval;
    t.NextDeviceTxTime = t.PositionInterval;
    for (int i = 1; i <= tb.PositsCount; ++i) tb.PositsSendTime[i] = tb.PositsSendInterval[i];
    RebaseMessageDueTimes(p);
  }
  t.LastPassTime = Clock(p);
  if (IsOn(p.core.TransmitOn) || now) {
    StatusBeacon(p, when);
    PositionReport(p, when);
    t.NextObjectTime = Clock(p) + kObjectSpacing;
    t.ObjectsPending = kOff;
    for (int slot = 1; slot <= tb.PositsCount; ++slot)
      SendOwnObject(p, tb.PositsList[static_cast<size_t>(slot)].at(kColType), slot, when);
    SendPass(p, now ? SendMode::TransmitAll : SendMode::Normal);
  }
  p.core.LastKey.clear();
}

void StatusBeacon(Program& p, Sending when) {
  const bool now = when == Sending::Now;
  TransmitTimers& t = p.transmit;
  if (!(Clock(p) > t.NextBeaconTime || now)) return;
  if (IsOn(t.AmtorMode)) {
    WriteText(p, kTncChannel, AmtorStatusForm(p));
  } else {
    // Into command mode, where a live TNC answers with its prompt.
    SendCtrlC(p);
    TncWait(p, 0.02);
    SendingNotice(p);
    // Packets heard meanwhile are kept for the receive path, not taken as replies.
    std::string reply = ReadTncReply(p, kLineTimeout);
    if (reply.empty()) {
      WriteText(p, kTncChannel, "\r");
      TncWait(p, 0.02);
      reply = ReadTncReply(p, kLineTimeout);
    }
    if (!EndsWith(reply, "cmd:")) p.io.screen.PrintAt(2, 60, kNotResponding);
    // The call, disconnect and converse commands go all the same: a slow TNC is put back.
    WriteLine(p, kTncChannel, "MYCALL " + std::string(RightTrimmed(p.core.MyCall)));
    ReadTncReply(p, kLineTimeout);
    WriteLine(p, kTncChannel, "D");
    TncWait(p, 0.02);
    ReadTncReply(p, kLineTimeout);
    if (!t.TncBeaconCommand.empty()) {
      WriteLine(p, kTncChannel, t.TncBeaconCommand);
      t.TncBeaconCommand.clear();
      ReadTncReply(p, kLineTimeout);
    }
    WriteLine(p, kTncChannel, "conv");
    TncWait(p, 0.1);
    SendPacketLine(p, StatusBeaconText(p));
  }
  if (!now) {
    t.BeaconInterval = Doubled(p, t.BeaconInterval);
    t.NextBeaconTime = Clock(p) + t.BeaconInterval;
  }
}

void PositionReport(Program& p, Sending when) {
  const bool now = when == Sending::Now;
  TransmitTimers& t = p.transmit;
  const CoreState& c = p.core;
  if (!(Clock(p) > t.NextDeviceTxTime || now)) return;
  const PositRecord& own = p.tables.PositsList[0];
  const std::string_view speed_text = Field(own, kColSpeed, kColSpeedEnd);
  const bool phg = own.at(kColComment) == 'P';
  const float speed =
      speed_text.find('%') != std::string_view::npos || phg ? 0 : ValueOf(speed_text);

  // A fixed station (no GPS feeding the own position) is restamped; a moving one without a
  // GPS is only redrawn at its dead-reckoned place.
  if (!IsOn(c.SinglePortMode) && !IsOn(c.GpsMode) && !IsOn(c.GridMode)) {
    if (EndsWith(own.Trimmed(), "(auto)")) {
      StampOwnRecord(p);
    } else if (own.at(kColSymbol) != '_' && speed == 0) {
      StampOwnRecord(p);
    } else if (c.DisplayPage == "MAP") {
      RedrawStation(p, 0);
    }
  }

  const std::string text = PositionText(p);
  SendingNotice(p);
  // Without a position only a weather report goes out, in its positionless form.
  if (Field(own, kColLatitude, kColLatitudeEnd - 1) != kNoPosition || text.starts_with('_')) {
    if (IsOn(t.AmtorMode)) {
      WriteText(p, kTncChannel, AmtorPositionForm(p));
    } else {
      SendPacketLine(p, text);
    }
  }

  // Decay: a changed position or comment starts the fast repeats again.  The text's station
  // time (characters 2-7) changes at every send and does not count.
  const std::string& last = t.LastPositionText;
  const bool changed =
      Mid(text, 8, 34) != Mid(last, 8, 34) || MidFrom(text, 53) != MidFrom(last, 53);
  if (changed) {
    const bool device = IsOn(c.SinglePortMode) || IsOn(c.GpsMode) || IsOn(c.LoranMode) ||
                        IsOn(c.DfMode) || IsOn(c.WxMode);
    t.PositionInterval = device ? c.DeviceTxPeriod : 8;
    t.TncBeaconCommand = "BT /" + std::string(MidFrom(text, 2));
  } else if (!now) {
    t.PositionInterval = Doubled(p, t.PositionInterval);
  }
  t.LastPositionText = text;
  t.NextDeviceTxTime = Clock(p) + t.PositionInterval;
}

void SendOwnObject(Program& p, char type, int slot, Sending when) {
  TransmitTimers& t = p.transmit;
  StationTables& tb = p.tables;
  if ((type != '+' && type != '_') || !IsOn(p.core.UplinksOn)) return;
  if (slot < 1 || slot >= tb.Slots()) return;
  const size_t i = static_cast<size_t>(slot);
  t.ObjectsPending = kOn;
  const double due = tb.PositsSendTime[i];
  const double clock = Clock(p);
  if (due > clock && due < t.NextObjectTime) t.NextObjectTime = due;
  const bool now = when == Sending::Now;
  if (!((due <= clock && IsOn(p.core.TransmitOn)) || now)) return;

  // While the DF signal plot runs, objects are not redrawn over it.
  if (p.core.DisplayPage == "MAP" && p.plot.PlotMode != kPlotDfRunning) RedrawStation(p, slot);
  SendingNotice(p);
  Wait(p, 0.4 * t.HfDelayFactor);
  SendPacketLine(p, ObjectText(p, slot, type == '+' ? '*' : type));
  if (!now) {
    tb.PositsSendInterval[i] =
        static_cast<float>(std::min(1.5 * tb.PositsSendInterval[i] + 2, p.core.MaxPacketPeriod));
    tb.PositsSendTime[i] = static_cast<float>(Clock(p) + tb.PositsSendInterval[i]);
    // The "O" countdown shows the earliest of the objects' due times.
    t.NextObjectTime = std::min<double>(t.NextObjectTime, tb.PositsSendTime[i]);
  }
}

void SendingNotice(Program& p) {
  const CoreState& c = p.core;
  p.transmit.LastSendTime = Clock(p);
  ShowNotice(p, kSendingNotice, kNoticeColour);
  if (c.BeepsOff != -1) p.io.speaker.Tone(3000, 1);
  p.io.host.Present();
  Wait(p, 0.2);
  const bool gate = c.UnprotoPath.find("GATE") != std::string::npos;
  const bool echo = c.UnprotoPath.find("ECHO") != std::string::npos;
  if (gate && !IsOn(c.HfMode)) ShowWarning(p, kGateWarning, 526, 14.5);
  if (echo && IsOn(c.HfMode)) ShowWarning(p, kEchoWarning, 532, 11.5);
}

void QueryAnswer(Program& p, std::string_view line, int colon, int spread) {
  const CoreState& c = p.core;
  TransmitTimers& t = p.transmit;
  StationTables& tb = p.tables;
  if (c.DisplayPage == "VIEW") FrameTextRows(p, c.ScreenRows - 1, c.ScreenRows, 4);

  // A query without a position is always answered: it asks every station.
  float radius = 8192;
  float query_lat = p.view.MapCenterLat, query_lon = p.view.MapCenterLon;
  float own_lat = 0, own_lon = 0;
  RecordToLatLon(tb.PositsList[0], own_lat, own_lon);
  if (static_cast<int>(line.size()) > colon + 19) {
    const std::string_view info = MidFrom(line, colon + 1);
    query_lat = ValueOf(Mid(info, 7, 6));
    const float lon = ValueOf(Mid(info, 14, 7));
    query_lon = IsOn(p.link.QueryLonNegated) ? -lon : std::fabs(lon);
    radius = ValueOf(Mid(info, 22, 4));
    // A query of a small area is answered at once, without the random spread.
    if (std::pow(8.0, t.HfDelayFactor) > radius) spread = 0;
  }
  if (!(std::fabs(own_lat - query_lat) < radius / 70 &&
        std::fabs(own_lon - query_lon) < radius * p.view.CosLat / 70))
    return;

  const double f = t.HfDelayFactor;
  double delay = 4 * f + std::floor(p.io.random.Next() * 60 * f) * spread;
  t.NextBeaconTime = t.NextDeviceTxTime = Clock(p) + delay;
  delay += 4;
  const double base = Clock(p) + delay;
  for (int i = 1; i <= tb.PositsCount; ++i) {
    if (tb.PositsSendTime[i] > base) tb.PositsSendTime[i] = static_cast<float>(i + base);
  }
  PullMessagesForward(p, base, 2 * f);
}

void QueryCommand(Program& p) {
  const float radius = IsOn(p.core.HfMode) ? 4096 : 64;
  const std::string answer =
      AskLine(p, "Enter Query radius in miles if other than" + NumText(radius));
  ClearPromptLine(p);
  SetQuery(p, answer);
}

void SetQuery(Program& p, std::string_view radius_answer) {
  float radius = IsOn(p.core.HfMode) ? 4096 : 64;
  if (!radius_answer.empty()) radius = ValueOf(radius_answer);
  p.transmit.QueryText = QueryFormat(p, p.view.CursorLat, p.view.CursorLon, radius);
  p.transmit.QueryRepeats = 2;
}

void PingCommand(Program& p) {
  SendingNotice(p);
  if (IsOn(p.core.TransmitOn)) SendPacketLine(p, PingText(p));
}

namespace {

void ShowBeaconText(Program& p) {
  const LatestRecord& status = p.tables.LatestList[0];
  const int rows = p.core.ScreenRows;
  p.io.screen.PrintAt(
      rows - 1, 1, " Beacon Text is: " + std::string(Left(FieldFrom(status, kColBeaconText), 63)));
  p.io.screen.PrintAt(rows, 1, std::string(Mid(status.view(), 81, 46)) + std::string(26, ' '));
  FrameTextRows(p, rows - 1, rows, 10);
}

}  // namespace

void EnterBeaconText(Program& p) {
  ShowBeaconText(p);
  const std::string text = AskLine(p, "Enter new Beacon Text... ");
  ClearPromptLine(p);
  SetBeaconText(p, text);
}

void SetBeaconText(Program& p, std::string_view text) {
  if (text.empty()) return;
  StationTables& tb = p.tables;
  LatestRecord& status = tb.LatestList[0];
  std::string call = p.core.MyCall;
  call.resize(9, ' ');
  PutField(status, 1, kColStatusCallEnd, call + " " + p.stamps.StationTime + " ");
  // A grid square in brackets in front of the text stays.
  if (status.at(kColStatusPrefixEnd) != ']')
    PutField(status, kColType, kColStatusPrefixEnd, p.stamps.OwnStampPrefix);
  PutField(status, kColStatusText, kLatestWidth, text);
  if (IsOn(p.core.GridMode)) PutField(tb.PositsList[0], kColComment, kPositWidth, text);

  ShowBeaconText(p);
  p.transmit.BeaconInterval = 8;
  p.transmit.NextBeaconTime = Clock(p);  // sent by the next pass
  tb.LatestIndex = 0;
  RecordEcho(p, tb.LatestList[0].view(), " Bcn", p.screens.LatestTop);
  if (!IsOn(p.core.DxClusterMode)) AppendBeaconLog(p, status.view());
}

void SetDeviceTxPeriod(Program& p, double tx_period) {
  p.core.DeviceTxPeriod = std::max(tx_period, 10.0);
  p.transmit.ScheduleReport(Clock(p), std::floor(p.core.DeviceTxPeriod / 2));
}

}  // namespace vantro
