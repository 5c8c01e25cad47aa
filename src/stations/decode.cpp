// The header check, the bookkeeping of every accepted packet, and position decoding.
#include "stations/decode.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "core/channels.h"
#include "core/program.h"
#include "core/waits.h"
#include "dxcluster/dxcluster.h"
#include "maps/grid.h"
#include "messaging/messages.h"
#include "messaging/object_report.h"
#include "messaging/objects.h"
#include "morse/morse.h"
#include "nav/nmea.h"
#include "screens/lists.h"
#include "stations/compressed.h"
#include "stations/mic_e.h"
#include "stations/tables.h"
#include "stations/weather_report.h"
#include "tnc/receive.h"
#include "weather/alarms.h"
#include "weather/remote.h"

namespace vantro {

namespace {

constexpr std::array<std::string_view, 13> kAcceptedDestinations = {
    "AP", "BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP", "WX", "SP", "TE", "DR"};
constexpr std::string_view kUntimedType = "!******/";
constexpr int kTimeStampLength = 7;  // "DDHHMMz", "DDHHMM/" or "HHMMSSh"
constexpr int kBeaconTextWidth = kLatestWidth - kColBeaconText + 1;  // 103

// True when `c` is one of `set` (never for the '\0' of a position past the end).
bool OneOf(char c, std::string_view set) {
  return c != '\0' && set.find(c) != set.npos;
}

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool LatestIsNew(const Program& p) {
  const int slot = p.tables.LatestIndex;
  return slot >= 0 && EndsWith(p.tables.LatestList[slot].Trimmed(), "NEW");
}

std::string RecordHead(const Program& p, std::string_view call) {
  return CallField(call) + p.stamps.StationTime + " ";
}

// The per-station bookkeeping: the latest-list entry, its digipeater header and heard count.
// A kill from a station not yet in the latest list creates nothing.
void StationBookkeeping(Program& p, std::string_view line, const Header& h, bool kill) {
  StationTables& t = p.tables;
  FindLatest(p, h.call);
  if (kill && t.LatestIndex == kNone) return;
  if (t.LatestIndex == kNone) AddLatest(p, h.call);
  const int slot = t.LatestIndex;
  if (!IsOn(p.core.DxClusterMode)) {
    PositRecord& digi = t.DigiList[slot];
    PutField(digi, 2, kPositWidth, Left(line, h.colon));
    // Heard directly: no "*" in the line (or one only within the source call).
    if (InStr(1, line, "*") < h.gt) Put(digi, 1, "*");
  }
  if (slot > 0 && t.HeardColumn >= 0 && t.HeardColumn < kHeardColumns) {
    int16_t& count = t.HeardCounts[t.HeardColumn][slot];
    if (count < kMaxHeard) ++count;
  }
}

// The "Pos:" step: the position is accepted, the station gets a position-list slot, and the
// latest-list entry learns the position text when it has nothing better.
void AcceptPosition(Program& p, std::string_view line, std::string_view call,
                    std::string_view prefix, int comment_at, bool alarm, std::string& beacon) {
  DecodeState& d = p.decode;
  StationTables& t = p.tables;
  d.LatestUpdate = kOff;
  d.StatusCode = "Pos:";
  d.PosAccepted = kOn;
  const std::string_view comment = MidFrom(line, comment_at);
  const int n = static_cast<int>(comment.size());
  const std::string position_text = std::string(prefix) + std::string(comment);
  if (t.PositsIndex == kNone) AddPosits(p, call);
  if (alarm) t.AlarmIndex = t.PositsIndex;
  if (t.LatestIndex > 0) {
    LatestRecord& latest = t.LatestList[t.LatestIndex];
    const std::string_view stored = latest.Trimmed();
    if (EndsWith(stored, "NEW")) {
      beacon = position_text;
      d.LatestUpdate = kOn;
    }
    if (Right(stored, n) == Right(position_text, n)) {
      PutField(latest, kColTime, kColTimeEnd, p.stamps.StationTime);
    }
  }
}

// A grid-square report ("[FN42]..." or "[FN42ab]..."), decoded by the grid locator parser.
void ParseGridReport(Program& p, std::string_view line, int colon, std::string_view call,
                     std::string& beacon) {
  int comment_at = 0;
  if (At(line, colon + 6) == ']') {
    comment_at = colon + 7;
  } else if (At(line, colon + 8) == ']') {
    comment_at = colon + 9;
  } else {
    return;
  }
  std::string position;
  std::string symbol_comment;
  int range = 0;
  if (!parseGdSq(p, line, colon, call, position, range, symbol_comment)) return;
  p.decode.CandidateRecord.Assign(RecordHead(p, call) + std::string(Mid(line, colon + 1, 8)) +
                                  std::string(MidFrom(position, 2)) + symbol_comment);
  AcceptPosition(p, line, call, "", comment_at, false, beacon);
}

// The record's type and time columns (18-25) for a timed report: the data type, then the
// report's "DDHHMM" and zone as sent, or for an "HHMMSSh" stamp the day it was sent in UTC
// and "z".  The day is the clock's UTC day, or the day before when the report's hour lies
// ahead of the clock (sent just before midnight UTC).
std::string TimedType(const Program& p, char dti, std::string_view stamp) {
  if (At(stamp, kTimeStampLength) != 'h') return std::string(1, dti) + std::string(stamp);
  int day = static_cast<int>(ValueOf(Left(p.stamps.StationTime, 2)));
  int hour = p.stamps.StationHour;
  if (!IsOn(p.core.ClockIsZulu) && !IsOn(p.core.HfMode)) {
    hour -= static_cast<int>(p.core.TimeZone);
    if (hour < 0) {
      hour += 24;
      --day;
    } else if (hour >= 24) {
      hour -= 24;
      ++day;
    }
  }
  const int sent_hour = static_cast<int>(ValueOf(Left(stamp, 2)));
  if (sent_hour > hour + 1 && day > 1) --day;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d%.4sz", dti, day % 100,
                std::string(Left(stamp, 4)).c_str());
  return text;
}

// The latest-list prefix of a timed report: its data type and time digits, then "/".
std::string TimedPrefix(std::string_view line, int colon) {
  return std::string(Mid(line, colon + 1, kTimeStampLength)) + "/";
}

// Every decoded position ends here: a weather station's report (symbol "_") goes through the
// weather check, then the position is accepted.  `weather` is the report's text after the
// symbol in the uncompressed notation, wind first ("DDD/SSS..."), whatever form the position
// came in; `comment_at` is the line position where the report's own comment starts.
void FinishPosition(Program& p, std::string_view line, std::string_view call,
                    std::string_view prefix, int comment_at, std::string_view weather,
                    std::string& beacon) {
  DecodeState& d = p.decode;
  bool alarm = false;
  if (d.CandidateRecord.at(kColSymbol) == '_') {
    // A standard weather report is kept in the records' weather columns.
    if (auto wx = StandardWeatherText(weather))
      PutField(d.CandidateRecord, kColSymbol, kPositWidth, *wx);
    alarm = WxAlarmCheck(p, d.CandidateRecord, 0) == kAlarmResult;
  }
  AcceptPosition(p, line, call, prefix, comment_at, alarm, beacon);
}

// Where a compressed block would start for this data type ("!" and "=" right after it, "/"
// and "@" after the time stamp), or 0 when the type carries no position of that form.
int CompressedStart(std::string_view line, int colon, char dti) {
  if (dti == '!' || dti == '=') return colon + 2;
  if ((dti == '/' || dti == '@') && OneOf(At(line, colon + 8), "z/h")) return colon + 9;
  return 0;
}

// A compressed block, not an uncompressed latitude (which always starts with a digit).
bool HasCompressedBlock(std::string_view line, int colon, char dti, CompressedPosition& pos) {
  const int at = CompressedStart(line, colon, dti);
  if (at == 0 || std::isdigit(static_cast<unsigned char>(At(line, at)))) return false;
  return DecodeCompressed(MidFrom(line, at), pos);
}

// The destination field of the header, SSID included.
std::string_view DestinationField(std::string_view line, const Header& h) {
  const std::string_view rest = Mid(line, h.gt + 2, h.colon - h.gt - 2);
  return rest.substr(0, rest.find(','));
}

bool IsMicE(std::string_view line, const Header& h) {
  const char dti = At(line, h.colon + 1);
  return (dti == '`' || dti == '\'') && IsMicEDestination(DestinationField(line, h));
}

// "!", "=", "/" or "@" with a compressed block: the record gets the block's fields written
// out, then its data extension in the uncompressed notation, then the comment.
bool ParseCompressed(Program& p, std::string_view line, int colon, std::string_view call, char dti,
                     std::string& beacon) {
  CompressedPosition pos;
  if (!HasCompressedBlock(line, colon, dti, pos)) return false;
  const int at = CompressedStart(line, colon, dti);
  const bool timed = dti == '/' || dti == '@';
  const std::string type =
      timed ? TimedType(p, dti, Mid(line, colon + 2, kTimeStampLength)) : std::string(kUntimedType);
  const int comment_at = at + kCompressedLength;
  // A weather station's wind travels as course and speed; its record reads like an uncompressed
  // weather report's from the symbol on.
  const bool weather = pos.symbol_code == '_' && pos.has_course_speed;
  const std::string after_symbol =
      (weather ? WindText(pos) : ExtensionText(pos)) + std::string(MidFrom(line, comment_at));
  p.decode.CandidateRecord.Assign(RecordHead(p, call) + type + PositionFields(pos) + after_symbol);
  FinishPosition(p, line, call, timed ? TimedPrefix(line, colon) : "", comment_at, after_symbol,
                 beacon);
  return true;
}

// A Mic-E report: an untimed record with course and speed, the rest of the information field
// (radio type, altitude, telemetry, status text) kept as its comment.
bool ParseMicE(Program& p, std::string_view line, const Header& h, std::string& beacon) {
  MicEPosition pos;
  if (!DecodeMicE(DestinationField(line, h), MidFrom(line, h.colon + 1), pos)) return false;
  char course_speed[16];
  std::snprintf(course_speed, sizeof course_speed, "%03d/%03d", pos.course,
                std::min(pos.speed, 999));
  const int comment_at = h.colon + kMicEDataLength + 1;
  p.decode.CandidateRecord.Assign(RecordHead(p, h.call) + std::string(kUntimedType) + pos.latitude +
                                  pos.symbol_table + pos.longitude + pos.symbol_code +
                                  course_speed + std::string(MidFrom(line, comment_at)));
  FinishPosition(p, line, h.call, "", comment_at, MidFrom(line, comment_at), beacon);
  return true;
}

// The position parse of timed ("@DDHHMMz...") and untimed ("...!DDMM.mmN/...",
// "=DDMM.mmN/...") uncompressed reports.
void ParsePosition(Program& p, std::string_view line, int colon, std::string_view call, char dti,
                   std::string& beacon) {
  int anchor = colon;
  // A "=" report is untimed like "!"; otherwise the first "!" followed by a latitude is
  // taken, wherever it stands.
  int bang = dti == '=' && At(line, colon + 6) == '.' ? colon + 1 : InStr(7, line, "!");
  const bool untimed = bang > 0 && At(line, bang + 5) == '.';
  if (untimed) anchor = bang - 8;

  const bool valid = (untimed || OneOf(At(line, anchor + 8), "/z!h")) &&
                     OneOf(At(line, anchor + 17), kSymbolTableCharacters) &&
                     OneOf(UpperChar(At(line, anchor + 26)), "WE");
  if (!valid) {
    if (dti == '[' || dti == '@') ParseGridReport(p, line, colon, call, beacon);
    return;
  }
  if (!untimed && !OneOf(dti, "@zZ*-/")) return;

  std::string prefix;
  int data_from = 0;
  int symbol_at = 0;
  std::string type;
  if (untimed) {
    type = kUntimedType;
    data_from = bang + 1;
    symbol_at = bang + 19;
  } else {
    type = TimedType(p, dti, Mid(line, colon + 2, kTimeStampLength));
    prefix = TimedPrefix(line, colon);
    data_from = colon + 2 + kTimeStampLength;
    symbol_at = colon + 27;
  }
  p.decode.CandidateRecord.Assign(RecordHead(p, call) + type +
                                  std::string(MidFrom(line, data_from)));
  // The comment follows the symbol, or the course/speed field "CCC/SSS/" after it.
  int comment_at = symbol_at + 1;
  if (At(line, symbol_at + 4) == '/') comment_at = symbol_at + 9;
  // A standard weather report's own text is the comment the latest list shows.
  if (At(line, symbol_at) == '_' && StandardWeatherText(MidFrom(line, symbol_at + 1)))
    comment_at = symbol_at + 1;
  FinishPosition(p, line, call, prefix, comment_at, MidFrom(line, symbol_at + 1), beacon);
}

// Today's forms first (Mic-E, compressed), then the uncompressed ones.
// `colon` and `call` are the header's, or an object's after its rewrite.
void ParseAnyPosition(Program& p, std::string_view line, const Header& h, int colon,
                      std::string_view call, char dti, std::string& beacon) {
  if ((dti == '`' || dti == '\'') && ParseMicE(p, line, h, beacon)) return;
  if (ParseCompressed(p, line, colon, call, dti, beacon)) return;
  ParsePosition(p, line, colon, call, dti, beacon);
}

// The latest-beacon update after the parse: the new text replaces the stored one, and a text
// not heard before goes into the beacon log with a short tone.
void UpdateLatestBeacon(Program& p, std::string_view line, int colon, std::string_view call,
                        const std::string& beacon) {
  DecodeState& d = p.decode;
  StationTables& t = p.tables;
  const int slot = t.LatestIndex;
  if (slot <= 0 || slot >= t.Slots() || !IsOn(d.LatestUpdate)) return;
  LatestRecord& latest = t.LatestList[slot];

  // The text is compared as it will be kept: cut to the record and without trailing blanks,
  // so a repeat that ends in a blank or runs past the record is still the same text.
  const std::string_view kept = RightTrimmed(Left(beacon, kBeaconTextWidth));
  const int compared =
      static_cast<int>(line.size()) - colon - static_cast<int>(beacon.size() - kept.size());
  if (compared > 0 && Right(kept, compared) == Right(latest.Trimmed(), compared)) {
    d.SameText = kOn;
  }

  d.StatusCode = "BCN:";
  latest.Assign(RecordHead(p, call) + beacon);
  if ((!IsOn(p.core.OtherPkts) || IsOn(p.core.GridMode)) && !IsOn(p.core.DxClusterMode) &&
      !IsOn(d.SameText)) {
    AppendBeaconLog(p, latest.view());
    if (IsOn(p.core.CwEnabled)) {
      const LatestRecord& logged = t.BeaconLog[t.BeaconLogCount];
      BottomEcho(p, 6, FieldFrom(logged, 6));
      SendMorse(p, "de " + std::string(Left(CallField(call), 9)) +
                       std::string(RightTrimmed(FieldFrom(logged, 25))));
    }
    d.StatusCode = "New:";
    if (!IsOn(p.core.BeepsOff)) p.io.speaker.Tone(1200, 3);
  }
  if (!IsOn(d.SameText) && p.core.DisplayPage == "LSL") RedrawLatestRow(p, slot);
}

// Differential GPS corrections heard on the air: noted on the top row and passed to the GPS.
bool DgpsHeader(Program& p, std::string_view line, int colon) {
  const int ch = p.core.CharHeight;
  p.io.screen.PrintAt(1, 60, " DGPS ACTIVE ON FREQ");
  p.io.screen.Box(404, 0, 639, ch, 10, false);
  if (IsOn(p.core.DgpsMode)) WriteLine(p, kDeviceChannel, MidFrom(line, colon + 1));
  return At(line, colon + 20) == '.';
}

}  // namespace

int DecodeAprsDeLine(std::string& line) {
  const std::string call(RightTrimmed(Mid(line, 9, 6)));
  const std::string ssid(Mid(line, 15, 1));
  std::string prefix;
  int lat = 17;
  if (At(line, 16) == '/') {
    lat = 24;
    const std::string_view time = Mid(line, 17, 6);
    bool digits = time.size() == 6;
    for (char c : time) digits = digits && static_cast<unsigned char>(c) <= '9';
    if (digits) prefix = "@" + std::string(time) + "z";
  }
  const char lat_code = At(line, lat + 7);
  const char lon_code = At(line, lat + 16);
  const char ns = lat_code == '\'' ? 'N' : lat_code == ',' ? 'S' : '\0';
  const char ew = lon_code == ')' ? 'E' : lon_code == '(' ? 'W' : '\0';
  std::string info;
  if (ns != '\0' && ew != '\0') {
    std::string text =
        std::string(Mid(line, lat, 7)) + ns + "/" + std::string(MidFrom(line, lat + 8));
    text[17] = ew;  // the longitude hemisphere is the 18th character
    info = (prefix.empty() ? "!" : prefix) + text;
  } else {
    info = prefix + std::string(MidFrom(line, 17));
  }
  line = call + "-" + ssid + ">APRS:" + info;
  return static_cast<int>(line.size());
}

Header HeaderCheck(Program& p, std::string_view line) {
  DecodeState& d = p.decode;
  Header h;
  d.StatusCode = "To?";
  h.gt = InStr(4, line, ">") - 1;
  if (h.gt < 3 || h.gt > 9) {
    d.StatusCode = "No>:";
    return h;
  }
  h.call = CallField(At(line, h.gt) == '*' ? Left(line, h.gt - 1) : Left(line, h.gt));
  if (h.call == Field(p.tables.PositsList[0], kColCall, kColCallEnd) && !IsOn(p.core.SlaveMode)) {
    d.StatusCode = "My:";
    d.OwnEchoTime = Clock(p);
    return h;
  }
  h.colon = InStr(7, line, ":");
  if (h.colon < 7 || h.colon > static_cast<int>(line.size()) - 3) {
    d.StatusCode = "Hdr?";
    return h;
  }
  h.destination = std::string(Mid(line, h.gt + 2, 2));
  const std::string_view destination4 = Mid(line, h.gt + 2, 4);

  bool accept = false;
  if (destination4 == "DGPS") accept = DgpsHeader(p, line, h.colon);
  for (std::string_view prefix : kAcceptedDestinations) {
    if (h.destination == prefix) accept = true;
  }
  // A Mic-E destination is the sender's latitude, not an address.
  if (IsMicE(line, h)) accept = true;
  if (IsOn(p.core.IgnoreMode)) {
    accept = destination4 == "SPCL" || IsAckField(line, h.colon);
  }
  if (IsOn(p.core.OtherPkts)) accept = true;
  h.accepted = accept;
  return h;
}

void DecodePacket(Program& p, std::string& line, Header& h) {
  DecodeState& d = p.decode;
  StationTables& t = p.tables;
  int colon = h.colon;
  std::string call = h.call;
  // Objects and items in today's forms are read in the old form from here on.
  const bool standard_object = OldFormObjectReport(line, colon);
  // Compressed and Mic-E reports carry position bytes where the older forms keep the object
  // or message marker and the relayed-NMEA comma; those tests are not made on them.
  CompressedPosition compressed;
  const bool position_form =
      !standard_object &&
      (IsMicE(line, h) || HasCompressedBlock(line, colon, At(line, colon + 1), compressed));
  // A status report (">") is a status whatever its text holds at the old markers' place.
  const bool status = At(line, colon + 1) == '>';
  const char mark = position_form || status ? ' ' : At(line, colon + 10);
  const bool kill = mark == '_';
  if (kill) line[static_cast<size_t>(colon + 10 - 1)] = '-';  // handled as a killed station

  StationBookkeeping(p, line, h, kill);
  if (h.destination == "ID" && !LatestIsNew(p)) {
    d.StatusCode = "ID: ";
    return;
  }
  if (!position_form && IsMessageField(line, colon)) {
    ReceiveMessage(p, line, colon, call);
    return;
  }
  if (mark == '*' || kill) {
    RewriteObject(p, line, h.gt, colon, call, standard_object);
    if (kill && t.PositsIndex == kNone) {
      d.StatusCode = "Kld:";
      return;
    }
  }
  char dti = At(line, colon + 1);
  if (!position_form && OneOf(At(line, colon + 7), ",.")) RepairGga(line, colon, dti);
  if (dti == '$') {
    int start = colon;
    int good_fix = kOff;
    int data_seen = kOff;
    ParseNmea(p, line, start, call, good_fix, data_seen, d.CandidateRecord);
    return;
  }

  d.StatusCode = "APR:";
  std::string beacon(MidFrom(line, colon + 1));
  d.SameText = kOff;
  d.LatestUpdate = kOn;
  if (dti != '_' || !PositionlessWx(p, line, colon))
    ParseAnyPosition(p, line, h, colon, call, dti, beacon);
  if (IsOn(p.core.DxClusterMode)) {
    DecodeDxLine(p, line, colon, MidFrom(line, colon + 1), h.destination);
  }
  // The latest list keeps the sender's entry, also for an object it sent.
  UpdateLatestBeacon(p, line, colon, h.call, beacon);
}

}  // namespace vantro
