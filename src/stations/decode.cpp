// The header check and the reading of a heard line into its report.
#include "stations/decode.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "core/program.h"
#include "maps/grid.h"
#include "messaging/messages.h"
#include "messaging/object_report.h"
#include "messaging/objects.h"
#include "nav/nmea.h"
#include "stations/compressed.h"
#include "stations/mic_e.h"
#include "stations/store.h"
#include "stations/tables.h"
#include "stations/weather_report.h"
#include "weather/alarms.h"

namespace vantro {

namespace {

constexpr std::array<std::string_view, 13> kAcceptedDestinations = {
    "AP", "BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP", "WX", "SP", "TE", "DR"};
constexpr std::string_view kUntimedType = "!******/";
constexpr int kTimeStampLength = 7;  // "DDHHMMz", "DDHHMM/" or "HHMMSSh"
constexpr int kBeaconTextWidth = kLatestWidth - kColBeaconText + 1;  // 103
constexpr char kStx = '\x02';
constexpr int kColStamps = 11;  // 11-25: received time, blank, type, station time, zone
constexpr int kColStampsEnd = 25;

// True when `c` is one of `set` (never for the '\0' of a position past the end).
bool OneOf(char c, std::string_view set) {
  return c != '\0' && set.find(c) != set.npos;
}

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string RecordHead(const Program& p, std::string_view call) {
  return CallField(call) + p.stamps.StationTime + " ";
}

// A decoded position before it is accepted: its record, where the report's own comment starts
// in the line, the latest-list prefix of a timed report, and for a weather station the text
// after its symbol in the uncompressed notation, wind first ("DDD/SSS...").
struct Decoded {
  PositRecord record;
  std::string prefix;
  int comment_at = 0;
  std::string weather;
  std::string grid_morse;
};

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

// A grid-square report ("[FN42]..." or "[FN42ab]..."), decoded by the grid locator parser.
std::optional<Decoded> GridReport(const Program& p, std::string_view line, int colon,
                                  std::string_view call) {
  Decoded d;
  if (At(line, colon + 6) == ']') {
    d.comment_at = colon + 7;
  } else if (At(line, colon + 8) == ']') {
    d.comment_at = colon + 9;
  } else {
    return std::nullopt;
  }
  std::string position;
  std::string symbol_comment;
  int range = 0;
  if (!GridSquarePosition(line, colon, call, position, range, symbol_comment)) return std::nullopt;
  d.grid_morse = GridSquareMorse(line, colon);
  d.record.Assign(RecordHead(p, call) + std::string(Mid(line, colon + 1, 8)) +
                  std::string(MidFrom(position, 2)) + symbol_comment);
  return d;
}

// "!", "=", "/" or "@" with a compressed block: the record gets the block's fields written
// out, then its data extension in the uncompressed notation, then the comment.
std::optional<Decoded> CompressedReport(const Program& p, std::string_view line, int colon,
                                        std::string_view call, char dti) {
  CompressedPosition pos;
  if (!HasCompressedBlock(line, colon, dti, pos)) return std::nullopt;
  const int at = CompressedStart(line, colon, dti);
  const bool timed = dti == '/' || dti == '@';
  const std::string type =
      timed ? TimedType(p, dti, Mid(line, colon + 2, kTimeStampLength)) : std::string(kUntimedType);
  Decoded d;
  d.comment_at = at + kCompressedLength;
  // A weather station's wind travels as course and speed; its record reads like an uncompressed
  // weather report's from the symbol on.
  const bool weather = pos.symbol_code == '_' && pos.has_course_speed;
  d.weather =
      (weather ? WindText(pos) : ExtensionText(pos)) + std::string(MidFrom(line, d.comment_at));
  d.record.Assign(RecordHead(p, call) + type + PositionFields(pos) + d.weather);
  if (timed) d.prefix = TimedPrefix(line, colon);
  return d;
}

// A Mic-E report: an untimed record with course and speed, the rest of the information field
// (radio type, altitude, telemetry, status text) kept as its comment.
std::optional<Decoded> MicEReport(const Program& p, std::string_view line, const Header& h) {
  MicEPosition pos;
  if (!DecodeMicE(DestinationField(line, h), MidFrom(line, h.colon + 1), pos)) return std::nullopt;
  char course_speed[16];
  std::snprintf(course_speed, sizeof course_speed, "%03d/%03d", pos.course,
                std::min(pos.speed, 999));
  Decoded d;
  d.comment_at = h.colon + kMicEDataLength + 1;
  d.weather = std::string(MidFrom(line, d.comment_at));
  d.record.Assign(RecordHead(p, h.call) + std::string(kUntimedType) + pos.latitude +
                  pos.symbol_table + pos.longitude + pos.symbol_code + course_speed + d.weather);
  return d;
}

// The position parse of timed ("@DDHHMMz...") and untimed ("...!DDMM.mmN/...",
// "=DDMM.mmN/...") uncompressed reports; a grid square where the form is not one of those.
std::optional<Decoded> ParsePosition(const Program& p, std::string_view line, int colon,
                                     std::string_view call, char dti) {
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
    if (dti == '[' || dti == '@') return GridReport(p, line, colon, call);
    return std::nullopt;
  }
  if (!untimed && !OneOf(dti, "@zZ*-/")) return std::nullopt;

  Decoded d;
  int data_from = 0;
  int symbol_at = 0;
  std::string type;
  if (untimed) {
    type = kUntimedType;
    data_from = bang + 1;
    symbol_at = bang + 19;
  } else {
    type = TimedType(p, dti, Mid(line, colon + 2, kTimeStampLength));
    d.prefix = TimedPrefix(line, colon);
    data_from = colon + 2 + kTimeStampLength;
    symbol_at = colon + 27;
  }
  d.record.Assign(RecordHead(p, call) + type + std::string(MidFrom(line, data_from)));
  // The comment follows the symbol, or the course/speed field "CCC/SSS/" after it.
  d.comment_at = symbol_at + 1;
  if (At(line, symbol_at + 4) == '/') d.comment_at = symbol_at + 9;
  // A standard weather report's own text is the comment the latest list shows.
  if (At(line, symbol_at) == '_' && StandardWeatherText(MidFrom(line, symbol_at + 1)))
    d.comment_at = symbol_at + 1;
  d.weather = std::string(MidFrom(line, symbol_at + 1));
  return d;
}

// Today's forms first (Mic-E, compressed), then the uncompressed ones.
// `colon` and `call` are the header's, or an object's after its rewrite.
std::optional<Decoded> AnyPosition(const Program& p, std::string_view line, const Header& h,
                                   int colon, std::string_view call, char dti) {
  if (dti == '`' || dti == '\'') {
    if (auto d = MicEReport(p, line, h)) return d;
  }
  if (auto d = CompressedReport(p, line, colon, call, dti)) return d;
  return ParsePosition(p, line, colon, call, dti);
}

// A decoded record names a place on the earth, and the store will take it.
bool Plausible(const PositRecord& record) {
  return !MarkedNotAPosition(record) &&
         PlausibleCoordinates(Field(record, kColLatitude, kColLatitudeEnd),
                              Field(record, kColLongitude, kColLongitudeEnd));
}

// The reading of one line: the report and the sender's latest-list entry as it will stand
// when the report is acted on (a fresh "NEW" entry for a sender not yet listed, the time
// refreshed for a repeated position text).
class Reader {
 public:
  Reader(const Program& p, HeardReport& r) : p_(p), r_(r) {}

  void Read();

 private:
  bool LatestListed() const { return r_.adds_latest || r_.latest_slot > 0; }
  bool LatestIsNew() const {
    return (r_.adds_latest || r_.latest_slot >= 0) && EndsWith(latest_.Trimmed(), "NEW");
  }
  void Bookkeeping(bool kill);
  void Accept(const Decoded& d, std::string_view line);
  void PositionlessWeather(std::string_view line);
  void LatestBeacon(std::string_view line);

  const Program& p_;
  HeardReport& r_;
  LatestRecord latest_;
};

void Reader::Bookkeeping(bool kill) {
  const StationTables& t = p_.tables;
  r_.latest_slot = LatestSlotOf(t, r_.header.call);
  // A kill from a station not yet in the latest list creates nothing.
  if (kill && r_.latest_slot == kNone) return;
  r_.bookkeeping = true;
  r_.adds_latest = r_.latest_slot == kNone;
  r_.digi_header = std::string(Left(r_.line, r_.header.colon));
  r_.heard_direct = InStr(1, r_.line, "*") < r_.header.gt;
  if (r_.adds_latest) {
    latest_.Assign(CallField(r_.header.call) + p_.stamps.StationStamp + "NEW");
  } else {
    latest_ = t.LatestList[static_cast<size_t>(r_.latest_slot)];
  }
}

// The "Pos:" step: the position is accepted, the station gets a position-list slot, and the
// latest-list entry learns the position text when it has nothing better.  A weather station's
// report (symbol "_") goes through the weather check first.
void Reader::Accept(const Decoded& d, std::string_view line) {
  r_.record = d.record;
  r_.grid_morse = d.grid_morse;
  if (r_.record.at(kColSymbol) == '_') {
    // A standard weather report is kept in the records' weather columns.
    r_.weather = ParseWeatherFields(d.weather);
    if (auto wx = StandardWeatherText(d.weather)) PutField(r_.record, kColSymbol, kPositWidth, *wx);
    r_.alarm = WxAlarmCheck(p_, r_.record, 0) == kAlarmResult;
  }
  r_.latest_update = false;
  r_.status = "Pos:";
  r_.position = true;
  r_.adds_posits = r_.posits_slot == kNone;
  const std::string_view comment = MidFrom(line, d.comment_at);
  const int n = static_cast<int>(comment.size());
  const std::string position_text = d.prefix + std::string(comment);
  if (!LatestListed()) return;
  const std::string_view stored = latest_.Trimmed();
  if (EndsWith(stored, "NEW")) {
    r_.beacon = position_text;
    r_.latest_update = true;
  }
  if (Right(stored, n) == Right(position_text, n)) {
    r_.refresh_time = true;
    PutField(latest_, kColTime, kColTimeEnd, p_.stamps.StationTime);
  }
}

// A positionless weather report: the readings go into the known weather station's record.
void Reader::PositionlessWeather(std::string_view line) {
  std::string time;  // MMDDHHMM
  r_.weather = ParsePositionlessWeather(MidFrom(line, r_.colon + 1), time);
  if (!r_.weather) return;
  r_.kind = HeardKind::kWeather;
  r_.status = "WX:";
  const StationTables& t = p_.tables;
  if (r_.posits_slot <= 0 || r_.posits_slot >= t.Slots()) return;
  r_.position = true;
  r_.record = t.PositsList[static_cast<size_t>(r_.posits_slot)];
  // The report's day, hour and minute, in UTC as the positionless form sends them.
  PutField(r_.record, kColStamps, kColStampsEnd,
           p_.stamps.StationTime + " @" + time.substr(2) + "z");
  PutField(r_.record, kColSymbol, kPositWidth, WeatherText(*r_.weather));
  r_.alarm = WxAlarmCheck(p_, r_.record, 0) == kAlarmResult;
}

// The latest-beacon update after the parse: the new text replaces the stored one, and a text
// not heard before goes into the beacon log with a short tone.
void Reader::LatestBeacon(std::string_view line) {
  const int slot = r_.adds_latest ? 1 : r_.latest_slot;
  if (slot <= 0 || slot >= p_.tables.Slots() || !r_.latest_update) {
    r_.latest_update = false;
    return;
  }
  // The text is compared as it will be kept: cut to the record and without trailing blanks,
  // so a repeat that ends in a blank or runs past the record is still the same text.
  const std::string_view kept = RightTrimmed(Left(r_.beacon, kBeaconTextWidth));
  const int compared =
      static_cast<int>(line.size()) - r_.colon - static_cast<int>(r_.beacon.size() - kept.size());
  r_.same_text = compared > 0 && Right(kept, compared) == Right(latest_.Trimmed(), compared);
  r_.status = "BCN:";
  r_.log_beacon = (!IsOn(p_.core.OtherPkts) || IsOn(p_.core.GridMode)) &&
                  !IsOn(p_.core.DxClusterMode) && !r_.same_text;
  if (r_.log_beacon) r_.status = "New:";
}

// The special information fields taken before the packet decoder; true when one ends the
// reading.
bool SpecialInformation(HeardReport& r) {
  const std::string_view info = MidFrom(r.line, r.header.colon + 1);
  if (Upper(Left(info, 6)) == "?APRS?") {
    r.kind = HeardKind::kQuery;
  } else if (Left(info, 4) == "?WX?") {
    r.kind = HeardKind::kWeatherQuery;
  } else if (Left(info, 6) == "Ping! ") {
    r.kind = HeardKind::kPing;
  } else if (At(info, 1) == '#' || (At(info, 1) == '*' && info.size() == 14)) {
    r.kind = HeardKind::kRemoteWeather;
  }
  if (info.size() == 24 && Left(info, 7) == "!APRS1<") r.symbol_table = MidFrom(info, 8);
  return r.kind != HeardKind::kNotDecoded;
}

void Reader::Read() {
  const Header& h = r_.header;
  std::string& line = r_.line;
  r_.colon = h.colon;
  r_.call = h.call;
  // Objects and items in today's forms are read in the old form from here on.
  const bool standard_object = OldFormObjectReport(line, r_.colon);
  // Compressed and Mic-E reports carry position bytes where the older forms keep the object
  // or message marker and the relayed-NMEA comma; those tests are not made on them.
  CompressedPosition compressed;
  const bool position_form =
      !standard_object &&
      (IsMicE(line, h) || HasCompressedBlock(line, r_.colon, At(line, r_.colon + 1), compressed));
  // A status report (">") is a status whatever its text holds at the old markers' place.
  const bool status = At(line, r_.colon + 1) == '>';
  const char mark = position_form || status ? ' ' : At(line, r_.colon + 10);
  const bool kill = mark == '_';
  if (kill) line[static_cast<size_t>(r_.colon + 10 - 1)] = '-';  // handled as a killed station

  Bookkeeping(kill);
  if (h.destination == "ID" && !LatestIsNew()) {
    r_.kind = HeardKind::kId;
    r_.status = "ID: ";
    return;
  }
  if (!position_form && IsMessageField(line, r_.colon)) {
    r_.kind = HeardKind::kMessage;
    const std::string_view field = MessageField(line, r_.colon);
    r_.addressee = MessageAddressee(field);
    r_.message_id = MessageNumber(field);
    return;
  }
  if (mark == '*' || kill) {
    if (RewriteObject(line, h.gt, r_.colon, r_.call, standard_object)) {
      r_.object = true;
      r_.posits_slot = PositsSlotOf(p_.tables, r_.call);
    }
    if (kill && r_.posits_slot == kNone) {
      r_.kind = HeardKind::kUnknownKill;
      r_.status = "Kld:";
      return;
    }
  }
  char dti = At(line, r_.colon + 1);
  if (!position_form && OneOf(At(line, r_.colon + 7), ",.")) RepairGga(line, r_.colon, dti);
  if (dti == '$') {
    // A sentence is read for a position only when it holds one; a VTG gives course and speed
    // to a station already placed.
    const std::string_view sentence = MidFrom(line, r_.colon + 1);
    const bool course_only = Mid(sentence, 4, 3) == "VTG";
    if (NmeaSentenceUsable(sentence) && !(course_only && r_.posits_slot <= 0)) {
      r_.kind = HeardKind::kNmea;
      return;
    }
    r_.invalid = true;
  }

  r_.kind = HeardKind::kReport;
  r_.status = "APR:";
  r_.beacon = std::string(MidFrom(line, r_.colon + 1));
  r_.latest_update = true;
  if (dti == '_') PositionlessWeather(line);
  if (r_.kind != HeardKind::kWeather && !r_.invalid) {
    if (auto d = AnyPosition(p_, line, h, r_.colon, r_.call, dti)) {
      if (Plausible(d->record)) {
        Accept(*d, line);
      } else {
        r_.invalid = true;
      }
    }
  }
  r_.dx_line = IsOn(p_.core.DxClusterMode);
  // The latest list keeps the sender's entry, also for an object it sent.
  LatestBeacon(line);
}

}  // namespace

Header ReadHeader(const Program& p, std::string_view line) {
  Header h;
  h.status = "To?";
  h.gt = InStr(4, line, ">") - 1;
  if (h.gt < 3 || h.gt > 9) {
    h.status = "No>:";
    return h;
  }
  h.call = CallField(At(line, h.gt) == '*' ? Left(line, h.gt - 1) : Left(line, h.gt));
  if (h.call == Field(p.tables.PositsList[0], kColCall, kColCallEnd) && !IsOn(p.core.SlaveMode)) {
    h.status = "My:";
    h.own = true;
    return h;
  }
  h.colon = InStr(7, line, ":");
  if (h.colon < 7 || h.colon > static_cast<int>(line.size()) - 3) {
    h.status = "Hdr?";
    return h;
  }
  h.destination = std::string(Mid(line, h.gt + 2, 2));
  const std::string_view destination4 = Mid(line, h.gt + 2, 4);

  bool accept = false;
  if (destination4 == "DGPS") {
    h.dgps = true;
    accept = At(line, h.colon + 20) == '.';
  }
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

HeardReport ReadHeardLine(const Program& p, std::string_view line) {
  return ReadHeardLine(p, line, ReadHeader(p, line));
}

HeardReport ReadHeardLine(const Program& p, std::string_view line, const Header& header) {
  HeardReport r;
  r.line = std::string(line);
  r.header = header;
  r.status = r.header.status;
  r.colon = r.header.colon;
  r.call = r.header.call;
  if (!r.header.accepted) return r;
  r.posits_slot = PositsSlotOf(p.tables, r.header.call);
  if (At(line, r.header.colon + 1) == kStx) {
    // The unit's report is read from the port before anything else is made of the line.
    r.arnav = true;
    return r;
  }
  if (SpecialInformation(r)) return r;
  Reader(p, r).Read();
  return r;
}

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

}  // namespace vantro
