// The position editor, the latitude/longitude dialogue and the position line.
#include "messaging/position_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "df/df.h"
#include "platform/text.h"
#include "plot/phg.h"
#include "plot/symbol_menu.h"

namespace vantro {

namespace {

constexpr int kPositionLineColour = 11;
constexpr int kPositionLineWidth = 74;
constexpr int kMostAsks = 99;
constexpr double kBadFormatPause = 2;
constexpr int kMaxExtent = 99;
constexpr float kExtentScale = 6000;  // hundredths of a minute per degree

constexpr char kAreaSymbol = 'l';
constexpr char kDfSymbol = '\\';

// Course and speed, or an area's shape, extents and colour, take columns 45 to 52; a comment
// after them starts in column 53, and a DF report's comment in column 61 (after the bearing and
// its quality).
constexpr int kColCourse = kColComment;  // 45-47, 48 "/", speed 49-51, 52 "/"
constexpr int kColAreaShape = kColComment;
constexpr int kColAreaLatExtent = 46;  // 46-47
constexpr int kColAreaColour = 48;     // 48-49
constexpr int kColAreaLonExtent = 50;  // 50-51
constexpr int kColDfComment = 61;
constexpr int kCommentPadding = 37;

constexpr std::string_view kAreaMenu = "Type of AREA:  Box, Circle, Line, Triangle";
constexpr std::string_view kFillQuestion = "Fill it with color? (Y/N) (N)";
constexpr std::string_view kColourPrompt =
    "Select dim colors (0 to 8),  or the Bright colors (9 to 15)";
constexpr std::string_view kCommentPrompt = "Enter new / modified comments ";
constexpr std::string_view kTimePrompt =
    "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? ";
// The time is typed right after the "?", so that all seven characters fit on the row.
constexpr int kTimeAnswerColumn = 73;
constexpr std::string_view kConfirmQuestion =
    "New position report correct and accurate (y/n)                           ";
constexpr std::string_view kBadFormat = "BAD FORMAT! Pse include leading zeros...";
// Colour when an area is given a shape but its record holds no colour: bright white.
constexpr std::string_view kDefaultAreaColour = "15";

// The answer right-aligned with leading zeros to `width` characters (its last ones when
// longer).
std::string ZeroPadded(std::string_view answer, size_t width) {
  if (answer.size() >= width) return std::string(answer.substr(answer.size() - width));
  return std::string(width - answer.size(), '0') + std::string(answer);
}

std::string TwoDigits(int n) {
  return ZeroPadded(std::to_string(n), 2);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// The colour field of an area: "/" and a digit 0-9, or two digits 10-15.
bool AreaColour(std::string_view text) {
  if (text.size() != 2) return false;
  if (text[0] == '/') return AllDigits(text.substr(1));
  return AllDigits(text) && text >= "10" && text <= "15";
}

// A plain comment in column 45 moves to column 53 before a course/speed or area field is
// written over it, so that it is kept.
void MakeRoomForExtension(PositRecord& rec, int& comment_col) {
  if (comment_col == kColComment) {
    const std::string comment(FieldFrom(rec, kColComment));
    PutField(rec, kColAfterExtension, kPositWidth, comment);
  }
  comment_col = kColAfterExtension;
}

void EditCourseAndSpeed(Program& p, PositRecord& rec, const DataExtension& ext, int& comment_col) {
  const std::string course(Trim(AskLine(p, "Enter new COURSE (" + ext.CourseText + ")")));
  const std::string speed(Trim(AskLine(p, "Enter new SPEED  (" + ext.SpeedText + ")")));
  if (course.empty() && speed.empty()) return;
  // The field is always whole, so that a course typed alone keeps the speed and the other way.
  MakeRoomForExtension(rec, comment_col);
  const std::string c = course.empty() ? ext.CourseText : ZeroPadded(course, 3);
  const std::string s = speed.empty() ? ext.SpeedText : ZeroPadded(speed, 3);
  PutField(rec, kColCourse, kColExtensionEnd, c + "/" + s + "/");
}

void EditArea(Program& p, PositRecord& rec, int& comment_col) {
  const MapView& v = p.view;
  const int lat_extent = AreaExtent(v.MapCenterLat - v.CursorLat);
  const int lon_extent = AreaExtent(v.MapCenterLon - v.CursorLon);
  const std::string kind = Menu(p, kAreaMenu);
  int shape = -1;
  if (kind == "B") shape = 4;
  if (kind == "C") shape = 0;
  if (kind == "L") shape = 1;
  if (kind == "T") shape = 3;
  if (shape >= 0) {
    const bool fill = shape != 1 && Menu(p, kFillQuestion) == "Y";
    // The cursor is the far end; longitudes grow to the west.
    if (shape == 1 && v.CursorLon > v.MapCenterLon) shape = 6;
    if (fill) shape += 5;
  }
  ShowPositionLine(p, rec);
  std::string colour(Trim(AskLine(p, kColourPrompt)));
  if (colour.size() == 1) colour = "/" + colour;
  if (!AreaColour(colour)) {
    if (!colour.empty()) p.io.speaker.Beep();
    colour.clear();
  }
  if (shape < 0 && colour.empty()) return;
  // What was not entered is kept from the record, where it holds an area already.
  char shape_digit = static_cast<char>('0' + shape);
  if (shape < 0) {
    const char kept = rec.at(kColAreaShape);
    shape_digit = std::isdigit(static_cast<unsigned char>(kept)) ? kept : '0';
  }
  if (colour.empty()) {
    const std::string kept(Field(rec, kColAreaColour, kColAreaColour + 1));
    colour = AreaColour(kept) ? kept : std::string(kDefaultAreaColour);
  }
  MakeRoomForExtension(rec, comment_col);
  Put(rec, kColAreaShape, std::string(1, shape_digit));
  Put(rec, kColAreaLatExtent, TwoDigits(lat_extent));
  Put(rec, kColAreaColour, colour);
  Put(rec, kColAreaLonExtent, TwoDigits(lon_extent));
}

// The DF bearing entry on the record.  For an object it leaves the own station as it was: its
// position report's schedule, the three-hour clock of a temporary bearing (which would later
// clear the own record's comment) and its weather reporting.
void EnterBearing(Program& p, PositRecord& rec) {
  if (Field(rec, kColCall, kColCallEnd) == Field(p.tables.PositsList[0], kColCall, kColCallEnd)) {
    EnterDfBearing(p, rec);
    return;
  }
  const double beam_time = p.df.BeamHeadingTime;
  const double due = p.transmit.NextDeviceTxTime;
  const double interval = p.transmit.PositionInterval;
  const int wx_mode = p.core.WxMode;
  p.core.WxMode = kOff;
  EnterDfBearing(p, rec);
  p.df.BeamHeadingTime = beam_time;
  p.transmit.ScheduleReport(due, interval);
  p.core.WxMode = wx_mode;
}

void EditComment(Program& p, PositRecord& rec, char symbol, int comment_col) {
  std::string prompt(kCommentPrompt);
  if (symbol == kDfSymbol && comment_col == kColDfComment)
    prompt += "for  this  Direction Finder? ";
  else if (comment_col != kColComment)
    prompt += "(or hit CR if same)? ";
  else
    prompt += "(or hit CR)? ";
  const std::string comment = AskLine(p, prompt);
  if (comment.empty()) return;
  Put(rec, comment_col, comment + std::string(kCommentPadding, ' '));
}

void EditTime(Program& p, PositRecord& rec) {
  const std::string answer(Trim(AskLine(p, kTimePrompt, kTimeAnswerColumn)));
  if (answer == "S" || answer == "s") return;
  if (answer.empty()) {
    // Now, in UTC as objects go out.
    PutField(rec, kColStationTime, kColZone, UtcStamp(p.stamps));
    return;
  }
  const char last = answer.back();
  if (last == 'z' || last == 'Z') {
    PutField(rec, kColStationTime, kColZone,
             ZeroPadded(answer.substr(0, answer.size() - 1), 6) + "z");
  } else {
    PutField(rec, kColStationTime, kColStationTimeEnd, ZeroPadded(answer, 6));
  }
}

std::string Confirm(Program& p) {
  std::string answer;
  for (int asked = 0; asked < kMostAsks; ++asked) {
    answer = Menu(p, kConfirmQuestion);
    if (answer == "Y" || answer == "N") return answer;
    p.io.speaker.Beep();
  }
  return answer;
}

// Degrees and minutes of one half of a position text, each within its range.
bool CoordinateText(std::string_view text, int degree_digits, std::string_view hemispheres,
                    int most_degrees) {
  const size_t n = static_cast<size_t>(degree_digits);
  if (text.size() != n + 6) return false;
  const std::string_view degrees = text.substr(0, n), minutes = text.substr(n, 2),
                         hundredths = text.substr(n + 3, 2);
  if (!AllDigits(degrees) || !AllDigits(minutes) || text[n + 2] != '.' || !AllDigits(hundredths))
    return false;
  if (hemispheres.find(text.back()) == std::string_view::npos) return false;
  const int d = std::stoi(std::string(degrees)), m = std::stoi(std::string(minutes));
  return m < 60 && (d < most_degrees || (d == most_degrees && m == 0 && hundredths == "00"));
}

// Writes the typed half of a position over a field of zeros: "39" for "3845.12N" is 3900.00N.
void TypedHalf(std::string& text, size_t first, std::string_view zeros, std::string_view answer) {
  text.replace(first, zeros.size(), zeros);
  const std::string typed = Upper(answer);
  if (first + typed.size() > text.size()) {
    text = text.substr(0, first) + typed;
  } else {
    text.replace(first, typed.size(), typed);
  }
}

}  // namespace

int AreaExtent(float difference) {
  const int extent =
      static_cast<int>(std::floor(std::sqrt(std::fabs(difference) * kExtentScale + 1)));
  return std::min(extent, kMaxExtent);
}

bool ValidPositionText(std::string_view text) {
  return text.size() == 18 && text[8] == '/' && CoordinateText(text.substr(0, 8), 2, "NS", 90) &&
         CoordinateText(text.substr(9), 3, "WE", 180);
}

bool EnterLatLon(Program& p, std::string& text) {
  for (;;) {
    std::string edited = text;
    const auto lat = InputLine(p, "Latitude (" + edited.substr(0, 8) + ")");
    if (!lat) return false;
    if (!Trim(*lat).empty()) TypedHalf(edited, 0, "0000.00", Trim(*lat));
    const auto lon =
        InputLine(p, "Longitude (" + edited.substr(std::min<size_t>(9, edited.size())) + ")");
    if (!lon) return false;
    if (!Trim(*lon).empty() && edited.size() >= 9) TypedHalf(edited, 9, "00000.00", Trim(*lon));
    ClearPromptLine(p);
    if (ValidPositionText(edited)) {
      text = edited;
      return true;
    }
    PromptNotice(p, kBadFormat);
    p.io.speaker.Beep();
    Wait(p, kBadFormatPause);
  }
}

void ShowPositionLine(Program& p, const PositRecord& record) {
  const int row = p.core.ScreenRows - 1;
  PrintText(p, row, 1, " POS: " + std::string(Field(record, 1, kPositionLineWidth)));
  FrameTextRows(p, row, row, kPositionLineColour);
  p.io.host.Present();
}

void ClearPositionLine(Program& p) {
  const int row = p.core.ScreenRows - 1;
  PrintText(p, row, 1, std::string(80, ' '));
  FrameTextRows(p, row, row, p.core.BackColour);
}

std::string EditPosition(Program& p, PositRecord& record) {
  PositRecord rec = record;
  PutField(rec, kColTime, kColType - 1, p.stamps.StationStamp);
  ShowPositionLine(p, rec);

  const std::string symbol_choice = SymbolMenu(p);
  if (!symbol_choice.empty()) Put(rec, kColSymbol, symbol_choice);
  ShowPositionLine(p, rec);
  const char symbol = rec.at(kColSymbol);

  const DataExtension ext = ParseDataExtension(rec, symbol);
  int comment_col = ext.CommentStart;
  if (symbol != kAreaSymbol) {
    EditCourseAndSpeed(p, rec, ext, comment_col);
    ShowPositionLine(p, rec);
  } else {
    EditArea(p, rec, comment_col);
    ShowPositionLine(p, rec);
  }
  if (symbol == kDfSymbol) {
    EnterBearing(p, rec);
    ShowPositionLine(p, rec);
    // A DF report's comment follows its bearing and quality.
    comment_col = kColDfComment;
  }

  EditComment(p, rec, symbol, comment_col);
  ShowPositionLine(p, rec);
  EditTime(p, rec);
  ClearPromptLine(p);
  ShowPositionLine(p, rec);

  const std::string answer = Confirm(p);
  if (answer == "Y") record = rec;
  ClearPositionLine(p);
  return answer;
}

}  // namespace vantro
