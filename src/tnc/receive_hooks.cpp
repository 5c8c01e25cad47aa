// The decoders of other subsystems as the receive path reaches them.  A body that does nothing
// is a decoder still to come; its subsystem is named on each function in receive_hooks.h.
#include "tnc/receive_hooks.h"

#include "plot/symbols.h"

#include "core/program.h"
#include "tnc/terminal.h"
#include "tnc/transmit.h"

namespace vantro::hooks {

void TncTerminal(Program& p, std::string_view mode, std::string_view text) {
  vantro::TncTerminal(p, mode, text);
}

void QueryAnswer(Program& p, std::string_view line, int colon, int spread) {
  vantro::QueryAnswer(p, line, colon, spread);
}

void ScheduleOwnReport(Program& p, double due_time) {
  p.transmit.NextDeviceTxTime = due_time;
}

void SetSsidSymbolTable(Program& p, std::string_view table) {
  vantro::SetSsidSymbolTable(p, table);
}

}  // namespace vantro::hooks
