// The TNC's command sequences: putting it into converse mode with monitoring on for its type
// (AEA, KAM or the TAPR-style command set) and band, reading and changing the digipeater path,
// the saved digipeater paths and the WIDE alias.
//
// Every command is one line written with WriteLine on the TNC channel; Ctrl-C alone leaves
// converse mode.  Every sequence that leaves converse mode ends with "conv", so the receive
// path always finds the TNC monitoring.  The TNC's answers to the set-up commands are not read:
// what it echoes arrives later as monitored lines and is screened by the receive path.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/record.h"
#include "tnc/state.h"

namespace vantro {

struct Program;

// The destination of every packet the station sends: a software call of the experimental
// "APZ" range, which tells receivers what sent the packet.  The only place it is written.
constexpr std::string_view kOwnDestination = "APZVNT";
// The destination and the digipeater path as the UNPROTO command takes them:
// "APZVNT VIA WIDE1-1,WIDE2-1", or "APZVNT" alone for no path.
std::string DestinationAndPath(std::string_view path);

// Ctrl-C alone: the TNC leaves converse mode for command mode.
void SendCtrlC(Program& p);
// One command line, then the short wait (0.02 s, stretched at low rates) that gives the TNC
// time to take it.
void TncCommand(Program& p, std::string_view command);

// Sets QueryLonNegated from the PC date ("MM-DD-YYYY").
void SetQueryLonNegated(Program& p);

// The full initialisation for the TNC type and band; ends in converse mode.
void InitTnc(Program& p);
// Discards what the TNC has sent (and the partial line kept by the receive path); from a link
// (no hardware TNC) the heard packets among it are kept for the receive path.
void FlushTnc(Program& p);
// Asks the TNC for its UNPROTO setting and takes UnprotoPath from the answer.
void ReadUnprotoFromTnc(Program& p);

// The UnprotoVIA command: shows the path the TNC holds and asks for a new one ("NONE": no
// path).  ApplyUnprotoAnswer is the part after the prompt.
void ChangeUnprotoPath(Program& p);
void ApplyUnprotoAnswer(Program& p, std::string_view answer);

// The Digipath command: recall a saved path into `path` (and the TNC), save `path` under a key
// ("V"), or list the saved paths ("L").
void SelectDigipath(Program& p, std::string& path);
// Recalls the saved path of `key` into `path` and the TNC; false when none is saved under it.
bool RecallDigipath(Program& p, std::string_view key, std::string& path);
// Saves `path` under `key`; false when the key names no slot.
bool SaveDigipath(Program& p, std::string_view key, std::string_view path);
// The list page of the saved paths.
void ShowSavedDigipaths(Program& p);

// The WIDE alias screen: the cautions, a Y/N question, and on "Y" the alias set to WIDE.
void SetWideAlias(Program& p);

}  // namespace vantro
