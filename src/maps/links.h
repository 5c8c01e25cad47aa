// What the map screen needs from the subsystems around it: the station layer drawn over the
// map, the cursor glyph, the symbol drawer for "$" labels, the own-packet time stamp, the
// track-history count, the show-just display and the one-key menu.  Each is one small function here
// so that the map code reads in its own order and the subsystem that provides the real operation
// wires it in at one place (links.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantro {

struct Program;

// The station layer drawn after every map redraw, in this order: the cursor glyph and its
// read-out, (the DF signal plot when it is on, drawn by the map code itself), all stations, the
// hook circle when a station is hooked, the own-position prompt while the own position is
// unset, and the show-just display when a filter is active.
void MapPlotCursor(Program& p);
void MapPlotAllStations(Program& p);
void MapHookAtCursor(Program& p);
void MapOwnPositionPrompt(Program& p, bool default_list);
void MapShowJustDisplay(Program& p);

// Station display switches the map commands touch.
void MapShowAllOn(Program& p);
// True while the power-height-gain or the direction-finding plot mode is on: the map is then
// drawn without its polylines.
bool MapPlotModeActive(const Program& p);

// The symbol of a "$" label, drawn at (x, y) in `colour`.
void MapDrawSymbol(Program& p, char code, int x, int y, int colour);

// Refreshes the own-packet time stamp (every redraw does).
void MapRefreshTimeStamp(Program& p);
// Records held in the 200-record track-history table.
int MapTrackHistoryCount(const Program& p);
// A map list's "!APRS1<" line replaces the SSID symbol table with these 17 characters.
void MapSetSsidSymbolTable(Program& p, std::string_view table);
// The position records of slots 1 to the count (the own station in slot 0 left out).
std::vector<std::string_view> MapStationRecords(const Program& p);

// The one-key menu of the keyboard commands: " " + text + " ? _" on the bottom row, answered
// by one key within 20 seconds (upper-cased; Home counts as "S", Enter as no answer).
std::string MapMenu(Program& p, std::string_view text);

}  // namespace vantro
