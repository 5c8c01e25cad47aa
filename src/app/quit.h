// The quit command: the operator confirms, the TNC gets back its own settings from
// "RESTORE.TNC", "BACKUP.BK" is saved and the program ends.
#pragma once

namespace vantro {

struct Program;

// Asks whether to quit.  Any key but Q goes back to the program (the function returns and the
// map is shown again); Q restores the TNC, saves the backup and ends the program.
void QuitSequence(Program& p);

// The end the operating system asks for (SIGINT, SIGTERM): the quit's saving steps without
// its questions.  The TNC gets its beacon every 120 (the quit's default answer) and its
// settings back from RESTORE.TNC, BACKUP.BK is saved, and the program ends.
void EndWithoutQuestions(Program& p);

}  // namespace vantro
