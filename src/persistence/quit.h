// The quit command: the operator confirms, the TNC gets back its own settings from
// "RESTORE.TNC", "BACKUP.BK" is saved and the program ends.
#pragma once

namespace vantro {

struct Program;

// Asks whether to quit.  Any key but Q goes back to the program (the function returns and the
// map is shown again); Q restores the TNC, saves the backup and ends the program.
void QuitSequence(Program& p);

}  // namespace vantro
