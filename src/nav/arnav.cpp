// ARNAV unit lines to a position report and a waypoint.
#include "nav/arnav.h"

#include "core/channels.h"
#include "core/display.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "nav/nmea.h"
#include "tnc/receive.h"

namespace vantro {

namespace {

constexpr int kNoticeColour = 11;
constexpr double kFirstWait = 0.2;  // lets the rest of the report arrive
constexpr double kQuietWait = 0.3;  // then what is left of the report is dropped
constexpr int kMinWaiting = 4;      // fewer waiting characters: the report is over
// The unit writes a handful of lines (latitude, longitude, course, speed, altitude, waypoint);
// a report never runs on past this many.
constexpr int kMostReportLines = 16;

// The report's fields as they are taken from its lines.
struct ArnavReport {
  std::string latitude = "0000.00N";
  std::string longitude = "00000.00W";
  std::string course = "000";
  std::string speed = "000";
  std::string altitude;  // "/ALT=" and the altitude, once a "@b" line gave it
};

// A coordinate from its parts at 1-based positions of `text`: hemisphere, degrees, minutes
// and hundredths, written DDMM.mmH (three degree digits for a longitude).
std::string Coordinate(std::string_view text, int hemisphere, int degrees, int degree_digits,
                       int minutes, int hundredths) {
  return std::string(Mid(text, degrees, degree_digits)) + std::string(Mid(text, minutes, 2)) + "." +
         std::string(Mid(text, hundredths, 2)) + At(text, hemisphere);
}

int WaitingLength(Program& p) {
  return Waiting(p, kTncChannel) + static_cast<int>(p.rx.TncLines.Pending().size());
}

void TakeLine(std::string_view record, ArnavReport& r, std::string& waypoint_packet) {
  switch (At(record, 1)) {
    case 'A':
      r.latitude = Coordinate(record, 2, 4, 2, 7, 9);
      break;
    case 'B':
      r.longitude = Coordinate(record, 2, 4, 3, 8, 10);
      break;
    case 'C':
      r.course = std::string(Mid(record, 2, 3));
      if (r.course.find('-') != std::string::npos) r.course = "000";
      break;
    case 'D':
      r.speed = std::string(Mid(record, 2, 3));
      break;
    case 'W':
      waypoint_packet = std::string(Mid(record, 2, 5)) + ">APRS:!" +
                        Coordinate(record, 8, 10, 2, 13, 15) + "/" +
                        Coordinate(record, 18, 20, 3, 24, 26) + "oWayPoint";
      break;
    case '@':
      if (At(record, 2) == 'b') r.altitude = "/ALT=" + std::string(Mid(record, 4, 5));
      break;
    default:
      break;
  }
}

// A line of the unit without the control characters (STX) before its identifier.
std::string_view Record(std::string_view line) {
  size_t skip = 0;
  while (skip < line.size() && static_cast<unsigned char>(line[skip]) < ' ') ++skip;
  return line.substr(skip);
}

}  // namespace

void ParseArnav(Program& p, std::string& line, int start, std::string& waypoint_packet) {
  p.core.TraceText = "In ParseArnav";
  ShowNotice(p, " PARSING ARNAV DATA", kNoticeColour);
  char symbol = SymbolForGpsStation(p);
  if (symbol == '/') symbol = '\'';  // an aircraft
  Wait(p, kFirstWait);

  ArnavReport r;
  if (At(line, start + 2) == 'A') TakeLine(Record(MidFrom(line, start + 1)), r, waypoint_packet);
  // A packet starting with STX can come from any station: on a busy port the lines after it
  // are other stations' packets, which end the report and stay for the receive path.
  for (int lines = 0; lines < kMostReportLines && WaitingLength(p) >= kMinWaiting; ++lines) {
    const std::string next = ReadTncLine(p, kLineTimeout);
    if (IsMonitoredLine(next)) {
      p.rx.TncLines.PutBack(next + "\r");
      break;
    }
    TakeLine(Record(next), r, waypoint_packet);
  }
  // What is left of the report is dropped; packets heard meanwhile are kept.
  Wait(p, kQuietWait);
  HoldHeardLines(p);

  const std::string position = p.stamps.OwnStampPrefix + r.latitude + "/" + r.longitude + symbol +
                               r.course + "/" + r.speed + r.altitude;
  line = std::string(Left(line, start)) + position + "/ARNAV data";
}

}  // namespace vantro
