// Where the receive path hands a line to a decoder of another subsystem.
//
// Each function here is the one place the receive path (RcvPkt, DoRcvPkt, DecodePacket) calls
// a decoder that lives elsewhere.  Until that subsystem exists the function takes nothing and
// leaves its arguments as they are, so the line goes on as it would when the decoder does not
// take it; the subsystem wires itself in by calling its own operation from the body here.
#pragma once

#include <string>
#include <string_view>

#include "stations/record.h"

namespace vantro {

struct Program;

namespace hooks {

// TNC set-up: the terminal mode, entered when the TNC reports a connection ("*** CONN...").
void TncTerminal(Program& p, std::string_view mode, std::string_view text);

// Own packets: the answer to a heard "?APRS?" query.
void QueryAnswer(Program& p, std::string_view line, int colon, int spread);
// Own packets: the own position/weather report is due at `due_time` (a heard "?WX?").
void ScheduleOwnReport(Program& p, double due_time);

// Symbols: a heard "!APRS1<" field replaces the per-SSID symbol table.
void SetSsidSymbolTable(Program& p, std::string_view table);

}  // namespace hooks
}  // namespace vantro
