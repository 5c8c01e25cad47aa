// List maintenance: station and latest-list commands, ordering, the hourly heard column.
#include "app/maintenance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "messaging/objects.h"
#include "platform/keyboard.h"
#include "plot/cursor.h"
#include "screens/list_cursor.h"
#include "screens/lists.h"
#include "stations/tables.h"
#include "weather/alarms.h"

namespace vantro {

namespace {

constexpr int kPickColour = 14;
constexpr std::string_view kKillViceDelete =
    "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";
constexpr std::string_view kStationMenu =
    "CMDS: Alarm, Change, Delete, Kill, Move, QuitUP, Show, Track, UPlink, #Mark";
constexpr std::string_view kLatestMenu =
    "L-LIST HOOKED COMMANDS:   Show,  All beacons,  Create posit,  Delete";

// Marks use 0 for off and -1 for on; anything other than 0 is switched back to 0.
void Toggle(float& mark) {
  mark = mark != 0 ? 0 : -1;
}

// Frames the row under the cursor while its commands are offered, and takes the frame away.
void FramePickedRow(Program& p, int row, bool on) {
  if (row >= kListFirstRow && row <= kListLastRow)
    FrameTextRows(p, row, row, on ? kPickColour : p.core.BackColour);
}

// The map range suited to a station's symbol when it is shown: a DX spot the whole continent,
// an island spot or a large area somewhat less, a local station close in.
void LimitRangeForSymbol(Program& p, char symbol) {
  // Symbols not tested below keep 8 to 64, so a range of 2 becomes 8 and one of 100 becomes 64.
  // For 'c' both bounds are equal, which forces 1024 whatever the range was.
  float low = 8, high = 64;
  if (symbol == 'c') low = high = 1024;
  if (symbol == 'i') low = 512, high = 1024;
  if (symbol == 'q') low = 128, high = 512;
  p.view.ViewRange = std::clamp(p.view.ViewRange, low, high);
}

// Switches to the map with the station hooked, for the operator to place it with the cursor.
void HookOnMap(Program& p, int slot) {
  p.tables.HookedIndex = slot;
  SelectAndDrawMap(p);
  // Set again after the redraw, so that this slot is the hooked one whatever the drawing did with
  // the shared index.
  p.tables.HookedIndex = slot;
  ShowHooked(p, slot);
}

void CenterOn(Program& p, int slot) {
  p.tables.HookedIndex = slot;
  CenterOnHooked(p);
}

// Redraws the latest-type list that is on screen.
void RedrawShownLatestList(Program& p) {
  const std::string& page = p.core.DisplayPage;
  if (page == "LSH")
    ShowHeardLog(p);
  else if (page == "LSD")
    ShowDigis(p);
  else
    ShowLatest(p);
}

}  // namespace

// ---- Enter

void EnterOnScreen(Program& p) {
  const std::string& page = p.core.DisplayPage;
  if (page.starts_with("POSITS")) {
    StationCommands(p);
  } else if (page.starts_with("LS")) {
    LatestCommands(p);
  } else if (page == "MAP") {
    HookAtCursor(p);
  }
}

void StationCommands(Program& p) {
  StationTables& t = p.tables;
  const int slot = ListCursorSlot(p, p.screens.PositsTop);
  // Slot 0 is accepted here, though not by Delete below. A page name ending in "J" gets no station
  // commands.
  if (slot < 0 || slot > t.PositsCount || p.core.DisplayPage.ends_with("J")) return;
  t.PositsIndex = slot;
  const int picked_row = ListCursorRow(p);
  FramePickedRow(p, picked_row, true);
  ShowHooked(p, slot);
  const std::string key = Menu(p, kStationMenu);
  PositRecord& rec = t.PositsList[slot];
  const double now = Clock(p);
  bool deleted = false;

  if (key == "C" || key == "M") {
    HookOnMap(p, slot);
  } else if (key == "S") {
    LimitRangeForSymbol(p, rec.at(kColSymbol));
    CenterOn(p, slot);
  } else if (key == "Q") {
    // Only a '+' entry goes back to '*'; a station of another type keeps its type.
    if (rec.at(kColType) == '+') Put(rec, kColType, "*");
  } else if (key == "K") {
    KillObject(p, slot);
  } else if (key == "#") {
    Toggle(t.PositsMark[slot]);
  } else if (key == "U") {
    Put(rec, kColType, "+");
    // With uplinks off the entry is still marked '+', but its send timer is left as it was.
    if (IsOn(p.core.UplinksOn)) {
      t.PositsSendInterval[slot] = 8;
      t.PositsSendTime[slot] = static_cast<float>(now);
    }
  } else if (key == "T") {
    // Choosing the station already tracked switches tracking off; Alarm below works the same way
    // and also clears the alarm.
    t.TrackedIndex = slot == t.TrackedIndex ? kNone : slot;
  } else if (key == "A") {
    if (slot != t.AlarmIndex) {
      t.AlarmIndex = slot;
    } else {
      t.AlarmIndex = kNone;
      ClearAlarm(p);
    }
  } else if (key == "D" && slot > 0) {
    // DeleteStation returns nothing and may refuse, so a drop in the count is what tells that the
    // station went. After a deletion rec no longer stands for the picked station and must not be
    // used.
    const int before = t.PositsCount;
    DeleteStation(p, slot);
    deleted = t.PositsCount < before;
  }

  p.core.PendingInput.clear();
  BlankRow(p, p.core.ScreenRows);
  // A command that went to another page has replaced the list, and drawing list rows now would
  // spoil that page.
  if (!p.core.DisplayPage.starts_with("POSITS")) return;
  FramePickedRow(p, picked_row, false);
  if (deleted) {
    // The rows from the deleted one to the end of the page move up by one; the cursor stays on
    // its row, which now holds the next station.
    const int first_row = slot - p.screens.PositsTop + kListFirstRow;
    for (int row = first_row; row <= kListLastRow; ++row) {
      const int s = p.screens.PositsTop + row - kListFirstRow;
      // One slot past PageLast is still visited, and slots beyond the shortened list print as 80
      // spaces to wipe the old text. With slot 12 deleted, 19 stations left and PageLast at 20,
      // slots 12 to 19 are reprinted and 20 and 21 are blanked, as far as the page has rows.
      if (s > p.screens.PageLast + 1) break;
      PrintText(p, row, 1, s <= t.PositsCount ? PositsRowText(p, s) : std::string(80, ' '));
    }
    p.screens.ListCursorDrawn = false;
    MoveListCursorRows(p, 0);
    return;
  }
  // Without a deletion the station's own row is reprinted, since its type or mark may have
  // changed, and the cursor steps on to the next row.
  const int row = slot - p.screens.PositsTop + kListFirstRow;
  HideListCursor(p);
  if (row >= kListFirstRow && row <= kListLastRow) PrintText(p, row, 1, PositsRowText(p, slot));
  p.screens.ListCursorDrawn = false;
  MoveListCursorRows(p, 1);
}

void LatestCommands(Program& p) {
  StationTables& t = p.tables;
  const int slot = ListCursorSlot(p, p.screens.LatestTop);
  if (slot < 0 || slot > t.LatestCount) return;
  t.LatestIndex = slot;
  // Copied before the menu, because deleting the entry would leave another one in this slot while
  // the call is still needed below.
  const std::string call(Field(t.LatestList[slot], 1, 10));
  const int picked_row = ListCursorRow(p);
  FramePickedRow(p, picked_row, true);
  FindPosits(p, call);
  if (t.PositsIndex >= 0) ShowHooked(p, t.PositsIndex);
  const std::string key = Menu(p, kLatestMenu);

  if (key == "D" && slot > 0) {
    DeleteLatest(p, slot);
    ClampLatestPage(p);
    RedrawShownLatestList(p);
  }
  // PositsIndex is shared and other code ran since the first lookup, so the station is looked up
  // again.
  FindPosits(p, call);
  const int found = t.PositsIndex;
  // Create acts as Show when the call already has a position; only a call without one reaches the
  // second "C" branch.
  if ((key == "S" || key == "C") && found >= 0) {
    CenterOn(p, found);
  } else if (key == "A") {
    t.LatestIndex = slot;
    ShowStationBeacons(p);
  } else if (key == "C") {
    AddPosits(p, call);
    HookOnMap(p, t.PositsIndex);
  } else {
    // Delete ends here too, as does Show for a call with no position.
    p.core.PendingInput.clear();
    BlankRow(p, p.core.ScreenRows);
    FramePickedRow(p, picked_row, false);
  }
}

// ---- Ordering

void DeleteStation(Program& p, int slot) {
  if (DeletePosits(p, slot) != Deletion::UplinkedObject) return;
  platform::Surface& s = p.io.screen;
  const int row = p.core.ScreenRows;
  const int ch = p.core.CharHeight;
  s.PrintAt(row, 1, kKillViceDelete);
  s.Box(0, (row - 1) * ch, 639, row * ch - 1, 12, false);
  p.io.speaker.Beep();
  Wait(p, 3);  // time to read it
}

void OrderLists(Program& p) {
  StationTables& t = p.tables;
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
  s.Print("Ordering LATEST list with latest last.\n");
  const bool digis = !IsOn(p.core.DxClusterMode);
  for (int i = 1; i <= t.LatestCount; ++i) {
    for (int j = i + 1; j <= t.LatestCount; ++j) {
      // An exchange sort on the time field: slot i ends up with the earliest entry from i onward.
      // Times 3, 1, 2 become 1, 3, 2 after the first pass and 1, 2, 3 after the second.
      if (Field(t.LatestList[j], kColTime, kColTimeEnd) >=
          Field(t.LatestList[i], kColTime, kColTimeEnd))
        continue;
      std::swap(t.LatestList[i], t.LatestList[j]);
      if (digis) std::swap(t.DigiList[i], t.DigiList[j]);
      // The heard counts are stored by slot and must move with their entry. Slot 0 of each column
      // holds the hour and is never swapped.
      for (int col = 0; col <= std::min(t.HeardColumn, kHeardColumns - 1); ++col)
        std::swap(t.HeardCounts[col][i], t.HeardCounts[col][j]);
    }
  }

  s.Print("Now ordering POSITS list with latest last.\n");
  // The indexes that name a station follow it through each swap.
  auto follow = [](int& index, int i, int j) {
    // With slots 3 and 5 swapped, an index of 5 becomes 3 and one of 3 becomes 5; others, kNone
    // included, stay.
    if (index == i)
      index = j;
    else if (index == j)
      index = i;
  };
  for (int i = 1; i <= t.PositsCount; ++i) {
    for (int j = i + 1; j <= t.PositsCount; ++j) {
      if (Field(t.PositsList[j], kColTime, kColTimeEnd) >=
          Field(t.PositsList[i], kColTime, kColTimeEnd))
        continue;
      // Mark, send time and send interval are parallel arrays; a new per-station array needs its
      // swap here too.
      std::swap(t.PositsList[i], t.PositsList[j]);
      std::swap(t.PositsMark[i], t.PositsMark[j]);
      std::swap(t.PositsSendTime[i], t.PositsSendTime[j]);
      std::swap(t.PositsSendInterval[i], t.PositsSendInterval[j]);
      follow(t.TrackedIndex, i, j);
      follow(t.AlarmIndex, i, j);
      follow(t.OwnGpsIndex, i, j);
      follow(t.HookedIndex, i, j);
    }
  }
  // The swaps changed which slot a call is in, so the index is rebuilt once the order is final.
  RebuildCallIndex(t);
}

// ---- Hourly heard column

void HourlyHeardTick(Program& p) {
  StationTables& t = p.tables;
  // A column read back from a file could lie outside the grid.
  t.HeardColumn = std::clamp(t.HeardColumn, 0, 23) + 1;
  const int hour = static_cast<int>(ValueOf(Mid(p.stamps.StationTime, 3, 2)));
  // Housekeeping compares this stamp with the current hour; writing it keeps the tick from running
  // again on the next pass.
  t.HeardCounts[t.HeardColumn][0] = static_cast<int16_t>(hour);
  if (t.HeardColumn > 23) {
    // On reaching column 24 the grid shifts left by one: column 1 is dropped, the new hour lands
    // in 23 and the pointer follows it. Starting at slot 0 carries the hour stamps along with the
    // counts.
    for (int col = 1; col <= t.HeardColumn; ++col) {
      for (int slot = 0; slot <= t.LatestCount; ++slot)
        t.HeardCounts[col][slot] = t.HeardCounts[col + 1][slot];
    }
    t.HeardColumn -= 1;
  }
}

}  // namespace vantro
