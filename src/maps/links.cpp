// The map screen's calls into the subsystems around it.  Where the other side is not part of
// the program yet, the call does the least that keeps the map screen whole and says so; the
// subsystem that brings the real operation replaces the body here.
#include "maps/links.h"

#include "core/menu.h"
#include "core/program.h"
#include "maps/view.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "plot/symbols.h"
#include "screens/lists.h"
#include "stations/tables.h"
#include "tnc/receive_hooks.h"
#include "tnc/timestamp.h"

namespace vantro {

// The cursor glyph and its read-out.
void MapPlotCursor(Program& p) {
  PlotCur(p);
}

// The station layer of the plotting code.
void MapPlotAllStations(Program& p) {
  PlotAllStations(p);
}
void MapHookAtCursor(Program& p) {
  RehookAfterRedraw(p);
}
void MapOwnPositionPrompt(Program& p, bool default_list) {
  if (IsOn(p.plot.OwnPositionUnset)) OwnPositionPrompt(p, default_list);
}

// The show-just label while a filter is active.
void MapShowJustDisplay(Program& p) {
  if (!IsOn(p.screens.ShowAll)) ShowJustLabel(p, p.screens.ShowJustFilter);
}

void MapShowAllOn(Program& p) {
  p.screens.ShowAll = kOn;
}

bool MapPlotModeActive(const Program& p) {
  return PlotModeActive(p);
}

void MapDrawSymbol(Program& p, char code, int x, int y, int colour) {
  DrawSymbol(p, code, 0, 0, static_cast<float>(x), static_cast<float>(y), colour);
}

void MapRefreshTimeStamp(Program& p) {
  MakeTimeStamp(p);
}

int MapTrackHistoryCount(const Program& p) {
  return p.tables.TrackHistoryCount;
}

// The SSID symbol table is replaced the same way a heard "!APRS1<" field replaces it.
void MapSetSsidSymbolTable(Program& p, std::string_view table) {
  hooks::SetSsidSymbolTable(p, table);
}

std::vector<std::string_view> MapStationRecords(const Program& p) {
  std::vector<std::string_view> records;
  for (int slot = 1; slot <= p.tables.PositsCount; ++slot)
    records.push_back(p.tables.PositsList[slot].view());
  return records;
}

std::string MapMenu(Program& p, std::string_view text) {
  return Menu(p, text);
}

}  // namespace vantro
