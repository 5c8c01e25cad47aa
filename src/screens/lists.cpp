// The list screens.
#include "screens/lists.h"
#include "screens/list_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "maps/maplist.h"
#include "messaging/messages.h"
#include "plot/symbols.h"
#include "screens/status.h"

namespace vantro {

namespace {

// Draws list pages from the station tables and refreshes single rows of them in place. Drawing a
// paged list from scratch goes in order: the frame clears the page, PageRange corrects the top
// slot and sets PageLast, the rows up to PageLast are printed, and then the border goes on and the
// screen is presented. DisplayPage ties the rest together: PageKey reads it to choose the top slot
// to move and the LastKey to set, RefreshList redraws from LastKey, and the row refreshers print
// only while their own list is named there.
constexpr int kColumns = 80;
constexpr int kLatestColour = 2;
constexpr int kPositsFineColour = 1;  // the 30-foot position filter is on
constexpr int kPositsColour = 3;
constexpr int kHeardColour = 4;
constexpr int kDigisColour = 6;
constexpr int kAllColour = 12;
constexpr int kGridColour = 12;
constexpr int kTrackMemoryColour = 4;
constexpr int kLegendColour = 11;
constexpr int kJustColour = 14;
constexpr int kStationBarColour = 10;
constexpr int kViewColour = 12;
// 23 columns of three characters after the 10-character call field make 79, which still fits the
// 80-column row.
constexpr int kHeardColumnsShown = 23;

constexpr std::string_view kHookHint = " Hook with cursr & Enter ";
const std::string kBlankRow(kColumns, ' ');
const std::string kDashes(kColumns, '-');

std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

int Rows(const Program& p) {
  return p.core.ScreenRows;
}
// The last row a list may print on: the status lines follow.
int LastPrintRow(const Program& p) {
  // 25 rows give 22, the same as kListLastRow; 43 rows give 40.
  return Rows(p) - 3;
}

// Clears the text page and draws the title bar in the list's colour.
void ListFrame(Program& p, int colour) {
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
  MessageAreaOff(p);
  // The clear has wiped the ring too. With the flag left on, the next HideListCursor would draw a
  // ring on the new page instead of removing one.
  p.screens.ListCursorDrawn = false;
  s.Box(0, 0, 639, static_cast<int>(std::lround(2.3 * p.core.CharHeight)), colour, true);
}

// On a 43-row display the list is boxed down to the middle of row 23.  Drawn after the rows,
// which would otherwise print over its sides.
void FinishFrame(Program& p, int colour) {
  if (Rows(p) == 43)
    p.io.screen.Box(0, 0, 639, static_cast<int>(std::lround(22.5 * p.core.CharHeight)), colour,
                    false);
  p.io.host.Present();
}

// Prints one table row (up to 80 characters) at `row`, when the row is still above the status
// lines.
void PrintRow(Program& p, int row, std::string_view text) {
  // Rows outside the range are dropped without a word, so callers that print an unknown number of
  // lines can go on counting rows without a check of their own.
  if (row < 1 || row > LastPrintRow(p)) return;
  PrintText(p, row, 1, text.substr(0, std::min<size_t>(text.size(), kColumns)));
}

// Prints a text that may run past column 80 onto the following rows; returns the next free row.
int PrintWrapped(Program& p, int row, std::string_view text) {
  // The test comes last so that an empty text still takes one row. 170 characters take three rows
  // (80, 80 and 10), and exactly 80 take one.
  do {
    PrintRow(p, row, text.substr(0, std::min<size_t>(text.size(), kColumns)));
    text.remove_prefix(std::min<size_t>(text.size(), kColumns));
    ++row;
  } while (!text.empty());
  return row;
}

std::string TwoDigits(int v) {
  char buf[8];
  // Pads to two characters to keep the heard log's columns in line: 7 becomes a blank and 7. A
  // value of 100 or more comes out wider.
  std::snprintf(buf, sizeof buf, "%2d", v);
  return buf;
}

char MarkOf(const Program& p, int slot) {
  const StationTables& t = p.tables;
  // The first match wins, so a tracked station that is also marked shows only T. A negative
  // TrackedIndex means that no station is tracked and matches no slot.
  if (slot == t.TrackedIndex) return 'T';
  if (slot == t.AlarmIndex) return 'A';
  if (t.PositsMark[slot] != 0) return '#';
  if (p.igate.HeardOnlyOnInternet(RightTrimmed(Field(t.PositsList[slot], 1, 9))))
    return kInternetMark;
  return ' ';
}

// A latest-list row, with the internet mark after the call of a station the radio has not
// heard.
std::string LatestRowText(const Program& p, int slot) {
  const LatestRecord& rec = p.tables.LatestList[slot];
  std::string row(Field(rec, 1, kColumns));
  // Index 9 is column 10, between the call and the time. The mark replaces only a blank there, and
  // the size test comes first so that a short row is not indexed past its end.
  if (row.size() > 9 && row[9] == ' ' &&
      p.igate.HeardOnlyOnInternet(RightTrimmed(Field(rec, 1, 9))))
    row[9] = kInternetMark;
  return row;
}

// The positions screen's title, headings and the grid-square bars.
void PositsHeader(Program& p) {
  const CoreState& c = p.core;
  ListFrame(p, IsOn(c.PosFilter) ? kPositsFineColour : kPositsColour);
  PrintText(p, 2, 3,
            IsOn(c.PosFilter) ? " P-Filter=30 ft and all WX/DF data will be saved "
                              : " POSITIONS  (80 yard Pos filter is on)  ");
  // The grid-square bars are filled, so the hint and the headings are printed after them; in the
  // other order a bar would cover text that shares its lines.
  if (IsOn(c.GridMode)) {
    const double vs = c.VertScale;
    p.io.screen.Box(1, static_cast<int>(std::lround(8 * vs)), 190,
                    static_cast<int>(std::lround(32 * vs)), kGridColour, true);
    PrintText(p, 2, 2, "  POSIT VIA GRIDSQUARE  (");
    p.io.screen.Box(0, static_cast<int>(std::lround(32 * vs)), 639,
                    static_cast<int>(std::lround(38 * vs)), kGridColour, true);
  }
  PrintText(p, 2, 54, kHookHint);
  PrintText(p, 4, 1, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
  PrintText(p, 5, 1,
            "--------- ------ ------- ------------------$--- --- ----------------------------");
}

// The legend of the mark and type characters, and how full the track memory is.
void PositsFooter(Program& p, int free_row) {
  const int r = Rows(p);
  PrintText(p, r, 54, "Track Memory is" + NumText(p.tables.TrackMemoryPercent()) + "% full.");
  // At 8 pixels a column the note in column 54 starts at pixel 424, so a frame from 416 leaves one
  // blank column before it.
  FrameTextRows(p, r, r, kTrackMemoryColour, 416, 639);
  // The legend goes on two rows above the status lines, and only when the table left them
  // free: the status lines, the hooked station's row above them (R - 3) and the track memory
  // note keep their rows, and on a full page of a 25-row screen the rows belong to stations,
  // which matter more than the legend (on 43 rows there is always room).
  const int first = r - 5;
  // On 25 rows the legend wants rows 20 and 21. Thirteen slots fill rows 6 to 18 and the blank row
  // takes 19, so free_row is 20 and the legend is printed; one more slot leaves it out.
  if (free_row > first) return;
  PrintText(p, first, 1,
            " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ");
  PrintText(p, first + 1, 1,
            " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");
  FrameTextRows(p, first, first + 1, kLegendColour);
}

// The all-beacons screen's title and headings.
void AllBeaconsHeader(Program& p) {
  const CoreState& c = p.core;
  // Set here for both callers, so the one-station page is also called ALL. A paging key pressed
  // there moves AllTop and brings up the full beacon list.
  p.core.DisplayPage = "ALL";
  ListFrame(p, kAllColour);
  if (IsOn(c.DxClusterMode)) {
    PrintText(p, 2, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ");
    PrintText(p, 4, 1,
              "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME       ");
    PrintText(p, 5, 1,
              "---------------  -------  ------------ ------------------------------ -----      ");
    const int filter = p.dx.DxFilter;
    if (filter == 1) PrintText(p, 2, 60, std::string(" HF ") + " spots only! ");
    if (filter == 2) PrintText(p, 2, 60, std::string(" VHF") + " spots only! ");
  } else {
    PrintText(p, 2, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
    PrintText(p, 4, 1, "STATION   RECVED BEACON TEXT                      ");
    PrintText(p, 5, 1,
              "--------  ------ ---------------------------------------------------------------");
    if (IsOn(c.OtherPkts))
      PrintText(p, 3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]");
  }
}

// The digipeater-list row of a slot: who sent it (with the heard-direct mark), then the
// header from its ">" on.
std::string DigiRowText(const PositRecord& rec) {
  const std::string_view text = rec.view();
  const size_t gt = text.find('>');
  // A record without a header gives an empty text, which ShowDigis pads to a blank row, so the
  // slots below it keep their places.
  if (gt == std::string_view::npos) return {};
  // The sender is padded to 10 so that the ">" falls in column 11, under the heading's own; 10
  // plus at most 70 characters of header fill the 80 columns.
  std::string row = Fit(text.substr(0, gt), 10);
  std::string_view rest = text.substr(gt, std::min<size_t>(text.size() - gt, 70));
  row += RightTrimmed(rest);
  return row;
}

void ZoomFactorFor(Program& p, char key) {
  float factor = 1;
  switch (key) {
    case 'I':
      factor = 2;
      break;
    case 'Q':
      factor = 0.5f;
      break;
    // The cast makes this match where char is signed and the key is held as a negative number; a
    // plain 0x84 would not.
    case static_cast<char>(0x84):  // Ctrl-PgUp
      factor = 8;
      break;
    case 'V':
      factor = 0.125f;
      break;
    default:
      break;
  }
  // The factors are powers of two in opposite pairs, so PgUp and then PgDn gives the old range
  // back. Home has no case and multiplies by 1.
  p.view.ViewRange *= factor;
}

}  // namespace

void PageRange(Program& p, int& top, int count) {
  // The top is the caller's stored value, corrected in place. Paging past either end therefore
  // lands on the first page, while a top equal to the count stays and shows just the last slot.
  if (top > count || top < 0) top = 0;
  // PageLast is inclusive, so a full page has 17 slots and its last one opens the next page. With
  // a count of 40 the pages run 0 to 16, 16 to 32 and 32 to 40; the next step gives 48, which
  // becomes 0.
  p.screens.PageLast = std::min(top + kPageStep, count);
  if (count > kPageStep) {
    // A long list's page numbers need more room than the row has from column 71: the
    // indicator then moves left so that it ends at the last column.
    const std::string indicator =
        "Pg" + NumText((top + 14) / kPageStep + 1) + "of" + NumText(count / kPageStep + 1);
    // An indicator of 12 characters starts at column 81 - 12 = 69 and ends at 80; up to 10
    // characters it stays at 71.
    PrintText(p, 5, std::min(71, kColumns + 1 - static_cast<int>(indicator.size())), indicator);
  }
  p.io.screen.Locate(kListFirstRow, 1);
}

void ShowLatest(Program& p) {
  StationTables& t = p.tables;
  p.core.DisplayPage = "LSL";
  ListFrame(p, kLatestColour);
  PrintText(p, 2, 5,
            IsOn(p.core.DxClusterMode) ? " LATEST  packet  from  each  station  "
                                       : " LATEST BCNS time of latest receipt ");
  PrintText(p, 2, 54, kHookHint);
  PrintText(p, 4, 1,
            "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  PrintText(p, 5, 1,
            "--------  ------ ---------------------------------------------------------------");
  PageRange(p, p.screens.LatestTop, t.LatestCount);
  // Whole lines last only while LastKey is ">". PageKey replaces it with L, so the next page shows
  // cut rows again.
  const bool whole = p.core.LastKey == ">";
  int row = kListFirstRow;
  // The count is the highest slot in use and slot 0 holds a record too, so a count of 5 prints six
  // rows.
  for (int slot = p.screens.LatestTop; slot <= p.screens.PageLast; ++slot) {
    if (whole) {
      row = PrintWrapped(p, row, t.LatestList[slot].Trimmed());
    } else {
      PrintRow(p, row++, LatestRowText(p, slot));
    }
  }
  if (p.screens.PageLast == t.LatestCount) PrintRow(p, row, kBlankRow);
  FinishFrame(p, kLatestColour);
  // The ring is combined with what is already on the page, so it goes on after the rows and the
  // border.
  PlaceListCursor(p);
}

void ShowPosits(Program& p) {
  StationTables& t = p.tables;
  p.core.DisplayPage = "POSITS";
  PositsHeader(p);
  PageRange(p, p.screens.PositsTop, t.PositsCount);
  int row = kListFirstRow;
  for (int slot = p.screens.PositsTop; slot <= p.screens.PageLast; ++slot)
    PrintRow(p, row++, PositsRowText(p, slot));
  // The blank row is counted as used, because PositsFooter decides from this row whether the
  // legend still fits.
  if (p.screens.PageLast == t.PositsCount) PrintRow(p, row++, kBlankRow);
  PositsFooter(p, row);
  FinishFrame(p, IsOn(p.core.PosFilter) ? kPositsFineColour : kPositsColour);
  PlaceListCursor(p);
}

void ShowPositsJust(Program& p, std::string_view filter) {
  if (filter == "DoL") {
    PrintText(p, p.io.screen.cursor_row(), p.io.screen.cursor_col(), "Feature not yet implemented");
    return;
  }
  // The lambda holds only a view of the filter text, which is enough because ShowPositsWhere uses
  // it before returning and does not keep it.
  ShowPositsWhere(
      p, [filter](const PositRecord& r) { return ShowJustMatch(filter, r.at(kColSymbol)); },
      "Just the selected station or object types are shown...");
}

void ShowPositsWhere(Program& p, const std::function<bool(const PositRecord&)>& shown,
                     std::string_view note) {
  StationTables& t = p.tables;
  PositsHeader(p);
  // RefreshPositsRow and RecordEcho compare with exactly POSITS, so they leave this page alone;
  // its rows are packed and no longer follow from the slot number. PageKey goes by the prefix and
  // returns to the full list.
  p.core.DisplayPage = "POSITS-J";
  int row = kListFirstRow;
  // All slots are tried without paging; matches beyond the last printable row are dropped by
  // PrintRow.
  for (int slot = 0; slot <= t.PositsCount; ++slot) {
    if (!shown(t.PositsList[slot])) continue;
    PrintRow(p, row++, PositsRowText(p, slot));
  }
  const int r = Rows(p);
  std::string line(note);
  // Padding makes the note overwrite the whole row, and a longer note is cut at column 80.
  line.resize(kColumns, ' ');
  PrintText(p, r - 1, 1, line);
  FrameTextRows(p, r - 1, r - 1, kJustColour);
  FinishFrame(p, IsOn(p.core.PosFilter) ? kPositsFineColour : kPositsColour);
}

void ShowHeardLog(Program& p) {
  StationTables& t = p.tables;
  ScreensState& s = p.screens;
  p.core.DisplayPage = "LSH";
  ListFrame(p, kHeardColour);
  PrintText(p, 2, 5, " HEARD LOG (per hour for last 24 hrs) ");
  PrintText(p, 2, 60, " Use F1 for HELP ");
  PrintText(p, 5, 1,
            "--------- ----------------------------------------------------------------------");
  PageRange(p, s.LatestTop, t.LatestCount);

  // Newest hour on the left, at most 23 columns, never column 0.
  const int newest = std::min(t.HeardColumn, kHeardColumns - 1);
  // A newest column of 10 gives max(-12, 1) = 1, so ten hours are shown. At 0 the loops below do
  // not run and only the calls appear.
  const int oldest = std::max(newest - (kHeardColumnsShown - 1), 1);
  std::string heading = "Time(Hrs) ";
  // Slot 0 of each column holds the hour itself, not a count, which is why the own station has
  // nothing to show.
  for (int col = newest; col >= oldest; --col) heading += TwoDigits(t.HeardCounts[col][0]) + " ";
  PrintRow(p, 4, heading);

  // The own station has no heard row: on the first page its row stays empty.
  int row = kListFirstRow;
  int slot = s.LatestTop;
  if (slot == 0) {
    ++row;
    slot = 1;
  }
  for (; slot <= s.PageLast; ++slot) {
    std::string line(Field(t.LatestList[slot], 1, 10));
    for (int col = newest; col >= oldest; --col) {
      const int count = t.HeardCounts[col][slot];
      // Zero is drawn as a dot in the same three characters as a count, so the hours stay under
      // their headings.
      line += count == 0 ? " . " : TwoDigits(count) + " ";
    }
    PrintRow(p, row++, line);
  }
  PrintRow(p, row, kBlankRow);
  FinishFrame(p, kHeardColour);
  PlaceListCursor(p);
}

void ShowDigis(Program& p) {
  StationTables& t = p.tables;
  ScreensState& s = p.screens;
  ListFrame(p, kDigisColour);
  int row = kListFirstRow;
  if (!IsOn(p.core.DxClusterMode)) {
    p.core.DisplayPage = "LSD";
    PrintText(p, 2, 5, " DIGIPEATERS USED (raw packet headers) ");
    PrintText(p, 4, 1,
              "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)");
    PrintText(p, 5, 1, kDashes);
    PageRange(p, s.LatestTop, t.LatestCount);
    // The DX mail page reads the same DigiList, so its top and count are kept in step with this
    // list.
    s.DxMailTop = s.LatestTop;
    s.DxMailCount = t.LatestCount;
    for (int slot = s.LatestTop; slot <= s.PageLast; ++slot)
      PrintRow(p, row++, Fit(DigiRowText(t.DigiList[slot]), kColumns));
    DrawStatusLine2(p);
    FinishFrame(p, kDigisColour);
    PlaceListCursor(p);
    return;
  }
  p.core.DisplayPage = "DXmsgs";
  PrintText(p, 2, 5, " DX Active MAIL MESSAGES accumulated  ");
  PrintText(p, 4, 1, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ");
  PrintText(p, 5, 1, kDashes);
  PageRange(p, s.DxMailTop, s.DxMailCount);
  for (int slot = s.DxMailTop; slot <= s.PageLast; ++slot)
    PrintRow(p, row++, t.DigiList[slot].Trimmed());
  // No ring is placed here: ListCursorPage does not accept DXmsgs, so the arrow keys would not
  // move it.
  FinishFrame(p, kDigisColour);
}

void ShowAllBeacons(Program& p, bool redraw_header) {
  StationTables& t = p.tables;
  ScreensState& s = p.screens;
  if (redraw_header) AllBeaconsHeader(p);
  PageRange(p, s.AllTop, t.BeaconLogCount);
  int row = kListFirstRow;
  // With a station hooked, the whole log is searched for its call and the page range is not used.
  // Both calls are nine-column fields, so the comparison covers the full width.
  if (t.HookedIndex != kNone) {
    const std::string_view call = Field(t.PositsList[t.HookedIndex], 1, 9);
    for (int line = 1; line <= t.BeaconLogCount; ++line) {
      if (Field(t.BeaconLog[line], 1, 9) == call)
        PrintRow(p, row++, Field(t.BeaconLog[line], 1, kColumns));
    }
  } else {
    for (int line = s.AllTop; line <= s.PageLast; ++line)
      PrintRow(p, row++, Field(t.BeaconLog[line], 1, kColumns));
    PrintRow(p, row, kBlankRow);
  }
  FinishFrame(p, kAllColour);
}

void ShowStationBeacons(Program& p) {
  StationTables& t = p.tables;
  AllBeaconsHeader(p);
  const double vs = p.core.VertScale;
  const int bar = static_cast<int>(std::lround(28 * vs));
  // The bar lies under the label: column 18 starts at pixel 136, and 22 characters plus a
  // nine-character call end at 384.
  p.io.screen.Box(136, bar, 384, bar + 4, kStationBarColour, true);
  // LatestIndex may name no slot at all, so it is brought into the table before it is used as an
  // index.
  const int slot = std::clamp(t.LatestIndex, 0, t.Slots() - 1);
  const std::string call(Field(t.LatestList[slot], 1, 9));
  PrintText(p, 2, 18, "ONLY FROM THE STATION " + call);
  int row = kListFirstRow;
  for (int line = 1; line <= t.BeaconLogCount; ++line) {
    if (Field(t.BeaconLog[line], 1, 9) == call)
      row = PrintWrapped(p, row, t.BeaconLog[line].Trimmed());
  }
  PrintRow(p, row, kBlankRow);
  FinishFrame(p, kAllColour);
}

void ShowView(Program& p, bool with_buffer) {
  platform::Surface& screen = p.io.screen;
  const int r = Rows(p);
  // When the page is already up it is not cleared, so packets echoed earlier stay on it.
  if (p.core.DisplayPage != "VIEW") {
    p.core.DisplayPage = "VIEW";
    MessageAreaOff(p);
    if (screen.page_count() > 1) screen.SetPages(0, 0);
    screen.Colour(p.core.TextColour, p.core.BackColour);
    screen.Cls(p.core.BackColour);
  }
  PrintText(p, r, 1,
            " VIEW MODE!  Colors show results of APRS parsing.  CANCEL WITH ANY OTHER SCREEN.");
  FrameTextRows(p, r, r, kViewColour);
  screen.Locate(r - 1, 1);
  if (!with_buffer) return;

  // The heading and the 13 lines end on the row above the live echo, as if they had scrolled
  // up from it: the heading on row R - 15, the lines on rows R - 14 to R - 2, oldest first.
  const int heading_row = r - 2 - kRecentLines;
  if (heading_row >= 1) {
    PrintText(p, heading_row, 1, Fit(" *** LAST 12 packets in VIEW BUFFER:", kColumns));
    p.io.screen.Box(0, RowTop(p, heading_row), 296, RowBottom(p, heading_row), kViewColour, false);
  }
  // Reading starts at the oldest line and wraps at the end of the ring, so each entry is printed
  // once. On 25 rows the heading is on row 10 and the lines on 11 to 23.
  int slot = p.rx.RecentLineIndex;
  for (int i = 0; i < kRecentLines; ++i) {
    const int row = heading_row + 1 + i;
    const std::string& line = p.rx.RecentLines[static_cast<size_t>(slot)];
    // The leading blank takes one column, so the packet is cut at 79; the padding wipes whatever
    // the row held before.
    if (row >= 1) PrintText(p, row, 1, Fit(" " + std::string(Left(line, kColumns - 1)), kColumns));
    slot = (slot + 1) % kRecentLines;
  }
  // Set again after printing the buffer, so that both ways out leave the text position on the row
  // above the bottom.
  screen.Locate(r - 1, 1);
  p.io.host.Present();
}

void RecordEcho(Program& p, std::string_view text, std::string_view tag, int top) {
  const CoreState& c = p.core;
  const int colour = tag == " Bcn" ? 10 : tag == " Pos" ? 11 : 0;
  // Stays -1 unless the tag belongs to the list on screen, and then the record goes to the echo at
  // the bottom instead.
  int slot = -1;
  if (tag == " Bcn" && c.DisplayPage == "LSL") slot = p.tables.LatestIndex;
  if (tag == " Pos" && c.DisplayPage == "POSITS") slot = p.tables.PositsIndex;
  if (slot >= 0) {
    const int row = slot - top + kListFirstRow;
    const int message_rows = MessageRowsShown(p);
    // Three message rows cover rows 21 and down, so a record that falls there is not printed over
    // them.
    const bool under_messages = message_rows > 0 && row >= 24 - message_rows;
    if (row >= 1 && row <= kListLastRow && !under_messages)
      PrintText(p, row, 1, Left(text, kColumns));
    // Returns even when nothing was printed: a record of the shown list that lies on another page
    // gets no echo.
    return;
  }
  const int r = Rows(p);
  if (c.DisplayPage != "VIEW") {
    // The four-character tag, the colon and 74 characters make 79, one short of the full row.
    PrintText(p, r - 1, 1, std::string(tag) + ":" + std::string(Left(text, 74)));
    FrameTextRows(p, r - 1, r - 1, colour);
    return;
  }
  // On VIEW the record is only boxed, on row R - 2. The position box is larger than the beacon
  // box, and any other tag draws none.
  if (colour == 11) {
    p.io.screen.Box(0, RowTop(p, r - 2) - 2, 639, RowBottom(p, r - 2) + 1, 11, false);
  } else if (colour == 10) {
    p.io.screen.Box(4, RowTop(p, r - 2), 635, RowBottom(p, r - 2), 10, false);
  }
}

std::string PositsRowText(const Program& p, int slot) {
  const PositRecord& rec = p.tables.PositsList[slot];
  std::string row(Field(rec, 1, 9));
  // The mark takes the place of the record's own column 10, so the fields after it keep their
  // columns.
  row += MarkOf(p, slot);
  row += FieldFrom(rec, 11);
  return row;
}

void RefreshPositsRow(Program& p, int slot) {
  if (p.core.DisplayPage != "POSITS") return;
  const int row = slot - p.screens.PositsTop + kListFirstRow;
  // With a top of 16, slot 32 lands on row 22 and is printed; slots 15 and 33 give rows 5 and 23
  // and are skipped, which protects the headings and the status lines.
  if (row >= kListFirstRow && row <= kListLastRow) PrintRow(p, row, PositsRowText(p, slot));
}

void RedrawLatestRow(Program& p, int slot) {
  if (p.core.DisplayPage != "LSL") return;
  const int row = slot - p.screens.LatestTop + kListFirstRow;
  if (row >= kListFirstRow && row <= kListLastRow) PrintRow(p, row, LatestRowText(p, slot));
}

void ClampLatestPage(Program& p) {
  // This only lowers PageLast; LatestTop is left for PageRange to correct at the next drawing.
  p.screens.PageLast = std::min(p.screens.PageLast, p.tables.LatestCount);
}

bool PageKey(Program& p, char key) {
  const bool paging =
      key == 'I' || key == 'Q' || key == 'G' || key == 'V' || key == static_cast<char>(0x84);
  if (!paging) return false;
  // Only PgUp and PgDn have a step; on a list the other paging keys just redraw. The top may leave
  // its range here, since the drawing that follows runs PageRange.
  const int step = key == 'I' ? -kPageStep : key == 'Q' ? kPageStep : 0;
  const std::string& page = p.core.DisplayPage;
  ScreensState& s = p.screens;
  if (page.starts_with("LS")) {
    s.LatestTop += step;
    // The last letter of LSL, LSH or LSD is the very key RefreshList expects. The three share
    // LatestTop, so a change between them keeps the page.
    p.core.LastKey = page.substr(page.size() - 1);
  } else if (page == "DXmsgs") {
    s.DxMailTop += step;
    p.core.LastKey = "D";
  } else if (page.starts_with("POSITS")) {
    s.PositsTop += step;
    p.core.LastKey = "P";
  } else if (page == "ALL") {
    s.AllTop += step;
    p.core.LastKey = "A";
  } else {
    ZoomFactorFor(p, key);
  }
  RefreshList(p);
  return true;
}

void RefreshList(Program& p) {
  const std::string& key = p.core.LastKey;
  if (key == "L") {
    ShowLatest(p);
  } else if (key == "P") {
    ShowPosits(p);
  } else if (key == "H") {
    ShowHeardLog(p);
  } else if (key == "D") {
    ShowDigis(p);
  } else if (key == "A") {
    ShowAllBeacons(p, true);
  } else {
    // PageKey also arrives here after a zoom, so zooming centres the map on the cursor as well.
    p.view.MapCenterLat = p.view.CursorLat;
    p.view.MapCenterLon = p.view.CursorLon;
    SelectAndDrawMap(p);
  }
}

bool ShowJustMatch(std::string_view filter, char symbol) {
  static constexpr std::string_view kMobiles = "'=>abvfjksABCDEFGHIJOPSUXY^";
  static constexpr std::string_view kWeather = "\"$(*:<@QT_egptw{";
  // A one-character filter is always a symbol code; the named filters have three letters. An empty
  // or unknown filter falls through and matches nothing.
  if (filter.size() == 1) return filter[0] == symbol;
  // No symbol stands in both strings, so a station passes at most one of the two group filters.
  if (filter == "DoM") return kMobiles.find(symbol) != std::string_view::npos;
  if (filter == "DoW") return kWeather.find(symbol) != std::string_view::npos;
  return false;
}

void ShowJustLabel(Program& p, std::string_view filter) {
  if (filter == "DoL") {
    PrintText(p, 1, 18, "ONLY LATEST  (within 2 hrs)");
  } else if (filter == "DoM") {
    PrintText(p, 1, 18, "    ONLY Mobile Symbols    ");
  } else if (filter == "DoW") {
    PrintText(p, 1, 18, "    ONLY WEATHER Symbols   ");
  } else if (filter.size() == 1) {
    // Each label is 27 characters, so a new one covers the old one fully. The five blanks here
    // span pixels 256 to 296, and the symbol is placed at their middle, 276.
    PrintText(p, 1, 18, "Displaying Just     Symbols");
    DrawSymbol(p, filter[0], 0, 0, 276, 8, 15);
  }
  p.io.screen.Box(132, 0, 356, p.core.CharHeight, kJustColour, false);
}

void MarkMapForRedraw(Program& p) {
  p.screens.MapRedrawDue = true;
}

}  // namespace vantro
