// NMEA sentences to candidate position records, the fix in the making, the time lock and the
// rebuilt GGA sentence.
#include "nav/nmea.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/channels.h"
#include "core/display.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "plot/phg.h"
#include "plot/plot.h"
#include "plot/symbols.h"
#include "stations/store.h"
#include "stations/tables.h"

namespace vantro {

namespace {

constexpr int kMaxScan = 99;           // a scan position past this is lost
constexpr double kSentenceWait = 0.2;  // lets the rest of a fix arrive after GGA or GLL
constexpr double kCourseWindow = 3;    // a VTG or RMC completes a fix this young
constexpr double kHspSwitchBack = 2;   // the shared port goes back to the TNC after this long
constexpr int kNoticeColour = 10;
constexpr int kBadColour = 12;
constexpr int kInfoColour = 15;
constexpr int kViewColour = 3;
constexpr std::string_view kNoTime = "*******/";
constexpr std::string_view kHeardSource = "/raw*";

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The text of the field that starts at `pos`: up to the next "," or "*", or the end.
std::string_view FieldText(std::string_view s, int pos) {
  if (pos < 1) return {};
  const std::string_view rest = MidFrom(s, pos);
  return rest.substr(0, rest.find_first_of(",*"));
}

// Where the field after the one at `pos` starts, 0 when there is none.
int NextField(std::string_view s, int pos) {
  if (pos < 1) return 0;
  const int comma = InStr(pos, s, ",");
  return comma == 0 ? 0 : comma + 1;
}

// A course or speed field as three whole digits ("054.7" -> "054"); "" when it is no number.
std::string ThreeDigits(std::string_view field) {
  if (field.empty() || !(IsDigit(field[0]) || field[0] == '.')) return {};
  const double value = std::floor(ValueOf(field));
  char text[16];
  std::snprintf(text, sizeof text, "%03d", static_cast<int>(std::fmin(999, std::fmax(0, value))));
  return text;
}

// DDMM.mm from a latitude field (`degree_digits` 2) or DDDMM.mm from a longitude field (3):
// the minutes cut to hundredths, or padded with zeros; "" when the field is not of that form.
std::string Coordinate(std::string_view field, int degree_digits) {
  const size_t point = static_cast<size_t>(degree_digits) + 2;
  if (field.size() < point + 1 || field[point] != '.') return {};
  for (size_t i = 0; i < field.size(); ++i) {
    if (i != point && !IsDigit(field[i])) return {};
  }
  std::string text(field.substr(0, point + 3));
  text.resize(point + 3, '0');
  return text;
}

// A time field "hhmmss" (seconds and their fraction may be left off) that names a time of day.
bool ClockTime(std::string_view field) {
  if (field.size() < 4) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    if (!IsDigit(field[i]) && !(i >= 6 && field[i] == '.')) return false;
  }
  const int hour = (field[0] - '0') * 10 + (field[1] - '0');
  const int minute = (field[2] - '0') * 10 + (field[3] - '0');
  const int second = field.size() >= 6 ? (field[4] - '0') * 10 + (field[5] - '0') : 0;
  return hour < 24 && minute < 60 && second < 60 && field.size() != 5;
}

// The fields of a sentence from the "$" up to its checksum, split at the commas.
std::vector<std::string_view> SentenceFields(std::string_view body) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (;;) {
    const size_t comma = body.find(',', from);
    fields.push_back(body.substr(from, comma == body.npos ? body.npos : comma - from));
    if (comma == body.npos) return fields;
    from = comma + 1;
  }
}

// The "*hh" checksum ending a sentence: the exclusive or of everything between "$" and "*".
// A sentence without one passes; `body` is left as the part before the "*".
bool ChecksumGood(std::string_view sentence, std::string_view& body) {
  const size_t star = sentence.find('*');
  body = sentence.substr(0, star);
  if (star == sentence.npos) return true;
  const std::string_view sum = RightTrimmed(sentence.substr(star + 1));
  if (sum.size() != 2 || !std::isxdigit(static_cast<unsigned char>(sum[0])) ||
      !std::isxdigit(static_cast<unsigned char>(sum[1])))
    return false;
  unsigned value = 0;
  for (char c : body.substr(1)) value ^= static_cast<unsigned char>(c);
  return value == std::stoul(std::string(sum), nullptr, 16);
}

// Latitude, its letter, longitude, its letter from field `first` on: a place on the earth.
bool FieldsArePlace(const std::vector<std::string_view>& f, size_t first) {
  if (f.size() < first + 4) return false;
  const std::string latitude = Coordinate(f[first], 2);
  const std::string longitude = Coordinate(f[first + 2], 3);
  if (latitude.empty() || longitude.empty() || f[first + 1].size() != 1 || f[first + 3].size() != 1)
    return false;
  return PlausibleCoordinates(latitude + f[first + 1][0], longitude + f[first + 3][0]);
}

int DaysInPreviousMonth(const platform::CivilTime& t) {
  static constexpr int kDays[] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int month = t.month - 1 < 1 ? 12 : t.month - 1;
  const int year = t.month == 1 ? t.year - 1 : t.year;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month];
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// The operator's comment in the own record, without what an earlier fix wrote there.
std::string OperatorComment(const Program& p) {
  const PositRecord& own = p.tables.PositsList[0];
  int from = ParseDataExtension(own, own.at(kColSymbol)).CommentStart;
  // An earlier fix wrote its labels right after its course and speed, with no blank between.
  if (IsCourseSpeedPlaceholder(Field(own, kColComment, kColCourseSpeedEnd)) ||
      FieldFrom(own, kColCourseSpeedEnd + 1).starts_with(kOwnFixSource)) {
    from = kColCourseSpeedEnd + 1;
  }
  return SplitOwnFixComment(FieldFrom(own, from)).text;
}

// The candidate record of a sentence.  An own fix keeps the operator's comment after its
// labels.
PositRecord Candidate(const Program& p, std::string_view call10, std::string_view stamp,
                      std::string_view position, char symbol, std::string_view course_speed,
                      bool own, std::string_view comment) {
  std::string text = std::string(call10) + p.stamps.StationTime + " " + std::string(stamp);
  text += std::string(position) + symbol + std::string(course_speed);
  text += std::string(own ? kOwnFixSource : kHeardSource) + std::string(comment);
  if (own) {
    const std::string kept = OperatorComment(p);
    if (!kept.empty()) text += " " + kept;
  }
  return PositRecord(text);
}

bool FixPendingFor(const Program& p, int slot) {
  const NavState& g = p.nav;
  return slot > kNone && p.tables.OwnGpsIndex == slot && g.LastFixTime != 0 &&
         Clock(p) - g.LastFixTime < kCourseWindow;
}

// A new fix arrives while one waits: the waiting one is stored first by the receive loop.
void HandOverPendingFix(Program& p) {
  if (p.tables.OwnGpsIndex > kNone && p.nav.LastFixTime != 0) {
    p.rx.PreviousFix = p.nav.PendingFix;
    p.rx.PreviousFixSlot = p.tables.OwnGpsIndex;
  }
}

void MakePending(Program& p, const PositRecord& fix) {
  p.nav.PendingFix = fix;
  p.nav.LastFixTime = Clock(p);
  p.tables.OwnGpsIndex = p.tables.PositsIndex;
}

// The comment of a GGA fix: the fix quality, then the altitude four fields on.
std::string GgaComment(std::string_view s, int hemisphere) {
  std::string comment = At(s, hemisphere + 2) == '1' ? "/GGA FIX" : "/Last gps fix";
  int field = NextField(s, hemisphere);  // fix quality
  for (int i = 0; i < 3 && field != 0; ++i) field = NextField(s, field);
  if (field == 0) return "/PACCOMM 3.1 GGA ";  // the line ends before the altitude
  const std::string_view altitude = FieldText(s, field);
  if (!altitude.empty()) comment += "/ALT=" + std::string(altitude);
  return comment;
}

void ShowGgaData(Program& p, std::string_view s) {
  const int row = p.core.ScreenRows - 1;
  p.io.screen.PrintAt(row, 1, Padded(" GGA DATA:  " + std::string(MidFrom(s, 8)), 80));
  FrameTextRows(p, row, row, kInfoColour);
}

struct Sentence {
  std::string_view s;  // from the "$"
  std::string call10;
  char symbol;
  bool own;
};

void Gga(Program& p, const Sentence& n, int& gps_data_seen) {
  gps_data_seen = kOn;
  Wait(p, kSentenceWait);
  HandOverPendingFix(p);
  if (IsOn(p.nav.InfoGga)) ShowGgaData(p, n.s);
  int pos = 1;
  std::string stamp;
  GpsTimeStamp(p, n.s, pos, stamp);
  int error = kOff;
  std::string position;
  ParseNmeaLatLon(p, n.s, pos, position, error);
  if (IsOn(error)) return;  // "/Bad LL": nothing to store
  MakePending(
      p, Candidate(p, n.call10, stamp, position, n.symbol, "GGA/NUL", n.own, GgaComment(n.s, pos)));
}

void Gll(Program& p, const Sentence& n, int& gps_data_seen) {
  gps_data_seen = kOn;
  Wait(p, kSentenceWait);
  HandOverPendingFix(p);
  int pos = 1;
  int error = kOff;
  std::string position;
  ParseNmeaLatLon(p, n.s, pos, position, error);
  if (IsOn(error)) return;
  std::string comment = "/Last NMEA fix";
  if (Mid(n.s, 2, 2) == "LC") {
    comment = "/Last LORAN fix";
    p.decode.StatusCode = "LOR:";
  }
  MakePending(p, Candidate(p, n.call10, p.stamps.OwnStampPrefix, position, n.symbol, "GLL/NUL",
                           n.own, comment));
}

void Vtg(Program& p, const Sentence& n, int& good_fix, int gps_data_seen) {
  if (IsOn(gps_data_seen)) good_fix = kOn;
  if (!FixPendingFor(p, p.tables.PositsIndex)) return;
  // The true track is the first field and the speed in knots the fifth.  Only these two
  // count: today's receivers leave the magnetic track between them empty.
  int pos = NextField(n.s, 1);
  const std::string course = ThreeDigits(FieldText(n.s, pos));
  for (int i = 0; i < 4 && pos != 0; ++i) pos = NextField(n.s, pos);
  const std::string speed = ThreeDigits(FieldText(n.s, pos));
  const bool whole = !course.empty() && !speed.empty();
  PutField(p.nav.PendingFix, kColComment, kColCourseSpeedEnd,
           whole ? course + "/" + speed : "VTG/ERR");
  p.rx.VtgSeen = kOn;
}

bool Rmc(Program& p, const Sentence& n, int& good_fix, int& gps_data_seen, PositRecord& candidate) {
  gps_data_seen = kOn;
  good_fix = kOn;
  int pos = 1;
  std::string stamp;
  GpsTimeStamp(p, n.s, pos, stamp);
  int error = kOff;
  SkipField(p, n.s, pos, error);
  const bool void_fix = At(n.s, pos) == 'V';
  std::string position;
  ParseNmeaLatLon(p, n.s, pos, position, error);
  if (void_fix || IsOn(error)) return false;
  const int speed_at = NextField(n.s, pos);
  const std::string speed = ThreeDigits(FieldText(n.s, speed_at));
  const std::string course = ThreeDigits(FieldText(n.s, NextField(n.s, speed_at)));
  const std::string course_speed =
      course.empty() || speed.empty() ? std::string("NUL/NUL") : course + "/" + speed;

  const int slot = p.tables.PositsIndex;
  if (FixPendingFor(p, slot)) {
    // The GGA or GLL of the same fix waits: it is stored once, with this course and speed.
    if (course_speed != "NUL/NUL")
      PutField(p.nav.PendingFix, kColComment, kColCourseSpeedEnd, course_speed);
    p.rx.VtgSeen = kOn;
    return false;
  }
  const PositRecord fix =
      Candidate(p, n.call10, stamp, position, n.symbol, course_speed, n.own, "/RMC Fix");
  if (slot == 0) {
    // The own station is stored through the fix hand-over, which the main loop's device
    // read and the receive loop both run.
    HandOverPendingFix(p);
    MakePending(p, fix);
    p.rx.VtgSeen = kOn;
    return false;
  }
  candidate = fix;
  return true;
}

// What the own device's data does besides the fix: the own-position prompt goes, the read
// time is noted and a shared port goes back to the TNC.
void OwnDataSeen(Program& p, int good_fix) {
  p.plot.OwnPositionUnset = kOff;
  p.loop.LastDeviceReadTime = Clock(p);
  if (!IsOn(p.core.HspMode)) return;
  if (!IsOn(good_fix) && Age(p, p.loop.HspSwitchTime) <= kHspSwitchBack) return;
  if (IsOn(good_fix)) ShowNotice(p, " Got good NMEA fix...", kNoticeColour);
  SharedPortToTnc(p);
}

}  // namespace

bool NmeaSentenceUsable(std::string_view sentence) {
  std::string_view body;
  if (At(sentence, 1) != '$' || !ChecksumGood(sentence, body)) return false;
  const std::vector<std::string_view> f = SentenceFields(body);
  if (f[0].size() != 6) return false;
  const std::string_view type = f[0].substr(3);
  if (type == "VTG") return true;
  if (type == "GGA") return FieldsArePlace(f, 2);
  if (type == "GLL") return FieldsArePlace(f, 1) && (f.size() < 7 || f[6] != "V");
  // A receiver without a fix says "V" in its status and may repeat its last position.
  if (type == "RMC") return f.size() >= 10 && f[2] == "A" && FieldsArePlace(f, 3);
  return false;
}

void SkipField(Program& p, std::string_view sentence, int& pos, int& error) {
  if (pos < 1 || pos > kMaxScan) {
    p.io.screen.PrintAt(1, 17, " Can't find comma ");
    pos = 1;
    error = kOn;
    return;
  }
  const int comma = InStr(pos, sentence, ",");
  if (comma == 0) {
    error = kOn;
    return;
  }
  pos = comma + 1;
  const char first = At(sentence, pos);
  if (first == ',' || first == '*' || first == '\0') error = kOn;
}

void ParseNmeaLatLon(Program& p, std::string_view sentence, int& pos, std::string& text,
                     int& error) {
  SkipField(p, sentence, pos, error);
  const std::string latitude = Coordinate(FieldText(sentence, pos), 2);
  SkipField(p, sentence, pos, error);
  const char ns = At(sentence, pos);
  SkipField(p, sentence, pos, error);
  const std::string longitude = Coordinate(FieldText(sentence, pos), 3);
  SkipField(p, sentence, pos, error);
  const char ew = At(sentence, pos);
  auto letter = [](char c) { return c >= ' ' ? std::string(1, c) : std::string(); };
  const bool good = !latitude.empty() && !longitude.empty() && (ns == 'N' || ns == 'S') &&
                    (ew == 'E' || ew == 'W') && PlausibleCoordinates(latitude + ns, longitude + ew);
  if (!good) error = kOn;
  text = latitude + letter(ns) + "/" + longitude + letter(ew);
  if (!IsOn(error)) return;
  p.io.screen.PrintAt(1, 17, " BAD NMEA L/L: " + Padded(text, 19));
  p.io.screen.Box(132, 0, 402, p.core.CharHeight, kBadColour, false);
}

void GpsTimeStamp(Program& p, std::string_view sentence, int& pos, std::string& text) {
  text = kNoTime;
  if (pos < 1 || pos > kMaxScan) return;
  const int comma = InStr(pos, sentence, ",");
  if (comma == 0) return;
  pos = comma + 1;
  const std::string_view time = FieldText(sentence, pos);
  if (time.size() < 4) return;
  if (!ClockTime(time)) return;
  int day = static_cast<int>(ValueOf(Left(p.stamps.StationTime, 2)));
  const int hour = static_cast<int>(ValueOf(time.substr(0, 2)));
  if (!IsOn(p.core.ClockIsZulu) && hour + p.core.TimeZone < 0) {
    // West of Greenwich the local date is a day behind the UTC date of the sentence.
    if (++day == 32) day = 1;
  } else if (!IsOn(p.core.ClockIsZulu) && hour + p.core.TimeZone >= 24) {
    // East of it the local date is a day ahead.
    if (--day == 0) day = DaysInPreviousMonth(p.io.clock.Now());
  }
  char two[16];
  std::snprintf(two, sizeof two, "%02d", day);
  text = "@" + std::string(two) + std::string(time.substr(0, 4)) + "z";

  NavState& g = p.nav;
  if (!IsOn(g.TimeSyncPending) || time.size() < 6 || !IsDigit(time[4]) || !IsDigit(time[5])) return;
  g.TimeSyncPending = kOff;
  // The clock keeps its hour and takes the GPS minutes and seconds; the hour nearest to the
  // present time is kept, so a clock a little off near the full hour is not moved by an hour.
  const double now = Clock(p);
  double locked =
      std::floor(now / 3600) * 3600 + ValueOf(time.substr(2, 2)) * 60 + ValueOf(time.substr(4, 2));
  if (locked - now > 1800) locked -= 3600;
  if (now - locked > 1800) locked += 3600;
  locked = std::fmod(locked + 86400, 86400);
  p.io.clock.SetTimeOfDay(locked);
  p.io.screen.PrintAt(1, 17, " * PC now locked to GPS mins *");
  Beep(p);
}

char SymbolForGpsStation(const Program& p) {
  const StationTables& t = p.tables;
  const int slot = t.PositsIndex;
  if (slot == 0) return t.PositsList[0].at(kColSymbol);
  if (slot < 0 || slot >= t.Slots()) return '/';
  const std::string_view call10 =
      Field(t.PositsList[static_cast<size_t>(slot)], kColCall, kColCallEnd);
  char symbol = SsidSymbol(p, call10);
  for (int i = 1; i <= t.LatestCount && i < t.Slots(); ++i) {
    const LatestRecord& latest = t.LatestList[static_cast<size_t>(i)];
    if (Field(latest, kColCall, kColCallEnd) != call10) continue;
    if (latest.at(kColBeaconText) == '{' && latest.at(kColBeaconText + 2) == '}')
      symbol = latest.at(kColBeaconText + 1);
  }
  return symbol;
}

bool ParseNmea(Program& p, std::string_view line, int& nmea_start, std::string_view call,
               int& good_fix, int& gps_data_seen, PositRecord& candidate) {
  p.core.TraceText = "In ParseNmea";
  DecodeState& d = p.decode;
  const bool second_line = d.StatusCode == "LN2:";
  if (second_line) nmea_start = 0;
  Sentence n;
  n.s = MidFrom(line, nmea_start + 1);
  n.own = nmea_start <= 4;
  n.call10 = CallField(call);
  const std::string type(Mid(n.s, 4, 3));

  FindPosits(p, n.call10);
  if (p.tables.PositsIndex == kNone) AddPosits(p, n.call10);
  if (!second_line) d.StatusCode = type + ":";
  n.symbol = SymbolForGpsStation(p);

  if (type == "GGA") {
    Gga(p, n, gps_data_seen);
  } else if (type == "GLL") {
    Gll(p, n, gps_data_seen);
  } else if (type == "VTG") {
    Vtg(p, n, good_fix, gps_data_seen);
  }
  const bool handed = type == "RMC" && Rmc(p, n, good_fix, gps_data_seen, candidate);

  // Sentences heard in packets say nothing about the own device.
  if (n.own && IsOn(gps_data_seen)) OwnDataSeen(p, good_fix);
  if (p.core.DisplayPage == "VIEW") {
    const int rows = p.core.ScreenRows;
    FrameTextRows(p, rows - 3, rows - 2, kViewColour);
  }
  return handed;
}

void RepairGga(std::string& line, int start, char& dti) {
  const int s = start;
  // Only a body is repaired: a sentence with its own "$" head (a GLL, a waypoint) is read as
  // itself.
  if (At(line, s + 1) == '$') return;
  const int e = InStr(s + 7, line, ",");
  const int extra = (e > s + 6 && e < s + 11) ? e - (s + 7) : 0;
  const int lat_end = InStr(s + 12, line, ",");
  if (lat_end == 0 || lat_end > s + 17 + extra) return;
  const std::string_view ns = Mid(line, lat_end, 3);
  if (ns != ",N," && ns != ",S,") return;
  const int lon_end = InStr(lat_end + 8, line, ",");
  if (lon_end == 0 || lon_end > s + 30 + extra) return;
  const std::string_view ew = Mid(line, lon_end, 3);
  if (ew != ",W," && ew != ",E,") return;
  line = std::string(Left(line, s)) + "$GPGGA," + std::string(MidFrom(line, s + 1));
  dti = '$';
}

void StoreFixRequests(Program& p) {
  StationTables& t = p.tables;
  ReceiveState& rx = p.rx;
  if (rx.PreviousFixSlot > kNone) {
    t.PositsIndex = rx.PreviousFixSlot;
    StorePosition(p, rx.PreviousFix);
    rx.PreviousFixSlot = kNone;
  }
  if (IsOn(rx.VtgSeen)) {
    rx.VtgSeen = kOff;
    t.PositsIndex = t.OwnGpsIndex;
    StorePosition(p, PositRecord(p.nav.PendingFix));
    t.OwnGpsIndex = kNone;
    p.nav.LastFixTime = 0;
  }
}

void SharedPortToTnc(Program& p) {
  if (!IsOn(p.core.HspMode)) return;
  const int mcr = ReadMcr(p);
  WriteMcr(p, mcr | platform::kMcrDtr | platform::kMcrRts);
  // The next switch to the GPS is a full refresh period after the port came back.
  if ((mcr & platform::kMcrDtr) == 0) p.loop.LastDeviceReadTime = Clock(p);
}

void ToggleInfoGga(Program& p) {
  p.nav.InfoGga = IsOn(p.nav.InfoGga) ? kOff : kOn;
}

void StartGpsTimeSync(Program& p) {
  p.nav.TimeSyncPending = kOn;
}

bool GpsTimeSyncWaiting(const Program& p) {
  return IsOn(p.nav.TimeSyncPending);
}

}  // namespace vantro
