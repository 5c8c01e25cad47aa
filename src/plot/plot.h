// Station plotting: every station of the position list drawn over the map with its symbol in
// the colour of its kind and age, its call label, course vector, dead-reckoned position, DF
// bearing line, area shape, and in the plot modes its range circle; the DF signal plot; the
// plotting steps of storing a new position.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"
#include "core/state.h"
#include "plot/state.h"
#include "plot/symbols.h"

namespace vantro {

struct Program;

// Hours since an 8-character stamp (type character, DDHHMM, zone character), from the own
// packet time stamp, with the time zone applied between a local and a UTC stamp; 0 to 48.
float AgeHours(const Program& p, std::string_view stamp);

// Plots one station.  `erase` set: the previous course vector is wiped and the station drawn in
// cyan; in the plot modes `erase` receives the station's range in miles.  `filter` is the
// show-just filter, `df_level` the signal level of the DF plot, `mode` one of kPlot*.
// A station already on the screen is taken off first, so it is never shown twice: when it has
// moved, the places it was seen at show as the line of its track in its colour, with the
// symbol and label only at the newest.  A previous position (kPlotPrevious) is only added to
// the track.  Drawing keeps off the text rows; the label goes where it overprints nothing.
void PlotStation(Program& p, const PositRecord& record, float& erase, float mark,
                 std::string_view filter, int df_level, int mode);
// Redraws the station of PositsList slot `slot` at its dead-reckoned place, as a normal plot with
// its mark and the show-just filter; the record is not changed.  A slot outside the table is
// left alone.
void RedrawStation(Program& p, int slot);
// Every station of the position list, slot 0 to the count, with its mark and the show-just
// filter.  The symbols are drawn first, then the labels by priority: the hooked station, the
// own station and objects, then the most recently heard.
void PlotAllStations(Program& p);
// Draws a station's track, symbol and vector again as last plotted, without its label and
// without changing what is noted about the last plot (`track_only`: the track alone).
void RedrawStationBody(Program& p, const PositRecord& record, float mark, int mode,
                       bool track_only);
// The DF signal plot (which: -1 all reports, 1 heard only, 0 not heard only): weaker reports
// first, stronger over them.
void PlotDfLevels(Program& p, int which);

// The call label beside (x, y), three columns right of it when there is room, unless the map's
// edges, the symbol, the range or the display say otherwise.
void DrawCallLabel(Program& p, float x, float y, char symbol, float age, float mark,
                   std::string_view text);

// Re-centres the view on a station that is leaving it (the tracked one, or any with force).
// True when the view moved.
bool AutoRecenter(Program& p, int slot, bool force);
// The same for a position that is in no list (a replayed track record).
bool RecenterOnPosition(Program& p, float lat, float lon);

// The plotting steps of storing a position: the stored record's place added to the station's
// track before it is replaced, and after the store the view kept on a tracked station and the
// new record drawn (which takes the old icon and label off).
void PlotPreviousPosition(Program& p, const PositRecord& stored);

// Stores `candidate` into PositsList slot PositsIndex (stations/store.h) and redraws the
// station: where it was, then where it is, on the map, and its row on the position list.
void StorePosition(Program& p, const PositRecord& candidate);
void PlotStoredPosition(Program& p, int slot);

// The plot modes switched by the PLOTS menu and the space bar.
void PlotModesOff(Program& p);
void DfSignalPlot(Program& p, int which);  // "DF" -1, "Heard" 1, "NotHrd" 0; redraws
void PhgPlot(Program& p);                  // "PwrHtGn"; redraws
// True while a plot mode draws the map without its polylines.
bool PlotModeActive(const Program& p);

}  // namespace vantro
