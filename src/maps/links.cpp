// The map screen's calls into the subsystems around it.  Where the other side is not part of
// the program yet, the call does the least that keeps the map screen whole and says so; the
// subsystem that brings the real operation replaces the body here.
#include "maps/links.h"

#include "core/menu.h"
#include "core/program.h"
#include "maps/view.h"
#include "screens/lists.h"
#include "stations/tables.h"
#include "tnc/receive_hooks.h"
#include "tnc/timestamp.h"

namespace vantro {

// The cursor glyph and the read-out are the plotting code's; until it is part of the program
// only the cursor's screen position is kept up to date (the zoom bar reads it).
void MapPlotCursor(Program& p) {
  p.view.CursorX = LonToX(p, p.view.CursorLon);
  p.view.CursorY = LatToY(p, p.view.CursorLat);
}

// Station plotting, the DF signal plot, hooking, the own-position prompt and the show-just
// display are drawn by the plotting and list-screen code once it is part of the program.
void MapPlotDfLevels(Program&) {}
void MapPlotAllStations(Program&) {}
void MapHookAtCursor(Program&) {}
void MapOwnPositionPrompt(Program&, bool) {}

// The show-just label while a filter is active.
void MapShowJustDisplay(Program& p) {
  if (!IsOn(p.screens.ShowAll)) ShowJustLabel(p, p.screens.ShowJustFilter);
}

void MapShowAllOn(Program& p) {
  p.screens.ShowAll = kOn;
}

bool MapPlotModeActive(const Program&) {
  return false;
}

// Symbols are drawn by the plotting code once it is part of the program; until then a "$"
// label shows a dot where its symbol goes.
void MapDrawSymbol(Program& p, char, int x, int y, int colour) {
  p.io.screen.PSet(x, y, colour);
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
