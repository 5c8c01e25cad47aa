// Track replay and AUTOTRACK.
#include "app/replay.h"

#include <vector>

#include "app/mainloop.h"
#include "core/display.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/screen_text.h"
#include "core/waits.h"
#include "maps/grid.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "persistence/logs.h"
#include "platform/text.h"
#include "plot/plot.h"

namespace vantro {

namespace {

// Stored position records are played back on the map at a chosen pace. The records are gathered
// into one list first, then a loop takes them in order, drops those that do not start with the
// filter, plots the rest and reads one key after each pass that was not dropped. Pace and pause
// live in the shared navigation state, so a key changes them for the loop's next wait or pass. The
// dead reckoning setting is switched off for the replay and put back when the loop ends, either by
// Q or by running out of records.
constexpr double kFast = 0.1, kMedium = 0.4, kSlow = 1.6;
constexpr double kHousekeepingPeriod = 5;
constexpr int kFrameColour = 11;
constexpr int kCommandsColour = 14;
constexpr int kShownWidth = 79;

// The records to replay: the lines of the file, or the in-memory history in order.
std::vector<std::string> ReplayRecords(Program& p, const std::optional<std::string>& file) {
  std::vector<std::string> records;
  if (file) {
    // A file that cannot be read gives an empty list, and the replay then ends on its first pass.
    const std::optional<std::string> text = ReadTextFile(p, DiskName(*file));
    if (!text) return records;
    for (std::string_view line : TextLines(*text)) records.emplace_back(line);
    return records;
  }
  const StationTables& t = p.tables;
  // Slot 0 is not replayed, and the second bound keeps the index inside the table if the count
  // reaches the number of slots.
  for (int i = 1; i <= t.TrackHistoryCount && i < t.TrackSlots(); ++i)
    records.emplace_back(t.TrackHistory[static_cast<size_t>(i)].Trimmed());
  return records;
}

void ReplayFrame(Program& p) {
  p.io.screen.PrintAt(1, 51, " **** REPLAYING TRACKS *** ");
  p.io.screen.Box(404, 0, 639, p.core.CharHeight, kFrameColour, false);
  // One row above the bottom, which the loop uses for the text of the current record.
  const int row = p.core.ScreenRows - 1;
  PrintText(p, row, 1,
            " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Fast, Med, Slow, Pause, Quit ");
  FrameTextRows(p, row, row, kCommandsColour);
}

void RedrawReplayMap(Program& p) {
  // Cleared first, so that a "file not found" the loop sees later comes from this redraw and not
  // from an earlier one.
  p.core.ErrorFlag = 0;
  SelectAndDrawMap(p);
}

void PlotReplayed(Program& p, const PositRecord& record) {
  float erase = -1;
  PlotStation(p, record, erase, -1, "", 0, kPlotNormal);
}

// One replay command; false for "Q".
bool ReplayKey(Program& p, const std::string& key, const PositRecord& shown) {
  NavState& g = p.nav;
  float lat = 0, lon = 0;
  RecordToLatLon(shown, lat, lon);
  // Zooming should work around the station last shown; 0/0 counts as no position and leaves the
  // cursor alone.
  if (lat != 0 || lon != 0) {
    p.view.CursorLat = lat;
    p.view.CursorLon = lon;
  }
  if (MapZoomKey(p, key)) {
    ReplayFrame(p);  // the redrawn map has lost the notice and the command row
    return true;
  }
  const std::string k = UpperKey(key);
  if (k == "Q") return false;
  if (k == "C") {
    p.drawing.Features.Calls = IsOn(p.drawing.Features.Calls) ? kOff : kOn;
  } else if (k == "F") {
    g.ReplayDelay = kFast;
  } else if (k == "M") {
    g.ReplayDelay = kMedium;
  } else if (k == "S") {
    g.ReplayDelay = kSlow;
  } else if (k == "P") {
    g.ReplayPaused = IsOn(g.ReplayPaused) ? kOff : kOn;
  } else if (k == "G") {
    SearchGridOverlay(p);
  } else if (k == " ") {
    RedrawReplayMap(p);
  }
  ReplayFrame(p);
  return true;
}

}  // namespace

void TrackReplay(Program& p, const std::optional<std::string>& file) {
  CoreState& c = p.core;
  NavState& g = p.nav;
  p.core.TraceText = "In TrackReplay";
  const std::vector<std::string> records = ReplayRecords(p, file);
  const int dead_reckoning = c.DeadReckoning;
  // An empty answer matches every record, since zero characters are compared. "w3" becomes "W3"
  // and matches any record that starts with W3.
  const std::string filter =
      Upper(Trim(AskLine(p, "Enter one callsign to AUTOTRACK, or hit ENTER to see all")));
  if (c.DisplayPage != "MAP") {
    c.DisplayPage = "MAP";
    RedrawReplayMap(p);
  } else {
    ClearPromptLine(p);
  }
  c.DeadReckoning = kOff;
  g.ReplayDelay = kMedium;
  g.ReplayPaused = kOff;
  ReplayFrame(p);

  PositRecord shown;
  bool any_shown = false;
  size_t next = 0;
  for (bool going = true; going;) {
    if (c.ErrorFlag == kErrFileNotFound) PrintText(p, c.ScreenRows - 10, 40, "MAP not FOUND!");
    if (Age(p, p.loop.LastHousekeepingTime) > kHousekeepingPeriod) {
      // The station goes on sending meanwhile; the top row it redraws is the replay's again.
      Housekeeping(p);
      ReplayFrame(p);
    }
    // A pause does not advance `next`, so P resumes with the record after the one shown. The end
    // of the list is tested only when not paused.
    if (IsOn(g.ReplayPaused)) {
      p.io.screen.PrintAt(1, 51, " PAUSE!  Hit (P) to continue ");
      if (any_shown) PlotReplayed(p, shown);
    } else {
      if (next >= records.size()) break;
      const std::string& record = records[next++];
      // Skipped records reach neither the key read nor the wait, so the delay applies only to
      // matching ones.
      if (Upper(Left(record, static_cast<int>(filter.size()))) != filter) continue;
      shown = PositRecord(record);
      any_shown = true;
      // A single call is followed when it leaves the view.
      if (filter.size() > 1) {
        float lat = 0, lon = 0;
        RecordToLatLon(shown, lat, lon);
        // Done before plotting, because a redraw afterwards would lose the new symbol.
        if (RecenterOnPosition(p, lat, lon)) {
          RedrawReplayMap(p);
          ReplayFrame(p);
        }
      }
      std::string bottom(Left(record, kShownWidth));
      // Padded so that a short record wipes out a longer one before it: 40 characters get 39
      // blanks.
      bottom.resize(kShownWidth, ' ');
      p.io.screen.PrintAt(c.ScreenRows, 1, bottom);
      PlotReplayed(p, shown);
    }
    p.io.host.Present();
    const std::string key = p.io.keyboard.ReadKey();
    if (!key.empty()) going = ReplayKey(p, key, shown);
    if (going) Wait(p, g.ReplayDelay);
  }

  g.ReplayPaused = kOff;
  BlankRow(p, c.ScreenRows - 1);
  // Drawing the frame in the background colour erases it.
  FrameTextRows(p, c.ScreenRows - 1, c.ScreenRows - 1, c.BackColour);
  // The replay keys moved the cursor to replayed stations.
  p.view.CursorLat = p.view.MapCenterLat;
  p.view.CursorLon = p.view.MapCenterLon;
  c.DeadReckoning = dead_reckoning;
}

void ReplayFile(Program& p) {
  const std::optional<std::string> file = ChooseReplayFile(p);
  // Without a chosen file nothing may be replayed: an empty `file` would make TrackReplay play the
  // history in memory.
  if (file) TrackReplay(p, file);
}

}  // namespace vantro
