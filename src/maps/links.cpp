// The map screen's calls into the subsystems around it.  Where the other side is not part of
// the program yet, the call does the least that keeps the map screen whole and says so; the
// subsystem that brings the real operation replaces the body here.
#include "maps/links.h"

#include <algorithm>
#include <cctype>

#include "core/program.h"
#include "core/waits.h"
#include "maps/screen_text.h"
#include "maps/view.h"
#include "platform/keyboard.h"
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
void MapShowJustDisplay(Program&) {}
void MapShowAllOn(Program&) {}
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

// The one-key menu of the keyboard commands, in the small form the map commands need until
// the keyboard dispatcher brings its own: shown on the bottom row, answered within 20 seconds.
std::string MapMenu(Program& p, std::string_view text) {
  constexpr double kMenuTimeout = 20;
  constexpr double kPollSlice = 0.25;
  const int row = p.core.ScreenRows;
  std::string line(1, ' ');  // built by appending: GCC 12 misreads " " + string as overlapping
  line.append(text).append(" ? _").append(40, ' ');
  line.resize(std::min<size_t>(line.size(), 80));
  MapPrint(p, row, 1, line);
  FrameRows(p, row, row, 14);

  std::string answer;
  const double start = Clock(p);
  for (;;) {
    answer = p.io.keyboard.ReadKey();
    if (!answer.empty() || Age(p, start) >= kMenuTimeout) break;
    p.io.host.Idle(kPollSlice, {});
  }
  if (answer == platform::ExtendedKey(platform::scan::kHome)) answer = "S";
  if (answer == "\r") answer.clear();
  for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  p.core.LastKey = answer;
  BlankRow(p, row);
  return answer;
}

}  // namespace vantro
