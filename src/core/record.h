// Fixed-width station records and 1-based text positions.
//
// Every station record is blank-padded text with columns counted from 1, as the list screens,
// the backup files and the transmit path show them.  Columns are reached only through Field()
// and Put() with the named column constants below, and the monitored line through Mid() and
// At(), so that no caller counts from 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantro {

// A record of exactly W characters.  Text written past the last column is cut off; a fresh
// record is all blanks.
template <int W>
class FixedRecord {
 public:
  static constexpr int kWidth = W;

  FixedRecord() { chars_.fill(' '); }
  explicit FixedRecord(std::string_view text) { Assign(text); }

  // The whole record becomes `text`, blank-padded or cut to W characters.
  void Assign(std::string_view text);
  void Clear() { chars_.fill(' '); }

  std::string_view view() const { return {chars_.data(), chars_.size()}; }
  std::string str() const { return std::string(view()); }
  // The record without its trailing blanks.
  std::string_view Trimmed() const {
    size_t n = chars_.size();
    while (n > 0 && chars_[n - 1] == ' ') --n;
    return {chars_.data(), n};
  }
  // Character at 1-based column `col` (a blank outside the record).
  char at(int col) const { return col >= 1 && col <= W ? chars_[col - 1] : ' '; }
  char* data() { return chars_.data(); }

  bool operator==(const FixedRecord&) const = default;

 private:
  std::array<char, W> chars_;
};

constexpr int kPositWidth = 80;
constexpr int kLatestWidth = 120;

// Assign is compiled once per width in record.cpp.
extern template class FixedRecord<80>;
extern template class FixedRecord<120>;

using PositRecord = FixedRecord<kPositWidth>;    // PositsList, DigiList, TrackHistory
using LatestRecord = FixedRecord<kLatestWidth>;  // LatestList, BeaconLog

static_assert(sizeof(PositRecord) == kPositWidth);
static_assert(sizeof(LatestRecord) == kLatestWidth);

// Columns first..last (1-based, inclusive) of a record, clipped to the record.
template <int W>
std::string_view Field(const FixedRecord<W>& rec, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, W);
  if (last < first) return {};
  return rec.view().substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// Columns `first` to the end of the record.
template <int W>
std::string_view FieldFrom(const FixedRecord<W>& rec, int first) {
  return Field(rec, first, W);
}

// Writes `text` from column `first` on; what would pass the last column is cut off.
template <int W>
void Put(FixedRecord<W>& rec, int first, std::string_view text) {
  if (first < 1 || first > W) return;
  const size_t room = static_cast<size_t>(W - first + 1);
  std::copy_n(text.begin(), std::min(room, text.size()), rec.data() + (first - 1));
}

// Writes `text` into columns first..last, blank-padded or cut to fit exactly.
template <int W>
void PutField(FixedRecord<W>& rec, int first, int last, std::string_view text) {
  first = std::max(first, 1);
  last = std::min(last, W);
  if (last < first) return;
  const size_t width = static_cast<size_t>(last - first + 1);
  const size_t n = std::min(width, text.size());
  std::copy_n(text.begin(), n, rec.data() + (first - 1));
  std::fill_n(rec.data() + (first - 1) + n, width - n, ' ');
}

// Position record layout (PositsList, TrackHistory, the candidate record).
constexpr int kColCall = 1;  // 1-10 call or object name
constexpr int kColCallEnd = 10;
constexpr int kColTime = 11;  // 11-16 StationTime when received
constexpr int kColTimeEnd = 16;
constexpr int kColType = 18;         // record type: "@", "!", "/", "z", "*", "-", "+", "_", "["
constexpr int kColStationTime = 19;  // 19-24 DDHHMM as sent, "******" when none
constexpr int kColStationTimeEnd = 24;
constexpr int kColZone = 25;      // "z" or "/"
constexpr int kColLatitude = 26;  // 26-33 DDMM.mmN
constexpr int kColLatitudeEnd = 33;
// "/" primary, "\" alternate, or an overlay character "0"-"9" / "A"-"Z" standing for the
// alternate table with that overlay, as uncompressed reports send it; compressed and Mic-E
// reports are written the same way (a compressed overlay digit "a"-"j" becomes "0"-"9").
constexpr int kColSymbolTable = 34;
constexpr std::string_view kSymbolTableCharacters = "/\\0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kColLongitude = 35;  // 35-43 DDDMM.mmW
constexpr int kColLongitudeEnd = 43;
constexpr int kColSymbol = 44;
constexpr int kColComment = 45;  // 45-80; course "/" speed in 45-51 when carried
constexpr int kColCourseSpeedEnd = 51;

// Latest-beacon record layout (LatestList, BeaconLog).
constexpr int kColBeaconText = 18;  // 18-120 the beacon text

// The call field: `call` blank-padded or cut to 10 characters.
inline std::string CallField(std::string_view call) {
  std::string field(call.substr(0, std::min<size_t>(call.size(), 10)));
  field.resize(10, ' ');
  return field;
}

// 1-based positions in a text such as the monitored line.  Positions outside the text give
// nothing (At gives '\0'), as the classic MID$ does.
inline char At(std::string_view text, int pos) {
  return pos >= 1 && static_cast<size_t>(pos) <= text.size() ? text[static_cast<size_t>(pos - 1)]
                                                             : '\0';
}

// `count` characters from position `pos` (fewer at the end of the text).
inline std::string_view Mid(std::string_view text, int pos, int count) {
  if (pos < 1 || count <= 0 || static_cast<size_t>(pos) > text.size()) return {};
  return text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
}

// Everything from position `pos` on.
inline std::string_view MidFrom(std::string_view text, int pos) {
  if (pos < 1) pos = 1;
  if (static_cast<size_t>(pos) > text.size()) return {};
  return text.substr(static_cast<size_t>(pos - 1));
}

// The first `count` characters.
inline std::string_view Left(std::string_view text, int count) {
  return count <= 0 ? std::string_view() : text.substr(0, static_cast<size_t>(count));
}

// The last `count` characters (the whole text when it is shorter).
inline std::string_view Right(std::string_view text, int count) {
  if (count <= 0) return {};
  const size_t n = static_cast<size_t>(count);
  return n >= text.size() ? text : text.substr(text.size() - n);
}

// 1-based position of the first `what` at or after `start`, 0 when there is none.
inline int InStr(int start, std::string_view text, std::string_view what) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > text.size() + 1) return 0;
  size_t at = text.find(what, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

inline std::string_view RightTrimmed(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// A latitude in degrees (north positive) as the record's DDMM.mmN and a longitude (west
// positive) as DDDMM.mmW: the minutes rounded to hundredths, "S" and "E" for negative values.
std::string LatitudeField(double lat);
std::string LongitudeField(double lon);

// True when a latitude field "DDMM.mmN" and a longitude field "DDDMM.mmW" name a place on the
// earth: degrees in digits, minutes in digits or blanks hidden by the sender (read as 0), the
// minutes below 60, the latitude at most 90 degrees, the longitude at most 180, and hemisphere
// letters N/S and E/W (either case).  Anything else is a corrupt packet, not a place.
bool PlausibleCoordinates(std::string_view latitude, std::string_view longitude);

// A station's position from its record: DDMM.mm and hemisphere in columns 26-33, DDDMM.mm
// and hemisphere in columns 35-43; south and east (either case) are negative.
void RecordToLatLon(const PositRecord& record, float& lat, float& lon);

// What an own GPS fix writes first after its course and speed.
inline constexpr std::string_view kOwnFixSource = "/APRS";

// An own GPS fix's comment from column 52 (after its course and speed): the labels the
// program writes ("/APRS/GGA FIX/ALT=18.0"), the altitude in metres a GGA gave, and after them
// the operator's own comment, which every fix keeps.  A comment without the labels is all the
// operator's.
struct OwnFixComment {
  bool labelled = false;
  std::string altitude_m;
  std::string text;
};
OwnFixComment SplitOwnFixComment(std::string_view comment);
// Columns 45-51 hold the course and speed a fix is still waiting for ("GGA/NUL", "VTG/ERR").
bool IsCourseSpeedPlaceholder(std::string_view field);

// The number a text starts with, as the classic VAL reads it: leading blanks skipped, an
// optional sign, digits with one decimal point; 0 when no number begins the text.
float ValueOf(std::string_view text);

}  // namespace vantro
