// The calls of the keys, menus, list screens and status lines into the subsystems around them.
#include "screens/links.h"

#include <algorithm>
#include <cctype>

#include "core/later.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "maps/links.h"
#include "maps/maplist.h"
#include "persistence/backup.h"
#include "persistence/config.h"
#include "persistence/logs.h"
#include "persistence/setup.h"
#include "platform/serial.h"
#include "plot/cursor.h"
#include "plot/mouse.h"
#include "plot/phg.h"
#include "plot/plot.h"
#include "plot/symbol_menu.h"
#include "stations/record.h"
#include "tnc/own_hooks.h"
#include "tnc/ports.h"
#include "tnc/terminal.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro::links {

// ---- Station plotting, cursor and hooking

void PlotAllStations(Program& p) {
  MapPlotAllStations(p);
}
void PlotOwnStation(Program& p) {
  // The own station is redrawn first and the cursor after it, so the cursor ends on top where the
  // two overlap. Swapping the calls would let the station's glyph cover the cursor.
  hooks::PlotOwnStation(p, 0);
  vantro::PlotCur(p);
}
void HookAtCursor(Program& p) {
  // The vantro:: prefix matters here and in the other wrappers that share a name with their
  // target: without it the call would also see the links function of that name, and could be
  // ambiguous or call itself.
  vantro::HookAtCursor(p);
}
void StepHook(Program& p, int step) {
  vantro::StepHook(p, step);
}
void ShowHooked(Program& p, int slot) {
  vantro::ShowHooked(p, slot);
}
void CenterOnHooked(Program& p) {
  vantro::CenterOnHooked(p);
}
bool CursorRefreshPending(const Program& p) {
  // Both conditions must hold: a read-out that is still pending while a list or another page is
  // shown gives false, so no cursor is drawn over that page.
  return CursorReadoutPending(p) && p.core.DisplayPage == "MAP";
}
void PlotCursor(Program& p) {
  MapPlotCursor(p);
}
std::string ReadMouseKey(Program& p) {
  return SerialMouseKey(p);
}
void PhgPlotMode(Program& p) {
  PhgPlot(p);
}
std::string SymbolMenus(Program& p) {
  return SymbolMenu(p);
}
void DrawSymbol(Program& p, char code, int x, int y, int colour) {
  MapDrawSymbol(p, code, x, y, colour);
}

// ---- TNC and own packets

void ChangeUnprotoPath(Program& p) {
  vantro::ChangeUnprotoPath(p);
}
void SelectDigipath(Program& p) {
  vantro::SelectDigipath(p, p.core.UnprotoPath);
}
void TncTerminal(Program& p, std::string_view mode, std::string_view text) {
  vantro::TncTerminal(p, mode, text);
}
void DeviceTerminal(Program& p) {
  vantro::DeviceTerminal(p);
}
void PingCommand(Program& p) {
  vantro::PingCommand(p);
}
void QueryCommand(Program& p) {
  vantro::QueryCommand(p);
}
void InitTnc(Program& p) {
  vantro::InitTnc(p);
}
void SendingNotice(Program& p) {
  vantro::SendingNotice(p);
}
void EnterBeaconText(Program& p) {
  vantro::EnterBeaconText(p);
}
double LastSendTime(const Program& p) {
  // The time lives in the transmit state and SetLastSendTime writes the same field, so a caller
  // reads back just what it stored.
  return p.transmit.LastSendTime;
}
void SetLastSendTime(Program& p, double time) {
  p.transmit.LastSendTime = time;
}
double OwnEchoTime(const Program& p) {
  return p.decode.OwnEchoTime;
}
int PendingQueries(const Program& p) {
  return p.transmit.QueryRepeats;
}
void QuerySent(Program& p) {
  // Counts one query down and stops at 0: 3 becomes 2, and 0 stays 0. An extra call therefore
  // cannot make PendingQueries negative.
  p.transmit.QueryRepeats = std::max(p.transmit.QueryRepeats - 1, 0);
}
std::string QueryText(const Program& p) {
  return p.transmit.QueryText;
}

// ---- Configuration, backups and set-up

void LoadBackup(Program& p) {
  vantro::LoadBackup(p);
}
void SaveBackup(Program& p) {
  vantro::FileSaveBackup(p);
}
std::string SetupMenu(Program& p) {
  return vantro::SetupMenu(p);
}
void SaveConfig(Program& p) {
  vantro::SaveConfig(p);
}
bool AmtorMode(const Program& p) {
  return p.transmit.AmtorMode != 0;
}

// ---- Weather, DF, range plots and grids

void EnterPhg(Program& p) {
  // Slot 0 of the positions table is the own station, so it is the own record that is handed over
  // here.
  vantro::EnterPhg(p, p.tables.PositsList[0], false);
}
void PlotRangeRings(Program& p) {
  vantro::PlotRangeRings(p);
}

}  // namespace vantro::links
