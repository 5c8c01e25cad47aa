// The main polling loop, its five-second housekeeping pass and the object cycle.
#pragma once

namespace vantro {

struct Program;

// Turns of the loop for ever; the program ends only through ProgramEnd.
[[noreturn]] void MainLoop(Program& p);

// One turn: housekeeping when due, the deferred GPS fix, the TNC, the mouse, one key, then one
// own-device duty.  Never blocks.
void MainLoopTurn(Program& p);

// How long the loop may sleep after a turn: 0 when work is already waiting (a line from the
// TNC), else up to 0.1 second but never past the next due timer.
double IdleTimeout(Program& p);
// Sleeps IdleTimeout through the host, waking early for a key or bytes on an open channel.
void IdleUntilNextDuty(Program& p);

// The five-second pass of the slower duties.  Also run after each GPS read.
void Housekeeping(Program& p);

// One step of the object cycle when it runs and its period has passed: the pointer moves on
// (past PositsCount back to slot 1) and the first object ("*") from there is sent once as if
// uplinked.  Returns the slot sent, or 0.
int ObjectCycleStep(Program& p);

// Ctrl-N: the object cycle off when it runs; otherwise on, asking "Enter cycle period".
void ObjectCycleSwitch(Program& p);

}  // namespace vantro
