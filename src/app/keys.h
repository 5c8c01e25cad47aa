// The keyboard dispatcher: every key reaches its command, most letters through a one-key menu.
//
// A key is one character, or two for an extended key ("\0" and the scan code: function keys,
// cursor keys, Alt combinations).  Keys are upper-cased before they are looked up.  A command
// may leave another key in PendingInput; it runs next, in the same turn, without the keyboard
// being read.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// Called once a turn by the main loop: takes at most one key from the keyboard (a key already
// in PendingInput first) and runs its command, then any key the command chained.
void KeyboardDispatch(Program& p);

// Runs one key (upper case) as the dispatcher does, with the bookkeeping after it.
void RunKey(Program& p, const std::string& key);

// The menus of the key table.
void FileMenu(Program& p);
void InputsMenu(Program& p);
void MapCmdsMenu(Program& p);
void PlotsMenu(Program& p);
void OperationsMenu(Program& p);
void WxMenu(Program& p);
void ShowJustMenu(Program& p);

// The space bar: the map with every station, from the kept map page when it is still good.
void ShowMap(Program& p);
// F7: 25 or 43 text rows.
void SwitchTextRows(Program& p);
// FILE DOS: the operator's own command shell, then back to the station.
void DosShell(Program& p);
// Q: the quit sequence, or, until it is part of the program, a confirmation and the end.
void QuitCommand(Program& p);

inline constexpr std::string_view kFileMenuText =
    "FILE:  Append, ChgMpLst, Shell(D), Load, OrderLsts, Replay, Save, ZeroMem";
inline constexpr std::string_view kInputsMenuText =
    "INPUTS:  AddOBJ, DF-brg/sig, Here (put me here), My-pos, PwrHtGain";
inline constexpr std::string_view kMapCmdsMenuText =
    "MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save";
inline constexpr std::string_view kPlotsMenuText =
    "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs";
inline constexpr std::string_view kOperationsMenuText =
    "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA";
inline constexpr std::string_view kCommMenuText = "COMMunicate with GPS, WX, DF or TNC port";
inline constexpr std::string_view kWxMenuText =
    "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites";
inline constexpr std::string_view kShowJustMenuText = "SHOW JUST:  Latest, Mobiles, WX or Symbol";

}  // namespace vantro
