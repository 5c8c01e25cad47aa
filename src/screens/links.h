// What the keys, the menus, the list screens, the status lines and the station commands need
// from the subsystems around them.
//
// Each function is the one place such work is reached from here.  Where the owning subsystem
// is in the program the body calls it; where it is not yet, a command shows "Not yet
// implemented.." on the prompt line and a query answers as if the feature were idle.  The
// subsystem that lands replaces the body with a call to its own operation.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

namespace links {

// ---- Station plotting, cursor and hooking
void PlotAllStations(Program& p);
void PlotOwnStation(Program& p);  // redraws the own station (slot 0) and the cursor
void HookAtCursor(Program& p);
void StepHook(Program& p, int step);
void ShowHooked(Program& p, int slot);
void CenterOnHooked(Program& p);
// True while the cursor read-out waits for the keys to pause; PlotCursor redraws it.
bool CursorRefreshPending(const Program& p);
void PlotCursor(Program& p);
// A key from the serial mouse (a click), or "" when none.
std::string ReadMouseKey(Program& p);
void PhgPlotMode(Program& p);
// The symbol menus: a symbol code, or "" when none was chosen.
std::string SymbolMenus(Program& p);
// Draws a symbol centred on (x, y).
void DrawSymbol(Program& p, char code, int x, int y, int colour);

// ---- TNC and own packets
void ChangeUnprotoPath(Program& p);
void SelectDigipath(Program& p);
void TncTerminal(Program& p, std::string_view mode, std::string_view text);
void DeviceTerminal(Program& p);
void PingCommand(Program& p);
void QueryCommand(Program& p);
void InitTnc(Program& p);
void SendingNotice(Program& p);
void EnterBeaconText(Program& p);
// The time of the last "Sending to TNC" notice, read and moved on by the digipeat watch.
double LastSendTime(const Program& p);
void SetLastSendTime(Program& p, double time);
// When our own packet was last heard digipeated.
double OwnEchoTime(const Program& p);
// The queries still to send, counted down by the top-row refresh.
int PendingQueries(const Program& p);
void QuerySent(Program& p);
std::string QueryText(const Program& p);

// ---- Configuration, backups and set-up
void LoadBackup(Program& p);  // LastKey "A" adds, "L" loads
void SaveBackup(Program& p);
// The SETUP menu; its answer ("SAVE", "DoPos" or anything else).
std::string SetupMenu(Program& p);
void SaveConfig(Program& p);
bool AmtorMode(const Program& p);

// ---- Weather, DF, range plots and grids
void EnterPhg(Program& p);
void PlotRangeRings(Program& p);

}  // namespace links
}  // namespace vantro
