// The list screens: the latest beacon of each station, the positions, the heard log, the raw
// headers with their digipeaters (or the DX mail), all beacons, one station's beacons, and the
// VIEW page of raw packets; with paging, the echo of changed records and the show-just label.
//
// Every list is drawn from scratch on the text page: a title bar on rows 1 and 2, column
// headings on rows 4 and 5, the table on rows 6 to 22 (one slot a row, up to 17 slots a page)
// and the status lines below.  Each leaves its name in DisplayPage: "LSL" latest, "POSITS"
// positions, "POSITS-J" positions filtered, "LSH" heard log, "LSD" digipeaters, "DXmsgs" DX
// mail, "ALL" all beacons, "VIEW" raw packets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

constexpr int kListFirstRow = 6;
constexpr int kListLastRow = 22;
constexpr int kPageStep = 16;

// The paging step of every list: a top slot outside 0..count becomes 0; PageLast is top + 16
// or the count; a list of more than 16 entries shows "Pg n of m" at row 5, column 71.
void PageRange(Program& p, int& top, int count);

// The next ShowMap redraws the map rather than showing the kept map page.
void MarkMapForRedraw(Program& p);

void ShowLatest(Program& p);
void ShowPosits(Program& p);
void ShowPositsJust(Program& p, std::string_view filter);
// The positions page with only the records `shown` picks, and `note` boxed on the row above
// the bottom.
void ShowPositsWhere(Program& p, const std::function<bool(const PositRecord&)>& shown,
                     std::string_view note);
void ShowHeardLog(Program& p);
void ShowDigis(Program& p);
void ShowAllBeacons(Program& p, bool redraw_header);
void ShowStationBeacons(Program& p);
// The VIEW page; with_buffer also lists the last 13 lines received.
void ShowView(Program& p, bool with_buffer);

// A changed record: its row refreshed when its list is on screen, otherwise an echo on the row
// above the bottom (on the VIEW page only a coloured mark).  tag is " Bcn" for a latest-list
// record, " Pos" for a position record; top is that list's top slot.
void RecordEcho(Program& p, std::string_view text, std::string_view tag, int top);

// The positions-list row of a slot: the call, the mark column (T tracked, A alarm, # marked),
// the rest of the record.  80 characters.
std::string PositsRowText(const Program& p, int slot);
// The row of a slot refreshed while its list is shown (what the station store asks for).
void RefreshPositsRow(Program& p, int slot);
void RedrawLatestRow(Program& p, int slot);
// The last slot shown on the latest page kept within LatestCount.
void ClampLatestPage(Program& p);

// The paging keys (the second character of an extended key, upper case): PgUp "I", PgDn "Q",
// Home "G", Ctrl-PgUp 132, Ctrl-PgDn "V".  On a list they move its top slot and set LastKey to
// the list; elsewhere they zoom the map.  Then RefreshList.  False for any other key.
bool PageKey(Program& p, char key);
// Redraws what LastKey names ("L", "P", "H", "D", "A"); anything else re-centres the map on
// the cursor and redraws it.
void RefreshList(Program& p);

// The show-just filter: a symbol code, or "DoM" mobiles, "DoW" weather ("DoL" is by age and
// matches no symbol).
bool ShowJustMatch(std::string_view filter, char symbol);
// The label on the map's top row while a show-just filter is active.
void ShowJustLabel(Program& p, std::string_view filter);

}  // namespace vantro
