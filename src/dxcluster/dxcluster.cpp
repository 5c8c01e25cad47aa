// DX-cluster spots, announcements, database lines, mail and the call-prefix table.
#include "dxcluster/dxcluster.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "maps/grid.h"
#include "maps/view.h"
#include "messaging/messages.h"
#include "morse/morse.h"
#include "platform/text.h"
#include "plot/cursor.h"
#include "screens/lists.h"
#include "stations/tables.h"

namespace vantro {

namespace {

// Sorts the text lines of a cluster node: spots become map objects, announcements become stored
// traffic, and a "User" line followed by a "Location" line gives that user a position.
// DecodeDxLine picks the path by fixed columns, counted from 1. A new spot that passes the filter
// is shown, placed, announced and logged by DecodeSpot. A returned record belongs to the slot that
// FindPosits or AddPosits left in PositsIndex, so the caller must store it before another search
// moves that index. Prefix positions are read from disk at the first lookup; mail lines wait in
// DigiList for SortDxMail.
constexpr int kSpotWidth = 75;
constexpr int kColFrequency = 17;  // 17-19 the frequency's leading digits (MHz)
constexpr int kColSpotCall = 27;   // 27-36 the spotted call
constexpr int kColSpotComment = 40;
// Columns 40 to 75 of a spot, the last one kSpotWidth keeps: 75 - 40 + 1 = 36.
constexpr int kSpotCommentWidth = 36;
constexpr int kSpotRow = 23;
constexpr int kSpotColour = 12;
constexpr char kBell = 7;
constexpr int kMailWidth = 80;

// Cuts as well as pads, so the result has exactly `width` characters and can be used in
// fixed-column records.
std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

// ---- The prefix table

void ReadPrefixes(Program& p) {
  DxClusterState& dx = p.dx;
  // Set before the file is opened, so a missing file is not tried again at the next lookup.
  dx.DxPrefixesRead = true;
  dx.DxPrefixTable.clear();
  const std::optional<std::string> text = ReadTextFile(p, kDxPrefixFile);
  if (!text) return;
  for (std::string_view line : TextLines(*text)) {
    // A line with fewer than two commas leaves c2 at npos and is skipped.
    const size_t c1 = line.find(','), c2 = c1 == line.npos ? c1 : line.find(',', c1 + 1);
    if (c2 == line.npos) continue;
    const std::string prefix = Upper(Trim(line.substr(0, c1)));
    if (prefix == "END") break;
    if (static_cast<int>(dx.DxPrefixTable.size()) >= kMaxDxPrefixes) break;
    DxPrefix e;
    // Three characters, blank-filled: LookupDxPrefix takes the length of the prefix from the first
    // blank.
    e.Prefix = Padded(prefix, 3);
    // The cast drops any fraction, so the table holds whole degrees.
    e.Lat = static_cast<int>(ValueOf(Trim(line.substr(c1 + 1, c2 - c1 - 1))));
    e.Lon = static_cast<int>(ValueOf(Trim(line.substr(c2 + 1))));
    dx.DxPrefixTable.push_back(e);
  }
  dx.DxPrefixCount = static_cast<int>(dx.DxPrefixTable.size());
}

// ---- Spots

// Columns 17 to 19 of a spot: the frequency in MHz, as the filter reads it.
bool PassesFilter(const Program& p, std::string_view spot) {
  const float mhz = ValueOf(Mid(spot, kColFrequency, 3));
  if (p.dx.DxFilter == kDxHf) return mhz < 30;
  // The two bands overlap: a spot at 28 MHz passes the HF filter (below 30) and the VHF filter
  // (above 26).
  if (p.dx.DxFilter == kDxVhf) return mhz > 26;
  return true;
}

// Compares the whole text, so the same call spotted with another frequency, comment or time counts
// as new. The caller must pass the text cut and right-trimmed as DecodeSpot logs it, or repeats
// would not match.
bool AlreadyLogged(const Program& p, std::string_view spot) {
  const StationTables& t = p.tables;
  for (int i = 1; i <= t.BeaconLogCount; ++i)
    if (t.BeaconLog[static_cast<size_t>(i)].Trimmed() == spot) return true;
  return false;
}

void ShowSpot(Program& p, std::string_view spot) {
  if (p.core.DisplayPage == "ALL") return;  // the list is refreshed with the spot in it
  if (p.tables.BeaconLogCount >= p.tables.Capacity) return;
  // Padding to 80 columns wipes what a longer spot left on the row.
  PrintText(p, kSpotRow, 1, Padded(spot, 80));
  FrameTextRows(p, kSpotRow, kSpotRow, kSpotColour);
}

}  // namespace

std::string DxSpotAnnouncement(const Program& p, std::string_view spot, std::string_view call) {
  std::string text = Padded(call, 6);
  if (IsOn(p.screens.CwDxFreqs)) {
    // The place of the decimal point tells how the frequency is written. With the point at column
    // 23, columns 17 to 22 are sent without it; with "144.200" from column 17 the point is at 20
    // and "144R200" is sent. Any other place leaves the call alone.
    const int dot = InStr(18, spot, ".");
    if (dot == 23) text += " AT" + std::string(Mid(spot, 17, 6));
    if (dot == 22) text += " AT" + std::string(Mid(spot, 17, 5));
    if (dot == 20)
      text += " AT" + std::string(Mid(spot, 17, 3)) + "R" + std::string(Mid(spot, 21, 3));
  }
  return text;
}

namespace {

// Where a spot is drawn: columns 18-25 of its record and the position text, empty when the
// spot has none.
struct SpotPlace {
  std::string kind;      // "*ByCall/" or "[grid] /"
  std::string position;  // "/DDMM.mmN/DDDMM.mmW"
  char symbol = 'c';
};

// A grid square in the comment goes before the call's prefix. The blank added to the spot lets a
// square at its very end match: "FN31" in columns 40 to 43 then has its blank at 44. Other
// four-letter words, "IOTA" among them, reach parseGdSq too and fall back to the prefix when it
// refuses them.
SpotPlace PlaceSpot(Program& p, std::string_view spot, std::string_view call) {
  SpotPlace place;
  const std::string_view comment = MidFrom(spot, kColSpotComment);
  place.symbol = comment.starts_with("IOTA") ? 'i' : 'c';
  // A four-character grid square standing alone at the start of the comment.
  if (InStr(kColSpotComment, std::string(spot) + " ", " ") == kColSpotComment + 4) {
    const std::string grid(Mid(spot, kColSpotComment, 4));
    std::string position, symbol_comment;
    int range = 0;
    if (parseGdSq(p, "[" + grid + "]", 0, call, position, range, symbol_comment)) {
      // Eight characters, like "*ByCall/", so that the position after it starts at column 26 of
      // the record.
      place.kind = "[" + grid + "] /";
      place.position = position;
      place.symbol = symbol_comment[0];
      return place;
    }
  }
  place.kind = "*ByCall/";
  place.position = LookupDxPrefix(p, DxPrefixKey(call));
  return place;
}

std::optional<PositRecord> DecodeSpot(Program& p, std::string_view spot) {
  StationTables& t = p.tables;
  // Comes before the logging: a spot filtered out here is not in the log and can still be taken
  // when it is heard again under another filter.
  if (!PassesFilter(p, spot)) return std::nullopt;
  ShowSpot(p, spot);
  // The blanks keep the call field filled when the spot was trimmed short.
  const std::string padded = std::string(spot) + std::string(9, ' ');
  const std::string call = CallField(Mid(padded, kColSpotCall, 10));
  FindPosits(p, call);
  if (t.PositsIndex == kNone) AddPosits(p, call);
  const SpotPlace place = PlaceSpot(p, spot, call);
  if (IsOn(p.core.CwEnabled)) SendMorse(p, DxSpotAnnouncement(p, spot, call));
  // Logged even when no position is found, and before ShowAllBeacons below, so that the list
  // includes this spot.
  AppendBeaconLog(p, spot);
  std::optional<PositRecord> record;
  // Without a position there is no record to store, though the call keeps its PositsList entry.
  // MidFrom drops the leading "/" of the position because `kind` already ends in one.
  if (!place.position.empty()) {
    const std::string comment = Padded(MidFrom(spot, kColSpotComment), kSpotCommentWidth);
    record = PositRecord(call + p.stamps.StationTime + " " + place.kind +
                         std::string(MidFrom(place.position, 2)) + std::string(1, place.symbol) +
                         comment);
  }
  if (p.core.DisplayPage == "ALL") ShowAllBeacons(p, false);
  return record;
}

// ---- Announcements and the node's database

void DecodeAnnouncement(Program& p, std::string_view info, int de) {
  const std::string addressee(Left(info, de - 1));
  const int text_at = InStr(de + 4, info, ": ");
  // In "To ALL de W1AW: hello" `de` is 7, the sender starts at column 11 and the colon is at 15. A
  // missing ": " gives 0 and is refused here, as is a sender of 12 characters or more.
  if (text_at <= 12 || text_at - (de + 4) >= 12) return;
  const std::string sender = CallField(Trim(Mid(info, de + 4, text_at - (de + 4))));
  std::string text(MidFrom(info, text_at));
  while (!text.empty() && text.back() == kBell) text.pop_back();
  // Kept as traffic between other stations: the text from the ":" on.
  StoreTraffic(p, text, sender, Trim(addressee));
}

// "Location" lines of the node's database give the last "User" a position.
std::optional<PositRecord> DecodeLocation(Program& p, std::string_view info) {
  DxClusterState& dx = p.dx;
  // "xxxx" means that no user is waiting for a position.
  if (dx.DxBaseCall == "xxxx") return std::nullopt;
  const int blank = InStr(19, info, " ");
  if (blank == 0) return std::nullopt;
  const int next = InStr(blank + 8, info, " ");
  // With "41 30 N 072 45 W" from column 16, `blank` is 21 and `next` is 30, which gives "4130.  N"
  // and "07245.  W". The two blanks stand in for the hundredths, so the text keeps the 18 columns
  // of a position.
  const std::string lat = std::string(Mid(info, 16, 2)) + std::string(Mid(info, 19, 2)) + ".  " +
                          std::string(1, At(info, blank + 1));
  const std::string lon = std::string(Mid(info, blank + 3, 3)) +
                          std::string(Mid(info, blank + 7, 2)) + ".  " +
                          std::string(1, next > 0 ? At(info, next + 1) : ' ');
  const std::string call = CallField(dx.DxBaseCall);
  FindPosits(p, call);
  if (p.tables.PositsIndex == kNone) AddPosits(p, call);
  // Uses up the pending user, so a further "Location" line does not move the same station.
  dx.DxBaseCall = "xxxx";
  return PositRecord(call + p.stamps.StationTime + " *DXbase/" + lat + "/" + lon +
                     "? From Cluster Database");
}

// The node's user: the packet's destination call, made a latest-list entry when new.
void NoteClusterUser(Program& p, std::string_view line) {
  StationTables& t = p.tables;
  const int gt = InStr(1, line, ">");
  if (gt == 0) return;
  std::string_view dest = MidFrom(line, gt + 1);
  // The destination ends at the first digipeater's comma or at the header's colon, whichever comes
  // first; std::min copes with a missing one because npos is the largest value.
  dest = dest.substr(0, std::min(dest.find(','), dest.find(':')));
  const int kept = t.LatestIndex;  // the sender's entry, which the beacon update uses next
  FindLatest(p, CallField(dest));
  if (t.LatestIndex == kNone) {
    p.decode.StatusCode = "DX";
    AddLatest(p, CallField(dest), LatestKind::DxClusterUser);
  }
  t.LatestIndex = kept;
}

}  // namespace

// "W1AW" and "KB1XYZ" both give "#1", "VE3ABC" gives "*3". The digit is the third character or,
// failing that, the second character is taken. The bounds of `between` are exclusive, so "KH6ABC"
// is looked up by the call itself.
std::string DxPrefixKey(std::string_view call) {
  const std::string c = Upper(call);
  const std::string t = c.substr(0, std::min<size_t>(2, c.size()));
  const char third = At(c, 3);
  const char w = std::isdigit(static_cast<unsigned char>(third)) ? third : At(c, 2);
  if (t == "VE" || t == "VA") return "*" + std::string(1, w);
  auto between = [&](std::string_view lo, std::string_view hi) { return t > lo && t < hi; };
  if (between("A9", "AH") || between("K/", "KH") || between("N/", "NH") || between("W/", "WH"))
    return "#" + std::string(1, w);
  return std::string(RightTrimmed(Left(c, 9)));
}

// Takes the last table entry that does not sort after the key, so the file must be in ascending
// order. With F, G and HA in the table, "G4ABC" passes F and G and stops at HA, since "HA" is
// above "G4", leaving the position of G. A key between two prefixes gets the lower one's position.
std::string LookupDxPrefix(Program& p, std::string_view key) {
  DxClusterState& dx = p.dx;
  if (!dx.DxPrefixesRead) ReadPrefixes(p);
  const std::string k = Upper(key);
  int lat = 0, lon = 0;
  for (const DxPrefix& e : dx.DxPrefixTable) {
    const size_t blank = e.Prefix.find(' ');
    const size_t length = blank == std::string::npos ? 3 : blank;
    if (e.Prefix.substr(0, length) > k.substr(0, std::min(length, k.size()))) break;
    lat = e.Lat;
    lon = e.Lon;
  }
  // A latitude or longitude of 0 counts as no position.
  if (lat == 0 || lon == 0) return {};
  // Spots of one country spread over a few degrees instead of piling on one point.
  const float spread_lat = static_cast<float>(std::floor(p.io.random.Next() * 5 - 2));
  // For random numbers from 0 to just below 1 this gives -3 to 3 degrees, and the latitude -2 to
  // 2.
  const float spread_lon = static_cast<float>(std::floor(p.io.random.Next() * 7 - 3));
  std::string text = "/" + LatitudeText(static_cast<float>(lat) + spread_lat) + "/" +
                     LongitudeText(static_cast<float>(lon) + spread_lon);
  // Replaces the point and hundredths by as many blanks, which keeps the columns after them in
  // place.
  text.replace(5, 3, "   ");  // whole degrees only: the hundredths mean nothing here
  text.replace(15, 3, "   ");
  return text;
}

std::optional<PositRecord> DecodeDxLine(Program& p, std::string_view line, int colon,
                                        std::string_view info, std::string_view) {
  // Such a line ends here whether or not StoreDxMail accepts it.
  if (Mid(info, 46, 2) == "Z ") {
    StoreDxMail(p, line, colon);
    return std::nullopt;
  }
  const int de = InStr(1, info, " de ");
  // "To ALL de " has its " de " at column 7. "DX de " and "WX de " have it at 3 and "WWV de" at 4,
  // so they are no announcements. The line goes on below, where its user is noted.
  if (de >= 5 && de <= 10) DecodeAnnouncement(p, info, de);

  const std::string_view kind = Left(info, 6);
  if (kind == "User  ") {
    const std::string_view rest = MidFrom(info, 16);
    p.dx.DxBaseCall = std::string(rest.substr(0, rest.find(' ')));
    return std::nullopt;
  }
  if (kind == "Locati") {
    return DecodeLocation(p, info);
  }
  const bool spot = kind == "DX de ";
  if (!(spot || kind == "To ALL" || kind == "To LOC" || kind == "WX de " || kind == "WWV de"))
    return std::nullopt;
  // Done before the repeat check, so a repeated spot still notes the user.
  NoteClusterUser(p, line);
  if (!spot) return std::nullopt;
  const std::string_view whole = RightTrimmed(info);
  const std::string_view text = RightTrimmed(Left(whole, kSpotWidth));
  if (AlreadyLogged(p, text)) return std::nullopt;
  return DecodeSpot(p, text);
}

bool StoreDxMail(Program& p, std::string_view line, int colon) {
  if (!IsOn(p.core.DxClusterMode)) return false;
  const std::string_view field = MidFrom(line, colon + 1);
  if (Mid(field, 23, 2) != "  " || At(field, 37) != '-') return false;
  StationTables& t = p.tables;
  int& count = p.screens.DxMailCount;
  const std::string mail = Padded(field, kMailWidth);
  // A repeated line counts as mail but leaves DxMailNew alone, so it causes no new sort.
  for (int i = 1; i <= count; ++i)
    if (t.DigiList[static_cast<size_t>(i)].view() == mail) return true;
  ++count;
  if (count > t.Capacity) {  // full: the oldest line goes
    count = t.Capacity;
    // Moves slots 2 and up down by one, which drops slot 1. After SortDxMail that slot holds the
    // lowest text.
    for (int i = 1; i < count; ++i)
      t.DigiList[static_cast<size_t>(i)] = t.DigiList[static_cast<size_t>(i + 1)];
  }
  t.DigiList[static_cast<size_t>(count)].Assign(mail);
  p.dx.DxMailNew = true;
  return true;
}

void SortDxMail(Program& p) {
  DxClusterState& dx = p.dx;
  if (!dx.DxMailNew) return;
  StationTables& t = p.tables;
  // Keeps the sorted range inside DigiList; slot 0 takes no part.
  const int count = std::clamp(p.screens.DxMailCount, 0, t.Slots() - 1);
  std::sort(t.DigiList.begin() + 1, t.DigiList.begin() + 1 + count,
            [](const PositRecord& a, const PositRecord& b) { return a.view() < b.view(); });
  dx.DxMailNew = false;
}

void SelectDxFilter(Program& p) {
  const std::string key = Menu(p, "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs");
  // Any answer but H or V, an empty one included, selects all spots.
  p.dx.DxFilter = key == "H" ? kDxHf : key == "V" ? kDxVhf : kDxAll;
}

void DXall(Program& p) {
  if (!IsOn(p.core.DxClusterMode)) {
    PromptNotice(p, "The DX prefix names are shown in DX-cluster mode (CONTROLS, DX).");
    return;
  }
  const std::optional<std::string> text = ReadTextFile(p, "DXcalls.dat");
  if (!text) return;
  const float ch = static_cast<float>(p.core.CharHeight);
  const float bottom = 349 * static_cast<float>(p.core.VertScale);
  // Works from the file's text because DxPrefixTable keeps three letters and whole degrees, while
  // the map shows full names at exact positions.
  for (std::string_view line : TextLines(*text)) {
    const size_t c1 = line.find(','), c2 = c1 == line.npos ? c1 : line.find(',', c1 + 1);
    if (c2 == line.npos) continue;
    const std::string_view name = RightTrimmed(Trim(line.substr(0, c1)));
    if (Upper(name) == "END") break;
    const float lat = ValueOf(Trim(line.substr(c1 + 1, c2 - c1 - 1)));
    const float lon = ValueOf(Trim(line.substr(c2 + 1)));
    const float x = LonToX(p, lon), y = LatToY(p, lat);
    if (!(ch < y && y < bottom && x > 8 && x < 616)) continue;
    // Characters of 8 pixels left before x = 616: at x = 600 two fit, so a longer name is cut.
    const size_t room = static_cast<size_t>((616 - x) / 8);
    const int row = static_cast<int>(std::lrint(y / ch));
    const int col = static_cast<int>(std::lrint(x / 8)) + 3;
    PrintText(p, row, col, name.substr(0, std::min(room, name.size())));
  }
}

}  // namespace vantro
