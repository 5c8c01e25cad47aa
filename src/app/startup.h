// Start-up.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// Runs the start-up sequence, then the main loop.  Returns only by a platform::ExitRequest
// (thrown by ProgramEnd or a key script's <quit>), which the caller catches.  The end the
// operating system asks for (platform::EndRequest) while the main loop runs saves as the quit
// does, without its questions; during the start-up it reaches the caller.
void Startup(Program& p, std::string_view command_line);

// Hands the floor its duties while it waits (core's FloorDuties): keeping heard TNC characters,
// a mouse click as a menu answer.  The start-up sequence does it first.
void HandFloorDuties(Program& p);

// The start-up sequence up to the first turn of the main loop: display probes, built-in
// defaults, configuration or first-time set-up, map list, ports and TNC, first screen.
void StartupSequence(Program& p, std::string_view command_line);

// "\CFIG65D." and the extension the command line gives: the (up to) three characters after its
// first "/", else "VNT".
std::string ConfigFileNameFor(std::string_view command_line);

}  // namespace vantro
