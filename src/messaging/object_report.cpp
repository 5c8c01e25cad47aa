// Object and item reports: today's forms read into the old form, and the own objects' text.
#include "messaging/object_report.h"

#include <cctype>

#include "core/program.h"
#include "core/record.h"
#include "stations/compressed.h"

namespace vantro {

namespace {

constexpr char kObjectType = ';';
constexpr char kItemType = ')';
constexpr int kNameWidth = 9;
constexpr int kShortestItemName = 3;
constexpr int kTimeWidth = 7;                    // DDHHMMz, DDHHMM/ or HHMMSSh
constexpr int kPositionWidth = 19;               // DDMM.mmN + table + DDDMM.mmW + symbol code
constexpr std::string_view kNoTime = "******/";  // an item's time field: none sent
// Columns 76-80 of a received object's record name its owner ("<" + 3 characters + ">"); they
// are not part of its comment.
constexpr int kColOwner = 76;
constexpr int kColOwnerEnd = 80;
constexpr int kColCommentBeforeOwner = kColOwner - 1;
constexpr char kAreaSymbol = 'l';

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The primary or alternate table, or an overlay character (the alternate table with it).
bool SymbolTable(char c) {
  return c != '\0' && kSymbolTableCharacters.find(c) != std::string_view::npos;
}

// The 7-character time of an object: DDHHMM and "z" or "/", or HHMMSSh (UTC hours, minutes
// and seconds), which the position decoder turns into the day and time the records keep.
// Empty when malformed.
std::string RecordTime(std::string_view time) {
  if (time.size() != kTimeWidth || !Digits(time.substr(0, 6))) return {};
  const char zone = time[6];
  if (zone == 'z' || zone == 'Z') return std::string(time.substr(0, 6)) + "z";
  if (zone == '/') return std::string(time);
  if (zone == 'h') return std::string(time);
  return {};
}

// An uncompressed position: DDMM.mmN, table, DDDMM.mmW, code (blanks may stand for digits).
bool PlainPosition(std::string_view pos) {
  if (pos.size() < kPositionWidth) return false;
  const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(pos[7])));
  const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(pos[17])));
  return pos[4] == '.' && pos[14] == '.' && (ns == 'N' || ns == 'S') && SymbolTable(pos[8]) &&
         (ew == 'W' || ew == 'E');
}

// The position of an object or item and what follows it, with a compressed position written
// out in the uncompressed notation (its course and speed, range or altitude in front of the
// comment).  Empty when there is no position of either kind.
std::string PositionAndRest(std::string_view rest) {
  if (PlainPosition(rest)) return std::string(rest);
  CompressedPosition pos;
  if (rest.empty() || std::isdigit(static_cast<unsigned char>(rest[0])) ||
      !DecodeCompressed(rest, pos) || !SymbolTable(pos.symbol_table))
    return {};
  return PositionFields(pos) + ExtensionText(pos) + std::string(rest.substr(kCompressedLength));
}

// The old-form report: name (blank-padded to 9) + mark + time + position and the rest.
std::string OldForm(std::string_view name, char mark, std::string_view time,
                    std::string_view position_and_rest) {
  std::string report(name);
  report.resize(kNameWidth, ' ');
  return report + mark + std::string(time) + std::string(position_and_rest);
}

// ";NAME_____*DDHHMMz..." into "NAME_____*DDHHMMz...".
std::string ObjectToOldForm(std::string_view info) {
  const char mark = At(info, 2 + kNameWidth);
  if (mark != '*' && mark != '_') return {};
  const std::string time = RecordTime(Mid(info, 3 + kNameWidth, kTimeWidth));
  const std::string rest = PositionAndRest(MidFrom(info, 3 + kNameWidth + kTimeWidth));
  if (time.empty() || rest.empty()) return {};
  return OldForm(Mid(info, 2, kNameWidth), mark, time, rest);
}

// ")NAME!DDMM.mmN/..." into "NAME_____*******/DDMM.mmN/...": an item carries no time.
std::string ItemToOldForm(std::string_view info) {
  int at = 0;  // position of the live/killed mark that ends the name
  for (int i = 2 + kShortestItemName; i <= 2 + kNameWidth && at == 0; ++i) {
    if (At(info, i) == '!' || At(info, i) == '_') at = i;
  }
  // A shorter name is no item: the mark was part of its name, which may not hold one.
  for (int i = 2; i < 2 + kShortestItemName; ++i) {
    if (At(info, i) == '!' || At(info, i) == '_') return {};
  }
  if (at == 0) return {};
  const std::string rest = PositionAndRest(MidFrom(info, at + 1));
  if (rest.empty()) return {};
  return OldForm(Mid(info, 2, at - 2), At(info, at) == '!' ? '*' : '_', kNoTime, rest);
}

}  // namespace

bool OldFormObjectReport(std::string& line, int colon) {
  const std::string_view info = MidFrom(line, colon + 1);
  std::string report;
  if (At(info, 1) == kObjectType) report = ObjectToOldForm(info);
  if (At(info, 1) == kItemType) report = ItemToOldForm(info);
  if (report.empty()) return false;
  line = std::string(Left(line, colon)) + report;
  return true;
}

std::string ObjectText(const Program& p, int slot, char type) {
  const PositRecord& rec = p.tables.PositsList[static_cast<size_t>(slot)];
  // Every receiver expects a time: a record that holds none is sent with the present one.
  std::string time(Field(rec, kColStationTime, kColZone));
  if (!Digits(time.substr(0, 6)) || (time[6] != 'z' && time[6] != '/')) time = UtcStamp(p.stamps);
  // An area is the "l" of the alternate table for the stations of today; on the primary table
  // they would show a laptop.
  char table = rec.at(kColSymbolTable);
  if (rec.at(kColSymbol) == kAreaSymbol && table == '/') table = '\\';
  const bool owner = rec.at(kColOwner) == '<' && rec.at(kColOwnerEnd) == '>';
  const std::string_view comment =
      owner ? Field(rec, kColComment, kColCommentBeforeOwner) : FieldFrom(rec, kColComment);
  return std::string(1, kObjectType) + std::string(Field(rec, kColCall, kNameWidth)) + type + time +
         std::string(Field(rec, kColLatitude, kColLatitudeEnd)) + table +
         std::string(Field(rec, kColLongitude, kColSymbol)) + std::string(RightTrimmed(comment));
}

}  // namespace vantro
